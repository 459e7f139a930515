/*
 * Turns a stored filter stream into a query over contracts and runs it for one month. The month
 * has to be set first; GetTLQueryList then compiles the stream into conditions and joins and keeps
 * the result. GetToolepingud recompiles for its month, binds the month limits and the user's
 * values, loads, and removes what the current user may not see; GetVahetusedKasutusel collects
 * shifts from those contracts. During a compile the condition methods share the join list, the
 * name counters and the month-limit flag, so these are reset at its start.
 */
#include "schedule/BOVaadeFilter.h"

#include "domain/BOSysUserIntf.h"
#include "domain/BOTooleping.h"
#include "domain/IScheduleOwner.h"
#include "domain/RunGlobals.h"
#include "opf/cBOList.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/cQFilter.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/cFilterMatch.h"

#include <algorithm>

namespace {

// Each type ID is a function-local static, made on first use, so it does not depend on the
// initialisation order of other source files.
const QUuid& contractType() { static const QUuid t = IBOTooleping::iid(); return t; }
const QUuid& employeeType() { static const QUuid t = IBOTooline::iid(); return t; }
const QUuid& shiftType() { static const QUuid t = boTypeGuid(false, 0x00); return t; }
const QUuid& itemType() { static const QUuid t = boTypeGuid(false, 0x02); return t; }
const QUuid& activityType() { static const QUuid t = boTypeGuid(false, 0x05); return t; }
const QUuid& teamMemberType() { static const QUuid t = boTypeGuid(false, 0x16); return t; }
const QUuid& itemAnalyticsType() { static const QUuid t = boTypeGuid(false, 0x1E); return t; }

// Values of joined tables and of sub-selects are written or bound as a reference would be: an ID.
const PropInfo* referenceInfo()
{
    // The contract's Tooline property serves as a sample of a reference; its PropInfo is lent to
    // terms that have no property of their own to describe the value.
    return TBOTooleping::staticClass().properties.find(QStringLiteral("Tooline"));
}

QVariant toVariant(const TFilterValue& v)
{
    return std::visit(
        [](const auto& x) -> QVariant {
            using T = std::decay_t<decltype(x)>;
            // An unset value becomes a null QVariant, and money is passed on as a double. The
            // decayed type is compared because x arrives as a const reference.
            if constexpr (std::is_same_v<T, std::monostate>)
                return QVariant();
            else if constexpr (std::is_same_v<T, Currency>)
                return x.toDouble();
            else if constexpr (std::is_same_v<T, Ref<IBOBase>>)
                return BOVariant(x.get());
            else
                return QVariant::fromValue(x);
        },
        v);
}

}  // namespace

// The filter's enum also holds the joining operators foAND and foOR. These end in the exception
// here, and comparison operators do so in QFIOpToQFNK.
TQFilterTermOperator FilterOpToQueryOp(TQFIOperation op)
{
    switch (op) {
    case foEqual: return ftoEq;
    case foNotEq: return ftoNotEq;
    case foLT: return ftoLT;
    case foGT: return ftoGT;
    case foNULL: return ftoIsNULL;
    case foNotNULL: return ftoNotNULL;
    case foStarting: return ftoStarting;
    default: break;
    }
    throw EBOError(QStringLiteral("Tundmatu operaator: ") + FilterItemOpName(op));
}

TQFilterNodeKind QFIOpToQFNK(TQFIOperation op)
{
    if (op == foAND)
        return fnkAND;
    if (op == foOR)
        return fnkOR;
    throw EBOError(QStringLiteral("Ei saa tõlkida operatsiooni: ") + FilterItemOpName(op));
}

const BOClassInfo& TBOFilter::staticClass()
{
    using C = TBOFilter;
    // ParamCount has a getter and no setter: it is worked out from the compiled query, so reading
    // it may trigger a compile.
    static const BOClassInfo info{
        QStringLiteral("TBOFilter"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            prop::integer("KasutajaID", &C::GetKasutajaID, &C::SetKasutajaID),
            prop::stream("Query", &C::GetQuery, &C::SetQuery),
            prop::integer("UsedCnt", &C::GetUsedCnt, &C::SetUsedCnt),
            prop::dateTime("LastUsed", &C::GetLastUsed, &C::SetLastUsed),
            prop::integer("ParamCount", &C::GetParamCount),
        }),
        boFactory<TBOFilter>()};
    return info;
}

TBOFilter::~TBOFilter() = default;

// --- the stream and the month

