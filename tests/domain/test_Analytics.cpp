/*
 * Runs analytics groups and their code lists against a real database and checks three things: what
 * Save writes, what the lists report, and what is left after a failed save or a released group.
 * The helpers store codes and groups through OPFService and read TAB_AnalGrItem back with plain
 * SQL, so that a test can compare the objects with the rows. A test opens a group's list with
 * GetAnalyytikad, changes it with LisaKood or KustutaKood and then saves the group, which writes
 * the links too. The last tests let the group go while its list or links are still held.
 */
#include "domain/BOAnalyytika.h"

#include "support/TestHelpers.h"
#include "opf/OPFGlobal.h"

#include <gtest/gtest.h>

// Makes a failed comparison print the state's number. It stands outside the unnamed namespace so
// that GoogleTest can find it by argument-dependent lookup.
static void PrintTo(TBOState s, std::ostream* os)
{
    *os << int(s);
}

namespace {

using wextest::LogRecorder;
using wextest::messageOf;

class AnalyticsTest : public wextest::SqlDbTest {
protected:
    // A stored analytics code.
    static Ref<IBOAnalyytikakood> code(const QString& name)
    {
        Ref<IBOAnalyytikakood> kood = OPFService->CreateNew<IBOAnalyytikakood>();
        kood->SetName(name);
        kood->Save();
        return kood;
    }

    // A second object for the same stored code, as another list would load it.
    static Ref<IBOAnalyytikakood> copyOf(IBOAnalyytikakood* kood)
    {
        // Just the ID is set and nothing is saved, so the two objects differ in memory but name
        // the same row.
        Ref<IBOAnalyytikakood> other = OPFService->CreateNew<IBOAnalyytikakood>();
        supports<IBOPersistent>(other.get())->SetID(kood->GetID());
        return other;
    }

    // A stored group with the codes.
    static Ref<IBOAnalGrupp> group(const QString& name, const std::vector<Ref<IBOAnalyytikakood>>& codes)
    {
        Ref<IBOAnalGrupp> g = OPFService->CreateNew<IBOAnalGrupp>();
        g->SetName(name);
        // The codes go in before Save, because a group whose list is empty fails validation.
        for (const auto& c : codes)
            g->GetAnalyytikad()->LisaKood(c);
        g->Save();
        return g;
    }

    // The group's code rows as "code ID" texts, in row order; and their row IDs.
    static QStringList codeRows(IBOBase* g)
    {
        // Sorting by UID gives the order of adding as long as later rows get higher UIDs.
        return column(QStringLiteral("SELECT Kood FROM TAB_AnalGrItem WHERE Grupp = %1 ORDER BY UID").arg(g->GetID()));
    }
    static QStringList rowIds(IBOBase* g)
    {
        return column(QStringLiteral("SELECT UID FROM TAB_AnalGrItem WHERE Grupp = %1 ORDER BY UID").arg(g->GetID()));
    }

    static QStringList codeNames(IAnalyytikaList* list)
    {
        QStringList names;
        for (int i = 0; i < list->GetCount(); ++i)
            names << list->GetKoodid(i)->GetName();
        return names;
    }
};

TEST_F(AnalyticsTest, SavingAGroupWritesItsRowAndItsCodes)
{
    const auto a = code(QStringLiteral("Kassa")), b = code(QStringLiteral("Ladu"));
    const Ref<IBOAnalGrupp> g = group(QStringLiteral("Müük"), {a, b});
    ASSERT_NE(g->GetID(), 0);
    // After a save the state is boID and not boData, so the object does not pass its own unsaved
    // values off as stored ones.
    EXPECT_EQ(g->GetState(), boID);
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi FROM TAB_AnalGrupp WHERE UID = %1").arg(g->GetID())),
              QStringList{QStringLiteral("Müük")});
    EXPECT_EQ(codeRows(g), (QStringList{QString::number(a->GetID()), QString::number(b->GetID())}));
    // The list is read again from the stored rows.
    EXPECT_EQ(codeNames(g->GetAnalyytikad()), (QStringList{QStringLiteral("Kassa"), QStringLiteral("Ladu")}));
}

TEST_F(AnalyticsTest, AGroupWithoutCodesIsNotSaved)
{
    // The count is compared with itself, not with zero, because other tests store groups in the
    // same table.
    const QString before = column(QStringLiteral("SELECT COUNT(*) FROM TAB_AnalGrupp")).value(0);
    Ref<IBOAnalGrupp> g = OPFService->CreateNew<IBOAnalGrupp>();
    g->SetName(QStringLiteral("Tühi"));
    EXPECT_EQ(messageOf<EBOValidateError>([&] { g->Save(); }), QStringLiteral("\"Analyytikad\" ei tohi olla väärtustamata\r\n"));
    // Opening the list does not help: an empty list gives the same message as a list that was
    // never opened.
    g->GetAnalyytikad();
    EXPECT_EQ(messageOf<EBOValidateError>([&] { g->Save(); }), QStringLiteral("\"Analyytikad\" ei tohi olla väärtustamata\r\n"));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM TAB_AnalGrupp")).value(0), before);
}

