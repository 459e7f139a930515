/*
 * Draws one pane of a grid of grouped rows, with a footer of column sums below the viewport. The
 * footer is a child of the view, not of its viewport, so the view reserves a bottom margin for it,
 * places it after each geometry change and repaints it when columns are resized or scrolled. Group
 * rows are painted by drawRow without the base class: the caption pane draws branch and caption,
 * the other panes the sums of collapsed groups. Painting, tooltips and the Shown methods share the
 * same helpers for cutting text, so a tooltip appears just where the drawn text was shortened.
 */
#include "views/widgets/GridTreeView.h"

#include "views/widgets/BandedHeaderView.h"
#include "views/widgets/GroupingProxyModel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QStyleOptionHeader>

#include <algorithm>

// The sums row under the rows, cell by cell under the header's sections.
class GridFooter : public QWidget {
public:
    explicit GridFooter(GridTreeView* view) : QWidget(view), m_view(view) {}

    // One column's text: where it is drawn, the whole text and what fits.
    struct Piece {
        QRect rect;
        QString whole;
        QString shown;
        Qt::Alignment align;
    };

    // Works out a footer cell for paintEvent, the tooltip and ShownFooterText alike, so that what
    // is drawn and what is reported agree.
    Piece piece(int logical) const
    {
        const QHeaderView* header = m_view->header();
        Piece piece;
        // The viewport position already counts the horizontal scrolling. The cell starts at 1
        // because row 0 holds the dividing line.
        const QRect cell(header->sectionViewportPosition(logical), 1, header->sectionSize(logical), height() - 1);
        piece.whole = m_view->m_footerText ? m_view->m_footerText(logical) : QString();
        // The count under the caption pane names what it counts and may run past its column, up to the
        // pane's edge.
        const bool wide = m_view->m_captionPane
                          && fontMetrics().horizontalAdvance(piece.whole) > cell.width() - 2 * GridTreeView::SumMargin;
        // In a 60 px column the margins leave 54: a text of 55 takes this branch, is aligned left
        // and may run on to the pane's right edge less the margin.
        if (wide) {
            piece.rect = QRect(cell.left() + GridTreeView::SumMargin, cell.top(),
                               width() - cell.left() - 2 * GridTreeView::SumMargin, cell.height());
            piece.shown = fontMetrics().elidedText(piece.whole, Qt::ElideRight, std::max(piece.rect.width(), 0));
            piece.align = Qt::AlignVCenter | Qt::AlignLeft;
        } else {
            piece.rect = cell.adjusted(GridTreeView::SumMargin, 0, -GridTreeView::SumMargin, 0);
            piece.shown = m_view->ShownSumText(piece.whole, logical);
            piece.align = Qt::AlignVCenter | Qt::AlignRight;
        }
        return piece;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().mid().color());
        p.drawLine(0, 0, width(), 0);
        const QHeaderView* header = m_view->header();
        for (int v = 0; v < header->count(); ++v) {
            const int logical = header->logicalIndex(v);
            if (header->isSectionHidden(logical))
                continue;
            const int left = header->sectionViewportPosition(logical);
            const int right = left + header->sectionSize(logical) - 1;
            // Columns scrolled wholly out of sight are skipped before their text is asked for.
            if (right < 0 || left > width())
                continue;
            p.setPen(palette().mid().color());
            p.drawLine(right, 1, right, height() - 1);
            const Piece text = piece(logical);
            if (text.whole.isEmpty())
                continue;
            p.setPen(palette().text().color());
            p.drawText(text.rect, text.align, text.shown);
        }
    }

    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::ToolTip)
            return QWidget::event(e);
        // A text cut to its room shows whole as the tooltip.
        auto* help = static_cast<QHelpEvent*>(e);
        const QHeaderView* header = m_view->header();
        for (int v = 0; v < header->count(); ++v) {
            const int logical = header->logicalIndex(v);
            if (header->isSectionHidden(logical))
                continue;
            const Piece text = piece(logical);
            if (text.rect.contains(help->pos()) && text.shown != text.whole) {
                QToolTip::showText(help->globalPos(), text.whole, this, text.rect);
                return true;
            }
        }
        // No shortened text lies under the cursor, so a tooltip left from another cell is taken
        // down.
        QToolTip::hideText();
        e->ignore();
        return true;
    }

