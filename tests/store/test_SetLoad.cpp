// Set loads through the program's own mappers: how many statements a list, a child list and a prefetch
// cost, counted through the mappers' statement trace, must not follow the number of objects.

#include "domain/BOAnalyytika.h"
#include "domain/BORegistrid.h"
#include "opf/BOCache.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/cQFilter.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "schedule/BOGraafikuItm.h"
#include "store/FBBOManagerWEXGraafik.h"
#include "store/FBBOManagerWEXRegister.h"
#include "store/FBBOManagerWEXSysteem.h"
#include "store/WEXDataManager.h"
#include "support/TestDatabase.h"
#include "support/TracedDataManager.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using wextest::TTracedDataManager;
QStringList& traced = wextest::tracedStatements();  // every statement the program's mappers ran, in order

constexpr int Titles = 1600;  // more than one "UID IN" batch
constexpr int Codes = 1000;
constexpr TBOID SmallGroup = 1, LargeGroup = 2;  // 10 and 1000 codes

QString titleName(int id)
{
    return QStringLiteral("Amet %1").arg(id, 4, 10, QChar(u'0'));
}

}  // namespace

class SetLoadTest : public wextest::DbTest {
public:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        {
            fb::Transaction tr(db());
            fb::Statement title(tr, QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (:UID, :Nimi)"));
            for (int id = 1; id <= Titles; ++id) {
                title.setInt(QStringLiteral("UID"), id);
                title.setString(QStringLiteral("Nimi"), titleName(id));
                title.execute();
            }
            fb::Statement code(tr, QStringLiteral("INSERT INTO TAB_Analkood (UID, Nimi) VALUES (:UID, :Nimi)"));
            for (int id = 1; id <= Codes; ++id) {
                code.setInt(QStringLiteral("UID"), id);
                code.setString(QStringLiteral("Nimi"), QStringLiteral("Kood %1").arg(id));
                code.execute();
            }
            fb::Statement group(tr, QStringLiteral("INSERT INTO TAB_AnalGrupp (UID, Nimi) VALUES (:UID, :Nimi)"));
            fb::Statement item(tr, QStringLiteral("INSERT INTO TAB_AnalGrItem (UID, Grupp, Kood) VALUES (:UID, :Grupp, :Kood)"));
            int itemId = 0;
            for (const auto& [g, count] : {std::pair{SmallGroup, 10}, std::pair{LargeGroup, Codes}}) {
                group.setInt(QStringLiteral("UID"), g);
                group.setString(QStringLiteral("Nimi"), QStringLiteral("Grupp %1").arg(g));
                group.execute();
                for (int k = 1; k <= count; ++k) {
                    item.setInt(QStringLiteral("UID"), ++itemId);
                    item.setInt(QStringLiteral("Grupp"), g);
                    item.setInt(QStringLiteral("Kood"), k);
                    item.execute();
                }
            }
            tr.commit();
        }
        auto* connection = new TOPFFireBirdDBConnection(database().path());
        s_dm = TBaseDataManager::create<TTracedDataManager>(connection);
        if (!s_dm->Login(QStringLiteral("SYSDBA"), QString(), QString()))
            throw std::runtime_error("login to the test database failed");
        OPFService = s_dm.get();
    }
    static void TearDownTestSuite()
    {
        OPFService.reset();
        s_dm->clearCaches();
        s_dm.reset();
        DbTest::TearDownTestSuite();
    }

protected:
    // Every object is new to the program again, as at a first use; the trace starts empty.
    void SetUp() override
    {
        for (const QUuid& type : {IBOAmet::iid(), IBOAnalGrupp::iid(), IBOAnalGruppListItm::iid(), IBOAnalyytikakood::iid()})
            s_dm->GetBOOPFInfo(type)->cache = std::make_unique<TRBTBOCache>();
        traced.clear();
    }

    // Job titles 1..count through a query list without the lazy flag, every name read.
    static QStringList titlesUpTo(int count)
    {
        auto list = makeRef<TQueryBOList>(IBOAmet::iid(), false);
        list->GetFilter()->_Term(IBOAmet::iid(), QStringLiteral("ID"), count, ftoLTEq, QStringLiteral("Kuni"));
        list->AddOrderBy(IBOAmet::iid(), QStringLiteral("ID"));
        list->Load(false);
        QStringList names;
        for (int i = 0; i < list->GetCount(); ++i) {
            EXPECT_NE(list->GetItem(i)->GetState(), boID);  // filled, not a reference
            names << list->itemAs<IBOAmet>(i)->GetName();
        }
        return names;
    }

