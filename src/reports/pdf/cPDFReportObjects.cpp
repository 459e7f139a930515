/*
 * Builds the file's indirect objects and the operator text of its pages. Layouts add pages and
 * append operators to their content, which stays in memory until saving. Objects refer to each
 * other by number, so whatever is referred to must be registered before the referring text is
 * built. The page tree is saved once the layouts are done, because it lists the fonts and images
 * made so far. The cross-reference table comes after the objects, because it prints the offsets
 * that Write noted for them.
 */
#include "reports/pdf/cPDFReportObjects.h"

#include "reports/pdf/PDFFormat.h"
#include "reports/pdf/cPDFReport.h"
#include "reports/pdf/cPDFReportFonts.h"
#include "reports/pdf/cPDFReportImages.h"

#include <QDateTime>
#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace {
// Bezier control offset of a quarter circle: 4 (sqrt 2 - 1) / 3.
constexpr double CircleKappa = 0.5522847498;

QByteArray ref(qint32 number)
{
    return PDFInt(number) + " 0 R";
}
}  // namespace

// ---- objects and their numbers ----

void WritePDFBytes(QIODevice& stream, const QByteArray& bytes)
{
    // A short write counts as a failure just as the -1 of a device error does.
    if (stream.write(bytes) != bytes.size())
        throw PDFWriteError(stream);
}

EAppError PDFWriteError(const QIODevice& stream)
{
    return EAppError(QStringLiteral("PDF faili kirjutamine ebaõnnestus: %1").arg(stream.errorString()));
}

void TBasePDFObject::SaveToStream(QIODevice& stream)
{
    // Must come before Head, which prints the number. An object saved again keeps the number it
    // has.
    if (m_objNumber == 0)
        Register();
    Write(stream, Head() + SaveObjectData() + "endobj\r\n");
}

void TBasePDFObject::Register()
{
    // The table keeps a plain pointer, so the object must stay alive until the table has been
    // saved.
    m_objNumber = m_report.XRefTable().AddObject(this);
}

QByteArray TBasePDFObject::Head() const
{
    return PDFInt(m_objNumber) + " 0 obj\r\n";
}

void TBasePDFObject::Write(QIODevice& stream, const QByteArray& text)
{
    // Taken before writing, because the cross-reference entry must point at the first byte of "n 0
    // obj".
    m_fileOffset = static_cast<qint32>(stream.pos());
    WritePDFBytes(stream, text);
    // Reached only when the write succeeded, since WritePDFBytes throws otherwise.
    m_written = true;
}

qint32 TPDFxrefTable::AddObject(TBasePDFObject* object)
{
    m_entries.push_back(object);
    // The size after adding is the number: the entry at index 0 is object 1, as number 0 belongs
    // to the head of the free list.
    return static_cast<qint32>(m_entries.size());
}

void TPDFxrefTable::SaveToStream(QIODevice& stream)
{
    m_xrefOffset = static_cast<qint32>(stream.pos());
    // Each entry must be exactly 20 bytes with its line end, hence the padded offsets: 1234
    // becomes "0000001234 00000 n". Readers find an object by multiplying its number.
    QByteArray text = "xref\r\n0 " + PDFInt(GetCount()) + "\r\n0000000000 65535 f\r\n";
    for (const TBasePDFObject* object : m_entries) {
        if (object->Written())
            text += QByteArray::number(object->FileOffset()).rightJustified(10, '0') + " 00000 n\r\n";
        else
            text += "0000000000 00001 f\r\n";
    }
    WritePDFBytes(stream, text);
}

// ---- document objects ----

QByteArray TPDFInfoObject::SaveObjectData() const
{
    // The date is the moment of saving, not of creating the report.
    QByteArray body = "<<\r\n/CreationDate " + MakePDFDate(QDateTime::currentDateTime()) + "\r\n/Producer (WEX)\r\n";
    const std::pair<const char*, const QString*> texts[] = {
        {"Author", &Author}, {"Title", &Title}, {"Creator", &Creator}, {"Keywords", &Keywords}};
    // An empty text leaves its key out of the dictionary.
    for (const auto& [key, text] : texts)
        if (!text->isEmpty())
            body += QByteArray("/") + key + ' ' + PDFInfoString(*text) + "\r\n";
    return body + ">>\r\n";
}

QByteArray TPDFCatalogObject::SaveObjectData() const
{
    return "<<\r\n/Type /Catalog\r\n/Pages " + ref(Report().Pages().ObjNumber()) + "\r\n>>\r\n";
}

TPDFProcSets::TPDFProcSets(TBasePDFReport& report) : TBasePDFObject(report)
{
    Register();
}

