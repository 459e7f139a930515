// The report menu of the main window on the demo organisation: who sees which reports, in which order, a
// package added from the menu, and the test page run through the menu into the user's folder and gone when
// the main window closes.

#include "ShellTestSupport.h"

#include "shell/MainMenuLaunchers.h"

#include "domain/BOSysReport.h"
#include "opf/IniFile.h"
#include "reports/RepEngine.h"
#include "reports/RepPackage.h"
#include "reports/dialogs/FDlgPDFRepTestPage.h"
#include "reports/dialogs/ReportCommands.h"
#include "store/DBCreate.h"

#include "../reports/ReportTestSupport.h"
#include "support/WindowShots.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

using namespace wextest;

namespace {

// Drives the report menu through the real main window and judges it by captions, message texts,
// database rows and files on disk. Most tests follow one pattern: rows are prepared with SQL, a
// user logs in, a main window is built inside a block, and the window is gone before
// ReleaseLogin() lets the next user in. The two static helpers read the menu: menuTree() flattens
// it for whole comparisons, item() finds one action to trigger. Dialogs and the desktop are
// replaced by lambdas, so a test sets its answer before it triggers the action that asks for it.
class ShellReports : public ShellTest {
protected:
    // The menu's tree: a submenu as "<caption>: <items>", a report as its caption.
    static QStringList menuTree(QMenu* menu)
    {
        // Only one level of submenu is spelled out: an entry of a submenu that had a submenu of
        // its own would show as its bare caption.
        QStringList lines;
        for (QAction* a : menu->actions()) {
            if (a->menu()) {
                QStringList items;
                for (QAction* b : a->menu()->actions())
                    items << b->text();
                lines << a->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
            } else {
                lines << a->text();
            }
        }
        return lines;
    }
    static QAction* item(QMenu* menu, const QString& text)
    {
        // The search is depth first and takes the first match, comparing a submenu's own caption
        // before its contents. It returns null when nothing matches, which the tests use as "not
        // in the menu".
        for (QAction* a : menu->actions()) {
            if (a->text() == text)
                return a;
            if (a->menu())
                if (QAction* b = item(a->menu(), text))
                    return b;
        }
        return nullptr;
    }
};

TEST_F(ShellReports, EachRoleSeesItsReportsByCategoryAndName)
{
    MsgRecorder boxes;
    InstallMainMenuWizards();
    ASSERT_TRUE(login(QStringLiteral("VAATLEJA")));
    {
        // The block destroys the window before ReleaseLogin() below it, so no window outlives the
        // login it was built for.
        auto wnd = mainWindow(2024, 3);
        EXPECT_EQ(menuTree(wnd->mmAruanded),
                  (QStringList{QStringLiteral("Graafikud: Graafik inforidadena, Tööajatabel, Tööajatabel (HTML), Tööajatabel A4"),
                               QStringLiteral("PDF Test Lehekülg")}));
        // MenuItem() gives null here, so the item for adding a report is absent for this user, not
        // merely disabled.
        EXPECT_FALSE(wnd->MenuItem(QStringLiteral("miLisaAruanne")));
    }
    ReleaseLogin();
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    {
        auto wnd = mainWindow(2024, 3);
        // The categories' submenus come first, the later one's first report by name above; then the rest.
        const QStringList tree = menuTree(wnd->mmAruanded);
        // An assertion, not an expectation, because tree[0] and tree[1] are read next. The four
        // entries are two category submenus and two reports that stand on their own.
        ASSERT_EQ(tree.size(), 4) << tree.join(u'\n').toStdString();
        // Only the start of each submenu is compared: enough to fix the order of the categories
        // and which report comes first in each.
        EXPECT_TRUE(tree[0].startsWith(QStringLiteral("Graafikud: Graafik inforidadena, Lepingu kuude")));
        EXPECT_TRUE(tree[1].startsWith(QStringLiteral("Summad: Allüksuse töötunnid, ")));
        EXPECT_EQ(tree.mid(2), (QStringList{QStringLiteral("PDF Test Lehekülg"), QStringLiteral("Töölepingud projektides")}));
        EXPECT_TRUE(wnd->mmAruanded->menuAction()->isVisible());
        wnd->show();
        wnd->mmAruanded->popup(wnd->mapToGlobal(QPoint(0, 0)));
        pumpEvents();
        wextest::saveWindowShot(wnd->mmAruanded, QStringLiteral("report-menu-planner"));
        wnd->mmAruanded->hide();
        // A role without reports: no menu.
        exec(QStringLiteral("DELETE FROM TAB_REP_Roles WHERE Roll = 3"));
        // The role's rows were deleted while the window was open, so the menu is rebuilt by hand
        // before it is looked at.
        wnd->ReBuildReportMenu();
        EXPECT_TRUE(wnd->mmAruanded->actions().isEmpty());
        EXPECT_FALSE(wnd->mmAruanded->menuAction()->isVisible());
    }
    ReleaseLogin();
    // SYSDBA has no report menu, whatever its role would find.
    exec(QStringLiteral("INSERT INTO TAB_REP_Roles (Report, Roll) SELECT UID, 1 FROM TAB_REP_Aruanne "
                        "WHERE NOT EXISTS (SELECT 1 FROM TAB_REP_Roles R WHERE R.Report = TAB_REP_Aruanne.UID AND R.Roll = 1)"));
    ASSERT_TRUE(login(QStringLiteral("SYSDBA")));
    {
        auto wnd = mainWindow(2024, 3);
        EXPECT_FALSE(wnd->MenuItem(QStringLiteral("mmAruanded")));
        // With no report menu there is nothing to fill, and the rebuild must cope with that.
        // Nothing is compared afterwards: getting past the call is the test.
        wnd->ReBuildReportMenu();
    }
}

TEST_F(ShellReports, ReportsAreAddedByTheAdministratorsOnly)
{
    // A login of the administrator role, beside the administrator user, the planner and the viewer.
    exec(QStringLiteral("INSERT INTO SYS_WEX_Users (UID, UserName, FirstName, LastName, AYksLPK, OsakLPK) VALUES "
                        "(GEN_ID(GEN_SYS_WEX_Users, 1), 'HALDUR', 'Hilda', 'Haldur', 3, 3)"));
    // The role comes from the database grant and the user from the SYS_WEX_Users row, so HALDUR
    // needs both. This user shows that the right follows the role and not one particular login
    // name.
    exec(QStringLiteral("GRANT WEX_ADMIN TO USER HALDUR"));
    MsgRecorder boxes;
    InstallMainMenuWizards();
    for (const auto& [user, sees] : std::vector<std::pair<QString, bool>>{{QStringLiteral("DOROROZO"), true},
                                                                          {QStringLiteral("HALDUR"), true},
                                                                          {QStringLiteral("DEMO"), false},
                                                                          {QStringLiteral("VAATLEJA"), false}}) {
        ASSERT_TRUE(login(user));
        {
            auto wnd = mainWindow(2024, 3);
            // The comparison with nullptr turns the lookup into a bool, so one line checks both
            // the users who must have the item and those who must not.
            EXPECT_EQ(wnd->MenuItem(QStringLiteral("miLisaAruanne")) != nullptr, sees) << user.toStdString();
        }
        ReleaseLogin();
    }
}

TEST_F(ShellReports, APackageAddedFromTheMenuJoinsIt)
{
    MsgRecorder boxes;
    InstallMainMenuWizards();
    ASSERT_TRUE(login(QStringLiteral("DOROROZO")));
    auto wnd = mainWindow(2024, 3);
    QTemporaryDir dir;
    // The upper-case extension is deliberate input: the file must still be handled as an archive,
    // as "b.VRK" further down must still count as a package.
    const QString zip = dir.filePath(QStringLiteral("paketid.ZIP"));
    {
        QFile f(zip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The middle package has an empty report name and is refused. It stands between two good
        // ones, so the test also shows that a failure does not stop the packages after it: 3
        // found, 2 registered.
        f.write(reptest::makeZip({{QStringLiteral("uus.vrk"), reptest::makePackage(reptest::setupIni(77, QStringLiteral("Uus aruanne")))},
                                  {QStringLiteral("katki.vrk"), reptest::makePackage(reptest::setupIni(78, QString()))},
                                  {QStringLiteral("teine.vrk"), reptest::makePackage(reptest::setupIni(79, QStringLiteral("Teine uus")))}}));
    }
    QString title, chosen;
    // Stands in for the file dialog. The last argument points to the filter selected at the start,
    // which is copied here to check that archives are offered first; the return value is the file
    // "chosen".
    wnd->SetOpenFileDialog([&](const QString& t, const QString&, const QString&, QString* c) {
        title = t;
        chosen = *c;
        return zip;
    });
    // Answers the question whether to show the error messages. Yes brings the second box, which
    // names the refused package; the cases further down answer No and expect only the first.
    boxes.answers.push_back(TMsgAnswer::Yes);
    wnd->MenuItem(QStringLiteral("miLisaAruanne"))->trigger();
    EXPECT_EQ(title, QStringLiteral("Vali aruandefail"));
    EXPECT_TRUE(chosen.startsWith(QStringLiteral("ZIP failid")));
    EXPECT_EQ(boxes.texts, (QStringList{QStringLiteral("3 aruandest registreeriti 2\r\n\r\nKas soovid näha veateateid?"),
                                        QStringLiteral("Vigane aruande kirjeldus:  aruande nimi. (katki.vrk)")}));
    EXPECT_TRUE(item(wnd->mmAruanded, QStringLiteral("Uus aruanne")));
    EXPECT_TRUE(item(wnd->mmAruanded, QStringLiteral("Teine uus")));
    // One package: its own message, and the menu again.
    const QString single = dir.filePath(QStringLiteral("yks.vrk"));
    {
        QFile f(single);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reptest::makePackage(reptest::setupIni(80, QStringLiteral("Üksik"))));
    }
    wnd->SetOpenFileDialog([&](const QString&, const QString&, const QString&, QString*) { return single; });
    // The recorder keeps adding to its list, so it is emptied before each run whose boxes are
    // compared as a whole.
    boxes.texts.clear();
    wnd->MenuItem(QStringLiteral("miLisaAruanne"))->trigger();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Aruanne \"Üksik\" registreeritud!")});
    EXPECT_TRUE(item(wnd->mmAruanded, QStringLiteral("Üksik")));
    // The other outcomes of a zip, and a broken single package: a message each, and nothing stored by a failure.
    struct Outcome {
        const char* what;
        QString file;
        QByteArray bytes;
        QStringList texts;
    };
    // These two paths are named ahead of the table because the expected messages quote the full
    // path of the file.
    const QString none = dir.filePath(QStringLiteral("muu.zip"));
    const QString bad = dir.filePath(QStringLiteral("katki.vrk"));
    const std::vector<Outcome> outcomes{
        {"all registered", dir.filePath(QStringLiteral("kaks.zip")),
         reptest::makeZip({{QStringLiteral("a.vrk"), reptest::makePackage(reptest::setupIni(81, QStringLiteral("Üks")))},
                           {QStringLiteral("b.VRK"), reptest::makePackage(reptest::setupIni(82, QStringLiteral("Kaks")))}}),
         {QStringLiteral("Registreeriti 2 aruannet!")}},
        {"no packages", none, reptest::makeZip({{QStringLiteral("loe.txt"), "x"}}),
         {QStringLiteral("Valitud fail (%1) ei sisalda WEXi aruandeid!").arg(none)}},
        {"none registered", dir.filePath(QStringLiteral("halvad.zip")),
         reptest::makeZip({{QStringLiteral("x.vrk"), reptest::makePackage(reptest::setupIni(83, QString()))}}),
         {QStringLiteral("Ühtegi aruannet ei õnnestunud registreerida!\r\n\r\nKas soovid näha veateateid?")}},
        {"a broken package", bad, "PK\x03\x04 katki", {QStringLiteral("Fail \"%1\" ei ole korrektne ZIP-arhiiv!").arg(bad)}},
    };
    for (const Outcome& o : outcomes) {
        {
            QFile f(o.file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(o.bytes);
        }
        // The sorted ids joined into one string stand for the table's content: an added or a
        // removed report would change it. The inner ORDER BY keeps the two strings comparable.
        const QString before = scalar(QStringLiteral("SELECT LIST(UID) FROM (SELECT UID FROM TAB_REP_Aruanne ORDER BY UID)"));
        wnd->SetOpenFileDialog([&o](const QString&, const QString&, const QString&, QString*) { return o.file; });
        boxes.texts.clear();
        // Queued for every case although only "none registered" asks a question. The clear at the
        // end of the loop keeps an unused answer from reaching the next case.
        boxes.answers.push_back(TMsgAnswer::No);
        wnd->MenuItem(QStringLiteral("miLisaAruanne"))->trigger();
        EXPECT_EQ(boxes.texts, o.texts) << o.what;
        // The expected text picks the check: only "all registered" begins this way and must show
        // its report in the menu, while the other three must leave the ids as they were.
        if (o.texts.front().startsWith(QStringLiteral("Registreeriti")))
            EXPECT_TRUE(item(wnd->mmAruanded, QStringLiteral("Kaks")));
        else
            EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(UID) FROM (SELECT UID FROM TAB_REP_Aruanne ORDER BY UID)")), before)
                << o.what;
        boxes.answers.clear();
    }
}

