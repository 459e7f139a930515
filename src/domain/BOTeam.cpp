/*
 * Answers which contract versions belong to a work team on a day or in a month, and checks teams
 * and memberships before a save. The questions about members go through GetTeamMembers, which
 * builds the list through TTeamMembers::create on first need; emptying or refreshing the team
 * drops it. A membership without an end date is open, and contract versions are matched by ID, not
 * by object. Changes to members go through the list, which refuses to remove or update an entry it
 * does not hold.
 */
#include "domain/BOTeam.h"

#include "opf/OPFFilterBuilder.h"
#include "schedule/OmanikeKuuGraafikud.h"

const BOClassInfo& TBOTeam::staticClass()
{
    // Built on the first call. Reaching the parent through its staticClass() makes sure the
    // parent's table exists before this one extends it.
    static const BOClassInfo info{
        QStringLiteral("TBOTeam"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            prop::reference("Boss", &TBOTeam::GetBoss, &TBOTeam::SetBoss),
            prop::integer("MemberCount", &TBOTeam::GetMemberCount),  // shown in the teams' lists
        }),
        boFactory<TBOTeam>()};
    return info;
}

const BOClassInfo& TBOTeamMember::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOTeamMember"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::reference("Tooleping", &TBOTeamMember::GetTooleping, &TBOTeamMember::SetTooleping),
            prop::date("Alates", &TBOTeamMember::GetAlates, &TBOTeamMember::SetAlates),
            prop::date("Kuni", &TBOTeamMember::GetKuni, &TBOTeamMember::SetKuni),
            prop::reference("Team", &TBOTeamMember::GetTeam, &TBOTeamMember::SetTeam),
        }),
        boFactory<TBOTeamMember>()};
    return info;
}

// --- TBOTeam

void TBOTeam::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_boss.reset();
    m_members.reset();
}

void TBOTeam::DoRefresh()
{
    // A list that was not asked for yet needs nothing. Otherwise the members are refreshed while
    // the list still reaches them, and the next GetTeamMembers builds a new list.
    if (m_members) {
        for (int i = m_members->GetCount() - 1; i >= 0; --i)
            m_members->GetItem(i)->Refresh();
        m_members.reset();
    }
}

bool TBOTeam::IsValid(IBOErrorList* errors)
{
    // The parent's result can be ignored, because its findings are in the same list and the return
    // value counts them all. Entries already in the list on entry therefore also give false.
    TBORegister::IsValid(errors);
    if (!GetBoss())
        errors->Add(CreateErrInf(QStringLiteral("Boss"), bekRequired));
    return errors->GetCount() == 0;
}

Ref<ITeamMembers> TBOTeam::GetTeamMembers()
{
    // Loaded first, so that a change of the list marks a loaded team changed.
    BeforeGetProperty();
    if (!m_members)
        m_members = TTeamMembers::create(this).get();
    return m_members;
}

int TBOTeam::GetMemberCount()
{
    // Counts all memberships, ended ones too, since the list is filtered by team alone. The first
    // call loads the list.
    return GetTeamMembers()->GetCount();
}

Ref<IBOList> TBOTeam::GetToolepingud(quint16 aasta, quint16 kuu, IBOAmet* amet)
{
    const TDateTime esimene = kuuAlgus(aasta, kuu);
    const TDateTime viimane = kuuLopp(aasta, kuu);
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    const Ref<ITeamMembers> members = GetTeamMembers();
    for (int i = 0; i < members->GetCount(); ++i) {
        const Ref<IBOTeamMember> m = supports<IBOTeamMember>(members->GetItem(i));
        const Ref<IBOTooleping> leping = m->GetTooleping();
        if (!leping)
            continue;
        // No job title, or one with ID 0, means no filter. With a filter, a contract without a job
        // title is left out.
        if (amet && amet->GetID() != 0) {
            const Ref<IBOAmet> lepinguAmet = leping->GetAmet();
            if (!lepinguAmet || lepinguAmet->GetID() != amet->GetID())
                continue;
        }
        if (perioodidKattuvad(m->GetAlates(), m->GetKuni(), esimene, viimane))
            list->Add(leping.get());
    }
    return Ref<IBOList>(list.get());
}

bool TBOTeam::IsMember(IBOTooleping* leping, TDateTime kuupaev)
{
    if (!leping)
        return false;
    const Ref<ITeamMembers> members = GetTeamMembers();
    for (int i = 0; i < members->GetCount(); ++i) {
        const Ref<IBOTeamMember> m = supports<IBOTeamMember>(members->GetItem(i));
        const Ref<IBOTooleping> l = m->GetTooleping();
        const TDateTime kuni = m->GetKuni();
        // Both ends count: with 3 May to 10 May, both 3 and 10 May are inside. Pass a whole day,
        // because 10 May at noon is already greater than the end date.
        if (l && l->GetID() == leping->GetID() && m->GetAlates() <= kuupaev && (isEmptyDate(kuni) || kuupaev <= kuni))
            return true;
    }
    return false;
}