    // The group's codes by name, through its child list.
    static QStringList codesOf(TBOID group)
    {
        const Ref<IBOAnalGrupp> grupp = OPFService->Get<IBOAnalGrupp>(group);
        const Ref<IAnalyytikaList> koodid = grupp->GetAnalyytikad();
        QStringList names;
        for (int i = 0; i < koodid->GetCount(); ++i)
            names << koodid->GetKoodid(i)->GetName();
        return names;
    }

    static Ref<TTracedDataManager> s_dm;
};

Ref<TTracedDataManager> SetLoadTest::s_dm;

TEST_F(SetLoadTest, AQueryListWithoutTheLazyFlagCostsOneStatementWhateverItsSize)
{
    const QStringList ten = titlesUpTo(10);
    const QStringList tenStatements = traced;
    SetUp();
    const QStringList thousand = titlesUpTo(1000);

    ASSERT_EQ(ten.size(), 10);
    EXPECT_EQ(ten.first(), titleName(1));
    ASSERT_EQ(thousand.size(), 1000);
    EXPECT_EQ(thousand.last(), titleName(1000));
    EXPECT_EQ(traced.size(), tenStatements.size());
    // The compiled key statement with the type's columns added, the same joins, condition and order.
    EXPECT_EQ(traced, QStringList{"SELECT TAB_Amet.UID, TAB_Amet.Nimi, TAB_Amet.ExtID, TAB_Amet.RDB$RECORD_VERSION FROM "
                                  "TAB_Amet WHERE TAB_Amet.UID<=:Kuni ORDER BY TAB_Amet.UID ASC"});
}

TEST_F(SetLoadTest, AQueryListKeepsLoadedAndChangedObjectsAsTheyAre)
{
    const Ref<IBOAmet> changed = OPFService->Get<IBOAmet>(2);
    ASSERT_EQ(changed->GetName(), titleName(2));
    changed->SetName(QStringLiteral("Pooleli"));
    const Ref<IBOAmet> loaded = OPFService->Get<IBOAmet>(3);
    ASSERT_EQ(loaded->GetName(), titleName(3));
    // Changed in the database meanwhile: the cached, loaded object is not read again.
    {
        fb::Transaction tr(db());
        fb::Statement(tr, QStringLiteral("UPDATE TAB_Amet SET Nimi = 'Muudetud' WHERE UID = 3")).execute();
        tr.commit();
    }
    const QStringList names = titlesUpTo(4);
    {
        fb::Transaction tr(db());
        fb::Statement(tr, QStringLiteral("UPDATE TAB_Amet SET Nimi = '%1' WHERE UID = 3").arg(titleName(3))).execute();
        tr.commit();
    }
    EXPECT_EQ(names, (QStringList{titleName(1), "Pooleli", titleName(3), titleName(4)}));
    EXPECT_EQ(changed->GetState(), boChanged);
    EXPECT_EQ(loaded->GetState(), boData);
    EXPECT_EQ(OPFService->Get<IBOAmet>(4)->GetState(), boData);
    changed->Refresh();
}

TEST_F(SetLoadTest, TheKeyOfAnotherTypeJoinsTheListedTypesTable)
{
    // Job titles named by analytics codes' IDs: the key is a column of another type's table.
    auto list = makeRef<TQueryBOList>(IBOAmet::iid(), false, QStringLiteral("ID"), IBOAnalyytikakood::iid());
    list->GetFilter()->_Term(IBOAnalyytikakood::iid(), QStringLiteral("Name"), QStringLiteral("Kood 7"));
    list->Load(true);
    EXPECT_EQ(traced, QStringList{"SELECT DISTINCT TAB_Analkood.UID, bot.Nimi, bot.ExtID, bot.RDB$RECORD_VERSION FROM "
                                  "TAB_Analkood JOIN TAB_Amet bot ON(bot.UID = TAB_Analkood.UID) WHERE "
                                  "TAB_Analkood.Nimi='Kood 7'"});
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->itemAs<IBOAmet>(0)->GetName(), titleName(7));
    EXPECT_EQ(traced.size(), 1);
}

TEST_F(SetLoadTest, AChildListCostsTheSameStatementsForTenCodesAsForAThousand)
{
    const QStringList small = codesOf(SmallGroup);
    const qsizetype smallStatements = traced.size();
    SetUp();
    const QStringList large = codesOf(LargeGroup);

    ASSERT_EQ(small.size(), 10);
    ASSERT_EQ(large.size(), Codes);
    EXPECT_EQ(large.last(), QStringLiteral("Kood %1").arg(Codes));
    EXPECT_EQ(traced.size(), smallStatements);
    // The group, the links' IDs, the links joined to their IDs, their codes.
    EXPECT_EQ(traced.size(), 4) << traced.join(u'\n').toStdString();
}

