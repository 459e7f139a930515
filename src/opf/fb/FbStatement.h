#pragma once
// A prepared statement with named ':Param' markers and typed access to parameters and result columns.

#include "opf/Currency.h"
#include "opf/TDateTime.h"
#include "opf/fb/FbSqlText.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace Firebird {
class IStatement;
class IMessageMetadata;
class IResultSet;
}

namespace fb {

class Database;
class Transaction;
namespace detail {
class Status;
}

class Statement {
public:
    // Named: ':Name' markers are parameters. Raw: the text goes to the server as written (scripts, DDL).
    enum class Markers { Named, Raw };

    Statement(Transaction& tr, const QString& sql, Markers markers = Markers::Named);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QString& sql() const { return m_sql; }
    Markers markers() const { return m_markers; }
    // Runs from now on in tr, a transaction of the same attachment (an open cursor is closed first).
    void use(Transaction& tr);
    // The engine's plan of the statement ("PLAN (T INDEX (IX))").
    QString plan();

    // --- parameters: by name (every marker of that name) or by position from 0
    int paramCount() const { return static_cast<int>(m_params.size()); }
    // Distinct parameter names in order of first use.
    QStringList paramNames() const;
    bool hasParam(const QString& name) const;

    void setNull(const QString& name);
    void setInt(const QString& name, qint64 value);
    void setDouble(const QString& name, double value);
    void setString(const QString& name, const QString& value);
    void setDateTime(const QString& name, TDateTime value);
    void setCurrency(const QString& name, Currency value);
    void setBlob(const QString& name, const QByteArray& value);
    // Invalid or null variant gives NULL; QDate/QDateTime/QTime, numbers, text and byte arrays by their type.
    void setValue(const QString& name, const QVariant& value);

    void setNull(int index);
    void setInt(int index, qint64 value);
    void setDouble(int index, double value);
    void setString(int index, const QString& value);
    void setDateTime(int index, TDateTime value);
    void setCurrency(int index, Currency value);
    void setBlob(int index, const QByteArray& value);
    void setValue(int index, const QVariant& value);
    void clearParams();

    // --- what is bound, for messages (read only)
    enum class FieldType { Unknown, Char, Varchar, Smallint, Integer, Int64, Numeric, Float, Double, Date, Time,
                           Timestamp, Blob, Quad, Array, Boolean };
    // The marker name of a slot (empty for a '?' written as such).
    QString paramName(int index) const;
    // The slot's value as bound: null for NULL or nothing bound; otherwise qint64, double (also fixed-point),
    // QString, QDateTime or QByteArray.
    QVariant paramValue(int index) const;
    // The type the server described for the slot.
    FieldType paramType(int index) const;
    // The characters a CHAR or VARCHAR slot holds as the server described it (a longer text is refused with
    // "string right truncation"); -1 for a slot of any other type.
    int paramCharLength(int index) const;

    // --- running
    // Runs the statement; a select is opened and its first row fetched (see hasRow()).
    void execute();
    // Opens the cursor of a select; rows come with fetch().
    void open();
    bool fetch();
    void close();
    bool hasRow() const { return m_hasRow; }
    bool isSelect() const;
    qint64 rowsAffected();

    // --- result columns of the current row (a select row, or the output of EXECUTE PROCEDURE / RETURNING)
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    QString columnName(int index) const;   // the alias, or the field name
    int columnIndex(const QString& name) const;  // -1 when none; case-insensitive
    // The column's type as the server described it; the scale (0 or negative) of a fixed-point column; the
    // byte length of a text column.
    FieldType columnType(int index) const;
    int columnScale(int index) const { return col(index).scale; }
    int columnByteLength(int index) const { return static_cast<int>(col(index).length); }

    bool isNull(int index) const;
    qint64 asInt64(int index) const;
    int asInt(int index) const { return static_cast<int>(asInt64(index)); }
    double asDouble(int index) const;
    Currency asCurrency(int index) const;
    QString asString(int index) const;
    TDateTime asDateTime(int index) const;  // EmptyDate for NULL
    QByteArray asBytes(int index) const;    // raw bytes of text, binary or blob columns
    QVariant value(int index) const;        // null QVariant for NULL

    bool isNull(const QString& name) const { return isNull(column(name)); }
    qint64 asInt64(const QString& name) const { return asInt64(column(name)); }
    int asInt(const QString& name) const { return asInt(column(name)); }
    double asDouble(const QString& name) const { return asDouble(column(name)); }
    Currency asCurrency(const QString& name) const { return asCurrency(column(name)); }
    QString asString(const QString& name) const { return asString(column(name)); }
    TDateTime asDateTime(const QString& name) const { return asDateTime(column(name)); }
    QByteArray asBytes(const QString& name) const { return asBytes(column(name)); }
    QVariant value(const QString& name) const { return value(column(name)); }

private:
    friend class Transaction;
    friend class StatementCache;
    // Called by the transaction before it ends or goes away.
    void releaseCursor();
    void detachFromTransaction() { releaseCursor(); m_tr = nullptr; }
    // Closes the cursor and leaves the transaction, to wait for the next use().
    void leaveTransaction();
    Transaction& tr() const;

    struct Param {
        enum Kind { Null, Int64, Double, Text, Timestamp, Scaled, Blob } kind = Null;
        qint64 i = 0;
        double d = 0;
        QByteArray bytes;   // text as UTF-8, or blob content
        QString text;       // the text as given, for messages
    };
    struct Column {
        QString alias;
        unsigned type = 0;
        int subType = 0;
        int scale = 0;
        unsigned charSet = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
        unsigned length = 0;
    };

    Param& slot(int index);
    // Calls assign with the index of every slot of that name; an Error when there is none.
    template <typename F> void setAll(const QString& name, F&& assign);
    int column(const QString& name) const;
    const Column& col(int index) const;
    const unsigned char* data(int index) const;

    void prepare();
    void bind();
    void rebuildInputMetadata();
    void writeBlob(const QByteArray& bytes, void* quad);
    QByteArray readBlob(const void* quad) const;
    [[noreturn]] void fail(detail::Status& st);

    Transaction* m_tr;
    Database* m_db;
    QString m_sql;
    QString m_shown;  // the text for messages: passwords masked
    Markers m_markers;
    PositionalSql m_positional;
    Firebird::IStatement* m_stmt = nullptr;
    Firebird::IMessageMetadata* m_describedIn = nullptr;
    Firebird::IMessageMetadata* m_in = nullptr;
    Firebird::IMessageMetadata* m_out = nullptr;
    Firebird::IResultSet* m_cursor = nullptr;
    std::vector<Param> m_params;
    std::vector<std::pair<Param::Kind, unsigned>> m_inShape;  // kind and byte length per slot of m_in
    std::vector<std::pair<unsigned, unsigned>> m_inOffsets;   // value and null-flag offset per slot
    std::vector<unsigned> m_inTypes;
    std::unique_ptr<detail::Status> m_status;                 // reused: one per call costs an allocation
    std::vector<unsigned char> m_inBuf;
    std::vector<unsigned char> m_outBuf;
    std::vector<Column> m_columns;
    QHash<QString, int> m_columnByName;
    unsigned m_type = 0;
    bool m_hasRow = false;
};

}  // namespace fb

namespace fb {
// Next value of a generator ("GEN_TAB_Amet"); the name is checked, not spliced blindly.
qint64 generatorValue(Transaction& tr, const QString& generator, int step = 1);
}  // namespace fb
