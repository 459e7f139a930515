// Running an input routine as the month window's routine menu does: the start rules placing each
// template, the templates that ask the user, a refused save and an unknown start type.

#include "forms/base/BOListModel.h"
#include "forms/base/FieldBinder.h"
#include "forms/widgets/ClockEdit.h"
#include "forms/editors/FDlgSisestusRutiin.h"
#include "forms/editors/FTegevus.h"
#include "forms/editors/FVahetuseTegevused.h"
#include "forms/widgets/OrderedMoves.h"
#include "forms/widgets/PickerEdit.h"
#include "opf/AppError.h"
#include "schedule/ItemFixture.h"

#include "FormsTestSupport.h"

#include <QAction>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// One row of the start rule table. `raam` to `kestus` are passed to RutiiniTooAlgIntervall in this
// order, `expected` is the resulting start in minutes, and `what` is printed only when the check
// fails.
struct StartCase {
    const char* what;
    TRutiiniRaam raam;
    TTooAlgusajaTyyp tyyp;
    int algus;
    int kestus;
    int expected;
};

class RoutineStart : public ::testing::TestWithParam<StartCase> {};

// The fifth argument is the start the activity already has. The fixed 17 differs from every
// computed result in the table, so only a rule that leaves the start alone can return it.
TEST_P(RoutineStart, PlacesTheTemplateInItsShift)
{
    const StartCase& c = GetParam();
    EXPECT_EQ(RutiiniTooAlgIntervall(c.raam, c.tyyp, c.algus, c.kestus, 17), c.expected) << c.what;
}

// A plain day 480 minutes long: starts are counted from 0, the shift's own beginning, and the flag
// for activities is off, so the last three figures stay 0.
const TRutiiniRaam Tavaline{480, false, 0, 0, 0};
// An activities day whose work runs from 08:00 to 16:00.
const TRutiiniRaam Tegevustega{0, true, 480, 960, 480};

// For a start before the end, the interval runs back from the end to the activity's start, not to
// its finish: 480 - 30 = 450, with the 60 minute duration playing no part. In the middle, the odd
// length leaves 480 - 61 = 419 minutes to share, and half of that, 209.5, becomes 210. With
// activities the same sums are made between 480 and 960: 480 + 30 = 510, 960 - 30 = 930 and 480 +
// 210 = 690.
INSTANTIATE_TEST_SUITE_P(
    Rules, RoutineStart,
    ::testing::Values(StartCase{"after the start", Tavaline, tatVahAlgus, 30, 60, 30},
                      StartCase{"before the end", Tavaline, tatVahLopp, 30, 60, 450},
                      StartCase{"in the middle, odd length", Tavaline, tatVahKeskel, 0, 61, 210},
                      StartCase{"asked: as created", Tavaline, tatKysi, 30, 60, 17},
                      StartCase{"after the first work", Tegevustega, tatVahAlgus, 30, 60, 510},
                      StartCase{"before the last work", Tegevustega, tatVahLopp, 30, 60, 930},
                      StartCase{"in the middle of the work", Tegevustega, tatVahKeskel, 0, 61, 690}));

// The value 4 is cast in because no named start type has it. Catching by hand, instead of using a
// throw assertion, lets the message text be checked, and FAIL covers the case where the call
// returns normally.
TEST(RoutineStartRule, AnUnknownStartTypeIsRefused)
{
    try {
        RutiiniTooAlgIntervall(Tavaline, static_cast<TTooAlgusajaTyyp>(4), 0, 60, 0);
        FAIL() << "no error";
    } catch (const EAppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tundmatu alguse tüüp!"));
    }
}

// Shared set-up for the tests that run a whole routine: builders for a routine and its templates,
// queries that read back what was stored, and a recorder for message boxes. A test arms its dialog
// handlers before it calls ExecuteSisestusRutiin, because that call returns only after its dialogs
// have closed.
class RoutineRun : public wextest::ItemDb {
protected:
    static Ref<IBOSisestusRutiin> rutiin(IBOVahetus* vahetus)
    {
        // The counter is static so that each routine made in the same process gets a different
        // name, even when one test makes several.
        static int n = 0;
        Ref<IBOSisestusRutiin> r = OPFService->CreateNew<IBOSisestusRutiin>();
        r->SetName(QStringLiteral("Rutiin %1").arg(++n));
        r->SetVahetus(vahetus);
        return r;
    }

