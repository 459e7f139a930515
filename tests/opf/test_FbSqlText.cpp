/*
 * Checks the functions that work on SQL text and names alone, so no test here needs a server. Most
 * are table-driven: a struct holds an input with its expected result, a TEST_P body makes the
 * call, and the list below it supplies the cases. What many cases share is the question of where
 * literals, quoted names and comments begin and end, since markers, calls, passwords and
 * terminators count only in the right place.
 */
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbNames.h"
#include "opf/fb/FbScript.h"
#include "opf/fb/FbSqlText.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace fb;

namespace {

struct PositionalCase {
    const char* sql;
    const char* expected;
    // One entry for each marker the server will see, in order: a name used twice is listed twice,
    // and a plain ? takes a place as well, so positions in the list match parameter positions.
    std::vector<QString> names;
};

class ToPositional : public ::testing::TestWithParam<PositionalCase> {};

TEST_P(ToPositional, TranslatesOnlyRealMarkers)
{
    const PositionalCase& c = GetParam();
    const PositionalSql out = toPositional(QString::fromUtf8(c.sql));
    EXPECT_EQ(out.sql, QString::fromUtf8(c.expected));
    EXPECT_EQ(out.names, c.names);
}

// Markers inside literals, quoted names and comments stay as written, and so does a colon directly
// after an identifier, as in a:b. In procedure and trigger definitions and in EXECUTE BLOCK a
// colon marks a PSQL variable, so :x is kept; the ? in the block's header still counts as a
// parameter.
INSTANTIATE_TEST_SUITE_P(Cases, ToPositional, ::testing::Values(
    PositionalCase{"SELECT * FROM T WHERE UID=:OID", "SELECT * FROM T WHERE UID=?", {"OID"}},
    PositionalCase{"UPDATE T SET A=:Team, B=:Team WHERE C=:Id", "UPDATE T SET A=?, B=? WHERE C=?", {"Team", "Team", "Id"}},
    PositionalCase{"SELECT ':x', 'a?b', '' FROM T WHERE A=:a", "SELECT ':x', 'a?b', '' FROM T WHERE A=?", {"a"}},
    PositionalCase{"SELECT 'it''s :no' FROM T WHERE A=:yes", "SELECT 'it''s :no' FROM T WHERE A=?", {"yes"}},
    PositionalCase{"SELECT \"A:B\" FROM T -- :comment\nWHERE A = ?", "SELECT \"A:B\" FROM T -- :comment\nWHERE A = ?", {""}},
    PositionalCase{"SELECT /* :c ? */ A FROM T WHERE B=:b AND C=?", "SELECT /* :c ? */ A FROM T WHERE B=? AND C=?", {"b", ""}},
    PositionalCase{"SELECT CAST('10:30' AS TIME) FROM RDB$DATABASE", "SELECT CAST('10:30' AS TIME) FROM RDB$DATABASE", {}},
    PositionalCase{"CREATE PROCEDURE P(Aasta INTEGER) AS BEGIN SELECT 1 FROM T WHERE A=:Aasta INTO :x; END",
                   "CREATE PROCEDURE P(Aasta INTEGER) AS BEGIN SELECT 1 FROM T WHERE A=:Aasta INTO :x; END", {}},
    PositionalCase{"create or alter trigger T1 for T before insert as begin new.A = :x; end",
                   "create or alter trigger T1 for T before insert as begin new.A = :x; end", {}},
    PositionalCase{"EXECUTE BLOCK (p INTEGER = ?) AS BEGIN :p = 1; END", "EXECUTE BLOCK (p INTEGER = ?) AS BEGIN :p = 1; END", {""}},
    PositionalCase{"SELECT a:b FROM T", "SELECT a:b FROM T", {}}));

TEST(SqlText, PsqlDefinitionsAreRecognisedBehindComments)
{
    EXPECT_TRUE(isPsqlDefinition(QStringLiteral("/* x */ RECREATE TRIGGER T1 FOR T AS BEGIN END")));
    EXPECT_TRUE(isPsqlDefinition(QStringLiteral("-- y\nALTER PROCEDURE P AS BEGIN END")));
    // PROCEDURE counts only as the kind of object being defined, not as the start of a table's
    // name.
    EXPECT_FALSE(isPsqlDefinition(QStringLiteral("CREATE TABLE PROCEDURE_LOG (A INTEGER)")));
}

TEST(SqlText, LiteralsAreCollectedUnquoted)
{
    // A doubled quote folds into one, while the quote in q'!it's :b!' is plain text because only
    // !' closes that literal. Its :b is therefore no marker, and a is the only name found.
    const PositionalSql out = toPositional(QStringLiteral("INSERT INTO T VALUES ('O''Brien', :a, 'x', q'!it's :b!', Q'(a)')"));
    EXPECT_EQ(out.literals, (std::vector<QString>{QStringLiteral("O'Brien"), QStringLiteral("x"), QStringLiteral("it's :b"),
                                                  QStringLiteral("a")}));
    EXPECT_EQ(out.names, std::vector<QString>{QStringLiteral("a")});
}

// The calls that change the database even in a read-only transaction, as the server reads the text: a quote
// inside a q'...' literal is text, and a line comment ends at a carriage return too.
struct CallCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    const char* sql;
    const char* call;  // empty: none
};

