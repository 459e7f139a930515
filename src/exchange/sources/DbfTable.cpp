/*
 * Decodes a dBase table held in memory. parseDbf checks the header, builds the field list with
 * offsets, and then walks the records, turning each field's bytes into a value with fieldValue.
 * Memo fields hold a block number that MemoFile resolves in the second file. The row loop reads by
 * plain pointer arithmetic and relies on the header checks made before it.
 */
#include "exchange/sources/DbfTable.h"

#include "exchange/sources/CodePages.h"
#include "exchange/sources/MomentText.h"
#include "exchange/sources/SourceErrors.h"
#include "exchange/sources/TableBudget.h"

#include <QDate>
#include <QtEndian>

#include <cmath>

namespace sources {

namespace {

// The code page of the header's language-driver byte; 1252 when it names none we know.
int codePageOf(quint8 driver)
{
    switch (driver) {
    case 0x01: return 437;
    case 0x02: return 850;
    case 0x64: return 852;
    case 0x65: return 866;
    case 0x66: return 865;
    case 0x6A: return 737;
    case 0x6B: return 857;
    case 0x79: return 949;
    case 0x7A: return 936;
    case 0x7B: return 932;
    case 0x7C: return 874;
    case 0x7D: return 1255;
    case 0x7E: return 1256;
    case 0xC8: return 1250;
    case 0xC9: return 1251;
    case 0xCA: return 1254;
    case 0xCB: return 1253;
    case 0xCC: return 1257;
    default: return 1252;
    }
}

struct Field {
    QString name;
    char type = 'C';
    int offset = 0;  // within the record, after the deletion flag
    int length = 0;
    int decimals = 0;
};

// Finds memo texts by block number. The views it returns point into its own bytes, so they must
// not outlive it.
class MemoFile {
public:
    explicit MemoFile(const QByteArray& bytes) : m_bytes(bytes)
    {
        // The block size is read from bytes 20 and 21. A value below 64, such as a zero, leaves
        // 512 in force, so the division in at() never meets a zero.
        if (m_bytes.size() >= 22) {
            const quint16 size = qFromLittleEndian<quint16>(m_bytes.constData() + 20);
            m_blockSize = size >= 64 ? size : 512;
        }
    }

