// The settings dialog "Seaded" and its pages as DOROROZO and as a planner: what each page shows and takes
// over, what "Salvesta" stores (both objects or neither), "Tühista", the pages that cannot be left.

#include "forms/base/QtLanguage.h"
#include "shell/windows/FDlgOptions.h"
#include "shell/windows/FOptGeneral.h"
#include "shell/windows/FOptGraafik.h"
#include "shell/windows/FOptKelmo.h"
#include "shell/windows/FOptParanoia.h"
#include "shell/windows/FOptToolbar.h"
#include "shell/windows/FOptTooajad.h"
#include "shell/windows/FOptVarvid.h"

#include "domain/BOSysUser.h"
#include "forms/widgets/ColourPickerButton.h"
#include "opf/uAppUtils.h"

#include "ShellWindowsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QFontComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// Logs in as one of two users, drives the real settings dialog through its pages and compares the
// stored rows with what was clicked. Preferences are kept per user and system settings are shared,
// so a test that saves checks both kinds through pref and sysParam. Rows have to be written before
// logInAs, because the dialog shows the settings objects and not the rows as they stand now. SetUp
// renews only a few rows, so a test that stores another system value such as DefaultYleHPer puts
// it back for the tests after it.
const QString Doro = QStringLiteral("DOROROZO");
const QString Planner = QStringLiteral("DEMO");
const QString Font = QStringLiteral("DejaVu Sans");

class SettingsDlg : public wextest::ShellWindowsTest {
protected:
    // Runs ahead of the login in each test, so the rows written here are the ones the login picks
    // up. Both users start with tsTime, which makes a later click on RBTunnid a real change that
    // is stored as tsFloat.
    void SetUp() override
    {
        ShellWindowsTest::SetUp();
        // The default grid font is not installed here: the users start with one that is.
        for (const QString& user : {Doro, Planner}) {
            setPref(user, QStringLiteral("FontGraafik"), Font + QStringLiteral(",10"));
            setPref(user, QStringLiteral("TooajaFormaat"), QStringLiteral("tsTime"));
        }
        // The remote-support page cannot be left by DOROROZO while its server field is empty, so
        // an address must be there for tests that only pass through node 9.
        setSysParam(QStringLiteral("RemOpAdr"), QStringLiteral("tugi.example.ee"));
    }

    // The dialog on screen with its first page.
    static std::unique_ptr<TFOptionsDlgWnd> open()
    {
        // The caller owns the dialog and it is shown without a modal loop, so the test goes on
        // while it is open. Log in first: which pages show and which fields are locked depends on
        // the user.
        auto dlg = std::make_unique<TFOptionsDlgWnd>();
        dlg->show();
        wextest::pumpEvents();
        return dlg;
    }
    // Moves to a page by its node number and hands it back as its own class. Both checks record a
    // failure without stopping the test, and a page of another class gives null.
    template <class P>
    static P* goTo(TFOptionsDlgWnd& dlg, int node)
    {
        EXPECT_TRUE(dlg.FocusNode(node)) << "node " << node;
        auto* page = qobject_cast<P*>(dlg.CurrentPage());
        EXPECT_NE(page, nullptr) << "node " << node;
        return page;
    }
    // Counts the items that are not hidden. Node numbers do not close up when a page is hidden: a
    // planner sees nine pages and still reaches remote support as node 9.
    static int visibleNodes(TFOptionsDlgWnd& dlg)
    {
        int n = 0;
        for (int i = 0; i < dlg.VTCfgItms()->topLevelItemCount(); ++i)
            n += dlg.VTCfgItms()->topLevelItem(i)->isHidden() ? 0 : 1;
        return n;
    }
};

