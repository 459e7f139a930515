// The month-schedule reports against the engine's set load of the same month, on an embedded database seeded
// once with units of 1,000, 100 and 5,000 contracts with an item every day; each row runs in a process of its
// own on a copy of it, so that its peak memory is its own. A row's sides (the set load, each report) run in turn
// round by round, each from a drop of the cached objects and with its own peak memory. The project
// reports run over the same unit, its contracts spread over a project, its sub-project and a second project:
// report 20 against the set load, report 39 against the projects' months. Report 18 also runs over the demo
// organisation's month (contracts with versions, several shifts, items interleaved as planners make them).
// For each line: the median, min and max over the rounds, the ratio to the set load's median, each goal with
// "met" or "NOT MET", the statements it ran, and its CPU time with its ratio to the set load's (the process's
// own, the embedded engine's and its children's); the reports also print their pages, pages per second (by the
// wall clock and per CPU second) and size.
// Usage: bench_reports [rounds [rows [demo size]]], rounds at least 3 (default 5); rows, comma-separated, some of
// 18, 24, 31, large, demo, 30, projects, blocks (the block-row and pay-type reports 33, 34, 28), sums (32, 37, 38;
// report 38 over the 5,000 contracts too when "large" runs); demo size: the demo's employees (default 1,000).
// WEX_BENCH_CACHE=<folder> keeps the seeded database and the demo's there between runs.

#include "domain/BOAllyksus.h"
#include "domain/BOProjekt.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/OPFGlobal.h"
#include "opf/TDateTime.h"
#include "opf/cBOList.h"
#include "reports/cRepPDFAnalSums.h"
#include "reports/cRepPDFGrA4.h"
#include "reports/cRepPDFGrInforead.h"
#include "reports/cRepPDFPaevaGr.h"
#include "reports/cRepPDFPrjSum.h"
#include "reports/cRepPDFTLProjektides.h"
#include "reports/cRepPDFTLYksustes.h"
#include "reports/cRepPDFTasuH.h"
#include "reports/cRepPDFTooTab.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "shell/DemoBuild.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/POOSummad.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/TracedDataManager.h"

#include "BenchCache.h"
#include "BenchLines.h"
#include "BenchRows.h"
#include "BenchStats.h"
#include "DemoDatabase.h"
#include "MonthSeed.h"
#include "SumReportBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using wexbench::Stats;
using wexbench::stats;
using wexbench::Line;
using wexbench::peakMemoryMB;
using wexbench::timed;

constexpr int Contracts = 1000;
constexpr int SmallContracts = 100;
constexpr TBOID Unit = 1;
constexpr TBOID SmallUnit = 2;
constexpr int LargeContracts = 5000;
constexpr TBOID LargeUnit = 3;

Ref<IBOList> contracts(TBOID unit)
{
    return OPFService->Get<IBOAllyksus>(unit)->GetToolepingud(2011, 1, nullptr);
}

std::unique_ptr<TPDFBaseGraafikReport> makeReport(int kind, const Ref<IBOLisatasu>& tasu1, const Ref<IBOLisatasu>& tasu2)
{
    std::unique_ptr<TPDFBaseGraafikReport> r;
    if (kind == 18) {
        auto t = std::make_unique<TPDFReportTooajatabel>();
        t->PaperSize = psA4;
        t->Orientation = poPortrait;
        r = std::move(t);
    } else if (kind == 24) {
        auto t = std::make_unique<TPDFReportTooajatabelA4>();
        t->WeeksPerRow = 1;
        t->Tasu1 = tasu1;
        t->SetTasu2(tasu2);
        r = std::move(t);
    } else {
        auto t = std::make_unique<TPDFReportGraafikInforidadena>();
        t->Inforead = TInforead{iriAlgKell, iriLopKell, iriTooH};
        r = std::move(t);
    }
    r->Aasta = 2011;
    r->Kuu = 1;
    r->TimeFormat = tsTime;
    r->CellContent = cckKellad;
    r->SumColumns = {lsiTooH, lsiNormH, lsiYleH};
    r->SumRow = true;
    r->Nimetus = QStringLiteral("Tööajakava");
    return r;
}

// The names of a unit's projects, followed by the unit's ID.
constexpr const char* ProjectNames[] = {"Projekt", "Alamprojekt", "Teine projekt"};