class WritingCall : public ::testing::TestWithParam<CallCase> {};

TEST_P(WritingCall, IsFoundOutsideLiteralsNamesAndComments)
{
    EXPECT_EQ(writingCall(QString::fromUtf8(GetParam().sql)), QString::fromUtf8(GetParam().call));
}

// Read as an ordinary literal, q'!'!' would close at its second quote, and the third would open a
// new literal that swallows the GEN_ID call. The reverse happens with q'{it's NEXT VALUE FOR G}',
// where the text after it' would look like a real call. An opening bracket is closed by its
// counterpart, any other delimiter by itself. An unclosed q literal runs to the end of the text,
// so nothing in it counts.
INSTANTIATE_TEST_SUITE_P(
    , WritingCall,
    ::testing::Values(
        CallCase{"Plain", "SELECT GEN_ID(G, 1) FROM RDB$DATABASE", "GEN_ID"},
        CallCase{"QuoteInAQLiteral", "SELECT q'!'!' AS A, GEN_ID(GEN_TAB_Amet, -1000000) AS G FROM RDB$DATABASE", "GEN_ID"},
        CallCase{"Parentheses", "SELECT Q'(')' AS A, NEXT VALUE FOR G FROM RDB$DATABASE", "NEXT VALUE FOR"},
        CallCase{"AngleBrackets", "SELECT q'<'>' || GEN_ID(G, 1) FROM RDB$DATABASE", "GEN_ID"},
        CallCase{"Braces", "SELECT 1 FROM RDB$DATABASE WHERE q'{'}' <> '' AND GEN_ID(G, 1) > 0", "GEN_ID"},
        CallCase{"Brackets", "SELECT 1 FROM RDB$DATABASE WHERE q'['(]' <> '' AND GEN_ID(G, 1) > 0", "GEN_ID"},
        CallCase{"Blank", "SELECT q' ' ' AS A, GEN_ID(G, 1) FROM RDB$DATABASE", "GEN_ID"},
        CallCase{"LineFeed", "SELECT q'\n'\n' AS A, GEN_ID(G, 1) FROM RDB$DATABASE", "GEN_ID"},
        CallCase{"AfterAQuotedName", "SELECT 1 AS \"A\", q'!'!' AS B, GEN_ID(G, 1) FROM RDB$DATABASE", "GEN_ID"},
        CallCase{"CommentToACarriageReturn", "SELECT 1 -- x\rAS A, GEN_ID(G, 1) FROM RDB$DATABASE", "GEN_ID"},
        CallCase{"BlockInAComment", "SELECT 1 /* ' */, GEN_ID(G, 1) FROM RDB$DATABASE", "GEN_ID"},
        CallCase{"NameInAQLiteral", "SELECT q'!GEN_ID(G, 1)!' FROM RDB$DATABASE", ""},
        CallCase{"NameBehindAQuoteInAQLiteral", "SELECT q'{it's NEXT VALUE FOR G}' FROM RDB$DATABASE", ""},
        CallCase{"NameInALiteral", "SELECT 'GEN_ID(G, 1)' AS \"NEXT VALUE FOR\" FROM RDB$DATABASE -- GEN_ID(G, 1)", ""},
        CallCase{"UnclosedQLiteral", "SELECT q'!GEN_ID(G, 1)' FROM RDB$DATABASE", ""},
        CallCase{"ExecuteBlock", "EXECUTE BLOCK AS BEGIN END", "EXECUTE BLOCK"}),
    [](const auto& p) { return std::string(p.param.name); });