QByteArray TBOFilter::GetQuery()
{
    BeforeGetProperty();
    return m_query;
}

// The compiled list and the parameter list both derive from the stream and are dropped with it.
// Values given through SetUserParameters stay and are matched by name against the new conditions.
void TBOFilter::SetQuery(const QByteArray& value)
{
    BeforeSetProperty();
    m_query = value;
    m_queryList.reset();
    m_userParams.clear();
    AfterSetProperty();
}

// The kept list is not dropped here, though its SQL contains the old month's dates. GetToolepingud
// drops it before calling this; another caller that changes the month has to see to that too.
void TBOFilter::SetQueryDateParam(quint16 aasta, quint16 kuu)
{
    // A month that is none is refused before anything changes.
    const TDateTime perAlg = kuuAlgus(aasta, kuu);
    const TDateTime perLop = kuuLopp(aasta, kuu);
    m_aasta = static_cast<qint16>(aasta);
    m_kuu = kuu;
    m_perAlg = perAlg;
    m_perLop = perLop;
}

// The counter makes each name unique: two conditions that both use the parameter "Osakond" become
// P1 and P2. They remain linked to the user's name by their caption. A blank name gives an empty
// one and uses up no number.
QString TBOFilter::GenerateParamName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return {};
    return QStringLiteral("P") + QString::number(++m_paramCounter);
}

// --- compiling

Ref<IQueryBOList> TBOFilter::GetTLQueryList()
{
    // A filter that is only a reference reads its row first: the load sets the stream, which drops the list.
    BeforeGetProperty();
    if (!m_queryList) {
        // Held before the compile runs: a failed compile leaves a list without condition and joins.
        m_queryList = makeRef<TQueryBOList>(contractType(), true).get();
        const Ref<IQueryBOList> list = m_queryList;
        CompileQueryFilter(list.get());
        Ref<IQueryJOINs> joins = list->GetJoins();
        // A condition on the personal code may already have joined the employee table with the
        // same keys and kind. That join is then reused for sorting by surname instead of joining
        // the table twice.
        Ref<IQueryJOIN> tootaja = joins->IsJoined(contractType(), QStringLiteral("Tooline"), jkInner, QStringLiteral("ID"),
                                                  employeeType());
        if (!tootaja)
            tootaja = joins->JOIN(QStringLiteral("Tooline"), employeeType(), QStringLiteral("ID"));
        list->ClearOrderBy();
        list->AddOrderBy(tootaja, QStringLiteral("Perenimi"), true);
    }
    return m_queryList;
}

void TBOFilter::CompileQueryFilter(IQueryBOList* list)
{
    // The month's dates are written into joins and sub-selects as text, so nothing can be compiled
    // before SetQueryDateParam has run.
    if (isEmptyDate(m_perAlg) || isEmptyDate(m_perLop))
        throw EBOError(QStringLiteral("Algus ja lõppkuupäev peavad olema määratud!"));
    // What an earlier compile left must go first: old joins would be reused by keptJoin, and the
    // counters have to start again from 1.
    m_userParams.clear();
    m_joins.clear();
    m_paramCounter = 0;
    m_valueCounter = 0;
    m_kuuPiirang = false;
    const TFilterTree tree = ReadFilterStream(GetQuery());
    IOPFFilterBuilder* fb = GetFilterBuilder();
    m_perAlgSQL = fb->DateToStr(m_perAlg);
    m_perLopSQL = fb->DateToStr(m_perLop);
    collectUserParams(tree.Nodes);
    // The walk calls CompileFilterItem for single conditions, passing the operator that joins
    // them, and the second function to combine the finished nodes. Joins and the month flag are
    // gathered as side effects along the way.
    Ref<IQFilterNode> root = compileFilterList<Ref<IQFilterNode>>(
        tree.Nodes, tree.ListOp, [this](const TFilterItemInfo& c, TQFIOperation e) { return CompileFilterItem(c, e); },
        [](TQFIOperation op, std::vector<Ref<IQFilterNode>> nodes) {
            return Ref<IQFilterNode>(new TQFilterMultyNode(nodes, QFIOpToQFNK(op)));
        });
    // Has to follow the walk, which sets the flag. The root can be null although there were
    // conditions, as some are met by a join alone; the month limit then becomes the whole filter.
    if (m_kuuPiirang)
        root = root ? root->_AND(monthLimit()) : monthLimit();
    list->GetFilter()->_SetROOT(root);
    if (!m_joins.empty())
        list->GetJoins()->SetJOINs(m_joins);
}

