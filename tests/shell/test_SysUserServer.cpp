// A system user made in the user editor on a Firebird server that checks logins: an input operator (role 5)
// with a unit list logs in through the program, sees only the listed unit, writes registers and is refused
// the system settings and the users; deleted, the login is gone.

#include "shell/WEXGlobal.h"
#include "shell/windows/FSysUser.h"
#include "shell/windows/FSysUsrStructObjs.h"

#include "domain/BOAllyksus.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "forms/base/DataDlgs.h"
#include "forms/base/FBaseDataDlg.h"
#include "opf/OPFGlobal.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/cBOList.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbUsers.h"
#include "schedule/BOVaadeFilter.h"
#include "store/DBCreate.h"
#include "support/TestDatabase.h"
#include "support/TestHelpers.h"
#include "../forms/FormsTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

namespace {

// An unset variable and an empty one both give an empty string, which is what the skip in SetUp
// tests for.
QString env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// Upper case, because the server stores unquoted user names that way and the queries below compare
// with the stored form.
const QString Login = QStringLiteral("SISESTAJA5");
// The apostrophe would end an SQL string literal early, so the password works only if it is quoted
// properly on the way to the server.
const QString Password = QStringLiteral("Sis'5-parool");

// Two connections work side by side: m_admin stays attached as SYSDBA to prepare and check, while
// login() changes who the program itself is. Each test gets a new database, but logins belong to
// the server and outlive it, so they are dropped separately.
class SysUserServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip leaves only this method. TearDown still runs, and m_admin is then not attached.
        if (env("WEX_TEST_SERVER").isEmpty())
            GTEST_SKIP() << "no test server (run through with-private-server.sh)";
        // The server:path form makes the client connect through the server, where names and
        // passwords are checked.
        m_file.database = env("WEX_TEST_SERVER") + u':' + env("WEX_TEST_SERVER_DATA") + QStringLiteral("/sysuser.fdb");
        m_file.user = QStringLiteral("SYSDBA");
        m_file.password = env("WEX_TEST_SYSDBA_PASSWORD");
        wexdb::createDatabase(m_file);
        m_admin.attach(m_file);
        // A run that was cut short may have left the login behind. Usually there is none, and the
        // error for that is expected.
        try {
            fb::dropUser(m_admin, Login);
        } catch (const fb::Error&) {
        }
    }
    // The order matters: the program's own connection goes first, since a database in use cannot
    // be dropped, and the login is dropped while m_admin is still there to do it.
    void TearDown() override
    {
        ReleaseLogin();
        if (m_admin.isAttached()) {
            try {
                // The test may have deleted the login already, so an error here is no failure.
                fb::dropUser(m_admin, Login);
            } catch (const fb::Error&) {
            }
            m_admin.drop();
        }
    }

    // The program's own login from the command line; the exit code it would end with when refused.
    bool login(const QString& user, const QString& password, int* exitCode = nullptr)
    {
        // Any earlier login is released first, which lets one test change from SYSDBA to the new
        // user and back.
        ReleaseLogin();
        InitCmdLine({QStringLiteral("db=") + m_file.database, QStringLiteral("usr=") + user, QStringLiteral("psw=") + password});
        int code = 0;
        const bool ok = LogintoSystem(code);
        if (exitCode)
            *exitCode = code;
        return ok;
    }

    // Reads through the SYSDBA connection, so the answer depends neither on the rights of the
    // logged-in user nor on objects the program holds in memory.
    QString scalar(const QString& sql) { return wextest::scalar(m_admin, sql); }

    // A stored unit's ID.
    static TBOID yksus(const QString& name)
    {
        // The object is saved through the program's login, so login() must have succeeded before
        // this is called.
        Ref<IBOAllyksus> a = OPFService->CreateNew<IBOAllyksus>();
        a->SetName(name);
        a->Save();
        return a->GetID();
    }

    // Besides the path it keeps SYSDBA's password, which the test needs again to log the program
    // in.
    fb::ConnectParams m_file;
    fb::Database m_admin;
};

