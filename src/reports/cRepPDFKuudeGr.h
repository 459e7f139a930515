#pragma once
// A contract's months side by side (report 29): one row per month of a range, ascending or descending, the
// month and year on the left, optionally one column per day (by date, or aligned by weekday), and the chosen
// month sums with a totals line. Rows that do not fit go on further pages, columns on further pages to the
// right.

#include "reports/pdf/cPDFTableReports.h"

#include <QString>

#include <vector>

class IBOTooleping;

// One day cell: the tail of an item from the day before, the text of an item running into the next day, the
// main text; flags 1 no valid version on the day, 8/16/32/64 an item of shift kind 3/2/4/5.
struct TDayCellContentItm {
    QString Eelmine;
    QString Jargmine;
    QString Text;
    quint16 Flags = 0;
};

struct TMonthRowInfoRec {
    quint16 Aasta = 0;
    quint16 Kuu = 0;
    quint16 Paevi = 0;
    quint16 EsimeneNadalapaev = 0;  // 1 Sunday .. 7 Saturday
    bool PerioodiLopp = false;
    std::vector<TDayCellContentItm> Paevad;
    std::vector<TSumColContentItm> Summad;
};

class TPDFReportTLKuudeTooajatabelid : public TPDFMonthsRngTableReport {
public:
    // Sizes 4, 7 and 9; the clock-time texts from the user's preferences.
    TPDFReportTLKuudeTooajatabelid();

    Ref<IBOTooleping> Tooleping;
    quint8 OrderBy = 1;     // 1 ascending, 2 descending
    quint8 DayColumns = 0;  // 0 none, 1 by date, 2 by weekday
    std::vector<TMonthRowInfoRec> MonthRows;
    std::vector<qint64> SumTotals;
    qint32 SumFontSize = 9;
    qint32 DayMarkFontSize = 4;
    qint32 DayColCount = 0;
    qint32 DayFontSize = 7;
    TSumColumnsArray SumColumns;
    bool SumRow = false;
    TCellTextKind CellContent = cckKellad;
    QString VKPrefix;
    QString VKSufix;
    QString VKEraldaja;
    QString GrItmSeparator;
    bool DayMarks = false;
    bool SysVahColors = false;

    void SaveToFile(const QString& fileName) override;
    // The layout alone; false when cancelled.
    bool LayOut();

    // The rows of the range (cut to the contract's start) with their cells and sums, and the totals.
    void InitRepData();
    TDayCellContentItm CreateTLGrDayContent(IBOTooleping* leping, int aasta, int kuu, int paev);
    // "[<code>] <first> <last> <personal code>, tööleping <nr> kehtib alates dd.mm.yyyy kuni dd.mm.yyyy".
    QString Title() const;
    // Columns before day 1 of a month starting on the weekday (1 Sunday .. 7 Saturday), Monday first.
    static int WeekdayOffset(int weekday) { return weekday == 1 ? 6 : weekday - 2; }
    // The sum captions: Helvetica 7 turned 50 degrees.
    static constexpr qint32 CaptionSize = 7;
    static constexpr int CaptionDegrees = 50;

private:
    struct TPageCol {
        int First = 0;
        int Last = 0;
        qint32 X = 0;
    };
    int firstSumCol() const { return 1 + DayColCount; }
    // The table column of a month row's day.
    int dayColumn(const TMonthRowInfoRec& row, int day) const;
    void initColumnWidths();
    void drawSumColsHeader(TPDFPageObject& page, qint32 x, qint32 y, int first, int last);
    void drawSumColsData(TPDFPageObject& page, qint32 x, qint32 y, int first, int last, int row0, int rows, bool totals);
    void drawSumColsGrid(TPDFPageObject& page, qint32 x, qint32 y, int first, int last, int row0, int rows);
    void drawDayBackgrounds(TPDFPageObject& page, qint32 x, qint32 y, int first, int last, int row0, int rows);
    void drawDayMarks(TPDFPageObject& page, qint32 x, qint32 y, int first, int last, int row0, int rows);
    void drawDayTexts(TPDFPageObject& page, qint32 x, qint32 y, int first, int last, int row0, int rows);
    void fillCells(QByteArray& out, const QByteArray& colour, qint32 x, qint32 y, int first, int last, int row,
                   int fromCol, int toCol);
};
