/*
 * Starts and ends Firebird transactions and settles which one a piece of work runs in. A
 * Transaction owns the engine's handle from start() until it ends, and closes the cursors of its
 * registered statements first. TransactionScope puts its own transaction in the database's shared
 * slot and restores the former one when done. JoinedTransaction looks in that slot before it asks
 * for a burst or starts its own.
 */
#include "opf/fb/FbTransaction.h"

#include "opf/fb/FbApi.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbStatement.h"

#include <ibase.h>

#include <algorithm>

using namespace Firebird;

namespace fb {

using detail::Status;

Transaction::Transaction(Database& db, bool startNow)
    : Transaction(db, Kind::Write, startNow)
{
}

Transaction::Transaction(Database& db, Kind kind, bool startNow)
    : m_db(db), m_kind(kind)
{
    if (startNow)
        start();
}

Transaction::~Transaction()
{
    // Done before the handle test, so statements still registered after a commit or rollback are
    // detached too.
    for (Statement* s : m_statements)
        s->detachFromTransaction();
    if (!m_handle)
        return;
    closeCursors();
    Status st;
    m_handle->rollback(&st);
    // A successful rollback frees the engine's handle; after a failed one it is released here, and
    // the error is dropped because a destructor must not throw.
    if (st.failed())
        m_handle->release();
}

void Transaction::start()
{
    if (m_handle)
        return;
    Status st;
    static const unsigned char readTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                            isc_tpb_rec_version};
    ITransaction* tra = nullptr;
    if (m_kind == Kind::Read) {
        tra = m_db.attachment()->startTransaction(&st, sizeof readTpb, readTpb);
    } else if (m_kind == Kind::WriteCommitted) {
        // The timeout goes out as a one-byte value, so a wait of 300 seconds is sent as 127.
        const auto wait = static_cast<unsigned char>(std::min<qint64>(s_lockWait.count(), 127));
        const unsigned char committedTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                              isc_tpb_wait, isc_tpb_lock_timeout, 1, wait};
        tra = m_db.attachment()->startTransaction(&st, sizeof committedTpb, committedTpb);
    } else {
        tra = m_db.attachment()->startTransaction(&st, 0, nullptr);
    }
    st.check();
    m_handle = tra;
}

int Transaction::heldIDSet(const QByteArray& ids) const
{
    // Compared as text: the same IDs in another order are another set.
    for (const auto& [text, number] : m_idSets)
        if (text == ids)
            return number;
    return 0;
}

void Transaction::keepIDSet(const QByteArray& ids, int number)
{
    m_idSets.emplace_back(ids, number);
}

void Transaction::removeStatement(Statement* s)
{
    m_statements.erase(std::remove(m_statements.begin(), m_statements.end(), s), m_statements.end());
}

void Transaction::closeCursors()
{
    for (Statement* s : m_statements)
        s->releaseCursor();
}

void Transaction::commit()
{
    if (!m_handle)
        return;
    closeCursors();
    Status st;
    m_handle->commit(&st);
    // When this throws, the handle, ID sets and callbacks are still in place, so a rollback can
    // follow.
    st.check();
    m_handle = nullptr;
    m_idSets.clear();
    // Moved out first, so a callback may register another without changing the list being walked;
    // that one waits for the next commit.
    const std::vector<std::function<void()>> committed = std::move(m_afterCommit);
    m_afterCommit.clear();
    for (const auto& fn : committed)
        fn();
}

void Transaction::rollback()
{
    m_afterCommit.clear();
    m_idSets.clear();
    if (!m_handle)
        return;
    closeCursors();
    Status st;
    m_handle->rollback(&st);
    if (st.failed()) {
        // Cleared before raising, so the destructor does not roll back a second time.
        m_handle->release();
        m_handle = nullptr;
        st.raise();
    }
    m_handle = nullptr;
}

ITransaction* Transaction::handle()
{
    if (!m_handle)
        throw Error(QStringLiteral("Transaktsioon ei ole aktiivne!"));
    return m_handle;
}

// --- TransactionScope

TransactionScope::TransactionScope(Database& db, Transaction::Kind kind)
    : m_db(db)
{
    Transaction* shared = db.sharedTransaction();
    if (shared && (kind == Transaction::Kind::Read || shared->writes()))
        return;
    // Reached with a shared transaction only when a write is asked for inside a read.
    m_outer = shared;
    m_own = std::make_unique<Transaction>(db, kind);
    db.setSharedTransaction(m_own.get());
}

TransactionScope::~TransactionScope()
{
    release();
}

void TransactionScope::release()
{
    // The comparison makes a second call harmless: after commit() the destructor finds another
    // transaction in the slot.
    if (m_own && m_db.sharedTransaction() == m_own.get())
        m_db.setSharedTransaction(m_outer);
}

void TransactionScope::commit()
{
    if (!m_own)
        return;
    m_own->commit();
    release();
}

// --- JoinedTransaction

JoinedTransaction::JoinedTransaction(Database& db, Transaction::Kind kind)
    : m_tr(db.sharedTransaction())
{
    if (m_tr && (kind == Transaction::Kind::Read || m_tr->writes()))
        return;
    if (kind == Transaction::Kind::Read)
        if ((m_tr = db.joinBurst())) {
            // Remembered so that the destructor pairs this join with one leaveBurst().
            m_burst = &db;
            return;
        }
    m_own = std::make_unique<Transaction>(db, kind);
    m_tr = m_own.get();
}

JoinedTransaction::~JoinedTransaction()
{
    if (m_burst)
        m_burst->leaveBurst();
}

void JoinedTransaction::commit()
{
    if (m_own)
        m_own->commit();
}

void JoinedTransaction::rollback()
{
    if (m_own)
        m_own->rollback();
}

}  // namespace fb