    // The memo at the block, as a view into the memo file; dBase IV blocks begin with FF FF 08 00 and the
    // length, dBase III ones end at the first 0x1A.
    QByteArrayView at(qint64 block) const
    {
        // Dividing first keeps a huge block number from overflowing the multiplication below. With
        // 10240 bytes and blocks of 512, block 20 passes here but starts at 10240, the end of the
        // file, and is refused by the next check.
        if (block <= 0 || m_bytes.isEmpty() || block > m_bytes.size() / m_blockSize)
            return {};
        const qint64 start = block * m_blockSize;
        if (start >= m_bytes.size())
            return {};
        const char* p = m_bytes.constData() + start;
        const qint64 left = m_bytes.size() - start;
        if (left >= 8 && quint8(p[0]) == 0xFF && quint8(p[1]) == 0xFF && p[2] == 0x08 && p[3] == 0x00) {
            // The stored length counts the eight bytes of the block's head: 20 means 12 bytes of
            // text. The text is cut to what the file still holds.
            const quint32 length = qFromLittleEndian<quint32>(p + 4);
            if (length < 8)
                return {};
            return QByteArrayView(p + 8, qsizetype(std::min<qint64>(qint64(length) - 8, left - 8)));
        }
        // Without an end mark the memo runs to the end of the file.
        const qsizetype end = m_bytes.indexOf('\x1A', start);
        return QByteArrayView(p, (end < 0 ? m_bytes.size() : end) - start);
    }

private:
    QByteArray m_bytes;
    qint64 m_blockSize = 512;
};

// The caller must ensure that f.length bytes can be read at p. An empty QVariant stands for a
// field without a value.
QVariant fieldValue(const Field& f, const char* p, int codePage, const MemoFile& memo, TableBudget& budget)
{
    const QByteArray raw(p, f.length);
    switch (f.type) {
    case 'C': {
        // Spaces and zero bytes at the end are padding; leading spaces belong to the text and are
        // kept.
        QByteArray t = raw;
        while (!t.isEmpty() && (t.endsWith(' ') || t.endsWith('\0')))
            t.chop(1);
        return decodeCodePage(t, codePage).value_or(QString());
    }
    // A number or date the field cannot hold is its text (a field of stars is dBase's own overflow: none).
    case 'N':
    case 'F': {
        const QByteArray t = raw.trimmed();
        if (t.isEmpty() || t.startsWith('*'))
            return {};
        bool ok = false;
        // Eighteen characters always fit a qint64; longer whole numbers are read as double. kindOf
        // makes the same choice for the column and must change together with this.
        if (f.type == 'N' && f.decimals == 0 && f.length <= 18) {
            const qint64 v = t.toLongLong(&ok);
            return ok ? QVariant(v) : QVariant(QString::fromLatin1(t));
        }
        const double v = t.toDouble(&ok);
        return ok && std::isfinite(v) ? QVariant(v) : QVariant(QString::fromLatin1(t));
    }
    case 'D': {
        static const MomentFormat dbfDate(QStringLiteral("yyyyMMdd"));
        const QString t = QString::fromLatin1(raw).trimmed();
        if (t.isEmpty() || t == QLatin1String("00000000"))
            return {};
        const QDate d = dbfDate.date(t);
        return d.isValid() ? QVariant(d) : QVariant(t);
    }
    case 'L':
        switch (raw.isEmpty() ? '?' : raw[0]) {
        case 'T': case 't': case 'Y': case 'y': return true;
        case 'F': case 'f': case 'N': case 'n': return false;
        // "?" and a blank are dBase's unknown.
        case '?': case ' ': return {};
        default: return QString::fromLatin1(raw.trimmed());
        }
    case 'I':
        return qint64(qFromLittleEndian<qint32>(p));
    case 'M': {
        qint64 block = 0;
        // A four-byte field holds the block number in binary, a ten-byte one as digits. Blanks are
        // no number and give an empty text.
        if (f.length == 4) {
            block = qFromLittleEndian<quint32>(p);
        } else {
            bool ok = false;
            block = raw.trimmed().toLongLong(&ok);
            if (!ok)
                return QString();
        }
        // Counted before it is copied: many memos may point at one large block.
        const QByteArrayView text = memo.at(block);
        // The budget counts the decoded size: a memo of 1000 bytes counts as 2000, since a QChar
        // takes two.
        budget.bytes(qint64(text.size()) * qint64(sizeof(QChar)));
        // fromRawData does not copy, which is enough because the memo file's bytes outlive this
        // call.
        return decodeCodePage(QByteArray::fromRawData(text.data(), text.size()), codePage).value_or(QString());
    }
    default:
        return {};
    }
}

// Gives the column the kind that fieldValue normally produces for the type; single values that
// could not be read may still be texts.
ColumnKind kindOf(const Field& f)
{
    switch (f.type) {
    case 'N': return f.decimals == 0 && f.length <= 18 ? ColumnKind::Integer : ColumnKind::Decimal;
    case 'F': return ColumnKind::Decimal;
    case 'D': return ColumnKind::Date;
    case 'L': return ColumnKind::Boolean;
    case 'I': return ColumnKind::Integer;
    default: return ColumnKind::Text;
    }
}

}  // namespace

SourceTable parseDbf(const QByteArray& dbf, const QByteArray& memoBytes, const QString& file,
                     const std::function<bool()>& cancelled)
{
    CancelCheck cancel(cancelled);
    // The checks below depend on this not returning, as the code after each one uses the values
    // just tested.
    auto broken = [&](const QString& reason) { throwCannotRead(file, reason); };
    const qint64 size = dbf.size();
    // The smallest header is 32 fixed bytes and one end mark.
    if (size < 33)
        broken(QStringLiteral("fail on liiga lühike dBase tabeliks."));
    const auto* h = reinterpret_cast<const uchar*>(dbf.constData());
    // The version sits in the low three bits and the others are flags: 0x83, a dBase III table
    // with memos, gives 3.
    const quint8 version = h[0] & 0x07;
    if (version != 3 && version != 4 && version != 5)
        broken(QStringLiteral("see ei ole dBase tabel."));
    const qint64 records = qFromLittleEndian<quint32>(h + 4);
    const qint64 headerLength = qFromLittleEndian<quint16>(h + 8);
    const qint64 recordLength = qFromLittleEndian<quint16>(h + 10);
    const int codePage = codePageOf(h[29]);
    if (headerLength < 33 || headerLength > size)
        broken(QStringLiteral("päise pikkus ei sobi faili suurusega."));
    if (recordLength < 1)
        broken(QStringLiteral("kirje pikkus on vigane."));
    // Only whole records count: 1000 bytes with a header of 97 and records of 30 leave 903, room
    // for 30 records, so a count of 31 is refused.
    if (records > (size - headerLength) / recordLength)
        broken(QStringLiteral("päises on rohkem kirjeid, kui failis on."));

    QList<Field> fields;
    int offset = 0;
    // Field descriptions take 32 bytes each and end at 0x0D or at the end of the header.
    for (qint64 pos = 32; pos < headerLength && h[pos] != 0x0D; pos += 32) {
        if (pos + 32 > headerLength)
            broken(QStringLiteral("väljade kirjeldus on vigane."));
        Field f;
        QByteArray name(reinterpret_cast<const char*>(h + pos), 11);
        const qsizetype nul = name.indexOf('\0');
        if (nul >= 0)
            name.truncate(nul);
        f.name = QString::fromLatin1(name).trimmed();
        f.type = char(h[pos + 11]);
        f.length = h[pos + 16];
        f.decimals = h[pos + 17];
        // A character field uses the decimals byte as the high byte of its length: 44 with a 1
        // there gives 44 + 256 = 300.
        if (f.type == 'C')
            f.length += h[pos + 17] << 8;  // Clipper's long character fields
        f.offset = offset;
        // These are the lengths that fieldValue takes for granted when it reads four bytes or
        // picks the form of a memo's block number.
        if (f.length == 0 || (f.type == 'I' && f.length != 4) || (f.type == 'M' && f.length != 4 && f.length != 10))
            broken(QStringLiteral("välja \"%1\" pikkus on vigane.").arg(f.name));
        offset += f.length;
        fields << f;
    }
    if (fields.isEmpty())
        broken(QStringLiteral("tabelil ei ole välju."));
    // The added byte is the deletion flag that stands before the first field. Together with the
    // record count check this keeps every field read inside the file.
    if (offset + 1 > recordLength)
        broken(QStringLiteral("väljad ei mahu kirjesse."));

    SourceTable table;
    QStringList names;
    for (const Field& f : fields)
        names << f.name;
    names = uniqueColumnNames(names);
    for (int i = 0; i < fields.size(); ++i)
        table.columns << SourceColumn{names[i], kindOf(fields[i])};

    const MemoFile memo(memoBytes);
    TableBudget budget(file);
    // Charged before a row is built and by the header's count, so deleted records are included.
    budget.cells(records, fields.size());
    for (qint64 r = 0; r < records; ++r) {
        cancel();
        // With a header of 97 and records of 30, record index 2 starts at byte 157.
        const char* rec = dbf.constData() + headerLength + r * recordLength;
        if (*rec == '*')
            continue;
        QVariantList row;
        row.reserve(fields.size());
        for (const Field& f : fields)
            row << fieldValue(f, rec + 1 + f.offset, codePage, memo, budget);
        table.rows << row;
        // The record's number, as dBase's own tools show it (deleted records counted).
        table.lines << int(r + 1);
    }
    return table;
}

}  // namespace sources
