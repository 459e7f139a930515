// Saved view filters compiled to SQL, and what a user may see of contracts.

#include "schedule/BOVaadeFilter.h"

#include "domain/BOOsakond.h"
#include "domain/BORegistrid.h"
#include "domain/PeopleFixture.h"
#include "opf/cBOList.h"
#include "opf/cQFilter.h"
#include "schedule/BOSystemUser.h"
#include "schedule/FilterFixture.h"
#include "store/WEXDataManager.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

class ViewFilters : public PeopleDbTest {
public:
    static void SetUpTestSuite()
    {
        PeopleDbTest::SetUpTestSuite();
        a = allyksus(QStringLiteral("Vaade A"));
        b = allyksus(QStringLiteral("Vaade B"));
        Ref<IBOAmet> am = amet(QStringLiteral("Vaade"));
        // Employees named so that the order by last name is their number.
        const auto contract = [&](const QString& key, IBOAllyksus* unit, TDateTime kuni = EmptyDate) {
            Ref<IBOTooline> t = tooline(key);
            Ref<IBOTooleping> l = leping(t, unit, am, d(2007, 1, 1), kuni);
            l->Save();
            return OPFService->Get<IBOTooleping>(l->GetID());
        };
        l1 = contract(QStringLiteral("V1"), a);  // unit A, activity 7 in January
        l2 = contract(QStringLiteral("V2"), a);  // unit A, another activity in January
        l3 = contract(QStringLiteral("V3"), b);  // unit B, activity 7 in January
        l4 = contract(QStringLiteral("V4"), a);  // unit A, activity 7 in February only
        l5 = contract(QStringLiteral("V5"), a);  // unit A, activity 7 twice in January
        item(l1, "2008-01-10", 7, 3);
        item(l2, "2008-01-10", 8, 1);
        item(l3, "2008-01-11", 7, 1);
        item(l4, "2008-02-05", 7, 1);
        item(l5, "2008-01-03", 7, 2);
        item(l5, "2008-01-31", 7, 3);
    }
    static void TearDownTestSuite()
    {
        a.reset();
        b.reset();
        l1.reset();
        l2.reset();
        l3.reset();
        l4.reset();
        l5.reset();
        PeopleDbTest::TearDownTestSuite();
    }

protected:
    void SetUp() override { CurrentSysUser = userWith(lpkAll, {}); }

    static void item(IBOTooleping* l, const char* date, int tegevus, int vahetus)
    {
        exec(QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (GEN_ID(GEN_TAB_Graafik, 1), "
                            "'%1', %2, %3)").arg(QLatin1String(date)).arg(vahetus).arg(l->GetID()));
        exec(QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik) VALUES "
                            "(GEN_ID(GEN_TAB_GrPaevaTood, 1), 0, 60, %1, GEN_ID(GEN_TAB_Graafik, 0))").arg(tegevus));
    }

    // A user not stored, with access to the listed units.
    static Ref<TSystemUser> userWith(TLigipaasuKlass units, std::initializer_list<IBOBase*> listed,
                                     TLigipaasuKlass departments = lpkNone)
    {
        Ref<TSystemUser> u = newBO<TSystemUser>();
        u->SetLPKAllyksused(units);
        u->SetLPKOsakonnad(departments);
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOAllyksus::iid(), true);
        for (IBOBase* bo : listed)
            list->Add(bo);
        u->SetAllyksused(list);
        return u;
    }

    static QByteArray unitIs(IBOAllyksus* unit)
    {
        return WriteFilterTree(flat(foAND, [&] {
            std::vector<TFilterItemInfo> v;
            v.push_back(cond(fioTooleping, fipAllyksus, foEqual, Ref<IBOBase>(unit)));
            return v;
        }()));
    }

    // The contract's unit is the parameter Yksus, and some activity of the month is of type 7.
    static Ref<TBOFilter> unitAndActivityFilter()
    {
        std::vector<TFilterItemInfo> items;
        items.push_back(cond(fioTooleping, fipAllyksus, foEqual, {}, QStringLiteral("Yksus")));
        items.push_back(cond(fioTegevus, fipTooliik, foEqual, Ref<IBOBase>(OPFService->Get<IBOTooLiik>(7))));
        Ref<TBOFilter> f = newBO<TBOFilter>();
        f->SetQuery(WriteFilterTree(flat(foAND, std::move(items))));
        return f;
    }

    static TFilterItemInfoArray yksus(IBOAllyksus* unit)
    {
        TFilterItemInfoArray values;
        values.push_back(cond(fioTooleping, fipAllyksus, foEqual, Ref<IBOBase>(unit), QStringLiteral("Yksus")));
        return values;
    }

    static std::vector<TBOID> ids(IBOList* list)
    {
        std::vector<TBOID> v;
        for (int i = 0; i < list->GetCount(); ++i)
            v.push_back(list->GetItem(i)->GetID());
        return v;
    }

    static inline Ref<IBOAllyksus> a, b;
    static inline Ref<IBOTooleping> l1, l2, l3, l4, l5;
};

