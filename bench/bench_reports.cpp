// The month-schedule reports against the engine's set load of the same month, side by side in one run on a
// fresh embedded database: a unit of 1,000 contracts with an item every day. Each round drops the cached
// objects first. The project reports run over the same unit, its contracts spread over a project, its
// sub-project and a second project: report 20 against the set load, report 39 against the projects' months. For each line: the median, min and max over the rounds, the ratio to the set load's median,
// the goal, and the statements it ran; the reports also print their pages, pages per second and file size.
// Usage: bench_reports [rounds [blocks|sums]], rounds at least 3 (default 5); "blocks" runs only the lines of the
// block-row and pay-type reports (33, 34, 28), "sums" only those of the sum reports (32, 37, 38) without the large unit.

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
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/POOSummad.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/TracedDataManager.h"

#include "BenchLines.h"
#include "BenchStats.h"
#include "MonthSeed.h"
#include "SumReportBench.h"

#include <QCoreApplication>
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

// A project, its sub-project and a second project, the unit's contracts spread over the three by their IDs.
std::vector<Ref<IBOProjekt>> projectsOf(fb::Database& db, TBOID unit)
{
    std::vector<Ref<IBOProjekt>> p;
    for (const char* name : {"Projekt", "Alamprojekt", "Teine projekt"}) {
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

// The sum reports over the bench units, their activities now under two pay types and a third of them with
// an analytics code, against the set load of these rows.
void blockReportLines(wextest::TestDatabase& database, wextest::TTracedDataManager& dm, int rounds, const QString& file)
{
    for (const char* sql :
         {"INSERT INTO TAB_Tasuliik (UID, Nimi, ExtID) VALUES (901, 'Põhitasu', 'PT')",
          "INSERT INTO TAB_Tasuliik (UID, Nimi, ExtID) VALUES (902, 'Õhtutasu', 'OT')",
          "INSERT INTO TAB_Analkood (UID, Nimi, ExtID) VALUES (911, 'Projekt A', 'PA')",
          "UPDATE TAB_GrPaevaTood SET Tasuliik = 901 WHERE MOD(UID, 3) = 0",
          "UPDATE TAB_GrPaevaTood SET Tasuliik = 902 WHERE MOD(UID, 3) = 1",
          "INSERT INTO TAB_GrAnalyytika (UID, Tegevus, AnalKood) SELECT UID, UID, 911 FROM TAB_GrPaevaTood "
          "WHERE MOD(UID, 3) = 2"})
        wextest::exec(database.db(), QString::fromUtf8(sql));
    Line sumLoad{QStringLiteral("7. set load of the sum reports' month (activities with pay types and codes)"), 0, {}, 0, {}};
    struct SumLines {
        int kind;
        Line endToEnd;
        int pages = 0;
    };
    std::vector<SumLines> sums;
    sums.push_back({33, {QStringLiteral("8. report 33 (hours per unit, five sums) end to end"), 2.0, {}, 0, {}}});
    sums.push_back({34, {QStringLiteral("9. report 34 (analytics sums with the uncoded hours and totals) end to end"), 2.0, {}, 0, {}}});
    sums.push_back({28, {QStringLiteral("10. report 28 (pay-type hours, four parts, total row) end to end"), 2.0, {}, 0, {}}});
    double sumLoadPeak = 0;
    for (int round = 1; round <= rounds; ++round) {
        dropScheduleObjects(dm);
        sumLoad.times.push_back(timed([&] { LaeLepinguteKuuGraafikud(contracts(Unit), 2011, 1); }, sumLoad.statements));
        sumLoadPeak = std::max(sumLoadPeak, peakMemoryMB());
        for (SumLines& r : sums) {
            dropScheduleObjects(dm);
            r.endToEnd.times.push_back(timed(
                [&] {
                    auto report = makeSumReport(r.kind);
                    report->Toolepingud = contracts(Unit);
                    report->SaveToFile(file);
                    r.pages = report->Pages().GetCount();
                },
                r.endToEnd.statements));
        }
    }
    const double sumsPeak = peakMemoryMB();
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
        r.endToEnd.note = QStringLiteral("%1 pages; statements for %2 contracts: %3 (goal: the same as for %4)")
                              .arg(r.pages)
                              .arg(SmallContracts)
                              .arg(small)
                              .arg(Contracts);
    }
    const double sumBase = stats(sumLoad.times).median;
    wexbench::print(sumLoad, sumBase, true);
    for (const SumLines& r : sums)
        wexbench::print(r.endToEnd, sumBase, true);
    std::printf("peak memory (VmHWM): %.0f MB after the set load, %.0f MB after the sum reports (goal: at most 100 MB more)\n",
                sumLoadPeak, sumsPeak);
}

}  // namespace

