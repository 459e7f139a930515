/*
 * Runs the Firebird layer against a real test database: WIN1252 text, transactions, typed
 * parameters and columns, procedures, generators, error details and database information. The
 * fixture creates the tables and procedures once per suite, and the tests then run Statement
 * objects inside a Transaction. Committed rows stay for the tests that follow, so a test either
 * clears its table first or uses a key of its own. Where a test checks what was really stored, it
 * ends its transaction first and then counts the rows from outside it. The last test covers how
 * the engine's requests for the ICU library are answered.
 */
#include "support/TestDatabase.h"
#include "support/TestHelpers.h"

#include "opf/fb/FbError.h"
#include "opf/fb/FbNames.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "opf/fb/IcuLibrary.h"

#include <ibase.h>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace fb;
using wextest::EmptyDbTest;
using wextest::messageOf;

namespace {

class FbLayer : public EmptyDbTest {
public:
    // googletest calls this once per suite, not once per test. Win1252RoundTrip inherits it but is
    // a suite of its own, so the CREATE statements run again there and need a database without
    // these tables. The base call comes first because exec() needs the database to be there.
    static void SetUpTestSuite()
    {
        EmptyDbTest::SetUpTestSuite();
        exec(QStringLiteral("CREATE TABLE TXT (UID INTEGER NOT NULL PRIMARY KEY, NIMI VARCHAR(10))"));
        exec(QStringLiteral(
            "CREATE TABLE TYPES (UID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, B BIGINT, "
            "N NUMERIC(18,4), D DOUBLE PRECISION, C CHAR(1), V VARCHAR(40), DT DATE, TM TIME, TS TIMESTAMP, "
            "TB BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE 0)"));
        exec(QStringLiteral("CREATE TABLE PARENT (UID INTEGER NOT NULL PRIMARY KEY)"));
        // PARENT has to exist before this table can refer to it. The reference is what makes the
        // delete in the error test fail.
        exec(QStringLiteral("CREATE TABLE CHILD (UID INTEGER NOT NULL PRIMARY KEY, "
                            "PARENT INTEGER REFERENCES PARENT(UID))"));
        exec(QStringLiteral("CREATE GENERATOR GEN_TXT"));
        // DOUBLED has no SUSPEND and hands back its one row through EXECUTE PROCEDURE, while
        // COUNT_TO suspends once per number and is read with SELECT.
        exec(QStringLiteral("CREATE PROCEDURE DOUBLED (X INTEGER) RETURNS (Y INTEGER) AS BEGIN Y = :X * 2; END"));
        exec(QStringLiteral("CREATE PROCEDURE COUNT_TO (N INTEGER) RETURNS (K INTEGER) AS BEGIN K = 1; "
                            "WHILE (K <= N) DO BEGIN SUSPEND; K = K + 1; END END"));
    }
};

// --- text through a WIN1252 column

struct TextCase {
    const char* name;
    QString value;
    QByteArray storedBytes;  // WIN1252 bytes; empty for error cases
    bool fails;
};

// FbLayer is already a googletest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Win1252RoundTrip : public FbLayer, public ::testing::WithParamInterface<TextCase> {};

TEST_P(Win1252RoundTrip, StoresCodePageBytesAndReadsBackTheText)
{
    const TextCase& c = GetParam();
    // Each case inserts UID 1 and the good ones commit it, so a row left by an earlier case would
    // break the primary key.
    exec(QStringLiteral("DELETE FROM TXT"));
    Transaction tr(db());
    Statement ins(tr, QStringLiteral("INSERT INTO TXT (UID, NIMI) VALUES (1, :Nimi)"));
    ins.setString(QStringLiteral("Nimi"), c.value);
    if (c.fails) {
        // Only execute() stands inside the check: setString has to accept the text, and the error
        // comes when the statement runs.
        EXPECT_THROW(ins.execute(), Error);
        tr.rollback();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TXT")), "0");
        return;
    }
    ins.execute();
    tr.commit();

    Transaction rd(db());
    // The cast to OCTETS returns the stored bytes without conversion, so the code page bytes can
    // be checked beside the decoded text.
    Statement sel(rd, QStringLiteral("SELECT NIMI, CAST(NIMI AS VARCHAR(10) CHARACTER SET OCTETS) FROM TXT"));
    sel.execute();
    ASSERT_TRUE(sel.hasRow());
    EXPECT_EQ(sel.asString(0), c.value);
    EXPECT_EQ(sel.asBytes(1), c.storedBytes);
}

// "maximum" fills VARCHAR(10) with ten characters that take ten bytes in WIN1252 but 20 in UTF-8,
// so a length check on UTF-8 bytes would wrongly refuse it. "tooLong" adds an eleventh character,
// and "cyrillic" has letters that WIN1252 does not contain.
INSTANTIATE_TEST_SUITE_P(Cases, Win1252RoundTrip, ::testing::Values(
    TextCase{"ascii", QStringLiteral("Mari"), QByteArray("Mari"), false},
    TextCase{"vowels", QStringLiteral("õäöüÕÄÖÜ"), QByteArray("\xF5\xE4\xF6\xFC\xD5\xC4\xD6\xDC"), false},
    TextCase{"caron", QStringLiteral("šžŠŽ"), QByteArray("\x9A\x9E\x8A\x8E"), false},
    TextCase{"euro", QStringLiteral("€"), QByteArray("\x80"), false},
    TextCase{"empty", QString(""), QByteArray(""), false},
    TextCase{"maximum", QStringLiteral("ŠŠŠŠŠõõõõõ"), QByteArray("\x8A\x8A\x8A\x8A\x8A\xF5\xF5\xF5\xF5\xF5"), false},
    TextCase{"tooLong", QStringLiteral("ŠŠŠŠŠõõõõõx"), {}, true},
    TextCase{"cyrillic", QStringLiteral("Жора"), {}, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FbLayer, TextOutsideTheCodePageGetsAnEstonianMessageNamingTheValue)
{
    // The value goes in once as a parameter and once inside the statement text, and both ways must
    // end in the same kind of message.
    for (bool asLiteral : {false, true}) {
        Transaction tr(db());
        try {
            if (asLiteral) {
                Statement(tr, QStringLiteral("INSERT INTO TXT (UID, NIMI) VALUES (7, 'Жора')")).execute();
            } else {
                Statement st(tr, QStringLiteral("INSERT INTO TXT (UID, NIMI) VALUES (7, :N)"));
                st.setString(QStringLiteral("N"), QStringLiteral("Жора"));
                st.execute();
            }
            // FAIL() records the failure and returns from the test. By default it throws nothing,
            // so the catch below does not see it.
            FAIL() << "insert of Cyrillic text succeeded";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"Жора\""))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("WIN1252"))) << e.message().toStdString();
            // This word belongs to the engine's own English message, which must not show through.
            EXPECT_FALSE(e.message().contains(QStringLiteral("transliterate"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TXT WHERE UID = 7")), "0");
}

// --- transactions

TEST_F(FbLayer, RollbackAndUncommittedScopeLeaveTheTableAsItWas)
{
    exec(QStringLiteral("DELETE FROM TXT"));
    exec(QStringLiteral("INSERT INTO TXT VALUES (1, 'a')"));
    {
        Transaction tr(db());
        Statement(tr, QStringLiteral("INSERT INTO TXT VALUES (2, 'b')")).execute();
        tr.rollback();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TXT")), "1");
    {
        // Nothing ends this transaction explicitly, so its destructor has to undo both the insert
        // and the delete. The second count below is needed because the first would also be 1 if
        // row 3 had replaced row 1.
        Transaction tr(db());
        Statement(tr, QStringLiteral("INSERT INTO TXT VALUES (3, 'c')")).execute();
        Statement(tr, QStringLiteral("DELETE FROM TXT WHERE UID = 1")).execute();
    }  // destroyed without commit
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TXT")), "1");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TXT WHERE UID = 1")), "1");
}

// --- typed binding and reading

TEST_F(FbLayer, EveryColumnTypeRoundTrips)
{
    const TDateTime day = encodeDate(2024, 2, 29);
    const TDateTime time = encodeTime(23, 59, 30);
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end: four bytes, a blank and four letters make 9.
    const QByteArray binary("\x00\x01\xFF\x80 zero", 9);
    // The text has 16 characters, so 5000 copies make 80000 bytes in WIN1252, while a blob segment
    // holds at most 65535.
    const QString longText = QStringLiteral("Töötaja õigused ").repeated(5000);  // more than one blob segment

    Transaction tr(db());
    Statement ins(tr, QStringLiteral("INSERT INTO TYPES (UID, S, I, B, N, D, C, V, DT, TM, TS, TB, BB) VALUES "
                                     "(:UID, :S, :I, :B, :N, :D, :C, :V, :DT, :TM, :TS, :TB, :BB)"));
    ins.setInt(QStringLiteral("UID"), 1);
    // This is the smallest SMALLINT, and the next value is the largest INTEGER.
    ins.setInt(QStringLiteral("S"), -32768);
    ins.setInt(QStringLiteral("I"), 2147483647);
    // This is 2^53 + 1, which a double cannot represent, so a detour through floating point would
    // lose the last digit.
    ins.setInt(QStringLiteral("B"), 9007199254740993LL);
    ins.setCurrency(QStringLiteral("N"), Currency::fromRaw(-12345678));  // -1234.5678
    ins.setDouble(QStringLiteral("D"), 0.1);
    ins.setString(QStringLiteral("C"), QStringLiteral("T"));
    ins.setString(QStringLiteral("V"), QStringLiteral("Jüri Žukov"));
    ins.setDateTime(QStringLiteral("DT"), day);
    ins.setDateTime(QStringLiteral("TM"), time);
    // The day is a whole number and the time a fraction of a day, so their sum is the timestamp.
    ins.setDateTime(QStringLiteral("TS"), day + time);
    ins.setString(QStringLiteral("TB"), longText);
    ins.setBlob(QStringLiteral("BB"), binary);
    ins.execute();
    Statement nul(tr, QStringLiteral("INSERT INTO TYPES (UID, S, I, B, N, D, C, V, DT, TM, TS, TB, BB) VALUES "
                                     "(2, :S, :I, :B, :N, :D, :C, :V, :DT, :TM, :TS, :TB, :BB)"));
    nul.execute();  // parameters never set are NULL
    tr.commit();

    Transaction rd(db());
    Statement sel(rd, QStringLiteral("SELECT * FROM TYPES WHERE UID = :UID"));
    sel.setInt(QStringLiteral("UID"), 1);
    sel.execute();
    ASSERT_TRUE(sel.hasRow());
    // The lower-case name is deliberate: columns are found without regard to case.
    EXPECT_EQ(sel.asInt(QStringLiteral("s")), -32768);
    EXPECT_EQ(sel.asInt(QStringLiteral("I")), 2147483647);
    EXPECT_EQ(sel.asInt64(QStringLiteral("B")), 9007199254740993LL);
    EXPECT_EQ(sel.asCurrency(QStringLiteral("N")), Currency::fromRaw(-12345678));
    EXPECT_EQ(sel.asString(QStringLiteral("N")), QStringLiteral("-1234.5678"));
    EXPECT_DOUBLE_EQ(sel.asDouble(QStringLiteral("N")), -1234.5678);
    EXPECT_DOUBLE_EQ(sel.asDouble(QStringLiteral("D")), 0.1);
    EXPECT_EQ(sel.asString(QStringLiteral("C")).trimmed(), QStringLiteral("T"));
    EXPECT_EQ(sel.asString(QStringLiteral("V")), QStringLiteral("Jüri Žukov"));
    EXPECT_DOUBLE_EQ(sel.asDateTime(QStringLiteral("DT")), day);
    // Times are fractions of a day and the server stores them in its own units, so a tolerance is
    // used; 1e-9 of a day is about 0.09 milliseconds.
    EXPECT_NEAR(sel.asDateTime(QStringLiteral("TM")), time, 1e-9);
    EXPECT_NEAR(sel.asDateTime(QStringLiteral("TS")), day + time, 1e-9);
    EXPECT_EQ(sel.value(QStringLiteral("DT")).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(sel.asString(QStringLiteral("TB")), longText);
    EXPECT_EQ(sel.asBytes(QStringLiteral("BB")), binary);

    // The prepared statement is run again with a new parameter value, which must replace the first
    // row's data.
    sel.setInt(QStringLiteral("UID"), 2);
    sel.execute();
    ASSERT_TRUE(sel.hasRow());
    // Column 0 is UID, which is set in this row; the columns after it were never given a value.
    for (int i = 1; i < sel.columnCount(); ++i) {
        EXPECT_TRUE(sel.isNull(i)) << sel.columnName(i).toStdString();
        EXPECT_FALSE(sel.value(i).isValid()) << sel.columnName(i).toStdString();
    }
    // A date cannot express NULL by itself, so reading one gives EmptyDate; isNull() is the call
    // that tells for certain.
    EXPECT_EQ(sel.asDateTime(QStringLiteral("DT")), EmptyDate);
}

TEST_F(FbLayer, FixedLengthTextReadsAsItsDeclaredLength)
{
    Transaction tr(db());
    // Padding blanks are kept and counted in characters: 'õa' in CHAR(3) comes back with one
    // blank, although õ takes two bytes in UTF-8, and the empty text in CHAR(2) comes back as two
    // blanks.
    Statement st(tr, QStringLiteral("SELECT CAST('T' AS CHAR(1)), CAST('õa' AS CHAR(3)), CAST('' AS CHAR(2)) FROM RDB$DATABASE"));
    st.execute();
    EXPECT_EQ(st.asString(0), QStringLiteral("T"));
    EXPECT_EQ(st.asString(1), QStringLiteral("õa "));
    EXPECT_EQ(st.asString(2), QStringLiteral("  "));
}

TEST_F(FbLayer, TextBlobHoldsEstonianTextInTheCodePage)
{
    Transaction tr(db());
    Statement st(tr, QStringLiteral("INSERT INTO TYPES (UID, TB) VALUES (3, :TB)"));
    st.setString(QStringLiteral("TB"), QStringLiteral("õ€"));
    st.execute();
    // The query runs in the same transaction as the insert and so sees the row before any commit.
    Statement rd(tr, QStringLiteral("SELECT TB, OCTET_LENGTH(TB) FROM TYPES WHERE UID = 3"));
    rd.execute();
    EXPECT_EQ(rd.asString(0), QStringLiteral("õ€"));
    // In UTF-8 the same text would take 5 bytes, two for õ and three for €.
    EXPECT_EQ(rd.asInt(1), 2);  // stored as WIN1252, one byte each
}

TEST_F(FbLayer, DatesBeforeDayZeroKeepTheirTime)
{
    // Day zero is 1899-12-30, so the 29th is -1. Before day zero the fraction still counts the
    // time forward from midnight but carries the minus sign: 06:00 is 0.25, which gives -1 - 0.25
    // = -1.25. Read as a plain number, it would wrongly mean 18:00 on the 28th.
    const TDateTime value = encodeDate(1899, 12, 29) - encodeTime(6, 0);  // -1.25
    Transaction tr(db());
    Statement st(tr, QStringLiteral("SELECT CAST(:T AS TIMESTAMP) FROM RDB$DATABASE"));
    st.setDateTime(QStringLiteral("T"), value);
    st.execute();
    EXPECT_DOUBLE_EQ(st.asDateTime(0), -1.25);
    EXPECT_EQ(st.asString(0), QStringLiteral("1899-12-29 06:00:00"));
}

TEST_F(FbLayer, DatesOutsideYears1To9999NeverReachTheDatabase)
{
    exec(QStringLiteral("DELETE FROM TYPES"));
    const double huge = std::numeric_limits<double>::max();
    // 2958466 is the day after 9999-12-31, and -693595 lies before the first day of year 1. NaN
    // compares false with everything, so a check that only asks whether a value is too small or
    // too large would let it pass.
    for (double bad : {2958466.0, -693595.0, std::nan(""), huge, -huge, std::numeric_limits<double>::infinity()}) {
        Transaction tr(db());
        Statement ins(tr, QStringLiteral("INSERT INTO TYPES (UID, TS) VALUES (1, :TS)"));
        ins.setDateTime(QStringLiteral("TS"), bad);
        EXPECT_EQ(messageOf<Error>([&] { ins.execute(); }), QStringLiteral("Kuupäev peab jääma aastate 1 ja 9999 vahele!"))
            << bad;
        // The commit would make any row that slipped through visible to the count below.
        tr.commit();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TYPES")), "0");

    // The last moment of the range is stored.
    Transaction tr(db());
    Statement st(tr, QStringLiteral("SELECT CAST(:T AS TIMESTAMP) FROM RDB$DATABASE"));
    // This value lies between 2958465 and 2958466, so the upper limit must be the start of the
    // next day; comparing with 2958465 itself would refuse it.
    st.setDateTime(QStringLiteral("T"), encodeDate(9999, 12, 31) + encodeTime(23, 59, 59));
    st.execute();
    EXPECT_EQ(st.asString(0), QStringLiteral("9999-12-31 23:59:59"));
}

TEST_F(FbLayer, SelectRowsComeInOrderAndColumnsByName)
{
    Transaction tr(db());
    Statement st(tr, QStringLiteral("SELECT K AS Nr FROM COUNT_TO(:N)"));
    st.setInt(QStringLiteral("N"), 4);
    st.open();
    std::vector<int> got;
    // fetch() moves to the next row and returns false after the last one, which ends the loop.
    while (st.fetch())
        got.push_back(st.asInt(QStringLiteral("nr")));
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4}));
    // Asking for the index of an unknown column gives -1, while reading a value from it is an
    // error.
    EXPECT_EQ(st.columnIndex(QStringLiteral("missing")), -1);
    EXPECT_THROW(st.asInt(QStringLiteral("missing")), Error);
}

TEST_F(FbLayer, EachRunOfAStatementCountsOnceFetchesAndPreparesNot)
{
    Transaction tr(db());
    const quint64 before = db().statementsRun();
    Statement select(tr, QStringLiteral("SELECT K FROM COUNT_TO(3)"));
    // Preparing the select has not reached the counter.
    EXPECT_EQ(db().statementsRun(), before);
    select.open();
    while (select.fetch()) {
    }
    select.execute();  // a select runs as an open and its first fetch
    Statement proc(tr, QStringLiteral("EXECUTE PROCEDURE DOUBLED(2)"));
    proc.execute();
    proc.execute();
    // The four runs are the open, the execute of the same select and the two procedure calls; the
    // fetches in between add nothing.
    EXPECT_EQ(db().statementsRun(), before + 4);
}

TEST_F(FbLayer, ExecutableProcedureAndGenerator)
{
    Transaction tr(db());
    Statement st(tr, QStringLiteral("EXECUTE PROCEDURE DOUBLED(:X)"));
    st.setInt(QStringLiteral("X"), 21);
    st.execute();
    ASSERT_TRUE(st.hasRow());
    EXPECT_EQ(st.asInt(QStringLiteral("Y")), 42);

    const qint64 first = generatorValue(tr, QStringLiteral("GEN_TXT"));
    EXPECT_EQ(generatorValue(tr, QStringLiteral("GEN_TXT")), first + 1);
    // Without a third argument the generator moves on by 1; a step of 0 reads the current value
    // and leaves it as it is.
    EXPECT_EQ(generatorValue(tr, QStringLiteral("GEN_TXT"), 0), first + 1);
    EXPECT_THROW(generatorValue(tr, QStringLiteral("GEN_TXT; DROP TABLE TXT")), Error);
}

TEST_F(FbLayer, ErrorsCarryStatusCodeSqlCodeAndStatement)
{
    exec(QStringLiteral("INSERT INTO PARENT VALUES (1)"));
    exec(QStringLiteral("INSERT INTO CHILD VALUES (1, 1)"));
    Transaction tr(db());
    try {
        Statement(tr, QStringLiteral("DELETE FROM PARENT WHERE UID = 1")).execute();
        FAIL() << "a referenced row was deleted";
    } catch (const Error& e) {
        EXPECT_EQ(e.iscCode(), isc_foreign_key);
        // Firebird's codes start at 335544320, and isc_foreign_key is 335544466, which leaves 146
        // as the number within that range.
        EXPECT_EQ(e.errorCode(), 146);
        EXPECT_EQ(e.sqlCode(), -530);
        EXPECT_TRUE(e.message().contains(QStringLiteral("FOREIGN KEY"))) << e.message().toStdString();
        EXPECT_EQ(e.statement(), QStringLiteral("DELETE FROM PARENT WHERE UID = 1"));
    }
    tr.rollback();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PARENT")), "1");

    Transaction tr2(db());
    // There is no execute() here: the constructor prepares the statement, and the unknown column
    // is already refused there.
    EXPECT_THROW(Statement(tr2, QStringLiteral("SELECT NOPE FROM PARENT")), Error);
}

TEST_F(FbLayer, ATextWithANulCharacterIsRefusedBeforeTheServerCutsIt)
{
    // Code that treats the statement as a C string would stop after "Ko" and leave the literal
    // without its closing quote.
    const QString text = QStringLiteral("Ko") + QChar(0) + QStringLiteral("kk");
    Transaction tr(db());
    const QString sql = QStringLiteral("INSERT INTO TXT VALUES (7, ") + quoteLiteral(text) + u')';
    try {
        Statement(tr, sql, Statement::Markers::Raw).execute();
        FAIL() << "a statement with a NUL character ran";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Lause tekstis on NUL-märk (kood 0), mida andmebaas ei võta (lauses näidatud kui \\0)."));
        // The NUL is shown as two visible characters, a backslash and a zero, so the kept
        // statement can be displayed in full.
        EXPECT_EQ(e.statement(), QStringLiteral("INSERT INTO TXT VALUES (7, 'Ko\\0kk')"));
    }
    tr.commit();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TXT WHERE UID = 7")), "0");
}

TEST_F(FbLayer, AFailedUserStatementKeepsNoPassword)
{
    // Refused while it is prepared: the error keeps the statement, with the password masked.
    Transaction tr(db());
    try {
        // TAGS without its list leaves the statement incomplete, so it fails in the constructor.
        // The doubled quote inside the password is the hard part of the masking: stopping at the
        // first quote would leave 'Parool1' in the kept text.
        Statement(tr, QStringLiteral("CREATE USER WEX_X PASSWORD 'Salajane''Parool1' TAGS"), Statement::Markers::Raw);
        FAIL() << "a broken statement was prepared";
    } catch (const Error& e) {
        EXPECT_EQ(e.statement(), QStringLiteral("CREATE USER WEX_X PASSWORD '***' TAGS"));
        EXPECT_FALSE(e.message().contains(QStringLiteral("Parool1"))) << e.message().toStdString();
    }
    tr.rollback();
}

TEST_F(FbLayer, InformationItemsDescribeTheDatabase)
{
    const DatabaseInfo info = db().info();
    EXPECT_TRUE(info.serverVersion.contains(QStringLiteral("3.0"))) << info.serverVersion.toStdString();
    EXPECT_EQ(info.odsMajor, 12);
    EXPECT_EQ(info.pageSize, 8192);
    EXPECT_EQ(info.fileName, database().path());
    EXPECT_GT(info.nextTransaction, 0);
    EXPECT_EQ(info.attachedUsers, QStringList{QStringLiteral("SYSDBA")});
    EXPECT_EQ(db().attachedUsers().size(), 1);

    // A second attachment by the same user must add an entry, so the list cannot be reduced to
    // distinct names.
    Database second;
    second.attach(database().params());
    EXPECT_EQ(db().attachedUsers().size(), 2);  // one line per attachment

    Transaction tr(db());
    // Both tables hold a single row, so the join without a condition still returns one row.
    Statement st(tr, QStringLiteral("SELECT RDB$CHARACTER_SET_NAME, MON$SQL_DIALECT FROM RDB$DATABASE, MON$DATABASE"));
    st.execute();
    EXPECT_EQ(st.asString(0).trimmed(), QStringLiteral("WIN1252"));
    EXPECT_EQ(st.asInt(1), 3);
}

}  // namespace

