// The persistence layer (data manager, mappers, lists, query lists, lazy loads, set loads of month schedules)
// against the same work done with the database layer alone, measured in one run on embedded databases in a
// temporary folder. For each line it prints both times (median, min and max over the rounds) and both CPU times,
// the ratio of the medians of each and the median of the rounds' own ratios, the goal (judged on the latter),
// the number of statements the layer ran (and over a smaller set where the line reads a set) and the peak memory
// over the line's rounds (VmHWM), and over each side's rounds alone; every printed row
// runs in a process of its own, so that its peak is not what the rows before it left resident. Lines 7 and 8 run
// on three layouts (see Layout); the demo's rows name the contracts of the unit they measure, and every set row
// gives its time per contract beside that of a smaller unit timed in the same process.
// Usage: bench_opf [rounds [lines [sizes]]], rounds at least 5 (default 9; rows of a second or two a round take
// at least 9), lines a comma-separated list of line
// numbers to run (default all), sizes those of lines 7 and 8 (default 1000,5000). WEX_BENCH_CACHE=<folder> keeps
// the databases of lines 7 and 8 there between runs; WEX_BENCH_SQL=1 prints every statement of the layer with the
// time since the one before.

#include "BenchCache.h"
#include "domain/BOAnalyytika.h"
#include "domain/BORegistrid.h"
#include "opf/BOCache.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/cQFilter.h"
#include "opf/uBOUtils.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbStatementCache.h"
#include "opf/fb/FbTransaction.h"
#include "domain/BOAllyksus.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "domain/BOTooHMeetod.h"
#include "schedule/BOGrAnalyytika.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTegevus.h"
#include "schedule/CachedCalcKuuGraafik.h"
#include "schedule/LepinguKuuSumma.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"
#include "domain/BOTooleping.h"
#include "domain/cEVDateServ.h"
#include "store/FBBOManagerWEXGraafik.h"
#include "store/FBBOManagerWEXRegister.h"
#include "store/FBBOManagerWEXSysteem.h"
#include "store/WEXDataManager.h"
#include "shell/DemoBuild.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include "BenchLines.h"
#include "BenchRows.h"
#include "BenchStats.h"
#include "MonthSeed.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int TableRows = 10000;
constexpr int Saves = 1000;
constexpr int SmallTableRows = 100;
constexpr int Groups = 200;
constexpr int CodesPerGroup = 10;
constexpr int Codes = 100;
constexpr int LazyLoads = 1000;

// Statements the layer's mappers were asked to run since the counter was last set to 0, and their texts
// since the list was last cleared.
int layerStatements = 0;
std::vector<QString> layerTexts;

double seconds(Clock::time_point a, Clock::time_point b);

// A mapper of the program that counts the statements it runs.
template <class Mapper>
class TCounting : public Mapper {
public:
    using Mapper::Mapper;

protected:
    void TraceStatement(const QString& sql) override
    {
        ++layerStatements;
        layerTexts.push_back(sql);
        static const bool trace = qEnvironmentVariableIsSet("WEX_BENCH_SQL");
        if (trace) {
            static Clock::time_point last = Clock::now();
            const auto now = Clock::now();
            std::fprintf(stderr, "[+%.1f ms] %s\n", seconds(last, now) * 1000, qPrintable(sql.left(600)));
            last = now;
        }
    }
};

// The program's data manager with counting mappers.
class TBenchDataManager : public TWEXDataManager {
public:
    using TWEXDataManager::TWEXDataManager;

protected:
    void InitializeOPF() override
    {
        SetFilterBuilder(makeRef<TOPFFireBirdFilterBuilder>().get());
        RegisterBOManager(makeRef<TCounting<TFBBOManagerWEXRegister>>(this).get());
        RegisterBOManager(makeRef<TCounting<TFBBOManagerWEXGraafik>>(this).get());
        RegisterBOManager(makeRef<TCounting<TFBBOManagerWEXSysteem>>(this).get());
    }
};

