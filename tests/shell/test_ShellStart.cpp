// The program's way in: the command line, names of the ini file and the database, the login and what it
// fills, the login dialog.

#include "ShellTestSupport.h"

#include "shell/MainMenuLaunchers.h"

#include "shell/FWEXLogin.h"
#include "shell/lngEN.h"

#include "domain/BOStdImpDef.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOVahetus.h"
#include "domain/SysNames.h"
#include "domain/TypGrView.h"
#include "opf/IniFile.h"
#include "forms/base/QtLanguage.h"
#include "forms/pickers/WEXColumns.h"
#include "store/cWEXQuerys.h"
#include "views/widgets/KuuGraafikOps.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QProcess>
#include <QMenuBar>
#include <QPushButton>

using namespace wextest;

namespace {

// Follows the program's start from its arguments to a logged-in main window. InitCmdLine() fills
// one parser for the whole process, and the database name, the ini name, LogintoSystem() and
// ExecCmdAndExit() are then worked out from it, so a case sets its arguments before it asks for
// any of them. The login tests prepare users, roles and settings with SQL in the fixture's
// database and then check the globals a login fills, the boxes shown and the exit code. Those
// globals and the language tables outlive a login, so ReleaseLogin() stands between logins and the
// English suite puts its tables back.
struct OptionCase {
    QStringList args;
    bool present;
    // What GetDatabaseName() must give. Where the option is not recognised this is the built-in
    // default, so a row with present == false also checks the fallback.
    QString db;
};

TEST(ShellCmdLine, OptionsAreTakenWithoutPrefixInEitherFormAndAnyCase)
{
    // The name has to match as a whole, so "dbx=1" is not "db" with something after it, and a
    // leading "--" makes the argument unknown. When the option is repeated the last one wins:
    // "db=a", "db=b" gives "b".
    const OptionCase cases[] = {
        {{QStringLiteral("db=srv:base")}, true, QStringLiteral("srv:base")},
        {{QStringLiteral("DB=srv:base")}, true, QStringLiteral("srv:base")},
        {{QStringLiteral("db"), QStringLiteral("srv:base")}, true, QStringLiteral("srv:base")},
        {{QStringLiteral("--db=srv:base")}, false, QStringLiteral("VOZOVOZ:WEX")},
        {{QStringLiteral("dbx=1")}, false, QStringLiteral("VOZOVOZ:WEX")},
        {{QStringLiteral("db=a"), QStringLiteral("db=b")}, true, QStringLiteral("b")},
        {{}, false, QStringLiteral("VOZOVOZ:WEX")},
    };
    for (const OptionCase& c : cases) {
        InitCmdLine(c.args);
        EXPECT_EQ(CmdLineParser->IsPresent(QStringLiteral("db")), c.present) << c.args.join(u' ').toStdString();
        EXPECT_EQ(GetDatabaseName(), c.db) << c.args.join(u' ').toStdString();
    }
    InitCmdLine({QStringLiteral("--db=srv:base"), QStringLiteral("dbx=1"), QStringLiteral("usr")});
    // Arguments that are not recognised are kept unchanged and in their order. "usr" is not among
    // them: it is a known option with nothing after it, so it counts as present with an empty
    // value.
    EXPECT_EQ(CmdLineParser->LeftList(), (QStringList{QStringLiteral("--db=srv:base"), QStringLiteral("dbx=1")}));
    EXPECT_TRUE(CmdLineParser->IsPresent(QStringLiteral("usr")));
    EXPECT_EQ(CmdLineParser->StringValue(QStringLiteral("usr")), QString());

    // The value after a bare name is taken whatever it looks like.
    InitCmdLine({QStringLiteral("usr"), QStringLiteral("psw=x"), QStringLiteral("psw"), QStringLiteral("y")});
    EXPECT_EQ(CmdLineParser->StringValue(QStringLiteral("usr")), QStringLiteral("psw=x"));
    // "psw=x" was used up as the value of "usr", so the password comes from the pair that follows,
    // "psw" and "y".
    EXPECT_EQ(CmdLineParser->StringValue(QStringLiteral("psw")), QStringLiteral("y"));
}

TEST(ShellCmdLine, HostNameOfTheConnectionString)
{
    // The host is what stands before the colon, without the port after a slash: "srv/3051:db"
    // gives "srv". No colon means a local file, and so does a single drive letter before it, as in
    // "C:\db\x.fdb".
    const std::pair<const char*, const char*> cases[] = {
        {"VOZOVOZ:WEX", "VOZOVOZ"},
        {"/var/lib/wex/wex.fdb", "localhost"},
        {"srv/3051:db", "srv"},
        {"srv:/data/x.fdb", "srv"},
        {"C:\\db\\x.fdb", "localhost"},
        {"wex.fdb", "localhost"},
    };
    for (const auto& [connection, host] : cases)
        EXPECT_EQ(GetDBServerHostName(QString::fromLatin1(connection)), QString::fromLatin1(host)) << connection;
}

TEST(ShellCmdLine, EnvironmentReferencesAndTheIniFile)
{
    qputenv("WEX_TEST_FOLDER", "/tmp/wexini");
    // A known %NAME% is replaced in place, while a reference to an unset variable stays as
    // written, percent signs included, rather than becoming empty.
    EXPECT_EQ(ExpandEnvironmentStrings(QStringLiteral("%WEX_TEST_FOLDER%/x.ini")), QStringLiteral("/tmp/wexini/x.ini"));
    EXPECT_EQ(ExpandEnvironmentStrings(QStringLiteral("%WEX_NO_SUCH_VARIABLE%/x")), QStringLiteral("%WEX_NO_SUCH_VARIABLE%/x"));
    InitCmdLine({QStringLiteral("db=%WEX_TEST_FOLDER%/w.fdb")});
    EXPECT_EQ(GetDatabaseName(), QStringLiteral("/tmp/wexini/w.fdb"));

    const QString programDir = QCoreApplication::applicationDirPath();
    InitCmdLine({QStringLiteral("ini=my.ini")});
    // A relative ini name is taken from the folder of the program, not from the current directory,
    // so the result does not depend on where the program was started.
    EXPECT_EQ(ComputeIniFileName(), programDir + QStringLiteral("/my.ini"));
    InitCmdLine({QStringLiteral("ini=%WEX_TEST_FOLDER%/x.ini")});
    EXPECT_EQ(ComputeIniFileName(), QStringLiteral("/tmp/wexini/x.ini"));
    InitCmdLine({});
    // Without the option the ini file is named after the executable and lies beside it.
    // completeBaseName() drops only the last suffix, so "a.b.exe" would give "a.b.ini".
    EXPECT_EQ(ComputeIniFileName(),
              programDir + u'/' + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".ini"));
}