TEST_F(AnalyticsTest, AStoredGroupIsValidOnlyWithItsListOpened)
{
    const Ref<IBOAnalGrupp> g = group(QStringLiteral("Avamata"), {code(QStringLiteral("A1"))});
    // Refresh closes the list, and Validate does not open it by itself. GetAnalyytikad then reads
    // the one stored code, and the same group becomes valid.
    g->Refresh();
    EXPECT_EQ(messageOf<EBOValidateError>([&] { g->Validate(); }), QStringLiteral("\"Analyytikad\" ei tohi olla väärtustamata\r\n"));
    EXPECT_EQ(g->GetAnalyytikad()->GetCount(), 1);
    EXPECT_NO_THROW(g->Validate());
}

TEST_F(AnalyticsTest, UnchangedCodesAreNotWrittenAgain)
{
    const Ref<IBOAnalGrupp> g = group(QStringLiteral("Püsiv"), {code(QStringLiteral("P1")), code(QStringLiteral("P2"))});
    // Row IDs are compared, not codes: deleting the links and inserting them again would give
    // equal codes but new UIDs.
    const QStringList ids = rowIds(g);
    // Save validates the group, and a stored group whose list is not open can fail that. The list
    // is therefore opened although no code changes.
    g->GetAnalyytikad();
    g->SetName(QStringLiteral("Püsiv 2"));
    g->Save();
    EXPECT_EQ(rowIds(g), ids);
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi FROM TAB_AnalGrupp WHERE UID = %1").arg(g->GetID())),
              QStringList{QStringLiteral("Püsiv 2")});
}

TEST_F(AnalyticsTest, AddingAndRemovingCodesOfAStoredGroup)
{
    const auto a = code(QStringLiteral("R1")), b = code(QStringLiteral("R2")), c = code(QStringLiteral("R3"));
    const Ref<IBOAnalGrupp> g = group(QStringLiteral("Muutuv"), {a, b});
    const QStringList ids = rowIds(g);
    const Ref<IAnalyytikaList> list = g->GetAnalyytikad();

    // Removing a stored link marks the group as changed and puts the link in the deleted list,
    // which tells Save that there is a row to delete.
    list->KustutaKood(a);
    EXPECT_EQ(g->GetState(), boChanged);
    ASSERT_TRUE(list->GetKustutatudItemid());
    EXPECT_EQ(list->GetKustutatudItemid()->GetCount(), 1);
    list->LisaKood(c);
    g->Save();

    EXPECT_EQ(codeRows(g), (QStringList{QString::number(b->GetID()), QString::number(c->GetID())}));
    // R2 had the second row before the save and has the first one now. An equal UID shows that its
    // row was kept and not written anew.
    EXPECT_EQ(rowIds(g).value(0), ids.value(1));
    EXPECT_EQ(codeNames(g->GetAnalyytikad()), (QStringList{QStringLiteral("R2"), QStringLiteral("R3")}));
}

TEST_F(AnalyticsTest, RemovingAndAddingBackAStoredCodeReplacesItsRow)
{
    const auto a = code(QStringLiteral("T1"));
    const Ref<IBOAnalGrupp> g = group(QStringLiteral("Tagasi"), {a});
    const QStringList ids = rowIds(g);
    const Ref<IAnalyytikaList> list = g->GetAnalyytikad();
    // Adding the code back does not revive the removed link. Save deletes the old row and inserts
    // a new one, so the group ends with one row for the same code but under another UID.
    list->KustutaKood(a);
    list->LisaKood(a);
    EXPECT_EQ(codeNames(list), QStringList{QStringLiteral("T1")});
    g->Save();
    EXPECT_EQ(codeRows(g), QStringList{QString::number(a->GetID())});
    // The size is checked first, because the comparison of row IDs below would also pass with no
    // rows at all.
    ASSERT_EQ(rowIds(g).size(), 1);
    EXPECT_NE(rowIds(g), ids);
}

TEST_F(AnalyticsTest, RemovingANewCodeLeavesNothingToDelete)
{
    const auto a = code(QStringLiteral("N1")), b = code(QStringLiteral("N2"));
    const Ref<IBOAnalGrupp> g = group(QStringLiteral("Uus"), {a});
    const Ref<IAnalyytikaList> list = g->GetAnalyytikad();
    list->LisaKood(b);
    list->KustutaKood(b);
    // The removed link never had a row, so the deleted list is not even created: it is null, not
    // empty.
    EXPECT_FALSE(list->GetKustutatudItemid());
    EXPECT_EQ(codeNames(list), QStringList{QStringLiteral("N1")});
}