TEST_F(SetLoadTest, PrefetchFillsALazyListFromItsOwnStatementWhateverItsSize)
{
    std::map<int, QStringList> statements;
    for (const int count : {10, 1000, Titles}) {
        SetUp();
        auto list = makeRef<TBaseBOList>(IBOAmet::iid(), true);
        list->Load(QStringLiteral("UID <= %1").arg(count), QStringLiteral("UID"));
        ASSERT_EQ(list->GetCount(), count);
        EXPECT_EQ(list->GetItem(0)->GetState(), boID);  // the lazy list keeps its shape
        OPFService->PrefetchList(list.get());
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(list->GetItem(i)->GetState(), boData);
            ASSERT_EQ(list->itemAs<IBOAmet>(i)->GetName(), titleName(i + 1));
        }
        statements[count] = traced;
    }
    EXPECT_EQ(statements[10], (QStringList{"SELECT UID FROM TAB_Amet WHERE UID <= 10 ORDER BY UID",
                                           "SELECT UID,Nimi,ExtID,RDB$RECORD_VERSION FROM TAB_Amet WHERE UID <= 10"}));
    EXPECT_EQ(statements[1000].size(), 2);
    EXPECT_EQ(statements[Titles].size(), 2);
}

TEST_F(SetLoadTest, PrefetchOfALazyQueryListRunsItsStatementWithTheColumns)
{
    std::map<int, qsizetype> statements;
    for (const int count : {10, 1000}) {
        SetUp();
        auto list = makeRef<TQueryBOList>(IBOAmet::iid(), true);
        list->GetFilter()->_Term(IBOAmet::iid(), QStringLiteral("ID"), count, ftoLTEq, QStringLiteral("Kuni"));
        list->AddOrderBy(IBOAmet::iid(), QStringLiteral("Name"), false);
        list->Load(false);
        ASSERT_EQ(list->GetItem(0)->GetState(), boID);
        OPFService->PrefetchList(list.get());
        EXPECT_EQ(list->GetItem(0)->GetState(), boData);
        EXPECT_EQ(list->itemAs<IBOAmet>(0)->GetName(), titleName(count));  // by name, descending
        statements[count] = traced.size();
    }
    // The items are filled by ID: the copy needs no order.
    EXPECT_EQ(traced.last(), "SELECT TAB_Amet.UID, TAB_Amet.Nimi, TAB_Amet.ExtID, TAB_Amet.RDB$RECORD_VERSION FROM TAB_Amet "
                             "WHERE TAB_Amet.UID<=:Kuni");
    EXPECT_EQ(statements[10], 2);
    EXPECT_EQ(statements[1000], 2);
}

// A set load's statement: its table joined to its IDs, given as the statement's one parameter.
const QString TitlesOfSet = QStringLiteral("SELECT TAB_Amet.UID,Nimi,ExtID,TAB_Amet.RDB$RECORD_VERSION FROM IDHulgast(:IDs) S "
                                           "JOIN TAB_Amet ON TAB_Amet.UID = S.SetID");

TEST_F(SetLoadTest, PrefetchReadsWhatTheListsStatementNoLongerFindsByID)
{
    auto list = makeRef<TBaseBOList>(IBOAmet::iid(), true);
    list->Load(QStringLiteral("UID <= 3"), QString());
    list->Add(OPFService->GetBO(IBOAmet::iid(), 20));  // added by hand
    traced.clear();
    OPFService->PrefetchList(list.get());
    EXPECT_EQ(traced, (QStringList{"SELECT UID,Nimi,ExtID,RDB$RECORD_VERSION FROM TAB_Amet WHERE UID <= 3", TitlesOfSet}));
    EXPECT_EQ(list->itemAs<IBOAmet>(3)->GetName(), titleName(20));

    // A list made by hand has no statement of its own: by its IDs as a set.
    auto byHand = makeRef<TBaseBOList>(IBOAmet::iid(), true);
    for (int id = 1; id <= Titles; ++id)
        byHand->Add(OPFService->GetBO(IBOAmet::iid(), id));
    traced.clear();
    OPFService->PrefetchList(byHand.get());
    EXPECT_EQ(traced, (QStringList{TitlesOfSet}));
    EXPECT_EQ(byHand->itemAs<IBOAmet>(Titles - 1)->GetName(), titleName(Titles));
    // Nothing left to read: no statement.
    OPFService->PrefetchList(byHand.get());
    EXPECT_EQ(traced.size(), 1);
}

