#pragma once
// The limits every file reader keeps while it builds a table, so that a small hostile file (a cell far to the
// right over many rows, memos that all point at one large block, millions of empty shared strings) cannot take
// the machine's memory: the table's cells (rows times columns) and the bytes of its values, each use of a shared
// value counted again. Over either: EReadStopped "Fail \"{file}\" on importimiseks liiga suur."

#include <QString>
#include <QVariant>

namespace sources {

class TableBudget {
public:
    // Each cell takes some 40 bytes in memory.
    static constexpr qint64 MaxCells = 20'000'000;
    static constexpr qint64 MaxValueBytes = 512LL * 1024 * 1024;

    explicit TableBudget(const QString& file) : m_file(file) {}

    // Before rows × columns cells are made.
    void cells(qint64 rows, qint64 columns) const;
    // Before a value of so many bytes is made.
    void bytes(qint64 count);
    // A value made: its text's bytes (other kinds are counted by cells()).
    void value(const QVariant& v);
    // One value more of a reader that keeps its values apart (a workbook's shared strings and its cells, one
    // budget for both): at most MaxCells.
    void count();

private:
    [[noreturn]] void tooLarge() const;

    QString m_file;
    qint64 m_bytes = 0;
    qint64 m_values = 0;
};

}  // namespace sources
