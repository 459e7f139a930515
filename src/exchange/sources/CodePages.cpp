/*
 * Turns the bytes of older exports into text. Windows-1252, UTF-8 and UTF-16LE are decoded
 * directly, and other page numbers go through the system's iconv, which alone can answer that a
 * page is unknown.
 */
#include "exchange/sources/CodePages.h"

#include "opf/fb/Win1252.h"

#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>

namespace sources {

namespace {

std::optional<QString> viaIconv(const QByteArray& bytes, int codePage)
{
    // Page 1257 is asked for as "CP1257".
    const QByteArray name = "CP" + QByteArray::number(codePage);
    iconv_t cd = iconv_open("UTF-8", name.constData());
    if (cd == iconv_t(-1))
        return std::nullopt;
    QByteArray out;
    out.reserve(bytes.size() * 2 + 16);
    QByteArray in = bytes;
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char buffer[4096];
    // E2BIG only says that the 4096-byte buffer is full, so the next turn goes on from where iconv
    // stopped. After another error one input byte is skipped, which keeps the loop moving even on
    // a character cut off at the end.
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, qsizetype(sizeof buffer - outLeft));
        if (rc == size_t(-1) && errno != E2BIG) {
            // A byte the code page does not define: mark it and go on.
            out.append("\xEF\xBF\xBD");
            ++inPtr;
            --inLeft;
        }
    }
    iconv_close(cd);
    return QString::fromUtf8(out);
}

}  // namespace

std::optional<QString> decodeCodePage(const QByteArray& bytes, int codePage)
{
    switch (codePage) {
    case 1252: return fb::fromWin1252(bytes);
    case 65001: return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    case 1200: {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        QString text = decoder(bytes.startsWith("\xFF\xFE") ? bytes.mid(2) : bytes);
        return text;
    }
    default: return viaIconv(bytes, codePage);
    }
}

}  // namespace sources