TEST_F(SetLoadTest, ASetOfScatteredIDsCostsTheSameStatementsAsTwoIDsAndOnlyItsRowsAreTaken)
{
    // Every other title: as many runs as IDs, which as terms of an IN list or ranges the engine would test
    // on every row it reads.
    TBOIDArray ids;
    for (TBOID id = 2; id <= Titles; id += 2)
        ids.push_back(id);
    traced.clear();
    OPFService->PrefetchIDs(IBOAmet::iid(), ids);
    EXPECT_EQ(traced, (QStringList{TitlesOfSet}));
    EXPECT_EQ(OPFService->Get<IBOAmet>(Titles)->GetState(), boData);
    EXPECT_EQ(OPFService->Get<IBOAmet>(Titles)->GetName(), titleName(Titles));
    EXPECT_EQ(OPFService->Get<IBOAmet>(Titles - 1)->GetState(), boID);

    traced.clear();
    OPFService->PrefetchIDs(IBOAmet::iid(), {1, 801});
    EXPECT_EQ(traced, (QStringList{TitlesOfSet}));
    EXPECT_EQ(OPFService->Get<IBOAmet>(801)->GetState(), boData);
    EXPECT_EQ(OPFService->Get<IBOAmet>(803)->GetState(), boID);
}

TEST_F(SetLoadTest, PrefetchReadsOnlyReferencesAndAMissingRowStaysAReference)
{
    const Ref<IBOAmet> loaded = OPFService->Get<IBOAmet>(5);
    ASSERT_EQ(loaded->GetName(), titleName(5));
    const Ref<IBOAmet> changed = OPFService->Get<IBOAmet>(6);
    ASSERT_EQ(changed->GetName(), titleName(6));
    changed->SetName(QStringLiteral("Pooleli"));
    traced.clear();

    OPFService->PrefetchIDs(IBOAmet::iid(), {5, 6, 7, 7, 999999, 0});
    EXPECT_EQ(traced, (QStringList{TitlesOfSet}));
    EXPECT_EQ(OPFService->Get<IBOAmet>(7)->GetState(), boData);
    EXPECT_EQ(changed->GetName(), "Pooleli");
    const Ref<IBOAmet> missing = OPFService->Get<IBOAmet>(999999);
    EXPECT_EQ(missing->GetState(), boID);
    EXPECT_THROW(missing->GetName(), EBOMngrError);
    changed->Refresh();
}

TEST_F(SetLoadTest, AFullListOfGroupsReadsTheLinksOfAllItsGroupsInOneStatement)
{
    const Ref<IBOAnalGrupp> opened = OPFService->Get<IBOAnalGrupp>(SmallGroup);
    const Ref<IAnalyytikaList> openedList = opened->GetAnalyytikad();
    traced.clear();

    auto groups = makeRef<TBaseBOList>(IBOAnalGrupp::iid(), false);
    groups->Load(QString(), QStringLiteral("UID"));
    ASSERT_EQ(groups->GetCount(), 2);
    const Ref<IAnalyytikaList> large = groups->itemAs<IBOAnalGrupp>(1)->GetAnalyytikad();
    QStringList names;
    for (int i = 0; i < large->GetCount(); ++i)
        names << large->GetKoodid(i)->GetName();
    // The groups, the links of the one without a list yet read under the list's own condition, their codes
    // (the small group's codes 1..10 are loaded already) by their IDs joined; nothing more for reading them.
    ASSERT_EQ(traced.size(), 3) << traced.join(u'\n').toStdString();
    EXPECT_EQ(traced[1], "SELECT L.UID,L.Kood,L.Grupp FROM (SELECT DISTINCT UID AS Grupp FROM TAB_AnalGrupp) S JOIN TAB_AnalGrItem L "
                         "ON L.Grupp = S.Grupp");
    EXPECT_EQ(traced[2], "SELECT TAB_Analkood.UID,Nimi,ExtID,TAB_Analkood.RDB$RECORD_VERSION FROM IDHulgast(:IDs) S "
                         "JOIN TAB_Analkood ON TAB_Analkood.UID = S.SetID");
    EXPECT_EQ(names, codesOf(LargeGroup));
    EXPECT_EQ(large->GetItem(0)->GetState(), boData);
    EXPECT_EQ(groups->itemAs<IBOAnalGrupp>(0)->GetAnalyytikad().get(), openedList.get());  // kept as it was
    EXPECT_EQ(traced.size(), 3);

    // The list refreshes from its own group's rows, as one it loaded itself.
    ASSERT_TRUE(supports<IBOList>(large.get())->Refresh());
    EXPECT_EQ(traced.last(), "SELECT UID FROM TAB_AnalGrItem WHERE Grupp = 2");
    EXPECT_EQ(large->GetCount(), Codes);
}