// A project, its sub-project and a second project, the unit's contracts spread over the three by their IDs.
std::vector<Ref<IBOProjekt>> projectsOf(fb::Database& db, TBOID unit)
{
    std::vector<Ref<IBOProjekt>> p;
    for (const char* name : ProjectNames) {
        Ref<IBOProjekt> projekt = OPFService->CreateNew<IBOProjekt>();
        projekt->SetName(QStringLiteral("%1 %2").arg(QString::fromUtf8(name)).arg(unit));
        projekt->SetAlates(encodeDate(2010, 1, 1));
        if (!p.empty() && p.size() == 1)
            projekt->SetProjekt(p[0]);
        projekt->Save();
        p.push_back(projekt);
    }
    wextest::exec(db, QStringLiteral("UPDATE TAB_Tooleping SET Projekt = CASE MOD(UID, 3) WHEN 0 THEN %1 WHEN 1 THEN %2 "
                                     "ELSE %3 END WHERE Allyksus = %4")
                          .arg(p[0]->GetID())
                          .arg(p[1]->GetID())
                          .arg(p[2]->GetID())
                          .arg(unit));
    return p;
}

Ref<IBOList> projectList(const std::vector<Ref<IBOProjekt>>& projects)
{
    Ref<TBaseBOList> l = makeRef<TBaseBOList>(IBOProjekt::iid(), true);
    for (const Ref<IBOProjekt>& p : projects)
        l->Add(p.get());
    return Ref<IBOList>(static_cast<IEditableBOList*>(l.get()));
}

void report20(const Ref<IBOList>& lepingud, const QString& file, int* pages = nullptr)
{
    TPDFToolepingProjektides r;
    r.Aasta = 2011;
    r.Kuu = 1;
    r.TimeFormat = tsTime;
    r.SumRow = true;
    r.GrandTotal = true;
    r.PyhadeTunnid = true;
    r.Toolepingud = lepingud;
    r.SaveToFile(file);
    if (pages)
        *pages = r.Pages().GetCount();
}

void report39(const std::vector<Ref<IBOProjekt>>& projects, const QString& file)
{
    TPDFProjektideSummad r;
    r.Aasta = 2011;
    r.Kuu = 1;
    r.AinultPeaprojektid = false;
    r.Toolepingud = projectList(projects);
    r.SaveToFile(file);
}

// The day chart (report 30) of one day of the unit, the four parts of the day's hours on the right, end to end
// into the file: its months come from the month's set load. Returns the pages.
int dayChart(TBOID unit, const QString& file)
{
    TPDFReportPaevaGraafikud report;
    report.Kuupaev = encodeDate(2011, 1, 15);
    report.TimeFormat = tsTime;
    report.SumColumns = {lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH};
    report.Pealkiri = QStringLiteral("Allüksus");
    report.Toolepingud = contracts(unit);
    report.SaveToFile(file);
    return report.Pages().GetCount();
}

// The block-row reports and the pay-type hours with the choices a payroll clerk makes.
std::unique_ptr<TBasePDFReport> makeSumReport(int kind)
{
    const auto month = [](auto& r) {
        r.Aasta = 2011;
        r.Kuu = 1;
        r.TimeFormat = tsTime;
    };
    if (kind == 33) {
        auto r = std::make_unique<TPDFReportLepinguteTHYksustes>();
        month(*r);
        r->SumColumns = {lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiLisatasuSum};
        return r;
    }
    if (kind == 34) {
        auto r = std::make_unique<TPDFTootundideAnalyytikaSummaReport>();
        month(*r);
        r->IlmaAnalyytikata = true;
        r->TLSummaRida = true;
        return r;
    }
    auto r = std::make_unique<TPDFReportTasuliigiTunnid>();
    month(*r);
    r->TasuOsad = {thiPaeva, thiOhtu, thiOo, thiKokku};
    r->SumRow = true;
    return r;
}

// "statements for 100 contracts: n (goal: the same as for 1000: met)".
QString sameStatements(int small, int large)
{
    return QStringLiteral("statements for %1 contracts: %2 (goal: the same as for %3: %4)")
        .arg(SmallContracts)
        .arg(small)
        .arg(Contracts)
        .arg(QString::fromLatin1(wexbench::met(small == large)));
}

