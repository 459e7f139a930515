// Planners on one Firebird server: N client processes (default 10), each logged in through the program's
// own login as a planner made through the program's own user save, work one unit's month for a bounded
// time: every round a month load (the reload the month window runs) and one item changed or added, the
// month's sums every 10th round and the unit's timesheet (report 18, from the program's report table, laid out
// and written to a PDF file in a temporary folder) every 15th. Clients 1-5 share one unit and the
// others another; half of each client's changes fall on the same 4 contracts and days of its unit. It prints
// saves per second, the median and 95th percentile of a save and of a month load under load against the same
// clients alone (in turn, one round each, so a reload reads the others' changes as under load: the month
// load's reference; and one client by itself, whose reload reads only its own: the save's), the refused saves'
// times beside the saved ones', the refusals by kind and where the server's time went (its monitoring tables,
// sampled). Then the planners work once more beside the timesheet of every contract of the month and then an
// absence import of every worker of their units (leave on three days they change), each a process of its own,
// and it prints the saves during each against the others. It checks at the end that the database holds every
// item's last successful save (or the import's leave), that the import stored every row, that no day holds a
// shift beside the leave, and that every client's reload equals a fresh load.
//
// Run it next to a private server: tests/server/with-private-server.sh build/bench/bench_planners
// Options: --clients N (1..20), --seconds S (5..600), --employees E (demo size), --alone-rounds R (each client's
// rounds in turn, and the rounds of the one by itself); --beside-seconds B (15..600, default 40): the phase
// beside the timesheet and the import;
// --pause-ms P: every client waits P ms (0..10000, default 0) after each round, as a planner looks at the month
// before the next change, alone and under load alike;
// --held-months makes the rounds' load keep the months it holds, as the reload did before it read others' changes;
// --no-monitor takes no samples of the monitoring tables while the clients run.
// Everything stays on 127.0.0.1; the clients and the run end by the deadline or are killed.

#include "BenchStats.h"

#include "domain/BOAllyksus.h"
#include "domain/BOImport.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/cEVDateServ.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "exchange/cBaseDataImporter.h"
#include "exchange/uImpDataCmn.h"
#include "opf/AppError.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/uBOUtils.h"
#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "reports/RepEngine.h"
#include "reports/cPDFGraafikReports.h"
#include "reports/dialogs/ReportCommands.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOSystemUser.h"
#include "schedule/BOTegevus.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "shell/DemoBuild.h"
#include "shell/WEXGlobal.h"
#include "store/DBCreate.h"
#include "store/WEXDataManager.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

const QString Parool = QStringLiteral("Bench-Parool1");

QString argValue(const QStringList& args, const QString& name, const QString& fallback)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

int boundedArg(const QStringList& args, const QString& name, int fallback, int low, int high)
{
    bool ok = false;
    const int v = argValue(args, name, QString::number(fallback)).toInt(&ok);
    if (!ok || v < low || v > high) {
        std::fprintf(stderr, "%s must be a number from %d to %d\n", qPrintable(name), low, high);
        std::exit(2);
    }
    return v;
}

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The process's CPU time so far, in milliseconds: a load's own work, apart from its waits on the server and
// for a processor.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double p95(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * 0.95))];
}

// --- the client

struct Shared {
    QString database;  // host/port:path
    quint16 aasta = 0, kuu = 0;
    TBOID yksus = 0;
    std::vector<std::pair<TBOID, int>> yhised;  // the 4 (contract, day) pairs all clients of the unit change
    TBOID vahetused[2] = {};
};

// What a client's month shows of each contract: items (ID, day, shift, activities) and sums.
QStringList kuuKokkuvote(IBOList* lepingud, quint16 y, quint16 m)
{
    QStringList read;
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(i);
        const Ref<IKuuGraafikTooleping> kg = l->GetGraafik(y, m);
        QString rida = QString::number(l->GetID());
        const Ref<IBOList> items = kg->GetGraafik();
        for (int k = 0; k < items->GetCount(); ++k) {
            const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(k);
            rida += QStringLiteral(" %1:%2:%3").arg(item->GetID()).arg(qint64(item->GetKuupaev())).arg(idOf(item->GetVahetus()));
            const Ref<ITegevusteList> tood = item->GetTegevused();
            for (int t = 0; tood && t < tood->GetCount(); ++t)
                rida += QStringLiteral("[%1+%2]").arg(tood->GetTegevus(t)->GetAlgIntervall()).arg(tood->GetTegevus(t)->GetKestus());
        }
        rida += QStringLiteral(" = %1 %2 %3").arg(kg->GetTootunnid()->GetKokku()).arg(kg->GetKuuNormtooaeg()).arg(kg->GetKuuYletunnid()->GetKokku());
        read << rida;
    }
    return read;
}

QString refusalKind(const QString& message)
{
    if (message.contains(QStringLiteral("vahepeal muudetud")))
        return QStringLiteral("changed meanwhile");
    if (message.contains(QStringLiteral("kattub")) || message.contains(QStringLiteral("kattuv")))
        return QStringLiteral("overlap");
    if (message.contains(QStringLiteral("kustutatud")))
        return QStringLiteral("deleted meanwhile");
    if (message.contains(QStringLiteral("lukus"), Qt::CaseInsensitive) || message.contains(QStringLiteral("deadlock")))
        return QStringLiteral("lock");
    return QStringLiteral("other: ") + message.left(60).simplified();
}

bool waitForFile(const QString& path, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 50) {
        if (QFile::exists(path))
            return true;
        QThread::msleep(50);
    }
    return QFile::exists(path);
}

void touch(const QString& path)
{
    QFile f(path);
    (void)f.open(QIODevice::WriteOnly);
}

// The token of the rounds alone: a client runs a round only while it holds it and then hands it to the next, so
// the planners work one at a time and each one's reload reads what the others changed since its last, as under
// load. The token is a byte in the client's named pipe; the coordinator keeps every pipe open, so a byte written
// before its client reads waits there.
class Turn {
public:
    static QString pipe(const QString& dir, int nr) { return QDir(dir).filePath(QStringLiteral("turn-%1").arg(nr)); }

