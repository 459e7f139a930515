// Font resources of the standard fonts, and text widths and heights from their metrics.
#include "opf/fb/Win1252.h"
#include "reports/pdf/StandardFontMetrics.h"
#include "reports/pdf/cPDFReport.h"
#include "reports/pdf/cPDFReportFonts.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "support/TestHelpers.h"

#include "PdfTestTools.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// ---- resources ----

TEST(PdfFontResources, NamedInOrderOfFirstUseAndNumberedThen)
{
    TBasePDFReport report;
    // The report has already taken 1 and 2 when the first page comes, so a page added first gets 3
    // and 4 and fonts follow from 5.
    TPDFPageObject& page = report.Pages().AddPage();  // 3 and 4
    page.SetFont(ffHelvetica, false, false, 8);
    page.SetFont(ffHelvetica, false, false, 12);       // the same resource at another size
    page.SetFont(ffHelvetica, true, false, 8);
    EXPECT_EQ(page.Content().Data, QByteArray("/F1 8 Tf\r\n/F1 12 Tf\r\n/F2 8 Tf\r\n"));
    // Asking for a font in use returns its name and adds nothing: the count checked next is still
    // 2. Family, bold and italic identify the resource, the size does not.
    EXPECT_EQ(report.GetFontName(ffHelvetica, false, false), QByteArray("/F1"));
    ASSERT_EQ(report.Fonts().GetCount(), 2);
    EXPECT_EQ(report.Fonts().GetItem(0).ObjNumber(), 5);
    EXPECT_EQ(report.Fonts().GetItem(1).ObjNumber(), 6);
    EXPECT_EQ(report.Fonts().AsPDFStream(), QByteArray("<< /F1 5 0 R /F2 6 0 R >>"));
}

TEST(PdfFontResources, OnePageOneFontGivesTheNumbersAndFileOrder)
{
    // One page (3 and 4) and one font (5) leave 6 and 7 for the info dictionary and the catalog.
    // They are numbered after the fonts, since a second font would have taken 6, as in the test
    // above.
    TBasePDFReport report;
    report.Pages().AddPage().SetFont(ffTimes, false, true, 10);
    const QByteArray bytes = pdftest::saveToBytes(report);
    QList<qsizetype> at;
    // The numbers stand in the order their objects follow each other in the file, which is not
    // numeric: 6 and 7 come first, 2 last. The leading newline keeps a search for 6 from matching
    // inside a number such as 16.
    for (int n : {6, 7, 1, 3, 4, 5, 2})
        at << bytes.indexOf("\n" + QByteArray::number(n) + " 0 obj\r\n");
    // indexOf gives -1 for an object that was not written, so one missing after the first place
    // fails against its predecessor.
    for (int i = 0; i + 1 < at.size(); ++i)
        EXPECT_LT(at[i], at[i + 1]) << "object order at " << i;
    EXPECT_TRUE(bytes.contains("5 0 obj\r\n<<\r\n/Type /Font\r\n/Subtype /Type1\r\n/Name /F1\r\n"
                               "/BaseFont /Times-Italic\r\n/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n"));
    EXPECT_TRUE(bytes.contains("/Root 7 0 R\r\n/Info 6 0 R\r\n"));
}

struct BaseFontCase {
    TPDFFontFamily family;
    bool bold;
    bool italic;
    const char* name;
};

class PdfBaseFont : public ::testing::TestWithParam<BaseFontCase> {};

TEST_P(PdfBaseFont, NameOfTheStandardFont)
{
    const BaseFontCase& c = GetParam();
    TBasePDFReport report;
    // The font is built directly, not through a page, so the name depends on the family and the
    // two style flags alone.
    TPDFBase14Font font(report, c.family, c.bold, c.italic, 1);
    EXPECT_EQ(font.BaseFontName(), QByteArray(c.name));
}

// Courier and Helvetica slant as Oblique, Times as Italic, and only Times has a word for its plain
// style, Roman. Symbol and ZapfDingbats exist in one style, so their names ignore the flags.
INSTANTIATE_TEST_SUITE_P(Cases, PdfBaseFont, ::testing::Values(
    BaseFontCase{ffCourier, false, false, "Courier"},
    BaseFontCase{ffCourier, true, false, "Courier-Bold"},
    BaseFontCase{ffCourier, false, true, "Courier-Oblique"},
    BaseFontCase{ffCourier, true, true, "Courier-BoldOblique"},
    BaseFontCase{ffHelvetica, false, false, "Helvetica"},
    BaseFontCase{ffHelvetica, true, true, "Helvetica-BoldOblique"},
    BaseFontCase{ffTimes, false, false, "Times-Roman"},
    BaseFontCase{ffTimes, true, false, "Times-Bold"},
    BaseFontCase{ffTimes, false, true, "Times-Italic"},
    BaseFontCase{ffTimes, true, true, "Times-BoldItalic"},
    BaseFontCase{ffSymbol, true, true, "Symbol"},
    BaseFontCase{ffZapfDingbats, true, false, "ZapfDingbats"}));

