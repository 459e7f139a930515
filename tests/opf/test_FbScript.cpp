/*
 * Runs whole SQL scripts through ScriptRunner on a live test database and checks what they leave
 * behind. Each test hands one text to run() and then reads the tables in a separate Transaction,
 * so it sees what the script committed. Comments come back through a handler, and a failing
 * statement through the Error that run() throws.
 */
#include "support/TestDatabase.h"

#include "opf/fb/FbError.h"
#include "opf/fb/FbScript.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <gtest/gtest.h>

using namespace fb;

namespace {

class ScriptRun : public wextest::EmptyDbTest {};

TEST_F(ScriptRun, RunsTermBlocksCommitsAndReportsComments)
{
    // The terminator changes to ^ so that the semicolon after the INSERT does not end the
    // procedure. SET TERM ; ^ is itself closed by ^, which stays in force until that line has been
    // read.
    const QString script = QStringLiteral(
        "-- Loon tabelid\n"
        "CREATE TABLE S_T (UID INTEGER NOT NULL PRIMARY KEY, NIMI VARCHAR(20));\n"
        "CREATE GENERATOR GEN_S_T;\n"
        "COMMIT WORK;\n"
        "SET TERM ^ ;\n"
        "/* Protseduur */\n"
        "CREATE PROCEDURE S_ADD (NIMI VARCHAR(20)) AS\n"
        "BEGIN\n"
        "  INSERT INTO S_T (UID, NIMI) VALUES (GEN_ID(GEN_S_T, 1), :NIMI);\n"
        "END^\n"
        "SET TERM ; ^\n"
        "COMMIT WORK;\n"
        "EXECUTE PROCEDURE S_ADD('Õie; Ülle');\n"
        "INSERT INTO S_T VALUES (100, 'it''s');\n"
        "COMMIT;\n"
        "INSERT INTO S_T VALUES (101, 'rolled back');\n"
        "ROLLBACK WORK;\n"
        "-- Valmis\n");
    QStringList comments;
    ScriptRunner runner(db());
    runner.setCommentHandler([&](const QString& c) { comments << c; });
    runner.run(script);

    EXPECT_EQ(comments, (QStringList{QStringLiteral("Loon tabelid"), QStringLiteral("Protseduur"), QStringLiteral("Valmis")}));
    Transaction tr(db());
    Statement st(tr, QStringLiteral("SELECT NIMI FROM S_T ORDER BY UID"));
    st.open();
    QStringList names;
    while (st.fetch())
        names << st.asString(0);
    // ROLLBACK WORK removed row 101, which leaves row 1, numbered by the generator, and row 100.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Õie; Ülle"), QStringLiteral("it's")}));
}

TEST_F(ScriptRun, AFailingStatementRollsBackTheOpenPartAndReportsItsText)
{
    ScriptRunner runner(db());
    const QString script = QStringLiteral(
        "CREATE TABLE S_F (A INTEGER);\n"
        "COMMIT WORK;\n"
        "INSERT INTO S_F VALUES (1);\n"
        "INSERT INTO NO_SUCH_TABLE VALUES (2);\n");
    try {
        runner.run(script);
        FAIL() << "script with a bad statement succeeded";
    } catch (const Error& e) {
        // The reported text has lost its closing semicolon.
        EXPECT_EQ(e.statement(), QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (2)"));
    }
    Transaction tr(db());
    Statement st(tr, QStringLiteral("SELECT COUNT(*) FROM S_F"));
    st.execute();
    EXPECT_EQ(st.asInt(0), 0);  // committed table stays, uncommitted insert is gone
}

}  // namespace
