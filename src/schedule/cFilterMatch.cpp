/*
 * Provides the parts from which a filter term is evaluated. One group fetches the value a property
 * names from a contract or an activity, another applies the filter's operation to values or lists.
 * Both answer std::nullopt for a property or operation they do not handle, which is distinct from
 * a null object or a failed match, so callers must test for it before using the result.
 * filterCantMatch turns such a case into an exception. No state is kept between calls.
 */
#include "schedule/cFilterMatch.h"

#include "domain/BOAnalyytika.h"
#include "domain/BORegistrid.h"
#include "domain/BOTegevus.h"
#include "domain/BOTooHMeetod.h"
#include "domain/BOTooleping.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/IGraafik.h"

namespace {

// The list holds the value (foEqual, foNotEq) / is empty (foNULL, foNotNULL).
template <class List, class Item>
std::optional<bool> matchList(List* list, TQFIOperation op, Item* value)
{
    // The list is searched only for the two equality operations. A null value, such as an object
    // of the wrong type after the callers' supports cast, is not held, so foEqual gives false and
    // foNotEq true.
    const bool holds = (op == foEqual || op == foNotEq) && list && value && list->OnNimekirjas(value);
    return matchListFacts(op, holds, !list || list->GetCount() == 0);
}

}  // namespace

// Works on facts already established, so it needs no list object. An empty list satisfies foNotEq
// as well as foNULL.
std::optional<bool> matchListFacts(TQFIOperation op, bool holdsValue, bool empty)
{
    switch (op) {
    case foEqual: return holdsValue;
    case foNotEq: return !holdsValue;
    case foNULL: return empty;
    case foNotNULL: return !empty;
    default: return std::nullopt;
    }
}

// The result has two levels: nullopt means the property is not one of these, while a null Ref
// inside means the contract has no such object. A contract without a project thus still matches
// fipProjekt with foNULL in compareFilterBO.
std::optional<Ref<IBOBase>> filterContractBO(IBOTooleping* leping, TQFIProperty prop)
{
    switch (prop) {
    case fipAllyksus: return Ref<IBOBase>(leping->GetAllyksys().get());
    case fipOsakond: return Ref<IBOBase>(leping->GetOsakond().get());
    case fipAmet: return Ref<IBOBase>(leping->GetAmet().get());
    case fipProjekt: return Ref<IBOBase>(leping->GetProjekt().get());
    case fipTooline: return Ref<IBOBase>(leping->GetTooline().get());
    case fipTooleping: return Ref<IBOBase>(leping);
    case fipTooHLiik: return Ref<IBOBase>(leping->GetTooHMeetod().get());
    default: return std::nullopt;
    }
}

std::optional<qint64> filterContractInt(IBOTooleping* leping, TQFIProperty prop)
{
    switch (prop) {
    case fipNormHLiik: return static_cast<qint64>(leping->GetNormHLiik());
    case fipNormHPaev: return leping->GetNormpaevaH();
    case fipYleHPer: return leping->GetYleHPeriood();
    case fipYleHAlgKuu: return leping->GetYleHPerAlgKuu();
    default: return std::nullopt;
    }
}

std::optional<bool> matchContractAttributes(IBOTooleping* leping, TQFIOperation op, IBOBase* tunnus)
{
    const Ref<ITunnusteList> list = leping->GetTunnused();
    return matchList(list.get(), op, supports<IBOTLTunnus>(tunnus));
}

std::optional<Ref<IBOBase>> filterActivityBO(IBOTegevus* tegevus, TQFIProperty prop)
{
    switch (prop) {
    case fipTooliik: return Ref<IBOBase>(tegevus->GetTooliik().get());
    case fipTasuliik: return Ref<IBOBase>(tegevus->GetTasuliik().get());
    case fipAllyksus: {
        // The activity's own unit wins; without one, the unit of the contract behind its schedule
        // item counts. The result is a null Ref when the item or contract is missing.
        if (Ref<IBOAllyksus> own = tegevus->GetAllyksus())
            return Ref<IBOBase>(own.get());
        const Ref<IBOGraafikuItm> item = tegevus->GetGraafik();
        const Ref<IBOTooleping> leping = item ? item->GetTooleping() : Ref<IBOTooleping>();
        return Ref<IBOBase>(leping ? leping->GetAllyksys().get() : nullptr);
    }
    // Department and project are taken as the activity gives them, with no fallback to the
    // contract here.
    case fipOsakond: return Ref<IBOBase>(tegevus->GetOsakond().get());
    case fipProjekt: return Ref<IBOBase>(tegevus->GetProjekt().get());
    default: return std::nullopt;
    }
}

