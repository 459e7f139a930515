#pragma once
// The schedule-continuation request: the database continues the regime cycle of every contract in a filter
// over one month; the request carries the filter, what happens to rows already there, and the pre-holiday
// shortenings to add to the generated days.
//
// The schedule engine's results feed norm, overtime and pay: a change here comes with a test.

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOTeam.h"
#include "schedule/BOGraafikuKoostamine.h"

// What happens to the rows already in the month (the database codes are in GrOverwriteModeCode).
enum TGrOverwriteMode : quint8 { gomNew, gomSkip, gomPrefOld, gomPrefNew, gomPrefSys };
// The code JatkaTyypgraafikuid takes for the mode.
int GrOverwriteModeCode(TGrOverwriteMode mode);

// One shortening to add: its kind is 1 on a pre-holiday day, 2 otherwise.
struct TPyhadeLyhendus {
    TDateTime Kuupaev = 0;
    quint16 Minuteid = 0;
    qint32 Liik = 0;

    friend bool operator==(const TPyhadeLyhendus&, const TPyhadeLyhendus&) = default;
};
using TPyhadeLyhendused = std::vector<TPyhadeLyhendus>;

class IBOGraafikuJatkamine : public virtual IBOGraafikuKoostamine {
    WEX_INTERFACE(IBOGraafikuJatkamine, "{21DBC50A-E118-4FC5-BEA1-00000000001B}")
public:
    virtual Ref<IBOTyypgraafik> GetReziim() = 0;
    virtual void SetReziim(IBOTyypgraafik* value) = 0;
    virtual Ref<IBOAllyksus> GetAllyksus() = 0;
    virtual void SetAllyksus(IBOAllyksus* value) = 0;
    virtual Ref<IBOOsakond> GetOsakond() = 0;
    virtual void SetOsakond(IBOOsakond* value) = 0;
    virtual Ref<IBOAmet> GetAmet() = 0;
    virtual void SetAmet(IBOAmet* value) = 0;
    virtual Ref<IBOTeam> GetTeam() = 0;
    virtual void SetTeam(IBOTeam* value) = 0;
    virtual TGrOverwriteMode GetOverwriteMode() = 0;
    virtual void SetOverwriteMode(TGrOverwriteMode value) = 0;
    virtual const TPyhadeLyhendused& GetPyhadeLyhendused() = 0;
    // EBOError for a date outside the month or 0 minutes.
    virtual void LisaPyhadeLyhendus(TDateTime kuupaev, quint16 minuteid) = 0;
    // Each object sets the filter field of its kind (unit, department, regime, team, job title).
    virtual void SetFilter(const std::vector<Ref<IBOBase>>& objektid) = 0;
};

class TBOGraafikuJatkamine : public TBOGraafikuKoostamine, public virtual IBOGraafikuJatkamine {
    WEX_BO_CLASS(TBOGraafikuJatkamine)
public:
    // The whole month; no day slots are filled.
    static Ref<TBOGraafikuJatkamine> Create(quint16 aasta, quint16 kuu);

    QUuid GetBOGUID() override { return IBOGraafikuJatkamine::iid(); }
    QString BOName() override { return QStringLiteral("Tüüpgraafiku jätkamine"); }

    Ref<IBOTyypgraafik> GetReziim() override { return m_reziim; }
    void SetReziim(IBOTyypgraafik* value) override { m_reziim = value; }
    Ref<IBOAllyksus> GetAllyksus() override { return m_allyksus; }
    void SetAllyksus(IBOAllyksus* value) override { m_allyksus = value; }
    Ref<IBOOsakond> GetOsakond() override { return m_osakond; }
    void SetOsakond(IBOOsakond* value) override { m_osakond = value; }
    Ref<IBOAmet> GetAmet() override { return m_amet; }
    void SetAmet(IBOAmet* value) override { m_amet = value; }
    Ref<IBOTeam> GetTeam() override { return m_team; }
    void SetTeam(IBOTeam* value) override { m_team = value; }
    TGrOverwriteMode GetOverwriteMode() override { return m_overwrite; }
    void SetOverwriteMode(TGrOverwriteMode value) override { m_overwrite = value; }
    const TPyhadeLyhendused& GetPyhadeLyhendused() override { return m_lyhendused; }
    void LisaPyhadeLyhendus(TDateTime kuupaev, quint16 minuteid) override;
    void SetFilter(const std::vector<Ref<IBOBase>>& objektid) override;

protected:
    void DoSetEmpty() override;
    // Only the month: the workers are the contracts the database continues.
    void DoValidate() override;

private:
    Ref<IBOTyypgraafik> m_reziim;
    Ref<IBOAllyksus> m_allyksus;
    Ref<IBOOsakond> m_osakond;
    Ref<IBOAmet> m_amet;
    Ref<IBOTeam> m_team;
    TGrOverwriteMode m_overwrite = gomNew;
    TPyhadeLyhendused m_lyhendused;
};