    // No folder: no turns, the round runs at once.
    Turn(const QString& dir, int nr, int clients)
    {
        if (dir.isEmpty())
            return;
        if (const int fd = ::open(qPrintable(pipe(dir, nr)), O_RDONLY | O_NONBLOCK); fd >= 0) {
            pollfd w{fd, POLLIN, 0};
            char token = 0;
            if (::poll(&w, 1, 120000) == 1 && ::read(fd, &token, 1) == 1)
                m_next = pipe(dir, nr % clients + 1);
            ::close(fd);
        }
        m_failed = m_next.isEmpty();
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    // Whichever way the round ends.
    ~Turn() { pass(); }

    // No token within two minutes (a client before this one is gone), or no pipe.
    bool failed() const { return m_failed; }

    void pass()
    {
        if (m_next.isEmpty())
            return;
        const int fd = ::open(qPrintable(m_next), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            const char token = 1;
            (void)!::write(fd, &token, 1);
            ::close(fd);
        }
        m_next.clear();
    }

private:
    QString m_next;
    bool m_failed = false;
};

// The timesheet (report 18, from the program's table of PDF reports) of the contracts' month, with clock times and
// the work, norm and overtime sums, written to the file; false when the table's report 18 is no schedule report.
bool kirjutaTabel(const TPDFReportEntry* tabel, const Ref<IBOList>& lepingud, quint16 aasta, quint16 kuu, const QString& fail)
{
    const std::unique_ptr<TBasePDFReport> aruanne = tabel->makeReport();
    auto* r = dynamic_cast<TPDFBaseGraafikReport*>(aruanne.get());
    if (!r)
        return false;
    r->Aasta = aasta;
    r->Kuu = kuu;
    r->PaperSize = psA3;
    r->Orientation = poLandscape;
    r->TimeFormat = tsTime;
    r->CellContent = cckKellad;
    r->SumColumns = {lsiTooH, lsiNormH, lsiYleH};
    r->SumRow = true;
    r->Nimetus = QStringLiteral("Tööajatabel");
    r->Toolepingud = lepingud;
    r->SaveToFile(fail);
    return true;
}

// One planner's rounds until the deadline (or the number of rounds); prints a line a measurement:
// LOAD ms cpuMs, SAVE ms itemID shiftID doneAtMs shared(0/1), REFUSED kind, SUMS ms, SHEET ms bytes; then, once the
// coordinator says all are done, the reload's summary lines MONTH ....
int runClient(const QStringList& args)
{
    const int nr = argValue(args, QStringLiteral("--client"), QStringLiteral("1")).toInt();
    const QString user = argValue(args, QStringLiteral("--user"), QString());
    const double deadline = argValue(args, QStringLiteral("--until"), QStringLiteral("0")).toDouble();
    const int maxRounds = argValue(args, QStringLiteral("--rounds"), QStringLiteral("1000000")).toInt();
    const QString sync = argValue(args, QStringLiteral("--sync"), QString());
    const int pause = argValue(args, QStringLiteral("--pause-ms"), QStringLiteral("0")).toInt();
    // --turns DIR: the rounds alone, in turn with the other clients (--clients N) through DIR's pipes.
    const QString turns = argValue(args, QStringLiteral("--turns"), QString());
    const int clients = argValue(args, QStringLiteral("--clients"), QStringLiteral("1")).toInt();
    // --held-months: the rounds' load keeps every month it holds, as the month window's reload did before it
    // read what others changed (for the figures of that time; its reloads then differ from a fresh load).
    const bool vanaLaadimine = args.contains(QStringLiteral("--held-months"));
    Shared s;
    s.database = argValue(args, QStringLiteral("--db"), QString());
    s.aasta = quint16(argValue(args, QStringLiteral("--year"), QString()).toInt());
    s.kuu = quint16(argValue(args, QStringLiteral("--month"), QString()).toInt());
    s.yksus = argValue(args, QStringLiteral("--unit"), QString()).toInt();
    for (const QString& p : argValue(args, QStringLiteral("--shared"), QString()).split(u',', Qt::SkipEmptyParts))
        s.yhised.emplace_back(p.section(u'/', 0, 0).toInt(), p.section(u'/', 1, 1).toInt());
    s.vahetused[0] = argValue(args, QStringLiteral("--shift1"), QString()).toInt();
    s.vahetused[1] = argValue(args, QStringLiteral("--shift2"), QString()).toInt();

    if (!LogintoWEX(user, Parool, s.database)) {
        std::printf("FAILED login %s\n", qPrintable(user));
        return 1;
    }
    // The program's table of PDF reports, as its main window installs it.
    InstallReportDialogs();
    const TPDFReportEntry* tabel = FindPDFReport(18);
    QTemporaryDir aruanded;
    if (!tabel || !aruanded.isValid()) {
        std::printf("FAILED no timesheet report or temporary folder\n");
        return 1;
    }
    QRandomGenerator rnd(quint32(nr * 7919));
    const auto lepinguteList = [&] { return OPFService->Get<IBOAllyksus>(s.yksus)->GetToolepingud(s.aasta, s.kuu, nullptr); };
    Ref<IBOList> lepingud;
    QElapsedTimer t;
    if (!turns.isEmpty())
        touch(QDir(turns).filePath(QStringLiteral("ready-%1").arg(nr)));
    for (int round = 1; round <= maxRounds && (deadline == 0 || nowMs() < deadline); ++round) {
        Turn turn(turns, nr, clients);
        if (turn.failed()) {
            std::printf("FAILED no turn\n");
            return 1;
        }
        // The month as the month window reloads it.
        t.start();
        const double cpu = cpuMs();
        lepingud = lepinguteList();
        if (vanaLaadimine)
            LaeLepinguteKuuGraafikud(lepingud, s.aasta, s.kuu);
        else
            LaeLepinguteKuuGraafikudUuesti(lepingud, s.aasta, s.kuu);
        std::printf("LOAD %.3f %.3f\n", double(t.nsecsElapsed()) / 1e6, cpuMs() - cpu);

        // One item changed or added: half on the unit's shared contracts and days.
        TBOID lepinguID = 0;
        int paev = 0;
        const bool yhisel = rnd.bounded(2) == 0 && !s.yhised.empty();
        if (yhisel) {
            const auto& p = s.yhised[rnd.bounded(int(s.yhised.size()))];
            lepinguID = p.first;
            paev = p.second;
        } else {
            lepinguID = lepingud->GetItem(rnd.bounded(lepingud->GetCount()))->GetID();
            paev = 1 + rnd.bounded(int(QDate(s.aasta, s.kuu, 1).daysInMonth()));
        }
        const Ref<IBOTooleping> leping = OPFService->Get<IBOTooleping>(lepinguID);
        Ref<IBOGraafikuItm> item;
        try {
            t.start();
            // The day asked or the first after it where the contract holds and the change is a planner's: the
            // shift of an item made here toggled, or an item added on an empty day (the demo's own items carry
            // activities that another shift's hours would cut).
            const int paevi = QDate(s.aasta, s.kuu, 1).daysInMonth();
            const Ref<IKuuGraafikTooleping> kg = leping->GetGraafik(s.aasta, s.kuu);
            for (int n = 0; n < paevi && !item; ++n, paev = paev % paevi + 1) {
                if (!leping->LepingKehtib(encodeDate(s.aasta, s.kuu, paev)))
                    continue;
                const Ref<IBOList> paevas = kg->GetGraafik(quint16(paev));
                if (paevas && paevas->GetCount() > 0) {
                    const Ref<IBOGraafikuItm> oma = paevas->itemAs<IBOGraafikuItm>(0);
                    const TBOID praegu = idOf(oma->GetVahetus());
                    if (paevas->GetCount() == 1 && (praegu == s.vahetused[0] || praegu == s.vahetused[1])) {
                        item = oma;
                        item->SetVahetus(OPFService->Get<IBOVahetus>(praegu == s.vahetused[0] ? s.vahetused[1] : s.vahetused[0]));
                    }
                } else {
                    item = OPFService->CreateNew<IBOGraafikuItm>();
                    item->SetTooleping(leping);
                    item->SetVahetus(OPFService->Get<IBOVahetus>(s.vahetused[rnd.bounded(2)]));
                    item->SetKuupaev(encodeDate(s.aasta, s.kuu, paev));
                }
            }
            if (!item) {
                std::printf("SKIPPED no day to change\n");
                continue;
            }
            const TBOID vahetus = idOf(item->GetVahetus());
            int y = 0, m = 0, itemiPaev = 0;
            decodeDate(item->GetKuupaev(), y, m, itemiPaev);
            item->Save();
            const double done = nowMs();
            std::printf("SAVE %.3f %d %d %.3f %d %d %d\n", double(t.nsecsElapsed()) / 1e6, item->GetID(), vahetus, done, yhisel ? 1 : 0,
                        lepinguID, itemiPaev);
        } catch (const EAppError& e) {
            std::printf("REFUSED %.3f %.3f %s\n", double(t.nsecsElapsed()) / 1e6, nowMs(), qPrintable(refusalKind(e.message())));
            // The planner reads the item again, as the message asks.
            if (item && item->GetID() != 0)
                item->Refresh();
        } catch (const std::exception& e) {
            std::printf("REFUSED %.3f %.3f %s\n", double(t.nsecsElapsed()) / 1e6, nowMs(), qPrintable(refusalKind(QString::fromUtf8(e.what()))));
            if (item && item->GetID() != 0)
                item->Refresh();
        }

        if (round % 10 == 0) {
            t.start();
            qint64 kokku = 0;
            for (int i = 0; i < lepingud->GetCount(); ++i) {
                const Ref<IKuuGraafikTooleping> kg = lepingud->itemAs<IBOTooleping>(i)->GetGraafik(s.aasta, s.kuu);
                kokku += kg->GetTootunnid()->GetKokku() + kg->GetKuuNormtooaeg() + kg->GetKuuYletunnid()->GetKokku();
            }
            std::printf("SUMS %.3f %lld\n", double(t.nsecsElapsed()) / 1e6, static_cast<long long>(kokku));
        }
        if (round % 15 == 0) {
            // The unit's timesheet of the month with the clock times and the work, norm and overtime sums.
            t.start();
            const QString fail = QDir(aruanded.path()).filePath(QStringLiteral("tabel.pdf"));
            if (!kirjutaTabel(tabel, lepingud, s.aasta, s.kuu, fail)) {
                std::printf("FAILED report 18 is not a schedule report\n");
                return 1;
            }
            std::printf("SHEET %.3f %lld\n", double(t.nsecsElapsed()) / 1e6, static_cast<long long>(QFileInfo(fail).size()));
        }
        std::fflush(stdout);
        turn.pass();
        if (pause > 0)
            QThread::msleep(ulong(pause));
    }
    if (!sync.isEmpty()) {
        touch(QDir(sync).filePath(QStringLiteral("done-%1").arg(nr)));
        if (!waitForFile(QDir(sync).filePath(QStringLiteral("check")), 120000)) {
            std::printf("FAILED no check signal\n");
            return 1;
        }
    }
    // The reload every planner runs once the others are done, summarised for the fresh load to compare.
    lepingud = lepinguteList();
    LaeLepinguteKuuGraafikudUuesti(lepingud, s.aasta, s.kuu);
    for (const QString& rida : kuuKokkuvote(lepingud.get(), s.aasta, s.kuu))
        std::printf("MONTH %s\n", qPrintable(rida));
    std::fflush(stdout);
    return 0;
}

// The days of the month the absence import puts every worker of the planners' units on leave: they fall among the
// days the planners change.
constexpr int PuhkuseAlgus = 21, PuhkuseLopp = 23;
// The leave the import enters (the database's own "Põhipuhkus").
constexpr TBOID Puhkus = 1;

// The timesheet (report 18) of every contract of the month, beside the planners: prints WHOLESHEET startMs endMs
// ms contracts bytes.
int runWholeSheet(const QStringList& args)
{
    const quint16 aasta = quint16(argValue(args, QStringLiteral("--year"), QString()).toInt());
    const quint16 kuu = quint16(argValue(args, QStringLiteral("--month"), QString()).toInt());
    if (!LogintoWEX(argValue(args, QStringLiteral("--user"), QString()), Parool, argValue(args, QStringLiteral("--db"), QString()))) {
        std::printf("FAILED login\n");
        return 1;
    }
    InstallReportDialogs();
    const TPDFReportEntry* tabel = FindPDFReport(18);
    QTemporaryDir dir;
    if (!tabel || !dir.isValid()) {
        std::printf("FAILED no timesheet report or temporary folder\n");
        return 1;
    }
    const double start = nowMs();
    QElapsedTimer t;
    t.start();
    const Ref<TBaseBOList> lepingud = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    lepingud->Load(OPFFilterBuilder->InDateRange(QStringLiteral("Alates"), QStringLiteral("Kuni"), encodeDate(aasta, kuu, 1),
                                                 encodeDate(aasta, kuu, QDate(aasta, kuu, 1).daysInMonth())),
                   QStringLiteral("UID"));
    const QString fail = dir.filePath(QStringLiteral("koik.pdf"));
    if (!kirjutaTabel(tabel, asList(lepingud), aasta, kuu, fail)) {
        std::printf("FAILED report 18 is not a schedule report\n");
        return 1;
    }
    std::printf("WHOLESHEET %.3f %.3f %.3f %d %lld\n", start, nowMs(), double(t.nsecsElapsed()) / 1e6, lepingud->GetCount(),
                static_cast<long long>(QFileInfo(fail).size()));
    return 0;
}

// An absence import beside the planners: leave on the 21st to the 23rd for every worker of the planners' units,
// through the importer and its carrier as the import wizard saves it. Prints IMPORT startMs endMs rows ms, or
// IMPORT_FAILED startMs endMs and the message.
int runImport(const QStringList& args)
{
    const quint16 aasta = quint16(argValue(args, QStringLiteral("--year"), QString()).toInt());
    const quint16 kuu = quint16(argValue(args, QStringLiteral("--month"), QString()).toInt());
    if (!LogintoWEX(argValue(args, QStringLiteral("--user"), QString()), Parool, argValue(args, QStringLiteral("--db"), QString()))) {
        std::printf("FAILED login\n");
        return 1;
    }
    const auto paev = [&](int p) { return QDate(aasta, kuu, p).toString(Qt::ISODate); };
    std::set<TBOID> nahtud;
    const Ref<IImporditavStuff> importer = CreateImporter(ilPuudumine);
    importer->StartCollectingData();
    int rida = 0;
    for (const QString& yksus : argValue(args, QStringLiteral("--units"), QString()).split(u',', Qt::SkipEmptyParts)) {
        const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(yksus.toInt())->GetToolepingud(aasta, kuu, nullptr);
        for (int i = 0; i < lepingud->GetCount(); ++i)
            if (const Ref<IBOTooline> t = lepingud->itemAs<IBOTooleping>(i)->GetTooline(); t && nahtud.insert(t->GetID()).second)
                importer->AddRecord({TImporditavStuff::Isikukood(t.get()), QString(), QString::number(Puhkus), paev(PuhkuseAlgus),
                                     paev(PuhkuseLopp), QStringLiteral("L")},
                                    ++rida);
    }
    importer->EndCollectingData();
    const double start = nowMs();
    QElapsedTimer t;
    t.start();
    try {
        const Ref<IBOImportBOs> kandja = OPFService->CreateNew<IBOImportBOs>();
        kandja->SetData(importer.get());
        kandja->Save();
    } catch (const EAppError& e) {
        std::printf("IMPORT_FAILED %.3f %.3f %s\n", start, nowMs(), qPrintable(e.message().simplified()));
        return 0;
    }
    std::printf("IMPORT %.3f %.3f %d %.3f\n", start, nowMs(), importer->GetImporditavadBOd()->GetCount(), double(t.nsecsElapsed()) / 1e6);
    return 0;
}

// --- the coordinator

struct ClientResult {
    std::vector<double> loads, loadCpu, saves, sums, sheets;
    // The saves on the unit's shared contracts and on the client's others, apart.
    std::vector<double> sharedSaves, ownSaves;
    // The refused saves' times: a refusal is a save that ran its checks and met another's write.
    std::vector<double> refusedSaves;
    QMap<QString, int> refused;
    struct Save {
        TBOID item;
        TBOID vahetus;
        double at;    // when it ended (ms since the epoch)
        double ms;    // how long it took (0 for a client's first, left out of the times)
        TBOID leping;
        int paev;
    };
    std::vector<Save> saved;
    QStringList month;
    bool failed = false;
};

ClientResult parse(const QByteArray& output)
{
    ClientResult r;
    // A client's first load reads its whole month and its first save prepares its statements: in every phase
    // they are left out of the times (the save still counts for the check of lost updates).
    bool firstLoad = true;
    for (const QString& line : QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ');
        if (f[0] == u"LOAD") {
            if (!std::exchange(firstLoad, false)) {
                r.loads.push_back(f[1].toDouble());
                r.loadCpu.push_back(f.value(2).toDouble());
            }
        }
        else if (f[0] == u"SAVE") {
            const bool first = r.saved.empty();
            if (!first) {
                r.saves.push_back(f[1].toDouble());
                (f.value(5) == u"1" ? r.sharedSaves : r.ownSaves).push_back(f[1].toDouble());
            }
            r.saved.push_back({f[2].toInt(), f[3].toInt(), f[4].toDouble(), first ? 0 : f[1].toDouble(), f.value(6).toInt(), f.value(7).toInt()});
        } else if (f[0] == u"SUMS")
            r.sums.push_back(f[1].toDouble());
        else if (f[0] == u"SHEET")
            r.sheets.push_back(f[1].toDouble());
        else if (f[0] == u"REFUSED") {
            r.refusedSaves.push_back(f[1].toDouble());
            ++r.refused[f.mid(3).join(u' ')];
        } else if (f[0] == u"SKIPPED")
            ++r.refused[line.mid(8)];
        else if (f[0] == u"MONTH")
            r.month << line.mid(6);
        else if (f[0] == u"FAILED")
            r.failed = true;
    }
    return r;
}

// The clients' measurements as one.
ClientResult merged(const std::vector<ClientResult>& tulemused)
{
    ClientResult koos;
    for (const ClientResult& r : tulemused) {
        koos.loads.insert(koos.loads.end(), r.loads.begin(), r.loads.end());
        koos.loadCpu.insert(koos.loadCpu.end(), r.loadCpu.begin(), r.loadCpu.end());
        koos.saves.insert(koos.saves.end(), r.saves.begin(), r.saves.end());
        koos.sharedSaves.insert(koos.sharedSaves.end(), r.sharedSaves.begin(), r.sharedSaves.end());
        koos.ownSaves.insert(koos.ownSaves.end(), r.ownSaves.begin(), r.ownSaves.end());
        koos.refusedSaves.insert(koos.refusedSaves.end(), r.refusedSaves.begin(), r.refusedSaves.end());
        koos.sums.insert(koos.sums.end(), r.sums.begin(), r.sums.end());
        koos.sheets.insert(koos.sheets.end(), r.sheets.begin(), r.sheets.end());
        koos.saved.insert(koos.saved.end(), r.saved.begin(), r.saved.end());
        for (auto it = r.refused.cbegin(); it != r.refused.cend(); ++it)
            koos.refused[it.key()] += it.value();
        koos.failed = koos.failed || r.failed;
    }
    return koos;
}

// Samples of the server's monitoring tables taken while the clients run: what runs, what the oldest
// transactions are, and how far the oldest snapshot lags.
class Monitor {
public:
    explicit Monitor(const fb::ConnectParams& file) : m_file(file) {}