TEST_F(SettingsDlg, DOROROZOSeesTenPagesAndAPlannerNineWithTheSystemSettingsLocked)
{
    struct Case {
        QString user;
        int nodes;
        bool systemEditable;
    };
    // The same dialog is checked for both users; systemEditable is the one switch from which the
    // expected state of every system field below follows.
    for (const Case& c : {Case{Doro, 10, true}, Case{Planner, 9, false}}) {
        SCOPED_TRACE(qPrintable(c.user));
        logInAs(c.user);
        auto dlg = open();
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Seaded"));
        EXPECT_EQ(visibleNodes(*dlg), c.nodes);
        EXPECT_EQ(dlg->FocusedNode(), 0);
        EXPECT_EQ(dlg->BtnOK()->text(), QStringLiteral("Salvesta"));
        EXPECT_EQ(dlg->BtnClose()->text(), QStringLiteral("Tühista"));
        auto* general = qobject_cast<TFGeneralOptWnd*>(dlg->CurrentPage());
        ASSERT_NE(general, nullptr);
        // A check box has no read-only state, so it is disabled, while the edit and spin fields
        // stay enabled and become read-only; hence the negation in the checks that follow.
        EXPECT_EQ(general->ChBAYNimekiri->isEnabled(), c.systemEditable);
        EXPECT_EQ(general->EFirma->isReadOnly(), !c.systemEditable);
        EXPECT_EQ(goTo<TFTooajadOptWnd>(*dlg, 1)->SEYleHPer->isReadOnly(), !c.systemEditable);
        EXPECT_EQ(goTo<TFOptKelmoWnd>(*dlg, 9)->EServer->isReadOnly(), !c.systemEditable);
        // For a planner the page is refused and FocusNode returns false; for DOROROZO it opens.
        // One comparison covers both users.
        EXPECT_EQ(dlg->FocusNode(TFOptionsDlgWnd::ParanoiaNode), c.systemEditable);
        dlg->hide();
    }
}

TEST_F(SettingsDlg, AbiOpensTheHelpOfTheShownPage)
{
    logInAs(Doro);
    auto dlg = open();
    // Indexed by node number to name the screenshots, so the order must follow the nodes and there
    // must be an entry for each of them.
    const QStringList names{"0_Uldine", "1_Ajaarvestus", "2_Pyhad", "3_Varvid", "4_Graafik", "5_Tegevus",
                            "6_Tooriistariba", "7_Paranoia", "8_Registrid", "9_Kelmo"};
    QList<int> expected;
    for (int node = 0; node < TFOptionsDlgWnd::NodeCount; ++node) {
        ASSERT_TRUE(dlg->FocusNode(node)) << node;
        wextest::pumpEvents();
        wextest::saveWindowShot(dlg.get(), QStringLiteral("Seaded_") + names[node]);
        dlg->BtnAbi()->click();
        // Context 0 opens nothing.
        if (dlg->CurrentPage()->HelpTopicID() != 0)
            expected << dlg->CurrentPage()->HelpTopicID();
        EXPECT_EQ(dlg->HelpContext(), dlg->CurrentPage()->HelpTopicID());
    }
    EXPECT_EQ(helpAsked, expected);
    // Six of the ten pages have a help topic. The comparison before this takes its expectation
    // from the pages themselves, so only this fixed list notices a page whose topic number has
    // changed.
    EXPECT_EQ(expected, (QList<int>{1206, 1207, 1215, 1208, 1209, 1210}));
}