// Adds nothing to ShellTest: it only gives the login tests a suite name of their own.
class ShellLogin : public ShellTest {};

TEST_F(ShellLogin, ALoginFillsTheRunAndLogsTheLoginOnce)
{
    // The log is switched on in the database before the login, because the last check counts on
    // the row that the login writes.
    exec(QStringLiteral("UPDATE SYS_ParamSys SET ParVal = 'T' WHERE Name = 'Logi_LogInOut'"));
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("demo")));  // the login name is found whatever its case
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    ASSERT_TRUE(CurrentSysUser);
    EXPECT_EQ(CurrentSysUser->GetUserName(), QStringLiteral("DEMO"));
    EXPECT_TRUE(SysSetup);
    EXPECT_EQ(sysOptions().GetFirma(), QStringLiteral("Näidis OÜ"));
    EXPECT_TRUE(WorkTimeCalendar);
    EXPECT_TRUE(WEXQuerys);
    // The login also looks up the kind of day and the shift that the program refers to directly; 1
    // and 14 are their ids in the demo data.
    EXPECT_EQ(workDayKind()->GetID(), 1);
    EXPECT_EQ(downtimeShift()->GetID(), 14);
    EXPECT_FALSE(CurrentUserIsDOROROZO());
    // LIST joins the values of all rows, so "1" means exactly one row, a login. A second login row
    // would give "1,1", and a logout is written as 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(Tegevus) FROM SYS_Logi_Loginout")), QStringLiteral("1"));
}

