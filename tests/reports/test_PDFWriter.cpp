// The file as written: objects, numbering, offsets, paper, crop box, information, trailer; read back by
// qpdf and poppler.
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReport.h"
#include "reports/pdf/cPDFReportFonts.h"
#include "reports/pdf/cPDFReportImages.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "support/TestHelpers.h"

#include "PdfTestTools.h"

#include <QDir>
#include <QRegularExpression>

#include <clocale>

using namespace pdftest;

namespace {

// Two pages: text in three fonts, a text line with parentheses and one in WIN1252, rotated text, a circle
// in a colour, a one-bit image and a right-aligned text; the information texts set.
void buildTwoPages(TBasePDFReport& report)
{
    report.SetNonPrintableMargins(4, 4, 4, 4);
    report.Info().Author = QStringLiteral("Mari Maasikas");
    report.Info().Title = QStringLiteral("Testaruanne");
    report.Info().Creator = QStringLiteral("WEX");
    // The C++ literal holds a backslash followed by n, two characters. Inside a PDF literal string
    // a reader takes them as a line break.
    report.Info().Keywords = QStringLiteral("WEX\\nTestaruanne");

    // The order of the calls from here on is part of the expected file, because objects are
    // numbered as the report grows: page 1 takes 3 and its content stream 4, after the page tree
    // (1) and the procedure set (2).
    TPDFPageObject& page1 = report.Pages().AddPage();
    TPDFImageObject& image = report.XObjects().Create<TPDFImageObject>(report);
    // One entry per pixel, row after row from y = 0. The pattern gives diagonal stripes: row 0
    // sets x = 0, 3, 6, 9, 12, 15 and row 1 sets x = 2, 5, 8, 11, 14, so shifted rows or reversed
    // bits change the bytes. Sixteen pixels fill two whole bytes, so the rows need no padding
    // bits.
    TPDFBitmap bitmap{16, 8, true, {}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            bitmap.Pixels.push_back((x + y) % 3 == 0 ? 1 : 0);
    image.SetBitmap(bitmap);
    image.PaintToPage(page1, 50, 700);

    page1.BeginTextObject();
    page1.SetCaretPos(72, 770, 14);
    page1.SetFont(ffHelvetica, false, false, 12);
    page1.ShowText(QStringLiteral("Tere, WEX!"));
    page1.ShowTextOnNextLine(QStringLiteral("Palk (bruto)"));
    page1.EndTextObject();
    page1.BeginTextObject();
    // The arguments begin with the angle in degrees, then x and y: this text starts at 300, 500
    // and runs up the page.
    page1.SetTextMatrix(90, 300, 500, 0);
    page1.SetFont(ffTimes, true, false, 10);
    page1.ShowText(QStringLiteral("Üles"));
    page1.EndTextObject();
    // The low byte of the colour is red and the high byte blue, so 0xFF0000 strokes in blue. The
    // colour has to come before the circle, as PDF allows no colour operator between building a
    // path and painting it.
    page1.AddToContent(TBasePDFReport::ColorASPDFRGBTriple(0xFF0000) + " RG\r\n");
    page1.Circle(297, 421, 20);
    // Circle() leaves a path that still has to be painted; S strokes it with the colour set above.
    page1.AddToContent("S\r\n");

    TPDFPageObject& page2 = report.Pages().AddPage();
    page2.BeginTextObject();
    qint32 curX = 0;
    qint32 curY = 0;
    page2.SetCaretPos(curX, curY, 0);
    page2.SetFont(ffCourier, false, true, 9);
    report.GetTextWidth(QStringLiteral("Kokku"), ffCourier, false, true, 9);
    // The field starts at x = 72 and is 200 wide, so the text ends at x = 272, where the line
    // drawn below it at y = 690 also ends.
    page2.ShowTextRightAligned(curX, curY, 72, 700, 200, QStringLiteral("Kokku: 12.50"));
    page2.EndTextObject();
    page2.AddToContent("72 690 m 272 690 l S\r\n");
}

QByteArray expectedTwoPages()
{
    // Opened without the Text flag, so that line ends and binary bytes arrive unchanged. If the
    // open fails, the result is empty and the caller's ASSERT_FALSE stops the test.
    QFile f(QStringLiteral(WEX_PDF_TEST_DATA "/two-pages.pdf"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A file path for the tools, kept while the test runs.
class WrittenFile {
public:
    // Writing happens in the constructor, so the report must be complete before this object is
    // made; later changes to the report do not reach the file.
    explicit WrittenFile(TBasePDFReport& report) : m_path(m_dir.filePath(QStringLiteral("report.pdf")))
    {
        report.SaveToFile(m_path);
    }
    QString path() const { return m_path; }

private:
    // Must stay declared before m_path: members are initialised in declaration order, and the path
    // is built from this folder. The folder and the report in it are removed with the object.
    QTemporaryDir m_dir;
    QString m_path;
};

}  // namespace

TEST(PdfFile, TwoPageDocumentEqualsTheHandWrittenFile)
{
    TBasePDFReport report;
    buildTwoPages(report);
    // The creation date and the file identifier differ from run to run, so they are replaced with
    // fixed text before comparing.
    const QByteArray actual = maskVolatile(saveToBytes(report));
    const QByteArray expected = expectedTwoPages();
    ASSERT_FALSE(expected.isEmpty());
    // Needed beside the byte comparison: if the actual file merely has extra bytes at its end, the
    // loop stops at expected.size() and the last check passes.
    EXPECT_EQ(actual.size(), expected.size());
    // The first differing byte makes a failure readable.
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    // Shows 120 bytes starting 40 before the difference. Near the start of the file the position
    // is negative and mid() shortens the piece: for i = 10 it yields the first 90 bytes.
    EXPECT_EQ(i, expected.size()) << "first difference at byte " << i << ":\nexpected: "
                                  << expected.mid(i - 40, 120).toStdString()
                                  << "\nactual:   " << actual.mid(i - 40, 120).toStdString();
}

TEST(PdfFile, TwoPageDocumentReadsBackInTheTools)
{
    TBasePDFReport report;
    buildTwoPages(report);
    WrittenFile file(report);

    const ToolResult check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file.path()});
    PDFTEST_SKIP_WITHOUT(check, "qpdf");
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();

    const ToolResult text = runTool(QStringLiteral("pdftotext"), {file.path(), QStringLiteral("-")});
    PDFTEST_SKIP_WITHOUT(text, "pdftotext");
    const QString shown = QString::fromUtf8(text.output);
    for (const char* expected : {"Tere, WEX!", "Palk (bruto)", "Üles", "Kokku: 12.50"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(expected))) << expected << " in\n" << shown.toStdString();

    const ToolResult fonts = runTool(QStringLiteral("pdffonts"), {file.path()});
    PDFTEST_SKIP_WITHOUT(fonts, "pdffonts");
    // The first two lines of pdffonts are the column heads and the rule below them; what remains
    // is one line per font.
    const QStringList lines = QString::fromUtf8(fonts.output).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(lines.size(), 3) << fonts.output.toStdString();
    const QStringList names{QStringLiteral("Helvetica"), QStringLiteral("Times-Bold"), QStringLiteral("Courier-Oblique")};
    for (int i = 0; i < 3; ++i) {
        // "Type 1" holds a space and so splits into two parts. The parts of a line are name,
        // "Type", "1", encoding, embedded, which puts the embedded flag at index 4.
        const QStringList columns = lines[i].simplified().split(u' ');
        EXPECT_EQ(columns.value(0), names[i]);
        EXPECT_EQ(columns.value(4), QStringLiteral("no")) << "embedded: " << lines[i].toStdString();
    }
}

// Set WEX_PDF_PNG_DIR to a folder to look at page 1 of the two-page document as two-pages-1.png.
TEST(PdfFile, RendersPageOneForTheEyeWhenAFolderIsNamed)
{
    const QString folder = qEnvironmentVariable("WEX_PDF_PNG_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "WEX_PDF_PNG_DIR names no folder";
    TBasePDFReport report;
    buildTwoPages(report);
    WrittenFile file(report);
    // pdftoppm does not create the folder it writes to, so it has to exist first.
    QDir().mkpath(folder);
    const ToolResult render =
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                             QStringLiteral("1"), QStringLiteral("-singlefile"), file.path(),
                                             QDir(folder).filePath(QStringLiteral("two-pages-1"))});
    PDFTEST_SKIP_WITHOUT(render, "pdftoppm");
    EXPECT_EQ(render.exitCode, 0) << render.output.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("two-pages-1.png"))));
}

