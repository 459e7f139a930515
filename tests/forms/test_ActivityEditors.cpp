// The activity editor and the shift-with-activities editor as the month window and the typical-day
// editor open them: typed times, system types, the pre-holiday question, the user's tab order, templates,
// a locked month, and what reaches the database.

#include "domain/BOCalcParams.h"
#include "domain/BOSysUser.h"
#include "forms/widgets/AnalyticsCodesEdit.h"
#include "forms/widgets/ClockEdit.h"
#include "forms/base/DataDlgs.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/pickers/FDlgSelToopaevaMall.h"
#include "forms/editors/FTegevus.h"
#include "forms/editors/FVahetuseTegevused.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "schedule/BOTyypPaev.h"
#include "schedule/ItemFixture.h"

#include "FormsTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Runs the step on the next modal dialog of type W other than the one given (a dialog opened from it); a
// dialog the step left open is cancelled, so that a failing case ends.
template <class W>
void whenOpened(QWidget* outer, std::function<void(W*)> step)
{
    // A zero timer looks once per turn of the event loop and queues itself again until the dialog
    // is there. Arm it before the call that opens the dialog, because that call returns only after
    // the dialog has closed. With outer as the timer's context, the polling ends when outer is
    // destroyed.
    QTimer::singleShot(0, outer, [outer, step = std::move(step)] {
        auto* dlg = qobject_cast<W*>(QApplication::activeModalWidget());
        // The outer dialog can itself be a W, as when one edit dialog opens another; without the
        // comparison the step would run on the outer one.
        if (dlg && dlg != outer)
            wextest::whenShown(dlg, [dlg, step] {
                step(dlg);
                // An ASSERT in the step returns only from the step, so this line is still reached
                // and ends the inner modal loop.
                if (dlg->isVisible())
                    dlg->BtnClose()->click();
            });
        else
            whenOpened<W>(outer, step);
    });
}

// Runs the action once the window's rule has been asked; false (nothing run) when it is disabled.
bool press(TFBaseFormWnd* window, QAction* action)
{
    if (!wextest::actionEnabled(window, action))
        return false;
    action->trigger();
    return true;
}

// Presses Save once the dialog's rule has been asked; false (nothing pressed) when it is disabled.
bool save(TFBaseEditBODlgWnd* dlg)
{
    // True means only that Save was enabled and triggered. A question answered with No can still
    // keep the dialog open, so cases check its visibility or the database as well.
    if (!wextest::actionEnabled(dlg, dlg->ActBtnSave()))
        return false;
    dlg->ActBtnSave()->trigger();
    return true;
}

// GoogleTest builds a new fixture object for each test, so recorded boxes, ini file and user start
// afresh, while the month lock set for the suite is shared by all its cases.
class ActivityEditors : public wextest::ItemDb {
public:
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        SetKuuLukusOlek(2010, 1, true);  // January 2010 and before are locked
    }

