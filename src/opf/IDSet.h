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

// Writes the IDs as set number `set` of the transaction (numbers tell apart the sets of one transaction;
// the rows go when it ends). Runs one statement.
void fill(fb::Transaction& tr, int set, const std::vector<TBOID>& ids);

// The set's rows as a table expression with the one column SetID, for "JOIN <rows> S ON S.SetID = ...".
QString rows(int set);

}  // namespace idset
