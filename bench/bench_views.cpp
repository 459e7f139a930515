// The month schedule window and the payroll program's month file against the engine's set load of the same
// month, measured side by side in one run, offscreen, like with like: the window's cold start (a new window with
// its menus, the month and the unit set, the first finished paint) against the engine's cold load of the month;
// a switch to the next month against the engine's load of that month with the registers already read (warm),
// with its load and its paint apart; a switch to another unit against the engine's warm load of that unit's
// month. First on a synthetic unit of 1,000 contracts with an item every day of two months (and one of 100 for
// the statements), then on the first unit of the demo organisation at each size asked, where the program's
// whole start (its login, then the window) is also timed against its login and the engine's load. Each round
// drops the cached schedule objects first; lines a-d log in once, before their rounds. The warm lines take three
// samples a round, the engine's and the window's in turn, each from the same state: the objects dropped, the
// month before loaded and held (by the engine as by the window), the processor's caches emptied. For each line
// it prints the median, min and max over the rounds, the ratio of the median to its base, the median of the
// samples' own ratios to the base's samples beside them with the goal judged on it (met or NOT MET), and the
// statements it ran; lines without a goal against a base (the set loads, the scrolling) print their
// time alone. The engine's loads and the window's print their CPU time too, and the window's loads its ratio.
// Usage: bench_views [rounds [demo sizes [demo]]], rounds at least 3 (default 5), demo sizes a comma-separated list
// of employee counts (default 200,1000; 0: none), "demo" to leave the synthetic unit out (a profiler's run);
// WEX_BENCH_CACHE=<folder> keeps the demo databases between runs.
// With WEX_BENCH_TRACE set it also lists the statements of a switch to a month not read yet.

#include "domain/BOAllyksus.h"
#include "domain/BORegistrid.h"
#include "exchange/cExpKelmoXML.h"
#include "domain/BOSysOpt.h"
#include "forms/base/MsgDlg.h"
#include "shell/WEXGlobal.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "shell/DemoBuild.h"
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
#include "DemoDatabase.h"
#include "MonthSeed.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {


constexpr int Contracts = 1000;
constexpr int SmallContracts = 100;
constexpr TBOID Unit = 1;
constexpr TBOID SmallUnit = 2;
// The warm lines' samples a round (b, b2 and d-d4), the two sides taking turns: a warm load of a small unit
// takes a few milliseconds, where a median of one sample a round moved with the machine from run to run.
constexpr int WarmSamples = 3;

using wexbench::Stats;
using wexbench::stats;
using wexbench::Line;
using wexbench::print;
using wexbench::timed;

// Counts the paints of the grid's middle pane.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Everything the window shows, painted once, as the screen gets it: the posted layouts and the window's
// update request run, and the grid is painted in it; should no update have been asked for, the window is
// painted now.
void paint(TFKuuGraafikWnd& window)
{
    PaintCounter counter;
    QWidget* grid = window.findChild<GridTreeView*>(QStringLiteral("GraafikView"))->viewport();
    grid->installEventFilter(&counter);
    QCoreApplication::processEvents();
    if (counter.paints == 0)
        window.repaint();
    grid->removeEventFilter(&counter);
}

// A unit whose month the lines measure.
struct Place {
    QString name;          // what the lines say they measure
    TBOID unit = 0;
    quint16 aasta = 0, kuu = 0;  // the month shown first; the switch goes to the next one
    int contracts = 0;     // the unit's contracts in the month
    TBOID otherUnit = 0;   // the unit the window switches to in the month shown
};

void nextMonth(quint16& aasta, quint16& kuu)
{
    kuu = kuu == 12 ? 1 : kuu + 1;
    aasta = kuu == 1 ? aasta + 1 : aasta;
}

// The cold and warm lines of a place: the engine's cold load of the month and its warm load of the next one
// and of another unit's month, the window's cold start on the month, its switch to the next one (its load and
// its paint apart too) and to the other unit.
struct StartLines {
    Line coldLoad, warmLoad, otherLoad, coldStart, warmSwitch, switchLoad, switchPaint, otherSwitch, otherSwitchLoad;
};

double elapsedMs(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count() * 1000;
}

