#pragma once
// The projects' month hours (report 39): one row per project of the list with its day, evening and night
// minutes of the month and their sum, and the totals staggered under the table. With only the main projects
// each row carries its whole subtree; otherwise every project prints with its sub-projects indented under it,
// each with its own minutes, so that both forms add up to the same totals.

#include "reports/pdf/cPDFTableReports.h"

#include <array>

class IBOProjekt;

// One printed row: the project's text, its indentation level and its minutes.
struct TProjektiRida {
    QString Kirjeldus;
    int Tase = 1;
    // Day, evening, night.
    std::array<qint32, 3> Minutid{};
    // Day, evening, night and total as printed.
    std::array<QString, 4> Tekstid;
};

class TPDFProjektideSummad : public TPDFFlexTableReport {
public:
    quint16 Aasta = 0;
    quint16 Kuu = 1;
    TTimeStrKind AjaFormaat = tsTime;
    bool AinultPeaprojektid = true;

    void SaveToFile(const QString& fileName) override;
    // The layout alone; false when cancelled.
    bool LayOut();
    // The rows and totals from the projects of Toolepingud.
    void InitReportData();

    std::vector<TProjektiRida> ProjectRows;
    // Day, evening and night minutes over the rows.
    std::array<qint32, 3> Totals{};

    // "<project> (töös alates dd.mm.yyyy[ kuni dd.mm.yyyy])".
    static QString Kirjeldus(IBOProjekt* projekt);

private:
    void layOut();
    void drawHeader(TPDFPageObject& page, qint32 x, qint32 y);
    void drawRows(TPDFPageObject& page, qint32 x, qint32 top, int first, int count);
    qint32 m_x0 = 0;
};
