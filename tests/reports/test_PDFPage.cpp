// What the page operations append to a page's content, and image objects with their samples.
#include "reports/pdf/cPDFReport.h"
#include "reports/pdf/cPDFReportImages.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "support/TestHelpers.h"

#include "PdfTestTools.h"

#include <QBuffer>

namespace {

// Compares byte for byte what drawing calls append to a page's content, then how image objects
// pack their samples, write themselves and get their names. The aligned-text calls take curX and
// curY by reference: each writes its move relative to the line start held there and stores the new
// one, so the order of calls shapes the bytes. The later tests build reports of their own, and the
// object numbers they expect depend on the order in which pages and images are created.
class PdfPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        PDFTEST_SKIP_WITHOUT_METRICS();
        // The measuring font of the aligned texts: Helvetica 10.
        report.GetTextWidth(QString(), ffHelvetica, false, false, 10);
    }

    QByteArray content() const { return page.Content().Data; }

    // Declared before page, which refers to an object the report holds; members are initialised in
    // this order.
    TBasePDFReport report;
    TPDFPageObject& page = report.Pages().AddPage();
    qint32 curX = 0;
    qint32 curY = 0;
};

TEST_F(PdfPage, CenteredTextMovesByTheHalfOfTheFreeWidth)
{
    // "Nimi" is 20 points wide: 100 + (50 - 20) / 2 - 0.
    page.ShowTextCenterAligned(curX, curY, 100, 700, 50, QStringLiteral("Nimi"));
    EXPECT_EQ(curX, 115);
    EXPECT_EQ(curY, 700);
    // "Tabel" is 25 wide: 200 + (50 - 25) / 2 - 115, on the same line.
    page.ShowTextCenterAligned(curX, curY, 200, 700, 50, QStringLiteral("Tabel"));
    // The free half, 12.5, is cut to 12, so the line starts at 212 and the move is 212 - 115 = 97.
    EXPECT_EQ(curX, 212);
    EXPECT_EQ(content(), QByteArray("115 700 Td (Nimi) Tj\r\n97 0 Td (Tabel) Tj\r\n"));
}

TEST_F(PdfPage, CenteredTextWiderThanTheBoxOverhangsBothSides)
{
    // "Ametid" is 31.12, so 32 wide in a box of 20: (20 - 32) / 2 is -6.
    curX = 10;
    curY = 700;
    page.ShowTextCenterAligned(curX, curY, 100, 690, 20, QStringLiteral("Ametid"));
    // Across, 100 - 6 - 10 = 84; down, 690 - 700 = -10.
    EXPECT_EQ(content(), QByteArray("84 -10 Td (Ametid) Tj\r\n"));
    EXPECT_EQ(curX, 94);
    EXPECT_EQ(curY, 690);
}

TEST_F(PdfPage, RightAndLeftAlignedText)
{
    page.ShowTextRightAligned(curX, curY, 100, 500, 50, QStringLiteral("Nimi"));  // 100 + 50 - 20
    EXPECT_EQ(curX, 130);
    page.ShowTextRightAligned(curX, curY, 100, 500, 20, QStringLiteral("Summa"));  // 34.45, so 35 wide: starts left of 100
    EXPECT_EQ(curX, 85);
    page.ShowTextLeftAligned(curX, curY, 40, 480, QStringLiteral("Vasak"));
    EXPECT_EQ(curX, 40);
    EXPECT_EQ(curY, 480);
    EXPECT_EQ(content(),
              QByteArray("130 500 Td (Nimi) Tj\r\n-45 0 Td (Summa) Tj\r\n-45 -20 Td (Vasak) Tj\r\n"));
}