// A WEX database with the counting data manager logged in and published as the program's: a fresh one, or a
// copy of a database file.
class Session {
public:
    Session() : m_db(std::make_unique<wextest::TestDatabase>()) { open(m_db->path()); }
    explicit Session(const QString& copyOf)
    {
        if (!m_dir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        const QString path = m_dir.filePath(QStringLiteral("bench.fdb"));
        if (!wexbench::copyKeptDatabase(copyOf, path))
            throw std::runtime_error("cannot copy the cached benchmark database");
        open(path);
    }
    ~Session()
    {
        OPFService.reset();
        OPFFilterBuilder.reset();
        OPFUserRights.reset();
        m_dm->clearCaches();
        if (m_keepAs.isEmpty())
            return;
        // The file is copied closed: every attachment goes first.
        m_dm.reset();
        m_db->db().detach();
        const QString part = m_keepAs + QStringLiteral(".part");
        QFile::remove(part);
        if (!QFile::copy(m_db->path(), part) || !QFile::rename(part, m_keepAs))
            std::fprintf(stderr, "bench_opf: cannot keep the database as %s\n", qPrintable(m_keepAs));
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A fresh database is kept as the file when the session ends.
    void keepAs(const QString& file) { m_keepAs = file; }

private:
    void open(const QString& path)
    {
        auto* connection = new TOPFFireBirdDBConnection(path);
        m_dm = TBaseDataManager::create<TBenchDataManager>(connection);
        if (!m_dm->Login(QStringLiteral("SYSDBA"), QString(), QString()))
            throw std::runtime_error("login to the benchmark database failed");
        m_raw = &connection->GetDataBase();
        OPFService = m_dm.get();
        OPFFilterBuilder = m_dm->GetFilterBuilder();
        OPFUserRights = makeRef<TOPFUserRightsServiceNOP>().get();
        requireForcedWrites();
    }

public:
    // The data manager's own attachment: the raw side works on the same connection as the layer.
    fb::Database& db() { return *m_raw; }
    TWEXDataManager& dataManager() { return *m_dm; }

    // New, empty identity caches for the types: the next round builds its objects again, as a first use does.
    void dropCachedObjects(std::initializer_list<QUuid> types)
    {
        for (const QUuid& type : types)
            m_dm->GetBOOPFInfo(type)->cache = std::make_unique<TRBTBOCache>();
    }

    void exec(const QString& sql)
    {
        fb::Transaction tr(db());
        fb::Statement(tr, sql).execute();
        tr.commit();
    }

    // Job titles 1..count with their generator moved past them, inserted in one transaction.
    void seedJobTitles(int count)
    {
        fb::Transaction tr(db());
        fb::Statement st(tr, QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi, ExtID) VALUES (:UID, :Nimi, :ExtID)"));
        for (int id = 1; id <= count; ++id) {
            st.setInt(QStringLiteral("UID"), id);
            st.setString(QStringLiteral("Nimi"), jobTitle(id));
            st.setString(QStringLiteral("ExtID"), QStringLiteral("A%1").arg(id));
            st.execute();
        }
        tr.commit();
        exec(QStringLiteral("ALTER SEQUENCE GEN_TAB_Amet RESTART WITH %1").arg(count));
    }

    static QString jobTitle(int id) { return QStringLiteral("Ametinimetus nr %1").arg(id, 5, 10, QChar(u'0')); }

private:
    // Without forced writes a commit costs no disk flush and the write lines would flatter both sides.
    void requireForcedWrites()
    {
        fb::Transaction tr(db());
        fb::Statement st(tr, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE"));
        st.execute();
        if (!st.hasRow() || st.asInt(0) != 1)
            throw std::runtime_error("the benchmark database does not have forced writes on");
        tr.commit();
    }

    std::unique_ptr<wextest::TestDatabase> m_db;
    QTemporaryDir m_dir;
    QString m_keepAs;
    Ref<TBenchDataManager> m_dm;
    fb::Database* m_raw = nullptr;
};

using wexbench::Stats;
using wexbench::stats;

// One side of a line: does the work of round r and returns a checksum of what it read or wrote, so that a
// line whose sides did different work stops the run instead of printing a meaningless ratio.
using Side = std::function<qint64(int round)>;

struct Line {
    QString work;
    double goal;  // the layer may take at most this many times the raw time
    QString note;
    Stats layer, raw;
    Stats layerCpu, rawCpu;  // CPU time of the same rounds (the engine's threads included), ms
    Stats paired, pairedCpu;  // the rounds' own ratios, each round's layer over its raw side (see pairedRatios)
    int rounds = 0;
    int statements = 0;
    qint64 peakKb = 0;  // VmHWM over the timed rounds
    double peakGoalMB = 0;  // the peak may be at most this; 0: no goal
    qint64 layerPeakKb = 0;  // the same over the layer's rounds alone (the raw side's rows gone)
    qint64 rawPeakKb = 0;    // and over the raw side's rounds alone
    // Lines over a set: its size, and the statements of the same work over a smaller set (0: none).
    int size = 0;
    int smallSize = 0;
    int smallStatements = 0;
    double smallMedian = 0;  // the layer's median over the smaller set, timed in the same process
};

// The process's peak resident memory (VmHWM) in kB since the last resetPeakMemory.
qint64 peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

using wexbench::resetPeakMemory;

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// The layer's work on a smaller set in the same process, round by round after the drop as the line's rounds: its
// statements (of the last round) and its median time in ms, so that the growth per contract compares rows
// measured side by side.
void measureSmall(Line& line, int rounds, int size, const std::function<void()>& drop, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int round = 0; round <= rounds; ++round) {
        drop();
        layerStatements = 0;
        const auto start = Clock::now();
        work();
        if (round > 0)
            times.push_back(seconds(start, Clock::now()) * 1000);
    }
    line.smallSize = size;
    line.smallStatements = layerStatements;
    line.smallMedian = wexbench::stats(times).median;
}

enum class WarmUp { Yes, No };

// With WarmUp::Yes one untimed round 0 of each side first (lines whose rounds take seconds skip it: a first
// prepare is lost in them); then rounds 1..rounds, timed, alternating which side goes first so that neither
// always meets the warmer cache. `reset` runs untimed before every layer round, `release` (where given) untimed
// after it: the raw side's peak then holds none of the layer's objects.
Line measure(const QString& work, double goal, int rounds, const Side& layer, const Side& raw,
             const std::function<void()>& reset, WarmUp warmUp = WarmUp::Yes, const std::function<void()>& release = {})
{
    Line line{work, goal, {}, {}, {}, 0};
    std::vector<double> layerTimes, rawTimes, layerCpu, rawCpu;
    // The peak of each side's run, the line's the greater: the peak is reset before each.
    auto sidePeak = [&line](qint64& peak) {
        const qint64 kb = peakKb();
        peak = std::max(peak, kb);
        line.peakKb = std::max(line.peakKb, kb);
        resetPeakMemory();
    };
    resetPeakMemory();
    auto runLayer = [&](int round) {
        reset();
        resetPeakMemory();
        layerStatements = 0;
        const double cpuStart = wexbench::cpuMs();
        const auto start = Clock::now();
        const qint64 sum = layer(round);
        const auto end = Clock::now();
        const double cpu = wexbench::cpuMs() - cpuStart;
        sidePeak(line.layerPeakKb);
        line.statements = layerStatements;
        if (release) {
            release();
            resetPeakMemory();
        }
        if (round > 0) {
            layerTimes.push_back(seconds(start, end) * 1000);
            layerCpu.push_back(cpu);
        }
        return sum;
    };
    auto runRaw = [&](int round) {
        const double cpuStart = wexbench::cpuMs();
        const auto start = Clock::now();
        const qint64 sum = raw(round);
        const auto end = Clock::now();
        const double cpu = wexbench::cpuMs() - cpuStart;
        sidePeak(line.rawPeakKb);
        if (round > 0) {
            rawTimes.push_back(seconds(start, end) * 1000);
            rawCpu.push_back(cpu);
        }
        return sum;
    };
    for (int round = warmUp == WarmUp::Yes ? 0 : 1; round <= rounds; ++round) {
        qint64 a = 0, b = 0;
        if (round % 2 == 0) {
            a = runLayer(round);
            b = runRaw(round);
        } else {
            b = runRaw(round);
            a = runLayer(round);
        }
        if (a != b)
            throw std::runtime_error(QStringLiteral("\"%1\": the layer and the raw side did different work (%2 / %3)")
                                         .arg(work).arg(a).arg(b).toStdString());
    }
    line.layer = stats(layerTimes);
    line.raw = stats(rawTimes);
    line.layerCpu = stats(layerCpu);
    line.rawCpu = stats(rawCpu);
    line.paired = wexbench::pairedRatios(layerTimes, rawTimes);
    line.pairedCpu = wexbench::pairedRatios(layerCpu, rawCpu);
    line.rounds = rounds;
    return line;
}

qint64 rowSum(qint64 id, const QString& name)
{
    return id + name.size();
}

// The raw side's read: every row of a SELECT made into a value by makeRow, in a read-only transaction of its
// own, as the layer reads.
template <class MakeRow>
auto fetchRows(fb::Database& db, const QString& sql, MakeRow makeRow,
               const std::function<void(fb::Statement&)>& bind = {})
{
    std::vector<decltype(makeRow(std::declval<const fb::Statement&>()))> rows;
    fb::Transaction tr(db, fb::Transaction::Kind::Read);
    fb::Statement st(tr, sql);
    if (bind)
        bind(st);
    st.open();
    while (st.fetch())
        rows.push_back(makeRow(st));
    st.close();
    tr.commit();
    return rows;
}

// The layer's read of a whole table: one non-lazy list of every object of the type.
Ref<TBaseBOList> loadAll(const QUuid& type)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(type, false);
    list->Load(QString(), QString());
    return list;
}

// --- 1. a non-lazy list of every job title against one SELECT of the same columns

Line listOfJobTitles(int rounds)
{
    Session s;
    s.seedJobTitles(TableRows);
    const Side layer = [](int) {
        const Ref<TBaseBOList> list = loadAll(IBOAmet::iid());
        qint64 sum = 0;
        for (int i = 0; i < list->GetCount(); ++i) {
            const Ref<IBOAmet> amet = list->itemAs<IBOAmet>(i);
            sum += rowSum(amet->GetID(), amet->GetName()) + amet->GetExternalID().size();
        }
        return sum;
    };
    const Side raw = [&s](int) {
        struct Row {
            qint64 id;
            QString name, externalId;
        };
        const auto rows = fetchRows(s.db(), QStringLiteral("SELECT UID, Nimi, ExtID FROM TAB_Amet"),
                                    [](const fb::Statement& st) {
                                        return Row{st.asInt64(0), st.asString(1).trimmed(), st.asString(2).trimmed()};
                                    });
        qint64 sum = 0;
        for (const Row& r : rows)
            sum += rowSum(r.id, r.name) + r.externalId.size();
        return sum;
    };
    return measure(QStringLiteral("non-lazy list of %1 job titles vs raw fetch").arg(TableRows), 1.2, rounds,
                   layer, raw, [&s] { s.dropCachedObjects({IBOAmet::iid()}); });
}

// --- 2. and 3. saves of new job titles against the INSERT alone, each committed

// The layer's save of one new job title: validation, key, INSERT, commit.
void saveJobTitle(const QString& name)
{
    const Ref<IBOAmet> amet = OPFService->CreateNew<IBOAmet>();
    amet->SetName(name);
    amet->SetExternalID(QStringLiteral("X"));
    amet->Save();
}

// The same row with the key drawn in the statement itself.
const QString RawInsert = QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi, ExtID) VALUES (GEN_ID(GEN_TAB_Amet, 1), :Nimi, :ExtID)");

// Names made before the clocks start, so only the database work is timed; the two sides never share a name
// (names are unique within the type, whatever their case).
std::vector<QString> newNames(const QString& side, int round, int count)
{
    std::vector<QString> names;
    for (int i = 0; i < count; ++i)
        names.push_back(QStringLiteral("Uus amet %1 %2-%3").arg(side).arg(round).arg(i));
    return names;
}

Line savesOneByOne(int rounds)
{
    // The layer's duplicate check reads the whole table, so every layer round starts on a fresh database
    // rather than on the rows of the rounds before it.
    std::unique_ptr<Session> s;
    auto fresh = [&s] {
        s.reset();
        s = std::make_unique<Session>();
        layerTexts.clear();
    };
    fresh();
    std::vector<std::vector<QString>> layerNames, rawNames;
    for (int r = 0; r <= rounds; ++r) {
        layerNames.push_back(newNames(QStringLiteral("K"), r, Saves));
        rawNames.push_back(newNames(QStringLiteral("T"), r, Saves));
    }
    const Side layer = [&](int round) {
        for (const QString& name : layerNames[static_cast<size_t>(round)])
            saveJobTitle(name);
        return qint64(Saves);
    };
    const Side raw = [&](int round) {
        fb::Transaction tr(s->db());
        fb::Statement st(tr, RawInsert);
        qint64 count = 0;
        for (const QString& name : rawNames[static_cast<size_t>(round)]) {
            tr.start();
            st.setString(QStringLiteral("Nimi"), name);
            st.setString(QStringLiteral("ExtID"), QStringLiteral("X"));
            st.execute();
            tr.commit();
            ++count;
        }
        return count;
    };
    Line line = measure(QStringLiteral("%1 saves one by one vs raw INSERT + commit each").arg(Saves), 1.3, rounds,
                        layer, raw, fresh, WarmUp::No);

    // The floor under the layer: the statements it ran in its last round (name check, key draw, INSERT a
    // save, their texts as the layer made them) run again through the database layer alone on a fresh
    // database, each save in one transaction, the key draw prepared once as the layer's is. What the
    // layer adds on top of this is its own work; this much is the cost of its statements' texts.
    const std::vector<QString> texts = layerTexts;
    const Side replay = [&](int) {
        fb::Transaction tr(s->db(), false);
        qint64 count = 0;
        for (const QString& sql : texts) {
            tr.start();
            if (sql.startsWith(QLatin1String("SELECT GEN_ID"))) {
                fb::StatementCache::Lease st = s->db().statements().take(tr, sql);
                st->execute();
                st->close();
            } else if (sql.startsWith(QLatin1String("SELECT"))) {
                fb::Statement st(tr, sql);
                st.open();
                while (st.fetch()) {
                }
                st.close();
            } else {
                fb::Statement(tr, sql).execute();
                tr.commit();
                ++count;
            }
        }
        return count;
    };
    const Line floor = measure(QStringLiteral("the layer's statements alone"), 1.3, rounds, replay, raw, fresh, WarmUp::No);
    line.note = QStringLiteral("the layer's %1 statements run through the database layer alone: %2 ms [%3 .. %4], "
                               "ratio %5 to their raw side's %6 ms")
                    .arg(texts.size())
                    .arg(floor.layer.median, 0, 'f', 2)
                    .arg(floor.layer.min, 0, 'f', 2)
                    .arg(floor.layer.max, 0, 'f', 2)
                    .arg(floor.layer.median / floor.raw.median, 0, 'f', 2)
                    .arg(floor.raw.median, 0, 'f', 2);
    return line;
}

