/*
 * Reads tables and SELECTs from an ODBC data source over one connection, which the constructor
 * opens and Handles closes. readTable() finds the source's own name for a table, quotes it and
 * goes through query(), so its statement passes isOneSelect() like a caller's. query() describes
 * the columns first, then fetches each value as text and lets typedValue() turn it into the kind
 * of its column; a text that does not fit the kind is kept as text. Each call has its own
 * Statement, freed when the call ends. odbcDataSources() needs no connection, just an environment
 * of its own.
 */
#include "exchange/sources/OdbcSource.h"

#include "exchange/sources/MomentText.h"
#include "exchange/sources/SqlQuery.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <sql.h>
#include <sqlext.h>

#include <cmath>

namespace sources {

namespace {

// Joins up to five of the handle's diagnostic records. Call it right after the failure and with
// the handle that failed, since the next ODBC call on that handle clears the records.
QString diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QStringList texts;
    SQLCHAR state[8];
    SQLCHAR text[1024];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1; i <= 5; ++i) {
        if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &length)))
            break;
        texts << QString::fromUtf8(reinterpret_cast<const char*>(text)).trimmed();
    }
    return texts.isEmpty() ? QStringLiteral("ODBC viga.") : texts.join(QStringLiteral("; "));
}

// Takes the older ODBC date and time codes beside those of ODBC 3, as a driver may report either.
// A type not listed becomes Text, which typedValue() passes on unchanged.
ColumnKind kindOfSqlType(SQLSMALLINT type)
{
    switch (type) {
    case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT: return ColumnKind::Integer;
    case SQL_DECIMAL: case SQL_NUMERIC: case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: return ColumnKind::Decimal;
    case SQL_TYPE_DATE: case SQL_DATE: return ColumnKind::Date;
    case SQL_TYPE_TIME: case SQL_TIME: return ColumnKind::Time;
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: return ColumnKind::DateTime;
    case SQL_BIT: return ColumnKind::Boolean;
    default: return ColumnKind::Text;
    }
}

// The driver's text of a value of the kind: numbers as C writes them, dates, times and timestamps as ODBC's
// character forms (yyyy-mm-dd, hh:mm:ss, yyyy-mm-dd hh:mm:ss[.f]); a text the kind cannot read stays as it is.
QVariant typedValue(const QString& text, ColumnKind kind)
{
    const QString t = text.trimmed();
    switch (kind) {
    case ColumnKind::Text: return text;
    case ColumnKind::Integer: {
        bool ok = false;
        // Tried first because it keeps all 64 bits; a double holds every whole number only up to
        // 2^53, about 9.007e15, hence the bound of 9e15 below. So "12.0" becomes 12, while "12.5"
        // stays text.
        const qint64 v = t.toLongLong(&ok);
        if (ok)
            return v;
        // A whole number written with decimals ("12.0") by a driver that keeps no integers apart.
        const double d = t.toDouble(&ok);
        return ok && d == std::floor(d) && std::fabs(d) < 9e15 ? QVariant(qint64(d)) : QVariant(t);
    }
    case ColumnKind::Decimal: {
        bool ok = false;
        const double v = t.toDouble(&ok);
        return ok && std::isfinite(v) ? QVariant(v) : QVariant(t);
    }
    case ColumnKind::Boolean:
        if (t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        return t;
    case ColumnKind::Date: {
        if (const QDate d = isoDate().date(t); d.isValid())
            return d;
        // A driver may give a date as a timestamp. "2024-05-06 00:00:00" loses nothing as a date;
        // with 14:30:00 it stays text, so that the time is not dropped unseen.
        if (const QDateTime dt = isoDateTime().dateTime(t.left(19)); dt.isValid() && dt.time() == QTime(0, 0))
            return dt.date();
        return t;
    }
    case ColumnKind::Time: {
        const QTime v = isoTime().time(t.section(u'.', 0, 0));
        return v.isValid() ? QVariant(v) : QVariant(t);
    }
    case ColumnKind::DateTime: {
        static const MomentFormat minutes(QStringLiteral("yyyy-MM-dd HH:mm"));
        // Parts of a second are left aside.
        const QString whole = t.section(u'.', 0, 0);
        // The longest form is tried first: "2024-05-06 07:08:09.5", cut to whole seconds, fits
        // isoDateTime(), "2024-05-06 07:08" fits minutes, and a bare date becomes its midnight
        // below.
        for (const MomentFormat* f : {&isoDateTime(), &minutes})
            if (const QDateTime dt = f->dateTime(whole); dt.isValid())
                return dt;
        if (const QDate d = isoDate().date(whole); d.isValid())
            return wallClock(d, QTime(0, 0));
        return t;
    }
    }
    return text;
}

// Owns one statement handle, so that a throw between the allocation and the end of a method still
// frees it.
struct Statement {
    SQLHSTMT handle = SQL_NULL_HSTMT;
    ~Statement()
    {
        if (handle != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, handle);
    }
};

}  // namespace