TEST(PdfFile, EmptyDocumentHasTreeProcSetInfoAndCatalog)
{
    TBasePDFReport report;
    const QByteArray bytes = maskVolatile(saveToBytes(report));
    const QByteArray info = "<<\r\n/CreationDate (D:20260101120000+02'00')\r\n/Producer (WEX)\r\n>>\r\n";
    // The numbers after the objects are their byte offsets. The header is 15 bytes and object 3 is
    // 83 long, so object 4 starts at 98; it is 55 long, so object 1 starts at 153, object 2 at 261
    // and the table at 292, the startxref value. The table lists objects by number, not by
    // position, hence 153 and 261 before 15 and 98. Size 5 is the highest object number plus one.
    // Changing the length of any text here moves the offsets after it.
    const QByteArray expected =
        QByteArray("%PDF-1.3\r%\x80\xA9\xF7\r\n", 15) +
        "3 0 obj\r\n" + info + "endobj\r\n" +  // 15
        "4 0 obj\r\n<<\r\n/Type /Catalog\r\n/Pages 1 0 R\r\n>>\r\nendobj\r\n" +  // 98
        "1 0 obj\r\n<<\r\n/Type /Pages\r\n/Count 0\r\n/Kids []\r\n/Resources <<\r\n /Font << >>\r\n"
        " /ProcSet 2 0 R >>\r\n>>\r\nendobj\r\n" +  // 153
        "2 0 obj\r\n[/PDF /Text]\r\nendobj\r\n" +  // 261
        "xref\r\n0 5\r\n0000000000 65535 f\r\n0000000153 00000 n\r\n0000000261 00000 n\r\n"
        "0000000015 00000 n\r\n0000000098 00000 n\r\n"
        "trailer\r\n<<\r\n/Size 5\r\n/Root 4 0 R\r\n/Info 3 0 R\r\n/ID [<" + QByteArray(32, '0') + "> <" +
        QByteArray(32, '0') + ">]\r\n>>\r\nstartxref\r\n292\r\n%%EOF";
    EXPECT_EQ(bytes, expected);
}