Line oneSave(int rounds, int tableRows)
{
    Session s;
    s.seedJobTitles(tableRows);
    const Side layer = [](int round) {
        saveJobTitle(QStringLiteral("Uus amet K %1").arg(round));
        return qint64(1);
    };
    const Side raw = [&s](int round) {
        fb::Transaction tr(s.db());
        fb::Statement st(tr, RawInsert);
        st.setString(QStringLiteral("Nimi"), QStringLiteral("Uus amet T %1").arg(round));
        st.setString(QStringLiteral("ExtID"), QStringLiteral("X"));
        st.execute();
        tr.commit();
        return qint64(1);
    };
    return measure(QStringLiteral("one save into a table of %1 rows vs raw (same single INSERT)").arg(tableRows),
                   1.3, rounds, layer, raw, [&s] { s.dropCachedObjects({IBOAmet::iid()}); });
}

// --- 4. a compiled query list and then every object's name, against one SELECT with the names

Line queryList(int rounds)
{
    Session s;
    s.seedJobTitles(TableRows);
    // Job titles up to an ID, ordered by name: one parameter, one order item. The list is not lazy: its
    // objects are read with their keys.
    auto layerUpTo = [](int lastId) {
        Ref<TQueryBOList> list = makeRef<TQueryBOList>(IBOAmet::iid(), false);
        list->GetFilter()->_Term(IBOAmet::iid(), QStringLiteral("ID"), lastId, ftoLTEq, QStringLiteral("Kuni"));
        list->AddOrderBy(IBOAmet::iid(), QStringLiteral("Name"));
        list->Load(false);
        qint64 sum = 0;
        for (int i = 0; i < list->GetCount(); ++i) {
            const Ref<IBOAmet> amet = list->itemAs<IBOAmet>(i);
            sum += rowSum(amet->GetID(), amet->GetName());
        }
        return sum;
    };
    const Side layer = [&](int) { return layerUpTo(TableRows); };
    const Side raw = [&s](int) {
        struct Row {
            qint64 id;
            QString name;
        };
        const auto rows = fetchRows(
            s.db(), QStringLiteral("SELECT UID, Nimi FROM TAB_Amet WHERE UID <= :Kuni ORDER BY Nimi"),
            [](const fb::Statement& st) { return Row{st.asInt64(0), st.asString(1).trimmed()}; },
            [](fb::Statement& st) { st.setInt(QStringLiteral("Kuni"), TableRows); });
        qint64 sum = 0;
        for (const Row& r : rows)
            sum += rowSum(r.id, r.name);
        return sum;
    };
    // The same list over a tenth of the rows, untimed: its statement count must not follow the row count. It
    // also stands in for the warm-up round, which would take as long as a timed one.
    const int tenth = TableRows / 10;
    layerStatements = 0;
    layerUpTo(tenth);
    const int tenthStatements = layerStatements;
    Line line = measure(QStringLiteral("%1 objects through a compiled query list, then each one's name, "
                                       "vs raw fetch with the columns").arg(TableRows),
                        2.0, rounds, layer, raw, [&s] { s.dropCachedObjects({IBOAmet::iid()}); }, WarmUp::No);
    line.note = QStringLiteral("statements for %1 rows: %2, independent of the row count: %3")
                    .arg(tenth)
                    .arg(tenthStatements)
                    .arg(tenthStatements == line.statements ? QStringLiteral("met") : QStringLiteral("NOT met"));
    return line;
}

// --- 5. analytics groups with their codes through the groups' child lists, against one join

Line analyticsGroups(int rounds)
{
    Session s;
    {
        fb::Transaction tr(s.db());
        fb::Statement code(tr, QStringLiteral("INSERT INTO TAB_Analkood (UID, Nimi) VALUES (:UID, :Nimi)"));
        for (int k = 1; k <= Codes; ++k) {
            code.setInt(QStringLiteral("UID"), k);
            code.setString(QStringLiteral("Nimi"), QStringLiteral("Analüütikakood %1").arg(k));
            code.execute();
        }
        fb::Statement group(tr, QStringLiteral("INSERT INTO TAB_AnalGrupp (UID, Nimi) VALUES (:UID, :Nimi)"));
        fb::Statement item(tr, QStringLiteral("INSERT INTO TAB_AnalGrItem (UID, Grupp, Kood) VALUES (:UID, :Grupp, :Kood)"));
        int itemId = 0;
        for (int g = 1; g <= Groups; ++g) {
            group.setInt(QStringLiteral("UID"), g);
            group.setString(QStringLiteral("Nimi"), QStringLiteral("Analüütika grupp %1").arg(g));
            group.execute();
            // Ten different codes a group, spread so that groups share codes as real ones do.
            for (int c = 0; c < CodesPerGroup; ++c) {
                item.setInt(QStringLiteral("UID"), ++itemId);
                item.setInt(QStringLiteral("Grupp"), g);
                item.setInt(QStringLiteral("Kood"), 1 + (g * 7 + c * (Codes / CodesPerGroup)) % Codes);
                item.execute();
            }
        }
        tr.commit();
    }
    const Side layer = [](int) {
        const Ref<TBaseBOList> groups = loadAll(IBOAnalGrupp::iid());
        qint64 sum = 0;
        for (int i = 0; i < groups->GetCount(); ++i) {
            const Ref<IBOAnalGrupp> grupp = groups->itemAs<IBOAnalGrupp>(i);
            const QString groupName = grupp->GetName();
            const Ref<IAnalyytikaList> koodid = grupp->GetAnalyytikad();
            for (int k = 0; k < koodid->GetCount(); ++k) {
                const Ref<IBOAnalyytikakood> kood = koodid->GetKoodid(k);
                sum += rowSum(grupp->GetID(), groupName) + rowSum(kood->GetID(), kood->GetName());
            }
        }
        return sum;
    };
    // The three plain reads the layer makes (the groups, their items, the codes), each with the columns the
    // layer fills, in one read-only transaction; the rows are put together in memory.
    const Side raw = [&s](int) {
        struct Named {
            qint64 id;
            QString name;
        };
        fb::Transaction tr(s.db(), fb::Transaction::Kind::Read);
        auto read = [&tr](const QString& sql, auto makeRow) {
            std::vector<decltype(makeRow(std::declval<const fb::Statement&>()))> rows;
            fb::Statement st(tr, sql);
            st.open();
            while (st.fetch())
                rows.push_back(makeRow(st));
            st.close();
            return rows;
        };
        auto named = [](const fb::Statement& st) { return Named{st.asInt64(0), st.asString(1).trimmed()}; };
        const auto groups = read(QStringLiteral("SELECT UID, Nimi, RDB$RECORD_VERSION FROM TAB_AnalGrupp"), named);
        const auto items = read(QStringLiteral("SELECT UID, Grupp, Kood, RDB$RECORD_VERSION FROM TAB_AnalGrItem"),
                                [](const fb::Statement& st) { return std::pair{st.asInt64(1), st.asInt64(2)}; });
        const auto codes = read(QStringLiteral("SELECT UID, Nimi, ExtID, RDB$RECORD_VERSION FROM TAB_Analkood"), named);
        tr.commit();
        QHash<qint64, QString> groupNames, codeNames;
        for (const Named& g : groups)
            groupNames.insert(g.id, g.name);
        for (const Named& c : codes)
            codeNames.insert(c.id, c.name);
        qint64 sum = 0;
        for (const auto& [group, code] : items)
            sum += rowSum(group, groupNames.value(group)) + rowSum(code, codeNames.value(code));
        return sum;
    };
    return measure(QStringLiteral("%1 analytics groups x %2 codes through their child lists vs three plain reads")
                          .arg(Groups).arg(CodesPerGroup),
                   3.0, rounds, layer, raw, [&s] {
                       s.dropCachedObjects({IBOAnalGrupp::iid(), IBOAnalGruppListItm::iid(), IBOAnalyytikakood::iid()});
                   });
}

