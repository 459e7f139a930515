// The main window on the demo organisation: who gets which menus, the working month, views, the idle
// logout, the main-object tool bar and the commands that do their own work.

#include "ShellTestSupport.h"

#include "shell/DBUpgrade.h"
#include "shell/DemoBuild.h"
#include "shell/MainMenuLaunchers.h"
#include "shell/windows/FDlgOptions.h"
#include "shell/windows/FOptParanoia.h"
#include "shell/windows/FOptToolbar.h"

#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "exchange/KelmoFailLugeja.h"
#include "exchange/windows/FDlgWizStdImport.h"
#include "exchange/windows/FImpKelmoFail.h"
#include "exchange/windows/FStdImportDef.h"
#include "forms/base/FBaseWizard.h"
#include "forms/base/QtLanguage.h"
#include "forms/pickers/FFindTooline.h"
#include "opf/IniFile.h"
#include "opf/cBOList.h"
#include "opf/uAppUtils.h"
#include "views/widgets/KuuGraafikOps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

using namespace wextest;

namespace {

// Small readers shared by the tests below; logging in, making the window and reading the database
// come from the base fixture.
class ShellMainWnd : public ShellTest {
protected:
    static QStringList menuNames(TFWEXMainWnd& wnd)
    {
        // Object names do not depend on the language. Hidden menus are listed as well, so a
        // comparison with this list tests which menus exist and in what order.
        QStringList names;
        for (QAction* a : wnd.MFMainMenu->actions())
            names << a->objectName();
        return names;
    }
    static bool hasItem(TFWEXMainWnd& wnd, const char* name)
    {
        // An item can be missing from the menu, which gives null, or be there but hidden. Both
        // count as not offered.
        QAction* a = wnd.MenuItem(QString::fromLatin1(name));
        return a && a->isVisible();
    }
    // The latest month the demo has schedules in.
    std::pair<quint16, quint16> demoMonth()
    {
        // Taken from the data, so the tests follow the demo when its months move. With no
        // schedules the date would be invalid and both numbers 0.
        const QDate last = QDate::fromString(scalar(QStringLiteral("SELECT MAX(Kuupaev) FROM TAB_Graafik")), Qt::ISODate);
        return {quint16(last.year()), quint16(last.month())};
    }
    static QStringList comboItems(QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
};

TEST_F(ShellMainWnd, MenusFollowTheKindOfUser)
{
    MsgRecorder boxes;
    // One row for each kind of user. The script flag stands for two items, miExecScript and
    // miStruktuur, which are expected to appear together.
    const struct {
        const char* user;
        QStringList menus;
        bool script;
        bool backup;
        bool users;
    } cases[] = {
        {"DEMO", {"mmFail", "mmVaade", "mmTegevused", "mmRegistrid", "mmAruanded", "mmAbi"}, false, false, false},
        {"DOROROZO", {"mmFail", "mmVaade", "mmTegevused", "mmRegistrid", "mmAruanded", "mmAbi"}, true, true, false},
        {"SYSDBA", {"mmFail", "mmAbi"}, false, false, false},
    };
    // An empty launcher is set so that a missing user list below cannot be put down to a launcher
    // that is not installed.
    MainMenuLaunchers().ShowSysUsersDlg = [](QWidget*) {};
    for (const auto& c : cases) {
        ASSERT_TRUE(login(QString::fromLatin1(c.user))) << c.user;
        auto wnd = mainWindow(2024, 3);
        EXPECT_EQ(menuNames(*wnd), c.menus) << c.user;
        EXPECT_EQ(hasItem(*wnd, "miExecScript"), c.script) << c.user;
        EXPECT_EQ(hasItem(*wnd, "miStruktuur"), c.script) << c.user;
        EXPECT_EQ(hasItem(*wnd, "miTeeVarukoopia"), c.backup) << c.user;
        // A local database file has no user administration, not even for SYSDBA.
        EXPECT_EQ(hasItem(*wnd, "miSysKasutajad"), c.users) << c.user;
        EXPECT_TRUE(hasItem(*wnd, "miVersioon"));
        // The names of the organisation and the role are checked for this one login; the status
        // panel joins the user name and the role's name.
        if (QString::fromLatin1(c.user) == QStringLiteral("DEMO")) {
            EXPECT_EQ(wnd->windowTitle(), QStringLiteral("WEX - Näidis OÜ"));
            EXPECT_EQ(wnd->StatusPanelText(0), QStringLiteral("DEMO (Planeerija)"));
        }
        // The window was made for this user, so it has to go before the next login replaces the
        // user.
        wnd.reset();
    }
}

TEST_F(ShellMainWnd, AUserWithoutRoleIsToldAndTheWindowOpens)
{
    // The session has its role, but the program knows no role of that name.
    exec(QStringLiteral("INSERT INTO SYS_WEX_Users (UID, UserName, FirstName, LastName, AYksLPK, OsakLPK) VALUES "
                        "(GEN_ID(GEN_SYS_WEX_Users, 1), 'MARI', 'Mari', 'Maasikas', 3, 3)"));
    // The grant lets the login itself succeed. The next statement renames the role in the
    // program's own table, so the session's role finds no match there.
    exec(QStringLiteral("GRANT WEX_PLANEERIJA TO USER MARI"));
    exec(QStringLiteral("UPDATE SYS_Rollid SET SysName = 'WEX_TUNDMATU' WHERE SysName = 'WEX_PLANEERIJA'"));
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("MARI")));
    // The precondition of the whole test: the user is logged in, but has no role object.
    ASSERT_FALSE(CurrentSysUser->GetRoll());
    auto wnd = mainWindow(2024, 3);
    wnd->show();
    pumpEvents();
    EXPECT_TRUE(boxes.texts.contains(QStringLiteral("Kasutajele ei ole määratud rolli!")));
    EXPECT_TRUE(wnd->isVisible());
    // The panel normally shows the user and the role, as in "DEMO (Planeerija)"; without a role it
    // stays empty instead of showing half of it.
    EXPECT_TRUE(wnd->StatusPanelText(0).isEmpty());
}

