// Input routines and their activity templates: ask flags, start rules, order, overlap, conditions, and the
// routine's save with its templates in one transaction.

#include "FilterFixture.h"
#include "ItemFixture.h"
#include "schedule/BOSisestusRutiin.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Exercises input routines at two levels. Rules of a single template (ask flags, start rule,
// overlap, condition) are tried on free-standing templates from the helper below, with no routine
// around them. Order and saving are tried on a routine whose list is filled by lisa, and what
// reached the database is read back by stored as plain rows. The save tests follow the same
// objects through success, refusal and a repeated save, so they also check the IDs and changes the
// objects keep in memory.
Ref<TBORutiiniTegevus> template_(int alg, quint16 kestus)
{
    Ref<TBORutiiniTegevus> t = newBO<TBORutiiniTegevus>();
    t->SetAlgIntervall(alg);
    t->SetKestus(kestus);
    return t;
}

}  // namespace

class InputRoutineTest : public ItemDb {
protected:
    static Ref<IBOSisestusRutiin> rutiin(const QString& name, quint16 hotKey = 0)
    {
        Ref<IBOSisestusRutiin> r = OPFService->CreateNew<IBOSisestusRutiin>();
        r->SetName(name);
        r->SetHotKey(hotKey);
        return r;
    }

    // A template added to the routine's list with the activity type, start and length.
    static Ref<IBORutiiniTegevus> lisa(IBOSisestusRutiin* r, TBOID tyyp, int alg, quint16 kestus)
    {
        const Ref<IRutiiniTegevused> list = r->GetTegevused();
        // The list creates the object but does not take it in yet; LisaTegevus does that below,
        // once the type, start and length are set.
        Ref<IBORutiiniTegevus> t = supports<IBORutiiniTegevus>(list->LooUusTegevuseObj());
        t->SetTooliik(OPFService->Get<IBOTooLiik>(tyyp));
        t->SetAlguseTyyp(tatVahAlgus);
        t->SetAlgIntervall(alg);
        t->SetKestus(kestus);
        list->LisaTegevus(t);
        return t;
    }

    static QStringList stored(TBOID rutiinId)
    {
        // Reads the table directly, past the loaded objects. A row such as 2|11|120|30|10|2|ilma
        // is place 2, activity type 11, start 120, length 30, ask flags 10, start rule 2 and no
        // condition. The condition is shown only as present or absent.
        return rows(QStringLiteral("SELECT ZOrder, Tegevus, AlgMin, Kestus, ReqBitMap, AlgTyyp, "
                                   "IIF(Tingimus IS NULL, 'ilma', 'tingimusega') FROM TAB_SisestusRutiiniToo "
                                   "WHERE Rutiin = %1 ORDER BY ZOrder")
                        .arg(rutiinId));
    }
};

TEST_F(InputRoutineTest, AskFlagsPackIntoOneNumber)
{
    const Ref<TBORutiiniTegevus> t = template_(0, 30);
    t->SetKysiProjekt(true);
    t->SetKysiTasuliik(true);
    // Each flag has its own bit: 10 is 2 for the project plus 8 for the pay type.
    EXPECT_EQ(t->GetKysiAsBitmap(), 10);

    // 5 is 1 + 4, the unit and the department. Setting the number replaces all four flags, so the
    // two set above must be cleared.
    t->SetKysiAsBitmap(5);
    EXPECT_TRUE(t->GetKysiAllyksus());
    EXPECT_TRUE(t->GetKysiOsakond());
    EXPECT_FALSE(t->GetKysiProjekt());
    EXPECT_FALSE(t->GetKysiTasuliik());

    t->SetAlguseTyypOrd(tatVahLopp);
    EXPECT_EQ(t->GetAlguseTyyp(), tatVahLopp);
    t->SetAlguseTyypOrd(7);  // not a start rule: ignored
    EXPECT_EQ(t->GetAlguseTyyp(), tatVahLopp);
    EXPECT_EQ(TooAlgusajaTyypCaptions().value(tatVahKeskel), QStringLiteral("vahetuse keskel"));
}

