// Typical days against a real database: their rules, the save of a day with activities, analytics and extra
// pays in one transaction, and the reads of what was saved.

#include "schedule/BOTyypPaev.h"
#include "schedule/ItemFixture.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Fixture whose helpers build a typical day in memory from the outside in: the day with its shift
// first, then activities and extra pays hung on its lists. Neither the day nor what hangs on it is
// stored until a test calls Save on the day, which is what lets the tests look at unsaved, refused
// and stored states separately.
class TypicalDay : public ItemDb {
protected:
    static Ref<IBOTyypPaev> paev(const QString& nimi, IBOVahetus* v)
    {
        Ref<IBOTyypPaev> p = OPFService->CreateNew<IBOTyypPaev>();
        p->SetName(nimi);
        p->SetVahetus(v);
        return p;
    }

    // The list makes the activity object itself, and it is filled in before LisaTegevus hands it
    // back to that list. The list then holds it, so callers may drop the returned reference or
    // chain on it and still have the activity saved with the day.
    static Ref<IBOTyypPaevaTegevus> tegevus(IBOTyypPaev* p, TBOID tyyp, int alg, quint16 kestus)
    {
        const Ref<ITegevusteList> list = p->GetTegevused();
        Ref<IBOTyypPaevaTegevus> t = supports<IBOTyypPaevaTegevus>(list->LooUusTegevuseObj());
        t->SetTooliik(OPFService->Get<IBOTooLiik>(tyyp));
        t->SetAlgIntervall(alg);
        t->SetKestus(kestus);
        list->LisaTegevus(t);
        return t;
    }

    // Unlike the day, the kind of extra pay is stored at once, since the extra pay row has to
    // refer to an existing kind. The key becomes part of that kind's name, and the tests pass a
    // different one on each call.
    static Ref<IBOTyyppaevaLisatasu> lisatasu(IBOTyypPaev* p, const QString& key, double summa)
    {
        Ref<IBOLisatasu> liik = OPFService->CreateNew<IBOLisatasu>();
        liik->SetName(QStringLiteral("Lisatasu ") + key);
        liik->Save();
        Ref<IBOTyyppaevaLisatasu> l = OPFService->CreateNew<IBOTyyppaevaLisatasu>();
        // The link is made in both directions: the extra pay is told its day here, and the day's
        // list receives the extra pay below.
        l->SetTyypPaev(p);
        l->SetLisatasu(liik);
        l->SetSumma(Currency::fromDouble(summa));
        p->GetLisatasud()->AddItem(l);
        return l;
    }
};

TEST_F(TypicalDay, ActivityRulesFollowTheShiftKind)
{
    const Ref<IBOTyypPaev> p = paev(QStringLiteral("Reegel 1"), vahetus(vhlToopaev, 480, 480));
    const Ref<IBOTyypPaevaTegevus> t = tegevus(p, tlkVaikimisi, 400, 120);
    // Starts count from the beginning of the shift, which is 480 minutes long: 400 + 120 = 520
    // runs 40 minutes past its end.
    EXPECT_EQ(errorsOf(t), QStringList{QStringLiteral("Tegevus peab jääma vahetuse piiridesse!")});

    // Activities day: a work activity must start on the shift's date and last at most a day.
    p->SetVahetus(vahetus(vhlTegevustest, 480, 480));
    // Both limits are broken at once: a start of 1440 is a full day on, and 1500 minutes exceed
    // the 1440 of 24 hours. The findings are expected together and in this order.
    const Ref<IBOTyypPaevaTegevus> pikk = tegevus(p, tlkVaikimisi, 1440, 1500);
    EXPECT_EQ(errorsOf(pikk), (QStringList{QStringLiteral("Tegevus peab algama vahetusega samal kuupäeval!"),
                                           QStringLiteral("Tegevuse kestus ei saa olla pikem kui 24h!")}));

    // No shift: one finding and nothing more.
    const Ref<IBOTyypPaev> vaba = paev(QStringLiteral("Reegel 2"), nullptr);
    // 3000 minutes would also break the 24-hour limit, so a single finding shows that a missing
    // shift ends the checks early.
    const Ref<IBOTyypPaevaTegevus> ilma = tegevus(vaba, tlkVaikimisi, 0, 3000);
    EXPECT_EQ(errorsOf(ilma), QStringList{QStringLiteral("Tüüppäev/vahetus peab olema määratud!")});
}