// Children come before their parent, and a sub-item before the item that carries it, which fixes
// the order in which parameters are listed. Sub-items count just for the two contract conditions
// that compile them.
void TBOFilter::collectUserParams(const std::vector<TFilterNode>& nodes)
{
    for (const TFilterNode& node : nodes) {
        const TFilterItemInfo& c = node.Item;
        collectUserParams(node.Children);
        const bool onActivities = c.Obj == fioTooleping && (c.Prop == fipKoikTood || c.Prop == fipLeidubToo);
        if (node.Children.empty() && onActivities && c.SubItem && !c.SubItem->ParamName.isEmpty())
            m_userParams.push_back(*c.SubItem);
        if (!c.ParamName.isEmpty())
            m_userParams.push_back(c);
    }
}

// Keeps contracts that overlap the month: begun by its end, and either open-ended or not ended
// before its start. For March, a contract from 15 February to 1 March passes, and one starting on
// 1 April does not. Both dates are unbound here; GetToolepingud fills them in by the names
// TLPerLop and TLPerAlg.
Ref<IQFilterNode> TBOFilter::monthLimit()
{
    Ref<IQFilterNode> a(new TQFilterTerm(contractType(), nullptr, QStringLiteral("TLPerLop"), QVariant(), ftoLTEq,
                                         QStringLiteral("Alates")));
    Ref<IQFilterNode> b(new TQFilterTerm(contractType(), nullptr, QString(), QVariant(), ftoIsNULL, QStringLiteral("Kuni")));
    Ref<IQFilterNode> c(new TQFilterTerm(contractType(), nullptr, QStringLiteral("TLPerAlg"), QVariant(), ftoGTEq,
                                         QStringLiteral("Kuni")));
    return a->_AND(b->_OR(c));
}

// The query sees the generated name, while the caption keeps the user's own; applyUserValues finds
// its terms by that caption.
Ref<IQFilterTerm> TBOFilter::term(const QUuid& type, const QString& prop, const TFilterItemInfo& c, IQueryJOIN* join,
                                  TQFilterTermOperator op)
{
    Ref<IQFilterTerm> t(new TQFilterTerm(type, join, GenerateParamName(c.ParamName), toVariant(c.Value), op, prop));
    t->SetCaption(c.ParamName);
    return t;
}

Ref<IQFilterTerm> TBOFilter::term(const QUuid& type, const QString& prop, const TFilterItemInfo& c, IQueryJOIN* join)
{
    return term(type, prop, c, join, FilterOpToQueryOp(c.Op));
}

// Conditions that need the same join share it and so test the same joined row. The kind is part of
// the comparison, so an inner and a left join to one table can stand side by side.
Ref<IQueryJOIN> TBOFilter::keptJoin(const std::function<Ref<IQueryJOIN>(IQueryJOIN*)>& find,
                                    const std::function<Ref<IQueryJOIN>()>& make)
{
    for (const Ref<IQueryJOIN>& j : m_joins)
        if (Ref<IQueryJOIN> found = find(j.get()))
            return found;
    Ref<IQueryJOIN> j = make();
    m_joins.push_back(j);
    return j;
}

Ref<IQueryJOIN> TBOFilter::addJoin(const QString& masterKey, const QUuid& childType, const QString& childKey,
                                   TQueryJoinKind kind, const QString& alias)
{
    return keptJoin([&](IQueryJOIN* j) { return j->IsJoined(contractType(), masterKey, kind, childKey, childType); },
                    [&] { return Ref<IQueryJOIN>(new TQueryJOIN(contractType(), alias, kind, childKey, masterKey, childType)); });
}

Ref<IQueryJOIN> TBOFilter::addJoin(const QString& masterKey, const QString& childTable, const QString& childKey,
                                   TQueryJoinKind kind, const QString& alias)
{
    return keptJoin([&](IQueryJOIN* j) { return j->IsJoined(contractType(), masterKey, kind, childKey, childTable); },
                    [&] { return Ref<IQueryJOIN>(new TQueryJOIN(contractType(), alias, kind, childKey, masterKey, childTable)); });
}

// Hangs the join under its master, not in m_joins, and looks for an existing one there as well.
// The caller chooses the kind.
Ref<IQueryJOIN> TBOFilter::childJoin(IQueryJOIN* master, const QString& masterKey, const QUuid& childType,
                                     const QString& childKey, TQueryJoinKind kind, const QString& alias)
{
    if (Ref<IQueryJOIN> found = master->IsJoined(master->GetBOClass(), masterKey, kind, childKey, childType))
        return found;
    return master->AddChild(childType, childKey, kind, masterKey, alias);
}

