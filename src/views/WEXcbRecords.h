#pragma once
// The byte records of the schedule clipboard, apart from the objects they carry: a schedule item ("WEX
// graafiku element") or a month schedule of one contract ("WEX graafik") with the shift, shift kind,
// activities, work kinds, pay types and registers inside them. Little-endian; integers of 4 bytes, flags of
// 1, dates as 8-byte doubles, texts as a byte count and WIN1252 bytes; every record starts with its length,
// its type code (the last byte of its type GUID) and its ID; an empty reference is a lone 4-byte 0.
//
// Any program can put bytes under the clipboard's format names: the reader checks every length, text length
// and count against the bytes that remain before it reads, so that a cut or forged record ends in
// EWEXcbError and never in a read past the data.

#include "opf/AppError.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// A clipboard record that cannot be read: "Vale objekti tüübi tunnus! (read:expected)" or "Vale objekti
// pikkus! (a:b)".
class EWEXcbError : public EAppError {
public:
    explicit EWEXcbError(const QString& message) : EAppError(message) {}
};

// Type codes of the records.
enum TWEXcbTyyp : qint32 {
    cbtVahetus = 0,
    cbtGrItem = 2,
    cbtTooLiik = 3,
    cbtAllyksus = 4,
    cbtTegevus = 5,
    cbtVahetuseLiik = 9,
    cbtProjekt = 20,
    cbtOsakond = 25,
    cbtTasuliik = 26,
    cbtAnalyytikakood = 29,
};

// A unit, department, project or analytics code.
struct TCbRegister {
    qint32 tyyp = 0;
    qint32 id = 0;
    QString nimi;
    QString kood;
    friend bool operator==(const TCbRegister&, const TCbRegister&) = default;
};

struct TCbTasuliik {
    qint32 id = 0;
    bool yletunnid = false;
    QString nimi;
    QString kood;
    friend bool operator==(const TCbTasuliik&, const TCbTasuliik&) = default;
};

struct TCbTooLiik {
    qint32 id = 0;
    bool systeemne = false;
    bool vahendabNormtunde = false;
    bool vahendabTootunde = false;
    QString nimi;
    QString kood;
    std::optional<TCbTasuliik> tasuliik;
    friend bool operator==(const TCbTooLiik&, const TCbTooLiik&) = default;
};

struct TCbVahetuseLiik {
    qint32 id = 0;
    QString nimi;
    QString tahis;
    qint32 varvus = 0;
    friend bool operator==(const TCbVahetuseLiik&, const TCbVahetuseLiik&) = default;
};

struct TCbVahetus {
    qint32 id = 0;
    QString nimi;
    QString tahis;
    qint32 algMinut = 0;
    qint32 kestus = 0;
    bool systeemne = false;
    std::optional<TCbVahetuseLiik> liik;
    friend bool operator==(const TCbVahetus&, const TCbVahetus&) = default;
};

struct TCbTegevus {
    qint32 id = 0;
    qint32 algIntervall = -1;
    qint32 kestus = 0;
    std::optional<TCbTooLiik> tooliik;
    std::optional<TCbTasuliik> tasuliik;
    std::optional<TCbRegister> allyksus;
    std::optional<TCbRegister> osakond;
    std::optional<TCbRegister> projekt;
    std::vector<TCbRegister> analyytikad;
    friend bool operator==(const TCbTegevus&, const TCbTegevus&) = default;
};

struct TCbGrItem {
    qint32 tyyp = cbtGrItem;
    qint32 id = 0;
    double kuupaev = 0;
    std::optional<TCbVahetus> vahetus;
    std::vector<TCbTegevus> tegevused;
    friend bool operator==(const TCbGrItem&, const TCbGrItem&) = default;
};

// Bytes with a read position; writers append at the end.
class TWEXcbStream {
public:
    TWEXcbStream() = default;
    explicit TWEXcbStream(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    const QByteArray& bytes() const { return m_bytes; }
    qsizetype position() const { return m_pos; }
    void seek(qsizetype pos) { m_pos = pos; }
    // Bytes left to read inside the record being read (or the whole stream).
    qsizetype remaining() const { return limit() - m_pos; }

    void writeInt(qint32 v);
    void writeByte(bool v);
    void writeDate(double v);
    void writeText(const QString& text);
    // Starts a record: its length is filled in by endRecord.
    qsizetype beginRecord(qint32 tyyp, qint32 id);
    void endRecord(qsizetype start);
    void writeEmpty() { writeInt(0); }

    // Each raises "Vale objekti pikkus! ..." when the bytes run out.
    qint32 readInt();
    bool readByte();
    double readDate();
    QString readText();
    // A count of records that follow, each at least 4 bytes.
    qint32 readCount();

    // Reading inside a record of that many bytes from start: what follows it is not reached.
    qsizetype pushLimit(qsizetype start, qint32 length);
    void popLimit(qsizetype previous) { m_limit = previous; }

private:
    qsizetype limit() const { return m_limit < 0 ? m_bytes.size() : m_limit; }
    void need(qsizetype n);

    QByteArray m_bytes;
    qsizetype m_pos = 0;
    qsizetype m_limit = -1;  // -1: the whole stream
};

void WriteRegister(TWEXcbStream& s, const std::optional<TCbRegister>& r);
void WriteTasuliik(TWEXcbStream& s, const std::optional<TCbTasuliik>& t);
void WriteTooLiik(TWEXcbStream& s, const std::optional<TCbTooLiik>& t);
void WriteTegevus(TWEXcbStream& s, const TCbTegevus& t);
void WriteVahetuseLiik(TWEXcbStream& s, const std::optional<TCbVahetuseLiik>& l);
void WriteVahetus(TWEXcbStream& s, const std::optional<TCbVahetus>& v);
void WriteGrItem(TWEXcbStream& s, const TCbGrItem& item);
void WriteGraafik(TWEXcbStream& s, const std::vector<TCbGrItem>& items);

// Readers from the stream's position; the expected type is checked. A record of length 0 is no object.
std::optional<TCbRegister> ReadRegister(TWEXcbStream& s, qint32 tyyp);
std::optional<TCbTasuliik> ReadTasuliik(TWEXcbStream& s);
std::optional<TCbTooLiik> ReadTooLiik(TWEXcbStream& s);
TCbTegevus ReadTegevus(TWEXcbStream& s);
std::optional<TCbVahetuseLiik> ReadVahetuseLiik(TWEXcbStream& s);
std::optional<TCbVahetus> ReadVahetus(TWEXcbStream& s);
TCbGrItem ReadGrItem(TWEXcbStream& s);
std::vector<TCbGrItem> ReadGraafik(TWEXcbStream& s);

// The whole contents of a clipboard format as its writer made it: the first 4 bytes give the record's
// length, and only that many bytes are read.
TCbGrItem ReadGrItemData(const QByteArray& data);
std::vector<TCbGrItem> ReadGraafikData(const QByteArray& data);
QByteArray GrItemData(const TCbGrItem& item);
QByteArray GraafikData(const std::vector<TCbGrItem>& items);