// --- 6. lazy loads of single objects against a per-ID SELECT prepared once

Line lazyLoads(int rounds)
{
    Session s;
    s.seedJobTitles(TableRows);
    // Different objects spread over the table, each read once a round.
    auto idOf = [](int i) { return 1 + i * (TableRows / LazyLoads); };
    // The loads as one turn of the event loop, as a grid paints its rows; the turn ends (its reads' transaction
    // with it) before the loop quits.
    const Side layer = [&](int) {
        qint64 sum = 0;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            for (int i = 0; i < LazyLoads; ++i) {
                const Ref<IBOAmet> amet = OPFService->Get<IBOAmet>(idOf(i));
                sum += rowSum(amet->GetID(), amet->GetName());
            }
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        return sum;
    };
    // The SELECT prepared once and run for each ID in one read-only read-committed transaction.
    const Side raw = [&](int) {
        fb::Transaction tr(s.db(), fb::Transaction::Kind::Read);
        fb::Statement st(tr, QStringLiteral("SELECT Nimi, ExtID FROM TAB_Amet WHERE UID = :UID"));
        qint64 sum = 0;
        for (int i = 0; i < LazyLoads; ++i) {
            st.setInt(QStringLiteral("UID"), idOf(i));
            st.execute();
            if (!st.hasRow())
                throw std::runtime_error("a seeded job title is missing");
            sum += rowSum(idOf(i), st.asString(0).trimmed());
            st.close();
        }
        tr.commit();
        return sum;
    };
    Line line = measure(QStringLiteral("a lazy load of one object in a turn of the event loop vs a per-ID SELECT prepared once"), 2.5, rounds,
                        layer, raw, [&s] { s.dropCachedObjects({IBOAmet::iid()}); });
    line.note = QStringLiteral("times are for %1 loads of different objects").arg(LazyLoads);
    return line;
}

// The run's settings and working-time calendar for a line, in memory, cleared again at its end.
struct ScheduleGlobals {
    ScheduleGlobals()
    {
        SysOptions = newBO<TBOSysOptions>().get();
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
    }
    ~ScheduleGlobals()
    {
        WorkTimeCalendar.reset();
        SysOptions.reset();
    }
    ScheduleGlobals(const ScheduleGlobals&) = delete;
    ScheduleGlobals& operator=(const ScheduleGlobals&) = delete;
};

// --- 7. and 8. a unit's month, and the month sums and period balances of its contracts, on three layouts

// The mapped columns of a contract and of an employee, as the layer's set loads read them.
const QString ContractColumns = QStringLiteral(
    "L.UID, L.Tooline, L.Amet, L.Allyksus, L.Osakond, L.Projekt, L.TooHLiik, L.Koormus, L.NormHLiik, L.NormPH, L.Tariif, "
    "L.OsalKoef, L.YHPeriood, L.YHPAlgKuu, L.Parool, L.Alates, L.Kuni, L.ExtID, L.PrevTLep, L.RDB$RECORD_VERSION");
const QString PersonColumns = QStringLiteral("P.UID, P.Eesnimi, P.Perenimi, P.Isikukood, P.ExtID, P.RDB$RECORD_VERSION");
// An item with its activities and their analytics codes, one row per code (or activity, or item), and the
// version of its hour summary's row, which the layer reads with it for a reload's check.
const QString ItemColumns = QStringLiteral(
    "G.UID, G.Kuupaev, G.Vahetus, G.Tooleping, G.RDB$RECORD_VERSION, A.UID, A.AlgMin, A.Kestus, A.Tegevus, A.Allyksus, "
    "A.Osakond, A.Projekt, A.Tasuliik, N.UID, N.AnalKood, G.Mustand, K.RDB$RECORD_VERSION");
const QString ItemJoins = QStringLiteral(
    " LEFT JOIN TAB_GrItmKokku K ON K.Graafik = G.UID LEFT JOIN TAB_GrPaevaTood A ON A.Graafik = G.UID "
    "LEFT JOIN TAB_GrAnalyytika N ON N.Tegevus = A.UID");

// Where the rows of a line come from.
// - Bench: the units' contracts one after another, each with a day shift on every day of January 2011 and two
//   activities, an item's ID its contract's times 100 plus the day (the layout the set loads were first
//   measured on; every ID list collapses into a few ranges).
// - Scattered: the measured unit's contracts interleaved with half as many of three other units and a tenth
//   as many of a small unit; a day shift on five days of every week from late December 2010 to early
//   February 2012 with no, one or two activities, every fiftieth activity with an analytics code, an extra
//   pay a month; the item IDs drawn day by day over every contract of every unit in a shuffled order, as
//   planners compose, so that no unit's items or activities form runs of IDs.
// - Demo: the demo organisation (units, versions, absences, night and 24-hour shifts; last, this and next
//   month composed from regimes), its first unit.
enum class Layout { Bench, Scattered, Demo };

QString layoutName(Layout layout)
{
    switch (layout) {
    case Layout::Bench: return QStringLiteral("bench layout");
    case Layout::Scattered: return QStringLiteral("interleaved, scattered");
    case Layout::Demo: return QStringLiteral("demo organisation");
    }
    return {};
}

// A database of a layout and what the lines read from it.
struct Organisation {
    Layout layout = Layout::Bench;
    int size = 0;              // contracts of the measured unit; employees of the demo
    TBOID unit = 0;            // the measured unit
    TBOID smallUnit = 0;       // a unit of fewer contracts in the same database, for the statement count
    int smallSize = 0;
    quint16 aasta = 0, kuu = 0;  // line 7's month; line 8 asks for the same month
    // The months both sides check on line 8 (year * 12 + month - 1): every contract's period where the
    // layout gives every contract the same one, else the month asked.
    int checkFrom = 0, checkTo = 0;
    // The window of dates whose items line 8's raw side reads: the period months and the days around them.
    TDateTime periodFrom = 0, periodTo = 0;
    bool minutes = false;      // day shifts inside their day: the hour sums follow from the rows
};

// A unit of the contracts, each with one item a day of January 2011 (08:00-16:00) and two activities an
// item, one of them a reducing hour.
void seedBenchUnit(Session& s, TBOID unit, int contracts, TBOID shift)
{
    s.exec(QStringLiteral("INSERT INTO TAB_Allyksus (UID, Nimi) VALUES (%1, 'Allüksus %1')").arg(unit));
    fb::Transaction tr(s.db());
    fb::Statement person(tr, QStringLiteral("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (:UID, 'Eha', 'Tamm')"));
    fb::Statement contract(tr, QStringLiteral("INSERT INTO TAB_Tooleping (UID, Tooline, Allyksus, TooHLiik, Koormus, NormPH, Alates) "
                                              "VALUES (:UID, :UID, %1, 1, 1, 480, '2010-01-01')").arg(unit));
    fb::Statement item(tr, QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (:UID, :Kuupaev, %1, :Leping)")
                               .arg(shift));
    fb::Statement activity(tr, QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik) "
                                              "VALUES (:UID, :AlgMin, 60, :Tegevus, :Graafik)"));
    for (int k = 0; k < contracts; ++k) {
        const TBOID id = unit * 10000 + k;
        person.setInt(QStringLiteral("UID"), id);
        person.execute();
        contract.setInt(QStringLiteral("UID"), id);
        contract.execute();
        for (int day = 1; day <= 31; ++day) {
            const TBOID itemId = id * 100 + day;
            item.setInt(QStringLiteral("UID"), itemId);
            item.setDateTime(QStringLiteral("Kuupaev"), encodeDate(2011, 1, day));
            item.setInt(QStringLiteral("Leping"), id);
            item.execute();
            for (int a = 0; a < 2; ++a) {
                activity.setInt(QStringLiteral("UID"), itemId * 2 + a);
                activity.setInt(QStringLiteral("AlgMin"), 60 + a * 120);
                activity.setInt(QStringLiteral("Tegevus"), a == 0 ? 8 : 5);
                activity.setInt(QStringLiteral("Graafik"), itemId);
                activity.execute();
            }
        }
    }
    tr.commit();
    dropSeedNotes(s.db());
}

// Index statistics worked out anew after a bulk load, as the demo does and an administrator would.
void recomputeStatistics(Session& s)
{
    s.dataManager().ExecuteScript(QStringLiteral(
        "SET TERM ^ ;\n"
        "EXECUTE BLOCK AS\n"
        "DECLARE VARIABLE Indeks VARCHAR(63);\n"
        "BEGIN\n"
        "  FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :Indeks DO\n"
        "    EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || Indeks || '\"';\n"
        "END^\n"
        "SET TERM ; ^\n"
        "COMMIT WORK;\n"));
}

