// The persistence layer (data manager, mappers, lists, query lists, lazy loads) against the same work done
// with the database layer alone, measured in one run on fresh embedded databases in a temporary folder.
// For each line it prints both times (median, min and max over the rounds), the ratio of the medians, the
// goal, and the number of statements the layer ran. Usage: bench_opf [rounds [lines]], rounds at least 5
// (default 9), lines a comma-separated list of line numbers to run (default all).

#include "domain/BOAnalyytika.h"
#include "domain/BORegistrid.h"
#include "opf/BOCache.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/cQFilter.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbStatementCache.h"
#include "opf/fb/FbTransaction.h"
#include "domain/BOAllyksus.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "domain/BOTooHMeetod.h"
#include "schedule/BOGrAnalyytika.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTegevus.h"
#include "schedule/CachedCalcKuuGraafik.h"
#include "schedule/LepinguKuuSumma.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "domain/BOTooleping.h"
#include "domain/cEVDateServ.h"
#include "store/FBBOManagerWEXGraafik.h"
#include "store/FBBOManagerWEXRegister.h"
#include "store/FBBOManagerWEXSysteem.h"
#include "store/WEXDataManager.h"
#include "shell/DemoBuild.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include "MonthSeed.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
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

// A fresh WEX database with the counting data manager logged in and published as the program's.
class Session {
public:
    Session()
    {
        auto* connection = new TOPFFireBirdDBConnection(m_db.path());
        m_dm = TBaseDataManager::create<TBenchDataManager>(connection);
        if (!m_dm->Login(QStringLiteral("SYSDBA"), QString(), QString()))
            throw std::runtime_error("login to the benchmark database failed");
        m_raw = &connection->GetDataBase();
        OPFService = m_dm.get();
        OPFFilterBuilder = m_dm->GetFilterBuilder();
        OPFUserRights = makeRef<TOPFUserRightsServiceNOP>().get();
        requireForcedWrites();
    }
    ~Session()
    {
        OPFService.reset();
        OPFFilterBuilder.reset();
        OPFUserRights.reset();
        m_dm->clearCaches();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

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

    wextest::TestDatabase m_db;
    Ref<TBenchDataManager> m_dm;
    fb::Database* m_raw = nullptr;
};

struct Stats {
    double median = 0, min = 0, max = 0;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

// One side of a line: does the work of round r and returns a checksum of what it read or wrote, so that a
// line whose sides did different work stops the run instead of printing a meaningless ratio.
using Side = std::function<qint64(int round)>;

struct Line {
    QString work;
    double goal;  // the layer may take at most this many times the raw time
    QString note;
    Stats layer, raw;
    int statements = 0;
};

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

enum class WarmUp { Yes, No };

// With WarmUp::Yes one untimed round 0 of each side first (lines whose rounds take seconds skip it: a first
// prepare is lost in them); then rounds 1..rounds, timed, alternating which side goes first so that neither
// always meets the warmer cache. `reset` runs untimed before every layer round.
Line measure(const QString& work, double goal, int rounds, const Side& layer, const Side& raw,
             const std::function<void()>& reset, WarmUp warmUp = WarmUp::Yes)
{
    Line line{work, goal, {}, {}, {}, 0};
    std::vector<double> layerTimes, rawTimes;
    auto runLayer = [&](int round) {
        reset();
        layerStatements = 0;
        const auto start = Clock::now();
        const qint64 sum = layer(round);
        const auto end = Clock::now();
        line.statements = layerStatements;
        if (round > 0)
            layerTimes.push_back(seconds(start, end) * 1000);
        return sum;
    };
    auto runRaw = [&](int round) {
        const auto start = Clock::now();
        const qint64 sum = raw(round);
        const auto end = Clock::now();
        if (round > 0)
            rawTimes.push_back(seconds(start, end) * 1000);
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
    return line;
}

qint64 rowSum(qint64 id, const QString& name)
{
    return id + name.size();
}

// The raw side's read: every row of a SELECT made into a value by makeRow, in a transaction of its own.
template <class MakeRow>
auto fetchRows(fb::Database& db, const QString& sql, MakeRow makeRow,
               const std::function<void(fb::Statement&)>& bind = {})
{
    std::vector<decltype(makeRow(std::declval<const fb::Statement&>()))> rows;
    fb::Transaction tr(db);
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
    const Side raw = [&s](int) {
        struct Row {
            qint64 group;
            QString groupName;
            qint64 code;
            QString codeName;
        };
        const auto rows = fetchRows(
            s.db(),
            QStringLiteral("SELECT g.UID, g.Nimi, k.UID, k.Nimi FROM TAB_AnalGrupp g "
                           "JOIN TAB_AnalGrItem i ON i.Grupp = g.UID JOIN TAB_Analkood k ON k.UID = i.Kood"),
            [](const fb::Statement& st) {
                return Row{st.asInt64(0), st.asString(1).trimmed(), st.asInt64(2), st.asString(3).trimmed()};
            });
        qint64 sum = 0;
        for (const Row& r : rows)
            sum += rowSum(r.group, r.groupName) + rowSum(r.code, r.codeName);
        return sum;
    };
    return measure(QStringLiteral("%1 analytics groups x %2 codes through their child lists vs one raw join")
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
    const Side layer = [&](int) {
        qint64 sum = 0;
        for (int i = 0; i < LazyLoads; ++i) {
            const Ref<IBOAmet> amet = OPFService->Get<IBOAmet>(idOf(i));
            sum += rowSum(amet->GetID(), amet->GetName());
        }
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
    Line line = measure(QStringLiteral("a lazy load of one object vs a per-ID SELECT prepared once"), 5.0, rounds,
                        layer, raw, [&s] { s.dropCachedObjects({IBOAmet::iid()}); });
    line.note = QStringLiteral("times are for %1 loads of different objects").arg(LazyLoads);
    return line;
}

// --- 7. a unit's month schedule and its hour sums against one raw fetch of the same rows

constexpr int MonthContracts = 1000;
constexpr int SmallMonthContracts = 100;

// New identity caches for what a month schedule reads: the next round builds its objects again.
void dropScheduleObjects(Session& s)
{
    dropScheduleObjects(s.dataManager());
}

// The layer's work as a grid and its footer do it: every item with its contract and activities, the month's
// hour sums and the unit's minutes. The checksum: items, activities and (when asked) work minutes.
qint64 monthOfUnit(TBOID unit, quint16 aasta = 2011, quint16 kuu = 1, bool minutes = true)
{
    const Ref<IBOAllyksus> yksus = OPFService->Get<IBOAllyksus>(unit);
    const Ref<IObjektiKuuSummad> kg = supports<IObjektiKuuSummad>(yksus->GetKuuGraafik(aasta, kuu));
    const Ref<IBOList> items = kg->GetGraafik();
    qint64 sum = 0;
    for (int i = 0; i < items->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i);
        sum += 1 + item->GetTegevused()->GetCount() + (item->GetTooleping()->GetTooline() ? 0 : 1);
    }
    const qint32 kokku = kg->GetTootunnid()->GetKokku();
    if (minutes)
        sum += kokku;
    kg->GetTootunnid(std::vector<Ref<IBOBase>>{Ref<IBOBase>(yksus)});
    return sum;
}

Line monthSchedule(int rounds)
{
    Session s;
    // The schedule's rules read the run's settings; they live in memory for the line.
    SysOptions = newBO<TBOSysOptions>().get();
    struct ResetOptions {
        ~ResetOptions() { SysOptions.reset(); }
    } resetOptions;
    const TBOID shift = saveDayShift();
    seedMonthUnit(s.db(), 1, MonthContracts, shift);
    seedMonthUnit(s.db(), 2, SmallMonthContracts, shift);
    auto dropAll = [&s] { dropScheduleObjects(s); };
    const Side layer = [](int) { return monthOfUnit(1); };
    const Side raw = [&s](int) {
        struct Row {
            qint64 item;
            int shiftMinutes;
            bool hasActivity;
            int reducing;
        };
        const auto rows = fetchRows(
            s.db(),
            QStringLiteral("SELECT g.UID, v.Kestus, a.UID, CASE WHEN t.NegTH = 'T' THEN a.Kestus ELSE 0 END "
                           "FROM TAB_Graafik g JOIN TAB_Tooleping l ON l.UID = g.Tooleping JOIN TAB_Tootaja p ON p.UID = l.Tooline "
                           "JOIN TAB_Vahetus v ON v.UID = g.Vahetus LEFT JOIN TAB_GrPaevaTood a ON a.Graafik = g.UID "
                           "LEFT JOIN TAB_Tooliik t ON t.UID = a.Tegevus "
                           "WHERE l.Allyksus = 1 AND g.Kuupaev BETWEEN '2011-01-01' AND '2011-01-31'"),
            [](const fb::Statement& st) {
                return Row{st.asInt64(0), static_cast<int>(st.asInt64(1)), !st.isNull(2), st.isNull(3) ? 0 : static_cast<int>(st.asInt64(3))};
            });
        QHash<qint64, int> minutes;
        qint64 sum = 0;
        for (const Row& r : rows) {
            if (!minutes.contains(r.item)) {
                minutes.insert(r.item, r.shiftMinutes);
                ++sum;
            }
            minutes[r.item] -= r.reducing;
            sum += r.hasActivity ? 1 : 0;
        }
        for (int m : minutes)
            sum += m;
        return sum;
    };
    Line line = measure(QStringLiteral("a unit's month schedule, %1 contracts x 31 days (an item a day, two activities each), "
                                       "its items and hour sums, vs one raw fetch of the same rows")
                            .arg(MonthContracts),
                        2.0, rounds, layer, raw, dropAll, WarmUp::No);
    dropAll();
    layerStatements = 0;
    monthOfUnit(2);
    line.note = QStringLiteral("statements for %1 contracts: %2").arg(SmallMonthContracts).arg(layerStatements);
    return line;
}

// --- 8. every month sum of each contract of a unit and its 12-month period balance

// The grid reads its contracts' period months as a set first; the statements of 100 contracts and of 1-month
// periods show that the count grows with neither.
constexpr int PeriodContracts = 1000;
constexpr int SmallPeriodContracts = 100;

// The sum columns and the period balance of every contract of the unit, as a grid with all sum columns and
// the overtime panel ask for them, after reading the contracts' months of the period as a set. The checksum:
// the items of each contract's months of the period.
qint64 contractSumsOfUnit(TBOID unit)
{
    const Ref<IBOAllyksus> yksus = OPFService->Get<IBOAllyksus>(unit);
    const Ref<IBOList> lepingud = yksus->GetToolepingud(2011, 1, nullptr);
    LaeLepinguteKuuGraafikud(lepingud, 2011, 1);
    qint64 sum = 0;
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        const Ref<IBOTooleping> leping = lepingud->itemAs<IBOTooleping>(i);
        const Ref<IKuuGraafikTooleping> kuu = leping->GetGraafik(2011, 1);
        for (int item = 0; item < LepinguSummaCount; ++item)
            GetLepinguKuuSumma(kuu, static_cast<TLepinguSummaItem>(item));
        const Ref<IYHPSummad> periood = leping->GetYHPSummad(encodeDate(2011, 1, 1));
        periood->GetPerioodiYletunnid();
        for (int k = 0; k < periood->GetPerioodiPikkus(); ++k)
            if (const Ref<IBOList> items = periood->GetKuuGraafik(k))
                sum += items->GetCount();
    }
    return sum;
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

Line contractPeriods(int rounds)
{
    Session s;
    const ScheduleGlobals globals;
    const TBOID shift = saveDayShift();
    seedMonthUnit(s.db(), 1, PeriodContracts, shift);
    seedMonthUnit(s.db(), 2, SmallPeriodContracts, shift);
    seedMonthUnit(s.db(), 3, SmallPeriodContracts, shift);
    // Periods of a year from January (unit 3: of one month), norms by the schedule's working days.
    s.exec(QStringLiteral("UPDATE TAB_Tooleping SET YHPeriood = 12, YHPAlgKuu = 1, NormHLiik = 0 WHERE Allyksus IN (1, 2)"));
    s.exec(QStringLiteral("UPDATE TAB_Tooleping SET YHPeriood = 1, YHPAlgKuu = 1, NormHLiik = 0 WHERE Allyksus = 3"));
    auto dropAll = [&s] { dropScheduleObjects(s); };
    const Side layer = [](int) { return contractSumsOfUnit(1); };
    const Side raw = [&s](int) {
        const auto rows = fetchRows(
            s.db(),
            QStringLiteral("SELECT g.UID, v.Kestus, a.UID, a.Kestus, t.NegTH FROM TAB_Graafik g "
                           "JOIN TAB_Tooleping l ON l.UID = g.Tooleping JOIN TAB_Vahetus v ON v.UID = g.Vahetus "
                           "LEFT JOIN TAB_GrPaevaTood a ON a.Graafik = g.UID LEFT JOIN TAB_Tooliik t ON t.UID = a.Tegevus "
                           "WHERE l.Allyksus = 1 AND g.Kuupaev BETWEEN '2011-01-01' AND '2011-12-31'"),
            [](const fb::Statement& st) { return st.asInt64(0); });
        const QSet<qint64> items(rows.begin(), rows.end());
        return qint64(items.size());
    };
    Line line = measure(QStringLiteral("every month sum of each of %1 contracts of a unit and its 12-month period balance, "
                                       "vs one raw fetch of the period's rows")
                            .arg(PeriodContracts),
                        2.0, rounds, layer, raw, dropAll, WarmUp::No);
    const auto statementsOf = [&](TBOID unit) {
        dropAll();
        layerStatements = 0;
        contractSumsOfUnit(unit);
        return layerStatements;
    };
    line.note = QStringLiteral("statements for %1 contracts: %2 with 12-month periods, %3 with 1-month periods")
                    .arg(SmallPeriodContracts)
                    .arg(statementsOf(2))
                    .arg(statementsOf(3));
    return line;
}

// --- 9. a unit's month of the demo organisation: contracts of four units interleaved, items of three months
// composed from regimes month by month, absences and edits, as a planner's database holds them

constexpr int DemoEmployees = 1000;
constexpr int SmallDemoEmployees = 200;

struct DemoMonth {
    TBOID unit = 0;
    quint16 aasta = 0, kuu = 0;
};

// The demo organisation in the session's database and its first unit's month "this month".
DemoMonth buildDemo(Session& s, int employees)
{
    demo::TDemoValikud valikud;
    valikud.suurus = employees;
    demo::LooDemo(s.dataManager(), valikud);
    const demo::TDemoKuud kuud = demo::DemoKuud(valikud);
    fb::Transaction tr(s.db());
    fb::Statement st(tr, QStringLiteral("SELECT MIN(UID) FROM TAB_Allyksus"));
    st.execute();
    const TBOID unit = st.asInt(0);
    tr.commit();
    return {unit, quint16(kuud.aasta), quint16(kuud.kuu)};
}

Line demoMonthSchedule(int rounds)
{
    // The statements of the smaller organisation first, on a database of its own.
    int smallStatements = 0;
    {
        Session small;
        const DemoMonth m = buildDemo(small, SmallDemoEmployees);
        const ScheduleGlobals globals;
        dropScheduleObjects(small);
        layerStatements = 0;
        monthOfUnit(m.unit, m.aasta, m.kuu, false);
        smallStatements = layerStatements;
    }
    Session s;
    const DemoMonth m = buildDemo(s, DemoEmployees);
    const ScheduleGlobals globals;
    auto dropAll = [&s] { dropScheduleObjects(s); };
    const Side layer = [&m](int) { return monthOfUnit(m.unit, m.aasta, m.kuu, false); };
    // The same rows as the unit's month reads: the items of its contracts that start in the month or run into
    // it, with their activities.
    const TDateTime algus = encodeDate(m.aasta, m.kuu, 1), jargmine = algus + daysInMonth(m.aasta, m.kuu);
    const QString s0 = toQDateTime(algus).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    const QString s1 = toQDateTime(jargmine).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    const QString sql =
        QStringLiteral("SELECT i.UID, a.UID FROM VIEW_GrItm_Calc i LEFT JOIN TAB_GrPaevaTood a ON a.Graafik = i.UID "
                       "WHERE i.TLAYksus = %1 AND i.Kuupaev BETWEEN '%2' AND '%3' AND ((TIMESTAMP '%4' <= i.GrItmAlg AND "
                       "TIMESTAMP '%5' > i.GrItmAlg) OR (TIMESTAMP '%4' > i.GrItmAlg AND (TIMESTAMP '%4' < i.GrItmLop OR "
                       "TIMESTAMP '%4' < i.LopHetk)))")
            .arg(m.unit)
            .arg(toQDate(algus - 7).toString(Qt::ISODate), toQDate(jargmine + 1).toString(Qt::ISODate), s0, s1);
    const Side raw = [&s, &sql](int) {
        const auto rows = fetchRows(s.db(), sql, [](const fb::Statement& st) { return std::pair{st.asInt64(0), !st.isNull(1)}; });
        QSet<qint64> items;
        qint64 sum = 0;
        for (const auto& [item, activity] : rows) {
            if (!items.contains(item)) {
                items.insert(item);
                ++sum;
            }
            sum += activity ? 1 : 0;
        }
        return sum;
    };
    Line line = measure(QStringLiteral("a unit's month of the demo organisation, %1 employees (items, activities, hour "
                                       "sums), vs one raw fetch of the same rows")
                            .arg(DemoEmployees),
                        2.0, rounds, layer, raw, dropAll, WarmUp::No);
    line.note = QStringLiteral("statements for %1 employees: %2 (%3 as for %4)")
                    .arg(SmallDemoEmployees)
                    .arg(smallStatements)
                    .arg(smallStatements == line.statements ? QStringLiteral("the same") : QStringLiteral("NOT the same"))
                    .arg(DemoEmployees);
    return line;
}

void print(int number, const Line& line)
{
    const double ratio = line.layer.median / line.raw.median;
    std::printf("%d. %s\n", number, qPrintable(line.work));
    std::printf("   layer %9.2f ms [%.2f .. %.2f]   raw %9.2f ms [%.2f .. %.2f]\n", line.layer.median, line.layer.min,
                line.layer.max, line.raw.median, line.raw.min, line.raw.max);
    std::printf("   ratio %6.2f   goal <= %.1f: %s   statements %d\n", ratio, line.goal,
                ratio <= line.goal ? "met" : "NOT met", line.statements);
    if (!line.note.isEmpty())
        std::printf("   %s\n", qPrintable(line.note));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    wextest::prepareProcess();
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    if (rounds < 5) {
        std::fprintf(stderr, "usage: bench_opf [rounds [lines]]   (rounds: at least 5, default 9; lines: e.g. 2,6)\n");
        return 2;
    }
    // The lines to run, for profiling one of them.
    const QStringList only = argc > 2 ? QString::fromLocal8Bit(argv[2]).split(u',') : QStringList();
    auto wanted = [&only](int number) { return only.isEmpty() || only.contains(QString::number(number)); };
    std::printf("Persistence layer against the database layer alone (fb/), %d timed rounds a line, most after one\n"
                "untimed warm-up; embedded databases in a temporary folder, forced writes on.\n"
                "Times: median [min .. max]; ratio = layer median / raw median;\n"
                "statements = SQL statements the layer ran in one round.\n\n",
                rounds);
    try {
        if (wanted(1))
            print(1, listOfJobTitles(rounds));
        if (wanted(2))
            print(2, savesOneByOne(rounds));
        if (wanted(3)) {
            Line save = oneSave(rounds, TableRows);
            const Line small = oneSave(rounds, SmallTableRows);
            save.note = QStringLiteral("layer into a table of %1 rows: %2 ms, so %3x for %4x the rows")
                            .arg(SmallTableRows)
                            .arg(small.layer.median, 0, 'f', 2)
                            .arg(save.layer.median / small.layer.median, 0, 'f', 2)
                            .arg(TableRows / SmallTableRows);
            print(3, save);
        }
        if (wanted(4))
            print(4, queryList(rounds));
        if (wanted(5))
            print(5, analyticsGroups(rounds));
        if (wanted(6))
            print(6, lazyLoads(rounds));
        if (wanted(7))
            print(7, monthSchedule(rounds));
        if (wanted(8))
            print(8, contractPeriods(rounds));
        if (wanted(9))
            print(9, demoMonthSchedule(rounds));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_opf: %s\n", qPrintable(TOPFBaseBOManager::exceptionMessage(e)));
        return 1;
    }
    return 0;
}
