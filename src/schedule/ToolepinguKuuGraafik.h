#pragma once
// The month schedule of one contract version: the owner month schedule of the contract's items with the
// contract's own arithmetic on top of it - the month and day norm from the contract's norm method, the
// pre-holiday shortening, overtime and shortfall, day/evening/night minutes under the contract's work-hours
// method, the lists of what the month touched, the regime it came from and the approval state of its plan.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "domain/BOTooleping.h"
#include "schedule/CachedCalcKuuGraafik.h"
#include "schedule/KirjutisteMarkmed.h"
#include "schedule/YHPSummad.h"

#include <QDateTime>

#include <algorithm>

class IBOGraafikuItm;
class IBOTegevus;
class IBOToolepinguKuuPlaan;
class IBOTyypgraafik;

class IKuuGraafikTooleping : public virtual IObjektiKuuSummad {
    WEX_INTERFACE(IKuuGraafikTooleping, "{071F7748-3BAA-4BDD-ADA9-F21057A8EAA1}")
public:
    virtual Ref<IBOTooleping> GetTooleping() = 0;
    virtual bool GetOnYleHPerioodiAlgkuu() = 0;
    virtual bool GetOnYleHPerioodiLoppkuu() = 0;
    // The first day of the overtime period that holds this month.
    virtual TDateTime GetYleHPerioodiAlgkuu() = 0;
    // The contract's period sums of the period that holds this month (nil when the contract keeps none).
    virtual Ref<IYHPSummad> GetYHPSummad() = 0;
    // The part of the month the contract version holds.
    virtual TDateTime GetAlates() = 0;
    virtual TDateTime GetKuni() = 0;
    // What the month's items touched, each object once.
    virtual Ref<IBOList> GetAnalyytikakoodid() = 0;
    virtual Ref<IBOList> GetTasuliigid() = 0;
    virtual Ref<IBOList> GetTootasAllyksustes() = 0;
    virtual Ref<IBOList> GetTootasOsakondades() = 0;
    virtual Ref<IBOList> GetTootasProjektides() = 0;
    virtual Ref<IBOList> GetTootasTegevused() = 0;
    virtual qint32 GetKuuNormtooaeg() = 0;
    // The norm of one day; vahetus gets the absence shift that cancels the day's norm.
    virtual qint32 GetPaevaNormtooaeg(quint16 paev, Ref<IBOVahetus>& vahetus) = 0;
    virtual qint32 GetPyhadeelneLyhendus() = 0;
    virtual qint32 GetKoolituseTunnid() = 0;
    virtual qint32 GetNadalavahetuseTooaeg() = 0;
    virtual Ref<IPOOSummad> GetPyhadeTooajaSumma() = 0;
    virtual qint32 GetTooluusiTunnid() = 0;
    virtual qint32 GetValveajaTunnid() = 0;
    virtual qint32 GetTooseisakuTunnid() = 0;
    virtual Ref<IPOOSummad> GetTasuliigitaTootunnid() = 0;
    virtual qint32 GetTooliigiTunnid(TBOID tooliik) = 0;
    // Work minutes of the month inside the daily clock window (only the times of day are read).
    virtual qint32 GetTooaegKellaajaVahemikus(TDateTime algKell, TDateTime lopKell) = 0;
    virtual qint32 GetTooaegKellaajaVahemikus(IBOBase* filter, TDateTime algKell, TDateTime lopKell) = 0;
    virtual qint32 GetGrPaevaTootunnid(quint16 paev, bool puutuvad, IBOBase* filter) = 0;
    // The month's overtime against its own norm, the shortfall eased by downtime and lateness; kept.
    virtual Ref<IPerYleHPOOSummad> GetKuuYletunnid() = 0;
    // The overtime against the given norm; norm gets the part left unfilled.
    virtual Ref<IPerYleHPOOSummad> GetKuuYletunnid(quint32& norm) = 0;
    virtual Ref<IPerYleHPOOSummad> GetPerYletunnid() = 0;
    // The approved plan of the month; nil unless the plan is approved.
    virtual Ref<IBOToolepinguKuuPlaan> GetGraafikuPlaan() = 0;
    // A new hour analytics of the month by unit, pay type and code combination.
    virtual Ref<ITegevusteAnalyytikaYksustes> GetAnalyytika() = 0;
    // The regime the month's latest generated item came from, or nil.
    virtual Ref<IBOTyypgraafik> GetReziim() = 0;
    // Deletes the items dated in the month.
    virtual void KustutaGraafik() = 0;
    virtual bool GetGraafikuPlaneeringuOlek() = 0;
    virtual void SetGraafikuPlaneeringuOlek(bool kinnitatud) = 0;
};

