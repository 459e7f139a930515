#pragma once
// Regimes: a cycle of numbered days, each a shift with activities (one for every date, or one per weekday and
// one for holidays), laid over the calendar on the regime's working weekdays; and the composition request
// a regime fills for a period.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "domain/BOTooleping.h"
#include "opf/Progressor.h"
#include "opf/cBOList.h"
#include "schedule/cBaseTegevuseKestus.h"
#include "schedule/cVahetusTegevustega.h"

#include <functional>
#include <unordered_map>
#include <vector>

class IBOTyypgraafikuPaev;
class IBOGraafikuKoostamine;
class ITyypgraafikuPaevad;

// Variant indexes of a regime day: Monday 0 ... Sunday 6, holiday 7.
inline constexpr int TyypPaevaVariante = 8;
inline constexpr int TyypPaevPyhadel = 7;
// The one-letter code of a variant (column suffix and activity mark); '\0' outside 0..7.
char VariandiKood(int variant);
// The variant of a date's weekday (0 Monday ... 6 Sunday).
int NadalapaevaVariant(TDateTime kuupaev);

class IBOTyypgraafik : public virtual IBORegister {
    WEX_INTERFACE(IBOTyypgraafik, "{21DBC50A-E118-4FC5-BEA1-000000000006}")
public:
    virtual bool GetMonday() = 0;
    virtual void SetMonday(bool value) = 0;
    virtual bool GetTuesday() = 0;
    virtual void SetTuesday(bool value) = 0;
    virtual bool GetWednesday() = 0;
    virtual void SetWednesday(bool value) = 0;
    virtual bool GetThursday() = 0;
    virtual void SetThursday(bool value) = 0;
    virtual bool GetFriday() = 0;
    virtual void SetFriday(bool value) = 0;
    virtual bool GetSaturday() = 0;
    virtual void SetSaturday(bool value) = 0;
    virtual bool GetSunday() = 0;
    virtual void SetSunday(bool value) = 0;
    virtual bool GetPyhadel() = 0;
    virtual void SetPyhadel(bool value) = 0;
    virtual bool GetSoltubPaevatyybist() = 0;
    virtual void SetSoltubPaevatyybist(bool value) = 0;
    virtual bool GetSkipPyhaVahetus() = 0;
    virtual void SetSkipPyhaVahetus(bool value) = 0;
    virtual Ref<ITyypgraafikuPaevad> GetTyypPaevad() = 0;
    // The flag of the variant's weekday (7: Pyhadel); false for any other index.
    virtual bool OnToopaev(int variant) = 0;
    // One composition day per working date from the cycle position alku (from 1) on.
    virtual Ref<IBOGraafikuKoostamine> KoostaGraafik(int alku, TDateTime alates, TDateTime kuni) = 0;
};

class ITyypgraafikuPaevad : public virtual IBOList {
    WEX_INTERFACE(ITyypgraafikuPaevad, "{B8F1B266-2A8C-425A-B6A0-D340EA00EAD5}")
public:
    virtual Ref<IBOList> GetKustutatudPaevad() = 0;
    virtual void LisaPaev(IBOTyypgraafikuPaev* paev) = 0;
    virtual void KustutaPaev(IBOTyypgraafikuPaev* paev) = 0;
    virtual void PaevMuutus(IBOTyypgraafikuPaev* paev) = 0;
    virtual void ValidatePaevadeList() = 0;

    Ref<IBOTyypgraafikuPaev> GetPaev(int index) { return itemAs<IBOTyypgraafikuPaev>(index); }
};

class IBOTyypgraafikuPaev : public virtual IBOBase {
    WEX_INTERFACE(IBOTyypgraafikuPaev, "{21DBC50A-E118-4FC5-BEA1-000000000007}")
public:
    virtual Ref<IBOTyypgraafik> GetGraafik() = 0;
    virtual void SetGraafik(IBOTyypgraafik* value) = 0;
    virtual quint16 GetPaevaNr() = 0;
    virtual void SetPaevaNr(quint16 value) = 0;
    // Variant 0 .. 7; with a regime that does not depend on the day type always variant 0, else nil
    // outside 0..7.
    virtual Ref<IVahetusToodega> GetPaevaObj(int variant) = 0;
    virtual QString PaevadeKirjeldus(bool koodid) = 0;
    virtual quint16 GetTooajaMinuteid() = 0;

