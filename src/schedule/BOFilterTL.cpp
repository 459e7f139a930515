/*
 * Turns a stored filter stream into a tree of match terms and asks that tree whether a contract
 * version passes in a month. term() compiles the tree when it is first needed and keeps it until
 * SetQuery or DoSetEmpty drops it. A single contract, or an employee's contracts, are asked one by
 * one with fresh reads. For a list, RemoveNonMatchingItems first sends LaeHulk through the tree to
 * read for all contracts together, then matches and deletes, and at the end UnustaHulk drops what
 * the terms hold. A condition that a term cannot judge ends in CantMatch rather than in a plain
 * no.
 */
#include "schedule/BOFilterTL.h"

#include "domain/BOTeam.h"
#include "domain/BOTegevus.h"
#include "domain/BOTooleping.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/cFilterMatch.h"

#include <unordered_set>

const BOClassInfo& TBOToolepinguteFilter::staticClass()
{
    static const BOClassInfo info{QStringLiteral("TBOToolepinguteFilter"), &TBOBase::staticClass(),
                                  PropertyTable(&TBOBase::staticClass().properties, {}),
                                  boFactory<TBOToolepinguteFilter>()};
    return info;
}

namespace {

using TTerm = TFilterTerm<IToolepinguFilterTerm>;

// The contracts among ids with a row in the attribute table under the condition, in one statement: the IDs
// are a set the attribute rows are joined to.
std::unordered_set<TBOID> lepingudTunnustega(const std::vector<TBOID>& ids, const QString& tingimus)
{
    std::unordered_set<TBOID> leitud;
    // Held until return, so that building the ID set and loading the rows joined to it both happen
    // while this read is open.
    const std::unique_ptr<IOPFWork> lugemine = opfService().BeginRead();
    const Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(
        IBOTooleping::iid(),
        opfService().IDSet(IBOTooleping::iid(), ids) + QStringLiteral(" C JOIN TAB_TLTunnused R ON R.Tooleping = C.SetID"),
        QStringLiteral("R.Tooleping"));
    // tingimus is either empty or begins with AND, so it needs a true condition in front: for
    // attribute 5 the text becomes (1=1)AND(R.Tunnus = 5).
    list->Load(QStringLiteral("(1=1)") + tingimus, QString(), true);
    // A contract may have several attribute rows; the set keeps its ID once.
    for (int k = 0; k < list->GetCount(); ++k)
        leitud.insert(list->GetItem(k)->GetID());
    return leitud;
}

// Compares an object value with a reference of the contract, its employee or an activity. The
// contract overload takes fioTooleping and fioTooline, the schedule item overload takes
// fioTegevus.
class TTermBO : public TTerm {
public:
    explicit TTermBO(const TFilterItemInfo& item) : TTerm(item), m_value(filterValueBO(item.Value)) {}

    bool Matches(IBOTooleping* c, quint16 aasta, quint16 kuu) override
    {
        if (m_obj == fioTooleping) {
            // Membership is a yes/no fact to which the operation is then applied. A value that is
            // no team counts as "not a member", not as an error.
            if (m_prop == fipTeam) {
                auto* team = supports<IBOTeam>(m_value.get());
                return answer(compareFilterFact(m_op, team && team->IsMember(c, aasta, kuu)), "operator");
            }
            if (m_prop == fipTLTunnus) {
                // A contract covered by LaeHulk is answered from the sets; any other falls through
                // to its own read below.
                if (m_hulgas.count(c->GetID())) {
                    // What this flag means follows from the operation LaeHulk read for: holding
                    // the value for foEqual and foNotEq, having any attribute for foNULL and
                    // foNotNULL.
                    const bool on = m_kellel.count(c->GetID()) > 0;
                    return answer(matchListFacts(m_op, on, !on), "operator");
                }
                return answer(matchContractAttributes(c, m_op, m_value), "operator");
            }
            return compare(filterContractBO(c, m_prop));
        }
        if (m_obj == fioTooline) {
            if (m_prop != fipTooline && m_prop != fipTooleping)
                CantMatch("property");
            return compare(filterContractBO(c, m_prop));
        }
        CantMatch("main obj");
    }