StartLines measureStart(wextest::TTracedDataManager& dm, const Place& p, int rounds)
{
    quint16 nextAasta = p.aasta, nextKuu = p.kuu;
    nextMonth(nextAasta, nextKuu);
    StartLines l{{QStringLiteral("a. engine, cold: the month of %1 (GetToolepingud, LaeLepinguteKuuGraafikud)").arg(p.name), 0, {}, 0, {}},
                 {QStringLiteral("b. engine, warm: then the next month, the registers read"), 0, {}, 0, {}},
                 {QStringLiteral("b2. engine, warm: then another unit's month"), 0, {}, 0, {}},
                 {QStringLiteral("c. window, cold start: a new window with its menus, the month, the unit, the first finished paint "
                                 "(to a)"), 1.5, {}, 0, {}},
                 {QStringLiteral("d. window, warm switch: to the next month, painted (to b)"), 0, {}, 0, {}},
                 {QStringLiteral("d1. its load: the month's set load, the rows anew (to b)"), 1.1, {}, 0, {}},
                 {QStringLiteral("d2. its paint: the figures of the rows shown, drawn (to b)"), 0, {}, 0, {}},
                 {QStringLiteral("d3. window, warm switch: to another unit in the month shown, painted (to b2)"), 0, {}, 0, {}},
                 {QStringLiteral("d4. its load (to b2)"), 1.1, {}, 0, {}}};
    const auto unit = [](TBOID id) { return OPFService->Get<IBOAllyksus>(id); };
    const auto load = [&](TBOID id, quint16 aasta, quint16 kuu) {
        Ref<IBOList> lepingud = unit(id)->GetToolepingud(aasta, kuu, nullptr);
        LaeLepinguteKuuGraafikud(lepingud, aasta, kuu);
        return lepingud;
    };
    // The engine keeps the month it loaded last, as the window keeps its rows: a warm load lets the month before
    // go within its time, as the window's switch does.
    Ref<IBOList> held;
    const auto engineWarm = [&] {
        wexbench::evictCpuCaches();
        wexbench::round(l.warmLoad, [&] { held = load(p.unit, nextAasta, nextKuu); });
        wexbench::evictCpuCaches();
        wexbench::round(l.otherLoad, [&] { held = load(p.otherUnit, nextAasta, nextKuu); });
        held.reset();
    };
    std::unique_ptr<TFKuuGraafikWnd> window;
    const auto windowWarm = [&] {
        int statements = 0;
        wexbench::evictCpuCaches();
        l.warmSwitch.times.push_back(timed(
            [&] {
                const double cpu = wexbench::cpuMs();
                const auto start = std::chrono::steady_clock::now();
                window->SetCurrentDate(nextAasta, nextKuu);
                l.switchLoad.times.push_back(elapsedMs(start));
                l.switchLoad.cpu.push_back(wexbench::cpuMs() - cpu);
                l.switchLoad.statements = int(wextest::tracedStatements().size());
                const auto painting = std::chrono::steady_clock::now();
                paint(*window);
                l.switchPaint.times.push_back(elapsedMs(painting));
            },
            statements));
        l.warmSwitch.statements = statements;
        l.switchPaint.statements = statements - l.switchLoad.statements;
        wexbench::evictCpuCaches();
        l.otherSwitch.times.push_back(timed(
            [&] {
                const double cpu = wexbench::cpuMs();
                const auto start = std::chrono::steady_clock::now();
                window->SetAllyksus(unit(p.otherUnit).get());
                l.otherSwitchLoad.times.push_back(elapsedMs(start));
                l.otherSwitchLoad.cpu.push_back(wexbench::cpuMs() - cpu);
                l.otherSwitchLoad.statements = int(wextest::tracedStatements().size());
                paint(*window);
            },
            statements));
        l.otherSwitch.statements = statements;
    };
    for (int round = 1; round <= rounds; ++round) {
        int statements = 0;
        dropScheduleObjects(dm);
        wexbench::round(l.coldLoad, [&] { held = load(p.unit, p.aasta, p.kuu); });
        engineWarm();

        dropScheduleObjects(dm);
        l.coldStart.times.push_back(timed(
            [&] {
                window = std::make_unique<TFKuuGraafikWnd>();
                window->resize(1600, 1000);
                window->show();
                window->SetCurrentDate(p.aasta, p.kuu);
                window->SetAllyksus(unit(p.unit).get());
                paint(*window);
            },
            statements));
        l.coldStart.statements = statements;
        if (window->DataSourceVahetus()->GetRecordCount() < p.contracts)
            throw std::runtime_error("the window does not show the unit's contracts");
        windowWarm();

        // More warm samples, the sides taking turns, each from the same state: the schedule objects dropped,
        // the unit's month before loaded (untimed) and held, the window's painted.
        for (int again = 1; again < WarmSamples; ++again) {
            dropScheduleObjects(dm);
            held = load(p.unit, p.aasta, p.kuu);
            engineWarm();

            window->SetAllyksus(nullptr);
            window->SetCurrentDate(p.aasta, p.kuu);
            dropScheduleObjects(dm);
            window->SetAllyksus(unit(p.unit).get());
            paint(*window);
            windowWarm();
        }
        window.reset();
    }
    return l;
}