// Units 1 (1,000 contracts), 2 and 3 (100 each): periods of a year from January for 1 and 2, of one month for 3,
// norms by the schedule's working days.
Organisation seedBench(Session& s)
{
    const TBOID shift = saveDayShift();
    seedBenchUnit(s, 1, 1000, shift);
    seedBenchUnit(s, 2, 100, shift);
    seedBenchUnit(s, 3, 100, shift);
    s.exec(QStringLiteral("UPDATE TAB_Tooleping SET YHPeriood = 12, YHPAlgKuu = 1, NormHLiik = 0 WHERE Allyksus IN (1, 2)"));
    s.exec(QStringLiteral("UPDATE TAB_Tooleping SET YHPeriood = 1, YHPAlgKuu = 1, NormHLiik = 0 WHERE Allyksus = 3"));
    recomputeStatistics(s);
    Organisation o;
    o.layout = Layout::Bench;
    o.size = 1000;
    o.unit = 1;
    o.smallUnit = 2;
    o.smallSize = 100;
    o.aasta = 2011;
    o.kuu = 1;
    o.checkFrom = 2011 * 12;
    o.checkTo = 2011 * 12 + 11;
    o.periodFrom = encodeDate(2010, 12, 25);
    o.periodTo = encodeDate(2012, 2, 2);
    o.minutes = true;
    return o;
}

// A fixed sequence of pseudo-random numbers (the same on every library: the engine is specified).
class Shuffler {
public:
    template <class T>
    void shuffle(std::vector<T>& v)
    {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[m_engine() % i]);
    }

private:
    std::mt19937 m_engine{20110101u};
};

// The scattered layout of n contracts in unit 1 (see Layout).
Organisation seedScattered(Session& s, int n)
{
    const TBOID shift = saveDayShift();
    const int others = n / 6, small = n / 10;
    for (TBOID unit = 1; unit <= 5; ++unit)
        s.exec(QStringLiteral("INSERT INTO TAB_Allyksus (UID, Nimi) VALUES (%1, 'Allüksus %1')").arg(unit));
    s.exec(QStringLiteral("INSERT INTO TAB_Lisatasu (UID, Nimi) VALUES (1, 'Lisatasu')"));
    for (int code = 1; code <= 3; ++code)
        s.exec(QStringLiteral("INSERT INTO TAB_Analkood (UID, Nimi) VALUES (%1, 'Kood %1')").arg(code));
    // The units of the contracts in the order of their IDs: interleaved.
    std::vector<TBOID> unitOf(size_t(n), 1);
    for (TBOID unit = 2; unit <= 4; ++unit)
        unitOf.insert(unitOf.end(), size_t(others), unit);
    unitOf.insert(unitOf.end(), size_t(small), 5);
    Shuffler shuffler;
    shuffler.shuffle(unitOf);
    const int contracts = int(unitOf.size());

    fb::Transaction tr(s.db());
    fb::Statement person(tr, QStringLiteral("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi) VALUES (:UID, 'Eha', :Perenimi)"));
    fb::Statement contract(tr, QStringLiteral(
        "INSERT INTO TAB_Tooleping (UID, Tooline, Allyksus, TooHLiik, Koormus, NormPH, NormHLiik, YHPeriood, YHPAlgKuu, Alates) "
        "VALUES (:UID, :UID, :Yksus, :Meetod, 1, 480, 0, 12, 1, '2010-01-01')"));
    for (int k = 0; k < contracts; ++k) {
        person.setInt(QStringLiteral("UID"), k + 1);
        person.setString(QStringLiteral("Perenimi"), QStringLiteral("Tamm %1").arg(k + 1));
        person.execute();
        contract.setInt(QStringLiteral("UID"), k + 1);
        contract.setInt(QStringLiteral("Yksus"), unitOf[size_t(k)]);
        contract.setInt(QStringLiteral("Meetod"), k % 5 + 1);
        contract.execute();
    }
    fb::Statement item(tr, QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (:UID, :Kuupaev, %1, :Leping)")
                               .arg(shift));
    fb::Statement activity(tr, QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik) "
                                              "VALUES (:UID, :AlgMin, 60, :Tegevus, :Graafik)"));
    fb::Statement code(tr, QStringLiteral("INSERT INTO TAB_GrAnalyytika (UID, Tegevus, AnalKood) VALUES (:UID, :Tegevus, :Kood)"));
    fb::Statement pay(tr, QStringLiteral("INSERT INTO TAB_GrLisatasu (UID, Tooleping, Lisatasu, Kuupaev, Summa) "
                                         "VALUES (:UID, :Leping, 1, :Kuupaev, 10)"));
    std::vector<int> order(static_cast<size_t>(contracts));
    for (int k = 0; k < contracts; ++k)
        order[size_t(k)] = k;
    TBOID itemId = 0, activityId = 0, codeId = 0, payId = 0;
    const TDateTime first = encodeDate(2010, 12, 24), last = encodeDate(2012, 2, 2);
    for (TDateTime day = first; day <= last; day += 1) {
        shuffler.shuffle(order);
        const int dayNumber = int(day - first);
        int y = 0, m = 0, d = 0;
        decodeDate(day, y, m, d);
        for (const int k : order) {
            if (d == 10) {
                pay.setInt(QStringLiteral("UID"), ++payId);
                pay.setInt(QStringLiteral("Leping"), k + 1);
                pay.setDateTime(QStringLiteral("Kuupaev"), day);
                pay.execute();
            }
            // Five days on, two off, each contract from its own day of the week.
            if ((dayNumber + k) % 7 >= 5)
                continue;
            item.setInt(QStringLiteral("UID"), ++itemId);
            item.setDateTime(QStringLiteral("Kuupaev"), day);
            item.setInt(QStringLiteral("Leping"), k + 1);
            item.execute();
            for (int a = 0; a < int(itemId % 3); ++a) {
                activity.setInt(QStringLiteral("UID"), ++activityId);
                activity.setInt(QStringLiteral("AlgMin"), 60 + a * 120);
                activity.setInt(QStringLiteral("Tegevus"), a == 0 ? 8 : 5);
                activity.setInt(QStringLiteral("Graafik"), itemId);
                activity.execute();
                if (activityId % 50 == 0) {
                    code.setInt(QStringLiteral("UID"), ++codeId);
                    code.setInt(QStringLiteral("Tegevus"), activityId);
                    code.setInt(QStringLiteral("Kood"), 1 + codeId % 3);
                    code.execute();
                }
            }
        }
    }
    tr.commit();
    dropSeedNotes(s.db());
    recomputeStatistics(s);
    Organisation o;
    o.layout = Layout::Scattered;
    o.size = n;
    o.unit = 1;
    o.smallUnit = 5;
    o.smallSize = small;
    o.aasta = 2011;
    o.kuu = 6;
    o.checkFrom = 2011 * 12;
    o.checkTo = 2011 * 12 + 11;
    o.periodFrom = encodeDate(2010, 12, 25);
    o.periodTo = encodeDate(2012, 2, 2);
    o.minutes = true;
    return o;
}

// The demo organisation of n employees, its first unit's "this month".
Organisation seedDemo(Session& s, int n)
{
    demo::TDemoValikud valikud;
    valikud.suurus = n;
    demo::LooDemo(s.dataManager(), valikud);
    const demo::TDemoKuud kuud = demo::DemoKuud(valikud);
    Organisation o;
    o.layout = Layout::Demo;
    o.size = n;
    fb::Transaction tr(s.db());
    fb::Statement st(tr, QStringLiteral("SELECT MIN(UID) FROM TAB_Allyksus"));
    st.execute();
    o.unit = st.asInt(0);
    tr.commit();
    o.aasta = quint16(kuud.aasta);
    o.kuu = quint16(kuud.kuu);
    o.checkFrom = o.checkTo = kuud.aasta * 12 + kuud.kuu - 1;
    // Every composed day: last month's first to next month's last.
    o.periodFrom = encodeDate(kuud.eelmineAasta, kuud.eelmineKuu, 1) - 7;
    o.periodTo = encodeDate(kuud.jargmineAasta, kuud.jargmineKuu, 1) + daysInMonth(kuud.jargmineAasta, kuud.jargmineKuu) + 1;
    o.minutes = false;
    return o;
}

// The contracts of the measured unit valid in the line's month: what a demo row measures (its size names the
// employees of the whole organisation).
int unitContracts(Session& s, const Organisation& o)
{
    fb::Transaction tr(s.db());
    fb::Statement st(tr, QStringLiteral("SELECT COUNT(*) FROM TAB_Tooleping WHERE Allyksus = :U AND (Alates IS NULL OR Alates <= :Kuni) "
                                        "AND (Kuni IS NULL OR Kuni >= :Alates)"));
    st.setInt(QStringLiteral("U"), o.unit);
    st.setDateTime(QStringLiteral("Alates"), encodeDate(o.aasta, o.kuu, 1));
    st.setDateTime(QStringLiteral("Kuni"), encodeDate(o.aasta, o.kuu, daysInMonth(o.aasta, o.kuu)));
    st.execute();
    const int n = st.asInt(0);
    tr.commit();
    return n;
}

