/*
 * Keeps projects in a parent hierarchy and answers questions about their periods, contracts, teams
 * and hours. The walk from a project up to its top-level ancestor, done by ahel, serves the
 * kinship tests and the project tree alike. The tree takes that chain as a stack, from the
 * top-level project down, so that projects with common ancestors share nodes. A project keeps its
 * list of sub-projects once loaded, and Save and Delete drop the parent's list first so that it is
 * read again.
 */
#include "domain/BOProjekt.h"

#include "domain/BOTeam.h"
#include "opf/DateFormat.h"
#include "opf/OPFFilterBuilder.h"

#include <unordered_set>
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/OmanikeKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"

const BOClassInfo& TBOProjekt::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOProjekt"), &TBORegisterExt::staticClass(),
        PropertyTable(&TBORegisterExt::staticClass().properties, {
            prop::reference("Projekt", &TBOProjekt::GetProjekt, &TBOProjekt::SetProjekt),
            prop::date("Alates", &TBOProjekt::GetAlates, &TBOProjekt::SetAlates),
            prop::date("Kuni", &TBOProjekt::GetKuni, &TBOProjekt::SetKuni),
            prop::currency("Eelarve", &TBOProjekt::GetEelarve, &TBOProjekt::SetEelarve),
        }),
        boFactory<TBOProjekt>()};
    return info;
}

namespace {

QString paev(TDateTime d)
{
    return formatDateTime(QStringLiteral("dd.mm.yyyy"), d);
}

// The project and its ancestors, the top-level one last.
std::vector<Ref<IBOProjekt>> ahel(IBOProjekt* projekt)
{
    std::vector<Ref<IBOProjekt>> result;
    std::unordered_set<TBOID> nahtud;
    // An ID met twice ends the walk: with 5 under 3 and 3 under 5, starting at 5 gives 5, 3 and
    // stops. Projects with ID 0 are not recorded, since unsaved projects share that value and
    // would be taken for a repeat.
    for (Ref<IBOProjekt> p(projekt); p; p = p->GetProjekt()) {
        // A parent link that loops back in the data ends the walk.
        if (p->GetID() != 0 && !nahtud.insert(p->GetID()).second)
            break;
        // The starting project is added in the first round, so the result for a non-null project
        // has at least one element.
        result.push_back(p);
    }
    return result;
}

}  // namespace

// --- TBOProjekt

void TBOProjekt::DoSetEmpty()
{
    TBORegisterExt::DoSetEmpty();
    m_projekt.reset();
    m_alamprojektid.reset();
    m_eelarve = Currency();
    m_alates = EmptyDate;
    m_kuni = EmptyDate;
}

bool TBOProjekt::IsValid(IBOErrorList* errors)
{
    // The base result is not needed: its errors land in the same list, which is counted at the
    // end.
    TBORegisterExt::IsValid(errors);
    const TDateTime alates = GetAlates();
    const TDateTime kuni = GetKuni();
    if (isEmptyDate(alates))
        errors->Add(CreateErrInf(QStringLiteral("Alates"), bekRequired));
    // A sub-project must lie within its parent's period, where equal dates are allowed. The check
    // covers the direct parent only, not the ancestors above it.
    if (const Ref<IBOProjekt> ylem = GetProjekt()) {
        if (ylem->GetAlates() > alates)
            errors->Add(CreateErrInf(QStringLiteral("Alamprojekti alguskuupäev ei saa olla varasem kui ") + paev(ylem->GetAlates()),
                                     bekMessage));
        const TDateTime ylemKuni = ylem->GetKuni();
        // A parent without an end sets no upper limit. One with an end makes the end compulsory
        // here, because an open-ended sub-project would outlast it.
        if (!isEmptyDate(ylemKuni)) {
            if (isEmptyDate(kuni))
                errors->Add(CreateErrInf(QStringLiteral("Kuni"), bekRequired));
            else if (kuni > ylemKuni)
                errors->Add(CreateErrInf(QStringLiteral("Alamprojekti lõppkuupäev ei saa olla hilisem kui ") + paev(ylemKuni),
                                         bekMessage));
        }
    }
    return errors->GetCount() == 0;
}