TEST_F(InputRoutineTest, UserInputIsNeededForAnythingLeftOpen)
{
    // Each row after the first leaves one thing open, so a failure names the condition that is not
    // noticed.
    struct Case {
        const char* what;
        TTooAlgusajaTyyp start;
        quint16 kestus;
        bool tyyp;
        int ask;
        bool needs;
    };
    const Case cases[] = {
        {"all given", tatVahAlgus, 30, true, 0, false},
        {"no length", tatVahAlgus, 0, true, 0, true},
        {"start asked", tatKysi, 30, true, 0, true},
        {"no type", tatVahKeskel, 30, false, 0, true},
        {"department asked", tatVahLopp, 30, true, 4, true},
        {"pay type asked", tatVahLopp, 30, true, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ref<TBORutiiniTegevus> t = template_(0, c.kestus);
        t->SetAlguseTyyp(c.start);
        // Without a type the template asks for it by itself: GetKysiTooliik follows from the empty
        // type and has no bit in the ask number.
        if (c.tyyp)
            t->SetTooliik(OPFService->Get<IBOTooLiik>(9));
        t->SetKysiAsBitmap(c.ask);
        EXPECT_EQ(t->GetKysiTooliik(), !c.tyyp);
        EXPECT_EQ(t->NeedsUserInput(), c.needs);
    }
}

TEST_F(InputRoutineTest, TemplatesOverlapOnHalfOpenSpans)
{
    // The spans are 60-90, 90-120 and 60-91. The first two only touch at 90 and do not overlap;
    // one minute more makes the third reach into the second. Both directions are asked, since the
    // answer must not depend on which template is asked.
    const Ref<TBORutiiniTegevus> a = template_(60, 30), b = template_(90, 30), c = template_(60, 31);
    EXPECT_FALSE(a->Overlap(b));
    EXPECT_FALSE(b->Overlap(a));
    EXPECT_TRUE(c->Overlap(b));
    EXPECT_TRUE(b->Overlap(c));
    EXPECT_EQ(a->GetLopIntervall(), 90);

    // A template has no clock of its own.
    EXPECT_EQ(a->GetAlgKell(), 0.0);
    EXPECT_EQ(messageOf<EBOError>([&] { a->SetAlgKell(0.5); }),
              QStringLiteral("TBORutiiniTegevus.SetAlgKell is not implemented"));
}

TEST_F(InputRoutineTest, TemplatesMoveInZOrder)
{
    const Ref<IBOSisestusRutiin> r = rutiin(QStringLiteral("Järjekord"));
    const Ref<IBORutiiniTegevus> t1 = lisa(r, 9, 0, 30), t2 = lisa(r, 9, 30, 30), t3 = lisa(r, 9, 60, 30);
    const Ref<IRutiiniTegevused> list = r->GetTegevused();
    // Reads the list afresh at every call and pairs object addresses with their ZOrder, so it
    // shows both that the same objects moved and that their numbers followed. Indexes start at 0,
    // ZOrder at 1.
    const auto order = [&] {
        QList<QPair<IBOBase*, int>> result;
        for (int i = 0; i < list->GetCount(); ++i)
            result << qMakePair(list->GetItem(i).get(), supports<IBORutiiniTegevus>(list->GetItem(i))->GetZOrder());
        return result;
    };
    using P = QPair<IBOBase*, int>;
    EXPECT_EQ(order(), (QList<P>{P(t1.get(), 1), P(t2.get(), 2), P(t3.get(), 3)}));

    // True moves towards the front, false towards the end. At either edge the call changes nothing
    // and does not wrap round.
    list->MoveInZOrder(t1, true);  // already first
    EXPECT_EQ(order(), (QList<P>{P(t1.get(), 1), P(t2.get(), 2), P(t3.get(), 3)}));
    list->MoveInZOrder(t1, false);
    EXPECT_EQ(order(), (QList<P>{P(t2.get(), 1), P(t1.get(), 2), P(t3.get(), 3)}));
    list->MoveInZOrder(t3, false);  // already last
    EXPECT_EQ(order(), (QList<P>{P(t2.get(), 1), P(t1.get(), 2), P(t3.get(), 3)}));

    list->KustutaTegevus(t2);
    // Removing the first template closes the gap: the rest are renumbered 1 and 2, not left at 2
    // and 3.
    EXPECT_EQ(order(), (QList<P>{P(t1.get(), 1), P(t3.get(), 2)}));
    EXPECT_EQ(t1->GetRutiin().get(), r.get());
}

TEST_F(InputRoutineTest, ConditionsDecideWhichItemsATemplateFits)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Rutiin"));
    // The items start at 07:00 (420) and 10:00 (600) and are otherwise alike, so only the start
    // time can part them under the condition below 480.
    const Ref<IBOGraafikuItm> early = item(l, vahetus(1, 420, 480), d(2010, 3, 10));
    const Ref<IBOGraafikuItm> late = item(l, vahetus(1, 600, 480), d(2010, 3, 10));

    const Ref<TBORutiiniTegevus> t = template_(0, 30);
    EXPECT_TRUE(t->Matches(early));  // no condition: every item
    EXPECT_TRUE(t->Matches(late));

    // The template takes its condition as the written form of a filter tree, not as the tree
    // itself.
    t->SetTingimus(WriteFilterTree(flat(foAND, {cond(fioVahetus, fipAlgKell, foLT, qint32(480))})));
    EXPECT_TRUE(t->Matches(early));
    EXPECT_FALSE(t->Matches(late));
}