    void sample()
    {
        fb::Database db;
        db.attach(m_file);
        fb::Transaction tr(db, fb::Transaction::Kind::Read);
        {
            fb::Statement st(tr, QStringLiteral("SELECT MON$NEXT_TRANSACTION - MON$OLDEST_SNAPSHOT, MON$NEXT_TRANSACTION - MON$OLDEST_ACTIVE "
                                                "FROM MON$DATABASE"));
            st.execute();
            if (st.hasRow()) {
                m_snapshotGap = std::max<qint64>(m_snapshotGap, st.asInt64(0));
                m_activeGap = std::max<qint64>(m_activeGap, st.asInt64(1));
            }
            st.close();
        }
        {
            // Transactions open longer than a second, by kind.
            fb::Statement st(tr, QStringLiteral("SELECT T.MON$ISOLATION_MODE, T.MON$READ_ONLY, DATEDIFF(MILLISECOND FROM T.MON$TIMESTAMP TO CURRENT_TIMESTAMP) "
                                                "FROM MON$TRANSACTIONS T WHERE T.MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
            st.open();
            while (st.fetch()) {
                const qint64 ms = st.asInt64(2);
                if (ms >= 1000)
                    ++m_longTransactions[QStringLiteral("isolation %1, %2").arg(st.asInt64(0)).arg(st.asInt64(1) ? "read-only" : "read-write")];
                m_longestTransaction = std::max(m_longestTransaction, ms);
            }
            st.close();
        }
        {
            fb::Statement st(tr, QStringLiteral("SELECT CAST(SUBSTRING(S.MON$SQL_TEXT FROM 1 FOR 90) AS VARCHAR(90) CHARACTER SET UTF8) "
                                                "FROM MON$STATEMENTS S WHERE S.MON$STATE = 1 AND S.MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
            st.open();
            while (st.fetch())
                ++m_running[st.asString(0).simplified()];
            st.close();
        }
        ++m_samples;
        tr.commit();
    }

    // The clients' record statistics, summed over their attachments.
    void totals()
    {
        fb::Database db;
        db.attach(m_file);
        fb::Transaction tr(db, fb::Transaction::Kind::Read);
        fb::Statement st(tr, QStringLiteral(
                                 "SELECT SUM(R.MON$RECORD_SEQ_READS), SUM(R.MON$RECORD_IDX_READS), SUM(R.MON$BACKVERSION_READS), "
                                 "SUM(R.MON$RECORD_WAITS), SUM(R.MON$RECORD_CONFLICTS), SUM(R.MON$RECORD_LOCKS), SUM(I.MON$PAGE_READS), "
                                 "SUM(I.MON$PAGE_FETCHES) FROM MON$ATTACHMENTS A JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
                                 "JOIN MON$IO_STATS I ON I.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        st.execute();
        if (st.hasRow())
            for (int i = 0; i < 8; ++i)
                m_totals[i] = st.isNull(i) ? 0 : st.asInt64(i);
        st.close();
        tr.commit();
    }

    void print() const
    {
        std::printf("\nServer monitoring (%d samples):\n", m_samples);
        std::printf("  largest gap from the oldest snapshot to the next transaction: %lld (oldest active: %lld)\n",
                    static_cast<long long>(m_snapshotGap), static_cast<long long>(m_activeGap));
        std::printf("  longest open transaction seen: %lld ms\n", static_cast<long long>(m_longestTransaction));
        for (auto it = m_longTransactions.cbegin(); it != m_longTransactions.cend(); ++it)
            std::printf("  transactions open 1 s or more (samples): %d  %s\n", it.value(), qPrintable(it.key()));
        std::vector<std::pair<int, QString>> top;
        for (auto it = m_running.cbegin(); it != m_running.cend(); ++it)
            top.emplace_back(it.value(), it.key());
        std::sort(top.rbegin(), top.rend());
        std::printf("  statements found running (samples, text):\n");
        for (size_t i = 0; i < std::min<size_t>(top.size(), 8); ++i)
            std::printf("    %5d  %s\n", top[i].first, qPrintable(top[i].second));
        std::printf("  clients' attachments still open at the end: seq reads %lld, idx reads %lld, back-version reads %lld, "
                    "record waits %lld, conflicts %lld, locks %lld, page reads %lld, page fetches %lld\n",
                    static_cast<long long>(m_totals[0]), static_cast<long long>(m_totals[1]), static_cast<long long>(m_totals[2]),
                    static_cast<long long>(m_totals[3]), static_cast<long long>(m_totals[4]), static_cast<long long>(m_totals[5]),
                    static_cast<long long>(m_totals[6]), static_cast<long long>(m_totals[7]));
    }

private:
    fb::ConnectParams m_file;
    int m_samples = 0;
    qint64 m_snapshotGap = 0, m_activeGap = 0, m_longestTransaction = 0;
    QMap<QString, int> m_longTransactions;
    QMap<QString, int> m_running;
    qint64 m_totals[8] = {};
};

QStringList rowsOf(const fb::ConnectParams& file, const QString& sql)
{
    fb::Database db;
    db.attach(file);
    fb::Transaction tr(db, fb::Transaction::Kind::Read);
    fb::Statement st(tr, sql);
    st.open();
    QStringList rows;
    while (st.fetch()) {
        QStringList f;
        for (int i = 0; i < st.columnCount(); ++i)
            f << st.value(i).toString();
        rows << f.join(u'|');
    }
    st.close();
    tr.commit();
    return rows;
}

int runCoordinator(const QStringList& args)
{
    if (env("WEX_TEST_SERVER").isEmpty()) {
        std::fprintf(stderr, "run it next to a private server: tests/server/with-private-server.sh %s\n", qPrintable(args[0]));
        return 2;
    }
    if (!env("WEX_TEST_SERVER").startsWith(QStringLiteral("127.0.0.1/"))) {
        std::fprintf(stderr, "the server must be on 127.0.0.1\n");
        return 2;
    }
    const int clients = boundedArg(args, QStringLiteral("--clients"), 10, 1, 20);
    const int seconds = boundedArg(args, QStringLiteral("--seconds"), 60, 5, 600);
    const int employees = boundedArg(args, QStringLiteral("--employees"), 1000, demo::MinSize, 5000);
    const int aloneRounds = boundedArg(args, QStringLiteral("--alone-rounds"), 30, 5, 1000);
    const int pause = boundedArg(args, QStringLiteral("--pause-ms"), 0, 0, 10000);
    const int besideSeconds = boundedArg(args, QStringLiteral("--beside-seconds"), 40, 15, 600);

    fb::ConnectParams file;
    file.database = env("WEX_TEST_SERVER") + u':' + env("WEX_TEST_SERVER_DATA") + QStringLiteral("/planners.fdb");
    file.user = QStringLiteral("SYSDBA");
    file.password = env("WEX_TEST_SYSDBA_PASSWORD");
    const QDate today = QDate::currentDate();
    const quint16 aasta = quint16(today.year()), kuu = quint16(today.month());

    QElapsedTimer t;
    t.start();
    std::vector<QString> users;
    wexdb::createDatabase(file, {}, [&](const fb::ConnectParams& built) {
        Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(built.database));
        if (!dm->Login(built.user, built.password, QString()))
            throw std::runtime_error("login failed");
        demo::TDemoValikud valikud;
        valikud.suurus = employees;
        valikud.aasta = aasta;
        valikud.kuu = kuu;
        valikud.parool = Parool;
        demo::LooDemo(*dm, valikud);
        // The planners' logins, made as the program's user window makes them.
        OPFService = dm.get();
        OPFFilterBuilder = dm->GetFilterBuilder();
        CurrentSysUser = dm->Get<ISystemUser>(TSystemUser::SysdbaID);
        for (int n = 1; n <= clients; ++n) {
            const Ref<ISystemUser> u = dm->CreateNew<ISystemUser>();
            u->SetUserName(QStringLiteral("PLANEERIJA%1").arg(n));
            u->SetPassWord(Parool);
            u->SetEesnimi(QStringLiteral("Planeerija"));
            u->SetPerenimi(QString::number(n));
            u->SetRoll(dm->Get<ISystemRole>(3));
            u->SetLPKAllyksused(lpkAll);
            u->SetLPKOsakonnad(lpkAll);
            u->SetGrMuutmine(true);
            u->SetLisatasuNagemine(true);
            u->Save();
            users.push_back(u->GetUserName());
        }
        CurrentSysUser.reset();
        OPFFilterBuilder.reset();
        OPFService.reset();
        dm->clearCaches();
    });
    std::printf("database: demo of %d employees and %d planner logins made in %.1f s\n", employees, clients, double(t.elapsed()) / 1000);

    // The two units with the most contracts in the month; each's first 4 contracts are the shared ones.
    const QString kuuAlgus = QDate(aasta, kuu, 1).toString(Qt::ISODate), kuuLopp = QDate(aasta, kuu, 1).addMonths(1).addDays(-1).toString(Qt::ISODate);
    const QStringList yksused = rowsOf(file, QStringLiteral("SELECT FIRST 2 Allyksus, COUNT(*) FROM TAB_Tooleping WHERE Alates <= '%1' AND "
                                                            "(Kuni IS NULL OR Kuni >= '%2') GROUP BY Allyksus ORDER BY 2 DESC")
                                                 .arg(kuuLopp, kuuAlgus));
    const QStringList vahetused = rowsOf(file, QStringLiteral("SELECT FIRST 2 UID FROM TAB_Vahetus WHERE Liik = 1 AND Kestus = 480 ORDER BY UID"));
    if (yksused.size() < 2 || vahetused.size() < 2) {
        std::fprintf(stderr, "the demo has too few units or day shifts\n");
        return 1;
    }
    QString yhised[2];
    for (int u = 0; u < 2; ++u) {
        const QStringList l = rowsOf(file, QStringLiteral("SELECT FIRST 4 UID FROM TAB_Tooleping WHERE Allyksus = %1 AND Alates <= '%2' AND "
                                                          "(Kuni IS NULL OR Kuni >= '%3') ORDER BY UID")
                                               .arg(yksused[u].section(u'|', 0, 0), kuuLopp, kuuAlgus));
        QStringList p;
        for (const QString& leping : l) {
            // The contract's first empty day from the 3rd: every client of the unit works the same day.
            std::set<int> taidetud;
            for (const QString& r : rowsOf(file, QStringLiteral("SELECT EXTRACT(DAY FROM Kuupaev) FROM TAB_Graafik WHERE Tooleping = %1 AND "
                                                                "Kuupaev BETWEEN '%2' AND '%3'")
                                                     .arg(leping, kuuAlgus, kuuLopp)))
                taidetud.insert(r.toInt());
            int paev = 3;
            while (taidetud.count(paev) && paev < 28)
                ++paev;
            p << QStringLiteral("%1/%2").arg(leping).arg(paev);
        }
        yhised[u] = p.join(u',');
        std::printf("unit %d: %s contracts in the month\n", u + 1, qPrintable(yksused[u].section(u'|', 1, 1)));
    }

    // The four phases: one planner alone, every planner alone in turn, all at once, and all at once beside the
    // whole month's timesheet and then an absence import.
    enum class Phase { Alone, Turns, Load, Beside };
    QTemporaryDir sync, turnDir;
    const auto outputOf = [&](int nr, Phase phase) {
        const char* suffix = phase == Phase::Alone ? "-alone" : phase == Phase::Turns ? "-turns" : phase == Phase::Beside ? "-beside" : "";
        return QDir(sync.path()).filePath(QStringLiteral("client-%1%2.out").arg(nr).arg(suffix));
    };
    auto start = [&](int nr, double until, int rounds, Phase phase) {
        auto p = std::make_unique<QProcess>();
        const int u = nr <= 5 ? 0 : 1;
        QStringList a{QStringLiteral("--client"), QString::number(nr), QStringLiteral("--user"), users[size_t(nr - 1)],
                      QStringLiteral("--db"), file.database, QStringLiteral("--year"), QString::number(aasta),
                      QStringLiteral("--month"), QString::number(kuu), QStringLiteral("--unit"), yksused[u].section(u'|', 0, 0),
                      QStringLiteral("--shared"), yhised[u], QStringLiteral("--shift1"), vahetused[0], QStringLiteral("--shift2"), vahetused[1],
                      QStringLiteral("--until"), QString::number(until, 'f', 0), QStringLiteral("--rounds"), QString::number(rounds)};
        // The last phase's clients wait at its end for the check of their reloads.
        if (phase == Phase::Beside)
            a << QStringLiteral("--sync") << sync.path();
        if (phase == Phase::Turns)
            a << QStringLiteral("--turns") << turnDir.path() << QStringLiteral("--clients") << QString::number(clients);
        if (args.contains(QStringLiteral("--held-months")))
            a << QStringLiteral("--held-months");
        a << QStringLiteral("--pause-ms") << QString::number(pause);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // To a file, not a pipe: nobody reads a pipe while the clients run, and a full one would stop them.
        p->setStandardOutputFile(outputOf(nr, phase));
        // A refused save is counted here; the program's own trace of it would fill the screen.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("wex.opf.sql.warning=false"));
        p->setProcessEnvironment(e);
        p->start(QCoreApplication::applicationFilePath(), a);
        p->waitForStarted();
        return p;
    };
    auto finish = [&](QProcess& p, int nr, Phase phase, int ms) {
        if (!p.waitForFinished(ms)) {
            p.kill();
            p.waitForFinished(5000);
            return ClientResult{.failed = true};
        }
        QFile out(outputOf(nr, phase));
        return out.open(QIODevice::ReadOnly) ? parse(out.readAll()) : ClientResult{.failed = true};
    };

    // One planner alone: its reload reads only what it changed itself.
    const auto alone = start(1, 0, aloneRounds, Phase::Alone);
    const ClientResult yksi = finish(*alone, 1, Phase::Alone, 600000);
    if (yksi.failed) {
        std::fprintf(stderr, "the client alone failed\n");
        return 1;
    }

    // Every planner alone in turn, the same work as at once: between two of a planner's rounds each of the
    // others runs one, as they do under load, but never two at a time. The coordinator holds every pipe open
    // so a token waits for its client.
    ClientResult jarjest;
    {
        std::vector<int> pipes;
        for (int nr = 1; nr <= clients; ++nr) {
            const QByteArray path = Turn::pipe(turnDir.path(), nr).toLocal8Bit();
            const int fd = ::mkfifo(path.constData(), 0600) == 0 ? ::open(path.constData(), O_RDWR | O_NONBLOCK) : -1;
            if (fd < 0) {
                std::fprintf(stderr, "no pipe for the turns: %s\n", path.constData());
                return 1;
            }
            pipes.push_back(fd);
        }
        std::vector<std::unique_ptr<QProcess>> kordamooda;
        for (int nr = 1; nr <= clients; ++nr)
            kordamooda.push_back(start(nr, 0, aloneRounds, Phase::Turns));
        // The first turn once every client is logged in: no login runs beside a measured round.
        for (int nr = 1; nr <= clients; ++nr)
            waitForFile(QDir(turnDir.path()).filePath(QStringLiteral("ready-%1").arg(nr)), 120000);
        const char token = 1;
        (void)!::write(pipes[0], &token, 1);
        std::vector<ClientResult> tulemused;
        for (int nr = 1; nr <= clients; ++nr)
            tulemused.push_back(finish(*kordamooda[size_t(nr - 1)], nr, Phase::Turns, 600000));
        for (const int fd : pipes)
            ::close(fd);
        jarjest = merged(tulemused);
        if (jarjest.failed) {
            std::fprintf(stderr, "a client in turn failed\n");
            return 1;
        }
    }

    // N planners at once for the time given; the monitoring tables sampled meanwhile.
    Monitor monitor(file);
    const double until = nowMs() + seconds * 1000.0;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int nr = 1; nr <= clients; ++nr)
        procs.push_back(start(nr, until, 1000000, Phase::Load));
    // --no-monitor: no samples (each makes the server snapshot every attachment's state), for the times alone.
    const bool naytid = !args.contains(QStringLiteral("--no-monitor"));
    while (nowMs() < until) {
        QThread::msleep(500);
        if (!naytid)
            continue;
        try {
            monitor.sample();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "monitoring: %s\n", e.what());
        }
    }
    try {
        monitor.totals();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "monitoring: %s\n", e.what());
    }
    std::vector<ClientResult> tulemused;
    for (int nr = 1; nr <= clients; ++nr)
        tulemused.push_back(finish(*procs[size_t(nr - 1)], nr, Phase::Load, 300000));
    const ClientResult koos = merged(tulemused);

    // The planners at once again, beside the timesheet of every contract of the month and then an absence import
    // of every worker of their units, each a process of its own started by the coordinator.
    const auto kaasa = [&](const QString& mode) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("wex.opf.sql.warning=false"));
        p->setProcessEnvironment(e);
        p->start(QCoreApplication::applicationFilePath(),
                 {mode, QStringLiteral("--user"), users[0], QStringLiteral("--db"), file.database, QStringLiteral("--year"),
                  QString::number(aasta), QStringLiteral("--month"), QString::number(kuu), QStringLiteral("--units"),
                  yksused[0].section(u'|', 0, 0) + u',' + yksused[1].section(u'|', 0, 0)});
        p->waitForStarted();
        return p;
    };
    const auto valjund = [](QProcess& p, const char* mida) {
        if (!p.waitForFinished(600000)) {
            p.kill();
            p.waitForFinished(5000);
            return QStringList{QStringLiteral("FAILED did not finish")};
        }
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            if (line.startsWith(QString::fromLatin1(mida)) || line.startsWith(QStringLiteral("FAILED")))
                return line.split(u' ');
        return QStringList{QStringLiteral("FAILED no result")};
    };
    const double korvalLopp = nowMs() + besideSeconds * 1000.0;
    std::vector<std::unique_ptr<QProcess>> korval;
    for (int nr = 1; nr <= clients; ++nr)
        korval.push_back(start(nr, korvalLopp, 1000000, Phase::Beside));
    // The planners settle into their rounds before the timesheet starts; the import follows it.
    QThread::msleep(3000);
    const auto tabel = kaasa(QStringLiteral("--whole-sheet"));
    const QStringList tabeliTulemus = valjund(*tabel, "WHOLESHEET");
    QThread::msleep(1000);
    const auto import = kaasa(QStringLiteral("--import"));
    const QStringList impordiTulemus = valjund(*import, "IMPORT");
    if (nowMs() > korvalLopp)
        std::fprintf(stderr, "the import ended after the planners' phase: raise --beside-seconds\n");
    for (int nr = 1; nr <= clients; ++nr)
        waitForFile(QDir(sync.path()).filePath(QStringLiteral("done-%1").arg(nr)), int(std::max(0.0, korvalLopp - nowMs())) + 120000);
    touch(QDir(sync.path()).filePath(QStringLiteral("check")));
    std::vector<ClientResult> korvalTulemused;
    for (int nr = 1; nr <= clients; ++nr)
        korvalTulemused.push_back(finish(*korval[size_t(nr - 1)], nr, Phase::Beside, 300000));
    const ClientResult korvalKoos = merged(korvalTulemused);

