#pragma once
// Month calculation parameters (norm minutes of a working day, pre-holiday shortening, lock) and the month
// facts read beside them, plus the lookup that hands out one month's parameters and keeps the last one.

#include "domain/BOPyhad.h"
#include "opf/BOBaseImp.h"
#include "opf/BOList.h"

// Which months a changed parameter is meant for; kept in memory only.
enum TKehtivuseSuund : quint8 { ksAntudKuu = 0, ksJargmisedKuud = 1, ksEelmisedKuud = 2 };

class ICalcParameter : public virtual IBOBase {
    WEX_INTERFACE(ICalcParameter, "{21DBC50A-E118-4FC5-BEA1-100000000004}")
public:
    virtual quint16 GetAasta() = 0;
    virtual quint16 GetKuu() = 0;
    virtual void SetAasta(quint16 value) = 0;
    virtual void SetKuu(quint16 value) = 0;
    virtual bool GetLukus() = 0;
    virtual void SetLukus(bool value) = 0;
    virtual quint16 GetNormToominutid() = 0;
    virtual void SetNormToominutid(quint16 value) = 0;
    virtual quint16 GetPyhadeLyhendus() = 0;
    virtual void SetPyhadeLyhendus(quint16 value) = 0;
    virtual TKehtivuseSuund GetSalvestamiseSuund() = 0;
    virtual void SetSalvestamiseSuund(TKehtivuseSuund value) = 0;
    // The neighbour months through the settings object's lookup (which then holds them).
    virtual Ref<ICalcParameter> GetNextMonthParams() = 0;
    virtual Ref<ICalcParameter> GetPrevMonthParams() = 0;
    // Pay types left out of holiday sums: those marked as overtime pay types (a new list each call).
    virtual Ref<IPersistentBOList> GetPYHIgnoreeriTasuliigid() = 0;
    // Activity types left out of full-time-equivalent figures: activity type 9 (a new list each call).
    virtual Ref<IPersistentBOList> GetFTEIgnoreeriTooliigid() = 0;
    // The first day of the month after the newest locked month: every month before it is locked. The empty
    // date when no month is locked (every month is open).
    virtual TDateTime GetAvatudKuu() = 0;
    // Ordinary plus pre-holiday days of the month, counted once and kept.
    virtual qint32 GetAripaevi() = 0;
    virtual TKuuPyhad GetKuuPyhad(TBOID liikID) = 0;
    virtual bool GetOnPyha(quint16 paev, TBOID liikID) = 0;
};

// The parameters of one month; ID = year * 100 + month. Read through GET_KuuCalcParams, which gives a row
// for any month (worked out, not stored, for a month without one). Saving writes the day length and the
// shortening under the month's own key; the lock changes only through the lock functions below.
class TCalcParameter : public TBOBase, public virtual ICalcParameter {
    WEX_BO_CLASS(TCalcParameter)
public:
    QUuid GetBOGUID() override { return ICalcParameter::iid(); }
    QString BOName() override { return QStringLiteral("Tööaja arvutamise parameetrid"); }
    // "3.2014: 480/60"
    QString Description() override;

    WEX_FIELD(quint16, Aasta, m_aasta, SetProp)
    WEX_FIELD(quint16, Kuu, m_kuu, SetProp)
    WEX_FIELD(bool, Lukus, m_lukus, SetProp)
    quint16 GetNormToominutid() override;
    void SetNormToominutid(quint16 value) override;
    WEX_FIELD(quint16, PyhadeLyhendus, m_pyhadeLyhendus, SetProp)
    TKehtivuseSuund GetSalvestamiseSuund() override { return m_suund; }
    void SetSalvestamiseSuund(TKehtivuseSuund value) override { m_suund = value; }
    Ref<ICalcParameter> GetNextMonthParams() override;
    Ref<ICalcParameter> GetPrevMonthParams() override;
    Ref<IPersistentBOList> GetPYHIgnoreeriTasuliigid() override;
    Ref<IPersistentBOList> GetFTEIgnoreeriTooliigid() override;
    TDateTime GetAvatudKuu() override;
    qint32 GetAripaevi() override;
    TKuuPyhad GetKuuPyhad(TBOID liikID) override;
    bool GetOnPyha(quint16 paev, TBOID liikID) override;

protected:
    void DoSetEmpty() override;
    // The month must be one the lookup hands out.
    void DoValidate() override;

private:
    Ref<IBOSysAastaPyhad> aastaPyhad();

    quint16 m_aasta = 0;
    quint16 m_kuu = 0;
    quint16 m_normToominutid = 0;
    quint16 m_pyhadeLyhendus = 0;
    bool m_lukus = true;
    qint32 m_aripaevi = -1;
    TKehtivuseSuund m_suund = ksAntudKuu;
    Ref<IBOSysAastaPyhad> m_aastaPyhad;
};

// The lookup behind the settings object's GetKuuCalcParameetrid: hands out the data manager's month object
// and holds the last one handed out (one at a time; the identity cache keeps the others).
class TKuuCalcParamsLookup {
public:
    // EBOError "Aasta või kuu väljaspool lubatud vahemikku! (<month>/<year>)" outside 1990..2100 or 1..12;
    // the held object is then unchanged.
    Ref<ICalcParameter> GetKuuCalcParameetrid(quint16 aasta, quint16 kuu);
    Ref<ICalcParameter> GetKuuCalcParameetrid(TDateTime kuupaev);
    // The object from the last lookup (nil before the first).
    Ref<ICalcParameter> held() const { return m_held; }
    void Clear() { m_held.reset(); }

private:
    Ref<ICalcParameter> m_held;
};

// The login's step: the database locks the months that the settings' lock interval puts behind
// (LukustaVanaKuu); cached month parameters read their lock again.
void LukustaVanaKuu();
// The month lock dialog's step: locks (true) or opens (false) a month through SET_KuuLukusOlek, which keeps
// every month before the first open month locked and every later one open; cached month parameters read
// their lock again.
void SetKuuLukusOlek(quint16 aasta, quint16 kuu, bool lukus);
// The first day of the first open month as the database's own guards hold it (AvatudKuu): the month after the
// last locked one; the empty date while no month is locked.
TDateTime EsimeseAvatudKuuAlgus();
// What refuses a change of locked months: "Kõik kuud enne <year> <month in the partitive> on lukustatud ja
// nende andmeid muuta ei saa.", naming the first open month.
QString KuudLukusTeade(TDateTime avatudKuu);
// EBOValidateError with KuudLukusTeade when the date lies in a locked month, read from the database (in the
// caller's unit of work when one is open), not from the cached month objects; nothing for the empty date.
void KontrolliKuuLukk(TDateTime kuupaev);
