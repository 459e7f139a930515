#pragma once
// Prepared statements kept for one attachment, so that a text run again and again (a key draw, a load by
// ID) is prepared once. A statement is lent to one user at a time, bound to that user's transaction; a
// text in use is prepared a second time for a second user.

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace fb {

class Statement;
class Transaction;

class StatementCache {
public:
    StatementCache();
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A statement on loan; given back when the lease ends (its cursor closed, its parameters kept).
    class Lease {
    public:
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        Statement& operator*() const { return *m_st; }
        Statement* operator->() const { return m_st.get(); }

    private:
        friend class StatementCache;
        Lease(StatementCache* cache, std::unique_ptr<Statement> st, unsigned generation);
        StatementCache* m_cache;
        std::unique_ptr<Statement> m_st;
        unsigned m_generation;
    };

    // An idle statement of that text (':Name' markers) bound to tr and its parameters cleared, else a new
    // one prepared on tr.
    Lease take(Transaction& tr, const QString& sql);
    // Frees the idle statements; those on loan are freed when given back (their attachment is gone).
    void clear();
    // Idle statements and statements prepared so far, for tests.
    int idleCount() const { return static_cast<int>(m_idle); }
    int prepareCount() const { return m_prepares; }

private:
    void giveBack(std::unique_ptr<Statement> st, unsigned generation);

    std::map<QString, std::vector<std::unique_ptr<Statement>>> m_byText;
    size_t m_idle = 0;
    int m_prepares = 0;
    unsigned m_generation = 0;
};

}  // namespace fb
