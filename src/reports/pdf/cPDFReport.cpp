/*
 * Writes a report as a PDF file and measures text for its layout. The constructor makes the part
 * objects, most of them with a reference back to the report, and SaveToFile streams them in turn,
 * ending with the cross-reference table and the trailer that points to it. SetMeasuringFont stores
 * a width table, which the one-argument GetTextWidth then uses for each text. The other functions
 * convert paper sizes, margins and colours to PDF terms and compose the description of an
 * IBOTooleping from chosen columns.
 */
#include "reports/pdf/cPDFReport.h"

#include "domain/BOTooleping.h"
#include "opf/AppError.h"
#include "opf/WinCodes.h"
#include "opf/fb/Win1252.h"
#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/StandardFontMetrics.h"
#include "reports/pdf/cPDFReportFonts.h"
#include "reports/pdf/cPDFReportImages.h"
#include "reports/pdf/cPDFReportObjects.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace {
struct PaperSize {
    qint32 width;
    qint32 height;
};
// Portrait points of psA4, psA3 and psLetter (Letter is 791 high, as the layouts were made for).
constexpr PaperSize Papers[] = {{595, 842}, {842, 1191}, {612, 791}};

PaperSize orientedPaper(TPDFPaperSize size, TPDFPaperOrientation orientation)
{
    // A size beyond psLetter falls back to A4, which keeps the index inside the array. An unknown
    // orientation has no such fallback and raises.
    const PaperSize paper = Papers[size <= psLetter ? size : psA4];
    if (orientation == poPortrait)
        return paper;
    // Landscape swaps the sides: A4 becomes 842 by 595.
    if (orientation == poLandscape)
        return {paper.height, paper.width};
    throw EAppError(QStringLiteral("Tundmatu paberi orientatsioon!"));
}
}  // namespace

TBasePDFReport::TBasePDFReport()
    : m_xrefTable(std::make_unique<TPDFxrefTable>()),
      m_info(std::make_unique<TPDFInfoObject>(*this)),
      m_catalog(std::make_unique<TPDFCatalogObject>(*this)),
      m_pages(std::make_unique<TPDFPagesObject>(*this)),
      m_fonts(std::make_unique<TPDFBase14Fonts>(*this)),
      m_procSets(std::make_unique<TPDFProcSets>(*this)),
      m_xObjects(std::make_unique<TPDFXObjects>())
{
}

// Defaulted here, where the included headers give unique_ptr the complete classes it needs to
// delete the parts.
TBasePDFReport::~TBasePDFReport() = default;

