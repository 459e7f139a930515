#include "opf/ReadOnlyQuery.h"

#include "opf/AppError.h"
#include "opf/OPFIntf.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbSqlText.h"
#include "opf/fb/FbTransaction.h"

#include <ibase.h>

#include <QElapsedTimer>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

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

// A read-only transaction does not stop a generator or dynamic SQL: a statement that calls one is not run.
void refuseWritingCall(const QString& sql)
{
    const QString call = fb::writingCall(sql);
    if (!call.isEmpty())
        throw EQueryRefused(QStringLiteral("Päring kasutab %1, mis muudab andmebaasi; aruande päring võib andmeid ainult lugeda!").arg(call));
}

[[noreturn]] void refuseAsNoSelect()
{
    throw EQueryRefused(QStringLiteral("Päring ei ole SELECT-lause; aruande päring võib andmeid ainult lugeda!"));
}

void refuseNonSelect(const fb::Statement& st)
{
    if (!st.isSelect())
        refuseAsNoSelect();
}

// Whatever the text's check missed, the database refuses what the connection may not do: refused as such
// (a write as no SELECT, which it is).
template <typename Work>
void refusingUnprivileged(const QString& sql, Work work)
{
    try {
        work();
    } catch (const fb::Error& e) {
        if (!e.hasCode(isc_no_priv))
            throw;
        const QString first = fb::leadingWords(sql, 1).value(0);
        if (first != u"SELECT" && first != u"WITH")
            refuseAsNoSelect();
        throw EQueryRefused(QStringLiteral("Andmebaas ei lubanud päringut (%1); aruande päring võib andmeid ainult lugeda!")
                                .arg(e.message().section(u'\n', 0, 0)));
    }
}

const QVariant& nullValue()
{
    static const QVariant none;
    return none;
}

}  // namespace

void TReadOnlyQuery::Check(fb::Database& db, const QString& sql)
{
    refuseWritingCall(sql);
    db.reconnect();
    fb::Transaction tr(db, fb::Transaction::Kind::Read);
    refusingUnprivileged(sql, [&] {
        fb::Statement st(tr, sql, fb::Statement::Markers::Raw);
        refuseNonSelect(st);
    });
    tr.rollback();
}

fb::Database& DataManagerDatabase(IOPF* dataManager)
{
    auto* internal = dynamic_cast<IOPFInternalService*>(dataManager);
    auto* connection = internal ? dynamic_cast<IFireBirdDBConnection*>(internal->GetDBConnection()) : nullptr;
    if (!connection)
        throw EAppError(QStringLiteral("Andmehalduril puudub Firebirdi ühendus!"));
    return connection->GetDataBase();
}

TReadOnlyQuery::TReadOnlyQuery(IOPF* dataManager) : m_db(DataManagerDatabase(dataManager)) {}

TReadOnlyQuery::TReadOnlyQuery(fb::Database& db) : m_db(db) {}

TReadOnlyQuery::TReadOnlyQuery(std::unique_ptr<fb::Database> own) : m_own(std::move(own)), m_db(*m_own) {}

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
    refuseWritingCall(m_sql);
    m_db.reconnect();
    m_tr = std::make_unique<fb::Transaction>(m_db, fb::Transaction::Kind::Read);
    if (!m_watched) {
        run();
        endRead();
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
    endRead();
}

void TReadOnlyQuery::endRead()
{
    if (m_tr && m_tr->isActive())
        m_tr->rollback();
    m_tr.reset();
    if (m_own)
        m_own->detach();
}

void TReadOnlyQuery::run()
{
    refusingUnprivileged(m_sql, [this] { read(); });
}

void TReadOnlyQuery::read()
{
    fb::Statement st(*m_tr, m_sql, fb::Statement::Markers::Raw);
    refuseNonSelect(st);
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
    endRead();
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