TEST_F(InputRoutineTest, ShortcutsAreUniqueExceptNone)
{
    const Ref<IBOVahetus> v = vahetus(1, 480, 480);
    const auto saved = [&](const QString& name, quint16 hotKey) {
        Ref<IBOSisestusRutiin> r = rutiin(name, hotKey);
        r->SetVahetus(v);
        r->Save();
        return r;
    };
    saved(QStringLiteral("Ilma klahvita 1"), 0);
    // Zero means no shortcut, so a second routine with 0 is no duplicate. This one has no shift
    // either, and validation still reports nothing.
    EXPECT_TRUE(validationMessages(rutiin(QStringLiteral("Ilma klahvita 2"), 0)).isEmpty());

    saved(QStringLiteral("Ctrl+K"), 0x4000 + 'K');
    // Not saved yet: the clash must be found by validation, against the routine stored just above.
    const Ref<IBOSisestusRutiin> twin = rutiin(QStringLiteral("Teine Ctrl+K"), 0x4000 + 'K');
    Ref<TBOErrorList> errors = makeRef<TBOErrorList>();
    EXPECT_FALSE(twin->IsValid(errors));
    ASSERT_EQ(errors->GetCount(), 1);
    EXPECT_EQ(errors->GetItem(0)->GetErrorKind(), bekDuplicate);
    EXPECT_EQ(errors->GetItem(0)->GetPropName(), QStringLiteral("HotKey"));
    // Save validates on its own, so a caller that skips IsValid is still refused.
    EXPECT_THROW(twin->Save(), EBOValidateError);
}

TEST_F(InputRoutineTest, RoutineSavesWithItsTemplatesAndReloads)
{
    const Ref<IBOVahetus> v = vahetus(1, 480, 480);
    Ref<IBOSisestusRutiin> r = rutiin(QStringLiteral("Koolitus ja valve"), 0x2000 + 'T');
    r->SetVahetus(v);
    const Ref<IBORutiiniTegevus> a = lisa(r, 9, 60, 60);
    const Ref<IBORutiiniTegevus> b = lisa(r, 11, 120, 30);
    const Ref<IBORutiiniTegevus> c = lisa(r, 9, 300, 45);
    b->SetKysiProjekt(true);
    b->SetKysiTasuliik(true);
    b->SetAlguseTyyp(tatVahLopp);
    // Kept in a variable so that the bytes read back after the reload can be compared with exactly
    // what was set.
    const QByteArray tingimus = WriteFilterTree(flat(foAND, {cond(fioVahetus, fipPaevaLiik, foEqual, qint32(5))}));
    c->SetTingimus(tingimus);
    r->Save();
    const TBOID id = r->GetID();
    ASSERT_NE(id, 0);
    // The second row shows the flags packed as 2 + 8 = 10 and start rule 2 for tatVahLopp, where
    // the others have 1 for tatVahAlgus. ZOrder follows the order in which the templates were
    // added.
    EXPECT_EQ(stored(id), (QStringList{QStringLiteral("1|9|60|60|0|1|ilma"), QStringLiteral("2|11|120|30|10|2|ilma"),
                                       QStringLiteral("3|9|300|45|0|1|tingimusega")}));

    // Read back through a fresh cache: templates in order, the condition stream intact.
    refreshAllCaches();
    r = OPFService->Get<IBOSisestusRutiin>(id);
    EXPECT_EQ(r->GetHotKey(), 0x2000 + 'T');
    EXPECT_EQ(r->GetVahetus()->GetID(), v->GetID());
    const Ref<IRutiiniTegevused> list = r->GetTegevused();
    ASSERT_EQ(list->GetCount(), 3);
    const Ref<IBORutiiniTegevus> c2 = supports<IBORutiiniTegevus>(list->GetItem(2));
    EXPECT_EQ(c2->GetTingimus(), tingimus);
    EXPECT_EQ(c2->GetRutiin()->GetID(), id);
    const Ref<IBORutiiniTegevus> b2 = supports<IBORutiiniTegevus>(list->GetItem(1));
    EXPECT_TRUE(b2->GetKysiProjekt() && b2->GetKysiTasuliik() && !b2->GetKysiAllyksus() && !b2->GetKysiOsakond());
    EXPECT_EQ(b2->GetAlguseTyyp(), tatVahLopp);

    // The first and the last swap places and the middle one goes: the shift by 100 keeps the order unique.
    list->Exchange(0, 2);
    list->KustutaTegevus(list->GetTegevus(1));
    r->Save();
    EXPECT_EQ(stored(id), (QStringList{QStringLiteral("1|9|300|45|0|1|tingimusega"), QStringLiteral("2|9|60|60|0|1|ilma")}));
}