TEST_F(TypicalDay, NameIsRequiredAndUniqueAndTemplateTypesAreLeftOut)
{
    const Ref<IBOTyypPaev> esimene = paev(QStringLiteral("Hommik"), vahetus(vhlToopaev, 480, 480));
    esimene->Save();
    // The name differs from the stored one in case alone, so uniqueness has to ignore case. The
    // count below confirms that the refused save left no second row.
    const Ref<IBOTyypPaev> teine = paev(QStringLiteral("HOMMIK"), vahetus(vhlToopaev, 480, 480));
    EXPECT_EQ(messageOf<EAppError>([&] { teine->Save(); }).contains(QStringLiteral("Name")), true);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TyypPaev WHERE UPPER(Nimi)='HOMMIK'")), QStringLiteral("1"));
    teine->SetName(QString());
    EXPECT_FALSE(errorsOf(teine).isEmpty());

    // The kinds a day offers for its activities are checked by ID against the four that must not
    // be among them.
    const Ref<IBOList> liigid = esimene->LubatudTooliigid();
    for (int i = 0; i < liigid->GetCount(); ++i)
        EXPECT_FALSE(QList<TBOID>({tlkTooluus, tlkPealeVahetust, tlkHilinemine, tlkEnneVahetust}).contains(liigid->GetItem(i)->GetID()))
            << liigid->GetItem(i)->GetID();
}

TEST_F(TypicalDay, UnsavedListsAreEmpty)
{
    const Ref<IBOTyypPaev> p = paev(QStringLiteral("Uus"), vahetus(vhlToopaev, 480, 480));
    EXPECT_EQ(p->GetLisatasud()->GetCount(), 0);
    EXPECT_EQ(p->GetTegevused()->GetCount(), 0);
    // This has to come after the count of activities above, because the helper adds one to the
    // day.
    EXPECT_EQ(tegevus(p, tlkVaikimisi, 0, 60)->GetAnalyytika()->GetCount(), 0);
}

TEST_F(TypicalDay, SaveWritesEverythingAndReadsItBack)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypPaev> p = paev(QStringLiteral("Täis"), v);
    // The activity starting at 120 is added before the one starting at 0, so the order expected
    // after reading back comes from the start times and not from the order of adding.
    tegevus(p, tlkVaikimisi, 120, 60)->GetAnalyytika()->LisaKood(kood(QStringLiteral("T1")));
    tegevus(p, tlkTooluus, 0, 60);
    lisatasu(p, QStringLiteral("T1"), 12.5);
    lisatasu(p, QStringLiteral("T2"), 3);
    p->Save();
    // Stops the test here, since the queries below all select by this ID.
    ASSERT_NE(p->GetID(), 0);

    EXPECT_EQ(rows(QStringLiteral("SELECT AlgMin || ':' || Kestus FROM TAB_TyypPaevaTood WHERE Paev=%1 ORDER BY AlgMin").arg(p->GetID())),
              (QStringList{QStringLiteral("0:60"), QStringLiteral("120:60")}));
    // Just one of the two activities was given a code, so the join must find a single link row for
    // the day.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TyypPTAnal a JOIN TAB_TyypPaevaTood t ON t.UID=a.TyypPToo "
                                    "WHERE t.Paev=%1").arg(p->GetID())),
              QStringLiteral("1"));
    // 12.5 + 3 = 15.5; the value is compared as text, hence the four decimals.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Summa) FROM TAB_TyypPLTasud WHERE TyypPaev=%1").arg(p->GetID())), QStringLiteral("15.5000"));

    // Read back: activities in start order owned by the day, the codes of the first saved one, the extra pays.
    const Ref<IBOTyypPaev> loetud = OPFService->Get<IBOTyypPaev>(p->GetID());
    const Ref<ITegevusteList> tood = loetud->GetTegevused();
    ASSERT_EQ(tood->GetCount(), 2);
    EXPECT_EQ(tood->GetTegevus(0)->GetAlgIntervall(), 0);
    // Pointers are compared, so the owner must be this very object and not another one with the
    // same ID.
    EXPECT_EQ(supports<IOwnedBO>(tood->GetItem(1))->GetOwner().get(), static_cast<IBOBase*>(loetud.get()));
    // Index 1 is the activity starting at 120, the one that was given code T1.
    EXPECT_EQ(supports<IBOTyypPaevaTegevus>(tood->GetItem(1))->GetAnalyytika()->GetCount(), 1);
    EXPECT_EQ(loetud->GetLisatasud()->GetCount(), 2);
    // The 480 minutes of the shift less 60: one of the two hour-long activities is deducted, the
    // other counts as working time.
    EXPECT_EQ(loetud->GetTooajaMinuteid(), 420);

    // Removed activity and extra pay go with the next save.
    tood->KustutaTegevus(tood->GetTegevus(0));
    // Both lists belong to the day read back, so saving that day carries out the two removals, and
    // each table goes from two rows to one.
    const Ref<ITyyppaevaLisatasud> tasud = loetud->GetLisatasud();
    tasud->DeleteItem(tasud->GetItem(0));
    loetud->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TyypPaevaTood WHERE Paev=%1").arg(p->GetID())), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TyypPLTasud WHERE TyypPaev=%1").arg(p->GetID())), QStringLiteral("1"));
}

