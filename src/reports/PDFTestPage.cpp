/*
 * Builds a one-page measuring sheet by writing PDF path and text operators straight into the page
 * content, in points (1/72 inch) counted from the lower left corner. SaveToFile runs the layout
 * and then has the base class write the report that the layout filled. The bitmap is a report
 * object of its own, painted on the page and supplying its dictionary entries and stream itself.
 */
#include "reports/PDFTestPage.h"

#include "opf/Progressor.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/PDFTypes.h"
#include "reports/pdf/cPDFReportObjects.h"

TPDFTestImageObject::TPDFTestImageObject(TBasePDFReport& report) : TPDFImageObject(report)
{
    PixWidth = 24;
    PixHeight = 23;
}

// Each group of six digits is one row of 24 pixels, so the 23 groups must match PixWidth and
// PixHeight. The decoder skips the blanks and line breaks; ">" marks the end of the data.
QByteArray TPDFTestImageObject::HexData()
{
    return "003B00 002700 002480 0E4940 114920 14B220 3CB650\r\n"
           "75FE88 17FF8C 175F14 1C07E2 3803C4 703182 F8EDFC\r\n"
           "B2BBC2 BB6F84 31BFC2 18EA3C 0E3E00 07FC00 03F800\r\n"
           "1E1800 1FF800>";
}

QByteArray TPDFTestImageObject::SaveObjectData() const
{
    const QByteArray hex = HexData();
    // Length counts the encoded hex text, not the 69 bytes it decodes to, and leaves out the line
    // break before endstream.
    return "/Width " + PDFInt(PixWidth) + "\r\n/Height " + PDFInt(PixHeight) +
           "\r\n/BitsPerComponent 1\r\n/ColorSpace /DeviceGray\r\n/Filter /ASCIIHexDecode\r\n/Length " +
           PDFInt(hex.size()) + "\r\n>>\r\nstream\r\n" + hex + "\r\nendstream\r\n";
}

// Every call adds a page and an image to the report, and SaveToFile makes such a call itself.
QByteArray TPDFTestPage::LayOutPage()
{
    // The page is portrait whatever was chosen: only the paper size comes from the dialog.
    const TPDFPaperOrientation orientation = poPortrait;
    Orientation = orientation;
    FitPageSize = false;
    const qint32 W = GetPageWidth(PaperSize, orientation);
    const qint32 H = GetPageHeight(PaperSize, orientation);
    TPDFPageObject& page = Pages().AddPage();

    auto& image = XObjects().RegisterObj(std::make_unique<TPDFTestImageObject>(*this));
    image.PaintToPage(page, W / 4, H / 4);

    const QByteArray cx = PDFFloat(W / 2.0);
    // The centre lines run 10 points past the paper on both sides, so they reach its very edges.
    page.AddToContent(cx + ' ' + PDFInt(H + 10) + " m " + cx + " -10 l\r\n");
    const QByteArray cy = PDFFloat(H / 2.0);
    page.AddToContent("-10 " + cy + " m " + PDFInt(W + 10) + ' ' + cy + " l\r\n");
    page.Circle(W / 2, H / 2, 20);
    // 15 mm is 42.52 points.
    const QByteArray s = PDFFloat(15 * 72 / 25.4);
    page.AddToContent("400 " + PDFInt(H - 230) + ' ' + s + ' ' + s + " re\r\n");
    // The negative width draws leftwards, from x = 500 to 457.
    page.AddToContent("500 " + PDFInt(H - 230) + " -" + PDFInt(43) + ' ' + PDFInt(43) + " re\r\n");
    page.AddToContent("S\r\n");

    for (int i = 0, y = H - 120; i <= 5; ++i, y -= 10) {
        page.AddToContent(PDFInt(i) + " w\r\n");
        page.AddToContent("400 " + PDFInt(y) + " m 500 " + PDFInt(y) + " l S\r\n");
    }
    page.BeginTextObject();
    // The leading of 10 equals the step between the lines above, which keeps each digit beside its
    // line.
    page.AddToContent("1 0 0 1 390 " + PDFInt(H - 113) + " Tm\r\n10 TL\r\n");
    page.SetFont(ffHelvetica, false, false, 8);
    for (int i = 0; i <= 5; ++i)
        page.ShowTextOnNextLine(QString::number(i));
    page.EndTextObject();

    const double tenMm = 10 * 72 / 25.4;
    const QByteArray d = PDFFloat(tenMm);
    // Dashes and gaps are both 10 mm (28.35 points); the width goes back to 1 after the loop left
    // it at 5. The dash pattern stays set, so anything stroked later on this page is dashed too.
    page.AddToContent('[' + d + "] 0 d\r\n1 w\r\n");
    page.AddToContent(d + ' ' + PDFInt(H) + " m " + d + " 0 l\r\n");
    page.AddToContent("0 " + d + " m " + PDFInt(W) + ' ' + d + " l\r\n");
    const QByteArray t = PDFFloat(H - tenMm);
    page.AddToContent("0 " + t + " m " + PDFInt(W) + ' ' + t + " l\r\n");
    const QByteArray r = PDFFloat(W - tenMm);
    page.AddToContent(r + ' ' + PDFInt(H) + " m " + r + " 0 l\r\n");
    page.AddToContent("S\r\n");

    // The widest line is measured to centre it on a quarter of the page width; the smaller sizes
    // start at the same left edge.
    const qint32 w = GetTextWidth(QStringLiteral("Helvetica, size 14"), ffHelvetica, false, false, 14);
    page.BeginTextObject();
    page.AddToContent("1 0 0 1 " + PDFInt(W / 4 - w / 2) + ' ' + PDFInt(H - 100) + " Tm\r\n14 TL\r\n");
    for (int size = 4; size <= 14; ++size) {
        page.SetFont(ffHelvetica, false, false, size);
        page.ShowTextOnNextLine(QStringLiteral("Helvetica, size ") + QString::number(size));
    }
    page.EndTextObject();

    const qint32 y = H - H / 2 - 50;
    page.BeginTextObject();
    page.AddToContent("1 0 0 1 " + PDFInt(W / 2 + 40) + ' ' + PDFInt(y) + " Tm\r\n10 TL\r\n");
    page.SetFont(ffHelvetica, false, false, 8);
    page.ShowTextOnNextLine(QStringLiteral("Paber: ") + PaperSizeName(PaperSize) + QStringLiteral(", ")
                            + PaperOrientationName(orientation));
    // The margins are only printed as text here; they shift nothing in the drawing.
    page.ShowTextOnNextLine(QStringLiteral("Vasakul: %1 mm").arg(NPMargins.Left));
    page.ShowTextOnNextLine(QStringLiteral("All: %1 mm").arg(NPMargins.Bottom));
    page.ShowTextOnNextLine(QStringLiteral("Paremal: %1 mm").arg(NPMargins.Right));
    page.ShowTextOnNextLine(QStringLiteral("Ülal: %1 mm").arg(NPMargins.Top));
    page.EndTextObject();
    return page.Content().Data;
}

void TPDFTestPage::SaveToFile(const QString& fileName)
{
    LayOutPage();
    if (Progressor)
        Progressor->SetInfoMsg(QStringLiteral("Salvestamine ja ekraanile toomine"));
    TBasePDFReport::SaveToFile(fileName);
}