// A template the database refuses after a good one was written: the routine and its templates keep the IDs
// they had, and once the template is mended the same objects save, new and stored alike. (Templates are
// written from the last.)
TEST_F(InputRoutineTest, AfterARefusedSaveTheRoutineAndItsTemplatesSaveOnceMended)
{
    // While this object is in place the database refuses a template row with a length of 77. The
    // failure thus comes in the middle of the save, after validation has passed.
    const RefusedRows keeld(QStringLiteral("TAB_SisestusRutiiniToo"), QStringLiteral("NEW.Kestus = 77"),
                            QStringLiteral("Keelatud mall"));
    Ref<IBOSisestusRutiin> r = rutiin(QStringLiteral("Parandatav"));
    r->SetVahetus(vahetus(1, 480, 480));
    const Ref<IBORutiiniTegevus> halb = lisa(r, 9, 60, 77);
    // Added last and so written first: this good row has already gone in when the one of 77
    // minutes is refused.
    const Ref<IBORutiiniTegevus> hea = lisa(r, 9, 0, 30);
    EXPECT_TRUE(messageOf<EAppError>([&] { r->Save(); }).contains(QStringLiteral("Keelatud mall")));
    // An ID left over from the undone save would make the next Save treat the object as stored,
    // although it has no row. So the IDs must be 0 again and the state boNew.
    EXPECT_EQ(r->GetID(), 0);
    EXPECT_EQ(hea->GetID(), 0);
    EXPECT_EQ(hea->GetState(), boNew);
    EXPECT_EQ(halb->GetID(), 0);
    halb->SetKestus(45);
    ASSERT_NO_THROW(r->Save());
    const TBOID id = r->GetID();
    ASSERT_NE(id, 0);
    EXPECT_EQ(stored(id), (QStringList{QStringLiteral("1|9|60|45|0|1|ilma"), QStringLiteral("2|9|0|30|0|1|ilma")}));

    // Stored: a changed template and a new one the database refuses.
    const Ref<IRutiiniTegevused> list = r->GetTegevused();
    const Ref<IBORutiiniTegevus> muudetud = supports<IBORutiiniTegevus>(list->GetItem(1));
    const TBOID muudetudId = muudetud->GetID();
    muudetud->SetKestus(40);
    const Ref<IBORutiiniTegevus> uus = lisa(r, 9, 120, 77);
    EXPECT_TRUE(messageOf<EAppError>([&] { r->Save(); }).contains(QStringLiteral("Keelatud mall")));
    // A template that was already stored keeps its real ID after the refusal. Resetting it to 0
    // like a new one would insert a second row at the next save.
    EXPECT_EQ(muudetud->GetID(), muudetudId);
    EXPECT_EQ(uus->GetID(), 0);
    // The stored length is still 30: the change to 40 must not reach the table when its routine's
    // save fails.
    EXPECT_EQ(stored(id), (QStringList{QStringLiteral("1|9|60|45|0|1|ilma"), QStringLiteral("2|9|0|30|0|1|ilma")}));
    uus->SetKestus(15);
    ASSERT_NO_THROW(r->Save());
    // The 40 arrives although it was not set again, so the refused save must have left the
    // template marked as changed.
    EXPECT_EQ(stored(id), (QStringList{QStringLiteral("1|9|60|45|0|1|ilma"), QStringLiteral("2|9|0|40|0|1|ilma"),
                                       QStringLiteral("3|9|120|15|0|1|ilma")}));
}

TEST_F(InputRoutineTest, AFailedSaveLeavesNothingBehind)
{
    Ref<IBOSisestusRutiin> r = rutiin(QStringLiteral("Katki"));
    r->SetVahetus(vahetus(1, 480, 480));
    // A good template stands beside the refused one, so the save has something valid that must not
    // stay behind.
    lisa(r, 9, 0, 30);
    lisa(r, 987654, 30, 30);  // an activity type that is not stored: the database refuses the row
    EXPECT_THROW(r->Save(), EBOMngrError);
    // Looked up by name, as the failed save leaves no ID to search by. The routine's row must be
    // gone together with its templates.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_SisestusRutiin WHERE Nimi = 'Katki'")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_SisestusRutiiniToo t JOIN TAB_SisestusRutiin r ON "
                                    "r.UID = t.Rutiin WHERE r.Nimi = 'Katki'")),
              QStringLiteral("0"));
}
