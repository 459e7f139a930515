/*
 * Shows the full text of elided cells on hover and widens header sections to fit their captions.
 * An event filter on the view's viewport takes over the tooltip event when the cell has no tooltip
 * of its own and compares the text width with the cell. The filter is a child of the view, so the
 * two end together.
 */
#include "forms/widgets/WholeTextTips.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace {

class TWholeTextTips : public QObject {
public:
    explicit TWholeTextTips(QAbstractItemView* view) : QObject(view), m_view(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::ToolTip || watched != m_view->viewport())
            return false;
        const auto* help = static_cast<QHelpEvent*>(e);
        const QModelIndex at = m_view->indexAt(help->pos());
        if (!at.isValid() || at.data(Qt::ToolTipRole).isValid())
            return false;
        const QString text = at.data(Qt::DisplayRole).toString();
        const QRect cell = m_view->visualRect(at);
        // The margin counts both sides: with a style metric of 2 it is 2 * (2 + 1) = 6, so a 94
        // pixel text just fits a 100 pixel cell.
        const int margin = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1);
        if (text.isEmpty() || m_view->fontMetrics().horizontalAdvance(text) + margin <= cell.width()) {
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        // Given the cell's rectangle, Qt hides the tip once the pointer leaves it.
        QToolTip::showText(help->globalPos(), text, m_view->viewport(), cell);
        return true;
    }

private:
    QAbstractItemView* m_view;
};

}  // namespace

void ShowWholeTextInTips(QAbstractItemView* view)
{
    view->setTextElideMode(Qt::ElideRight);
    view->viewport()->installEventFilter(new TWholeTextTips(view));
}

void FitColumnsToCaptions(QHeaderView* header)
{
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionResizeMode(i) == QHeaderView::Stretch)
            continue;
        // The header's own measure of the caption: its text, margins and any sort arrow.
        const int needed = header->sectionSizeHint(i);
        if (header->sectionSize(i) < needed)
            header->resizeSection(i, needed);
    }
}