TEST_F(SettingsDlg, SalvestaStoresThePreferencesAndTheSystemSettingsOfEveryVisitedPage)
{
    logInAs(Doro);
    wextest::MsgRecorder msgs;
    bool saved = false;
    QObject context;
    // Has to be set up before ShowOptionsDlg, which returns only when the dialog closes. The
    // callback therefore does all the editing and ends with the click that closes it.
    wextest::whenModal<TFOptionsDlgWnd>(&context, [&](TFOptionsDlgWnd* dlg) {
        auto* general = qobject_cast<TFGeneralOptWnd*>(dlg->CurrentPage());
        general->RBTunnid->click();
        general->CBOtsiTootajaFld->setCurrentIndex(3);
        general->EFirma->setText(QStringLiteral("Uus Firma OÜ"));
        goTo<TFTooajadOptWnd>(*dlg, 1)->SEYleHPer->setValue(6);
        goTo<TFOptVarvidWnd>(*dlg, 3)->BtnNVColor->SetColour(0x00FF00);
        auto* graafik = goTo<TFOptGraafikWnd>(*dlg, 4);
        graafik->EVahetused->setText(QStringLiteral("|"));
        graafik->EFontSize->setValue(12);
        auto* toolbar = goTo<TFOptToolbarWnd>(*dlg, 6);
        toolbar->ChBAllowCngCurMonth->click();  // off: the month buttons go, the month choice comes
        toolbar->ChBSelMonthBtn->click();
        // This page is still the current one when Salvesta is pressed, so its change is stored
        // without the page ever being left. The pages before it were taken over on the way.
        goTo<TFOptParanoiaWnd>(*dlg, 7)->ChBLogiLoginOut->click();
        dlg->BtnOK()->click();
    });
    saved = ShowOptionsDlg();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(msgs.texts.isEmpty()) << qPrintable(msgs.texts.join(u'\n'));
    EXPECT_EQ(pref(Doro, QStringLiteral("TooajaFormaat")), QStringLiteral("tsFloat"));
    // Item 3 was chosen in the combo box, but the row holds the name of the field and not the
    // index.
    EXPECT_EQ(pref(Doro, QStringLiteral("FldOtsiTooline")), QStringLiteral("Kood"));
    // Colours are stored as decimal text: 0x00FF00 becomes "65280".
    EXPECT_EQ(pref(Doro, QStringLiteral("DayNVColor")), QString::number(0x00FF00));
    EXPECT_EQ(pref(Doro, QStringLiteral("GrItmSeparator")), QStringLiteral("|"));
    EXPECT_EQ(pref(Doro, QStringLiteral("FontGraafik")), Font + QStringLiteral(",12"));
    // Two clicks on the toolbar page decide three rows: with changing the month switched off, the
    // row of the month buttons is F as well, and only the month choice is T.
    EXPECT_EQ(pref(Doro, QStringLiteral("TBarAllowMonthChange")), QStringLiteral("F"));
    EXPECT_EQ(pref(Doro, QStringLiteral("TBarChangeMonthBtns")), QStringLiteral("F"));
    EXPECT_EQ(pref(Doro, QStringLiteral("TBarSelectMonthBtn")), QStringLiteral("T"));
    EXPECT_EQ(sysParam(QStringLiteral("DefaultYleHPer")), QStringLiteral("6"));
    EXPECT_EQ(sysParam(QStringLiteral("DBName")), QStringLiteral("Uus Firma OÜ"));
    EXPECT_EQ(sysParam(QStringLiteral("Logi_LogInOut")), QStringLiteral("T"));
    // The objects read their rows again.
    EXPECT_EQ(sysSetup().GetTooajaFormaat(), tsFloat);
    EXPECT_TRUE(sysSetup().GetTBarSelectMonthBtn());
    EXPECT_EQ(sysOptions().GetDefaultYleHPer(), 6);
    // SetUp does not renew this row, and other tests here expect to read 3.
    setSysParam(QStringLiteral("DefaultYleHPer"), QStringLiteral("3"));
}