protected:
    static Ref<IBOTooLiik> liik(TBOID id) { return OPFService->Get<IBOTooLiik>(id); }

    // A new activity of the item, owned by it but not in its list yet (as "Lisa tegevus" makes it).
    static Ref<IBOTegevus> uus(IBOGraafikuItm* i)
    {
        // The item becomes the owner, but the activity reaches the database only after LisaTegevus
        // has put it in the item's list and the item is saved.
        Ref<IBOTegevus> t = supports<IBOTegevus>(i->GetTegevused()->LooUusTegevuseObj());
        t->SetGraafik(i);
        return t;
    }

    // Each row reads type|start|length in minutes, the start counted from the start of the shift:
    // "8|0|240" is type 8 for the shift's first four hours. A negative start lies before the
    // shift.
    static QStringList tood(TBOID item)
    {
        return rows(QStringLiteral("SELECT Tegevus, AlgMin, Kestus FROM TAB_GrPaevaTood WHERE Graafik = %1 "
                                   "ORDER BY AlgMin")
                        .arg(item));
    }

    // The collect dialog of the activity editor, with the shift editor's check.
    static bool collect(IBOTegevuseKestus* t, std::function<void(TFBaseEditBODlgWnd*, TFTegevusWnd*)> step)
    {
        // The context is local, so a wait that found no dialog dies with this call and cannot
        // catch the dialog of a later step.
        QObject context;
        wextest::whenModal<TFBaseEditBODlgWnd>(&context, [step](TFBaseEditBODlgWnd* dlg) {
            step(dlg, qobject_cast<TFTegevusWnd*>(dlg->Editor()));
            if (dlg->isVisible())
                dlg->BtnClose()->click();
        });
        // Blocks until the dialog closes; the step queued above runs inside its modal loop. Saving
        // here fills the object only, and the cases that check the database add it to the item and
        // save that themselves.
        return CollectDataDlg(Ref<IBOBase>(t), dataWndClass<TFTegevusWnd>(), {},
                              [](TFBaseDataWnd* editor, IBOBase* bo, QString& text, bool& accept) {
                                  // The window's own check takes the text before the accept flag,
                                  // the reverse of the free DoValidateTegevus used further down.
                                  TFVahetuseTegevusedWnd::DoValidateTegevus(editor, bo, text, accept);
                              });
    }

    // The shift editor on the object in the edit dialog (the month window's cell edit).
    static bool edit(IBOBase* bo, std::function<void(TFBaseEditBODlgWnd*, TFVahetuseTegevusedWnd*)> step)
    {
        QObject context;
        wextest::whenModal<TFBaseEditBODlgWnd>(&context, [step](TFBaseEditBODlgWnd* dlg) {
            step(dlg, qobject_cast<TFVahetuseTegevusedWnd*>(dlg->Editor()));
            if (dlg->isVisible())
                dlg->BtnClose()->click();
        });
        // True after a save, false when the dialog was closed without one, as the locked-month
        // case expects.
        return EditBO(Ref<IBOBase>(bo), dataWndClass<TFVahetuseTegevusedWnd>());
    }

    static QStringList shown(QTreeView* tree)
    {
        QStringList texts;
        for (int row = 0; row < tree->model()->rowCount(); ++row) {
            QStringList cells;
            // Hidden columns are left out, so the same list gives five cells for a stored day and
            // four for a typical day, whose column 4 is hidden.
            for (int col = 0; col < tree->model()->columnCount(); ++col)
                if (!tree->isColumnHidden(col))
                    cells << tree->model()->index(row, col).data().toString();
            texts << cells.join(u'|');
        }
        return texts;
    }

    static void selectRow(QTreeView* tree, int row) { tree->setCurrentIndex(tree->model()->index(row, 0)); }

    // Members are destroyed in reverse order: the earlier user comes back first, then the message
    // handler, and the ini file name is reset last.
    wextest::PrivateIni ini;
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QStringLiteral("tegevused")};
};