// --- what a user may see

TEST_F(ViewFilters, UnitsAndDepartmentsAlwaysApplyAndTheContractFilterNarrows)
{
    // A stored user limited to unit A, read back with its empty filter.
    Ref<TSystemUser> saved = userWith(lpkList, {a.get()});
    saved->SetUserName(QStringLiteral("YKSUSEGA_A"));
    saved->SetPassWord(QStringLiteral("x"));
    saved->SetRoll(OPFService->Get<ISystemRole>(3));
    saved->Save();
    const TBOID savedID = saved->GetID();
    saved->Refresh();
    Ref<TSystemUser> limited(dynamic_cast<TSystemUser*>(OPFService->Get<ISystemUser>(savedID).get()));
    EXPECT_EQ(limited->GetTLFDef(), QByteArray());
    EXPECT_TRUE(limited->VoibNahaToolepingut(l1, 2008, 1));
    EXPECT_FALSE(limited->VoibNahaToolepingut(l3, 2008, 1));
    // A filter that admits unit B does not open it.
    limited->SetTLFDef(unitIs(b));
    EXPECT_FALSE(limited->VoibNahaToolepingut(l3, 2008, 1));
    EXPECT_FALSE(limited->VoibNahaToolepingut(l1, 2008, 1));  // and narrows unit A away

    // All units, empty filter: everything.
    Ref<TSystemUser> all = userWith(lpkAll, {});
    all->SetTLFDef(QByteArray());
    EXPECT_TRUE(all->VoibNahaToolepingut(l3, 2008, 1));
    all->SetTLFDef(unitIs(a));
    EXPECT_FALSE(all->VoibNahaToolepingut(l3, 2008, 1));
    EXPECT_TRUE(all->VoibNahaToolepingut(l1, 2008, 1));

    // Never read its filter: unit A listed, departments "listed or none" with none listed.
    Ref<TSystemUser> fresh = userWith(lpkList, {a.get()}, lpkListEx);
    EXPECT_TRUE(fresh->VoibNahaToolepingut(l1, 2008, 1));
    EXPECT_TRUE(fresh->VoibNahaToolepingut(l3, 2008, 1));  // no department
    Ref<TSystemUser> none = userWith(lpkNone, {});
    EXPECT_FALSE(none->VoibNahaToolepingut(l1, 2008, 1));
}