    // Adds one template at the end of the routine's list. `algus` is taken unchecked, which lets
    // tests put in an unknown start type, and the meaning of `alg` depends on it: minutes after
    // the start or before the end. The fields are filled before LisaTegevus, so the list receives
    // a finished template.
    static Ref<IBORutiiniTegevus> mall(IBOSisestusRutiin* r, TBOID tyyp, TTooAlgusajaTyyp algus, int alg, quint16 kestus)
    {
        const Ref<IRutiiniTegevused> list = r->GetTegevused();
        Ref<IBORutiiniTegevus> t = supports<IBORutiiniTegevus>(list->LooUusTegevuseObj());
        t->SetTooliik(OPFService->Get<IBOTooLiik>(tyyp));
        t->SetAlguseTyyp(algus);
        t->SetAlgIntervall(alg);
        t->SetKestus(kestus);
        list->LisaTegevus(t);
        return t;
    }

    static QString items(IBOTooleping* l)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping = %1").arg(l->GetID()));
    }

    // Each row comes back as activity, start and duration joined by a bar. Sorting by AlgMin makes
    // the result follow the time of day, whatever order the templates had in the routine.
    static QStringList tood(IBOTooleping* l)
    {
        return rows(QStringLiteral("SELECT t.Tegevus, t.AlgMin, t.Kestus FROM TAB_GrPaevaTood t JOIN TAB_Graafik g "
                                   "ON g.UID = t.Graafik WHERE g.Tooleping = %1 ORDER BY t.AlgMin")
                        .arg(l->GetID()));
    }

    // Reads the first and third columns of each top-level row, giving texts such as 15:00|01:00 in
    // the order the tree shows them.
    static QStringList shown(QTreeView* tree)
    {
        QStringList texts;
        for (int row = 0; row < tree->model()->rowCount(); ++row)
            texts << tree->model()->index(row, 0).data().toString() + u'|' + tree->model()->index(row, 2).data().toString();
        return texts;
    }

    wextest::PrivateIni ini;
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QStringLiteral("rutiinid")};
    QObject context;
};

