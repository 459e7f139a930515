#pragma once
// The working days before public holidays and their shortening: which days they are, and how a composition
// day is shortened (an activity at the end of its shift). The schedule wizards and the demo organisation
// compose with the same shortening.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "opf/TDateTime.h"
#include "opf/uAppUtils.h"
#include "schedule/BOTyypGr.h"

#include <QString>

#include <vector>

// A working day before a public holiday: the date, the names of the next day's holidays (CR LF between)
// and the shortening of the day in minutes.
struct TPyhaPaevaInf {
    TDateTime Kuupaev = 0;
    QString PyhaNimi;
    quint16 Lyhendus = 0;

    friend bool operator==(const TPyhaPaevaInf&, const TPyhaPaevaInf&) = default;
};
using TPyhadeArray = std::vector<TPyhaPaevaInf>;

// The days from alates to kuni (both included) whose next day is a public holiday, in day order; the
// shortening is the month's when the calendar shortens the day, else 0.
TPyhadeArray GetPyhad(TDateTime alates, TDateTime kuni);
// The same for the given dates, in their order.
TPyhadeArray GetPyhad(const TDateArray& kuupaevad);

// Trims the list's activities against the new one (from the last to the first): one that starts before it
// ends where it starts, one that starts inside it is removed.
void FixKattuvadTood(ITegevusteList* tood, IBOTegevuseKestus* uus);

// A shortened copy of the day when it has a shift of kind 1 or 7 and the entry shortens it; else the day
// itself. The shortening is an activity at the end of the shift, at most the shift's length: of the
// pre-holiday kind on a day the calendar shortens, of kind 2 on any other day given a shortening.
Ref<IBOGraafikuKoostamisePaev> LyhendatudPaev(IBOGraafikuKoostamisePaev* paev, const TPyhaPaevaInf& info);

// Puts the shortened copy in place of each day of the request that an entry shortens (the entries from the
// last to the first; the request's other days stay as they are).
void LyhendaPyhadeeelsedPaevad(IBOGraafikuKoostamine* graafik, const TPyhadeArray& pyhad);
