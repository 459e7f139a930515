#pragma once
// Sets of IDs that a statement joins instead of naming the IDs in its text: rows of a table private to the
// transaction (TMP_IDHulk), written by one procedure call whatever their number. An IN list or a chain of
// ranges is tested term by term against every row the engine reads; a join reads the set's rows off the
// index of the other side.

#include "opf/BOBase.h"

#include <QString>

#include <vector>

namespace fb {
class Transaction;
}

namespace idset {

// Writes the IDs (their text()) as set number `set` of the transaction (numbers tell apart the sets of one
// transaction; the rows go when it ends). Runs one statement.
void fill(fb::Transaction& tr, int set, const QByteArray& text);

// The IDs as the text both procedures take: each in 20 characters, blanks in front.
QByteArray text(const std::vector<TBOID>& ids);

// A table expression of the IDs given as the statement's parameter `param` (text()), rows of the one column
// SetID: for a statement that reads the set it joins itself, at no cost of writing it.
QString rowsOf(const QString& param);

// The set's rows as a table expression with the one column SetID, for "JOIN <rows> S ON S.SetID = ...".
QString rows(int set);

// Whether the IDs lie so close (many runs, a span under twice their number) that one range over their
// column's index, with the rows of other IDs dropped, reads less than a join of their rows one by one;
// low and high then span them. A range reads its rows in the order they lie in the file, each page once,
// at about half the cost of a joined row: over a span of four times the IDs (a unit's quarter of the
// organisation) it reads twice as much.
bool dense(const std::vector<TBOID>& ids, TBOID& low, TBOID& high);

}  // namespace idset
