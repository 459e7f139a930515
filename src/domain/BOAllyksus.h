#pragma once
// Organisational units, the main owners of contracts, and their month plans (planned and actual clients and
// work time, full-time equivalents).

#include "domain/BORegistrid.h"
#include "domain/IScheduleOwner.h"

#include <QList>

class IBOAmet;

class IBOAllyksus : public virtual IBORegisterExt {
    WEX_INTERFACE(IBOAllyksus, "{21DBC50A-E118-4FC5-BEA1-000000000004}")
public:
    virtual TDateTime GetAlates() = 0;
    virtual TDateTime GetKuni() = 0;
    virtual void SetAlates(TDateTime value) = 0;
    virtual void SetKuni(TDateTime value) = 0;
    virtual bool OnKasutuses(quint16 aasta, quint16 kuu) = 0;
    virtual bool OnKasutuses(TDateTime kuupaev) = 0;
    virtual Ref<IObjektiKuuGraafik> GetKuuGraafik(quint16 aasta, quint16 kuu) = 0;
    // Newest first.
    virtual Ref<IBOList> GetKuudePlaanid() = 0;
    // One row per matching contract row of the unit (an employee with two contracts there is listed twice).
    virtual Ref<IBOList> GetToolised(quint16 aasta, quint16 kuu) = 0;
    virtual Ref<IBOList> GetToolepingud(quint16 aasta, quint16 kuu, IBOAmet* amet) = 0;
    // GetToolepingud and the contracts of other units that worked in the unit in the month.
    virtual Ref<IBOList> GetToolKainud(quint16 aasta, quint16 kuu, IBOAmet* amet) = 0;
    // Every regime by name; built once.
    virtual Ref<IBOList> GetTyypgraafikud() = 0;
    // Every shift, system shifts first, by start and name; built once.
    virtual Ref<IBOList> GetVahetused() = 0;
    // The shifts used in the unit in the month's last days (of the given shift kinds; all without any).
    virtual Ref<IBOList> GetVahetusedKasutusel(quint16 aasta, quint16 kuu, int paevi, const QList<TBOID>& liigid) = 0;
    virtual Ref<IBOList> GetVahetusePaev(IBOBase* vahetus, quint16 aasta, quint16 kuu, quint16 paev) = 0;
};

class IBOAllyksuseKuuPlaan : public virtual IBOBase {
    WEX_INTERFACE(IBOAllyksuseKuuPlaan, "{21DBC50A-E118-4FC5-BEA1-00000000001C}")
public:
    virtual quint16 GetAasta() = 0;
    virtual quint16 GetKuu() = 0;
    virtual void SetAasta(quint16 value) = 0;
    virtual void SetKuu(quint16 value) = 0;
    virtual Ref<IBOAllyksus> GetAllyksus() = 0;
    virtual void SetAllyksus(IBOAllyksus* value) = 0;
    virtual int GetKlienteP() = 0;
    virtual int GetKlienteT() = 0;
    virtual void SetKlienteP(int value) = 0;
    virtual void SetKlienteT(int value) = 0;
    virtual double GetFTEPlan() = 0;
    virtual double GetFTEReal() = 0;
    virtual int GetTooHPlan() = 0;
    // The actual work time in minutes, computed from the unit's month schedule on first read.
    virtual int GetTooHReal() = 0;
    virtual void SetTooHPlan(int value) = 0;
    // Overwrites the computed value (0 computes it again on the next read).
    virtual void SetTooHReal(int value) = 0;
};

class TBOAllyksus : public TBORegisterExt, public virtual IBOAllyksus, public TScheduleOwnerMarks {
    WEX_BO_CLASS(TBOAllyksus)
public:
    QUuid GetBOGUID() override { return IBOAllyksus::iid(); }
    QString BOName() override { return QStringLiteral("Allüksus"); }
    bool IsValid(IBOErrorList* errors) override;

    WEX_FIELD(TDateTime, Alates, m_alates, SetDateProp)
    WEX_FIELD(TDateTime, Kuni, m_kuni, SetDateProp)
    bool OnKasutuses(quint16 aasta, quint16 kuu) override;
    bool OnKasutuses(TDateTime kuupaev) override;
    Ref<IObjektiKuuGraafik> GetKuuGraafik(quint16 aasta, quint16 kuu) override;
    Ref<IBOList> GetKuudePlaanid() override;
    Ref<IBOList> GetToolised(quint16 aasta, quint16 kuu) override;
    Ref<IBOList> GetToolepingud(quint16 aasta, quint16 kuu, IBOAmet* amet) override;
    Ref<IBOList> GetToolKainud(quint16 aasta, quint16 kuu, IBOAmet* amet) override;
    Ref<IBOList> GetTyypgraafikud() override;
    Ref<IBOList> GetVahetused() override;
    Ref<IBOList> GetVahetusedKasutusel(quint16 aasta, quint16 kuu, int paevi, const QList<TBOID>& liigid) override;
    Ref<IBOList> GetVahetusePaev(IBOBase* vahetus, quint16 aasta, quint16 kuu, quint16 paev) override;

protected:
    void DoSetEmpty() override;

private:
    Ref<IBOList> m_tyypgraafikud;
    Ref<IBOList> m_vahetused;
    TDateTime m_alates = EmptyDate;
    TDateTime m_kuni = EmptyDate;
};

class TBOAllyksuseKuuPlaan : public TBOBase, public virtual IBOAllyksuseKuuPlaan {
    WEX_BO_CLASS(TBOAllyksuseKuuPlaan)
public:
    QUuid GetBOGUID() override { return IBOAllyksuseKuuPlaan::iid(); }
    QString BOName() override { return QStringLiteral("Allüksuse kuu plaan"); }
    QString Description() override;
    bool IsValid(IBOErrorList* errors) override;

    WEX_FIELD(quint16, Aasta, m_aasta, SetProp)
    WEX_FIELD(quint16, Kuu, m_kuu, SetProp)
    WEX_REF_FIELD(IBOAllyksus, Allyksus, m_allyksus)
    WEX_FIELD(int, KlienteP, m_klienteP, SetProp)
    WEX_FIELD(int, KlienteT, m_klienteT, SetProp)
    WEX_FIELD(int, TooHPlan, m_tooHPlan, SetProp)
    double GetFTEPlan() override;
    double GetFTEReal() override;
    int GetTooHReal() override;
    void SetTooHReal(int value) override { SetProp(m_tooHReal, value); }

    // Year 2000..2100 and month 1..12.
    bool KuuInfoOK();

protected:
    void DoSetEmpty() override;
    void DoValidate() override { ValidateWithErrorList(); }

private:
    // The working-time calendar's norm minutes of the plan's month; 0 for an invalid month.
    int kuuNorm();

    Ref<IBOAllyksus> m_allyksus;
    quint16 m_aasta = 0;
    quint16 m_kuu = 0;
    int m_klienteP = 0;
    int m_klienteT = 0;
    int m_tooHPlan = 0;
    int m_tooHReal = 0;
};
