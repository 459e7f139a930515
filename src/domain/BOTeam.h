#pragma once
// Work teams: a leader and members, each member a contract version in the team for a period. The members
// are stored together with the team.

#include "domain/BOTooleping.h"

class IBOTeamMember;
class ITeamMembers;

class IBOTeam : public virtual IBORegister {
    WEX_INTERFACE(IBOTeam, "{21DBC50A-E118-4FC5-BEA1-000000000015}")
public:
    virtual Ref<IBOTooleping> GetBoss() = 0;
    virtual int GetMemberCount() = 0;
    virtual void SetBoss(IBOTooleping* value) = 0;
    // Created on first call for this team and kept.
    virtual Ref<ITeamMembers> GetTeamMembers() = 0;
    // The members' versions whose membership overlaps the month, in member order (a version with two such
    // memberships twice); with a job title only those of that title.
    virtual Ref<IBOList> GetToolepingud(quint16 aasta, quint16 kuu, IBOAmet* amet) = 0;
    virtual bool IsMember(IBOTooleping* leping, TDateTime kuupaev) = 0;
    // A membership ending on the month's first day or starting on its last does not count here.
    virtual bool IsMember(IBOTooleping* leping, quint16 aasta, quint16 kuu) = 0;
};

class IBOTeamMember : public virtual IBOBase {
    WEX_INTERFACE(IBOTeamMember, "{21DBC50A-E118-4FC5-BEA1-000000000016}")
public:
    virtual Ref<IBOTooleping> GetTooleping() = 0;
    virtual void SetTooleping(IBOTooleping* value) = 0;
    virtual TDateTime GetAlates() = 0;
    virtual TDateTime GetKuni() = 0;
    virtual void SetAlates(TDateTime value) = 0;
    virtual void SetKuni(TDateTime value) = 0;
    virtual Ref<IBOTeam> GetTeam() = 0;
    virtual void SetTeam(IBOTeam* value) = 0;
};

class ITeamMembers : public virtual IBOList {
    WEX_INTERFACE(ITeamMembers, "{4112D18B-8E83-43E5-9E40-4CAA29ED4395}")
public:
    virtual Ref<IBOList> GetDeletedMembers() = 0;
    virtual void AddTeamMember(IBOTeamMember* member) = 0;
    virtual void DelTeamMember(IBOTeamMember* member) = 0;
    virtual void EdiTeamMember(IBOTeamMember* member) = 0;
};

class TBOTeam : public TBORegister, public virtual IBOTeam, public TScheduleOwnerMarks {
    WEX_BO_CLASS(TBOTeam)
public:
    QUuid GetBOGUID() override { return IBOTeam::iid(); }
    QString BOName() override { return QStringLiteral("Brigaad"); }
    bool IsValid(IBOErrorList* errors) override;

    WEX_REF_FIELD(IBOTooleping, Boss, m_boss)
    int GetMemberCount() override;
    Ref<ITeamMembers> GetTeamMembers() override;
    Ref<IBOList> GetToolepingud(quint16 aasta, quint16 kuu, IBOAmet* amet) override;
    bool IsMember(IBOTooleping* leping, TDateTime kuupaev) override;
    bool IsMember(IBOTooleping* leping, quint16 aasta, quint16 kuu) override;
    Ref<IObjektiKuuGraafik> GetKuuGraafik(quint16 aasta, quint16 kuu) override;

protected:
    void DoSetEmpty() override;
    void DoRefresh() override;

private:
    Ref<IBOTooleping> m_boss;
    Ref<ITeamMembers> m_members;
};

class TBOTeamMember : public TBOBase, public virtual IBOTeamMember {
    WEX_BO_CLASS(TBOTeamMember)
public:
    QUuid GetBOGUID() override { return IBOTeamMember::iid(); }
    QString BOName() override { return QStringLiteral("Brigaadi liige"); }
    QString Description() override;
    bool IsValid(IBOErrorList* errors) override;

    WEX_REF_FIELD(IBOTooleping, Tooleping, m_tooleping)
    WEX_FIELD(TDateTime, Alates, m_alates, SetDateProp)
    WEX_FIELD(TDateTime, Kuni, m_kuni, SetDateProp)
    WEX_REF_FIELD(IBOTeam, Team, m_team)

protected:
    void DoSetEmpty() override;
    void DoValidate() override { ValidateWithErrorList(); }

private:
    Ref<IBOTooleping> m_tooleping;
    TOwnerRef<IBOTeam> m_team;  // the team holds its members
    TDateTime m_alates = EmptyDate;
    TDateTime m_kuni = EmptyDate;
};

// The members of one team; every change marks the team changed, removed stored members wait for its save.
class TTeamMembers : public TBaseChildList, public virtual ITeamMembers {
public:
    // The team's members, loaded now (none for a team not stored yet).
    static Ref<TTeamMembers> create(TBOTeam* team);

    Ref<IBOList> GetDeletedMembers() override { return GetDeletedItems(); }
    void AddTeamMember(IBOTeamMember* member) override { AddItem(member); }
    // EBOError "Antud objekt ei ole nimekirjas!" for a member of no list of this team.
    void DelTeamMember(IBOTeamMember* member) override;
    void EdiTeamMember(IBOTeamMember* member) override;

private:
    explicit TTeamMembers(TBOBase* team);
};
