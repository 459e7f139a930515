/*
 * Turns schedule items into nested binary records and back. Writers reserve a length field, append
 * the fields and nested records, then fill the length in; readers take the fields in the same
 * order, so each Write and Read pair must change together. While a record is read, the stream's
 * limit is narrowed to its stored length and afterwards set back to that of the enclosing record.
 * Failed checks throw, so a caller gets a whole object or none.
 */
#include "views/WEXcbRecords.h"

#include "opf/TDateTime.h"
#include "opf/fb/Win1252.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr qint32 PaiseBaite = 12;  // length, type code, ID

// Callers pass the length found or asked for first, then the one expected or available.
[[noreturn]] void valePikkus(qint64 a, qint64 b)
{
    throw EWEXcbError(QStringLiteral("Vale objekti pikkus! (%1:%2)").arg(a).arg(b));
}

[[noreturn]] void valeTyyp(qint64 loetud, qint64 oodatud)
{
    throw EWEXcbError(QStringLiteral("Vale objekti tüübi tunnus! (%1:%2)").arg(loetud).arg(oodatud));
}

// How a record's end is met.
enum class Lopp {
    Kontrolli,  // the bytes read must be the stored length
    Jata,       // what is left of the stored length is skipped
    Edasi,      // reading goes on where the record's fields ended
};

// One record being read: its header is read and checked, and reading stays inside its stored length.
class Kirje {
public:
    // False for a lone 0 where an empty reference may stand.
    bool ava(TWEXcbStream& s, qint32 tyyp, bool tyhiLubatud)
    {
        // The start is taken before the length is read, because the stored length counts its own 4
        // bytes.
        m_s = &s;
        m_start = s.position();
        m_pikkus = s.readInt();
        // Only the 4 bytes of the zero are consumed and no limit is set, so sulge must not be
        // called after false. Where an empty reference is not allowed, the 0 goes on to pushLimit,
        // which rejects it as shorter than a header.
        if (m_pikkus == 0 && tyhiLubatud)
            return false;
        // From here the type code, the ID and the fields cannot be read from beyond this record.
        m_eelmine = s.pushLimit(m_start, m_pikkus);
        const qint32 loetud = s.readInt();
        if (loetud != tyyp)
            valeTyyp(loetud, tyyp);
        id = s.readInt();
        return true;
    }

    void sulge(Lopp lopp)
    {
        // Reading past the length has already been stopped by the limit, so a difference here
        // means unread bytes. For a record at 100 with length 40 whose fields end at 130,
        // Kontrolli throws with (30:40), Jata moves on to 140 and Edasi stays at 130.
        const qsizetype loetud = m_s->position() - m_start;
        if (lopp == Lopp::Kontrolli && loetud != m_pikkus)
            valePikkus(loetud, m_pikkus);
        // The enclosing record's limit must come back before its next field is read.
        m_s->popLimit(m_eelmine);
        if (lopp == Lopp::Jata)
            m_s->seek(m_start + m_pikkus);
    }

    qint32 id = 0;

private:
    TWEXcbStream* m_s = nullptr;
    qsizetype m_start = 0;
    qint32 m_pikkus = 0;
    // What pushLimit returned: the enclosing record's limit, or -1 at the outermost level.
    qsizetype m_eelmine = -1;
};

}  // namespace

// --- stream

void TWEXcbStream::writeInt(qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    m_bytes.append(b, 4);
}

void TWEXcbStream::writeByte(bool v)
{
    m_bytes.append(char(v ? 1 : 0));
}

void TWEXcbStream::writeDate(double v)
{
    // The bit pattern is copied into an integer so that the byte order can be fixed whatever the
    // machine's own is.
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    qToLittleEndian(bits, b);
    m_bytes.append(b, 8);
}

void TWEXcbStream::writeText(const QString& text)
{
    // Converted first, because the length in front counts the encoded bytes and not the characters
    // of the QString.
    const QByteArray bytes = fb::toWin1252(text);
    writeInt(qint32(bytes.size()));
    m_bytes.append(bytes);
}

qsizetype TWEXcbStream::beginRecord(qint32 tyyp, qint32 id)
{
    const qsizetype start = m_bytes.size();
    // Holds the place of the length. The start is returned as an offset, since appending may move
    // the buffer, and nested records each keep their own.
    writeInt(0);
    writeInt(tyyp);
    writeInt(id);
    return start;
}

