/*
 * Finds or makes a font resource by family and style, and spells its dictionary. A page asks for a
 * resource name while it is being filled. The page tree later lists the same fonts through
 * AsPDFStream, and SaveToStream writes the font objects that list refers to.
 */
#include "reports/pdf/cPDFReportFonts.h"

#include "reports/pdf/PDFFormat.h"

TPDFBase14Font::TPDFBase14Font(TBasePDFReport& report, TPDFFontFamily family, bool bold, bool italic, int position)
    : TBasePDFObject(report), m_family(family), m_bold(bold), m_italic(italic), m_resName("/F" + PDFInt(position))
{
    Register();
}

QByteArray TPDFBase14Font::BaseFontName() const
{
    switch (m_family) {
    case ffTimes:
        if (!m_bold && !m_italic)
            return "Times-Roman";
        // Plain Times is handled above because its name has a suffix of its own, "Times-Roman".
        return QByteArray("Times-") + (m_bold ? "Bold" : "") + (m_italic ? "Italic" : "");
    case ffSymbol:
        return "Symbol";
    case ffZapfDingbats:
        return "ZapfDingbats";
    case ffCourier:
    case ffHelvetica:
        break;
    }
    QByteArray name = m_family == ffCourier ? "Courier" : "Helvetica";
    // The slanted styles here are "Oblique", unlike the "Italic" of Times: bold and italic Courier
    // gives "Courier-BoldOblique".
    if (m_bold || m_italic)
        name += QByteArray("-") + (m_bold ? "Bold" : "") + (m_italic ? "Oblique" : "");
    return name;
}

QByteArray TPDFBase14Font::SaveObjectData() const
{
    return "<<\r\n/Type /Font\r\n/Subtype /Type1\r\n/Name " + m_resName + "\r\n/BaseFont /" + BaseFontName() +
           "\r\n/Encoding /WinAnsiEncoding\r\n>>\r\n";
}

QByteArray TPDFBase14Fonts::GetFontName(TPDFFontFamily family, bool bold, bool italic)
{
    for (const auto& font : m_items)
        if (font->Family() == family && font->Bold() == bold && font->Italic() == italic)
            return font->ResName();
    // The position is counted before the font joins the list, so the third font becomes "/F3".
    m_items.push_back(std::make_unique<TPDFBase14Font>(m_report, family, bold, italic, GetCount() + 1));
    return m_items.back()->ResName();
}

QByteArray TPDFBase14Fonts::AsPDFStream() const
{
    QByteArray text = "<< ";
    for (const auto& font : m_items)
        text += font->ResName() + ' ' + PDFInt(font->ObjNumber()) + " 0 R ";
    return text + ">>";
}

void TPDFBase14Fonts::SaveToStream(QIODevice& stream)
{
    for (const auto& font : m_items)
        font->SaveToStream(stream);
}