private:
    GridTreeView* m_view;
};

GridTreeView::GridTreeView(QWidget* parent) : QTreeView(parent)
{
    // The footer is made first: placeFooter and the connections below need it.
    m_footer = new GridFooter(this);
    m_footer->hide();
    m_header = new BandedHeaderView(this);
    setHeader(m_header);
    m_header->setStretchLastSection(false);
    m_header->setSectionsMovable(false);
    // Lets the tree take one height for all rows instead of measuring each, which holds only while
    // group rows and plain rows are equally high.
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(true);
    setAllColumnsShowFocus(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The footer lies outside the viewport, so neither a column resize nor a scroll would repaint
    // it by itself.
    connect(m_header, &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
}

void GridTreeView::SetFooterVisible(bool visible)
{
    m_footerVisible = visible;
    placeFooter();
    m_footer->update();
}

// The counterpart of ShownSumText: a 40 px text gives a column of 46, whose room is again 40, just
// enough to show it whole.
int GridTreeView::SumTextWidth(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text) + 2 * SumMargin;
}

QString GridTreeView::ShownSumText(const QString& text, int column) const
{
    // A right-aligned figure cut at the cell's left edge reads as a smaller number (1001:00 as "001:00"):
    // what does not fit ends in "…".
    const int room = columnWidth(column) - 2 * SumMargin;
    if (fontMetrics().horizontalAdvance(text) <= room)
        return text;
    return fontMetrics().elidedText(text, Qt::ElideRight, std::max(room, 0));
}

QString GridTreeView::ShownFooterText(int column) const
{
    // The cast holds because the constructor makes m_footer a GridFooter and nothing else sets it.
    return static_cast<const GridFooter*>(m_footer)->piece(column).shown;
}

QRect GridTreeView::groupCaptionRect(const QModelIndex& index) const
{
    // The row's top and height come from column 0, but the caption spans the pane: with a viewport
    // of 200 and an indentation of 20 it starts at 22 and is 175 wide. A pane narrower than that
    // start gives width 0, not a negative one.
    const QRect row = visualRect(index.sibling(index.row(), 0));
    return QRect(indentation() + 2, row.top(), std::max(viewport()->width() - indentation() - 2 - SumMargin, 0),
                 row.height());
}

QString GridTreeView::groupCaption(const QModelIndex& index) const
{
    // Expansion belongs to the index in column 0, so an index from another column is moved there
    // first. Without a caption function the group's own text is used.
    const QModelIndex first = index.sibling(index.row(), 0);
    return m_caption ? m_caption(first, isExpanded(first)) : first.data(GroupingProxyModel::GroupValueRole).toString();
}

QString GridTreeView::ShownGroupCaption(const QModelIndex& index) const
{
    // Captions are bold: they are measured so.
    QFont bold = font();
    bold.setBold(true);
    return QFontMetrics(bold).elidedText(groupCaption(index), Qt::ElideRight, groupCaptionRect(index).width());
}

bool GridTreeView::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && m_captionPane) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid() && index.data(GroupingProxyModel::IsGroupRole).toBool()) {
            const QString whole = groupCaption(index);
            // Only a shortened caption gets this tooltip; a caption shown whole falls through to
            // the base class.
            if (ShownGroupCaption(index) != whole) {
                QToolTip::showText(help->globalPos(), whole, viewport(), groupCaptionRect(index));
                return true;
            }
        }
    }
    return QTreeView::viewportEvent(e);
}

void GridTreeView::SetEmptyText(const QString& text)
{
    m_emptyText = text;
    viewport()->update();
}

int GridTreeView::ColumnsWidth() const
{
    // Sections only: the frame and a vertical scroll bar are not counted.
    int w = 0;
    for (int c = 0; c < m_header->count(); ++c)
        if (!m_header->isSectionHidden(c))
            w += m_header->sectionSize(c);
    return w;
}

