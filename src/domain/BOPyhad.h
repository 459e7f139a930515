#pragma once
// Public holidays kept as rules: holiday kinds, date rules (fixed day, n-th weekday, days from Easter), the
// holidays themselves and the holidays of one calendar year as the database works them out.

#include "opf/BOBaseImp.h"

#include <array>
#include <vector>

// The kind of a date rule; stored by value name.
enum TCalcAlgoLiik : quint8 { calUnknown = 0, calFixDate = 1, calXthWDay = 2, calEaster = 3 };

// The holiday kind whose holidays are public holidays: the only kind the working-time calendar counts.
inline constexpr TBOID RiigipyhaLiikID = 1;

class IBOPyhaLiik : public virtual IBORegister {
    WEX_INTERFACE(IBOPyhaLiik, "{21DBC50A-E118-4FC5-BEA1-100000000005}")
};

class IBOPyhaCalcAlgo : public virtual IBORegister {
    WEX_INTERFACE(IBOPyhaCalcAlgo, "{21DBC50A-E118-4FC5-BEA1-10000000000E}")
public:
    virtual TCalcAlgoLiik GetLiik() = 0;
    virtual qint32 GetPaev() = 0;
    virtual void SetLiik(TCalcAlgoLiik value) = 0;
    virtual void SetPaev(qint32 value) = 0;
    virtual quint16 GetKuu() = 0;
    virtual void SetKuu(quint16 value) = 0;
    virtual qint32 GetParam() = 0;
    virtual void SetParam(qint32 value) = 0;
};

class IBOPyha : public virtual IBORegister {
    WEX_INTERFACE(IBOPyha, "{21DBC50A-E118-4FC5-BEA1-100000000006}")
public:
    virtual quint16 GetAlgAasta() = 0;
    virtual quint16 GetLopAasta() = 0;
    virtual void SetAlgAasta(quint16 value) = 0;
    virtual void SetLopAasta(quint16 value) = 0;
    virtual Ref<IBOPyhaLiik> GetLiik() = 0;
    virtual void SetLiik(IBOPyhaLiik* value) = 0;
    virtual quint16 GetKuu() = 0;
    virtual void SetKuu(quint16 value) = 0;
    virtual quint16 GetPaev() = 0;
    virtual void SetPaev(quint16 value) = 0;
    virtual bool GetLyhendabToopaeva() = 0;
    virtual void SetLyhendabToopaeva(bool value) = 0;
    virtual TBOID GetCalcAlgoID() = 0;
    virtual void SetCalcAlgoID(TBOID value) = 0;
    // The holiday's own rule, made on first read (a fixed date from Kuu and Paev when CalcAlgoID is 0).
    virtual Ref<IBOPyhaCalcAlgo> GetCalcAlgo() = 0;
    // Copies the rule's month and day into the holiday (month 1 for an Easter rule); always a change.
    virtual void SetCalcAlgo(IBOPyhaCalcAlgo* value) = 0;
};

// One holiday date of a month.
struct TPyhaRec {
    quint16 Paev = 0;
    Ref<IBOPyha> Pyha;
};
using TKuuPyhad = std::vector<TPyhaRec>;
using TPyhadeMassiiv = std::vector<Ref<IBOPyha>>;

// The twelve month arrays of a year, indexed by month 1..12.
struct TAastaPyhad {
    std::array<TKuuPyhad, 12> kuud;

    TKuuPyhad& operator[](int kuu) { return kuud.at(static_cast<size_t>(kuu - 1)); }
    const TKuuPyhad& operator[](int kuu) const { return kuud.at(static_cast<size_t>(kuu - 1)); }
};

class IBOSysAastaPyhad : public virtual IBOBase {
    WEX_INTERFACE(IBOSysAastaPyhad, "{21DBC50A-E118-4FC5-BEA1-100000000007}")
public:
    // The year: the object's ID (no load).
    virtual quint16 GetAasta() = 0;
    // The month's holiday dates in load order; kind ID 0 gives every kind.
    virtual TKuuPyhad GetKuuPyhad(quint16 kuu, TBOID liikID) = 0;
    // The holidays falling on one date, filtered by kind as above.
    virtual TPyhadeMassiiv GetPyhad(quint16 kuu, quint16 paev, TBOID liikID) = 0;
    virtual TAastaPyhad GetAastaPyhad() = 0;
};

// --- classes

