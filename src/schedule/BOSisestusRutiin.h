#pragma once
// Input routines: a keyboard shortcut that enters a shift with a set of activities into a schedule cell in
// one step. Each activity template says how its start is found, its length, what the user is asked for,
// and a stored condition a schedule item must meet for it to apply. Routine and templates are saved together.

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BOVahetus.h"
#include "opf/OwnerLink.h"
#include "schedule/cBaseTegevuseKestus.h"
#include "schedule/cVahetusTegevustega.h"

#include <QByteArray>
#include <QStringList>

class IBOGraafikuItm;
class IRutiiniTegevused;

// How a template's start is found.
enum TTooAlgusajaTyyp : quint8 { tatKysi, tatVahAlgus, tatVahLopp, tatVahKeskel };
// "Sisestatakse", "peale vahetuse algust", "enne vahetuse lõppu", "vahetuse keskel".
const QStringList& TooAlgusajaTyypCaptions();

class IBOSisestusRutiin : public virtual IBORegister {
    WEX_INTERFACE(IBOSisestusRutiin, "{21DBC50A-E118-4FC5-BEA1-00000000002A}")
public:
    // Key code in the low byte, plus $2000 Shift, $4000 Ctrl, $8000 Alt; 0 for none.
    virtual quint16 GetHotKey() = 0;
    virtual void SetHotKey(quint16 value) = 0;
    virtual Ref<IBOVahetus> GetVahetus() = 0;
    virtual void SetVahetus(IBOVahetus* value) = 0;
    // Made on first call: the stored templates in ZOrder.
    virtual Ref<IRutiiniTegevused> GetTegevused() = 0;
};

class IBORutiiniTegevus : public virtual IBOTegevuseKestus {
    WEX_INTERFACE(IBORutiiniTegevus, "{21DBC50A-E118-4FC5-BEA1-00000000002B}")
public:
    virtual Ref<IBOSisestusRutiin> GetRutiin() = 0;
    virtual void SetRutiin(IBOSisestusRutiin* value) = 0;
    virtual TTooAlgusajaTyyp GetAlguseTyyp() = 0;
    virtual void SetAlguseTyyp(TTooAlgusajaTyyp value) = 0;
    virtual Ref<IBOAllyksus> GetAllyksus() = 0;
    virtual void SetAllyksus(IBOAllyksus* value) = 0;
    virtual Ref<IBOProjekt> GetProjekt() = 0;
    virtual void SetProjekt(IBOProjekt* value) = 0;
    virtual Ref<IBOOsakond> GetOsakond() = 0;
    virtual void SetOsakond(IBOOsakond* value) = 0;
    // A filter stream; empty: the template applies to every item.
    virtual QByteArray GetTingimus() = 0;
    virtual void SetTingimus(const QByteArray& value) = 0;
    virtual qint32 GetZOrder() = 0;
    virtual void SetZOrder(qint32 value) = 0;
    virtual bool GetKysiAllyksus() = 0;
    virtual bool GetKysiOsakond() = 0;
    virtual bool GetKysiProjekt() = 0;
    virtual bool GetKysiTasuliik() = 0;
    virtual void SetKysiAllyksus(bool value) = 0;
    virtual void SetKysiOsakond(bool value) = 0;
    virtual void SetKysiProjekt(bool value) = 0;
    virtual void SetKysiTasuliik(bool value) = 0;
    // No activity type is set (read without loading the type).
    virtual bool GetKysiTooliik() = 0;
    // Some value is to be asked when the routine runs.
    virtual bool NeedsUserInput() = 0;
    // The stored condition holds for the item.
    virtual bool Matches(IBOGraafikuItm* item) = 0;
};

class IRutiiniTegevused : public virtual ITegevusteList {
    WEX_INTERFACE(IRutiiniTegevused, "{9C11DB29-8B59-446A-815C-C1BD8EEDC071}")
public:
    virtual void Exchange(int i, int j) = 0;
    // Swaps the template with its neighbour above (up) or below; nothing at either end or for a stranger.
    virtual void MoveInZOrder(IBORutiiniTegevus* tegevus, bool up) = 0;
    // ZOrder 1, 2, 3 ... in list order.
    virtual void ResetZOrder() = 0;
};

class TBOSisestusRutiin : public TBORegister, public virtual IBOSisestusRutiin {
    WEX_BO_CLASS(TBOSisestusRutiin)
public:
    QUuid GetBOGUID() override { return IBOSisestusRutiin::iid(); }
    QString BOName() override { return QStringLiteral("Sisestus Rutiin"); }

