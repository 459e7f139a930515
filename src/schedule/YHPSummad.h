/*
 * Declares the queries through which callers read one contract's overtime period. A caller that
 * holds a calendar year and month turns them into a period index with GetKuuIndex and passes that
 * to most other getters; some sums and the day queries take the calendar values directly.
 * LaeTootasRegistrites shows the usual path: index, then the number of contract versions, then
 * each version's month.
 */
#pragma once
// The sums of one overtime period of a contract: per month of the period its norm, work, downtime,
// overtime and the period's balance, summed over the contract versions valid in the month. A month index
// is the month's 0-based position in the period.

#include "schedule/POOSummad.h"
#include "opf/BOList.h"
#include "opf/TDateTime.h"

#include <vector>

// These types appear here only inside Ref or behind a reference, so their names are enough; code
// that uses a returned object must include its full definition.
class IBOTooleping;
class IBOVahetus;
class IKuuGraafikTooleping;
class ILepinguKuuLisatasud;
class ITegevusteAnalyytikaYksustes;
class ITegevusteAnalyytikaSummad;

// Virtual inheritance leaves a single RefCounted base, and so one reference count, in an
// implementer that combines several such interfaces.
class IYHPSummad : public virtual RefCounted {
    WEX_INTERFACE(IYHPSummad, "{DED0DB3E-1631-4C5B-B327-619E16C40A7C}")
public:
    virtual Ref<IBOTooleping> GetTooleping() = 0;
    virtual TDateTime GetAlgKuup() = 0;
    virtual TDateTime GetLopKuup() = 0;
    virtual int GetPerioodiPikkus() = 0;
    // In a period that starts in November, January of the next year is index 2.
    virtual int GetKuuIndex(quint16 aasta, quint16 kuu) = 0;
    virtual void ResetCache() = 0;
    // The upper bound for i in GetKuuLepinguMuudatus, which runs from 0 to this count minus 1.
    virtual int GetKuuLepinguMuudatusi(int index) = 0;
    virtual Ref<IKuuGraafikTooleping> GetKuuLepinguMuudatus(int index, int i) = 0;
    virtual Ref<IPOOSummad> GetKuuPlaneeritudTootunnid(int index) = 0;
    // With one argument the month is a period index, with two a calendar year and month. A
    // calendar month number passed as the index still compiles: 3 then means the fourth month of
    // the period, not March.
    virtual qint32 GetKuuNormtunnid(int index) = 0;
    virtual qint32 GetKuuNormtunnid(quint16 aasta, quint16 kuu) = 0;
    virtual Ref<IPOOSummad> GetKuuTootunnid(int index) = 0;
    virtual Ref<IPOOSummad> GetKuuTootunnid(quint16 aasta, quint16 kuu) = 0;
    virtual Ref<IPOOSummadByFilter> GetKuuTootunnid(int index, IBOBase* filter) = 0;
    virtual Ref<IPOOSummad> GetKuuTootunnid(int index, const std::vector<Ref<IBOBase>>& filtrid) = 0;
    virtual qint32 GetKuuTooluusiTunnid(int index) = 0;
    virtual qint32 GetKuuValveajaTunnid(int index) = 0;
    virtual qint32 GetKuuTooseisakuTunnid(int index) = 0;
    virtual qint32 GetKuuKoolituseTunnid(int index) = 0;
    virtual Ref<IPerYleHPOOSummad> GetKuuYletunnid(int index) = 0;
    virtual Ref<IPerYleHPOOSummad> GetKuuYletunnid(quint16 aasta, quint16 kuu) = 0;
    virtual Ref<IPerYleHPOOSummad> GetPerioodiYletunnid() = 0;
    virtual Ref<IPerYleHPOOSummad> GetPerioodiYleHSaldoKuuAlgul(int index) = 0;
    virtual Ref<IPerYleHPOOSummad> GetPerioodiYleHSaldoKuuLopus(int index) = 0;
    virtual Ref<IPOOSummad> GetKuuPyhadeTunnid(int index, const std::vector<Ref<IBOBase>>& filtrid) = 0;
    virtual qint32 GetKuuPyhadeelneLyhendus(int index) = 0;
    virtual Ref<IPOOSummad> GetKuuLahetuseTunnid(int index) = 0;
    virtual Ref<ITegevusteAnalyytikaYksustes> GetKuuAnalyytika(int index) = 0;
    virtual Ref<ITegevusteAnalyytikaSummad> GetKuuAnalyytikaSummad(int index) = 0;
    // The shift comes back through vahetus, a non-const reference, so the call can replace what
    // the caller's Ref held.
    virtual qint32 GetPaevaNormtunnid(quint16 aasta, quint16 kuu, quint16 paev, Ref<IBOVahetus>& vahetus) = 0;
    virtual qint32 GetPaevaTootunnid(quint16 aasta, quint16 kuu, quint16 paev) = 0;
    virtual Ref<ILepinguKuuLisatasud> GetKuuLisatasud(int index) = 0;
    // For pay types, units, departments and projects, LaeTootasRegistrites can hand the versions'
    // months their lists beforehand, which spares a statement per month.
    virtual Ref<IBOList> GetTasuliigid(int index) = 0;
    virtual Ref<IBOList> GetTootasAllyksustes(int index) = 0;
    virtual Ref<IBOList> GetTootasOsakondades(int index) = 0;
    virtual Ref<IBOList> GetTootasProjektides(int index) = 0;
    virtual Ref<IBOList> GetTootasTegevused(int index) = 0;
    virtual Ref<IBOList> GetVahetusedKasutusel(int index) = 0;
    virtual Ref<IBOList> GetKuuGraafik(int index) = 0;
    virtual Ref<IBOList> GetKuuGraafik(int index, quint16 paev) = 0;
    virtual Ref<IBOList> GetKuuHaigusteGraafik(int index) = 0;
    virtual Ref<IBOList> GetKuuPuhkusteGraafik(int index) = 0;
    virtual Ref<IBOList> GetKuuPyhadeGraafik(int index) = 0;
    virtual qint32 GetPaeviHaige(int index) = 0;
    virtual qint32 GetPaeviLahetuses(int index) = 0;
    virtual qint32 GetPaeviPuhkusel(int index) = 0;
    virtual qint32 GetPaeviTool(int index) = 0;
    virtual qint32 GetPaeviVabastatud(int index) = 0;
};