// Type 10 fixes the end of the activity at the start of the shift; the user can move only the
// start, and the length follows from it.
TEST_F(ActivityEditors, WorkBeforeTheShiftEndsWhereTheShiftStarts)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("T10"));
    // The shift is given as start and length in minutes: 480 is 08:00, and 480 more make it end at
    // 16:00.
    const Ref<IBOGraafikuItm> i = item(l.get(), vahetus(1, 480, 480).get(), d(2010, 2, 10));
    const Ref<IBOTegevus> t = uus(i.get());
    const bool ok = collect(t.get(), [](TFBaseEditBODlgWnd* dlg, TFTegevusWnd* w) {
        w->SetTooliik(liik(10).get());
        EXPECT_EQ(w->ELopKell->text(), QStringLiteral("08:00"));
        EXPECT_FALSE(w->ELopKell->isEnabled());
        EXPECT_FALSE(w->SEHours->isEnabled());
        EXPECT_TRUE(w->EAlgKell->isEnabled());
        // 07:30 is minute 450, and 480 - 450 leaves 30 minutes.
        w->EAlgKell->setText(QStringLiteral("07:30"));
        EXPECT_EQ(w->SEKestusH->value(), 0);
        EXPECT_EQ(w->SEKestusM->value(), 30);
        // 09:00 is minute 540; 480 - 540 = -60, and a day of 1440 minutes added gives 1380, which
        // is 23 hours.
        w->EAlgKell->setText(QStringLiteral("09:00"));  // later than the shift's start: the day before
        EXPECT_EQ(w->SEKestusH->value(), 23);
        EXPECT_EQ(w->SEKestusM->value(), 0);
        w->EAlgKell->setText(QStringLiteral("07:15"));
        wextest::saveWindowShot(dlg, QStringLiteral("TegevusWnd"));
        // Leaves only this lambda when it fails; collect then closes the dialog and the case goes
        // on to its own check of the result.
        ASSERT_TRUE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
        EXPECT_TRUE(save(dlg));
        EXPECT_FALSE(dlg->isVisible());
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(t->GetKestus(), 45);
    EXPECT_EQ(t->GetAlgIntervall(), -45);  // it ends exactly where the shift starts
    // Only now does the item's list hold the activity, so the Save that follows writes it.
    i->GetTegevused()->LisaTegevus(t.get());
    i->Save();
    EXPECT_EQ(tood(i->GetID()), QStringList{QStringLiteral("10|-45|45")});
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// Runs the same editor twice, for an activity of a stored day and for one of a typical day, and
// compares which rows show and how high the dialog is.
TEST_F(ActivityEditors, AScheduleActivityBooksItsUnitSectionAndProjectWhereOtherActivitiesShowNoSuchRows)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("T20"));
    const Ref<IBOGraafikuItm> i = item(l.get(), vahetus(1, 480, 480).get(), d(2010, 2, 11));
    const Ref<IBOOsakond> o = osakond(QStringLiteral("T20"));
    const Ref<IBOProjekt> p = projekt(QStringLiteral("T20"), d(2010, 1, 1));
    const Ref<IBOAllyksus> y = l->GetAllyksys();
    const Ref<IBOTegevus> t = uus(i.get());
    int fullHeight = 0;
    ASSERT_TRUE(collect(t.get(), [&](TFBaseEditBODlgWnd* dlg, TFTegevusWnd* w) {
        for (QWidget* row : {static_cast<QWidget*>(w->CEAllyksus), static_cast<QWidget*>(w->CEOsakond),
                             static_cast<QWidget*>(w->CEProjekt)})
            EXPECT_FALSE(row->isHidden()) << row->objectName().toStdString();
        // Type 9 leaves unit, section and project to be chosen freely; each gets its own object so
        // that the three stored IDs can be told apart.
        w->SetTooliik(liik(9).get());
        w->SEKestusH->setValue(1);
        w->SetAllyksus(y.get());
        w->SetOsakond(o.get());
        w->SetProjekt(p.get());
        // Taken while the dialog is still open, as the measure for the shorter dialog below.
        fullHeight = dlg->height();
        EXPECT_TRUE(save(dlg));
    }));
    i->GetTegevused()->LisaTegevus(t.get());
    i->Save();
    EXPECT_EQ(rows(QStringLiteral("SELECT Allyksus, Osakond, Projekt FROM TAB_GrPaevaTood WHERE Graafik = %1").arg(i->GetID())),
              QStringList{QStringLiteral("%1|%2|%3").arg(y->GetID()).arg(o->GetID()).arg(p->GetID())});

    // A typical day's activity books none of them: their rows are gone and the dialog is shorter by them.
    Ref<IBOTyypPaev> paev = OPFService->CreateNew<IBOTyypPaev>();
    paev->SetVahetus(vahetus(1, 480, 480).get());
    const Ref<IBOTegevuseKestus> kt = paev->GetTegevused()->LooUusTegevuseObj();
    // A typical day is no schedule item, so ownership is set through IOwnedBO here and not through
    // SetGraafik as in uus.
    supports<IOwnedBO>(kt.get())->SetOwner(paev.get());
    // The step does not save, so the helper closes the dialog and the result has no meaning here.
    collect(kt.get(), [&](TFBaseEditBODlgWnd* dlg, TFTegevusWnd* w) {
        for (QWidget* row : {static_cast<QWidget*>(w->CEAllyksus), static_cast<QWidget*>(w->CEOsakond),
                             static_cast<QWidget*>(w->CEProjekt)})
            EXPECT_TRUE(row->isHidden()) << row->objectName().toStdString();
        EXPECT_LT(dlg->height(), fullHeight);
        wextest::saveWindowShot(dlg, QStringLiteral("TegevusWnd_TyypPaev"));
    });
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

// Type 1 marks a day shortened before a holiday. On any other day saving asks first, and the
// answer decides whether the dialog closes.
TEST_F(ActivityEditors, APreHolidayShorteningOnAnOrdinaryDayIsAsked)
{
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("PE")).get(), vahetus(1, 480, 480).get(), d(2010, 2, 10));
    const Ref<IBOTegevus> t = uus(i.get());
    const QString question =
        QStringLiteral("Valitud tööliik on mõeldud pühadeelse (seadusega) lühendatud tööpäeva märkimiseks. ")
        + FormDateText(QStringLiteral("dddd, d mmmm yyyy"), d(2010, 2, 10))
        + QStringLiteral(" ei ole pühadeelne päev. Kas oled kindel, et valisid õige tööliigi?");
    // One answer for each press of Save: the first is refused, the second accepted.
    boxes.answers = {TMsgAnswer::No, TMsgAnswer::Yes};
    const bool ok = collect(t.get(), [&](TFBaseEditBODlgWnd* dlg, TFTegevusWnd* w) {
        w->SetTooliik(liik(1).get());
        // At the end of the shift, as long as the method's shortening (3 hours for method 4).
        EXPECT_EQ(w->SEHours->value(), 5);
        // The shift is 480 minutes long and the shortening 180, so the activity starts at 480 -
        // 180 = 300 minutes: 5 hours into the shift, at 13:00.
        EXPECT_EQ(w->SEKestusH->value(), 3);
        EXPECT_EQ(w->EAlgKell->text(), QStringLiteral("13:00"));
        // True although the answer is No, since the button was enabled; the next two checks show
        // the refusal.
        EXPECT_TRUE(save(dlg));
        // No: the dialog stays, and the object has lost its type until the next OK takes it again.
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(t->GetTooliik());
        // The type is not chosen again: the editor still shows it and hands it to the object once
        // more.
        EXPECT_TRUE(save(dlg));
        EXPECT_FALSE(dlg->isVisible());
    });
    EXPECT_TRUE(ok);
    // The question comes again at the second press; the earlier refusal is not remembered.
    EXPECT_EQ(boxes.texts, (QStringList{question, question}));
    EXPECT_EQ(TooliigiID(t.get()), 1);
    EXPECT_EQ(t->GetAlgIntervall(), 300);
}