// One user is followed through its whole life, and each stage needs the one before: made in the
// editor, logged in and limited, refused, then deleted. The stages that prepare or delete run as
// SYSDBA, the middle one as the new user.
TEST_F(SysUserServer, AnInputOperatorMadeInTheEditorLogsInWithItsRoleAndUnitList)
{
    // Messages are collected in texts, so the test can check that the editor showed none and that
    // the refused login showed one.
    wextest::MsgRecorder boxes;
    ASSERT_TRUE(login(QStringLiteral("SYSDBA"), m_file.password));
    const TBOID oma = yksus(QStringLiteral("Köök")), muu = yksus(QStringLiteral("Saal"));
    // The role's name is read from the database because the combo box is searched by its visible
    // text.
    const QString roleName = scalar(QStringLiteral("SELECT Name FROM SYS_Rollid WHERE UID = 5"));

    // The editor as SYSDBA uses it: names, login, password, role 5, the unit list with one unit, and the right to
    // change entered schedules that the role offers.
    QObject context;
    // This must be set up before EditBO, which returns only when the dialog has closed; the lambda
    // fills in the dialog in the meantime.
    wextest::whenModal<TFBaseEditBODlgWnd>(&context, [&](TFBaseEditBODlgWnd* dlg) {
        auto* e = qobject_cast<TFSysUserWnd*>(dlg->Editor());
        ASSERT_NE(e, nullptr);
        e->EEesnimi->setText(QStringLiteral("Sille"));
        e->EPerenimi->setText(QStringLiteral("Sisestaja"));
        e->EKasutaja->setText(Login);
        e->EParool->setText(Password);
        // The role comes before the check box below, which is expected to be enabled for this role
        // but not ticked by it.
        e->CBRoll->setCurrentIndex(e->CBRoll->findText(roleName));
        EXPECT_TRUE(e->ChBGrMuutmine->isEnabled());
        EXPECT_FALSE(e->ChBGrMuutmine->isChecked());
        e->ChBGrMuutmine->setChecked(true);
        // click() acts as the user does and emits clicked, which setChecked would not.
        e->Yksused->RBNimekiri->click();
        bool checked = false;
        // Only Köök is ticked. Saal stays out of the list and serves as the unit the user must not
        // see.
        for (int i = 0; i < e->Yksused->VTObjects->topLevelItemCount(); ++i)
            if (QTreeWidgetItem* item = e->Yksused->VTObjects->topLevelItem(i); item->text(0) == QStringLiteral("Köök")) {
                item->setCheckState(0, Qt::Checked);
                checked = true;
            }
        EXPECT_TRUE(checked);
        e->Osakonnad->RBMitteYksi->click();
        wextest::pressSave(dlg);
        // A refused save leaves the dialog open. Closing it lets EditBO return, and the checks
        // after it report the failure instead of the test hanging.
        if (dlg->isVisible())
            dlg->ActBtnClose()->trigger();
    });
    EditBO(Ref<IBOBase>(OPFService->CreateNew<ISystemUser>().get()), dataWndClass<TFSysUserWnd>());
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'\n'));
    // The save must make two things, a login on the server and a row in SYS_WEX_Users; this checks
    // the first.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = '%1'").arg(Login)), QStringLiteral("1"));
    // Its role, and the report readers' every login holds beside it.
    EXPECT_EQ(wextest::column(m_admin, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES WHERE "
                                                      "RDB$USER = '%1' AND RDB$PRIVILEGE = 'M' ORDER BY 1")
                                           .arg(Login)),
              (QStringList{QStringLiteral("WEX_ARUANNE"), QStringLiteral("WEX_SISESTAJA")}));
    const QString userId = scalar(QStringLiteral("SELECT UID FROM SYS_WEX_Users WHERE UserName = '%1'").arg(Login));
    // Without this stop an empty text would become ID 0 in the conversions further down.
    ASSERT_FALSE(userId.isEmpty());

    // A contract in each unit, to ask whom the new user may see.
    const auto leping = [](TBOID a, const QString& nimi, const QString& isikukood) {
        // The worker and the position are saved before the contract that refers to them. The
        // contract starts on 1 January 2024, so the March 2024 asked about later falls inside it.
        Ref<IBOTooline> t = OPFService->CreateNew<IBOTooline>();
        t->SetEesnimi(nimi);
        t->SetPerenimi(QStringLiteral("Tamm"));
        t->SetIsikukood(isikukood);
        t->Save();
        Ref<IBOAmet> amet = OPFService->CreateNew<IBOAmet>();
        amet->SetName(QStringLiteral("Kokk ") + nimi);
        amet->Save();
        Ref<IBOTooleping> l = OPFService->CreateNew<IBOTooleping>();
        l->SetTooline(t);
        l->SetAllyksus(OPFService->Get<IBOAllyksus>(a));
        l->SetAmet(amet);
        l->SetTooHMeetod(OPFService->Get<IBOTooHMeetod>(4));
        l->SetKoormus(Currency::fromInt(1));
        l->SetNormpaevaH(480);
        l->SetYleHPeriood(1);
        l->SetYleHPerAlgKuu(1);
        l->SetAlates(encodeDate(2024, 1, 1));
        l->Save();
        return l->GetID();
    };
    // Both contracts are made while SYSDBA is logged in, as the new user is limited to one of the
    // two units.
    const TBOID omaLeping = leping(oma, QStringLiteral("Oma"), QStringLiteral("1")),
                muuLeping = leping(muu, QStringLiteral("Muu"), QStringLiteral("2"));
    // All settings joined into one text, to be compared after the refused save.
    const QString settingsBefore = scalar(QStringLiteral("SELECT LIST(Name || '=' || ParVal) FROM SYS_ParamSys"));

    // The new user through the program's login: its role on the connection, only the listed unit.
    ASSERT_TRUE(login(Login.toLower(), Password)) << qPrintable(boxes.texts.join(u'\n'));
    ASSERT_TRUE(CurrentSysUser);
    EXPECT_EQ(CurrentSysUser->GetID(), userId.toLongLong());
    ASSERT_TRUE(CurrentSysUser->GetRoll());
    EXPECT_EQ(CurrentSysUser->GetRoll()->GetSysName(), QStringLiteral("WEX_SISESTAJA"));
    EXPECT_TRUE(CurrentSysUser->GetGrMuutmine());
    EXPECT_EQ(CurrentSysUser->GetLPKAllyksused(), lpkList);
    EXPECT_EQ(CurrentSysUser->GetLPKOsakonnad(), lpkNone);
    const Ref<IBOList> units = CurrentSysUser->GetAllyksused();
    ASSERT_EQ(units->GetCount(), 1);
    EXPECT_EQ(units->GetItem(0)->GetID(), oma);
    // Same month, same kind of contract: only the unit differs, so the unit list alone decides
    // between the two answers.
    EXPECT_TRUE(CurrentSysUser->VoibNahaToolepingut(OPFService->Get<IBOTooleping>(omaLeping).get(), 2024, 3));
    EXPECT_FALSE(CurrentSysUser->VoibNahaToolepingut(OPFService->Get<IBOTooleping>(muuLeping).get(), 2024, 3));

    // The role writes registers ...
    Ref<IBOAmet> amet = OPFService->CreateNew<IBOAmet>();
    amet->SetName(QStringLiteral("Sisestaja amet"));
    EXPECT_NO_THROW(amet->Save());
    // Counted on the other connection, so the row has been committed and does not just exist in
    // the program.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Amet WHERE Nimi = 'Sisestaja amet'")), QStringLiteral("1"));
    // ... but neither the system settings nor the users.
    sysOptions().SetFirma(QStringLiteral("Sisestaja firma"));
    const QString settingsRefused = wextest::messageOf<EAppError>([] { OPFService->SaveBO(SysOptions.get()); });
    // Only the beginning is compared here, so the message may go on with details.
    EXPECT_TRUE(settingsRefused.startsWith(QStringLiteral("Kasutajal ei ole õigust antud operatsiooni teostada!")))
        << qPrintable(settingsRefused);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(Name || '=' || ParVal) FROM SYS_ParamSys")), settingsBefore);
    Ref<ISystemUser> teine = OPFService->CreateNew<ISystemUser>();
    teine->SetUserName(QStringLiteral("TEINE5"));
    teine->SetPassWord(QStringLiteral("Teine5"));
    teine->SetEesnimi(QStringLiteral("Teine"));
    teine->SetPerenimi(QStringLiteral("Sisestaja"));
    teine->SetRoll(OPFService->Get<ISystemRole>(5));
    teine->SetLPKAllyksused(lpkAll);
    teine->SetLPKOsakonnad(lpkAll);
    // The server refuses the role grant; nothing of the user is left.
    EXPECT_FALSE(wextest::messageOf<EAppError>([&] { teine->Save(); }).isEmpty());
    // Both places are checked, because a save undone only in part could leave a row without a
    // login or a login without a row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_WEX_Users WHERE UserName = 'TEINE5'")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = 'TEINE5'")), QStringLiteral("0"));

    // Deleted by SYSDBA, the user can no longer log in.
    ASSERT_TRUE(login(QStringLiteral("SYSDBA"), m_file.password));
    OPFService->Get<ISystemUser>(userId.toLongLong())->Delete();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_WEX_Users WHERE UserName = '%1'").arg(Login)), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = '%1'").arg(Login)), QStringLiteral("0"));
    // Cleared so that the count below covers the refused login alone.
    boxes.texts.clear();
    int exitCode = 0;
    EXPECT_FALSE(login(Login, Password, &exitCode));
    // The code is read inside the process and is therefore whole; a shell would see 173.
    EXPECT_EQ(exitCode, 2989);
    EXPECT_EQ(boxes.texts.size(), 1);
}

