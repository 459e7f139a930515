#pragma once
// The schedule-composition request: consecutive dates, the contracts that get rows, and per date the shift
// with its activities (own, or followed from a regime day); its save writes every row in one transaction.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "opf/OPFBaseFBMngr.h"
#include "schedule/BOTyypGr.h"

#include <functional>
#include <vector>

// Raised by the composition save when another workstation's composition for one of the same workers holds or
// has just written that worker's guard row: the save starts again in a new transaction, which then sees the
// other's items.
class EGraafikuSamaaegne : public EActionError {
public:
    using EActionError::EActionError;
};

// Raised by the composition save when the progress callback stopped it: the shared transaction is then rolled
// back and the request's save ends without an error.
class EGraafikuKoostamineKatkestatud : public EAppError {
public:
    using EAppError::EAppError;
};

class TBOGraafikuKoostamisePaev : public TVahetusTegevustega, public virtual IBOGraafikuKoostamisePaev {
    WEX_BO_CLASS(TBOGraafikuKoostamisePaev)
public:
    QUuid GetBOGUID() override { return IBOGraafikuKoostamisePaev::iid(); }
    QString BOName() override { return QStringLiteral("Graafiku koostamise päev"); }

    // The own shift, else the shift of the regime day's variant for the date; nil without either.
    Ref<IBOVahetus> GetVahetus() override;
    // A shift clears the regime day.
    void SetVahetus(IBOVahetus* value) override;
    Ref<IBOTyypgraafikuPaev> GetTyypPaev() override;
    // Clears the own shift and adds copies of the variant's activities for the date.
    void SetTyypPaev(IBOTyypgraafikuPaev* value) override;
    Ref<ITegevusteList> GetTegevused() override;
    TDateTime GetKuupaev() override;
    void SetKuupaev(TDateTime value) override;
    quint16 GetTooajaMinuteid() override { return TVahetusTegevustega::GetTooajaMinuteid(); }
    TDateTime GetTooAlgKell() override { return EmptyDate; }
    // The variant of the regime day that applies on the date (holiday, else the weekday); nil without one.
    Ref<IVahetusToodega> GetTyypPMall();

    // From a composition day, a regime day or any shift with activities.
    void Clone(IBOBase* source) override;

protected:
    void DoSetEmpty() override;

private:
    void lisaKoopiad(ITegevusteList* allikas);

    Ref<IBOTyypgraafikuPaev> m_tyypPaev;
    TDateTime m_kuupaev = EmptyDate;
};

class TBOGraafikuKoostamine : public TBOBase, public virtual IBOGraafikuKoostamine {
    WEX_BO_CLASS(TBOGraafikuKoostamine)
public:
    // A request for every day of the month.
    static Ref<TBOGraafikuKoostamine> Create(quint16 aasta, quint16 kuu);
    // A request for the dates alates..kuni; EBOError when alates is after kuni or the range is longer than
    // MaxPaevi days, EConvertError for what is no date.
    static Ref<TBOGraafikuKoostamine> Create(TDateTime alates, TDateTime kuni);
    // The most days a request can hold: the day count is 16-bit.
    static constexpr int MaxPaevi = 65535;

    QUuid GetBOGUID() override { return IBOGraafikuKoostamine::iid(); }
    QString BOName() override { return QStringLiteral("Töögraafiku koostamine"); }

    quint16 GetAasta() override { return m_aasta; }
    quint16 GetKuu() override { return m_kuu; }
    TDateTime GetAlates() override { return m_alates; }
    TDateTime GetKuni() override { return m_alates + GetKuuPaevadeArv() - 1; }
    quint16 GetKuuPaevadeArv() override { return static_cast<quint16>(m_paevad.size()); }
    TOnSaveProgressEvent GetOnProgressCB() override { return m_onProgress; }
    void SetOnProgressCB(const TOnSaveProgressEvent& value) override { m_onProgress = value; }
    IProgressor* GetProgressor() override { return m_progressor; }
    void SetProgressor(IProgressor* value) override { m_progressor = value; }
    Ref<IBOList> GetToolised() override;
    void HetkePikkus(TDateTime hetk, TDateTime& algus, TDateTime& lopp, Ref<IBOGraafikuKoostamisePaev>& paev) override;
    Ref<IBOGraafikuKoostamisePaev> GetKuupaev(TDateTime kuupaev) override;
    Ref<IBOGraafikuKoostamisePaev> GetPaev(int n) override;
    // EBOError for a day number or date outside the request.
    void SetPaev(int n, IBOGraafikuKoostamisePaev* paev) override;
    void SetKuupaev(TDateTime kuupaev, IBOGraafikuKoostamisePaev* paev) override;
    void LisaTooline(IBOTooleping* leping) override;
    void SignalItemSaved(IBOTooleping* leping, IBOGraafikuKoostamisePaev* paev, int protsent, bool& cancel) override;