    WEX_FIELD(quint16, HotKey, m_hotKey, SetProp)
    WEX_REF_FIELD(IBOVahetus, Vahetus, m_vahetus)
    Ref<IRutiiniTegevused> GetTegevused() override;

    // The register's rules, then a shortcut that another routine already uses (bekDuplicate on "HotKey").
    bool IsValid(IBOErrorList* errors) override;

protected:
    void DoSetEmpty() override;
    void DoRefresh() override;
    void DoValidate() override { ValidateWithErrorList(); }

private:
    quint16 m_hotKey = 0;
    Ref<IBOVahetus> m_vahetus;
    Ref<IRutiiniTegevused> m_tegevused;
};

class TBORutiiniTegevus : public TBaseTegevuseKestus, public virtual IBORutiiniTegevus {
    WEX_BO_CLASS(TBORutiiniTegevus)
public:
    QUuid GetBOGUID() override { return IBORutiiniTegevus::iid(); }
    QString BOName() override { return QStringLiteral("Rutiini tegevus"); }
    // The activity type's description; empty without a type.
    QString Description() override;

    // The routine whose list holds the template, else the stored routine of its ID.
    Ref<IBOSisestusRutiin> GetRutiin() override;
    // Keeps the routine's ID; an unsaved routine is kept by pointer as its list keeps it.
    void SetRutiin(IBOSisestusRutiin* value) override;
    // The routine whose list holds the template (not held: the link goes nil with the routine).
    void AttachRutiin(IBOSisestusRutiin* rutiin) { m_rutiinLink = rutiin; }
    WEX_FIELD(TTooAlgusajaTyyp, AlguseTyyp, m_alguseTyyp, SetProp)
    WEX_REF_FIELD(IBOAllyksus, Allyksus, m_allyksus)
    WEX_REF_FIELD(IBOProjekt, Projekt, m_projekt)
    WEX_REF_FIELD(IBOOsakond, Osakond, m_osakond)
    QByteArray GetTingimus() override;
    void SetTingimus(const QByteArray& value) override;
    WEX_FIELD(qint32, ZOrder, m_zOrder, SetProp)
    WEX_FIELD(bool, KysiAllyksus, m_kysiAllyksus, SetProp)
    WEX_FIELD(bool, KysiOsakond, m_kysiOsakond, SetProp)
    WEX_FIELD(bool, KysiProjekt, m_kysiProjekt, SetProp)
    WEX_FIELD(bool, KysiTasuliik, m_kysiTasuliik, SetProp)
    bool GetKysiTooliik() override;
    bool NeedsUserInput() override;
    bool Matches(IBOGraafikuItm* item) override;

    // The four ask flags in one number (bit 0 unit, 1 project, 2 department, 3 pay type), read without
    // loading; the loader's setter marks nothing.
    int GetKysiAsBitmap();
    void SetKysiAsBitmap(int value);
    // AlguseTyyp as its ordinal; the loader's setter ignores values outside 0..3 and marks nothing.
    int GetAlguseTyypOrd() { return GetAlguseTyyp(); }
    void SetAlguseTyypOrd(int value);

    // A template has no clock or date of its own.
    TDateTime GetAlgKell() override { return 0; }
    void SetAlgKell(TDateTime value) override;
    TDateTime GetLopKell() override { return 0; }
    TDateTime GetBigBangTime() override { return 0; }
    QString GetAjavahemikDescription() override { return QStringLiteral("?"); }
    // No rules of its own.
    bool IsValid(IBOErrorList* errors) override;

protected:
    void DoSetEmpty() override;
    void DoValidate() override { ValidateWithErrorList(); }

private:
    // By ID and a non-owning pointer: the routine holds its templates, so a held reference would be a cycle.
    TBOID m_rutiinId = 0;
    TOwnerRef<IBOSisestusRutiin> m_rutiinLink;
    TTooAlgusajaTyyp m_alguseTyyp = tatKysi;
    Ref<IBOAllyksus> m_allyksus;
    Ref<IBOProjekt> m_projekt;
    Ref<IBOOsakond> m_osakond;
    QByteArray m_tingimus;
    qint32 m_zOrder = -1;
    bool m_kysiAllyksus = false;
    bool m_kysiOsakond = false;
    bool m_kysiProjekt = false;
    bool m_kysiTasuliik = false;
};
