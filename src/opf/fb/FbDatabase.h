#pragma once
// A connection to one Firebird database: the embedded engine for a plain file path, a server for
// "host:path" or "host/port:path".

#include "opf/fb/FbStatementCache.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QObject;

namespace Firebird {
class IAttachment;
}

namespace fb {

class Transaction;

struct ConnectParams {
    QString database;  // "/path/wex.fdb" (embedded) or "host:path", "host/port:path" (server)
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString role;
};

// A path goes to a server when a host name stands before a ':' that comes before any '/'.
bool isRemotePath(const QString& database);
// "host:path" -> {"host", "path"}; an embedded path gives an empty host. A port stays with the host.
std::pair<QString, QString> splitDatabasePath(const QString& database);

struct DatabaseInfo {
    QString serverVersion;      // isc_info_firebird_version
    QString implementationVersion;  // isc_info_isc_version
    int implementation = 0;
    int baseLevel = 0;
    QString fileName;           // isc_info_db_id, first string
    QString site;               // isc_info_db_id, second string
    int odsMajor = 0;
    int odsMinor = 0;
    int pageSize = 0;
    qint64 oldestTransaction = 0;
    qint64 oldestActive = 0;
    qint64 nextTransaction = 0;
    QStringList attachedUsers;  // one entry per attachment
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void attach(const ConnectParams& params);
    // A new database: default character set WIN1252, dialect 3, page size 8192.
    void create(const ConnectParams& params, int pageSize = 8192, const QString& charset = QStringLiteral("WIN1252"));
    // Attaches again with the last parameters when not attached.
    void reconnect();
    void detach();
    // Removes the database file; the connection must be the only one.
    void drop();

    bool isAttached() const { return m_attachment != nullptr; }
    bool isEmbedded() const { return !isRemotePath(m_params.database); }
    const ConnectParams& params() const { return m_params; }

    DatabaseInfo info();
    QStringList attachedUsers();
    // The oldest transaction the server last found still running as a transaction started: every
    // transaction numbered below it had ended by then, so a read begun after this call sees all they
    // committed. It may lag behind; it never runs ahead.
    qint64 oldestActive();
    // The transactions running now, in one answer of the server: the oldest as oldestActive tells it, the last
    // number given, and the numbers of the writing ones running (sorted). A transaction numbered up to last and
    // not among them had ended when the server answered (a read-only one ends as it starts).
    struct Running {
        qint64 oldestActive = 0;
        qint64 last = 0;
        std::vector<qint64> active;
    };
    Running runningTransactions();

    Firebird::IAttachment* attachment();
    // From another thread: the statement running on this attachment ends with the "cancelled" error.
    // False when the engine took no request (none running, or the connection gone).
    bool cancelOperation();

    // Statements prepared once on this attachment and lent out again (freed before it detaches).
    StatementCache& statements() { return m_statements; }
    // The transaction of the open TransactionScope, nullptr when none is open.
    Transaction* sharedTransaction() const { return m_shared; }
    // A number no other user of the shared transaction has been given since its outermost scope opened:
    // what tells apart the rows each set load writes into a table private to the transaction.
    int nextSharedNumber() { return ++m_sharedNumbers; }
    // Statements run on this attachment so far (each execute or open of a cursor): what a job costs.
    quint64 statementsRun() const { return m_statementsRun; }

    // The read-only transaction that the reads of one turn of the event loop share outside any
    // TransactionScope (a grid painting its rows loads object after object: a transaction each cost more
    // than the reads). Started on first use, committed when control returns to the event loop, so none
    // stays open while the user is idle. nullptr where this thread runs no event loop: reads there keep a
    // transaction each unless a TransactionScope gathers them.
    Transaction* burstTransaction();
    // Ends the burst now (its transaction commits; a failed commit rolls back); the next read starts another.
    void endBurst();

private:
    friend class JoinedTransaction;
    friend class TransactionScope;
    // A read joins the burst while it runs: the event loop's end waits for the last one to leave (a read
    // whose rows reach code that turns the event loop keeps its cursor).
    Transaction* joinBurst();
    void leaveBurst();
    void burstTurnEnded();
    friend class Statement;
    void setSharedTransaction(Transaction* tr)
    {
        if (!m_shared)
            m_sharedNumbers = 0;
        m_shared = tr;
    }

    void open(const ConnectParams& params, bool create, int pageSize, const QString& charset);
    std::string infoBuffer(const unsigned char* items, unsigned length);

    ConnectParams m_params;
    Firebird::IAttachment* m_attachment = nullptr;
    Transaction* m_shared = nullptr;
    int m_sharedNumbers = 0;
    std::unique_ptr<Transaction> m_burst;
    int m_burstReads = 0;
    bool m_burstEnded = false;  // the turn ended while a read was in the burst
    // Receives the burst's end from the event loop; a database gone first takes the pending call with it.
    std::unique_ptr<QObject> m_burstEnd;
    quint64 m_statementsRun = 0;
    StatementCache m_statements;
};

}  // namespace fb
