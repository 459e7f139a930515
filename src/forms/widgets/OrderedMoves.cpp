/*
 * Moves the selected row of a view up or down through a callback and keeps two actions enabled to
 * match. Both actions end in Move, which checks the target with MovedRow, calls the owner, selects
 * the new row and refreshes the actions.
 */
#include "forms/widgets/OrderedMoves.h"

#include <QAbstractItemView>
#include <QAction>
#include <QItemSelectionModel>

int MovedRow(int row, int delta, int count)
{
    const int target = row + delta;
    // Both ends are checked: row 2 of 3 moved down gives 3 and fails, while no row, -1, moved down
    // would give a valid-looking 0.
    return row >= 0 && row < count && target >= 0 && target < count ? target : -1;
}

TOrderedMoves::TOrderedMoves(QAbstractItemView* view, TMove move, const QString& upHint, const QString& downHint)
    : QObject(view), m_view(view), m_move(std::move(move))
{
    const auto action = [this](const char* name, const QString& text, const QString& hint, int delta) {
        auto* a = new QAction(text, m_view);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint.isEmpty() ? text : hint);
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, [this, delta] { Move(delta); });
        return a;
    };
    m_up = action("ActMoveUp", QStringLiteral("Liiguta üles"), upHint, -1);
    m_down = action("ActMoveDown", QStringLiteral("Liiguta alla"), downHint, 1);
    Update();
}

int TOrderedMoves::currentRow() const
{
    const QItemSelectionModel* selection = m_view->selectionModel();
    // A view can keep a current index with nothing selected; such a row does not count.
    if (!selection || !selection->hasSelection())
        return -1;
    return m_view->currentIndex().row();
}

bool TOrderedMoves::CanMove(int delta) const
{
    return m_view->model() && MovedRow(currentRow(), delta, m_view->model()->rowCount()) >= 0;
}

bool TOrderedMoves::Move(int delta)
{
    if (!CanMove(delta))
        return false;
    // Read before the callback, since showing the list again may change the current index.
    const int row = currentRow();
    m_move(row, delta);
    // The list was shown again: the moved object is selected where it went.
    m_view->setCurrentIndex(m_view->model()->index(row + delta, 0));
    Update();
    return true;
}

void TOrderedMoves::Update()
{
    m_up->setEnabled(CanMove(-1));
    m_down->setEnabled(CanMove(1));
}