// Several workstations share the settings rows: "Salvesta" writes what was changed in the dialog and leaves
// what another workstation saved since this one read the settings. The start month of the overtime period
// is stored and read back.
TEST_F(SettingsDlg, SalvestaWritesOnlyWhatChangedAndTheStartMonthIsReadBack)
{
    logInAs(Doro);
    wextest::MsgRecorder msgs;
    QObject context;
    wextest::whenModal<TFOptionsDlgWnd>(&context, [&](TFOptionsDlgWnd* dlg) {
        // Another workstation saves while this one has the settings open.
        setSysParam(QStringLiteral("DBName"), QStringLiteral("Teise jaama nimi"));
        setSysParam(QStringLiteral("DefaultYleHPer"), QStringLiteral("4"));
        setPref(Doro, QStringLiteral("GrItmSeparator"), QStringLiteral("#"));
        qobject_cast<TFGeneralOptWnd*>(dlg->CurrentPage())->RBTunnid->click();
        auto* tooajad = goTo<TFTooajadOptWnd>(*dlg, 1);
        // The row already says 4, but the dialog shows what was read before. On saving, 3 still
        // equals the value read, so the field counts as unchanged and the 4 in the row survives.
        EXPECT_EQ(tooajad->SEYleHPer->value(), 3);  // as read
        // The list counts from 0 and the stored month from 1: item 4 is May, stored as 5.
        tooajad->CBYHPAlgKuu->setCurrentIndex(4);
        // Only visited, with nothing edited: the page still shows the old separator, and passing
        // through it must not write that over the "#" stored meanwhile.
        goTo<TFOptGraafikWnd>(*dlg, 4);
        dlg->BtnOK()->click();
    });
    EXPECT_TRUE(ShowOptionsDlg());
    EXPECT_TRUE(msgs.texts.isEmpty()) << qPrintable(msgs.texts.join(u'\n'));
    EXPECT_EQ(sysParam(QStringLiteral("DefaultYHPAlgKuu")), QStringLiteral("5"));
    EXPECT_EQ(pref(Doro, QStringLiteral("TooajaFormaat")), QStringLiteral("tsFloat"));
    EXPECT_EQ(sysParam(QStringLiteral("DBName")), QStringLiteral("Teise jaama nimi"));
    EXPECT_EQ(sysParam(QStringLiteral("DefaultYleHPer")), QStringLiteral("4"));
    EXPECT_EQ(pref(Doro, QStringLiteral("GrItmSeparator")), QStringLiteral("#"));

    // Read back: the object and the dialog opened again show May.
    sysOptions().Refresh();
    // After the refresh the 5 comes from the stored row, not from what the dialog left on the
    // object.
    EXPECT_EQ(sysOptions().GetDefaultYHPAlgKuu(), 5);
    auto dlg = open();
    EXPECT_EQ(goTo<TFTooajadOptWnd>(*dlg, 1)->CBYHPAlgKuu->currentIndex(), 4);
    EXPECT_EQ(goTo<TFTooajadOptWnd>(*dlg, 1)->CBYHPAlgKuu->currentText(), QStringLiteral("mai"));
    dlg.reset();
    setSysParam(QStringLiteral("DefaultYHPAlgKuu"), QStringLiteral("1"));
    setSysParam(QStringLiteral("DefaultYleHPer"), QStringLiteral("3"));
    setSysParam(QStringLiteral("DBName"), QStringLiteral("Näidis OÜ"));
    // The separator is a preference this test added for the user, so its row is deleted instead of
    // being given a value.
    exec(QStringLiteral("DELETE FROM SYS_ParamUsr WHERE UserID = %1 AND Name = 'GrItmSeparator'").arg(userID(Doro)));
}

TEST_F(SettingsDlg, APlannersSaveLeavesEverySystemSetting)
{
    logInAs(Planner);
    // A snapshot of all system rows, so that a write to any of them shows up, not only to those
    // touched below.
    const QStringList before = allSysParams();
    auto dlg = open();
    auto* general = qobject_cast<TFGeneralOptWnd*>(dlg->CurrentPage());
    general->RBTunnid->click();
    // What the page's disabled controls hold is not taken over, nor anything set on the objects.
    general->ChBAYNimekiri->setChecked(!general->ChBAYNimekiri->isChecked());
    // Set on the object directly, past every page. The save must neither store the 9 nor leave it
    // there: at the end the object is back at 3.
    sysOptions().SetDefaultYleHPer(9);
    // An empty server field would hold DOROROZO on this page. A planner cannot fill it in, so the
    // check must not apply to him.
    goTo<TFOptKelmoWnd>(*dlg, 9)->EServer->clear();
    ASSERT_TRUE(dlg->FocusNode(8)) << "a planner is never held on the remote-support page";
    // Back on the same page, so that Salvesta too is pressed with remote support as the current
    // page.
    goTo<TFOptKelmoWnd>(*dlg, 9);
    dlg->BtnOK()->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(allSysParams(), before);
    EXPECT_EQ(pref(Planner, QStringLiteral("TooajaFormaat")), QStringLiteral("tsFloat"));
    EXPECT_EQ(sysOptions().GetDefaultYleHPer(), 3);
}