// What a row measures: the unit's contracts, and for the demo the organisation they are part of.
QString rowSubject(Session& s, const Organisation& o, Layout layout)
{
    if (layout != Layout::Demo)
        return QStringLiteral("%1 contracts, %2").arg(o.size).arg(layoutName(layout));
    return QStringLiteral("the %1 contracts of the first unit of the %2-employee %3")
        .arg(unitContracts(s, o)).arg(o.size).arg(layoutName(layout));
}

// The organisation's description as a line of text, kept beside its database in the cache.
QString describe(const Organisation& o)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12")
        .arg(int(o.layout)).arg(o.size).arg(o.unit).arg(o.smallUnit).arg(o.smallSize).arg(o.aasta).arg(o.kuu)
        .arg(o.checkFrom).arg(o.checkTo).arg(o.periodFrom).arg(o.periodTo).arg(o.minutes ? 1 : 0);
}

Organisation described(const QString& text)
{
    const QStringList f = text.split(u' ');
    if (f.size() != 12)
        throw std::runtime_error("a cached organisation's description is damaged");
    Organisation o;
    o.layout = Layout(f[0].toInt());
    o.size = f[1].toInt();
    o.unit = f[2].toInt();
    o.smallUnit = f[3].toInt();
    o.smallSize = f[4].toInt();
    o.aasta = quint16(f[5].toInt());
    o.kuu = quint16(f[6].toInt());
    o.checkFrom = f[7].toInt();
    o.checkTo = f[8].toInt();
    o.periodFrom = f[9].toDouble();
    o.periodTo = f[10].toDouble();
    o.minutes = f[11].toInt() != 0;
    return o;
}

// A session on a database of the layout and size. With WEX_BENCH_CACHE=<folder> the databases are built once
// and kept there (the demo's under its month: it follows today's date); each session works on a copy.
std::unique_ptr<Session> openOrganisation(Layout layout, int size, Organisation& o)
{
    auto build = [&](Session& s) {
        // The shift's save reads the run's settings; the demo sets its own.
        std::optional<ScheduleGlobals> globals;
        if (layout != Layout::Demo)
            globals.emplace();
        switch (layout) {
        case Layout::Bench: return seedBench(s);
        case Layout::Scattered: return seedScattered(s, size);
        case Layout::Demo: return seedDemo(s, size);
        }
        throw std::logic_error("layout");
    };
    const QString cache = qEnvironmentVariable("WEX_BENCH_CACHE");
    if (cache.isEmpty()) {
        auto s = std::make_unique<Session>();
        o = build(*s);
        return s;
    }
    // The seeds' own version beside the structure's: a database kept from a seed that wrote otherwise (that
    // kept its notes of writes) is built anew.
    constexpr int SeedVersion = 2;
    QString name = QStringLiteral("%1-%2-%3-s%4").arg(int(layout)).arg(size).arg(wexbench::structureTag()).arg(SeedVersion);
    if (layout == Layout::Demo) {
        const demo::TDemoKuud kuud = demo::DemoKuud(demo::TDemoValikud{});
        name += QStringLiteral("-%1-%2").arg(kuud.aasta).arg(kuud.kuu);
    }
    const QString file = QDir(cache).filePath(name + QStringLiteral(".fdb"));
    const QString about = QDir(cache).filePath(name + QStringLiteral(".txt"));
    if (!QFile::exists(file) || !QFile::exists(about)) {
        QDir().mkpath(cache);
        Organisation built;
        {
            Session s;
            built = build(s);
            s.keepAs(file);
        }
        QFile f(about);
        if (!f.open(QIODevice::WriteOnly) || f.write(describe(built).toUtf8()) < 0)
            throw std::runtime_error("cannot write into the benchmark cache");
    }
    QFile f(about);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the benchmark cache");
    o = described(QString::fromUtf8(f.readAll()));
    return std::make_unique<Session>(file);
}

// New identity caches for what a month schedule reads: the next round builds its objects again.
void dropScheduleObjects(Session& s)
{
    wexbench::dropScheduleObjects(s.dataManager());
}

// What both sides add up of an item dated in a checked month: the item, its activities and their minutes,
// and (where the rows give them) its work minutes: the shift's 480 less its reducing activities.
struct Figures {
    qint64 items = 0, activities = 0, activityMinutes = 0, workMinutes = 0;
    qint64 sum(bool minutes) const { return items * 1000003 + activities * 1009 + activityMinutes + (minutes ? workMinutes * 7 : 0); }
};

// The layer's figures of a month's item.
void addItem(Figures& f, IBOGraafikuItm* item)
{
    ++f.items;
    // Read as the grid reads them: an item read without activities makes no list.
    const Ref<ITegevusteList> tood = LoetavadTegevused(item);
    for (int t = 0; tood && t < tood->GetCount(); ++t) {
        const Ref<IBOTegevus> too = supports<IBOTegevus>(tood->GetItem(t));
        ++f.activities;
        f.activityMinutes += too->GetKestus();
    }
}

// The raw side's rows of items with their activities and codes (ItemColumns, 0 for NULL).
struct ItemRow {
    qint64 item;
    TDateTime kuupaev;
    qint64 vahetus, leping, versioon;
    qint64 activity, algMin, minutes, kind, yksus, osakond, projekt, tasuliik;
    qint64 code, kood, mustand, kokkuVersioon;
};

std::vector<ItemRow> fetchItems(fb::Transaction& tr, const QString& sql)
{
    std::vector<ItemRow> rows;
    fb::Statement st(tr, sql);
    st.open();
    auto n = [&st](int c) { return st.isNull(c) ? 0 : st.asInt64(c); };
    while (st.fetch())
        rows.push_back({n(0), st.asDateTime(1), n(2), n(3), n(4), n(5), n(6), n(7), n(8), n(9), n(10), n(11), n(12), n(13), n(14),
                        n(15), n(16)});
    st.close();
    return rows;
}

// Every column of every row as a value of its own type, as the layer's set loads take them.
std::vector<std::vector<QVariant>> fetchAll(fb::Transaction& tr, const QString& sql)
{
    std::vector<std::vector<QVariant>> rows;
    fb::Statement st(tr, sql);
    st.open();
    while (st.fetch()) {
        std::vector<QVariant> row;
        row.reserve(size_t(st.columnCount()));
        for (int c = 0; c < st.columnCount(); ++c)
            row.push_back(st.value(c));
        rows.push_back(std::move(row));
    }
    st.close();
    return rows;
}

// The raw side's figures of the rows whose items are dated in the month m (year * 12 + month - 1), by key.
// Rows of one item (and of one activity) come one after another: the joins read them from their item.
template <class Key>
void addRows(QHash<Key, Figures>& figures, const std::vector<ItemRow>& rows, int from, int to,
             const std::function<Key(const ItemRow&, int month)>& key)
{
    qint64 lastItem = 0, lastActivity = 0;
    Figures* f = nullptr;
    for (const ItemRow& r : rows) {
        int y = 0, m = 0, d = 0;
        decodeDate(r.kuupaev, y, m, d);
        const int month = y * 12 + m - 1;
        if (month < from || month > to)
            continue;
        if (r.item != lastItem) {
            lastItem = r.item;
            lastActivity = 0;
            f = &figures[key(r, month)];
            ++f->items;
            f->workMinutes += 480;
        }
        if (r.activity != 0 && r.activity != lastActivity) {
            lastActivity = r.activity;
            ++f->activities;
            f->activityMinutes += r.minutes;
            if (r.kind == 5)
                f->workMinutes -= r.minutes;
        }
    }
}

QString dateLiteral(TDateTime d)
{
    return u'\'' + toQDate(d).toString(Qt::ISODate) + u'\'';
}

// The layer's work as a grid and its footer do it: every item with its contract and activities, the month's
// hour sums and the unit's minutes. The checksum: the figures of the items dated in the month, with the hour
// sum where the layout gives it.
qint64 monthOfUnit(const Organisation& o, TBOID unit)
{
    const Ref<IBOAllyksus> yksus = OPFService->Get<IBOAllyksus>(unit);
    const Ref<IObjektiKuuSummad> kg = supports<IObjektiKuuSummad>(yksus->GetKuuGraafik(o.aasta, o.kuu));
    const Ref<IBOList> items = kg->GetGraafik();
    const TDateTime first = encodeDate(o.aasta, o.kuu, 1), last = first + daysInMonth(o.aasta, o.kuu) - 1;
    Figures f;
    for (int i = 0; i < items->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i);
        const Ref<IBOTooline> tooline = item->GetTooleping()->GetTooline();
        if (item->GetKuupaev() >= first && item->GetKuupaev() <= last && tooline)
            addItem(f, item.get());
    }
    f.workMinutes = kg->GetTootunnid()->GetKokku();
    kg->GetTootunnid(std::vector<Ref<IBOBase>>{Ref<IBOBase>(yksus)});
    return f.sum(o.minutes);
}

