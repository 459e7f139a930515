#pragma once
// A table read from an import source: its columns with their kinds and its rows. Values are null (NULL),
// QString, qint64, double, bool, QDate, QTime or QDateTime, as the column's kind says.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace sources {

enum class ColumnKind { Text, Integer, Decimal, Date, Time, DateTime, Boolean };

struct SourceColumn {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    bool operator==(const SourceColumn&) const = default;
};

struct SourceTable {
    QString name;
    QList<SourceColumn> columns;
    QList<QVariantList> rows;
    // What the reader found doubtful but read as told (a declared character set the bytes belie), for the user
    // before anything is stored.
    QStringList warnings;

    int recordCount() const { return int(rows.size()); }
    QStringList columnNames() const;
    // The column's index, matched without regard to case; -1 when there is none.
    int columnIndex(const QString& name) const;
};

// The kind of a column whose cells carry kinds of their own (spreadsheets): one kind for all, integers
// with decimals as decimals, dates with date-times as date-times, any other mix as text.
class KindMerger {
public:
    void add(ColumnKind kind);
    ColumnKind kind() const { return m_seen ? m_kind : ColumnKind::Text; }

private:
    bool m_seen = false;
    ColumnKind m_kind = ColumnKind::Text;
};

// The value made to fit its column's kind (a number or date of a text column becomes its text; a date of a
// date-time column its midnight).
QVariant fitToKind(const QVariant& value, ColumnKind kind);

// Names for columns that have none or share one: "F<n>" for an empty name (1-based position), later
// duplicates get "_<n>" appended, as the spreadsheet driver names them.
QStringList uniqueColumnNames(const QStringList& names);

}  // namespace sources