    // The variants by name (as GetPaevaObj: variant 0 for each with a regime that does not depend on the day type).
    Ref<IVahetusToodega> GetEsmaspaev() { return GetPaevaObj(0); }
    Ref<IVahetusToodega> GetTeisipaev() { return GetPaevaObj(1); }
    Ref<IVahetusToodega> GetKolmapaev() { return GetPaevaObj(2); }
    Ref<IVahetusToodega> GetNeljapaev() { return GetPaevaObj(3); }
    Ref<IVahetusToodega> GetReede() { return GetPaevaObj(4); }
    Ref<IVahetusToodega> GetLaupaev() { return GetPaevaObj(5); }
    Ref<IVahetusToodega> GetPyhapaev() { return GetPaevaObj(6); }
    Ref<IVahetusToodega> GetPyhadel() { return GetPaevaObj(TyypPaevPyhadel); }
};

// Marks a variant of a regime day.
class ITyypPaevaPaev : public virtual IVahetusToodega {
    WEX_INTERFACE(ITyypPaevaPaev, "{8DC2D8EC-194F-4132-9AB0-24D31B5DC131}")
};

class IBOTyypGPaevaToo : public virtual IBOTegevuseKestus {
    WEX_INTERFACE(IBOTyypGPaevaToo, "{21DBC50A-E118-4FC5-BEA1-000000000008}")
public:
    virtual Ref<IBOTyypgraafikuPaev> GetGraafikuPaev() = 0;
    virtual void SetGraafikuPaev(IBOTyypgraafikuPaev* value) = 0;
};

// One date of a composition request: its own shift or the regime day it follows, with activities.
class IBOGraafikuKoostamisePaev : public virtual IBOBase {
    WEX_INTERFACE(IBOGraafikuKoostamisePaev, "{4419228B-B0C3-41D6-9FE7-8A3E9D6A9355}")
public:
    virtual Ref<IBOVahetus> GetVahetus() = 0;
    virtual void SetVahetus(IBOVahetus* value) = 0;
    virtual Ref<IBOTyypgraafikuPaev> GetTyypPaev() = 0;
    virtual void SetTyypPaev(IBOTyypgraafikuPaev* value) = 0;
    virtual Ref<ITegevusteList> GetTegevused() = 0;
    virtual void SetKuupaev(TDateTime value) = 0;
    virtual TDateTime GetKuupaev() = 0;
    virtual quint16 GetTooajaMinuteid() = 0;
};

// Progress of a composition save: the percentage done; setting stop rolls the whole save back.
using TOnSaveProgressEvent = std::function<void(const QString& info, int donePcnt, bool& stop)>;

// A block of schedule rows written in one go: consecutive dates, the contracts that get them, and per date
// a composition day (or none).
class IBOGraafikuKoostamine : public virtual IBOBase {
    WEX_INTERFACE(IBOGraafikuKoostamine, "{21DBC50A-E118-4FC5-BEA1-00000000000B}")
public:
    virtual quint16 GetAasta() = 0;
    virtual quint16 GetKuu() = 0;
    virtual TDateTime GetAlates() = 0;
    virtual TDateTime GetKuni() = 0;
    virtual quint16 GetKuuPaevadeArv() = 0;
    virtual TOnSaveProgressEvent GetOnProgressCB() = 0;
    virtual void SetOnProgressCB(const TOnSaveProgressEvent& value) = 0;
    // Not owned: the caller's sink, alive while the request is saved.
    virtual IProgressor* GetProgressor() = 0;
    virtual void SetProgressor(IProgressor* value) = 0;
    virtual Ref<IBOList> GetToolised() = 0;
    // The shift that covers the moment (its bounds and day) or the free gap around it (no day).
    virtual void HetkePikkus(TDateTime hetk, TDateTime& algus, TDateTime& lopp, Ref<IBOGraafikuKoostamisePaev>& paev) = 0;
    // Nil outside the range.
    virtual Ref<IBOGraafikuKoostamisePaev> GetKuupaev(TDateTime kuupaev) = 0;
    // N counts from 1.
    virtual Ref<IBOGraafikuKoostamisePaev> GetPaev(int n) = 0;
    virtual void SetPaev(int n, IBOGraafikuKoostamisePaev* paev) = 0;
    virtual void SetKuupaev(TDateTime kuupaev, IBOGraafikuKoostamisePaev* paev) = 0;
    virtual void LisaTooline(IBOTooleping* leping) = 0;
    // Called by the mapper after each row and each date without a shift; true cancel stops the save.
    virtual void SignalItemSaved(IBOTooleping* leping, IBOGraafikuKoostamisePaev* paev, int protsent, bool& cancel) = 0;
};