TEST_F(ShellLogin, ALoginWithoutASystemUserFailsAndSaysWhy)
{
    // A login the database knows (it has a role) but the program does not.
    exec(QStringLiteral("GRANT WEX_PLANEERIJA TO USER NOBODY"));
    MsgRecorder boxes;
    EXPECT_FALSE(login(QStringLiteral("NOBODY")));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kasutajale \"NOBODY\" ei ole programmi kasutajat loodud. Palun "
                                                      "pöördu administraatori poole.")});
    EXPECT_EQ(boxes.kinds, QList<TMsgKind>{TMsgKind::Error});
    // Estonian is set for the picture only and English is put back at once, since the language of
    // Qt's own texts holds for the whole process.
    SetQtLanguage(uilEstonian);
    saveMessageShot(boxes.texts.value(0), false, QStringLiteral("login-no-system-user"));
    SetQtLanguage(uilEnglish);
}

// A login the server attaches without a role reads nothing the program keeps: two roles (the program sees
// none, and the session takes none), none granted, or one revoked are told so at the login.
TEST_F(ShellLogin, ALoginWithoutOneRoleIsToldSoAndRefused)
{
    // The program's user exists through all the cases, so a refusal can only come from the roles
    // and not from a missing user.
    exec(QStringLiteral("INSERT INTO SYS_WEX_Users (UID, UserName, FirstName, LastName, AYksLPK, OsakLPK) VALUES "
                        "(GEN_ID(GEN_SYS_WEX_Users, 1), 'MARI', 'Mari', 'Maasikas', 3, 3)"));
    // The cases build on each other and must stay in this order: the first grants two roles, the
    // second takes both away, and the grant after the loop then leaves the login with exactly one.
    const struct {
        const char* what;
        const char* grant;
    } cases[] = {
        {"two roles", "GRANT WEX_PLANEERIJA, WEX_VAATLEJA TO USER MARI"},
        {"a role revoked", "REVOKE WEX_PLANEERIJA, WEX_VAATLEJA FROM USER MARI"},
    };
    for (const auto& c : cases) {
        exec(QString::fromLatin1(c.grant));
        MsgRecorder boxes;
        EXPECT_FALSE(login(QStringLiteral("MARI"))) << c.what;
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kasutajele ei ole määratud rolli!")}) << c.what;
        // A refused login must not leave a current user behind, or code that tests the pointer
        // would take the session for a logged-in one.
        EXPECT_FALSE(CurrentSysUser) << c.what;
    }
    // With one role the same login goes in, with that role.
    exec(QStringLiteral("GRANT WEX_ARVESTAJA TO USER MARI"));
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("MARI")));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_EQ(CurrentSysUser->GetRoll()->GetSysName(), QStringLiteral("WEX_ARVESTAJA"));
}

TEST_F(ShellLogin, DororozoIsKnownWhateverTheCase)
{
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("dororozo")));
    // The same fact is asked in two ways, through the global function and through the user object.
    // The lower-case login above must satisfy both.
    EXPECT_TRUE(CurrentUserIsDOROROZO());
    EXPECT_TRUE(CurrentSysUser->IsDOROROZO());
}

