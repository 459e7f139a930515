/*
 * Turns a file on disk into text, and text into lines or CSV records. readFile joins the first two
 * stages: readBytes checks and loads the file within the size limit, and decodeText picks the
 * encoding. splitLines breaks at every line end, while splitCsv keeps line breaks inside quotes as
 * part of a field. The functions share no state, and the failures they detect are thrown as
 * EAppError with a message that names the file.
 */
#include "exchange/ImportTextFile.h"

#include "opf/AppError.h"
#include "opf/fb/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace importtext {

QString tooLargeMessage(const QString& file)
{
    return QStringLiteral("Fail \"%1\" on importimiseks liiga suur.").arg(file);
}

QString cannotReadMessage(const QString& file, const QString& reason)
{
    return QStringLiteral("Faili \"%1\" ei saa lugeda: %2").arg(file, reason);
}

namespace {

QString decodeAs(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // Stateless, as the whole content comes in one call: an incomplete sequence at the end is not
    // held back for a following call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

}  // namespace

// A byte order mark settles the encoding and is cut off before decoding. Without one the bytes are
// tried as UTF-8, and if they are not valid UTF-8 throughout they are read as Windows-1252.
QString decode(const QByteArray& bytes)
{
    const QByteArrayView b(bytes);
    // The four-byte marks first: UTF-32 LE begins with the UTF-16 LE mark.
    if (b.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)))
        return decodeAs(QStringConverter::Utf32LE, b.sliced(4));
    // The length is given explicitly because the mark contains NUL bytes, at which a plain string
    // literal would end.
    if (b.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
        return decodeAs(QStringConverter::Utf32BE, b.sliced(4));
    if (b.startsWith("\xEF\xBB\xBF"))
        return decodeAs(QStringConverter::Utf8, b.sliced(3));
    if (b.startsWith("\xFF\xFE"))
        return decodeAs(QStringConverter::Utf16LE, b.sliced(2));
    if (b.startsWith("\xFE\xFF"))
        return decodeAs(QStringConverter::Utf16BE, b.sliced(2));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so hasError means something only after
    // this line. A multi-byte character cut off at the end counts as an error too.
    const QString text = utf8.decode(b);
    if (!utf8.hasError())
        return text;
    return fb::fromWin1252(bytes);
}

QString decodeText(const QByteArray& bytes, const QString& file)
{
    // The UTF-32 LE mark needs no test of its own, since it begins with FF FE.
    const QByteArrayView b(bytes);
    const bool marked = b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF") || b.startsWith("\xEF\xBB\xBF")
        || b.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4));
    // Every other byte NUL: UTF-16 of mostly Latin letters. (A stray NUL in a text is left to the row it is in.)
    if (!marked && b.count('\0') * 3 >= b.size() && !b.isEmpty())
        throw EAppError(cannotReadMessage(file, QStringLiteral("fail on UTF-16 kodeeringus ilma baidijärjestuse märgita "
                                                               "(BOM). Salvesta see UTF-8 kodeeringus või märgiga UTF-16 "
                                                               "kodeeringus.")));
    return decode(bytes);
}

namespace {

QString notRegularReason(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("see on kaust, mitte fail.");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("see on nimega toru (FIFO), mitte tavaline fail.");
    return QStringLiteral("see ei ole tavaline fail.");
}

[[noreturn]] void throwErrno(const QString& path, int error)
{
    // ENOTDIR means that a part of the path before the last is not a directory, so the file cannot
    // exist there either.
    if (error == ENOENT || error == ENOTDIR)
        throw EAppError(cannotReadMessage(path, QStringLiteral("faili ei ole.")));
    if (error == EACCES || error == EPERM)
        throw EAppError(cannotReadMessage(path, QStringLiteral("lugemiseks puudub õigus.")));
    throw EAppError(cannotReadMessage(path, QString::fromLocal8Bit(strerror(error))));
}

}  // namespace

void checkRegularFile(const QString& path)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        throwErrno(path, errno);
    if (!S_ISREG(st.st_mode))
        throw EAppError(cannotReadMessage(path, notRegularReason(st)));
}

