/*
 * Keeps one attachment: opens it from connection parameters, asks the server for facts about the
 * database, and lets reads of one event loop turn share a transaction. attach(), create() and
 * reconnect() all go through open(), which remembers the parameters for a later reconnect() or
 * drop(). burstTransaction() starts the shared transaction and queues burstTurnEnded(); the commit
 * comes at the end of the turn or, if reads are still joined then, when the last of them leaves.
 * The burst and the cached statements must go before the attachment does. The info methods parse
 * what infoBuffer() returns: a tag byte, two length bytes, then the data.
 */
#include "opf/fb/FbDatabase.h"

#include "opf/fb/FbApi.h"
#include "opf/fb/IcuLibrary.h"
#include "opf/fb/FbTransaction.h"

#include <QCoreApplication>
#include <QObject>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

#include <ibase.h>

using namespace Firebird;

namespace fb {

using detail::Status;

bool isRemotePath(const QString& database)
{
    // "host:path", "host/port:path" or "inet://..."; a drive letter or a local path holding ':' is not.
    static const QRegularExpression hostPart(QStringLiteral("^[^/\\\\.][^/\\\\]*(/[A-Za-z0-9_]+)?$"));
    // A colon at index 1 is a drive letter, so "C:\wex.fdb" is local, and so is a path without a
    // colon (-1). In "host/3050:/data/wex.fdb" the part "host/3050" matches; "/srv/a:b.fdb" and
    // "./a:b.fdb" fail on their first character.
    const qsizetype colon = database.indexOf(u':');
    return colon > 1 && hostPart.match(database.left(colon)).hasMatch();
}

std::pair<QString, QString> splitDatabasePath(const QString& database)
{
    if (!isRemotePath(database))
        return {QString(), database};
    const qsizetype colon = database.indexOf(u':');
    // Only the first colon splits: "host/3050:/data/wex.fdb" gives "host/3050" and
    // "/data/wex.fdb", and later colons stay in the path.
    return {database.left(colon), database.mid(colon + 1)};
}

Database::Database() = default;

Database::~Database()
{
    // The burst commits through the attachment and the cached statements were prepared on it, so
    // both go before the detach. A failed detach cannot be thrown from a destructor; the handle is
    // released instead.
    endBurst();
    m_burstEnd.reset();
    m_statements.clear();
    if (m_attachment) {
        Status st;
        m_attachment->detach(&st);
        if (st.failed())
            m_attachment->release();
    }
}

void Database::attach(const ConnectParams& params)
{
    open(params, false, 0, QString());
}

void Database::create(const ConnectParams& params, int pageSize, const QString& charset)
{
    open(params, true, pageSize, charset);
}

void Database::reconnect()
{
    if (!m_attachment)
        open(m_params, false, 0, QString());
}

void Database::open(const ConnectParams& params, bool create, int pageSize, const QString& charset)
{
    if (m_attachment)
        detach();
    // Kept even when the attempt below fails, so that reconnect() can try the same parameters
    // again; after a failed create() that means attaching, not creating. If detach() throws above,
    // the old parameters stay. reconnect() passes m_params itself, which makes this a
    // self-assignment.
    m_params = params;

    Status st;
    IXpbBuilder* dpb = detail::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.check();
    const QByteArray user = params.user.toUtf8();
    const QByteArray password = params.password.toUtf8();
    const QByteArray role = params.role.toUtf8();
    // Tells the engine that the file name is UTF-8, matching the toUtf8() conversion of the path
    // below.
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    dpb->insertString(&st, isc_dpb_user_name, user.constData());
    if (!password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, password.constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    if (!role.isEmpty())
        dpb->insertString(&st, isc_dpb_sql_role_name, role.constData());
    // Without this a plain path may silently go through a local server. The engine in this process is
    // handed the system's ICU library instead of searching for it.
    if (!isRemotePath(params.database)) {
        dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
        installedIcuVersion();
    }
    if (create) {
        const QByteArray cs = charset.toUtf8();
        dpb->insertString(&st, isc_dpb_set_db_charset, cs.constData());
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_page_size, pageSize);
    }
    if (st.failed()) {
        // raise() throws, so the builder has to be disposed first or it would leak.
        dpb->dispose();
        st.raise();
    }

    const QByteArray path = params.database.toUtf8();
    IProvider* prov = detail::provider();
    IAttachment* att = create
        ? prov->createDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st))
        : prov->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    // The builder is disposed before the status is checked, so a refused connection does not leak
    // it. check() then throws before the assignment, and m_attachment stays null.
    dpb->dispose();
    st.check();
    m_attachment = att;
}

