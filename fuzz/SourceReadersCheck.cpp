/*
 * Runs the text, dBase and xlsx readers on arbitrary bytes and aborts the process when a result
 * breaks their rules. Each entry point wraps its reading in expectTableOrFileError, which accepts
 * an EAppError only with one of two messages about File. A table that comes back goes through
 * checkTable, which tests row widths, value kinds and column names.
 */
#include "SourceReadersCheck.h"

#include "exchange/sources/DbfTable.h"
#include "exchange/sources/TextTable.h"
#include "exchange/sources/XlsxWorkbook.h"
#include "opf/AppError.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <cstdlib>
#include <functional>

using namespace sources;

namespace {

const QString File = QStringLiteral("/tuli/fail.txt");

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool fitsKind(const QVariant& v, ColumnKind kind)
{
    // A value its column's type cannot read stays its text, in any column.
    if (v.isNull() || v.typeId() == QMetaType::QString)
        return true;
    switch (kind) {
    // Strings have already returned above, so a value that gets here for a text column has another
    // type and fails.
    case ColumnKind::Text: return v.typeId() == QMetaType::QString;
    case ColumnKind::Integer: return v.typeId() == QMetaType::LongLong;
    case ColumnKind::Decimal: return v.typeId() == QMetaType::Double;
    case ColumnKind::Date: return v.typeId() == QMetaType::QDate && v.toDate().isValid();
    case ColumnKind::Time: return v.typeId() == QMetaType::QTime && v.toTime().isValid();
    case ColumnKind::DateTime: return v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid();
    case ColumnKind::Boolean: return v.typeId() == QMetaType::Bool;
    }
    return false;
}

void checkTable(const SourceTable& table)
{
    // lines may stay empty, but once filled it runs parallel to rows.
    require(table.lines.isEmpty() || table.lines.size() == table.rows.size());
    for (const QVariantList& row : table.rows) {
        require(row.size() == table.columns.size());
        for (int i = 0; i < row.size(); ++i)
            require(fitsKind(row[i], table.columns[i].kind));
    }
    QStringList upper;
    for (const SourceColumn& c : table.columns) {
        require(!c.name.isEmpty());
        // Names must differ even without regard to case: columns "Nimi" and "NIMI" together fail.
        require(!upper.contains(c.name.toUpper()));
        upper << c.name.toUpper();
    }
}

void expectTableOrFileError(const std::function<void()>& read)
{
    // An exception of another type is not caught here and reaches the caller.
    try {
        read();
    } catch (const EAppError& e) {
        const QString m = e.message();
        require(m.startsWith(QStringLiteral("Faili \"%1\" ei saa lugeda: ").arg(File))
                || m == QStringLiteral("Fail \"%1\" on importimiseks liiga suur.").arg(File));
    }
}

}  // namespace

void checkTextSource(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first "---" line divides the input: "A=1\n---\nxy" gives the schema "A=1" and the file
    // "xy", with cut + 5 stepping over the marker and its two line breaks. Without a marker the
    // schema is empty and all bytes are the file.
    const qsizetype cut = bytes.indexOf("\n---\n");
    const QByteArray schema = cut < 0 ? QByteArray() : bytes.left(cut);
    const QByteArray file = cut < 0 ? bytes : bytes.mid(cut + 5);
    QStringList lines;
    for (const QByteArray& line : schema.split('\n'))
        if (!line.trimmed().isEmpty())
            lines << QString::fromUtf8(line).trimmed();
    expectTableOrFileError([&] { checkTable(parseTextTable(file, lines, File)); });
}

void checkDbfSource(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    expectTableOrFileError([&] { checkTable(parseDbf(bytes, bytes, File)); });
}

void checkXlsxSource(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    expectTableOrFileError([&] {
        XlsxWorkbook book(bytes, File);
        for (const QString& sheet : book.sheetNames()) {
            // Both settings of the flag are read from the same open book, so the second call also
            // tests that the first left it usable.
            checkTable(book.readSheet(sheet, true));
            checkTable(book.readSheet(sheet, false));
        }
    });
}