    std::printf("\n%d planners for %d s (alone first: %d rounds each in turn, and one planner by itself), demo of %d employees, "
                "month %d-%02d, %d ms between a client's rounds\n",
                clients, seconds, aloneRounds, employees, aasta, kuu, pause);
    std::printf("saves: %zu successful, %.2f a second; refused:", koos.saves.size(), double(koos.saves.size()) / seconds);
    for (auto it = koos.refused.cbegin(); it != koos.refused.cend(); ++it)
        std::printf(" %d %s;", it.value(), qPrintable(it.key()));
    std::printf("\n%-26s %12s %12s %12s %12s %8s\n", "ms", "alone med", "alone p95", "load med", "load p95", "ratio");
    auto line = [](const char* name, const std::vector<double>& a, const std::vector<double>& b) {
        const double ma = wexbench::stats(a).median, mb = wexbench::stats(b).median;
        std::printf("%-26s %12.1f %12.1f %12.1f %12.1f %8.2f\n", name, ma, p95(a), mb, p95(b), ma > 0 ? mb / ma : 0);
        return ma > 0 ? mb / ma : 0;
    };
    // Alone is the planners in turn: the same reloads as under load, only never two at once.
    const double loadRatio = line("month load", jarjest.loads, koos.loads);
    // The client's own CPU of a load: what is left of the load's time is waiting, on the server or for a
    // processor of the machine.
    line("  its client CPU", jarjest.loadCpu, koos.loadCpu);
    // By itself a planner's reload reads only its own change: less work than under load.
    line("  one planner by itself", yksi.loads, koos.loads);
    // A save is the same work whoever else works: judged against one planner by itself, whose process stays warm
    // between its saves; in turn it waits for the others' rounds in between.
    line("save, in turn", jarjest.saves, koos.saves);
    const double saveRatio = line("  one planner by itself", yksi.saves, koos.saves);
    // Under load a save on a shared contract may wait for another client's save of the same worker.
    line("  on shared contracts", jarjest.sharedSaves, koos.sharedSaves);
    line("  on the client's others", jarjest.ownSaves, koos.ownSaves);
    // A refused save ran its checks and met another's write: its times under load against the saved ones'.
    line("refused save (vs saved)", koos.saves, koos.refusedSaves);
    line("sums (every 10th)", jarjest.sums, koos.sums);
    line("timesheet (every 15th)", jarjest.sheets, koos.sheets);
    monitor.print();

