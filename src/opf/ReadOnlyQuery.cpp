#include "opf/ReadOnlyQuery.h"

#include "opf/AppError.h"
#include "opf/OPFIntf.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbSqlText.h"
#include "opf/fb/FbTransaction.h"

#include <QElapsedTimer>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

fb::Database& databaseOf(IOPF* dataManager)
{
    auto* internal = dynamic_cast<IOPFInternalService*>(dataManager);
    auto* connection = internal ? dynamic_cast<IFireBirdDBConnection*>(internal->GetDBConnection()) : nullptr;
    if (!connection)
        throw EAppError(QStringLiteral("Andmehalduril puudub Firebirdi ühendus!"));
    return connection->GetDataBase();
}

// What a value holds in memory, roughly: enough to stop a result before it exhausts the machine.
qint64 footprint(const QVariant& v)
{
    qint64 size = sizeof(QVariant);
    switch (v.typeId()) {
    case QMetaType::QString: size += 2 * v.toString().size(); break;
    case QMetaType::QByteArray: size += v.toByteArray().size(); break;
    default: break;
    }
    return size;
}

const QVariant& nullValue()
{
    static const QVariant none;
    return none;
}

}  // namespace

TReadOnlyQuery::TReadOnlyQuery(IOPF* dataManager) : m_db(databaseOf(dataManager)) {}

TReadOnlyQuery::TReadOnlyQuery(fb::Database& db) : m_db(db) {}

TReadOnlyQuery::~TReadOnlyQuery()
{
    try {
        Close();
    } catch (const std::exception&) {
        // a transaction that cannot be rolled back any more has ended with its connection
    }
}

void TReadOnlyQuery::Open()
{
    Close();
    const QString call = fb::writingCall(m_sql);
    if (!call.isEmpty())
        throw EQueryRefused(QStringLiteral("Päring kasutab %1, mis muudab andmebaasi; aruande päring võib andmeid ainult lugeda!").arg(call));
    m_db.reconnect();
    m_tr = std::make_unique<fb::Transaction>(m_db, fb::Transaction::Kind::Read);
    if (!m_watched) {
        run();
        return;
    }
    // The statement on a thread of its own, this one keeping the windows alive and asking the engine to
    // cancel it when the caller or the clock says so (the request is repeated: it may come before the
    // statement has started).
    std::mutex m;
    std::condition_variable finished;
    bool over = false;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            run();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(m);
        over = true;
        finished.notify_all();
    });
    QElapsedTimer clock;
    clock.start();
    int stopped = 0;  // 1 cancelled, 2 timed out
    qint64 lastCancel = -1000;
    {
        std::unique_lock lock(m);
        while (!finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return over; })) {
            lock.unlock();
            if (m_watch.idle)
                m_watch.idle();
            if (!stopped && m_watch.cancelled && m_watch.cancelled())
                stopped = 1;
            if (!stopped && m_watch.maxSeconds > 0 && clock.elapsed() > qint64(m_watch.maxSeconds) * 1000)
                stopped = 2;
            if (stopped && clock.elapsed() - lastCancel >= 500) {
                lastCancel = clock.elapsed();
                m_db.cancelOperation();
            }
            lock.lock();
        }
    }
    worker.join();
    if (stopped) {
        try {
            Close();
        } catch (const std::exception&) {
            // the cancel may reach the rollback as well: the transaction ends with the connection's next use
        }
        if (stopped == 2)
            throw EQueryStopped(QStringLiteral("Päring kestis üle %1 sekundi ja katkestati!").arg(m_watch.maxSeconds), true);
        throw EQueryStopped(QStringLiteral("Päring katkestati!"), false);
    }
    if (error)
        std::rethrow_exception(error);
}

void TReadOnlyQuery::run()
{
    fb::Statement st(*m_tr, m_sql, fb::Statement::Markers::Raw);
    if (!st.isSelect())
        throw EQueryRefused(QStringLiteral("Päring ei ole SELECT-lause; aruande päring võib andmeid ainult lugeda!"));
    st.open();
    m_columns.clear();
    for (int i = 0; i < st.columnCount(); ++i)
        m_columns.push_back({st.columnName(i), st.columnType(i), st.columnScale(i), st.columnByteLength(i)});
    qint64 bytes = 0;
    while (st.fetch()) {
        if (RowCount() >= m_limits.maxRows)
            throw EQueryTooLarge(QStringLiteral("Päring andis üle %1 rea!").arg(m_limits.maxRows));
        std::vector<QVariant> row;
        row.reserve(m_columns.size());
        for (int i = 0; i < st.columnCount(); ++i) {
            row.push_back(st.value(i));
            bytes += footprint(row.back());
        }
        if (bytes > m_limits.maxBytes)
            throw EQueryTooLarge(QStringLiteral("Päringu tulemus on üle %1 MB!").arg(m_limits.maxBytes / (1024 * 1024)));
        m_rows.push_back(std::move(row));
    }
    st.close();
    m_cursor = 0;
    m_open = true;
}

void TReadOnlyQuery::Close()
{
    m_open = false;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_cursor = 0;
    if (m_tr && m_tr->isActive())
        m_tr->rollback();
    m_tr.reset();
}

int TReadOnlyQuery::ColumnIndex(const QString& name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

const QVariant& TReadOnlyQuery::Value(qsizetype row, int column) const
{
    return m_rows.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
}

const QVariant& TReadOnlyQuery::FieldValue(const QString& name) const
{
    const int column = ColumnIndex(name);
    if (column < 0 || Eof())
        return nullValue();
    return Value(m_cursor, column);
}
