// The schedule views of the database: one row per activity, the item moments the SQL filters use agreeing
// with the moments computed in memory (across midnight and month ends), the distinct item list load, the
// activity, analytics and shift views, and what the viewer role may read.

#include "opf/DateFormat.h"
#include "opf/cBOList.h"
#include "schedule/BOTLKuuPlaan.h"
#include "schedule/ItemFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace wextest;

namespace {

// The tables of one kind of items: the items, their activities, the activity summary and the item view.
struct Kokkuvotted {
    // The four names are spliced into the SQL as bare identifiers, so they must be fixed names
    // from the code. Rows of this table are deleted by UID.
    const char* items;
    // Holds one row per activity with UID, AlgMin, Kestus, Tegevus and Graafik, where Graafik is
    // the UID of the owning item. The test inserts into exactly these columns, so both kinds of
    // items need them.
    const char* tood;
    // Looked up by Graafik, the item's UID, not by a UID of its own.
    const char* kokku;
    // Looked up by UID, the item's. It may repeat the item's Tegevusi on several rows, so it is
    // read with DISTINCT.
    const char* vaade;
};

// Each test creates its own person under a distinct name (V1 to V6, or M and the case name) and
// filters its queries by that person's contract or employee, or by item ID. Keep the names
// distinct when adding a test, so that the counts and exact row lists are not mixed with other
// items.
class ScheduleViews : public ItemDb {
protected:
    // Items a and b start without activities; lisaEnne gives a a before-shift activity of 60 minutes at -60.
    // Then activities are written past the program, and the stored summary of each item must follow them.
    static void kokkuvoteJargib(const Kokkuvotted& t, TBOID a, TBOID b, const std::function<void()>& lisaEnne);

    // Cuts to the minute and gives 16 characters, such as 2010-02-01 04:00. sqlHetk must yield the
    // same shape, because the two are compared as text; the same form also serves as a timestamp
    // literal in the month filter.
    static QString hetk(TDateTime t) { return formatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), t); }
    // The cast text goes on with seconds and fractions; the first 16 characters end at the minutes
    // and so match hetk.
    static QString sqlHetk(const QString& column) { return QStringLiteral("SUBSTRING(CAST(%1 AS VARCHAR(30)) FROM 1 FOR 16)").arg(column); }

    // The condition in more is appended straight after the closing parenthesis, so it must be
    // empty or begin with AND. The items come back ordered by date.
    static Ref<IBOList> itemsOf(TBOID leping, const QString& more = {})
    {
        const Ref<TExQueryBOList> list =
            makeRef<TExQueryBOList>(IBOGraafikuItm::iid(), QStringLiteral("VIEW_Graafik_Calc"), QStringLiteral("UID"));
        list->Load(QStringLiteral("(Tooleping = %1)").arg(leping) + more, QStringLiteral("Kuupaev"), true);
        // The Ref returned is built from a raw pointer while the local list still holds the
        // object, so the object outlives this function.
        return Ref<IBOList>(static_cast<IEditableBOList*>(list.get()));
    }
};