Ref<IQueryJOIN> TBOFilter::itemJoin(TQFIOperation e)
{
    // Under AND a contract without a matching item fails anyway, so an inner join will do. Under
    // any other operator the left join keeps such contracts, since another condition may still
    // accept them.
    const TQueryJoinKind kind = e == foAND ? jkInner : jkLeft;
    // The alias is fixed here because the key text below has to name it. That text closes the
    // bracket after Tooleping and leaves its last one open, relying on the join to put brackets
    // around the key. Different aliases for the two kinds let both occur in one query.
    const QString alias = (e == foAND ? QStringLiteral("J_") : QStringLiteral("Lj_")) + QStringLiteral("Gr");
    // The child key carries the month, so only the month's items are joined.
    return addJoin(QStringLiteral("ID"), QStringLiteral("TAB_Graafik"),
                   QStringLiteral("Tooleping)AND(%1.Kuupaev >= %2)AND(%1.Kuupaev <= %3").arg(alias, m_perAlgSQL, m_perLopSQL),
                   kind, alias);
}

void TBOFilter::unknownProperty(const TFilterItemInfo& c)
{
    throw EBOError(QStringLiteral("Tundmatu property: ") + FilterItemObjName(c.Obj) + u'.' + FilterItemPropName(c.Prop));
}

// The operator e is the one joining this condition to its neighbours; it decides between inner and
// left joins. Contract and employee conditions ask for the month limit, whereas joined items are
// tied to the month by their dates.
Ref<IQFilterNode> TBOFilter::CompileFilterItem(const TFilterItemInfo& c, TQFIOperation e)
{
    switch (c.Obj) {
    case fioTooleping: return contractCondition(c, e);
    case fioTooline:
        m_kuuPiirang = true;
        if (c.Prop == fipTooline)
            return term(contractType(), QStringLiteral("Tooline"), c);
        if (c.Prop == fipIsikukood) {
            Ref<IQueryJOIN> j = addJoin(QStringLiteral("Tooline"), employeeType(), QStringLiteral("ID"), jkInner, QString());
            return term(employeeType(), QStringLiteral("Isikukood"), c, j);
        }
        // Throws, so control does not run on into the next case.
        unknownProperty(c);
    case fioVahetus: return scheduleItemCondition(c, e);
    case fioTegevus: return activityCondition(c, e);
    default: break;
    }
    throw EBOError(QStringLiteral("Ei oska kompileerida: ") + FilterItemObjName(c.Obj) + QStringLiteral("; ")
                   + FilterItemPropName(c.Prop) + QStringLiteral("; ") + FilterItemOpName(c.Op) + QStringLiteral("; ")
                   + c.ParamName);
}

Ref<IQFilterNode> TBOFilter::contractCondition(const TFilterItemInfo& c, TQFIOperation e)
{
    m_kuuPiirang = true;
    // Cases that set this name share the plain contract term at the end; those needing a join or
    // sub-select return on their own.
    const char* prop = nullptr;
    switch (c.Prop) {
    case fipAllyksus: prop = "Allyksus"; break;
    case fipOsakond: prop = "Osakond"; break;
    case fipAmet: prop = "Amet"; break;
    case fipProjekt: prop = "Projekt"; break;
    case fipTooline: prop = "Tooline"; break;
    case fipTooleping: prop = "ID"; break;
    case fipKoormus: prop = "Koormus"; break;
    case fipTooHLiik: prop = "TooHMeetod"; break;
    case fipNormHLiik: prop = "OPFNHLiik"; break;
    case fipNormHPaev: prop = "NormpaevaH"; break;
    case fipYleHPer: prop = "YleHPeriood"; break;
    case fipYleHAlgKuu: prop = "YleHPerAlgKuu"; break;
    case fipUkseKaart: prop = "Parool"; break;
    case fipTeam: {
        // Membership dates are not tested.
        Ref<IQueryJOIN> j = addJoin(QStringLiteral("ID"), teamMemberType(), QStringLiteral("Tooleping"),
                                    e == foAND ? jkInner : jkLeft, QString());
        return term(teamMemberType(), QStringLiteral("Team"), c, j);
    }
    case fipKoikTood:
    case fipLeidubToo: return scheduleActivityCondition(c);
    case fipTLTunnus: return attributeCondition(c, e);
    case fipGrPlaan: return planCondition(c);
    default: unknownProperty(c);
    }
    return term(contractType(), QString::fromLatin1(prop), c);
}

