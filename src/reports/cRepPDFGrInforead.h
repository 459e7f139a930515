#pragma once
// The information-row schedule (report 31): one column per day, each contract row divided into the facts
// the user chose (shift, start and end, durations, hours, other units, extra pays, planned hours). Absence
// days are one merged cell in the absence kind's colour, invalid days grey; a table wider than the paper
// continues on further paper columns.

#include "reports/cPDFGraafikReports.h"

#include <map>

enum TInforeaItem : quint8 {
    iriVahNimi,
    iriVahTahis,
    iriVahLiik,
    iriAlgKell,
    iriLopKell,
    iriAlgLopKell,
    iriKestus,
    iriTooH,
    iriPaH,
    iriOhH,
    iriOoH,
    iriAllyksus,
    iriLisatasuSum,
    iriPlaanTooH,
};
constexpr int InforeaCount = iriPlaanTooH + 1;
using TInforead = TEnumSet<TInforeaItem, quint16>;

struct TInforeaInfo {
    const char* name;       // the enumeration name, as the settings keep it
    const char* longCaption;
    const char* shortCaption;
    Qt::Alignment alignment;
};
const TInforeaInfo& InforeaInfo(TInforeaItem item);

// One information row's text of a contract's day; flags as the Part's cell flags ($1 invalid, $8..$100 an
// absence kind, $200 the planned-hours text centred).
struct TTLDayContentItem {
    QString Text;
    quint16 Flags = 0;
};

class TPDFReportGraafikInforidadena : public TPDFBaseMultyRowGraafikReport {
public:
    TPDFReportGraafikInforidadena();

    TInforead Inforead;
    bool InfoVeerg = true;

    void SaveToFile(const QString& fileName) override;
    // The layout alone; false when cancelled.
    bool LayOut();

    // The cells of day d for every contract (one item per chosen row); returns the widest text.
    qint32 InitDayColumnContent(int day);
    const std::vector<std::vector<TTLDayContentItem>>& DayCells() const { return m_cells; }
    std::vector<TInforeaItem> InfoRows;
    int ShiftRowCount = 0;

    struct TSpecialArea {
        int ColorFlag = 0;
        int Row = 0;
        int FirstCol = 0;
        int LastCol = 0;
    };
    void RegisterSpecialCell(TPDFPageObject* page, int row, int colorFlag, int column);
    const std::map<TPDFPageObject*, std::vector<TSpecialArea>>& SpecialAreas() const { return m_areas; }

private:
    struct TPaperColumnPage {
        TPDFPageObject* Page = nullptr;
        qint32 TableTop = 0;
        qint32 Left = 0;
        int FirstRow = 0;
        int RowCount = 0;
    };
    void paberiVeergOnTais(int first, int last);
    void drawDayColumnContent(const TPaperColumnPage& page, qint32 x, int column);
    void drawSpecialCells(const TPaperColumnPage& page, int first);
    void drawTLItemsSeparators(const TPaperColumnPage& page, qint32 x, qint32 width, int first);

    std::vector<TPaperColumnPage> m_pages;
    std::vector<std::vector<TTLDayContentItem>> m_cells;            // of the day being prepared
    std::map<int, std::vector<std::vector<TTLDayContentItem>>> m_days;  // by table column, this paper column
    std::map<TPDFPageObject*, std::vector<TSpecialArea>> m_areas;
    std::map<int, std::vector<QString>> m_sumTexts;                 // by table column, this paper column
    int m_firstDayCol = 1;
    int m_firstSumCol = 0;
    int m_colCount = 0;
    qint32 m_lh = 0;  // an information row's height
    qint32 m_x0 = 0;
    qint32 m_npLeft = 0;
};