TEST_F(ScheduleViews, OneRowPerActivityAndItemsReadDistinct)
{
    // Shifts are given as start minute and length: 480, 480 is 08:00 to 16:00. Activities are
    // given as an offset from the shift start and a length, so 60, 30 on this shift is 09:00 to
    // 09:30.
    const Ref<IBOTooleping> l = isik(QStringLiteral("V1"));
    const Ref<IBOGraafikuItm> kahega = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 7, 1));
    tegevus(kahega, tlkTooluus, 0, 30);
    tegevus(kahega, tlkTooseisak, 60, 30);
    kahega->Save();
    const Ref<IBOGraafikuItm> ilma = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 7, 2));
    ilma->Save();
    // An item without activities must still give a row, with nulls in the activity columns. In SQL
    // a null operand makes the whole concatenation null, hence the COALESCE on both; Tegevusi is 0
    // there and needs none.
    EXPECT_EQ(rows(QStringLiteral("SELECT UID || ':' || Tegevusi || ':' || COALESCE(Tooliik, 0) || ':' || COALESCE(NegTH, '-') "
                                  "FROM VIEW_Graafik_Calc WHERE Tooleping=%1 ORDER BY Kuupaev, Tooliik").arg(l->GetID())),
              (QStringList{QStringLiteral("%1:2:4:T").arg(kahega->GetID()), QStringLiteral("%1:2:5:T").arg(kahega->GetID()),
                           QStringLiteral("%1:0:0:-").arg(ilma->GetID())}));
    // The item view beneath it: one row an item, with the moments the activity rows repeat.
    EXPECT_EQ(rows(QStringLiteral("SELECT I.UID || ':' || I.Tegevusi || ':' || COUNT(*) FROM VIEW_GrItm_Calc I "
                                  "JOIN VIEW_Graafik_Calc A ON A.UID = I.UID AND A.GrItmAlg = I.GrItmAlg AND A.GrItmLop = I.GrItmLop "
                                  "AND A.AlgHetk = I.AlgHetk AND A.LopHetk = I.LopHetk "
                                  "WHERE I.Tooleping=%1 GROUP BY I.UID, I.Tegevusi, I.Kuupaev ORDER BY I.Kuupaev").arg(l->GetID())),
              (QStringList{QStringLiteral("%1:2:2").arg(kahega->GetID()), QStringLiteral("%1:0:1").arg(ilma->GetID())}));

    // The view has three rows for this contract, two of them for the first item, but the list must
    // hold each item once, with all of its activities.
    const Ref<IBOList> items = itemsOf(l->GetID());
    ASSERT_EQ(items->GetCount(), 2);
    EXPECT_EQ(items->GetItem(0)->GetID(), kahega->GetID());
    EXPECT_EQ(supports<IBOGraafikuItm>(items->GetItem(0))->GetTegevused()->GetCount(), 2);
    EXPECT_EQ(supports<IBOGraafikuItm>(items->GetItem(1))->GetTegevused()->GetCount(), 0);
}

TEST_F(ScheduleViews, ActivitySavedOnItsOwnAndItemsThroughAJoin)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("V4"));
    const Ref<IBOAnalyytikakood> k = kood(QStringLiteral("V4"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 7, 8));
    i->Save();
    const Ref<IBOGraafikuItm> loetud = OPFService->Get<IBOGraafikuItm>(i->GetID());
    const Ref<IBOTegevus> t = tegevus(loetud, tlkTooluus, 60, 30);
    t->GetAnalyytika()->LisaKood(k);
    // Only the activity is saved, not the item that owns it. The save must give it an ID, link it
    // to the item and write its analytics code as well, which the next three checks read back from
    // the tables.
    t->Save();
    EXPECT_NE(t->GetID(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Graafik || ':' || AlgMin FROM TAB_GrPaevaTood WHERE UID=%1").arg(t->GetID())),
              QStringLiteral("%1:60").arg(i->GetID()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AnalKood FROM TAB_GrAnalyytika WHERE Tegevus=%1").arg(t->GetID())),
              QString::number(k->GetID()));

    // A joined source gives keys only: the items are fetched by ID.
    const Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(
        IBOGraafikuItm::iid(), QStringLiteral("VIEW_Graafik_Calc V JOIN TAB_Tooleping L ON L.UID = V.Tooleping"),
        QStringLiteral("V.UID"));
    list->Load(QStringLiteral("(L.Tooline = %1)").arg(l->GetTooline()->GetID()), QString(), true);
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetItem(0)->GetID(), i->GetID());
}