// Departments "listed or none": the contracts of a listed department and those without one, never a contract of
// a department not listed; the units listed add theirs. The same through a list of contracts.
TEST_F(ViewFilters, ListedOrNoDepartmentsHideTheContractsOfOtherDepartments)
{
    // In a year of its own, so that the other cases' unit lists stay as the fixture made them.
    const auto osakond = [](const QString& nimi) {
        Ref<IBOOsakond> o = OPFService->CreateNew<IBOOsakond>();
        o->SetName(nimi);
        o->Save();
        return o;
    };
    const Ref<IBOOsakond> lubatud = osakond(QStringLiteral("Vaate jaoskond X")), muu = osakond(QStringLiteral("Vaate jaoskond Y"));
    const auto contract = [&](const QString& key, IBOAllyksus* unit, IBOOsakond* o) {
        Ref<IBOTooleping> l = leping(tooline(key), unit, amet(key), d(2030, 1, 1));
        l->SetOsakond(o);
        l->Save();
        return OPFService->Get<IBOTooleping>(l->GetID());
    };
    const Ref<IBOTooleping> x = contract(QStringLiteral("VX"), b, lubatud), y = contract(QStringLiteral("VY"), b, muu),
                            ilma = contract(QStringLiteral("VI"), b, nullptr), yA = contract(QStringLiteral("VYA"), a, muu);
    for (TLigipaasuKlass yksused : {lpkNone, lpkList}) {
        SCOPED_TRACE(int(yksused));
        Ref<TSystemUser> u = userWith(yksused, {a.get()}, lpkListEx);
        Ref<TBaseBOList> osakonnad = makeRef<TBaseBOList>(IBOOsakond::iid(), true);
        osakonnad->Add(lubatud.get());
        u->SetOsakonnad(osakonnad);
        EXPECT_TRUE(u->VoibNahaToolepingut(x, 2030, 1));
        EXPECT_TRUE(u->VoibNahaToolepingut(ilma, 2030, 1));
        EXPECT_FALSE(u->VoibNahaToolepingut(y, 2030, 1));
        EXPECT_EQ(u->VoibNahaToolepingut(yA, 2030, 1), yksused == lpkList);  // its unit is listed

        Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
        for (IBOTooleping* l : {x.get(), y.get(), ilma.get(), yA.get()})
            list->Add(l);
        u->RemoveNonMatchingItems(list.get(), 2030, 1);
        std::vector<TBOID> oodatud{x->GetID(), ilma->GetID()};
        if (yksused == lpkList)
            oodatud.push_back(yA->GetID());
        EXPECT_EQ(ids(list.get()), oodatud);
    }
}

// --- the saved view filter

TEST_F(ViewFilters, UnitAndActivityFilterCompilesToTheExactStatementAndLoadsTheRightContracts)
{
    Ref<TBOFilter> f = unitAndActivityFilter();
    f->SetUserParameters(yksus(a));
    // Generated aliases follow the run-wide counter: set so that they come out as J_7 and J_8.
    ResetQueryJoinCounter(6);
    Ref<IBOList> found = f->GetToolepingud(2008, 1);
    Ref<IQueryBOList> list = f->GetTLQueryList();
    EXPECT_EQ(list->GetSQLString(),
              QStringLiteral("SELECT DISTINCT TAB_Tooleping.UID FROM TAB_Tooleping JOIN TAB_Graafik J_Gr ON(TAB_Tooleping.UID = "
                             "J_Gr.Tooleping)AND(J_Gr.Kuupaev >= '2008-01-01')AND(J_Gr.Kuupaev <= '2008-01-31') JOIN "
                             "TAB_GrPaevaTood J_7 ON(J_Gr.UID = J_7.Graafik) JOIN TAB_Tootaja J_8 ON(TAB_Tooleping.Tooline = "
                             "J_8.UID) WHERE ((J_7.Tegevus=7)AND(TAB_Tooleping.Allyksus=:P1))AND((TAB_Tooleping.Alates<=:"
                             "TLPerLop)AND((TAB_Tooleping.Kuni IS NULL)OR(TAB_Tooleping.Kuni>=:TLPerAlg))) ORDER BY "
                             "J_8.Perenimi ASC"));
    EXPECT_EQ(ids(found), (std::vector<TBOID>{l1->GetID(), l5->GetID()}));  // once each, by last name
    EXPECT_EQ(f->GetParamCount(), 1);
    EXPECT_EQ(f->GetUserParameters().size(), 1u);
    EXPECT_EQ(f->GetUserParameters().front().ParamName, QStringLiteral("Yksus"));

    // Another month holds only its own dates; unit B through the parameter.
    f->SetUserParameters(yksus(b));
    EXPECT_EQ(ids(f->GetToolepingud(2008, 2)), std::vector<TBOID>{});
    EXPECT_FALSE(f->GetTLQueryList()->GetSQLString().contains(QStringLiteral("2008-01")));
    f->SetUserParameters(yksus(b));
    EXPECT_EQ(ids(f->GetToolepingud(2008, 1)), std::vector<TBOID>{l3->GetID()});

    // The logged-in user's access narrows the loaded contracts.
    f->SetUserParameters(yksus(a));
    Ref<TSystemUser> limited = userWith(lpkList, {b.get()});
    CurrentSysUser = limited.get();
    EXPECT_EQ(ids(f->GetToolepingud(2008, 1)), std::vector<TBOID>{});
}