void TWEXcbStream::endRecord(qsizetype start)
{
    // The length covers the header and all nested records. A register with the texts "Ladu" and
    // "L1" takes 12 + (4 + 4) + (4 + 2) = 26 bytes.
    qToLittleEndian(qint32(m_bytes.size() - start), m_bytes.data() + start);
    // Leaves the read position at the end, so a stream just written has nothing left to read.
    m_pos = m_bytes.size();
}

void TWEXcbStream::need(qsizetype n)
{
    // Measured against the current record's limit, not the end of the data, so a field cannot run
    // into the record that follows.
    if (n > remaining())
        valePikkus(n, remaining());
}

qint32 TWEXcbStream::readInt()
{
    need(4);
    const qint32 v = qFromLittleEndian<qint32>(m_bytes.constData() + m_pos);
    m_pos += 4;
    return v;
}

bool TWEXcbStream::readByte()
{
    need(1);
    return m_bytes.at(m_pos++) != 0;
}

double TWEXcbStream::readDate()
{
    need(8);
    const quint64 bits = qFromLittleEndian<quint64>(m_bytes.constData() + m_pos);
    m_pos += 8;
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    // Not a number, or a day the program cannot hold, is no date.
    if (!isDateInRange(v) || isEmptyDate(v))
        throw EWEXcbError(dateOutOfRangeMessage());
    return v;
}

QString TWEXcbStream::readText()
{
    const qint32 n = readInt();
    // A negative length has to be refused separately, as it would pass a test for too many bytes.
    if (n < 0 || n > remaining())
        valePikkus(n, remaining());
    const QString text = fb::fromWin1252(m_bytes.mid(m_pos, n));
    m_pos += n;
    return text;
}

qint32 TWEXcbStream::readCount()
{
    const qint32 n = readInt();
    // Even an empty reference takes 4 bytes, so 40 remaining bytes allow a count of at most 10. A
    // huge count is thus refused before any loop starts.
    if (n < 0 || n > remaining() / 4)
        valePikkus(n, remaining());
    return n;
}

qsizetype TWEXcbStream::pushLimit(qsizetype start, qint32 length)
{
    // Counted from the record's start, as the stored length is. In a record that ends at 100, an
    // inner one at 60 has 40 bytes; a stored length of 50 throws with (50:40). Limits can
    // therefore only narrow as records nest.
    const qsizetype jaanud = limit() - start;
    if (length < PaiseBaite || length > jaanud)
        valePikkus(length, jaanud);
    const qsizetype previous = m_limit;
    m_limit = start + length;
    // The caller must keep this and give it to popLimit; the stream itself remembers only one
    // limit.
    return previous;
}

// --- writers

void WriteRegister(TWEXcbStream& s, const std::optional<TCbRegister>& r)
{
    if (!r) {
        // The lone 0 stands where a length would, which is how ava tells an empty reference from a
        // record.
        s.writeEmpty();
        return;
    }
    // One layout serves several registers, so the type code comes from the data. It must be the
    // one the reader expects in that place, such as cbtOsakond for a department.
    const qsizetype start = s.beginRecord(r->tyyp, r->id);
    s.writeText(r->nimi);
    s.writeText(r->kood);
    s.endRecord(start);
}

void WriteTasuliik(TWEXcbStream& s, const std::optional<TCbTasuliik>& t)
{
    if (!t) {
        s.writeEmpty();
        return;
    }
    const qsizetype start = s.beginRecord(cbtTasuliik, t->id);
    s.writeByte(t->yletunnid);
    s.writeText(t->nimi);
    s.writeText(t->kood);
    s.endRecord(start);
}

void WriteTooLiik(TWEXcbStream& s, const std::optional<TCbTooLiik>& t)
{
    if (!t) {
        s.writeEmpty();
        return;
    }
    const qsizetype start = s.beginRecord(cbtTooLiik, t->id);
    s.writeByte(t->systeemne);
    s.writeByte(t->vahendabNormtunde);
    s.writeByte(t->vahendabTootunde);
    s.writeText(t->nimi);
    s.writeText(t->kood);
    // Written before endRecord, so the pay type lies inside this record and counts in its length.
    WriteTasuliik(s, t->tasuliik);
    s.endRecord(start);
}