    // The phase beside the whole month's timesheet and the import: the saves that ran while each ran against the
    // phase's saves outside both.
    const auto aken = [](const QStringList& tulemus) {
        return tulemus.value(0) == u"FAILED" ? std::pair<double, double>{0, 0}
                                             : std::pair<double, double>{tulemus.value(1).toDouble(), tulemus.value(2).toDouble()};
    };
    const auto [tabelAlgus, tabelLopp] = aken(tabeliTulemus);
    const auto [importAlgus, importLopp] = aken(impordiTulemus);
    std::vector<double> tabeliAjal, impordiAjal, muul;
    for (const ClientResult::Save& sv : korvalKoos.saved) {
        if (sv.ms <= 0)
            continue;
        const double algus = sv.at - sv.ms;
        if (algus < tabelLopp && sv.at > tabelAlgus)
            tabeliAjal.push_back(sv.ms);
        else if (algus < importLopp && sv.at > importAlgus)
            impordiAjal.push_back(sv.ms);
        else
            muul.push_back(sv.ms);
    }
    std::printf("\nbeside the planners (%d s): saves %zu, refused:", besideSeconds, korvalKoos.saves.size());
    for (auto it = korvalKoos.refused.cbegin(); it != korvalKoos.refused.cend(); ++it)
        std::printf(" %d %s;", it.value(), qPrintable(it.key()));
    std::printf("\n");
    if (tabeliTulemus.value(0) == u"WHOLESHEET")
        std::printf("timesheet of every contract of the month (%s contracts, %s bytes): %.0f ms\n", qPrintable(tabeliTulemus.value(4)),
                    qPrintable(tabeliTulemus.value(5)), tabeliTulemus.value(3).toDouble());
    else
        std::printf("timesheet of every contract of the month: %s\n", qPrintable(tabeliTulemus.join(u' ')));
    const bool imporditud = impordiTulemus.value(0) == u"IMPORT";
    if (imporditud)
        std::printf("absence import (%s rows, days %d to %d): %.0f ms\n", qPrintable(impordiTulemus.value(3)), PuhkuseAlgus, PuhkuseLopp,
                    impordiTulemus.value(4).toDouble());
    else
        std::printf("absence import: %s\n", qPrintable(impordiTulemus.join(u' ')));
    std::printf("%-26s %12s %12s %12s %12s %8s\n", "ms", "other med", "other p95", "beside med", "beside p95", "ratio");
    line("save during the timesheet", muul, tabeliAjal);
    line("save during the import", muul, impordiAjal);

