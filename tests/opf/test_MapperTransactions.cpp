// How the mapper base uses transactions and prepared statements: one transaction for a save with its name
// check and key, read-only transactions for loads, statements prepared once per attachment.

#include "opf/OPFBaseFBMngr.h"

#include "domain/BORegistrid.h"

#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbStatementCache.h"
#include "opf/fb/FbTransaction.h"
#include "store/WEXDataManager.h"
#include "store/WEXSchemaMap.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The program's job title on the generic engine, every generated statement recorded.
class TTraceMapper : public TOPFBaseFBBOManager {
public:
    explicit TTraceMapper(IOPFInternalService* dm) : TOPFBaseFBBOManager(dm) {}

    void RegisterSupportedBOs(IBOTypeMap* map) override
    {
        const SchemaEntry* amet = findSchemaEntry(QStringLiteral("TBOAmet"));
        map->RegisterBOOPFInfo(amet->type(), CreateBOInfo(TBOAmet::staticClass(), amet->table, amet->columnMap));
    }

    using TOPFBaseFBBOManager::ActionEnd;
    void run(ActionEnd end, const std::function<void(MapperAction&)>& body) { RunAction(end, body); }

    QStringList statements;

protected:
    void TraceStatement(const QString& sql) override { statements << sql; }
};

using End = TTraceMapper::ActionEnd;

class TTraceDataManager : public TWEXDataManager {
public:
    using TWEXDataManager::TWEXDataManager;
    Ref<TTraceMapper> mapper;

protected:
    void InitializeOPF() override
    {
        SetFilterBuilder(makeRef<TOPFFireBirdFilterBuilder>().get());
        mapper = makeRef<TTraceMapper>(this);
        RegisterBOManager(mapper.get());
    }
};

const QString InsertRow = QStringLiteral("INSERT INTO TAB_TxnTest (UID) VALUES (GEN_ID(GEN_TAB_TxnTest, 1))");

class MapperTransactions : public wextest::DbTest {
public:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        sqlRun(QStringLiteral("CREATE TABLE TAB_TxnTest (UID INTEGER NOT NULL PRIMARY KEY)"));
        sqlRun(QStringLiteral("CREATE GENERATOR GEN_TAB_TxnTest"));
        auto connection = makeRef<TOPFFireBirdDBConnection>(database().path());
        s_dm = TBaseDataManager::create<TTraceDataManager>(connection.get());
        connection->Login(QStringLiteral("SYSDBA"), QStringLiteral("x"), QString());
        OPFService = s_dm.get();
    }
    static void TearDownTestSuite()
    {
        OPFService.reset();
        s_dm->clearCaches();
        s_dm.reset();
        DbTest::TearDownTestSuite();
    }