// Texts shown in one go give the bytes and the line start that showing each in turn gives: moves back and
// down, escapes, Estonian letters, a long text, from a line start away from the origin.
TEST_F(PdfPage, TextsShownInOneGoAsEachInTurn)
{
    const std::vector<QString> texts{QStringLiteral("8:00..16:30"), QStringLiteral("(öö) \\ vahetus"), QStringLiteral("Šõ"),
                                     QString(300, u'x'), QStringLiteral("22.")};
    const std::vector<std::pair<qint32, qint32>> places{{40, 700}, {12, 690}, {12, 690}, {-5, 20}, {300000, -7}};
    TBasePDFReport other;
    TPDFPageObject& each = other.Pages().AddPage();
    qint32 eachX = 7, eachY = 9;
    std::vector<TPDFPageObject::TPlacedText> placed;
    for (size_t i = 0; i < texts.size(); ++i) {
        each.ShowTextLeftAligned(eachX, eachY, places[i].first, places[i].second, texts[i]);
        // Only the address of each text is stored, so texts must stay alive and unmoved until the
        // call below is done.
        placed.push_back({places[i].first, places[i].second, &texts[i]});
    }
    curX = 7;
    curY = 9;
    page.ShowTextsLeftAligned(curX, curY, placed);
    EXPECT_EQ(content(), each.Content().Data);
    EXPECT_TRUE(content().contains("-28 -10 Td (\\(\xf6\xf6\\) \\\\ vahetus) Tj\r\n0 0 Td (\x8a\xf5) Tj\r\n"));
    EXPECT_EQ(curX, 300000);
    EXPECT_EQ(curY, -7);
}

TEST_F(PdfPage, TextOperators)
{
    page.BeginTextObject();
    EXPECT_TRUE(page.InTextMode());
    page.SetCaretPos(72, 700, 0);
    // A leading of 0 above writes only the matrix, while 12 adds a TL line. It must be set before
    // ShowTextOnNextLine, whose ' operator moves down by the leading.
    page.SetCaretPos(72, 700, 12);
    page.ShowText(QStringLiteral("a (b) c"));
    page.ShowText(5, -12, QStringLiteral("Töö"));
    page.ShowTextOnNextLine(QStringLiteral("järgmine"));
    page.EndTextObject();
    EXPECT_FALSE(page.InTextMode());
    EXPECT_EQ(content(), QByteArray("BT\r\n1 0 0 1 72 700 Tm\r\n1 0 0 1 72 700 Tm\r\n12 TL\r\n(a \\(b\\) c) Tj\r\n"
                                    "5 -12 Td (T\xF6\xF6) Tj\r\n(j\xE4rgmine) '\r\nET\r\n"));
}

TEST_F(PdfPage, TextObjectsDoNotNest)
{
    page.BeginTextObject();
    EXPECT_EQ(wextest::messageOf<EAppError>([&] { page.BeginTextObject(); }),
              QStringLiteral("Text objects cannot be nested!"));
    page.EndTextObject();
    EXPECT_EQ(wextest::messageOf<EAppError>([&] { page.EndTextObject(); }), QStringLiteral("Not in text mode!"));
    // The refused calls wrote nothing: a stray BT or ET would break the pairing in the content.
    EXPECT_EQ(content(), QByteArray("BT\r\nET\r\n"));
}

struct MatrixCase {
    int angle;
    int leading;
    const char* expected;
};

class PdfTextMatrix : public ::testing::TestWithParam<MatrixCase> {};

