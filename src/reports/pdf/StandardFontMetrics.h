#pragma once
// Glyph widths and bounding boxes of the 14 standard PDF fonts, read from the Adobe font metrics (AFM) files of
// their metric-compatible URW base-35 fonts: Nimbus Sans for Helvetica, Nimbus Roman for Times, Nimbus Mono
// PS for Courier, Standard Symbols PS for Symbol and D050000L for ZapfDingbats. Each file is read once.

#include "reports/pdf/PDFTypes.h"

#include <QByteArray>
#include <QString>

#include <array>

class StandardFontMetrics {
public:
    // The folder of the AFM files; the Debian package's folder until set.
    static QString Folder();
    static void SetFolder(const QString& folder);

    // The widths of a font by WIN1252 byte in thousandths of the font size, as PDF readers show the text
    // under /WinAnsiEncoding: the text fonts by glyph name, Symbol and ZapfDingbats by their own codes (bold
    // and italic do not apply to them). Bytes without a glyph are 0 wide. The table is read once and lives as
    // long as the process; a missing or unreadable metrics file raises EAppError.
    using GlyphWidths = std::array<int, 256>;
    static const GlyphWidths& Widths(TPDFFontFamily family, bool bold, bool italic);
    // The width of WIN1252 text in thousandths of the font size.
    static qint64 TextWidth(const GlyphWidths& widths, const QByteArray& text);

    // Each glyph's bounding box by WIN1252 byte as the widths are: from its origin on the baseline, in
    // thousandths of the font size; a glyph that draws nothing is all 0.
    struct GlyphBox {
        qint16 Left = 0;
        qint16 Below = 0;
        qint16 Right = 0;
        qint16 Above = 0;
    };
    using GlyphBoxes = std::array<GlyphBox, 256>;
    static const GlyphBoxes& Boxes(TPDFFontFamily family, bool bold, bool italic);
    // How far a text's glyphs reach below and above the baseline, in thousandths of the font size.
    struct GlyphHeight {
        qint16 Below = 0;
        qint16 Above = 0;
    };
    static GlyphHeight TextHeight(const GlyphBoxes& boxes, const QByteArray& text);
    // What a line of any name needs in the font: from the deepest descender to the top of the capitals with
    // their marks ("ÕŽŠÄÖÜ"), in thousandths of the font size.
    static GlyphHeight LineHeight(TPDFFontFamily family, bool bold, bool italic);

    // The AFM file name of a font, such as "NimbusSans-Bold.afm".
    static QString FileName(TPDFFontFamily family, bool bold, bool italic);
};