void Database::detach()
{
    if (!m_attachment)
        return;
    endBurst();
    m_statements.clear();
    Status st;
    m_attachment->detach(&st);
    if (st.failed()) {
        // The handle is gone for us either way; keep the error for the caller.
        m_attachment->release();
        // Cleared before raise() throws; otherwise isAttached() would go on reporting a handle
        // that has been released.
        m_attachment = nullptr;
        st.raise();
    }
    m_attachment = nullptr;
}

void Database::drop()
{
    // The drop is a call on an attachment, so a detached database is first attached again with its
    // last parameters; a failure there is thrown from reconnect().
    if (!m_attachment)
        reconnect();
    endBurst();
    m_statements.clear();
    Status st;
    m_attachment->dropDatabase(&st);
    // After a failed drop the attachment is kept and isAttached() stays true, but the burst has
    // ended and the cached statements are gone.
    if (st.failed())
        st.raise();
    m_attachment = nullptr;
}

Transaction* Database::burstTransaction()
{
    QCoreApplication* app = QCoreApplication::instance();
    QThread* thread = QThread::currentThread();
    // The burst is ended by a queued call, which needs a running event loop to deliver it. Before
    // the loop starts (level 0) or in another thread the transaction could stay open, so the
    // caller gets nullptr.
    if (!m_attachment || !app || thread != app->thread() || thread->loopLevel() == 0)
        return nullptr;
    if (m_burst && m_burst->isActive())
        return m_burst.get();
    m_burst = std::make_unique<Transaction>(*this, Transaction::Kind::Read);
    // Created once, in the application thread, so the queued calls arrive in that thread's loop.
    // When a burst is ended early and another starts in the same turn, two calls are pending; the
    // first to run ends the new burst and the second finds none.
    if (!m_burstEnd)
        m_burstEnd = std::make_unique<QObject>();
    // Queued behind what the event loop is handling now: it runs when that is done.
    QMetaObject::invokeMethod(m_burstEnd.get(), [this] { burstTurnEnded(); }, Qt::QueuedConnection);
    return m_burst.get();
}

Transaction* Database::joinBurst()
{
    Transaction* tr = burstTransaction();
    // A null result is not counted, so a caller that got nullptr must not call leaveBurst(), or
    // the count would fall below zero.
    if (tr)
        ++m_burstReads;
    return tr;
}

void Database::leaveBurst()
{
    // A count of zero alone does not end the burst, because further reads of the same turn may
    // still join it. If the turn ended while one read was in, burstTurnEnded() saw a count of 1
    // and set the flag; that read's leaving brings the count to 0 and commits here.
    if (--m_burstReads == 0 && m_burstEnded)
        endBurst();
}

void Database::burstTurnEnded()
{
    if (m_burstReads > 0)
        m_burstEnded = true;
    else
        endBurst();
}

void Database::endBurst()
{
    // The members are reset before the commit, so while it runs the database already counts as
    // having no burst. The local pointer destroys the transaction on every way out, also after a
    // failed commit.
    m_burstEnded = false;
    const std::unique_ptr<Transaction> tr = std::move(m_burst);
    if (!tr || !tr->isActive())
        return;
    try {
        tr->commit();
    } catch (const std::exception&) {
        // Nothing was written in it: a transaction that cannot commit (its connection lost) is dropped, and
        // the reads that need the connection report the error themselves.
    }
}

bool Database::cancelOperation()
{
    IAttachment* a = m_attachment;
    if (!a)
        return false;
    Status st;
    a->cancelOperation(&st, fb_cancel_raise);
    return !st.failed();
}