// What the user reads when the server refuses, through the program's own login and saves on real logins: a
// wrong password, a viewer's write, a planner's change of a shared filter (the database procedure's own
// message), a viewer giving a role. Each text is the Estonian one, without the engine's words.
struct RefusalCase {
    const char* name;
    const char* login;
    const char* password;  // none: the login's own
    // Left empty when the login itself is to be refused; otherwise it runs after a successful
    // login and must throw.
    std::function<void()> act;
    // UTF-8, and compared in full, line breaks included.
    const char* shown;
};

// GoogleTest finds this by the argument's type and prints the case's name in its reports;
// otherwise it would print the bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Used both where the logins are created and where the test logs in, so the two cannot drift
// apart.
const QString OwnPassword = QStringLiteral("Oma-Parool8");

// The lambdas are only stored here. They use OPFService when the test calls them, after the login.
const RefusalCase refusalCases[] = {
    {"a wrong password", "VAATLEJA8", "vale-parool", {},
     "Andmebaasi sisenemine ebaõnnestus.\n\nPalun kontrolli kasutajanime ja parooli.\nNB! Suur- ja väiketähed on "
     "olulised, kontrolli ega [CapsLock] pole vales olekus!\n\nServer ei tunne seda kasutajanime ja parooli!"},
    {"the viewer writes a register", "VAATLEJA8", nullptr,
     [] {
         Ref<IBOAmet> amet = OPFService->CreateNew<IBOAmet>();
         amet->SetName(QStringLiteral("Vaatleja amet"));
         amet->Save();
     },
     "Kasutajal ei ole õigust antud operatsiooni teostada!"},
    {"a planner changes a shared filter", "PLANEERIJA8", nullptr,
     [] {
         Ref<IBOFilter> filter = OPFService->CreateNew<IBOFilter>();
         filter->SetName(QStringLiteral("Kõigi filter"));
         // Zero in place of a user's ID makes the filter a shared one, which a planner may not
         // save.
         filter->SetKasutajaID(0);
         filter->Save();
     },
     "Ühiseid filtreid saab muuta ainult administraator!"},
    {"the viewer gives a role", "VAATLEJA8", nullptr,
     [] {
         // The user is looked up by name because its ID came from a generator and is not known
         // here.
         Ref<TBaseBOList> users = makeRef<TBaseBOList>(ISystemUser::iid(), false);
         users->Load(users->GetFilterBuilder()->EqualStrings(QStringLiteral("[UserName]"), QStringLiteral("ROLLITU8"), false),
                     QString());
         ASSERT_EQ(users->GetCount(), 1);
         const Ref<ISystemUser> user = users->itemAs<ISystemUser>(0);
         // As the user editor writes it: every field, the role the administrator's.
         user->SetEesnimi(QStringLiteral("Rollita"));
         user->SetRoll(OPFService->Get<ISystemRole>(1).get());
         user->Save();
     },
     "Rolli ei saa anda: kasutaja VAATLEJA8 ei kuulu rolli WEX_ADMIN!"},
};

