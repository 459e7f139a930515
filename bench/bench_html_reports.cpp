// The HTML month timesheet (the program's own template) against the engine's set load of the same month, in
// one run on fresh embedded databases, the template's process included:
// - a seeded unit of 1,000 contracts: the template's 31,000 day cells and 4,000 month sums each cross from the
//   template's process to the program and back (in blocks); also a bare round trip, and the statements of the
//   run at 100 and at 1,000 contracts;
// - the demo organisation (the registered package over every contract of "this month": versions that end and
//   follow one another in the month, absences, night shifts) at each size asked, whose statements are the same
//   at every size.
// Each line's goals: the whole run within 2 x its set load, in wall-clock time and in CPU time (the program's
// and the template's process's together, which a busy machine disturbs less); the round trip's CPU is given
// for both sides. Also the page's size and the peak memory.
// Usage: bench_html_reports [rounds [demo sizes]], rounds at least 3 (default 5), demo sizes a comma-separated
// list of employee counts (default 1000,5000; 0: none); WEX_BENCH_CACHE=<folder> keeps the demo databases
// between runs. With WEX_BENCH_TRACE set it lists the statements of the first seeded and demo runs.

#include "domain/BOAllyksus.h"
#include "domain/BOSysReport.h"
#include "domain/BOTooleping.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "reports/HTMLRepEngine.h"
#include "schedule/BOSystemUser.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/TracedDataManager.h"

#include "BenchLines.h"
#include "BenchStats.h"
#include "DemoDatabase.h"
#include "HTMLReportSupport.h"
#include "MonthSeed.h"

#include <QCoreApplication>
#include <QMap>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sys/resource.h>


