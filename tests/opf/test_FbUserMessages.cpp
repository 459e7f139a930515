// The engine's refusals as the user reads them: each made by the real engine on an embedded database (the
// other user of a case attaches by name, which the embedded engine trusts, with the rights that name has), its
// Estonian text, and the engine's own words kept in the error for the log.

#include "support/TestDatabase.h"

#include "opf/fb/FbError.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>

using namespace fb;

namespace {

// Fixture that gives the tests one small schema in which rows and rules exist to be broken. The
// members are static because the database belongs to the suite and not to a single test, and
// public because the case lambdas and a free function call them from outside the class.
class EngineMessages : public wextest::EmptyDbTest {
public:
    // Hides the base class's function of the same name, so it has to call that one itself, and
    // first: exec needs the database to be there. GoogleTest runs it once per suite, so the
    // parameterised suite and the plain one each build this schema.
    static void SetUpTestSuite()
    {
        EmptyDbTest::SetUpTestSuite();
        // The order matters: VANEMAD before the LAPSED that refers to it, the exception before the
        // procedure that raises it, the procedure before the trigger that runs it, the role before
        // its grant. The two rows at the end are what later cases collide with: parent 1 'Ema',
        // and child 1 that keeps parent 1 in use.
        for (const char* sql : {
                 "CREATE TABLE VANEMAD (UID INTEGER NOT NULL PRIMARY KEY, NIMI VARCHAR(20) NOT NULL, KOGUS INTEGER, "
                 "CONSTRAINT UQ_VANEMAD_NIMI UNIQUE (NIMI), CONSTRAINT CK_VANEMAD_KOGUS CHECK (KOGUS >= 0))",
                 "CREATE TABLE LAPSED (UID INTEGER NOT NULL PRIMARY KEY, VANEM INTEGER REFERENCES VANEMAD(UID))",
                 "CREATE EXCEPTION EXP_KEELD 'Salvestatud keeld'",
                 "CREATE PROCEDURE KEELA (TEKST VARCHAR(100)) AS BEGIN IF (TEKST IS NULL) THEN EXCEPTION EXP_KEELD; "
                 "EXCEPTION EXP_KEELD TEKST; END",
                 "CREATE TRIGGER LAPSED_KEELD FOR LAPSED ACTIVE BEFORE INSERT AS BEGIN IF (NEW.UID = 13) THEN "
                 "EXECUTE PROCEDURE KEELA('Number 13 ei sobi: vali teine!'); END",
                 "CREATE ROLE TEST_ROLL",
                 "GRANT TEST_ROLL TO MARI",
                 "INSERT INTO VANEMAD VALUES (1, 'Ema', 1)",
                 "INSERT INTO LAPSED VALUES (1, 1)",
             })
            exec(QString::fromUtf8(sql));
    }

    // Runs the statement in a transaction of its own, on the suite's attachment or as another user.
    static void runAs(const char* sql, const char* user = "SYSDBA")
    {
        // Declared before the transaction so that it is destroyed after it: when the statement
        // throws, the transaction goes first, while its attachment still exists.
        Database other;
        Database* on = &db();
        if (QLatin1String(user) != QLatin1String("SYSDBA")) {
            // A copy with just the user name changed, so the suite's own parameters stay as they
            // are for the next case.
            ConnectParams p = database().params();
            p.user = QString::fromLatin1(user);
            other.attach(p);
            on = &other;
        }
        Transaction tr(*on);
        Statement(tr, QString::fromUtf8(sql)).execute();
        // Reached when the statement itself was accepted; a refusal the engine makes at commit
        // leaves this function as an exception too.
        tr.commit();
    }
    // Forwards for changedMeanwhile, which is no member of the fixture and needs the suite's
    // attachment and its parameters.
    static Database& sharedDb() { return db(); }
    static ConnectParams sharedParams() { return database().params(); }
};

struct EngineCase {
    const char* name;
    // Expected to throw fb::Error; returning normally fails the test.
    std::function<void()> fail;
    const char* shown;
};

// GoogleTest finds this by the argument's namespace and prints the name; without it a failing case
// would be shown as the raw bytes of the struct.
void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.name; }

// Another workstation changes the row after this one's transaction began; this one then changes it too.
void changedMeanwhile()
{
    Transaction mine(EngineMessages::sharedDb());
    // Puts the transaction to work on the older state of VANEMAD before the other side writes.
    Statement(mine, QStringLiteral("SELECT COUNT(*) FROM VANEMAD")).execute();
    {
        // A second attachment in a block of its own, gone again before the last update. The commit
        // is needed: an uncommitted change would be a row still locked, not one already changed.
        Database other;
        other.attach(EngineMessages::sharedParams());
        Transaction theirs(other);
        Statement(theirs, QStringLiteral("UPDATE VANEMAD SET KOGUS = 2 WHERE UID = 1")).execute();
        theirs.commit();
    }
    // Throws: the newest version of row 1 was committed after "mine" began. KOGUS stays 2, as this
    // transaction is never committed.
    Statement(mine, QStringLiteral("UPDATE VANEMAD SET KOGUS = 3 WHERE UID = 1")).execute();
}

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second Test base
// beside the fixture's.
class EngineMessage : public EngineMessages, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(EngineMessage, IsShownInEstonianAndKeepsTheEnginesWordsForTheLog)
{
    try {
        GetParam().fail();
        // FAIL records the failure and returns, it does not throw, so the handler below sees the
        // engine's errors and not this one.
        FAIL() << "the engine refused nothing";
    } catch (const Error& e) {
        EXPECT_EQ(userMessage(e), QString::fromUtf8(GetParam().shown)) << e.message().toStdString();
        EXPECT_EQ(e.userText(), userMessage(e));
        // Holds for the raised exceptions as well, whose shown sentence came out of the engine:
        // the message kept for the log must still differ from it.
        EXPECT_NE(e.message(), userMessage(e));
        EXPECT_FALSE(e.message().isEmpty());
    }
}

