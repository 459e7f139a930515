// The month schedule window and the payroll program's month file against the engine's set load of the same
// month, measured side by side in one run on a fresh embedded database, offscreen. A unit of 1,000 contracts
// with an item every day of two months; each round drops the cached objects first. For each line it prints the median, min and max over
// the rounds, the ratio of the median to the set load's median with its goal (met or NOT MET), and the statements
// it ran; the set load itself and the scrolling have no goal against it and print their time alone.
// Usage: bench_views [rounds], rounds at least 3 (default 5); with WEX_BENCH_TRACE set it also lists the
// statements of a switch to a month not read yet.

#include "domain/BOAllyksus.h"
#include "domain/BORegistrid.h"
#include "exchange/cExpKelmoXML.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/OPFGlobal.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "views/xcWEXDataSource.h"
#include "views/widgets/FKuuGraafik.h"
#include "views/widgets/GridTreeView.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/TracedDataManager.h"

#include "BenchLines.h"
#include "BenchStats.h"
#include "MonthSeed.h"

#include <QApplication>
#include <QBuffer>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {


constexpr int Contracts = 1000;
constexpr int SmallContracts = 100;
constexpr TBOID Unit = 1;
constexpr TBOID SmallUnit = 2;

using wexbench::Stats;
using wexbench::stats;
using wexbench::Line;
using wexbench::print;
using wexbench::timed;

// Everything the window shows, painted now.
void paint(TFKuuGraafikWnd& window)
{
    QCoreApplication::processEvents();
    window.grab();
}

}  // namespace

