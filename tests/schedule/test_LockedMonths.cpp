// A locked month keeps its schedule whoever asks: the engine refuses an item saved into it, moved out of it
// or deleted from it, an activity saved or deleted on its own, and a composition or continuation that would
// write into it; each refusal names the first open month and leaves the database as it was.

#include "domain/BOCalcParams.h"
#include "schedule/BOGraafikuJatkamine.h"
#include "schedule/BOGraafikuKoostamine.h"
#include "schedule/ItemFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace wextest;

namespace {

// The months are locked and opened through shared state, so a test arranges its data first, locks,
// then tries the change.
class LockedMonth : public ItemDb {
protected:
    // Everything before April 2010 locked.
    static void lukusta() { SetKuuLukusOlek(2010, 3, true); }
    static void ava() { SetKuuLukusOlek(2010, 1, false); }
    // With March the last locked month, the refusal has to name 1 April as the first open day.
    static QString teade() { return KuudLukusTeade(d(2010, 4, 1)); }
    // Every row of the contract's items and their activities, for "nothing changed".
    static QStringList read(IBOTooleping* l)
    {
        // The left join keeps items that have no activities. Ordering by item and start minute
        // makes two readings comparable as plain lists, and the date column shows a moved item as
        // a change.
        return rows(QStringLiteral("SELECT g.UID, g.Kuupaev, g.Vahetus, t.AlgMin, t.Kestus FROM TAB_Graafik g "
                                   "LEFT JOIN TAB_GrPaevaTood t ON t.Graafik = g.UID WHERE g.Tooleping=%1 ORDER BY 1, 4")
                        .arg(l->GetID()));
    }
    // Runs after a failed test too, so a lock set by one case does not stay for the next.
    void TearDown() override { ava(); }
};

// The fixture's builders for the cases' table.
struct ItemDbAccess : ItemDb {
    using ItemDb::item;
    using ItemDb::tegevus;
};

// A case works in two stages: arrange runs while the months are open, and the function it returns
// runs twice, first refused and then accepted. That function holds its objects by
// reference-counted copies, because arrange's locals are gone by then.
struct LockCase {
    // Becomes part of the test's name and of the employee's key, so it must be unique and made of
    // letters and digits.
    const char* name;
    // Makes what the case changes (before the lock) and returns the change to try once the month is locked.
    std::function<std::function<void()>(IBOTooleping* l, IBOVahetus* v)> arrange;
};

class LockedMonthChanges : public LockedMonth, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockedMonthChanges, AreRefusedAndChangeNothing)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("L") + QLatin1String(GetParam().name));
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    // Must come before the lock, as most cases store March items here that the lock would refuse.
    const std::function<void()> muutus = GetParam().arrange(l, v);
    lukusta();
    // Read after arranging, so the comparison covers only what the refused change did.
    const QStringList enne = read(l);
    EXPECT_EQ(messageOf<EAppError>(muutus), teade());
    EXPECT_EQ(read(l), enne);
    // Open again, the same change goes through.
    ava();
    // Running the very same function again shows that the lock alone caused the refusal, and that
    // the refused objects can still be saved or deleted.
    muutus();
    // Guards against a case whose change does nothing, which would pass the unchanged check above
    // for the wrong reason.
    EXPECT_NE(read(l), enne);
}