class TTyypgraafikuPaevad;

class TBOTyypgraafik : public TBORegister, public virtual IBOTyypgraafik {
    WEX_BO_CLASS(TBOTyypgraafik)
public:
    QUuid GetBOGUID() override { return IBOTyypgraafik::iid(); }
    QString BOName() override { return QStringLiteral("Reziim"); }

    WEX_FIELD(bool, Monday, m_paevad[0], SetProp)
    WEX_FIELD(bool, Tuesday, m_paevad[1], SetProp)
    WEX_FIELD(bool, Wednesday, m_paevad[2], SetProp)
    WEX_FIELD(bool, Thursday, m_paevad[3], SetProp)
    WEX_FIELD(bool, Friday, m_paevad[4], SetProp)
    WEX_FIELD(bool, Saturday, m_paevad[5], SetProp)
    WEX_FIELD(bool, Sunday, m_paevad[6], SetProp)
    WEX_FIELD(bool, Pyhadel, m_paevad[7], SetProp)
    WEX_FIELD(bool, SoltubPaevatyybist, m_soltub, SetProp)
    WEX_FIELD(bool, SkipPyhaVahetus, m_skip, SetProp)
    Ref<ITyypgraafikuPaevad> GetTyypPaevad() override;
    bool OnToopaev(int variant) override;
    // 0 no working day, 1 a working day, 2 a holiday on a working weekday that still advances the cycle.
    int OnToopaevKuupaeval(TDateTime kuupaev);
    Ref<IBOGraafikuKoostamine> KoostaGraafik(int alku, TDateTime alates, TDateTime kuni) override;

    bool IsValid(IBOErrorList* errors) override;
    // The flags and a clone of every day; not the name.
    void Clone(IBOBase* source) override;

    // The day list as it is, without making it.
    TTyypgraafikuPaevad* paevadIfMade() const { return m_tyypPaevad.get(); }

protected:
    void DoRefresh() override;
    void DoSetEmpty() override;
    void DoValidate() override;

private:
    bool m_paevad[8] = {};
    bool m_soltub = false;
    bool m_skip = true;
    Ref<TTyypgraafikuPaevad> m_tyypPaevad;
};

// The days of one regime in day-number order, with the removed days until the regime is saved.
class TTyypgraafikuPaevad : public TBaseChildList, public virtual ITyypgraafikuPaevad {
public:
    // EBOError "Tüüpgraafik peab olema määratud!" without a regime; a stored regime's days are loaded.
    explicit TTyypgraafikuPaevad(TBOTyypgraafik* graafik);

    Ref<IBOList> GetKustutatudPaevad() override;
    void LisaPaev(IBOTyypgraafikuPaev* paev) override;
    void KustutaPaev(IBOTyypgraafikuPaev* paev) override;
    void PaevMuutus(IBOTyypgraafikuPaev* paev) override;
    void ValidatePaevadeList() override;

    // Hands out the stored activities of a day's variant. The first request reads those of every stored day
    // of the list in one go; false for a day that was not among them or a variant already served (made
    // again after a refresh), which then reads its own.
    bool votaVariandiTood(TBOID paev, int variant, std::vector<Ref<IBOBase>>& tood);

private:
    int identityIndex(IBOBase* bo);
    void renumber();
    TBOTyypgraafik* graafik() const;
    void loeTood();

    // The activities read for one stored day, by variant, until each variant takes its own.
    struct PaevaTood {
        std::vector<Ref<IBOBase>> variandid[TyypPaevaVariante];
        bool antud[TyypPaevaVariante] = {};
    };

    std::unordered_map<TBOID, PaevaTood> m_tood;
    bool m_toodLoetud = false;
};

class TTyypPaevaPaev;

class TBOTyypgraafikuPaev : public TBOBase, public virtual IBOTyypgraafikuPaev {
    WEX_BO_CLASS(TBOTyypgraafikuPaev)
public:
    QUuid GetBOGUID() override { return IBOTyypgraafikuPaev::iid(); }
    QString BOName() override { return QStringLiteral("Reziimi päev"); }
    QString Description() override;