namespace {

using wexbench::stats;
using wexbench::peakMemoryMB;
using wexbench::timed;

constexpr int Contracts = 1000;
constexpr int SmallContracts = 100;
constexpr TBOID Unit = 1;
constexpr TBOID SmallUnit = 2;
constexpr int RoundTrips = 50000;
// Runs of the bare template a round: a few rounds of the report give too few for a steady median of the trip.
constexpr int TripRuns = 3;

QByteArray readTemplate(const char* path)
{
    QFile f(QStringLiteral(WEX_SOURCE_DIR "/res/reports/") + QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("no template ") + path);
    return f.readAll();
}

reptest::HTMLDefinition timesheet(TBOID unit)
{
    reptest::HTMLDefinition d;
    d.name = QStringLiteral("Tabel");
    d.source = dsBOL;
    d.query = "BO={21DBC50A-E118-4FC5-BEA1-00000000000D}\r\nIDF=T.UID\r\ntable=TAB_Tooleping T\r\nwhere=T.Allyksus = "
            + QByteArray::number(unit) + "\r\norder=T.UID";
    d.params = "[Tabel]\r\nask=kuupaev,lahter\r\n[kuupaev]\r\ntype=rptMonth\r\n[lahter]\r\ntype=rptInteger\r\n";
    d.varMap = "template=Tooajatabel.php\r\nCurYear=kuupaev\r\nCurMonth=kuupaev\r\nCellTxt=lahter\r\n$0=-\r\n$1=>\r\n$2=<\r\n";
    d.php = readTemplate("42_HTMLTooajatabel/Tooajatabel.php");
    d.files = {{QStringLiteral("Tooajatabel.php"), d.php}, {QStringLiteral("wex.inc.php"), readTemplate("wex.inc.php")}};
    return d;
}

void setMonth(TReportParamEng& e)
{
    e.GetParameterByName(QStringLiteral("kuupaev"))->SetValue(QDate(2011, 1, 1));
    e.GetParameterByName(QStringLiteral("lahter"))->SetValue(qint64(7));
}

void traceOnce(bool first)
{
    if (!first || !qEnvironmentVariableIsSet("WEX_BENCH_TRACE"))
        return;
    QMap<QString, int> kinds;
    for (const QString& sql : wextest::tracedStatements())
        ++kinds[sql.left(110)];
    for (auto it = kinds.begin(); it != kinds.end(); ++it)
        std::printf("%5d  %s\n", it.value(), qPrintable(it.key()));
}

const char* verdict(bool met)
{
    return met ? "met" : "NOT met";
}

// CPU time so far in ms: the process's own (the embedded engine's threads included) and that of its children
// that have ended (the templates' processes, reaped when their runs end).
struct CpuTime {
    double own = 0;
    double children = 0;
};

double ms(const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; }

CpuTime cpuTime()
{
    rusage self {}, children {};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    return {ms(self.ru_utime) + ms(self.ru_stime), ms(children.ru_utime) + ms(children.ru_stime)};
}

// The CPU a step took, of both kinds, beside its wall-clock time.
struct Costs {
    std::vector<double> wall, cpu, children;
    void add(const std::function<void()>& step, int& statements)
    {
        const CpuTime before = cpuTime();
        wall.push_back(timed(step, statements));
        const CpuTime after = cpuTime();
        cpu.push_back(after.own - before.own + after.children - before.children);
        children.push_back(after.children - before.children);
    }
};

// "cpu 123.4 ms (the program 100.1 + the template's process 23.3) = the set load's x 1.23 (goal <= 2: met)"
bool printCpu(const Costs& run, const Costs& base)
{
    const double cpu = stats(run.cpu).median, child = stats(run.children).median, baseCpu = stats(base.cpu).median;
    const bool met = cpu <= 2 * baseCpu;
    std::printf("  cpu %9.1f ms (the program %.1f + the template's process %.1f) = the set load's cpu %.1f ms x %.2f  "
                "(goal <= 2: %s)\n",
                cpu, cpu - child, child, baseCpu, cpu / baseCpu, verdict(met));
    return met;
}

void releaseRunGlobals()
{
    CurrentSysUser.reset();
    WorkTimeCalendar.reset();
    SysOptions.reset();
}

// The seeded unit of Contracts (and one of SmallContracts) in January 2011; whether its goals are met.
bool seededLines(int rounds)
{
    wextest::TestDatabase database;
    Ref<wextest::TTracedDataManager> dm = wextest::publishTracedDataManager(database.path());
    SysOptions = newBO<TBOSysOptions>().get();
    WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
    CurrentSysUser = OPFService->Get<ISystemUser>(TSystemUser::DororozoID);
    const TBOID shift = saveDayShift();
    seedMonthUnit(database.db(), Unit, Contracts, shift, 1);
    seedMonthUnit(database.db(), SmallUnit, SmallContracts, shift, 1);
    wextest::exec(database.db(), QStringLiteral("UPDATE TAB_Tooleping SET YHPeriood = 1, YHPAlgKuu = 1, NormHLiik = 0"));

    reptest::RecordingRunHost host;
    TIniFile(host.IniFileName()).WriteString(QStringLiteral("Reporting"), QStringLiteral("TempDir"), host.dir.filePath(QStringLiteral("out")));
    QDir().mkpath(host.dir.filePath(QStringLiteral("out")));

    std::printf("The HTML month timesheet against the engine's set load, %d timed rounds, the cached objects dropped each\n"
                "round. Times: median [min .. max].\n\n"
                "A seeded unit: %d contracts x 31 days (cell code 7, the clock times)\n",
                rounds, Contracts);
    Costs setLoad, report, trips;
    std::vector<double> smallReport;
    int setLoadStatements = 0, statements = 0, smallStatements = 0;
    qsizetype pageSize = 0;
    // A bare round trip: a template that only calls back.
    reptest::HTMLDefinition bare;
    bare.php = "<?php for ($i = 0; $i < " + QByteArray::number(RoundTrips) + "; $i++) { wex_GetRecordCount(); } echo 'ok';";
    reptest::runHTML(host, bare);  // starts the engine outside the timings
    for (int round = 1; round <= rounds; ++round) {
        dropScheduleObjects(*dm);
        setLoad.add(
            [&] {
                const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(Unit)->GetToolepingud(2011, 1, nullptr);
                LaeLepinguteKuuGraafikud(lepingud, 2011, 1);
            },
            setLoadStatements);
        dropScheduleObjects(*dm);
        reptest::HTMLRun run;
        report.add([&] { run = reptest::runHTML(host, timesheet(Unit), setMonth); }, statements);
        if (!run.error.isEmpty())
            throw EAppError(run.error);
        pageSize = run.page.size();
        traceOnce(round == 1);
        dropScheduleObjects(*dm);
        smallReport.push_back(timed([&] { reptest::runHTML(host, timesheet(SmallUnit), setMonth); }, smallStatements));
        int none = 0;
        for (int trip = 0; trip < TripRuns; ++trip)
            trips.add([&] { reptest::runHTML(host, bare); }, none);
    }
    const auto s = stats(setLoad.wall), r = stats(report.wall), small = stats(smallReport);
    const auto perCall = [](std::vector<double> v) {
        for (double& x : v)
            x = x * 1000 / RoundTrips;
        return stats(v);
    };
    const auto t = perCall(trips.wall), tCpu = perCall(trips.cpu), tChild = perCall(trips.children);
    const bool timeMet = r.median <= 2 * s.median, sameMet = statements == smallStatements, tripMet = t.median <= 30;
    std::printf("1. set load: the unit's contracts and their month\n  %9.1f ms [%.1f .. %.1f]  statements %d\n", s.median,
                s.min, s.max, setLoadStatements);
    std::printf("2. HTML timesheet, %d contracts: the whole run (list, set load, template's process, page)\n"
                "  %9.1f ms [%.1f .. %.1f]  = set load x %.2f  (goal <= 2 x set load: %s)  statements %d\n",
                Contracts, r.median, r.min, r.max, r.median / s.median, verdict(timeMet), statements);
    const bool cpuMet = printCpu(report, setLoad);
    std::printf("3. HTML timesheet, %d contracts\n  %9.1f ms [%.1f .. %.1f]  statements %d  (goal: the same as at %d: %s)\n",
                SmallContracts, small.median, small.min, small.max, smallStatements, Contracts, verdict(sameMet));
    std::printf("4. a callback round trip (%d calls of a bare template, %d runs)\n  %9.1f us [%.1f .. %.1f]  (goal <= 30 us: %s)\n"
                "  cpu %.1f us a call (the program %.1f + the template's process %.1f)\n",
                RoundTrips, rounds * TripRuns, t.median, t.min, t.max, verdict(tripMet), tCpu.median, tCpu.median - tChild.median, tChild.median);
    std::printf("5. page of %d contracts: %lld bytes\n", Contracts, qint64(pageSize));
    releaseRunGlobals();
    dm->clearCaches();
    return timeMet && cpuMet && sameMet && tripMet;
}

struct DemoLine {
    int employees = 0;
    int contracts = 0;
    int statements = 0;
    bool timeMet = false;
};

// The registered timesheet over every contract of the demo organisation's "this month" (the work hours in
// the cells) against the set load of the same contracts.
DemoLine demoLine(int employees, int rounds, int row)
{
    wexbench::DemoDatabase d = wexbench::openDemo(employees);
    SysOptions = OPFService->Get<IBOSysOptions>(1);
    WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
    CurrentSysUser = OPFService->Get<ISystemUser>(TSystemUser::SysdbaID);
    reptest::RecordingRunHost host;
    TIniFile(host.IniFileName()).WriteString(QStringLiteral("Reporting"), QStringLiteral("TempDir"), host.dir.filePath(QStringLiteral("out")));
    QDir().mkpath(host.dir.filePath(QStringLiteral("out")));

    const quint16 aasta = quint16(d.kuud.aasta), kuu = quint16(d.kuud.kuu);
    const QDate month(aasta, kuu, 1);
    const QString where = QStringLiteral("(T.Alates <= '%1')AND((T.Kuni IS NULL)OR(T.Kuni >= '%2'))")
                              .arg(month.addMonths(1).addDays(-1).toString(Qt::ISODate), month.toString(Qt::ISODate));
    const Ref<IBOSysReport> report = supports<IBOSysReport>(OPFService->GetBO(IBOSysReport::iid(), 42));
    if (!report)
        throw std::runtime_error("the demo has no timesheet package 42");
    const auto setParams = [&](TReportParamEng& e) {
        e.GetParameterByName(QStringLiteral("kuupaev"))->SetValue(month);
        e.GetParameterByName(QStringLiteral("lahter"))->SetValue(QStringLiteral("3"));
    };
    DemoLine line;
    line.employees = employees;
    Costs setLoad, html;
    int setLoadStatements = 0;
    qsizetype pageSize = 0;
    for (int round = 1; round <= rounds; ++round) {
        dropScheduleObjects(*d.dm);
        setLoad.add(
            [&] {
                const Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(IBOTooleping::iid(), QStringLiteral("TAB_Tooleping T"), QStringLiteral("T.UID"));
                list->Load(where, QStringLiteral("T.UID"), true);
                line.contracts = list->GetCount();
                LaeLepinguteKuuGraafikud(asList(list).get(), aasta, kuu);
            },
            setLoadStatements);
        dropScheduleObjects(*d.dm);
        reptest::HTMLRun run;
        html.add([&] { run = reptest::runHTML(host, report.get(), setParams); }, line.statements);
        if (!run.error.isEmpty())
            throw EAppError(run.error);
        pageSize = run.page.size();
        traceOnce(round == 1);
    }
    const auto s = stats(setLoad.wall), r = stats(html.wall);
    line.timeMet = r.median <= 2 * s.median;
    std::printf("\n%d. the %d-employee demo organisation, %d-%02d: every contract of the month (%d)\n", row, employees, aasta, kuu,
                line.contracts);
    std::printf("  set load (the list and its month)  %9.1f ms [%.1f .. %.1f]  statements %d\n", s.median, s.min, s.max,
                setLoadStatements);
    std::printf("  HTML timesheet, the whole run      %9.1f ms [%.1f .. %.1f]  = set load x %.2f  (goal <= 2 x set load: %s)\n"
                "                                     statements %d, page %lld bytes\n",
                r.median, r.min, r.max, r.median / s.median, verdict(line.timeMet), line.statements, qint64(pageSize));
    line.timeMet = printCpu(html, setLoad) && line.timeMet;
    releaseRunGlobals();
    d.dm->clearCaches();
    return line;
}

}  // namespace