// The raw side of a unit's month: the rows the layer reads, each in one plain read in a read-only
// transaction: the items of the unit's contracts in the month and the week before it, with their activities
// and codes; the items of others with an activity in the unit; the unit's contracts with their employees;
// the shifts.
qint64 rawMonthOfUnit(Session& s, const Organisation& o)
{
    const TDateTime first = encodeDate(o.aasta, o.kuu, 1), next = first + daysInMonth(o.aasta, o.kuu);
    const QString window = QStringLiteral(" G.Kuupaev BETWEEN %1 AND %2").arg(dateLiteral(first - 7), dateLiteral(next + 1));
    fb::Transaction tr(s.db(), fb::Transaction::Kind::Read);
    std::vector<ItemRow> rows = fetchItems(
        tr, QStringLiteral("SELECT ") + ItemColumns + QStringLiteral(" FROM TAB_Tooleping L JOIN TAB_Graafik G ON G.Tooleping = L.UID")
                + ItemJoins + QStringLiteral(" WHERE L.Allyksus = %1 AND").arg(o.unit) + window);
    const std::vector<ItemRow> others = fetchItems(
        tr, QStringLiteral("SELECT ") + ItemColumns
                + QStringLiteral(" FROM (SELECT DISTINCT Graafik FROM TAB_GrPaevaTood WHERE Allyksus = %1) X "
                                 "JOIN TAB_Graafik G ON G.UID = X.Graafik JOIN TAB_Tooleping L ON L.UID = G.Tooleping")
                      .arg(o.unit)
                + ItemJoins + QStringLiteral(" WHERE L.Allyksus IS DISTINCT FROM %1 AND").arg(o.unit) + window);
    fetchAll(tr, QStringLiteral("SELECT ") + ContractColumns + u',' + PersonColumns
                     + QStringLiteral(" FROM TAB_Tooleping L JOIN TAB_Tootaja P ON P.UID = L.Tooline WHERE L.Allyksus = %1").arg(o.unit));
    fetchAll(tr, QStringLiteral("SELECT UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik, RDB$RECORD_VERSION FROM TAB_Vahetus"));
    tr.commit();
    rows.insert(rows.end(), others.begin(), others.end());
    QHash<int, Figures> figures;
    const int month = o.aasta * 12 + o.kuu - 1;
    addRows<int>(figures, rows, month, month, [](const ItemRow&, int) { return 0; });
    return figures.value(0).sum(o.minutes);
}

// Rows whose sides take a second or two a round swing by more than their margin to the goal when one round of
// five is disturbed: they take at least this many rounds, on both sides alike.
constexpr int SteadyRounds = 9;

Line monthOfUnitLine(Layout layout, int size, int rounds)
{
    if (layout == Layout::Bench || (layout == Layout::Scattered && size <= 1000))
        rounds = std::max(rounds, SteadyRounds);
    Organisation o;
    const std::unique_ptr<Session> s = openOrganisation(layout, size, o);
    const ScheduleGlobals globals;
    auto dropAll = [&s] { dropScheduleObjects(*s); };
    Line line = measure(QStringLiteral("a unit's month, %1 (items, activities, hour sums)").arg(rowSubject(*s, o, layout)),
                        2.0, rounds, [&o](int) { return monthOfUnit(o, o.unit); }, [&](int) { return rawMonthOfUnit(*s, o); },
                        dropAll, WarmUp::No, dropAll);
    line.size = layout == Layout::Demo ? unitContracts(*s, o) : o.size;
    if (o.smallUnit)
        measureSmall(line, rounds, o.smallSize, dropAll, [&o] { monthOfUnit(o, o.smallUnit); });
    return line;
}

// --- 8. every month sum of each contract of a unit and its period balance

// The sum columns and the period balance of every contract of the unit, as a grid with all sum columns and
// the overtime panel ask for them, after reading the contracts' months of the period as a set. The checksum:
// the figures of each contract's checked months.
qint64 contractSumsOfUnit(const Organisation& o, TBOID unit)
{
    const Ref<IBOAllyksus> yksus = OPFService->Get<IBOAllyksus>(unit);
    const Ref<IBOList> lepingud = yksus->GetToolepingud(o.aasta, o.kuu, nullptr);
    LaeLepinguteKuuGraafikud(lepingud, o.aasta, o.kuu);
    qint64 sum = 0;
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        const Ref<IBOTooleping> leping = lepingud->itemAs<IBOTooleping>(i);
        const Ref<IKuuGraafikTooleping> kuu = leping->GetGraafik(o.aasta, o.kuu);
        for (int item = 0; item < LepinguSummaCount; ++item)
            GetLepinguKuuSumma(kuu, static_cast<TLepinguSummaItem>(item));
        const Ref<IYHPSummad> periood = leping->GetYHPSummad(encodeDate(o.aasta, o.kuu, 1));
        periood->GetPerioodiYletunnid();
        for (int m = o.checkFrom; m <= o.checkTo; ++m) {
            const quint16 aasta = quint16(m / 12), kuuNr = quint16(m % 12 + 1);
            const Ref<IKuuGraafikTooleping> kg = leping->GetGraafik(aasta, kuuNr);
            const Ref<IBOList> items = kg->GetGraafik();
            const TDateTime first = encodeDate(aasta, kuuNr, 1), last = first + daysInMonth(aasta, kuuNr) - 1;
            Figures f;
            for (int k = 0; k < items->GetCount(); ++k) {
                const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(k);
                if (item->GetKuupaev() >= first && item->GetKuupaev() <= last && idOf(item->GetTooleping()) == leping->GetID())
                    addItem(f, item.get());
            }
            if (o.minutes)
                f.workMinutes = kg->GetTootunnid()->GetKokku();
            sum += (leping->GetID() % 1000 + 1) * f.sum(o.minutes);
        }
    }
    return sum;
}

// The raw side: the rows the layer reads of the unit's contracts, in plain reads in a read-only transaction:
// the contract list as the unit gives it, the contracts with their employees, their items in the period and
// the days around it with activities, codes and hour summaries, their extra pays of the month, their approved
// plans and stored month norms.
qint64 rawContractSums(Session& s, const Organisation& o)
{
    const TDateTime first = encodeDate(o.aasta, o.kuu, 1), last = first + daysInMonth(o.aasta, o.kuu) - 1;
    const QString list = QStringLiteral("(SELECT DISTINCT Tooleping FROM VIEW_Yksuse_Lepingud WHERE Allyksus = %1 AND Alates <= %2 "
                                        "AND (Kuni IS NULL OR Kuni >= %3)) C")
                             .arg(o.unit).arg(dateLiteral(last), dateLiteral(first));
    fb::Transaction tr(s.db(), fb::Transaction::Kind::Read);
    fetchAll(tr, QStringLiteral("SELECT Tooleping FROM VIEW_Yksuse_Lepingud WHERE Allyksus = %1 AND Alates <= %2 AND (Kuni IS NULL OR "
                                "Kuni >= %3) ORDER BY Perenimi, Eesnimi, LepinguNr, Alates")
                     .arg(o.unit).arg(dateLiteral(last), dateLiteral(first)));
    fetchAll(tr, QStringLiteral("SELECT ") + ContractColumns + u',' + PersonColumns + QStringLiteral(" FROM ") + list
                     + QStringLiteral(" JOIN TAB_Tooleping L ON L.UID = C.Tooleping JOIN TAB_Tootaja P ON P.UID = L.Tooline"));
    const std::vector<ItemRow> rows = fetchItems(
        tr, QStringLiteral("SELECT ") + ItemColumns + QStringLiteral(" FROM ") + list + QStringLiteral(" JOIN TAB_Graafik G ON G.Tooleping = C.Tooleping")
                + ItemJoins + QStringLiteral(" WHERE G.Kuupaev BETWEEN %1 AND %2").arg(dateLiteral(o.periodFrom), dateLiteral(o.periodTo)));
    fetchAll(tr, QStringLiteral("SELECT X.UID, X.Tooleping, X.Allyksus, X.Projekt, X.Lisatasu, X.Kuupaev, X.Summa, X.TooAeg, "
                                "X.RDB$RECORD_VERSION FROM ") + list
                     + QStringLiteral(" JOIN TAB_GrLisatasu X ON X.Tooleping = C.Tooleping WHERE X.Kuupaev BETWEEN %1 AND %2")
                           .arg(dateLiteral(first), dateLiteral(last)));
    fetchAll(tr, QStringLiteral("SELECT K.Tooleping, K.Aasta, K.Kuu FROM ") + list
                     + QStringLiteral(" JOIN TAB_TLKuuPlaneering K ON K.Tooleping = C.Tooleping WHERE K.PlaanKinnitatud = 'T'"));
    fetchAll(tr, QStringLiteral("SELECT K.UID, K.Tooleping, K.Aasta, K.Kuu, K.NormH, K.RDB$RECORD_VERSION FROM ") + list
                     + QStringLiteral(" JOIN TAB_TLKuuNormH K ON K.Tooleping = C.Tooleping"));
    tr.commit();
    QHash<qint64, Figures> figures;
    addRows<qint64>(figures, rows, o.checkFrom, o.checkTo, [](const ItemRow& r, int month) { return r.leping * 1000 + month % 1000; });
    qint64 sum = 0;
    for (auto it = figures.cbegin(); it != figures.cend(); ++it)
        sum += (it.key() / 1000 % 1000 + 1) * it.value().sum(o.minutes);
    return sum;
}

