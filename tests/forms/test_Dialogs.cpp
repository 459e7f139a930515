/*
 * Runs the shared dialog bases as real windows and checks how each one ends. The button, check
 * list and wizard tests drive a dialog from outside by clicking its buttons or calling its
 * methods, then read its result. The progress tests work the other way round: Execute blocks while
 * the job runs inside it, so anything meant to happen meanwhile is put in the job or queued before
 * the call. Message boxes go to the fixture's recorder, where tests read their texts.
 */
#include "forms/base/FBaseDlg.h"
#include "forms/base/FBaseWizard.h"
#include "forms/base/FShowProgress.h"

#include "FormsTestSupport.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWizard>
#include <QWizardPage>

#include <gtest/gtest.h>

namespace {

using wextest::pumpEvents;

// googletest builds a new fixture for each test, so the recorder starts empty and no test sees
// another's messages.
class Dialogs : public ::testing::Test {
protected:
    wextest::PrivateIni ini;
    wextest::MsgRecorder boxes;
};

// --- buttons

class TTestPickDlg : public TFBaseBtn2DlgWnd {
    Q_OBJECT
public:
    using TFBaseBtn2DlgWnd::TFBaseBtn2DlgWnd;
    // Read only by the update slot below, so changing it shows on the button after the next
    // UpdateActions.
    bool ready = false;

public slots:
    void ActBtnOKUpdate(QAction* action) override { action->setEnabled(ready); }
};

// A dialog of the base class, one whose rule is switched on, and one closed without OK. Each case
// has its own dialog, because a result once set would carry over.
TEST_F(Dialogs, OkFollowsTheDialogsOwnRuleAndTheButtonsSetTheResult)
{
    TFBaseBtn2DlgWnd plain;
    plain.show();
    pumpEvents();
    plain.UpdateActions();
    EXPECT_FALSE(plain.BtnOK()->isEnabled());  // the base keeps OK off
    EXPECT_EQ(plain.BtnClose()->text(), QStringLiteral("Sulge"));

    TTestPickDlg pick;
    pick.show();
    pumpEvents();
    pick.UpdateActions();
    EXPECT_FALSE(pick.BtnOK()->isEnabled());
    pick.ready = true;
    // The slot reads the flag again here; the click below needs this, since a disabled button
    // ignores click().
    pick.UpdateActions();
    EXPECT_TRUE(pick.BtnOK()->isEnabled());
    pick.BtnOK()->click();
    EXPECT_EQ(pick.result(), QDialog::Accepted);
    EXPECT_TRUE(pick.ClosedByButton());

    TTestPickDlg closed;
    closed.show();
    pumpEvents();
    closed.BtnClose()->click();
    // Rejected is also the result a QDialog starts with, so the ClosedByButton check is what shows
    // that the click was taken.
    EXPECT_EQ(closed.result(), QDialog::Rejected);
    EXPECT_TRUE(closed.ClosedByButton());
}

TEST_F(Dialogs, EnglishUsersGetTheEnglishCloseCaption)
{
    // Declared before the dialog, so the English user is in place when the dialog is built and is
    // destroyed after it.
    wextest::LoggedInUser john(QStringLiteral("JOHN"), uilEnglish);
    TFBaseBtnDlgWnd dlg;
    dlg.show();
    EXPECT_EQ(dlg.BtnClose()->text(), QStringLiteral("Close"));
}

TEST_F(Dialogs, TheCheckListCountsAndSetsItsBoxes)
{
    TFBaseCheckListDlgWnd dlg;
    dlg.AddItem(QStringLiteral("Päevased"), true);
    dlg.AddItem(QStringLiteral("Õhtused"));
    dlg.AddItem(QStringLiteral("Öised"));
    EXPECT_EQ(dlg.GetCheckedCount(), 1);
    dlg.SetCheckedStateForAllItems(true);
    EXPECT_EQ(dlg.GetCheckedCount(), 3);
    // The box is changed in the list widget itself, as a user would do it. Item 1 is the second
    // row, and the count drops from 3 to 2, so it follows the boxes and not just the dialog's own
    // calls.
    dlg.VTList()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(dlg.GetCheckedCount(), 2);
    dlg.SetCheckedStateForAllItems(false);
    EXPECT_EQ(dlg.GetCheckedCount(), 0);
}

// --- wizard

class TTestWizard : public TFBaseWizardDlgWnd {
    Q_OBJECT
public:
    // Adds three pages after the base constructor has run. They carry object names so that the
    // test can tell them apart when it reads the order back.
    TTestWizard(int aasta, int kuu) : TFBaseWizardDlgWnd(aasta, kuu, nullptr)
    {
        for (const char* name : {"WPYks", "WPKaks", "WPKolm"}) {
            auto* page = new QWizardPage;
            page->setObjectName(QString::fromLatin1(name));
            AddPage(page);
        }
    }
};

TEST_F(Dialogs, TheWizardEndsOnItsSavePageWhateverPagesAreAdded)
{
    TTestWizard wiz(2024, 2);
    QStringList order;
    // By default QWizard moves from a page to the one with the next higher id, so the order of the
    // ids is the order the user walks through.
    for (int id : wiz.WizardObj()->pageIds())
        order << wiz.WizardObj()->page(id)->objectName();
    EXPECT_EQ(order, (QStringList{QStringLiteral("WPEsileht"), QStringLiteral("WPYks"), QStringLiteral("WPKaks"),
                                  QStringLiteral("WPKolm"), QStringLiteral("WPSave")}));
    // A QWizard has no current page until it is shown, so this must come before the currentPage
    // checks.
    wiz.show();
    pumpEvents();
    EXPECT_EQ(wiz.WizardObj()->currentPage(), wiz.WPEsileht());
    // The first page has no start to go back to.
    EXPECT_FALSE(wiz.WizardObj()->button(QWizard::CustomButton1)->isEnabled());
    EXPECT_EQ(wiz.WizardObj()->button(QWizard::NextButton)->text(), QStringLiteral("&Edasi >"));
    EXPECT_EQ(wiz.WizardObj()->button(QWizard::FinishButton)->text(), QStringLiteral("&Salvesta"));
    wiz.WizardObj()->button(QWizard::CustomButton2)->click();  // "Viimane samm"
    EXPECT_EQ(wiz.WizardObj()->currentPage(), wiz.WPSave());
    wextest::saveWindowShot(&wiz, QStringLiteral("WizardDlgWnd"));
    EXPECT_TRUE(wiz.WizardObj()->button(QWizard::CustomButton1)->isEnabled());
    wiz.WizardObj()->button(QWizard::CustomButton1)->click();  // "Alg&usesse"
    EXPECT_EQ(wiz.WizardObj()->currentPage(), wiz.WPEsileht());
    EXPECT_FALSE(wiz.WizardObj()->button(QWizard::CustomButton1)->isEnabled());
    // Four steps cross the five pages: WPEsileht, WPYks, WPKaks, WPKolm, WPSave. Only then is
    // Finish clicked, on the last page.
    wiz.WizardObj()->next();
    wiz.WizardObj()->next();
    wiz.WizardObj()->next();
    wiz.WizardObj()->next();
    wiz.WizardObj()->button(QWizard::FinishButton)->click();
    EXPECT_EQ(wiz.result(), QDialog::Accepted);
}

TEST_F(Dialogs, TheWizardMonthAndItsTimeFields)
{
    // The constructor takes year and month. February shows that the month's last day follows leap
    // years: 29 in 2024, 28 in 2023.
    EXPECT_EQ(toQDate(TTestWizard(2024, 2).GetEOMDate()), QDate(2024, 2, 29));
    EXPECT_EQ(toQDate(TTestWizard(2023, 2).GetEOMDate()), QDate(2023, 2, 28));
    EXPECT_EQ(toQDate(TTestWizard(2023, 12).GetBOMDate()), QDate(2023, 12, 1));

    // In the "8.5" row the digit after the point counts as tens of minutes, not as half an hour: 8
    // * 60 + 50 = 530. "8.30" gives 8 * 60 + 30 = 510, and text that is no time gives 0.
    QLineEdit edit;
    const struct {
        TTimeStrKind format;
        const char* text;
        int minutes;
    } rows[] = {{tsFloat, "8.30", 510}, {tsFloat, "8.5", 530}, {tsMinutes, "8.30", 510}, {tsMinutes, "abc", 0},
                {tsTime, "8:30", 510}, {tsTime, "7:05", 425}};
    for (const auto& row : rows) {
        // The static reader is given only the field, so the format has to come from the logged-in
        // user; each row therefore logs in its own user before the text is read.
        wextest::LoggedInUser user(QStringLiteral("MARI"), uilEstonian, row.format);
        edit.setText(QString::fromLatin1(row.text));
        EXPECT_EQ(TFBaseWizardDlgWnd::GetTimeAsMinutesFromCXE(&edit), row.minutes) << row.text;
    }

    TTestWizard wiz(2024, 1);
    wiz.CantLeavePage(QStringLiteral("Vali vähemalt üks töötaja!"));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Vali vähemalt üks töötaja!")});
    EXPECT_EQ(boxes.kinds, QList<TMsgKind>{TMsgKind::Information});
}

// --- progress dialog

TEST_F(Dialogs, AJobThatEndsClosesTheProgressDialogWithOk)
{
    TFDlgShowProgressWnd dlg;
    dlg.LabCaption()->setText(QStringLiteral("Graafikute genereerimine"));
    // The progressor is fetched before Execute and used inside the job, which itself takes no
    // arguments.
    IProgressor& progressor = dlg.GetProgressor();
    int steps = 0;
    const int result = dlg.Execute([&] {
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Palun oota..."));
        progressor.Setup(3);
        progressor.SetInfoMsg(QStringLiteral("Töölepingute loendamine..."));
        for (int i = 0; i < 3; ++i, ++steps)
            progressor.StepIt();
        wextest::saveWindowShot(&dlg, QStringLiteral("ShowProgressWnd"));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(dlg.ProgressBar()->value(), 3);
    EXPECT_EQ(dlg.LabInfo()->text(), QStringLiteral("Töölepingute loendamine..."));
}

// A job of so many steps that presses "Katkesta" before the step given and stops when cancelled.
TFDlgShowProgressWnd::TArgJob steppingJob(TFDlgShowProgressWnd& dlg, int total, int clickBefore, int& steps)
{
    // The dialog and the step counter are captured by reference, so both must outlive the job. The
    // second argument, the object handed to Execute, is not used.
    return [&dlg, total, clickBefore, &steps](IProgressor& p, RefCounted*) {
        p.Setup(total);
        for (int i = 0; i < total && !p.GetIsCancelled(); ++i) {
            // The click is queued and takes effect when the event loop next handles events, not on
            // this line. The step of this round is therefore still made and counted.
            if (i == clickBefore)
                QMetaObject::invokeMethod(dlg.BtnClose(), &QPushButton::click, Qt::QueuedConnection);
            p.StepIt();
            ++steps;
        }
    };
}

TEST_F(Dialogs, CancelStopsTheJobAtItsNextStepAndReturnsCancel)
{
    TFDlgShowProgressWnd dlg;
    int steps = 0;
    // The click is queued at i = 5, before the sixth step, and that step still counts, hence at
    // least 6. The upper limit is loose because the test does not fix how soon the click is
    // handled.
    EXPECT_EQ(dlg.Execute(Ref<RefCounted>(), steppingJob(dlg, 1000, 5, steps)), QDialog::Rejected);
    EXPECT_LT(steps, 1000);
    EXPECT_GE(steps, 6);
}

TEST_F(Dialogs, ACancelTheConfirmationRefusesLetsTheJobFinish)
{
    TFDlgShowProgressWnd dlg;
    int confirmations = 0;
    // The handler decides through its reference argument: setting it to false turns the cancel
    // down and the job goes on. The click comes once, at i = 0, so one confirmation is expected.
    dlg.SetOnConfirmCancel([&](IProgressor&, bool& cancel) {
        ++confirmations;
        cancel = false;
    });
    int steps = 0;
    EXPECT_EQ(dlg.Execute(Ref<RefCounted>(), steppingJob(dlg, 100, 0, steps)), QDialog::Accepted);
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(steps, 100);
}

TEST_F(Dialogs, ASecondExecuteRunsItsOwnJobAfterACancelledOne)
{
    TFDlgShowProgressWnd dlg;
    int steps = 0;
    // Leaves the dialog cancelled and rejected, the state that the next Execute must not inherit.
    EXPECT_EQ(dlg.Execute(Ref<RefCounted>(), steppingJob(dlg, 1000, 5, steps)), QDialog::Rejected);

    QStringList ran;
    bool cancelledAtStart = true;
    bool stayedOpen = false;
    {
        // Once the job has run, a dialog still open is closed here, so that the fault fails the test.
        QObject guard;
        // The timers are set first because Execute blocks. The inner one is queued from the outer
        // one, so it fires a turn later, after the job has had its chance to run. Both are tied to
        // guard: once the block ends they can no longer fire and close the dialog during a later
        // Execute.
        QTimer::singleShot(0, &guard, [&] {
            QTimer::singleShot(0, &guard, [&] {
                stayedOpen = dlg.isVisible();
                if (stayedOpen)
                    dlg.done(QDialog::Rejected);
            });
        });
        EXPECT_EQ(dlg.Execute([&] {
            ran << QStringLiteral("second");
            // Read inside the job, so it shows the cancel state the job starts with and not the
            // one after it.
            cancelledAtStart = dlg.GetProgressor().GetIsCancelled();
        }),
                  QDialog::Accepted);
    }
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(ran, QStringList{QStringLiteral("second")});
    EXPECT_FALSE(cancelledAtStart);

    // A list job after a plain one gets its own list.
    const Ref<IBOList> none;
    // The list handed over is null, and the job must see null. The names in ran pile up over both
    // runs, so the expected list still begins with "second".
    EXPECT_EQ(dlg.Execute(none, [&](IProgressor&, IBOList* list) { ran << (list ? QStringLiteral("list") : QStringLiteral("no list")); }),
              QDialog::Accepted);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("second"), QStringLiteral("no list")}));
}