// The pages a second of a layout line, by the wall clock and per second of CPU time (which a busy machine
// disturbs less), each against the goal.
QString pagesPerSecond(const Line& layout, int pages, double goal)
{
    const double wall = stats(layout.times).median, cpu = stats(layout.cpu).median;
    const double perWall = wall > 0 ? pages / wall * 1000 : 0, perCpu = cpu > 0 ? pages / cpu * 1000 : 0;
    return QStringLiteral("%1 pages/s (goal >= %3: %4), %2 pages per CPU second (goal >= %3: %5)")
        .arg(perWall, 0, 'f', 0)
        .arg(perCpu, 0, 'f', 0)
        .arg(goal)
        .arg(QString::fromLatin1(wexbench::met(perWall >= goal)))
        .arg(QString::fromLatin1(wexbench::met(perCpu >= goal)));
}

// The sum reports over the bench units, their activities now under two pay types and a third of them with
// an analytics code, against the set load of these rows.
void blockReportLines(fb::Database& db, wextest::TTracedDataManager& dm, int rounds, const QString& file)
{
    for (const char* sql :
         {"INSERT INTO TAB_Tasuliik (UID, Nimi, ExtID) VALUES (901, 'Põhitasu', 'PT')",
          "INSERT INTO TAB_Tasuliik (UID, Nimi, ExtID) VALUES (902, 'Õhtutasu', 'OT')",
          "INSERT INTO TAB_Analkood (UID, Nimi, ExtID) VALUES (911, 'Projekt A', 'PA')",
          "UPDATE TAB_GrPaevaTood SET Tasuliik = 901 WHERE MOD(UID, 3) = 0",
          "UPDATE TAB_GrPaevaTood SET Tasuliik = 902 WHERE MOD(UID, 3) = 1",
          "INSERT INTO TAB_GrAnalyytika (UID, Tegevus, AnalKood) SELECT UID, UID, 911 FROM TAB_GrPaevaTood "
          "WHERE MOD(UID, 3) = 2"})
        wextest::exec(db, QString::fromUtf8(sql));
    Line sumLoad{QStringLiteral("7. set load of the sum reports' month (activities with pay types and codes)"), 0, {}, 0, {}};
    struct SumLines {
        int kind;
        Line endToEnd;
        int pages = 0;
        wexbench::Side side{};
    };
    std::vector<SumLines> sums;
    sums.push_back({33, {QStringLiteral("8. report 33 (hours per unit, five sums) end to end"), 2.0, {}, 0, {}}});
    sums.push_back({34, {QStringLiteral("9. report 34 (analytics sums with the uncoded hours and totals) end to end"), 2.0, {}, 0, {}}});
    sums.push_back({28, {QStringLiteral("10. report 28 (pay-type hours, four parts, total row) end to end"), 2.0, {}, 0, {}}});
    wexbench::Side load{[&] { wexbench::round(sumLoad, [&] { LaeLepinguteKuuGraafikud(contracts(Unit), 2011, 1); }); }};
    std::vector<wexbench::Side*> sides{&load};
    for (SumLines& r : sums) {
        r.side.turn = [&r, &file] {
            wexbench::round(r.endToEnd, [&] {
                auto report = makeSumReport(r.kind);
                report->Toolepingud = contracts(Unit);
                report->SaveToFile(file);
                r.pages = report->Pages().GetCount();
            });
        };
        sides.push_back(&r.side);
    }
    wexbench::alternate(dm, rounds, sides);
    double sumsPeak = 0;
    for (const SumLines& r : sums)
        sumsPeak = std::max(sumsPeak, r.side.peakMB);
    // The smaller unit's month is read once before, as the larger unit's was by the timed rounds: the registers
    // only its contracts name (a project) are read once a process, and are no statement of the report.
    LaeLepinguteKuuGraafikud(contracts(SmallUnit), 2011, 1);
    for (SumLines& r : sums) {
        dropScheduleObjects(dm);
        int small = 0;
        timed(
            [&] {
                auto report = makeSumReport(r.kind);
                report->Toolepingud = contracts(SmallUnit);
                report->SaveToFile(file);
            },
            small);
        r.endToEnd.note = QStringLiteral("%1 pages; %2").arg(r.pages).arg(sameStatements(small, r.endToEnd.statements));
    }
    wexbench::print(sumLoad, sumLoad, true);
    for (const SumLines& r : sums)
        wexbench::print(r.endToEnd, sumLoad, true);
    wexbench::printPeaks("the block-row and pay-type reports", load.peakMB, sumsPeak);
}