bool TBOTeam::IsMember(IBOTooleping* leping, quint16 aasta, quint16 kuu)
{
    if (!leping)
        return false;
    const TDateTime esimene = kuuAlgus(aasta, kuu);
    const TDateTime viimane = kuuLopp(aasta, kuu);
    const Ref<ITeamMembers> members = GetTeamMembers();
    for (int i = 0; i < members->GetCount(); ++i) {
        const Ref<IBOTeamMember> m = supports<IBOTeamMember>(members->GetItem(i));
        const Ref<IBOTooleping> l = m->GetTooleping();
        const TDateTime alates = m->GetAlates();
        const TDateTime kuni = m->GetKuni();
        // The first half takes memberships running into the month, the second those starting in
        // it. For May, 10 April to 1 May fails because the end is not after 1 May, and a start on
        // 31 May fails because it is not before the last day. A start on 1 May passes the second
        // half whatever its end.
        if (l && l->GetID() == leping->GetID()
            && ((alates <= esimene && (isEmptyDate(kuni) || kuni > esimene)) || (esimene <= alates && alates < viimane)))
            return true;
    }
    return false;
}

Ref<IObjektiKuuGraafik> TBOTeam::GetKuuGraafik(quint16 aasta, quint16 kuu)
{
    // The lambda captures by reference, so it may run only during this call.
    return hoitudKuuGraafik(aasta, kuu, [&] { return Ref<IObjektiKuuGraafik>(TObjektiKuuGraafik::Create<TTeamiKuuGraafik>(aasta, kuu, this).get()); });
}

// --- TBOTeamMember

void TBOTeamMember::DoSetEmpty()
{
    m_tooleping.reset();
    m_team.reset();
    m_alates = EmptyDate;
    m_kuni = EmptyDate;
}

QString TBOTeamMember::Description()
{
    const Ref<IBOTooleping> leping = GetTooleping();
    return leping ? leping->Description() : QString();
}

bool TBOTeamMember::IsValid(IBOErrorList* errors)
{
    if (!GetTeam())
        errors->Add(CreateErrInf(QStringLiteral("Team"), bekRequired));
    if (!GetTooleping())
        errors->Add(CreateErrInf(QStringLiteral("Tooleping"), bekRequired));
    const TDateTime alates = GetAlates();
    const TDateTime kuni = GetKuni();
    if (isEmptyDate(alates))
        errors->Add(CreateErrInf(QStringLiteral("Alates"), bekRequired));
    // Equal dates pass, which allows a membership of one day. An empty end is not compared.
    if (!isEmptyDate(kuni) && kuni < alates)
        errors->Add(CreateErrInf(QStringLiteral("Alguskuupäev ei saa olla hilisem kui lõppkuupäev!"), bekMessage));
    return errors->GetCount() == 0;
}

// --- TTeamMembers

TTeamMembers::TTeamMembers(TBOBase* team) : TBaseChildList(IBOTeamMember::iid(), team) {}

// The team's own words for a member that is not there; the rest is the detail list's.
void TTeamMembers::DelTeamMember(IBOTeamMember* member)
{
    bool found = false;
    // Compares objects, not IDs: another object for the same stored member is not found. The cast
    // brings both sides to the same base class before the pointers are compared.
    for (int i = 0; i < GetCount() && !found; ++i)
        found = GetItem(i).get() == static_cast<IBOBase*>(member);
    if (!found)
        throw EBOError::CreateBOErr(member, QStringLiteral("Antud objekt ei ole nimekirjas!"));
    DeleteItem(member);
}

void TTeamMembers::EdiTeamMember(IBOTeamMember* member)
{
    if (IndexOf(member) < 0)
        throw EBOError::CreateBOErr(member, QStringLiteral("Antud objekt ei ole nimekirjas!"));
    UpdateItem(member);
}

Ref<TTeamMembers> TTeamMembers::create(TBOTeam* team)
{
    Ref<TTeamMembers> list(new TTeamMembers(team));
    // A team with ID 0 has no stored rows to filter by, so its list starts empty without a query.
    if (team->GetID() != 0)
        list->Load(list->GetFilterBuilder()->SameBO(QStringLiteral("[Team]"), team), QString(), false);
    return list;
}