void TBasePDFReport::SaveToFile(const QString& fileName)
{
    // An existing file of that name is emptied on opening, before anything is written.
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EAppError(QStringLiteral("Faili \"%1\" ei saa luua: %2")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    // The header must open the file and the trailer close it: the cross-reference table lists the
    // offsets of objects, which are known once they are written.
    SavePDFHeaderToStream(file);
    m_info->SaveToStream(file);
    m_catalog->SaveToStream(file);
    m_pages->SaveToStream(file);
    m_fonts->SaveToStream(file);
    m_procSets->SaveToStream(file);
    m_xObjects->SaveToStream(file);
    SavePDFTrailerToStream(file);
    // QFile buffers its writes, so a full disk may show only at the flush; closing in the
    // destructor would not report it.
    if (!file.flush())
        throw PDFWriteError(file);
}

void TBasePDFReport::SetMargins(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    Margins = {left, top, right, bottom};
}

void TBasePDFReport::SetNonPrintableMargins(qint32 left, qint32 top, qint32 right, qint32 bottom)
{
    NPMargins = {left, top, right, bottom};
}

TPDFMargins TBasePDFReport::GetNPMarginDots() const
{
    // Each side is rounded on its own: 5 mm is 14.17 points and gives 14, 10 mm is 28.35 and gives
    // 28.
    const auto dots = [](qint32 mm) { return RoundHalfEven(mm * PointsPerMillimetre); };
    return {dots(NPMargins.Left), dots(NPMargins.Top), dots(NPMargins.Right), dots(NPMargins.Bottom)};
}

qint32 TBasePDFReport::GetPageWidth(TPDFPaperSize size, TPDFPaperOrientation orientation)
{
    return orientedPaper(size, orientation).width;
}

qint32 TBasePDFReport::GetPageHeight(TPDFPaperSize size, TPDFPaperOrientation orientation)
{
    return orientedPaper(size, orientation).height;
}

QByteArray TBasePDFReport::GetFontName(TPDFFontFamily family, bool bold, bool italic)
{
    return m_fonts->GetFontName(family, bold, italic);
}

qint32 TBasePDFReport::GetTextWidth(const QString& text, TPDFFontFamily family, bool bold, bool italic, qint32 size)
{
    // The font stays set after this call, so later calls of GetTextWidth with only a text measure
    // in it too.
    SetMeasuringFont(family, bold, italic, size);
    return GetTextWidth(text);
}

void TBasePDFReport::SetMeasuringFont(TPDFFontFamily family, bool bold, bool italic, qint32 size)
{
    // A family outside the five keeps the one set before. The widths come first: a font whose metrics can't
    // be read leaves the measuring font as it was.
    const TPDFFontFamily measured = family <= ffZapfDingbats ? family : m_measuring.family;
    // The pointer can be kept because width tables are never dropped; measuring then needs no lock
    // or cache lookup for each text.
    m_measuring = {measured, bold, italic, size, &StandardFontMetrics::Widths(measured, bold, italic)};
}

qint32 TBasePDFReport::GetTextWidth(const QString& text) const
{
    // Up to the next whole point: a box as wide as the measure always holds the text.
    const qint64 w = GetTextWidthTenThousandths(text);
    // 122200 is 12.22 points and gives 13, while 120000 is exactly 12 and stays 12.
    return static_cast<qint32>((w + 9999) / 10000);
}

qint64 TBasePDFReport::GetTextWidthTenThousandths(const QString& text) const
{
    // A null table is looked up from the family and style on each call, since this const method
    // does not store it.
    const auto& widths = m_measuring.widths ? *m_measuring.widths
                                            : StandardFontMetrics::Widths(m_measuring.family, m_measuring.bold,
                                                                          m_measuring.italic);
    // One buffer for the bytes of every text measured: a report measures each of its cells.
    thread_local QByteArray bytes;
    // Resizing to 0 empties the buffer but keeps its memory for the next text.
    bytes.resize(0);
    fb::appendWin1252(bytes, text);
    const qint64 units = StandardFontMetrics::TextWidth(widths, bytes);
    // Widths are thousandths of the font size, so units times size are thousandths of a point and
    // ten times that are ten-thousandths: 500 units at size 9 give 45000, or 4.5 points.
    return units * m_measuring.size * 10;
}

QByteArray TBasePDFReport::ColorASPDFRGBTriple(qint32 color)
{
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    colorToRGB(color, red, green, blue);
    return From255ScaleToPDFScale(red) + ' ' + From255ScaleToPDFScale(green) + ' ' + From255ScaleToPDFScale(blue);
}

QByteArray From255ScaleToPDFScale(quint8 component)
{
    // 128 gives "0.500" and 255 gives "0.996". The smallest step, 1, is 0.0039 and gives "0.004",
    // so only 0 takes the short form.
    const double value = component / 256.0;
    return value <= 0.001 ? QByteArray("0") : PDFFloat(value, 3);
}

QString TBasePDFReport::MakeMinsToTimeStr(int minutes, bool blankIfZero) const
{
    return MinsToTimeStr(minutes, TimeFormat, blankIfZero);
}

void TBasePDFReport::SavePDFHeaderToStream(QIODevice& stream) const
{
    // The second line is a PDF comment with bytes above 127, which marks the file as binary for
    // programs that transfer it. The 15 counts both lines with their line ends.
    const QByteArray header("%PDF-1.3\r%\x80\xA9\xF7\r\n", 15);
    WritePDFBytes(stream, header);
}

void TBasePDFReport::SavePDFTrailerToStream(QIODevice& stream)
{
    // The table goes out first because startxref below names the offset where it begins.
    m_xrefTable->SaveToStream(stream);
    // Without its braces and dashes the UUID is 32 hex digits. Both parts of the ID are equal, as
    // PDF has it for a newly made file.
    const QByteArray id = StripNonHexChars(QUuid::createUuid().toString()).toUpper().toLatin1();
    const QByteArray trailer = "trailer\r\n<<\r\n/Size " + PDFInt(m_xrefTable->GetCount()) + "\r\n/Root " +
                               PDFInt(m_catalog->ObjNumber()) + " 0 R\r\n/Info " + PDFInt(m_info->ObjNumber()) +
                               " 0 R\r\n/ID [<" + id + "> <" + id + ">]\r\n>>\r\nstartxref\r\n" +
                               PDFInt(m_xrefTable->XRefOffset()) + "\r\n%%EOF";
    WritePDFBytes(stream, trailer);
}

// Walks the fixed print order and not the set, so the result does not depend on how the columns
// were ticked; a ticked column outside that order is left out.
std::vector<TColumnTootajaKind> TLPrintColumns(const TColumnsTootaja& ticked)
{
    std::vector<TColumnTootajaKind> columns;
    for (const TColumnTootajaKind column : TLColumnPrintOrder)
        if (ticked.contains(column))
            columns.push_back(column);
    return columns;
}

QString TBasePDFReport::GetToolepinguDescription(IBOTooleping* leping, const std::vector<TColumnTootajaKind>& columns) const
{
    if (!leping)
        return {};
    if (columns.empty())
        return leping->Description();
    QString text;
    for (const TColumnTootajaKind column : columns) {
        // Testing the text so far, and not the position, keeps a separator from leading when the
        // first value is empty. The values follow the order of columns, which is not sorted here.
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += GetTLColValue(leping, column, TimeFormat);
    }
    return text;
}