// The two asking templates open one item dialog each, one after the other, and the run dialog
// follows. Each handler is armed inside the one before it, ahead of the click that lets the run go
// on.
TEST_F(RoutineRun, TheTemplatesArePlacedAskedAndSaved)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("RUN"));
    const Ref<IBOSisestusRutiin> r = rutiin(vahetus(1, 480, 480).get());
    mall(r.get(), 9, tatVahLopp, 60, 60);
    mall(r.get(), 8, tatVahKeskel, 0, 61);
    mall(r.get(), 9, tatKysi, 0, 30);  // asked: the user types its start
    mall(r.get(), 9, tatKysi, 0, 15);  // asked and cancelled: left out
    r->Save();

    wextest::whenModal<TFDlgSisRutiiniTooWnd>(&context, [&](TFDlgSisRutiiniTooWnd* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Tegevus"));
        TFTegevusWnd* w = dlg->Editor();
        EXPECT_EQ(w->CETegevus->Edit()->text(), OPFService->Get<IBOTooLiik>(9)->Description());
        w->EAlgKell->setText(QStringLiteral("09:00"));
        // Only the start was typed; the end follows from the template's 30 minutes.
        EXPECT_EQ(w->ELopKell->text(), QStringLiteral("09:30"));
        // The crowded time rows keep every figure box wide enough for two digits.
        for (QSpinBox* spin : {w->SEHours, w->SEMins, w->SEKestusH, w->SEKestusM})
            EXPECT_GE(spin->width(), spin->sizeHint().width()) << spin->objectName().toStdString();
        wextest::saveWindowShot(dlg, QStringLiteral("DlgSisRutiiniTooWnd"));
        wextest::whenModal<TFDlgSisRutiiniTooWnd>(&context, [&](TFDlgSisRutiiniTooWnd* second) {
            wextest::whenModal<TFDlgSisestusRutiinWnd>(&context, [&](TFDlgSisestusRutiinWnd* run) {
                EXPECT_EQ(run->windowTitle(), QStringLiteral("Vahetuse andmete sisestamine"));
                // Rows keep the template order, not the time order. The shift starts at 08:00 and
                // lasts 480 minutes, so 60 before its end is 15:00, and the middle for 61 minutes
                // is 210 after the start, 11:30. The cancelled fourth template has no row.
                EXPECT_EQ(shown(run->Editor()->VTTood),
                          (QStringList{QStringLiteral("15:00|01:00"), QStringLiteral("11:30|01:01"),
                                       QStringLiteral("09:00|00:30")}));
                wextest::saveWindowShot(run, QStringLiteral("DlgSisestusRutiinWnd"));
                EXPECT_TRUE(wextest::pressOk(run));
                // If the save was refused, the dialog is still open and must be closed here, or
                // the modal call would not return and the test would hang instead of failing.
                if (run->isVisible())
                    run->BtnClose()->click();
            });
            second->BtnClose()->click();
        });
        EXPECT_TRUE(wextest::pressOk(dlg));
    });
    EXPECT_TRUE(ExecuteSisestusRutiin(r.get(), l.get(), d(2010, 2, 17)));
    // The database holds minutes from the start of the shift, not clock times: 09:00 is stored as
    // 60, 11:30 as 210 and 15:00 as 420.
    EXPECT_EQ(tood(l.get()), (QStringList{QStringLiteral("9|60|30"), QStringLiteral("8|210|61"), QStringLiteral("9|420|60")}));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

TEST_F(RoutineRun, ARefusedSaveKeepsTheDialogAndWritesNothing)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("KATTUB"));
    const Ref<IBOVahetus> v = vahetus(1, 480, 480);
    item(l.get(), v.get(), d(2010, 2, 18))->Save();  // the day is taken already
    const Ref<IBOSisestusRutiin> r = rutiin(v.get());
    mall(r.get(), 9, tatVahAlgus, 0, 60);
    // Set inside the handler and checked after the run, so the test also fails if the dialog never
    // appears.
    bool stayed = false;
    wextest::whenModal<TFDlgSisestusRutiinWnd>(&context, [&](TFDlgSisestusRutiinWnd* run) {
        EXPECT_EQ(run->Editor()->VTTood->model()->rowCount(), 1);
        run->ActBtnOK()->trigger();
        stayed = run->isVisible();
        // Counted while the dialog is still open: the one item is the one saved above, so the
        // refused save left no second one behind.
        EXPECT_EQ(items(l.get()), QStringLiteral("1"));
        run->BtnClose()->click();
    });
    EXPECT_FALSE(ExecuteSisestusRutiin(r.get(), l.get(), d(2010, 2, 18)));
    EXPECT_TRUE(stayed);
    // Must be an ASSERT, since the next line indexes the first message.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("kattub"))) << boxes.texts[0].toStdString();
    EXPECT_EQ(items(l.get()), QStringLiteral("1"));
    EXPECT_TRUE(tood(l.get()).isEmpty());
}

TEST_F(RoutineRun, AnUnknownStartTypeStopsTheRunBeforeItShows)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("TUNDMATU"));
    const Ref<IBOSisestusRutiin> r = rutiin(vahetus(1, 480, 480).get());
    mall(r.get(), 9, tatVahAlgus, 0, 60);
    // The valid template comes first, so the run has already had one it could place when it meets
    // the unknown type; even so, no dialog opens and nothing is stored.
    mall(r.get(), 9, static_cast<TTooAlgusajaTyyp>(4), 0, 60);
    bool shownDlg = false;
    // No dialog is expected. The handler is there so that one appearing by mistake gets closed and
    // reported through `shownDlg`, not left blocking the test.
    wextest::whenModal<TFDlgSisestusRutiinWnd>(&context, [&](TFDlgSisestusRutiinWnd* run) {
        shownDlg = true;
        run->BtnClose()->click();
    });
    EXPECT_FALSE(ExecuteSisestusRutiin(r.get(), l.get(), d(2010, 2, 19)));
    EXPECT_FALSE(shownDlg);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Tundmatu alguse tüüp!")});
    EXPECT_EQ(items(l.get()), QStringLiteral("0"));
}