TEST(PdfFile, FileIdIsANewGuidInBothPlaces)
{
    TBasePDFReport first;
    TBasePDFReport second;
    // The identifier is a GUID's 16 bytes as 32 upper-case hexadecimal digits without dashes.
    static const QRegularExpression idPattern(QStringLiteral("/ID \\[<([0-9A-F]{32})> <([0-9A-F]{32})>\\]\r\n"));
    const auto a = idPattern.match(QString::fromLatin1(saveToBytes(first)));
    const auto b = idPattern.match(QString::fromLatin1(saveToBytes(second)));
    ASSERT_TRUE(a.hasMatch());
    ASSERT_TRUE(b.hasMatch());
    // The two strings are the same within one file, while a second report gets its own.
    EXPECT_EQ(a.captured(1), a.captured(2));
    EXPECT_NE(a.captured(1), b.captured(1));
}

// ---- paper and pages ----

struct PaperCase {
    TPDFPaperSize size;
    TPDFPaperOrientation orientation;
    // Expected size in whole points after the orientation is applied. A4 is 210 by 297 mm: 210 *
    // 72 / 25.4 = 595.28 gives 595 and 297 mm gives 841.89, so 842.
    int width;
    int height;
};

class PaperTable : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PaperTable, GivesPointsAndSwapsForLandscape)
{
    const PaperCase& c = GetParam();
    EXPECT_EQ(TBasePDFReport::GetPageWidth(c.size, c.orientation), c.width);
    EXPECT_EQ(TBasePDFReport::GetPageHeight(c.size, c.orientation), c.height);