TEST_F(ShellLogin, TheCommandLineLoginUsesThePasswordFromTheEnvironment)
{
    MsgRecorder boxes;
    // Starts at a value that neither outcome gives, so the 0 checked below was really written by
    // LogintoSystem().
    int exitCode = -1;
    qputenv("WEX_PASSWORD", "x");
    InitCmdLine({QStringLiteral("db=") + path(), QStringLiteral("usr=DEMO")});
    EXPECT_TRUE(LogintoSystem(exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(FormUserName(), QStringLiteral("DEMO"));

    // Set again because the first login took the variable out of the environment when it read it.
    qputenv("WEX_PASSWORD", "x");
    // The option's name is in upper case here, so the silent login also finds "USR".
    InitCmdLine({QStringLiteral("db=") + path(), QStringLiteral("USR=NOBODY")});
    EXPECT_FALSE(LogintoSystem(exitCode));
    EXPECT_EQ(exitCode, ExitLoginFailed);
    // A Unix process hands only the low eight bits of its exit code to the caller. The failed
    // server login in test_ShellServer.cpp expects 2989, which is 11 * 256 + 173, so a script sees
    // 173: still not zero, and therefore a failure.
    EXPECT_EQ(exitCode & 0xFF, 173);
    qunsetenv("WEX_PASSWORD");
}

// The programs the shell starts later (the remote-support client, the help viewer) inherit the environment:
// the password leaves it once read, whichever way the login goes.
TEST_F(ShellLogin, ThePasswordLeavesTheEnvironmentOnceRead)
{
    MsgRecorder boxes;
    // Asks a real child process instead of reading this one's variables. The shell's "-" form
    // prints "puudub" only when the variable is unset; one that is set but empty would print
    // nothing, so removing the password is told apart from blanking it.
    const auto childSees = [] {
        QProcess p;
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf %s \"${WEX_PASSWORD-puudub}\"")});
        p.waitForFinished();
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    };
    const struct {
        const char* what;
        QStringList args;
        bool loggedIn;
    } cases[] = {
        {"a silent login", {QStringLiteral("usr=DEMO")}, true},
        {"a refused login", {QStringLiteral("usr=NOBODY")}, false},
        {"the password on the command line too", {QStringLiteral("usr=DEMO"), QStringLiteral("psw=x")}, true},
        {"the login dialog", {}, false},
    };
    for (const auto& c : cases) {
        qputenv("WEX_PASSWORD", "Salajane-1");
        // Proves first that a child does see the password, since otherwise the check after the
        // login would pass without showing anything.
        ASSERT_EQ(childSees(), QStringLiteral("Salajane-1"));
        InitCmdLine(QStringList{QStringLiteral("db=") + path()} + c.args);
        QObject context;
        // Without a user name LogintoSystem() opens the dialog and waits in it, so the answer has
        // to be prepared before the call. Giving up the dialog counts as not logged in.
        if (c.args.isEmpty())  // the dialog is given up at once
            whenModal<TFWEXLoginWnd>(&context, [](TFWEXLoginWnd* dlg) { static_cast<QDialog*>(dlg)->reject(); });
        int exitCode = -1;
        EXPECT_EQ(LogintoSystem(exitCode), c.loggedIn) << c.what;
        // The variable is checked in this process and then through a child, for every way out:
        // accepted, refused, overruled by the command line, and cancelled.
        EXPECT_FALSE(qEnvironmentVariableIsSet("WEX_PASSWORD")) << c.what;
        EXPECT_EQ(childSees(), QStringLiteral("puudub")) << c.what;
        // Called after refused logins as well, so that each case starts from the same state.
        ReleaseLogin();
    }
}

