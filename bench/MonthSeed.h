#pragma once
// A unit of many contracts with a schedule item every day, written straight into a fresh database, for the
// benchmarks that read a unit's month.

#include "opf/BOBase.h"

namespace fb {
class Database;
}

// A unit of the contracts (IDs unit * 10000 + k, valid from 2010), each with one item of the shift every
// day of the first `months` months of 2011 (January first) and two activities an item, one of them a
// reducing hour; everything in one transaction.
void seedMonthUnit(fb::Database& db, TBOID unit, int contracts, TBOID shift, int months = 1);
// Deletes the notes of writes (TAB_GrMuutus) the seed's writes left: no one held a month before the seed, and
// the notes would only make every load and reload meet them. Their deleted rows are cleared at once, not by the
// timed reads that would meet them first.
void dropSeedNotes(fb::Database& db);
// The day shift (08:00-16:00) the seeded items use, saved through the layer; its ID.
TBOID saveDayShift();
