#pragma once
// "Liiguta üles" and "Liiguta alla" over a view of an ordered list of objects (a regime's days, a
// routine's activities): the list's owner moves the selected row's object one place by its own rule (day
// numbers, ZOrder) and shows the list again; the moved object stays selected. Each action is enabled
// while the selected row has a place to go.

#include <QObject>

#include <functional>

class QAbstractItemView;
class QAction;

// The row a move of delta places (one up: -1, one down: +1) takes; -1 when there is no such place.
int MovedRow(int row, int delta, int count);

class TOrderedMoves : public QObject {
    Q_OBJECT
public:
    // Moves the object of the row by delta and shows the list again.
    using TMove = std::function<void(int row, int delta)>;

    TOrderedMoves(QAbstractItemView* view, TMove move, const QString& upHint = {}, const QString& downHint = {});

    QAction* ActMoveUp() const { return m_up; }
    QAction* ActMoveDown() const { return m_down; }
    bool CanMove(int delta) const;
    // False (nothing moved) when the selected row has no place to go.
    bool Move(int delta);
    // Enables the two actions by what the selection allows (the host calls it when the selection changes;
    // a move calls it itself).
    void Update();

private:
    int currentRow() const;

    QAbstractItemView* m_view;
    TMove m_move;
    QAction* m_up = nullptr;
    QAction* m_down = nullptr;
};