// A copy of the closed seeded database file, attached for a row's process.
class CopiedDatabase {
public:
    explicit CopiedDatabase(const QString& copyOf)
    {
        if (!m_dir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        m_params.database = m_dir.filePath(QStringLiteral("bench.fdb"));
        m_params.user = QStringLiteral("SYSDBA");
        if (!wexbench::copyKeptDatabase(copyOf, m_params.database))
            throw std::runtime_error("cannot copy the seeded database");
        m_db.attach(m_params);
    }
    ~CopiedDatabase()
    {
        try {
            m_db.detach();
        } catch (...) {
        }
    }
    CopiedDatabase(const CopiedDatabase&) = delete;
    CopiedDatabase& operator=(const CopiedDatabase&) = delete;

    QString path() const { return m_params.database; }
    fb::Database& db() { return m_db; }

private:
    QTemporaryDir m_dir;
    fb::ConnectParams m_params;
    fb::Database m_db;
};

// A row's process on its own copy of the seeded database, with the run's settings the schedule reads.
struct RowSession {
    explicit RowSession(const QString& seeded) : database(seeded), dm(wextest::publishTracedDataManager(database.path()))
    {
        SysOptions = newBO<TBOSysOptions>().get();
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
    }
    ~RowSession()
    {
        WorkTimeCalendar.reset();
        SysOptions.reset();
        OPFService.reset();
        OPFFilterBuilder.reset();
    }
    RowSession(const RowSession&) = delete;
    RowSession& operator=(const RowSession&) = delete;

    QString file() const { return dir.filePath(QStringLiteral("r.pdf")); }
    // The first column of the first row of the query, as an ID.
    TBOID id(const QString& sql) { return TBOID(wextest::column(database.db(), sql).value(0).toLongLong()); }
    Ref<IBOLisatasu> tasu(const char* name)
    {
        return OPFService->Get<IBOLisatasu>(id(QStringLiteral("SELECT UID FROM TAB_Lisatasu WHERE Nimi = '%1'").arg(QString::fromUtf8(name))));
    }
    // The unit's project, its sub-project and its second project.
    std::vector<Ref<IBOProjekt>> projects(TBOID unit)
    {
        std::vector<Ref<IBOProjekt>> p;
        for (const char* name : ProjectNames)
            p.push_back(OPFService->Get<IBOProjekt>(
                id(QStringLiteral("SELECT UID FROM TAB_Projekt WHERE Nimi = '%1 %2'").arg(QString::fromUtf8(name)).arg(unit))));
        return p;
    }