QByteArray readBytes(const QString& path)
{
    checkRegularFile(path);
    // Opened without waiting: what was swapped for a FIFO since the check must not block the open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throwErrno(path, errno);
    // Closes the descriptor on every way out, the exceptions below included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the open descriptor, not the path: the type and size then belong to the very file that
    // is read, even if the path has come to name another one since the check.
    if (::fstat(fd, &st) != 0)
        throwErrno(path, errno);
    if (!S_ISREG(st.st_mode))
        throw EAppError(cannotReadMessage(path, notRegularReason(st)));
    // Checked before the reserve, so an oversized file costs no memory. A file of exactly
    // MaxImportSize is accepted.
    if (st.st_size > MaxImportSize)
        throw EAppError(tooLargeMessage(path));
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data arrived; the read is simply repeated.
            if (errno == EINTR)
                continue;
            throwErrno(path, errno);
        }
        if (n == 0)
            break;
        bytes.append(buffer, qsizetype(n));
        // A file that grew since it was measured.
        if (bytes.size() > MaxImportSize)
            throw EAppError(tooLargeMessage(path));
    }
    return bytes;
}

QString readFile(const QString& path)
{
    return decodeText(readBytes(path), path);
}

// CR LF, CR and LF each end a line, and a break at the very end opens no further one: "a\r\n\nb\n"
// gives "a", "" and "b". Quotes mean nothing here, so a quoted value with a line break is cut in
// two.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// Walks the text once, with i as the position and line as the current file line. The outer loop
// starts a record, the middle one adds its fields, and the inner ones read the quoted and the
// unquoted part of a field. Each line break passed must raise line exactly once, or the line
// numbers of the later records and of the error message drift.
QList<CsvRecord> splitCsv(const QString& text, QChar separator, const QString& file, QChar quote,
                          const std::function<void()>& eachRecord)
{
    QList<CsvRecord> records;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    while (i < n) {
        // Called before each record, empty lines included. An exception it throws ends the split,
        // and no records are returned.
        if (eachRecord)
            eachRecord();
        CsvRecord record;
        record.line = line;
        const qsizetype start = i;
        bool endOfRecord = false;
        // An empty line: a record without fields.
        if (text.at(i) == u'\r' || text.at(i) == u'\n') {
            i += (text.at(i) == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ? 2 : 1;
            ++line;
            records.append(std::move(record));
            continue;
        }
        while (!endOfRecord) {
            QString field;
            // A quote opens a quoted part only as the first character of a field. In 5" pipe it is
            // ordinary text and stays in the value.
            if (i < n && text.at(i) == quote) {
                // Kept for the message: an unclosed quote runs on to the end of the text, where
                // the current line would say nothing about its origin.
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= n)
                        throw EAppError(cannotReadMessage(
                            file, QStringLiteral("real %1 avatud jutumärgid jäävad faili lõpuni sulgemata.").arg(opened)));
                    const QChar c = text.at(i);
                    if (c == quote) {
                        // A doubled quote stands for one quote character and does not close the
                        // field: "a""b"x is read as a"bx, the x being added by the unquoted loop
                        // below.
                        if (i + 1 < n && text.at(i + 1) == quote) {
                            field += quote;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // The CR of a CR LF is not counted, as its LF follows and is. Both characters
                    // still go into the field unchanged.
                    if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text.at(i + 1) == u'\n')))
                        ++line;
                    field += c;
                    ++i;
                }
            }
            // Unquoted text, or what follows a closing quote, up to the separator or the line's end.
            while (i < n) {
                const QChar c = text.at(i);
                if (c == separator || c == u'\r' || c == u'\n')
                    break;
                field += c;
                ++i;
            }
            // Appended even when empty, so a,,b gives three fields and the later columns keep
            // their places.
            record.fields.append(field);
            if (i >= n) {
                endOfRecord = true;
            } else if (text.at(i) == separator) {
                ++i;
                // A separator at the very end still opens an empty last field.
                if (i >= n)
                    record.fields.append(QString());
            } else {
                // The raw text of the record, with its quotes and separators but without the
                // closing line break. It may span several lines when a quoted field does.
                record.text = text.mid(start, i - start);
                i += (text.at(i) == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ? 2 : 1;
                ++line;
                records.append(std::move(record));
                // Leaves the field loop only. If the text ends after this line break, the outer
                // loop ends as well, and no empty record is added.
                break;
            }
            if (endOfRecord) {
                // The last record when the text does not end in a line break; its raw text runs to
                // the end.
                record.text = text.mid(start, i - start);
                records.append(std::move(record));
            }
        }
    }
    return records;
}

}  // namespace importtext
