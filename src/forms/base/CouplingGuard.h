#pragma once
// The depth guard of coupled fields (start, length and end of a shift; the day, evening and night windows
// of a working-hours method): a field's change rule writes other fields, whose rules run in turn. A rule
// runs only while fewer rules than the limit are running, and none runs while the editor shows an object,
// so the fields settle instead of feeding each other without end.

#include <QScopeGuard>

#include <functional>

class TCouplingGuard {
public:
    explicit TCouplingGuard(int limit = 5) : m_limit(limit) {}

    // Runs the rule unless the depth has reached the limit or the guard is quiet; true when it ran.
    bool Run(const std::function<void()>& rule)
    {
        if (m_quiet > 0 || m_depth >= m_limit)
            return false;
        ++m_depth;
        const auto back = qScopeGuard([this] { --m_depth; });
        rule();
        return true;
    }

    // No rule runs while the returned scope lives (an object is being shown).
    [[nodiscard]] auto Quiet()
    {
        ++m_quiet;
        return qScopeGuard([this] { --m_quiet; });
    }

    bool IsQuiet() const { return m_quiet > 0; }
    int Depth() const { return m_depth; }

private:
    int m_limit;
    int m_depth = 0;
    int m_quiet = 0;
};