// ---- widths ----

struct WidthCase {
    const char* text;
    TPDFFontFamily family;
    bool bold;
    bool italic;
    int size;
    // The expected width in whole points, for a text set at the size above, also in points.
    int points;
};

class PdfTextWidth : public ::testing::TestWithParam<WidthCase> {};

// Glyph widths are thousandths of the size, added without kerning, multiplied by the size, divided
// by 1000 and rounded up. Bold "Hello" at 24.45 giving 25 and "Šõ" at 12.23 giving 13 tell this
// from rounding to the nearest point.
TEST_P(PdfTextWidth, SumOfTheGlyphWidthsRoundedUpToAWholePoint)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    const WidthCase& c = GetParam();
    TBasePDFReport report;
    EXPECT_EQ(report.GetTextWidth(QString::fromUtf8(c.text), c.family, c.bold, c.italic, c.size), c.points) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, PdfTextWidth, ::testing::Values(
    WidthCase{"Hello", ffHelvetica, false, false, 10, 23},     // 722 + 556 + 222 + 222 + 556 = 2278: 22.78
    WidthCase{"Hello", ffHelvetica, true, false, 10, 25},      // 722 + 556 + 278 + 278 + 611 = 2445
    WidthCase{"Nimi", ffHelvetica, false, false, 10, 20},      // 19.99
    WidthCase{"", ffHelvetica, false, false, 10, 0},
    WidthCase{"Kokku: 12.50", ffCourier, false, true, 9, 65},  // 12 x 600 x 9: 64.8
    WidthCase{" ", ffTimes, false, false, 2, 1},               // 250 x 2: 0.5 goes to 1
    WidthCase{" ", ffTimes, false, false, 6, 2},               // 1.5 goes to 2
    WidthCase{" ", ffTimes, false, false, 10, 3},              // 2.5 goes to 3
    WidthCase{"Šõ", ffHelvetica, false, false, 10, 13},        // WIN1252 8A and F5: 667 + 556
    WidthCase{"€", ffHelvetica, false, false, 100, 56},        // 0x80 is the euro, 556
    WidthCase{"a", ffSymbol, false, false, 100, 64},           // code 97 is alpha, 631
    WidthCase{"a", ffSymbol, true, true, 100, 64},             // no bold or italic symbol font
    WidthCase{"!", ffZapfDingbats, false, false, 10, 10}));    // code 33, a1, 974

// The long form of GetTextWidth stores its font in the report and the short form reads it back, so
// each expectation here depends on the long call just before it. The widths of "x" are not used.
TEST(PdfTextWidthState, ShortFormMeasuresInTheFontLastSet)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    TBasePDFReport report;
    report.GetTextWidth(QStringLiteral("x"), ffCourier, false, false, 10);
    // 5 x 600 x 10 / 1000 is exactly 30, and a whole result is not rounded further up.
    EXPECT_EQ(report.GetTextWidth(QStringLiteral("abcde")), 30);
    // A family outside the five keeps the family, the size and style still change.
    report.GetTextWidth(QStringLiteral("x"), static_cast<TPDFFontFamily>(9), true, false, 20);
    // 5 x 600 x 20 / 1000 = 60: still Courier, now at size 20. Bold does not show in the figure,
    // as Courier's glyphs are 600 wide in every style.
    EXPECT_EQ(report.GetTextWidth(QStringLiteral("abcde")), 60);
    report.GetTextWidth(QStringLiteral("x"), ffHelvetica, false, false, 10);
    EXPECT_EQ(report.GetTextWidth(QStringLiteral("Hello")), 23);
}

TEST(PdfTextWidthState, MissingMetricsFileIsReportedAndKeepsTheMeasuringFont)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    TBasePDFReport report;
    report.GetTextWidth(QStringLiteral("x"), ffCourier, false, false, 10);
    // The folder is shared by the whole process, not held by the report, so it is put back before
    // the expectations; otherwise the tests that follow would look for their metrics in a deleted
    // directory.
    const QString saved = StandardFontMetrics::Folder();
    QTemporaryDir empty;
    StandardFontMetrics::SetFolder(empty.path());
    const QString message = wextest::messageOf<EAppError>(
        [&] { report.GetTextWidth(QStringLiteral("x"), ffTimes, true, true, 10); });
    StandardFontMetrics::SetFolder(saved);
    // The new font may replace the old one only once its metrics are read. Had Times Bold Italic
    // stayed set after the error, its narrower letters would give less than 30.
    EXPECT_EQ(report.GetTextWidth(QStringLiteral("abcde")), 30);  // still Courier 10
    EXPECT_TRUE(message.startsWith(QStringLiteral("Fondi mõõdufaili \"%1\" ei saa lugeda")
                                       .arg(QDir(empty.path()).filePath(QStringLiteral("NimbusRoman-BoldItalic.afm")))))
        << message.toStdString();
}