TEST_F(SettingsDlg, TuhistaAsksAndYesForgetsEveryChange)
{
    // Each answer gets its own login and its own snapshots, so the second round does not build on
    // objects the first one touched.
    for (const TMsgAnswer answer : {TMsgAnswer::Yes, TMsgAnswer::No}) {
        SCOPED_TRACE(answer == TMsgAnswer::Yes ? "Yes" : "No");
        logInAs(Doro);
        const QStringList before = allPrefs(Doro);
        const QStringList sysBefore = allSysParams();
        wextest::MsgRecorder msgs;
        // The answer is queued before the click, because the question is asked and answered inside
        // the click on Tühista.
        msgs.answers.push_back(answer);
        auto dlg = open();
        goTo<TFOptVarvidWnd>(*dlg, 3)->BtnPyColor->SetColour(0x123456);
        auto* graafik = goTo<TFOptGraafikWnd>(*dlg, 4);
        graafik->EEraldaja->setText(QStringLiteral("--"));
        goTo<TFTooajadOptWnd>(*dlg, 1)->SEYleHPer->setValue(11);
        // Leaving the overtime page hands its 11 over, and the grid page becomes the current one,
        // which is where the user must still be after answering No.
        goTo<TFOptGraafikWnd>(*dlg, 4);
        dlg->BtnClose()->click();
        EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Kas tõesti soovid muutusi mitte salvestada?")});
        if (answer == TMsgAnswer::Yes) {
            // The picture is taken in Estonian and the language is set back at once, as it applies
            // to the whole program.
            SetQtLanguage(uilEstonian);
            wextest::saveMessageShot(msgs.texts.value(0), true, QStringLiteral("settings-cancel-question"));
            SetQtLanguage(uilEnglish);
        }
        EXPECT_EQ(allPrefs(Doro), before);
        EXPECT_EQ(allSysParams(), sysBefore);
        if (answer == TMsgAnswer::Yes) {
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_EQ(dlg->result(), QDialog::Rejected);
            // The pages already left had put their values on the settings objects, so Yes has to
            // undo them in memory too. Unchanged rows alone would not show that.
            EXPECT_NE(sysSetup().GetDayPyColor(), 0x123456);
            EXPECT_NE(sysSetup().GetVK_Eraldaja(), QStringLiteral("--"));
            EXPECT_EQ(sysOptions().GetDefaultYleHPer(), 3);
        } else {
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(qobject_cast<TFOptGraafikWnd*>(dlg->CurrentPage())->EEraldaja->text(), QStringLiteral("--"));
            // After No the colour is still there when its page is opened again, so the refused
            // cancel has lost nothing on the other pages either.
            EXPECT_EQ(goTo<TFOptVarvidWnd>(*dlg, 3)->BtnPyColor->Colour(), 0x123456u);
        }
    }
}

TEST_F(SettingsDlg, ARefusedSystemSettingStoresNeitherObjectAndTheDialogStays)
{
    logInAs(Doro);
    const QStringList prefsBefore = allPrefs(Doro);
    const QStringList sysBefore = allSysParams();
    // The trigger made with this exception refuses one single system row, DefaultYleHPer.
    // Everything else in the save would be accepted, so whatever remains stored afterwards would
    // be half a save.
    exec(QStringLiteral("CREATE EXCEPTION EXP_TestKeeld 'Seadeid ei saa salvestada'"));
    exec(QStringLiteral("CREATE TRIGGER TestKeeldParamSys FOR SYS_ParamSys BEFORE UPDATE OR INSERT AS BEGIN "
                        "IF (NEW.Name = 'DefaultYleHPer') THEN EXCEPTION EXP_TestKeeld; END"));
    // Firebird checks the right to use an exception for the trigger that raises it, so the trigger
    // needs this grant for its own message to come through.
    exec(QStringLiteral("GRANT USAGE ON EXCEPTION EXP_TestKeeld TO TRIGGER TestKeeldParamSys"));
    // Made on the suite's second attachment: it reaches the program once the program's kept statements go.
    wextest::forgetPreparedStatements();
    wextest::MsgRecorder msgs;
    auto dlg = open();
    // One change for each object: a preference the database would take, and below it the system
    // setting it refuses. The preference must be rolled back with the other.
    qobject_cast<TFGeneralOptWnd*>(dlg->CurrentPage())->RBTunnid->click();
    goTo<TFTooajadOptWnd>(*dlg, 1)->SEYleHPer->setValue(5);
    dlg->BtnOK()->click();
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts.first().contains(QStringLiteral("Seadeid ei saa salvestada"))) << qPrintable(msgs.texts.first());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(allPrefs(Doro), prefsBefore);
    EXPECT_EQ(allSysParams(), sysBefore);

    // Once the database takes them, a second press stores both.
    exec(QStringLiteral("DROP TRIGGER TestKeeldParamSys"));
    // The exception can go only after the trigger that depends on it.
    exec(QStringLiteral("DROP EXCEPTION EXP_TestKeeld"));
    wextest::forgetPreparedStatements();
    // Nothing is entered again: the refused values are still held by the open dialog, and the
    // second press stores tsFloat and 5.
    dlg->BtnOK()->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(pref(Doro, QStringLiteral("TooajaFormaat")), QStringLiteral("tsFloat"));
    EXPECT_EQ(sysParam(QStringLiteral("DefaultYleHPer")), QStringLiteral("5"));
    setSysParam(QStringLiteral("DefaultYleHPer"), QStringLiteral("3"));
}

