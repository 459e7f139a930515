/*
 * Exercises the data manager's backup, upgrade and information calls on a live Firebird database.
 * The fixture's cases start with two attachments, the program's own from connection() and the
 * suite's from db(), and much rests on that pair: an upgrade refuses to run while both exist.
 * Cases that upgrade therefore hold an Alone object, which detaches db() and reconnects it when
 * the scope ends. A successful upgrade also drops the program's own attachment, so later steps
 * must log in or reconnect first. The server script tests call static functions and use no
 * fixture.
 */
#include "store/WEXDataManager.h"

#include "opf/OPFBaseFBMngr.h"
#include "opf/OPFGlobal.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "support/TestDatabase.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// GoogleTest finds a printer by argument-dependent lookup, so this one stands in the global
// namespace, where Qt declares the list type. Inside the unnamed namespace below it would not be
// found.
static void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace {

// The 0x20 matches the GUID ending in 000000000020 that the refresh command of the upgrade script
// spells out. The two must be changed together.
const QUuid AnalGruppType = boTypeGuid(false, 0x20);

// What a restore must give back: every table's rows counted, every generator's value, the procedures and
// triggers by name, and the full content of two tables.
QStringList snapshot(fb::Database& database)
{
    // Every query is ordered, so two databases with equal content give equal lists and a mismatch
    // points at the table, generator or row that differs.
    QStringList s;
    // Views also stand in RDB$RELATIONS; the test on RDB$VIEW_BLR leaves them out, so that just
    // tables are counted.
    for (const QString& table : wextest::rows(database, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE "
                                                                       "RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1")))
        s << table + u'=' + wextest::scalar(database, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table));
    // GEN_ID with a step of 0 reads the generator without moving it, so taking a snapshot does not
    // change what the next one sees.
    for (const QString& gen : wextest::rows(database, QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE "
                                                                     "RDB$SYSTEM_FLAG = 0 ORDER BY 1")))
        s << gen + u'=' + wextest::scalar(database, QStringLiteral("SELECT GEN_ID(\"%1\", 0) FROM RDB$DATABASE").arg(gen));
    s << wextest::rows(database, QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"));
    // The inactive flag is read along with the name, so a trigger restored in the wrong state
    // shows up as a difference too.
    s << wextest::rows(database, QStringLiteral("SELECT RDB$TRIGGER_NAME, RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE "
                                                "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    s << wextest::rows(database, QStringLiteral("SELECT UID, Nimi, ExtID FROM TAB_Amet ORDER BY UID"));
    s << wextest::rows(database, QStringLiteral("SELECT Name, ParVal FROM SYS_ParamSys ORDER BY Name"));
    return s;
}

class DataManagerTest : public wextest::WexDbTest {
protected:
    // An upgrade leaves the program disconnected; every case starts connected, with the suite's second
    // attachment in place.
    void SetUp() override
    {
        connection().reconnect();
        db().reconnect();
    }

    static fb::Database& connection()
    {
        // This is the database object the manager itself works on, so reconnect() and isAttached()
        // here act on the program's attachment and not on that of db().
        return supports<IFireBirdDBConnection>(dataManager().GetDBConnection())->GetDataBase();
    }

    // Only the program's own attachment while it lives.
    class Alone {
    public:
        // While the object lives, queries must go through connection(), as db() has no attachment.
        // The destructor brings it back also when the upgrade throws or an ASSERT leaves the test
        // early.
        Alone() { db().detach(); }
        ~Alone() { db().reconnect(); }
    };

    static QStringList upgrade(const QString& script)
    {
        // The texts are returned after the upgrade has ended. When it throws, nothing is returned
        // and the caller's list keeps what it had.
        QStringList progress;
        dataManager().UpgradeDatabase(script, [&progress](const QString& text) { progress << text; });
        return progress;
    }

    static void dropLogInOutUser()
    {
        // Unquoted names are stored in upper case, hence the spelling in the lookup. The check
        // comes first because dropping a missing procedure is an error.
        if (scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'LOGINOUTUSER'")) == "1")
            exec(QStringLiteral("DROP PROCEDURE LogInOutUser"));
    }

    static bool tableExists(const QString& name)
    {
        // The name is compared as stored, so a table created without quotes must be given in upper
        // case, such as T_REFUSED.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'").arg(name)) == "1";
    }

    // Runs a command through the program's free-SQL object; gives its first value.
    static QVariant runCommand(const QString& sql)
    {
        // The object comes from OPFService and so works on the program's connection. That matters
        // for commands whose result depends on the attachment, such as CURRENT_CONNECTION.
        Ref<IBOExecuteSQL> cmd = OPFService->CreateNew<IBOExecuteSQL>();
        cmd->SetCommand(sql);
        cmd->Execute();
        return cmd->GetValue();
    }
};

// --- backup

TEST_F(DataManagerTest, BackupRestoresWithGbakToAnEqualDatabase)
{
    // The row moves the generator as well as filling the table, and its letters go beyond ASCII,
    // so a lost generator value or a wrong character set would show in the restored copy.
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi, ExtID) VALUES (GEN_ID(GEN_TAB_Amet, 1), "
                        "'Õmbleja äöü ŠŽ €', 'X-1')"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString backup = dir.filePath(QStringLiteral("wex.fbk"));
    const QString restored = dir.filePath(QStringLiteral("restored.fdb"));

    // One file name a line; blank lines around it are no files.
    dataManager().BackupDatabase(QStringLiteral("\n") + backup + QStringLiteral("\r\n\n"));
    // The name was followed by a carriage return and a line feed. Had the carriage return stayed
    // in the name, the file would not exist under this path.
    ASSERT_TRUE(QFileInfo::exists(backup));

    QProcess gbak;
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), backup, restored});
    ASSERT_TRUE(gbak.waitForFinished(300000));
    // The exit code means something only after a normal exit, so the status is checked first.
    ASSERT_EQ(gbak.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString() << gbak.readAllStandardOutput().toStdString();

    fb::Database copy;
    fb::ConnectParams params;
    params.database = restored;
    copy.attach(params);
    EXPECT_EQ(snapshot(copy), snapshot(db()));
    // Compared with a literal as well: if the text were already damaged in the source, both
    // snapshots would carry the same damage and still agree.
    EXPECT_EQ(wextest::rows(copy, QStringLiteral("SELECT Nimi, ExtID FROM TAB_Amet WHERE ExtID = 'X-1'")),
              QStringList{QStringLiteral("Õmbleja äöü ŠŽ €|X-1")});
    copy.detach();
}

TEST_F(DataManagerTest, BackupWithoutAFileNameFailsWithItsMessage)
{
    try {
        // A line holding just a space counts as empty too, so this list names no file at all.
        dataManager().BackupDatabase(QStringLiteral(" \n\n"));
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Varukoopia faili nimi on määramata!"));
    }
}

// --- upgrade

TEST_F(DataManagerTest, UpgradeWithTwoAttachmentsRefusesAndRunsNothing)
{
    QStringList progress;
    try {
        dataManager().UpgradeDatabase(QStringLiteral("/* Samm */\nCREATE TABLE T_REFUSED (X INTEGER);\nCOMMIT WORK;\n"),
                                      [&progress](const QString& text) { progress << text; });
        FAIL() << "no error";
    } catch (const EBOError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Andmebaasi uuendamiseks peab omama eksklusiivset ligipääsu!\r\nHetkel on "
                                              "andmebaasis 2 kasutajat. Palun sulge kõik programmid mis andmebaasi "
                                              "kasutavad ja proovi uuesti."));
    }
    // Not even the opening progress text was sent, so the attachment count is checked before
    // anything is reported or run.
    EXPECT_TRUE(progress.isEmpty()) << progress.join(u'|').toStdString();
    EXPECT_FALSE(tableExists(QStringLiteral("T_REFUSED")));
    // The program stays connected after the refusal.
    EXPECT_TRUE(connection().isAttached());
    EXPECT_EQ(dataManager().GetDatabaseProp(dpkAttachmentCount), QStringLiteral("2"));
}

