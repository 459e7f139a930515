#pragma once
// A table read from an import source: its columns with their kinds and its rows. Values are null (NULL),
// QString, qint64, double, bool, QDate, QTime or QDateTime (its wall-clock fields, wallClock), as the column's
// kind says; a value that its column's type cannot read (an impossible date, a text in a number column) stays
// the text the file holds, in any column, so that the importer refuses its row naming it.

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
    // Where each row is in the file, as a user finds it there: the line a text record begins on, the sheet's
    // row number, the dBase record's number, the data source's row; in step with rows. Empty when the rows
    // have no place of their own (a query that joins or computes them): they count from 1 as they come.
    QList<int> lines;
    // What the reader found doubtful but read as told (a declared character set the bytes belie), for the user
    // before anything is stored.
    QStringList warnings;

    int recordCount() const { return int(rows.size()); }
    // The row's place in the file (lines), else its number from 1.
    int lineOf(int row) const { return row >= 0 && row < lines.size() ? lines[row] : row + 1; }
    QStringList columnNames() const;
    // The column's index, matched without regard to case; -1 when there is none.
    int columnIndex(const QString& name) const;
};

// The kind of a column whose cells carry kinds of their own (spreadsheets): one kind for all, integers
// with decimals as decimals, dates with date-times as date-times, any other mix as text.
class KindMerger {
public:
    void add(ColumnKind kind);
    // The kind of the value's type (a text: Text); NULL adds nothing.
    void add(const QVariant& value);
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