QByteArray TPDFProcSets::SaveObjectData() const
{
    return "[/PDF /Text]\r\n";
}

TPDFPageContent::TPDFPageContent(TBasePDFReport& report) : TBasePDFObject(report)
{
    // Numbered even if the page stays empty; the number is then listed as free in the
    // cross-reference table.
    Register();
}

QByteArray TPDFPageContent::SaveObjectData() const
{
    return "<< /Length " + PDFInt(Data.size()) + " >>\r\nstream\r\n" + Data + "endstream\r\n";
}

// ---- page tree ----

TPDFPagesObject::TPDFPagesObject(TBasePDFReport& report) : TBasePDFObject(report)
{
    Register();
}

TPDFPagesObject::~TPDFPagesObject() = default;

TPDFPageObject& TPDFPagesObject::AddPage()
{
    m_kids.push_back(std::make_unique<TPDFPageObject>(Report(), *this));
    return *m_kids.back();
}

// Writes the root itself instead of using SaveObjectData, because the pages have to follow it as
// objects of their own. The root can name them before they are written, since they got their
// numbers in AddPage.
void TPDFPagesObject::SaveToStream(QIODevice& stream)
{
    TBasePDFReport& report = Report();
    QByteArray text = Head() + "<<\r\n/Type /Pages\r\n/Count " + PDFInt(GetCount()) + "\r\n/Kids [";
    for (const auto& page : m_kids)
        text += ref(page->ObjNumber()) + ' ';
    text += "]\r\n/Resources <<\r\n /Font " + report.Fonts().AsPDFStream() + "\r\n";
    if (report.XObjects().GetCount() > 0)
        text += " /XObject " + report.XObjects().AsPDFStream() + "\r\n";
    text += " /ProcSet " + ref(report.ProcSets().ObjNumber()) + " >>\r\n>>\r\nendobj\r\n";
    Write(stream, text);
    for (const auto& page : m_kids)
        page->SaveToStream(stream);
}

TPDFPageObject::TPDFPageObject(TBasePDFReport& report, TPDFPagesObject& parent)
    : TBasePDFObject(report), m_parent(parent)
{
    // The page registers before it makes its content, so the two numbers are adjacent: page 3 has
    // content 4.
    Register();
    m_content = std::make_unique<TPDFPageContent>(report);
}

TPDFPageObject::~TPDFPageObject() = default;

void TPDFPageObject::SaveToStream(QIODevice& stream)
{
    const TBasePDFReport& report = Report();
    // Size, orientation and margins are read on saving, so one setting holds for all pages,
    // including those laid out before it was changed.
    const qint32 w = report.FitPageSize ? report.CustomPageWidth
                                        : TBasePDFReport::GetPageWidth(report.PaperSize, report.Orientation);
    const qint32 h = report.FitPageSize ? report.CustomPageHeight
                                        : TBasePDFReport::GetPageHeight(report.PaperSize, report.Orientation);
    const TPDFMargins& np = report.NPMargins;
    // The media box is the whole sheet. The crop box moves each edge inwards by its margin, so
    // right and top are subtracted from the sheet's size; zero margins make the boxes equal.
    QByteArray text = Head() + "<<\r\n/Type /Page\r\n/Parent " + ref(m_parent.ObjNumber()) + "\r\n/MediaBox [0 0 " +
                      PDFInt(w) + ' ' + PDFInt(h) + "]\r\n/CropBox [" + PDFFloat(np.Left * PointsPerMillimetre) + ' ' +
                      PDFFloat(np.Bottom * PointsPerMillimetre) + ' ' +
                      PDFFloat(w - np.Right * PointsPerMillimetre) + ' ' +
                      PDFFloat(h - np.Top * PointsPerMillimetre) + "]\r\n";
    // Decides both the reference and the writing of the stream, so that a page never points at an
    // object left out of the file.
    const bool hasContent = !m_content->Data.isEmpty();
    if (hasContent)
        text += "/Contents " + ref(m_content->ObjNumber()) + "\r\n";
    Write(stream, text + ">>\r\nendobj\r\n");
    if (hasContent)
        m_content->SaveToStream(stream);
}

// ---- page content ----

void TPDFPageObject::AddToContent(const QByteArray& text)
{
    m_content->Data += text;
}

void TPDFPageObject::SetFont(TPDFFontFamily family, bool bold, bool italic, qint32 size)
{
    // The font may be created here, which is why layouts must finish before the page tree is
    // saved.
    AddToContent(Report().GetFontName(family, bold, italic) + ' ' + PDFInt(size) + " Tf\r\n");
}