    // The rows the import stored: every contract of its workers valid on each of its days holds the leave.
    const QString puhkuseAlgus = QDate(aasta, kuu, PuhkuseAlgus).toString(Qt::ISODate);
    const QString puhkuseLopp = QDate(aasta, kuu, PuhkuseLopp).toString(Qt::ISODate);
    const QString toolised = QStringLiteral("SELECT Tooline FROM TAB_Tooleping WHERE Allyksus IN (%1, %2) AND Alates <= '%3' AND "
                                            "(Kuni IS NULL OR Kuni >= '%4')")
                                 .arg(yksused[0].section(u'|', 0, 0), yksused[1].section(u'|', 0, 0), kuuLopp, kuuAlgus);
    int oodatud = 0;
    for (int p = PuhkuseAlgus; p <= PuhkuseLopp; ++p) {
        const QString paev = QDate(aasta, kuu, p).toString(Qt::ISODate);
        oodatud += rowsOf(file, QStringLiteral("SELECT COUNT(*) FROM TAB_Tooleping WHERE Tooline IN (%1) AND Alates <= '%2' AND "
                                               "(Kuni IS NULL OR Kuni >= '%2')")
                                    .arg(toolised, paev))
                       .value(0)
                       .toInt();
    }
    const int puhkusel = rowsOf(file, QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik G JOIN TAB_Tooleping L ON L.UID = G.Tooleping WHERE "
                                                     "L.Tooline IN (%1) AND G.Kuupaev BETWEEN '%2' AND '%3' AND G.Vahetus = %4")
                                          .arg(toolised, puhkuseAlgus, puhkuseLopp)
                                          .arg(Puhkus))
                             .value(0)
                             .toInt();
    std::printf("leave days stored: %d of %d\n", puhkusel, oodatud);
    // A day of the leave holds nothing else: a work shift beside it was written past the import's guard.
    const int korvuti = rowsOf(file, QStringLiteral("SELECT COUNT(*) FROM (SELECT G.Tooleping, G.Kuupaev FROM TAB_Graafik G WHERE G.Kuupaev "
                                                    "BETWEEN '%1' AND '%2' GROUP BY G.Tooleping, G.Kuupaev HAVING SUM(IIF(G.Vahetus = %3, 1, 0)) > 0 "
                                                    "AND SUM(IIF(G.Vahetus = %3, 0, 1)) > 0)")
                                         .arg(kuuAlgus, kuuLopp)
                                         .arg(Puhkus))
                            .value(0)
                            .toInt();
    std::printf("days with a shift beside the leave: %d\n", korvuti);

