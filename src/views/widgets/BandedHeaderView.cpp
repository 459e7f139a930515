/*
 * Draws a horizontal header in two rows, group bands above and column captions below. SetBands
 * stores the groups, sizeHint makes room for their row, paintSection moves the captions down, and
 * paintEvent then fills the free strip. Painting and hit testing both take their geometry from
 * BandRect, so a click lands on the band that is seen there.
 */
#include "views/widgets/BandedHeaderView.h"

#include <QPainter>
#include <QPaintEvent>
#include <QStyleOptionHeader>

BandedHeaderView::BandedHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void BandedHeaderView::SetBands(std::vector<TGridBand> bands)
{
    // The band row's height is in the size hint: the view lays itself out again only when the row comes or goes
    // (a month switch brings new bands every time).
    const bool rowChanges = bands.empty() != m_bands.empty();
    m_bands = std::move(bands);
    if (rowChanges)
        updateGeometry();
    viewport()->update();
}

int BandedHeaderView::BandOfSection(int logical) const
{
    // If a column were listed in two bands, the first would win.
    for (size_t b = 0; b < m_bands.size(); ++b)
        for (int s : m_bands[b].sections)
            if (s == logical)
                return int(b);
    return -1;
}

int BandedHeaderView::BandRowHeight() const
{
    // With a font 16 pixels high the row is 24; without bands it takes no space.
    return m_bands.empty() ? 0 : fontMetrics().height() + 8;
}

QSize BandedHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // The caption row gets at least the same height, so that font gives at least 24 + 24 = 48 with
    // bands.
    s.setHeight(std::max(s.height(), fontMetrics().height() + 8) + BandRowHeight());
    return s;
}

QRect BandedHeaderView::BandRect(int band) const
{
    if (band < 0 || band >= int(m_bands.size()))
        return {};
    // The start values are crossed, so a band with no shown column ends with left >= right and
    // gives an empty rectangle. Columns at 100 and 150, each 50 wide, give 100 to 200.
    int left = INT_MAX, right = INT_MIN;
    for (int s : m_bands[band].sections) {
        // Bands may still name columns the model no longer has; these are skipped along with
        // hidden ones.
        if (s < 0 || s >= count() || isSectionHidden(s))
            continue;
        const int x = sectionViewportPosition(s);
        left = std::min(left, x);
        right = std::max(right, x + sectionSize(s));
    }
    if (left >= right)
        return {};
    return QRect(left, 0, right - left, BandRowHeight());
}

int BandedHeaderView::BandAt(const QPoint& pos) const
{
    if (pos.y() >= BandRowHeight())
        return -1;
    for (size_t b = 0; b < m_bands.size(); ++b)
        if (BandRect(int(b)).contains(pos))
            return int(b);
    return -1;
}

void BandedHeaderView::SetBoldSection(int logical)
{
    if (m_bold == logical)
        return;
    m_bold = logical;
    viewport()->update();
}

void BandedHeaderView::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    // The captions take the part under the band row.
    const QRect r = rect.adjusted(0, BandRowHeight(), 0, 0);
    if (logical != m_bold) {
        QHeaderView::paintSection(painter, r, logical);
        return;
    }
    // Saving and restoring keeps the bold font from reaching the sections painted next.
    painter->save();
    QFont f = painter->font();
    f.setBold(true);
    painter->setFont(f);
    QHeaderView::paintSection(painter, r, logical);
    painter->restore();
}

void BandedHeaderView::paintEvent(QPaintEvent* e)
{
    // The base class paints the captions first; the bands are then drawn over the strip above
    // them.
    QHeaderView::paintEvent(e);
    if (m_bands.empty())
        return;
    QPainter painter(viewport());
    for (size_t b = 0; b < m_bands.size(); ++b) {
        const QRect r = BandRect(int(b));
        if (r.isEmpty())
            continue;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = r;
        opt.section = int(b);
        opt.text = m_bands[b].caption;
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        if (m_bands[b].text.isValid())
            opt.palette.setColor(QPalette::ButtonText, m_bands[b].text);
        style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    }
}