    TBasePDFReport report;
    report.PaperSize = c.size;
    report.Orientation = c.orientation;
    report.Pages().AddPage();
    // A new report has no non-printable margins, so the crop box equals the media box; the media
    // box is written in whole numbers, the crop box with two decimals.
    const QByteArray box = "/MediaBox [0 0 " + PDFInt(c.width) + ' ' + PDFInt(c.height) + "]\r\n/CropBox [0.00 0.00 " +
                           PDFInt(c.width) + ".00 " + PDFInt(c.height) + ".00]\r\n";
    EXPECT_TRUE(saveToBytes(report).contains(box)) << box.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, PaperTable, ::testing::Values(
    PaperCase{psA4, poPortrait, 595, 842},
    PaperCase{psA4, poLandscape, 842, 595},
    PaperCase{psA3, poPortrait, 842, 1191},
    PaperCase{psA3, poLandscape, 1191, 842},
    PaperCase{psLetter, poPortrait, 612, 791},
    PaperCase{psLetter, poLandscape, 791, 612}));

TEST(PdfPaper, UnknownOrientationIsRefused)
{
    // A value outside portrait and landscape. Width and height are asked separately, since each
    // must refuse it by itself.
    const auto orientation = static_cast<TPDFPaperOrientation>(2);
    EXPECT_EQ(wextest::messageOf<EAppError>([&] { TBasePDFReport::GetPageWidth(psA4, orientation); }),
              QStringLiteral("Tundmatu paberi orientatsioon!"));
    EXPECT_EQ(wextest::messageOf<EAppError>([&] { TBasePDFReport::GetPageHeight(psA3, orientation); }),
              QStringLiteral("Tundmatu paberi orientatsioon!"));
}

TEST(PdfPaper, DisplayNamesOfTheDialogs)
{
    EXPECT_EQ(PaperSizeName(psA4), QStringLiteral("A4"));
    EXPECT_EQ(PaperSizeName(psA3), QStringLiteral("A3"));
    EXPECT_EQ(PaperSizeName(psLetter), QStringLiteral("Letter"));
    EXPECT_EQ(PaperOrientationName(poPortrait), QStringLiteral("Portrait"));
    EXPECT_EQ(PaperOrientationName(poLandscape), QStringLiteral("Landscape"));
}

TEST(PdfPaper, CropBoxComesFromTheNonPrintableMargins)
{
    TBasePDFReport report;
    report.SetNonPrintableMargins(4, 4, 4, 4);
    report.Pages().AddPage();
    // 4 mm is 11.34 points, taken off each side: 595 - 11.34 = 583.66 and 842 - 11.34 = 830.66.
    EXPECT_TRUE(saveToBytes(report).contains("/CropBox [11.34 11.34 583.66 830.66]\r\n"));

    report.SetNonPrintableMargins(2, 3, 5, 7);  // left, top, right, bottom
    // PDF counts y upwards from the bottom edge, so the second number is the bottom margin (7 mm =
    // 19.84) and the fourth is the height less the top margin (842 - 8.50 = 833.50). Four
    // different margins make a swapped side visible.
    EXPECT_TRUE(saveToBytes(report).contains("/CropBox [5.67 19.84 580.83 833.50]\r\n"));
    // Here the margins are rounded to whole points, 5.67 to 6, 8.50 to 9, 14.17 to 14 and 19.84 to
    // 20, whereas the crop box keeps the fractions.
    EXPECT_EQ(report.GetNPMarginDots(), (TPDFMargins{6, 9, 14, 20}));
}