TEST_F(SettingsDlg, TheSearchFieldIsFoundAndStoredByItsText)
{
    struct Case {
        QString stored;
        int item;
        QString storedBack;
    };
    // Stored text, the item it selects, and the text stored by a save without edits. An unknown
    // name selects nothing (-1) and is replaced by "Eesnimi" on saving.
    for (const Case& c : {Case{QStringLiteral("Kood"), 3, QStringLiteral("Kood")}, Case{QStringLiteral("Isikukood"), 2, QStringLiteral("Isikukood")},
                          Case{QStringLiteral("Tundmatu"), -1, QStringLiteral("Eesnimi")}}) {
        SCOPED_TRACE(qPrintable(c.stored));
        setPref(Doro, QStringLiteral("FldOtsiTooline"), c.stored);
        logInAs(Doro);
        auto dlg = open();
        auto* general = qobject_cast<TFGeneralOptWnd*>(dlg->CurrentPage());
        EXPECT_EQ(general->CBOtsiTootajaFld->currentIndex(), c.item);
        // The item shows a longer text than the name it stands for, so the stored name cannot
        // simply be looked up among the shown texts.
        if (c.item == 3) {
            EXPECT_EQ(general->CBOtsiTootajaFld->currentText(), QStringLiteral("Kood (tabeli number)"));
        }
        dlg->BtnOK()->click();
        EXPECT_EQ(pref(Doro, QStringLiteral("FldOtsiTooline")), c.storedBack);
    }
}

TEST_F(SettingsDlg, TheTimeFormatShowsItsExampleAndNoFormatHoldsThePage)
{
    // Neither radio button stands for this format, so the page opens with no choice made and is
    // not valid until one is clicked.
    setPref(Doro, QStringLiteral("TooajaFormaat"), QStringLiteral("tsMinutes"));
    logInAs(Doro);
    wextest::MsgRecorder msgs;
    auto dlg = open();
    auto* general = qobject_cast<TFGeneralOptWnd*>(dlg->CurrentPage());
    EXPECT_FALSE(general->RBKellaaeg->isChecked());
    EXPECT_FALSE(general->RBTunnid->isChecked());
    EXPECT_FALSE(dlg->FocusNode(1));
    // A refused move leaves the focus on the page it started from.
    EXPECT_EQ(dlg->FocusedNode(), 0);
    dlg->BtnOK()->click();
    EXPECT_TRUE(dlg->isVisible()) << "Salvesta does nothing while the page is not valid";
    EXPECT_EQ(pref(Doro, QStringLiteral("TooajaFormaat")), QStringLiteral("tsMinutes"));
    EXPECT_EQ(general->LabKeelMuutub->text(), QStringLiteral("Keel muutub järgmisel sisselogimisel."));
    general->RBTunnid->click();
    // Both formats show the same length of time: eight and a half hours are "8,50" as a decimal
    // number and "08:30" as a clock time.
    EXPECT_EQ(general->LabAjaFNaide->text(), QStringLiteral("8,50"));
    general->RBKellaaeg->click();
    EXPECT_EQ(general->LabAjaFNaide->text(), QStringLiteral("08:30"));
    EXPECT_TRUE(dlg->FocusNode(1));
}