TEST_F(Dialogs, AnErrorOfAJobWithoutCancelClosesTheDialogAndReachesTheCaller)
{
    TFDlgShowProgressWnd dlg;
    dlg.SetIsCancellable(false);
    EXPECT_FALSE(dlg.GetIsCancellable());
    // The dialog is not shown yet, so isVisible would be false in either case; isVisibleTo tells
    // whether the button would appear together with the dialog.
    EXPECT_FALSE(dlg.BtnClose()->isVisibleTo(&dlg));
    try {
        // Without a cancel button the user could not close the dialog, so the error has to end it
        // and come out of Execute. FAIL is reached only if Execute returns normally.
        dlg.Execute([] { throw EAppError(QStringLiteral("Graafiku salvestamine ei õnnestunud!")); });
        FAIL() << "the job's error was swallowed";
    } catch (const EAppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Graafiku salvestamine ei õnnestunud!"));
    }
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(Dialogs, AnErrorOfACancellableJobIsShownAndTheDialogWaitsForCancel)
{
    TFDlgShowProgressWnd dlg;
    // Set up before Execute, which does not return until the dialog is closed. Here the error goes
    // to a message box and Execute returns Rejected instead of throwing.
    wextest::whenShown(&dlg, [&] {
        EXPECT_TRUE(dlg.isVisible());
        dlg.BtnClose()->click();
    });
    const int result = dlg.Execute([] { throw EAppError(QStringLiteral("Viga!")); });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Viga!")});
}

}  // namespace

#include "test_Dialogs.moc"