    WEX_REF_FIELD(IBOTyypgraafik, Graafik, m_graafik)
    quint16 GetPaevaNr() override;
    void SetPaevaNr(quint16 value) override;
    Ref<IVahetusToodega> GetPaevaObj(int variant) override;
    QString PaevadeKirjeldus(bool koodid) override;
    quint16 GetTooajaMinuteid() override;

    // The variant's own object (made on first use) whatever the regime's kind.
    Ref<TTyypPaevaPaev> variant(int index);
    // The shift of a variant; read before the variants are made from what the row held.
    Ref<IBOVahetus> variandiVahetus(int index);
    void setVariandiVahetus(int index, IBOVahetus* value);
    template <int I>
    Ref<IBOVahetus> vahetus() { return variandiVahetus(I); }
    template <int I>
    void setVahetus(IBOVahetus* value) { setVariandiVahetus(I, value); }
    bool soltubPaevatyybist();
    // A change of a variant marks the day and its regime changed.
    void variantMuutus();

    bool IsValid(IBOErrorList* errors) override;
    void Clone(IBOBase* source) override;

protected:
    void DoRefresh() override;
    void DoSetEmpty() override;
    void DoValidate() override { ValidateWithErrorList(); }

private:
    void markGraafik();

    TOwnerRef<IBOTyypgraafik> m_graafik;  // the regime holds its days
    quint16 m_paevaNr = 0;
    Ref<IBOVahetus> m_vahetused[TyypPaevaVariante];
    Ref<TTyypPaevaPaev> m_variandid[TyypPaevaVariante];
};

// One variant of a regime day; not stored on its own: its shift is a column of the day's row and its
// activities carry its code.
class TTyypPaevaPaev : public TVahetusTegevustega, public virtual ITyypPaevaPaev {
    WEX_BO_CLASS(TTyypPaevaPaev)
public:
    TTyypPaevaPaev() = default;
    QUuid GetBOGUID() override { return ITyypPaevaPaev::iid(); }
    QString Description() override;
    Ref<ITegevusteList> GetTegevused() override;
    void SetVahetus(IBOVahetus* value) override;
    Ref<IBOList> LubatudTooliigid() override;

    int GetPaevaLiik() const { return m_liik; }
    TBOTyypgraafikuPaev* paev() const { return m_paev.get(); }
    // Made by its day: the stored shift is put back without a change mark.
    void attach(TBOTyypgraafikuPaev* paev, int liik, IBOVahetus* vahetus);
    void detach() { m_paev.reset(); }

private:
    TOwnerRef<TBOTyypgraafikuPaev> m_paev;  // the day holds its variants
    int m_liik = 0;
    bool m_loading = false;
};

// The activities of one variant, in start order.
class TTyypPaevaTood : public TBaseTegevusteList {
public:
    explicit TTyypPaevaTood(TTyypPaevaPaev* variant);
    // A new activity of the variant and its day (not added).
    Ref<IBOTegevuseKestus> LooUusTegevuseObj() override;

protected:
    void DoListChanged() override;

private:
    // The owning variant; nil once it has gone.
    TTyypPaevaPaev* variant() const;
};

class TBOTyypGPaevaToo : public TBaseTegevuseKestus, public virtual IBOTyypGPaevaToo {
    WEX_BO_CLASS(TBOTyypGPaevaToo)
public:
    QUuid GetBOGUID() override { return IBOTyypGPaevaToo::iid(); }
    QString BOName() override { return QStringLiteral("Reziimi päeva tegevus"); }
    // "<type> (hh:nn..hh:nn)" and ", <pay type>"; "?" for a missing type.
    QString Description() override;

    WEX_REF_FIELD(IBOTyypgraafikuPaev, GraafikuPaev, m_graafikuPaev)
    // The code of the owning variant ("E" ... "H"); before it has one, the code its row was read with
    // (empty for a new one). Stored with the row.
    QString GetVahPaev();
    void SetVahPaev(const QString& value) { m_vahPaev = value; }

    bool IsValid(IBOErrorList* errors) override;
    void Clone(IBOBase* source) override;

protected:
    void DoSetEmpty() override;
    void DoValidate() override { ValidateWithErrorList(); }

private:
    TOwnerRef<IBOTyypgraafikuPaev> m_graafikuPaev;  // the day holds its activities (through its variants)
    QString m_vahPaev;
};
