#include "exchange/ImportTextFile.h"

#include "opf/AppError.h"
#include "opf/fb/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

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
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

}  // namespace

QString decode(const QByteArray& bytes)
{
    const QByteArrayView b(bytes);
    // The four-byte marks first: UTF-32 LE begins with the UTF-16 LE mark.
    if (b.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)))
        return decodeAs(QStringConverter::Utf32LE, b.sliced(4));
    if (b.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
        return decodeAs(QStringConverter::Utf32BE, b.sliced(4));
    if (b.startsWith("\xEF\xBB\xBF"))
        return decodeAs(QStringConverter::Utf8, b.sliced(3));
    if (b.startsWith("\xFF\xFE"))
        return decodeAs(QStringConverter::Utf16LE, b.sliced(2));
    if (b.startsWith("\xFE\xFF"))
        return decodeAs(QStringConverter::Utf16BE, b.sliced(2));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(b);
    if (!utf8.hasError())
        return text;
    return fb::fromWin1252(bytes);
}

QByteArray readBytes(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw EAppError(cannotReadMessage(path, QStringLiteral("faili ei ole.")));
    if (info.isDir())
        throw EAppError(cannotReadMessage(path, QStringLiteral("see on kaust.")));
    if (info.size() > MaxImportSize)
        throw EAppError(tooLargeMessage(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EAppError(cannotReadMessage(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EAppError(cannotReadMessage(path, file.errorString()));
    // A file that grew since it was measured.
    if (bytes.size() > MaxImportSize)
        throw EAppError(tooLargeMessage(path));
    return bytes;
}

QString readFile(const QString& path)
{
    return decode(readBytes(path));
}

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

}  // namespace importtext
