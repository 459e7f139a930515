#include "store/DBStructure.h"

#include "opf/fb/FbError.h"
#include "opf/fb/FbScript.h"
#include "opf/fb/FbSqlText.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

namespace wexdb {

namespace {

// A word of a statement (a name, a keyword, a number) or one other character, with its place in the text.
struct Token {
    QString text;  // words in upper case; a quoted name as written, without its quotes
    qsizetype begin = 0;
    qsizetype end = 0;
    bool quoted = false;
};

// The temporary tables that take the table numbers a killed run left behind. They stay: the pages of such a
// number may never have been written whole, and dropping the table would have the engine free them.
const QString NumberHolder = QStringLiteral("WEX_NUMBER_");

QString quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

bool wordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The statement's tokens; comments are skipped, and a string literal is one token "'".
std::vector<Token> tokens(const QString& sql)
{
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        const qsizetype skipped = fb::skipOpaque(sql, i);
        if (skipped != i) {
            const fb::Opaque kind = fb::opaqueAt(sql, i);
            if (kind == fb::Opaque::QuotedName)
                out.push_back({sql.mid(i + 1, skipped - i - 2), i, skipped, true});
            else if (kind == fb::Opaque::Literal)
                out.push_back({QStringLiteral("'"), i, skipped, false});
            i = skipped;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (wordChar(c)) {
            qsizetype j = i;
            while (j < n && wordChar(sql[j]))
                ++j;
            out.push_back({sql.mid(i, j - i).toUpper(), i, j, false});
            i = j;
            continue;
        }
        out.push_back({QString(c), i, i + 1, false});
        ++i;
    }
    return out;
}

// The parts of a parenthesised list at its top level, from the token after '(' at open; end gets the index of
// the closing ')'.
std::vector<QString> listParts(const QString& sql, const std::vector<Token>& t, size_t open, size_t& end)
{
    std::vector<QString> parts;
    int depth = 0;
    qsizetype from = t[open].end;
    for (size_t k = open; k < t.size(); ++k) {
        if (t[k].text == u"(") {
            ++depth;
        } else if (t[k].text == u")") {
            if (--depth == 0) {
                parts.push_back(sql.mid(from, t[k].begin - from).trimmed());
                end = k;
                return parts;
            }
        } else if (t[k].text == u"," && depth == 1) {
            parts.push_back(sql.mid(from, t[k].begin - from).trimmed());
            from = t[k].end;
        }
    }
    throw fb::Error(QStringLiteral("Struktuuri lause on lõpetamata: %1").arg(sql.left(200)));
}

class Reconciler {
public:
    Reconciler(fb::Database& db, std::function<void(const QString&)> progress)
        : m_db(db), m_progress(std::move(progress)), m_admin(isAdministratorSession(db))
    {
    }

    void run(const QString& script)
    {
        const std::vector<fb::ScriptItem> items = fb::splitScript(script);
        m_db.endBurst();
        if (m_admin)
            revokeRoles(items);
        m_tr = std::make_unique<fb::Transaction>(m_db);
        for (const fb::ScriptItem& item : items)
            if (item.kind == fb::ScriptItem::Statement)
                statement(item.text);
        m_tr->commit();
        m_tr.reset();
    }

private:
    void report(const QString& text)
    {
        if (m_progress)
            m_progress(text);
    }

    bool exists(const QString& sql, const QString& name, const QString& second = {})
    {
        fb::Statement st(*m_tr, sql);
        st.setString(QStringLiteral("N"), name);
        if (!second.isNull())
            st.setString(QStringLiteral("M"), second);
        st.execute();
        const bool found = st.hasRow();
        st.close();
        return found;
    }

    void execute(const QString& sql)
    {
        fb::Statement st(*m_tr, sql, fb::Statement::Markers::Raw);
        st.execute();
    }