TEST_F(ViewFilters, ParameterValuesApplyByExactCaptionAndDescribeTheFilter)
{
    Ref<TBOFilter> f = unitAndActivityFilter();
    // A value whose name differs in case is not applied: the stored (empty) unit finds nothing.
    TFilterItemInfoArray wrongCase = yksus(a);
    wrongCase.front().ParamName = QStringLiteral("yksus");
    f->SetUserParameters(wrongCase);
    EXPECT_EQ(ids(f->GetToolepingud(2008, 1)), std::vector<TBOID>{});
    // Numbers restart on every compile.
    EXPECT_TRUE(f->GetTLQueryList()->GetSQLString().contains(QStringLiteral("TAB_Tooleping.Allyksus=:P1")));

    // The parameters hand out the filter's own records; a value written there is found without regard to case.
    TFilterItemInfoArray& params = f->GetUserParameters();
    ASSERT_EQ(params.size(), 1u);
    params.front().Value = Ref<IBOBase>(a);
    EXPECT_EQ(f->GetParamValueAsText(QStringLiteral("YKSUS"), QStringLiteral("-")), a->GetName());
    EXPECT_EQ(f->GetParamValueAsText(QStringLiteral("Projekt"), QStringLiteral("-")), QStringLiteral("-"));

    // Unnamed: its conditions; named: the name with the values given.
    EXPECT_TRUE(f->Description().startsWith(u'(')) << f->Description().toStdString();
    EXPECT_TRUE(f->Description().contains(QStringLiteral(")JA("))) << f->Description().toStdString();
    f->SetName(QStringLiteral("Üksuse vaheajad"));
    f->SetUserParameters(yksus(b));
    EXPECT_EQ(f->Description(), QStringLiteral("Üksuse vaheajad: ") + b->GetName());
    TFilterItemInfoArray two = yksus(b);
    two.push_back(cond(fioTooleping, fipProjekt, foEqual, {}, QStringLiteral("Projekt")));
    f->SetUserParameters(two);
    EXPECT_EQ(f->Description(), QStringLiteral("Üksuse vaheajad: Yksus = %1; Projekt = ?").arg(b->GetName()));
}