    // The attributes of the list's stored contracts: who holds the value (foEqual, foNotEq) or has any
    // (foNULL, foNotNULL), in one statement.
    void LaeHulk(TLepinguteHulk& hulk) override
    {
        if (m_obj != fioTooleping || m_prop != fipTLTunnus)
            return;
        const bool vaartusega = m_op == foEqual || m_op == foNotEq;
        // With another operation the sets stay empty, so Matches goes on to
        // matchContractAttributes, which judges the operation itself.
        if (!vaartusega && m_op != foNULL && m_op != foNotNULL)
            return;
        std::vector<TBOID> ids;
        // A contract with ID 0 has no stored rows to join. Leaving it out of the IDs also keeps it
        // out of m_hulgas, so Matches asks it on its own.
        for (int i = 0; i < hulk.lepingud->GetCount(); ++i)
            if (const TBOID id = hulk.lepingud->GetItem(i)->GetID(); id != 0)
                ids.push_back(id);
        // Takes the IDs asked about, not just those found, so that a missing row is a known no.
        // With contracts 4, 7 and 9 and a row for 7 alone, m_kellel is {7}, and 4 and 9 are
        // answered without another read.
        m_hulgas = std::unordered_set<TBOID>(ids.begin(), ids.end());
        if (vaartusega && !m_value)
            m_kellel.clear();  // nobody holds no attribute
        else
            m_kellel = lepingudTunnustega(
                ids, vaartusega ? QStringLiteral("AND(R.Tunnus = %1)").arg(m_value->GetID()) : QString());
    }
    void UnustaHulk() override
    {
        m_hulgas.clear();
        m_kellel.clear();
    }

    bool Matches(IBOGraafikuItm* item) override
    {
        if (m_obj != fioTegevus)
            CantMatch("main obj");
        const Ref<IBOList> tood = LoetavadTegevused(item);
        // One fitting activity is enough, under a negative operation too: foNotEq asks for some
        // activity that differs, not for the absence of an equal one. An item without activities
        // does not match.
        for (int i = 0; tood && i < tood->GetCount(); ++i)
            if (matches(tood->itemAs<IBOTegevus>(i).get()))
                return true;
        return false;
    }

private:
    bool matches(IBOTegevus* tegevus) const
    {
        if (m_prop == fipAnalKood)
            return answer(matchActivityCodes(tegevus, m_op, m_value), "AnalKoodi operaator");
        return compare(filterActivityBO(tegevus, m_prop));
    }

    bool compare(const std::optional<Ref<IBOBase>>& v) const
    {
        // An empty optional means the property is unknown here. A known property whose reference
        // is null is different: it goes on and is compared as a null object.
        if (!v)
            CantMatch("property");
        return answer(compareFilterBO(m_op, v->get(), m_value), "operator");
    }

    Ref<IBOBase> m_value;
    std::unordered_set<TBOID> m_hulgas;  // the contracts whose attributes were read as a set
    std::unordered_set<TBOID> m_kellel;  // of them, those the set read found
};

class TTermInt : public TTerm {
public:
    explicit TTermInt(const TFilterItemInfo& item) : TTerm(item), m_value(filterValueInt(item.Value)) {}

    bool Matches(IBOTooleping* c, quint16, quint16) override
    {
        if (m_obj != fioTooleping)
            CantMatch("unknown main obj");
        // The optional keeps an unknown property apart from a real 0, which is compared like any
        // other number.
        const std::optional<qint64> x = filterContractInt(c, m_prop);
        if (!x)
            CantMatch("unknown property");
        return answer(compareFilterInt(m_op, *x, m_value), "unknown operator");
    }
    bool Matches(IBOGraafikuItm*) override { CantMatch("not implemented(GrItem)"); }

private:
    qint32 m_value;
};

class TTermStr : public TTerm {
public:
    explicit TTermStr(const TFilterItemInfo& item) : TTerm(item), m_value(filterValueStr(item.Value)) {}

