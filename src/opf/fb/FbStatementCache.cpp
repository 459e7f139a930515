#include "opf/fb/FbStatementCache.h"

#include "opf/fb/FbStatement.h"

namespace fb {

namespace {
// Only fixed texts come here (a few per mapped type); past this the cache stops growing.
constexpr size_t MaxIdle = 512;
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

StatementCache::Lease StatementCache::take(Transaction& tr, const QString& sql)
{
    auto it = m_byText.find(sql);
    if (it != m_byText.end() && !it->second.empty()) {
        std::unique_ptr<Statement> st = std::move(it->second.back());
        it->second.pop_back();
        --m_idle;
        st->use(tr);
        st->clearParams();
        return Lease(this, std::move(st), m_generation);
    }
    auto st = std::make_unique<Statement>(tr, sql);
    ++m_prepares;
    return Lease(this, std::move(st), m_generation);
}

void StatementCache::giveBack(std::unique_ptr<Statement> st, unsigned generation)
{
    // A statement of an earlier attachment, or one too many, is freed here; the rest wait unbound.
    if (generation != m_generation || m_idle >= MaxIdle)
        return;
    st->leaveTransaction();
    const QString sql = st->sql();
    m_byText[sql].push_back(std::move(st));
    ++m_idle;
}

void StatementCache::clear()
{
    ++m_generation;
    m_byText.clear();
    m_idle = 0;
}

}  // namespace fb
