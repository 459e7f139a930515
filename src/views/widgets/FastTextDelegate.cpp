/*
 * Paints item view cells, taking the text's glyphs and position from a cache instead of laying the
 * text out at each repaint. The paint method hands the whole cell to the style when it holds more
 * than one plain line or when its text does not fit; otherwise it draws the panel, the cached text
 * and the focus frame itself, in that order. The cache fills during painting, keyed by font, text,
 * room and horizontal alignment, and a level that is full is emptied before it takes a new entry.
 */
#include "views/widgets/FastTextDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace {

// Bounds on the cache: a few fonts (the grid's, a zoomed one, bold sums), the texts of many months, a few
// widths and alignments a text.
constexpr std::size_t MaxFonts = 4;
// Counted per font, as MaxPlaces is per text, so the cache holds at most 4 × 4096 × 8 = 131072
// layouts.
constexpr qsizetype MaxTexts = 4096;
constexpr std::size_t MaxPlaces = 8;

bool plainOneLine(const QStyleOptionViewItem& opt)
{
    constexpr auto drawnApart = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                              | QStyleOptionViewItem::WrapText;
    return !(opt.features & drawnApart) && !(opt.state & QStyle::State_Editing) && !opt.text.contains(u'\n')
           && !opt.text.contains(QChar::LineSeparator);
}

}  // namespace

TFastTextDelegate::~TFastTextDelegate() = default;

// The reference points into the cache and holds only until the next call, which may clear or move
// entries; paint is done with it before another cell asks.
const TFastTextDelegate::LaidOut& TFastTextDelegate::laidOut(const QFont& font, const QString& text, int room,
                                                             Qt::Alignment alignment) const
{
    auto fonts = std::find_if(m_fonts.begin(), m_fonts.end(), [&font](const FontTexts& f) { return f.font == font; });
    if (fonts == m_fonts.end()) {
        if (m_fonts.size() >= MaxFonts)
            m_fonts.clear();
        m_fonts.push_back({font, {}});
        // push_back may have moved the vector's storage, so the iterator is taken afresh.
        fonts = m_fonts.end() - 1;
    }
    auto& texts = fonts->texts;
    // The vertical part stays out of the key: it only shifts the drawing, and paint works that
    // out.
    const int horizontal = int(alignment & Qt::AlignHorizontal_Mask);
    auto places = texts.find(text);
    if (places != texts.end()) {
        for (const LaidOut& laid : *places)
            if (laid.room == room && laid.alignment == horizontal)
                return laid;
        if (places->size() >= MaxPlaces)
            places->clear();
    } else {
        if (texts.size() >= MaxTexts)
            texts.clear();
        places = texts.insert(text, {});
    }
    // As the style's text drawing lays it out: one line as wide as the cell's text room, aligned in it.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setAlignment(alignment);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(room);
    layout.endLayout();
    QStaticText glyphs(text);
    glyphs.setTextFormat(Qt::PlainText);
    glyphs.prepare(QTransform(), font);
    // cursorToX(0) is where the aligned line starts: a 40 px left-to-right text aligned right in a
    // room of 100 starts at 60.
    places->push_back({room, horizontal, glyphs, line.cursorToX(0), line.naturalTextWidth(), line.height()});
    return places->back();
}

void TFastTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // What QStyledItemDelegate::paint draws, from the options already read (it would read them again).
    const auto styleDraws = [&] { style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget); };
    if (!plainOneLine(opt)) {
        styleDraws();
        return;
    }
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    // An empty text makes no cache entry, yet its panel and focus frame are still drawn. In
    // right-to-left cells visualAlignment swaps left and right, so the key holds the side really
    // used.
    const LaidOut* text = opt.text.isEmpty() ? nullptr
                                             : &laidOut(opt.font, opt.text, textRect.width(),
                                                        QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    if (text && (text->width > textRect.width() || text->height > textRect.height())) {
        // Elided or clipped: the style's own drawing.
        styleDraws();
        return;
    }
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    if (text) {
        qreal y = textRect.top();
        // Centred, a text 14 high in a cell of 20 starts 3 below the top.
        if (opt.displayAlignment & Qt::AlignBottom)
            y = textRect.bottom() - text->height;
        else if (opt.displayAlignment & Qt::AlignVCenter)
            y = textRect.top() + (textRect.height() - text->height) / 2;
        // The painter goes on to other cells, so its pen and font are put back after the text.
        const QPen pen = painter->pen();
        const QFont font = painter->font();
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        painter->drawStaticText(QPointF(textRect.x() + text->x, y), text->glyphs);
        painter->setFont(font);
        painter->setPen(pen);
    }
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}
