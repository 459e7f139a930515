// wex-srcread: reads one .xls workbook (freexl) or Access database (libmdb) and streams its table list or one
// table to standard output. It runs apart from the program because these libraries can crash or loop on a
// damaged file; the program limits it, ends it when it stalls, and reads its frames.
//
//   wex-srcread xls|access FILE list
//   wex-srcread xls|access FILE table NAME hdr=yes|no

#include "exchange/sources/MomentText.h"
#include "exchange/sources/SrcReadProtocol.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <freexl.h>
#include <glib.h>  // before mdbtools.h, which includes it inside extern "C"
#include <mdbtools.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace sources;
using srcread::Frame;

namespace {

// Writes the whole block straight to standard output. One write may take only part of it, so the
// loop moves p on by what was taken until nothing is left. A zero or failed write ends the process
// at once with code 3.
void send(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, size_t(left));
        if (n <= 0)
            _exit(3);  // the program has gone
        p += n;
        left -= n;
    }
}

// Ends the run with an Error frame, then Done, and exit code 0: the failure travels in the stream,
// not in the exit code. _exit runs no destructors, so an open workbook or database is left to the
// end of the process. As it never returns, callers use their results after it without a further
// test.
[[noreturn]] void fail(const QString& reason)
{
    send(srcread::frame(Frame::Error, reason));
    send(srcread::frame(Frame::Done));
    _exit(0);
}

// The table named without regard to case; -1 when there is none.
int indexOf(const QStringList& names, const QString& name)
{
    // When names differ only in case, the first one wins.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Sent after the rows, because the column kinds are settled only once the last value has been
// seen. The kinds travel as plain integers, so renumbering ColumnKind changes what the frame
// means.
void emitColumns(const QStringList& names, const QList<ColumnKind>& kinds)
{
    QList<int> ints;
    for (ColumnKind k : kinds)
        ints << int(k);
    send(srcread::frame(Frame::Columns, uniqueColumnNames(names), ints));
}

// --- .xls through freexl

struct Xls {
    const void* handle = nullptr;
    ~Xls() { freexl_close(handle); }
};

// Each name's place in the list is also its worksheet index, which readXls passes back to freexl.
// So a sheet whose name cannot be read ends the run instead of being skipped, which would shift
// those after it. The added "$" is part of the name that the caller has to give.
QStringList xlsSheets(const Xls& xls)
{
    unsigned int count = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        fail(QStringLiteral("töövihiku lehti ei saa lugeda."));
    QStringList names;
    // The second limit keeps i within the unsigned short that freexl takes.
    for (unsigned int i = 0; i < count && i < 65535; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(xls.handle, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
            fail(QStringLiteral("töövihiku lehti ei saa lugeda."));
        names << QString::fromUtf8(name) + u'$';
    }
    return names;
}

// A value its cell's type cannot read stays its text (kind Text), which the importer refuses by name.
QVariant unread(const QString& text, ColumnKind& kind)
{
    // Overrides the kind the caller has already set: a date cell with unreadable text arrives here
    // as Date and leaves as Text. Empty text becomes null, which readXls leaves out of the
    // column's kind.
    kind = ColumnKind::Text;
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The cell's value. The library's date texts are read as wall-clock fields (isoDate and its kin): no local time,
// whose every conversion read the zone's rules again while TZ is unset (a quarter of the helper's time), and no
// clock change that skips an hour.
QVariant xlsCell(const FreeXL_CellValue& v, ColumnKind& kind)
{
    switch (v.type) {
    case FREEXL_CELL_INT: kind = ColumnKind::Integer; return qint64(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        // Infinities and NaN are passed on as text, so a Decimal value is always finite.
        if (!std::isfinite(v.value.double_value))
            return unread(QString::number(v.value.double_value), kind);
        kind = ColumnKind::Decimal;
        return v.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        kind = ColumnKind::Text;
        const QString text = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
        // Empty text counts as null, so a row holding nothing else is not sent.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FREEXL_CELL_DATE: {
        const QString text = QString::fromLatin1(v.value.text_value ? v.value.text_value : "");
        kind = ColumnKind::Date;
        const QDate d = isoDate().date(text);
        return d.isValid() ? QVariant(d) : unread(text, kind);
    }
    case FREEXL_CELL_DATETIME: {
        const QString text = QString::fromLatin1(v.value.text_value ? v.value.text_value : "");
        kind = ColumnKind::DateTime;
        const QDateTime d = isoDateTime().dateTime(text);
        return d.isValid() ? QVariant(d) : unread(text, kind);
    }
    case FREEXL_CELL_TIME: {
        const QString text = QString::fromLatin1(v.value.text_value ? v.value.text_value : "");
        kind = ColumnKind::Time;
        const QTime t = isoTime().time(text);
        return t.isValid() ? QVariant(t) : unread(text, kind);
    }
    // Empty cells and other types give null and leave the kind as the caller set it.
    default: return {};
    }
}

// A table goes out as one Tables frame, the Row frames, Columns and Done. args holds what follows
// the file: the action, the sheet name and the hdr option. value() gives an empty string for one
// that is absent.
int readXls(const QString& file, const QStringList& args)
{
    Xls xls;
    if (freexl_open(file.toLocal8Bit().constData(), &xls.handle) != FREEXL_OK)
        fail(QStringLiteral("see ei ole Exceli töövihik või see on vigane."));
    const QStringList sheets = xlsSheets(xls);
    // Only "list" is tested for; any other action is read as a table.
    if (args.value(0) == QLatin1String("list")) {
        send(srcread::frame(Frame::Tables, sheets));
        send(srcread::frame(Frame::Done));
        return 0;
    }
    const int index = indexOf(sheets, args.value(1));
    if (index < 0)
        fail(QStringLiteral("lehte \"%1\" ei ole.").arg(args.value(1)));
    // Gives the workbook's own spelling of the name, which may differ in case from the one asked
    // for.
    send(srcread::frame(Frame::Tables, QStringList{sheets[index]}));
    // A header is assumed unless the option is exactly "hdr=no", so also when it is left out.
    const bool header = args.value(2) != QLatin1String("hdr=no");
    if (freexl_select_active_worksheet(xls.handle, static_cast<unsigned short>(index)) != FREEXL_OK)
        fail(QStringLiteral("lehte \"%1\" ei saa lugeda.").arg(args.value(1)));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK)
        fail(QStringLiteral("lehte \"%1\" ei saa lugeda.").arg(args.value(1)));

    QStringList names;
    // One merger for each column gathers the kinds of its non-null cells.
    QList<KindMerger> kinds(columns);
    for (unsigned int r = 0; r < rows; ++r) {
        QVariantList row;
        bool any = false;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            ColumnKind kind = ColumnKind::Text;
            QVariant value;
            if (freexl_get_cell_value(xls.handle, r, c, &v) == FREEXL_OK)
                value = xlsCell(v, kind);
            // Rows without any value are dropped but still counted: with a header in row 1 and an
            // empty row 2, the first Row frame carries number 3.
            if (!value.isNull())
                any = true;
            // Header cells become names and skip the merger below, so a text heading over numbers
            // does not affect the column's kind.
            if (header && names.size() < columns && r == 0) {
                names << fitToKind(value, ColumnKind::Text).toString();
                continue;
            }
            if (!value.isNull())
                kinds[c].add(kind);
            row << value;
        }
        if (r == 0 && header)
            continue;
        // With the sheet's row number: the line a user finds in the workbook.
        if (any)
            send(srcread::frame(Frame::Row, qint32(r + 1), row));
    }
    QList<ColumnKind> final;
    for (int c = 0; c < columns; ++c) {
        final << kinds[c].kind();
        // Without a header each column gets an empty name, which keeps names and kinds the same
        // length.
        if (!header)
            names << QString();
    }
    emitColumns(names, final);
    send(srcread::frame(Frame::Done));
    return 0;
}

// --- Access through libmdb

struct Mdb {
    // Stays null until mdb_open succeeds, hence the test before closing.
    MdbHandle* handle = nullptr;
    ~Mdb()
    {
        if (handle)
            mdb_close(handle);
    }
};

// Names and entries are filled side by side, since readAccess uses an index found in the names to
// pick the entry. The entries point into the handle's catalog, so they are usable only while the
// database is open.
QStringList mdbTables(MdbHandle* mdb, QList<MdbCatalogEntry*>* entries)
{
    if (!mdb_read_catalog(mdb, MDB_TABLE))
        fail(QStringLiteral("andmebaasi tabeleid ei saa lugeda."));
    QStringList names;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        names << QString::fromUtf8(entry->object_name);
        if (entries)
            *entries << entry;
    }
    return names;
}