struct OdbcSource::Handles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    ~Handles()
    {
        // ODBC wants this order: disconnect, then free the connection, then the environment it was
        // allocated from. SQLDisconnect is called just for a connection that was made.
        if (connected)
            SQLDisconnect(dbc);
        if (dbc != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};

QList<DataSourceName> odbcDataSources()
{
    QList<DataSourceName> out;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return out;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR description[512];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    // FIRST starts the list with user and system sources together; the loop must then switch to
    // NEXT, or it would get the first name for ever.
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDataSources(env, direction, name, sizeof name, &nameLength, description,
                                       sizeof description, &descriptionLength))) {
        out << DataSourceName{QString::fromUtf8(reinterpret_cast<const char*>(name)),
                              QString::fromUtf8(reinterpret_cast<const char*>(description))};
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return out;
}

OdbcSource::OdbcSource(const QString& dsn, const SourceOptions& options)
    : ImportSource(dsn, options), m(std::make_unique<Handles>())
{
    // A throw from here on still frees the handles allocated by then: m is already built, so its
    // destructor runs.
    if (dsn.trimmed().isEmpty())
        throwCannotRead(dsn, QStringLiteral("andmeallika nimi puudub."));
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m->env))
        || !SQL_SUCCEEDED(SQLSetEnvAttr(m->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))
        || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m->env, &m->dbc)))
        throwCannotRead(dsn, QStringLiteral("ODBC keskkonda ei saa luua."));
    // Set before the connect, and its result is not tested: it is a request a driver may ignore,
    // and query() tests each statement itself.
    SQLSetConnectAttr(m->dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    // The name goes into the connection string as it is (drivers differ on braces), so a character that
    // would start another attribute is refused.
    const QString name = dsn.trimmed();
    for (const QChar c : name)
        if (c == u';' || c == u'{' || c == u'}' || c == u'=' || c.category() == QChar::Other_Control)
            throwCannotRead(dsn, QStringLiteral("andmeallika nimi ei sobi."));
    const QByteArray connect = ("DSN=" + name).toUtf8();
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnect(m->dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connect.constData())),
                                          SQLSMALLINT(connect.size()), out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc))
        throwCannotRead(dsn, diagnostics(SQL_HANDLE_DBC, m->dbc));
    m->connected = true;
}

// Defaulted here, where Handles is complete, because unique_ptr needs the whole type to delete it.
OdbcSource::~OdbcSource() = default;

QStringList OdbcSource::tableNames()
{
    Statement st;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m->dbc, &st.handle)))
        throwCannotRead(m_file, diagnostics(SQL_HANDLE_DBC, m->dbc));
    // All objects, then the tables and views among them: drivers read the type list each their own way.
    static char all[] = "%";
    if (!SQL_SUCCEEDED(SQLTables(st.handle, nullptr, SQL_NTS, nullptr, SQL_NTS, reinterpret_cast<SQLCHAR*>(all),
                                 SQL_NTS, nullptr, SQL_NTS)))
        throwCannotRead(m_file, diagnostics(SQL_HANDLE_STMT, st.handle));
    QStringList names;
    SQLCHAR name[512];
    SQLCHAR type[64];
    SQLLEN length = 0;
    SQLLEN typeLength = 0;
    while (SQL_SUCCEEDED(SQLFetch(st.handle))) {
        // Column 3 of the SQLTables result is the table's name and 4 its type, read in rising
        // order because many drivers allow no going back. A length of 0 or below covers an empty
        // name and SQL_NULL_DATA (-1).
        if (!SQL_SUCCEEDED(SQLGetData(st.handle, 3, SQL_C_CHAR, name, sizeof name, &length)) || length <= 0)
            continue;
        if (!SQL_SUCCEEDED(SQLGetData(st.handle, 4, SQL_C_CHAR, type, sizeof type, &typeLength)) || typeLength <= 0)
            continue;
        const QByteArray kind = QByteArray(reinterpret_cast<const char*>(type)).toUpper();
        if (kind == "TABLE" || kind == "VIEW")
            names << QString::fromUtf8(reinterpret_cast<const char*>(name));
    }
    return names;
}

SourceTable OdbcSource::readTable(const QString& name)
{
    const QString table = findTable(name);
    if (table.isEmpty())
        throwCannotRead(m_file, QStringLiteral("tabelit \"%1\" ei ole.").arg(name));
    SQLCHAR quote[8] = {0};
    SQLSMALLINT length = 0;
    SQLGetInfo(m->dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length);
    QString q = QString::fromUtf8(reinterpret_cast<const char*>(quote)).trimmed();
    if (q.isEmpty())
        q = QStringLiteral("\"");
    QString quoted = table;
    // A quote inside the name is doubled so that it does not end the name: kuu"1 is sent as
    // "kuu""1".
    quoted.replace(q, q + q);
    SourceTable out = query(QStringLiteral("SELECT * FROM ") + q + quoted + q);
    out.name = table;
    return out;
}

