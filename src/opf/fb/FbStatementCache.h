#pragma once
// Prepared statements kept for one attachment, so that a text run again and again (a key draw, a load by
// ID, a month's reload, a save's checks) is prepared once: a prepare is a trip to the server and a compile
// there. A statement is lent to one user at a time, bound to that user's transaction; a text in use is
// prepared a second time for a second user. The idle ones are kept most recently used first, and past a
// bound the least recently used is freed, so texts that carry their values pass through.

#include "opf/fb/FbStatement.h"

#include <QString>

#include <list>
#include <map>
#include <memory>

namespace fb {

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

    // An idle statement of that text and kind of markers bound to tr and its parameters cleared, else a new
    // one prepared on tr.
    Lease take(Transaction& tr, const QString& sql, Statement::Markers markers = Statement::Markers::Named);
    // Frees the idle statements; those on loan are freed when given back (their attachment is gone, or a
    // change of the structure may have made them stale).
    void clear();
    // Idle statements and statements prepared so far, for tests.
    int idleCount() const { return static_cast<int>(m_idle.size()); }
    int prepareCount() const { return m_prepares; }

private:
    void giveBack(std::unique_ptr<Statement> st, unsigned generation);
    // The text and its kind of markers: a text sent as written is another statement than the same text with
    // ':Name' parameters.
    static QString key(const QString& sql, Statement::Markers markers);
    void forgetLeastRecent();

    using Idle = std::list<std::unique_ptr<Statement>>;
    Idle m_idle;  // most recently given back first
    std::multimap<QString, Idle::iterator> m_byText;
    int m_prepares = 0;
    unsigned m_generation = 0;
};

}  // namespace fb
