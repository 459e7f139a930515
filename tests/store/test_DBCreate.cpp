/*
 * Checks what database creation produces: tables, generators, indexes, seed rows, roles and
 * server-side rules. Most tests run on the database fixture and query Firebird's system tables or
 * the seeded tables through its helpers, while some change data and then read back the effect. The
 * name check test joins the schema map, the filter builder and the query plan, so the three have
 * to agree with the created structure. The last test works without the fixture and calls
 * createDatabase() on files of its own, to see how it refuses and how it fails.
 */
#include "support/TestDatabase.h"

#include "store/DBCreate.h"
#include "store/WEXSchemaMap.h"
#include "opf/BOBaseImp.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <ibase.h>

#include <gtest/gtest.h>

using namespace fb;
using wextest::DbTest;

namespace {

class NewDatabase : public DbTest {};

TEST_F(NewDatabase, EveryTableHasKeyChangeColumnAndGenerator)
{
    // Names are in upper case because Firebird stores unquoted identifiers that way, and the
    // comparison is case-sensitive.
    const QStringList expected = {
        "TAB_AMET", "TAB_VAHETUSELIIK", "TAB_TASULIIK", "TAB_TOOLIIK", "TAB_TOOTAJA", "TAB_ALLYKSUS", "TAB_OSAKOND",
        "TAB_LISATASU", "TAB_PROJEKT", "TAB_TOOTUNDIDEMEETOD", "TAB_TOOLEPING", "TAB_TEAM", "TAB_TEAMMEMBERS",
        "TAB_ANALKOOD", "TAB_ANALGRUPP", "TAB_ANALGRITEM", "TAB_TLTUNNUSELIIK", "TAB_TLTUNNUSED", "TAB_TLEXAY",
        "TAB_TOOTSOON", "TAB_TSOONIUKSED", "TAB_VAHETUS", "TAB_SISESTUSRUTIIN", "TAB_SISESTUSRUTIINITOO",
        "TAB_STDIMPORT", "TAB_TYYPGRAAFIK", "TAB_TYYPGRPAEV", "TAB_TYYPGRPAEVATOOD", "TAB_TYYPPAEV",
        "TAB_TYYPPAEVATOOD", "TAB_TYYPPTANAL", "TAB_TYYPPLTASUD", "TAB_GRAAFIK", "TAB_GRPAEVATOOD", "TAB_GRANALYYTIKA",
        "TAB_GRLISATASU", "TAB_PLAANGRAAFIK", "TAB_PLAANGRTOOD", "TAB_PLAANGRANAL", "TAB_ACTIONLOGI", "TAB_KUUAYPLAAN",
        "TAB_TLKUUNORMH", "TAB_TLKUUPLANEERING", "TAB_TSOONITEGEVUSMAP", "TAB_TSOONITEGEVUSANAL", "TAB_TSOONILOGBATCH", "TAB_TSOONILOG",
        "SYS_WEX_USERS", "SYS_ROLLID", "SYS_USRR_ALLYKSUS", "SYS_USRR_OSAKOND", "SYS_PARAMSYS", "SYS_PARAMUSR",
        "TAB_KUUCALCPARAMS", "TAB_PYHALIIK", "TAB_PYHACALCALGO", "TAB_PYHAD", "TAB_REP_KATEGOORIA", "TAB_REP_ARUANNE",
        "TAB_REP_ITEM", "TAB_REP_ROLES", "TAB_REP_USR_PARAMS", "TAB_FILTER", "SYS_LOGI_LOGINOUT"};
    // Views are listed in RDB$RELATIONS too, but they have a view BLR, so the NULL test leaves
    // only tables. COALESCE covers user objects whose system flag is NULL instead of 0.
    const QStringList tables = column(QStringLiteral(
        "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"));
    const QStringList generators = column(QStringLiteral(
        "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    // The check goes one way: each listed table must exist, but a table missing from the list goes
    // unnoticed, so a new one has to be added by hand. The generator name is derived from the
    // table, as in GEN_TAB_AMET for TAB_AMET.
    for (const QString& t : expected) {
        EXPECT_TRUE(tables.contains(t)) << t.toStdString();
        EXPECT_TRUE(generators.contains(QStringLiteral("GEN_") + t)) << t.toStdString();
        const QStringList cols = column(QStringLiteral(
            "SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1'").arg(t));
        EXPECT_TRUE(cols.contains(QStringLiteral("UID")) && cols.contains(QStringLiteral("CHANGED"))) << t.toStdString();
    }
    // The name/value tables hold exactly their four or five columns: the settings mapper relies on it.
    EXPECT_EQ(column(QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                    "'SYS_PARAMSYS' ORDER BY RDB$FIELD_NAME")),
              (QStringList{"CHANGED", "NAME", "PARVAL", "UID"}));
}

// The name check of every register reads an index, so that a save costs the same in a table of ten rows
// and of ten thousand: the plan of the check's own text (the filter builder's comparison) names one.
TEST_F(NewDatabase, EveryRegisterNameCheckReadsAnIndex)
{
    const Ref<TOPFFireBirdFilterBuilder> filters = makeRef<TOPFFireBirdFilterBuilder>();
    int checked = 0;
    for (const SchemaEntry& e : wexSchemaMap()) {
        // Entries without a bound class, or whose class is no register, are skipped.
        const BOClassInfo* cls = classBinding(e);
        if (!cls || !cls->inheritsFrom(TBORegister::staticClass()))
            continue;
        QString nameColumn;
        // The map is a comma-separated list of column=property pairs, so an item "Nimi=Name" gives
        // the column "Nimi". With the equals sign in the pattern, a property that merely ends in
        // "Name", such as "UserName", does not match.
        for (const QString& item : QString::fromLatin1(e.columnMap).split(u','))
            if (item.endsWith(QStringLiteral("=Name")))
                nameColumn = item.section(u'=', 0, 0);
        if (nameColumn.isEmpty())
            continue;  // a name the mapper binds by hand is no register name (the holiday rule's procedure)
        // The builder writes its comparison around a placeholder, which is then replaced by the
        // real column. The plan is thus taken for the builder's own text, and an index that no
        // longer fits that expression shows up here.
        const QString filter = filters->EqualNames(QStringLiteral("[Name]"), QStringLiteral("Õun"))
                                   .replace(QStringLiteral("[Name]"), nameColumn);
        Transaction tr(db(), Transaction::Kind::Read);
        // The statement is never executed here: the plan is settled when it is prepared, so it can
        // be read even for an empty table.
        Statement st(tr, QStringLiteral("SELECT UID FROM %1 WHERE %2").arg(QLatin1String(e.table), filter));
        // A full scan appears in the plan as NATURAL. The prefix IX_ also rules out the indexes
        // that Firebird names itself for constraints, which begin with RDB$.
        EXPECT_TRUE(st.plan().contains(QStringLiteral(" INDEX (IX_"))) << e.className << ": " << st.plan().toStdString();
        // A longer column would make the check's cast fail on its longer names.
        Statement length(tr, QStringLiteral("SELECT f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f "
                                            "ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE WHERE r.RDB$RELATION_NAME = "
                                            "UPPER(:Tabel) AND r.RDB$FIELD_NAME = UPPER(:Veerg)"));
        length.setString(QStringLiteral("Tabel"), QLatin1String(e.table));
        length.setString(QStringLiteral("Veerg"), nameColumn);
        length.execute();
        // No row would mean that the schema map names a table or column the database does not
        // have.
        ASSERT_TRUE(length.hasRow()) << e.className;
        // RDB$CHARACTER_LENGTH counts characters, not bytes, so the limit holds whatever the
        // character set.
        EXPECT_LE(length.asInt(0), TOPFFireBirdFilterBuilder::NameLength) << e.className;
        ++checked;
    }
    // Guards against a loop that skips nearly everything, for example after a change in the map's
    // format, and so passes without having checked anything.
    EXPECT_GE(checked, 10);
}

TEST_F(NewDatabase, CarriesItsStructureVersionAndSeedRecords)
{
    EXPECT_EQ(scalar(QStringLiteral("SELECT ParVal FROM SYS_ParamSys WHERE Name='DBVersioon'")),
              QString::number(wexdb::CurrentDBVersion));
    // Twelve rows in the range 1 to 12 means that no number is missing, as UID is the key.
    EXPECT_EQ(column(QStringLiteral("SELECT UID FROM TAB_VahetuseLiik WHERE UID BETWEEN 1 AND 12 ORDER BY UID")).size(), 12);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Tahis FROM TAB_VahetuseLiik WHERE UID = 11")), QStringLiteral("Z"));
    EXPECT_EQ(column(QStringLiteral("SELECT UserName FROM SYS_WEX_Users WHERE UID IN (1, 2) ORDER BY UID")),
              (QStringList{"SYSDBA", "DOROROZO"}));
    // These rows are expected under fixed UIDs and marked as system rows. Renumbering the seed
    // data would break this test, as it would for the shifts below.
    for (int activity : {4, 5, 6, 9, 11})
        EXPECT_EQ(scalar(QStringLiteral("SELECT SysToo FROM TAB_Tooliik WHERE UID = %1").arg(activity)), QStringLiteral("T"));
    for (int shift : {20, 21, 22, 49})
        EXPECT_EQ(scalar(QStringLiteral("SELECT SysVah FROM TAB_Vahetus WHERE UID = %1").arg(shift)), QStringLiteral("T"));
    EXPECT_EQ(column(QStringLiteral("SELECT UID FROM TAB_TootundideMeetod WHERE UID IN (4, 5)")).size(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UID FROM TAB_PyhaLiik WHERE UID = 1")), QStringLiteral("1"));
    // The key is built from year and month: year 2024, month 3 gives 202403. A count has no
    // leading zeros, so a text that starts with 0 can only be zero, and the check asks for at
    // least one such row.
    EXPECT_FALSE(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_KuuCalcParams WHERE UID = Aasta * 100 + Kuu")).startsWith(u'0'));
    // Every role row has its database role.
    const QStringList roles = column(QStringLiteral("SELECT UPPER(SysName) FROM SYS_Rollid ORDER BY 1"));
    // With no role rows the loop below would check nothing and pass.
    EXPECT_FALSE(roles.isEmpty());
    for (const QString& r : roles)
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = '%1'").arg(r)),
                  QStringLiteral("1")) << r.toStdString();
}

TEST_F(NewDatabase, GenericInsertGetsAChangeTimeAndEstonianTextRoundTrips)
{
    // The insert does not name the Changed column, so a value found there afterwards was supplied
    // by the database itself.
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, ExtID, Nimi) VALUES(GEN_ID(GEN_TAB_Amet, 1), NULL, 'Õpetaja Šveits€')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nimi FROM TAB_Amet WHERE Nimi STARTING 'Õpetaja'")), QStringLiteral("Õpetaja Šveits€"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Amet WHERE Nimi STARTING 'Õpetaja' AND Changed IS NULL")),
              QStringLiteral("0"));
    // Upper-casing has to turn õ and š into Õ and Š as well, which depends on the collation. The
    // euro sign has no case and must come through unchanged.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nimi FROM TAB_Amet WHERE UPPER(Nimi COLLATE PXW_INTL) = 'ÕPETAJA ŠVEITS€'")),
              QStringLiteral("Õpetaja Šveits€"));
}