// Needs no installed metrics, since it brings its own file. The state test above measures in bold
// Courier too, so within one process the changed folder must also count for a font measured
// earlier.
TEST(PdfTextWidthState, MetricsAreReadFromTheConfiguredFolder)
{
    const QString saved = StandardFontMetrics::Folder();
    QTemporaryDir dir;
    QFile afm(dir.filePath(QStringLiteral("NimbusMonoPS-Bold.afm")));
    ASSERT_TRUE(afm.open(QIODevice::WriteOnly));
    // The Euro line has code -1, meaning outside the font's own encoding, so its width can be
    // found only by the glyph name. A keeps its code 65, and B has no line at all.
    afm.write("StartFontMetrics 3.0\nStartCharMetrics 2\nC 65 ; WX 900 ; N A ; B 0 0 1 1 ;\n"
              "C -1 ; WX 100 ; N Euro ; B 0 0 1 1 ;\nEndCharMetrics\nEndFontMetrics\n");
    // Closing writes out the buffered text; the report opens the file by itself when it measures.
    afm.close();
    StandardFontMetrics::SetFolder(dir.path());
    TBasePDFReport report;
    const int width = report.GetTextWidth(QStringLiteral("AA€B"), ffCourier, true, false, 10);
    StandardFontMetrics::SetFolder(saved);
    // The sum is 1900, at size 10 exactly 19 points. A character without a glyph adds nothing and
    // raises no error.
    EXPECT_EQ(width, 19);  // 900 + 900 + 100, and no glyph for B
}

}  // namespace