TEST(PdfPaper, FitPageSizeTakesTheCustomSizeForEveryPage)
{
    TBasePDFReport report;
    report.PaperSize = psA3;
    report.Orientation = poLandscape;
    // Overrides the paper and orientation set above, which would have given 1191 by 842.
    report.FitPageSize = true;
    report.CustomPageWidth = 1000;
    report.CustomPageHeight = 700;
    report.SetNonPrintableMargins(10, 0, 10, 0);
    report.Pages().AddPage();
    report.Pages().AddPage();
    const QByteArray bytes = saveToBytes(report);
    // 10 mm is 28.35 points and is taken from the custom width: 1000 - 28.35 = 971.65. The count
    // of 2 shows that both pages got the size.
    EXPECT_EQ(bytes.count("/MediaBox [0 0 1000 700]\r\n/CropBox [28.35 0.00 971.65 700.00]\r\n"), 2);
}

TEST(PdfPaper, DefaultsOfANewReport)
{
    TBasePDFReport report;
    EXPECT_EQ(report.PaperSize, psA4);
    EXPECT_EQ(report.Orientation, poPortrait);
    EXPECT_EQ(report.Margins, (TPDFMargins{17, 15, 10, 10}));
    EXPECT_EQ(report.NPMargins, (TPDFMargins{0, 0, 0, 0}));
    EXPECT_EQ(report.JoinMargin, 8);
    EXPECT_EQ(report.MainFontFamily, ffHelvetica);
    EXPECT_EQ(report.MainFontSize, 8);
    EXPECT_FALSE(report.FitPageSize);
    EXPECT_EQ(report.TimeFormat, tsFloat);
    // The page tree and the procedure set take their numbers when the report is constructed, which
    // is why the first page added is object 3.
    EXPECT_EQ(report.Pages().ObjNumber(), 1);
    EXPECT_EQ(report.ProcSets().ObjNumber(), 2);
}

TEST(PdfPages, PagesKeepTheirOrderAndEachContentFollowsItsPage)
{
    TBasePDFReport report;
    // Each content is a PDF comment of ten bytes, eight characters and the line end, which gives
    // the Length 10 looked for below.
    for (int i = 0; i < 3; ++i)
        report.Pages().AddPage().AddToContent("% page " + PDFInt(i + 1) + "\r\n");
    const QByteArray bytes = saveToBytes(report);
    EXPECT_TRUE(bytes.contains("/Count 3\r\n/Kids [3 0 R 5 0 R 7 0 R ]\r\n"));
    for (int n : {3, 5, 7}) {
        // The leading line end keeps a number from matching the tail of a longer one, such as 3
        // inside "13 0 obj".
        const qsizetype page = bytes.indexOf("\r\n" + PDFInt(n) + " 0 obj\r\n<<\r\n/Type /Page\r\n");
        const qsizetype content = bytes.indexOf("\r\n" + PDFInt(n + 1) + " 0 obj\r\n<< /Length 10 >>\r\n");
        ASSERT_GT(page, 0);
        // The search starts past the line end that page points at. Adding 6 skips the word endobj
        // and lands on its line end, which is where the match for the content begins, so nothing
        // may stand between the two objects.
        EXPECT_EQ(bytes.indexOf("endobj\r\n", page + 2) + 6, content) << "content of page " << n;
        EXPECT_TRUE(bytes.mid(page, content - page).contains("/Contents " + PDFInt(n + 1) + " 0 R\r\n"));
    }
}

TEST(PdfPages, EmptyPageHasNoContentsAndItsStreamIsListedFree)
{
    TBasePDFReport report;
    // The empty page takes 3 and reserves 4 for its stream; the next page takes 5 and 6. With the
    // information and catalog as 7 and 8, the table runs from 0 to 8, nine entries. Number 4 is
    // never written, so its entry must be marked free for the table to stay unbroken.
    report.Pages().AddPage();
    report.Pages().AddPage().AddToContent("0 0 m 10 10 l S\r\n");
    WrittenFile file(report);
    QFile f(file.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("\r\n4 0 obj"));
    EXPECT_TRUE(bytes.contains("/Contents 6 0 R"));
    EXPECT_EQ(bytes.count("/Contents"), 1);
    // Entries 1 to 4: page tree, procedure set, page 3, and its unwritten stream 4.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("xref\r\n0 9\r\n0000000000 65535 f\r\n(\\d{10} 00000 n\r\n){3}"
                                                  "0000000000 00001 f\r\n"))
                    .match(QString::fromLatin1(bytes))
                    .hasMatch());
    const ToolResult check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file.path()});
    PDFTEST_SKIP_WITHOUT(check, "qpdf");
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
}