// The engine is handed the system's ICU library whatever version name it tries, and keeps the one whose
// versioned entry points it finds: upper-casing through ICU works, other libraries load as before.
TEST_F(FbLayer, TheEngineGetsTheSystemsIcuLibraryForEveryVersionNameItTries)
{
    const QString version = installedIcuVersion();
    ASSERT_FALSE(version.isEmpty()) << "the ICU library this program was built against does not load";
    // ICU adds its version to the names of its functions, so version 72 would export
    // u_getVersion_72.
    const QByteArray entry = "u_getVersion_" + version.toLatin1();
    for (const char* name : {"libicuuc.so.52", "libicuuc.so.4_8", "libicuuc.so.7.2", "libicui18n.so.63"}) {
        void* handle = dlopen(name, RTLD_LAZY);
        ASSERT_NE(handle, nullptr) << name;
        // This holds as long as the installed library is not version 52 itself.
        EXPECT_EQ(dlsym(handle, "u_getVersion_52"), nullptr) << name;  // the engine's check of the version it asked for
        EXPECT_EQ(dlclose(handle), 0) << name;
    }
    void* uc = dlopen("libicuuc.so.52", RTLD_LAZY);
    EXPECT_NE(dlsym(uc, entry.constData()), nullptr);
    dlclose(uc);
    // A merely similar name and a name with a directory are not redirected, so dlopen fails for
    // them as usual.
    EXPECT_EQ(dlopen("libicuucx.so.52", RTLD_LAZY), nullptr);
    EXPECT_EQ(dlopen("/nonexistent/libicuuc.so.52", RTLD_LAZY), nullptr);

    // The _UTF8 prefix gives the literal that character set instead of the database's WIN1252, so
    // upper-casing it needs ICU.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UPPER(_UTF8 'šžõäöü') FROM RDB$DATABASE")), QStringLiteral("ŠŽÕÄÖÜ"));
}
