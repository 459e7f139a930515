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
    // Whether the report's dialog offers to widen the page to the table ("Vajadusel suurenda paberi mõõtmeid").
    enum TWidening { CannotWiden, CanWiden };
    // Raises EAppError naming what does not fit when needed exceeds room (points), with what the user can
    // change.
    static void RequireRoom(qint32 needed, qint32 room, const QString& what, TWidening widening = CannotWiden);
    // Counts a page; beyond MaxPages the run stops.
    void CountPage();

private:
    int m_pages = 0;
};

// A column of a table as its turned caption needs it: its width and its caption (empty: none turned).
struct TCaptionedColumn {
    qint32 Width = 0;
    QString Caption;
};

class TPDFFlexTableReport : public TBasePDFReport {
public:
    TPDFFlexTableReport() = default;

    // The sum captions over the tables stand turned counter-clockwise (45 degrees in Helvetica 8 unless a
    // report says otherwise), each from the middle of its column's edge: they rise over that edge, reach
    // right past their column and, over narrow columns, into their neighbours. The layouts keep them on the
    // paper by these measures, all from the glyphs' real extents (marks of capitals and descenders included)
    // and the turned matrix as written.
    // A caption turned 45 degrees from the middle of a column of the width at x, from y up; inside a text
    // object in Helvetica 8.
    static void ShowTurnedCaption(TPDFPageObject& page, qint32 x, qint32 width, qint32 y, const QString& caption);
    // How far a caption rises over its y, in whole points.
    static qint32 TurnedCaptionHeight(const QString& caption, qint32 size = 8, int degrees = 45);
    // The highest any of the captions rises.
    static qint32 TurnedCaptionsHeight(const QStringList& captions, qint32 size = 8, int degrees = 45);
    // How far the caption of a column of the width reaches right past the column's right edge; 0 when it
    // stays over its column.
    static qint32 TurnedCaptionReachRight(const QString& caption, qint32 width, qint32 size = 8, int degrees = 45);
    // How far the turned captions of the columns (left to right) reach past the last column's right edge.
    static qint32 TurnedCaptionsOverhang(const std::vector<TCaptionedColumn>& columns);
    // How far a caption reaches left of its start (a capital's top corner), in whole points.
    static qint32 TurnedCaptionReachLeft(qint32 size = 8, int degrees = 45);
    // The narrowest column whose caption keeps clear of its neighbours' turned the same way.
    static qint32 TurnedCaptionPitch(qint32 size = 8, int degrees = 45);
    // The width of a caption in Helvetica 8, in points unrounded; measured without touching the measuring font.
    static double CaptionWidth(const QString& caption);
    // The width of a text in Helvetica of the size, in points unrounded; the measuring font stays as it is.
    static double HelveticaWidth(const QString& text, qint32 size);
    // A title broken at its words into lines no wider than the width in Helvetica of the size; a single
    // word wider than the width stands alone on its line.
    static QStringList WrapAtWords(const QString& text, qint32 size, qint32 width);
    // The title in Helvetica 12 wrapped at its words to the width, lines 12 apart from below top, and a
    // line under it when given; returns the title's lines.
    static QStringList ShowWrappedTitle(TPDFPageObject& page, qint32 x, qint32 top, qint32 width, const QString& title,
                                        const QString& under = {});
    // The right end of the widest of the lines in Helvetica of the size, from x, in whole points.
    static qint32 LinesRight(const QStringList& lines, qint32 size, qint32 x);

    // How far over a row's bottom line a baseline stands so that the font's deepest descender ("g", "j", a
    // comma) keeps off the line: 2 points at the usual sizes, more at large ones.
    static qint32 BaselineLift(TPDFFontFamily family, bool bold, qint32 size);
    // The height of a table row of text in the font whose baseline stands BaselineLift points over the row's
    // bottom line: the marks of the capitals ("Õ", "Š") stay under the line over the row and off a fill of
    // the row above.
    static qint32 TextRowHeight(TPDFFontFamily family, bool bold, qint32 size);
    // How far the capitals with their marks rise over the baseline, in whole points.
    static qint32 TextAscent(TPDFFontFamily family, bool bold, qint32 size);
    // The distance of lines of text without a line between them, so that one's descenders keep off the
    // next one's marks.
    static qint32 TextLinePitch(TPDFFontFamily family, bool bold, qint32 size);
    // The least width of a column of names in the font: about ten characters, so that a name reads.
    // Narrower, such a column prints a code's first digits and no name, and the table counts as not fitting.
    static qint32 LeastNamesWidth(TPDFFontFamily family, qint32 size);

    // The edges of what a page prints: the paper's less the larger of the print margin and the printer's
    // non-printable margin of that side, in points.
    qint32 PrintableTop(qint32 pageHeight) const;
    qint32 PrintableRight(qint32 pageWidth) const;
    // The width from the left margin to the printable right edge (the two margins rounded together, as the
    // tables that fill the width measure them).
    qint32 PrintableWidth(qint32 pageWidth) const;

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

    // The text's leading words that fit the width in the measuring font, whole: a text never ends in half a
    // word or half a figure; empty when not even the first word fits.
    QString WordsThatFit(const QString& text, qint32 width) const;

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