// Some drivers (SQLite's among them) ignore the read-only mode, so a statement other than one SELECT never
// reaches them: it begins with SELECT or WITH, no semicolon outside quotes and comments is followed by more
// text, and no word outside them starts a change (a WITH may lead into a DELETE or an INSERT).
static bool isOneSelect(const QString& sql)
{
    const QString text = sql.trimmed();
    if (!text.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
        && !text.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive))
        return false;
    static const QStringList changes = {
        QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("MERGE"),
        QStringLiteral("CREATE"), QStringLiteral("DROP"),   QStringLiteral("ALTER"),  QStringLiteral("ATTACH"),
        QStringLiteral("DETACH"), QStringLiteral("PRAGMA"), QStringLiteral("VACUUM"), QStringLiteral("GRANT"),
        QStringLiteral("REVOKE"), QStringLiteral("TRUNCATE"), QStringLiteral("EXEC"), QStringLiteral("EXECUTE"),
        QStringLiteral("CALL"),   QStringLiteral(";")};
    const SqlTokens tokens = sqlTokens(text);
    if (tokens.broken)
        return false;
    const QStringList& words = tokens.words;
    // REPLACE is also a text function, so it is refused just when INTO follows: SELECT REPLACE(a,
    // 'x', 'y') passes. value(i + 1) gives an empty string after the last word, where an index
    // would run off the list.
    for (qsizetype i = 0; i < words.size(); ++i)
        if (changes.contains(words[i])
            || (words[i] == QLatin1String("REPLACE") && words.value(i + 1) == QLatin1String("INTO")))
            return false;
    return true;
}

SourceTable OdbcSource::query(const QString& sql)
{
    if (!isOneSelect(sql))
        throwCannotRead(m_file, QStringLiteral("lubatud on üks SELECT lause."));
    Statement st;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m->dbc, &st.handle)))
        throwCannotRead(m_file, diagnostics(SQL_HANDLE_DBC, m->dbc));
    const QByteArray text = sql.toUtf8();
    const SQLRETURN rc = SQLExecDirect(st.handle, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.constData())),
                                       SQLINTEGER(text.size()));
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        throwCannotRead(m_file, diagnostics(SQL_HANDLE_STMT, st.handle));
    SQLSMALLINT count = 0;
    SQLNumResultCols(st.handle, &count);
    if (count <= 0)
        throwCannotRead(m_file, QStringLiteral("päring ei andnud veerge."));

    SourceTable table;
    QStringList names;
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(count); ++c) {
        SQLCHAR name[512];
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        SQLDescribeCol(st.handle, c, name, sizeof name, &nameLength, &type, &size, &digits, &nullable);
        names << QString::fromUtf8(reinterpret_cast<const char*>(name));
        table.columns << SourceColumn{QString(), kindOfSqlType(type)};
    }
    // Names are made unique over the whole list, so the columns get them after all are described;
    // SELECT a.id, b.id may give "id" twice.
    names = uniqueColumnNames(names);
    for (int c = 0; c < count; ++c)
        table.columns[c].name = names[c];

    for (;;) {
        // SQL_NO_DATA alone ends the table; another failure throws, so that the rows read so far
        // do not pass for the whole.
        const SQLRETURN f = SQLFetch(st.handle);
        if (f == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(f))
            throwCannotRead(m_file, diagnostics(SQL_HANDLE_STMT, st.handle));
        checkCancelled();
        QVariantList row;
        row.reserve(count);
        // Every value as the driver's text, read here by the column's type: a driver reads a value its type
        // cannot hold (a SQLite DATE column's "2023-02-31") as it likes, even as another date, while its text
        // reaches the importer, which refuses it by name.
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(count); ++c) {
            SQLLEN indicator = 0;
            // Gathered as bytes and decoded once at the end, because a chunk may end in the middle
            // of a UTF-8 character.
            QByteArray bytes;
            char chunk[4096];
            for (;;) {
                const SQLRETURN g = SQLGetData(st.handle, c, SQL_C_CHAR, chunk, sizeof chunk, &indicator);
                if (g == SQL_NO_DATA || !SQL_SUCCEEDED(g) || indicator == SQL_NULL_DATA)
                    break;
                // A full chunk carries 4095 bytes and a terminating zero, while indicator tells
                // how much was left before the call. For 10000 bytes it is 10000, 5905 and 1810,
                // so 4095, 4095 and 1810 are appended, and the last call returns SQL_SUCCESS. A
                // value of exactly 4096 bytes already needs a second call.
                const qsizetype got = (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof chunk))
                    ? qsizetype(sizeof chunk - 1) : qsizetype(indicator);
                bytes.append(chunk, got);
                if (g == SQL_SUCCESS)
                    break;
            }
            // NULL becomes an invalid QVariant, which keeps it apart from an empty text.
            row << (indicator == SQL_NULL_DATA ? QVariant() : typedValue(QString::fromUtf8(bytes), table.columns[c - 1].kind));
        }
        // Records are numbered from 1; the number comes from the rows held so far, so it must be
        // taken before the row is added.
        table.lines << int(table.rows.size() + 1);
        table.rows << row;
    }
    return table;
}

}  // namespace sources