TEST_F(ViewFilters, AttributeConditionJoinsByItsListOperation)
{
    const auto sqlOf = [](TQFIOperation listOp, TQFIOperation op) {
        std::vector<TFilterItemInfo> items;
        items.push_back(cond(fioTooleping, fipTLTunnus, op));
        items.push_back(cond(fioTooleping, fipAllyksus, foNotNULL));
        Ref<TBOFilter> f = newBO<TBOFilter>();
        f->SetQuery(WriteFilterTree(flat(listOp, std::move(items))));
        f->GetToolepingud(2008, 1);
        return f->GetTLQueryList()->GetSQLString();
    };
    const QString inAnd = sqlOf(foAND, foNotNULL);
    EXPECT_TRUE(inAnd.contains(QStringLiteral(" JOIN TAB_TLTunnused J_TLT ON(TAB_Tooleping.UID = J_TLT.Tooleping)")))
        << inAnd.toStdString();
    EXPECT_FALSE(inAnd.contains(QStringLiteral("J_TLT.Tunnus"))) << inAnd.toStdString();
    const QString inOr = sqlOf(foOR, foNotNULL);
    EXPECT_TRUE(inOr.contains(QStringLiteral(" LEFT JOIN TAB_TLTunnused Lj_TLT ON")) && inOr.contains(QStringLiteral("Lj_TLT.Tunnus IS NOT NULL")))
        << inOr.toStdString();
    const QString none = sqlOf(foAND, foNULL);
    EXPECT_TRUE(none.contains(QStringLiteral(" LEFT JOIN TAB_TLTunnused Lj_TLT ON"))
                && none.contains(QStringLiteral("Lj_TLT.Tooleping IS NULL")))
        << none.toStdString();
}

TEST_F(ViewFilters, CompileRulesAndErrors)
{
    // No conditions: no month limit, every contract; a month must be set first.
    Ref<TBOFilter> empty = newBO<TBOFilter>();
    empty->SetQuery(WriteFilterTree(TFilterTree{}));
    EXPECT_EQ(messageOf<EBOError>([&] { empty->GetParamCount(); }), QStringLiteral("Algus ja lõppkuupäev peavad olema määratud!"));
    empty->SetQueryDateParam(2008, 1);
    EXPECT_EQ(empty->GetParamCount(), 0);
    EXPECT_GE(empty->GetToolepingud(2008, 1)->GetCount(), 5);
    EXPECT_FALSE(empty->GetTLQueryList()->GetSQLString().contains(QStringLiteral("TLPerAlg")));
    EXPECT_EQ(empty->Description(), QStringLiteral("<tühi filter>"));

    // Two activity conditions under AND share one joined activity row; under OR the joins are left joins.
    const auto sqlOf = [](TQFIOperation op) {
        std::vector<TFilterItemInfo> items;
        items.push_back(cond(fioTegevus, fipTooliik, foEqual, Ref<IBOBase>(OPFService->Get<IBOTooLiik>(7))));
        items.push_back(cond(fioTegevus, fipKestus, foGT, qint32(30)));
        Ref<TBOFilter> f = newBO<TBOFilter>();
        f->SetQuery(WriteFilterTree(flat(op, std::move(items))));
        ResetQueryJoinCounter(0);
        f->GetToolepingud(2008, 1);
        return f->GetTLQueryList()->GetSQLString();
    };
    const QString andSql = sqlOf(foAND);
    EXPECT_FALSE(andSql.contains(QStringLiteral("TLPerAlg"))) << andSql.toStdString();  // no month limit
    EXPECT_TRUE(andSql.contains(QStringLiteral(" JOIN TAB_GrPaevaTood J_1 ON(J_Gr.UID = J_1.Graafik)"))) << andSql.toStdString();
    EXPECT_TRUE(andSql.contains(QStringLiteral("WHERE (J_1.Kestus>30)AND(J_1.Tegevus=7) ORDER"))) << andSql.toStdString();
    EXPECT_EQ(andSql.count(QStringLiteral("TAB_GrPaevaTood")), 1);
    const QString orSql = sqlOf(foOR);
    EXPECT_TRUE(orSql.contains(QStringLiteral(" LEFT JOIN TAB_Graafik Lj_Gr ON"))) << orSql.toStdString();
    EXPECT_TRUE(orSql.contains(QStringLiteral(" LEFT JOIN TAB_GrPaevaTood J_1 ON(Lj_Gr.UID = J_1.Graafik)")))
        << orSql.toStdString();

    // A stream of another version, a property the compiler does not know.
    Ref<TBOFilter> bad = newBO<TBOFilter>();
    QByteArray v2 = WriteFilterTree(TFilterTree{});
    v2[0] = 2;
    bad->SetQuery(v2);
    bad->SetQueryDateParam(2008, 1);
    EXPECT_EQ(messageOf<EAppError>([&] { bad->GetParamCount(); }), QStringLiteral("Tundmatu streami formaat: 2"));
    std::vector<TFilterItemInfo> items;
    items.push_back(cond(fioTooleping, fipKestus, foEqual, qint32(5)));
    bad->SetQuery(WriteFilterTree(flat(foAND, std::move(items))));
    EXPECT_EQ(messageOf<EBOError>([&] { bad->GetParamCount(); }), QStringLiteral("Tundmatu property: fioTooleping.fipKestus"));
}

