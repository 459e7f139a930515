/*
 * Counts the working minutes of a shift with its activities. The shift kind decides whether the
 * count starts from the shift's duration or from its activities, and work kinds flagged as
 * reducing working time are subtracted or left out. Results are limited to the 16-bit range.
 */
#include "schedule/IGraafik.h"

#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "opf/TDateTime.h"
#include "schedule/cVahetusTegevustega.h"

#include <QDate>

#include <algorithm>

namespace {

// 16-bit minute counts: a negative difference counts as none.
quint16 minutid(int value)
{
    // Without the clamp the cast would wrap: 70000 would become 4464 instead of 65535, and -30
    // would become 65506 instead of 0.
    return static_cast<quint16>(std::clamp(value, 0, 0xFFFF));
}

}  // namespace

quint16 SumTegevusteMins(ITegevusteList* tegevused, bool vahendabTootunde)
{
    int sum = 0;
    for (int i = 0; tegevused && i < tegevused->GetCount(); ++i) {
        const Ref<IBOTegevuseKestus> t = tegevused->GetTegevus(i);
        const Ref<IBOTooLiik> liik = t ? t->GetTooliik() : Ref<IBOTooLiik>();
        // Activities without a work kind and those of kind tlkMitteToo fall into neither sum,
        // whichever flag is asked for.
        if (liik && liik->GetID() != tlkMitteToo && liik->GetVahendabTootunde() == vahendabTootunde)
            sum += t->GetKestus();
    }
    return minutid(sum);
}

quint16 GetTooajaMinuteid(IVahetusToodega* vahetusToodega)
{
    const Ref<IBOVahetus> vahetus = vahetusToodega ? vahetusToodega->GetVahetus() : Ref<IBOVahetus>();
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    if (!liik || !liik->GetOnToopaev())
        return 0;
    const Ref<ITegevusteList> tegevused = LoetavadTegevused(vahetusToodega);
    switch (liik->GetID()) {
    case vhlToopaev:
    case vhlToovahetus: {
        // A 480-minute shift with a 30-minute activity of a reducing kind gives 450; other
        // activities change nothing, as the duration already covers them.
        int minutes = vahetus->GetKestus();
        for (int i = 0; tegevused && i < tegevused->GetCount(); ++i) {
            const Ref<IBOTegevuseKestus> t = tegevused->GetTegevus(i);
            const Ref<IBOTooLiik> tyyp = t ? t->GetTooliik() : Ref<IBOTooLiik>();
            if (tyyp && tyyp->GetVahendabTootunde())
                minutes -= t->GetKestus();
        }
        return minutid(minutes);
    }
    case vhlLahetus:
        if (tegevused && tegevused->GetCount() > 0)
            return SumTegevusteMins(tegevused, false);
        // A business trip without activities counts as a norm day of the current month.
        return minutid(sysOptions().GetKuuCalcParameetrid(fromQDate(QDate::currentDate()))->GetNormToominutid());
    case vhlTegevustest:
    case vhlKordPaevas:
        // Activities of 600 minutes less 60 reducing ones give 540; if the reducing ones outweigh
        // the rest, the result is 0.
        return minutid(int(SumTegevusteMins(tegevused, false)) - int(SumTegevusteMins(tegevused, true)));
    default:
        return 0;
    }
}
