#pragma once
// The contract's norm day times its workload in whole minutes: the length of a business-trip day without
// activities, the same in the item's own time and in the month's minute sums.

#include "domain/BOTooleping.h"

// Exact in the workload's fixed point, then truncated: 360 minutes at 0.7 are 252, not a float's 251. Under a
// fixed month norm the stored value is the month's minutes: its day is the full-time day of 480 minutes, as the
// month norm counts a day of exemption or suspension (a trip day of a month's length would be overtime).
inline qint64 NormpaevKoormusega(IBOTooleping* leping)
{
    if (!leping)
        return 0;
    const qint64 paev = leping->GetNormHLiik() == nhlFixKuu ? 480 : leping->GetNormpaevaH();
    return paev * leping->GetKoormus().raw / Currency::Scale;
}

// A business-trip day without activities on its date: the norm day times the workload less the pre-holiday
// shortening of that date (by the contract's work-hours method), never below 0. Every sum that counts such a
// day (its own work minutes, the month's minute map and overtime, its end of work) takes this one length.
qint64 LahetusePaevaMinutid(IBOTooleping* leping, TDateTime kuupaev);
