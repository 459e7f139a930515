#pragma once
// What the in-memory filter evaluators (the contract filter and the schedule markings) share: the
// comparisons of one condition and the compilation of a condition list into AND/OR terms.

#include "schedule/uFilterTyps.h"

#include <optional>
#include <type_traits>
#include <vector>

// What a condition's property compares, and so which term the evaluators make of it.
enum class TFilterTermKind {
    None,        // property 0
    Object,      // 1-12, 17, 19
    Activities,  // 13, 14: a condition on the activities
    Integer,     // 15, 16, 20-23, 27, 29, 30
    Fixed,       // 18: the workload
    Text,        // 24
    DayKind,     // 28
    PlanState,   // 31
    Other        // 25, 26, 32: no evaluator compares them
};
TFilterTermKind filterTermKind(TQFIProperty prop);

// "Can't match: " + reason (when given) + the enumeration names of the condition.
[[noreturn]] void filterCantMatch(const QString& reason, TFilterItemObj obj, TQFIProperty prop, TQFIOperation op);

// A compiled condition of an evaluator's term interface: its object, property and operation, and the
// evaluation error for a case the condition cannot answer.
template <class Iface>
class TFilterTerm : public Iface {
public:
    explicit TFilterTerm(const TFilterItemInfo& item) : m_obj(item.Obj), m_prop(item.Prop), m_op(item.Op) {}

protected:
    [[noreturn]] void CantMatch(const char* reason = "") const
    {
        filterCantMatch(QString::fromLatin1(reason), m_obj, m_prop, m_op);
    }
    bool answer(std::optional<bool> result, const char* reason = "") const
    {
        if (!result)
            CantMatch(reason);
        return *result;
    }

    TFilterItemObj m_obj;
    TQFIProperty m_prop;
    TQFIOperation m_op;
};

// The AND or the OR of compiled terms of an evaluator's term interface; its Matches overloads call matchAll.
template <class Term>
class TFilterAndOr : public Term {
public:
    TFilterAndOr(bool isAnd, std::vector<Ref<Term>> terms) : m_and(isAnd), m_terms(std::move(terms)) {}

protected:
    const std::vector<Ref<Term>>& terms() const { return m_terms; }

    // AND stops at the first false, OR at the first true; terms in list order.
    template <class... A>
    bool matchAll(A... args)
    {
        for (const Ref<Term>& t : m_terms)
            if (t->Matches(args...) != m_and)
                return !m_and;
        return m_and;
    }

private:
    bool m_and;
    std::vector<Ref<Term>> m_terms;
};

// Objects by ID, none equal only to none; foNULL / foNotNULL test v alone. Other operations: no answer.
std::optional<bool> compareFilterBO(TQFIOperation op, IBOBase* v, IBOBase* b);
// Whether a fact holds (foEqual) or not (foNotEq), such as a team membership.
std::optional<bool> compareFilterFact(TQFIOperation op, bool holds);
// Signed comparisons foEqual, foNotEq, foLT, foGT.
std::optional<bool> compareFilterInt(TQFIOperation op, qint64 x, qint64 k);
// Ordinal comparisons, emptiness for foNULL / foNotNULL, a case-insensitive prefix for foStarting.
std::optional<bool> compareFilterText(TQFIOperation op, const QString& t, const QString& s);

class IBOTegevus;
class IBOTooleping;

// The contract's object compared by a condition: unit (5), department (6), job title (7), project (9),
// employee (11), the contract itself (12), work-hours method (19); no answer for other properties.
std::optional<Ref<IBOBase>> filterContractBO(IBOTooleping* leping, TQFIProperty prop);
// The contract's number compared: norm method (20), norm day (21), period length (22), its first month (23).
std::optional<qint64> filterContractInt(IBOTooleping* leping, TQFIProperty prop);
// The contract's attributes against an attribute: holds it (foEqual), not (foNotEq), none (foNULL), some.
std::optional<bool> matchContractAttributes(IBOTooleping* leping, TQFIOperation op, IBOBase* tunnus);
// A list condition from what is known of the list: whether it holds the value, whether it is empty.
std::optional<bool> matchListFacts(TQFIOperation op, bool holdsValue, bool empty);
// The activity's object compared: type (1), pay type (2), unit (5; without its own the unit of its item's
// contract), department (6), project (9).
std::optional<Ref<IBOBase>> filterActivityBO(IBOTegevus* tegevus, TQFIProperty prop);
// The activity's analytics codes against a code, as the attributes above.
std::optional<bool> matchActivityCodes(IBOTegevus* tegevus, TQFIOperation op, IBOBase* kood);


// A list of conditions compiled into terms: the conditions in reverse stream order (the last stored is
// tested first), sub-expressions as lists under their own operation; makeItem gives a condition's term or
// none (left out), and is handed the operation of the condition's list when it takes one. One term stands alone; more are joined by makeAndOr(op, terms) for foAND and foOR,
// any other list operation raises "Keelatud operatsioon: ". No term at all gives none.
template <class TermRef, class MakeItem, class MakeAndOr>
TermRef compileFilterList(const std::vector<TFilterNode>& nodes, TQFIOperation listOp, MakeItem&& makeItem,
                          MakeAndOr&& makeAndOr)
{
    std::vector<TermRef> terms;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        TermRef term;
        if (!it->Children.empty())
            term = compileFilterList<TermRef>(it->Children, it->Item.Op, makeItem, makeAndOr);
        else if constexpr (std::is_invocable_v<MakeItem&, const TFilterItemInfo&, TQFIOperation>)
            term = makeItem(it->Item, listOp);
        else
            term = makeItem(it->Item);
        if (term)
            terms.push_back(std::move(term));
    }
    if (terms.empty())
        return TermRef();
    if (terms.size() == 1)
        return terms.front();
    if (listOp != foAND && listOp != foOR)
        throw EAppError(QStringLiteral("Keelatud operatsioon: ") + FilterItemOpName(listOp));
    return makeAndOr(listOp, std::move(terms));
}