    // Validation and the mapper's save in one transaction (rolled back when the callback stops it), then the
    // employees' cached schedules are read anew (also after a stop).
    void Save() override;
    // Every worker's stored items that overlap a day of the request: EBOValidateError with the first. The
    // mapper checks again once it holds the workers' guard rows.
    void validateToolisteKattuvus();

protected:
    void DoSetEmpty() override;
    void DoValidate() override;

protected:
    void init(TDateTime alates, int paevi);
    // Every day of the month.
    void initKuu(quint16 aasta, quint16 kuu) { init(encodeDate(aasta, kuu, 1), daysInMonth(aasta, kuu)); }

private:
    int indexOf(TDateTime kuupaev) const;
    // The shift's start and end on the date (end after start).
    static void vahetuseAeg(IBOGraafikuKoostamisePaev* paev, TDateTime kuupaev, TDateTime& algus, TDateTime& lopp);
    // Each day of the request with a shift that takes a span of its own (not one repeated within the day),
    // with its date and span.
    void forEachVahetusegaPaev(
        const std::function<void(TDateTime kuupaev, IBOVahetus* vahetus, TDateTime algus, TDateTime lopp)>& tee);
    void validateOmaKattuvus();

    quint16 m_aasta = 0;
    quint16 m_kuu = 0;
    TDateTime m_alates = 0;
    std::vector<Ref<IBOGraafikuKoostamisePaev>> m_paevad;
    Ref<IBOList> m_toolised;
    TOnSaveProgressEvent m_onProgress;
    IProgressor* m_progressor = nullptr;
};

// A contract that follows a regime, with the day of the cycle and the date it last stood on. Read only.
class IBOTyypgraafikugaLeping : public virtual IBOBase {
    WEX_INTERFACE(IBOTyypgraafikugaLeping, "{21DBC50A-E118-4FC5-BEA1-000000000018}")
public:
    virtual Ref<IBOTooleping> GetTooleping() = 0;
    virtual void SetTooleping(IBOTooleping* value) = 0;
    virtual Ref<IBOTyypgraafik> GetTyypGraafik() = 0;
    virtual void SetTyypGraafik(IBOTyypgraafik* value) = 0;
    virtual TDateTime GetGrKuupaev() = 0;
    virtual void SetGrKuupaev(TDateTime value) = 0;
    virtual qint32 GetGrPaevaNr() = 0;
    virtual void SetGrPaevaNr(qint32 value) = 0;
};

class TBOTyypgraafikugaLeping : public TBOBase, public virtual IBOTyypgraafikugaLeping {
    WEX_BO_CLASS(TBOTyypgraafikugaLeping)
public:
    QUuid GetBOGUID() override { return IBOTyypgraafikugaLeping::iid(); }
    QString BOName() override { return QStringLiteral("Tüüpgraafikuga tööleping"); }
    QString Description() override { return QString(); }

    WEX_REF_FIELD(IBOTooleping, Tooleping, m_tooleping)
    WEX_REF_FIELD(IBOTyypgraafik, TyypGraafik, m_tyypGraafik)
    TDateTime GetGrKuupaev() override;
    void SetGrKuupaev(TDateTime value) override;
    qint32 GetGrPaevaNr() override;
    void SetGrPaevaNr(qint32 value) override;
    // Never stored: EBOError.
    void Save() override;

protected:
    void DoSetEmpty() override;
    void DoValidate() override {}

private:
    // The date and the day number mark the object changed even when equal.
    template <class T>
    void alatiMuutus(T& field, T value)
    {
        BeforeSetProperty();
        field = value;
        AfterSetProperty();
    }

    Ref<IBOTooleping> m_tooleping;
    Ref<IBOTyypgraafik> m_tyypGraafik;
    TDateTime m_grKuupaev = EmptyDate;
    qint32 m_grPaevaNr = 0;
};

// What the list of contracts on a regime is read for: the regime (none: any) and the date.
class ITyypgraafikugaLepinguteList : public virtual IBOList {
    WEX_INTERFACE(ITyypgraafikugaLepinguteList, "{D57D7BFB-B152-4F15-B2AA-0B7EE36F79C1}")
public:
    virtual Ref<IBOTyypgraafik> GetReziim() = 0;
    virtual TDateTime GetKuupaev() = 0;
};

// The contracts following a regime on a date, read at once.
class TTyypgraafikugaLepingud : public TBaseBOList, public virtual ITyypgraafikugaLepinguteList {
public:
    TTyypgraafikugaLepingud(IBOTyypgraafik* reziim, TDateTime kuupaev);
    Ref<IBOTyypgraafik> GetReziim() override { return m_reziim; }
    TDateTime GetKuupaev() override { return m_kuupaev; }

private:
    Ref<IBOTyypgraafik> m_reziim;
    TDateTime m_kuupaev;
};