void GridTreeView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The panes share one current cell: a cell of a column this pane hides is shown by another pane, so this
    // one follows its row and keeps its own columns where the user left them.
    if (index.isValid() && isColumnHidden(index.column())) {
        // The base class may scroll sideways towards the hidden column, so the old position is put
        // back once the row is in view.
        const int h = horizontalScrollBar()->value();
        QTreeView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(h);
        return;
    }
    QTreeView::scrollTo(index, hint);
}

void GridTreeView::updateGeometries()
{
    // The base class may reset the viewport margins for the header alone, so the footer's strip is
    // reserved again afterwards.
    QTreeView::updateGeometries();
    placeFooter();
}

void GridTreeView::resizeEvent(QResizeEvent* e)
{
    QTreeView::resizeEvent(e);
    placeFooter();
}

void GridTreeView::placeFooter()
{
    if (!m_footer)
        return;
    const int h = m_footerVisible ? fontMetrics().height() + 8 : 0;
    const QMargins m = viewportMargins();
    // Setting margins resizes the viewport and can lead back here through resizeEvent, so they are
    // touched only when the height differs.
    if (m.bottom() != h)
        setViewportMargins(m.left(), m.top(), m.right(), h);
    m_footer->setVisible(m_footerVisible);
    if (m_footerVisible) {
        // Read after the margins are set, when the viewport has already given up the strip;
        // bottom() + 1 is the first pixel below it.
        const QRect vp = viewport()->geometry();
        m_footer->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), h);
    }
}

void GridTreeView::paintEvent(QPaintEvent* e)
{
    QTreeView::paintEvent(e);
    // Drawn after the base class so that the text lies on top. A missing model shows no text, only
    // a model without rows.
    if (model() && model()->rowCount() == 0 && !m_emptyText.isEmpty()) {
        QPainter p(viewport());
        p.setPen(palette().placeholderText().color());
        p.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_emptyText);
    }
}

void GridTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.data(GroupingProxyModel::IsGroupRole).toBool()) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const bool expanded = isExpanded(index.sibling(index.row(), 0));
    // Row numbers repeat inside groups: the third row of a group and the third group are both row
    // 2. Only a current index without a parent marks a group row as current.
    const bool current = selectionModel() && selectionModel()->currentIndex().isValid()
                         && selectionModel()->currentIndex().row() == index.row() && !selectionModel()->currentIndex().parent().isValid();
    QRect row = option.rect;
    // The band covers the whole viewport width, not just the columns.
    row.setLeft(0);
    row.setRight(viewport()->width());
    painter->fillRect(row, current ? palette().highlight() : palette().alternateBase());
    if (!expanded && !m_captionPane) {
        // The sums of a collapsed group, each under its column, a line left of each.
        painter->setPen(current ? palette().highlightedText().color() : palette().text().color());
        for (int c = 0; c < model()->columnCount(); ++c) {
            if (isColumnHidden(c))
                continue;
            const QRect cell(columnViewportPosition(c), option.rect.top(), columnWidth(c), option.rect.height());
            const QString text = index.sibling(index.row(), c).data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            // Saved so that the line's colour does not carry over to the sum drawn after it.
            painter->save();
            painter->setPen(palette().mid().color());
            painter->drawLine(cell.topLeft(), cell.bottomLeft());
            painter->restore();
            painter->drawText(cell.adjusted(SumMargin, 0, -SumMargin, 0), Qt::AlignRight | Qt::AlignVCenter, ShownSumText(text, c));
        }
    }
    if (m_captionPane) {
        QStyleOptionViewItem opt = option;
        opt.rect = QRect(0, option.rect.top(), indentation(), option.rect.height());
        // Group rows skip the base drawing, so the expand mark is painted here, in the strip that
        // groupCaptionRect leaves free.
        drawBranches(painter, opt.rect, index.sibling(index.row(), 0));
        painter->setPen(current ? palette().highlightedText().color() : palette().text().color());
        QFont f = painter->font();
        f.setBold(true);
        painter->save();
        painter->setFont(f);
        // A caption wider than the pane ends in "…" (the whole one is the row's tooltip).
        painter->drawText(groupCaptionRect(index), Qt::AlignLeft | Qt::AlignVCenter, ShownGroupCaption(index));
        painter->restore();
    }
}