// Binary and OLE columns also fall under Text here; readAccess tells them apart by the raw type.
ColumnKind mdbKind(int type)
{
    switch (type) {
    case MDB_BOOL: return ColumnKind::Boolean;
    case MDB_BYTE: case MDB_INT: case MDB_LONGINT: return ColumnKind::Integer;
    case MDB_MONEY: case MDB_FLOAT: case MDB_DOUBLE: case MDB_NUMERIC: return ColumnKind::Decimal;
    case MDB_DATETIME: return ColumnKind::DateTime;
    default: return ColumnKind::Text;
    }
}

int readAccess(const QString& file, const QStringList& args)
{
    Mdb mdb;
    mdb.handle = mdb_open(file.toLocal8Bit().constData(), MDB_NOFLAGS);
    if (!mdb.handle)
        fail(QStringLiteral("see ei ole Accessi andmebaas või see on vigane."));
    // Both formats must be set before rows are fetched, as the values arrive as text: dates in the
    // form isoDateTime reads below, such as "2024-03-05 14:30:00", and Booleans as digits, where
    // "1" is true.
    mdb_set_date_fmt(mdb.handle, "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(mdb.handle);
    QList<MdbCatalogEntry*> entries;
    const QStringList tables = mdbTables(mdb.handle, &entries);
    if (args.value(0) == QLatin1String("list")) {
        send(srcread::frame(Frame::Tables, tables));
        send(srcread::frame(Frame::Done));
        return 0;
    }
    const int index = indexOf(tables, args.value(1));
    if (index < 0)
        fail(QStringLiteral("tabelit \"%1\" ei ole.").arg(args.value(1)));
    send(srcread::frame(Frame::Tables, QStringList{tables[index]}));
    MdbTableDef* table = mdb_read_table(entries[index]);
    if (!table)
        fail(QStringLiteral("tabelit \"%1\" ei saa lugeda.").arg(args.value(1)));
    // The columns must be read before their count is taken and buffers are bound to them.
    mdb_read_columns(table);
    mdb_rewind_table(table);
    const int count = int(table->num_cols);
    QStringList names;
    QList<ColumnKind> kinds;
    QList<int> types;
    // libmdb keeps the addresses of these buffers and lengths and writes to them on each fetch.
    // Both lists therefore get their full size first and must not be resized or reassigned while
    // rows are read.
    QList<QByteArray> buffers(count);
    QList<int> lengths(count, 0);
    // Date-time columns read as dates when every value is at midnight, as times when every value is on day zero.
    QList<bool> allMidnight(count, true);
    QList<bool> allDayZero(count, true);
    for (int c = 0; c < count; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
        names << QString::fromUtf8(col->name);
        kinds << mdbKind(col->col_type);
        types << col->col_type;
        buffers[c] = QByteArray(MDB_BIND_SIZE + 1, '\0');
        // libmdb counts columns from 1, hence c + 1.
        mdb_bind_column(table, c + 1, buffers[c].data(), &lengths[c]);
    }
    qint32 number = 0;
    while (mdb_fetch_row(table)) {
        QVariantList row;
        for (int c = 0; c < count; ++c) {
            // Keeps the length within the buffer: -1 would become 0, and anything too long is cut
            // to MDB_BIND_SIZE.
            const int len = std::clamp(lengths[c], 0, int(MDB_BIND_SIZE));
            const QString text = QString::fromUtf8(buffers[c].constData(), len);
            QVariant v;
            switch (kinds[c]) {
            case ColumnKind::Boolean:
                // Never null: anything other than "1" reads as false.
                v = text.trimmed() == QLatin1String("1");
                break;
            // A value its type cannot read stays its text.
            case ColumnKind::Integer: {
                bool ok = false;
                // Blank text fails to parse and leaves v null. Unlike in readXls, a value kept as
                // text does not change the column's kind.
                const qint64 n = text.trimmed().toLongLong(&ok);
                if (ok)
                    v = n;
                else if (!text.trimmed().isEmpty())
                    v = text.trimmed();
                break;
            }
            case ColumnKind::Decimal: {
                bool ok = false;
                const double n = text.trimmed().toDouble(&ok);
                if (ok && std::isfinite(n))
                    v = n;
                else if (!text.trimmed().isEmpty())
                    v = text.trimmed();
                break;
            }
            case ColumnKind::DateTime: {
                const QDateTime dt = isoDateTime().dateTime(text.trimmed());
                if (dt.isValid()) {
                    v = dt;
                    allMidnight[c] = allMidnight[c] && dt.time() == QTime(0, 0);
                    // Day zero is 30 December 1899, the date Access stores with a bare time. Nulls
                    // and unreadable texts touch neither flag.
                    allDayZero[c] = allDayZero[c] && dt.date() == QDate(1899, 12, 30);
                } else if (!text.trimmed().isEmpty()) {
                    v = text.trimmed();
                }
                break;
            }
            default:
                // Pictures and other binary data are no text: they read as NULL.
                if (len > 0 && types[c] != MDB_OLE && types[c] != MDB_BINARY)
                    v = text;
                break;
            }
            row << v;
        }
        // Rows are numbered from 1 in the order fetched, and rows of nothing but nulls are sent
        // too.
        send(srcread::frame(Frame::Row, ++number, row));
    }
    // If every value is like 1899-12-30 14:30:00 the column becomes Time; if every value is like
    // 2024-03-05 00:00:00, Date; a mixture stays DateTime. With no readable value both flags are
    // still true, which gives Date. The rows have already gone out with full date-times, so only
    // the kind is narrowed here.
    for (int c = 0; c < count; ++c)
        if (kinds[c] == ColumnKind::DateTime)
            kinds[c] = allDayZero[c] && !allMidnight[c] ? ColumnKind::Time
                : allMidnight[c]                         ? ColumnKind::Date
                                                         : ColumnKind::DateTime;
    // Freed by hand while the database is still open; the Mdb destructor closes the handle on
    // return.
    mdb_free_tabledef(table);
    emitColumns(names, kinds);
    send(srcread::frame(Frame::Done));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Format, file and action are the least that is needed. Wrong usage gives code 2 and a line on
    // standard error, with no frames.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: wex-srcread xls|access FILE list | table NAME hdr=yes|no\n");
        return 2;
    }
    // Taking these two off leaves the action at index 0, where both readers expect it.
    const QString format = args.takeFirst();
    const QString file = args.takeFirst();
    if (format == QLatin1String("xls"))
        return readXls(file, args);
    if (format == QLatin1String("access"))
        return readAccess(file, args);
    std::fprintf(stderr, "wex-srcread: unknown format\n");
    return 2;
}