std::optional<bool> matchActivityCodes(IBOTegevus* tegevus, TQFIOperation op, IBOBase* kood)
{
    const Ref<ITegevuseAnalyytikad> list = tegevus->GetAnalyytika();
    return matchList(list.get(), op, supports<IBOAnalyytikakood>(kood));
}

// Tells what sort of value a term compares, not which function supplies it: fipVahetus is an
// object term, yet neither filterContractBO nor filterActivityBO answers for it.
TFilterTermKind filterTermKind(TQFIProperty prop)
{
    switch (prop) {
    case fipUnknown:
        return TFilterTermKind::None;
    case fipTooliik: case fipTasuliik: case fipAnalKood: case fipVahetus: case fipAllyksus: case fipOsakond:
    case fipAmet: case fipVahLiik: case fipProjekt: case fipTeam: case fipTooline: case fipTooleping:
    case fipTLTunnus: case fipTooHLiik:
        return TFilterTermKind::Object;
    case fipKoikTood: case fipLeidubToo:
        return TFilterTermKind::Activities;
    case fipToodeArv: case fipKestus: case fipNormHLiik: case fipNormHPaev: case fipYleHPer: case fipYleHAlgKuu:
    case fipTooH: case fipAlgKell: case fipLopKell:
        return TFilterTermKind::Integer;
    case fipKoormus:
        return TFilterTermKind::Fixed;
    case fipIsikukood:
        return TFilterTermKind::Text;
    case fipPaevaLiik:
        return TFilterTermKind::DayKind;
    case fipGrPlaan:
        return TFilterTermKind::PlanState;
    default:
        return TFilterTermKind::Other;
    }
}

// Two missing objects are equal, and a missing one differs from any present one. Otherwise only
// the IDs decide, so both sides must be of the same type, and two unsaved objects with ID 0 count
// as equal.
std::optional<bool> compareFilterBO(TQFIOperation op, IBOBase* v, IBOBase* b)
{
    switch (op) {
    case foEqual:
        if (!v || !b)
            return !v && !b;
        return v->GetID() == b->GetID();
    case foNotEq:
        if (!v || !b)
            return (!v) != (!b);
        return v->GetID() != b->GetID();
    case foNULL:
        return v == nullptr;
    case foNotNULL:
        return v != nullptr;
    default:
        return std::nullopt;
    }
}

std::optional<bool> compareFilterFact(TQFIOperation op, bool holds)
{
    if (op == foEqual)
        return holds;
    if (op == foNotEq)
        return !holds;
    return std::nullopt;
}

// The bounds are strict: foGT with 480 leaves out 480 itself. An integer is never missing, so
// foNULL and foNotNULL give nullopt.
std::optional<bool> compareFilterInt(TQFIOperation op, qint64 x, qint64 k)
{
    switch (op) {
    case foEqual: return x == k;
    case foNotEq: return x != k;
    case foLT: return x < k;
    case foGT: return x > k;
    default: return std::nullopt;
    }
}

// Equality and order are case-sensitive and go by character code, not by locale.
std::optional<bool> compareFilterText(TQFIOperation op, const QString& t, const QString& s)
{
    switch (op) {
    case foEqual: return t == s;
    case foNotEq: return t != s;
    case foLT: return t < s;
    case foGT: return t > s;
    case foNULL: return t.isEmpty();
    case foNotNULL: return !t.isEmpty();
    // Case is ignored only here: "mar" matches "MARI". A text shorter than the prefix fails, and
    // an empty prefix matches every text.
    case foStarting: return t.left(s.size()).compare(s, Qt::CaseInsensitive) == 0;
    default: return std::nullopt;
    }
}

// Always throws, so code after a call is not reached. A reason, when given, stands on its own line
// before the object, property and operation.
void filterCantMatch(const QString& reason, TFilterItemObj obj, TQFIProperty prop, TQFIOperation op)
{
    QString text = QStringLiteral("Can't match: ");
    if (!reason.isEmpty())
        text += reason + QStringLiteral("\r\n");
    throw EAppError(text + FilterItemObjName(obj) + QStringLiteral("; ") + FilterItemPropName(prop) +
                    QStringLiteral("; ") + FilterItemOpName(op));
}