    bool Matches(IBOTooleping* c, quint16, quint16) override
    {
        if (m_obj != fioTooline)
            CantMatch("object");
        if (m_prop != fipIsikukood)
            CantMatch("property");
        // A contract without an employee is compared as an empty text, so the operation decides
        // the answer.
        const Ref<IBOTooline> t = c->GetTooline();
        return answer(compareFilterText(m_op, t ? t->GetIsikukood() : QString(), m_value), "operator");
    }
    bool Matches(IBOGraafikuItm*) override { CantMatch("not implemented(GrItem)"); }

private:
    QString m_value;
};

// The root for filters that have no terms to ask; it gives the same answer for any contract, month
// or item.
class TTermConst : public IToolepinguFilterTerm {
public:
    explicit TTermConst(bool value) : m_value(value) {}
    bool Matches(IBOTooleping*, quint16, quint16) override { return m_value; }
    bool Matches(IBOGraafikuItm*) override { return m_value; }

private:
    bool m_value;
};

// A condition on the contract's month schedule: none (13) or some (14) of its items match the activity
// condition (whose own operation is not consulted), or its plan is (foNotNULL) or is not (foNULL) approved.
class TTermGraafik : public TTerm {
public:
    TTermGraafik(const TFilterItemInfo& item, Ref<IToolepinguFilterTerm> sub) : TTerm(item), m_sub(std::move(sub)) {}

    bool Matches(IBOTooleping* c, quint16 aasta, quint16 kuu) override
    {
        if (m_obj != fioTooleping)
            CantMatch("object");
        const Ref<IKuuGraafikTooleping> graafik = c->GetGraafik(aasta, kuu);
        if (m_prop == fipGrPlaan) {
            // A contract without a schedule for the month counts as not approved: it passes foNULL
            // and fails foNotNULL.
            const bool kinnitatud = graafik && graafik->GetGraafikuPlaneeringuOlek();
            return answer(m_op == foNULL ? std::optional(!kinnitatud)
                          : m_op == foNotNULL ? std::optional(kinnitatud)
                                              : std::nullopt,
                          "operation");
        }
        if (m_prop != fipKoikTood && m_prop != fipLeidubToo)
            CantMatch("property");
        // A missing schedule is treated like one without items, so fipKoikTood passes and
        // fipLeidubToo does not.
        const Ref<IBOList> items = graafik ? graafik->GetGraafik() : Ref<IBOList>();
        bool found = false;
        // Stops at the first fit. If the second of three items fits, found is true after two
        // steps: fipLeidubToo passes and fipKoikTood fails.
        for (int i = 0; items && i < items->GetCount() && !found; ++i)
            found = m_sub->Matches(items->itemAs<IBOGraafikuItm>(i).get());
        return m_prop == fipKoikTood ? !found : found;
    }
    bool Matches(IBOGraafikuItm*) override { CantMatch("not implemented"); }
    // Sets the flag even for the plan state, as both kinds of condition start from GetGraafik. The
    // nested term is not asked, because it is matched against schedule items and not against the
    // list's contracts.
    void LaeHulk(TLepinguteHulk& hulk) override { hulk.kuud = true; }

private:
    Ref<IToolepinguFilterTerm> m_sub;  // none for the plan state
};

// Joins several terms into one. List reads have to be handed down from here, since the terms below
// hold the sets.
class TTermAndOr : public TFilterAndOr<IToolepinguFilterTerm> {
public:
    using TFilterAndOr::TFilterAndOr;
    bool Matches(IBOTooleping* c, quint16 aasta, quint16 kuu) override { return matchAll(c, aasta, kuu); }
    bool Matches(IBOGraafikuItm* item) override { return matchAll(item); }
    void LaeHulk(TLepinguteHulk& hulk) override
    {
        // All terms share one hulk, and kuud stays set once a term has set it, so several schedule
        // conditions lead to a single load.
        for (const Ref<IToolepinguFilterTerm>& t : terms())
            t->LaeHulk(hulk);
    }
    void UnustaHulk() override
    {
        for (const Ref<IToolepinguFilterTerm>& t : terms())
            t->UnustaHulk();
    }
};

// The workload and the day kind are no contract conditions here.
Ref<IToolepinguFilterTerm> compileItem(const TFilterItemInfo& item)
{
    switch (filterTermKind(item.Prop)) {
    case TFilterTermKind::Object:
        return makeRef<TTermBO>(item);
    case TFilterTermKind::Activities:
        // The nested condition is compiled by the same function and becomes what each schedule
        // item is asked. Without one the case leaves for the throw below, because TTermGraafik
        // would have nothing to call.
        if (item.SubItem)
            return makeRef<TTermGraafik>(item, compileItem(*item.SubItem));
        break;
    case TFilterTermKind::Integer:
        return makeRef<TTermInt>(item);
    case TFilterTermKind::Text:
        return makeRef<TTermStr>(item);
    case TFilterTermKind::PlanState:
        // No nested term is needed: for fipGrPlaan, Matches returns before it reaches m_sub.
        return makeRef<TTermGraafik>(item, nullptr);
    default:
        break;
    }
    throw EAppError(QStringLiteral("Ei oska kompileerida: ") + _GetFilterItemRawDataStr(&item));
}

}  // namespace