TEST_F(NewDatabase, DeletingARowInUseFailsWithTheForeignKeyError)
{
    // Liik = 1 makes this shift refer to the shift kind with UID 1, which the test then tries to
    // delete.
    exec(QStringLiteral("INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgMin, Kestus, Liik) "
                        "VALUES (900, 'Öö', 'Ö', 'F', 1320, 480, 1)"));
    Transaction tr(db());
    try {
        Statement(tr, QStringLiteral("DELETE FROM TAB_VahetuseLiik WHERE UID = 1")).execute();
        // FAIL() returns from the test and throws nothing, so the catch below cannot swallow it.
        FAIL() << "a shift kind in use was deleted";
    } catch (const Error& e) {
        EXPECT_EQ(e.errorCode(), 146);
    }
    // A failed statement undoes only its own work and leaves the transaction open, so it is ended
    // before the row is counted again.
    tr.rollback();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_VahetuseLiik WHERE UID = 1")), QStringLiteral("1"));
}

TEST_F(NewDatabase, LogInOutUserChecksItsActionAndLogsOnlyWhenSwitchedOn)
{
    {
        // The inner block ends this transaction object's life before the parameter is changed and
        // the procedure is called again.
        Transaction tr(db());
        try {
            Statement(tr, QStringLiteral("EXECUTE PROCEDURE LogInOutUser(3)")).execute();
            FAIL() << "unknown action accepted";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("EXP_UM"))) << e.message().toStdString();
            // The number in the message is the argument passed above, so this also shows that the
            // exception text is built with the actual action.
            EXPECT_TRUE(e.message().contains(QStringLiteral("Tundmatu operatsioon: 3"))) << e.message().toStdString();
        }
    }
    const QString rows = QStringLiteral("SELECT COUNT(*) FROM SYS_Logi_Loginout");
    // Changes nothing if the parameter has no row. Either way, with 'F' or with no row, the call
    // below must log nothing.
    exec(QStringLiteral("UPDATE SYS_ParamSys SET ParVal = 'F' WHERE Name = 'Logi_LogInOut'"));
    exec(QStringLiteral("EXECUTE PROCEDURE LogInOutUser(1)"));
    EXPECT_EQ(scalar(rows), QStringLiteral("0"));

    // MATCHING (Name) decides between update and insert, but an update writes the UID too. The
    // subquery therefore passes back the UID of an existing row and draws a new number from the
    // generator only when there is none.
    exec(QStringLiteral("UPDATE OR INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES "
                        "((SELECT COALESCE((SELECT UID FROM SYS_ParamSys WHERE Name = 'Logi_LogInOut'), "
                        "GEN_ID(GEN_SYS_ParamSys, 1)) FROM RDB$DATABASE), 'Logi_LogInOut', 'T') MATCHING (Name)"));
    exec(QStringLiteral("EXECUTE PROCEDURE LogInOutUser(1)"));
    exec(QStringLiteral("EXECUTE PROCEDURE LogInOutUser(2)"));
    // Each row reads as user and action: "1:1" is user 1 with action 1. Exactly two rows also
    // proves that the call made while logging was off left nothing behind.
    EXPECT_EQ(column(QStringLiteral("SELECT UserID || ':' || Tegevus FROM SYS_Logi_Loginout ORDER BY UID")),
              (QStringList{"1:1", "1:2"}));
}

TEST(CreateDatabase, RefusesAnExistingFileAndLeavesNoHalfMadeDatabase)
{
    QTemporaryDir dir;
    ConnectParams p;
    p.database = dir.filePath(QStringLiteral("wex.fdb"));
    wexdb::createDatabase(p);
    const qint64 size = QFileInfo(p.database).size();
    EXPECT_THROW(wexdb::createDatabase(p), Error);
    EXPECT_EQ(QFileInfo(p.database).size(), size);

    ConnectParams broken = p;
    broken.database = dir.filePath(QStringLiteral("broken.fdb"));
    // The second argument supplies the script to run. Its table is created and committed before
    // the invalid statement is reached, so a rollback alone could not undo the work: the database
    // file itself must not remain under the target name.
    EXPECT_THROW(wexdb::createDatabase(broken, QStringLiteral("CREATE TABLE A (X INTEGER);\nCOMMIT;\nNOT SQL;")), Error);
    EXPECT_FALSE(QFileInfo::exists(broken.database));
}

}  // namespace