void TPDFPageObject::UseFont(TPDFFontFamily family, bool bold, bool italic, qint32 size)
{
    SetFont(family, bold, italic, size);
    Report().SetMeasuringFont(family, bold, italic, size);
}

void TPDFPageObject::BeginClip(qint32 x, qint32 y, qint32 width, qint32 height)
{
    // The graphics state cannot be saved inside a text object.
    if (m_inTextMode)
        throw EAppError(QStringLiteral("Clipping inside a text object!"));
    // The q saves the state and W n makes the rectangle the clip without painting it. Clips may be
    // nested; each cuts within the one around it.
    AddToContent("q " + PDFInt(x) + ' ' + PDFInt(y) + ' ' + PDFInt(width) + ' ' + PDFInt(height) + " re W n\r\n");
    ++m_clipDepth;
}

void TPDFPageObject::EndClip()
{
    // A Q without its q would unbalance the graphics state, so the depth is checked first.
    if (m_inTextMode || m_clipDepth == 0)
        throw EAppError(QStringLiteral("No clip to end!"));
    AddToContent("Q\r\n");
    --m_clipDepth;
}

void TPDFPageObject::BeginTextObject()
{
    if (m_inTextMode)
        throw EAppError(QStringLiteral("Text objects cannot be nested!"));
    AddToContent("BT\r\n");
    m_inTextMode = true;
}

void TPDFPageObject::EndTextObject()
{
    if (!m_inTextMode)
        throw EAppError(QStringLiteral("Not in text mode!"));
    AddToContent("ET\r\n");
    m_inTextMode = false;
}

void TPDFPageObject::SetCaretPos(qint32 x, qint32 y, qint32 leading)
{
    // Tm sets the line start absolutely, whereas the ShowText moves are relative to it. A caller
    // tracking curX and curY has to start them at this x and y.
    AddToContent("1 0 0 1 " + PDFInt(x) + ' ' + PDFInt(y) + " Tm\r\n");
    // A leading of 0 writes nothing, so the earlier leading stays in force.
    if (leading != 0)
        AddToContent(PDFInt(leading) + " TL\r\n");
}

void TPDFPageObject::SetTextMatrix(qint32 angle, qint32 x, qint32 y, qint32 leading)
{
    if (angle == 0) {
        SetCaretPos(x, y, leading);
        return;
    }
    // The matrix is cos, sin, -sin, cos: 90 degrees gives 0 1 -1 0, text running upwards. Later
    // moves are turned too, as they are measured along the rotated axes.
    const double a = angle * M_PI / 180;
    AddToContent(PDFFloat(std::cos(a)) + ' ' + PDFFloat(std::sin(a)) + ' ' + PDFFloat(-std::sin(a)) + ' ' +
                 PDFFloat(std::cos(a)) + ' ' + PDFInt(x) + ' ' + PDFInt(y) + " Tm\r\n");
    if (leading != 0)
        AddToContent(PDFInt(leading) + " TL\r\n");
}

namespace {

// Appends to a page's content through one growth: a report shows a text for every cell.
class ContentWriter {
public:
    // Grows the data by room and then writes through a bare pointer with no bounds check, so room
    // must be at least what will be written. Nothing else may change the data while the writer
    // lives, because a reallocation would leave the pointer dangling.
    ContentWriter(QByteArray& data, qsizetype room) : m_data(data)
    {
        const qsizetype from = data.size();
        m_data.resize(from + room);
        m_at = m_data.data() + from;
    }
    // Cuts off the unused room, so the content is complete only after the writer is gone.
    ~ContentWriter() { m_data.truncate(m_at - m_data.data()); }
    ContentWriter(const ContentWriter&) = delete;
    ContentWriter& operator=(const ContentWriter&) = delete;

    template <qsizetype N>
    ContentWriter& operator<<(const char (&literal)[N])
    {
        // N counts the literal's closing zero, which must not reach the content.
        m_at = std::copy_n(literal, N - 1, m_at);
        return *this;
    }
    ContentWriter& operator<<(char c)
    {
        *m_at++ = c;
        return *this;
    }
    ContentWriter& operator<<(qint32 value)
    {
        m_at = WritePDFInt(m_at, value);
        return *this;
    }
    ContentWriter& operator<<(const QString& text)
    {
        m_at = WritePDFText(m_at, text);
        return *this;
    }

private:
    QByteArray& m_data;
    char* m_at = nullptr;
};

// A text shown after a move of the text position: its room, and its spelling.
qsizetype movedTextRoom(const QString& text)
{
    // The 16 covers the fixed characters of writeMovedText, which are 12: one space, " Td (" and
    // ") Tj" with its line end. Raise it if that spelling grows.
    return 2 * PDFIntRoom + PDFTextRoom(text) + 16;
}

void writeMovedText(ContentWriter& out, qint32 dx, qint32 dy, const QString& text)
{
    out << dx << ' ' << dy << " Td (" << text << ") Tj\r\n";
}

}  // namespace