TEST_F(ActivityEditors, TheSharedCheckNamesWhatIsMissingInWords)
{
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("NT")).get(), vahetus(1, 480, 480).get(), d(2010, 2, 11));
    const Ref<IBOTegevus> t = uus(i.get());
    // With start and length given, the type is the one thing left to complain about.
    t->SetAlgIntervall(0);
    t->SetKestus(60);
    // Never shown; the check just needs an editor to be called with.
    TFTegevusWnd w;
    bool ok = true;
    QString message;
    DoValidateTegevus(&w, t.get(), ok, message);
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, QStringLiteral("Tegevuse salvestamine ei õnnestunud kuna:\r\n\r\n\t - tegevuse nimi peab olema "
                                      "määratud, palun vali see nimekirjast;"));
    // In a locked month the check refuses without more words.
    const Ref<IBOGraafikuItm> lukus = item(isik(QStringLiteral("NL")).get(), vahetus(1, 480, 480).get(), d(2010, 1, 11));
    const Ref<IBOTegevus> t2 = uus(lukus.get());
    // The type is set this time, so the refusal comes from the locked month and not from a missing
    // name.
    t2->SetTooliik(liik(8).get());
    t2->SetAlgIntervall(0);
    t2->SetKestus(60);
    // The message still holds the first text when this call starts, so finding it empty afterwards
    // shows that the check clears it.
    DoValidateTegevus(&w, t2.get(), ok, message);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(message.isEmpty());
}

// The activity's codes can be kept as a new analytics group through the group editor.
TEST_F(ActivityEditors, TheAnalyticsPanelOffersToDefineAGroup)
{
    TFTegevusWnd w;
    // The window is not shown, so this reads the action's own visible flag and not whether
    // anything is on the screen.
    EXPECT_TRUE(w.VTAnalyytika->ActDefGroup()->isVisible());
}

// The activity's analytics list heads its columns in the user's language, Estonian as before.
TEST_F(ActivityEditors, TheAnalyticsListHeadsSpeakTheUsersLanguage)
{
    const struct {
        TUILanguage language;
        QStringList heads;
    } cases[] = {{uilEstonian, {QStringLiteral("Nimi"), QStringLiteral("Kood")}},
                 {uilEnglish, {QStringLiteral("Name"), QStringLiteral("Code")}}};
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("AK")).get(), vahetus(1, 480, 480).get(), d(2010, 6, 7));
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        // Hides the fixture's user for one pass of the loop; its destructor brings that user back
        // before the next language is tried.
        const wextest::LoggedInUser user(QStringLiteral("DOROROZO"), c.language);
        const Ref<IBOTegevus> t = uus(i.get());
        QStringList heads;
        // The headings are read while the dialog is open, because its editor is at hand only
        // inside the step.
        collect(t.get(), [&](TFBaseEditBODlgWnd* dlg, TFTegevusWnd* w) {
            const QAbstractItemModel* model = w->VTAnalyytika->VTAnalyytika()->model();
            for (int column = 0; column < model->columnCount(); ++column)
                heads << model->headerData(column, Qt::Horizontal).toString();
            // The suffix keeps the English picture from overwriting the Estonian one.
            wextest::saveWindowShot(dlg, QStringLiteral("Tegevus_Analyytika")
                                             + (c.language == uilEnglish ? QStringLiteral("_en") : QString()));
        });
        EXPECT_EQ(heads, c.heads);
    }
}