Ref<IQFilterNode> TBOFilter::scheduleItemCondition(const TFilterItemInfo& c, TQFIOperation e)
{
    // A row-wise "not equal" would ask something else: a contract with shifts A and B in the month
    // would pass "not A" through its B row. So the test is turned round: the term is built with
    // "equal" and placed inside NOT EXISTS, and this contract is refused.
    if (c.Op == foNotEq) {
        // No item of the month has the value.
        Ref<IQFilterTerm> t;
        // The term goes in at {params}. It has no join to take an alias from, so the table it
        // tests is left without an alias in the sub-select: TAB_Graafik in the first text,
        // TAB_Vahetus in the second.
        QString sql;
        if (c.Prop == fipVahetus) {
            t = term(itemType(), QStringLiteral("Vahetus"), c, nullptr, ftoEq);
            sql = QStringLiteral("NOT EXISTS(SELECT 1 FROM TAB_Graafik WHERE({params})AND(TAB_Graafik.Tooleping = "
                                 "TAB_Tooleping.UID)AND(TAB_Graafik.Kuupaev >= %1)AND(TAB_Graafik.Kuupaev <= %2))");
        } else if (c.Prop == fipVahLiik || c.Prop == fipKestus) {
            t = term(shiftType(), c.Prop == fipVahLiik ? QStringLiteral("Liik") : QStringLiteral("Kestus"), c, nullptr, ftoEq);
            sql = QStringLiteral("NOT EXISTS(SELECT 1 FROM TAB_Graafik Gr JOIN TAB_Vahetus ON(Gr.Vahetus = TAB_Vahetus.UID)"
                                 "WHERE({params})AND(TAB_Tooleping.UID = Gr.Tooleping)AND(Gr.Kuupaev >= %1)AND"
                                 "(Gr.Kuupaev <= %2))");
        } else {
            unknownProperty(c);
        }
        // A contract with no items at all also satisfies NOT EXISTS, so the month limit is needed
        // to keep out contracts not in force that month.
        m_kuuPiirang = true;
        return Ref<IQFilterNode>(new TQFilterSQL(sql.arg(m_perAlgSQL, m_perLopSQL), t));
    }
    Ref<IQueryJOIN> g = itemJoin(e);
    if (c.Prop == fipVahetus) {
        // This term is built on the join, not on a type, and so is given the property description
        // explicitly.
        Ref<IQFilterTerm> t(new TQFilterTerm(g, GenerateParamName(c.ParamName), toVariant(c.Value), FilterOpToQueryOp(c.Op),
                                             QStringLiteral("Vahetus")));
        t->SetCaption(c.ParamName);
        t->SetPropInfo(TBOGraafikuItm::staticClass().properties.find(QStringLiteral("Vahetus")));
        return t;
    }
    if (c.Prop == fipVahLiik || c.Prop == fipKestus) {
        // The shift takes over the item join's kind. An inner join below a left one would drop the
        // contracts that the left join is there to keep.
        Ref<IQueryJOIN> s = childJoin(g, QStringLiteral("Vahetus"), shiftType(), QStringLiteral("ID"), g->GetJoinKind());
        return term(shiftType(), c.Prop == fipVahLiik ? QStringLiteral("Liik") : QStringLiteral("Kestus"), c, s);
    }
    unknownProperty(c);
}