IAttachment* Database::attachment()
{
    // infoBuffer() takes its handle from here, so the info methods throw on a detached database
    // instead of using a null pointer.
    if (!m_attachment)
        throw Error(QStringLiteral("Andmebaasiga ei ole ühendust!"));
    return m_attachment;
}

std::string Database::infoBuffer(const unsigned char* items, unsigned length)
{
    // The user-name list grows with the number of attachments; retry with a larger buffer when cut.
    for (unsigned size = 1024;; size *= 4) {
        std::string buf(size, '\0');
        Status st;
        attachment()->getInfo(&st, length, items, size, reinterpret_cast<unsigned char*>(buf.data()));
        st.check();
        bool truncated = false;
        // Steps from item to item instead of searching for the truncation byte, since the same
        // value may occur inside an item's data. An item with 4 data bytes takes 3 + 4 = 7 bytes.
        for (size_t i = 0; i < buf.size();) {
            const auto item = static_cast<unsigned char>(buf[i]);
            if (item == isc_info_end)
                break;
            if (item == isc_info_truncated) {
                truncated = true;
                break;
            }
            const auto len = detail::portableInt(reinterpret_cast<const unsigned char*>(buf.data()) + i + 1, 2);
            i += 3 + static_cast<size_t>(len);
        }
        // The size grows from 1024 to 4096 and on to 67108864, the first value above 1 << 24. At
        // that size the buffer is returned even when cut, so callers must still stop at
        // isc_info_truncated.
        if (!truncated || size > (1u << 24))
            return buf;
    }
}

namespace {
// [count][len][text][len][text]...: the n-th counted string.
QString countedString(const unsigned char* data, qint64 length, int index)
{
    if (length < 1)
        return {};
    // For the bytes 2, 3, 'a', 'b', 'c', 2, 'x', 'y' and index 1, the first string moves pos from
    // 1 to 5, where the length 2 gives "xy". An index past the count gives an empty string.
    int count = data[0];
    qint64 pos = 1;
    for (int i = 0; i < count && pos < length; ++i) {
        const int len = data[pos];
        if (i == index)
            return QString::fromUtf8(reinterpret_cast<const char*>(data + pos + 1), len);
        pos += 1 + len;
    }
    return {};
}
}  // namespace

DatabaseInfo Database::info()
{
    static const unsigned char items[] = {
        isc_info_firebird_version, isc_info_isc_version, isc_info_implementation, isc_info_base_level,
        isc_info_db_id, isc_info_ods_version, isc_info_ods_minor_version, isc_info_page_size,
        isc_info_oldest_transaction, isc_info_oldest_active, isc_info_next_transaction, isc_info_user_names,
        isc_info_end};
    const std::string buf = infoBuffer(items, sizeof items);
    const auto* p = reinterpret_cast<const unsigned char*>(buf.data());

    DatabaseInfo info;
    for (size_t i = 0; i < buf.size();) {
        const unsigned char item = p[i];
        // Fields whose items were not answered keep the defaults of DatabaseInfo.
        if (item == isc_info_end || item == isc_info_truncated)
            break;
        const qint64 len = detail::portableInt(p + i + 1, 2);
        const unsigned char* data = p + i + 3;
        switch (item) {
        case isc_info_firebird_version: info.serverVersion = countedString(data, len, 0); break;
        case isc_info_isc_version: info.implementationVersion = countedString(data, len, 0); break;
        // This item and the next are read as single bytes, not as portable integers: here the
        // second data byte, for the base level the last one. Data too short for that gives 0.
        case isc_info_implementation: info.implementation = len > 1 ? data[1] : 0; break;
        case isc_info_base_level: info.baseLevel = len > 0 ? data[len - 1] : 0; break;
        case isc_info_db_id:
            info.fileName = countedString(data, len, 0);
            info.site = countedString(data, len, 1);
            break;
        case isc_info_ods_version: info.odsMajor = static_cast<int>(detail::portableInt(data, int(len))); break;
        case isc_info_ods_minor_version: info.odsMinor = static_cast<int>(detail::portableInt(data, int(len))); break;
        case isc_info_page_size: info.pageSize = static_cast<int>(detail::portableInt(data, int(len))); break;
        case isc_info_oldest_transaction: info.oldestTransaction = detail::portableInt(data, int(len)); break;
        case isc_info_oldest_active: info.oldestActive = detail::portableInt(data, int(len)); break;
        case isc_info_next_transaction: info.nextTransaction = detail::portableInt(data, int(len)); break;
        // The item occurs once for each attachment, holding one name after its length byte, so
        // names are appended and a user connected twice is listed twice.
        case isc_info_user_names:
            info.attachedUsers << QString::fromUtf8(reinterpret_cast<const char*>(data + 1), len > 0 ? data[0] : 0);
            break;
        default: break;
        }
        i += 3 + static_cast<size_t>(len);
    }
    return info;
}

