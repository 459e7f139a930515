#include "support/TestDatabase.h"

#include "opf/fb/FbError.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbStatementCache.h"
#include "opf/fb/FbTransaction.h"

#include <gtest/gtest.h>

#include <optional>

using namespace fb;
using wextest::EmptyDbTest;

namespace {

void execOn(Database& db, const QString& sql)
{
    Transaction tr(db);
    Statement(tr, sql).execute();
    tr.commit();
}

qint64 count(Transaction& tr, const QString& where = QString())
{
    Statement st(tr, QStringLiteral("SELECT COUNT(*) FROM TRX") + where);
    st.execute();
    return st.asInt64(0);
}

qint64 count(Database& db, const QString& where = QString())
{
    Transaction tr(db, Transaction::Kind::Read);
    return count(tr, where);
}

class FbTransactions : public EmptyDbTest {
public:
    static void SetUpTestSuite()
    {
        EmptyDbTest::SetUpTestSuite();
        execOn(db(), QStringLiteral("CREATE TABLE TRX (UID INTEGER NOT NULL PRIMARY KEY, NIMI VARCHAR(20))"));
        execOn(db(), QStringLiteral("CREATE INDEX IX_TRX_UNIMI ON TRX COMPUTED BY (UPPER(CAST(NIMI AS VARCHAR(20) CHARACTER SET UTF8)))"));
        execOn(db(), QStringLiteral("CREATE GENERATOR GEN_TRX"));
    }

protected:
    void TearDown() override { execOn(db(), QStringLiteral("DELETE FROM TRX")); }

    // A second attachment to the suite's database, as another workstation would have.
    static std::unique_ptr<Database> other()
    {
        auto db2 = std::make_unique<Database>();
        db2->attach(database().params());
        return db2;
    }
};

// --- read transactions

TEST_F(FbTransactions, ReadTransactionRefusesWritesAndSeesWhatOthersCommitMeanwhile)
{
    Transaction read(db(), Transaction::Kind::Read);
    EXPECT_EQ(read.kind(), Transaction::Kind::Read);
    try {
        Statement(read, QStringLiteral("INSERT INTO TRX (UID) VALUES (1)")).execute();
        FAIL() << "a read-only transaction wrote";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("read-only transaction"))) << e.message().toStdString();
    }
    EXPECT_EQ(count(read), 0);

    // Read committed: a row another attachment commits while the read is open is seen at once, where a
    // snapshot (the write kind) keeps seeing the database as it was when it started.
    Transaction snapshot(db());
    EXPECT_EQ(count(snapshot), 0);
    auto db2 = other();
    execOn(*db2, QStringLiteral("INSERT INTO TRX (UID, NIMI) VALUES (1, 'Teiselt')"));
    EXPECT_EQ(count(read), 1);
    EXPECT_EQ(count(snapshot), 0);
    read.commit();
}