// Reaches activities from the contract through the month's items, with one join kind all the way
// down. Conditions joined by the same operator find the same joins, so under AND a work type and a
// pay type have to be met by the same activity row.
Ref<IQFilterNode> TBOFilter::activityCondition(const TFilterItemInfo& c, TQFIOperation e)
{
    Ref<IQueryJOIN> g = itemJoin(e);
    Ref<IQueryJOIN> t = childJoin(g, QStringLiteral("ID"), activityType(), QStringLiteral("Graafik"), g->GetJoinKind());
    const char* prop = nullptr;
    switch (c.Prop) {
    case fipTooliik: prop = "Tooliik"; break;
    case fipTasuliik: prop = "Tasuliik"; break;
    case fipAllyksus: prop = "Allyksus"; break;
    case fipOsakond: prop = "Osakond"; break;
    case fipProjekt: prop = "Projekt"; break;
    case fipKestus: prop = "Kestus"; break;
    case fipAnalKood: {
        // The analytics rows of the activity rows joined for the activity conditions.
        const bool isNull = c.Op == foNULL;
        const TQueryJoinKind kind = isNull ? jkLeft : t->GetJoinKind();
        const QString alias = (isNull || e != foAND ? QStringLiteral("Lj_") : QStringLiteral("J_")) + QStringLiteral("Anal");
        Ref<IQueryJOIN> a = childJoin(t, QStringLiteral("ID"), itemAnalyticsType(), QStringLiteral("Tegevus"), kind, alias);
        if (isNull)
            return term(itemAnalyticsType(), QStringLiteral("AnalKood"), c, a, ftoIsNULL);
        // Under AND the inner join already demands an analytics row, so no term is returned. Under
        // OR the left join demands nothing, and the term has to make the test.
        if (c.Op == foNotNULL && e != foOR)
            return {};
        return term(itemAnalyticsType(), QStringLiteral("AnalKood"), c, a);
    }
    default: unknownProperty(c);
    }
    return term(activityType(), QString::fromLatin1(prop), c, t);
}

// "No attribute" is tested on the join key Tooleping, not on Tunnus: after a left join the key is
// null exactly when the contract has no attribute row.
Ref<IQFilterNode> TBOFilter::attributeCondition(const TFilterItemInfo& c, TQFIOperation e)
{
    const bool isNull = c.Op == foNULL;
    const TQueryJoinKind kind = isNull || e != foAND ? jkLeft : jkInner;
    const QString alias = (isNull || e != foAND ? QStringLiteral("Lj_") : QStringLiteral("J_")) + QStringLiteral("TLT");
    Ref<IQueryJOIN> j = addJoin(QStringLiteral("ID"), QStringLiteral("TAB_TLTunnused"), QStringLiteral("Tooleping"), kind, alias);
    // Under AND the inner join alone asks for an attribute row.
    if (c.Op == foNotNULL && e != foOR)
        return {};
    Ref<IQFilterTerm> t(new TQFilterTerm(j, GenerateParamName(c.ParamName), toVariant(c.Value),
                                         isNull ? ftoIsNULL : FilterOpToQueryOp(c.Op),
                                         isNull ? QStringLiteral("Tooleping") : QStringLiteral("Tunnus")));
    t->SetCaption(c.ParamName);
    t->SetPropInfo(referenceInfo());
    return t;
}

Ref<IQFilterNode> TBOFilter::scheduleActivityCondition(const TFilterItemInfo& c)
{
    // The outer condition just says whether matching rows must exist or must not; the property,
    // operator and value come from the sub-item.
    if (!c.SubItem)
        throw EBOError(QStringLiteral("Ei oska kompileerida: ") + _GetFilterItemRawDataStr(&c));
    const TFilterItemInfo& s = *c.SubItem;
    // Units left empty on an activity fall back to the contract's: an activity without an Osakond
    // under a contract of Osakond 5 counts as 5. As activities are left-joined, an item without
    // any still yields a row and can be tested by its shift.
    QString column;
    switch (s.Prop) {
    case fipTooliik: column = QStringLiteral("Te.Tegevus"); break;
    case fipTasuliik: column = QStringLiteral("Te.Tasuliik"); break;
    case fipVahetus: column = QStringLiteral("Gr.Vahetus"); break;
    case fipAllyksus: column = QStringLiteral("COALESCE(Te.Allyksus, TAB_Tooleping.Allyksus)"); break;
    case fipOsakond: column = QStringLiteral("COALESCE(Te.Osakond, TAB_Tooleping.Osakond)"); break;
    case fipProjekt: column = QStringLiteral("COALESCE(Te.Projekt, TAB_Tooleping.Projekt)"); break;
    default: unknownProperty(s);
    }
    QString op;
    switch (s.Op) {
    case foEqual: op = QStringLiteral(" = "); break;
    case foNotEq: op = QStringLiteral(" <> "); break;
    case foNULL: op = QStringLiteral(" IS NULL"); break;
    case foNotNULL: op = QStringLiteral(" IS NOT NULL"); break;
    default: throw EBOError(QStringLiteral("Tundmatu operaator: ") + FilterItemOpName(s.Op));
    }
    QString sql = QStringLiteral("EXISTS(SELECT 1 FROM TAB_Graafik Gr LEFT JOIN TAB_GrPaevaTood Te ON(Gr.UID = Te.Graafik) "
                                 "WHERE(TAB_Tooleping.UID = Gr.Tooleping)AND((Gr.Kuupaev >= %1)AND(Gr.Kuupaev <= %2))AND(")
                      .arg(m_perAlgSQL, m_perLopSQL)
                  + column + op;
    // Null tests take no value, so for them the sub-select is passed on without a term.
    Ref<IQFilterTerm> value;
    if (s.Op != foNULL && s.Op != foNotNULL) {
        sql += QStringLiteral("{params}");
        // A value without a parameter name is bound all the same, under a name of its own.
        QString name = GenerateParamName(s.ParamName);
        if (name.isEmpty())
            name = QStringLiteral("S") + QString::number(++m_valueCounter);
        value = Ref<IQFilterTerm>(new TQFilterValueTerm(toVariant(s.Value), name, s.ParamName));
        value->SetPropInfo(referenceInfo());
    }
    sql += QStringLiteral("))");
    // Now the contract passes when no row of the month meets the sub-condition. With "not equal"
    // inside, that means no row has a different value; a null does not count as different in SQL,
    // and a month without items passes too.
    if (c.Prop == fipKoikTood)
        sql = QStringLiteral("NOT ") + sql;
    return Ref<IQFilterNode>(new TQFilterSQL(sql, value));
}

