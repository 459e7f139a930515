#include "opf/fb/FbStatementCache.h"

#include "opf/fb/FbStatement.h"

namespace fb {

namespace {
// The texts a planner's work runs again and again (a few per mapped type, a month's reload, a save's checks)
// stay well inside this; each idle statement holds its compiled form on the server.
constexpr size_t MaxIdle = 128;
}  // namespace

StatementCache::StatementCache() = default;

StatementCache::~StatementCache()
{
    clear();
}

StatementCache::Lease::Lease(StatementCache* cache, std::unique_ptr<Statement> st, unsigned generation)
    : m_cache(cache), m_st(std::move(st)), m_generation(generation)
{
}

StatementCache::Lease::Lease(Lease&& other) noexcept
    : m_cache(other.m_cache), m_st(std::move(other.m_st)), m_generation(other.m_generation)
{
}

StatementCache::Lease::~Lease()
{
    if (m_st)
        m_cache->giveBack(std::move(m_st), m_generation);
}

QString StatementCache::key(const QString& sql, Statement::Markers markers)
{
    // No statement text holds a NUL character, so the mark cannot make two texts one.
    return markers == Statement::Markers::Raw ? QChar(0) + sql : sql;
}

StatementCache::Lease StatementCache::take(Transaction& tr, const QString& sql, Statement::Markers markers)
{
    if (auto it = m_byText.find(key(sql, markers)); it != m_byText.end()) {
        std::unique_ptr<Statement> st = std::move(*it->second);
        m_idle.erase(it->second);
        m_byText.erase(it);
        st->use(tr);
        st->clearParams();
        return Lease(this, std::move(st), m_generation);
    }
    auto st = std::make_unique<Statement>(tr, sql, markers);
    ++m_prepares;
    return Lease(this, std::move(st), m_generation);
}

void StatementCache::giveBack(std::unique_ptr<Statement> st, unsigned generation)
{
    // A statement of an earlier attachment, or a change of the structure, is freed here; the rest wait
    // unbound.
    if (generation != m_generation)
        return;
    st->leaveTransaction();
    const QString text = key(st->sql(), st->markers());
    m_idle.push_front(std::move(st));
    m_byText.emplace(text, m_idle.begin());
    if (m_idle.size() > MaxIdle)
        forgetLeastRecent();
}

void StatementCache::forgetLeastRecent()
{
    const auto last = std::prev(m_idle.end());
    const auto [from, to] = m_byText.equal_range(key((*last)->sql(), (*last)->markers()));
    for (auto it = from; it != to; ++it)
        if (it->second == last) {
            m_byText.erase(it);
            break;
        }
    m_idle.erase(last);
}

void StatementCache::clear()
{
    ++m_generation;
    m_byText.clear();
    m_idle.clear();
}

}  // namespace fb