// Of the time fields only the two listed are Tab stops, the length's hours before the start, and
// the next Tab goes on to CETasuliik.
TEST_F(ActivityEditors, TabReachesOnlyTheTimeFieldsTheUserListedInTheirOrder)
{
    SysSetup->SetTegevusDlgTabOrd({tiiKestusTund, tiiAlgKell});
    TFTegevusWnd w;
    w.show();
    // Keyboard focus needs an active window; without one focusWidget() can be null and the key
    // presses would have no target.
    QApplication::setActiveWindow(&w);
    // Lets the events posted by showing run first, so that they cannot move the focus after it is
    // set below.
    wextest::pumpEvents();
    w.CETegevus->setFocus();
    QStringList reached;
    for (int k = 0; k < 3; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        // The focus may sit in an unnamed inner widget of a composite field; the parent's name
        // then stands for the field.
        reached << (f->objectName().isEmpty() && f->parentWidget() ? f->parentWidget()->objectName() : f->objectName());
    }
    EXPECT_EQ(reached, (QStringList{QStringLiteral("SEKestusH"), QStringLiteral("EAlgKell"), QStringLiteral("CETasuliik")}));
    SysSetup->SetTegevusDlgTabOrd({});
}

// The stored activity fills the first 240 minutes of a shift that starts at 08:00, so a new one is
// offered from 12:00.
TEST_F(ActivityEditors, ANewActivityStartsWhereTheLastOneEnds)
{
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("UUS")).get(), vahetus(1, 480, 480).get(), d(2010, 2, 12));
    tegevus(i.get(), 8, 0, 240);
    i->Save();
    const bool saved = edit(i.get(), [&](TFBaseEditBODlgWnd* dlg, TFVahetuseTegevusedWnd* w) {
        ASSERT_TRUE(w);
        EXPECT_EQ(w->CEVahetus->Edit()->text(), i->GetVahetus()->Description());
        // The bar at the end belongs to the fifth column, which is visible but empty here.
        EXPECT_EQ(shown(w->VTTood), QStringList{QStringLiteral("08:00|12:00|04:00|Töö|")});
        EXPECT_FALSE(w->VTTood->isColumnHidden(4));
        // Queued before the Add action below, which does not return until the inner dialog has
        // closed.
        whenOpened<TFBaseEditBODlgWnd>(dlg, [](TFBaseEditBODlgWnd* inner) {
            auto* tw = qobject_cast<TFTegevusWnd*>(inner->Editor());
            EXPECT_EQ(tw->EAlgKell->text(), QStringLiteral("12:00"));
            // The start is shown in two ways: as the clock time 12:00 and as 4 hours from the
            // start of the shift.
            EXPECT_EQ(tw->SEHours->value(), 4);
            tw->SetTooliik(liik(9).get());
            tw->SEKestusH->setValue(2);
            EXPECT_EQ(tw->ELopKell->text(), QStringLiteral("14:00"));
            EXPECT_TRUE(save(inner));
        });
        // Checked first, because a disabled action would open no inner dialog for the queued step.
        ASSERT_TRUE(wextest::actionEnabled(w, w->ActAddToo));
        EXPECT_TRUE(press(w, w->ActAddToo));
        EXPECT_EQ(shown(w->VTTood),
                  (QStringList{QStringLiteral("08:00|12:00|04:00|Töö|"), QStringLiteral("12:00|14:00|02:00|Koolitus|")}));
        wextest::saveWindowShot(dlg, QStringLiteral("VahetuseTegevusedWnd"));
        EXPECT_TRUE(save(dlg));
    });
    EXPECT_TRUE(saved);
    // 12:00 is stored as 720 - 480 = 240 minutes from the start of the shift, and the two hours as
    // 120.
    EXPECT_EQ(tood(i->GetID()), (QStringList{QStringLiteral("8|0|240"), QStringLiteral("9|240|120")}));
}

