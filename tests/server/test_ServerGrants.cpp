// What each role may write on a real server, tried with a login of that role as a database tool would: what
// the program lets the role do succeeds, the rest is refused by the database (no privilege, or the trigger
// that keeps a session to its own user's preferences, report settings and filters).

#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "opf/fb/FbUsers.h"
#include "store/DBCreate.h"
#include "support/TestDatabase.h"

#include <QDateTime>

#include <ibase.h>

#include <gtest/gtest.h>

using namespace fb;
using wextest::exec;

namespace {

// qgetenv gives an empty array for an unset variable, so unset and empty look the same here: both
// mean "no server" to SetUpTestSuite.
QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// The values index Logins, so both must keep the same order. RolleKokku comes last and is the
// number of roles, not a role.
enum Roll { Admin, Planeerija, Arvestaja, Sisestaja, Vaatleja, RolleKokku };

struct RoleLogin {
    const char* role;
    const char* login;
    // The numbers start at 101 so that no login is user 1, whose rows the cases about another
    // user's data aim at.
    int userId;  // the login's row in SYS_WEX_Users
};

// Entry n belongs to the Roll with value n: Sisestaja is 3 and finds G_SISESTAJA with user ID 104.
// A missing entry would still compile and leave null pointers.
constexpr RoleLogin Logins[RolleKokku] = {{"WEX_ADMIN", "G_ADMIN", 101},
                                          {"WEX_PLANEERIJA", "G_PLANEERIJA", 102},
                                          {"WEX_ARVESTAJA", "G_ARVESTAJA", 103},
                                          {"WEX_SISESTAJA", "G_SISESTAJA", 104},
                                          {"WEX_VAATLEJA", "G_VAATLEJA", 105}};

// How the database refuses a statement: no privilege, or the own-rows trigger's exception.
enum class Refusal { NoPrivilege, NotOwnRow };

struct GrantCase {
    const char* name;
    const char* sql;  // ":Me" stands for the login's user ID
    // A role that is not listed must be refused; the test knows no third outcome.
    std::vector<Roll> allowed;
    // Read only when the statement throws, so it has no effect in a case that succeeds for
    // everybody.
    Refusal refusal = Refusal::NoPrivilege;
};

// These lists stand before Cases because Cases copies them during its own initialisation, which
// runs in the order of definition within a file.
const std::vector<Roll> Everybody = {Admin, Planeerija, Arvestaja, Sisestaja, Vaatleja};
const std::vector<Roll> Writers = {Admin, Planeerija, Arvestaja, Sisestaja};
const std::vector<Roll> AdminOnly = {Admin};

// Firebird checks privileges for the statement as a whole, so a NoPrivilege case needs no matching
// row and UID = 0 will do. The own-rows trigger fires per row, so an UPDATE or DELETE expected to
// end in NotOwnRow needs a row that SetUpTestSuite has stored.
const GrantCase Cases[] = {
    {"ReadARegister", "SELECT COUNT(*) FROM TAB_Amet", Everybody},
    {"ReadAMonth", "SELECT Lukus FROM GET_KuuCalcParams(2020, 1)", Everybody},
    {"ChangeARegister", "UPDATE TAB_Amet SET Nimi = 'Muudetud' WHERE UID = 1", Writers},
    {"ChangeAShift", "UPDATE TAB_Vahetus SET Nimi = Nimi WHERE UID = 1", Writers},
    {"ChangeASchedule", "DELETE FROM TAB_Graafik WHERE UID = 0", Writers},
    {"OpenALockedMonth", "UPDATE TAB_KuuCalcParams SET Lukus = 'F' WHERE Aasta = 2020", AdminOnly},
    {"OpenAMonthThroughTheProcedure", "EXECUTE PROCEDURE SET_KuuLukusOlek(2020, 1, 'F')", AdminOnly},
    {"LockOldMonthsAtLogin", "EXECUTE PROCEDURE LukustaVanaKuu", Everybody},
    {"ChangeAHolidayRule", "UPDATE TAB_PyhaCalcAlgo SET FncName = 'LogInOutUser' WHERE UID = 0", AdminOnly},
    {"RemoveAHoliday", "DELETE FROM TAB_Pyhad WHERE UID = 0", AdminOnly},
    {"ChangeASetting", "UPDATE SYS_ParamSys SET ParVal = '0' WHERE Name = 'AutoLockInt'", AdminOnly},
    {"ChangeAUser", "UPDATE SYS_WEX_Users SET FirstName = 'X' WHERE UID = 1", AdminOnly},
    {"ChangeAReportDefinition", "UPDATE TAB_REP_Aruanne SET Nimi = 'X' WHERE UID = 1", AdminOnly},
    {"ChangeAStandardImport", "DELETE FROM TAB_StdImport WHERE UID = 0", AdminOnly},
    {"ChangeAStandardImportsQuery", "UPDATE TAB_StdImport SET SQL = 'SELECT 1 FROM RDB$DATABASE' WHERE UID = 0", AdminOnly},
    // A run records its file in the definition it ran.
    {"RecordAStandardImportsFile", "UPDATE TAB_StdImport SET DataDir = '/srv/uksed/tana.txt' WHERE UID = 0", Writers},
    {"WriteOwnPreferences", "INSERT INTO SYS_ParamUsr (UID, UserID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamUsr, 1), :Me, "
                            "'TooajaFormaat', '1')", Everybody},
    {"WriteAnotherUsersPreferences", "UPDATE SYS_ParamUsr SET ParVal = '2' WHERE UserID = 1", AdminOnly, Refusal::NotOwnRow},
    {"WriteOwnReportSettings", "INSERT INTO TAB_REP_Usr_Params (UID, UserID, Report) VALUES (GEN_ID(GEN_TAB_REP_Usr_Params, "
                               "1), :Me, 1)", Everybody},
    {"WriteAnotherUsersReportSettings", "INSERT INTO TAB_REP_Usr_Params (UID, UserID, Report) VALUES "
                                        "(GEN_ID(GEN_TAB_REP_Usr_Params, 1), 1, 1)", AdminOnly, Refusal::NotOwnRow},
    {"SaveOwnFilter", "INSERT INTO TAB_Filter (UID, Nimi, Kasutaja) VALUES (GEN_ID(GEN_TAB_Filter, 1), 'Minu', :Me)", Everybody},
    {"DeleteAnotherUsersFilter", "DELETE FROM TAB_Filter WHERE Kasutaja = 1", AdminOnly, Refusal::NotOwnRow},
    {"RenameASharedFilter", "UPDATE TAB_Filter SET Nimi = 'Muudetud' WHERE Kasutaja IS NULL", AdminOnly, Refusal::NotOwnRow},
    {"SaveASharedFilter", "INSERT INTO TAB_Filter (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Filter, 1), 'Ühine')", AdminOnly,
     Refusal::NotOwnRow},
};

class ServerGrants : public ::testing::TestWithParam<Roll> {
public:
    // Runs once for the five roles, which share the database, the logins and the rows stored here.
    // Without a server it leaves s_admin null, and SetUp takes that as the sign to skip.
    static void SetUpTestSuite()
    {
        if (env("WEX_TEST_SERVER").isEmpty())
            return;
        s_file = new ConnectParams;
        // Firebird's remote form, server, colon, path: "host" and "/data" give
        // "host:/data/grants.fdb". The directory is one the server sees, not necessarily this
        // machine.
        s_file->database = env("WEX_TEST_SERVER") + u':' + env("WEX_TEST_SERVER_DATA") + QStringLiteral("/grants.fdb");
        s_file->user = QStringLiteral("SYSDBA");
        s_file->password = env("WEX_TEST_SYSDBA_PASSWORD");
        wexdb::createDatabase(*s_file);
        s_admin = new Database;
        s_admin->attach(*s_file);
        // The quote in the password makes createUser and the later logins cope with a character
        // that ends an SQL string. The clock adds up to five digits: 1700000012345 gives
        // Roll'12345.
        s_password = QStringLiteral("Roll'%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000);
        for (const RoleLogin& l : Logins) {
            const QString login = QString::fromLatin1(l.login);
            // Users belong to the Firebird server and not to grants.fdb, so a run that broke off
            // before its teardown leaves them behind and createUser would meet an existing name.
            // On a fresh server there is nobody to drop, and that error is ignored.
            try {
                dropUser(*s_admin, login);
            } catch (const Error&) {
            }
            createUser(*s_admin, {login, s_password, QString(), QString()});
            // The grant alone gives the login nothing yet: the role's privileges apply once the
            // role is named at attach, as the test does with p.role.
            grantRole(*s_admin, QString::fromLatin1(l.role), login);
            // Ties the login name to the ID that later replaces ":Me" in the statements.
            exec(*s_admin, QStringLiteral("INSERT INTO SYS_WEX_Users (UID, UserName) VALUES (%1, '%2')").arg(l.userId).arg(login));
        }
        // What the cases find: a register row, a locked month and old months to lock at login, a report, SYSDBA's
        // preference and filter, a shared filter.
        exec(*s_admin, QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (1, 'Kokk')"));
        exec(*s_admin, QStringLiteral("UPDATE SYS_ParamSys SET ParVal = '1' WHERE Name = 'AutoLockInt'"));
        // Locks the same month that the two cases for opening a month then try to set back to 'F'.
        exec(*s_admin, QStringLiteral("EXECUTE PROCEDURE SET_KuuLukusOlek(2020, 1, 'T')"));
        exec(*s_admin, QStringLiteral("INSERT INTO TAB_REP_Aruanne (UID, Nimi) VALUES (1, 'Tööajatabel')"));
        // Without this row the update of user 1's preferences would touch nothing, the trigger
        // would not fire, and roles that must be refused would succeed.
        exec(*s_admin, QStringLiteral("INSERT INTO SYS_ParamUsr (UID, UserID, Name, ParVal) VALUES (GEN_ID(GEN_SYS_ParamUsr, 1), 1, "
                                      "'TooajaFormaat', '1')"));
        exec(*s_admin, QStringLiteral("INSERT INTO TAB_Filter (UID, Nimi, Kasutaja) VALUES (GEN_ID(GEN_TAB_Filter, 1), 'SYSDBA oma', 1)"));
        // Leaves Kasutaja out, so it is NULL and the row is the one RenameASharedFilter finds.
        exec(*s_admin, QStringLiteral("INSERT INTO TAB_Filter (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Filter, 1), 'Kõigi oma')"));
    }

    static void TearDownTestSuite()
    {
        if (!s_admin)
            return;
        // The logins go first, while the attachment that drops them is still open; the database is
        // dropped after them.
        for (const RoleLogin& l : Logins)
            dropUser(*s_admin, QString::fromLatin1(l.login));
        s_admin->drop();
        delete s_admin;
        delete s_file;
        s_admin = nullptr;
        s_file = nullptr;
    }

protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, which would otherwise dereference
        // the null s_file.
        if (!s_admin)
            GTEST_SKIP() << "no test server (run through with-private-server.sh)";
    }

    static inline ConnectParams* s_file = nullptr;
    static inline Database* s_admin = nullptr;
    static inline QString s_password;
};

TEST_P(ServerGrants, TheRoleWritesWhatTheProgramLetsItAndNothingElse)
{
    const RoleLogin& l = Logins[GetParam()];
    // Works on a copy: the database stays the same, while user, password and role are replaced and
    // s_file keeps SYSDBA's login.
    ConnectParams p = *s_file;
    p.user = QString::fromLatin1(l.login);
    p.password = s_password;
    p.role = QString::fromLatin1(l.role);
    Database db;
    db.attach(p);
    for (const GrantCase& c : Cases) {
        const bool allowed = std::find(c.allowed.begin(), c.allowed.end(), GetParam()) != c.allowed.end();
        // For Sisestaja ":Me" becomes 104, so the "own" cases write rows of exactly the user who
        // is logged in.
        const QString sql = QString::fromUtf8(c.sql).replace(QStringLiteral(":Me"), QString::number(l.userId));
        // Each case alone, and nothing of it kept.
        Transaction tr(db);
        // Preparing and executing both stand inside the try, since a missing privilege can show at
        // the prepare and the trigger's exception at the execute. The transaction stands outside,
        // so it is still there to roll back after either.
        try {
            Statement st(tr, sql, Statement::Markers::Raw);
            st.execute();
            EXPECT_TRUE(allowed) << l.role << " could " << c.name;
        } catch (const Error& e) {
            EXPECT_FALSE(allowed) << l.role << " could not " << c.name << ": " << e.message().toStdString();
            // The kind of refusal is checked too: a misspelt table or a broken statement also
            // throws, and would otherwise pass for a proper refusal.
            if (c.refusal == Refusal::NoPrivilege)
                EXPECT_TRUE(e.hasCode(isc_no_priv)) << l.role << ", " << c.name << ": " << e.message().toStdString();
            else
                EXPECT_TRUE(e.hasCode(isc_except)) << l.role << ", " << c.name << ": " << e.message().toStdString();
        }
        // Admin may delete user 1's filter; were that kept, a later role's delete would find no
        // row and succeed without meeting the trigger. Values drawn with GEN_ID are not given
        // back, which only leaves gaps in the UIDs.
        tr.rollback();
    }
}

// The generator names each test after its database role, so a failure reads as ".../WEX_VAATLEJA".
// gtest accepts letters, digits and underscores there, which the role names keep to.
INSTANTIATE_TEST_SUITE_P(, ServerGrants, ::testing::Values(Admin, Planeerija, Arvestaja, Sisestaja, Vaatleja),
                         [](const auto& p) { return std::string(Logins[p.param].role); });

}  // namespace
