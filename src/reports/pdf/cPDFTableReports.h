#pragma once
// The table bases of the PDF reports: flexible column widths with fitting onto sheets, the grid and cell
// fills; one month's day columns with their header and the contracts' month sums; and a range of months,
// one row per month. The report classes lay out the pages; these draw the shared parts. Positions are whole
// points, y grows upwards, and a y top is the upper edge of a row or header.

#include "domain/TypGrView.h"
#include "reports/pdf/cPDFReport.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

class IBOTooleping;
class IYHPSummad;
class TPDFPageObject;

struct TValueWidth {
    QString Value;
    qint32 Width = 0;
};
using TValueWidthArray = std::vector<TValueWidth>;
// Cell texts of a table, [column][row].
using T2DStringArray = std::vector<std::vector<QString>>;

// One month sum: minutes, days or money in ten-thousandths, and its text.
struct TSumColContentItm {
    qint64 Value = 0;
    QString Text;
};

// The last stops of a layout: a column or block that can never fit its room ends the run before pages pile
// up, with a message saying what to change; the page count has a cap all the same.
class TLayoutGuard {
public:
    static constexpr int MaxPages = 20000;
    // Raises EAppError naming what does not fit when needed exceeds room (points).
    static void RequireRoom(qint32 needed, qint32 room, const QString& what);
    // Counts a page; beyond MaxPages the run stops.
    void CountPage();

private:
    int m_pages = 0;
};

class TPDFFlexTableReport : public TBasePDFReport {
public:
    TPDFFlexTableReport() = default;

    // $1FFFFFFF: no weekend colour.
    qint32 WeekendColor = 0x1FFFFFFF;
    qint32 DefFlexColWidth = 0;
    qint32 RowHeight = 10;
    std::vector<qint32> FlexColWidths;
    qint32 HeaderHeight = 10;

    int GetFlexColCount() const { return static_cast<int>(FlexColWidths.size()); }
    // A new count resets every width to DefFlexColWidth; the same count keeps them.
    void SetFlexColCount(int count);
    void SetFlexColWidth(int index, qint32 width);
    // Columns first..last together; 0 when last < first.
    qint32 GetFlexColWidth(int first, int last) const;
    // How many columns from first stay strictly inside the width together.
    int GetNoOfFlexColsDoFit(int first, qint32 width) const;
    // The grid of rows x rowHeight under y over columns first..last: inner lines, the outline drawn downwards.
    void DrawGrid(TPDFPageObject& page, qint32 x, qint32 y, int first, int last, int rows, qint32 rowHeight);
    // The fill operator of a cell flag: 0 grey, 1 white, 2 the weekend colour, 3-8 the absence shift kinds.
    QByteArray GetColorCmdForFlag(int flag);

    // A month sum of the period sums at the month index, as value and text.
    void GetTLMonthSumItemValue(IYHPSummad* summad, int kuuIndex, TLepinguSummaItem sum, bool blankIfZero,
                                TSumColContentItm& item) const;
    QString TLMonthSumItemAsStr(qint64 value, TLepinguSummaItem sum, bool blankIfZero) const;

    TLayoutGuard LayoutGuard;

protected:
    // Thrown by a step that finds the run cancelled; the layout ends and nothing is written.
    struct Cancelled {};
    // The step's text on the progress; a cancel request ends the layout here.
    void progress(const QString& text);
    void stepIt();
    // A new page, counted against the runaway guard's cap.
    TPDFPageObject& addPage();
    // The last step of a run whose pages are laid out: the saving text on the progress, then the file; a cancel
    // asked for by then writes nothing.
    void SaveLaidOut(const QString& fileName);
    // Whole millimetres in points, rounded halves to even.
    static qint32 mm(qint32 millimetres);

private:
    bool m_kindColorsRead = false;
    std::map<TBOID, qint32> m_kindColors;
};

class TPDFMonthTableReport : public TPDFFlexTableReport {
public:
    TPDFMonthTableReport();

    quint16 Aasta = 0;
    quint16 Kuu = 1;

    int GetDays() const;
    // The day header over columns first..last, column day1 being day 1 of the month.
    void DrawMonthHeader(TPDFPageObject& page, qint32 x, qint32 y, int first, int last, int day1);
    // One month sum of the contract ("TL=nil" for none).
    QString GetTLSumValue(IBOTooleping* leping, TLepinguSummaItem sum, bool blankIfZero) const;
    // The sum's total over every contract of Toolepingud (a changed contract's period values counted once).
    QString GetTLKuuGReaGrandTotal(TLepinguSummaItem sum) const;
    // The day's label "ddd d" (short weekday name from the program's tables).
    QString DayLabel(int day) const;
};

class TPDFMonthsRngTableReport : public TPDFFlexTableReport {
public:
    TPDFMonthsRngTableReport();

    qint32 InvDayColor = 0x808080;
    quint16 StartMonth = 1;
    quint16 EndYear = 0;
    quint16 EndMonth = 1;
    quint16 StartYear = 0;
    // "mmm" short or "mmmm" long month names.
    QString MonthNameFormat = QStringLiteral("mmm");

    int NumberOfMonths() const;
    // Day columns when each month starts in the column of its first day's weekday (Monday first); at most 37.
    int NumberOfWeekdayColumnsNeeded() const;
    qint32 WidthOfLongestMonthName();
    void DrawHeaderDayNrs(TPDFPageObject& page, qint32 x, qint32 y, int first, int last);
    // Column 1 is Monday.
    void DrawHeaderWeekDays(TPDFPageObject& page, qint32 x, qint32 y, int first, int last);
    // The month-name column of a block of month rows with the year band turned upwards on its left.
    void DrawMonthNameColGBYear(TPDFPageObject& page, qint32 x, int order, qint32 y, int y1, int m1, int y2, int m2);
    QString MonthName(int month) const;

private:
    void drawHeaderRow(TPDFPageObject& page, qint32 x, qint32 y, int first, int last,
                       const std::function<QString(int)>& label);
};

// Money in ten-thousandths as "%.2f": two decimals, a point, halves away from zero.
QString MoneyText(qint64 tenThousandths);
// Whether the run's user may see extra pays; a run without a logged-in user (the command line, tests) shows them,
// as it shows every unit.
bool LisatasudNahtavad();