TEST_F(ShellMainWnd, TheMonthStepsOverTheYearAndTheViewsShowTheirCellTexts)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    auto wnd = mainWindow(2014, 12);
    wnd->resize(1100, 600);
    wnd->show();
    pumpEvents();
    EXPECT_EQ(wnd->CBKuu->currentText(), QStringLiteral("detsember"));
    // December 2014 is the edge: one step forward gives January 2015, and the two steps back that
    // follow cross the year again and end in November 2014.
    wnd->ActNextMonth->trigger();
    EXPECT_EQ(std::make_pair(wnd->GetAasta(), wnd->GetKuu()), std::make_pair(2015, 1));
    // The main window and the month window each hold a year and a month; both are compared, so a
    // step that reaches just one of them fails.
    EXPECT_EQ(std::make_pair(int(wnd->KuuGraafik().GetAasta()), int(wnd->KuuGraafik().GetKuu())), std::make_pair(2015, 1));
    wnd->ActPrevMonth->trigger();
    wnd->ActPrevMonth->trigger();
    EXPECT_EQ(std::make_pair(wnd->GetAasta(), wnd->GetKuu()), std::make_pair(2014, 11));
    // Changing the month by hand reaches the month window too: November of the demo's year, a month of its
    // schedules.
    const demo::TDemoKuud kuud = DemoTestKuud();
    // The steps above left the month at November and only the year is set next, so the demo's
    // earlier month has to be 11 for the window to land on it.
    ASSERT_EQ(kuud.eelmineKuu, 11);
    wnd->SEAasta->setValue(kuud.eelmineAasta);
    EXPECT_EQ(wnd->KuuGraafik().GetAasta(), kuud.eelmineAasta);

    // The unit's contracts are listed; the count caption follows the view.
    EXPECT_GT(shownContracts(*wnd).size(), 0);
    // One row for each view: its action, the kind the month window must take on, the caption of
    // the count and whether the description text is offered. Of the three, the shifts view alone
    // offers it.
    const struct {
        QAction* view;
        TVaadeKind kind;
        QString count;
        bool desc;
    } views[] = {
        {wnd->ActViewVahetus, vkVahetus, QStringLiteral("Vahetusi"), true},
        {wnd->ActViewTLeping, vkTooline, QStringLiteral("Töötajaid"), false},
        {wnd->ActViewKuupaev, vkKuupaev, QStringLiteral("Päevi"), false},
    };
    for (const auto& v : views) {
        // Triggering the action goes the way of a click, so the month window and the captions of
        // the cell texts have to change together.
        v.view->trigger();
        EXPECT_EQ(wnd->KuuGraafik().GetVaade(), v.kind);
        EXPECT_EQ(wnd->ActCC[cckCount]->text(), v.count);
        EXPECT_EQ(wnd->ActCC[cckDesc]->isVisible(), v.desc);
        EXPECT_TRUE(wnd->ActCC[cckVahH]->isVisible());
        saveWindowShot(wnd.get(), QStringLiteral("main-") + v.view->objectName());
    }
    // None of these views is the plan, which is offered once a single contract is the main object,
    // as MainObjectKindsFillTheToolBar checks.
    EXPECT_FALSE(wnd->ActViewPlaan->isVisible());
    // The shift's mark is a cell text of the shifts view.
    wnd->ActViewVahetus->trigger();
    // The cell texts exclude one another: choosing the mark has to clear the description.
    wnd->ActCC[cckTahis]->trigger();
    EXPECT_EQ(wnd->KuuGraafik().GetCellText(), cckTahis);
    EXPECT_TRUE(wnd->ActCC[cckTahis]->isChecked());
    EXPECT_FALSE(wnd->ActCC[cckDesc]->isChecked());
    // The employees view leaves "find a contract" to the grid.
    wnd->ActViewTLeping->trigger();
    EXPECT_FALSE(wnd->ActSelTooleping->isEnabled());
    wnd->ActViewVahetus->trigger();
    EXPECT_TRUE(wnd->ActSelTooleping->isEnabled());
}

TEST_F(ShellMainWnd, IdleLogoutWarnsThenClosesWithoutAskingAndLogsOut)
{
    // Set before the login, so that the entry of the login itself is already written.
    exec(QStringLiteral("UPDATE SYS_ParamSys SET ParVal = 'T' WHERE Name = 'Logi_LogInOut'"));
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    // The timeout is in milliseconds; 60000 is the 1 minute named in the warning.
    sysOptions().SetAutoLogoutTimeout(60000);
    // The exit question is switched on deliberately: closing for idleness has to get past it
    // without asking.
    sysSetup().SetConfirmExitApp(true);
    // The test moves the clock by hand. The lambda holds a reference, so changing this variable
    // changes the time the window sees, and IdleTick is called directly instead of waiting for a
    // timer.
    qint64 now = 1000;
    TFWEXMainWnd::SetIdleClock([&now] { return now; });
    auto wnd = mainWindow(2024, 3);
    wnd->show();
    pumpEvents();
    // From the start at 1000 the ticks fall at 31000, 61000, 91000 and 121000, that is after 30,
    // 60, 90 and 120 seconds without input. The first two do nothing, the third warns and the
    // fourth closes.
    now += 30000;
    wnd->IdleTick();
    now += 30000;
    wnd->IdleTick();  // exactly the timeout: not yet
    // The warning is a window of its own, so it is looked for among the top-level widgets by
    // object name. Hidden ones are left out, since a closed alert may still exist.
    auto alerts = [] {
        QStringList texts;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("IdleAlert") && w->isVisible())
                texts << w->findChild<QLabel*>(QStringLiteral("IdleAlertMessage"))->text();
        return texts;
    };
    EXPECT_TRUE(alerts().isEmpty());
    now += 30000;
    wnd->IdleTick();
    // Comparing the whole list also proves that a single alert is showing. The minutes come from
    // the timeout, 60000 / 60000 = 1.
    EXPECT_EQ(alerts(), QStringList{QStringLiteral("Kuna programmi ei ole viimase 1 minuti jooksu kasutatud, siis sulgub see "
                                                   "automaatselt 30 sekundi pärast!")});
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("IdleAlert") && w->isVisible())
            saveWindowShot(w, QStringLiteral("idle-logout-alert"));
    EXPECT_TRUE(wnd->isVisible());
    // No input since the warning, so this tick closes the window.
    now += 30000;
    wnd->IdleTick();
    pumpEvents();
    EXPECT_FALSE(wnd->isVisible());
    EXPECT_FALSE(boxes.texts.contains(QStringLiteral("Kas soovid programmist väljuda?")));
    // The window goes before the log is read. The query lists the entries in the order of their
    // UID, and there must be exactly two of them, 1 and then 2.
    wnd.reset();
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(Tegevus, ',') FROM (SELECT Tegevus FROM SYS_Logi_Loginout ORDER BY UID)")),
              QStringLiteral("1,2"));
}

TEST_F(ShellMainWnd, InputBeforeTheSecondTickKeepsTheWindowAndTheExitQuestionIsAsked)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    sysOptions().SetAutoLogoutTimeout(60000);
    sysSetup().SetConfirmExitApp(true);
    qint64 now = 0;
    TFWEXMainWnd::SetIdleClock([&now] { return now; });
    auto wnd = mainWindow(2024, 3);
    wnd->show();
    pumpEvents();
    // One second past the timeout, so this tick gives the warning.
    now = 61000;
    wnd->IdleTick();
    // A key without any effect on the box, sent to a child of the window, is enough to count as
    // input. It arrives while the clock still says 61000.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(wnd->CBKuu, &key);
    // Only 30 seconds after the key, so the idle time is below the timeout again. Without the key
    // it would be 91 seconds and this tick would close the window.
    now = 91000;
    wnd->IdleTick();
    pumpEvents();
    EXPECT_TRUE(wnd->isVisible());
    // The answer No keeps the window open, so the same window can be closed again further down. It
    // is set anew before each close, as each one asks.
    boxes.answers = {TMsgAnswer::No};
    wnd->close();
    EXPECT_TRUE(wnd->isVisible());
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("Kas soovid programmist väljuda?"));
    // The key is Qt's own English text for the button of a standard box; its translation shows
    // which language those buttons have at the moment.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Jah"));
    // The question speaks the language of the box's buttons: right after the switch to English in the settings
    // (which reaches Qt's texts at the next login) it stays Estonian over "Jah" and "Ei" ...
    sysSetup().SetUILanguage(uilEnglish);
    boxes.answers = {TMsgAnswer::No};
    wnd->close();
    EXPECT_TRUE(wnd->isVisible());
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("Kas soovid programmist väljuda?"));
    // ... and is English over "Yes" and "No" once the login is English.
    SetQtLanguage(uilEnglish);
    boxes.answers = {TMsgAnswer::No};
    wnd->close();
    EXPECT_TRUE(wnd->isVisible());
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("Do you want to exit the program?"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    // Both settings go back to Estonian; the language of Qt's texts belongs to the whole program
    // and would otherwise carry over into later tests.
    SetQtLanguage(uilEstonian);
    sysSetup().SetUILanguage(uilEstonian);
}