    // The roles the script makes lose every right before the script grants theirs again, so that a right an
    // older structure gave and this one does not is gone. Each right is revoked by name, in its grantor's name:
    // REVOKE ALL ON ALL would open the server's security database, which another engine may hold.
    void revokeRoles(const std::vector<fb::ScriptItem>& items)
    {
        static const QHash<QString, QString> privileges{{QStringLiteral("S"), QStringLiteral("SELECT")},
                                                        {QStringLiteral("I"), QStringLiteral("INSERT")},
                                                        {QStringLiteral("U"), QStringLiteral("UPDATE")},
                                                        {QStringLiteral("D"), QStringLiteral("DELETE")},
                                                        {QStringLiteral("R"), QStringLiteral("REFERENCES")},
                                                        {QStringLiteral("X"), QStringLiteral("EXECUTE")},
                                                        {QStringLiteral("G"), QStringLiteral("USAGE")}};
        static const QHash<int, QString> objectKinds{{0, QString()},
                                                     {1, QString()},
                                                     {5, QStringLiteral("PROCEDURE ")},
                                                     {7, QStringLiteral("EXCEPTION ")},
                                                     {14, QStringLiteral("GENERATOR ")},
                                                     {15, QStringLiteral("FUNCTION ")},
                                                     {18, QStringLiteral("PACKAGE ")}};
        fb::Transaction tr(m_db);
        for (const fb::ScriptItem& item : items) {
            if (item.kind != fb::ScriptItem::Statement)
                continue;
            const std::vector<Token> t = tokens(item.text);
            if (t.size() < 3 || t[0].text != u"CREATE" || t[1].text != u"ROLE")
                continue;
            QStringList revokes;
            {
                fb::Statement st(tr, QStringLiteral("SELECT DISTINCT RDB$PRIVILEGE, RDB$RELATION_NAME, RDB$OBJECT_TYPE, "
                                                    "RDB$FIELD_NAME, RDB$GRANTOR FROM RDB$USER_PRIVILEGES "
                                                    "WHERE RDB$USER = :N AND RDB$USER_TYPE = 13"));
                st.setString(QStringLiteral("N"), t[2].text);
                st.open();
                while (st.fetch()) {
                    const QString privilege = privileges.value(st.asString(0).trimmed());
                    const auto kind = objectKinds.constFind(st.asInt(2));
                    if (privilege.isEmpty() || kind == objectKinds.cend())
                        continue;  // not one the script grants
                    const QString field = st.isNull(3) ? QString() : st.asString(3).trimmed();
                    revokes << QStringLiteral("REVOKE %1%2 ON %3%4 FROM ROLE %5 GRANTED BY %6")
                                   .arg(privilege, field.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(quoted(field)),
                                        *kind, quoted(st.asString(1).trimmed()), quoted(t[2].text),
                                        quoted(st.asString(4).trimmed()));
                }
                st.close();
            }
            for (const QString& revoke : revokes)
                fb::Statement(tr, revoke, fb::Statement::Markers::Raw).execute();
        }
        tr.commit();
    }