// Year and month are written into the SQL as numbers, so another month needs a new compile. foNULL
// asks for contracts without a confirmed plan; any other operator asks for one, and the
// condition's value is not used.
Ref<IQFilterNode> TBOFilter::planCondition(const TFilterItemInfo& c)
{
    QString sql = QStringLiteral("EXISTS(SELECT 1 FROM GetGrPlaneeringuOlek(%1, %2, TAB_Tooleping.UID)WHERE(PlaanKinnitatud='T'))")
                      .arg(m_aasta)
                      .arg(m_kuu);
    if (c.Op == foNULL)
        sql = QStringLiteral("NOT ") + sql;
    return Ref<IQFilterNode>(new TQFilterSQL(sql, nullptr));
}

// --- loading

void TBOFilter::applyUserValues()
{
    // Values may be set before anything is compiled. They wait in m_userValues until
    // GetToolepingud applies them to its new list.
    if (m_userValues.empty() || !m_queryList)
        return;
    // A name used in several conditions sets all of their terms. If the values hold a name twice,
    // the first one counts.
    m_queryList->GetFilter()->ForEachTerm([this](IQueryFilter*, IQFilterTerm* t) {
        for (const TFilterItemInfo& v : m_userValues) {
            // The caption as the condition named it, case included.
            if (!v.ParamName.isEmpty() && v.ParamName == t->GetCaption()) {
                t->SetValue(toVariant(v.Value));
                return;
            }
        }
    });
}

Ref<IBOList> TBOFilter::GetToolepingud(quint16 aasta, quint16 kuu)
{
    // The month is part of the compiled SQL, so the list is rebuilt on each call, even for the
    // same month.
    m_queryList.reset();
    SetQueryDateParam(aasta, kuu);
    Ref<IQueryBOList> list = GetTLQueryList();
    // The two month parameters exist just when the compile added the limit.
    if (m_kuuPiirang) {
        list->GetFilter()->SetParamByName(QStringLiteral("TLPerAlg"), QVariant::fromValue(m_perAlg));
        list->GetFilter()->SetParamByName(QStringLiteral("TLPerLop"), QVariant::fromValue(m_perLop));
    }
    // Values have to be in place before Load, which runs the query with what is bound then. The
    // list returned is also the kept one, so later calls of GetTLQueryList see it loaded and with
    // the user's restrictions applied.
    applyUserValues();
    list->Load(true);
    // What the logged-in user may not see goes.
    if (CurrentSysUser)
        CurrentSysUser->RemoveNonMatchingItems(list, aasta, kuu);
    return list;
}