    CopiedDatabase database;
    Ref<wextest::TTracedDataManager> dm;
    QTemporaryDir dir;
};

// The units of 1,000 and 100 contracts (and of 5,000 when asked), two extra pays and the units' projects, kept as
// a closed database file in the folder for the rows' processes to copy.
QString seedDatabase(const QString& folder, bool large)
{
    const QString kept = QDir(folder).filePath(QStringLiteral("seeded.fdb"));
    wextest::TestDatabase database;
    {
        Ref<wextest::TTracedDataManager> dm = wextest::publishTracedDataManager(database.path());
        SysOptions = newBO<TBOSysOptions>().get();
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
        const TBOID shift = saveDayShift();
        seedMonthUnit(database.db(), Unit, Contracts, shift, 2);
        seedMonthUnit(database.db(), SmallUnit, SmallContracts, shift, 2);
        if (large)
            seedMonthUnit(database.db(), LargeUnit, LargeContracts, shift, 2);
        wextest::exec(database.db(), QStringLiteral("UPDATE TAB_Tooleping SET YHPeriood = 1, YHPAlgKuu = 1, NormHLiik = 0"));
        for (const char* name : {"Öötasu", "Lisatasu"}) {
            Ref<IBOLisatasu> tasu = OPFService->CreateNew<IBOLisatasu>();
            tasu->SetName(QString::fromUtf8(name));
            tasu->Save();
        }
        projectsOf(database.db(), Unit);
        projectsOf(database.db(), SmallUnit);
        WorkTimeCalendar.reset();
        SysOptions.reset();
        OPFService.reset();
        OPFFilterBuilder.reset();
        dm->clearCaches();
    }
    database.db().detach();
    if (!QFile::copy(database.path(), kept))
        throw std::runtime_error("cannot keep the seeded database");
    return kept;
}

// The seeded database of the run: with WEX_BENCH_CACHE=<folder> the one kept there (by its units and the
// structure it was made with), else seeded into the folder and, with the cache, kept for the next run.
QString keptOrSeeded(const QString& folder, bool large)
{
    const QString cache = qEnvironmentVariable("WEX_BENCH_CACHE");
    if (cache.isEmpty())
        return seedDatabase(folder, large);
    const QString kept = QDir(cache).filePath(
        QStringLiteral("reports-%1-%2.fdb").arg(large ? QStringLiteral("large") : QStringLiteral("units")).arg(wexbench::structureTag()));
    if (QFile::exists(kept))
        return kept;
    const QString seeded = seedDatabase(folder, large);
    QDir().mkpath(cache);
    QFile::remove(kept + QStringLiteral(".part"));
    if (!QFile::copy(seeded, kept + QStringLiteral(".part")) || !QFile::rename(kept + QStringLiteral(".part"), kept))
        std::fprintf(stderr, "cannot keep the seeded database as %s\n", qPrintable(kept));
    return seeded;
}

// WEX_BENCH_KEEP_PDF=<folder> keeps each row's last report there as <row>.pdf, for reading back (qpdf,
// pdftotext, pdftoppm).
void keepPdf(const QString& file, const QString& row)
{
    const QString folder = qEnvironmentVariable("WEX_BENCH_KEEP_PDF");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString kept = QDir(folder).filePath(row + QStringLiteral(".pdf"));
    QFile::remove(kept);
    QFile::copy(file, kept);
}

// Report 18, 24 or 31 of the unit against the set load of the same month, in one process, the two sides in
// turn round by round (each with its peak memory): the set load; the report end to end and, the months then in
// the caches, its layout and writing alone.
void monthReportRow(RowSession& s, int kind, const QString& work, int number, int rounds)
{
    const Ref<IBOLisatasu> tasu1 = s.tasu("Öötasu");
    const Ref<IBOLisatasu> tasu2 = s.tasu("Lisatasu");
    Line setLoad{QStringLiteral("1. set load: the unit's contracts and their months (LaeLepinguteKuuGraafikud)"), 0, {}, 0, {}};
    Line endToEnd{QStringLiteral("%1. report %2 end to end into a file").arg(number).arg(work), 2.0, {}, 0, {}};
    Line layout{QStringLiteral("   report %1 layout and writing, months loaded").arg(kind), 0, {}, 0, {}};
    int pages = 0;
    const auto run = [&] {
        auto report = makeReport(kind, tasu1, tasu2);
        report->Toolepingud = contracts(Unit);
        report->SaveToFile(s.file());
        pages = report->Pages().GetCount();
    };
    wexbench::Side load{[&] { wexbench::round(setLoad, [&] { LaeLepinguteKuuGraafikud(contracts(Unit), 2011, 1); }); }};
    wexbench::Side reports{[&] {
        wexbench::round(endToEnd, run);
        wexbench::round(layout, run);
    }};
    wexbench::alternate(*s.dm, rounds, {&load, &reports});
    keepPdf(s.file(), QString::number(kind));
    const qint64 size = QFileInfo(s.file()).size();
    // The second of two runs, as the timed rounds: the first reads the smaller unit itself.
    int small = 0;
    for (int kord = 0; kord < 2; ++kord) {
        dropScheduleObjects(*s.dm);
        timed(
            [&] {
                auto report = makeReport(kind, tasu1, tasu2);
                report->Toolepingud = contracts(SmallUnit);
                report->SaveToFile(s.file());
            },
            small);
    }
    endToEnd.note = QStringLiteral("%1 pages, file %2 bytes; %3").arg(pages).arg(size).arg(sameStatements(small, endToEnd.statements));
    layout.note = pagesPerSecond(layout, pages, kind == 18 ? 300 : 100);
    wexbench::print(setLoad, setLoad, true);
    wexbench::print(endToEnd, setLoad, true);
    wexbench::print(layout, setLoad, true);
    wexbench::printPeaks(qPrintable(QStringLiteral("report %1").arg(kind)), load.peakMB, reports.peakMB);
}

// Report 18 of 5,000 contracts: the time per contract against that of 1,000 timed in the same process, beside
// the set load's own growth.
void largeRow(RowSession& s, int rounds)
{
    const Ref<IBOLisatasu> tasu1 = s.tasu("Öötasu");
    const Ref<IBOLisatasu> tasu2 = s.tasu("Lisatasu");
    Line setLoad{QStringLiteral("   set load of %1 contracts").arg(Contracts), 0, {}, 0, {}};
    Line largeLoad{QStringLiteral("5. set load of %1 contracts").arg(LargeContracts), 0, {}, 0, {}};
    Line report{QStringLiteral("   report 18 of %1 contracts end to end").arg(Contracts), 0, {}, 0, {}};
    Line large{QStringLiteral("6. report 18 of %1 contracts end to end").arg(LargeContracts), 0, {}, 0, {}};
    const auto run = [&](TBOID unit) {
        auto r = makeReport(18, tasu1, tasu2);
        r->Toolepingud = contracts(unit);
        r->SaveToFile(s.file());
    };
    // Each size's set load and report in turn; the larger size after the smaller, so that its peak is its own.
    const auto side = [](Line& line, const std::function<void()>& step) { return wexbench::Side{[&line, step] { wexbench::round(line, step); }}; };
    wexbench::Side load = side(setLoad, [&] { LaeLepinguteKuuGraafikud(contracts(Unit), 2011, 1); });
    wexbench::Side thousand = side(report, [&] { run(Unit); });
    wexbench::alternate(*s.dm, rounds, {&load, &thousand});
    wexbench::Side largeSide = side(largeLoad, [&] { LaeLepinguteKuuGraafikud(contracts(LargeUnit), 2011, 1); });
    wexbench::Side largeReport = side(large, [&] { run(LargeUnit); });
    wexbench::alternate(*s.dm, rounds, {&largeSide, &largeReport});
    const double loadRatio = (stats(largeLoad.times).median / LargeContracts) / (stats(setLoad.times).median / Contracts);
    largeLoad.note = QStringLiteral("per contract %1 times that at %2 contracts").arg(loadRatio, 0, 'f', 2).arg(Contracts);
    const double perLarge = stats(large.times).median / LargeContracts;
    const double perThousand = stats(report.times).median / Contracts;
    const double ratio = perThousand > 0 ? perLarge / perThousand : 0;
    large.note = QStringLiteral("%1 ms per contract against %2 at %3 contracts: %4 times (goal <= 1.5: %5)")
                     .arg(perLarge, 0, 'f', 3)
                     .arg(perThousand, 0, 'f', 3)
                     .arg(Contracts)
                     .arg(ratio, 0, 'f', 2)
                     .arg(QString::fromLatin1(wexbench::met(ratio > 0 && ratio <= 1.5)));
    wexbench::print(largeLoad, largeLoad, true);
    wexbench::print(large, largeLoad, true);
    std::printf("peak memory (VmHWM): %.0f MB with %d contracts, %.0f MB with %d (for the record)\n",
                wexbench::peakOf({&load, &thousand}), Contracts, wexbench::peakOf({&largeSide, &largeReport}), LargeContracts);
}

// Report 18 of the demo organisation's month: contracts with versions and several shifts, their items
// interleaved in the database as the planners made them, beside the seeded unit's rows above. The set load and
// the report in turn round by round.
void demoRow(int rounds, int size)
{
    const auto built = std::chrono::steady_clock::now();
    wexbench::DemoDatabase demoDb = wexbench::openDemo(size);
    const double buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - built).count();
    const Ref<wextest::TTracedDataManager>& dm = demoDb.dm;
    SysOptions = newBO<TBOSysOptions>().get();
    WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
    const demo::TDemoKuud& kuud = demoDb.kuud;
    const QString first = QStringLiteral("%1-%2-01").arg(kuud.aasta).arg(kuud.kuu, 2, 10, QLatin1Char('0'));
    const auto lepingud = [&] {
        Ref<TBaseBOList> l = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
        l->Load(QStringLiteral("Alates <= DATEADD(-1 DAY TO DATEADD(1 MONTH TO DATE '%1')) AND (Kuni IS NULL OR Kuni >= DATE '%1')")
                    .arg(first),
                QString());
        return Ref<IBOList>(static_cast<IEditableBOList*>(l.get()));
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r.pdf"));
    Line setLoad{QStringLiteral("7. set load of the demo organisation's month (%1 employees, every contract of the month)").arg(size), 0, {}, 0, {}};
    Line endToEnd{QStringLiteral("8. report 18 of the demo month end to end into a file"), 2.0, {}, 0, {}};
    Line layout{QStringLiteral("   report 18 of the demo month, layout and writing, months loaded"), 0, {}, 0, {}};
    int contractsOfMonth = 0;
    int pages = 0;
    const auto run = [&] {
        auto report = makeReport(18, {}, {});
        report->Aasta = quint16(kuud.aasta);
        report->Kuu = quint16(kuud.kuu);
        report->Toolepingud = lepingud();
        report->SaveToFile(file);
        pages = report->Pages().GetCount();
    };
    wexbench::Side load{[&] {
        wexbench::round(setLoad, [&] {
            const Ref<IBOList> l = lepingud();
            contractsOfMonth = l->GetCount();
            LaeLepinguteKuuGraafikud(l.get(), quint16(kuud.aasta), quint16(kuud.kuu));
        });
    }};
    wexbench::Side reports{[&] {
        wexbench::round(endToEnd, run);
        wexbench::round(layout, run);
    }};
    wexbench::alternate(*dm, rounds, {&load, &reports});
    keepPdf(file, QStringLiteral("demo"));
    setLoad.note = QStringLiteral("%1 contracts; the demo ready in %2 s (built, or copied from WEX_BENCH_CACHE)")
                       .arg(contractsOfMonth)
                       .arg(buildSeconds, 0, 'f', 0);
    endToEnd.note = QStringLiteral("%1 pages").arg(pages);
    layout.note = pagesPerSecond(layout, pages, 300);
    wexbench::print(setLoad, setLoad, true);
    wexbench::print(endToEnd, setLoad, true);
    wexbench::print(layout, setLoad, true);
    wexbench::printPeaks("report 18", load.peakMB, reports.peakMB);
    WorkTimeCalendar.reset();
    SysOptions.reset();
    OPFService.reset();
    OPFFilterBuilder.reset();
}

// The day chart (30) of one day of the unit against the set load of its month.
void dayChartRow(RowSession& s, int rounds)
{
    Line setLoad{QStringLiteral("1. set load of the unit's month"), 0, {}, 0, {}};
    Line day{QStringLiteral("9. report 30 (one day, four day sums) end to end"), 2.0, {}, 0, {}};
    int dayPages = 0;
    wexbench::Side load{[&] { wexbench::round(setLoad, [&] { LaeLepinguteKuuGraafikud(contracts(Unit), 2011, 1); }); }};
    wexbench::Side chart{[&] { wexbench::round(day, [&] { dayPages = dayChart(Unit, s.file()); }); }};
    wexbench::alternate(*s.dm, rounds, {&load, &chart});
    int daySmall = 0;
    for (int run = 0; run < 2; ++run) {
        dropScheduleObjects(*s.dm);
        timed([&] { dayChart(SmallUnit, s.file()); }, daySmall);
    }
    day.note = QStringLiteral("%1 pages; %2").arg(dayPages).arg(sameStatements(daySmall, day.statements));
    wexbench::print(setLoad, setLoad, true);
    wexbench::print(day, setLoad, true);
    wexbench::printPeaks("report 30", load.peakMB, chart.peakMB);
}

// The project reports: 20 against the set load it needs, 39 against the projects' own months.
void projectRow(RowSession& s, int rounds)
{
    const std::vector<Ref<IBOProjekt>> projects = s.projects(Unit);
    const std::vector<Ref<IBOProjekt>> smallProjects = s.projects(SmallUnit);
    Line projLoad{QStringLiteral("10. set load of the unit's month (for report 20)"), 0, {}, 0, {}};
    Line projReport{QStringLiteral("11. report 20 (sub-projects, holiday columns, total rows, closing block) end to end"), 2.0, {}, 0, {}};
    Line projMonths{QStringLiteral("12. the projects' own month minutes (IBOProjekt::GetTootunnid, each project)"), 0, {}, 0, {}};
    Line projSums{QStringLiteral("13. report 39 (every project, sub-projects indented) end to end"), 2.0, {}, 0, {}};
    int projPages = 0;
    wexbench::Side load{[&] { wexbench::round(projLoad, [&] { LaeLepinguteKuuGraafikud(contracts(Unit), 2011, 1); }); }};
    wexbench::Side r20{[&] { wexbench::round(projReport, [&] { report20(contracts(Unit), s.file(), &projPages); }); }};
    wexbench::Side months{[&] {
        wexbench::round(projMonths, [&] {
            for (const Ref<IBOProjekt>& p : projects)
                p->GetTootunnid(2011, 1, false);
        });
    }};
    wexbench::Side r39{[&] { wexbench::round(projSums, [&] { report39({projects[0], projects[2]}, s.file()); }); }};
    wexbench::alternate(*s.dm, rounds, {&load, &r20, &months, &r39});
    // The second of two runs, as the timed rounds: the first reads the projects and their sub-project lists,
    // which stay cached as registers do.
    int small20 = 0, small39 = 0;
    for (int run = 0; run < 2; ++run) {
        dropScheduleObjects(*s.dm);
        timed([&] { report20(contracts(SmallUnit), s.file()); }, small20);
        dropScheduleObjects(*s.dm);
        timed([&] { report39({smallProjects[0], smallProjects[2]}, s.file()); }, small39);
    }
    projReport.note = QStringLiteral("%1 pages; %2").arg(projPages).arg(sameStatements(small20, projReport.statements));
    projSums.note = QStringLiteral("statements for the projects of %1 contracts: %2 (goal: the same as for %3: %4)")
                        .arg(SmallContracts)
                        .arg(small39)
                        .arg(Contracts)
                        .arg(QString::fromLatin1(wexbench::met(small39 == projSums.statements)));
    wexbench::print(projLoad, projLoad, true);
    wexbench::print(projReport, projLoad, true);
    wexbench::print(projMonths, projMonths, true);
    wexbench::print(projSums, projMonths, true);
    wexbench::printPeaks("reports 20 and 39", wexbench::peakOf({&load, &months}), wexbench::peakOf({&r20, &r39}));
}

}  // namespace