// Adds two real logins and one user without a login to the base fixture's database, which is built
// anew for each case.
class ServerRefusal : public SysUserServer, public ::testing::WithParamInterface<RefusalCase> {
protected:
    void SetUp() override
    {
        SysUserServer::SetUp();
        // The skip in the base SetUp returns only from there. Without this check the code below
        // would use a connection that was never attached.
        if (IsSkipped())
            return;
        // Each drop has its own try, so a missing first login does not keep the second from being
        // dropped. ROLLITU8 is not listed, as it never gets a login on the server.
        const auto dropLogins = [this] {
            for (const char* login : {"VAATLEJA8", "PLANEERIJA8"}) {
                try {
                    fb::dropUser(m_admin, QString::fromLatin1(login));
                } catch (const fb::Error&) {
                }
            }
        };
        dropLogins();
        // A null role means a row in the program's user table and nothing on the server; ROLLITU8
        // is only there to be given a role.
        const struct {
            const char* login;
            const char* role;
        } logins[] = {{"VAATLEJA8", "WEX_VAATLEJA"}, {"PLANEERIJA8", "WEX_PLANEERIJA"}, {"ROLLITU8", nullptr}};
        for (const auto& l : logins) {
            const QString login = QString::fromLatin1(l.login);
            if (l.role) {
                wextest::exec(m_admin, QStringLiteral("CREATE USER %1 PASSWORD '%2'").arg(login, OwnPassword));
                wextest::exec(m_admin, QStringLiteral("GRANT %1 TO USER %2").arg(QString::fromLatin1(l.role), login));
            }
            // A single arg() fills every %1, so the login name also becomes the last name.
            wextest::exec(m_admin, QStringLiteral("INSERT INTO SYS_WEX_Users (UID, UserName, FirstName, LastName, AYksLPK, "
                                                  "OsakLPK) VALUES (GEN_ID(GEN_SYS_WEX_Users, 1), '%1', 'Test', '%1', 3, 3)")
                                       .arg(login));
        }
        // Kept for TearDown once all logins exist. It stays empty in a skipped run, which then has
        // nothing to drop.
        m_dropLogins = dropLogins;
    }
    void TearDown() override
    {
        // The same order as in the base class: first the program's connection, then the logins
        // through m_admin, and last the base TearDown, which drops the database m_admin is
        // attached to.
        ReleaseLogin();
        if (m_dropLogins)
            m_dropLogins();
        SysUserServer::TearDown();
    }