Ref<IBOList> TBOFilter::GetVahetusedKasutusel(quint16 aasta, quint16 kuu)
{
    Ref<IBOList> lepingud = GetToolepingud(aasta, kuu);
    // The contracts' months as one set; each month's shifts come from its items, not a statement of its own.
    LaeLepinguteKuuGraafikud(lepingud, aasta, kuu);
    Ref<TBaseBOList> result = makeRef<TBaseBOList>(shiftType(), true);
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        auto* owner = supports<IScheduleOwner>(lepingud->GetItem(i).get());
        const Ref<IObjektiKuuGraafik> kuuGraafik = owner ? owner->GetKuuGraafik(aasta, kuu) : Ref<IObjektiKuuGraafik>();
        const Ref<IBOList> items = kuuGraafik ? kuuGraafik->GetGraafik() : Ref<IBOList>();
        // A month's new shifts by ID, as its own list of shifts in use gives them.
        std::vector<Ref<IBOVahetus>> uued;
        // A shift is skipped if an earlier contract already brought it into the result or if this
        // month has already listed it; the second check is needed because new shifts reach the
        // result after the loop.
        for (int k = 0; items && k < items->GetCount(); ++k) {
            const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(k);
            const Ref<IBOVahetus> v = item ? item->GetVahetus() : Ref<IBOVahetus>();
            if (v && result->IndexOf(v->GetID()) < 0
                && std::none_of(uued.begin(), uued.end(), [&](const Ref<IBOVahetus>& u) { return u->GetID() == v->GetID(); }))
                uued.push_back(v);
        }
        // Sorting is per contract, not over the whole result. If the first contract uses shifts 5,
        // 2, 5 and the second 7, 2, 3, the result is 2, 5, 3, 7.
        std::sort(uued.begin(), uued.end(), [](const Ref<IBOVahetus>& a, const Ref<IBOVahetus>& b) { return a->GetID() < b->GetID(); });
        for (const Ref<IBOVahetus>& v : uued)
            result->Add(v.get());
    }
    return result;
}

// --- parameters

int TBOFilter::GetParamCount()
{
    // Compiles if needed, which also brings the month flag up to date for the next line. The two
    // month limits are not the user's and are taken off: five parameters with the limit give 3.
    Ref<IQueryBOList> list = GetTLQueryList();
    return list->GetFilter()->GetParamCount() - (m_kuuPiirang ? 2 : 0);
}

// An empty list can mean "not compiled yet", so a compile is requested; with a kept list that
// costs nothing. The reference is to the member itself, whose contents are cleared by the next
// compile or a new stream.
TFilterItemInfoArray& TBOFilter::GetUserParameters()
{
    if (m_userParams.empty())
        GetTLQueryList();
    return m_userParams;
}

// Replaces the earlier values as a whole. A list already compiled gets them at once but is not
// loaded again.
void TBOFilter::SetUserParameters(const TFilterItemInfoArray& values)
{
    m_userValues = values;
    applyUserValues();
}

// Answers with the value stored in the filter stream, not one given through SetUserParameters.
// Names are compared without regard to case here, unlike in applyUserValues.
QString TBOFilter::GetParamValueAsText(const QString& name, const QString& defaultText)
{
    for (const TFilterItemInfo& p : GetUserParameters()) {
        if (p.ParamName.compare(name, Qt::CaseInsensitive) == 0) {
            QString quote, value;
            GetFilterItemDataVal(p, quote, value);
            return value;
        }
    }
    return defaultText;
}

// --- texts and state

QString TBOFilter::CompileFilterDescription()
{
    // Works from the stream alone, so a description can be had before a month is set.
    const QByteArray stream = GetQuery();
    if (ReadFilterTree(stream, ResolveFilterBO).Nodes.empty())
        return QStringLiteral("<tühi filter>");
    return GetFilterDescription(stream);
}

QString TBOFilter::Description()
{
    const QString name = GetName();
    if (name.isEmpty())
        return CompileFilterDescription();
    const auto text = [](const TFilterItemInfo& v) {
        QString quote, value;
        GetFilterItemDataVal(v, quote, value);
        return value;
    };
    // A single value stands without its parameter name, as in "Filter: 5"; several are told apart
    // by name, as in "Filter: Osakond = 5; Amet = 3".
    if (m_userValues.size() == 1)
        return name + QStringLiteral(": ") + text(m_userValues.front());
    if (m_userValues.size() > 1) {
        QStringList parts;
        for (const TFilterItemInfo& v : m_userValues)
            parts << v.ParamName + QStringLiteral(" = ") + text(v);
        return name + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
    }
    return name;
}

// Unlike SetQuery, this also forgets the user's values and the month. With the dates empty, a
// compile throws until SetQueryDateParam is called again.
void TBOFilter::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_query.clear();
    m_aasta = -1;
    m_kuu = 0;
    m_usedCnt = 0;
    m_paramCounter = 0;
    m_lastUsed = EmptyDate;
    m_perAlg = EmptyDate;
    m_perLop = EmptyDate;
    m_kasutajaID = 0;
    m_queryList.reset();
    m_userValues.clear();
    m_userParams.clear();
    m_kuuPiirang = false;
}