int main(int argc, char** argv)
{
    wextest::prepareProcess();
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    // The rows to run: "blocks" and "sums" name the block-row and the sum reports' rows.
    const QStringList only = argc > 2 ? QString::fromLocal8Bit(argv[2]).split(u',') : QStringList();
    const int demoSize = argc > 3 ? std::atoi(argv[3]) : 1000;
    if (rounds < 3 || demoSize < 24) {
        std::fprintf(stderr, "usage: bench_reports [rounds [rows [demo size]]]   (rounds: at least 3, default 5; rows: some of\n"
                             "18,24,31,large,demo,30,projects,blocks,sums, default all; demo size: employees, default 1000)\n");
        return 2;
    }
    const auto wanted = [&only](const char* row) { return only.isEmpty() || only.contains(QString::fromLatin1(row)); };
    try {
        QString seeded = qEnvironmentVariable("WEX_BENCH_DB");
        QTemporaryDir folder;
        if (!wexbench::inRowProcess()) {
            std::printf("The month-schedule reports against the engine's set load, %d contracts x 31 days, %d timed rounds,\n"
                        "the sides of a row in turn round by round, the cached objects dropped before each; each row in a\n"
                        "process of its own, so that its peak memory is its own. Times: median [min .. max]; ratio = median /\n"
                        "the set load's median; statements = SQL statements of the step; cpu = the process's CPU time (the\n"
                        "embedded engine's and ended children's included), cpu ratio its median / the set load's.\n\n",
                        Contracts, rounds);
            std::fflush(stdout);
            seeded = keptOrSeeded(folder.path(), wanted("large"));
        }
        QProcessEnvironment env;
        env.insert(QStringLiteral("WEX_BENCH_DB"), seeded);
        const auto row = [&](const char* id, const std::function<void(RowSession&)>& body) {
            if (wanted(id))
                wexbench::runRow(QString::fromLatin1(id), [&] {
                    RowSession s(seeded);
                    body(s);
                }, env);
        };
        row("18", [&](RowSession& s) { monthReportRow(s, 18, QStringLiteral("18 (clock times, three sums, A4 portrait)"), 2, rounds); });
        row("24", [&](RowSession& s) { monthReportRow(s, 24, QStringLiteral("24 (one week per row, two extra-pay columns)"), 3, rounds); });
        row("31", [&](RowSession& s) { monthReportRow(s, 31, QStringLiteral("31 (three information rows)"), 4, rounds); });
        row("large", [&](RowSession& s) { largeRow(s, rounds); });
        if (wanted("demo"))
            wexbench::runRow(QStringLiteral("demo"), [&] { demoRow(rounds, demoSize); }, env);
        row("30", [&](RowSession& s) { dayChartRow(s, rounds); });
        row("projects", [&](RowSession& s) { projectRow(s, rounds); });
        row("blocks", [&](RowSession& s) { blockReportLines(s.database.db(), *s.dm, rounds, s.file()); });
        row("sums", [&](RowSession& s) {
            // Report 38 over every unit: the 5,000 contracts too when the rows asked for them.
            if (s.id(QStringLiteral("SELECT COUNT(*) FROM TAB_Allyksus WHERE UID = %1").arg(LargeUnit)) > 0)
                wexbench::sumReportLines(*s.dm, rounds, Unit, SmallUnit, {Unit, SmallUnit, LargeUnit}, s.file());
            else
                wexbench::sumReportLines(*s.dm, rounds, Unit, SmallUnit, {Unit, SmallUnit}, s.file());
        });
    } catch (const EAppError& e) {
        std::fprintf(stderr, "bench_reports: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_reports: %s\n", e.what());
        return 1;
    }
    return 0;
}