    std::function<void()> m_dropLogins;
};

// The text reaches the user in two ways, and the case decides which is read: a refused login shows
// a message box, while a refused save throws an EAppError.
TEST_P(ServerRefusal, IsToldInEstonianWithoutTheEnginesWords)
{
    const RefusalCase& c = GetParam();
    wextest::MsgRecorder boxes;
    const bool in = login(QString::fromLatin1(c.login), c.password ? QString::fromUtf8(c.password) : OwnPassword);
    QString shown;
    if (!c.act) {
        EXPECT_FALSE(in);
        // Exactly one box: a second one, for example with the engine's own error, would fail the
        // case.
        ASSERT_EQ(boxes.texts.size(), 1);
        shown = boxes.texts.front();
    } else {
        ASSERT_TRUE(in) << qPrintable(boxes.texts.join(u'\n'));
        shown = wextest::messageOf<EAppError>(c.act);
    }
    // Full equality is what proves that none of the engine's words were added before or after the
    // text.
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(OnTheServer, ServerRefusal, ::testing::ValuesIn(refusalCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& p) {
                             // Test names may hold only letters, digits and underscores, so "a
                             // wrong password" becomes "a_wrong_password". Case names must
                             // therefore be unique and use plain letters, digits and spaces.
                             return QString::fromLatin1(p.param.name).replace(u' ', u'_').toStdString();
                         });

}  // namespace
