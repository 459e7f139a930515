#pragma once
// The PDF document being built and the base of every PDF report: a report lays out its pages in its own
// SaveToFile and ends with this one, which writes a PDF 1.3 file of the standard fonts, uncompressed content
// streams and images. Positions are whole points from the lower left corner; margins are whole millimetres.

#include "domain/TypGrView.h"
#include "opf/BOList.h"
#include "opf/uAppUtils.h"
#include "reports/pdf/PDFTypes.h"
#include "reports/pdf/StandardFontMetrics.h"

#include <QByteArray>
#include <QString>

#include <iterator>
#include <memory>
#include <vector>

class IBOTooleping;
class IProgressor;

// The one order in which the reports join the contract columns a user ticked, whatever the order of ticking.
inline constexpr TColumnTootajaKind TLColumnPrintOrder[] = {
    ctkKood,    ctkUserDefined, ctkEesnimi,  ctkPerenimi, ctkIsikukood,   ctkAmet,          ctkAllyksus, ctkOsakond,
    ctkProjekt, ctkKoormus,     ctkNormPH,   ctkNormHLiik, ctkTooHLiik,   ctkTariif,        ctkYleHPeriood,
    ctkYleHPerAlgKuu, ctkLepNr, ctkTLAlates, ctkTLKuni,   ctkAlates,      ctkKuni,          ctkUkseKaart};
static_assert(std::size(TLColumnPrintOrder) == ColumnTootajaCount);
// The ticked columns in that order.
std::vector<TColumnTootajaKind> TLPrintColumns(const TColumnsTootaja& ticked);
class QIODevice;
class TPDFBase14Fonts;
class TPDFCatalogObject;
class TPDFInfoObject;
class TPDFPagesObject;
class TPDFProcSets;
class TPDFXObjects;
class TPDFxrefTable;

class TBasePDFReport {
public:
    // Page tree 1 and procedure set 2 are numbered here; pages, fonts and images follow as they are made.
    TBasePDFReport();
    virtual ~TBasePDFReport();
    TBasePDFReport(const TBasePDFReport&) = delete;
    TBasePDFReport& operator=(const TBasePDFReport&) = delete;

    // Creates or empties the file and writes the document; a file that can't be created raises EAppError
    // before anything is written.
    virtual void SaveToFile(const QString& fileName);

    TPDFxrefTable& XRefTable() const { return *m_xrefTable; }
    TPDFCatalogObject& Catalog() const { return *m_catalog; }
    TPDFBase14Fonts& Fonts() const { return *m_fonts; }
    TPDFInfoObject& Info() const { return *m_info; }
    TPDFProcSets& ProcSets() const { return *m_procSets; }
    TPDFXObjects& XObjects() const { return *m_xObjects; }
    TPDFPagesObject& Pages() const { return *m_pages; }

    // Non-printable margins of the printer (millimetres): the crop box of every page.
    TPDFMargins NPMargins;
    TPDFPaperSize PaperSize = psA4;
    TPDFPaperOrientation Orientation = poPortrait;
    // Print margins (millimetres) of the report layouts.
    TPDFMargins Margins{17, 15, 10, 10};
    // Pages take CustomPageWidth x CustomPageHeight (points) instead of the paper table.
    bool FitPageSize = false;
    // Overlap (millimetres) for joining the sheets of a report tiled over several papers.
    qint32 JoinMargin = 8;
    TPDFFontFamily MainFontFamily = ffHelvetica;
    qint32 MainFontSize = 8;
    qint32 CustomPageHeight = 0;
    qint32 CustomPageWidth = 0;
    TTimeStrKind TimeFormat = tsFloat;
    // The contracts (IBOTooleping) to report, set by the engine; may be none.
    Ref<IBOList> Toolepingud;
    // The run's progress sink, set by the engine; may be none.
    IProgressor* Progressor = nullptr;

    // The contract by the columns in order, joined by ", " (its Description for no columns).
    QString GetToolepinguDescription(IBOTooleping* leping, const std::vector<TColumnTootajaKind>& columns) const;

    void SetMargins(qint32 left, qint32 top, qint32 right, qint32 bottom);
    void SetNonPrintableMargins(qint32 left, qint32 top, qint32 right, qint32 bottom);
    // NPMargins in points, each rounded to the nearest integer.
    TPDFMargins GetNPMarginDots() const;

    // Points of the paper table, swapped for landscape; an unknown orientation raises EAppError.
    static qint32 GetPageWidth(TPDFPaperSize size, TPDFPaperOrientation orientation);
    static qint32 GetPageHeight(TPDFPaperSize size, TPDFPaperOrientation orientation);

    // The resource name ("/F1") of the font, made on first use.
    QByteArray GetFontName(TPDFFontFamily family, bool bold, bool italic);

    // Width in whole points (halves to even); sets the measuring font, which stays set for the short form.
    qint32 GetTextWidth(const QString& text, TPDFFontFamily family, bool bold, bool italic, qint32 size);
    // Width in whole points in the measuring font last set.
    qint32 GetTextWidth(const QString& text) const;
    // The same width unrounded, in ten-thousandths of a point (for centring that carries over many columns).
    qint64 GetTextWidthTenThousandths(const QString& text) const;
    // Sets the font the short forms of GetTextWidth and the page's aligned texts measure in.
    void SetMeasuringFont(TPDFFontFamily family, bool bold, bool italic, qint32 size);
    // The font measured in before any is set: Helvetica plain 8, as the canvas starts. Layouts that measure
    // in it on purpose name it.
    static constexpr TPDFFontFamily InitialMeasuringFamily = ffHelvetica;
    static constexpr qint32 InitialMeasuringSize = 8;

    // A stored colour (0x00BBGGRR or a system colour) as "r g b" PDF numbers.
    static QByteArray ColorASPDFRGBTriple(qint32 color);

    // Minutes in the report's TimeFormat, "-" in front of negative ones; empty for 0 with blankIfZero.
    QString MakeMinsToTimeStr(int minutes, bool blankIfZero) const;

    void SavePDFHeaderToStream(QIODevice& stream) const;
    // The cross-reference table and the trailer.
    void SavePDFTrailerToStream(QIODevice& stream);

private:
    // What the full GetTextWidth set; the widths are looked up then, so the short form only sums.
    struct MeasuringFont {
        TPDFFontFamily family = ffHelvetica;
        bool bold = false;
        bool italic = false;
        qint32 size = 8;
        const StandardFontMetrics::GlyphWidths* widths = nullptr;
    };

    std::unique_ptr<TPDFxrefTable> m_xrefTable;
    std::unique_ptr<TPDFInfoObject> m_info;
    std::unique_ptr<TPDFCatalogObject> m_catalog;
    std::unique_ptr<TPDFPagesObject> m_pages;
    std::unique_ptr<TPDFBase14Fonts> m_fonts;
    std::unique_ptr<TPDFProcSets> m_procSets;
    std::unique_ptr<TPDFXObjects> m_xObjects;
    MeasuringFont m_measuring;
};

// A colour component 0..255 as a PDF number: b / 256 with three decimals, "0" up to 0.001.
QByteArray From255ScaleToPDFScale(quint8 component);