TEST_F(ViewFilters, ActivitySubConditionValuesAreBoundAndUnitFallsBackToTheContracts)
{
    // Some activity of the month is in unit A, the activity's own unit or else the contract's.
    std::vector<TFilterItemInfo> items;
    items.push_back(onActivities(fioTooleping, fipLeidubToo, cond(fioTegevus, fipAllyksus, foEqual, Ref<IBOBase>(a))));
    Ref<TBOFilter> f = newBO<TBOFilter>();
    f->SetQuery(WriteFilterTree(flat(foAND, std::move(items))));
    Ref<IBOList> found = f->GetToolepingud(2008, 1);
    const QString sql = f->GetTLQueryList()->GetSQLString();
    EXPECT_TRUE(sql.contains(QStringLiteral("AND(COALESCE(Te.Allyksus, TAB_Tooleping.Allyksus) = :S1))")))
        << sql.toStdString();
    EXPECT_EQ(ids(found), (std::vector<TBOID>{l1->GetID(), l2->GetID(), l5->GetID()}));

    // No item of the month with activity 7 (fipKoikTood): unit A's contracts without one.
    std::vector<TFilterItemInfo> none;
    none.push_back(cond(fioTooleping, fipAllyksus, foEqual, Ref<IBOBase>(a)));
    none.push_back(onActivities(fioTooleping, fipKoikTood,
                                cond(fioTegevus, fipTooliik, foEqual, Ref<IBOBase>(OPFService->Get<IBOTooLiik>(7)))));
    f->SetQuery(WriteFilterTree(flat(foAND, std::move(none))));
    const std::vector<TBOID> got = ids(f->GetToolepingud(2008, 1));
    EXPECT_NE(std::find(got.begin(), got.end(), l2->GetID()), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), l4->GetID()), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), l1->GetID()), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), l3->GetID()), got.end());
}