qint64 Database::oldestActive()
{
    static const unsigned char items[] = {isc_info_oldest_active, isc_info_end};
    const std::string buf = infoBuffer(items, sizeof items);
    const auto* p = reinterpret_cast<const unsigned char*>(buf.data());
    if (buf.size() < 4 || p[0] != isc_info_oldest_active)
        throw Error(QStringLiteral("Andmebaasi andmeid ei saanud lugeda!"));
    const qint64 len = detail::portableInt(p + 1, 2);
    // The value must fit a qint64, hence at most 8 bytes, and must lie inside the buffer together
    // with its 3 header bytes.
    if (len < 1 || len > 8 || size_t(len) + 3 > buf.size())
        throw Error(QStringLiteral("Andmebaasi andmeid ei saanud lugeda!"));
    return detail::portableInt(p + 3, int(len));
}

Database::Running Database::runningTransactions()
{
    static const unsigned char items[] = {isc_info_oldest_active, isc_info_next_transaction, isc_info_active_transactions,
                                          isc_info_end};
    const std::string buf = infoBuffer(items, sizeof items);
    const auto* p = reinterpret_cast<const unsigned char*>(buf.data());
    Running running;
    bool oldest = false, last = false;
    for (size_t i = 0; i + 3 <= buf.size();) {
        const unsigned char item = p[i];
        if (item == isc_info_end || item == isc_info_truncated)
            break;
        const qint64 len = detail::portableInt(p + i + 1, 2);
        // Checked for each item before its value is read; one bad length rejects the whole answer
        // instead of returning part of it.
        if (len < 1 || len > 8 || i + 3 + size_t(len) > buf.size())
            throw Error(QStringLiteral("Andmebaasi andmeid ei saanud lugeda!"));
        const qint64 value = detail::portableInt(p + i + 3, int(len));
        switch (item) {
        case isc_info_oldest_active: running.oldestActive = value; oldest = true; break;
        case isc_info_next_transaction: running.last = value; last = true; break;
        // This item is repeated, one number in each, so the values are collected; no such item at
        // all is a valid answer and leaves the list empty.
        case isc_info_active_transactions: running.active.push_back(value); break;
        default: break;
        }
        i += 3 + static_cast<size_t>(len);
    }
    // Without both bounds a caller could not tell ended transactions from ones not yet started, so
    // a default 0 is not passed off as an answer.
    if (!oldest || !last)
        throw Error(QStringLiteral("Andmebaasi andmeid ei saanud lugeda!"));
    std::sort(running.active.begin(), running.active.end());
    return running;
}

QStringList Database::attachedUsers()
{
    static const unsigned char items[] = {isc_info_user_names, isc_info_end};
    const std::string buf = infoBuffer(items, sizeof items);
    const auto* p = reinterpret_cast<const unsigned char*>(buf.data());
    QStringList names;
    for (size_t i = 0; i < buf.size();) {
        const unsigned char item = p[i];
        // Only one kind of item was asked for, so another tag, be it the end or a truncation mark,
        // ends the list.
        if (item != isc_info_user_names)
            break;
        const qint64 len = detail::portableInt(p + i + 1, 2);
        // With data length 7, the byte at i + 3 holds 6, "SYSDBA" starts at i + 4, and the next
        // item begins at i + 10.
        names << QString::fromUtf8(reinterpret_cast<const char*>(p + i + 4), len > 0 ? p[i + 3] : 0);
        i += 3 + static_cast<size_t>(len);
    }
    return names;
}

}  // namespace fb
