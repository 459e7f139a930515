#pragma once
// The units, departments, pay types and projects many contract months worked in, read as a set: an export over
// a unit's contracts asks every month for them, and each month would read them in a statement of its own.

#include "opf/BOBase.h"

#include <vector>

class IBOList;
class IKuuGraafikTooleping;

// Hands each month the units (the activity's own, else the contract's), the departments, the pay types and the
// projects its rows name, as the month reads them itself, in one statement per month of the year asked, whatever
// the number of months.
// Months that were handed them already, or that read other rows (plans), are left as they are.
void LaeTootasRegistrites(const std::vector<Ref<IKuuGraafikTooleping>>& kuud);
// The same for the month of each contract in the list, and with versioonid for the month of every version of the
// contract valid in it, which the contract's period sums join.
void LaeTootasRegistrites(IBOList* lepingud, quint16 aasta, quint16 kuu, bool versioonid);