TEST_F(ShellMainWnd, TheVersionBoxAndTheProposedExportName)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    auto wnd = mainWindow(2014, 2);
    const QStringList lines = wnd->VersionLines();
    // Guards the indexing below, which would run past the end of a shorter list.
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("Kuupäev 14.02.2014"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("WEX.exe ")));
    // %1 stands twice and both places are filled with the same number, so the two database
    // versions shown must be equal and be the required one.
    EXPECT_EQ(lines[2], QStringLiteral("DB kood %1:%1").arg(RequiredDBVersion));
    EXPECT_EQ(lines[3], QStringLiteral("Exp XML 19"));
    EXPECT_EQ(lines[4], QStringLiteral("ConStr  %1 []").arg(path()));
    EXPECT_EQ(lines[5], QStringLiteral("DEMO:WEX_PLANEERIJA"));
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("ODS: ")));

    QString proposed, filter, chosen;
    // Takes the place of the file dialog. It receives the title, the filters, the proposed name
    // and the preselected filter, and its empty answer stands for a cancelled dialog, so no file
    // is written.
    wnd->SetSaveFileDialog([&](const QString& title, const QString& f, const QString& p, QString* c) {
        EXPECT_EQ(title, QStringLiteral("Salvesta graafik..."));
        proposed = p;
        filter = f;
        chosen = *c;
        return QString();
    });
    wnd->miSalvestaGraafikClick();
    // Year and two-digit month of the shown month, here 2014 and 02. The suffix is left off; the
    // kind chosen decides it.
    EXPECT_EQ(proposed, QStringLiteral("WEX201402"));
    EXPECT_EQ(chosen, QStringLiteral("Excel (*.xlsx)"));
    EXPECT_EQ(filter, QStringLiteral("Excel (*.xlsx);;HTML (*.html);;XML (*.xml);;Tekst (*.txt)"));
}

TEST_F(ShellMainWnd, BackupStoresItsDateOnlyWhenItSucceeds)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DOROROZO")));
    // Fixes today's date, from which the proposed file name WEX20240506.fbk is made.
    SetFormToday([] { return encodeDate(2024, 5, 6); });
    auto wnd = mainWindow(2024, 5);
    pumpEvents();
    // Drops whatever opening the window has reported, so that the counts below concern the backup
    // alone.
    boxes.texts.clear();
    // Kept to show that the failed backup leaves the date alone and the successful one changes it.
    const QString before = scalar(QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name = 'DBBUpDate'"));
    QTemporaryDir dir;
    // The folders do not exist, so the first backup has to fail.
    QString target = dir.filePath(QStringLiteral("no/such/folder/x.fbk"));
    QString proposed;
    // The lambda returns the current value of target through a reference; giving target a new path
    // is enough to send the second backup elsewhere.
    wnd->SetSaveFileDialog([&](const QString& title, const QString& filter, const QString& p, QString*) {
        EXPECT_EQ(title, QStringLiteral("Salvesta varukoopia..."));
        EXPECT_EQ(filter, QStringLiteral("Firebirdi varukoopia (*.fbk);;Firebirdi andmebaas (*.fdb);;Kõik failid (*)"));
        proposed = p;
        return target;
    });
    wnd->MenuItem(QStringLiteral("miTeeVarukoopia"))->trigger();
    EXPECT_EQ(proposed, QStringLiteral("WEX20240506.fbk"));
    // One box and an error: the failure is reported once, and no message of success follows it.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.kinds.front(), TMsgKind::Error);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name = 'DBBUpDate'")), before);

    // Another workstation changes settings meanwhile: the backup stores its date and nothing else.
    exec(QStringLiteral("UPDATE SYS_ParamSys SET ParVal = 'Teine jaam' WHERE Name = 'DBName'"));
    // Both rows are changed behind the program's back. If the backup wrote out all the settings it
    // holds in memory, the old values would return and the last two checks would fail.
    exec(QStringLiteral("UPDATE SYS_ParamSys SET ParVal = '6' WHERE Name = 'DefaultYleHPer'"));
    boxes.texts.clear();
    target = dir.filePath(QStringLiteral("x.fbk"));
    wnd->MenuItem(QStringLiteral("miTeeVarukoopia"))->trigger();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Varukoopia salvestatud faili \"%1\"").arg(target)});
    EXPECT_TRUE(QFileInfo(target).size() > 0);
    // The new value itself is not checked, only that it has changed.
    EXPECT_NE(scalar(QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name = 'DBBUpDate'")), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name = 'DBName'")), QStringLiteral("Teine jaam"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name = 'DefaultYleHPer'")), QStringLiteral("6"));
}

// A wizard that remembers the month it was made for and ends at once, maybe on another month.
class TTestWizard : public TFBaseWizardDlgWnd {
public:
    // The base class gets the starting month, while the month to end on is kept apart.
    TTestWizard(int aasta, int kuu, int endMonth) : TFBaseWizardDlgWnd(aasta, kuu, {}), m_end(endMonth) {}
    // The main window learns the final month from here, so a different value acts like a user who
    // moved on to another month inside the wizard.
    int GetKuu() const override { return m_end; }
    // Returns at once without running an event loop. The answer is Rejected, and the test still
    // expects a reload, so the reload must not hang on the wizard being accepted.
    int exec() override { return QDialog::Rejected; }

private:
    int m_end;
};

TEST_F(ShellMainWnd, WizardsOpenOnTheirMonthAndReloadOnlyTheShownOne)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    // Today lies in December, and the window below is opened on June; the two differ so that the
    // test can tell which of them a wizard starts from.
    SetFormToday([] { return encodeDate(2014, 12, 10); });
    QList<std::pair<int, int>> opened;
    // 0 means that the wizard ends on the month it was opened with.
    int endMonth = 0;
    // Notes the month the menu passes on and returns a wizard that needs no user.
    MainMenuLaunchers().RezGrJatka = [&](int aasta, int kuu, const Ref<IBOBase>&, QWidget*) {
        opened << std::make_pair(aasta, kuu);
        return std::make_unique<TTestWizard>(aasta, kuu, endMonth ? endMonth : kuu);
    };
    // The copy refers to the same variables, so both menu items note their months in one list and
    // obey the same endMonth.
    MainMenuLaunchers().ToolisedVahetusse = MainMenuLaunchers().RezGrJatka;
    auto wnd = mainWindow(2014, 6);
    // A reload of every contract resets the month window's rows.
    QSignalSpy reloads(monthWnd(*wnd).DataSourceVahetus(), &QAbstractItemModel::modelReset);
    auto loadCount = [&reloads] { return int(reloads.count()); };

    int loads = loadCount();
    wnd->MenuItem(QStringLiteral("miReziimiGrJatkamine"))->trigger();
    // The continuation wizard starts on the month after today's: December 2014 gives January 2015.
    // The shown month, June 2014, plays no part.
    EXPECT_EQ(opened.last(), std::make_pair(2015, 1));
    EXPECT_EQ(loadCount(), loads);  // another month than the shown one

    wnd->MenuItem(QStringLiteral("miMaaraTooliseVahetus"))->trigger();
    // The shift wizard starts on the shown month and ends there, so the rows are loaded once more,
    // and only once.
    EXPECT_EQ(opened.last(), std::make_pair(2014, 6));
    EXPECT_EQ(loadCount(), loads + 1);

    // Started on June, ended on July: the month shown is no longer the wizard's, so no reload is
    // expected.
    endMonth = 7;
    loads = loadCount();
    wnd->MenuItem(QStringLiteral("miMaaraTooliseVahetus"))->trigger();
    EXPECT_EQ(loadCount(), loads);
    // Wizards that are not installed are not in the menu.
    EXPECT_FALSE(wnd->MenuItem(QStringLiteral("miLooGraafik")));
}