TEST_F(TypicalDay, ACodeRemovedFromAStoredActivityLosesItsLinkRow)
{
    // The first code must get the lower ID, because the query sorts by code ID and the expected
    // list is a, then b.
    const Ref<IBOAnalyytikakood> a = kood(QStringLiteral("TK A"));
    const Ref<IBOAnalyytikakood> b = kood(QStringLiteral("TK B"));
    const Ref<IBOTyypPaev> p = paev(QStringLiteral("Koodid"), vahetus(vhlToopaev, 480, 480));
    const Ref<IBOTyypPaevaTegevus> t = tegevus(p, tlkVaikimisi, 0, 60);
    t->GetAnalyytika()->LisaKood(a);
    t->GetAnalyytika()->LisaKood(b);
    p->Save();
    const QString lingid = QStringLiteral("SELECT a.AnalKood FROM TAB_TyypPTAnal a JOIN TAB_TyypPaevaTood t ON t.UID=a.TyypPToo "
                                          "WHERE t.Paev=%1 ORDER BY a.AnalKood").arg(p->GetID());
    ASSERT_EQ(rows(lingid), (QStringList{QString::number(a->GetID()), QString::number(b->GetID())}));

    const Ref<IBOTyypPaev> loetud = OPFService->Get<IBOTyypPaev>(p->GetID());
    const Ref<ITegevusteList> tood = loetud->GetTegevused();
    const Ref<IBOTyypPaevaTegevus> too = supports<IBOTyypPaevaTegevus>(tood->GetItem(0));
    too->GetAnalyytika()->KustutaKood(a);
    // A stored activity changed in place is reported to its list before the day is saved; the test
    // of the refused save does the same after changing a duration.
    tood->TegevusMuutus(too);
    loetud->Save();
    EXPECT_EQ(rows(lingid), QStringList{QString::number(b->GetID())});
}

