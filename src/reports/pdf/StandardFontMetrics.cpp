/*
 * Turns AFM text files into tables indexed by byte and measures WIN1252 text with them. Widths and
 * Boxes both go through metricsOf, which builds the path from the folder setting and FileName,
 * parses the file on first use and keeps the result in a cache for the rest of the run. TextWidth
 * and TextHeight then work on the table they are given and touch no file. The mutex covers the
 * cache and not the folder setting, so SetFolder belongs before other threads start measuring.
 */
#include "reports/pdf/StandardFontMetrics.h"

#include "opf/AppError.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <array>
#include <map>

namespace {

// The static inside the function is built on first use, so the default is there even for a caller
// that runs during static initialisation. SetFolder assigns through the returned reference.
QString& folderSetting()
{
    static QString folder = QStringLiteral("/usr/share/fonts/type1/urw-base35");
    return folder;
}

// Glyph names of WinAnsiEncoding from 0x20 to 0xFF; nullptr where the encoding has no character. 0x7F and
// the unused codes above it show as a bullet, 0xA0 as a space and 0xAD as a hyphen.
constexpr std::array<const char*, 224> WinAnsiNames = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",
    "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum",
    "underscore",
    "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde", "bullet",
    "Euro", "bullet", "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger", "daggerdbl",
    "circumflex", "perthousand", "Scaron", "guilsinglleft", "OE", "bullet", "Zcaron", "bullet",
    "bullet", "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash",
    "tilde", "trademark", "scaron", "guilsinglright", "oe", "bullet", "zcaron", "Ydieresis",
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered", "macron",
    "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered",
    "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters",
    "questiondown",
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla",
    "Egrave", "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis",
    "Eth", "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply",
    "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls",
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla",
    "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis",
    "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide",
    "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis"};

using Widths = StandardFontMetrics::GlyphWidths;
using Boxes = StandardFontMetrics::GlyphBoxes;
using Box = StandardFontMetrics::GlyphBox;

// Both tables of one file, filled in the same pass. The braces zero the widths, so a byte that no
// glyph fills measures 0.
struct Metrics {
    Widths widths{};
    Boxes boxes{};
};

// Reads the character metrics ("C code ; WX width ; N name ; B llx lly urx ury ; ...") of an AFM file into
// widths and bounding boxes by byte: by WinAnsi glyph name, or by the font's own codes for the symbol fonts.
Metrics readMetrics(const QString& path, bool byCode)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EAppError(QStringLiteral("Fondi mõõdufaili \"%1\" ei saa lugeda: %2").arg(path, file.errorString()));
    struct Glyph {
        int width = 0;
        Box box;
    };
    // Accented letters often have code -1 in an AFM file and can be found by name only, so the
    // glyphs are gathered here first and placed by byte after the whole file is read.
    QHash<QByteArray, Glyph> byName;
    Metrics metrics;
    bool inMetrics = false;
    int count = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("StartCharMetrics")) {
            inMetrics = true;
            continue;
        }
        if (line.startsWith("EndCharMetrics"))
            break;
        if (!inMetrics || !line.startsWith("C "))
            continue;
        int code = -1;
        // Width -1 marks a line without a WX field, which is skipped below. The struct's own
        // default of 0 is for names that the file lacks.
        Glyph glyph{-1, {}};
        QByteArray name;
        // "C 65 ; WX 722 ; N A ; B 9 0 708 729 ;" gives code 65, width 722, name A and the box 9,
        // 0, 708, 729. The empty piece after the last semicolon has fewer than two words and is
        // passed over.
        for (const QByteArray& field : line.split(';')) {
            const QList<QByteArray> words = field.simplified().split(' ');
            if (words.size() < 2)
                continue;
            if (words[0] == "C")
                code = words[1].toInt();
            else if (words[0] == "WX")
                glyph.width = words[1].toInt();
            else if (words[0] == "N")
                name = words[1];
            else if (words[0] == "B" && words.size() == 5)
                glyph.box = {qint16(words[1].toInt()), qint16(words[2].toInt()), qint16(words[3].toInt()), qint16(words[4].toInt())};
        }
        if (glyph.width < 0)
            continue;
        ++count;
        // Glyphs without a code have -1 here, which must not index the 256 entries.
        if (byCode && code >= 0 && code < 256) {
            metrics.widths[code] = glyph.width;
            metrics.boxes[code] = glyph.box;
        }
        if (!name.isEmpty())
            byName.insert(name, glyph);
    }
    // A file that opens but holds no usable line raises instead of giving a font of zero widths,
    // so such a table never reaches the cache.
    if (count == 0)
        throw EAppError(QStringLiteral("Fondi mõõdufailis \"%1\" pole märkide mõõte.").arg(path));
    // Entry i stands for byte 0x20 + i: "A" is entry 33 and lands at 65. A repeated name such as
    // "bullet" gives each of its bytes the same glyph, and a name missing from the file gives
    // width 0 and an empty box.
    if (!byCode)
        for (std::size_t i = 0; i < WinAnsiNames.size(); ++i)
            if (WinAnsiNames[i]) {
                const Glyph glyph = byName.value(QByteArray(WinAnsiNames[i]));
                metrics.widths[0x20 + i] = glyph.width;
                metrics.boxes[0x20 + i] = glyph.box;
            }
    return metrics;
}