int main(int argc, char** argv)
{
    wextest::prepareProcess();
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    std::vector<int> demoSizes{1000, 5000};
    if (argc > 2) {
        demoSizes.clear();
        for (const QString& size : QString::fromLocal8Bit(argv[2]).split(u',', Qt::SkipEmptyParts))
            if (size.toInt() > 0)
                demoSizes.push_back(size.toInt());
    }
    const bool badSize = std::any_of(demoSizes.begin(), demoSizes.end(), [](int n) { return n < demo::MinSize || n > demo::MaxSize; });
    if (rounds < 3 || badSize) {
        std::fprintf(stderr, "usage: bench_html_reports [rounds [demo sizes]]   (rounds: at least 3, default 5; demo sizes: employees, "
                             "%d..%d, comma-separated, default 1000,5000, 0: none)\n",
                     demo::MinSize, demo::MaxSize);
        return 2;
    }
    try {
        bool met = seededLines(rounds);
        std::vector<DemoLine> lines;
        for (int n : demoSizes) {
            lines.push_back(demoLine(n, rounds, 6 + int(lines.size())));
            met = met && lines.back().timeMet;
        }
        if (lines.size() > 1) {
            const bool same = std::all_of(lines.begin(), lines.end(), [&](const DemoLine& l) { return l.statements == lines.front().statements; });
            QStringList counts;
            for (const DemoLine& l : lines)
                counts << QStringLiteral("%1 at %2").arg(l.statements).arg(l.employees);
            std::printf("\nthe demo's statements: %s  (goal: the same at every size: %s)\n", qPrintable(counts.join(QStringLiteral(", "))),
                        verdict(same));
            met = met && same;
        }
        std::printf("\npeak memory of the process %.0f MB\n%s\n", peakMemoryMB(), met ? "goals met" : "GOALS NOT MET");
        OPFService.reset();
        OPFFilterBuilder.reset();
        return met ? 0 : 1;
    } catch (const EAppError& e) {
        std::fprintf(stderr, "bench_html_reports: %s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_html_reports: %s\n", e.what());
    }
    return 1;
}