TEST_F(ScheduleViews, MomentsAndMonthFilterAgreeWithMemory)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("V2"));
    // Each entry crosses or touches a border where date arithmetic could go wrong. The night shift
    // starts at minute 1200, 20:00 on 31 January, and its 480 minutes end at 04:00 on 1 February.
    std::vector<Ref<IBOGraafikuItm>> items;
    // A night shift into the next month.
    items.push_back(item(l, vahetus(vhlToovahetus, 1200, 480), d(2010, 1, 31)));
    // Work before and after the shift at a month end.
    items.push_back(item(l, vahetus(vhlToopaev, 480, 480), d(2010, 2, 28)));
    tegevus(items.back(), tlkEnneVahetust, -60, 60);
    // Offset 480 is the end of the 480-minute shift, so this work runs from 16:00 to 18:00.
    tegevus(items.back(), tlkPealeVahetust, 480, 120);
    // An activity day whose activity runs past the shift and past midnight into April.
    items.push_back(item(l, vahetus(vhlTegevustest, 1320, 60), d(2010, 3, 31)));
    // The shift is 22:00 to 23:00, but 600 minutes from its start reach 08:00 on 1 April.
    tegevus(items.back(), tlkVaikimisi, 0, 600);
    // A free day has no shift hours: it starts and ends on its date.
    items.push_back(item(l, OPFService->Get<IBOVahetus>(1), d(2010, 2, 1)));
    for (const Ref<IBOGraafikuItm>& i : items)
        i->Save();

    // The Ref is taken by value so that it can be replaced by the item fetched by ID without
    // changing the vector, which the month loop below goes through again.
    for (Ref<IBOGraafikuItm> i : items) {
        i = OPFService->Get<IBOGraafikuItm>(i->GetID());
        const TBOID kind = i->GetVahetus()->GetLiik()->GetID();
        const bool tegevustest = kind == vhlTegevustest;
        // For the vhlTegevustest kind the second pair of moments comes from the activities, by
        // TooAlgus and TooLopp; for the other kinds it equals the first pair.
        const QString expected = hetk(i->GetGrItmAlgHetk()) + u'|' + hetk(i->GetGrItmLoppHetk()) + u'|'
                               + hetk(tegevustest ? i->TooAlgus(nullptr) : i->GetGrItmAlgHetk()) + u'|'
                               + hetk(tegevustest ? i->TooLopp(nullptr) : i->GetGrItmLoppHetk());
        // FIRST 1 is enough, since the item moments are the same on each activity row of an item.
        // The first arg call fills %1 to %4 in one go, leaving %5 for the ID.
        EXPECT_EQ(scalar(QStringLiteral("SELECT FIRST 1 %1 || '|' || %2 || '|' || %3 || '|' || %4 FROM VIEW_Graafik_Calc WHERE UID=%5")
                             .arg(sqlHetk("GrItmAlg"), sqlHetk("GrItmLop"), sqlHetk("AlgHetk"), sqlHetk("LopHetk"))
                             .arg(i->GetID())),
                  expected)
            << i->Description().toStdString();
    }

    // Each month's items by the SQL condition are those the items' own range test finds.
    for (int kuu = 1; kuu <= 4; ++kuu) {
        // The month runs from its first midnight to that of the next month. The night shift of 31
        // January must therefore be found twice: it starts before 1 February 00:00 and ends after
        // it.
        const TDateTime algus = d(2010, kuu, 1), lopp = d(2010, kuu + 1, 1);
        QStringList memory;
        for (const Ref<IBOGraafikuItm>& i : items)
            if (OPFService->Get<IBOGraafikuItm>(i->GetID())->Overlap(algus, lopp))
                memory << QString::number(i->GetID());
        // Memory order is the order of creation and SQL order is by date, so both lists are sorted
        // as text before they are compared. The order itself means nothing, only that it is the
        // same on both sides.
        std::sort(memory.begin(), memory.end());
        QStringList sql;
        // Both comparisons are strict, so an item that ends exactly when the month begins is left
        // out.
        const Ref<IBOList> found = itemsOf(l->GetID(), QStringLiteral("AND(GrItmAlg < '%1')AND(GrItmLop > '%2')")
                                                           .arg(hetk(lopp), hetk(algus)));
        for (int k = 0; k < found->GetCount(); ++k)
            sql << QString::number(found->GetItem(k)->GetID());
        std::sort(sql.begin(), sql.end());
        EXPECT_EQ(sql, memory) << kuu;
    }
}

struct MidnightCase {
    // Used in the person's name and as the test name, so it must be unique among the cases and
    // hold only characters that GoogleTest accepts in a test name.
    const char* name;
    quint16 algMinut;  // of the new item on 1 February, 8 hours
    // Expected both of the in-memory Overlap and of the check made on Save; the two must not
    // differ.
    bool conflict;
};

class ConflictAcrossMidnight : public ScheduleViews, public ::testing::WithParamInterface<MidnightCase> {};