// The matrix is cos, sin, -sin, cos and then the start, so 45 degrees gives 0.71 0.71 -0.71 0.71.
// An angle of 0 is spelled with whole numbers, and a leading of 0 writes no TL.
TEST_P(PdfTextMatrix, TurnsTheTextAroundItsStart)
{
    TBasePDFReport report;
    TPDFPageObject& page = report.Pages().AddPage();
    page.SetTextMatrix(GetParam().angle, 300, 400, GetParam().leading);
    EXPECT_EQ(page.Content().Data, QByteArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, PdfTextMatrix, ::testing::Values(
    MatrixCase{0, 12, "1 0 0 1 300 400 Tm\r\n12 TL\r\n"},
    MatrixCase{90, 0, "0.00 1.00 -1.00 0.00 300 400 Tm\r\n"},
    MatrixCase{45, 10, "0.71 0.71 -0.71 0.71 300 400 Tm\r\n10 TL\r\n"},
    MatrixCase{180, 0, "-1.00 0.00 0.00 -1.00 300 400 Tm\r\n"},
    MatrixCase{-90, 0, "0.00 -1.00 1.00 0.00 300 400 Tm\r\n"}));

// Each quarter is a Bézier curve whose control points lie about 0.5523 of the radius along the
// tangent: 20 x 0.5523 = 11.05, rounded to 11, so the first leaves 297 441 towards 308 441. The
// path is only built; painting it is left to the caller.
TEST(PdfDrawing, CircleOfRadius20HasControlOffset11)
{
    TBasePDFReport report;
    TPDFPageObject& page = report.Pages().AddPage();
    page.Circle(297, 421, 20);
    EXPECT_EQ(page.Content().Data,
              QByteArray("297 441 m 308 441 317 432 317 421 c 317 410 308 401 297 401 c 286 401 277 410 277 421 c "
                         "277 432 286 441 297 441 c\r\n"));
}

// ---- images ----

TEST(PdfImage, MonochromeRowsArePackedToWholeBytes)
{
    TBasePDFReport report;
    TPDFImageObject& image = report.XObjects().Create<TPDFImageObject>(report);
    // 10 x 2: row 0 sets pixels 0, 7, 8 and 9; row 1 only pixel 9 with palette index 2.
    TPDFBitmap bitmap{10, 2, true, {1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}};
    image.SetBitmap(bitmap);
    EXPECT_EQ(image.PixWidth, 10);
    EXPECT_EQ(image.PixHeight, 2);
    // The leftmost pixel is the highest bit. Pixels 0 and 7 give 0x81; 8 and 9 give 0xC0 with six
    // bits of padding. In row 1, index 2 sets a single bit, 0x40. The explicit length keeps the
    // zero byte from ending the literal.
    EXPECT_EQ(image.Samples(), QByteArray("\x81\xC0\x00\x40", 4));
}

TEST(PdfImage, ColourPixelsGiveThreeBytesWithoutRowPadding)
{
    TBasePDFReport report;
    TPDFImageObject& image = report.XObjects().Create<TPDFImageObject>(report);
    // Pixels are 0xRRGGBB, red in the high byte, the reverse of the report's 0x00BBGGRR colours. A
    // row of three bytes is not padded to four.
    image.SetBitmap(TPDFBitmap{1, 2, false, {0x102030, 0xFFFF00}});
    EXPECT_EQ(image.Samples(), QByteArray("\x10\x20\x30\xFF\xFF\x00", 6));
    report.Pages().AddPage();
    QByteArray written;
    {
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        image.SaveToStream(buffer);
    }
    // /Length counts the six sample bytes only, not the line end before endstream.
    EXPECT_EQ(written, QByteArray("3 0 obj\r\n<<\r\n/Type /XObject\r\n/Subtype /Image\r\n/Width 1\r\n/Height 2\r\n"
                                  "/BitsPerComponent 8\r\n/ColorSpace /DeviceRGB\r\n/Length 6\r\n>>\r\nstream\r\n") +
                           QByteArray("\x10\x20\x30\xFF\xFF\x00", 6) + "\r\nendstream\r\nendobj\r\n");
}

TEST(PdfImage, NamedByNumberAndPaintedOnePointPerPixel)
{
    TBasePDFReport report;
    TPDFPageObject& page = report.Pages().AddPage();
    TPDFImageObject& image = report.XObjects().Create<TPDFImageObject>(report);
    image.SetBitmap(TPDFBitmap{24, 23, true, std::vector<quint32>(24 * 23, 0)});
    // The first object made in a fresh report gets number 3; here the page took 3 and 4, so the
    // image gets 5.
    EXPECT_EQ(image.ObjNumber(), 5);
    EXPECT_EQ(image.ResName(), QByteArray("Img5"));
    image.PaintToPage(page, 148, 210);
    // An image fills a unit square, so cm scales it to 24 by 23 points at 148 210; q and Q keep
    // that matrix from reaching later content.
    EXPECT_EQ(page.Content().Data, QByteArray("q\r\n24 0 0 23 148 210 cm\r\n/Img5 Do\r\nQ\r\n"));
    EXPECT_EQ(report.XObjects().AsPDFStream(), QByteArray("<< /Img5 5 0 R >>"));
}

TEST(PdfImage, KindsAndTheirNames)
{
    TBasePDFReport report;
    EXPECT_EQ(TPDFBaseXObject(report, xokForm).ResName(), QByteArray("Frm3"));
    // The temporary above is gone, but its number 3 is not given out again, so this one gets 4.
    EXPECT_EQ(TPDFBaseXObject(report, xokPS).ResName(), QByteArray("ps4"));
    EXPECT_EQ(wextest::messageOf<EAppError>([&] { TPDFBaseXObject(report, static_cast<TPDFXObjectKind>(3)); }),
              QStringLiteral("Unknown XObject type"));
    EXPECT_EQ(report.XRefTable().GetCount(), 5);  // the refused object took no number
}

}  // namespace