// The program's whole start against the engine's, each from the program's own login (LogintoWEX: a new
// connection, the user, the options, the structure check): the login and the month's set load; the login
// and the window's cold start. The login's data manager counts no statements.
struct WholeStartLines {
    Line load, window;
};

WholeStartLines measureWholeStart(const Place& p, const QString& path, const QString& user, int rounds)
{
    WholeStartLines l{{QStringLiteral("a4. engine, the whole cold start: the program's login as %1, then as a").arg(user), 0, {}, 0, {}},
                      {QStringLiteral("c4. window, the whole cold start: the same login, then as c (to a4)"), 1.5, {}, 0, {}}};
    const TMsgHandler boxes = SetMsgHandler([](QWidget*, const TMsgRequest& request) {
        std::fprintf(stderr, "bench_views: the login says: %s\n", qPrintable(request.text));
        return TMsgAnswer::Cancel;
    });
    const auto login = [&] {
        if (!LogintoWEX(user, QStringLiteral("x"), path))
            throw std::runtime_error("the program's login failed");
    };
    for (int round = 1; round <= rounds; ++round) {
        ReleaseLogin();
        auto start = std::chrono::steady_clock::now();
        login();
        LaeLepinguteKuuGraafikud(OPFService->Get<IBOAllyksus>(p.unit)->GetToolepingud(p.aasta, p.kuu, nullptr), p.aasta, p.kuu);
        l.load.times.push_back(elapsedMs(start));

        ReleaseLogin();
        std::unique_ptr<TFKuuGraafikWnd> window;
        start = std::chrono::steady_clock::now();
        login();
        window = std::make_unique<TFKuuGraafikWnd>();
        window->resize(1600, 1000);
        window->show();
        window->SetCurrentDate(p.aasta, p.kuu);
        window->SetAllyksus(OPFService->Get<IBOAllyksus>(p.unit).get());
        paint(*window);
        l.window.times.push_back(elapsedMs(start));
        window.reset();
    }
    ReleaseLogin();
    SetMsgHandler(boxes);
    return l;
}

void printStart(const StartLines& l, const QString& statementsNote = {})
{
    print(l.coldLoad, 0);
    print(l.warmLoad, 0);
    print(l.otherLoad, 0);
    Line coldStart = l.coldStart;
    coldStart.note = statementsNote;
    print(coldStart, l.coldLoad);
    // A switch does the engine's load of what it shows, then one paint: its load is held to the engine's, its
    // paint to no statement; the whole switch prints its ratio.
    const auto sameStatements = [](const Line& window, const Line& engine) {
        return QStringLiteral("statements the engine's %1: %2")
            .arg(engine.statements)
            .arg(window.statements == engine.statements ? QStringLiteral("met") : QStringLiteral("NOT MET"));
    };
    const double warm = stats(l.warmLoad.times).median, other = stats(l.otherLoad.times).median;
    Line line = l.warmSwitch;
    line.note = sameStatements(line, l.warmLoad);
    print(line, warm, true);
    print(l.switchLoad, l.warmLoad);
    line = l.switchPaint;
    line.note = QStringLiteral("goal: no statement: %1").arg(line.statements == 0 ? QStringLiteral("met") : QStringLiteral("NOT MET"));
    print(line, warm, true);
    line = l.otherSwitch;
    line.note = sameStatements(line, l.otherLoad);
    print(line, other, true);
    print(l.otherSwitchLoad, l.otherLoad);
}

// The contracts of a unit valid in a month.
int unitContracts(fb::Database& db, TBOID unit, quint16 aasta, quint16 kuu)
{
    const QDate first(aasta, kuu, 1);
    return wextest::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TAB_Tooleping WHERE Allyksus = %1 AND (Alates IS NULL OR "
                                              "Alates <= '%2') AND (Kuni IS NULL OR Kuni >= '%3')")
                                   .arg(unit)
                                   .arg(first.addMonths(1).addDays(-1).toString(Qt::ISODate), first.toString(Qt::ISODate)))
        .toInt();
}

// The demo organisation of n employees (see DemoDatabase.h), the first unit's "this month".
struct DemoPlace : wexbench::DemoDatabase {
    Place place;
};