    // No lost update: each item holds its last successful save, unless the import's leave replaced it (an item
    // of its days saved before the import ended).
    std::map<TBOID, ClientResult::Save> viimane;
    std::vector<ClientResult::Save> koik = yksi.saved;
    for (const ClientResult* r : std::initializer_list<const ClientResult*>{&jarjest, &koos, &korvalKoos})
        koik.insert(koik.end(), r->saved.begin(), r->saved.end());
    for (const ClientResult::Save& sv : koik)
        if (!viimane.count(sv.item) || viimane[sv.item].at < sv.at)
            viimane[sv.item] = sv;
    std::map<TBOID, TBOID> andmebaasis;
    for (const QString& r : rowsOf(file, QStringLiteral("SELECT UID, Vahetus FROM TAB_Graafik WHERE Kuupaev BETWEEN '%1' AND '%2'").arg(kuuAlgus, kuuLopp)))
        andmebaasis[r.section(u'|', 0, 0).toInt()] = r.section(u'|', 1, 1).toInt();
    int kaotatud = 0;
    for (const auto& [item, sv] : viimane) {
        const bool puhkuseks = imporditud && sv.paev >= PuhkuseAlgus && sv.paev <= PuhkuseLopp && sv.at <= importLopp;
        if (!andmebaasis.count(item) ? !puhkuseks : andmebaasis[item] != sv.vahetus)
            ++kaotatud;
    }
    std::printf("\nitems saved: %zu (by several clients: %d); lost (database differs from the last successful save): %d\n", viimane.size(),
                int(std::count_if(viimane.begin(), viimane.end(), [&](const auto& v) {
                    return std::count_if(koik.begin(), koik.end(), [&](const auto& sv) { return sv.item == v.first; }) > 1;
                })),
                kaotatud);

