/*
 * Cuts an SQL script into statements and comments, then runs them in order. The splitter steps
 * over literals, quoted names and comments with skipOpaque, so a terminator inside one never ends
 * a statement, and it applies SET TERM itself while reading. The whole script is split before
 * anything reaches the database. The runner then passes comments to their handler, numbers the
 * statements, turns bare COMMIT and ROLLBACK into calls on its Transaction, and gives the rest to
 * a Statement.
 */
#include "opf/fb/FbScript.h"

#include "opf/fb/FbApi.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbSqlText.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <QStringList>

namespace fb {

namespace {
QString commentText(const QString& raw)
{
    if (raw.startsWith(QStringLiteral("--")))
        return raw.mid(2).trimmed();
    QString t = raw.mid(2);
    if (t.endsWith(QStringLiteral("*/")))
        t.chop(2);
    return t.trimmed();
}

// "SET TERM ^ ;" -> "^"; empty when the statement is not SET TERM.
QString newTerminator(const QString& statement)
{
    const QStringList w = leadingWords(statement, 2);
    if (w.size() < 2 || w[0] != u"SET" || w[1] != u"TERM")
        return {};
    // The caller has already cut off the old terminator, so "SET TERM ^" arrives here; what
    // follows TERM, up to the next space, is the new terminator.
    QString rest = statement.trimmed();
    rest = rest.mid(rest.indexOf(QStringLiteral("TERM"), 0, Qt::CaseInsensitive) + 4).trimmed();
    return rest.section(u' ', 0, 0, QString::SectionSkipEmpty);
}
}  // namespace

std::vector<ScriptItem> splitScript(const QString& script)
{
    std::vector<ScriptItem> items;
    QString term = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;

    auto finish = [&] {
        const QString stmt = current.trimmed();
        current.clear();
        if (stmt.isEmpty())
            return;
        const QString t = newTerminator(stmt);
        if (!t.isEmpty())
            term = t;
        else
            items.push_back({ScriptItem::Statement, stmt});
    };

    while (i < n) {
        const QChar c = script[i];
        const qsizetype skipped = skipOpaque(script, i);
        if (skipped != i) {
            const QString piece = script.mid(i, skipped - i);
            if (c == u'-' || c == u'/') {
                // A comment between statements is reported; one inside a statement stays part of it.
                if (current.trimmed().isEmpty())
                    items.push_back({ScriptItem::Comment, commentText(piece.trimmed())});
                else
                    current += piece;
            } else {
                // Literals and quoted names are copied whole, so the semicolon in 'a;b' is never
                // compared with the terminator.
                current += piece;
            }
            i = skipped;
            continue;
        }
        if (QStringView(script).mid(i).startsWith(term)) {
            finish();
            i += term.size();
            continue;
        }
        current += c;
        ++i;
    }
    finish();
    return items;
}

void ScriptRunner::run(const QString& script)
{
    const std::vector<ScriptItem> items = splitScript(script);
    // A structure change beside a read of the same attachment that has used its tables could be refused.
    m_db.endBurst();
    Transaction tr(m_db);
    int number = 0;
    for (const ScriptItem& item : items) {
        if (item.kind == ScriptItem::Comment) {
            if (m_onComment)
                m_onComment(item.text);
            continue;
        }
        // Counted before the checks below, so COMMIT, ROLLBACK and the skipped SET lines take a
        // number too; numbers start at 1.
        ++number;
        if (m_onStatement)
            m_onStatement(number, item.text);
        const QStringList w = leadingWords(item.text, 3);
        const QString first = w.value(0);
        // True for "COMMIT" and "COMMIT WORK". "COMMIT RETAIN" has another second word, so it goes
        // to the engine as an ordinary statement.
        const bool onlyWork = w.size() == 1 || (w.size() == 2 && w[1] == u"WORK");
        if (first == u"COMMIT" && onlyWork) {
            tr.commit();
            tr.start();
            continue;
        }
        if (first == u"ROLLBACK" && onlyWork) {
            tr.rollback();
            tr.start();
            continue;
        }
        // isql settings that mean nothing to the engine.
        if (first == u"SET" && (w.value(1) == u"NAMES" || w.value(1) == u"SQL" || w.value(1) == u"AUTODDL"
                                || w.value(1) == u"ECHO" || w.value(1) == u"LIST" || w.value(1) == u"BAIL"))
            continue;
        // Raw leaves each ':Name' as written, since a script has no values to bind. The statement
        // is destroyed at the end of the pass, before a following COMMIT ends its transaction.
        Statement stmt(tr, item.text, Statement::Markers::Raw);
        stmt.execute();
    }
    tr.commit();
}

}  // namespace fb
