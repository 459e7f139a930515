#pragma once
// The project-hours report (report 20): per contract a block with the tree of the projects it worked on in the
// month, day, evening and night minutes and their sum per project, optionally the same for public holidays, an
// optional total row, and at the end an optional block of every project summed over all contracts.
//
// It is a month report over contracts like the schedule reports, so it takes their base for the month, the
// contract columns, the set load of the contracts' months, the progress with its cancel and the page guard.

#include "domain/BOProjekt.h"
#include "reports/cPDFGraafikReports.h"
#include "schedule/POOSummad.h"

#include <array>
#include <map>

// The hours of one project: its work and its work on public holidays, day, evening and night minutes.
struct TLepinguProjektiInfo {
    Ref<IBOProjekt> Projekt;
    std::array<qint32, 3> Too{};
    std::array<qint32, 3> Pyha{};
    void Add(const TLepinguProjektiInfo& other);
};

// The project tree of one contract (or of the whole report) with the hours attached to its nodes.
struct TLepinguProjektid {
    Ref<TProjektiPuu> Puu;
    // Work day, evening, night, then holiday day, evening, night.
    std::array<qint32, 6> Summad{};
    qint32 Ridu = 0;
    // The hours of a node; a node without an entry (a parent nobody worked on) prints its name only.
    std::map<IProjektiPuuItem*, TLepinguProjektiInfo> Info;
};

class TPDFToolepingProjektides : public TPDFBaseGraafikReport {
public:
    TPDFToolepingProjektides();

    bool EmptyCells = true;           // a zero prints nothing in the project rows
    bool AinultPeaprojektid = false;  // only top-level projects, each with the sums of its subtree
    bool GrandTotal = false;          // the closing block of every project over all contracts
    bool PyhadeTunnid = false;        // the holiday columns

    void SaveToFile(const QString& fileName) override;
    // The layout alone; false when cancelled.
    bool LayOut();

    // The projects of the contract's month as a tree with their hours; adds them to the closing block's tree.
    void InitTLProjektideInfo(IBOTooleping* leping, TLepinguProjektid& info);
    // The block's title, "Projekt" and the two-row column header.
    void DrawTableHeader(TPDFPageObject& page, qint32 x, IBOTooleping* leping, qint32 y);
    // The project rows, the total row and the grid.
    void DrawTableData(TPDFPageObject& page, qint32 x, TLepinguProjektid& info, qint32 y);

    // The layout's measures in points (after LayOut).
    qint32 RowHeight20() const { return m_h; }
    qint32 HourColWidth() const { return m_w; }
    qint32 HourColsLeft() const { return m_hoursLeft; }

private:
    void setHourColumns(qint32 width);
    // The report's name with the month and the selection on the first page; returns the height it took.
    qint32 drawHeading(TPDFPageObject& page);
    void keepOnlyTopLevel(TLepinguProjektid& info);
    void footer(TPDFPageObject& page, int number);
    TPDFPageObject& newPage(TPDFPageObject* current);
    void placeBlock(TPDFPageObject*& page, qint32 height, const QString& what);

    TLepinguProjektid m_grand;
    std::vector<TColumnTootajaKind> m_columns;
    qint32 m_pw = 0, m_ph = 0;
    TPDFMargins m_m;
    qint32 m_w = 0, m_h = 0, m_tableWidth = 0, m_hoursLeft = 0;
    // How far a row's baseline stands over its line.
    qint32 m_lift = 2;
    qint32 m_y = 0;
    int m_pageNo = 0;
};