    void statement(const QString& sql)
    {
        const std::vector<Token> t = tokens(sql);
        const auto at = [&](size_t i) { return i < t.size() ? t[i].text : QString(); };
        const QString first = at(0);
        if (first == u"COMMIT") {
            m_tr->commit();
            m_tr->start();
            return;
        }
        // The database's rows are its own.
        if (first == u"INSERT" || first == u"UPDATE" || first == u"DELETE" || first == u"MERGE" || first == u"EXECUTE"
            || first == u"SELECT")
            return;
        if (first == u"SET" && at(1) == u"GENERATOR") {
            generatorValue(t, sql);
            return;
        }
        if (first == u"SET")
            return;
        if (first == u"GRANT") {
            grant(sql);
            return;
        }
        if (first == u"CREATE" && at(1) == u"OR" && at(2) == u"ALTER") {
            execute(sql);
            return;
        }
        if (first == u"CREATE") {
            size_t k = 1;
            if (at(1) == u"GLOBAL" && at(2) == u"TEMPORARY" && at(3) == u"TABLE")
                k = 3;
            const QString what = at(k);
            if (what == u"TABLE") {
                table(sql, t, k + 1);
                return;
            }
            if (what == u"GENERATOR" || what == u"SEQUENCE") {
                if (!exists(QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :N"), at(k + 1)))
                    made(sql, QStringLiteral("generaator"), at(k + 1));
                return;
            }
            if (what == u"ROLE") {
                if (!exists(QStringLiteral("SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = :N"), at(k + 1)))
                    made(sql, QStringLiteral("roll"), at(k + 1));
                return;
            }
            // CREATE [UNIQUE] [ASC[ENDING] | DESC[ENDING]] INDEX name
            size_t i = k;
            while (i < t.size() && t[i].text != u"INDEX" && i < k + 3)
                ++i;
            if (at(i) == u"INDEX") {
                if (!exists(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :N"), at(i + 1)))
                    made(sql, QStringLiteral("indeks"), at(i + 1));
                return;
            }
            if (what == u"PROCEDURE" || what == u"FUNCTION" || what == u"VIEW" || what == u"EXCEPTION") {
                execute(QStringLiteral("CREATE OR ALTER ") + sql.mid(t[1].begin));
                return;
            }
            if (what == u"TRIGGER") {
                trigger(sql, t);
                return;
            }
        }
        if (first == u"ALTER" && at(1) == u"TABLE" && at(3) == u"ADD") {
            if (at(4) == u"CONSTRAINT") {
                constraint(sql, at(5));
            } else if (!exists(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :N AND "
                                              "RDB$FIELD_NAME = :M"),
                               at(2), at(4))) {
                made(sql, QStringLiteral("veerg"), at(2) + u'.' + at(4));
            }
            return;
        }
        throw fb::Error(QStringLiteral("Struktuuri skriptis on tundmatu lause: %1").arg(sql.left(200)));
    }

    void made(const QString& sql, const QString& kind, const QString& name)
    {
        execute(sql);
        report(QStringLiteral("Lisatud %1 %2").arg(kind, name));
    }

    // A run killed while it committed a new table leaves the pages of the table's number (they are written
    // at once, not with the transaction), and the engine gives that number to the next new table again, which
    // then can never be made. A global temporary table takes each such number first (it holds nothing and
    // stays), and the number is not given again. Not a view: a sweep walks the pages of every relation with a
    // number but a temporary table's, and those pages were never written whole (a sweep over them fails or
    // does not end).
    void skipLeftOverNumbers()
    {
        // The engine gives a number as it commits the new relation's work, from the database's row: the
        // section's own work is committed first, so that the two never write that row side by side.
        m_tr->commit();
        takeLeftOverNumbers();
        m_tr->start();
    }

    void takeLeftOverNumbers()
    {
        for (;;) {
            // The number is given when the table is committed: each in a transaction of its own.
            fb::Transaction tr(m_db);
            fb::Statement st(tr, QStringLiteral("SELECT D.RDB$RELATION_ID FROM RDB$DATABASE D WHERE EXISTS(SELECT 1 FROM "
                                                  "RDB$PAGES P WHERE P.RDB$RELATION_ID = D.RDB$RELATION_ID) AND NOT EXISTS("
                                                  "SELECT 1 FROM RDB$RELATIONS R WHERE R.RDB$RELATION_ID = D.RDB$RELATION_ID)"));
            st.execute();
            if (!st.hasRow())
                return;
            const QString holder = NumberHolder + QString::number(st.asInt(0));
            st.close();
            fb::Statement(tr, QStringLiteral("CREATE GLOBAL TEMPORARY TABLE %1 (X INTEGER) ON COMMIT DELETE ROWS").arg(holder),
                          fb::Statement::Markers::Raw)
                .execute();
            tr.commit();
        }
    }

    // A named constraint the table lacks. A run killed while it committed a table can leave the constraint's
    // index without the constraint: that index goes first, or the constraint could never be made again.
    void constraint(const QString& sql, const QString& name)
    {
        if (exists(QStringLiteral("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = :N"), name))
            return;
        if (exists(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :N"), name))
            execute(QStringLiteral("DROP INDEX ") + name);
        made(sql, QStringLiteral("kitsendus"), name);
    }

    // A missing table is made whole; a table there gets the columns and named constraints it lacks.
    void table(const QString& sql, const std::vector<Token>& t, size_t nameAt)
    {
        const QString name = t.at(nameAt).text;
        if (!exists(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N"), name)) {
            skipLeftOverNumbers();
            made(sql, QStringLiteral("tabel"), name);
            return;
        }
        size_t open = nameAt + 1;
        while (open < t.size() && t[open].text != u"(")
            ++open;
        size_t end = 0;
        QStringList columns;
        for (const QString& part : listParts(sql, t, open, end)) {
            const std::vector<Token> p = tokens(part);
            if (p.empty())
                continue;
            const QString word = p[0].text;
            if (word == u"PRIMARY" || word == u"UNIQUE" || word == u"FOREIGN" || word == u"CHECK")
                continue;  // unnamed: the table has its own
            if (word == u"CONSTRAINT") {
                if (p.size() > 1)
                    constraint(QStringLiteral("ALTER TABLE %1 ADD %2").arg(name, part), p[1].text);
                continue;
            }
            columns << word;
            if (!exists(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :N AND RDB$FIELD_NAME = :M"),
                        name, word))
                made(QStringLiteral("ALTER TABLE %1 ADD %2").arg(name, part), QStringLiteral("veerg"), name + u'.' + word);
        }
        columnOrder(name, columns);
    }

    // The columns stand in the script's order (a column added to a table goes last), the table's own columns
    // after them.
    void columnOrder(const QString& table, const QStringList& wanted)
    {
        QStringList have;
        {
            fb::Statement st(*m_tr, QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :N "
                                                   "ORDER BY RDB$FIELD_POSITION"));
            st.setString(QStringLiteral("N"), table);
            st.open();
            while (st.fetch())
                have << st.asString(0).trimmed();
            st.close();
        }
        QStringList target;
        for (const QString& column : wanted)
            if (have.contains(column))
                target << column;
        for (const QString& column : have)
            if (!target.contains(column))
                target << column;
        if (have == target)
            return;
        // A column added in this transaction is moved once it is committed.
        m_tr->commit();
        m_tr->start();
        for (qsizetype k = 0; k < target.size(); ++k)
            execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 POSITION %3").arg(quoted(table), quoted(target[k])).arg(k + 1));
        report(QStringLiteral("Veergude järjekord seatud: %1").arg(table));
    }

    // The script's definition; a trigger that was switched off stays off (the schedule log is a setting).
    void trigger(const QString& sql, const std::vector<Token>& t)
    {
        const QString name = t.size() > 2 ? t[2].text : QString();
        std::optional<bool> inactive;
        {
            fb::Statement st(*m_tr, QStringLiteral("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :N"));
            st.setString(QStringLiteral("N"), name);
            st.execute();
            if (st.hasRow())
                inactive = !st.isNull(0) && st.asInt(0) == 1;
            st.close();
        }
        execute(QStringLiteral("CREATE OR ALTER ") + sql.mid(t[1].begin));
        if (inactive && *inactive)
            execute(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(name));
        else if (!inactive)
            report(QStringLiteral("Lisatud päästik %1").arg(name));
    }

    // Generators move forward only: the keys drawn from them are in use.
    void generatorValue(const std::vector<Token>& t, const QString& sql)
    {
        if (t.size() < 5 || t[3].text != u"TO")
            throw fb::Error(QStringLiteral("Struktuuri skriptis on tundmatu lause: %1").arg(sql.left(200)));
        fb::Statement st(*m_tr, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(t[2].text), fb::Statement::Markers::Raw);
        st.execute();
        const qint64 value = st.asInt64(0);
        st.close();
        if (value < t[4].text.toLongLong())
            execute(sql);
    }

    // A session that may not revoke may not give every right either: what it may not is reported, the rest
    // goes on.
    void grant(const QString& sql)
    {
        if (m_admin) {
            execute(sql);
            return;
        }
        try {
            execute(sql);
        } catch (const fb::Error& e) {
            report(QStringLiteral("Õigus jäi andmata (%1): %2").arg(e.message().section(u'\n', 0, 0), sql));
        }
    }

    fb::Database& m_db;
    std::function<void(const QString&)> m_progress;
    bool m_admin;
    std::unique_ptr<fb::Transaction> m_tr;
};

}  // namespace

bool isAdministratorSession(fb::Database& db)
{
    fb::Transaction tr(db);
    fb::Statement st(tr, QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE(CURRENT_USER = 'SYSDBA')OR(CURRENT_ROLE = "
                                        "'RDB$ADMIN')OR(CURRENT_USER = (SELECT TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS "
                                        "WHERE RDB$RELATION_NAME = 'RDB$DATABASE'))"));
    st.execute();
    const bool admin = st.hasRow();
    st.close();
    tr.rollback();
    return admin;
}

void reconcileStructure(fb::Database& db, const QString& script, const std::function<void(const QString&)>& progress)
{
    Reconciler(db, progress).run(script);
}

}  // namespace wexdb
