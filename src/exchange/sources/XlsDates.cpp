#include "exchange/sources/XlsDates.h"

#include <algorithm>
#include <set>
#include <vector>

namespace sources {

namespace {

constexpr quint32 EndOfChain = 0xFFFFFFFE;

// Anything that does not read as the format says ends the read: the file goes to the helper as it is.
struct Unread {};

// Not inlined: GCC's bounds warning takes an empty QByteArray's one-byte buffer for the array read past.
Q_NEVER_INLINE quint16 u16(const QByteArray& b, qint64 at)
{
    if (at < 0 || at + 2 > b.size())
        throw Unread();
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint16(p[0] | p[1] << 8);
}

Q_NEVER_INLINE quint8 u8(const QByteArray& b, qint64 at)
{
    if (at < 0 || at >= b.size())
        throw Unread();
    return quint8(b[at]);
}

quint32 u32(const QByteArray& b, qint64 at)
{
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

// A stream of a compound file: its bytes, and where each of its sectors lies in the file.
struct Stream {
    QByteArray bytes;
    qint64 unit = 512;
    std::vector<qint64> sectors;

    // The file offset of the stream's byte.
    qint64 offsetOf(qint64 at) const
    {
        if (at < 0 || at / unit >= qint64(sectors.size()))
            throw Unread();
        return sectors[size_t(at / unit)] + at % unit;
    }
};

// An OLE2 compound file: its directory and streams.
class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& file) : m_file(file)
    {
        static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (file.size() < 512 || !file.startsWith(QByteArray::fromRawData(signature, 8)))
            throw Unread();
        const quint16 shift = u16(file, 0x1E);
        const quint16 miniShift = u16(file, 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            throw Unread();
        m_sectorSize = qint64(1) << shift;
        m_sectors = (file.size() - 512 + m_sectorSize - 1) / m_sectorSize;
        m_miniCutoff = u32(file, 0x38);
        // The FAT's sectors: 109 in the header, the rest in a chain of DIFAT sectors.
        std::vector<quint32> fatSectors;
        const quint32 fatCount = u32(file, 0x2C);
        if (fatCount > m_sectors)
            throw Unread();
        for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(u32(file, 0x4C + 4 * i));
        quint32 difat = u32(file, 0x44);
        std::set<quint32> seen;
        while (fatSectors.size() < fatCount) {
            if (!seen.insert(difat).second)
                throw Unread();
            const qint64 at = offsetOf(difat);
            const int perSector = int(m_sectorSize / 4) - 1;
            for (int i = 0; i < perSector && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(u32(file, at + 4 * i));
            difat = u32(file, at + 4 * perSector);
        }
        for (const quint32 s : fatSectors) {
            const qint64 at = offsetOf(s);
            for (qint64 i = 0; i < m_sectorSize / 4; ++i)
                m_fat.push_back(u32(file, at + 4 * i));
        }
        // The directory, and the mini stream with its FAT for the small streams.
        const std::vector<quint32> directory = chain(u32(file, 0x30), m_fat);
        for (const quint32 s : directory)
            m_directory += m_file.mid(offsetOf(s), m_sectorSize);
        if (m_directory.size() < 128)
            throw Unread();
        for (const quint32 s : chain(u32(file, 0x3C), m_fat)) {
            const qint64 at = offsetOf(s);
            for (qint64 i = 0; i < m_sectorSize / 4; ++i)
                m_miniFat.push_back(u32(file, at + 4 * i));
        }
        m_miniStream = chain(u32(m_directory, 0x74), m_fat);
    }

    // The stream of the directory entry named so (the first); false when there is none.
    bool stream(const QString& name, Stream& out) const
    {
        for (qint64 e = 0; e + 128 <= m_directory.size(); e += 128) {
            const quint16 nameBytes = u16(m_directory, e + 0x40);
            if (u8(m_directory, e + 0x42) != 2 || nameBytes < 2 || nameBytes > 64)
                continue;
            const QString entry = QString::fromUtf16(reinterpret_cast<const char16_t*>(m_directory.constData() + e),
                                                     nameBytes / 2 - 1);
            if (entry.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const quint32 start = u32(m_directory, e + 0x74);
            const qint64 size = u32(m_directory, e + 0x78);
            if (size > m_file.size())
                throw Unread();
            // A small stream lies in the mini stream, 64-byte sectors in the root's sectors (whose size 64
            // divides, so that a mini sector never straddles two of them).
            const bool mini = size < m_miniCutoff;
            out.unit = mini ? 64 : m_sectorSize;
            for (const quint32 s : chain(start, mini ? m_miniFat : m_fat)) {
                if (qint64(out.bytes.size()) >= size)
                    break;
                const qint64 at = mini ? miniOffset(qint64(s) * 64) : offsetOf(s);
                const qint64 n = std::min(out.unit, size - qint64(out.bytes.size()));
                if (at + n > m_file.size())
                    throw Unread();
                out.sectors.push_back(at);
                out.bytes.append(m_file.constData() + at, n);
            }
            if (qint64(out.bytes.size()) < size)
                throw Unread();
            return true;
        }
        return false;
    }

private:
    qint64 offsetOf(quint32 sector) const
    {
        if (qint64(sector) >= m_sectors)
            throw Unread();
        return (qint64(sector) + 1) * m_sectorSize;
    }

    qint64 miniOffset(qint64 at) const
    {
        const qint64 sector = at / m_sectorSize;
        if (sector >= qint64(m_miniStream.size()))
            throw Unread();
        return offsetOf(m_miniStream[size_t(sector)]) + at % m_sectorSize;
    }

    // The sectors of a chain; a loop or a chain longer than the file is a broken file.
    std::vector<quint32> chain(quint32 start, const std::vector<quint32>& fat) const
    {
        std::vector<quint32> out;
        for (quint32 s = start; s != EndOfChain;) {
            if (s >= fat.size() || qint64(out.size()) > m_sectors * (m_sectorSize / 64))
                throw Unread();
            out.push_back(s);
            s = fat[s];
        }
        return out;
    }

    const QByteArray& m_file;
    qint64 m_sectorSize = 512;
    qint64 m_sectors = 0;
    qint64 m_miniCutoff = 4096;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    std::vector<quint32> m_miniStream;
    QByteArray m_directory;
};

// A BIFF8 string of cch characters at the position: its flags byte, then 8-bit or UTF-16 characters.
QString biffString(const QByteArray& b, qint64 at, int cch)
{
    const bool wide = u8(b, at) & 0x01;
    if (at + 1 + qint64(cch) * (wide ? 2 : 1) > b.size())
        throw Unread();
    if (wide)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + at + 1), cch);
    return QString::fromLatin1(b.constData() + at + 1, cch);
}

struct Record {
    quint16 type = 0;
    qint64 data = 0;  // its data's position in the stream
    quint16 size = 0;
};

// The records from the position on, up to and with the first EOF.
std::vector<Record> records(const QByteArray& stream, qint64 from)
{
    std::vector<Record> out;
    for (qint64 at = from;;) {
        const Record r{u16(stream, at), at + 4, u16(stream, at + 2)};
        if (r.data + r.size > stream.size())
            throw Unread();
        out.push_back(r);
        if (r.type == 0x000A)
            return out;
        at = r.data + r.size;
    }
}

}  // namespace

std::optional<XlsDates> readXlsDates(const QByteArray& file)
{
    try {
        const CompoundFile compound(file);
        Stream stream;
        if (!compound.stream(QStringLiteral("Workbook"), stream))
            return std::nullopt;
        const QByteArray& book = stream.bytes;
        const std::vector<Record> globals = records(book, 0);
        // BIFF8 only: the earlier versions keep their formats otherwise.
        if (globals.front().type != 0x0809 || u16(book, globals.front().data) != 0x0600)
            return std::nullopt;
        XlsDates out;
        QHash<int, CellMoment> formats;
        std::vector<CellMoment> xfs;
        std::vector<qint64> masks;  // the stream positions of the date cell formats' format number
        std::vector<quint32> sheetStarts;
        for (const Record& r : globals) {
            switch (r.type) {
            case 0x0022:  // DATEMODE
                out.date1904 = u16(book, r.data) == 1;
                break;
            case 0x041E: {  // FORMAT: its number and its code
                const int cch = u16(book, r.data + 2);
                const bool wide = u8(book, r.data + 4) & 0x01;
                // A code that runs on into a CONTINUE record is left to the helper.
                if (4 + 1 + qint64(cch) * (wide ? 2 : 1) > r.size)
                    break;
                formats.insert(u16(book, r.data), momentOfFormat(biffString(book, r.data + 4, cch)));
                break;
            }
            case 0x00E0: {  // XF: the cell format's number format
                const int format = u16(book, r.data + 2);
                const CellMoment m = formats.contains(format) ? formats.value(format) : momentOfBuiltInFormat(format);
                xfs.push_back(m);
                if (m != CellMoment::None)
                    masks.push_back(r.data + 2);
                break;
            }
            case 0x0085:  // BOUNDSHEET: where the sheet's records begin, and its name
                sheetStarts.push_back(u32(book, r.data));
                out.sheets << biffString(book, r.data + 7, u8(book, r.data + 6)) + u'$';
                break;
            default: break;
            }
        }
        if (masks.empty())
            return std::nullopt;
        bool any = false;
        for (const quint32 start : sheetStarts) {
            QHash<quint32, CellMoment> cells;
            const auto add = [&](int row, int column, int xf) {
                if (xf < 0 || xf >= int(xfs.size()))
                    throw Unread();
                if (xfs[size_t(xf)] != CellMoment::None)
                    cells.insert(XlsDates::key(row, column), xfs[size_t(xf)]);
            };
            for (const Record& r : records(book, start)) {
                switch (r.type) {
                case 0x0203:  // NUMBER
                case 0x027E:  // RK
                case 0x0006:  // FORMULA: its result may be a number
                    add(u16(book, r.data), u16(book, r.data + 2), u16(book, r.data + 4));
                    break;
                case 0x00BD: {  // MULRK: a row of RK cells
                    const int row = u16(book, r.data);
                    const int first = u16(book, r.data + 2);
                    for (qint64 i = 0; 4 + i * 6 + 6 <= qint64(r.size) - 2; ++i)
                        add(row, first + int(i), u16(book, r.data + 4 + i * 6));
                    break;
                }
                default: break;
                }
            }
            any = any || !cells.isEmpty();
            out.cells << cells;
        }
        if (!any)
            return std::nullopt;
        out.masked = file;
        for (const qint64 at : masks)
            for (qint64 i = 0; i < 2; ++i)
                out.masked[stream.offsetOf(at + i)] = 0;
        return out;
    } catch (const Unread&) {
        return std::nullopt;
    }
}

}  // namespace sources
