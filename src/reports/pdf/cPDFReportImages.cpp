/*
 * Numbers and names external objects, places images on pages and packs their pixels into PDF
 * streams. A picture goes in through SetBitmap, PaintToPage adds a reference by resource name to a
 * page's content, and the pixels are written once, on saving, however often the image was drawn.
 */
#include "reports/pdf/cPDFReportImages.h"

#include "opf/AppError.h"
#include "reports/pdf/PDFFormat.h"

namespace {
// Both tables are indexed by TPDFXObjectKind, so their order must follow the enum.
const char* const ResPrefix[] = {"Img", "Frm", "ps"};
const char* const Subtype[] = {"Image", "Form", "PS"};
}  // namespace

TPDFBaseXObject::TPDFBaseXObject(TBasePDFReport& report, TPDFXObjectKind kind) : TBasePDFObject(report), m_kind(kind)
{
    // Checked before Register, so that a failed construction leaves no pointer to a dead object in
    // the cross-reference table.
    if (kind > xokPS)
        throw EAppError(QStringLiteral("Unknown XObject type"));
    Register();
    m_resName = ResPrefix[kind] + PDFInt(ObjNumber());
}

void TPDFBaseXObject::SaveToStream(QIODevice& stream)
{
    Write(stream, Head() + "<<\r\n/Type /XObject\r\n/Subtype /" + Subtype[m_kind] + "\r\n" + SaveObjectData() +
                      "endobj\r\n");
}

void TPDFImageObject::SetBitmap(TPDFBitmap bitmap)
{
    m_bitmap = std::move(bitmap);
    PixWidth = m_bitmap.Width;
    PixHeight = m_bitmap.Height;
}

void TPDFImageObject::PaintToPage(TPDFPageObject& page, qint32 x, qint32 y) const
{
    // An image fills a unit square, so the matrix scales it to its pixel size; Q then drops the
    // scaling for what follows.
    page.AddToContent("q\r\n" + PDFInt(PixWidth) + " 0 0 " + PDFInt(PixHeight) + ' ' + PDFInt(x) + ' ' + PDFInt(y) +
                      " cm\r\n/" + ResName() + " Do\r\nQ\r\n");
}

QByteArray TPDFImageObject::Samples() const
{
    const TPDFBitmap& b = m_bitmap;
    QByteArray samples;
    if (b.Monochrome) {
        // Rounds up to whole bytes: 10 pixels take 2 bytes, and pixel 9 sets bit 0x40 of the
        // second.
        const qint32 rowBytes = (b.Width + 7) / 8;
        samples.fill('\0', static_cast<qsizetype>(rowBytes) * b.Height);
        for (qint32 y = 0; y < b.Height; ++y)
            for (qint32 x = 0; x < b.Width; ++x)
                if (b.Pixel(x, y) != 0)
                    samples[y * rowBytes + x / 8] = static_cast<char>(samples[y * rowBytes + x / 8] | (0x80 >> (x % 8)));
        return samples;
    }
    samples.reserve(static_cast<qsizetype>(b.Width) * b.Height * 3);
    for (qint32 y = 0; y < b.Height; ++y)
        for (qint32 x = 0; x < b.Width; ++x) {
            const quint32 rgb = b.Pixel(x, y);
            samples += static_cast<char>(rgb >> 16);
            samples += static_cast<char>(rgb >> 8);
            samples += static_cast<char>(rgb);
        }
    return samples;
}

QByteArray TPDFImageObject::SaveObjectData() const
{
    // Built first because /Length stands before the data. The samples follow the bitmap's own
    // size, so PixWidth and PixHeight must still match it here.
    const QByteArray samples = Samples();
    return "/Width " + PDFInt(PixWidth) + "\r\n/Height " + PDFInt(PixHeight) + "\r\n" +
           (m_bitmap.Monochrome ? "/BitsPerComponent 1\r\n/ColorSpace /DeviceGray\r\n"
                                : "/BitsPerComponent 8\r\n/ColorSpace /DeviceRGB\r\n") +
           "/Length " + PDFInt(samples.size()) + "\r\n>>\r\nstream\r\n" + samples + "\r\nendstream\r\n";
}

QByteArray TPDFXObjects::AsPDFStream() const
{
    QByteArray text = "<< ";
    for (const auto& item : m_items)
        text += '/' + item->ResName() + ' ' + PDFInt(item->ObjNumber()) + " 0 R ";
    return text + ">>";
}

void TPDFXObjects::SaveToStream(QIODevice& stream)
{
    for (const auto& item : m_items)
        item->SaveToStream(stream);
}