TEST_F(SetLoadTest, AGroupFromAFullListValidatesOnlyOnceItsListIsOpened)
{
    auto groups = makeRef<TBaseBOList>(IBOAnalGrupp::iid(), false);
    groups->Load(QString(), QStringLiteral("UID"));
    ASSERT_EQ(groups->GetCount(), 2);
    EXPECT_EQ(wextest::validationMessages(groups->GetItem(0)), QStringList{"\"Analyytikad\" ei tohi olla väärtustamata"});
    groups->itemAs<IBOAnalGrupp>(0)->GetAnalyytikad();
    EXPECT_EQ(wextest::validationMessages(groups->GetItem(0)), QStringList{});
}

TEST_F(SetLoadTest, AMonthOfItemsWithTheirActivitiesCostsTheSameStatementsWhateverItsSize)
{
    // Items and activities new to the program again; shift and activity types stay known.
    auto monthOf = [](TBOID leping) {
        for (const QUuid& type : {IBOGraafikuItm::iid(), IBOTegevus::iid()})
            s_dm->GetBOOPFInfo(type)->cache = std::make_unique<TRBTBOCache>();
        traced.clear();
        const Ref<TExQueryBOList> list =
            makeRef<TExQueryBOList>(IBOGraafikuItm::iid(), QStringLiteral("VIEW_Graafik_Calc"), QStringLiteral("UID"));
        list->Load(QStringLiteral("(Tooleping = %1)AND(Kuupaev BETWEEN '2011-01-01' AND '2011-01-31')").arg(leping),
                   QStringLiteral("UID"), true);
        QStringList read;
        for (int i = 0; i < list->GetCount(); ++i) {
            const Ref<ITegevusteList> tood = list->itemAs<IBOGraafikuItm>(i)->GetTegevused();
            for (int k = 0; k < tood->GetCount(); ++k)
                read << QStringLiteral("%1:%2").arg(tood->GetTegevus(k)->GetAlgIntervall()).arg(tood->GetTegevus(k)->GetTooliik()->GetName());
        }
        return std::pair{list->GetCount(), read};
    };
    // Contract k with items on the days of January 2011, each with two activities except every tenth.
    auto scheduleOf = [](TBOID leping, int items) {
        fb::Transaction tr(db());
        fb::Statement(tr, QStringLiteral("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (%1, 'Eha', 'Graafik %1')").arg(leping))
            .execute();
        fb::Statement(tr, QStringLiteral("INSERT INTO TAB_Tooleping (UID, Tooline, Koormus, NormPH, Alates) "
                                         "VALUES (%1, %1, 1, 480, '2011-01-01')").arg(leping))
            .execute();
        fb::Statement item(tr, QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) "
                                              "VALUES (:UID, :Kuupaev, 11, %1)").arg(leping));
        fb::Statement too(tr, QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik) "
                                             "VALUES (:UID, :AlgMin, 60, :Tegevus, :Graafik)"));
        for (int i = 0; i < items; ++i) {
            const TBOID id = leping * 10000 + i;
            item.setInt(QStringLiteral("UID"), id);
            item.setDateTime(QStringLiteral("Kuupaev"), encodeDate(2011, 1, 1 + i % 31));
            item.execute();
            for (int k = 0; i % 10 != 0 && k < 2; ++k) {
                too.setInt(QStringLiteral("UID"), id * 2 + k);
                too.setInt(QStringLiteral("AlgMin"), 120 - k * 60);
                too.setInt(QStringLiteral("Tegevus"), k == 0 ? 8 : 4);
                too.setInt(QStringLiteral("Graafik"), id);
                too.execute();
            }
        }
        tr.commit();
    };
    scheduleOf(1, 10);
    scheduleOf(2, 300);
    monthOf(1);
    const auto [small, smallRead] = monthOf(1);
    const QStringList smallStatements = traced;
    const auto [large, largeRead] = monthOf(2);
    EXPECT_EQ(small, 10);
    EXPECT_EQ(large, 300);
    // Each item's activities in their order: by start.
    EXPECT_EQ(smallRead.mid(0, 2), (QStringList{QStringLiteral("60:Tööluus"), QStringLiteral("120:Töö")}));
    EXPECT_EQ(largeRead.size(), 2 * 270);
    // The items, their activities with their columns and the activities' analytics links, each joined to
    // the IDs of their owners.
    EXPECT_EQ(smallStatements.size(), 3) << smallStatements.join(u'\n').toStdString();
    EXPECT_EQ(traced.size(), smallStatements.size()) << traced.join(u'\n').toStdString();
}