void TBOProjekt::dropParentsList()
{
    // Does nothing for a top-level project. The parent's next GetAlamprojektid call then loads its
    // list from the database.
    if (const Ref<IBOProjekt> ylem = GetProjekt())
        if (auto* p = supports<TBOProjekt>(ylem.get()))
            p->DropAlamprojektid();
}

void TBOProjekt::Save()
{
    dropParentsList();
    TBORegisterExt::Save();
}

void TBOProjekt::Delete()
{
    dropParentsList();
    TBORegisterExt::Delete();
}

Ref<IBOList> TBOProjekt::GetAlamprojektid()
{
    if (!m_alamprojektid) {
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOProjekt::iid(), false);
        // An unsaved project has no ID for others to refer to, so it gets an empty list without a
        // query. That empty list is kept like a loaded one.
        if (GetID() != 0)
            list->Load(QStringLiteral("(Projekt = %1)").arg(GetID()), QStringLiteral("Alates,Nimi"), true);
        m_alamprojektid = Ref<IBOList>(list.get());
    }
    return m_alamprojektid;
}

Ref<IBOProjekt> TBOProjekt::GetRootProjekt()
{
    // The chain of this project is never empty, so back() is valid; a project without a parent is
    // its own root.
    return ahel(this).back();
}

bool TBOProjekt::OnSamaProjektiOsa(IBOProjekt* other)
{
    // The roots are compared by ID, so two objects loaded separately for the same project still
    // match.
    return other && GetRootProjekt()->GetID() == other->GetRootProjekt()->GetID();
}

bool TBOProjekt::OnAlamprojektiks(IBOProjekt* other)
{
    if (!other)
        return false;
    const std::vector<Ref<IBOProjekt>> esivanemad = ahel(this);
    // Starts at 1 because element 0 is the project itself, which is not its own sub-project. With
    // A under B under C the chain is A, B, C: both B and C give true, A gives false.
    for (size_t i = 1; i < esivanemad.size(); ++i)
        if (esivanemad[i]->GetID() == other->GetID())
            return true;
    return false;
}

bool TBOProjekt::OnAktiivne(TDateTime kuupaev)
{
    const TDateTime alates = GetAlates();
    const TDateTime kuni = GetKuni();
    // Both end days are included. A project without a start is never active, and one without an
    // end stays active from its start onwards.
    return !isEmptyDate(alates) && alates <= kuupaev && (isEmptyDate(kuni) || kuupaev <= kuni);
}

Ref<IPOOSummadByFilter> TBOProjekt::GetTootunnid(quint16 aasta, quint16 kuu, bool alamprojektidega)
{
    qint32 paeva = 0, ohtu = 0, oised = 0;
    const auto lisa = [&](IPOOSummad* s) {
        paeva += s->GetPaeva();
        ohtu += s->GetOhtu();
        oised += s->GetOised();
    };
    // A null team means that no team filter is applied.
    const Ref<IBOList> lepingud = GetToolepingud(aasta, kuu, nullptr);
    // The contracts' months as one set, not one month's items each; those held already show what other
    // workstations saved since they were read.
    LaeLepinguteKuuGraafikudUuesti(lepingud, aasta, kuu);
    // Each contract's month is asked for this project's totals, and the three kinds of hours are
    // added up separately.
    for (int i = 0; i < lepingud->GetCount(); ++i)
        if (const Ref<IBOTooleping> l = supports<IBOTooleping>(lepingud->GetItem(i)))
            lisa(l->GetGraafik(aasta, kuu)->GetTootunnid(this));
    if (alamprojektidega) {
        const Ref<IBOList> alam = GetAlamprojektid();
        // Passing true makes each sub-project add its own sub-projects, so the whole branch is
        // summed. With 100 here, 20 in a sub-project and 5 below that one, the sub-project returns
        // 25 and this call 125.
        for (int i = 0; i < alam->GetCount(); ++i)
            if (const Ref<IBOProjekt> p = supports<IBOProjekt>(alam->GetItem(i)))
                lisa(p->GetTootunnid(aasta, kuu, true));
    }
    // The result names this project even when the sums include its sub-projects.
    return makeRef<TPOOSummadByFilter>(paeva, ohtu, oised, this).get();
}