TEST_P(ConflictAcrossMidnight, QueryAgreesWithItemOverlap)
{
    const MidnightCase& c = GetParam();
    const Ref<IBOTooleping> l = isik(QStringLiteral("M") + QLatin1String(c.name));
    const Ref<IBOGraafikuItm> oo = item(l, vahetus(vhlToovahetus, 1200, 480), d(2010, 1, 31));
    oo->Save();
    const Ref<IBOGraafikuItm> uus = item(l, vahetus(vhlToopaev, c.algMinut, 480), d(2010, 2, 1));
    // Overlap is asked before Save, while the new item exists only in memory; the night shift is
    // read back from the database.
    EXPECT_EQ(uus->Overlap(OPFService->Get<IBOGraafikuItm>(oo->GetID()).get()), c.conflict);
    if (c.conflict)
        EXPECT_TRUE(messageOf<EBOValidateError>([&] { uus->Save(); }).startsWith(QStringLiteral("Vahetus kattub")));
    else
        EXPECT_NO_THROW(uus->Save());
}

// The night shift ends at 04:00, minute 240 of 1 February. A start at 120 (02:00) falls inside it,
// 240 only touches its end and is allowed, and 600 (10:00) is well clear.
INSTANTIATE_TEST_SUITE_P(Night, ConflictAcrossMidnight,
                         ::testing::Values(MidnightCase{"Sees", 120, true}, MidnightCase{"Puutub", 240, false},
                                           MidnightCase{"Hiljem", 600, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScheduleViews, ConflictBranchesOfLeaveAndRepeatedDays)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("V5"));
    item(l, vahetus(vhlToovahetus, 1200, 480), d(2010, 1, 31))->Save();
    // Leave meets only items of its own date: the night shift of the evening before is no conflict.
    const Ref<IBOGraafikuItm> puhkus = item(l, OPFService->Get<IBOVahetus>(1), d(2010, 2, 1));
    EXPECT_NO_THROW(puhkus->Save());
    const Ref<IBOGraafikuItm> paev = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 2, 2));
    paev->Save();
    const Ref<IBOGraafikuItm> teinePuhkus = item(l, OPFService->Get<IBOVahetus>(1), d(2010, 2, 2));
    // The whole message is compared here, not just its beginning: it must end with the description
    // of the item already stored, so the conflict is shown to be with the day shift.
    EXPECT_EQ(messageOf<EBOValidateError>([&] { teinePuhkus->Save(); }),
              QStringLiteral("Vahetus kattub töötajal juba olemas oleva vahetusega ")
                  + OPFService->Get<IBOGraafikuItm>(paev->GetID())->Description());

    // A kind-10 day lies over an ordinary shift, but only once a day.
    const Ref<IBOGraafikuItm> kord = item(l, OPFService->Get<IBOVahetus>(10), d(2010, 2, 2));
    tegevus(kord, tlkVaikimisi, 600, 60);
    EXPECT_NO_THROW(kord->Save());
    // The activities, at 600 to 660 and 900 to 960, do not overlap, so the refusal comes from the
    // date alone and not from the hours.
    const Ref<IBOGraafikuItm> teineKord = item(l, OPFService->Get<IBOVahetus>(10), d(2010, 2, 2));
    tegevus(teineKord, tlkVaikimisi, 900, 60);
    EXPECT_TRUE(messageOf<EBOValidateError>([&] { teineKord->Save(); }).startsWith(QStringLiteral("Vahetus kattub")));
}

