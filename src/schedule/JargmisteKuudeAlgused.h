#pragma once
// What many contract months need of their next month, out of the rows a set load read: the work that runs
// into the next month (hour sums) and the next month's first day (the last day shows the work of that day that
// starts before it ends). Each contract asking its own next month for them would read that month whole, one
// contract after another, in place of the month it shows.

#include "opf/BOBase.h"

#include <QHash>

#include <vector>

class IKuuGraafikTooleping;

// Hands each month its contract's items dated in the week before the next month and on its first day, from
// the items read by contract (lepingu: contract version ID -> its items); the rows must reach that day.
void SeaJargmisteKuudeAlgused(const std::vector<Ref<IKuuGraafikTooleping>>& kuud,
                                     const QHash<TBOID, std::vector<Ref<IBOBase>>>& lepingu);