// The first press is answered with No and must leave both rows; the second, with Yes, removes the
// selected one, and the database follows when the day is saved.
TEST_F(ActivityEditors, DeletingAsksAndNoKeepsTheActivity)
{
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("DEL")).get(), vahetus(1, 480, 480).get(), d(2010, 2, 15));
    tegevus(i.get(), 8, 0, 120);
    tegevus(i.get(), 9, 120, 60);
    i->Save();
    // Read before the activity is deleted, since the expected question quotes it.
    const QString description = i->GetTegevused()->GetTegevus(1)->Description();
    boxes.answers = {TMsgAnswer::No, TMsgAnswer::Yes};
    const bool saved = edit(i.get(), [&](TFBaseEditBODlgWnd* dlg, TFVahetuseTegevusedWnd* w) {
        EXPECT_FALSE(wextest::actionEnabled(w, w->ActDelToo));  // no row selected
        selectRow(w->VTTood, 1);
        ASSERT_TRUE(wextest::actionEnabled(w, w->ActDelToo));
        // press reports only that the action ran; the row count shows that No kept the activity.
        EXPECT_TRUE(press(w, w->ActDelToo));
        EXPECT_EQ(w->VTTood->model()->rowCount(), 2);
        EXPECT_TRUE(press(w, w->ActDelToo));
        EXPECT_EQ(shown(w->VTTood), QStringList{QStringLiteral("08:00|10:00|02:00|Töö|")});
        EXPECT_TRUE(save(dlg));
    });
    EXPECT_TRUE(saved);
    const QString question = QStringLiteral("Kas tõesti soovid tegevust \"%1\" kustutada?").arg(description);
    // Both presses name the same activity, so the selection has survived the refusal.
    EXPECT_EQ(boxes.texts, (QStringList{question, question}));
    EXPECT_EQ(tood(i->GetID()), QStringList{QStringLiteral("8|0|120")});
}

// Choosing a typical day in the shift field takes over its shift and its activities; the two
// activities the stored day had are gone from the list and, after saving, from the database.
TEST_F(ActivityEditors, ATypicalDayReplacesTheShiftAndTheActivitiesOfAStoredDay)
{
    // Starts an hour later than the stored day's shift (540 is 09:00), so the two cannot be
    // confused in the times shown.
    const Ref<IBOVahetus> koolitus = vahetus(1, 540, 420);
    Ref<IBOTyypPaev> paev = OPFService->CreateNew<IBOTyypPaev>();
    paev->SetName(QStringLiteral("Koolituspäev"));
    paev->SetVahetus(koolitus.get());
    const Ref<IBOTegevuseKestus> kt = paev->GetTegevused()->LooUusTegevuseObj();
    supports<IOwnedBO>(kt.get())->SetOwner(paev.get());
    kt->SetTooliik(liik(9).get());
    // 60 minutes after 09:00 and 180 long, so the list must show 10:00 to 13:00 once the day is
    // taken over.
    kt->SetAlgIntervall(60);
    kt->SetKestus(180);
    paev->GetTegevused()->LisaTegevus(kt.get());
    paev->Save();

    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("TP")).get(), vahetus(1, 480, 480).get(), d(2010, 2, 16));
    tegevus(i.get(), 8, 0, 120);
    tegevus(i.get(), 8, 120, 120);
    i->Save();
    const bool saved = edit(i.get(), [&](TFBaseEditBODlgWnd* dlg, TFVahetuseTegevusedWnd* w) {
        whenOpened<TFDlgSelToopaevaMallWnd>(dlg, [](TFDlgSelToopaevaMallWnd* picker) {
            QTreeWidget* tree = picker->VTList();
            // The kind's number serves as the index of its root; kinds not on offer are hidden,
            // not removed, so the positions hold.
            QTreeWidgetItem* root = tree->topLevelItem(mtTyyppaevad);
            root->setExpanded(true);
            QTreeWidgetItem* found = nullptr;
            for (int k = 0; k < root->childCount(); ++k)
                if (root->child(k)->text(0) == QStringLiteral("Koolituspäev"))
                    found = root->child(k);
            // If the day is not listed, this ends the step and whenOpened closes the picker.
            ASSERT_TRUE(found);
            tree->setCurrentItem(found);
            wextest::saveWindowShot(picker, QStringLiteral("DlgSelToopaevaMallWnd"));
            EXPECT_TRUE(wextest::pressOk(picker));
        });
        // The click returns once the picker has closed, so the next lines already see the chosen
        // day.
        w->CEVahetus->Button()->click();
        EXPECT_EQ(w->CEVahetus->Edit()->text(), koolitus->Description());
        EXPECT_EQ(shown(w->VTTood), QStringList{QStringLiteral("10:00|13:00|03:00|Koolitus|")});
        EXPECT_TRUE(save(dlg));
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Vahetus FROM TAB_Graafik WHERE UID = %1").arg(i->GetID())),
              QString::number(koolitus->GetID()));
    // The start is stored relative to the new shift: 10:00 is 60 minutes after 09:00.
    EXPECT_EQ(tood(i->GetID()), QStringList{QStringLiteral("9|60|180")});
}