INSTANTIATE_TEST_SUITE_P(
    , LockedMonthChanges,
    ::testing::Values(
        LockCase{"NewItem",
                 [](IBOTooleping* l, IBOVahetus* v) -> std::function<void()> {
                     // Left unsaved, so the first save of a new item is what the lock meets.
                     const Ref<IBOGraafikuItm> i = ItemDbAccess::item(l, v, encodeDate(2010, 3, 10));
                     return [i] { i->Save(); };
                 }},
        LockCase{"ChangedItem",
                 [](IBOTooleping* l, IBOVahetus* v) -> std::function<void()> {
                     const Ref<IBOGraafikuItm> i = ItemDbAccess::item(l, v, encodeDate(2010, 3, 10));
                     i->Save();
                     // Added after the item was stored, so saving the item again has something to
                     // write.
                     ItemDbAccess::tegevus(i, tlkTooluus, 60, 30);
                     return [i] { i->Save(); };
                 }},
        LockCase{"ItemMovedOut",
                 [](IBOTooleping* l, IBOVahetus* v) -> std::function<void()> {
                     // The last day of March moves to 1 April, which is open. The refusal can
                     // therefore come only from the month the item leaves, not from the one it
                     // enters.
                     const Ref<IBOGraafikuItm> i = ItemDbAccess::item(l, v, encodeDate(2010, 3, 31));
                     i->Save();
                     return [i] {
                         i->SetKuupaev(encodeDate(2010, 4, 1));
                         i->Save();
                     };
                 }},
        LockCase{"DeletedItem",
                 [](IBOTooleping* l, IBOVahetus* v) -> std::function<void()> {
                     const Ref<IBOGraafikuItm> i = ItemDbAccess::item(l, v, encodeDate(2010, 3, 10));
                     i->Save();
                     return [i] { i->Delete(); };
                 }},
        LockCase{"ActivityOnItsOwn",
                 [](IBOTooleping* l, IBOVahetus* v) -> std::function<void()> {
                     const Ref<IBOGraafikuItm> i = ItemDbAccess::item(l, v, encodeDate(2010, 3, 10));
                     i->Save();
                     // The activity is saved directly rather than through its item, so the lock
                     // has to be checked on this path too.
                     const Ref<IBOTegevus> too = ItemDbAccess::tegevus(i, tlkTooluus, 60, 30);
                     return [i, too] { too->Save(); };
                 }},
        LockCase{"Composition",
                 [](IBOTooleping* l, IBOVahetus* v) -> std::function<void()> {
                     // Five days across the border: 29 to 31 March are locked, 1 and 2 April are
                     // open. As the rows must stay unchanged, the open days may not be written
                     // either when the locked ones are refused.
                     const Ref<TBOGraafikuKoostamine> k = TBOGraafikuKoostamine::Create(encodeDate(2010, 3, 29), encodeDate(2010, 4, 2));
                     k->LisaTooline(l);
                     for (int n = 0; n < 5; ++n) {
                         const Ref<TBOGraafikuKoostamisePaev> p = newBO<TBOGraafikuKoostamisePaev>();
                         p->SetVahetus(v);
                         p->SetKuupaev(encodeDate(2010, 3, 29) + n);
                         k->SetKuupaev(encodeDate(2010, 3, 29) + n, p.get());
                     }
                     return [k] { k->Save(); };
                 }},
        LockCase{"Continuation",
                 [](IBOTooleping* l, IBOVahetus* v) -> std::function<void()> {
                     const Ref<IBOTyypgraafik> r = OPFService->CreateNew<IBOTyypgraafik>();
                     r->SetName(QStringLiteral("Lukus ") + QString::number(l->GetID()));
                     // The pattern is switched on for Monday to Friday through pointers to the
                     // setters.
                     for (auto set : {&IBOTyypgraafik::SetMonday, &IBOTyypgraafik::SetTuesday, &IBOTyypgraafik::SetWednesday,
                                      &IBOTyypgraafik::SetThursday, &IBOTyypgraafik::SetFriday})
                         (r.get()->*set)(true);
                     const Ref<IBOTyypgraafikuPaev> p = OPFService->CreateNew<IBOTyypgraafikuPaev>();
                     p->SetGraafik(r);
                     p->GetPaevaObj(0)->SetVahetus(v);
                     r->GetTyypPaevad()->LisaPaev(p);
                     r->Save();
                     // 22 to 26 February 2010 is a Monday to Friday week. It is composed and saved
                     // while still open, giving March a schedule to continue from.
                     const Ref<IBOGraafikuKoostamine> k = r->KoostaGraafik(1, encodeDate(2010, 2, 22), encodeDate(2010, 2, 26));
                     k->LisaTooline(l);
                     k->Save();
                     // The plain pointer is enough here, because the test body holds the contract
                     // until both runs are over.
                     return [l] {
                         // Made anew on each run, so the accepted try does not reuse the refused
                         // continuation, unlike the composition above.
                         const Ref<TBOGraafikuJatkamine> j = TBOGraafikuJatkamine::Create(2010, 3);
                         j->SetFilter({Ref<IBOBase>(l->GetAllyksys().get())});
                         j->SetOverwriteMode(gomNew);
                         j->Save();
                     };
                 }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