// A refused statement stores nothing, so the cases do not depend on their order. A row is chosen
// to break one rule: (2, 'Ema', 0) has a free UID and an allowed KOGUS, so the name alone
// collides; leaving KOGUS out of row 4 makes it NULL, which a CHECK lets pass, so the empty NIMI
// is what is refused.
const EngineCase engineCases[] = {
    {"an exception raised in a procedure a trigger runs",
     [] { EngineMessages::runAs("INSERT INTO LAPSED VALUES (13, 1)"); }, "Number 13 ei sobi: vali teine!"},
    {"an exception's stored text", [] { EngineMessages::runAs("EXECUTE PROCEDURE KEELA(NULL)"); }, "Salvestatud keeld"},
    {"a user without the right", [] { EngineMessages::runAs("INSERT INTO VANEMAD VALUES (5, 'Isa', 0)", "KEEGI"); },
     "Kasutajal ei ole õigust antud operatsiooni teostada!"},
    {"a role given by a user outside it", [] { EngineMessages::runAs("GRANT TEST_ROLL TO MARI", "KEEGI"); },
     "Rolli ei saa anda: kasutaja KEEGI ei kuulu rolli TEST_ROLL!"},
    {"a role taken by a user outside it", [] { EngineMessages::runAs("REVOKE TEST_ROLL FROM MARI", "KEEGI"); },
     "Rolli ei saa ära võtta: kasutaja KEEGI ei ole rolli TEST_ROLL kasutajale MARI andnud!"},
    {"a record in use deleted", [] { EngineMessages::runAs("DELETE FROM VANEMAD WHERE UID = 1"); },
     "Ei saa andmeid kustutada, kuna need on teiste andmete kirjeldamisel kasutusel!"},
    {"a record naming one that is gone", [] { EngineMessages::runAs("INSERT INTO LAPSED VALUES (2, 99)"); },
     "Kirje viitab andmetele, mida andmebaasis enam ei ole (need on vahepeal kustutatud)!"},
    {"a value that must be unique", [] { EngineMessages::runAs("INSERT INTO VANEMAD VALUES (2, 'Ema', 0)"); },
     "Samade andmetega kirje on andmebaasis juba olemas!"},
    {"a value the database's rule refuses", [] { EngineMessages::runAs("INSERT INTO VANEMAD VALUES (3, 'Tädi', -1)"); },
     "Andmed ei vasta andmebaasi reeglile CK_VANEMAD_KOGUS!"},
    {"a required field left empty", [] { EngineMessages::runAs("INSERT INTO VANEMAD (UID, NIMI) VALUES (4, NULL)"); },
     "Väli \"VANEMAD\".\"NIMI\" peab olema täidetud!"},
    {"a row another workstation changed meanwhile", changedMeanwhile,
     "Samu andmeid muutis samal ajal teine kasutaja. Palun loe andmed uuesti ja proovi uuesti!"},
};

INSTANTIATE_TEST_SUITE_P(Refusals, EngineMessage, ::testing::ValuesIn(engineCases),
                         [](const ::testing::TestParamInfo<EngineCase>& p) {
                             // GoogleTest takes letters, digits and underscores in a test name:
                             // "an exception's stored text" becomes an_exceptions_stored_text. A
                             // new case whose name has a comma or a hyphen needs one more
                             // replacement here.
                             QString name = QString::fromUtf8(p.param.name);
                             name.replace(u' ', u'_').remove(u'\'');
                             return name.toStdString();
                         });

TEST_F(EngineMessages, AMissingDatabaseFileIsNamedAndOtherErrorsKeepTheirWords)
{
    // The folder is the suite's own and exists, so the file is the one thing missing.
    const QString missing = QDir(database().folder()).filePath(QStringLiteral("puudub.fdb"));
    ConnectParams p = database().params();
    p.database = missing;
    Database nowhere;
    try {
        nowhere.attach(p);
        FAIL() << "a missing file attached";
    } catch (const Error& e) {
        EXPECT_EQ(userMessage(e), QStringLiteral("Andmebaasi faili \"%1\" ei saa avada!").arg(missing)) << e.message().toStdString();
    }
    // A statement the engine cannot read is the administrator's to mend: the engine's words as they are.
    try {
        runAs("SELECT * FROM KUSKILE");
        FAIL() << "an unknown table was read";
    } catch (const Error& e) {
        // The other half of the rule: with no Estonian sentence for an error, the text passes
        // through unchanged, here with the table's name in it.
        EXPECT_EQ(userMessage(e), e.message());
        EXPECT_TRUE(e.message().contains(QStringLiteral("KUSKILE"))) << e.message().toStdString();
    }
    // An error of the program's own, not the engine's, as it is.
    const Error own(QStringLiteral("Andmebaasiga ei ole ühendust!"));
    EXPECT_EQ(userMessage(own), own.message());
}

}  // namespace
