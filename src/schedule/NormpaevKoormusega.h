#pragma once
// The contract's norm day times its workload in whole minutes: the length of a business-trip day without
// activities, the same in the item's own time and in the month's minute sums.

#include "domain/BOTooleping.h"

// Exact in the workload's fixed point, then truncated: 360 minutes at 0.7 are 252, not a float's 251.
inline qint64 NormpaevKoormusega(IBOTooleping* leping)
{
    return leping ? qint64(leping->GetNormpaevaH()) * leping->GetKoormus().raw / Currency::Scale : 0;
}

// A business-trip day without activities on its date: the norm day times the workload less the pre-holiday
// shortening of that date (by the contract's work-hours method), never below 0. Every sum that counts such a
// day (its own work minutes, the month's minute map and overtime, its end of work) takes this one length.
qint64 LahetusePaevaMinutid(IBOTooleping* leping, TDateTime kuupaev);