// The second opening must start from the value held in the open day, not from the row in the
// database, which keeps 60 minutes until the outer Save.
TEST_F(ActivityEditors, ATypicalDaysActivityEditedTwiceKeepsTheFirstEdit)
{
    Ref<IBOTyypPaev> paev = OPFService->CreateNew<IBOTyypPaev>();
    paev->SetName(QStringLiteral("Kahe muutusega päev"));
    paev->SetVahetus(vahetus(1, 480, 480).get());
    const Ref<IBOTegevuseKestus> kt = paev->GetTegevused()->LooUusTegevuseObj();
    supports<IOwnedBO>(kt.get())->SetOwner(paev.get());
    kt->SetTooliik(liik(9).get());
    kt->SetAlgIntervall(0);
    kt->SetKestus(60);
    paev->GetTegevused()->LisaTegevus(kt.get());
    paev->Save();
    const Ref<IBOTyypPaev> stored = OPFService->Get<IBOTyypPaev>(paev->GetID());
    edit(stored.get(), [&](TFBaseEditBODlgWnd* dlg, TFVahetuseTegevusedWnd* w) {
        EXPECT_TRUE(w->VTTood->isColumnHidden(4));  // no projects on typical days
        selectRow(w->VTTood, 0);
        whenOpened<TFBaseEditBODlgWnd>(dlg, [](TFBaseEditBODlgWnd* inner) {
            // Changes the hours alone, from 1 to 2; the start stays at the beginning of the shift.
            qobject_cast<TFTegevusWnd*>(inner->Editor())->SEKestusH->setValue(2);
            EXPECT_TRUE(save(inner));
        });
        EXPECT_TRUE(press(w, w->ActEditToo));
        // Opened again before the day is saved: the first change is there, not the stored length.
        whenOpened<TFBaseEditBODlgWnd>(dlg, [](TFBaseEditBODlgWnd* inner) {
            auto* tw = qobject_cast<TFTegevusWnd*>(inner->Editor());
            EXPECT_EQ(tw->SEKestusH->value(), 2);
            EXPECT_TRUE(tw->CEAllyksus->isHidden());
            // Saving again without a change must not bring the old length back.
            EXPECT_TRUE(save(inner));
        });
        EXPECT_TRUE(press(w, w->ActEditToo));
        EXPECT_TRUE(save(dlg));
    });
    // Two hours are 120 minutes; 60 here would mean that the first edit was lost.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Kestus FROM TAB_TyypPaevaTood WHERE Paev = %1").arg(paev->GetID())),
              QStringLiteral("120"));
}