TEST_F(ViewFilters, SavedFiltersOfAUserCommonAndOwn)
{
    Ref<ISystemUser> owner = OPFService->CreateNew<ISystemUser>();
    owner->SetUserName(QStringLiteral("FILTRIOMANIK"));
    owner->SetPassWord(QStringLiteral("x"));
    owner->SetRoll(OPFService->Get<ISystemRole>(3));
    owner->SetLPKAllyksused(lpkAll);
    owner->Save();
    const auto save = [](const QString& name, qint32 kasutaja) {
        Ref<IBOFilter> f = OPFService->CreateNew<IBOFilter>();
        f->SetName(name);
        f->SetKasutajaID(kasutaja);
        f->SetQuery(unitIs(a));
        f->Save();
        return f->GetID();
    };
    const TBOID common = save(QStringLiteral("Kõigi filter"), 0);
    const TBOID own = save(QStringLiteral("Minu filter"), owner->GetID());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(Kasutaja, -1) FROM TAB_Filter WHERE UID = %1").arg(common)), "-1");

    Ref<IBOList> both = owner->GetFiltrid(true, true);
    std::vector<TBOID> got = ids(both);
    EXPECT_NE(std::find(got.begin(), got.end(), common), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), own), got.end());
    EXPECT_EQ(ids(owner->GetFiltrid(false, true)), std::vector<TBOID>{own});
    EXPECT_FALSE(owner->GetFiltrid(false, false));

    Ref<IBOFilter> read = OPFService->Get<IBOFilter>(own);
    EXPECT_EQ(read->GetQuery(), unitIs(a));
    EXPECT_EQ(read->GetKasutajaID(), owner->GetID());

    Ref<TSystemUser> seitse = newBO<TSystemUser>();
    seitse->SetIDState(7, boData);
    EXPECT_EQ(dynamic_cast<IPersistentBOList*>(seitse->GetFiltrid(true, true).get())->GetFilter(),
              QStringLiteral("(Kasutaja IS NULL)OR(Kasutaja=7)"));
    EXPECT_EQ(dynamic_cast<IPersistentBOList*>(seitse->GetFiltrid(false, true).get())->GetFilter(),
              QStringLiteral("(Kasutaja=7)"));
}