TEST_F(ScheduleViews, ActivityAnalyticsShiftAndPlanViews)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("V3"));
    const Ref<IBOAllyksus> muu = allyksus(QStringLiteral("V3b"));
    const Ref<IBOAnalyytikakood> k = kood(QStringLiteral("V3"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 7, 5));
    // One activity gets a unit of its own and the other an analytics code, so each view below has
    // one case to tell apart. Saving the item writes both activities.
    tegevus(i, tlkTooluus, 0, 30)->SetAllyksus(muu);
    tegevus(i, tlkVaikimisi, 60, 30)->GetAnalyytika()->LisaKood(k);
    i->Save();
    const TBOID yksus = l->GetAllyksys()->GetID();
    // TLAYksus is the contract's unit on both rows. TooYksus is the activity's own unit where one
    // is set, and falls back to the contract's unit where none is, as in the second row.
    EXPECT_EQ(rows(QStringLiteral("SELECT Tooliik || ':' || NegTh || ':' || NegNh || ':' || TLAYksus || ':' || TooYksus "
                                  "FROM VIEW_Graafiku_Tegevused WHERE Tooleping=%1 AND Kuupaev='2010-07-05' ORDER BY Tooliik")
                       .arg(l->GetID())),
              (QStringList{QStringLiteral("4:T:F:%1:%2").arg(yksus).arg(muu->GetID()),
                           QStringLiteral("8:F:F:%1:%1").arg(yksus)}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AnalKoodID FROM VIEW_GrAnalyytika WHERE Tooleping=%1").arg(l->GetID())),
              QString::number(k->GetID()));
    // This view is filtered by employee and not by contract, and its UID is that of the shift, not
    // of the item.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UID FROM VIEW_Graafiku_Vahetus WHERE Tooline=%1 AND Kuupaev='2010-07-05'")
                         .arg(l->GetTooline()->GetID())),
              QString::number(i->GetVahetus()->GetID()));

    exec(QStringLiteral("INSERT INTO TAB_PlaanGraafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (GEN_ID(GEN_TAB_PlaanGraafik, 1), "
                        "'2010-07-06', %1, %2)").arg(i->GetVahetus()->GetID()).arg(l->GetID()));
    // Start minute 480 and length 480 give 08:00 to 16:00. No planned activity exists yet, so the
    // count is 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT %1 || '|' || %2 || '|' || Tegevusi FROM VIEW_GrPlaan_Calc WHERE Tooleping=%3")
                         .arg(sqlHetk("GrItmAlg"), sqlHetk("GrItmLop")).arg(l->GetID())),
              QStringLiteral("2010-07-06 08:00|2010-07-06 16:00|0"));

    // A planned item reads its planned activities by start, equal starts by ID, each owned by the planned item.
    const QString plaan = scalar(QStringLiteral("SELECT UID FROM TAB_PlaanGraafik WHERE Tooleping=%1").arg(l->GetID()));
    // The rows are inserted out of order on purpose: 900001 comes before 900000 with the same
    // start of 120, and the one starting at 0 comes last. Neither insertion order nor ID order
    // alone gives the expected 900002, 900000, 900001.
    for (const char* row : {"900001, 120, 30, 4", "900000, 120, 60, 4", "900002, 0, 60, 8"})
        exec(QStringLiteral("INSERT INTO TAB_PlaanGrTood (UID, AlgMin, Kestus, Tegevus, Graafik) VALUES (%1, %2)")
                 .arg(QLatin1String(row), plaan));
    // The object is fetched as a planned item but used through the ordinary item interface, which
    // it must support as well.
    const Ref<IBOGraafikuItm> p = supports<IBOGraafikuItm>(OPFService->GetBO(IBOGrPlaaniItm::iid(), plaan.toInt()));
    ASSERT_TRUE(p);
    const Ref<ITegevusteList> tood = p->GetTegevused();
    QStringList ids;
    for (int n = 0; n < tood->GetCount(); ++n)
        ids << QString::number(tood->GetItem(n)->GetID());
    EXPECT_EQ(ids, (QStringList{"900002", "900000", "900001"}));
    // Pointers are compared: the activity must refer to this very object, not to another copy of
    // the planned item.
    EXPECT_EQ(supports<IBOTegevus>(tood->GetItem(0))->GetGraafik().get(), p.get());

    // A plan's month list reads its items and their planned activities the same way.
    const Ref<TExQueryBOList> plaanid =
        makeRef<TExQueryBOList>(IBOGrPlaaniItm::iid(), QStringLiteral("VIEW_GrPlaan_Calc"), QStringLiteral("UID"));
    exec(QStringLiteral("INSERT INTO TAB_PlaanGraafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (900100, '2010-07-07', %1, %2)")
             .arg(i->GetVahetus()->GetID()).arg(l->GetID()));
    exec(QStringLiteral("INSERT INTO TAB_PlaanGrTood (UID, AlgMin, Kestus, Tegevus, Graafik) VALUES (900101, 30, 30, 4, 900100)"));
    plaanid->Load(QStringLiteral("(Tooleping = %1)").arg(l->GetID()), QStringLiteral("Kuupaev"), true);
    ASSERT_EQ(plaanid->GetCount(), 2);
    // The 6 July item is already held by p, and the list must hand out that same object rather
    // than a second one for the same row.
    EXPECT_EQ(plaanid->GetItem(0).get(), static_cast<IBOBase*>(p.get()));
    const Ref<ITegevusteList> uued = plaanid->itemAs<IBOGraafikuItm>(1)->GetTegevused();
    ASSERT_EQ(uued->GetCount(), 1);
    // The activities must be of the planned kind, not ordinary ones read through the same list
    // type.
    EXPECT_NE(supports<IBOGrPlaaniToo>(uued->GetItem(0).get()), nullptr);
    EXPECT_EQ(uued->GetTegevus(0)->GetAlgIntervall(), 30);
}