class TBOPyhaLiik : public TBORegister, public virtual IBOPyhaLiik {
    WEX_BO_CLASS(TBOPyhaLiik)
public:
    QUuid GetBOGUID() override { return IBOPyhaLiik::iid(); }
    QString BOName() override { return QStringLiteral("Püha liik"); }
};

// A date rule. Its Name is the name of the database procedure that computes the date; it belongs to its
// holiday and is stored only with it.
class TBOPyhaCalcAlgo : public TBORegister, public virtual IBOPyhaCalcAlgo {
    WEX_BO_CLASS(TBOPyhaCalcAlgo)
public:
    QUuid GetBOGUID() override { return IBOPyhaCalcAlgo::iid(); }
    QString BOName() override { return QStringLiteral("Püha kuupäeva leidmise algoritm"); }
    // The rule in words ("24 veebruar", "2 päeva enne munadepüha") with the interface language's names.
    QString Description() override;
    bool IsValid(IBOErrorList* errors) override;
    // Always fails: a rule is stored only as part of its holiday.
    void Save() override;

    WEX_FIELD(TCalcAlgoLiik, Liik, m_liik, SetProp)
    WEX_FIELD(qint32, Paev, m_paev, SetProp)
    WEX_FIELD(quint16, Kuu, m_kuu, SetProp)
    WEX_FIELD(qint32, Param, m_param, SetProp)

protected:
    void DoSetEmpty() override;

private:
    TCalcAlgoLiik m_liik = calUnknown;
    qint32 m_paev = -1;
    qint32 m_param = 0;
    quint16 m_kuu = 0;
};

class TBOPyha : public TBORegister, public virtual IBOPyha {
    WEX_BO_CLASS(TBOPyha)
public:
    QUuid GetBOGUID() override { return IBOPyha::iid(); }
    QString BOName() override { return QStringLiteral("Püha"); }
    bool IsValid(IBOErrorList* errors) override;

    WEX_FIELD(quint16, AlgAasta, m_algAasta, SetProp)
    WEX_FIELD(quint16, LopAasta, m_lopAasta, SetProp)
    WEX_REF_FIELD(IBOPyhaLiik, Liik, m_liik)
    WEX_FIELD(quint16, Kuu, m_kuu, SetProp)
    WEX_FIELD(quint16, Paev, m_paev, SetProp)
    WEX_FIELD(bool, LyhendabToopaeva, m_lyhendab, SetProp)
    WEX_FIELD(TBOID, CalcAlgoID, m_calcAlgoID, SetProp)
    Ref<IBOPyhaCalcAlgo> GetCalcAlgo() override;
    void SetCalcAlgo(IBOPyhaCalcAlgo* value) override;

    // The rule object when GetCalcAlgo or SetCalcAlgo made one, else nil (no load, no creation).
    Ref<IBOPyhaCalcAlgo> heldCalcAlgo() const { return m_calcAlgo; }

protected:
    void DoSetEmpty() override;

private:
    Ref<IBOPyhaLiik> m_liik;
    Ref<IBOPyhaCalcAlgo> m_calcAlgo;
    TBOID m_calcAlgoID = 0;
    quint16 m_kuu = 0;
    quint16 m_paev = 0;
    quint16 m_algAasta = 0;
    quint16 m_lopAasta = 0;
    bool m_lyhendab = false;
};

// The holidays of one calendar year (ID = year); only loaded, never saved.
class TBOSysAastaPyhad : public TBOBase, public virtual IBOSysAastaPyhad {
    WEX_BO_CLASS(TBOSysAastaPyhad)
public:
    QUuid GetBOGUID() override { return IBOSysAastaPyhad::iid(); }
    QString BOName() override { return QStringLiteral("Kalendriaasta pühad"); }

    quint16 GetAasta() override { return static_cast<quint16>(id()); }
    TKuuPyhad GetKuuPyhad(quint16 kuu, TBOID liikID) override;
    TPyhadeMassiiv GetPyhad(quint16 kuu, quint16 paev, TBOID liikID) override;
    TAastaPyhad GetAastaPyhad() override;

    // The loader's step: one holiday on one date of this year (EBOError for another year or a repeat).
    void AddPyha(TBOID pyhaID, TDateTime kuupaev);

protected:
    void DoSetEmpty() override;
    void DoValidate() override {}

private:
    TAastaPyhad m_kuud;
};

// Whether a holiday's kind has the ID (any kind for 0); reading the kind loads the holiday.
bool PyhaOnLiiki(IBOPyha* pyha, TBOID liikID);