TEST_F(SettingsDlg, AVisitToTheParanoiaPageTakesOverOnlyWhatWasChanged)
{
    // The row is in milliseconds: 90000 is 1.5 minutes, which a spin box of whole minutes cannot
    // show exactly.
    setSysParam(QStringLiteral("AutoLogoutTO"), QStringLiteral("90000"));
    logInAs(Doro);
    auto dlg = open();
    auto* paranoia = goTo<TFOptParanoiaWnd>(*dlg, 7);
    EXPECT_TRUE(paranoia->ChBAutoLogout->isChecked());
    // A minute and a half shows as the spin's nearest whole minutes.
    EXPECT_EQ(paranoia->SEAutoLogout->value(), 2);
    goTo<TFOptKelmoWnd>(*dlg, 9);
    dlg->BtnOK()->click();
    // Taking over the shown 2 would have stored 120000. The spin was not touched, so the exact
    // value stays.
    EXPECT_EQ(sysParam(QStringLiteral("AutoLogoutTO")), QStringLiteral("90000"));

    logInAs(Doro);
    dlg = open();
    // Fetched again, because the earlier pointer belongs to the dialog that has just been
    // replaced.
    paranoia = goTo<TFOptParanoiaWnd>(*dlg, 7);
    paranoia->SEAutoLogout->setValue(5);
    dlg->BtnOK()->click();
    // Now the spin was changed: 5 minutes times 60000 gives 300000.
    EXPECT_EQ(sysParam(QStringLiteral("AutoLogoutTO")), QStringLiteral("300000"));

    logInAs(Doro);
    dlg = open();
    paranoia = goTo<TFOptParanoiaWnd>(*dlg, 7);
    paranoia->ChBAutoLogout->click();
    EXPECT_FALSE(paranoia->SEAutoLogout->isEnabled());
    dlg->BtnOK()->click();
    // There is no separate row for the switch here: automatic logout turned off is stored as a
    // time of 0.
    EXPECT_EQ(sysParam(QStringLiteral("AutoLogoutTO")), QStringLiteral("0"));
}

TEST_F(SettingsDlg, AFontNotInstalledGivesWayToTheNearestInstalledOneAndSaysSo)
{
    setPref(Doro, QStringLiteral("FontGraafik"), QStringLiteral("Puuduv Font,10"));
    logInAs(Doro);
    wextest::MsgRecorder msgs;
    auto dlg = open();
    auto* graafik = goTo<TFOptGraafikWnd>(*dlg, 4);
    // The substitute must be a real entry of the list; -1 would mean that no font is selected.
    ASSERT_GE(graafik->CBFontName->currentIndex(), 0);
    const QString shown = graafik->CBFontName->currentText();
    // QFontInfo names the family Qt really uses for a font that is not installed, so the page has
    // to offer the same one the grid would be drawn with.
    EXPECT_EQ(shown, QFontInfo(QFont(QStringLiteral("Puuduv Font"))).family());
    EXPECT_TRUE(graafik->LabFontAsendus->isVisible());
    EXPECT_EQ(graafik->LabFontAsendus->text(),
              QStringLiteral("Fonti \"Puuduv Font\" selles arvutis pole; selle asemel on \"%1\".").arg(shown));
    wextest::saveWindowShot(dlg.get(), QStringLiteral("Seaded_Graafik_puuduv_font"));
    // The page can be left, and Salvesta stores the font shown.
    EXPECT_TRUE(dlg->FocusNode(5));
    dlg->BtnOK()->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(msgs.texts.isEmpty()) << qPrintable(msgs.texts.join(u'\n'));
    // Saving without an edit stores the substitute's name, while the size of 10 is kept from the
    // old value.
    EXPECT_EQ(pref(Doro, QStringLiteral("FontGraafik")), shown + QStringLiteral(",10"));

    // An installed font shows without the note.
    logInAs(Doro);
    dlg = open();
    graafik = goTo<TFOptGraafikWnd>(*dlg, 4);
    EXPECT_EQ(graafik->CBFontName->currentText(), shown);
    EXPECT_FALSE(graafik->LabFontAsendus->isVisible());
}

