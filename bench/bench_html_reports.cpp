// The HTML month timesheet (the program's own template) over a unit of 1,000 contracts against the engine's
// set load of the same month, in one run on a fresh embedded database: the template's 31,000 day cells and
// 4,000 month sums each cross from the PHP thread to the caller and back. It also times a bare round trip, and
// prints the statements of the run at 100 and at 1,000 contracts, the page's size and the peak memory.
// Usage: bench_html_reports [rounds], rounds at least 3 (default 5).

#include "domain/BOAllyksus.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/OPFGlobal.h"
#include "reports/HTMLRepEngine.h"
#include "schedule/BOSystemUser.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/TracedDataManager.h"

#include "BenchLines.h"
#include "BenchStats.h"
#include "HTMLReportSupport.h"
#include "MonthSeed.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>


namespace {

using wexbench::stats;
using wexbench::peakMemoryMB;
using wexbench::timed;

constexpr int Contracts = 1000;
constexpr int SmallContracts = 100;
constexpr TBOID Unit = 1;
constexpr TBOID SmallUnit = 2;
constexpr int RoundTrips = 50000;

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

}  // namespace

int main(int argc, char** argv)
{
    wextest::prepareProcess();
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    if (rounds < 3) {
        std::fprintf(stderr, "usage: bench_html_reports [rounds]   (rounds: at least 3, default 5)\n");
        return 2;
    }
    try {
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

        std::printf("The HTML month timesheet against the engine's set load, %d contracts x 31 days (cell code 7, the\n"
                    "clock times), %d timed rounds, the cached objects dropped each round. Times: median [min .. max].\n\n",
                    Contracts, rounds);
        std::vector<double> setLoad, report, smallReport, trips;
        int setLoadStatements = 0, statements = 0, smallStatements = 0;
        qsizetype pageSize = 0;
        // A bare round trip: a template that only calls back.
        reptest::HTMLDefinition bare;
        bare.php = "<?php for ($i = 0; $i < " + QByteArray::number(RoundTrips) + "; $i++) { wex_GetRecordCount(); } echo 'ok';";
        reptest::runHTML(host, bare);  // starts the engine outside the timings
        for (int round = 1; round <= rounds; ++round) {
            dropScheduleObjects(*dm);
            setLoad.push_back(timed(
                [&] {
                    const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(Unit)->GetToolepingud(2011, 1, nullptr);
                    LaeLepinguteKuuGraafikud(lepingud, 2011, 1);
                },
                setLoadStatements));
            dropScheduleObjects(*dm);
            reptest::HTMLRun run;
            report.push_back(timed([&] { run = reptest::runHTML(host, timesheet(Unit), setMonth); }, statements));
            if (!run.error.isEmpty())
                throw EAppError(run.error);
            pageSize = run.page.size();
            if (qEnvironmentVariableIsSet("WEX_BENCH_TRACE") && round == 1) {
                QMap<QString, int> kinds;
                for (const QString& sql : wextest::tracedStatements())
                    ++kinds[sql.left(110)];
                for (auto it = kinds.begin(); it != kinds.end(); ++it)
                    std::printf("%5d  %s\n", it.value(), qPrintable(it.key()));
            }
            dropScheduleObjects(*dm);
            smallReport.push_back(timed([&] { reptest::runHTML(host, timesheet(SmallUnit), setMonth); }, smallStatements));
            int none = 0;
            trips.push_back(timed([&] { reptest::runHTML(host, bare); }, none) * 1000 / RoundTrips);
        }
        const auto s = stats(setLoad), r = stats(report), t = stats(trips), small = stats(smallReport);
        std::printf("1. set load: the unit's contracts and their month\n  %9.1f ms [%.1f .. %.1f]  statements %d\n", s.median,
                    s.min, s.max, setLoadStatements);
        std::printf("2. HTML timesheet, %d contracts: the whole run (list, set load, template, page)\n"
                    "  %9.1f ms [%.1f .. %.1f]  = set load x %.2f + %.0f ms  (goal <= 2 x set load + 1500 ms)  statements %d\n",
                    Contracts, r.median, r.min, r.max, r.median / s.median, r.median - 2 * s.median, statements);
        std::printf("3. HTML timesheet, %d contracts\n  %9.1f ms [%.1f .. %.1f]  statements %d  (goal: the same as at %d)\n",
                    SmallContracts, small.median, small.min, small.max, smallStatements, Contracts);
        std::printf("4. a callback round trip (%d calls of a bare template)\n  %9.1f us [%.1f .. %.1f]  (goal <= 30 us)\n", RoundTrips,
                    t.median, t.min, t.max);
        std::printf("5. page of %d contracts: %lld bytes; peak memory of the process %.0f MB\n", Contracts, qint64(pageSize),
                    peakMemoryMB());
        const bool met = r.median <= 2 * s.median + 1500 && t.median <= 30 && statements == smallStatements;
        std::printf("\n%s\n", met ? "goals met" : "GOALS NOT MET");
        CurrentSysUser.reset();
        WorkTimeCalendar.reset();
        SysOptions.reset();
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