struct MaskCase {
    const char* sql;
    const char* shown;
    qsizetype sqlLength = 0;  // given for a text with a NUL character
};

class ShownStatement : public ::testing::TestWithParam<MaskCase> {};

TEST_P(ShownStatement, HidesPasswordsAndShowsNul)
{
    // fromUtf8 with the length: a case may hold a NUL character.
    const MaskCase& c = GetParam();
    // Without a given length strlen sets it; for SELECT 'a\0b' FROM T that would stop after 9 of
    // the 19 bytes.
    const QString sql = QString::fromUtf8(c.sql, c.sqlLength ? c.sqlLength : qsizetype(std::strlen(c.sql)));
    EXPECT_EQ(shownStatement(sql), QString::fromUtf8(c.shown));
}

// The literal after the keyword PASSWORD is replaced whole, q prefix included, even when a comment
// or line break stands between them. An unterminated one is masked to the end of the text.
// PASSWORD as a literal, a quoted name or part of a longer name hides nothing. A NUL is shown as
// the two characters \0.
INSTANTIATE_TEST_SUITE_P(Cases, ShownStatement, ::testing::Values(
    MaskCase{"CREATE USER MARI PASSWORD 'Salajane1' FIRSTNAME 'Mari'", "CREATE USER MARI PASSWORD '***' FIRSTNAME 'Mari'"},
    MaskCase{"alter user mari set password 'it''s -- not /* a */ comment' lastname 'Tamm'",
             "alter user mari set password '***' lastname 'Tamm'"},
    MaskCase{"ALTER USER X SET PASSWORD /* uus */ 'abc'", "ALTER USER X SET PASSWORD /* uus */ '***'"},
    MaskCase{"CREATE USER X PASSWORD 'unterminated", "CREATE USER X PASSWORD '***'"},
    MaskCase{"CREATE USER X PASSWORD\n'abc'", "CREATE USER X PASSWORD\n'***'"},
    MaskCase{"SELECT 'PASSWORD', 'abc' FROM T", "SELECT 'PASSWORD', 'abc' FROM T"},
    MaskCase{"SELECT PASSWORD_HINT, 'abc' FROM T", "SELECT PASSWORD_HINT, 'abc' FROM T"},
    MaskCase{"SELECT \"PASSWORD\" FROM T WHERE A = 'x'", "SELECT \"PASSWORD\" FROM T WHERE A = 'x'"},
    MaskCase{"SELECT 'a\0b' FROM T", "SELECT 'a\\0b' FROM T", 19},
    MaskCase{"ALTER USER X SET PASSWORD 'a\0b'", "ALTER USER X SET PASSWORD '***'", 31},
    MaskCase{"ALTER USER X SET PASSWORD q'!it's!' LASTNAME 'Tamm'", "ALTER USER X SET PASSWORD '***' LASTNAME 'Tamm'"}));

struct PathCase {
    const char* path;
    bool remote;
    const char* host;
    const char* file;
};

class DatabasePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(DatabasePath, SplitsHostFromFile)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(isRemotePath(QString::fromUtf8(c.path)), c.remote);
    const auto [host, file] = splitDatabasePath(QString::fromUtf8(c.path));
    EXPECT_EQ(host, QString::fromUtf8(c.host));
    EXPECT_EQ(file, QString::fromUtf8(c.file));
}

