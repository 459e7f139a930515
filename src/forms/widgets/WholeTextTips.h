#pragma once
// Cells of a list cut with "…" show their whole text as a tooltip when the pointer rests on them (a cell
// with a tooltip of its own keeps it); column captions are not cut at all.

class QAbstractItemView;
class QHeaderView;

void ShowWholeTextInTips(QAbstractItemView* view);

// Widens every shown column of the header that is narrower than its caption (with the header's margins),
// so that no caption is cut; a wider column keeps its width.
void FitColumnsToCaptions(QHeaderView* header);