// The narrow view of a contract month that lists and exports read.
class IToolepinguKuuInfo : public virtual RefCounted {
    WEX_INTERFACE(IToolepinguKuuInfo, "{E1E66E24-80EE-4FF3-B0A7-7C3881E342CC}")
public:
    virtual quint16 GetAasta() = 0;
    virtual quint16 GetKuu() = 0;
    virtual Ref<IBOTooleping> GetTooleping() = 0;
    virtual bool GetOnYleHPerioodiLoppkuu() = 0;
    virtual TDateTime GetYleHPerioodiAlgkuu() = 0;
    virtual Ref<IBOList> GetTootasAllyksustes() = 0;
    virtual Ref<IBOList> GetTootasOsakondades() = 0;
    virtual Ref<IBOList> GetTootasProjektides() = 0;
    virtual Ref<IBOList> GetTootasTegevused() = 0;
    virtual Ref<IBOList> GetTasuliigid() = 0;
};

class TToolepinguKuuGraafik : public TCachedCalcObjektiKuuGraafik,
                              public virtual IKuuGraafikTooleping,
                              public virtual IToolepinguKuuInfo {
public:
    quint16 GetAasta() override { return m_aasta; }
    quint16 GetKuu() override { return m_kuu; }
    Ref<IBOTooleping> GetTooleping() override;
    bool GetOnYleHPerioodiAlgkuu() override;
    bool GetOnYleHPerioodiLoppkuu() override;
    TDateTime GetYleHPerioodiAlgkuu() override;
    Ref<IYHPSummad> GetYHPSummad() override;
    TDateTime GetAlates() override;
    TDateTime GetKuni() override;
    Ref<IBOList> GetAnalyytikakoodid() override;
    Ref<IBOList> GetTasuliigid() override;
    Ref<IBOList> GetTootasAllyksustes() override;
    Ref<IBOList> GetTootasOsakondades() override;
    Ref<IBOList> GetTootasProjektides() override;
    Ref<IBOList> GetTootasTegevused() override;
    qint32 GetKuuNormtooaeg() override;
    qint32 GetPaevaNormtooaeg(quint16 paev, Ref<IBOVahetus>& vahetus) override;
    qint32 GetPyhadeelneLyhendus() override;
    qint32 GetKoolituseTunnid() override;
    qint32 GetNadalavahetuseTooaeg() override;
    Ref<IPOOSummad> GetPyhadeTooajaSumma() override;
    qint32 GetTooluusiTunnid() override;
    qint32 GetValveajaTunnid() override;
    qint32 GetTooseisakuTunnid() override;
    Ref<IPOOSummad> GetTasuliigitaTootunnid() override;
    qint32 GetTooliigiTunnid(TBOID tooliik) override;
    qint32 GetTooaegKellaajaVahemikus(TDateTime algKell, TDateTime lopKell) override;
    qint32 GetTooaegKellaajaVahemikus(IBOBase* filter, TDateTime algKell, TDateTime lopKell) override;
    qint32 GetGrPaevaTootunnid(quint16 paev, bool puutuvad, IBOBase* filter) override;
    Ref<IPerYleHPOOSummad> GetKuuYletunnid() override;
    Ref<IPerYleHPOOSummad> GetKuuYletunnid(quint32& norm) override;
    Ref<IPerYleHPOOSummad> GetPerYletunnid() override;
    Ref<IBOToolepinguKuuPlaan> GetGraafikuPlaan() override;
    Ref<ITegevusteAnalyytikaYksustes> GetAnalyytika() override;
    Ref<IBOTyypgraafik> GetReziim() override;
    void KustutaGraafik() override;
    bool GetGraafikuPlaneeringuOlek() override;
    void SetGraafikuPlaneeringuOlek(bool kinnitatud) override;
    void GraafikMuutus(quint16 paev) override;
    // The contract versions whose items the month shows (its own, and the previous one's when it starts on
    // the first); empty without a contract.
    const std::vector<TBOID>& Lepingud() const { return m_lepingud; }
    // A set load found no item made from a regime in the month: it asks no more.
    void SeaReziimita();
    // A set load read the month's plan state: approved or not, and whether a plan copy of its own is saved.
    void SeaPlaaniOlek(bool kinnitatud, bool salvestatud);
    bool PlaaniOlekTeada() const { return m_plaan || m_plaanLoetud; }
    // A set load read the regime of the month's latest item made from a regime and that item's date.
    void SeaReziim(const Ref<IBOTyypgraafik>& reziim, TDateTime kuupaev);
    // A set load read the contract's stored norm of the month; -1: none is stored.
    void SeaKuuNormH(qint32 minutid) { m_kuuNormH = minutid; }
    // A set read the units, departments, pay types and projects the month's rows name (see
    // LaeTootasRegistrites); kept until the month changes.
    void SeaTootasRegistrites(Ref<IBOList> allyksused, Ref<IBOList> osakonnad, Ref<IBOList> tasuliigid, Ref<IBOList> projektid);
    bool TootasRegistritesAntud() const { return m_tootasAllyksustes != nullptr; }
    // The rows dated in the week before the month that a set load read and left out (they end before the
    // month begins), with their row versions and their activities' summary versions: a reload tells by them
    // whether another workstation's write made one of them, or a new row, reach into the month.
    struct EelnevRida {
        Ref<IBOGraafikuItm> item;
        qint64 versioon;
        qint64 tegevusteVersioon;
    };
    void SeaEelnevadRead(std::vector<EelnevRida> read);
    // Null when the month was read otherwise.
    const std::vector<EelnevRida>* EelnevadRead() const { return m_eelnevadTeada ? &m_eelnevad : nullptr; }
    // The running transactions a set load or a reload took before it read the month's rows (shared with the
    // other months of the read): a reload takes a note on the month's contract versions and days, from the week
    // before to the next month's first day, of a transaction that was running then or began after for news.
    using Muutused = KirjutisteMarkmed;
    void SeaMuutused(KirjutisteTeadmine muutused) { m_muutused = std::move(muutused); }
    // Null when the month was read otherwise.
    const Muutused* TeadaMuutused() const { return m_muutused.get(); }
    // The month condition over the schedule view's moments, for a set read of many months' rows.
    const QString& KuuTingimus() { return kuuFilter(); }

protected:
    friend class TObjektiKuuGraafik;
    using TCachedCalcObjektiKuuGraafik::TCachedCalcObjektiKuuGraafik;
    ~TToolepinguKuuGraafik() override;
    void InitDBParams() override;
    void SetEmpty() override;
    Ref<IPOOSummadByFilter> GetPaOhOoTootunnid(IBOList* items, IBOBase* filter) override;

    IBOTooleping* leping() const;
    IBOTooHMeetod* meetod() const;
    // The item's shift kind; 0 without a shift.
    static TBOID vahetuseLiik(IBOGraafikuItm* item);

private:
    // An activity's minutes of the kind counted in the month under the method's month rule.
    qint64 tooliigiMinutid(IBOTegevus* too, TVahetuseTooajaKuuluvus kuuluvus);
    // GetTooliigiTunnid over the items the month was handed.
    qint32 antudTooliigiTunnid(TBOID tooliik, TVahetuseTooajaKuuluvus kuuluvus);
    // The norm of the month before the workload scaling and deductions of the calendar methods.
    qint32 arvutaKuuNorm();
    // Whether the day's work ends before the next midnight on one of its items (walked from the last).
    bool tooLopebPaeval(quint16 paev);
    // The item list the clock-window and day/evening/night sums count under the work-hours method.
    template <class Fn>
    qint64 kuuluvadItemid(IBOList* items, Fn&& minutid);
    Ref<IBOList> objektid(const QUuid& tyyp, const QString& veerg, const QString& tingimus,
                          const QString& tabel = QString());

    std::vector<TBOID> m_lepingud;
    TDateTime m_yhpAlgus = EmptyDate;
    qint32 m_kuuNorm = -1;
    Ref<IPOOSummad> m_pyhadeSumma;
    Ref<IPerYleHPOOSummad> m_yletunnid;
    Ref<IBOTyypgraafik> m_reziim;
    TDateTime m_reziimiKuup = EmptyDate;
    Ref<IBOToolepinguKuuPlaan> m_plaan;
    bool m_plaanLoetud = false;
    qint32 m_kuuNormH = -2;  // the stored norm of a fixed-month contract: -2 not read, -1 none stored
    Ref<IBOList> m_tootasAllyksustes, m_tootasOsakondades, m_tasuliigid, m_tootasProjektides;  // handed by a set read
    std::vector<EelnevRida> m_eelnevad;
    bool m_eelnevadTeada = false;
    KirjutisteTeadmine m_muutused;
};