TEST_F(ViewFilters, ASavedFilterNotReadYetCompilesAndLoads)
{
    // Stored with a parameter: the unit is Yksus, unit A unless the caller says otherwise.
    const auto save = [](const QString& name) {
        std::vector<TFilterItemInfo> items;
        items.push_back(cond(fioTooleping, fipAllyksus, foEqual, Ref<IBOBase>(a), QStringLiteral("Yksus")));
        Ref<IBOFilter> f = OPFService->CreateNew<IBOFilter>();
        f->SetName(name);
        f->SetQuery(WriteFilterTree(flat(foAND, std::move(items))));
        f->Save();
        return f->GetID();
    };
    const TBOID id = save(QStringLiteral("Lugemata filter"));
    const std::vector<TBOID> unitA{l1->GetID(), l2->GetID(), l4->GetID(), l5->GetID()};

    // The ways a window meets a filter whose row has not been read: by ID, after a refresh of one it had read,
    // and as an item of the user's list in a fresh session (a list of IDs only).
    const struct {
        const char* how;
        std::function<Ref<IBOFilter>()> get;
    } ways[] = {
        {"by ID", [&] { return OPFService->Get<IBOFilter>(id); }},
        {"after a refresh",
         [&] {
             Ref<IBOFilter> f = OPFService->Get<IBOFilter>(id);
             f->GetQuery();
             f->Refresh();
             return f;
         }},
        {"from the user's list",
         [&] {
             dataManager().RefreshBOCache(IBOFilter::iid());
             Ref<TSystemUser> u = newBO<TSystemUser>();
             u->SetIDState(7, boData);
             const Ref<IBOList> list = u->GetFiltrid(true, true);
             for (int i = 0; i < list->GetCount(); ++i)
                 if (list->GetItem(i)->GetID() == id)
                     return list->itemAs<IBOFilter>(i);
             return Ref<IBOFilter>();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        Ref<IBOFilter> f = way.get();
        ASSERT_TRUE(f);
        EXPECT_EQ(ids(f->GetToolepingud(2008, 1)), unitA);

        f = way.get();
        EXPECT_EQ(f->GetVahetusedKasutusel(2008, 1)->GetCount(), 3);  // shifts 3, 1 and 2 of unit A's January

        f = way.get();
        f->SetQueryDateParam(2008, 1);
        EXPECT_EQ(f->GetParamCount(), 1);

        f = way.get();
        f->SetQueryDateParam(2008, 1);
        ASSERT_EQ(f->GetUserParameters().size(), 1u);
        EXPECT_EQ(f->GetUserParameters().front().ParamName, QStringLiteral("Yksus"));
    }
}

TEST_F(ViewFilters, ATextLongerThanItsColumnMatchesNothingAsItsLiteralDoes)
{
    Ref<IBOTooleping> ukseKaardiga = OPFService->Get<IBOTooleping>(l1->GetID());
    ukseKaardiga->SetParool(QStringLiteral("KAART-V1"));
    ukseKaardiga->Save();
    // The personal code is 20 characters, the door card 40; a parameter takes the column's type.
    const struct {
        const char* what;
        TFilterItemObj obj;
        TQFIProperty prop;
        QString stored, tooLong;
    } cases[] = {
        {"personal code", fioTooline, fipIsikukood, QStringLiteral("4V1"), QString(25, u'4')},
        {"door card", fioTooleping, fipUkseKaart, QStringLiteral("KAART-V1"), QStringLiteral("KAART-V1") + QString(40, u'X')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& param : {QStringLiteral("Kood"), QString()}) {
            SCOPED_TRACE(param.isEmpty() ? "literal" : "parameter");
            const auto found = [&](TQFIOperation op, const QString& value) {
                std::vector<TFilterItemInfo> items;
                items.push_back(cond(c.obj, c.prop, op, value, param));
                Ref<TBOFilter> f = newBO<TBOFilter>();
                f->SetQuery(WriteFilterTree(flat(foAND, std::move(items))));
                return ids(f->GetToolepingud(2008, 1));
            };
            EXPECT_EQ(found(foEqual, c.stored), std::vector<TBOID>{l1->GetID()});
            EXPECT_EQ(found(foEqual, c.tooLong), std::vector<TBOID>{});
            EXPECT_EQ(found(foStarting, c.tooLong), std::vector<TBOID>{});
            // Not equal to the long text: every contract that has a value, the stored one among them.
            const std::vector<TBOID> muud = found(foNotEq, c.tooLong);
            EXPECT_NE(std::find(muud.begin(), muud.end(), l1->GetID()), muud.end());
        }
    }
    // Trailing blanks fit: the engine drops them.
    std::vector<TFilterItemInfo> items;
    items.push_back(cond(fioTooline, fipIsikukood, foEqual, QStringLiteral("4V1") + QString(30, u' '), QStringLiteral("Kood")));
    Ref<TBOFilter> f = newBO<TBOFilter>();
    f->SetQuery(WriteFilterTree(flat(foAND, std::move(items))));
    EXPECT_EQ(ids(f->GetToolepingud(2008, 1)), std::vector<TBOID>{l1->GetID()});
    EXPECT_TRUE(f->GetTLQueryList()->GetSQLString().contains(QStringLiteral(":P1")));
}

TEST_F(ViewFilters, ACorruptStreamIsRefusedWholeAsTheOtherEvaluatorsRefuseIt)
{
    const QByteArray good = unitIs(a);
    const auto withByte = [&](int at, char value) {
        QByteArray s = good;
        s[at] = value;
        return s;
    };
    struct Case {
        const char* what;
        QByteArray stream;
        QString message;
        QString prefix = QStringLiteral("Filtri stream on vigane: ");
    };
    const std::vector<Case> cases{
        {"bytes after the end", good + QByteArray(1, '\0'), QStringLiteral("pärast filtri lõppu on veel 1 baiti.")},
        {"list operation out of range", withByte(8, char(200)), QStringLiteral("Operatsioon pead olema OR või AND!"), QString()},
        {"more conditions than bytes", withByte(4, char(100)), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TBOFilter> f = newBO<TBOFilter>();
        f->SetQuery(c.stream);
        f->SetQueryDateParam(2008, 1);
        const QString message = messageOf<EFilterStreamError>([&] { f->GetParamCount(); });
        EXPECT_TRUE(message.startsWith(c.prefix)) << message.toStdString();
        EXPECT_TRUE(message.endsWith(c.message)) << message.toStdString();
        EXPECT_EQ(messageOf<EFilterStreamError>([&] { f->Description(); }), message);
    }
}

}  // namespace