// Holds the lock while a file is parsed, so two threads neither read the same file twice nor
// change the map together. The key is the full path, so the bold and italic requests for a symbol
// font, which name one file, share one entry.
const Metrics& metricsOf(TPDFFontFamily family, bool bold, bool italic)
{
    // Tables are never dropped (a changed folder reads files of other paths), so references stay valid.
    static QMutex mutex;
    static std::map<QString, Metrics> cache;
    const bool symbolic = family == ffSymbol || family == ffZapfDingbats;
    const QString path = QDir(folderSetting()).filePath(StandardFontMetrics::FileName(family, bold, italic));
    QMutexLocker lock(&mutex);
    auto it = cache.find(path);
    // The file is parsed before anything is inserted: when that raises, no entry is left and the
    // next call tries again. A std::map does not move its nodes as it grows, which the returned
    // references rely on.
    if (it == cache.end())
        it = cache.emplace(path, readMetrics(path, symbolic)).first;
    return it->second;
}

}  // namespace

QString StandardFontMetrics::Folder()
{
    return folderSetting();
}

// Applies to later lookups; a table already handed out still holds the widths of the folder it was
// read from.
void StandardFontMetrics::SetFolder(const QString& folder)
{
    folderSetting() = folder;
}

QString StandardFontMetrics::FileName(TPDFFontFamily family, bool bold, bool italic)
{
    const char* const styles[] = {"Regular", "Italic", "Bold", "BoldItalic"};
    // Bold counts 2 and italic 1, so both together pick entry 3, "BoldItalic".
    const QString style = QString::fromLatin1(styles[(bold ? 2 : 0) + (italic ? 1 : 0)]);
    switch (family) {
    case ffCourier:
        return QStringLiteral("NimbusMonoPS-%1.afm").arg(style);
    case ffTimes:
        return QStringLiteral("NimbusRoman-%1.afm").arg(style);
    case ffSymbol:
        return QStringLiteral("StandardSymbolsPS.afm");
    case ffZapfDingbats:
        return QStringLiteral("D050000L.afm");
    // Helvetica leaves the switch for the last return, which also serves a value outside the enum.
    case ffHelvetica:
        break;
    }
    return QStringLiteral("NimbusSans-%1.afm").arg(style);
}

const StandardFontMetrics::GlyphWidths& StandardFontMetrics::Widths(TPDFFontFamily family, bool bold, bool italic)
{
    return metricsOf(family, bold, italic).widths;
}

// Comes from the same cache entry as Widths, so asking for both reads the file once while the
// folder stays the same.
const StandardFontMetrics::GlyphBoxes& StandardFontMetrics::Boxes(TPDFFontFamily family, bool bold, bool italic)
{
    return metricsOf(family, bold, italic).boxes;
}

qint64 StandardFontMetrics::TextWidth(const GlyphWidths& widths, const QByteArray& text)
{
    qint64 sum = 0;
    // Where char is signed, a byte such as 0xD5 would be a negative index without the cast.
    for (char c : text)
        sum += widths[static_cast<unsigned char>(c)];
    return sum;
}


StandardFontMetrics::GlyphHeight StandardFontMetrics::TextHeight(const GlyphBoxes& boxes, const QByteArray& text)
{
    // Starting from 0 and 0 keeps the baseline inside the extent, and empty text gives just that.
    // Two glyphs reaching from -218 to 683 and from -14 to 729 give -218 and 729.
    GlyphHeight extent;
    for (char c : text) {
        const GlyphBox& glyph = boxes[static_cast<unsigned char>(c)];
        extent.Below = std::min(extent.Below, glyph.Below);
        extent.Above = std::max(extent.Above, glyph.Above);
    }
    return extent;
}

// Depends on the font alone, so lines of one font get the same height whatever they say. It needs
// the font's metrics file and raises as Boxes does when that can't be read.
StandardFontMetrics::GlyphHeight StandardFontMetrics::LineHeight(TPDFFontFamily family, bool bold, bool italic)
{
    // The capitals with the highest marks of Estonian names and the letters and signs that reach deepest.
    static const QByteArray sample = QByteArrayLiteral("\xd5\x8e\x8a\xc4\xd6\xdc" "gjpqy(),;");
    return TextHeight(Boxes(family, bold, italic), sample);
}