TEST_F(ShellLogin, AStandardImportFromTheCommandLineNeedsTheImportRightAndLogsOut)
{
    exec(QStringLiteral("UPDATE SYS_ParamSys SET ParVal = 'T' WHERE Name = 'Logi_LogInOut'"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("uksed.csv"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // One data row under the headings that the definition's SELECT names. The card CMD1 is
        // what the later counts look for.
        out.write("kaart,uks,aeg\nCMD1,U1,2014-02-14 08:00\n");
    }
    exec(QStringLiteral("INSERT INTO TAB_StdImport (UID, Nimi, ImpObj, Driver, SQL, FRCN) VALUES "
                        "(GEN_ID(GEN_TAB_StdImport, 1), 'Uksed', 'ilUkseSLogi', 'Text', "
                        "'SELECT kaart, uks, aeg FROM [{file_name}]', 'F')"));
    // Runs one import for the user who is already logged in and gives its exit code.
    // ExecCmdAndExit() returns true even when the import fails, because true means that the
    // command was handled; the outcome is in the code. ReleaseLogin() ends the login, so the
    // caller logs in again before each run.
    const auto run = [&](const QString& value) {
        int exitCode = -1;
        InitCmdLine({QStringLiteral("db=") + path(), QStringLiteral("stdimp=") + value});
        EXPECT_TRUE(ExecCmdAndExit(exitCode)) << value.toStdString();
        ReleaseLogin();
        return exitCode;
    };
    MsgRecorder boxes;
    int exitCode = -1;
    InitCmdLine({QStringLiteral("db=") + path()});
    // Without "stdimp" there is nothing to carry out, and false lets the start go on to the
    // window.
    EXPECT_FALSE(ExecCmdAndExit(exitCode));

    // The planner DEMO has no import right.
    exec(QStringLiteral("UPDATE SYS_WEX_Users SET Import = 'F' WHERE UserName = 'DEMO'"));
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    EXPECT_EQ(run(QStringLiteral("uksed:") + file), int(sirFailed));
    // The exit code alone does not show that the refusal came before any row was stored, so the
    // table is counted too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TsooniLog WHERE Kaart = 'CMD1'")), QStringLiteral("0"));

    exec(QStringLiteral("UPDATE SYS_WEX_Users SET Import = 'T' WHERE UserName = 'DEMO'"));
    // The value is the definition's name, a colon and the file; the name is matched whatever its
    // case. The third file is the real path with an "x" added, which does not exist. The
    // successful import comes last, so the single row counted after the loop also shows that the
    // failed ones stored nothing.
    const struct {
        QString value;
        int exitCode;
    } cases[] = {
        {QStringLiteral("Palgad:") + file, sirNoDefinition},
        {QStringLiteral("UKSED"), sirNoFile},  // no colon: the whole value names the definition
        {QStringLiteral("UKSED:") + file + QStringLiteral("x"), sirNoFile},
        {QStringLiteral("uksed:") + file, sirOk},
    };
    // These four runs and the refused one before them make five logins, which is why the log
    // further down must read "1,2" five times.
    for (const auto& c : cases) {
        ASSERT_TRUE(login(QStringLiteral("DEMO")));
        EXPECT_EQ(run(c.value), c.exitCode) << c.value.toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TsooniLog WHERE Kaart = 'CMD1'")), QStringLiteral("1"));
    // The definition keeps the path of the file given on the command line.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DataDir FROM TAB_StdImport WHERE Nimi = 'Uksed'")), file);
    // Every run logged in once and out once; nothing reached a box.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(Tegevus, ',') FROM (SELECT Tegevus FROM SYS_Logi_Loginout ORDER BY UID)")),
              QStringLiteral("1,2,1,2,1,2,1,2,1,2"));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

TEST_F(ShellLogin, TheLoginDialogRemembersTheLastUserAndStaysOpenAfterAFailure)
{
    // Written before the dialog is constructed, because the constructor already fills in the user
    // name from it.
    TIniFile(GetIniFileName()).WriteString(QStringLiteral("WEXLoginWnd"), QStringLiteral("LastUser"), QStringLiteral("NOBODY"));
    MsgRecorder boxes;
    TFWEXLoginWnd dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("WEX Login"));
    EXPECT_EQ(dlg.EUser->text(), QStringLiteral("NOBODY"));
    EXPECT_EQ(dlg.EPasw->echoMode(), QLineEdit::Password);
    // OK stays disabled while the password is empty, even though a remembered user is filled in.
    EXPECT_FALSE(dlg.BtnOK->isEnabled());
    dlg.show();
    pumpEvents();
    // With the user known, the cursor belongs in the password field. Focus is given only to a
    // shown window, hence show() and pumpEvents() before the check.
    EXPECT_EQ(QApplication::focusWidget(), dlg.EPasw);
    dlg.EPasw->setText(QStringLiteral("x"));
    EXPECT_TRUE(dlg.BtnOK->isEnabled());
    saveWindowShot(&dlg, QStringLiteral("login"));
    dlg.BtnOK->click();
    EXPECT_EQ(boxes.texts.size(), 1);
    SetQtLanguage(uilEstonian);
    saveMessageShot(boxes.texts.value(0), false, QStringLiteral("login-failed"));
    SetQtLanguage(uilEnglish);
    EXPECT_TRUE(dlg.isVisible());
    // Zero is also the code of a rejected dialog, so this check needs the one for visibility above
    // it: together they say that the dialog has not ended.
    EXPECT_EQ(dlg.result(), 0);

    // Only the user name is changed before the second click, so the dialog must still be usable
    // after a failure without being opened again.
    dlg.EUser->setText(QStringLiteral("DEMO"));
    dlg.BtnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Read through a new TIniFile, so the name is checked as stored: the successful login has
    // replaced the user remembered before.
    EXPECT_EQ(TIniFile(GetIniFileName()).ReadString(QStringLiteral("WEXLoginWnd"), QStringLiteral("LastUser"), QString()),
              QStringLiteral("DEMO"));
}

// The English switch is for the run: this suite puts the Estonian tables back.
class ShellEnglish : public ShellTest {
protected:
    // Done here rather than at the end of each test because gtest runs TearDown() even after a
    // failed ASSERT, and tables left in English would upset the tests that follow.
    void TearDown() override
    {
        SetSysNamesLocale_EE();
        SetTypGrViewLanguage(uilEstonian);
        SetWEXColumnsLanguage(uilEstonian);
        // Qt's own texts go to English while the program's tables go to Estonian: that mixture is
        // the state in which the other tests run.
        SetQtLanguage(uilEnglish);
        ShellTest::TearDown();
    }
};

TEST_F(ShellEnglish, AnEnglishUserGetsEnglishNamesTextsAndMenus)
{
    exec(QStringLiteral("UPDATE SYS_ParamUsr SET ParVal = 'uilEnglish' WHERE Name = 'UILanguage' AND UserID = "
                        "(SELECT UID FROM SYS_WEX_Users WHERE UserName = 'DEMO')"));
    // If the user had no such setting, the UPDATE above changed no row and the count is still 0,
    // so the row is inserted. Otherwise the setting is already in place.
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_ParamUsr WHERE Name = 'UILanguage' AND UserID = "
                              "(SELECT UID FROM SYS_WEX_Users WHERE UserName = 'DEMO')")) == QStringLiteral("0"))
        exec(QStringLiteral("INSERT INTO SYS_ParamUsr (UID, UserID, Name, ParVal) SELECT GEN_ID(GEN_SYS_ParamUsr, 1), UID, "
                            "'UILanguage', 'uilEnglish' FROM SYS_WEX_Users WHERE UserName = 'DEMO'"));
    MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    ASSERT_EQ(FormUILanguage(), uilEnglish);
    EXPECT_EQ(LongMonthName(10), QStringLiteral("October"));
    // LongMonthName() counts months from 1 and this list from 0, so 10 and 9 both mean October.
    // The short name stays Estonian for an English user, as does the door card's caption below.
    EXPECT_EQ(SysNames().ShortMonthNames.value(9), QStringLiteral("Okt"));
    EXPECT_EQ(GUIText(gtTootaja), QStringLiteral("Employee"));
    EXPECT_EQ(GUIConstants().ColumnTootajaCaptions.value(ctkUkseKaart), QStringLiteral("Ukse kaart"));
    EXPECT_EQ(GUITimeFormatCaption(), QStringLiteral("Time format"));

    // The latest month the demo has schedules in.
    const QDate last = QDate::fromString(scalar(QStringLiteral("SELECT MAX(Kuupaev) FROM TAB_Graafik")), Qt::ISODate);
    InstallMainMenuWizards();
    // The month comes from the data, so that the window has schedule rows; row 0 is used further
    // down.
    auto wnd = mainWindow(quint16(last.year()), quint16(last.month()));
    wnd->FinishConstruction();
    QStringList menus;
    for (QAction* a : wnd->MFMainMenu->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("File"), QStringLiteral("View"), QStringLiteral("Wizards"),
                                  QStringLiteral("Register"), QStringLiteral("Reports"), QStringLiteral("Help")}));
    EXPECT_EQ(wnd->ActSetMOYksus->text(), QStringLiteral("Department"));
    EXPECT_EQ(wnd->ActSetMOOsakond->text(), QStringLiteral("Section"));
    EXPECT_EQ(wnd->ActSetMOProjekt->text(), QStringLiteral("Project"));
    EXPECT_EQ(wnd->ActSetMOTeam->text(), QStringLiteral("Team"));
    EXPECT_EQ(wnd->ActSetMOTootaja->text(), QStringLiteral("Employee"));
    EXPECT_EQ(wnd->ActViewPlaan->text(), QStringLiteral("Plan of rota"));
    EXPECT_EQ(wnd->MenuItem(QStringLiteral("miTooVahetused"))->text(), QStringLiteral("Shifts"));
    // Not translated: the export submenu's items.
    EXPECT_EQ(wnd->MenuItem(QStringLiteral("miSalvestaGraafik"))->text(), QStringLiteral("Salvesta graafik..."));
    // The import submenu's are.
    QStringList imports;
    for (QAction* a : wnd->miImpordiAndmed->actions())
        imports << a->text();
    EXPECT_EQ(imports, (QStringList{QStringLiteral("Import absences from the Kelmo file"),
                                    QStringLiteral("Import employees from the Kelmo file"),
                                    QStringLiteral("Standard import..."), QStringLiteral("Import...")}));

    // The month window in English, the unit's and then one employee's month.
    wnd->show();
    pumpEvents();
    saveWindowShot(wnd.get(), QStringLiteral("Shell_English"));
    TFKuuGraafikWnd& m = monthWnd(*wnd);
    // The popup menu is asked for on the first row before the action is used, and the action must
    // then be enabled. Triggering it moves the main window to the employee view, which the checked
    // action confirms.
    ASSERT_TRUE(m.CellPopupMenu(0, ctkUserDefined, &m));
    ASSERT_TRUE(m.Ops()->ActOpnMOTootaja->isEnabled());
    m.Ops()->ActOpnMOTootaja->trigger();
    pumpEvents();
    EXPECT_TRUE(wnd->ActSetMOTootaja->isChecked());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    saveWindowShot(wnd.get(), QStringLiteral("Shell_English_TootajaKuuVaade"));
}