// ---- information, time texts, files ----

TEST(PdfInfo, TextsAreWrittenInOrderOnlyWhenSet)
{
    TBasePDFReport report;
    // Set before the author to show that the order in the file is fixed and does not follow the
    // assignments.
    report.Info().Keywords = QStringLiteral("WEX\\nTöötajad (A)");
    report.Info().Author = QStringLiteral("Jüri");
    const QByteArray bytes = saveToBytes(report);
    // Characters are single Latin bytes here, the balanced parentheses need no escape, and the
    // backslash with its n passes through unchanged.
    EXPECT_TRUE(bytes.contains("/Producer (WEX)\r\n/Author (J\xFCri)\r\n/Keywords (WEX\\nT\xF6\xF6tajad (A))\r\n>>\r\n"));
    EXPECT_FALSE(bytes.contains("/Title"));
    EXPECT_FALSE(bytes.contains("/Creator"));
}

TEST(PdfInfo, TextsPdfDocEncodingReadsOtherwiseAreUtf16WithItsByteOrderMark)
{
    TBasePDFReport report;
    // The three kinds of text are mixed on purpose: letters with a caron and the euro sign need
    // UTF-16, while "Jüri" has the same byte in PDFDocEncoding and stays a literal string. The
    // choice is made for each text separately.
    report.Info().Author = QStringLiteral("Šaška Žužu");
    report.Info().Title = QStringLiteral("Tööaeg (€)");
    report.Info().Creator = QStringLiteral("Jüri");
    report.Info().Keywords = QStringLiteral("WEX\\nŠahtid (A)");
    report.Pages().AddPage();  // the tools read no document without pages
    WrittenFile file(report);
    QFile f(file.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // FEFF is the byte order mark, then four digits per character: 0160 is Š, 0061 is a, 0161 is
    // š.
    EXPECT_TRUE(bytes.contains("/Author <FEFF016000610161006B00610020017D0075017E0075>\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("/Creator (J\xFCri)\r\n"));
    // The line break of the keywords is a character of the text, not an escape inside UTF-16.
    EXPECT_TRUE(bytes.contains("/Keywords <FEFF005700450058000A0160006100680074006900640020002800410029>\r\n"))
        << bytes.toStdString();

    const ToolResult info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file.path()});
    PDFTEST_SKIP_WITHOUT(info, "pdfinfo");
    ASSERT_EQ(info.exitCode, 0) << info.output.toStdString();
    const QString text = QString::fromUtf8(info.output);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Author: +Šaška Žužu\n")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Title: +Tööaeg \\(€\\)\n")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Creator: +Jüri\n")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Keywords: +WEX\nŠahtid \\(A\\)\n")))) << text.toStdString();
    const ToolResult check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file.path()});
    PDFTEST_SKIP_WITHOUT(check, "qpdf");
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
}

TEST(PdfInfo, CreationDateIsTheLocalTimeOfTheWrite)
{
    TBasePDFReport report;
    // Fifteen characters are "(D:" and twelve digits, year to minute, so the seconds and the zone
    // are not compared. A time is taken on both sides of the write in case the minute changes
    // during it.
    const QByteArray before = MakePDFDate(QDateTime::currentDateTime()).left(15);
    const QByteArray bytes = saveToBytes(report);
    // Same date and hour, unless the hour turned during the write.
    const QByteArray after = MakePDFDate(QDateTime::currentDateTime()).left(15);
    EXPECT_TRUE(bytes.contains("/CreationDate " + before) || bytes.contains("/CreationDate " + after));
}