// The item's stored activity summary follows every activity change, also one made past the program, and
// agrees with the same figures counted from the activities themselves.
void ScheduleViews::kokkuvoteJargib(const Kokkuvotted& t, TBOID a, TBOID b, const std::function<void()>& lisaEnne)
{
    // Gives before-shift length, after-shift length, earliest start, latest end and count as one
    // text. A missing summary row reads like an item with no activities, so either form is
    // accepted. Several rows would be joined by semicolons and fail the comparison.
    const auto stored = [&](TBOID g) {
        const QStringList r = rows(QStringLiteral("SELECT COALESCE(EnneMin, '-') || '|' || COALESCE(PealeMin, '-') || '|' || "
                                                  "COALESCE(TooAlgMin, '-') || '|' || COALESCE(TooLopMin, '-') || '|' || "
                                                  "Tegevusi FROM %1 WHERE Graafik=%2").arg(QLatin1String(t.kokku)).arg(g));
        return r.isEmpty() ? QStringLiteral("-|-|-|-|0") : r.join(u';');
    };
    // Recounts the same five figures from the activity rows. RDB$DATABASE is Firebird's one-row
    // system table, so there is one result line even when the item has no activities. IS DISTINCT
    // FROM leaves out kind 11 but would keep a row whose kind is null.
    const auto counted = [&](TBOID g) {
        return scalar(QStringLiteral(
            "SELECT COALESCE((SELECT FIRST 1 Kestus FROM %2 WHERE Graafik=%1 AND Tegevus=10 "
            "ORDER BY AlgMin DESC, UID DESC), '-') || '|' || COALESCE((SELECT FIRST 1 Kestus FROM %2 "
            "WHERE Graafik=%1 AND Tegevus=3 ORDER BY AlgMin DESC, UID DESC), '-') || '|' || "
            "COALESCE((SELECT MIN(AlgMin) FROM %2 WHERE Graafik=%1), '-') || '|' || "
            "COALESCE((SELECT MAX(AlgMin + Kestus) FROM %2 WHERE Graafik=%1 AND Tegevus IS DISTINCT "
            "FROM 11), '-') || '|' || (SELECT COUNT(*) FROM %2 WHERE Graafik=%1) FROM RDB$DATABASE").arg(g).arg(QLatin1String(t.tood)));
    };
    // Each step is checked against fixed figures and against the recount, for both items. The
    // fixed figures catch a mistake shared by the stored and the recounted values; the second item
    // shows that a change to one does not leak into the other.
    const auto expect = [&](const char* step, const char* forA, const char* forB) {
        EXPECT_EQ(stored(a), QLatin1String(forA)) << t.kokku << ' ' << step;
        EXPECT_EQ(stored(b), QLatin1String(forB)) << t.kokku << ' ' << step;
        EXPECT_EQ(stored(a), counted(a)) << t.kokku << ' ' << step;
        EXPECT_EQ(stored(b), counted(b)) << t.kokku << ' ' << step;
    };
    expect("no activities", "-|-|-|-|0", "-|-|-|-|0");

    lisaEnne();
    expect("saved", "60|-|-60|0|1", "-|-|-|-|0");

    // Inserts (of two before-shift activities the later counts, kind 11 gives no end), an update, a move to
    // another item, deletes.
    for (const char* row : {"920000, -120, 30, 10", "920001, 480, 120, 3", "920002, 500, 300, 11", "920003, 0, 30, 4"})
        exec(QStringLiteral("INSERT INTO %1 (UID, AlgMin, Kestus, Tegevus, Graafik) VALUES (%2, %3)")
                 .arg(QLatin1String(t.tood), QLatin1String(row)).arg(a));
    // The before-shift activity at -60 starts later than the one at -120, so its 60 minutes count,
    // while the earliest start is still -120. The latest end is 480 + 120 = 600; kind 11 would
    // have given 500 + 300 = 800.
    expect("inserted", "60|120|-120|600|5", "-|-|-|-|0");
    exec(QStringLiteral("UPDATE %1 SET Kestus = 30 WHERE UID = 920001").arg(QLatin1String(t.tood)));
    // The after-shift work now ends at 480 + 30 = 510.
    expect("updated", "60|30|-120|510|5", "-|-|-|-|0");
    exec(QStringLiteral("UPDATE %1 SET Graafik = %2 WHERE UID = 920003").arg(QLatin1String(t.tood)).arg(b));
    // A move must refresh both summaries: the item left behind drops to 4 activities, and the new
    // owner gets start 0, end 30 and count 1.
    expect("moved", "60|30|-120|510|4", "-|-|0|30|1");
    exec(QStringLiteral("DELETE FROM %1 WHERE Graafik = %2 AND Tegevus = 10").arg(QLatin1String(t.tood)).arg(a));
    // Both before-shift activities are gone, leaving the after-shift work and kind 11. The start
    // is 480, the smaller of 480 and 500, and the end stays 510.
    expect("deleted", "-|30|480|510|2", "-|-|0|30|1");
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Tegevusi FROM %1 WHERE UID=%2").arg(QLatin1String(t.vaade)).arg(a)),
              QStringList{QStringLiteral("2")})
        << t.vaade;

    // Deleting the item takes its activities and its summary along.
    exec(QStringLiteral("DELETE FROM %1 WHERE UID = %2").arg(QLatin1String(t.items)).arg(b));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Graafik=%2").arg(QLatin1String(t.kokku)).arg(b)),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UID=920003").arg(QLatin1String(t.tood))), QStringLiteral("0"));
}