TEST_F(DataManagerTest, UpgradeScriptCommentsReachProgressAndCommandsDoNot)
{
    exec(QStringLiteral("INSERT INTO TAB_AnalGrupp (UID, Nimi) VALUES (900001, 'Vana nimi')"));
    Ref<IBOBase> grupp = dataManager().GetBO(AnalGruppType, 900001);
    ASSERT_EQ(grupp->AsString(QStringLiteral("Name")), QStringLiteral("Vana nimi"));
    // The object must hold its row at this point; otherwise finding it at boID after the upgrade
    // would prove nothing.
    ASSERT_EQ(grupp->GetState(), boData);

    QStringList progress;
    {
        Alone alone;
        // Both comment styles are covered, and four comments that start with cmd: a refresh of a
        // known type, an unknown command, a refresh of a type that is not in use and one without a
        // GUID. The last three must not stop the script.
        progress = upgrade(QStringLiteral(
            "/* Esimene samm */\n"
            "CREATE TABLE T_UPGRADED (X INTEGER);\n"
            "COMMIT WORK;\n"
            "-- Teine samm\n"
            "UPDATE TAB_AnalGrupp SET Nimi = 'Uus nimi' WHERE UID = 900001;\n"
            "/* cmd:refresh{21DBC50A-E118-4FC5-BEA1-000000000020} */\n"
            "/* cmd:kustuta kõik */\n"
            "/* cmd:refresh{21DBC50A-E118-4FC5-BEA1-000000000031} */\n"
            "/* cmd:refreshpole-guid */\n"
            "COMMIT WORK;\n"));
    }
    // Of the five texts two come from the script's comments; the others are the upgrade's own, at
    // its start, before the server procedures and at its end. No cmd: text is among them.
    EXPECT_EQ(progress, (QStringList{QStringLiteral("Alustan andmebaasi uuendamist..."), QStringLiteral("Esimene samm"),
                                     QStringLiteral("Teine samm"), QStringLiteral("Serveri protseduuride uuendamine..."),
                                     QStringLiteral("Uuendus edukalt lõpetatud!")}));
    // The refreshed group reads its row again; the program is disconnected until it logs in again.
    EXPECT_EQ(grupp->GetState(), boID);
    EXPECT_FALSE(connection().isAttached());
    ASSERT_TRUE(dataManager().Login(QStringLiteral("SYSDBA"), QString(), QString()));
    EXPECT_EQ(grupp->AsString(QStringLiteral("Name")), QStringLiteral("Uus nimi"));
    EXPECT_TRUE(tableExists(QStringLiteral("T_UPGRADED")));
}