Line contractSumsLine(Layout layout, int size, int rounds)
{
    if (layout == Layout::Bench)
        rounds = std::max(rounds, SteadyRounds);
    Organisation o;
    const std::unique_ptr<Session> s = openOrganisation(layout, size, o);
    const ScheduleGlobals globals;
    auto dropAll = [&s] { dropScheduleObjects(*s); };
    Line line = measure(QStringLiteral("every month sum and the period balance of each of %1").arg(rowSubject(*s, o, layout)),
                        2.0, rounds, [&o](int) { return contractSumsOfUnit(o, o.unit); },
                        [&](int) { return rawContractSums(*s, o); }, dropAll, WarmUp::No, dropAll);
    // A year of 1,000 contracts on the scattered layout has its memory goal.
    if (layout == Layout::Scattered && size == 1000)
        line.peakGoalMB = 225;
    line.size = layout == Layout::Demo ? unitContracts(*s, o) : o.size;
    if (o.smallUnit)
        measureSmall(line, rounds, o.smallSize, dropAll, [&o] { contractSumsOfUnit(o, o.smallUnit); });
    return line;
}

void print(const QString& number, const Line& line)
{
    // The goal is judged on the rounds' paired ratio: the two sides of a round run within the same second.
    const double ratio = line.layer.median / line.raw.median;
    std::printf("%s. %s\n", qPrintable(number), qPrintable(line.work));
    std::printf("   layer %9.2f ms [%.2f .. %.2f]   raw %9.2f ms [%.2f .. %.2f]   %d rounds\n", line.layer.median, line.layer.min,
                line.layer.max, line.raw.median, line.raw.min, line.raw.max, line.rounds);
    // On a busy machine the wall clock also holds the waits for a core; the CPU time holds the work alone.
    const double cpuRatio = line.layerCpu.median / line.rawCpu.median;
    std::printf("   CPU   %9.2f ms [%.2f .. %.2f]   raw %9.2f ms [%.2f .. %.2f]   CPU ratio %.2f, paired %.2f [%.2f .. %.2f] "
                "(goal <= %.1f: %s)\n",
                line.layerCpu.median, line.layerCpu.min, line.layerCpu.max, line.rawCpu.median, line.rawCpu.min,
                line.rawCpu.max, cpuRatio, line.pairedCpu.median, line.pairedCpu.min, line.pairedCpu.max, line.goal,
                line.pairedCpu.median <= line.goal ? "met" : "NOT met");
    std::printf("   ratio %6.2f, paired %.2f [%.2f .. %.2f]   goal <= %.1f: %s   statements %d", ratio, line.paired.median,
                line.paired.min, line.paired.max, line.goal, line.paired.median <= line.goal ? "met" : "NOT met", line.statements);
    if (line.smallSize > 0)
        std::printf(" (%d for %d: %s)", line.smallStatements, line.smallSize,
                    line.smallStatements == line.statements ? "the same" : "NOT the same");
    std::printf("   peak memory %.0f MB (layer rounds %.0f MB, raw rounds %.0f MB)", double(line.peakKb) / 1024,
                double(line.layerPeakKb) / 1024, double(line.rawPeakKb) / 1024);
    if (line.peakGoalMB > 0)
        std::printf(" (goal <= %.0f MB: %s)", line.peakGoalMB, double(line.peakKb) / 1024 <= line.peakGoalMB ? "met" : "NOT met");
    std::printf("\n");
    if (!line.note.isEmpty())
        std::printf("   %s\n", qPrintable(line.note));
    std::fflush(stdout);
}

void print(int number, const Line& line)
{
    print(QString::number(number), line);
}

using wexbench::runRow;

// The rows of a set line over the layouts: today's bench layout, then the scattered layout and the demo at each
// size, each in a process of its own. Each row also gives its time per contract against that of the smaller set
// timed beside it in the same process (the scattered layout's unit of 100 contracts, the 200-employee demo's unit).
void printSetLines(int number, const std::function<Line(Layout, int)>& line, const std::vector<int>& sizes, int rounds)
{
    char row = 'a';
    const QString benchId = QStringLiteral("%1%2").arg(number).arg(row++);
    runRow(benchId, [&] { print(benchId, line(Layout::Bench, 1000)); });
    for (Layout layout : {Layout::Scattered, Layout::Demo}) {
        for (int size : sizes) {
            const QString id = QStringLiteral("%1%2").arg(number).arg(row++);
            runRow(id, [&] {
                Line l = line(layout, size);
                if (layout == Layout::Demo) {
                    // The smaller organisation's unit, on a database of its own, timed and counted as the rounds
                    // are: each round after the schedule objects are dropped, the counted one after a round that
                    // read what a session reads once (the calendar's holidays, the registers the contracts and
                    // activities refer to, which the identity caches then keep). Without the drop the first round
                    // would run on the generator's own contracts and items, which never asked for those registers,
                    // and the counted round would read them.
                    Organisation o;
                    const std::unique_ptr<Session> small = openOrganisation(Layout::Demo, 200, o);
                    const ScheduleGlobals globals;
                    measureSmall(l, rounds, unitContracts(*small, o), [&] { dropScheduleObjects(*small); },
                                 [&] { number == 7 ? monthOfUnit(o, o.unit) : contractSumsOfUnit(o, o.unit); });
                }
                const double perContract = l.layer.median / l.size * 1000;
                l.note = QStringLiteral("time per contract %1 us").arg(perContract, 0, 'f', 1);
                if (l.smallSize > 0 && l.smallMedian > 0) {
                    const double smallPerContract = l.smallMedian / l.smallSize * 1000;
                    l.note += QStringLiteral(", %1 us for the %2 contracts timed beside them: %3x")
                                  .arg(smallPerContract, 0, 'f', 1)
                                  .arg(l.smallSize)
                                  .arg(perContract / smallPerContract, 0, 'f', 2);
                }
                print(id, l);
            });
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    wextest::prepareProcess();
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    if (rounds < 5) {
        std::fprintf(stderr, "usage: bench_opf [rounds [lines [sizes]]]   (rounds: at least 5, default 9; lines: e.g. 2,6; "
                             "sizes of lines 7 and 8: default 1000,5000)\n");
        return 2;
    }
    // The lines to run, for profiling one of them.
    const QStringList only = argc > 2 ? QString::fromLocal8Bit(argv[2]).split(u',') : QStringList();
    // The sizes of the scattered layout and the demo on lines 7 and 8.
    std::vector<int> sizes;
    for (const QString& size : (argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("1000,5000")).split(u','))
        if (size.toInt() > 0)
            sizes.push_back(size.toInt());
    auto wanted = [&only](int number) { return only.isEmpty() || only.contains(QString::number(number)); };
    if (!qEnvironmentVariableIsSet("WEX_BENCH_ROW"))
        std::printf("Persistence layer against the database layer alone (fb/), %d timed rounds a line, most after one\n"
                    "untimed warm-up; embedded databases in a temporary folder, forced writes on; each row in a process\n"
                    "of its own, so that its peak memory is its own.\n"
                    "Times: median [min .. max]; ratio = layer median / raw median; paired = the median [min .. max] of\n"
                    "the rounds' own ratios (each round's layer time over its raw time), on which the goal is judged;\n"
                    "statements = SQL statements the layer ran in one round.\n\n",
                    rounds);
    try {
        if (wanted(1))
            runRow(QStringLiteral("1"), [&] { print(1, listOfJobTitles(rounds)); });
        if (wanted(2))
            runRow(QStringLiteral("2"), [&] { print(2, savesOneByOne(rounds)); });
        if (wanted(3))
            runRow(QStringLiteral("3"), [&] {
            Line save = oneSave(rounds, TableRows);
            const Line small = oneSave(rounds, SmallTableRows);
            save.note = QStringLiteral("layer into a table of %1 rows: %2 ms, so %3x for %4x the rows")
                            .arg(SmallTableRows)
                            .arg(small.layer.median, 0, 'f', 2)
                            .arg(save.layer.median / small.layer.median, 0, 'f', 2)
                            .arg(TableRows / SmallTableRows);
            print(3, save);
            });
        if (wanted(4))
            runRow(QStringLiteral("4"), [&] { print(4, queryList(rounds)); });
        if (wanted(5))
            runRow(QStringLiteral("5"), [&] { print(5, analyticsGroups(rounds)); });
        if (wanted(6))
            runRow(QStringLiteral("6"), [&] { print(6, lazyLoads(rounds)); });
        if (wanted(7))
            printSetLines(7, [rounds](Layout layout, int size) { return monthOfUnitLine(layout, size, rounds); }, sizes, rounds);
        if (wanted(8))
            printSetLines(8, [rounds](Layout layout, int size) { return contractSumsLine(layout, size, rounds); }, sizes, rounds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_opf: %s\n", qPrintable(TOPFBaseBOManager::exceptionMessage(e)));
        return 1;
    }
    return 0;
}
