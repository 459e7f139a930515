#pragma once
// The day chart (report 30): one calendar day of a list of contracts, a row per contract, the day's 24 hours
// as equal columns in which each item touching the day is a bar from its work start to its work end
// (absences a band of their repeated name), and the chosen day sums on the right.

#include "reports/cPDFGraafikReports.h"

#include <QString>

#include <vector>

class IBOGraafikuItm;

class TPDFReportPaevaGraafikud : public TPDFBaseGraafikReport {
public:
    // Today, the name columns and the work hours; silver bars.
    TPDFReportPaevaGraafikud();

    TDateTime Kuupaev = 0;
    quint16 Paev = 1;
    // $C0C0C0; ColorNone draws the bars without fill.
    qint32 BarColor = 0xC0C0C0;

    // One description per entry of Toolepingud and one text per sum column and entry, made by the layout.
    std::vector<QString> TLDescriptions;
    std::vector<std::vector<QString>> SumValues;

    void SaveToFile(const QString& fileName) override;
    // The layout alone; false when cancelled.
    bool LayOut();

    // The sum of the contract's day as text; "?" for a kind the chart does not compute.
    QString GetTLPaevaSumValue(IBOTooleping* leping, TLepinguSummaItem sum, bool blankIfZero);
    // "7:00..15:30 <shift>" for a working-day kind, else the shift's name and three blanks.
    static QString GetGrItmDesc(IBOGraafikuItm* item);
    // The width of one hour column: what the page leaves after the contract and sum columns, by 24.
    qint32 HourWidth() const;
    // The date's line and the line of the hours and sum captions.
    qint32 HeaderHeight() const;

private:
    struct TPageRows {
        TPDFPageObject* Page = nullptr;
        qint32 Top = 0;  // the header's top
        int First = 0;
        int Count = 0;
    };
    void InitRepData();
    void DrawHeader_Col(TPDFPageObject& page, qint32 x, qint32 y);
    void DrawTLDataColumn(TPDFPageObject& page, qint32 x, const TPageRows& rows, qint32 y);
    void DrawDayColumns(TPDFPageObject& page, qint32 x, const TPageRows& rows, qint32 y);
    void DrawSumColumns(TPDFPageObject& page, qint32 x, const TPageRows& rows, qint32 y);
    void DrawDataGrid(TPDFPageObject& page, qint32 x, const TPageRows& rows, qint32 y);
    void DrawHourLines(TPDFPageObject& page, qint32 x, const TPageRows& rows, qint32 y);
    qint32 width() const { return GetFlexColWidth(0, GetFlexColCount() - 1); }
};