TEST_F(DataManagerTest, UpgradeWithoutProgressRunsSilently)
{
    Alone alone;
    // The callback is an empty std::function, and calling one throws, so the upgrade has to test
    // it before each report. The script also ends without COMMIT WORK, and its table must still be
    // there afterwards.
    dataManager().UpgradeDatabase(QStringLiteral("/* Vaikne samm */\nCREATE TABLE T_SILENT (X INTEGER);\n"), {});
    connection().reconnect();
    EXPECT_EQ(wextest::scalar(connection(), QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T_SILENT'")), "1");
}

TEST_F(DataManagerTest, FailingUpgradeScriptRollsBackAndStopsTheUpgrade)
{
    // With the procedure gone beforehand, finding it after the failure would mean that the server
    // script had run.
    dropLogInOutUser();
    QStringList progress;
    {
        Alone alone;
        // No COMMIT WORK stands between the two statements, so the failing insert into a missing
        // table must take the new table away with it.
        EXPECT_THROW(progress = upgrade(QStringLiteral("CREATE TABLE T_FAILED (X INTEGER);\n"
                                                       "INSERT INTO TABEL_PUUDUB (X) VALUES (1);\n")),
                     fb::Error);
    }
    EXPECT_FALSE(tableExists(QStringLiteral("T_FAILED")));
    // The server script did not run and the program was not disconnected.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'LOGINOUTUSER'")), "0");
    EXPECT_TRUE(connection().isAttached());
}

TEST_F(DataManagerTest, UpgradeRecreatesLogInOutUserAndStripsStoredSources)
{
    dropLogInOutUser();
    // Gives the stripping a trigger that surely has source text, so the count of zero below is not
    // met by chance.
    exec(QStringLiteral("CREATE TRIGGER T_ALLIKAGA FOR TAB_Amet ACTIVE BEFORE INSERT POSITION 50 AS BEGIN END"));
    {
        Alone alone;
        // The second upgrade follows with no login between, so it starts from the disconnected
        // state the first one leaves.
        upgrade(QStringLiteral("UPDATE SYS_ParamSys SET ParVal = 'T' WHERE Name = 'Logi_LogInOut';\n"));
        // Again, with every source gone already.
        upgrade(QStringLiteral("/* Teine kord */\n"));
    }
    // Firebird 3 takes the source-stripping updates: nothing of the user procedures' and triggers' text is left.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$SYSTEM_FLAG = 0 "
                                    "AND RDB$PROCEDURE_SOURCE IS NOT NULL")), "0");
    // The system flag can be null, and a plain comparison with 0 would skip such a trigger and
    // miss its source.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                    "AND RDB$TRIGGER_SOURCE IS NOT NULL")), "0");
    // Triggers without source still switch, as the settings do with the schedule log.
    exec(QStringLiteral("ALTER TRIGGER Gr_LogChange ACTIVE"));
    exec(QStringLiteral("ALTER TRIGGER Gr_LogChange INACTIVE"));

    ASSERT_TRUE(dataManager().Login(QStringLiteral("SYSDBA"), QString(), QString()));
    // Read over the same attachment that runs the procedure next, since the logged row must carry
    // this very number. With connection 57 the expected row is 1|57|1.
    const qint64 conId = runCommand(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong();
    EXPECT_FALSE(runCommand(QStringLiteral("EXECUTE PROCEDURE LogInOutUser(1)")).isValid());
    EXPECT_EQ(rows(QStringLiteral("SELECT UserID, ConID, Tegevus FROM SYS_Logi_Loginout")),
              QStringList{QStringLiteral("1|%1|1").arg(conId)});
}