TEST_F(ShellEnglish, AnEstonianLoginAfterAnEnglishOneInTheSameRunIsEstonianAgain)
{
    // Deleting before inserting leaves exactly one row, whether or not the user had the setting
    // before, so the helper can be called twice in a test.
    const auto setLanguage = [this](const char* value) {
        exec(QStringLiteral("DELETE FROM SYS_ParamUsr WHERE Name = 'UILanguage' AND UserID = "
                            "(SELECT UID FROM SYS_WEX_Users WHERE UserName = 'DEMO')"));
        exec(QStringLiteral("INSERT INTO SYS_ParamUsr (UID, UserID, Name, ParVal) SELECT GEN_ID(GEN_SYS_ParamUsr, 1), UID, "
                            "'UILanguage', '%1' FROM SYS_WEX_Users WHERE UserName = 'DEMO'")
                 .arg(QLatin1String(value)));
    };
    MsgRecorder boxes;
    setLanguage("uilEnglish");
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    EXPECT_EQ(GUIText(gtTootaja), QStringLiteral("Employee"));
    // translate() returns its source text when no translation is found, so an unchanged "&Yes"
    // means that no Estonian texts of Qt are in force. After the second login the same call must
    // give "&Jah".
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    ReleaseLogin();

    // Changed between the logins, because the next login is what reads the setting and switches
    // the language.
    setLanguage("uilEstonian");
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    ASSERT_EQ(FormUILanguage(), uilEstonian);
    // The checks from here on go through separate stores, one after another: month names, single
    // texts, employee captions, list columns, the time format and Qt's own buttons. Each could
    // stay English on its own if the login did not switch it back.
    EXPECT_EQ(LongMonthName(10), QStringLiteral("oktoober"));
    EXPECT_EQ(GUIText(gtTootaja), QStringLiteral("Töötaja"));
    EXPECT_EQ(GUIConstants().ColumnTootajaCaptions.value(ctkAllyksus), QStringLiteral("Allüksus"));
    EXPECT_TRUE(WEXColumns().nimi.contains(QStringLiteral("Nimi"))) << qPrintable(WEXColumns().nimi);
    EXPECT_EQ(GUITimeFormatCaption(), QStringLiteral("Aja formaat"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Jah"));
}

}  // namespace