// The shown texts go straight into the content: a report shows one for every cell.
void TPDFPageObject::ShowText(const QString& text)
{
    // The writer is a temporary, so the data is trimmed at the end of this statement. The fixed
    // characters take 7 of the 8 bytes.
    ContentWriter(m_content->Data, PDFTextRoom(text) + 8) << '(' << text << ") Tj\r\n";
}

void TPDFPageObject::ShowText(qint32 x, qint32 y, const QString& text)
{
    ContentWriter out(m_content->Data, movedTextRoom(text));
    writeMovedText(out, x, y, text);
}

void TPDFPageObject::ShowTextOnNextLine(const QString& text)
{
    // The ' operator first moves down by the leading last set, then shows the text. A caller's
    // curX and curY do not learn of this move.
    ContentWriter(m_content->Data, PDFTextRoom(text) + 8) << '(' << text << ") '\r\n";
}

void TPDFPageObject::ShowTextMoved(qint32& curX, qint32& curY, qint32 dx, qint32 dy, const QString& text)
{
    ShowText(dx, dy, text);
    curX += dx;
    curY += dy;
}

void TPDFPageObject::ShowTextLeftAligned(qint32& curX, qint32& curY, qint32 x, qint32 y, const QString& text)
{
    // Td is relative, so the target is turned into a distance: from curX 100 to x 130 it moves 30.
    ShowTextMoved(curX, curY, x - curX, y - curY, text);
}

void TPDFPageObject::ShowTextsLeftAligned(qint32& curX, qint32& curY, std::span<const TPlacedText> texts)
{
    // The room for all texts is summed first, so that the content grows once. Each text pointer
    // must be set.
    qsizetype room = 0;
    for (const TPlacedText& t : texts)
        room += movedTextRoom(*t.text);
    ContentWriter out(m_content->Data, room);
    for (const TPlacedText& t : texts) {
        // Each move starts from the text before it: from (50, 712), texts at (50, 700) and (50,
        // 688) both move by 0 -12.
        writeMovedText(out, t.x - curX, t.y - curY, *t.text);
        curX = t.x;
        curY = t.y;
    }
}

void TPDFPageObject::ShowTextCenterAligned(qint32& curX, qint32& curY, qint32 x, qint32 y, qint32 width,
                                           const QString& text)
{
    // Measured in the report's measuring font, which SetFont alone does not change; UseFont keeps
    // it equal to the shown font.
    const qint32 w = Report().GetTextWidth(text);
    // Half the spare width, cut towards zero: x 100, width 61 and a text of 30 start at 115. A
    // text wider than the box sticks out on both sides.
    ShowTextMoved(curX, curY, x + (width - w) / 2 - curX, y - curY, text);
}

void TPDFPageObject::ShowTextRightAligned(qint32& curX, qint32& curY, qint32 x, qint32 y, qint32 width,
                                          const QString& text)
{
    const qint32 w = Report().GetTextWidth(text);
    // The text ends at x + width: x 100, width 61 and a text of 30 start at 131. A wider text
    // sticks out to the left.
    ShowTextMoved(curX, curY, x + width - w - curX, y - curY, text);
}

void TPDFPageObject::Circle(qint32 x, qint32 y, qint32 radius)
{
    const qint32 r = radius;
    // Rounded because the points are whole: radius 10 gives 5.52, so 6.
    const qint32 c = RoundHalfEven(r * CircleKappa);
    // Each row holds two control points and an end point, where the next row begins; the last ends
    // at the starting point. Radius 10 at (50, 50) starts at 50 60, and its first row is 56 60 60
    // 56 60 50.
    const qint32 segments[4][6] = {{x + c, y + r, x + r, y + c, x + r, y},
                                   {x + r, y - c, x + c, y - r, x, y - r},
                                   {x - c, y - r, x - r, y - c, x - r, y},
                                   {x - r, y + c, x - c, y + r, x, y + r}};
    QByteArray text = PDFInt(x) + ' ' + PDFInt(y + r) + " m ";
    for (int s = 0; s < 4; ++s) {
        for (int i = 0; i < 6; ++i)
            text += PDFInt(segments[s][i]) + (i < 5 ? " " : "");
        text += s < 3 ? " c " : " c\r\n";
    }
    AddToContent(text);
}
