// The calibration page: its content stream as fixed bytes, and the file read back by qpdf and poppler.
#include "reports/PDFTestPage.h"
#include "reports/pdf/PDFTypes.h"

#include "PdfTestTools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace pdftest;

namespace {

// Tests the calibration page at two levels: the content stream from LayOutPage() is compared with
// the stored bytes that golden() loads, and files written by SaveToFile() are searched as raw
// bytes and, in one test, read back by external tools. Margins, paper size and orientation are set
// on the page object before it is laid out or saved. When golden() cannot open its file it records
// a failure and goes on with empty bytes, so the caller's comparison still runs.
QByteArray golden(const QString& name)
{
    QFile f(QDir(QStringLiteral(WEX_PDF_TEST_DATA)).filePath(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

TEST(PDFTestPage, TheA4PageIsLaidOutByteForByte)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    TPDFTestPage page;
    page.SetNonPrintableMargins(4, 4, 4, 4);
    const QByteArray content = page.LayOutPage();
    // With the variable set, the run records the current layout as the new expectation. The inner
    // scope matters: it closes and flushes the file before golden() reads the same path below.
    if (qEnvironmentVariableIsSet("WEX_WRITE_GOLDEN")) {
        QFile out(QDir(QStringLiteral(WEX_PDF_TEST_DATA)).filePath(QStringLiteral("testpage-a4.txt")));
        out.open(QIODevice::WriteOnly);
        out.write(content);
    }
    EXPECT_EQ(content, golden(QStringLiteral("testpage-a4.txt")));
    // The picture is object 5, the page's first font resource Helvetica.
    EXPECT_TRUE(content.startsWith("q\r\n24 0 0 23 148 210 cm\r\n/Img5 Do\r\nQ\r\n"));
    EXPECT_EQ(TPDFTestImageObject::HexData().size(), 164);
}

TEST(PDFTestPage, TheFileReadsBackWithTheSettingsInForce)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("test.pdf"));
    TPDFTestPage page;
    page.SetNonPrintableMargins(2, 3, 2, 3);  // measured 12 mm left, 13 mm top
    page.SaveToFile(file);
    // The lambda's QFile closes on return, before the tools open the same file.
    const QByteArray bytes = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // 2 mm is 2 * 72 / 25.4 = 5.67 points and 3 mm is 8.50, so A4's 595 by 842 leaves 595 - 5.67 =
    // 589.33 and 842 - 8.50 = 833.50.
    EXPECT_TRUE(bytes.contains("/CropBox [5.67 8.50 589.33 833.50]")) << bytes.left(2000).toStdString();
    EXPECT_TRUE(bytes.contains("/Filter /ASCIIHexDecode\r\n/Length 164\r\n"));

    const ToolResult check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
    PDFTEST_SKIP_WITHOUT(check, "qpdf");
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    const ToolResult text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    PDFTEST_SKIP_WITHOUT(text, "pdftotext");
    const QString shown = QString::fromUtf8(text.output);
    for (int size = 4; size <= 14; ++size)
        EXPECT_TRUE(shown.contains(QStringLiteral("Helvetica, size %1").arg(size))) << size;
    for (const char* line : {"Paber: A4, Portrait", "Vasakul: 2 mm", "All: 3 mm", "Paremal: 2 mm", "Ülal: 3 mm"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(line))) << line << "\n" << shown.toStdString();
    const ToolResult fonts = runTool(QStringLiteral("pdffonts"), {file});
    PDFTEST_SKIP_WITHOUT(fonts, "pdffonts");
    const QStringList lines = QString::fromUtf8(fonts.output).split(u'\n', Qt::SkipEmptyParts);
    // Has to be an ASSERT: lines[2] below would be out of range with fewer lines.
    ASSERT_EQ(lines.size(), 3) << fonts.output.toStdString();  // header, rule, one font
    EXPECT_TRUE(lines[2].contains(QStringLiteral("Helvetica"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("Type 1"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("WinAnsi"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral(" no "))) << lines[2].toStdString();

    const QString pngDir = qEnvironmentVariable("WEX_PDF_PNG_DIR");
    if (!pngDir.isEmpty())
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), file, QDir(pngDir).filePath(QStringLiteral("testpage"))});
}

TEST(PDFTestPage, ALandscapeA3IsLaidOutPortrait)
{
    PDFTEST_SKIP_WITHOUT_METRICS();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a3.pdf"));
    TPDFTestPage page;
    page.PaperSize = psA3;
    // The orientation is set against the expected result on purpose: the media box and the printed
    // paper line must both come out portrait.
    page.Orientation = poLandscape;
    page.SaveToFile(file);
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 842 1191]"));
    EXPECT_TRUE(bytes.contains("(Paber: A3, Portrait)"));
}

}  // namespace