TEST_F(ShellMainWnd, APositionListOnlyWhenThereIsAChoice)
{
    const QString unitContracts = QStringLiteral("FROM TAB_Tooleping WHERE Allyksus = 1");
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    auto wnd = mainWindow(2024, 3);
    wnd->show();
    pumpEvents();
    // The positions of the unit's contracts of the month: each, then all.
    QSet<TBOID> positions;
    // A set, because several contracts can share a position; its size is the number of different
    // positions.
    for (const Ref<IBOTooleping>& leping : shownContracts(*wnd))
        positions << idOf(leping->GetAmet().get());
    ASSERT_GT(positions.size(), 1);
    // One entry more than there are positions: the last entry stands for all of them, and it is
    // the one selected at the start.
    EXPECT_EQ(wnd->CBAmet->count(), positions.size() + 1);
    EXPECT_EQ(wnd->CBAmet->currentText(), QStringLiteral("< kõik ametid >"));
    const qsizetype all = shownContracts(*wnd).size();
    // Index 0 is a single position. As there is more than one among the contracts, choosing it
    // must leave fewer rows than before.
    wnd->CBAmet->setCurrentIndex(0);
    ASSERT_TRUE(wnd->KuuGraafik().GetAmet());
    EXPECT_LT(shownContracts(*wnd).size(), all);
    // The last entry clears the choice: the month window holds no position then, and the full
    // number of contracts is back.
    wnd->CBAmet->setCurrentIndex(wnd->CBAmet->count() - 1);
    EXPECT_FALSE(wnd->KuuGraafik().GetAmet());
    EXPECT_EQ(shownContracts(*wnd).size(), all);
    // The window is closed before the contracts are changed underneath it; a new login and a new
    // window then read the changed data.
    wnd.reset();

    // Gives the unit's contracts one and the same position, the one with the lowest number.
    exec(QStringLiteral("UPDATE TAB_Tooleping SET Amet = (SELECT MIN(Amet) ") + unitContracts + QStringLiteral(") WHERE Allyksus = 1"));
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    wnd = mainWindow(2024, 3);
    // With a single position there is nothing to choose, so the list keeps just the entry for all.
    EXPECT_EQ(comboItems(wnd->CBAmet), QStringList{QStringLiteral("< kõik ametid >")});
    EXPECT_EQ(wnd->LabAllyksus->text(), QStringLiteral("Allüksus "));
    EXPECT_EQ(wnd->LabAmet->text(), QStringLiteral(" Amet "));
}

TEST_F(ShellMainWnd, MainObjectKindsFillTheToolBar)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    auto wnd = mainWindow(2024, 3);
    wnd->show();
    pumpEvents();
    // Without a project yet its dialog opens at once; cancelling leaves the box empty.
    whenModal<QDialog>(wnd.get(), [](QDialog* dlg) { dlg->reject(); });
    // The dialog runs inside trigger, which is why its handler was set up beforehand: trigger
    // returns only after the dialog has closed.
    wnd->ActSetMOProjekt->trigger();
    // The kind of main object changes although the dialog was cancelled; it is the object itself
    // that stays empty.
    EXPECT_EQ(wnd->KuuGraafik().GetPeaObjekt(), pokProjekt);
    EXPECT_TRUE(wnd->CEMainObjText->text().isEmpty());
    EXPECT_EQ(wnd->LabAmet->text(), QStringLiteral(" Brigaad "));
    EXPECT_FALSE(wnd->ActViewPlaan->isVisible());

    // A contract: the employee in the box, its versions in the list, the plan view offered.
    const TBOID lepingID = scalar(QStringLiteral("SELECT MIN(UID) FROM TAB_Tooleping WHERE Allyksus = 1")).toInt();
    const Ref<IBOTooleping> leping = OPFService->Get<IBOTooleping>(lepingID);
    // Without a contract yet the finding dialog opens at once; the contract is then chosen in the tool bar.
    whenModal<TFDlgFindToolepingWnd>(wnd.get(), [](TFDlgFindToolepingWnd* dlg) { static_cast<QDialog*>(dlg)->reject(); });
    // The finding dialog opens and is cancelled within this call, so a kind without a contract is
    // the starting point for SetCurrentTooleping below.
    wnd->ActSetMOTootaja->trigger();
    // The versions' loads are written with the number setting's decimal separator.
    const QChar separator = DecimalSeparator();
    SetDecimalSeparator(u',');
    // The separator is global. The guard puts it back also when a failed ASSERT leaves the test
    // early.
    const auto restoreSeparator = qScopeGuard([separator] { SetDecimalSeparator(separator); });
    wnd->SetCurrentTooleping(leping);
    EXPECT_EQ(idOf(wnd->KuuGraafik().GetTooleping().get()), lepingID);
    EXPECT_EQ(wnd->CEMainObjText->text(), leping->GetTooline()->Description());
    // The second box changes its role: for a contract it lists the versions of the employee's
    // contracts instead of positions.
    EXPECT_EQ(wnd->CBAmet->count(), leping->GetTooline()->GetToolepingud()->GetCount());
    // The expected text is built with two decimals and a comma: a load of 1 is written "1.00"
    // first and becomes "1,00".
    EXPECT_TRUE(wnd->CBAmet->currentText().contains(
        QStringLiteral(", Koormus: ") + QString::number(leping->GetKoormus().toDouble(), 'f', 2).replace(u'.', u',') + QStringLiteral(" (")))
        << wnd->CBAmet->currentText().toStdString();
    EXPECT_TRUE(wnd->CBAmet->currentText().contains(QStringLiteral(" (alates ")));
    // A contract as main object swaps the views: the plan is offered and the view by days is taken
    // away.
    EXPECT_TRUE(wnd->ActViewPlaan->isVisible());
    EXPECT_FALSE(wnd->ActViewKuupaev->isVisible());
    EXPECT_EQ(wnd->LabAllyksus->text(), QStringLiteral("Töötaja "));

    // A saved filter hides the second box and shows the filter's buttons.
    const Ref<IBOFilter> filter = OPFService->Get<IBOFilter>(scalar(QStringLiteral("SELECT MIN(UID) FROM TAB_Filter")).toInt());
    ASSERT_TRUE(filter);
    wnd->ActSetMOFilter->trigger();
    wnd->SetCurrentFilter(filter);
    pumpEvents();
    EXPECT_EQ(idOf(wnd->KuuGraafik().GetFilter().get()), filter->GetID());
    EXPECT_EQ(wnd->CEMainObjText->text(), filter->Description());
    EXPECT_FALSE(wnd->CBAmet->isVisible());
    // The first button depends on the filter having parameters, so the expected value is taken
    // from the filter and not fixed.
    EXPECT_EQ(wnd->CEMainObjButtons[0]->isVisible(), filter->GetParamCount() > 0);
    EXPECT_TRUE(wnd->CEMainObjButtons[1]->isVisible());
    // Going back to a unit has to undo what the filter did to the tool bar: its button goes and
    // the second box returns.
    wnd->ActSetMOYksus->trigger();
    pumpEvents();
    EXPECT_FALSE(wnd->CEMainObjButtons[1]->isVisible());
    EXPECT_TRUE(wnd->CBAmet->isVisible());
}