protected:
    void SetUp() override { mapper().statements.clear(); }

    static TTraceMapper& mapper() { return *s_dm->mapper; }
    // The data manager's own attachment (the suite's db() stands for another workstation).
    static fb::Database& managerDb()
    {
        return supports<IFireBirdDBConnection>(s_dm->GetDBConnection())->GetDataBase();
    }
    // Transactions the database has started so far, whoever started them.
    static qint64 transactionsSoFar() { return db().info().nextTransaction; }
    // Transactions of the data manager's attachment open now, as another attachment sees them.
    static qint64 managerTransactionsOpen()
    {
        static const qint64 attachment = [] {
            fb::Transaction tr(managerDb(), fb::Transaction::Kind::Read);
            fb::Statement st(tr, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
            st.execute();
            return st.asInt64(0);
        }();
        return sqlNumber(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = %1").arg(attachment));
    }

    static void sqlRun(const QString& sql)
    {
        fb::Transaction tr(db());
        fb::Statement(tr, sql, fb::Statement::Markers::Raw).execute();
        tr.commit();
    }
    static qint64 sqlNumber(const QString& sql)
    {
        fb::Transaction tr(db(), fb::Transaction::Kind::Read);
        fb::Statement st(tr, sql, fb::Statement::Markers::Raw);
        st.execute();
        return st.hasRow() ? st.asInt64(0) : -1;
    }
    static qint64 sqlCount(const QString& from) { return sqlNumber(QStringLiteral("SELECT COUNT(*) FROM ") + from); }

    static Ref<IBOAmet> newAmet(const QString& name)
    {
        Ref<IBOAmet> a = OPFService->CreateNew<IBOAmet>();
        a->SetName(name);
        return a;
    }

    static Ref<TTraceDataManager> s_dm;
};

Ref<TTraceDataManager> MapperTransactions::s_dm;

// The name check, the key draw and the INSERT of a save are one transaction; so are the check and the
// UPDATE of a change; a load by ID is one read-only transaction.
TEST_F(MapperTransactions, OneSaveIsOneTransaction)
{
    qint64 before = transactionsSoFar();
    Ref<IBOAmet> a = newAmet(QStringLiteral("Ühe transaktsiooniga"));
    a->Save();
    EXPECT_EQ(transactionsSoFar() - before, 1);
    ASSERT_EQ(mapper().statements.size(), 3);  // check, key, INSERT
    EXPECT_TRUE(mapper().statements[1].startsWith(QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 1)")));

    before = transactionsSoFar();
    EXPECT_EQ(a->GetName(), "Ühe transaktsiooniga");
    EXPECT_EQ(transactionsSoFar() - before, 1);

    before = transactionsSoFar();
    a->SetExternalID(QStringLiteral("E-9"));
    a->Save();
    EXPECT_EQ(transactionsSoFar() - before, 1);
    EXPECT_EQ(managerDb().sharedTransaction(), nullptr);
}

// A duplicate name stops the save before a key is drawn; a failing INSERT leaves no row and no shared
// transaction behind, and the next save goes through.
TEST_F(MapperTransactions, FailedSaveDrawsNoKeyOrLeavesNothingOfItsTransaction)
{
    const QString generator = QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 0) FROM RDB$DATABASE");
    newAmet(QStringLiteral("Olemas"))->Save();
    const qint64 key = sqlNumber(generator);
    const qint64 rows = sqlCount(QStringLiteral("TAB_Amet"));

    Ref<IBOAmet> dup = newAmet(QStringLiteral("OLEMAS"));
    EXPECT_THROW(dup->Save(), EBOValidateError);
    EXPECT_EQ(sqlNumber(generator), key);
    EXPECT_EQ(dup->GetState(), boNew);

    dup->SetName(QString(101, u'y'));
    EXPECT_THROW(dup->Save(), EBOMngrError);
    EXPECT_EQ(sqlCount(QStringLiteral("TAB_Amet")), rows);
    EXPECT_EQ(dup->GetID(), 0);
    EXPECT_EQ(dup->GetState(), boNew);
    EXPECT_EQ(managerDb().sharedTransaction(), nullptr);

    dup->SetName(QStringLiteral("Uus nimi"));
    dup->Save();
    EXPECT_EQ(sqlCount(QStringLiteral("TAB_Amet")), rows + 1);
    EXPECT_GT(dup->GetID(), key);
}

// Inside one unit of work every action joins its transaction: a read sees the unit's own writes, and a
// unit that ends without commit leaves nothing of any of them.
TEST_F(MapperTransactions, UnitOfWorkRollsBackEveryActionInIt)
{
    const qint64 before = sqlCount(QStringLiteral("TAB_TxnTest"));
    {
        const std::unique_ptr<IOPFWork> work = OPFService->BeginWork();
        mapper().run(End::Write, [](MapperAction& a) { a.run(InsertRow); });
        int seen = 0;
        mapper().run(End::Read, [&](MapperAction& a) {
            fb::Statement& st = a.statement(QStringLiteral("SELECT COUNT(*) FROM TAB_TxnTest"));
            st.execute();
            seen = st.asInt(0);
        });
        EXPECT_EQ(seen, before + 1);
        EXPECT_THROW(mapper().run(End::Write,
                                  [](MapperAction& a) {
                                      a.run(InsertRow);
                                      throw EBOError(QStringLiteral("katki"));
                                  }),
                     EBOMngrError);
    }
    EXPECT_EQ(sqlCount(QStringLiteral("TAB_TxnTest")), before);

    {
        const std::unique_ptr<IOPFWork> work = OPFService->BeginWork();
        mapper().run(End::Write, [](MapperAction& a) { a.run(InsertRow); });
        work->commit();
    }
    EXPECT_EQ(sqlCount(QStringLiteral("TAB_TxnTest")), before + 1);
}

// A transaction writes a set of IDs into its private table once, and a statement that asks for the same IDs
// again joins those rows. A write scope inside a read scope has a transaction of its own, whose private table
// is empty: it writes the set anew, and so does the next scope.
TEST_F(MapperTransactions, ATransactionWritesASetOfIDsOnce)
{
    const QString fill = QStringLiteral("EXECUTE PROCEDURE TeeIDHulk(:Hulk, :IDs)");
    auto rows = [](const QString& set) {
        QStringList read;
        for (const std::vector<QVariant>& r : mapper().SetRows(QStringLiteral("SELECT SetID FROM ") + set + QStringLiteral(" S ORDER BY 1")))
            read << r[0].toString();
        return read;
    };
    const QStringList kolm{QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("9")};
    {
        const std::unique_ptr<IOPFWork> read = OPFService->BeginRead();
        const QString a = mapper().IDSet({5, 3, 9});
        EXPECT_EQ(mapper().IDSet({9, 5, 3, 3}), a);
        const QString b = mapper().IDSet({3, 5});
        EXPECT_NE(b, a);
        EXPECT_EQ(mapper().statements.count(fill), 2);
        EXPECT_EQ(rows(a), kolm);
        EXPECT_EQ(rows(b), (QStringList{QStringLiteral("3"), QStringLiteral("5")}));
        {
            const std::unique_ptr<IOPFWork> write = OPFService->BeginWork();
            EXPECT_EQ(rows(mapper().IDSet({3, 5, 9})), kolm);
            EXPECT_EQ(mapper().statements.count(fill), 3);
        }
        EXPECT_EQ(mapper().IDSet({3, 5, 9}), a);
        EXPECT_EQ(rows(a), kolm);
        EXPECT_EQ(mapper().statements.count(fill), 3);
    }
    const std::unique_ptr<IOPFWork> next = OPFService->BeginRead();
    EXPECT_EQ(rows(mapper().IDSet({3, 5, 9})), kolm);
    EXPECT_EQ(mapper().statements.count(fill), 4);
}

// The loads of one turn of the event loop (a grid painting its rows) share one read-only transaction, which
// ends with the turn; each still reads what was committed before it, and a save in the turn keeps its own
// transaction. Outside an event loop every load has its own transaction, so none stays open.
TEST_F(MapperTransactions, LoadsOfOneEventLoopTurnShareOneTransactionThatEndsWithTheTurn)
{
    std::vector<TBOID> ids;
    for (int i = 0; i < 20; ++i) {
        Ref<IBOAmet> a = newAmet(QStringLiteral("Sarjas %1").arg(i));
        a->Save();
        ids.push_back(a->GetID());
    }
    auto name = [&](int i) { return OPFService->Get<IBOAmet>(ids[size_t(i)])->GetName(); };
    s_dm->RefreshBOCache(IBOAmet::iid());
    ASSERT_EQ(managerTransactionsOpen(), 0);

    qint64 before = transactionsSoFar();
    qint64 openInTurn = -1;
    QStringList names;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        for (int i = 0; i < 10; ++i)
            names << name(i);
        openInTurn = managerTransactionsOpen();
        // Another workstation renames one not read yet, and this one saves a new one in the same turn.
        sqlRun(QStringLiteral("UPDATE TAB_Amet SET Nimi = 'Mujal muudetud' WHERE UID = %1").arg(ids[15]));
        newAmet(QStringLiteral("Sarja keskel"))->Save();
        for (int i = 10; i < 20; ++i)
            names << name(i);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The turn's one read, the count above and the other workstation's change, and the save.
    EXPECT_EQ(transactionsSoFar() - before, 4);
    EXPECT_EQ(openInTurn, 1);
    EXPECT_EQ(managerTransactionsOpen(), 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(names.value(i), i == 15 ? QStringLiteral("Mujal muudetud") : QStringLiteral("Sarjas %1").arg(i));

    // A read whose rows reach code that turns the event loop (a progress window) keeps its cursor: the turn's
    // end waits for it, then ends the transaction.
    int rows = 0;
    qint64 openAfterRead = -1;
    QTimer::singleShot(0, &loop, [&] {
        mapper().run(End::Read, [&](MapperAction& a) {
            fb::Statement& st = a.statement(QStringLiteral("SELECT UID FROM TAB_Amet"));
            st.open();
            while (st.fetch())
                if (++rows == 1)
                    QCoreApplication::processEvents();
            st.close();
        });
        openAfterRead = managerTransactionsOpen();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    EXPECT_GE(rows, 21);
    EXPECT_EQ(openAfterRead, 0);

    s_dm->RefreshBOCache(IBOAmet::iid());
    before = transactionsSoFar();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(name(i), QStringLiteral("Sarjas %1").arg(i));
    EXPECT_EQ(transactionsSoFar() - before, 5);
    EXPECT_EQ(managerTransactionsOpen(), 0);
}

// A plain read runs in a read-only transaction: a write in it is refused and leaves nothing.
TEST_F(MapperTransactions, ReadActionCannotWrite)
{
    const qint64 before = sqlCount(QStringLiteral("TAB_TxnTest"));
    try {
        mapper().run(End::Read, [](MapperAction& a) { a.run(InsertRow); });
        FAIL() << "a read wrote";
    } catch (const EBOMngrError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("read-only transaction"))) << e.message().toStdString();
    }
    EXPECT_EQ(sqlCount(QStringLiteral("TAB_TxnTest")), before);
}

// Loads by ID prepare their statement once per attachment, and every load still reads what another
// attachment committed since.
TEST_F(MapperTransactions, LoadsReusePreparedStatementsAndSeeOtherCommits)
{
    std::vector<Ref<IBOAmet>> saved;
    for (int i = 0; i < 20; ++i) {
        saved.push_back(newAmet(QStringLiteral("Korduv %1").arg(i)));
        saved.back()->Save();
    }
    s_dm->RefreshBOCache(IBOAmet::iid());
    ASSERT_EQ(saved[0]->GetName(), "Korduv 0");  // the load statement is prepared here at the latest
    const int prepared = managerDb().statements().prepareCount();
    s_dm->RefreshBOCache(IBOAmet::iid());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(saved[size_t(i)]->GetName(), QStringLiteral("Korduv %1").arg(i));
    EXPECT_EQ(managerDb().statements().prepareCount(), prepared);

    sqlRun(QStringLiteral("UPDATE TAB_Amet SET Nimi = 'Muudetud mujal' WHERE UID = %1").arg(saved[3]->GetID()));
    sqlRun(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Lisatud mujal')"));
    const auto elsewhere = static_cast<TBOID>(sqlNumber(QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 0) FROM RDB$DATABASE")));
    s_dm->RefreshBOCache(IBOAmet::iid());
    EXPECT_EQ(saved[3]->GetName(), "Muudetud mujal");
    EXPECT_EQ(OPFService->Get<IBOAmet>(elsewhere)->GetName(), "Lisatud mujal");
    EXPECT_EQ(managerDb().statements().prepareCount(), prepared);
}

// The name check that validation runs is the very text the name index serves, and through the index it
// still meets every national letter in its other case.
TEST_F(MapperTransactions, NameCheckReadsTheNameIndex)
{
    newAmet(QStringLiteral("Šveitsi õpetaja µ"))->Save();
    ASSERT_FALSE(mapper().statements.isEmpty());
    const QString check = mapper().statements.front();
    ASSERT_TRUE(check.startsWith(QStringLiteral("SELECT UID FROM TAB_Amet WHERE"))) << check.toStdString();
    {
        fb::Transaction tr(db(), fb::Transaction::Kind::Read);
        fb::Statement st(tr, check);
        EXPECT_EQ(st.plan(), "PLAN (TAB_AMET INDEX (IX_AMET_UNIMI))");
    }
    Ref<IBOAmet> twin = newAmet(QStringLiteral("šVEITSI ÕPETAJA Μ"));
    EXPECT_THROW(twin->Save(), EBOValidateError);
    twin->SetName(QString(101, u'Š'));  // longer than any stored name: no match, and no error from the check
    EXPECT_THROW(twin->Save(), EBOMngrError);  // the column refuses it
}

}  // namespace