    // Every client's reload against a fresh load of its unit.
    QStringList fresh[2];
    {
        Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(file.database));
        if (!dm->Login(file.user, file.password, QString()))
            throw std::runtime_error("login failed");
        OPFService = dm.get();
        OPFFilterBuilder = dm->GetFilterBuilder();
        SysOptions = OPFService->Get<IBOSysOptions>(1);
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
        CurrentSysUser = OPFService->Get<ISystemUser>(TSystemUser::SysdbaID);
        for (int u = 0; u < 2; ++u) {
            const Ref<IBOList> l = OPFService->Get<IBOAllyksus>(yksused[u].section(u'|', 0, 0).toInt())->GetToolepingud(aasta, kuu, nullptr);
            LaeLepinguteKuuGraafikud(l, aasta, kuu);
            fresh[u] = kuuKokkuvote(l.get(), aasta, kuu);
        }
        CurrentSysUser.reset();
        WorkTimeCalendar.reset();
        SysOptions.reset();
        OPFFilterBuilder.reset();
        OPFService.reset();
        dm->clearCaches();
    }
    int erinevaid = 0, kliente = 0;
    for (size_t i = 0; i < korvalTulemused.size(); ++i) {
        const QStringList& f = fresh[i < 5 ? 0 : 1];
        const QStringList& c = korvalTulemused[i].month;
        int erinev = 0;
        for (qsizetype k = 0; k < std::max(f.size(), c.size()); ++k)
            if (k >= f.size() || k >= c.size() || f[k] != c[k])
                ++erinev;
        if (erinev)
            ++kliente;
        erinevaid += erinev;
    }
    std::printf("reload against a fresh load: %d of %zu clients differ, %d contract rows in all\n", kliente, korvalTulemused.size(), erinevaid);

    const bool loadMet = loadRatio <= 3, saveMet = saveRatio <= 2, importMet = imporditud && oodatud > 0 && puhkusel == oodatud;
    std::printf("\ngoal month load under load <= 3x in turn: %.2fx %s\n", loadRatio, loadMet ? "met" : "NOT met");
    std::printf("goal save under load <= 2x one planner by itself: %.2fx %s\n", saveRatio, saveMet ? "met" : "NOT met");
    std::printf("goal the import beside the planners stores every row: %s\n", importMet ? "met" : "NOT met");
    std::printf("check no lost update: %s\n", kaotatud == 0 ? "met" : "NOT met");
    std::printf("check every reload equals a fresh load: %s\n", kliente == 0 ? "met" : "NOT met");
    std::printf("check no day with a work shift beside an absence: %s\n", korvuti == 0 ? "met" : "NOT met");
    return koos.failed || korvalKoos.failed || kaotatud || kliente || korvuti || !importMet ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.contains(QStringLiteral("--whole-sheet")))
            return runWholeSheet(args);
        if (args.contains(QStringLiteral("--import")))
            return runImport(args);
        return args.contains(QStringLiteral("--client")) ? runClient(args) : runCoordinator(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_planners: %s\n", e.what());
        return 1;
    }
}
