#pragma once
// The sums of one overtime period of one contract: for every month of the period its norm, worked minutes
// by day, evening and night, downtime, the month's overtime and the period's balance at the month's end,
// and what was worked in. Every monthly figure adds up all versions of the contract valid in the month.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "domain/BOTooleping.h"
#include "schedule/YHPSummad.h"

// The balance every period starts from: no minutes, no norm, no deficit.
Ref<IPerYleHPOOSummad> NullSaldo();

class TYHPSummad : public virtual IYHPSummad {
public:
    // The period that starts on algKuup; its first version is the earliest one, reached backwards without a
    // change of period length, that does not start after that day.
    TYHPSummad(IBOTooleping* tooleping, TDateTime algKuup);
    ~TYHPSummad() override;

    Ref<IBOTooleping> GetTooleping() override { return m_tooleping; }
    TDateTime GetAlgKuup() override { return m_algKuup; }
    TDateTime GetLopKuup() override;
    int GetPerioodiPikkus() override { return int(m_kuud.size()); }
    int GetKuuIndex(quint16 aasta, quint16 kuu) override;
    void ResetCache() override;
    int GetKuuLepinguMuudatusi(int index) override;
    Ref<IKuuGraafikTooleping> GetKuuLepinguMuudatus(int index, int i) override;
    Ref<IPOOSummad> GetKuuPlaneeritudTootunnid(int index) override;
    qint32 GetKuuNormtunnid(int index) override;
    qint32 GetKuuNormtunnid(quint16 aasta, quint16 kuu) override { return GetKuuNormtunnid(GetKuuIndex(aasta, kuu)); }
    Ref<IPOOSummad> GetKuuTootunnid(int index) override;
    Ref<IPOOSummad> GetKuuTootunnid(quint16 aasta, quint16 kuu) override { return GetKuuTootunnid(GetKuuIndex(aasta, kuu)); }
    Ref<IPOOSummadByFilter> GetKuuTootunnid(int index, IBOBase* filter) override;
    Ref<IPOOSummad> GetKuuTootunnid(int index, const std::vector<Ref<IBOBase>>& filtrid) override;
    qint32 GetKuuTooluusiTunnid(int index) override;
    qint32 GetKuuValveajaTunnid(int index) override;
    qint32 GetKuuTooseisakuTunnid(int index) override;
    qint32 GetKuuKoolituseTunnid(int index) override;
    Ref<IPerYleHPOOSummad> GetKuuYletunnid(int index) override;
    Ref<IPerYleHPOOSummad> GetKuuYletunnid(quint16 aasta, quint16 kuu) override
    {
        return GetKuuYletunnid(GetKuuIndex(aasta, kuu));
    }
    Ref<IPerYleHPOOSummad> GetPerioodiYletunnid() override { return GetPerioodiYleHSaldoKuuLopus(GetPerioodiPikkus() - 1); }
    Ref<IPerYleHPOOSummad> GetPerioodiYleHSaldoKuuAlgul(int index) override;
    Ref<IPerYleHPOOSummad> GetPerioodiYleHSaldoKuuLopus(int index) override;
    Ref<IPOOSummad> GetKuuPyhadeTunnid(int index, const std::vector<Ref<IBOBase>>& filtrid) override;
    qint32 GetKuuPyhadeelneLyhendus(int index) override;
    Ref<IPOOSummad> GetKuuLahetuseTunnid(int index) override;
    Ref<ITegevusteAnalyytikaYksustes> GetKuuAnalyytika(int index) override;
    Ref<ITegevusteAnalyytikaSummad> GetKuuAnalyytikaSummad(int index) override;
    qint32 GetPaevaNormtunnid(quint16 aasta, quint16 kuu, quint16 paev, Ref<IBOVahetus>& vahetus) override;
    qint32 GetPaevaTootunnid(quint16 aasta, quint16 kuu, quint16 paev) override;
    Ref<ILepinguKuuLisatasud> GetKuuLisatasud(int index) override;
    Ref<IBOList> GetTasuliigid(int index) override;
    Ref<IBOList> GetTootasAllyksustes(int index) override;
    Ref<IBOList> GetTootasOsakondades(int index) override;
    Ref<IBOList> GetTootasProjektides(int index) override;
    Ref<IBOList> GetTootasTegevused(int index) override;
    Ref<IBOList> GetVahetusedKasutusel(int index) override;
    Ref<IBOList> GetKuuGraafik(int index) override;
    Ref<IBOList> GetKuuGraafik(int index, quint16 paev) override;
    Ref<IBOList> GetKuuHaigusteGraafik(int index) override;
    Ref<IBOList> GetKuuPuhkusteGraafik(int index) override;
    Ref<IBOList> GetKuuPyhadeGraafik(int index) override;
    qint32 GetPaeviHaige(int index) override;
    qint32 GetPaeviLahetuses(int index) override;
    qint32 GetPaeviPuhkusel(int index) override;
    qint32 GetPaeviTool(int index) override;
    qint32 GetPaeviVabastatud(int index) override;

private:
    struct TKuuAndmed {
        qint32 normtunnid = -1;
        Ref<IPOOSummad> tootunnid;
        qint32 tooluusiTunnid = -1;
        qint32 hilinemiseTunnid = -1;
        Ref<IPerYleHPOOSummad> yletunnid;
        Ref<IPerYleHPOOSummad> saldoKuuLopus;
        std::vector<Ref<IKuuGraafikTooleping>> kuuGraafikud;
        Ref<ILepinguKuuLisatasud> lisatasud;
    };

    // "Vigane kuu index: " + the index outside the period.
    TKuuAndmed& kuu(int index);
    void kuuAasta(int index, quint16& aasta, quint16& kuu) const;
    // The month schedules of the versions valid in the month, in version order; walked once and kept.
    const std::vector<Ref<IKuuGraafikTooleping>>& kuuGraafikud(int index);
    // The month's overtime counted against the remaining norm r, added to the sums once r is used up.
    static void loeYletunnid(IKuuGraafikTooleping* kg, quint32& r, qint32& paeva, qint32& ohtu, qint32& oised,
                             TDateTime& zeroDT);
    template <class Fn>
    qint32 summa(int index, Fn&& vaartus);
    template <class Fn>
    Ref<IPOOSummad> liidetud(int index, Fn&& osa);
    // Each member once, in the order first met.
    template <class Fn>
    Ref<IBOList> yhend(int index, const QUuid& tyyp, Fn&& list);
    // One version's own list, or a new list of every version's items in turn.
    template <class Fn>
    Ref<IBOList> itemid(int index, Fn&& list);
    qint32 tooliigiTunnid(int index, TBOID tooliik);
    // The month's lateness minutes, kept: a period's balance asks for every month before it.
    qint32 hilinemiseTunnid(int index);
    template <class T>
    Ref<T> analyytika(int index);

    Ref<IBOTooleping> m_tooleping;
    TDateTime m_algKuup;
    quint16 m_algAasta = 0;
    quint16 m_algKuu = 0;
    std::vector<TKuuAndmed> m_kuud;
};
