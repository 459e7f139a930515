#pragma once
// One pane of the month grid: a tree view with the banded header, a footer bar aligned to the header's
// sections, a text for an empty grid, and group rows drawn as a caption (the caption pane) or as the sums of
// a collapsed group.

#include <QTreeView>

#include <functional>

class BandedHeaderView;
class GroupingProxyModel;

class GridTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit GridTreeView(QWidget* parent = nullptr);

    BandedHeaderView* Header() const { return m_header; }
    // The pane that draws group captions across its row (the fixed left pane).
    void SetCaptionPane(bool caption) { m_captionPane = caption; }
    // The caption of a group row (its index in column 0) as drawn.
    void SetGroupCaption(std::function<QString(const QModelIndex& group, bool expanded)> caption) { m_caption = std::move(caption); }
    // The footer's text of a column; the footer shows while it is set visible.
    void SetFooterText(std::function<QString(int column)> text) { m_footerText = std::move(text); }
    void SetFooterVisible(bool visible);
    bool FooterVisible() const { return m_footerVisible; }
    QWidget* Footer() const { return m_footer; }
    // A sum (the footer's or a collapsed group's) as its cell in the column shows it: the whole text, or
    // where the column is too narrow its start and "…".
    QString ShownSumText(const QString& text, int column) const;
    // The footer's text of a column as drawn: where it does not fit, its start and "…" (the whole text is
    // its tooltip).
    QString ShownFooterText(int column) const;
    // A group row's caption as the caption pane draws it, likewise.
    QString ShownGroupCaption(const QModelIndex& index) const;
    // The column width that shows the sum text whole.
    int SumTextWidth(const QString& text) const;
    static constexpr int SumMargin = 3;
    void SetEmptyText(const QString& text);
    QString EmptyText() const { return m_emptyText; }
    // The width the shown columns need (the fixed panes take it).
    int ColumnsWidth() const;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void updateGeometries() override;
    bool viewportEvent(QEvent* e) override;

private:
    friend class GridFooter;
    void placeFooter();
    QRect groupCaptionRect(const QModelIndex& index) const;
    QString groupCaption(const QModelIndex& index) const;

    BandedHeaderView* m_header = nullptr;
    QWidget* m_footer = nullptr;
    bool m_footerVisible = false;
    bool m_captionPane = false;
    QString m_emptyText;
    std::function<QString(const QModelIndex&, bool)> m_caption;
    std::function<QString(int)> m_footerText;
};