TEST_F(AnalyticsTest, RemovingACodeThatIsNotListedChangesNothing)
{
    const Ref<IBOAnalGrupp> g = group(QStringLiteral("Puutumata"), {code(QStringLiteral("U1"))});
    const Ref<IAnalyytikaList> list = g->GetAnalyytikad();
    // Opening the list has loaded the group. From boData, a wrongly reported change would show as
    // boChanged in the check below.
    ASSERT_EQ(g->GetState(), boData);
    list->KustutaKood(code(QStringLiteral("U2")));
    list->KustutaKood(nullptr);
    EXPECT_EQ(g->GetState(), boData);
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_FALSE(list->GetKustutatudItemid());
}

TEST_F(AnalyticsTest, ACodeIsListedOnceAndFoundByTypeAndID)
{
    const auto a = code(QStringLiteral("D1"));
    const Ref<IBOAnalGrupp> g = group(QStringLiteral("Kordus"), {a});
    const Ref<IAnalyytikaList> list = g->GetAnalyytikad();
    // A different object with the same ID: a list that compared pointers would miss it and take
    // the code twice.
    const Ref<IBOAnalyytikakood> same = copyOf(a);
    ASSERT_NE(same.get(), a.get());
    EXPECT_TRUE(list->OnNimekirjas(same));
    EXPECT_FALSE(list->OnNimekirjas(nullptr));
    const QString message = messageOf<EBOError>([&] { list->LisaKood(same); });
    // The check covers the start of the message and leaves open what follows it.
    EXPECT_TRUE(message.startsWith(QStringLiteral("See kood on juba nimekirjas!"))) << message.toStdString();
    EXPECT_EQ(list->GetCount(), 1);
}

TEST_F(AnalyticsTest, AddingAnotherListTakesOnlyTheMissingCodesInItsOrder)
{
    const auto a = code(QStringLiteral("L1")), b = code(QStringLiteral("L2")), c = code(QStringLiteral("L3")),
               d = code(QStringLiteral("L4"));
    const Ref<IBOAnalGrupp> g = group(QStringLiteral("Sihtkoht"), {b});
    const Ref<IBOAnalGrupp> source = OPFService->CreateNew<IBOAnalGrupp>();
    // The source is never saved, so its codes come from memory. Its order is L4, L2, L1, L3. The
    // target already has L2, which keeps its first place, and the other three follow in source
    // order.
    for (const auto& k : {d, b, a, c})
        source->GetAnalyytikad()->LisaKood(k);
    g->GetAnalyytikad()->LisaKoodid(source->GetAnalyytikad());
    EXPECT_EQ(codeNames(g->GetAnalyytikad()),
              (QStringList{QStringLiteral("L2"), QStringLiteral("L4"), QStringLiteral("L1"), QStringLiteral("L3")}));
}

TEST_F(AnalyticsTest, RefreshDropsUnsavedCodesAndRefreshesTheLinks)
{
    const auto a = code(QStringLiteral("V1")), b = code(QStringLiteral("V2"));
    const Ref<IBOAnalGrupp> g = group(QStringLiteral("Värske"), {a});
    // The link is held across the refresh, so the test can see what happens to this very object.
    // Reading its code with GetKoodid loads it and brings it to boData.
    const Ref<IBOBase> link = g->GetAnalyytikad()->GetItem(0);
    g->GetAnalyytikad()->GetKoodid(0);
    ASSERT_EQ(link->GetState(), boData);
    g->GetAnalyytikad()->LisaKood(b);
    g->Refresh();
    // Back at boID, the link will read its row again at the next use. A link left at boData would
    // go on showing old values.
    EXPECT_EQ(link->GetState(), boID);
    EXPECT_EQ(codeNames(g->GetAnalyytikad()), QStringList{QStringLiteral("V1")});
}

TEST_F(AnalyticsTest, AFailedSaveStoresNothing)
{
    const QString before = column(QStringLiteral("SELECT COUNT(*) FROM TAB_AnalGrupp")).value(0);
    // A code object whose row does not exist: the link row is refused.
    Ref<IBOAnalyytikakood> ghost = OPFService->CreateNew<IBOAnalyytikakood>();
    supports<IBOPersistent>(ghost.get())->SetID(987654);
    Ref<IBOAnalGrupp> g = OPFService->CreateNew<IBOAnalGrupp>();
    g->SetName(QStringLiteral("Katki"));
    g->GetAnalyytikad()->LisaKood(ghost);
    // The recorder has to exist before Save runs, since the failing statement is looked for in the
    // log and must not appear in the message.
    LogRecorder log("wex.opf.sql");
    const QString message = messageOf<EBOMngrError>([&] { g->Save(); });
    EXPECT_FALSE(message.contains(QStringLiteral("INSERT INTO"))) << message.toStdString();
    // The log proves that the save got as far as the link row. The unchanged group count below
    // therefore means that the group's own insert was undone, not that it was never tried.
    EXPECT_TRUE(log.all().contains(QStringLiteral("SQL: INSERT INTO TAB_AnalGrItem(UID,Grupp,Kood)"))) << log.all().toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM TAB_AnalGrupp")).value(0), before);
    // The object stays boNew too, so it does not claim a row that was rolled back.
    EXPECT_EQ(g->GetState(), boNew);
}