void WriteTegevus(TWEXcbStream& s, const TCbTegevus& t)
{
    const qsizetype start = s.beginRecord(cbtTegevus, t.id);
    s.writeInt(t.algIntervall);
    s.writeInt(t.kestus);
    WriteTooLiik(s, t.tooliik);
    WriteTasuliik(s, t.tasuliik);
    // The three registers must keep this order: ReadTegevus expects a fixed type code in each
    // place.
    WriteRegister(s, t.allyksus);
    WriteRegister(s, t.osakond);
    WriteRegister(s, t.projekt);
    s.writeInt(qint32(t.analyytikad.size()));
    for (const TCbRegister& kood : t.analyytikad)
        WriteRegister(s, kood);
    s.endRecord(start);
}

void WriteVahetuseLiik(TWEXcbStream& s, const std::optional<TCbVahetuseLiik>& l)
{
    if (!l) {
        s.writeEmpty();
        return;
    }
    const qsizetype start = s.beginRecord(cbtVahetuseLiik, l->id);
    s.writeText(l->nimi);
    s.writeText(l->tahis);
    s.writeInt(l->varvus);
    s.endRecord(start);
}

void WriteVahetus(TWEXcbStream& s, const std::optional<TCbVahetus>& v)
{
    if (!v) {
        s.writeEmpty();
        return;
    }
    const qsizetype start = s.beginRecord(cbtVahetus, v->id);
    s.writeText(v->nimi);
    s.writeText(v->tahis);
    s.writeInt(v->algMinut);
    s.writeInt(v->kestus);
    s.writeByte(v->systeemne);
    WriteVahetuseLiik(s, v->liik);
    s.endRecord(start);
}

void WriteGrItem(TWEXcbStream& s, const TCbGrItem& item)
{
    // Takes the type from the item, but ReadGrItem accepts only cbtGrItem, the field's default.
    const qsizetype start = s.beginRecord(item.tyyp, item.id);
    s.writeDate(item.kuupaev);
    WriteVahetus(s, item.vahetus);
    s.writeInt(qint32(item.tegevused.size()));
    for (const TCbTegevus& t : item.tegevused)
        WriteTegevus(s, t);
    s.endRecord(start);
}

void WriteGraafik(TWEXcbStream& s, const std::vector<TCbGrItem>& items)
{
    // The month uses the common header differently: -1 stands in place of the type code and the
    // number of items in place of the ID.
    const qsizetype start = s.beginRecord(-1, qint32(items.size()));
    for (const TCbGrItem& item : items)
        WriteGrItem(s, item);
    s.endRecord(start);
}

// --- readers

std::optional<TCbRegister> ReadRegister(TWEXcbStream& s, qint32 tyyp)
{
    Kirje k;
    if (!k.ava(s, tyyp, true))
        return std::nullopt;
    TCbRegister r;
    r.tyyp = tyyp;
    r.id = k.id;
    r.nimi = s.readText();
    r.kood = s.readText();
    k.sulge(Lopp::Kontrolli);
    return r;
}

std::optional<TCbTasuliik> ReadTasuliik(TWEXcbStream& s)
{
    Kirje k;
    if (!k.ava(s, cbtTasuliik, true))
        return std::nullopt;
    TCbTasuliik t;
    t.id = k.id;
    t.yletunnid = s.readByte();
    t.nimi = s.readText();
    t.kood = s.readText();
    k.sulge(Lopp::Kontrolli);
    return t;
}

std::optional<TCbTooLiik> ReadTooLiik(TWEXcbStream& s)
{
    Kirje k;
    if (!k.ava(s, cbtTooLiik, true))
        return std::nullopt;
    TCbTooLiik t;
    t.id = k.id;
    t.systeemne = s.readByte();
    t.vahendabNormtunde = s.readByte();
    t.vahendabTootunde = s.readByte();
    t.nimi = s.readText();
    t.kood = s.readText();
    t.tasuliik = ReadTasuliik(s);
    k.sulge(Lopp::Kontrolli);
    return t;
}

TCbTegevus ReadTegevus(TWEXcbStream& s)
{
    Kirje k;
    // The result needs no check: with empty references not allowed, ava either returns true or
    // throws.
    k.ava(s, cbtTegevus, false);
    TCbTegevus t;
    t.id = k.id;
    t.algIntervall = s.readInt();
    t.kestus = s.readInt();
    t.tooliik = ReadTooLiik(s);
    t.tasuliik = ReadTasuliik(s);
    t.allyksus = ReadRegister(s, cbtAllyksus);
    t.osakond = ReadRegister(s, cbtOsakond);
    t.projekt = ReadRegister(s, cbtProjekt);
    const qint32 koode = s.readCount();
    // Empty references in the list are skipped, so fewer codes than the stored count may come out.
    for (qint32 i = 0; i < koode; ++i)
        if (std::optional<TCbRegister> kood = ReadRegister(s, cbtAnalyytikakood))
            t.analyytikad.push_back(std::move(*kood));
    k.sulge(Lopp::Kontrolli);
    return t;
}