// The dialogs of a run and its refusal in the user's language; the Estonian texts stay as they were.
TEST_F(RoutineRun, TheRunsDialogsSpeakTheUsersLanguage)
{
    const struct {
        TUILanguage language;
        QString itemTitle, runTitle, save, cancel, unknownStart;
        QString activity, start, startHint;
    } cases[] = {
        {uilEstonian, QStringLiteral("Tegevus"), QStringLiteral("Vahetuse andmete sisestamine"), QStringLiteral("Salvesta"),
         QStringLiteral("Tühista"), QStringLiteral("Tundmatu alguse tüüp!"), QStringLiteral("&Tegevus"), QStringLiteral("&Alates"),
         QStringLiteral("Tegevuse alguskellaaeg")},
        {uilEnglish, QStringLiteral("Activity"), QStringLiteral("Entering the shift's data"), QStringLiteral("Save"),
         QStringLiteral("Cancel"), QStringLiteral("Unknown kind of start!"), QStringLiteral("&Activity"), QStringLiteral("&From"),
         QStringLiteral("The activity's start time")},
    };
    // The language is set on the shared SysSetup object, so the guard puts Estonian back however
    // the test is left; later tests compare Estonian texts.
    const auto back = qScopeGuard([] { SysSetup->SetUILanguage(uilEstonian); });
    const Ref<IBOVahetus> v = vahetus(1, 480, 480);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        SysSetup->SetUILanguage(c.language);
        // Emptied on each pass, because the final check expects exactly one message, the refusal
        // in the current language.
        boxes.texts.clear();
        // A separate person for each language keeps the passes apart, though both use the same
        // dates.
        const Ref<IBOTooleping> l = isik(QStringLiteral("KEEL%1").arg(int(c.language)));
        const Ref<IBOSisestusRutiin> r = rutiin(v.get());
        mall(r.get(), 9, tatKysi, 0, 30);
        r->Save();
        bool ran = false;
        wextest::whenModal<TFDlgSisRutiiniTooWnd>(&context, [&](TFDlgSisRutiiniTooWnd* dlg) {
            EXPECT_EQ(dlg->windowTitle(), c.itemTitle);
            EXPECT_EQ(dlg->BtnOK()->text(), c.save);
            EXPECT_EQ(dlg->BtnClose()->text(), c.cancel);
            // The activity editor inside it.
            TFTegevusWnd* w = dlg->Editor();
            EXPECT_EQ(w->Fields().Field(QStringLiteral("CETegevus"))->label->text(), c.activity);
            EXPECT_EQ(w->Fields().Field(QStringLiteral("EAlgKell"))->label->text(), c.start);
            EXPECT_EQ(w->EAlgKell->toolTip(), c.startHint);
            wextest::whenModal<TFDlgSisestusRutiinWnd>(&context, [&](TFDlgSisestusRutiinWnd* run) {
                ran = true;
                EXPECT_EQ(run->windowTitle(), c.runTitle);
                EXPECT_EQ(run->BtnOK()->text(), c.save);
                EXPECT_EQ(run->BtnClose()->text(), c.cancel);
                wextest::saveWindowShot(run, QStringLiteral("DlgSisestusRutiinWnd_%1").arg(int(c.language)));
                run->BtnClose()->click();
            });
            wextest::saveWindowShot(dlg, QStringLiteral("DlgSisRutiiniTooWnd_%1").arg(int(c.language)));
            // Cancelling leaves out the routine's only template, yet the run dialog still opens,
            // which `ran` proves. Closing that one as well makes the run return false.
            dlg->BtnClose()->click();
        });
        EXPECT_FALSE(ExecuteSisestusRutiin(r.get(), l.get(), d(2010, 2, 22)));
        EXPECT_TRUE(ran);

        const Ref<IBOSisestusRutiin> vigane = rutiin(v.get());
        mall(vigane.get(), 9, static_cast<TTooAlgusajaTyyp>(4), 0, 60);
        EXPECT_FALSE(ExecuteSisestusRutiin(vigane.get(), l.get(), d(2010, 2, 23)));
        EXPECT_EQ(boxes.texts, QStringList{c.unknownStart});
    }
}

