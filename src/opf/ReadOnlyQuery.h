#pragma once
// A free SELECT of a report run: one statement on the data manager's connection in a read-only transaction
// of its own, its column names and SQL types, and its rows read forward into a buffer the report then walks
// as often as it likes (Firebird 3 has no scrollable cursor). A read-only transaction still lets a statement
// move a generator or run dynamic SQL, so only a plain SELECT without such calls is run. The buffer stops at
// a cap of rows and bytes, so a runaway query is refused instead of filling the memory; with a watch the
// statement runs on a thread of its own and the caller's cancel or time limit ends it through the engine.

#include "opf/fb/FbStatement.h"

#include "opf/AppError.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class IOPF;

namespace fb {
class Database;
class Transaction;
}  // namespace fb

// The database of the data manager's connection (its IFireBirdDBConnection); EAppError when it has none.
fb::Database& DataManagerDatabase(IOPF* dataManager);

struct TQueryColumn {
    QString name;
    fb::Statement::FieldType type = fb::Statement::FieldType::Unknown;
    int scale = 0;       // 0, or the negative decimal scale of a NUMERIC/DECIMAL column
    int byteLength = 0;  // of CHAR and VARCHAR columns
};

class TReadOnlyQuery {
public:
    struct Limits {
        qsizetype maxRows = 1'000'000;
        qint64 maxBytes = qint64(512) * 1024 * 1024;
    };

    // The data manager's own connection (its IFireBirdDBConnection).
    explicit TReadOnlyQuery(IOPF* dataManager);
    explicit TReadOnlyQuery(fb::Database& db);
    // An attachment of the query's own (attached for each Open again), detached once the rows are read: the
    // buffer needs no connection, and the attachment is no user of the database longer than it reads.
    explicit TReadOnlyQuery(std::unique_ptr<fb::Database> own);
    ~TReadOnlyQuery();
    TReadOnlyQuery(const TReadOnlyQuery&) = delete;
    TReadOnlyQuery& operator=(const TReadOnlyQuery&) = delete;

    // What the caller does while the statement runs: keeps its windows alive (idle, every 50 ms), asks for
    // a cancel, and a limit of seconds (0: none).
    struct Watch {
        std::function<bool()> cancelled;
        std::function<void()> idle;
        int maxSeconds = 0;
    };

    void SetSQL(const QString& sql) { m_sql = sql; }
    void SetWatch(Watch watch) { m_watch = std::move(watch); m_watched = true; }
    QString SQL() const { return m_sql; }
    void SetLimits(Limits limits) { m_limits = limits; }

    // Runs the statement and reads every row; its transaction ends with the read (rolled back: nothing was
    // written). A database error is raised as it comes (fb::Error); a result past the limits raises
    // EQueryTooLarge; a statement other than a plain SELECT, or one the database refuses for want of a right,
    // EQueryRefused; a cancel or the time limit EQueryStopped.
    void Open();
    // Prepares the statement on the database without running it, with the checks of Open: EQueryRefused for a
    // statement Open would refuse, fb::Error for one the database cannot prepare.
    static void Check(fb::Database& db, const QString& sql);
    // Ends a transaction still running and empties the buffer.
    void Close();
    bool IsOpen() const { return m_open; }

    const std::vector<TQueryColumn>& Columns() const { return m_columns; }
    // The column's index by name (case-insensitive), -1 when none.
    int ColumnIndex(const QString& name) const;
    qsizetype RowCount() const { return static_cast<qsizetype>(m_rows.size()); }
    // A value of the buffer: null for NULL; qint64, double (also fixed-point), QString, QDate, QTime,
    // QDateTime, bool or QByteArray by the column's type.
    const QVariant& Value(qsizetype row, int column) const;
    const std::vector<QVariant>& Row(qsizetype row) const { return m_rows.at(static_cast<size_t>(row)); }

    // A cursor over the buffer for the reports that walk it once.
    void First() { m_cursor = 0; }
    void Next() { ++m_cursor; }
    bool Eof() const { return m_cursor >= RowCount(); }
    qsizetype CurrentRow() const { return m_cursor; }
    const QVariant& FieldValue(const QString& name) const;

private:
    void run();
    void read();
    void endRead();

    std::unique_ptr<fb::Database> m_own;
    fb::Database& m_db;
    Watch m_watch;
    bool m_watched = false;
    QString m_sql;
    Limits m_limits;
    std::unique_ptr<fb::Transaction> m_tr;
    std::vector<TQueryColumn> m_columns;
    std::vector<std::vector<QVariant>> m_rows;
    qsizetype m_cursor = 0;
    bool m_open = false;
};

// The result did not fit the limits.
class EQueryTooLarge : public std::runtime_error {
public:
    explicit EQueryTooLarge(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The statement may change the database (not a SELECT, or a generator or dynamic SQL in it, or the database
// refused it a right): not run.
class EQueryRefused : public EAppError {
public:
    explicit EQueryRefused(const QString& message) : EAppError(message) {}
};

// Cancelled, or past its time limit.
class EQueryStopped : public EAppError {
public:
    EQueryStopped(const QString& message, bool timedOut) : EAppError(message), m_timedOut(timedOut) {}
    bool timedOut() const { return m_timedOut; }

private:
    bool m_timedOut;
};