TEST_F(ShellMainWnd, AFoundContractIsShownWithItsUnitAndMonth)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("VAATLEJA")));
    // The lowest unit the viewer has rights to; it is used both for picking the employee and for
    // opening the window.
    const TBOID unit = scalar(QStringLiteral("SELECT MIN(Allyksus) FROM SYS_UsrR_Allyksus")).toInt();
    // An employee of the viewer's unit with one contract version and a surname of its own: one hit.
    const QString surname = scalar(QStringLiteral("SELECT FIRST 1 t.Perenimi FROM TAB_Tootaja t JOIN TAB_Tooleping l ON "
                                                  "l.Tooline = t.UID WHERE l.Allyksus = %1 AND (SELECT COUNT(*) FROM "
                                                  "TAB_Tooleping m JOIN TAB_Tootaja u ON u.UID = m.Tooline WHERE u.Perenimi = "
                                                  "t.Perenimi) = 1 ORDER BY t.UID")
                                       .arg(unit));
    // Without such an employee the search below would prove nothing, so the test stops here.
    ASSERT_FALSE(surname.isEmpty());
    auto wnd = mainWindow(2024, 3, unit);
    pumpEvents();
    boxes.texts.clear();
    EXPECT_FALSE(wnd->ActSetMOOsakond->isVisible());  // no departments for the viewer
    // Fills in the surname and confirms. With a single hit the contract can be taken over straight
    // away.
    whenModal<TFDlgFindToolepingWnd>(wnd.get(), [surname](TFDlgFindToolepingWnd* dlg) {
        dlg->EPerenimi()->setText(surname);
        EXPECT_TRUE(wextest::pressOk(dlg));
    });
    wnd->ActSelTooleping->trigger();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    // The month window's focused row is the contract found.
    const Ref<IBOTooleping> found = monthWnd(*wnd).CurrentTooleping();
    ASSERT_TRUE(found);
    // The surname occurs on one contract, so comparing it is enough to identify the row.
    EXPECT_EQ(found->GetTooline()->GetPerenimi(), surname);
    EXPECT_EQ(wnd->KuuGraafik().GetAllyksus()->GetID(), unit);
    // The month is not fixed here, as showing the contract may have changed it. What has to hold
    // is that the main window and the month window agree.
    EXPECT_EQ(std::make_pair(wnd->GetAasta(), wnd->GetKuu()),
              std::make_pair(int(wnd->KuuGraafik().GetAasta()), int(wnd->KuuGraafik().GetKuu())));
}

TEST_F(ShellMainWnd, StatusBarPanelsAndTheirDoubleClicks)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    // Today and the month shown are set apart deliberately, May 2024 against January 2023, so that
    // a panel using the wrong one of them is noticed.
    SetFormToday([] { return encodeDate(2024, 5, 6); });
    auto wnd = mainWindow(2023, 1);
    EXPECT_EQ(wnd->StatusPanelText(2), QStringLiteral("06.05.2024"));
    EXPECT_EQ(wnd->StatusPanelHint(2), QStringLiteral("Täna on 6 mai 2024"));
    EXPECT_EQ(wnd->StatusPanelHint(0), QStringLiteral("Süsteemi sisselogitud kasutaja: DEMO (Planeerija)"));
    // This panel speaks of the shown month, while panel 2 speaks of today.
    EXPECT_TRUE(wnd->StatusPanelHint(1).startsWith(QStringLiteral("2023 jaanuar on ")));
    // A double click on the date takes the window to today's month, from January 2023 to May 2024.
    wnd->StatusPanelDoubleClick(2);
    EXPECT_EQ(std::make_pair(wnd->GetAasta(), wnd->GetKuu()), std::make_pair(2024, 5));
}

TEST_F(ShellMainWnd, RemoteSupportWritesItsConfigurationWithTheValuesEscaped)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("netoph3.xml"));
    // The name has an ampersand, quotation marks and letters outside ASCII: the first two must be
    // escaped in an XML attribute, and the letters must come out as UTF-8.
    CreateNetOPCfgFile(cfg, QStringLiteral("Tamm & \"Poeg\" OÜ"), QStringLiteral("6502"), QStringLiteral("tugi.example"));
    QFile f(cfg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    // The file has to begin with the UTF-8 byte order mark, directly followed by the XML
    // declaration.
    EXPECT_TRUE(data.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    EXPECT_FALSE(data.contains('\n')) << data.constData();
    EXPECT_TRUE(data.contains("fixed_id=\"Tamm &amp; &quot;Poeg&quot; OÜ\""));
    EXPECT_TRUE(data.contains("help_provider_port=\"6502\" connect_at_startup=\"0\" help_provider_address=\"tugi.example\""));
    // It carries the gateway's password: for its owner only, also when written over a file others could read.
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Besides the owner's rights Qt reports those of the current user. These bits are masked out
    // below, so that only owner, group and others are compared.
    const QFileDevice::Permissions user = QFileDevice::ReadUser | QFileDevice::WriteUser;
    EXPECT_EQ(QFile::permissions(cfg) & ~user, owner);
    // Opens the file to the group and to others. Writing it again must take these rights away,
    // since a file that exists would otherwise keep the ones it has.
    QFile::setPermissions(cfg, owner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    CreateNetOPCfgFile(cfg, QStringLiteral("Tamm"), QStringLiteral("6502"), QStringLiteral("tugi.example"));
    EXPECT_EQ(QFile::permissions(cfg) & ~user, owner);

    // No client beside the program: the user is told where it was looked for.
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    // Points the setting into the empty temporary folder, so the program is surely not found,
    // whatever is installed on the machine.
    TIniFile(GetIniFileName()).WriteString(QStringLiteral("Kaughooldus"), QStringLiteral("Programm"), dir.filePath(QStringLiteral("netoph3")));
    auto wnd = mainWindow(2024, 3);
    pumpEvents();
    boxes.texts.clear();
    // The message names the full path that was tried, which here is the one just written to the
    // settings.
    wnd->miKaughooldusClick();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Ei leia kaughoolduse programmifaili (%1)!\n\nPalun kontakteeru Zuvidor "
                                                      "kaughoolduse programmi saamiseks.")
                                           .arg(dir.filePath(QStringLiteral("netoph3")))});
}