// The program's free commands (a save's check of the open month among them) are kept prepared like the
// mapper's own texts; a command still goes as written, a colon in it and all.
TEST_F(DataManagerTest, AFreeCommandRunAgainIsNotPreparedAgain)
{
    const fb::StatementCache& cache = connection().statements();
    // The text must not have been run on this connection before, or the first run would find it
    // prepared and the count would not rise. Its colon would be taken for a parameter if the
    // command were parsed for names.
    const QString kask = QStringLiteral("SELECT 'kell 10:30' FROM RDB$DATABASE");
    const int prepared = cache.prepareCount();
    EXPECT_EQ(runCommand(kask).toString(), QStringLiteral("kell 10:30"));
    EXPECT_EQ(runCommand(kask).toString(), QStringLiteral("kell 10:30"));
    // Two runs raise the count by one: the first prepares the statement and the second takes it
    // from the cache.
    EXPECT_EQ(cache.prepareCount(), prepared + 1);
}

struct OdsCase {
    int major;
    int minor;
    const char* script;
};

class ServerScriptChoice : public ::testing::TestWithParam<OdsCase> {};

TEST_P(ServerScriptChoice, FollowsTheOnDiskStructure)
{
    EXPECT_EQ(TWEXDataManager::serverScriptName(GetParam().major, GetParam().minor), QLatin1String(GetParam().script));
}

// The choice turns between 11.0 and 11.1. The pair 10.1 shows that a minor of 1 is not enough by
// itself, and 12.0 and 13.0 that a minor of 0 does not lead back to the older script.
INSTANTIATE_TEST_SUITE_P(Ods, ServerScriptChoice,
                         ::testing::Values(OdsCase{10, 1, "UCS_LT_11_1"}, OdsCase{11, 0, "UCS_LT_11_1"},
                                           OdsCase{11, 1, "UCS_GT_11_0"}, OdsCase{11, 2, "UCS_GT_11_0"},
                                           OdsCase{12, 0, "UCS_GT_11_0"}, OdsCase{13, 0, "UCS_GT_11_0"}));

TEST(ServerScripts, InflateToTheProcedureScripts)
{
    const QString newer = TWEXDataManager::serverScript(QStringLiteral("UCS_GT_11_0"));
    const QString older = TWEXDataManager::serverScript(QStringLiteral("UCS_LT_11_1"));
    for (const QString& script : {newer, older}) {
        EXPECT_TRUE(script.contains(QStringLiteral("CREATE OR ALTER PROCEDURE LogInOutUser (LogAction INTEGER)")));
        EXPECT_TRUE(script.contains(QStringLiteral("GRANT EXECUTE ON PROCEDURE LogInOutUser TO PUBLIC;")));
    }
    // Names are compared trimmed only where the engine has TRIM.
    EXPECT_TRUE(newer.contains(QStringLiteral("UPPER(TRIM(CURRENT_USER))")));
    EXPECT_FALSE(older.contains(QStringLiteral("TRIM(")));
    // An unknown name must fail loudly; an empty script would let an upgrade pass without its
    // procedures.
    EXPECT_THROW(TWEXDataManager::serverScript(QStringLiteral("UCS_PUUDUB")), EBOError);
}

// --- information

