#pragma once
// Cells of a list cut with "…" show their whole text as a tooltip when the pointer rests on them (a cell
// with a tooltip of its own keeps it).

class QAbstractItemView;

void ShowWholeTextInTips(QAbstractItemView* view);
