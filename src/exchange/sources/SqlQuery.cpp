/*
 * Runs a user's SELECT over tables that are read on demand into an in-memory SQLite database.
 * runSelect prepares the statement again and again; each time SQLite names a table it lacks, the
 * caller's load function supplies it and Runner stores it, until the statement compiles and its
 * rows are fetched. A plain "SELECT * FROM name" returns the table without that trip when its
 * values would come back the same. Column kinds travel as declared SQL types, and line numbers
 * travel as rowids, so both can be recovered from the result.
 */
#include "exchange/sources/SqlQuery.h"

#include "exchange/sources/ImportSource.h"
#include "exchange/sources/MomentText.h"
#include "opf/AppError.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <QTime>

#include <sqlite3.h>

#include <cmath>
#include <memory>

namespace sources {

namespace {

// These names go into CREATE TABLE and come back through kindOfDeclared, so the two must agree.
// They also set SQLite's affinity: TEXT keeps texts as they are, INTEGER gets integer affinity and
// the others numeric, under which a text that looks like a number is stored as a number.
const char* declaredType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer: return "INTEGER";
    case ColumnKind::Decimal: return "DECIMAL";
    case ColumnKind::Date: return "DATE";
    case ColumnKind::Time: return "TIME";
    case ColumnKind::DateTime: return "DATETIME";
    case ColumnKind::Boolean: return "BOOLEAN";
    case ColumnKind::Text: break;
    }
    return "TEXT";
}

std::optional<ColumnKind> kindOfDeclared(const char* type)
{
    // SQLite gives no declared type for an expression, so a computed column ends here and its kind
    // is later merged from its values.
    if (!type)
        return std::nullopt;
    for (ColumnKind kind : {ColumnKind::Text, ColumnKind::Integer, ColumnKind::Decimal, ColumnKind::Date,
                            ColumnKind::Time, ColumnKind::DateTime, ColumnKind::Boolean})
        if (qstricmp(type, declaredType(kind)) == 0)
            return kind;
    return std::nullopt;
}

QByteArray quoted(const QString& name)
{
    QString q = name;
    // A quote inside a name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
    q.replace(u'"', QStringLiteral("\"\""));
    return ('"' + q + '"').toUtf8();
}

// SQLite's English message in Estonian; one the program does not know keeps its text after an Estonian lead.
QString inEstonian(const QString& message)
{
    static const struct {
        const char* pattern;
        const char* estonian;
    } known[] = {
        {"^no such column: (.+)$", "veergu \"%1\" ei ole."},
        {"^near \"(.*)\": syntax error$", "süntaksiviga sõna \"%1\" juures."},
        {"^incomplete input$", "päring lõpeb poolelt."},
        {"^no such function: (.+)$", "funktsiooni \"%1\" ei ole."},
        {"^ambiguous column name: (.+)$", "veeru nimi \"%1\" on mitmetähenduslik."},
        {"^wrong number of arguments to function (.+)\\(\\)$", "funktsioonil \"%1\" on vale arv argumente."},
        {"^misuse of aggregate(?: function)?:? (.+?)(?:\\(\\))?$", "koondfunktsiooni \"%1\" on kasutatud valesti."},
        {"^unrecognized token: (.+)$", "tundmatu märk %1."},
        {"^too many columns on (.+)$", "tabelis \"%1\" on rohkem veerge, kui päring lubab."},
        {"^too many columns in result set$", "päringu tulemuses on liiga palju veerge."},
        {"^string or blob too big$", "väärtus on liiga suur."},
        {"^out of memory$", "mälu ei jätku."},
        {"^(?:1st|2nd|3rd|\\d+th) ORDER BY term out of range - should be between 1 and (\\d+)$",
         "ORDER BY veeru number peab olema 1 kuni %1."},
        {"^SELECTs to the left and right of (.+) do not have the same number of result columns$",
         "%1 kummalgi poolel on eri arv veerge."},
    };
    // The first matching pattern wins, and only its first capture reaches the text: "misuse of
    // aggregate: COUNT()" yields COUNT, the lazy group leaving the brackets out.
    for (const auto& k : known) {
        const QRegularExpression re(QString::fromUtf8(k.pattern));
        const QRegularExpressionMatch m = re.match(message);
        if (m.hasMatch()) {
            QString out = QString::fromUtf8(k.estonian);
            // Patterns without a capture have no %1 to fill, so arg is left out for them.
            return m.lastCapturedIndex() >= 1 ? out.arg(m.captured(1)) : out;
        }
    }
    return QStringLiteral("SQLite'i teade \"%1\".").arg(message);
}

