#pragma once
// A column header with a row of bands above the column captions: each band names a group of columns and
// spans the columns it holds that are shown. Qt's header has no bands; the band row is painted here.

#include <QHeaderView>

#include <functional>
#include <vector>

struct TGridBand {
    QString caption;
    int tag = 0;                // the band kind its columns report
    std::vector<int> sections;  // logical columns, in the order shown
    QColor text;                // caption colour; invalid: the palette's
};

class BandedHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit BandedHeaderView(QWidget* parent = nullptr);

    void SetBands(std::vector<TGridBand> bands);
    const std::vector<TGridBand>& Bands() const { return m_bands; }
    // The band holding the logical column, -1 when none.
    int BandOfSection(int logical) const;
    // The band whose caption is at the point of the header's viewport, -1 when none or below the band row.
    int BandAt(const QPoint& pos) const;
    int BandRowHeight() const;
    // The viewport span of a band's shown columns; empty when none is shown.
    QRect BandRect(int band) const;
    // The header section drawn in bold (the focused day), -1 for none.
    void SetBoldSection(int logical);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

private:
    std::vector<TGridBand> m_bands;
    int m_bold = -1;
};