TEST_F(ShellMainWnd, TheInstalledWizardsOpenFromTheMenuOnTheShownMonth)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    // The launchers are installed before the window is made, because an item without its launcher
    // is missing from the menu.
    InstallMainMenuWizards();
    auto wnd = mainWindow(2024, 3);
    wnd->show();
    pumpEvents();
    // Pairs each menu item with the class name of the wizard it has to open.
    const struct {
        const char* item;
        const char* wizard;
    } cases[] = {
        {"miMaaraTooliseVahetus", "TFWizDlgToolisedVahetusseWnd"},
        {"miKinnitaGrPlaan", "TFWizDlgKinnitaGrPlaanWnd"},
        {"miSaveAsKelmoPalgaXML", "TFWizDlgSaveKelmoPalkWnd"},
    };
    for (const auto& c : cases) {
        QAction* item = wnd->MenuItem(QString::fromLatin1(c.item));
        ASSERT_TRUE(item && item->isVisible()) << c.item;
        QString opened;
        std::pair<int, int> month;
        // Runs while the wizard is open, inside the trigger below. If nothing opens, the name
        // stays empty and the comparison after it fails.
        whenModal<TFBaseWizardDlgWnd>(wnd.get(), [&](TFBaseWizardDlgWnd* dlg) {
            // The handler asks for the common base class; the meta object gives the real class,
            // which tells one wizard from another.
            opened = QString::fromLatin1(dlg->metaObject()->className());
            month = {dlg->GetAasta(), dlg->GetKuu()};
            saveWindowShot(dlg, QStringLiteral("main-") + QString::fromLatin1(c.item));
            // The wizard is closed without doing its work, so one case does not change the data
            // for the next.
            static_cast<QDialog*>(dlg)->reject();
        });
        item->trigger();
        EXPECT_EQ(opened, QString::fromLatin1(c.wizard)) << c.item;
        EXPECT_EQ(month, std::make_pair(2024, 3)) << c.item;
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

// "Kelmo Palga importfail" stands first under "Ekspordi andmed" for a user with the export right or the login
// DOROROZO, and is left out for anybody else.
TEST_F(ShellMainWnd, ThePayrollFileIsOnTheExportMenuForTheExportRight)
{
    MsgRecorder boxes;
    InstallMainMenuWizards();
    const struct {
        const char* login;
        bool shown;
    } cases[] = {{"DEMO", true}, {"VAATLEJA", false}, {"DOROROZO", true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(login(QString::fromLatin1(c.login))) << c.login;
        // The window opens without a given unit, because the three users do not share the same
        // units.
        auto wnd = mainWindow(2024, 3, 0);
        QAction* item = wnd->MenuItem(QStringLiteral("miSaveAsKelmoPalgaXML"));
        // Without the right the item is not merely hidden: it is not found at all.
        EXPECT_EQ(item != nullptr, c.shown) << c.login;
        if (item) {
            EXPECT_EQ(item->text(), QStringLiteral("Kelmo Palga importfail"));
            // value(0) gives null for an empty menu, where indexing would be out of range.
            EXPECT_EQ(wnd->miEkspordiAndmed->actions().value(0), item) << c.login;
        }
        wnd.reset();
        // The login is released after its window is gone, and the next user starts afresh.
        ReleaseLogin();
    }
}

// "Standard impordid" stands under "Registrid" for the administrator user only and opens the definitions'
// register; "Standard import..." stands under "Impordi andmed" and the month grid reads its month again after it.
TEST_F(ShellMainWnd, TheStandardImportsAreOnTheirMenus)
{
    MsgRecorder boxes;
    InstallMainMenuWizards();
    // The register is for the administrator alone, while the import itself is checked for both
    // users.
    const struct {
        const char* login;
        bool register_;
    } cases[] = {{"DEMO", false}, {"DOROROZO", true}};
    for (const auto& c : cases) {
        // Adds the user's name to each failure inside the loop, also to those from the handlers.
        SCOPED_TRACE(c.login);
        ASSERT_TRUE(login(QString::fromLatin1(c.login)));
        auto wnd = mainWindow(2024, 3);
        wnd->show();
        pumpEvents();
        QAction* list = wnd->MenuItem(QStringLiteral("miStandardImport"));
        EXPECT_EQ(list != nullptr, c.register_);
        if (list) {
            EXPECT_EQ(list->text(), QStringLiteral("Standard impordid"));
            EXPECT_TRUE(wnd->mmRegistrid->actions().contains(list));
            QStringList headers;
            QString title;
            // The headers and the title are copied while the dialog is open, since it is gone once
            // trigger returns; the checks follow below.
            whenModal<TFBOListDlgWnd>(wnd.get(), [&](TFBOListDlgWnd* dlg) {
                headers = headersOf(dlg->VTList());
                title = dlg->windowTitle();
                dlg->BtnClose()->click();
            });
            list->trigger();
            EXPECT_EQ(headers, (QStringList{QStringLiteral("Nimi"), QStringLiteral("Objekt")}));
            EXPECT_EQ(title, QStringLiteral("Standard impordid"));
        }
        QAction* wizard = wnd->MenuItem(QStringLiteral("miStandardImportWiz"));
        ASSERT_TRUE(wizard);
        EXPECT_EQ(wizard->text(), QStringLiteral("Standard import..."));
        EXPECT_TRUE(wnd->miImpordiAndmed->actions().contains(wizard));
        // Offered only while a definition exists to be picked.
        {
            // The definitions are counted in the database, so the check holds for a demo with
            // definitions as well as for one without.
            const Ref<TBaseBOList> definitions = makeRef<TBaseBOList>(IBOStandardImport::iid(), false);
            definitions->Load(QString(), QString(), false);
            // The item's visibility is brought up to date when the menu is about to open. The menu
            // is never opened here, so the signal is sent by hand.
            emit wnd->miImpordiAndmed->aboutToShow();
            EXPECT_EQ(wizard->isVisible(), definitions->GetCount() > 0);
        }
        // Created only now, so that loads from opening the window or the register are not counted.
        QSignalSpy reloads(monthWnd(*wnd).DataSourceVahetus(), &QAbstractItemModel::modelReset);
        bool opened = false;
        whenModal<TFDlgWizStdImportWnd>(wnd.get(), [&](TFDlgWizStdImportWnd* dlg) {
            opened = true;
            static_cast<QDialog*>(dlg)->reject();
        });
        wizard->trigger();
        pumpEvents();
        EXPECT_TRUE(opened);
        // The wizard was cancelled, and the month is still expected to be read again: the reload
        // does not depend on how the wizard ended.
        EXPECT_GT(reloads.count(), 0);
        wnd.reset();
        ReleaseLogin();
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

// "Impordi..." stands last under "Impordi andmed" for a user with the import right or the login DOROROZO, and
// opens the import wizard.
TEST_F(ShellMainWnd, TheImportWizardIsOnTheImportMenuForTheImportRight)
{
    MsgRecorder boxes;
    InstallMainMenuWizards();
    const struct {
        const char* login;
        bool shown;
    } cases[] = {{"DEMO", true}, {"VAATLEJA", false}, {"DOROROZO", true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(login(QString::fromLatin1(c.login))) << c.login;
        auto wnd = mainWindow(2024, 3, 0);
        QAction* item = wnd->MenuItem(QStringLiteral("miImportWiz"));
        // As with the payroll file, a user without the right has no such item at all, not a
        // disabled one.
        EXPECT_EQ(item != nullptr, c.shown) << c.login;
        if (item) {
            EXPECT_EQ(item->text(), QStringLiteral("Impordi..."));
            // The position is counted from the end, because the number of items before it can
            // differ.
            EXPECT_EQ(wnd->miImpordiAndmed->actions().value(wnd->miImpordiAndmed->actions().size() - 1), item) << c.login;
            QString opened;
            whenModal<TFBaseWizardDlgWnd>(wnd.get(), [&](TFBaseWizardDlgWnd* dlg) {
                opened = QString::fromLatin1(dlg->metaObject()->className());
                static_cast<QDialog*>(dlg)->reject();
            });
            item->trigger();
            // The name is noted in the handler above; it stays empty, and the test fails, if no
            // wizard was opened.
            EXPECT_EQ(opened, QStringLiteral("TFImportDataWizDlgWnd")) << c.login;
        }
        wnd.reset();
        ReleaseLogin();
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

TEST_F(ShellMainWnd, TheSettingsFromTheMenuAreAppliedAfterSalvesta)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DOROROZO")));
    // The wizards are in place before the window builds its menu, as in the tests above.
    InstallMainMenuWizards();
    auto wnd = mainWindow(2024, 3);
    wnd->show();
    pumpEvents();
    // Starting point: no register tool bar and no idle timer. Both have to appear through the
    // settings, so they must not be there already.
    ASSERT_FALSE(wnd->TBarRegistrid->isVisible());
    ASSERT_FALSE(wnd->findChild<QTimer*>(QStringLiteral("IdleTimer")));
    QAction* item = wnd->MenuItem(QStringLiteral("miSatingud"));
    ASSERT_TRUE(item && item->isVisible());
    // The month window rereads the preferences and reloads its rows.
    QSignalSpy reloads(monthWnd(*wnd).DataSourceVahetus(), &QAbstractItemModel::modelReset);

    // The employees button on the tool bar and an idle logout after 5 minutes.
    whenModal<TFOptionsDlgWnd>(wnd.get(), [](TFOptionsDlgWnd* dlg) {
        // The page is chosen by its number, and the cast after it checks that this number still
        // leads to the tool bar page.
        ASSERT_TRUE(dlg->FocusNode(6));
        auto* toolbar = qobject_cast<TFOptToolbarWnd*>(dlg->CurrentPage());
        ASSERT_TRUE(toolbar);
        toolbar->ChBRegTootajad->setChecked(true);
        ASSERT_TRUE(dlg->FocusNode(TFOptionsDlgWnd::ParanoiaNode));
        auto* paranoia = qobject_cast<TFOptParanoiaWnd*>(dlg->CurrentPage());
        ASSERT_TRUE(paranoia);
        // A click emits the signals a user's click would, so code tied to clicking the box runs
        // before the minutes are set.
        paranoia->ChBAutoLogout->click();
        paranoia->SEAutoLogout->setValue(5);
        saveWindowShot(dlg, QStringLiteral("main-settings"));
        // Confirms while two different pages carry changes: the tool bar page left earlier has to
        // be saved as well as the current one.
        dlg->ActBtnOK()->trigger();
    });
    item->trigger();
    pumpEvents();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_TRUE(wnd->TBarRegistrid->isVisible());
    EXPECT_GT(reloads.count(), 0);
    // Remembered for the second half, where cancelling must not add to it.
    const int reloaded = int(reloads.count());
    // The timer did not exist before; it has to be made and started without a restart of the
    // program.
    const QTimer* idle = wnd->findChild<QTimer*>(QStringLiteral("IdleTimer"));
    EXPECT_TRUE(idle && idle->isActive());
    // The tool bar button is a setting of the user, so its row is looked up through the user's
    // name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT p.ParVal FROM SYS_ParamUsr p JOIN SYS_WEX_Users u ON u.UID = p.UserID WHERE "
                                    "u.UserName = 'DOROROZO' AND p.Name = 'TBarToolisteRegister'")),
              QStringLiteral("T"));
    // The logout time is stored for the whole system, in milliseconds: 5 minutes × 60 × 1000 =
    // 300000.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name = 'AutoLogoutTO'")), QStringLiteral("300000"));

    // "Tühista" applies nothing.
    boxes.answers = {TMsgAnswer::Yes};
    whenModal<TFOptionsDlgWnd>(wnd.get(), [](TFOptionsDlgWnd* dlg) {
        ASSERT_TRUE(dlg->FocusNode(6));
        // A real change is made before closing, so that there is something to throw away.
        qobject_cast<TFOptToolbarWnd*>(dlg->CurrentPage())->ChBRegTootajad->setChecked(false);
        dlg->ActBtnClose()->trigger();
    });
    item->trigger();
    pumpEvents();
    EXPECT_TRUE(wnd->TBarRegistrid->isVisible());
    // Same number as after saving: no reload took place for the cancelled dialog.
    EXPECT_EQ(reloads.count(), reloaded);
}

TEST_F(ShellMainWnd, CtrlAAndCtrlKReachTheWindowFromAFocusedLineEdit)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    auto wnd = mainWindow(2024, 3);
    wnd->show();
    // A widget gets the keyboard focus only in the active window, so the window is activated
    // before the focus is set.
    QApplication::setActiveWindow(wnd.get());
    pumpEvents();
    wnd->CEMainObjText->setFocus();
    pumpEvents();
    // If the focus were elsewhere, the keys below would not test what a focused line edit lets
    // through.
    ASSERT_EQ(QApplication::focusWidget(), wnd->CEMainObjText);
    const QString unit = wnd->CEMainObjText->text();
    // An empty text would make the later comparison worthless, as deleting it would go unnoticed.
    ASSERT_FALSE(unit.isEmpty());

    // Ctrl+A asks for the main object (the unit list), it does not select the box's text.
    QString opened;
    whenModal<QDialog>(wnd.get(), [&opened](QDialog* dlg) {
        opened = dlg->windowTitle();
        dlg->reject();
    });
    // The dialog opens and is closed by the handler within this call. A title that stayed empty
    // would mean that the line edit had kept the key.
    QTest::keyClick(wnd->CEMainObjText, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(opened.isEmpty());

    // Ctrl+K moves to the month list and leaves the box's text whole.
    QApplication::setActiveWindow(wnd.get());
    // The dialog took the focus away, so window and box are prepared once more.
    wnd->CEMainObjText->setFocus();
    pumpEvents();
    ASSERT_EQ(QApplication::focusWidget(), wnd->CEMainObjText);
    // On some platforms Ctrl+K in a line edit deletes from the cursor to the end. With the cursor
    // at 0 that would empty the box, so a key that reached it would show.
    wnd->CEMainObjText->setCursorPosition(0);
    QTest::keyClick(wnd->CEMainObjText, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), wnd->CBKuu);
    EXPECT_EQ(wnd->CEMainObjText->text(), unit);

    // In a dialog of its own a line edit keeps its keys.
    QLineEdit other;
    other.setText(QStringLiteral("abc"));
    other.show();
    QApplication::setActiveWindow(&other);
    other.setFocus();
    // The window's shortcuts must not reach out to other windows: here Ctrl+A has its usual
    // meaning and selects the whole text.
    QTest::keyClick(&other, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(other.selectedText(), QStringLiteral("abc"));
}

}  // namespace

TEST_F(ShellMainWnd, TheEmployeesMonthViewFromTheContractPopupSwitchesTheMainWindowToTheContract)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    // The latest month with schedules, so that there are contracts with data to open the popup on.
    const auto [aasta, kuu] = demoMonth();
    auto wnd = mainWindow(aasta, kuu);
    wnd->show();
    pumpEvents();
    TFKuuGraafikWnd& m = monthWnd(*wnd);
    // Taken before the switch. Afterwards the month window shows one contract, and the first row
    // could no longer be compared with what was there.
    const QList<Ref<IBOTooleping>> shown = shownContracts(*wnd);
    ASSERT_FALSE(shown.isEmpty());
    // The start is the view of a unit; only from there is the switch to a contract a change.
    ASSERT_TRUE(wnd->ActSetMOYksus->isChecked());
    // The popup is asked for on row 0, so the contract expected afterwards is shown[0].
    QMenu* menu = m.CellPopupMenu(0, ctkUserDefined, &m);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(m.Ops()->ActOpnMOTootaja->isVisible());
    ASSERT_TRUE(m.Ops()->ActOpnMOTootaja->isEnabled());
    m.Ops()->ActOpnMOTootaja->trigger();
    pumpEvents();
    // The month window shows the contract, and the main window follows: its kind, tool bar and views.
    EXPECT_EQ(m.GetPeaObjekt(), pokTooleping);
    // The ids are compared, not the objects, as the switch may have loaded the contract anew.
    EXPECT_EQ(idOf(m.GetTooleping().get()), shown[0]->GetID());
    EXPECT_TRUE(wnd->ActSetMOTootaja->isChecked());
    EXPECT_FALSE(wnd->ActSetMOYksus->isChecked());
    EXPECT_EQ(wnd->LabAllyksus->text(), QStringLiteral("Töötaja "));
    EXPECT_EQ(wnd->CEMainObjText->text(), shown[0]->GetTooline()->Description());
    // The second box lists the versions of the employee's contracts, as it does when the contract
    // is chosen in the tool bar.
    EXPECT_EQ(wnd->CBAmet->count(), shown[0]->GetTooline()->GetToolepingud()->GetCount());
    EXPECT_TRUE(wnd->ActViewPlaan->isVisible());
    // For one contract the view by employees is not offered, and the plan takes its place.
    EXPECT_FALSE(wnd->ActViewTLeping->isVisible());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    saveWindowShot(wnd.get(), QStringLiteral("Shell_TootajaKuuVaade"));
}

TEST_F(ShellMainWnd, TheScheduleExportWritesTheChosenKindAndGivesANameWithoutASuffixTheKinds)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    const auto [aasta, kuu] = demoMonth();
    auto wnd = mainWindow(aasta, kuu);
    QTemporaryDir dir;
    // One row for each kind of file. The last two share a filter: a bare name gets the suffix
    // .txt, while graafik.lst keeps the suffix it has.
    const struct {
        const char* filter;
        const char* name;
        const char* file;
        QByteArray start;
    } cases[] = {
        {"Excel (*.xlsx)", "graafik", "graafik.xlsx", QByteArray("PK")},
        {"HTML (*.html)", "graafik", "graafik.html", QByteArray("<!DOCTYPE html>")},
        {"XML (*.xml)", "graafik", "graafik.xml", QByteArray("<?xml")},
        {"Tekst (*.txt)", "graafik", "graafik.txt", QByteArray()},
        {"Tekst (*.txt)", "graafik.lst", "graafik.lst", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        const QString name = dir.filePath(QString::fromLatin1(c.name));
        // Answers for the file dialog: the chosen filter goes back through the pointer and the
        // name is returned as typed, without any suffix added.
        wnd->SetSaveFileDialog([&](const QString&, const QString&, const QString&, QString* chosen) {
            *chosen = QString::fromLatin1(c.filter);
            return name;
        });
        wnd->miSalvestaGraafikClick();
        // Opened under the name expected on disk, so a missing or wrong suffix already fails here.
        QFile file(dir.filePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // An xlsx file is a ZIP archive and starts with PK. For the text files the expected start
        // is empty, which every file meets, so they are checked by their size alone.
        EXPECT_TRUE(bytes.startsWith(c.start)) << bytes.left(40).toStdString();
        EXPECT_GT(bytes.size(), 100);
        // Where a suffix was added, nothing may be left under the bare name.
        if (qstrcmp(c.file, c.name) != 0) {
            EXPECT_FALSE(QFileInfo::exists(name)) << "a file without a suffix";
        }
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

// "Impordi töötajad Kelmo failist" closed with "Sulge" after its import: the main window reads its units again,
// so that the unit of the file is there to choose.
TEST_F(ShellMainWnd, ThePersonsImportClosedWithSulgeReloadsTheUnits)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DOROROZO")));
    InstallMainMenuWizards();
    auto wnd = mainWindow(2024, 3);
    // Asks the logged-in user anew at each call, so it shows what the program holds at that
    // moment. Without a list it gives no names.
    const auto units = [] {
        QStringList names;
        const Ref<IBOList> list = CurrentSysUser->GetAllyksused();
        for (int i = 0; list && i < list->GetCount(); ++i)
            names << list->GetItem(i)->Description();
        return names;
    };
    ASSERT_FALSE(units().isEmpty());
    // The unit must be unknown at first, otherwise finding it at the end would prove nothing.
    ASSERT_FALSE(units().contains(QStringLiteral("Kelmo uus ladu")));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("isikud.csv"));
    {
        // The fields are written in the order of the program's own column list, and a column
        // without a value here becomes an empty field. Header and row therefore match even if the
        // list changes its order.
        QStringList values;
        const QHash<QString, QString> isik{{QStringLiteral("eesnimi"), QStringLiteral("Mari")},
                                           {QStringLiteral("perenimi"), QStringLiteral("Peaaknast")},
                                           {QStringLiteral("kood"), QStringLiteral("PA-1")},
                                           {QStringLiteral("isikukood"), QStringLiteral("49001010008")},
                                           {QStringLiteral("yksuse_id"), QStringLiteral("PA-Y")},
                                           {QStringLiteral("allyksus"), QStringLiteral("Kelmo uus ladu")},
                                           {QStringLiteral("amet_id"), QStringLiteral("PA-A")},
                                           {QStringLiteral("amet"), QStringLiteral("Kelmo laoline")},
                                           {QStringLiteral("koormus"), QStringLiteral("1")},
                                           {QStringLiteral("alates"), QStringLiteral("2014-01-01")},
                                           {QStringLiteral("jaosk_id"), QStringLiteral("PA-J")},
                                           {QStringLiteral("jaoskond"), QStringLiteral("Kelmo jaoskond")},
                                           {QStringLiteral("tlkood"), QStringLiteral("PA-T1")}};
        for (const QString& column : kelmofail::IsikuteVeerud())
            values << isik.value(column);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The values are joined without quoting, so none of them may contain a comma. The file is
        // closed at the end of this block, before the import reads it.
        out.write((kelmofail::IsikuteVeerud().join(u',') + QStringLiteral("\r\n") + values.join(u',') + QStringLiteral("\r\n")).toUtf8());
    }
    QAction* item = wnd->MenuItem(QStringLiteral("miImpordiIsikudKelmoFailist"));
    ASSERT_TRUE(item && item->isVisible());
    QStringList during;
    // The import runs to its end inside the handler: the OK button starts it, and the dialog stays
    // open until the second button closes it.
    whenModal<TFImpKelmoFailDlgWnd>(wnd.get(), [&](TFImpKelmoFailDlgWnd* dlg) {
        dlg->EAndmefail()->setText(file);
        dlg->BtnOK()->click();
        pumpEvents();
        // Noted while the dialog is still open, to tell the moment of the reload apart from that
        // of the import.
        during = units();
        // After the import the button that cancels has become the one that closes. The caption is
        // checked first, so that the click below is surely a close.
        ASSERT_EQ(dlg->BtnCancel()->text(), QStringLiteral("Sulge"));
        dlg->BtnCancel()->click();
    });
    item->trigger();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Andmed on imporditud!")}) << boxes.texts.join(u'\n').toStdString();
    // The import stored the unit; the window's list takes it in once the dialog has closed with OK.
    EXPECT_FALSE(during.contains(QStringLiteral("Kelmo uus ladu")));
    // Only the reload after the dialog can have brought the name in, since the list noted during
    // the import must not have it yet.
    EXPECT_TRUE(units().contains(QStringLiteral("Kelmo uus ladu"))) << units().join(u',').toStdString();
    wnd.reset();
    ReleaseLogin();
}