Ref<IObjektiKuuGraafik> TBOProjekt::GetKuuGraafik(quint16 aasta, quint16 kuu)
{
    return hoitudKuuGraafik(aasta, kuu, [&] { return Ref<IObjektiKuuGraafik>(TObjektiKuuGraafik::Create<TProjektiKuuGraafik>(aasta, kuu, this).get()); });
}

Ref<IBOList> TBOProjekt::GetProjektiToolepingud(quint16 aasta, quint16 kuu)
{
    // Takes only contracts that name the project themselves; GetToolepingud also finds those that
    // merely have activities on it.
    const QString filter = QStringLiteral("(Projekt = %1)AND").arg(GetID())
                         + GetFilterBuilder()->InDateRange(QStringLiteral("Alates"), QStringLiteral("Kuni"),
                                                           kuuAlgus(aasta, kuu),
                                                           kuuLopp(aasta, kuu));
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    list->Load(filter, QString(), true);
    return Ref<IBOList>(list.get());
}

Ref<IBOList> TBOProjekt::GetToolepingud(quint16 aasta, quint16 kuu, IBOTeam* team)
{
    // Only typed values reach the text: IDs and the builder's date ranges.
    IOPFFilterBuilder* fb = GetFilterBuilder();
    const TDateTime esimene = kuuAlgus(aasta, kuu);
    const TDateTime viimane = kuuLopp(aasta, kuu);
    const QString id = QString::number(GetID());
    // A contract must be valid in the month and either name the project or have a schedule day in
    // the month with an activity on it. The outer brackets hold the OR together; without them the
    // date range would bind to its first half only. The one arg call fills both %1 places.
    QString filter = fb->InDateRange(QStringLiteral("Alates"), QStringLiteral("Kuni"), esimene, viimane)
                   + QStringLiteral("AND((Projekt = %1) OR UID IN (SELECT G.Tooleping FROM TAB_Graafik G "
                                    "JOIN TAB_GrPaevaTood A ON A.Graafik = G.UID WHERE (A.Projekt = %1)AND")
                         .arg(id)
                   + fb->InDateRange(QStringLiteral("G.Kuupaev"), QStringLiteral("G.Kuupaev"), esimene, viimane)
                   + QStringLiteral("))");
    // Narrows the result to contracts whose membership of the team falls in the month, whichever
    // half of the OR admitted them.
    if (team)
        filter += QStringLiteral("AND(UID IN (SELECT M.Tooleping FROM TAB_TeamMembers M WHERE (M.Team = %1)AND")
                      .arg(team->GetID())
                + fb->InDateRange(QStringLiteral("M.Alates"), QStringLiteral("M.Kuni"), esimene, viimane)
                + QStringLiteral("))");
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    list->Load(filter, QString(), true);
    return Ref<IBOList>(list.get());
}

Ref<IBOList> TBOProjekt::GetTeamid(quint16 aasta, quint16 kuu)
{
    // Rows without a team are left out because the list built from them takes its objects from the
    // Team column.
    const QString filter = QStringLiteral("(Projekt = %1)AND(Team IS NOT NULL)AND").arg(GetID())
                         + GetFilterBuilder()->InDateRange(QStringLiteral("Kuupaev"), QStringLiteral("Kuupaev"),
                                                           kuuAlgus(aasta, kuu),
                                                           kuuLopp(aasta, kuu));
    // The view has a row per day and activity: the rows come by name and each team is taken once (the
    // database does not sort a DISTINCT list by a column it does not return).
    Ref<TExQueryBOList> rows =
        makeRef<TExQueryBOList>(IBOTeam::iid(), QStringLiteral("VIEW_Projektis_Osalejad"), QStringLiteral("Team"));
    rows->Load(filter, QStringLiteral("TeamName,Team"), false);
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTeam::iid(), true);
    for (int i = 0; i < rows->GetCount(); ++i) {
        const Ref<IBOBase> team = rows->GetItem(i);
        // The search is by ID and new teams go to the end, so the name order survives: rows A, A,
        // B give A, B.
        if (list->IndexOf(team->GetID()) < 0)
            list->Add(team.get());
    }
    return Ref<IBOList>(list.get());
}

// --- the project tree