TEST_F(ShellReports, TheTestPageRunsFromTheMenuAndGoesWithTheWindow)
{
    MsgRecorder boxes;
    InstallMainMenuWizards();
    QStringList opened;
    // The hook lives outside the test and this lambda refers to the local list, so the last line
    // of the test puts a harmless one in its place. Returning true reports the file as opened.
    TReportRunHostWnd::OpenOnDesktop() = [&](const QString& path) {
        opened << path;
        return true;
    };
    ASSERT_TRUE(login(QStringLiteral("DEMO")));
    // The user's own folder, as the program makes it.
    const QString out = ReportTempDir(GetIniFileName());
    {
        auto wnd = mainWindow(2024, 3);
        wnd->show();
        pumpEvents();
        QAction* testPage = item(wnd->mmAruanded, QStringLiteral("PDF Test Lehekülg"));
        ASSERT_TRUE(testPage);
        // Set up before the trigger, because the dialog is open while trigger() runs and the lines
        // after it come too late to press OK.
        whenModal<TFDlgPDFRepTestPageWnd>(qApp, [](TFDlgPDFRepTestPageWnd* dlg) { pressOk(dlg); });
        testPage->trigger();
        ASSERT_EQ(opened.size(), 1) << boxes.texts.join(u'\n').toStdString();
        EXPECT_TRUE(opened[0].startsWith(out));
        EXPECT_TRUE(QFile::exists(opened[0]));
        const TIniFile ini(GetIniFileName());
        // The written file is also noted in the ini file, one key per file with the path as its
        // value. After the window has closed, both the file and its note must be gone.
        const QStringList keys = ini.ReadSection(QStringLiteral("DeleteFile"));
        ASSERT_EQ(keys.size(), 1);
        EXPECT_EQ(ini.ReadString(QStringLiteral("DeleteFile"), keys[0], {}), opened[0]);
        // A report whose structure version is newer is not run.
        exec(QStringLiteral("UPDATE TAB_REP_Aruanne SET DBVer = %1 WHERE UID = 19").arg(wexdb::CurrentDBVersion + 1));
        boxes.texts.clear();
        // No answer is prepared for the dialog, as it must not appear. The test does not rebuild
        // the menu after the UPDATE, so the version is looked up when the report is run, not when
        // the menu is filled.
        testPage->trigger();
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Aruande kasutamiseks on vaja uuemat programmi versiooni!\r\nDB %1 vs %2")
                                               .arg(wexdb::CurrentDBVersion + 1)
                                               .arg(wexdb::CurrentDBVersion)});
        EXPECT_EQ(opened.size(), 1);
        // One that wants a newer program is run after the warning.
        exec(QStringLiteral("UPDATE TAB_REP_Aruanne SET DBVer = %1, PrgVer = '99.0.0.0' WHERE UID = 19").arg(wexdb::CurrentDBVersion));
        boxes.texts.clear();
        // DBVer is back at the current value, so only the program version can raise the warning,
        // and this time the dialog follows and needs its OK.
        whenModal<TFDlgPDFRepTestPageWnd>(qApp, [](TFDlgPDFRepTestPageWnd* dlg) { pressOk(dlg); });
        testPage->trigger();
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Aruande kasutamiseks on vaja uuemat programmi versiooni!\r\n99.0.0.0 vs ")
                                           + ProgramVersionText()});
        EXPECT_EQ(opened.size(), 2);
        boxes.answers.push_back(TMsgAnswer::Yes);  // when the user's preference asks before closing
        wnd->close();
        EXPECT_FALSE(wnd->isVisible()) << boxes.texts.join(u'\n').toStdString();
    }
    // Checked after the block, when the window has been both closed and destroyed. Both runs wrote
    // a file, so both paths must be gone.
    EXPECT_FALSE(QFile::exists(opened[0]));
    EXPECT_FALSE(QFile::exists(opened[1]));
    EXPECT_TRUE(TIniFile(GetIniFileName()).ReadSection(QStringLiteral("DeleteFile")).isEmpty());
    TReportRunHostWnd::OpenOnDesktop() = [](const QString&) { return true; };
}

}  // namespace