// The server's oldest running transaction bounds what a read may not have seen yet: a writer numbered below
// it had ended before the read began; one at or above it may commit after.
TEST_F(FbTransactions, TheOldestRunningTransactionStaysAtAWriterUntilItEnds)
{
    auto number = [](Transaction& tr) {
        Statement st(tr, QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"));
        st.execute();
        return st.asInt64(0);
    };
    auto db2 = other();
    Transaction writer(*db2);
    Statement(writer, QStringLiteral("INSERT INTO TRX (UID) VALUES (1)")).execute();
    const qint64 kirjutaja = number(writer);
    for (const Transaction::Kind kind : {Transaction::Kind::Read, Transaction::Kind::Write}) {
        Transaction other(db(), kind);
        EXPECT_LE(db().oldestActive(), kirjutaja);
        EXPECT_LE(db2->oldestActive(), kirjutaja);
    }
    Transaction read(db(), Transaction::Kind::Read);
    EXPECT_EQ(count(read), 0);
    writer.commit();
    EXPECT_EQ(count(read), 1);  // committed after the read began: only the writer's number told it
    read.commit();

    // Once the writer has ended, the transactions that start after it move the bound past it.
    for (const Transaction::Kind kind : {Transaction::Kind::Read, Transaction::Kind::Write}) {
        Transaction later(db(), kind);
        EXPECT_GT(db().oldestActive(), kirjutaja);
        EXPECT_LE(db().oldestActive(), number(later));
    }
}

// The running transactions in one answer: a writer of another attachment is among them while it runs, and the
// last number given is at least its own; once it has ended it is not, and a transaction started later is
// numbered past the last (read-only transactions end as they start, and are never among them).
TEST_F(FbTransactions, TheRunningTransactionsNameAWriterUntilItEnds)
{
    auto number = [](Transaction& tr) {
        Statement st(tr, QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"));
        st.execute();
        return st.asInt64(0);
    };
    auto listed = [](const Database::Running& running, qint64 tx) {
        return std::binary_search(running.active.begin(), running.active.end(), tx);
    };
    auto db2 = other();
    std::optional<Transaction> writer(std::in_place, *db2);
    Statement(*writer, QStringLiteral("INSERT INTO TRX (UID) VALUES (1)")).execute();
    const qint64 kirjutaja = number(*writer);
    for (Database* d : {&db(), db2.get()}) {
        const Database::Running running = d->runningTransactions();
        EXPECT_TRUE(listed(running, kirjutaja));
        EXPECT_TRUE(std::is_sorted(running.active.begin(), running.active.end()));
        EXPECT_LE(running.oldestActive, kirjutaja);
        EXPECT_GE(running.last, kirjutaja);
    }
    writer->commit();
    writer.reset();
    const Database::Running after = db().runningTransactions();
    EXPECT_FALSE(listed(after, kirjutaja));
    Transaction read(db(), Transaction::Kind::Read);
    EXPECT_GT(number(read), after.last);
    EXPECT_FALSE(listed(db().runningTransactions(), number(read)));
    read.commit();
    Transaction later(db());
    EXPECT_GT(number(later), after.last);
    EXPECT_TRUE(listed(db().runningTransactions(), number(later)));
    later.rollback();
}

// --- one shared transaction for a unit of work

TEST_F(FbTransactions, ScopeSharesOneTransactionAndOnlyTheOutermostEndsIt)
{
    {
        TransactionScope outer(db());
        EXPECT_FALSE(outer.joined());
        Transaction* shared = db().sharedTransaction();
        ASSERT_NE(shared, nullptr);
        {
            TransactionScope inner(db());
            EXPECT_TRUE(inner.joined());
            JoinedTransaction action(db(), Transaction::Kind::Read);
            EXPECT_TRUE(action.joined());
            EXPECT_EQ(&action.get(), shared);
            // A joined read writes in the shared transaction, and its commit leaves it open.
            Statement(action.get(), QStringLiteral("INSERT INTO TRX (UID) VALUES (1)")).execute();
            action.commit();
            inner.commit();
            EXPECT_TRUE(shared->isActive());
        }
        EXPECT_EQ(count(*shared), 1);
        EXPECT_EQ(count(db()), 0);  // not committed yet
        outer.commit();
        EXPECT_EQ(db().sharedTransaction(), nullptr);
    }
    EXPECT_EQ(count(db()), 1);

    {
        TransactionScope failed(db());
        JoinedTransaction action(db(), Transaction::Kind::Write);
        Statement(action.get(), QStringLiteral("INSERT INTO TRX (UID) VALUES (2)")).execute();
    }  // ends without commit: everything of it is rolled back
    EXPECT_EQ(db().sharedTransaction(), nullptr);
    EXPECT_EQ(count(db()), 1);

    JoinedTransaction alone(db(), Transaction::Kind::Read);
    EXPECT_FALSE(alone.joined());
    EXPECT_EQ(alone.get().kind(), Transaction::Kind::Read);
}

// --- statements prepared once per attachment

TEST_F(FbTransactions, CachedStatementIsPreparedOnceAndFollowsEachTransaction)
{
    StatementCache& cache = db().statements();
    const QString sql = QStringLiteral("SELECT NIMI FROM TRX WHERE UID = :UID");
    execOn(db(), QStringLiteral("INSERT INTO TRX (UID, NIMI) VALUES (1, 'Üks')"));
    const int prepared = cache.prepareCount();
    for (int i = 0; i < 3; ++i) {
        Transaction tr(db(), Transaction::Kind::Read);
        StatementCache::Lease st = cache.take(tr, sql);
        st->setInt(QStringLiteral("UID"), 1);
        st->open();  // left open: giving the statement back closes its cursor
        ASSERT_TRUE(st->fetch());
        EXPECT_EQ(st->asString(0), "Üks");
    }
    EXPECT_EQ(cache.prepareCount(), prepared + 1);

    // Two users of one text at once each get a statement of their own.
    Transaction tr(db(), Transaction::Kind::Read);
    {
        StatementCache::Lease a = cache.take(tr, sql);
        StatementCache::Lease b = cache.take(tr, sql);
        EXPECT_NE(&*a, &*b);
        a->setInt(QStringLiteral("UID"), 1);
        a->execute();
        // A statement taken again has no parameters left from its last use.
        EXPECT_TRUE(b->paramValue(0).isNull());
        b->execute();
        EXPECT_FALSE(b->hasRow());
        EXPECT_EQ(a->asString(0), "Üks");
    }
    EXPECT_EQ(cache.prepareCount(), prepared + 2);
    tr.commit();
}

TEST_F(FbTransactions, CachedStatementSurvivesAFailureAndAReconnect)
{
    const QString insert = QStringLiteral("INSERT INTO TRX (UID, NIMI) VALUES (:UID, :NIMI)");
    auto write = [&](int uid, const QString& name) {
        Transaction tr(db());
        StatementCache::Lease st = db().statements().take(tr, insert);
        st->setInt(QStringLiteral("UID"), uid);
        st->setString(QStringLiteral("NIMI"), name);
        st->execute();
        tr.commit();
    };
    write(1, QStringLiteral("Esimene"));
    EXPECT_THROW(write(1, QStringLiteral("Sama võti")), Error);
    EXPECT_THROW(write(2, QString(30, u'x')), Error);
    write(2, QStringLiteral("Pärast viga"));
    EXPECT_EQ(count(db()), 2);

    const int before = db().statements().prepareCount();
    EXPECT_GT(db().statements().idleCount(), 0);
    db().detach();
    EXPECT_EQ(db().statements().idleCount(), 0);  // freed with the attachment
    db().reconnect();
    write(3, QStringLiteral("Uus ühendus"));
    EXPECT_EQ(db().statements().prepareCount(), before + 1);
    EXPECT_EQ(count(db()), 3);

    // A lease held across a reconnect is freed, not kept, when it ends.
    {
        Transaction tr(db());
        std::optional<StatementCache::Lease> held(db().statements().take(tr, insert));
        tr.rollback();
        db().detach();
        db().reconnect();
        held.reset();
    }
    EXPECT_EQ(db().statements().idleCount(), 0);
    write(4, QStringLiteral("Veel"));
    EXPECT_EQ(count(db()), 4);
}

// A text run every round stays prepared amid a stream of texts that carry their values; those pass
// through, the least recently used first, and the idle ones stay within a bound.
TEST_F(FbTransactions, ATextRunAgainStaysPreparedAmidTextsRunOnce)
{
    StatementCache& cache = db().statements();
    const QString korduv = QStringLiteral("SELECT COUNT(*) FROM TRX");
    Transaction tr(db(), Transaction::Kind::Read);
    cache.take(tr, korduv)->execute();
    const int prepared = cache.prepareCount();
    constexpr int Kordi = 400;
    for (int i = 0; i < Kordi; ++i) {
        cache.take(tr, QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(i))->execute();
        if (i % 10 == 0)
            cache.take(tr, korduv)->execute();
    }
    EXPECT_EQ(cache.prepareCount(), prepared + Kordi);
    EXPECT_LE(cache.idleCount(), 128);
    // The first of the one-off texts went long ago; the last is still kept.
    cache.take(tr, QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(Kordi - 1))->execute();
    EXPECT_EQ(cache.prepareCount(), prepared + Kordi);
    cache.take(tr, QStringLiteral("SELECT 0 FROM RDB$DATABASE"))->execute();
    EXPECT_EQ(cache.prepareCount(), prepared + Kordi + 1);
    tr.commit();
}

// A text sent as written is kept apart from the same text with ':Name' parameters, and each stays prepared.
TEST_F(FbTransactions, ATextSentAsWrittenIsKeptApartFromTheSameTextWithParameters)
{
    StatementCache& cache = db().statements();
    const QString tekst = QStringLiteral("SELECT MAX(UID) FROM TRX");
    Transaction tr(db(), Transaction::Kind::Read);
    const int prepared = cache.prepareCount();
    for (int kord = 0; kord < 2; ++kord)
        for (const Statement::Markers markers : {Statement::Markers::Raw, Statement::Markers::Named}) {
            StatementCache::Lease st = cache.take(tr, tekst, markers);
            EXPECT_EQ(st->markers(), markers);
            st->execute();
        }
    EXPECT_EQ(cache.prepareCount(), prepared + 2);
    tr.commit();
}

// A change of the structure frees the kept statements: a view a kept statement reads can be dropped, and
// none runs against what it no longer is.
TEST_F(FbTransactions, AChangeOfTheStructureFreesTheKeptStatements)
{
    StatementCache& cache = db().statements();
    execOn(db(), QStringLiteral("INSERT INTO TRX (UID, NIMI) VALUES (1, 'Üks')"));
    execOn(db(), QStringLiteral("CREATE VIEW TRX_V (UID) AS SELECT UID FROM TRX"));
    const auto loe = [&] {
        Transaction tr(db(), Transaction::Kind::Read);
        StatementCache::Lease st = cache.take(tr, QStringLiteral("SELECT COUNT(*) FROM TRX_V"));
        st->execute();
        const int n = st->asInt(0);
        st->close();
        tr.commit();
        return n;
    };
    EXPECT_EQ(loe(), 1);
    ASSERT_GT(cache.idleCount(), 0);
    execOn(db(), QStringLiteral("DROP VIEW TRX_V"));
    EXPECT_EQ(cache.idleCount(), 0);
    execOn(db(), QStringLiteral("CREATE VIEW TRX_V (UID) AS SELECT UID FROM TRX WHERE UID > 1"));
    EXPECT_EQ(loe(), 0);
    execOn(db(), QStringLiteral("DROP VIEW TRX_V"));
}

TEST_F(FbTransactions, GeneratorDrawsReuseOneStatement)
{
    Transaction tr(db());
    const qint64 first = generatorValue(tr, QStringLiteral("GEN_TRX"));
    const int prepared = db().statements().prepareCount();
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(generatorValue(tr, QStringLiteral("GEN_TRX")), first + i);
    EXPECT_EQ(db().statements().prepareCount(), prepared);
    tr.commit();
}

// --- plans

TEST_F(FbTransactions, PlanNamesTheExpressionIndexOnlyForTheSameExpression)
{
    Transaction tr(db(), Transaction::Kind::Read);
    Statement byIndex(tr, QStringLiteral("SELECT UID FROM TRX WHERE (UPPER(CAST(NIMI AS VARCHAR(20) CHARACTER SET UTF8)) "
                                         "= UPPER(_UTF8 'õun'))"));
    EXPECT_EQ(byIndex.plan(), "PLAN (TRX INDEX (IX_TRX_UNIMI))");
    Statement plain(tr, QStringLiteral("SELECT UID FROM TRX WHERE (UPPER(CAST(NIMI AS VARCHAR(30) CHARACTER SET UTF8)) "
                                       "= UPPER(_UTF8 'õun'))"));
    EXPECT_EQ(plain.plan(), "PLAN (TRX NATURAL)");
}

}  // namespace