void TBOToolepinguteFilter::SetQuery(const QByteArray& stream)
{
    BeforeSetProperty();
    m_query = stream;
    // term() returns an existing term without looking at m_query, so the old one must go for the
    // new stream to take effect.
    m_term.reset();
    AfterSetProperty();
}

// Leaves a filter that lets contracts through, since term() turns an empty stream into a constant
// true.
void TBOToolepinguteFilter::DoSetEmpty()
{
    m_query.clear();
    m_term.reset();
}

// The returned pointer belongs to m_term and is good until the next SetQuery or DoSetEmpty. m_term
// is assigned after reading and compiling have succeeded, so an exception leaves it empty.
IToolepinguFilterTerm* TBOToolepinguteFilter::term()
{
    if (m_term)
        return m_term.get();
    if (m_query.isEmpty()) {
        m_term = makeRef<TTermConst>(true).get();  // an empty filter lets every contract pass
    } else {
        const TFilterTree tree = ReadFilterTree(m_query, ResolveFilterBO);
        Ref<IToolepinguFilterTerm> root = compileFilterList<Ref<IToolepinguFilterTerm>>(
            tree.Nodes, tree.ListOp, compileItem, [](TQFIOperation op, std::vector<Ref<IToolepinguFilterTerm>> terms) {
                return Ref<IToolepinguFilterTerm>(makeRef<TTermAndOr>(op == foAND, std::move(terms)).get());
            });
        // A filter without conditions lets nothing pass.
        m_term = root ? root : Ref<IToolepinguFilterTerm>(makeRef<TTermConst>(false).get());
    }
    return m_term.get();
}

bool TBOToolepinguteFilter::Matches(IBOTooleping* leping, quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    // Compiled before the contract is looked at, so a stream that fails to compile fails for a
    // null contract too. A null contract does not pass, even with an empty filter.
    IToolepinguFilterTerm* t = term();
    return leping && t->Matches(leping, aasta, kuu);
}

bool TBOToolepinguteFilter::Matches(IBOTooline* tooline, quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    IToolepinguFilterTerm* t = term();
    const Ref<IToolepingud> lepingud = tooline ? tooline->GetToolepingud() : Ref<IToolepingud>();
    // The first passing version settles it. An employee without contracts fails even an empty
    // filter, because no term is ever asked.
    for (int i = 0; lepingud && i < lepingud->GetCount(); ++i)
        if (const Ref<IBOTooleping> leping = lepingud->GetLeping(i); leping && t->Matches(leping, aasta, kuu))
            return true;
    return false;
}

void TBOToolepinguteFilter::RemoveNonMatchingItems(IBOList* list, quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    auto* editable = supports<IEditableBOList>(list);
    if (!editable || list->GetBOGUID() != IBOTooleping::iid())
        return;
    IToolepinguFilterTerm* t = term();
    // Stands before LaeHulk so that the sets are dropped on an exception as well. The terms
    // outlive this call in m_term, and sets left behind would answer later single matches with old
    // data.
    struct Unusta {
        IToolepinguFilterTerm* t;
        ~Unusta() { t->UnustaHulk(); }
    } unusta{t};
    TLepinguteHulk hulk{list};
    t->LaeHulk(hulk);
    // Checked after the whole tree has been asked. The schedules are loaded for the same year and
    // month that Matches then passes to GetGraafik.
    if (hulk.kuud)
        LaeLepinguteKuuGraafikud(list, aasta, kuu);
    // Runs from the end because DeleteAt moves the later items down. When item 3 of 0 to 4 is
    // deleted, the old item 4 takes its place, and that one has already been judged.
    for (int i = list->GetCount() - 1; i >= 0; --i)
        if (const Ref<IBOTooleping> leping = list->itemAs<IBOTooleping>(i); !leping || !t->Matches(leping, aasta, kuu))
            editable->DeleteAt(i);
}
