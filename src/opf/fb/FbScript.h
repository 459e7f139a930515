#pragma once
// Runs an SQL script the way isql reads one: ';'-terminated statements, SET TERM for PSQL bodies,
// COMMIT WORK / ROLLBACK between parts, and comments reported as they pass.

#include <QString>

#include <functional>
#include <vector>

namespace fb {

class Database;

struct ScriptItem {
    enum Kind { Statement, Comment } kind;
    QString text;  // a statement without its terminator, or a comment's text without its marks, trimmed
};

// Splits a script into statements and comments in their order. SET TERM changes the terminator and is
// not itself returned; a statement left without a terminator at the end is returned too.
std::vector<ScriptItem> splitScript(const QString& script);

class ScriptRunner {
public:
    using CommentHandler = std::function<void(const QString&)>;
    using StatementHandler = std::function<void(int number, const QString&)>;

    explicit ScriptRunner(Database& db) : m_db(db) {}

    void setCommentHandler(CommentHandler h) { m_onComment = std::move(h); }
    void setStatementHandler(StatementHandler h) { m_onStatement = std::move(h); }

    // Runs the script in a transaction of its own; COMMIT / ROLLBACK in the script end it and start the
    // next. On an error the open transaction is rolled back and the error (with its statement) propagates.
    void run(const QString& script);

private:
    Database& m_db;
    CommentHandler m_onComment;
    StatementHandler m_onStatement;
};

}  // namespace fb
