#pragma once
// Font resources of the 14 standard Type 1 fonts, one per family and style in order of first use.

#include "reports/pdf/cPDFReportObjects.h"

class TPDFBase14Font : public TBasePDFObject {
public:
    // Registers itself: a font takes the next object number at its first use.
    TPDFBase14Font(TBasePDFReport& report, TPDFFontFamily family, bool bold, bool italic, int position);

    TPDFFontFamily Family() const { return m_family; }
    bool Bold() const { return m_bold; }
    bool Italic() const { return m_italic; }
    // "/F" and the position in the list from 1.
    QByteArray ResName() const { return m_resName; }
    // "Helvetica-BoldOblique", "Times-Roman", "Symbol", ...
    QByteArray BaseFontName() const;

protected:
    QByteArray SaveObjectData() const override;

private:
    TPDFFontFamily m_family;
    bool m_bold;
    bool m_italic;
    QByteArray m_resName;
};

class TPDFBase14Fonts {
public:
    explicit TPDFBase14Fonts(TBasePDFReport& report) : m_report(report) {}

    // The resource name of the font, made on first use.
    QByteArray GetFontName(TPDFFontFamily family, bool bold, bool italic);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const TPDFBase14Font& GetItem(int index) const { return *m_items.at(index); }
    // "<< /F1 5 0 R >>"; "<< >>" when no font was used.
    QByteArray AsPDFStream() const;
    void SaveToStream(QIODevice& stream);

private:
    TBasePDFReport& m_report;
    std::vector<std::unique_ptr<TPDFBase14Font>> m_items;
};