TEST_F(TypicalDay, FailedSaveLeavesNothing)
{
    const Ref<IBOTyypPaev> p = paev(QStringLiteral("Katki"), vahetus(vhlToopaev, 480, 480));
    tegevus(p, tlkVaikimisi, 0, 60);
    // An extra pay whose kind was deleted meanwhile fails inside the transaction, after the day and the
    // activity rows were written.
    const Ref<IBOTyyppaevaLisatasu> l = lisatasu(p, QStringLiteral("Katki"), 1);
    // The row is deleted by SQL behind the objects' back, so the extra pay in memory goes on
    // naming a kind that no longer exists.
    exec(QStringLiteral("DELETE FROM TAB_Lisatasu WHERE UID=%1").arg(l->GetLisatasu()->GetID()));
    EXPECT_FALSE(messageOf<EAppError>([&] { p->Save(); }).isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TyypPaev WHERE Nimi='Katki'")), QStringLiteral("0"));
    // The object must be rolled back along with the rows: with no row in the table, the day has to
    // count as unsaved again.
    EXPECT_EQ(p->GetID(), 0);
}

// An activity the database refuses after a good one was written: the day and its activities keep the IDs they
// had, and once the activity is mended the same objects save, new and stored alike.
TEST_F(TypicalDay, AfterARefusedSaveTheDayAndItsActivitiesSaveOnceMended)
{
    // Stays in force for the whole test, so any activity lasting 77 minutes is refused, in the
    // first save and again in the later one.
    const RefusedRows keeld(QStringLiteral("TAB_TyypPaevaTood"), QStringLiteral("NEW.Kestus = 77"),
                            QStringLiteral("Keelatud tegevus"));
    const Ref<IBOTyypPaev> p = paev(QStringLiteral("Parandatav"), vahetus(vhlToopaev, 480, 480));
    const Ref<IBOTyypPaevaTegevus> hea = tegevus(p, tlkVaikimisi, 0, 60);
    const Ref<IBOTyypPaevaTegevus> halb = tegevus(p, tlkVaikimisi, 120, 77);
    EXPECT_TRUE(messageOf<EAppError>([&] { p->Save(); }).contains(QStringLiteral("Keelatud tegevus")));
    EXPECT_EQ(p->GetID(), 0);
    EXPECT_EQ(hea->GetID(), 0);
    // The good activity had been written before the refusal. It must be new again, or the next
    // save would not insert it.
    EXPECT_EQ(hea->GetState(), boNew);
    EXPECT_EQ(halb->GetID(), 0);
    halb->SetKestus(30);
    ASSERT_NO_THROW(p->Save());
    ASSERT_NE(p->GetID(), 0);
    const QString tood = QStringLiteral("SELECT AlgMin || ':' || Kestus FROM TAB_TyypPaevaTood WHERE Paev=%1 ORDER BY AlgMin").arg(p->GetID());
    EXPECT_EQ(rows(tood), (QStringList{QStringLiteral("0:60"), QStringLiteral("120:30")}));

    const Ref<IBOTyypPaevaTegevus> muudetud = supports<IBOTyypPaevaTegevus>(p->GetTegevused()->GetItem(0));
    // Remembered to show that a refused save leaves a stored activity its ID, whereas a new one
    // goes back to 0.
    const TBOID muudetudId = muudetud->GetID();
    muudetud->SetKestus(45);
    p->GetTegevused()->TegevusMuutus(muudetud);
    const Ref<IBOTyypPaevaTegevus> uus = tegevus(p, tlkVaikimisi, 300, 77);
    EXPECT_TRUE(messageOf<EAppError>([&] { p->Save(); }).contains(QStringLiteral("Keelatud tegevus")));
    EXPECT_EQ(muudetud->GetID(), muudetudId);
    EXPECT_EQ(uus->GetID(), 0);
    // The change from 60 to 45 was undone in the database together with the refused row, so the
    // old durations are still there.
    EXPECT_EQ(rows(tood), (QStringList{QStringLiteral("0:60"), QStringLiteral("120:30")}));
    uus->SetKestus(20);
    ASSERT_NO_THROW(p->Save());
    // The 45 arrives now although the activity was not changed again, so the refused save must
    // have left the change pending in the object.
    EXPECT_EQ(rows(tood), (QStringList{QStringLiteral("0:45"), QStringLiteral("120:30"), QStringLiteral("300:20")}));
}

TEST_F(TypicalDay, CopiedIntoAScheduleItemWithItsExtraPays)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypPaev> p = paev(QStringLiteral("Lahtri mall"), v);
    tegevus(p, tlkTooluus, 60, 30)->GetAnalyytika()->LisaKood(kood(QStringLiteral("TP")));
    lisatasu(p, QStringLiteral("TP"), 7);
    p->Save();

    const Ref<IBOTooleping> l = isik(QStringLiteral("TP"));
    const Ref<IBOGraafikuItm> i = item(l, nullptr, d(2010, 4, 8));
    // The source is fetched by ID instead of using the object that was built above.
    i->Assign(OPFService->Get<IBOTyypPaev>(p->GetID()));
    i->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Vahetus FROM TAB_Graafik WHERE UID=%1").arg(i->GetID())), QString::number(v->GetID()));
    // Each row reads kind:start:duration:number of codes, so the copy must bring the activity's
    // code along with its times.
    EXPECT_EQ(rows(QStringLiteral("SELECT t.Tegevus || ':' || t.AlgMin || ':' || t.Kestus || ':' || (SELECT COUNT(*) FROM TAB_GrAnalyytika a "
                                  "WHERE a.Tegevus=t.UID) FROM TAB_GrPaevaTood t WHERE t.Graafik=%1").arg(i->GetID())),
              QStringList{QStringLiteral("%1:60:30:1").arg(tlkTooluus)});

    const Ref<ITyyppaevaLisatasud> tasud = OPFService->Get<IBOTyypPaev>(p->GetID())->GetLisatasud();
    Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
    // The extra pay is copied separately from the item. The contract and the date are set after
    // the copy, as the typical day's extra pay was given neither.
    t->Assign(tasud->GetItem(0));
    t->SetTooleping(l);
    t->SetKuupaev(d(2010, 4, 8));
    t->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Summa FROM TAB_GrLisatasu WHERE UID=%1").arg(t->GetID())), QStringLiteral("7.0000"));
}