TEST_F(SettingsDlg, APageThatCannotBeLeftSaysWhichFieldHoldsIt)
{
    // Two pages are made invalid for this test: the empty address holds the remote-support page,
    // and the unknown time format on the next line holds the general one.
    setSysParam(QStringLiteral("RemOpAdr"), QString());
    setPref(Doro, QStringLiteral("TooajaFormaat"), QStringLiteral("tsMinutes"));
    logInAs(Doro);
    wextest::MsgRecorder msgs;
    auto dlg = open();
    auto* general = qobject_cast<TFGeneralOptWnd*>(dlg->CurrentPage());
    // Page 0 refuses to be left, so the move fails before the state of page 9 matters.
    EXPECT_FALSE(dlg->FocusNode(9));
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts.first().startsWith(QStringLiteral("Väli \""))) << qPrintable(msgs.texts.first());
    EXPECT_TRUE(msgs.texts.first().endsWith(QStringLiteral("\" peab olema täidetud!"))) << qPrintable(msgs.texts.first());
    dlg->BtnOK()->click();
    EXPECT_EQ(msgs.texts.size(), 2) << "Salvesta says it too";
    general->RBTunnid->click();

    ASSERT_TRUE(dlg->FocusNode(9));
    auto* kelmo = qobject_cast<TFOptKelmoWnd*>(dlg->CurrentPage());
    msgs.texts.clear();
    EXPECT_FALSE(dlg->FocusNode(0));
    dlg->BtnOK()->click();
    EXPECT_TRUE(dlg->isVisible());
    // One message from the refused move and one from Salvesta; the list was cleared before both.
    EXPECT_EQ(msgs.texts, QStringList(2, QStringLiteral("Väli \"Server\" peab olema täidetud!")));
    // The field named in the message also gets the keyboard focus, so the user can type at once.
    EXPECT_EQ(QApplication::focusWidget(), kelmo->EServer);
    kelmo->EServer->setText(QStringLiteral("tugi.example.ee"));
    EXPECT_TRUE(dlg->FocusNode(0));
}

// The number samples of the colours page use one decimal separator, the user's, as the grids do.
TEST_F(SettingsDlg, TheNumberSamplesUseTheUsersDecimalSeparator)
{
    logInAs(Planner);
    // A new dialog is opened for each separator, so the samples are built with the one just set.
    for (const QChar separator : {u'.', u','}) {
        SetDecimalSeparator(separator);
        auto dlg = open();
        auto* varvid = goTo<TFOptVarvidWnd>(*dlg, 3);
        ASSERT_NE(varvid, nullptr);
        // Looks a label up by its object name. If there is none, the text is empty and the
        // comparison fails instead of the test crashing.
        const auto sample = [varvid](const char* name) {
            auto* label = varvid->findChild<QLabel*>(QLatin1String(name));
            return label ? label->text() : QString();
        };
        EXPECT_EQ(sample("BtnNumPosPreview0"), QStringLiteral("0%1123456789").arg(separator));
        EXPECT_EQ(sample("BtnNumNegPreview0"), QStringLiteral("-0%1123456789").arg(separator));
    }
    // The separator is shared by the whole program, and the time format test expects "8,50" with a
    // comma.
    SetDecimalSeparator(u',');
}

TEST_F(SettingsDlg, TheShiftMenuChoiceDecidesTheAllInOneBox)
{
    logInAs(Planner);
    auto dlg = open();
    auto* graafik = goTo<TFOptGraafikWnd>(*dlg, 4);
    // Cleared first, so that the tick found under a choice that locks the box was set by that
    // choice.
    graafik->ChBAllInOne->setChecked(false);
    // In this order the box goes from enabled to locked and back at every step (1 enabled, 0
    // locked, 2 enabled, 3 locked), so a choice that changes nothing is noticed.
    for (int item : {1, 0, 2, 3}) {
        SCOPED_TRACE(item);
        graafik->CBcmOrgunn->setCurrentIndex(item);
        const bool enabled = item == 1 || item == 2;
        EXPECT_EQ(graafik->ChBAllInOne->isEnabled(), enabled);
        if (!enabled) {
            EXPECT_TRUE(graafik->ChBAllInOne->isChecked());
        }
    }
    EXPECT_EQ(graafik->EPrefiks->maxLength(), 1);
    EXPECT_EQ(graafik->ESufiks->maxLength(), 1);
}

}  // namespace