TEST(PdfTimeText, MinutesInTheReportsTimeFormat)
{
    TBasePDFReport report;
    report.TimeFormat = tsTime;
    EXPECT_EQ(report.MakeMinsToTimeStr(-90, false), QStringLiteral("-01:30"));
    // The second argument blanks a zero; with false the zero is written out.
    EXPECT_EQ(report.MakeMinsToTimeStr(0, true), QString());
    EXPECT_EQ(report.MakeMinsToTimeStr(0, false), QStringLiteral("00:00"));
    report.TimeFormat = tsMinutes;
    EXPECT_EQ(report.MakeMinsToTimeStr(-90, false), QStringLiteral("-90"));
}

TEST(PdfFile, AFileThatCannotBeCreatedRaisesBeforeWriting)
{
    QTemporaryDir dir;
    // The folder "puudub" is never made, so the file cannot be created there.
    const QString path = dir.filePath(QStringLiteral("puudub/aruanne.pdf"));
    TBasePDFReport report;
    const QString message = wextest::messageOf<EAppError>([&] { report.SaveToFile(path); });
    // Only the start is compared, because the reason after the colon comes from the system.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Faili \"%1\" ei saa luua: ").arg(path))) << message.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PdfFile, AnExistingFileIsEmptiedFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("aruanne.pdf"));
    {
        // The inner scope closes the old file, and so flushes it, before the report is written
        // over it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Far longer than an empty report, so without truncation the x bytes would remain after
        // the new end and both the ending and the size check would fail.
        old.write(QByteArray(100000, 'x'));
    }
    TBasePDFReport report;
    const QByteArray bytes = saveToBytes(report, path);
    EXPECT_TRUE(bytes.startsWith("%PDF-1.3"));
    EXPECT_TRUE(bytes.endsWith("%%EOF"));
    EXPECT_LT(bytes.size(), 1000);
}

TEST(PdfFile, WritingTwiceGivesTheSameNumbers)
{
    TBasePDFReport report;
    report.Pages().AddPage().AddToContent("0 0 m\r\n");
    const QByteArray first = maskVolatile(saveToBytes(report));
    // The information and catalog objects get their numbers during the write, so a second write
    // must start from the same number again and not count on from the first.
    EXPECT_EQ(maskVolatile(saveToBytes(report)), first);
}

// Every real number keeps its point under a decimal-comma locale and with the program's own separator ",".
TEST(PdfFile, RealNumbersHaveAPointUnderADecimalComma)
{
    // Both settings are global to the process. They are put back right after the file is written
    // and before the checks, so that later tests do not run with a decimal comma.
    const bool comma = setDecimalCommaLocale(LC_NUMERIC);
    const QChar savedSeparator = DecimalSeparator();
    SetDecimalSeparator(u',');

    TBasePDFReport report;
    report.SetNonPrintableMargins(4, 4, 4, 4);
    TPDFPageObject& page = report.Pages().AddPage();
    page.AddToContent(TBasePDFReport::ColorASPDFRGBTriple(0x804020) + " rg\r\n");
    page.BeginTextObject();
    page.SetTextMatrix(30, 100, 100, 0);
    page.SetFont(ffHelvetica, false, false, 10);
    page.ShowText(QStringLiteral("Tekst"));
    page.EndTextObject();
    const QByteArray bytes = saveToBytes(report);

    std::setlocale(LC_NUMERIC, "C.UTF-8");
    SetDecimalSeparator(savedSeparator);
    if (!comma)
        std::cout << "[ NOTE ] no decimal-comma locale installed; the program's separator alone was set\n";
    EXPECT_TRUE(bytes.contains("/CropBox [11.34 11.34 583.66 830.66]"));
    // Each byte is divided by 256, low byte first: 0x20 gives 0.125 for red, 0x40 gives 0.250 for
    // green and 0x80 gives 0.500 for blue.
    EXPECT_TRUE(bytes.contains("0.125 0.250 0.500 rg\r\n"));
    // The matrix of a 30 degree turn is cos, sin, -sin, cos, here 0.87 and 0.50, followed by the
    // position 100, 100.
    EXPECT_TRUE(bytes.contains("0.87 0.50 -0.50 0.87 100 100 Tm\r\n"));
    // Looks through the whole file, so a comma in a number that the checks above do not name is
    // found too.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("\\d,\\d")).match(QString::fromLatin1(bytes)).hasMatch());
}