// The column SQLite's rowid goes by in a table of these columns; empty when every name of it is a column's.
QByteArray rowidName(const SourceTable& table)
{
    // A column with one of these names hides the rowid under it. A table with a column "_ROWID_"
    // is therefore addressed through "rowid", as columnIndex ignores case.
    for (const char* name : {"_rowid_", "rowid", "oid"})
        if (table.columnIndex(QString::fromLatin1(name)) < 0)
            return name;
    return {};
}

// The statement with the rowid of its one table's rows as its first column, when it only picks and orders
// rows of one table (one SELECT ... FROM one table, no join, grouping, aggregate, DISTINCT or compound): the
// row's line in the file, as the table was loaded.
std::optional<QByteArray> withLines(const QString& sql, const QByteArray& rowid)
{
    const QString text = sql.trimmed();
    static const QRegularExpression select(QStringLiteral("^SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
    if (rowid.isEmpty() || !text.contains(select))
        return std::nullopt;
    const SqlTokens tokens = sqlTokens(text);
    static const QStringList refused = {
        QStringLiteral("JOIN"),  QStringLiteral("GROUP"),   QStringLiteral("DISTINCT"), QStringLiteral("UNION"),
        QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"), QStringLiteral("HAVING"), QStringLiteral("WINDOW"),
        QStringLiteral("OVER"),  QStringLiteral("VALUES"),  QStringLiteral("WITH"),     QStringLiteral("COUNT"),
        QStringLiteral("SUM"),   QStringLiteral("MIN"),     QStringLiteral("MAX"),      QStringLiteral("AVG"),
        QStringLiteral("TOTAL"), QStringLiteral("GROUP_CONCAT"), QStringLiteral(";")};
    // A second SELECT means a subquery or compound, whose rows need not be rows of the one table.
    // Broken tokens are refused because the word list stops where the fault is.
    if (tokens.broken || tokens.words.count(QStringLiteral("SELECT")) != 1 || tokens.words.count(QStringLiteral("FROM")) != 1)
        return std::nullopt;
    // The test is by bare word, so an unquoted column called Total is refused too. That costs only
    // the line numbers, as the caller then runs the statement as written.
    for (const QString& w : tokens.words)
        if (refused.contains(w))
            return std::nullopt;
    // One table: no comma between FROM and what ends the table list.
    for (qsizetype i = tokens.words.indexOf(QStringLiteral("FROM")) + 1; i < tokens.words.size(); ++i) {
        const QString& w = tokens.words[i];
        if (w == QLatin1String("WHERE") || w == QLatin1String("ORDER") || w == QLatin1String("LIMIT"))
            break;
        // "FROM A, B WHERE ..." stops here at the comma, while commas after WHERE, ORDER or LIMIT
        // are never reached.
        if (w == QLatin1String(","))
            return std::nullopt;
    }
    // Seven characters go, the word SELECT and the one blank the pattern required: "select Nimi
    // from T" becomes SELECT _rowid_ AS "wex:line", Nimi from T.
    return "SELECT " + rowid + " AS \"wex:line\", " + text.mid(7).toUtf8();
}

// Owns the connection. SQLite wants a handle closed even when opening it failed, and closing a
// null one does nothing, so the destructor needs no test.
struct Db {
    sqlite3* handle = nullptr;
    ~Db() { sqlite3_close_v2(handle); }
};

// Owns a prepared statement; finalizing a null handle does nothing, so one that was never prepared
// may simply go out of scope.
struct Stmt {
    sqlite3_stmt* handle = nullptr;
    ~Stmt() { sqlite3_finalize(handle); }
};

// What the user's statement may touch: reading tables (the database holds only the loaded ones and the
// query's own named subqueries) and calling functions; not the schema, nothing else.
int authorize(void*, int action, const char* a1, const char*, const char*, const char*)
{
    // SQLite calls this while it compiles a statement, once for each action the statement would
    // take, and a denial makes the compilation fail with SQLITE_AUTH. SQLITE_RECURSIVE lets
    // recursive WITH queries through, which is why progress has to limit how long a query runs.
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ:
        // The first argument is the table's name; the prefix test, blind to case, keeps the schema
        // tables such as sqlite_master out of reach.
        return a1 && qstrnicmp(a1, "sqlite_", 7) != 0 ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

// One in-memory database for one runSelect call. load fills it, prepare compiles the user's
// statement under the authorizer, and fetch turns its rows into a SourceTable. load and prepare
// switch query_only off and on, so they may alternate as often as tables turn up.
class Runner {
public:
    Runner(const QString& file, const std::function<bool()>& cancelled) : m_file(file), m_cancelled(cancelled)
    {
        // When this fails the exception leaves the constructor, but m_db is already built and
        // still closes its handle.
        if (sqlite3_open_v2(":memory:", &m_db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK)
            fail(QStringLiteral("päringu andmebaasi ei saa luua."));
        sqlite3_limit(m_db.handle, SQLITE_LIMIT_ATTACHED, 0);
        // SQLite keeps the bare pointer to this object, so a Runner must stay where it was built
        // and not be copied or moved.
        sqlite3_progress_handler(m_db.handle, ProgressSteps, &Runner::progress, this);
    }

    // Asks for the cancel, and ends a query that has run for ten billion steps (a recursive query without end
    // in a night job that nobody cancels).
    static constexpr int ProgressSteps = 100000;
    static constexpr qint64 MaxProgressCalls = 100000;

    static int progress(void* self)
    {
        auto* runner = static_cast<Runner*>(self);
        if (runner->m_cancelled && runner->m_cancelled())
            runner->m_wasCancelled = true;
        // The count is never reset, so the loading of the tables and the query draw on the same
        // allowance of steps.
        runner->m_tooLong = ++runner->m_progressCalls > MaxProgressCalls;
        // A value other than zero makes SQLite interrupt the running statement; its step then
        // fails, and fetch reads the two flags to learn why.
        return runner->m_wasCancelled || runner->m_tooLong ? 1 : 0;
    }

    [[noreturn]] void fail(const QString& reason) const { throwCannotRead(m_file, reason); }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(m_db.handle)); }

    void exec(const char* sql)
    {
        if (sqlite3_exec(m_db.handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(inEstonian(error()));
    }

    // The table into the database, each row under its line as its rowid (rowidName, when the table leaves one).
    void load(const QString& name, const SourceTable& table)
    {
        if (table.columns.size() > maxColumns())
            fail(QStringLiteral("tabelis \"%1\" on %2 veergu, päring lubab kuni %3.")
                     .arg(name)
                     .arg(table.columns.size())
                     .arg(maxColumns()));
        // prepare leaves the connection in query_only mode, which would refuse the CREATE and
        // INSERT below.
        exec("PRAGMA query_only=0");
        // One transaction spans the table, so the rows are not committed one by one. If a row
        // fails, the exception leaves runSelect and the database goes with the Runner.
        exec("BEGIN");
        const QByteArray rowid = rowidName(table);
        // Lines are used only when there is one for each row; otherwise the rows are numbered from
        // 1. A rowid is unique in its table, so a repeated line would make the insert fail.
        const bool lines = !rowid.isEmpty() && table.lines.size() == table.rows.size();
        // For a table T with a text Nimi and a decimal Hind the statements become CREATE TABLE "T"
        // ("Nimi" TEXT, "Hind" DECIMAL) and INSERT INTO "T" (_rowid_, "Nimi", "Hind") VALUES (?,
        // ?, ?).
        QByteArray create = "CREATE TABLE " + quoted(name) + " (";
        QByteArray insert = "INSERT INTO " + quoted(name) + " (" + (rowid.isEmpty() ? QByteArray() : rowid + ", ");
        QByteArray values = rowid.isEmpty() ? "" : "?, ";
        for (int i = 0; i < table.columns.size(); ++i) {
            create += (i ? ", " : "") + quoted(table.columns[i].name) + ' ' + declaredType(table.columns[i].kind);
            insert += (i ? ", " : "") + quoted(table.columns[i].name);
            values += i ? ", ?" : "?";
        }
        // SQL has no table without columns, so an empty one gets a single column and no rows;
        // queries on it compile and find nothing.
        if (table.columns.isEmpty())
            create += "\"F1\" TEXT";
        exec((create + ')').constData());
        if (!table.columns.isEmpty()) {
            Stmt ins;
            if (sqlite3_prepare_v2(m_db.handle, (insert + ") VALUES (" + values + ')').constData(), -1, &ins.handle,
                                   nullptr) != SQLITE_OK)
                fail(inEstonian(error()));
            // Parameters count from 1, and the rowid, when there is one, takes the first.
            const int first = rowid.isEmpty() ? 1 : 2;
            for (qsizetype r = 0; r < table.rows.size(); ++r) {
                const QVariantList& row = table.rows[r];
                if (!rowid.isEmpty())
                    sqlite3_bind_int64(ins.handle, 1, lines ? table.lines[r] : r + 1);
                // A row shorter than the columns is filled up with NULL, and cells beyond the last
                // column are dropped.
                for (int i = 0; i < table.columns.size(); ++i)
                    bind(ins.handle, i + first, i < row.size() ? row[i] : QVariant());
                if (sqlite3_step(ins.handle) != SQLITE_DONE)
                    fail(inEstonian(error()));
                // A reset keeps the old bindings, which does no harm because every parameter is
                // bound anew for the next row.
                sqlite3_reset(ins.handle);
            }
        }
        exec("COMMIT");
        // The key is in upper case because SQLite matches table names without regard to case.
        m_rowids.insert(name.toUpper(), rowid);
    }

    // The name of the one table loaded's rowid; empty unless exactly one is loaded and it has one.
    QByteArray onlyTablesRowid() const { return m_rowids.size() == 1 ? m_rowids.cbegin().value() : QByteArray(); }

    // SQLite has no type for moments, so they go in as the texts that value() parses back by the
    // column's declared type. Booleans go in as 1 and 0.
    static void bind(sqlite3_stmt* st, int i, const QVariant& v)
    {
        if (v.isNull()) {
            sqlite3_bind_null(st, i);
            return;
        }
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int: sqlite3_bind_int64(st, i, v.toLongLong()); return;
        case QMetaType::Bool: sqlite3_bind_int(st, i, v.toBool() ? 1 : 0); return;
        case QMetaType::Double: sqlite3_bind_double(st, i, v.toDouble()); return;
        default: break;
        }
        QString text;
        if (v.typeId() == QMetaType::QDate)
            text = dateText(v.toDate());
        else if (v.typeId() == QMetaType::QTime)
            text = timeText(v.toTime());
        else if (v.typeId() == QMetaType::QDateTime)
            text = dateTimeText(v.toDateTime());
        else
            text = v.toString();
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is gone when
        // this method returns.
        sqlite3_bind_text(st, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }

    // The statement, or the name of a table it needs that is not loaded yet. Not strict: false for any fault.
    bool prepare(const QByteArray& sql, Stmt& st, QString& missing, bool strict = true)
    {
        exec("PRAGMA query_only=1");
        sqlite3_set_authorizer(m_db.handle, authorize, nullptr);
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(m_db.handle, sql.constData(), int(sql.size()), &st.handle, &tail);
        // The authorizer is taken off again at once, because load must be able to create and fill
        // tables on the same connection.
        sqlite3_set_authorizer(m_db.handle, nullptr, nullptr);
        // This mode serves the line-numbered rewrite of a statement that has already compiled: a
        // fault there only means going without line numbers, so it must not throw.
        if (!strict)
            return rc == SQLITE_OK && st.handle && QByteArray(tail).trimmed().isEmpty() && sqlite3_stmt_readonly(st.handle);
        if (rc != SQLITE_OK) {
            const QString message = error();
            // A missing table is the one fault that is not final: its name goes back to runSelect,
            // which loads it and tries again. SQLite may name it with the schema, so "main.Hinnad"
            // is cut to "Hinnad".
            static const QString prefix = QStringLiteral("no such table: ");
            if (message.startsWith(prefix)) {
                missing = message.mid(prefix.size());
                if (missing.startsWith(QLatin1String("main."), Qt::CaseInsensitive))
                    missing = missing.mid(5);
                return false;
            }
            if (rc == SQLITE_AUTH)
                fail(QStringLiteral("päring võib ainult lugeda oma tabeleid."));
            fail(QStringLiteral("päring on vigane: %1").arg(inEstonian(message)));
        }
        // SQLite reports success but gives no statement for a text that is blank or holds nothing
        // but a comment.
        if (!st.handle)
            fail(QStringLiteral("päring on tühi."));
        // SQLite compiles one statement and points tail at what follows it; anything but blanks
        // there would otherwise be silently ignored.
        if (!QByteArray(tail).trimmed().isEmpty())
            fail(QStringLiteral("lubatud on üks SELECT lause."));
        // Read-only alone is not enough, since SQLite also counts statements such as BEGIN as
        // read-only, and those return no columns.
        if (!sqlite3_stmt_readonly(st.handle) || sqlite3_column_count(st.handle) == 0)
            fail(QStringLiteral("lubatud on ainult SELECT lause."));
        return true;
    }

    // The statement's rows; with lines, its first column is each row's line and no column of the result.
    SourceTable fetch(sqlite3_stmt* st, bool lines = false)
    {
        SourceTable out;
        const int skip = lines ? 1 : 0;
        const int n = sqlite3_column_count(st) - skip;
        QList<std::optional<ColumnKind>> declared;
        QStringList names;
        for (int c = 0; c < n; ++c) {
            const int i = c + skip;
            names << QString::fromUtf8(sqlite3_column_name(st, i));
            // A result column taken straight from a table has the type load declared for it, also
            // through a subquery; an expression has none.
            declared << kindOfDeclared(sqlite3_column_decltype(st, i));
        }
        QList<KindMerger> seen(n);
        for (;;) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                break;
            // An interrupted step fails like a faulty one, so both flags are tested before
            // SQLite's own message is used. A cancel goes first, so it is reported as a cancel
            // even when the step limit is passed too.
            if (rc != SQLITE_ROW && m_wasCancelled)
                throw EAppError(importCancelledMessage());
            if (rc != SQLITE_ROW && m_tooLong)
                fail(QStringLiteral("päring töötab liiga kaua."));
            if (rc != SQLITE_ROW)
                fail(QStringLiteral("päring on vigane: %1").arg(inEstonian(error())));
            // The test comes before the row is added: exactly MaxResultRows rows pass and one more
            // fails.
            if (out.rows.size() >= MaxResultRows)
                fail(QStringLiteral("päringu tulemus on liiga suur."));
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row << value(st, i + skip, declared[i], seen[i]);
            out.rows << row;
            if (lines)
                out.lines << int(sqlite3_column_int64(st, 0));
        }
        // A join may return two columns called Id; they become "Id" and "Id_1", so that each can
        // be found by name.
        const QStringList unique = uniqueColumnNames(names);
        for (int i = 0; i < n; ++i)
            out.columns << SourceColumn{unique[i], declared[i] ? *declared[i] : seen[i].kind()};
        // The kind of a computed column is known only after the last row, so fitting needs this
        // second pass: values 1 and 2.5 make it Decimal, and the 1 becomes 1.0.
        for (QVariantList& row : out.rows)
            for (int i = 0; i < n; ++i)
                row[i] = fitToKind(row[i], out.columns[i].kind);
        return out;
    }

    // Reads one cell. A declared column is read by its kind and leaves seen alone; an undeclared
    // one is read by how SQLite stores the value, and adds that kind to seen. A date that an
    // expression computes is therefore a text in a Text column.
    static QVariant value(sqlite3_stmt* st, int i, std::optional<ColumnKind> declared, KindMerger& seen)
    {
        // The type is asked before any column_text call, because after a conversion SQLite no
        // longer defines what it returns.
        const int type = sqlite3_column_type(st, i);
        if (type == SQLITE_NULL)
            return {};
        const QString text = type == SQLITE_TEXT
            ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i))
            : QString();
        if (declared) {
            switch (*declared) {
            case ColumnKind::Integer:
                if (type == SQLITE_INTEGER)
                    return qint64(sqlite3_column_int64(st, i));
                break;
            case ColumnKind::Decimal:
                // SQLite stores 2.0 in a DECIMAL column as the integer 2, so both storage types
                // are read as a double here.
                if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
                    return sqlite3_column_double(st, i);
                break;
            case ColumnKind::Boolean:
                if (type == SQLITE_INTEGER)
                    return sqlite3_column_int64(st, i) != 0;
                break;
            // A text no moment is read from (the source's unreadable value) stays that text.
            case ColumnKind::Date: {
                const QDate d = isoDate().date(text);
                if (d.isValid())
                    return d;
                break;
            }
            case ColumnKind::Time: {
                const QTime t = isoTime().time(text);
                if (t.isValid())
                    return t;
                break;
            }
            case ColumnKind::DateTime: {
                const QDateTime dt = isoDateTime().dateTime(text);
                if (dt.isValid())
                    return dt;
                break;
            }
            case ColumnKind::Text: break;
            }
            // A value of another type in a typed column (an expression the query kept the type of) reads
            // as its text; an empty one in a typed column as no value.
            if (type == SQLITE_TEXT)
                return text.isEmpty() && *declared != ColumnKind::Text ? QVariant() : QVariant(text);
            // A number that does not fit its column's kind lands here: the text "2.5" in an
            // INTEGER column is stored as a real by affinity, and comes back as the text "2.5".
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        }
        if (type == SQLITE_INTEGER) {
            seen.add(ColumnKind::Integer);
            return qint64(sqlite3_column_int64(st, i));
        }
        if (type == SQLITE_FLOAT) {
            seen.add(ColumnKind::Decimal);
            return sqlite3_column_double(st, i);
        }
        seen.add(ColumnKind::Text);
        if (type == SQLITE_TEXT)
            return text;
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    }

    // Columns a table may have in the database.
    int maxColumns() const { return sqlite3_limit(m_db.handle, SQLITE_LIMIT_COLUMN, -1); }

private:
    QString m_file;
    std::function<bool()> m_cancelled;
    // Set by progress and never cleared, so one cancel ends the Runner's work for good.
    bool m_wasCancelled = false;
    bool m_tooLong = false;
    qint64 m_progressCalls = 0;
    // Upper-case table name to the rowid name of that table, empty where its columns take up all
    // three names.
    QHash<QString, QByteArray> m_rowids;
    // Declared last, so it is destroyed first and the connection closes while the fields progress
    // uses still exist.
    Db m_db;
};

// The table a statement of nothing but "SELECT * FROM name" reads.
std::optional<QString> wholeTableName(const QString& sql)
{
    // The three groups are the three ways to write the name: [hinnad.csv], "hinnad.csv" and a bare
    // word. Anything more, such as a WHERE or an alias, does not match and takes the general path.
    static const QRegularExpression plain(
        QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+(?:\\[([^\\]]+)\\]|\"((?:[^\"]|\"\")+)\"|([A-Za-z_][A-Za-z0-9_$]*))\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = plain.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    QString name = m.captured(1);
    // Doubled quotes stand for one, so "a""b" names the table a"b.
    if (m.hasCaptured(2))
        name = m.captured(2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (m.hasCaptured(3)) {
        name = m.captured(3);
        // A keyword is no table name to SQLite.
        const QByteArray utf8 = name.toUtf8();
        // Without a name here the statement goes to SQLite, which then gives the verdict on it
        // itself.
        if (sqlite3_keyword_check(utf8.constData(), int(utf8.size())))
            return std::nullopt;
    }
    // SQLite's own tables are not the source's.
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return std::nullopt;
    return name;
}

// Whether SQLite gives every value of the table back as the value's own type, or a text as it is.
bool selectsAsItIs(const SourceTable& table, int maxColumns)
{
    // Tables over a limit are turned away so that load or fetch reports them with its usual
    // message.
    if (table.columns.isEmpty() || table.columns.size() > maxColumns || table.rows.size() > MaxResultRows)
        return false;
    // Indexed by ColumnKind, so the order must follow that enum exactly.
    static const QMetaType::Type types[] = {QMetaType::QString, QMetaType::LongLong, QMetaType::Double,
                                            QMetaType::QDate,   QMetaType::QTime,    QMetaType::QDateTime,
                                            QMetaType::Bool};
    for (const QVariantList& row : table.rows)
        for (qsizetype i = 0; i < std::min(row.size(), table.columns.size()); ++i) {
            const QVariant& v = row[i];
            if (v.isNull())
                continue;
            // A value of another type may change in SQLite: the text "12" in an INTEGER column
            // comes back as the number 12. Such a table has to make the real trip.
            if (v.typeId() != types[int(table.columns[i].kind)])
                return false;
            // A text that is no valid UTF-16 changes on its way into SQLite, a negative zero may.
            if (v.typeId() == QMetaType::QString && !QStringView(*static_cast<const QString*>(v.constData())).isValidUtf16())
                return false;
            if (v.typeId() == QMetaType::Double && v.toDouble() == 0 && std::signbit(v.toDouble()))
                return false;
        }
    return true;
}

// The whole table as SQLite gives it back when it is read into the database and selected: rows as wide as the
// columns, moments through their texts (to the second), a NaN as NULL. Only for a table selectsAsItIs.
void asSelected(SourceTable& table)
{
    const qsizetype n = table.columns.size();
    for (QVariantList& row : table.rows) {
        // Short rows are padded with nulls and long ones cut, just as load binds them.
        row.resize(n);
        for (qsizetype i = 0; i < n; ++i) {
            QVariant& v = row[i];
            if (v.isNull())
                continue;
            switch (table.columns[i].kind) {
            case ColumnKind::Decimal:
                // SQLite stores a NaN as NULL, so the shortcut has to lose it as well.
                if (std::isnan(v.toDouble()))
                    v = QVariant();
                break;
            // A moment that its text does not give back stays that text, as the trip keeps it.
            case ColumnKind::Date: {
                // Writing the text and parsing it again repeats what bind and value() do, so both
                // paths end with the same value.
                const QString text = dateText(v.toDate());
                const QDate d = isoDate().date(text);
                v = d.isValid() ? QVariant(d) : text.isEmpty() ? QVariant() : QVariant(text);
                break;
            }
            case ColumnKind::Time: {
                const QString text = timeText(v.toTime());
                const QTime t = isoTime().time(text);
                v = t.isValid() ? QVariant(t) : text.isEmpty() ? QVariant() : QVariant(text);
                break;
            }
            case ColumnKind::DateTime: {
                const QString text = dateTimeText(v.toDateTime());
                const QDateTime dt = isoDateTime().dateTime(text);
                v = dt.isValid() ? QVariant(dt) : text.isEmpty() ? QVariant() : QVariant(text);
                break;
            }
            default: break;
            }
        }
    }
    // fetch makes the names unique in the same way.
    const QStringList names = uniqueColumnNames(table.columnNames());
    for (qsizetype i = 0; i < n; ++i)
        table.columns[i].name = names[i];
    // fetch leaves the result's name empty, so the shortcut does too.
    table.name.clear();
}

}  // namespace

SourceTable runSelect(const QString& sql, const QString& file,
                      const std::function<std::optional<SourceTable>(const QString&)>& load,
                      const std::function<bool()>& cancelled)
{
    // Created before the shortcut, which needs it for the column limit and for error messages.
    Runner runner(file, cancelled);
    // The statement a definition mostly has, "SELECT * FROM [file]", gives the table as it is read (the values as
    // SQLite would give them back), without the table's trip through SQLite.
    std::optional<std::pair<QString, SourceTable>> read;
    if (const std::optional<QString> whole = wholeTableName(sql)) {
        std::optional<SourceTable> table = load(*whole);
        if (!table)
            runner.fail(QStringLiteral("tabelit \"%1\" ei ole.").arg(*whole));
        if (selectsAsItIs(*table, runner.maxColumns())) {
            asSelected(*table);
            return std::move(*table);
        }
        // The table is kept because the loop below will soon ask for it by name, and reading the
        // source a second time would be wasted work.
        read.emplace(*whole, std::move(*table));
    }
    const QByteArray text = sql.toUtf8();
    QSet<QString> tried;
    QStringList warnings;
    // Each round loads one table. A join of A and B takes three: the first finds A missing, the
    // second B, and the third compiles and returns the result.
    for (;;) {
        // A fresh statement for each round, as prepare writes a new handle over the old one
        // without finalizing it.
        Stmt st;
        QString missing;
        if (runner.prepare(text, st, missing)) {
            // With every table in, the rows' lines where the query keeps them.
            Stmt lined;
            QString none;
            const std::optional<QByteArray> withLine = withLines(sql, runner.onlyTablesRowid());
            // The rewritten statement is used only if it compiles and has exactly one column more
            // than the user's; otherwise the user's own statement runs and the result has no
            // lines.
            const bool lines = withLine && runner.prepare(*withLine, lined, none, false)
                && sqlite3_column_count(lined.handle) == sqlite3_column_count(st.handle) + 1;
            SourceTable out = lines ? runner.fetch(lined.handle, true) : runner.fetch(st.handle);
            out.warnings = warnings;
            return out;
        }
        // A name that is still missing after it was loaded would be loaded again without end, so
        // its second appearance is an error.
        if (tried.contains(missing.toUpper()))
            runner.fail(QStringLiteral("tabelit \"%1\" ei saa lugeda.").arg(missing));
        tried.insert(missing.toUpper());
        std::optional<SourceTable> table;
        if (read && read->first.compare(missing, Qt::CaseInsensitive) == 0) {
            // The table is moved out, so the reset keeps the emptied one from being used again.
            table = std::move(read->second);
            read.reset();
        } else {
            table = load(missing);
        }
        if (!table)
            runner.fail(QStringLiteral("tabelit \"%1\" ei ole.").arg(missing));
        // The warnings of all tables are gathered here, because the fetched result knows nothing
        // of its sources.
        warnings << table->warnings;
        runner.load(missing, *table);
    }
}

// Splits a statement into upper-case words, commas and an inner semicolon, leaving out quoted
// parts and comments. "SELECT a FROM [b c], d -- x" gives SELECT, A, FROM, a comma and D. Because
// quoted names vanish, a column written as "COUNT" is not taken for the function.
SqlTokens sqlTokens(const QString& sql)
{
    SqlTokens out;
    QString word;
    const auto endWord = [&] {
        if (!word.isEmpty())
            out.words << word.toUpper();
        word.clear();
    };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Any other character ends the word, so m.Hind gives the two words M and HIND.
        if (c.isLetterOrNumber() || c == u'_') {
            word += c;
            continue;
        }
        endWord();
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            // A doubled quote needs no case of its own: 'it''s' is read as two quoted parts side
            // by side and ends at the same place.
            const qsizetype at = sql.indexOf(close, i + 1);
            if (at < 0) {
                // The words found so far stay in the result, so a caller has to look at broken
                // before trusting them.
                out.broken = true;
                return out;
            }
            i = at;
        } else if (c == u'-' && sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype at = sql.indexOf(u'\n', i);
            // A line comment without a line break runs to the end, which also ends the loop.
            i = at < 0 ? sql.size() : at;
        } else if (c == u'/' && sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype at = sql.indexOf(QLatin1String("*/"), i + 2);
            if (at < 0) {
                out.broken = true;
                return out;
            }
            // This is the closing slash; the loop's own step then moves past it.
            i = at + 1;
        } else if (c == u',') {
            out.words << QStringLiteral(",");
        } else if (c == u';') {
            // A closing semicolon is left out as harmless, but one with text behind it is kept, so
            // that withLines refuses the statement.
            if (!sql.mid(i + 1).trimmed().isEmpty())
                out.words << QStringLiteral(";");
            break;
        }
    }
    // The last word has no character after it to end it.
    endWord();
    return out;
}

}  // namespace sources
