#include "opf/fb/FbTransaction.h"

#include "opf/fb/FbApi.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbStatement.h"

#include <algorithm>

using namespace Firebird;

namespace fb {

using detail::Status;

Transaction::Transaction(Database& db, bool startNow)
    : m_db(db)
{
    if (startNow)
        start();
}

Transaction::~Transaction()
{
    for (Statement* s : m_statements)
        s->detachFromTransaction();
    if (!m_handle)
        return;
    closeCursors();
    Status st;
    m_handle->rollback(&st);
    if (st.failed())
        m_handle->release();
}

void Transaction::start()
{
    if (m_handle)
        return;
    Status st;
    ITransaction* tra = m_db.attachment()->startTransaction(&st, 0, nullptr);
    st.check();
    m_handle = tra;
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
    st.check();
    m_handle = nullptr;
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    closeCursors();
    Status st;
    m_handle->rollback(&st);
    if (st.failed()) {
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

}  // namespace fb