// The lock is checked at two levels: the actions are disabled, and their handlers change nothing
// even when called directly.
TEST_F(ActivityEditors, ALockedMonthTakesNoChange)
{
    // Stored before the month was locked: a locked month takes no new items.
    SetKuuLukusOlek(2010, 1, false);
    const Ref<IBOGraafikuItm> i = item(isik(QStringLiteral("LK")).get(), vahetus(1, 480, 480).get(), d(2010, 1, 20));
    tegevus(i.get(), 8, 0, 120);
    i->Save();
    // Locks the month for this case and also returns the suite to the state that SetUpTestSuite
    // gave it.
    SetKuuLukusOlek(2010, 1, true);
    // Compared with the same query at the end, to show that nothing reached the database.
    const QStringList before = tood(i->GetID());
    const bool saved = edit(i.get(), [&](TFBaseEditBODlgWnd* dlg, TFVahetuseTegevusedWnd* w) {
        selectRow(w->VTTood, 0);
        EXPECT_FALSE(wextest::actionEnabled(w, w->ActAddToo));
        EXPECT_FALSE(wextest::actionEnabled(w, w->ActDelToo));
        // Editing stays enabled so that the activity can still be looked at; its own dialog
        // refuses to save.
        EXPECT_TRUE(wextest::actionEnabled(w, w->ActEditToo));
        EXPECT_FALSE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
        // Pressed whatever the buttons say: nothing changes.
        w->ActAddTooExecute();
        // The Execute methods are called past the enabled state of the actions, so each must
        // refuse by itself.
        w->ActDelTooExecute();
        dlg->ActBtnSaveExecute();
        EXPECT_TRUE(dlg->isVisible());
        // The activity's own dialog cannot save either.
        whenOpened<TFBaseEditBODlgWnd>(dlg, [](TFBaseEditBODlgWnd* inner) {
            // The step leaves the inner dialog open, and whenOpened closes it so that the press
            // below can return.
            EXPECT_FALSE(wextest::actionEnabled(inner, inner->ActBtnSave()));
        });
        EXPECT_TRUE(press(w, w->ActEditToo));
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(tood(i->GetID()), before);
    // The refusals are silent: not even the calls past the disabled buttons bring up a box.
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// The template picker's kinds the user sees.
QStringList shownRoots(QTreeWidget* tree)
{
    QStringList roots;
    // Kinds that are not offered remain in the tree as hidden items, so the bare count would
    // include them.
    for (int k = 0; k < tree->topLevelItemCount(); ++k)
        if (!tree->topLevelItem(k)->isHidden())
            roots << tree->topLevelItem(k)->text(0);
    return roots;
}

// A kind shows as a root only when its list has entries: an empty kind is no choice.
TEST_F(ActivityEditors, TheTemplatePickerLeavesOutAKindWithoutEntries)
{
    // Asked from the database and not assumed, because other cases of this suite store typical
    // days and may have run before.
    const bool reziime = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Tyypgraafik")).toInt() > 0;
    const bool tyyppaevi = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TyypPaev")).toInt() > 0;
    ASSERT_FALSE(reziime && tyyppaevi) << "the case needs a kind without entries";
    // Expected whatever the tables hold; the other two kinds join it only when they have entries,
    // in the order of the roots.
    QStringList expected{QStringLiteral("Puudumised")};
    if (reziime)
        expected << QStringLiteral("Reziimid");
    if (tyyppaevi)
        expected << QString::fromUtf8("Tüüppäevad");
    QObject context;
    QStringList roots;
    wextest::whenModal<TFDlgSelToopaevaMallWnd>(&context, [&](TFDlgSelToopaevaMallWnd* picker) {
        roots = shownRoots(picker->VTList());
        wextest::saveWindowShot(picker, QStringLiteral("SelToopaevaMall_Tyhjadeta"));
        // Cancels the picker, which is why the selection below gives false.
        picker->BtnClose()->click();
    });
    Ref<IBOBase> mall;
    // The mask has one bit for each kind; all three are asked for, so a missing root is due to its
    // empty list.
    EXPECT_FALSE(SelectToopaevaMall((1 << mtPuudumised) | (1 << mtReziimid) | (1 << mtTyyppaevad), mall));
    EXPECT_EQ(roots, expected);
}

// Covers two calls: a mask with a single kind, closed without a choice, and mask 0, from which an
// entry under mtMuu is taken.
TEST_F(ActivityEditors, TheTemplatePickerOffersTheMaskedKindsAndOtherShiftsComeWithAnActivity)
{
    QObject context;
    QStringList roots;
    wextest::whenModal<TFDlgSelToopaevaMallWnd>(&context, [&](TFDlgSelToopaevaMallWnd* picker) {
        QTreeWidget* tree = picker->VTList();
        roots = shownRoots(tree);
        // The only kind on offer is already open, so its entries show without a click.
        EXPECT_TRUE(tree->topLevelItem(mtPuudumised)->isExpanded());
        EXPECT_FALSE(wextest::actionEnabled(picker, picker->ActBtnOK()));  // a kind is no template
        picker->BtnClose()->click();
    });
    Ref<IBOBase> mall;
    EXPECT_FALSE(SelectToopaevaMall(1 << mtPuudumised, mall));
    EXPECT_EQ(roots, QStringList{QStringLiteral("Puudumised")});

    wextest::whenModal<TFDlgSelToopaevaMallWnd>(&context, [&](TFDlgSelToopaevaMallWnd* picker) {
        QTreeWidgetItem* root = picker->VTList()->topLevelItem(mtMuu);
        root->setExpanded(true);
        // Guards child(0) below; an empty kind would give a null item.
        ASSERT_GT(root->childCount(), 0);
        picker->VTList()->setCurrentItem(root->child(0));
        EXPECT_TRUE(wextest::pressOk(picker));
    });
    // Asserted because the checks that follow read the object the picker puts into mall.
    ASSERT_TRUE(SelectToopaevaMall(0, mall));
    const Ref<IBOGraafikuItm> uusPaev = supports<IBOGraafikuItm>(mall);
    ASSERT_TRUE(uusPaev);
    // The day handed over has no ID of its own yet, unlike a template read from the database.
    EXPECT_EQ(uusPaev->GetID(), 0);
    EXPECT_EQ(uusPaev->GetVahetus()->GetLiik()->GetID(), 10);
    ASSERT_EQ(uusPaev->GetTegevused()->GetCount(), 1);
    const Ref<IBOTegevuseKestus> t = uusPaev->GetTegevused()->GetTegevus(0);
    EXPECT_EQ(TooliigiID(t.get()), 13);
    // Counted from the start of the shift: the activity runs from minute 240 to minute 300.
    EXPECT_EQ(t->GetAlgIntervall(), 240);
    EXPECT_EQ(t->GetKestus(), 60);
}

}  // namespace
