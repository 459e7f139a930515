#pragma once
// A delegate that draws a cell's one-line text from a cache of laid-out texts. A month grid repaints thousands
// of cells that hold a few dozen distinct texts, and laying each text out anew is most of such a repaint.
// Cells with an icon, a check box, wrapped or several lines, or a text wider than the cell are drawn the usual
// way.

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <vector>

class TFastTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~TFastTextDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // A text laid out as the style lays it out in a cell of a width and alignment: its glyphs, placed once,
    // where the line starts, its width and height.
    struct LaidOut {
        int room = 0;
        int alignment = 0;
        QStaticText glyphs;
        qreal x = 0;
        qreal width = 0;
        qreal height = 0;
    };
    struct FontTexts {
        QFont font;
        QHash<QString, std::vector<LaidOut>> texts;
    };
    const LaidOut& laidOut(const QFont& font, const QString& text, int room, Qt::Alignment alignment) const;

    mutable std::vector<FontTexts> m_fonts;
};
