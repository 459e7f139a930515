#pragma once
// A transaction as a scope: started on creation, rolled back on destruction unless committed.

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace Firebird {
class ITransaction;
}

namespace fb {

class Database;
class Statement;

class Transaction {
public:
    // Write: the engine's default (snapshot, read-write, wait). Read: read-only read-committed with record
    // versions, for loads and checks: cheap to start, and it holds back no garbage collection. WriteCommitted:
    // read-write read-committed with record versions, each statement reading what others had committed when it
    // ran, and a wait for a row another transaction holds ends after lockWait(): for a job of many rows that
    // writes beside other workstations' saves, which a snapshot of its start would not see.
    enum class Kind { Write, Read, WriteCommitted };

    explicit Transaction(Database& db, bool start = true);
    Transaction(Database& db, Kind kind, bool start = true);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    void commit();
    void rollback();
    bool isActive() const { return m_handle != nullptr; }
    Kind kind() const { return m_kind; }
    bool writes() const { return m_kind != Kind::Read; }
    // How long a WriteCommitted transaction waits for a row another one holds (whole seconds); tests shorten it.
    static std::chrono::seconds lockWait() { return s_lockWait; }
    static void setLockWait(std::chrono::seconds wait) { s_lockWait = std::max(wait, std::chrono::seconds(1)); }
    // Runs fn once the transaction has committed; a rollback drops it. For what a process keeps in memory
    // about rows it wrote: true only when the rows are.
    void afterCommit(std::function<void()> fn) { m_afterCommit.push_back(std::move(fn)); }

    Database& database() { return m_db; }
    Firebird::ITransaction* handle();
    // The number under which the transaction holds a set of IDs in its private table (the IDs' text as the
    // set procedure takes it), 0 when none; and a set it now holds. Its rows and these go when it ends.
    int heldIDSet(const QByteArray& ids) const;
    void keepIDSet(const QByteArray& ids, int number);

private:
    friend class Statement;
    // Open cursors end with the transaction; statements register so they can be closed first.
    void addStatement(Statement* s) { m_statements.push_back(s); }
    void removeStatement(Statement* s);
    void closeCursors();

    Database& m_db;
    Kind m_kind = Kind::Write;
    Firebird::ITransaction* m_handle = nullptr;
    std::vector<Statement*> m_statements;
    std::vector<std::function<void()>> m_afterCommit;
    std::vector<std::pair<QByteArray, int>> m_idSets;  // few per transaction
    static inline std::chrono::seconds s_lockWait{10};
};

// Makes one transaction the database's shared one while it lives: whatever asks for a JoinedTransaction on
// that database meanwhile runs in it. A scope opened while another lives joins that one (only the outermost
// commits, and it rolls back when it ends without commit), except a write scope inside a read scope: that one
// starts a write transaction which is the shared one until it ends. Both write kinds join a shared write
// transaction of either kind.
class TransactionScope {
public:
    explicit TransactionScope(Database& db, Transaction::Kind kind = Transaction::Kind::Write);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    void commit();
    bool joined() const { return !m_own; }

private:
    void release();

    Database& m_db;
    std::unique_ptr<Transaction> m_own;
    Transaction* m_outer = nullptr;  // the read scope's transaction a write scope stands in for
};

// The database's shared transaction when a TransactionScope is open (a write only joins a shared write
// transaction, of either kind), else for a read the burst's (Database::burstTransaction), else a transaction of its own of
// the given kind. commit() and rollback() end only an own transaction: a shared one is its scope's to end.
class JoinedTransaction {
public:
    JoinedTransaction(Database& db, Transaction::Kind kind);
    ~JoinedTransaction();
    JoinedTransaction(const JoinedTransaction&) = delete;
    JoinedTransaction& operator=(const JoinedTransaction&) = delete;

    Transaction& get() { return *m_tr; }
    bool joined() const { return !m_own; }
    void commit();
    void rollback();

private:
    std::unique_ptr<Transaction> m_own;
    Transaction* m_tr;
    Database* m_burst = nullptr;  // the database whose burst this read joined
};

}  // namespace fb