namespace {

// Every WinAnsi character that shows a glyph of its own (no space), in code order.
QString winAnsiCharacters()
{
    QString chars;
    // Ends at 0x7E, because 0x7F is a control code.
    for (char16_t c = 0x21; c < 0x7F; ++c)
        chars += QChar(c);
    // The 27 characters of codes 0x80 to 0x9F are spelled out, since their Unicode values differ
    // from their codes; five codes of that range have no character.
    chars += QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    // From here Unicode and WinAnsi values agree. The no-break space 0xA0 and the soft hyphen 0xAD
    // are left out, which makes 94 + 27 + 94 = 215 characters in all.
    for (char16_t c = 0xA1; c <= 0xFF; ++c)
        if (c != 0xAD)
            chars += QChar(c);
    return chars;
}

struct StyleCase {
    TPDFFontFamily family;
    bool bold;
    bool italic;
};

class PdfGlyphWidths : public ::testing::TestWithParam<StyleCase> {};

// Poppler measures with its own metrics of the standard fonts: each character on a line of its own at size
// 10 gives a word box 1/100 of the glyph's width, which our width at size 1000 must equal.
TEST_P(PdfGlyphWidths, EveryWinAnsiCharacterMeasuresAsPopplerShowsIt)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    const StyleCase& c = GetParam();
    const QString chars = winAnsiCharacters();
    TBasePDFReport report;
    TPDFPageObject& page = report.Pages().AddPage();
    QHash<QString, int> expected;
    for (int i = 0; i < chars.size(); ++i) {
        // Every 60 characters a new column starts: 215 make four, at x = 20, 160, 300 and 440, and
        // 60 lines of 12 points take 720 of the 800 above the page's foot. The wide gaps keep
        // poppler from joining neighbours into one word. Each column closes the text object of the
        // one before, and the last is closed after the loop.
        if (i % 60 == 0) {
            if (i > 0)
                page.EndTextObject();
            page.BeginTextObject();
            page.SetCaretPos(20 + (i / 60) * 140, 800, 12);
            page.SetFont(c.family, c.bold, c.italic, 10);
        }
        page.ShowTextOnNextLine(chars.mid(i, 1));
        // At size 1000 the width in points is the glyph's own number, so the rounding up has
        // nothing to change.
        expected.insert(chars.mid(i, 1), report.GetTextWidth(chars.mid(i, 1), c.family, c.bold, c.italic, 1000));
    }
    page.EndTextObject();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("glyphs.pdf"));
    report.SaveToFile(path);

    const pdftest::ToolResult boxes = pdftest::runTool(QStringLiteral("pdftotext"),
                                                       {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    PDFTEST_SKIP_WITHOUT(boxes, "pdftotext");
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    int compared = 0;
    for (auto it = word.globalMatch(QString::fromUtf8(boxes.output)); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(3);
        // The ampersand is decoded last, so that one it produces cannot start another entity and
        // be decoded twice.
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        if (!expected.contains(text))
            continue;  // poppler wrote the character in another form
        if (c.family == ffCourier && text == QStringLiteral("±"))
            continue;  // poppler's own Courier box of this one glyph is 603 wide; every Courier glyph is 600
        // A glyph 278 wide has a box of 2.78 points at size 10, times 100 again 278; qRound
        // removes the noise of the printed decimals.
        const int shown = qRound((m.captured(2).toDouble() - m.captured(1).toDouble()) * 100);
        EXPECT_EQ(expected.value(text), shown) << "character " << text.toStdString();
        ++compared;
    }
    // Guards against a pass with hardly anything compared, for instance when the pattern matches
    // no word: of 215 characters more than 193 must have been found.
    EXPECT_GT(compared, chars.size() * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, PdfGlyphWidths, ::testing::Values(
    StyleCase{ffHelvetica, false, false},
    StyleCase{ffHelvetica, true, true},
    StyleCase{ffTimes, false, false},
    StyleCase{ffTimes, true, false},
    StyleCase{ffTimes, false, true},
    StyleCase{ffCourier, false, false}));

}  // namespace

namespace {

// ---- glyph boxes ----

struct HeightCase {
    const char* text;
    TPDFFontFamily family;
    bool bold;
    // Both limits are in thousandths of the font size, measured from the baseline upwards, so a
    // glyph that reaches under the line has a negative value here.
    qint16 below;
    qint16 above;
};

class PdfTextHeight : public ::testing::TestWithParam<HeightCase> {};

// How far a text's glyphs reach below and above the baseline, from the bounding boxes of the metrics: the
// marks of capitals reach far over the capitals themselves.
TEST_P(PdfTextHeight, FromTheGlyphsBoundingBoxes)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    const HeightCase& c = GetParam();
    // TextHeight works on WIN1252 codes, so the text is converted here, while GetTextWidth takes
    // the QString itself.
    const StandardFontMetrics::GlyphHeight h =
        StandardFontMetrics::TextHeight(StandardFontMetrics::Boxes(c.family, c.bold, false), fb::toWin1252(QString::fromUtf8(c.text)));
    EXPECT_EQ(h.Below, c.below) << c.text;
    EXPECT_EQ(h.Above, c.above) << c.text;
}

// The two limits may come from different glyphs: in "Õunapuu" the top is that of the Õ, 916, and
// the bottom that of the p. Where nothing is drawn both are 0.
INSTANTIATE_TEST_SUITE_P(Cases, PdfTextHeight, ::testing::Values(
    HeightCase{"O", ffHelvetica, false, -23, 741},
    HeightCase{"Õ", ffHelvetica, false, -23, 916},
    HeightCase{"Õunapuu", ffHelvetica, false, -218, 916},  // the p under the baseline
    HeightCase{"Š", ffHelvetica, true, -23, 936},
    HeightCase{"Žuk", ffTimes, false, -10, 886},  // the u's round foot
    HeightCase{" ", ffHelvetica, false, 0, 0},              // a space draws nothing
    HeightCase{"", ffCourier, false, 0, 0}));

// What a line of any name needs: from the deepest descender to the top of "ÕŽŠÄÖÜ", about 0.9 em over the
// baseline.
TEST(PdfLineHeight, FromTheDeepestDescenderToTheMarkedCapitals)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    struct Case {
        TPDFFontFamily family;
        bool bold;
        qint16 below;
        qint16 above;
    };
    // LineHeight takes no text, only the font. Plain Helvetica spans 218 + 940 = 1158, so a 10
    // point line needs 11.58 points. Its lower limit is the p of "Õunapuu" above, and the upper
    // limit of Times, 886, is the Ž of "Žuk".
    for (const Case c : {Case{ffHelvetica, false, -218, 940}, Case{ffHelvetica, true, -219, 936}, Case{ffTimes, false, -218, 886},
                         Case{ffCourier, false, -187, 784}}) {
        const StandardFontMetrics::GlyphHeight h = StandardFontMetrics::LineHeight(c.family, c.bold, false);
        EXPECT_EQ(h.Below, c.below) << int(c.family) << c.bold;
        EXPECT_EQ(h.Above, c.above) << int(c.family) << c.bold;
    }
}

}  // namespace