DemoPlace openDemo(int n)
{
    DemoPlace d{wexbench::openDemo(n), {}};
    const demo::TDemoKuud& kuud = d.kuud;
    d.place.unit = wextest::scalar(d.database->db(), QStringLiteral("SELECT MIN(UID) FROM TAB_Allyksus")).toLongLong();
    d.place.aasta = quint16(kuud.aasta);
    d.place.kuu = quint16(kuud.kuu);
    d.place.contracts = unitContracts(d.database->db(), d.place.unit, d.place.aasta, d.place.kuu);
    d.place.otherUnit = wextest::scalar(d.database->db(), QStringLiteral("SELECT MIN(UID) FROM TAB_Allyksus WHERE UID > %1").arg(d.place.unit))
                            .toLongLong();
    d.place.name = QStringLiteral("the first unit of the %1-employee demo organisation, %2 contracts").arg(n).arg(d.place.contracts);
    return d;
}

}  // namespace

int main(int argc, char** argv)
{
    wextest::prepareProcess();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    std::vector<int> demoSizes;
    for (const QString& size : (argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("200,1000")).split(u','))
        if (size.toInt() > 0)
            demoSizes.push_back(size.toInt());
    const bool demoOnly = argc > 3 && QLatin1String(argv[3]) == QLatin1String("demo");
    if (rounds < 3 || (argc > 3 && !demoOnly)) {
        std::fprintf(stderr, "usage: bench_views [rounds [demo sizes [demo]]]   (rounds: at least 3, default 5; demo sizes: "
                             "employees, default 200,1000; demo: the demo lines alone)\n");
        return 2;
    }
    const auto met = [](bool ok) { return ok ? QStringLiteral("met") : QStringLiteral("NOT MET"); };
    try {
        std::printf("The month window against the engine's set load, %d timed rounds, the cached schedule objects dropped\n"
                    "each round, the warm lines (b, b2, d-d4) %d samples a round, the sides in turn, each after the processor's\n"
                    "caches are emptied; window 1600x1000 offscreen.\n"
                    "Times: median [min .. max]; ratio = median / its base's median; paired = the median [min .. max] of the\n"
                    "rounds' own ratios (each sample over its base's sample beside it), on which a goal is judged;\n"
                    "statements = SQL statements of the step.\n"
                    "Lines a-d log in once, before their rounds; a4 and c4 time the program's whole start from its login.\n\n",
                    rounds, WarmSamples);
        if (!demoOnly) {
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

            std::printf("1. a synthetic unit of %d contracts x 31 days, two months\n", Contracts);
            const StartLines start = measureStart(*dm, Place{QStringLiteral("%1 contracts").arg(Contracts), Unit, 2011, 1, Contracts, SmallUnit}, rounds);
            const StartLines smallStart = measureStart(*dm, Place{QStringLiteral("%1 contracts").arg(SmallContracts), SmallUnit, 2011, 1,
                                                             SmallContracts, Unit}, 3);
            printStart(start, QStringLiteral("statements for %1 contracts: %2 (goal: the same as for %3: %4)")
                                  .arg(SmallContracts).arg(smallStart.coldStart.statements).arg(Contracts)
                                  .arg(met(smallStart.coldStart.statements == start.coldStart.statements)));
            std::printf("   warm switch's statements for %d contracts: %d (goal: the same as for %d: %s)\n\n", SmallContracts,
                        smallStart.warmSwitch.statements, Contracts,
                        qPrintable(met(smallStart.warmSwitch.statements == start.warmSwitch.statements)));

            Line scrolling{QStringLiteral("e. window: page by page to the last row, each page painted"), 0, {}, 0, {}};
            Line periodScrolling{QStringLiteral("e2. the same with the whole contract's period shown (the employee's versions)"), 0, {}, 0, {}};
            Line footer{QStringLiteral("f. window: the footer over all rows, painted (to a)"), 3.0, {}, 0, {}};
            Line payroll{QStringLiteral("g. payroll file: the unit's contracts and their month as the payroll program's file (to a)"), 2.0, {}, 0, {}};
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
                payroll.times.push_back(timed([&] { payrollSize = payrollFile(Unit); }, statements));
                payroll.statements = statements;

                // Scrolled without and with the contract-date columns, each from a first paint of its own.
                for (const bool period : {false, true}) {
                    window.SetFooterVisible(false);
                    window.SetAllyksus(nullptr);
                    window.SetCurrentDate(2011, 1);
                    for (const TColumnTootajaKind kind : {ctkTLAlates, ctkTLKuni})
                        window.CurrentSetup()->SetColumnIsVisible(cbkTootaja, quint8(kind), period);
                    dropScheduleObjects(*dm);
                    window.SetAllyksus(unit(Unit).get());
                    window.SetupCurrentVaade();
                    paint(window);
                    if (window.ColumnShown(ctkTLAlates) != period)
                        throw std::runtime_error("the contract-date columns are not as asked");
                    QScrollBar* bar = window.Pane(TFKuuGraafikWnd::paneMiddle)->verticalScrollBar();
                    bar->setValue(0);
                    Line& line = period ? periodScrolling : scrolling;
                    line.times.push_back(timed(
                        [&] {
                            while (bar->value() < bar->maximum()) {
                                bar->setValue(bar->value() + bar->pageStep());
                                paint(window);
                            }
                        },
                        line.statements));
                }
                for (const TColumnTootajaKind kind : {ctkTLAlates, ctkTLKuni})
                    window.CurrentSetup()->SetColumnIsVisible(cbkTootaja, quint8(kind), false);
                window.SetupCurrentVaade();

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
                window.SetFooterVisible(false);
                window.SetAllyksus(nullptr);
                window.SetCurrentDate(2011, 1);
                dropScheduleObjects(*dm);
                window.SetAllyksus(unit(Unit).get());
                paint(window);
                const auto trace = [](const char* what) {
                    std::printf("%s\n", what);
                    for (const QString& text : wextest::tracedStatements())
                        std::printf("  %s\n", qPrintable(text.left(160)));
                };
                int n = 0;
                timed([&] { window.SetCurrentDate(2011, 2); paint(window); }, n);
                trace("the switch to the next month:");
                timed([&] { window.SetAllyksus(unit(SmallUnit).get()); paint(window); }, n);
                trace("the switch to another unit:");
            }
            scrolling.note = QStringLiteral("goal: no statement: %1").arg(met(scrolling.statements == 0));
            periodScrolling.note = QStringLiteral("goal: no statement: %1").arg(met(periodScrolling.statements == 0));
            int small = 0;
            dropScheduleObjects(*dm);
            timed([&] { payrollFile(SmallUnit); }, small);
            payroll.note = QStringLiteral("file %1 bytes; statements for %2 contracts: %3 (goal: the same as for %4: %5)")
                               .arg(payrollSize)
                               .arg(SmallContracts)
                               .arg(small)
                               .arg(Contracts)
                               .arg(met(small == payroll.statements));
            const double base = stats(start.coldLoad.times).median;
            for (const Line* line : {&scrolling, &periodScrolling, &footer, &payroll})
                print(*line, base);
            window.hide();
            WorkTimeCalendar.reset();
            SysOptions.reset();
            dm->clearCaches();
            OPFService.reset();
            OPFFilterBuilder.reset();
        }

        // The demo organisation: the start's statements do not grow with it.
        int row = 2;
        int firstStatements = -1, firstSwitch = -1, firstSize = 0;
        for (int n : demoSizes) {
            DemoPlace d = openDemo(n);
            SysOptions = newBO<TBOSysOptions>().get();
            WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
            std::printf("\n%d. %s, %d-%02d\n", row++, qPrintable(d.place.name), d.place.aasta, d.place.kuu);
            // A small unit's switch loads in a few milliseconds, of which the end of each read (a page written
            // to the database file) and the server's running transactions take a few more on a busy disk, on
            // both sides alike: one slow round moves a median of few. Both sides take five times the rounds there.
            const int placeRounds = d.place.contracts < SmallContracts ? 5 * rounds : rounds;
            if (placeRounds != rounds)
                std::printf("   (lines a-d: %d rounds, the unit being small)\n", placeRounds);
            const StartLines start = measureStart(*d.dm, d.place, placeRounds);
            QString note;
            if (firstStatements >= 0)
                note = QStringLiteral("statements at %1 employees: %2 (goal: the same: %3); switch %4 (%5)")
                           .arg(firstSize).arg(firstStatements).arg(met(firstStatements == start.coldStart.statements))
                           .arg(firstSwitch).arg(met(firstSwitch == start.warmSwitch.statements));
            else {
                firstStatements = start.coldStart.statements;
                firstSwitch = start.warmSwitch.statements;
                firstSize = n;
            }
            printStart(start, note);
            const WholeStartLines whole = measureWholeStart(d.place, d.database->path(), QStringLiteral("DEMO"), rounds);
            print(whole.load, 0);
            print(whole.window, whole.load);
            WorkTimeCalendar.reset();
            SysOptions.reset();
            d.dm->clearCaches();
            OPFService.reset();
            OPFFilterBuilder.reset();
        }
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