std::optional<TCbVahetuseLiik> ReadVahetuseLiik(TWEXcbStream& s)
{
    Kirje k;
    if (!k.ava(s, cbtVahetuseLiik, true))
        return std::nullopt;
    TCbVahetuseLiik l;
    l.id = k.id;
    l.nimi = s.readText();
    l.tahis = s.readText();
    l.varvus = s.readInt();
    // Bytes after the last known field are skipped, so a longer shift kind record can still be
    // read.
    k.sulge(Lopp::Jata);
    return l;
}

std::optional<TCbVahetus> ReadVahetus(TWEXcbStream& s)
{
    Kirje k;
    if (!k.ava(s, cbtVahetus, true))
        return std::nullopt;
    TCbVahetus v;
    v.id = k.id;
    v.nimi = s.readText();
    v.tahis = s.readText();
    v.algMinut = s.readInt();
    v.kestus = s.readInt();
    v.systeemne = s.readByte();
    v.liik = ReadVahetuseLiik(s);
    // The stored length only caps the reading here and is not compared with the bytes read; the
    // next field is taken from right after the shift kind.
    k.sulge(Lopp::Edasi);
    return v;
}

TCbGrItem ReadGrItem(TWEXcbStream& s)
{
    Kirje k;
    k.ava(s, cbtGrItem, false);
    TCbGrItem item;
    item.id = k.id;
    item.kuupaev = s.readDate();
    item.vahetus = ReadVahetus(s);
    const qint32 tegevusi = s.readCount();
    for (qint32 i = 0; i < tegevusi; ++i)
        item.tegevused.push_back(ReadTegevus(s));
    // As with the shift, the next item is expected where the last activity ended, not where the
    // stored length points.
    k.sulge(Lopp::Edasi);
    return item;
}

std::vector<TCbGrItem> ReadGraafik(TWEXcbStream& s)
{
    const qsizetype start = s.position();
    const qint32 pikkus = s.readInt();
    // Requires at least the 12 header bytes, which is exactly the size of a month without items.
    const qsizetype eelmine = s.pushLimit(start, pikkus);
    const qint32 marker = s.readInt();
    if (marker != -1)
        valeTyyp(marker, -1);
    // Sits where other records have their ID, and is read as a count so that it is checked against
    // the bytes left.
    const qint32 arv = s.readCount();
    std::vector<TCbGrItem> items;
    for (qint32 i = 0; i < arv; ++i)
        items.push_back(ReadGrItem(s));
    // The position stays after the last item; bytes left over in the month record raise no error.
    s.popLimit(eelmine);
    return items;
}

namespace {

// The record a clipboard format holds: as many bytes as its first 4 say.
TWEXcbStream formaadiKirje(const QByteArray& data)
{
    if (data.size() < 4)
        valePikkus(data.size(), 4);
    // Peeks at the length without consuming it, as the record reader reads the same 4 bytes again.
    const qint32 pikkus = qFromLittleEndian<qint32>(data.constData());
    // Only a length that cannot hold itself or exceeds the data is refused here; the 12-byte
    // minimum is checked when the record is opened.
    if (pikkus < 4 || pikkus > data.size())
        valePikkus(pikkus, data.size());
    // Cuts off what follows the record, so data longer than its record is accepted.
    return TWEXcbStream(data.left(pikkus));
}

}  // namespace

TCbGrItem ReadGrItemData(const QByteArray& data)
{
    TWEXcbStream s = formaadiKirje(data);
    return ReadGrItem(s);
}

std::vector<TCbGrItem> ReadGraafikData(const QByteArray& data)
{
    TWEXcbStream s = formaadiKirje(data);
    return ReadGraafik(s);
}

QByteArray GrItemData(const TCbGrItem& item)
{
    // A new stream starts at offset 0, so the result begins with the length that formaadiKirje
    // looks for.
    TWEXcbStream s;
    WriteGrItem(s, item);
    return s.bytes();
}

QByteArray GraafikData(const std::vector<TCbGrItem>& items)
{
    TWEXcbStream s;
    WriteGraafik(s, items);
    return s.bytes();
}