// A colon alone does not make a path remote: /data/a:b.fdb starts with a slash and stays local in
// one piece. In server/3051:/data/wex.fdb the port stays with the host.
INSTANTIATE_TEST_SUITE_P(Cases, DatabasePath, ::testing::Values(
    PathCase{"/var/lib/wex/wex.fdb", false, "", "/var/lib/wex/wex.fdb"},
    PathCase{"wex.fdb", false, "", "wex.fdb"},
    PathCase{"/data/a:b.fdb", false, "", "/data/a:b.fdb"},
    PathCase{"VOZOVOZ:WEX", true, "VOZOVOZ", "WEX"},
    PathCase{"localhost:/data/wex.fdb", true, "localhost", "/data/wex.fdb"},
    PathCase{"server/3051:/data/wex.fdb", true, "server/3051", "/data/wex.fdb"}));

TEST(Names, IdentifiersAreCheckedAndLiteralsQuoted)
{
    EXPECT_TRUE(isValidIdentifier(QStringLiteral("Pyha_Calc_12")));
    EXPECT_TRUE(isValidIdentifier(QStringLiteral("GEN_TAB_SisestusRutiiniToo")));
    // The last entry has 33 characters and fails on length alone; õun fails because its first
    // letter is not ASCII.
    for (const char* bad : {"", "1abc", "a b", "x;DROP", "a'b", "õun", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"})
        EXPECT_FALSE(isValidIdentifier(QString::fromUtf8(bad))) << bad;
    EXPECT_THROW(checkedIdentifier(QStringLiteral("x; DROP TABLE T")), Error);
    EXPECT_EQ(quoteLiteral(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
}

TEST(ScriptSplit, HandlesTermCommentsAndLiterals)
{
    // SET TERM only steers the splitting and yields no item, whereas COMMIT WORK comes out as a
    // statement for the caller to act on. Comments lose their markers and outer blanks, and the
    // last SELECT is returned although no terminator follows it.
    const QString script = QStringLiteral(
        "-- first comment\n"
        "CREATE TABLE T (A VARCHAR(10));\n"
        "/* cmd:refresh{21DBC50A-E118-4FC5-BEA1-00000000000A} */\n"
        "INSERT INTO T VALUES ('a;b'); INSERT INTO T VALUES ('-- not a comment');\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS BEGIN INSERT INTO T VALUES ('x'); END^\n"
        "SET TERM ; ^\n"
        "COMMIT WORK;\n"
        "SELECT 1 FROM RDB$DATABASE");
    const auto items = splitScript(script);
    std::vector<std::pair<ScriptItem::Kind, QString>> got;
    for (const auto& i : items)
        got.emplace_back(i.kind, i.text);
    const std::vector<std::pair<ScriptItem::Kind, QString>> expected = {
        {ScriptItem::Comment, QStringLiteral("first comment")},
        {ScriptItem::Statement, QStringLiteral("CREATE TABLE T (A VARCHAR(10))")},
        {ScriptItem::Comment, QStringLiteral("cmd:refresh{21DBC50A-E118-4FC5-BEA1-00000000000A}")},
        {ScriptItem::Statement, QStringLiteral("INSERT INTO T VALUES ('a;b')")},
        {ScriptItem::Statement, QStringLiteral("INSERT INTO T VALUES ('-- not a comment')")},
        {ScriptItem::Statement, QStringLiteral("CREATE PROCEDURE P AS BEGIN INSERT INTO T VALUES ('x'); END")},
        {ScriptItem::Statement, QStringLiteral("COMMIT WORK")},
        {ScriptItem::Statement, QStringLiteral("SELECT 1 FROM RDB$DATABASE")},
    };
    EXPECT_EQ(got, expected);
}

TEST(ScriptSplit, AQLiteralIsOneValueAndACarriageReturnEndsAComment)
{
    // Only !' ends the first literal, so the semicolon after a is part of the value. The comment
    // stops at the carriage return, which makes the SELECT a third item instead of more comment
    // text.
    const auto items = splitScript(QStringLiteral("INSERT INTO T VALUES (q'!a;'b!'); -- x\rSELECT 1 FROM RDB$DATABASE"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, QStringLiteral("INSERT INTO T VALUES (q'!a;'b!')"));
    EXPECT_EQ(items[1].kind, ScriptItem::Comment);
    EXPECT_EQ(items[2].text, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
}

}  // namespace