TEST_F(DataManagerTest, DatabaseInfoGivesEightLines)
{
    // The entry put in beforehand must survive, as the call appends to the list: one old line and
    // eight new ones make the nine expected.
    QStringList lines{QStringLiteral("enne")};
    dataManager().GetDatabaseInfo(lines);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("enne"));
    // The path is resolved to its canonical form before comparing, so a link in the test folder's
    // path does not cause a mismatch. It is escaped in the pattern because its dots would
    // otherwise match any character.
    const QString file = QFileInfo(database().path()).canonicalFilePath();
    const QString patterns[] = {
        QStringLiteral("^FBVer: .*3\\.0.*$"),
        QStringLiteral("^DBI: .+ \\(\\d+\\.\\d+\\)$"),
        QStringLiteral("^DB : .+@") + QRegularExpression::escape(file) + u'$',
        QStringLiteral("^ODS: 12\\.0$"),
        QStringLiteral("^OI: \\d+$"),
        QStringLiteral("^OA: \\d+$"),
        QStringLiteral("^NT: \\d+$"),
        QStringLiteral("^CC: 2$"),
    };
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(QRegularExpression(patterns[i]).match(lines[i + 1]).hasMatch()) << lines[i + 1].toStdString();
    // The first four characters are the label, so "OI: 123" gives 123. The three numbers must not
    // decrease from one line to the next.
    const qint64 oi = lines[5].mid(4).toLongLong(), oa = lines[6].mid(4).toLongLong(), nt = lines[7].mid(4).toLongLong();
    EXPECT_LE(oi, oa);
    EXPECT_LE(oa, nt);
}

TEST_F(DataManagerTest, DatabasePropertiesWithOnlyThisProgramAttached)
{
    Alone alone;
    EXPECT_EQ(dataManager().GetDatabaseProp(dpkAttachmentCount), QStringLiteral("1"));
    EXPECT_EQ(dataManager().GetDatabaseProp(dpkFileName), QFileInfo(database().path()).canonicalFilePath());
    EXPECT_FALSE(dataManager().GetDatabaseProp(dpkServer).isEmpty());
    // A kind the manager has no answer for gives an empty text instead of an error.
    EXPECT_EQ(dataManager().GetDatabaseProp(static_cast<TDBPropKind>(7)), QString());
}

TEST_F(DataManagerTest, ConnectedUsersListsEveryAttachment)
{
    QStringList names{QStringLiteral("enne")};
    // The result counts the attachments, not the list, which holds three entries by then. One user
    // attached twice is listed twice.
    EXPECT_EQ(dataManager().GetConnectedUsers(names), 2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("enne"), QStringLiteral("SYSDBA"), QStringLiteral("SYSDBA")}));
}

TEST_F(DataManagerTest, RefreshCommandsNamingNoTypeOfTheProgramAreIgnoredAlike)
{
    exec(QStringLiteral("INSERT INTO TAB_AnalGrupp (UID, Nimi) VALUES (900002, 'Puutumata')"));
    Ref<IBOBase> grupp = dataManager().GetBO(AnalGruppType, 900002);
    ASSERT_EQ(grupp->AsString(QStringLiteral("Name")), QStringLiteral("Puutumata"));

    QStringList progress;
    {
        Alone alone;
        progress = upgrade(QStringLiteral(
            "/* cmd:refresh{21DBC50A-E118-4FC5-BEA1-000000000031} */\n"  // a free slot of the program's family
            "/* cmd:refresh{21DBC50A-E118-4FC5-BEA1-200000000001} */\n"  // another family
            "/* cmd:refresh{6F9619FF-8B86-D011-B42D-000000000020} */\n"  // no type of the program, though its
                                                                         // family and number bytes name one
            "/* Edasi */\n"
            "CREATE TABLE T_AFTER_REFRESH (X INTEGER);\n"
            "COMMIT WORK;\n"));
    }
    EXPECT_TRUE(progress.contains(QStringLiteral("Edasi"))) << progress.join(u'|').toStdString();
    EXPECT_TRUE(progress.contains(QStringLiteral("Uuendus edukalt lõpetatud!")));
    EXPECT_TRUE(tableExists(QStringLiteral("T_AFTER_REFRESH")));
    // The group still holds its row, so none of the three commands was taken for its type. The
    // true GUID, in the earlier upgrade case, sets it back to boID.
    EXPECT_EQ(grupp->GetState(), boData);
}

}  // namespace