int main(int argc, char** argv)
{
    wextest::prepareProcess();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    if (rounds < 3) {
        std::fprintf(stderr, "usage: bench_views [rounds]   (rounds: at least 3, default 5)\n");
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
        // The sum columns read each contract's overtime period: a month, norms by the working days. The payroll
        // file wants the job title every valid contract has.
        Ref<IBOAmet> amet = OPFService->CreateNew<IBOAmet>();
        amet->SetName(QStringLiteral("Amet"));
        amet->Save();
        wextest::exec(database.db(), QStringLiteral("UPDATE TAB_Tooleping SET YHPeriood = 1, YHPAlgKuu = 1, NormHLiik = 0, Amet = %1")
                                         .arg(amet->GetID()));

        std::printf("The month window against the engine's set load, %d contracts x 31 days, %d timed rounds, the\n"
                    "cached objects dropped each round; window 1600x1000 offscreen. Times: median [min .. max];\n"
                    "ratio = median / the set load's median; statements = SQL statements of the step.\n\n",
                    Contracts, rounds);

        Line setLoad{QStringLiteral("1. set load: the unit's contracts and their months (LaeLepinguteKuuGraafikud)"), 0, {}, 0, {}};
        Line firstPaint{QStringLiteral("2. window: SetAllyksus to the first finished paint"), 1.5, {}, 0, {}};
        Line nextMonth{QStringLiteral("3. window: to the next month, painted"), 1.0, {}, 0, {}};
        Line backMonth{QStringLiteral("4. window: back to the month, painted"), 1.0, {}, 0, {}};
        Line scrolling{QStringLiteral("5. window: page by page to the last row, each page painted"), 0, {}, 0, {}};
        Line footer{QStringLiteral("6. window: the footer over all rows, painted"), 3.0, {}, 0, {}};
        Line payroll{QStringLiteral("7. payroll file: the unit's contracts and their month as the payroll program's file"), 2.0, {}, 0, {}};

        TFKuuGraafikWnd window;
        window.resize(1600, 1000);
        window.show();
        QCoreApplication::processEvents();
        window.SetCurrentDate(2011, 1);
        const auto unit = [](TBOID id) { return OPFService->Get<IBOAllyksus>(id); };
        // The unit's payroll file written in memory; its size.
        const auto payrollFile = [&](TBOID id) {
            const Ref<IBOList> lepingud = unit(id)->GetToolepingud(2011, 1, nullptr);
            QBuffer file;
            file.open(QIODevice::WriteOnly);
            TExportKelmoXML x;
            x.Aasta = 2011;
            x.Kuu = 1;
            x.Export(file, lepingud);
            return file.size();
        };
        qint64 payrollSize = 0;
        for (int round = 1; round <= rounds; ++round) {
            int statements = 0;
            dropScheduleObjects(*dm);
            setLoad.times.push_back(timed(
                [&] {
                    const Ref<IBOList> lepingud = unit(Unit)->GetToolepingud(2011, 1, nullptr);
                    LaeLepinguteKuuGraafikud(lepingud, 2011, 1);
                },
                statements));
            setLoad.statements = statements;

            dropScheduleObjects(*dm);
            payroll.times.push_back(timed([&] { payrollSize = payrollFile(Unit); }, statements));
            payroll.statements = statements;

            window.SetFooterVisible(false);
            window.SetAllyksus(nullptr);
            window.SetCurrentDate(2011, 1);
            dropScheduleObjects(*dm);
            firstPaint.times.push_back(timed(
                [&] {
                    window.SetAllyksus(unit(Unit).get());
                    paint(window);
                },
                statements));
            firstPaint.statements = statements;
            if (window.DataSourceVahetus()->GetRecordCount() != Contracts)
                throw std::runtime_error("the window does not show the unit's contracts");

            nextMonth.times.push_back(timed(
                [&] {
                    window.SetCurrentDate(2011, 2);
                    paint(window);
                },
                statements));
            nextMonth.statements = statements;
            backMonth.times.push_back(timed(
                [&] {
                    window.SetCurrentDate(2011, 1);
                    paint(window);
                },
                statements));
            backMonth.statements = statements;

            QScrollBar* bar = window.Pane(TFKuuGraafikWnd::paneMiddle)->verticalScrollBar();
            bar->setValue(0);
            scrolling.times.push_back(timed(
                [&] {
                    while (bar->value() < bar->maximum()) {
                        bar->setValue(bar->value() + bar->pageStep());
                        paint(window);
                    }
                },
                statements));
            scrolling.statements = statements;

            footer.times.push_back(timed(
                [&] {
                    window.SetFooterVisible(true);
                    paint(window);
                },
                statements));
            footer.statements = statements;
        }
        // WEX_BENCH_TRACE: the statements of a switch to a month not read yet, by text.
        if (qEnvironmentVariableIsSet("WEX_BENCH_TRACE")) {
            window.SetAllyksus(nullptr);
            window.SetCurrentDate(2011, 1);
            dropScheduleObjects(*dm);
            window.SetAllyksus(unit(Unit).get());
            paint(window);
            int n = 0;
            timed([&] { window.SetCurrentDate(2011, 2); paint(window); }, n);
            QMap<QString, int> byText;
            for (const QString& text : wextest::tracedStatements())
                ++byText[text.left(120)];
            for (auto it = byText.begin(); it != byText.end(); ++it)
                std::printf("%5d %s\n", it.value(), qPrintable(it.key()));
        }
        // The statements of the first paint and of a switch do not grow with the contracts.
        window.SetFooterVisible(false);
        window.SetAllyksus(nullptr);
        window.SetCurrentDate(2011, 1);
        dropScheduleObjects(*dm);
        int small = 0;
        timed(
            [&] {
                window.SetAllyksus(unit(SmallUnit).get());
                paint(window);
            },
            small);
        // Whether a figure meets its goal, as printed beside it.
        const auto met = [](bool ok) { return ok ? QStringLiteral("met") : QStringLiteral("NOT MET"); };
        firstPaint.note = QStringLiteral("statements for %1 contracts: %2 (goal: the same as for %3: %4)")
                              .arg(SmallContracts).arg(small).arg(Contracts).arg(met(small == firstPaint.statements));
        timed(
            [&] {
                window.SetCurrentDate(2011, 2);
                paint(window);
            },
            small);
        nextMonth.note = QStringLiteral("statements for %1 contracts: %2 (goal: the same as for %3: %4)")
                             .arg(SmallContracts).arg(small).arg(Contracts).arg(met(small == nextMonth.statements));
        scrolling.note = QStringLiteral("goal: no statement: %1").arg(met(scrolling.statements == 0));
        dropScheduleObjects(*dm);
        timed([&] { payrollFile(SmallUnit); }, small);
        payroll.note = QStringLiteral("file %1 bytes; statements for %2 contracts: %3 (goal: the same as for %4: %5)")
                           .arg(payrollSize)
                           .arg(SmallContracts)
                           .arg(small)
                           .arg(Contracts)
                           .arg(met(small == payroll.statements));

        const double base = stats(setLoad.times).median;
        for (const Line* line : {&setLoad, &firstPaint, &nextMonth, &backMonth, &scrolling, &footer, &payroll})
            print(*line, base);
        window.hide();
    } catch (const EAppError& e) {
        std::fprintf(stderr, "bench_views: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_views: %s\n", e.what());
        return 1;
    }
    WorkTimeCalendar.reset();
    SysOptions.reset();
    OPFService.reset();
    OPFFilterBuilder.reset();
    return 0;
}