// An extra pay points back at its typical day without holding it: a day nobody holds goes although its
// extra pays are still held, which then answer no day. A stored one read on its own still finds its day.
TEST_F(TypicalDay, AnExtraPayDoesNotKeepItsDayAlive)
{
    Ref<IBOTyypPaev> p = paev(QStringLiteral("Lahti"), vahetus(vhlToopaev, 480, 480));
    const Ref<ITyyppaevaLisatasud> list = p->GetLisatasud();
    const Ref<IBOTyyppaevaLisatasu> l = lisatasu(p, QStringLiteral("Lahti"), 5);
    EXPECT_EQ(l->GetTyypPaev().get(), p.get());
    p.reset();
    // The list is held past the end of its day, so its pointer to the owner has to be cleared, not
    // left dangling.
    EXPECT_EQ(dynamic_cast<TOwnedList*>(list.get())->owner(), nullptr);
    EXPECT_FALSE(l->GetTyypPaev());

    Ref<IBOTyypPaev> stored = paev(QStringLiteral("Koos"), vahetus(vhlToopaev, 480, 480));
    lisatasu(stored, QStringLiteral("Koos"), 6);
    stored->Save();
    // The day has a single extra pay, so the query yields exactly one ID.
    const TBOID id = scalar(QStringLiteral("SELECT UID FROM TAB_TyypPLTasud WHERE TyypPaev=%1").arg(stored->GetID())).toInt();
    // Gives up the test's own hold on the day, so the extra pay fetched next has to find it by
    // itself.
    stored.reset();
    const Ref<IBOTyyppaevaLisatasu> loetud = OPFService->Get<IBOTyyppaevaLisatasu>(id);
    ASSERT_TRUE(loetud->GetTyypPaev());
    EXPECT_EQ(loetud->GetTyypPaev()->GetName(), QStringLiteral("Koos"));
}

TEST_F(TypicalDay, ExtraPayMatchesItsOwnDay)
{
    const Ref<IBOTyypPaev> salvestatud = paev(QStringLiteral("Omanik"), vahetus(vhlToopaev, 480, 480));
    salvestatud->Save();
    const Ref<IBOTyypPaev> uus = paev(QStringLiteral("Omanik 2"), vahetus(vhlToopaev, 480, 480));
    Ref<IBOTyyppaevaLisatasu> oma = OPFService->CreateNew<IBOTyyppaevaLisatasu>();
    oma->SetTyypPaev(salvestatud);
    // Left without a day on purpose. It matches a day not saved yet, whose ID is still 0, but not
    // a stored one.
    Ref<IBOTyyppaevaLisatasu> ilma = OPFService->CreateNew<IBOTyyppaevaLisatasu>();
    EXPECT_TRUE(oma->Matches(salvestatud));
    EXPECT_FALSE(oma->Matches(uus));
    EXPECT_TRUE(ilma->Matches(uus));
    EXPECT_FALSE(ilma->Matches(salvestatud));
    // Matching an unsaved day does not make it valid: the check must still report the missing
    // TyypPaev.
    EXPECT_FALSE(errorsOf(ilma).filter(QStringLiteral("TyypPaev")).isEmpty());
}

}  // namespace