// The starts 0, 20 and 40 serve as marks: after the third template has moved to the top, the
// stored order must read 40, 0, 20.
TEST_F(RoutineRun, TheThirdTemplateMovedUpTwiceIsFirstAlsoWhenStored)
{
    const Ref<IBOSisestusRutiin> r = rutiin(vahetus(1, 480, 480).get());
    mall(r.get(), 9, tatVahAlgus, 0, 10);
    mall(r.get(), 9, tatVahAlgus, 20, 10);
    const Ref<IBORutiiniTegevus> kolmas = mall(r.get(), 8, tatVahAlgus, 40, 10);
    const Ref<IRutiiniTegevused> list = r->GetTegevused();
    TBOListModel model;
    model.AddColumns(QStringLiteral("\"No,ZOrder,30\",\"Kestus,AlgIntervall,60\""));
    model.SetList(Ref<IBOList>(list.get()));
    QTreeView view;
    view.setModel(&model);
    // The callback changes the order in the list itself, with a negative delta meaning up, and
    // then tells the model, which would otherwise not know that its rows had changed places.
    TOrderedMoves moves(&view, [&](int row, int delta) {
        list->MoveInZOrder(supports<IBORutiiniTegevus>(model.GetBO(row)).get(), delta < 0);
        model.ListChanged();
    });
    moves.Update();
    EXPECT_FALSE(moves.ActMoveUp()->isEnabled());  // nothing selected
    view.setCurrentIndex(model.index(2, 0));
    // Called by hand after the selection is set from code, so that the actions are judged against
    // row 2.
    moves.Update();
    EXPECT_FALSE(moves.ActMoveDown()->isEnabled());  // the last row
    moves.ActMoveUp()->trigger();
    // The second move works on the current row, so the selection has to follow the template from
    // row 2 to 1 and then to 0. Were it to stay on row 2, this would lift a different template.
    moves.ActMoveUp()->trigger();
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_EQ(model.GetBO(0).get(), static_cast<IBOBase*>(kolmas.get()));
    // ZOrder counts from 1, while the rows count from 0.
    EXPECT_EQ(kolmas->GetZOrder(), 1);
    // No Update call comes before this check: the move itself has to refresh the actions.
    EXPECT_FALSE(moves.ActMoveUp()->isEnabled());
    EXPECT_TRUE(moves.ActMoveDown()->isEnabled());
    EXPECT_FALSE(moves.Move(-1));
    r->Save();
    EXPECT_EQ(rows(QStringLiteral("SELECT ZOrder, AlgMin FROM TAB_SisestusRutiiniToo WHERE Rutiin = %1 ORDER BY ZOrder")
                       .arg(r->GetID())),
              (QStringList{QStringLiteral("1|40"), QStringLiteral("2|0"), QStringLiteral("3|20")}));
}

// MovedRow takes the row, the step and the number of rows, and gives the new row or -1 when no
// move is possible. Row 2 of 3 may go up to 1 but not down to 3, and a missing selection stays -1
// even though -1 + 1 would land on the valid row 0.
TEST(OrderedMoves, ARowMovesOnlyInsideTheList)
{
    EXPECT_EQ(MovedRow(2, -1, 3), 1);
    EXPECT_EQ(MovedRow(0, -1, 3), -1);
    EXPECT_EQ(MovedRow(2, 1, 3), -1);
    EXPECT_EQ(MovedRow(-1, 1, 3), -1);  // no row selected
    EXPECT_EQ(MovedRow(0, 1, 1), -1);
}

}  // namespace