// A shortfall (a negative balance) made up by downtime, then by lateness, never beyond zero. Each is asked for
// only while some shortfall is left: lateness may cost a statement.
template <class Tooluus, class Hilinemine>
qint32 KaetudPuudu(qint32 puudu, Tooluus&& tooluus, Hilinemine&& hilinemine)
{
    if (puudu < 0)
        if (const qint32 t = tooluus(); t > 0)
            puudu = std::min(puudu + t, 0);
    if (puudu < 0)
        if (const qint32 h = hilinemine(); h > 0)
            puudu = std::min(puudu + h, 0);
    return puudu;
}

// The stored month norms of fixed-month contracts for the months esimene..viimane (year * 12 + month - 1),
// in one statement; lepingud is a condition on the Tooleping column followed by AND.
Ref<IBOList> LoeKuuNormid(const QString& lepingud, int esimene, int viimane);

// The contract month a contract version hands out: built with its owner condition and empty caches.
Ref<IKuuGraafikTooleping> LooToolepinguKuuGraafik(quint16 aasta, quint16 kuu, IBOTooleping* leping);

// The first day of the overtime period of the contract that holds the month; checkYearMonth's refusals
// ("Vigane kuu number (13)!"), and the period errors of ValiYHPAlgkuu for a period the contract cannot have.
TDateTime PerioodiAlgkuu(IBOTooleping* leping, quint16 aasta, quint16 kuu);
// A start month (1..12) on the period grid of the preferred start month, for a contract starting on alates.
quint16 ValiYHPAlgkuu(quint16 pikkus, quint16 algkuu, TDateTime alates);