int main(int argc, char** argv)
{
    wextest::prepareProcess();
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const bool onlyBlocks = argc > 2 && qstrcmp(argv[2], "blocks") == 0;
    const bool onlySums = argc > 2 && qstrcmp(argv[2], "sums") == 0;
    if (rounds < 3) {
        std::fprintf(stderr, "usage: bench_reports [rounds [blocks|sums]]   (rounds: at least 3, default 5)\n");
        return 2;
    }
    try {
        wextest::TestDatabase database;
        Ref<wextest::TTracedDataManager> dm = wextest::publishTracedDataManager(database.path());
        SysOptions = newBO<TBOSysOptions>().get();
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
        const TBOID shift = saveDayShift();
        seedMonthUnit(database.db(), Unit, Contracts, shift, 2);
        seedMonthUnit(database.db(), SmallUnit, SmallContracts, shift, 2);
        if (!onlyBlocks && !onlySums)
            seedMonthUnit(database.db(), LargeUnit, LargeContracts, shift, 2);
        wextest::exec(database.db(), QStringLiteral("UPDATE TAB_Tooleping SET YHPeriood = 1, YHPAlgKuu = 1, NormHLiik = 0"));
        Ref<IBOLisatasu> tasu1 = OPFService->CreateNew<IBOLisatasu>();
        tasu1->SetName(QStringLiteral("Öötasu"));
        tasu1->Save();
        Ref<IBOLisatasu> tasu2 = OPFService->CreateNew<IBOLisatasu>();
        tasu2->SetName(QStringLiteral("Lisatasu"));
        tasu2->Save();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("r.pdf"));
        if (onlyBlocks || onlySums) {
            if (onlyBlocks)
                blockReportLines(database, *dm, rounds, file);
            else
                wexbench::sumReportLines(*dm, rounds, Unit, SmallUnit, {Unit, SmallUnit}, file);
            WorkTimeCalendar.reset();
            SysOptions.reset();
            OPFService.reset();
            OPFFilterBuilder.reset();
            return 0;
        }
        const std::vector<Ref<IBOProjekt>> projects = projectsOf(database.db(), Unit);
        const std::vector<Ref<IBOProjekt>> smallProjects = projectsOf(database.db(), SmallUnit);

        std::printf("The month-schedule reports against the engine's set load, %d contracts x 31 days, %d timed rounds,\n"
                    "the cached objects dropped each round. Times: median [min .. max]; ratio = median / the set\n"
                    "load's median; statements = SQL statements of the step.\n\n",
                    Contracts, rounds);
        Line setLoad{QStringLiteral("1. set load: the unit's contracts and their months (LaeLepinguteKuuGraafikud)"), 0, {}, 0, {}};
        struct ReportLines {
            int kind;
            Line endToEnd;
            Line layout;
            int pages = 0;
            qint64 size = 0;
            int smallStatements = 0;
        };
        std::vector<ReportLines> reports;
        reports.push_back({18, {QStringLiteral("2. report 18 (clock times, three sums, A4 portrait) end to end into a file"), 2.0, {}, 0, {}},
                           {QStringLiteral("   report 18 layout and writing, months loaded"), 0, {}, 0, {}}});
        reports.push_back({24, {QStringLiteral("3. report 24 (one week per row, two extra-pay columns) end to end"), 2.0, {}, 0, {}},
                           {QStringLiteral("   report 24 layout and writing, months loaded"), 0, {}, 0, {}}});
        reports.push_back({31, {QStringLiteral("4. report 31 (three information rows) end to end"), 2.0, {}, 0, {}},
                           {QStringLiteral("   report 31 layout and writing, months loaded"), 0, {}, 0, {}}});
        double setLoadPeak = 0;
        for (int round = 1; round <= rounds; ++round) {
            int statements = 0;
            dropScheduleObjects(*dm);
            setLoad.times.push_back(timed([&] { LaeLepinguteKuuGraafikud(contracts(Unit), 2011, 1); }, statements));
            setLoad.statements = statements;
            setLoadPeak = std::max(setLoadPeak, peakMemoryMB());
            for (ReportLines& r : reports) {
                dropScheduleObjects(*dm);
                r.endToEnd.times.push_back(timed(
                    [&] {
                        auto report = makeReport(r.kind, tasu1, tasu2);
                        report->Toolepingud = contracts(Unit);
                        report->SaveToFile(file);
                        r.pages = report->Pages().GetCount();
                    },
                    statements));
                r.endToEnd.statements = statements;
                r.size = QFileInfo(file).size();
                // The months are in the caches now: the layout and the writing alone.
                r.layout.times.push_back(timed(
                    [&] {
                        auto report = makeReport(r.kind, tasu1, tasu2);
                        report->Toolepingud = contracts(Unit);
                        report->SaveToFile(file);
                    },
                    statements));
                r.layout.statements = statements;
            }
        }
        Line day{QStringLiteral("11. report 30 (one day, four day sums) end to end, against line 1"), 2.0, {}, 0, {}};
        int dayPages = 0;
        for (int round = 1; round <= rounds; ++round) {
            dropScheduleObjects(*dm);
            day.times.push_back(timed([&] { dayPages = dayChart(Unit, file); }, day.statements));
        }
        dropScheduleObjects(*dm);
        int daySmall = 0;
        timed([&] { dayChart(SmallUnit, file); }, daySmall);
        day.note = QStringLiteral("%1 pages; statements for %2 contracts: %3 (goal: the same as for %4)")
                       .arg(dayPages)
                       .arg(SmallContracts)
                       .arg(daySmall)
                       .arg(Contracts);
        const double reportsPeak = peakMemoryMB();
        // The project reports: 20 against the set load it needs, 39 against the projects' own months.
        Line projLoad{QStringLiteral("11. set load of the unit's month (for report 20)"), 0, {}, 0, {}};
        Line projReport{QStringLiteral("12. report 20 (sub-projects, holiday columns, total rows, closing block) end to end"), 2.0, {}, 0, {}};
        Line projMonths{QStringLiteral("13. the projects' own month minutes (IBOProjekt::GetTootunnid, each project)"), 0, {}, 0, {}};
        Line projSums{QStringLiteral("14. report 39 (every project, sub-projects indented) end to end"), 2.0, {}, 0, {}};
        int projPages = 0;
        double projPeak = 0;
        for (int round = 1; round <= rounds; ++round) {
            dropScheduleObjects(*dm);
            projLoad.times.push_back(timed([&] { LaeLepinguteKuuGraafikud(contracts(Unit), 2011, 1); }, projLoad.statements));
            dropScheduleObjects(*dm);
            projReport.times.push_back(timed([&] { report20(contracts(Unit), file, &projPages); }, projReport.statements));
            projPeak = std::max(projPeak, peakMemoryMB());
            dropScheduleObjects(*dm);
            projMonths.times.push_back(timed(
                [&] {
                    for (const Ref<IBOProjekt>& p : projects)
                        p->GetTootunnid(2011, 1, false);
                },
                projMonths.statements));
            dropScheduleObjects(*dm);
            projSums.times.push_back(timed([&] { report39({projects[0], projects[2]}, file); }, projSums.statements));
        }
        // The second of two runs, as the timed rounds: the first reads the projects and their sub-project lists,
        // which stay cached as registers do.
        int small20 = 0, small39 = 0;
        for (int run = 0; run < 2; ++run) {
            dropScheduleObjects(*dm);
            timed([&] { report20(contracts(SmallUnit), file); }, small20);
            dropScheduleObjects(*dm);
            timed([&] { report39({smallProjects[0], smallProjects[2]}, file); }, small39);
        }
        projReport.note = QStringLiteral("%1 pages; statements for %2 contracts: %3 (goal: the same as for %4)")
                              .arg(projPages)
                              .arg(SmallContracts)
                              .arg(small20)
                              .arg(Contracts);
        projSums.note = QStringLiteral("statements for the projects of %1 contracts: %2 (goal: the same as for %3)")
                            .arg(SmallContracts)
                            .arg(small39)
                            .arg(Contracts);
        // Report 18 of 5,000 contracts: the time per contract against that of 1,000, beside the set load's.
        Line largeLoad{QStringLiteral("5. set load of %1 contracts").arg(LargeContracts), 0, {}, 0, {}};
        Line large{QStringLiteral("6. report 18 of %1 contracts end to end").arg(LargeContracts), 0, {}, 0, {}};
        for (int round = 1; round <= rounds; ++round) {
            dropScheduleObjects(*dm);
            largeLoad.times.push_back(timed([&] { LaeLepinguteKuuGraafikud(contracts(LargeUnit), 2011, 1); }, largeLoad.statements));
            dropScheduleObjects(*dm);
            large.times.push_back(timed(
                [&] {
                    auto report = makeReport(18, tasu1, tasu2);
                    report->Toolepingud = contracts(LargeUnit);
                    report->SaveToFile(file);
                },
                large.statements));
        }
        const double loadRatio = (stats(largeLoad.times).median / LargeContracts) / (stats(setLoad.times).median / Contracts);
        largeLoad.note = QStringLiteral("per contract %1 times that at %2 contracts").arg(loadRatio, 0, 'f', 2).arg(Contracts);
        const double perLarge = stats(large.times).median / LargeContracts;
        const double perThousand = stats(reports[0].endToEnd.times).median / Contracts;
        large.note = QStringLiteral("%1 ms per contract against %2 at %3 contracts: %4 times (goal <= 1.5)")
                         .arg(perLarge, 0, 'f', 3)
                         .arg(perThousand, 0, 'f', 3)
                         .arg(Contracts)
                         .arg(perThousand > 0 ? perLarge / perThousand : 0, 0, 'f', 2);
        for (ReportLines& r : reports) {
            dropScheduleObjects(*dm);
            int small = 0;
            timed(
                [&] {
                    auto report = makeReport(r.kind, tasu1, tasu2);
                    report->Toolepingud = contracts(SmallUnit);
                    report->SaveToFile(file);
                },
                small);
            r.endToEnd.note = QStringLiteral("%1 pages, file %2 bytes; statements for %3 contracts: %4 (goal: the same as for %5)")
                                  .arg(r.pages)
                                  .arg(r.size)
                                  .arg(SmallContracts)
                                  .arg(small)
                                  .arg(Contracts);
            const double ms = stats(r.layout.times).median;
            r.layout.note = QStringLiteral("%1 pages/s (goal >= 100)").arg(ms > 0 ? r.pages / ms * 1000 : 0, 0, 'f', 0);
        }
        const double base = stats(setLoad.times).median;
        wexbench::print(setLoad, base, true);
        for (const ReportLines& r : reports) {
            wexbench::print(r.endToEnd, base, true);
            wexbench::print(r.layout, base, true);
        }
        std::printf("peak memory (VmHWM): %.0f MB after the set load, %.0f MB after the reports (goal: at most 100 MB more)\n",
                    setLoadPeak, reportsPeak);
        wexbench::print(largeLoad, stats(largeLoad.times).median, true);
        wexbench::print(large, stats(largeLoad.times).median, true);

        wexbench::print(day, base, true);

        std::printf("\n");
        wexbench::print(projLoad, stats(projLoad.times).median, true);
        wexbench::print(projReport, stats(projLoad.times).median, true);
        wexbench::print(projMonths, stats(projMonths.times).median, true);
        wexbench::print(projSums, stats(projMonths.times).median, true);
        std::printf("peak memory (VmHWM) by report 20: %.0f MB (goal: at most the set load's %.0f MB + 100 MB)\n", projPeak,
                    setLoadPeak);
        blockReportLines(database, *dm, rounds, file);
        wexbench::sumReportLines(*dm, rounds, Unit, SmallUnit, {Unit, SmallUnit, LargeUnit}, file);
    } catch (const EAppError& e) {
        std::fprintf(stderr, "bench_reports: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_reports: %s\n", e.what());
        return 1;
    }
    WorkTimeCalendar.reset();
    SysOptions.reset();
    OPFService.reset();
    OPFFilterBuilder.reset();
    return 0;
}
