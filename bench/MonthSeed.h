#pragma once
// A unit of many contracts with a schedule item every day, written straight into a fresh database, for the
// benchmarks that read a unit's month.

#include "opf/BOBase.h"

namespace fb {
class Database;
}
class TWEXDataManager;

// A unit of the contracts (IDs unit * 10000 + k, valid from 2010), each with one item of the shift every
// day of the first `months` months of 2011 (January first) and two activities an item, one of them a
// reducing hour; everything in one transaction.
void seedMonthUnit(fb::Database& db, TBOID unit, int contracts, TBOID shift, int months = 1);
// The day shift (08:00-16:00) the seeded items use, saved through the layer; its ID.
TBOID saveDayShift();
// New identity caches for what a month schedule reads: the next use builds its objects again.
void dropScheduleObjects(TWEXDataManager& dm);
