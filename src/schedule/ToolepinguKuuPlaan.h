#pragma once
// The approved month plan of a contract, read from the planned items in place of the actual ones, and the
// fixed month norm a contract stores for one month.

#include "schedule/ToolepinguKuuGraafik.h"

class IBOToolepinguKuuPlaan : public virtual IBaseKuuGraafik {
    WEX_INTERFACE(IBOToolepinguKuuPlaan, "{6B6C903A-2487-4813-8E56-00FC1FC6A8A0}")
public:
    // The planned work: the plan's own items when a copy was saved, else the actual month's.
    virtual Ref<IPOOSummad> GetTootunnid() = 0;
    // Reads every planned item of the month again.
    virtual void Refresh() = 0;
    // A separate plan copy is stored and may differ from the actual schedule.
    virtual bool GetGraafikErinebPlaneeritust() = 0;
    virtual bool GetOnToopaev(TDateTime kuupaev) = 0;
    virtual bool GetOnToopaev(quint16 paev) = 0;
    virtual qint32 GetPaevaTootunnid(TDateTime kuupaev) = 0;
    virtual bool GetOnPlaneeritudPuudumine(IBOGraafikuItm* item) = 0;
    // The last planned item of the day that is not of shift kind 10; item is kept without a saved copy.
    virtual void GetPlaneeritudVahetus(quint16 paev, Ref<IBOGraafikuItm>& item) = 0;
    virtual Ref<IBOList> GetPaevaGrItemid(quint16 paev) = 0;
};

class TBOToolepinguKuuPlaan : public TToolepinguKuuGraafik, public virtual IBOToolepinguKuuPlaan {
public:
    static Ref<TBOToolepinguKuuPlaan> Loo(quint16 aasta, quint16 kuu, IBOTooleping* leping, bool salvestatud);

    using TToolepinguKuuGraafik::GetPaevaTootunnid;
    Ref<IPOOSummad> GetTootunnid() override;
    using TToolepinguKuuGraafik::GetTootunnid;
    void Refresh() override;
    bool GetGraafikErinebPlaneeritust() override { return m_salvestatud; }
    bool GetOnToopaev(TDateTime kuupaev) override;
    bool GetOnToopaev(quint16 paev) override;
    qint32 GetPaevaTootunnid(TDateTime kuupaev) override;
    bool GetOnPlaneeritudPuudumine(IBOGraafikuItm* item) override;
    void GetPlaneeritudVahetus(quint16 paev, Ref<IBOGraafikuItm>& item) override;
    Ref<IBOList> GetPaevaGrItemid(quint16 paev) override { return TObjektiKuuGraafik::GetPaevaGrItemid(paev); }
    quint16 GetAasta() override { return m_aasta; }
    quint16 GetKuu() override { return m_kuu; }

protected:
    friend class TObjektiKuuGraafik;
    using TToolepinguKuuGraafik::TToolepinguKuuGraafik;
    void InitDBParams() override;
    QUuid GetGrItmClassGUID() override;

private:
    Ref<IBOList> paevaItemid(TDateTime kuupaev);

    bool m_salvestatud = false;
};

class IBOToolepinguKuuNormH : public virtual IBOBase {
    WEX_INTERFACE(IBOToolepinguKuuNormH, "{21DBC50A-E118-4FC5-BEA1-00000000001F}")
public:
    virtual quint16 GetAasta() = 0;
    virtual quint16 GetKuu() = 0;
    virtual void SetAasta(quint16 value) = 0;
    virtual void SetKuu(quint16 value) = 0;
    virtual Ref<IBOTooleping> GetTooleping() = 0;
    virtual void SetTooleping(IBOTooleping* value) = 0;
    virtual quint16 GetNormH() = 0;
    virtual void SetNormH(quint16 value) = 0;
};

class TBOToolepinguKuuNormH : public TBOBase, public virtual IBOToolepinguKuuNormH {
    WEX_BO_CLASS(TBOToolepinguKuuNormH)
public:
    QUuid GetBOGUID() override { return IBOToolepinguKuuNormH::iid(); }
    QString BOName() override { return QStringLiteral("Töölepingu kuu normtunnid"); }
    QString Description() override;
    bool IsValid(IBOErrorList* errors) override;

    WEX_FIELD(quint16, Aasta, m_aasta, SetProp)
    WEX_FIELD(quint16, Kuu, m_kuu, SetProp)
    WEX_REF_FIELD(IBOTooleping, Tooleping, m_tooleping)
    WEX_FIELD(quint16, NormH, m_normH, SetProp)

protected:
    void DoSetEmpty() override;
    void DoValidate() override { ValidateWithErrorList(); }

private:
    Ref<IBOTooleping> m_tooleping;
    quint16 m_aasta = 0;
    quint16 m_kuu = 0;
    quint16 m_normH = 0;
};