Ref<IProjektiPuuItem> TProjektiPuuItem::GetChild(int index)
{
    if (index < 0 || index >= GetCount())
        throw EBOError(QStringLiteral("List index out of bounds: ") + QString::number(index));
    // The check above has ruled out negative values, so the conversion to size_t cannot wrap
    // round.
    return m_children[size_t(index)];
}

int TProjektiPuuItem::GetRowsNeeded()
{
    // A node without a project takes no row of its own. A root holding A with children B and C,
    // and D beside A, needs 3 + 1 = 4 rows.
    int rows = m_projekt ? 1 : 0;
    for (const Ref<IProjektiPuuItem>& child : m_children)
        rows += child->GetRowsNeeded();
    return rows;
}

// Files one chain of projects below this node, taking one project off the back of the stack per
// level. The stack must not be empty on entry, and it is empty on return because each level passes
// the rest on to its child.
void TProjektiPuuItem::AddItems(std::vector<Ref<IBOProjekt>>& stack)
{
    const Ref<IBOProjekt> projekt = stack.back();
    stack.pop_back();
    Ref<IProjektiPuuItem> child;
    // An existing node for the same project is reused, which merges chains: after A, B has been
    // filed, A, C adds only C under the same A.
    for (const Ref<IProjektiPuuItem>& c : m_children)
        if (c->GetProjekt()->GetID() == projekt->GetID()) {
            child = c;
            break;
        }
    if (!child) {
        child = makeRef<TProjektiPuuItem>(projekt.get());
        m_children.push_back(child);
    }
    if (!stack.empty())
        child->AddItems(stack);
}

// Visits the children before the node itself, so a callback sees a whole branch before its top.
// The children's return values are not used: the caller gets this node's value, and a callback
// cannot stop the walk. A node without a project is passed to the callback too.
int TProjektiPuuItem::ForEach(int parameter, ForEachProc callback, void* userValue)
{
    for (const Ref<IProjektiPuuItem>& child : m_children)
        child->ForEach(parameter, callback, userValue);
    return callback(userValue, this, parameter);
}

// The root is a node without a project, which holds the top-level projects as its children. A null
// list gives an empty tree.
TProjektiPuu::TProjektiPuu(IBOList* projektid) : TProjektiPuuItem(nullptr)
{
    if (projektid)
        AddProjects(projektid);
}

void TProjektiPuu::AddProjects(IBOList* projektid)
{
    for (int i = 0; i < projektid->GetCount(); ++i) {
        const Ref<IBOProjekt> projekt = supports<IBOProjekt>(projektid->GetItem(i));
        if (!projekt)
            continue;
        // The chain brings in ancestors even when the list does not contain them, so a sub-project
        // always hangs below its parents. Adding a project again changes nothing, since its nodes
        // are found.
        std::vector<Ref<IBOProjekt>> stack = ahel(projekt.get());
        AddItems(stack);
        // Anything left over would mean that part of the chain was not filed in the tree.
        if (!stack.empty())
            throw EBOError(QStringLiteral("There is still items in the stack!"));
    }
}

Ref<IProjektiPuuItem> TProjektiPuu::GetProjektiItem(IBOProjekt* projekt)
{
    if (!projekt)
        return {};
    // Follows the same path from the top-level project down that AddItems used to file it.
    std::vector<Ref<IBOProjekt>> stack = ahel(projekt);
    Ref<IProjektiPuuItem> current(this);
    while (!stack.empty()) {
        const Ref<IBOProjekt> p = stack.back();
        stack.pop_back();
        Ref<IProjektiPuuItem> next;
        for (int i = 0; i < current->GetCount(); ++i)
            if (current->GetChild(i)->GetProjekt()->GetID() == p->GetID()) {
                next = current->GetChild(i);
                break;
            }
        // The tree does not reach further along this chain; current stays at the deepest node
        // found.
        if (!next)
            break;
        current = next;
    }
    // The walk may have ended early, so the node reached is compared with the project asked for.
    // Looking for C under B under A in a tree that has only A and B stops at B and returns null,
    // and so does a walk that never left the root.
    const Ref<IBOProjekt> found = current->GetProjekt();
    return found && found->GetID() == projekt->GetID() ? current : Ref<IProjektiPuuItem>();
}