TEST_F(AnalyticsTest, LinkItemsNeedAStoredOwnerAndCode)
{
    const auto a = code(QStringLiteral("S1"));
    Ref<IBOAnalGruppListItm> item = OPFService->CreateNew<IBOAnalGruppListItm>();
    EXPECT_EQ(item->Description(), QString());
    EXPECT_EQ(messageOf<EBOValidateError>([&] { item->Validate(); }),
              QStringLiteral("\"Owner\" ei tohi olla väärtustamata\r\n\"AnalKood\" ei tohi olla väärtustamata\r\n"));

    // An owner without a row counts as missing, because the link row needs the group's ID. The
    // code is accepted since it is stored.
    Ref<IBOAnalGrupp> unsaved = OPFService->CreateNew<IBOAnalGrupp>();
    item->SetOwner(unsaved);
    item->SetAnalKood(a);
    EXPECT_EQ(item->Description(), QStringLiteral("S1"));
    EXPECT_EQ(messageOf<EBOValidateError>([&] { item->Validate(); }),
              QStringLiteral("\"Owner\" ei tohi olla väärtustamata\r\n"));

    const Ref<IBOAnalGrupp> stored = group(QStringLiteral("Omanik"), {a});
    item->SetOwner(stored);
    EXPECT_NO_THROW(item->Validate());
    EXPECT_EQ(item->BOName(), QStringLiteral("Analüütikagrupi liige"));
}

TEST_F(AnalyticsTest, LinksKeptAfterTheirGroupIsGoneHaveNoOwner)
{
    Ref<IBOBase> link;
    {
        // The inner block holds the last reference to the group. The link outlives it, and
        // GetOwner must then give null instead of a pointer to a destroyed object.
        Ref<IBOAnalGrupp> g = OPFService->CreateNew<IBOAnalGrupp>();
        g->GetAnalyytikad()->LisaKood(code(QStringLiteral("O1")));
        link = g->GetAnalyytikad()->GetItem(0);
        ASSERT_EQ(supports<IBOAnalListItm>(link)->GetOwner().get(), static_cast<IBOBase*>(g.get()));
    }
    EXPECT_FALSE(supports<IBOAnalListItm>(link)->GetOwner());
}

TEST_F(AnalyticsTest, ACodeListKeptAfterItsGroupIsGoneRefusesChanges)
{
    const Ref<IBOAnalyytikakood> first = code(QStringLiteral("Vabastatud 1")), second = code(QStringLiteral("Vabastatud 2"));
    Ref<IAnalyytikaList> list;
    Ref<IBOBase> link;
    {
        // The list and its link are held outside this block, the group is not, so both live on
        // without an owner.
        Ref<IBOAnalGrupp> g = OPFService->CreateNew<IBOAnalGrupp>();
        list = g->GetAnalyytikad();
        list->LisaKood(first);
        link = list->GetItem(0);
    }
    const QString released = QStringLiteral("Nimekirja omanik on juba vabastatud, nimekirja ei saa enam muuta!");
    EXPECT_EQ(messageOf<EBOError>([&] { list->LisaKood(second); }), released);
    EXPECT_EQ(messageOf<EBOError>([&] { list->KustutaKood(first); }), released);
    // Reading still works after the release, and the two refused changes have left the list as it
    // was.
    EXPECT_EQ(codeNames(list), QStringList{QStringLiteral("Vabastatud 1")});
    EXPECT_FALSE(supports<IBOAnalListItm>(link)->GetOwner());
}

TEST_F(AnalyticsTest, ARemovedNewLinkForgetsItsGroup)
{
    Ref<IBOBase> link;
    {
        Ref<IBOAnalGrupp> g = OPFService->CreateNew<IBOAnalGrupp>();
        const Ref<IBOAnalyytikakood> kood = code(QStringLiteral("Eemaldatud uus"));
        g->GetAnalyytikad()->LisaKood(kood);
        link = g->GetAnalyytikad()->GetItem(0);
        // The link leaves the list before the group goes, so a clean-up that walks the list at
        // release would not reach it. The removal itself has to cut the tie to the owner.
        g->GetAnalyytikad()->KustutaKood(kood);
    }
    EXPECT_FALSE(supports<IBOAnalListItm>(link)->GetOwner());
}

}  // namespace