TEST_F(ScheduleViews, StoredActivitySummaryFollowsActivityChanges)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("V6"));
    const Ref<IBOGraafikuItm> a = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 8, 2));
    a->Save();
    const Ref<IBOGraafikuItm> b = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 8, 3));
    b->Save();
    // The lambda holds a by reference and runs inside the call, after the check that both items
    // start empty; adding the activity earlier would break that check. Here it is saved through
    // the program, while the plan run below writes it by SQL.
    kokkuvoteJargib({"TAB_Graafik", "TAB_GrPaevaTood", "TAB_GrItmKokku", "VIEW_Graafik_Calc"}, a->GetID(), b->GetID(), [&] {
        tegevus(a, tlkEnneVahetust, -60, 60);
        a->Save();
    });

    // The items of month plans keep theirs the same way.
    const TBOID v = vahetus(vhlToopaev, 480, 480)->GetID();
    // Each string carries both the UID and the date. The UIDs are fixed because the call below
    // names the same two items.
    for (const char* plaan : {"930001, '2010-08-02'", "930002, '2010-08-03'"})
        exec(QStringLiteral("INSERT INTO TAB_PlaanGraafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (%1, %2, %3)")
                 .arg(QLatin1String(plaan)).arg(v).arg(l->GetID()));
    kokkuvoteJargib({"TAB_PlaanGraafik", "TAB_PlaanGrTood", "TAB_PlaanGrItmKokku", "VIEW_GrPlaan_Calc"}, 930001, 930002, [] {
        // The UID must stay clear of 920000 to 920003, which the shared steps insert into the same
        // table.
        exec(QStringLiteral("INSERT INTO TAB_PlaanGrTood (UID, AlgMin, Kestus, Tegevus, Graafik) VALUES (929999, -60, 60, 10, 930001)"));
    });
}

TEST_F(ScheduleViews, TheViewerReadsEveryScheduleView)
{
    // The names are in capitals because Firebird stores unquoted identifiers that way and they are
    // compared here as plain text.
    for (const char* view : {"VIEW_GRITM_CALC", "VIEW_GRAAFIK_CALC", "VIEW_GRPLAAN_CALC", "VIEW_GRAAFIKU_TEGEVUSED", "VIEW_GRANALYYTIKA",
                             "VIEW_GRAAFIKU_VAHETUS"}) {
        // Each role must have exactly one privilege row, S for SELECT. A further grant on the view
        // would add a row and fail the test, so this checks the lack of write rights too.
        for (const char* role : {"WEX_VAATLEJA", "WEX_PLANEERIJA"})
            EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(RDB$PRIVILEGE) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = '%1' "
                                          "AND RDB$RELATION_NAME = '%2'")
                               .arg(QLatin1String(role), QLatin1String(view))),
                      QStringList{QStringLiteral("S")})
                << view << ' ' << role;
    }
}

}  // namespace
