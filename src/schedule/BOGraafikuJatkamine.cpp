/*
 * Builds and checks a request to continue regime cycles over one month, on top of the general
 * composition request. Create fixes the month first, because LisaPyhadeLyhendus accepts only dates
 * within it and DoValidate tests the lock of that month. The shortenings pile up in the object
 * until DoSetEmpty clears them with the rest.
 */
#include "schedule/BOGraafikuJatkamine.h"

#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"

int GrOverwriteModeCode(TGrOverwriteMode mode)
{
    // Indexed by the enum's declaration order, so a new or moved mode needs its entry here too:
    // gomSkip is 1 and gives 4, gomPrefSys is 4 and gives 3. A value past gomPrefSys falls back to
    // gomNew, code 0.
    static constexpr int codes[] = {0, 4, 2, 1, 3};
    return codes[mode <= gomPrefSys ? mode : gomNew];
}

const BOClassInfo& TBOGraafikuJatkamine::staticClass()
{
    static const BOClassInfo info{QStringLiteral("TBOGraafikuJatkamine"), &TBOGraafikuKoostamine::staticClass(),
                                  PropertyTable(&TBOGraafikuKoostamine::staticClass().properties, {}),
                                  boFactory<TBOGraafikuJatkamine>()};
    return info;
}

Ref<TBOGraafikuJatkamine> TBOGraafikuJatkamine::Create(quint16 aasta, quint16 kuu)
{
    const Ref<TBOGraafikuJatkamine> j = newBO<TBOGraafikuJatkamine>();
    j->initKuu(aasta, kuu);
    return j;
}

void TBOGraafikuJatkamine::LisaPyhadeLyhendus(TDateTime kuupaev, quint16 minuteid)
{
    if (dateOf(kuupaev) < GetAlates() || dateOf(kuupaev) > GetKuni())
        throw EBOError(QStringLiteral("Kuupäev väljaspool etteantud vahemikku!"));
    if (minuteid == 0)
        throw EBOError(QStringLiteral("Kestus peab olema määratud!"));
    // Refuses a year outside the permitted range.
    sysOptions().GetKuuCalcParameetrid(kuupaev);
    // Only the date is kept, without its time of day. A second call for the same date adds a
    // second entry and does not replace the first.
    m_lyhendused.push_back({dateOf(kuupaev), minuteid, workTimeCalendar().OnPyhadeeelnePaev(kuupaev) ? 1 : 2});
}

void TBOGraafikuJatkamine::SetFilter(const std::vector<Ref<IBOBase>>& objektid)
{
    m_allyksus.reset();
    m_osakond.reset();
    m_reziim.reset();
    m_team.reset();
    m_amet.reset();
    for (const Ref<IBOBase>& o : objektid) {
        m_allyksus = supports<IBOAllyksus>(o);
        if (m_allyksus)
            continue;
        m_osakond = supports<IBOOsakond>(o);
        if (m_osakond)
            continue;
        m_reziim = supports<IBOTyypgraafik>(o);
        if (m_reziim)
            continue;
        m_team = supports<IBOTeam>(o);
        if (m_team)
            continue;
        m_amet = supports<IBOAmet>(o);
    }
}

void TBOGraafikuJatkamine::DoValidate()
{
    if (GetAasta() == 0)
        ValidationError(QStringLiteral("Aasta"), bekRequired);
    if (GetKuu() == 0)
        ValidationError(QStringLiteral("Kuu"), bekRequired);
    KontrolliKuuLukk(GetAlates());
}

void TBOGraafikuJatkamine::DoSetEmpty()
{
    TBOGraafikuKoostamine::DoSetEmpty();
    m_reziim.reset();
    m_allyksus.reset();
    m_osakond.reset();
    m_amet.reset();
    m_team.reset();
    m_overwrite = gomNew;
    m_lyhendused.clear();
}
