#include "exchange/sources/OdbcSource.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <sql.h>
#include <sqlext.h>

namespace sources {

namespace {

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
    if (dsn.trimmed().isEmpty())
        throwCannotRead(dsn, QStringLiteral("andmeallika nimi puudub."));
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m->env))
        || !SQL_SUCCEEDED(SQLSetEnvAttr(m->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))
        || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m->env, &m->dbc)))
        throwCannotRead(dsn, QStringLiteral("ODBC keskkonda ei saa luua."));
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
        QStringLiteral("CALL")};
    QStringList words;
    QString word;
    const auto endWord = [&] {
        if (!word.isEmpty())
            words << word.toUpper();
        word.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isLetterOrNumber() || c == u'_') {
            word += c;
            continue;
        }
        endWord();
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const int at = text.indexOf(close, i + 1);
            if (at < 0)
                return false;
            i = at;
        } else if (c == u'-' && text.mid(i, 2) == QLatin1String("--")) {
            const int at = text.indexOf(u'\n', i);
            i = at < 0 ? int(text.size()) : at;
        } else if (c == u'/' && text.mid(i, 2) == QLatin1String("/*")) {
            const int at = text.indexOf(QLatin1String("*/"), i + 2);
            if (at < 0)
                return false;
            i = at + 1;
        } else if (c == u';') {
            if (!text.mid(i + 1).trimmed().isEmpty())
                return false;
            break;
        }
    }
    endWord();
    for (int i = 0; i < words.size(); ++i)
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
    names = uniqueColumnNames(names);
    for (int c = 0; c < count; ++c)
        table.columns[c].name = names[c];

    for (;;) {
        const SQLRETURN f = SQLFetch(st.handle);
        if (f == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(f))
            throwCannotRead(m_file, diagnostics(SQL_HANDLE_STMT, st.handle));
        checkCancelled();
        QVariantList row;
        row.reserve(count);
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(count); ++c) {
            SQLLEN indicator = 0;
            QVariant v;
            switch (table.columns[c - 1].kind) {
            case ColumnKind::Date: {
                SQL_DATE_STRUCT d{};
                if (SQL_SUCCEEDED(SQLGetData(st.handle, c, SQL_C_TYPE_DATE, &d, sizeof d, &indicator))
                    && indicator != SQL_NULL_DATA)
                    v = QDate(d.year, d.month, d.day);
                break;
            }
            case ColumnKind::Time: {
                SQL_TIME_STRUCT t{};
                if (SQL_SUCCEEDED(SQLGetData(st.handle, c, SQL_C_TYPE_TIME, &t, sizeof t, &indicator))
                    && indicator != SQL_NULL_DATA)
                    v = QTime(t.hour, t.minute, t.second);
                break;
            }
            case ColumnKind::DateTime: {
                SQL_TIMESTAMP_STRUCT t{};
                if (SQL_SUCCEEDED(SQLGetData(st.handle, c, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &indicator))
                    && indicator != SQL_NULL_DATA)
                    v = QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
                break;
            }
            case ColumnKind::Integer: {
                SQLBIGINT n = 0;
                if (SQL_SUCCEEDED(SQLGetData(st.handle, c, SQL_C_SBIGINT, &n, sizeof n, &indicator))
                    && indicator != SQL_NULL_DATA)
                    v = qint64(n);
                break;
            }
            case ColumnKind::Decimal: {
                double n = 0;
                if (SQL_SUCCEEDED(SQLGetData(st.handle, c, SQL_C_DOUBLE, &n, sizeof n, &indicator))
                    && indicator != SQL_NULL_DATA)
                    v = n;
                break;
            }
            case ColumnKind::Boolean: {
                unsigned char b = 0;
                if (SQL_SUCCEEDED(SQLGetData(st.handle, c, SQL_C_BIT, &b, sizeof b, &indicator))
                    && indicator != SQL_NULL_DATA)
                    v = b != 0;
                break;
            }
            case ColumnKind::Text: {
                QByteArray bytes;
                char chunk[4096];
                for (;;) {
                    const SQLRETURN g = SQLGetData(st.handle, c, SQL_C_CHAR, chunk, sizeof chunk, &indicator);
                    if (g == SQL_NO_DATA || !SQL_SUCCEEDED(g) || indicator == SQL_NULL_DATA)
                        break;
                    const qsizetype got = (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof chunk))
                        ? qsizetype(sizeof chunk - 1) : qsizetype(indicator);
                    bytes.append(chunk, got);
                    if (g == SQL_SUCCESS)
                        break;
                }
                if (indicator != SQL_NULL_DATA)
                    v = QString::fromUtf8(bytes);
                break;
            }
            }
            row << v;
        }
        table.rows << row;
    }
    return table;
}

}  // namespace sources
