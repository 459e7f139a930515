// Imports against the raw writes of the same rows, measured side by side in one run on embedded databases in a
// temporary folder. For each kind and size: (a) the rows written with the database layer alone (fb/) in one
// transaction, a prepared statement each (INSERT, AddOrUpdateTooleping, PaneToolinePuuduma); (b) the import: CSV
// lines split by CSVParse, AddRecord for every row, the carrier's save. Each round starts from a copy of the same
// prepared database. Prints both medians, the ratio, and the statements of the collection and of the save.
// Usage: bench_import [rounds [sizes]], rounds at least 1 (default 3), sizes default 1000,10000.

#include "domain/BOImport.h"
#include "domain/BOSysOpt.h"
#include "domain/Isikukood.h"
#include "domain/RunGlobals.h"
#include "exchange/uImpDataCmn.h"
#include "opf/OPFGlobal.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "opf/uAppUtils.h"
#include "schedule/BOSystemUser.h"
#include "store/WEXDataManager.h"
#include "store/cWEXQuerys.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include "BenchStats.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

enum class Kind { Employees, NewContracts, ContinuedContracts, Absences, DoorLines };

const char* kindName(Kind k)
{
    switch (k) {
    case Kind::Employees: return "4  employees";
    case Kind::NewContracts: return "5  new contracts";
    case Kind::ContinuedContracts: return "5  continued versions";
    case Kind::Absences: return "12 five-day absences";
    case Kind::DoorLines: return "14 door-log lines";
    }
    return "";
}

QString isikukood(int n)
{
    const QString kymme = QStringLiteral("3%1").arg(800101000 + n, 9, 10, QLatin1Char('0'));
    return kymme + QString::number(IsikukoodiKontrollnumber(kymme));
}

// The prepared database of a kind and size: the employees, contracts and schedules the rows need.
class Template {
public:
    Template(Kind kind, int rows) : m_kind(kind), m_rows(rows)
    {
        wextest::TestDatabase db;
        fb::Database& raw = db.db();
        auto run = [&](const QString& sql) {
            fb::Transaction tr(raw);
            fb::Statement(tr, sql).execute();
            tr.commit();
        };
        run(QStringLiteral("INSERT INTO TAB_Allyksus (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Allyksus, 1), 'Ladu')"));
        run(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Laotööline')"));
        run(QStringLiteral("INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) VALUES "
                           "(GEN_ID(GEN_TAB_Vahetus, 1), 'Päev', 'PV', 'F', '08:00', 480, 480, 1)"));
        const int people = kind == Kind::Absences ? rows / 5 : kind == Kind::Employees || kind == Kind::DoorLines ? 0 : rows;
        if (people > 0) {
            fb::Transaction tr(raw);
            fb::Statement emp(tr, QStringLiteral("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi, Isikukood) VALUES "
                                                 "(GEN_ID(GEN_TAB_Tootaja, 1), :E, 'Tamm', :I)"));
            for (int i = 0; i < people; ++i) {
                emp.setString(QStringLiteral("E"), QStringLiteral("Töötaja%1").arg(i));
                emp.setString(QStringLiteral("I"), isikukood(i));
                emp.execute();
            }
            tr.commit();
        }
        if (kind == Kind::ContinuedContracts || kind == Kind::Absences) {
            // A version of 2010 (continued from 2011), or an open one with the working days of January and
            // February in its schedule; numbered by the employee's place in the file.
            const QString kuni = kind == Kind::ContinuedContracts ? QStringLiteral("'2010-12-31'") : QStringLiteral("NULL");
            fb::Transaction tr(raw);
            std::vector<qint64> toolised;
            {
                fb::Statement st(tr, QStringLiteral("SELECT UID FROM TAB_Tootaja ORDER BY UID"));
                st.open();
                while (st.fetch())
                    toolised.push_back(st.asInt64(0));
                st.close();
            }
            fb::Statement ins(tr, QStringLiteral("INSERT INTO TAB_Tooleping (UID, Tooline, Amet, Allyksus, TooHLiik, Koormus, NormHLiik, "
                                                 "NormPH, Tariif, OsalKoef, YHPeriood, YHPAlgKuu, Alates, Kuni, ExtID) VALUES "
                                                 "(GEN_ID(GEN_TAB_Tooleping, 1), :T, (SELECT MIN(UID) FROM TAB_Amet), "
                                                 "(SELECT MIN(UID) FROM TAB_Allyksus), 4, 1, 0, 480, 0, 0, 1, 1, '2010-01-01', %1, :X)")
                                      .arg(kuni));
            for (size_t i = 0; i < toolised.size(); ++i) {
                ins.setInt(QStringLiteral("T"), toolised[i]);
                ins.setString(QStringLiteral("X"), QStringLiteral("C-%1").arg(i));
                ins.execute();
            }
            tr.commit();
            if (kind == Kind::Absences)
                run(QStringLiteral("EXECUTE BLOCK AS DECLARE L INTEGER; DECLARE D DATE; DECLARE V INTEGER; BEGIN "
                                   "SELECT MAX(UID) FROM TAB_Vahetus INTO :V; "
                                   "FOR SELECT UID FROM TAB_Tooleping INTO :L DO BEGIN D = '2010-01-01'; "
                                   "WHILE (D <= '2010-02-28') DO BEGIN IF (EXTRACT(WEEKDAY FROM D) BETWEEN 1 AND 5) THEN "
                                   "INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES (GEN_ID(GEN_TAB_Graafik, 1), :D, :V, :L); "
                                   "D = D + 1; END END END"));
        }
        db.db().detach();
        if (!m_dir.isValid() || !QFile::copy(db.path(), m_dir.filePath(QStringLiteral("template.fdb"))))
            throw std::runtime_error("cannot keep the prepared database");
        makeLines();
    }

    Kind kind() const { return m_kind; }
    int rows() const { return m_rows; }
    QString path() const { return m_dir.filePath(QStringLiteral("template.fdb")); }
    const QStringList& lines() const { return m_lines; }

private:
    // The source file's lines, in the importer's field order.
    void makeLines()
    {
        for (int i = 0; i < m_rows; ++i) {
            switch (m_kind) {
            case Kind::Employees:
                m_lines << QStringLiteral("\"Eesnimi%1\",\"Perenimi\",\"T%1\",\"%2\"").arg(i).arg(isikukood(i));
                break;
            case Kind::NewContracts:
                m_lines << QStringLiteral("\"Ladu\",\"Laotööline\",\"1\",\"2010-01-01\",,\"%1\",,\"1\",,,,,\"N-%2\",").arg(isikukood(i)).arg(i);
                break;
            case Kind::ContinuedContracts:
                m_lines << QStringLiteral("\"Ladu\",\"Laotööline\",\"0,5\",\"2011-01-01\",,\"%1\",,\"1\",,,,,\"C-%2\",").arg(isikukood(i)).arg(i);
                break;
            case Kind::Absences: {
                const int day = (i % 5) * 7 + 4;  // Mondays 4, 11, 18, 25 January and 1 February
                const TDateTime alates = encodeDate(2010, 1, 1) + day - 1;
                auto date = [](TDateTime d) { return toQDate(d).toString(QStringLiteral("yyyy-MM-dd")); };
                m_lines << QStringLiteral("\"%1\",,\"7\",\"%2\",\"%3\",\"L\"").arg(isikukood(i / 5), date(alates), date(alates + 4));
                break;
            }
            case Kind::DoorLines:
                m_lines << QStringLiteral("\"%1\",\"U%2\",\"2014-02-%3 08:%4\"")
                               .arg(QStringLiteral("C%1").arg(i))
                               .arg(i % 4)
                               .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                               .arg(i % 60, 2, 10, QLatin1Char('0'));
                break;
            }
        }
    }

    Kind m_kind;
    int m_rows;
    QTemporaryDir m_dir;
    QStringList m_lines;
};

// A copy of the prepared database with the program's data manager logged in and published, and the run's
// settings, user and catalogue.
class Session {
public:
    explicit Session(const Template& t)
    {
        m_path = m_dir.filePath(QStringLiteral("round.fdb"));
        if (!QFile::copy(t.path(), m_path))
            throw std::runtime_error("cannot copy the prepared database");
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        auto* connection = new TOPFFireBirdDBConnection(m_path);
        m_dm = TBaseDataManager::create<TWEXDataManager>(connection);
        if (!m_dm->Login(QStringLiteral("SYSDBA"), QString(), QString()))
            throw std::runtime_error("login to the benchmark database failed");
        m_raw = &connection->GetDataBase();
        OPFService = m_dm.get();
        OPFFilterBuilder = m_dm->GetFilterBuilder();
        OPFUserRights = makeRef<TOPFUserRightsServiceNOP>().get();
        SysOptions = OPFService->Get<IBOSysOptions>(1);
        CurrentSysUser = newBO<TSystemUser>().get();
        EnsureWEXQuerys();
    }
    ~Session()
    {
        WEXQuerys.reset();
        CurrentSysUser.reset();
        SysOptions.reset();
        releaseWellKnownRecords();
        OPFService.reset();
        OPFFilterBuilder.reset();
        OPFUserRights.reset();
        m_dm->clearCaches();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    fb::Database& db() { return *m_raw; }
    // The first column of every row of the query, as whole numbers.
    std::vector<qint64> ids(const QString& sql)
    {
        std::vector<qint64> v;
        fb::Transaction tr(db());
        fb::Statement st(tr, sql);
        st.open();
        while (st.fetch())
            v.push_back(st.asInt64(0));
        st.close();
        tr.commit();
        return v;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    Ref<TWEXDataManager> m_dm;
    fb::Database* m_raw = nullptr;
};

struct Round {
    double ms = 0;
    quint64 collection = 0;  // statements
    quint64 save = 0;
    int stored = 0;
};

// (a): the same rows with the database layer alone, in one transaction.
Round raw(const Template& t)
{
    Session s(t);
    const int n = t.rows();
    // What the rows refer to, read before the clock starts.
    const std::vector<qint64> people = s.ids(QStringLiteral("SELECT UID FROM TAB_Tootaja ORDER BY UID"));
    const std::vector<qint64> versions = s.ids(QStringLiteral("SELECT UID FROM TAB_Tooleping ORDER BY Tooline"));
    const qint64 unit = s.ids(QStringLiteral("SELECT MIN(UID) FROM TAB_Allyksus")).front();
    const qint64 title = s.ids(QStringLiteral("SELECT MIN(UID) FROM TAB_Amet")).front();
    const auto start = Clock::now();
    fb::Transaction tr(s.db());
    switch (t.kind()) {
    case Kind::Employees: {
        fb::Statement st(tr, QStringLiteral("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi, Isikukood, ExtID) VALUES "
                                            "(GEN_ID(GEN_TAB_Tootaja, 1), :E, :P, :I, :X)"));
        for (int i = 0; i < n; ++i) {
            st.setString(QStringLiteral("E"), QStringLiteral("Eesnimi%1").arg(i));
            st.setString(QStringLiteral("P"), QStringLiteral("Perenimi"));
            st.setString(QStringLiteral("I"), isikukood(i));
            st.setString(QStringLiteral("X"), QStringLiteral("T%1").arg(i));
            st.execute();
        }
        break;
    }
    case Kind::NewContracts:
    case Kind::ContinuedContracts: {
        const bool continued = t.kind() == Kind::ContinuedContracts;
        fb::Statement st(tr, QStringLiteral("SELECT LepinguID FROM AddOrUpdateTooleping(0, :PrevTLep, :Tooline, :Allyksus, :Amet, "
                                            "NULL, NULL, 4, 0, 480, :ExtID, :Koormus, 0, 1, :YHPAlgKuu, NULL, :Alates, NULL)"));
        for (int i = 0; i < n; ++i) {
            if (continued)
                st.setInt(QStringLiteral("PrevTLep"), versions[size_t(i)]);
            else
                st.setNull(QStringLiteral("PrevTLep"));
            st.setInt(QStringLiteral("Tooline"), people[size_t(i)]);
            st.setInt(QStringLiteral("Allyksus"), unit);
            st.setInt(QStringLiteral("Amet"), title);
            st.setString(QStringLiteral("ExtID"), continued ? QStringLiteral("C-%1").arg(i) : QStringLiteral("N-%1").arg(i));
            st.setCurrency(QStringLiteral("Koormus"), Currency::fromDouble(continued ? 0.5 : 1));
            st.setInt(QStringLiteral("YHPAlgKuu"), 1);
            st.setDateTime(QStringLiteral("Alates"), continued ? encodeDate(2011, 1, 1) : encodeDate(2010, 1, 1));
            st.open();
            st.fetch();
            st.close();
        }
        break;
    }
    case Kind::Absences: {
        fb::Statement st(tr, QStringLiteral("EXECUTE PROCEDURE PaneToolinePuuduma(:T, 7, :A, 5, 2)"));
        for (int i = 0; i < n; ++i) {
            st.setInt(QStringLiteral("T"), people[size_t(i / 5)]);
            st.setDateTime(QStringLiteral("A"), encodeDate(2010, 1, 1) + (i % 5) * 7 + 3);
            st.execute();
        }
        break;
    }
    case Kind::DoorLines: {
        fb::Statement st(tr, QStringLiteral("INSERT INTO TAB_TsooniLog (UID, Kaart, Kontroller, ActHetk) VALUES "
                                            "(GEN_ID(GEN_TAB_TsooniLog, 1), :K, :U, :H)"));
        for (int i = 0; i < n; ++i) {
            st.setString(QStringLiteral("K"), QStringLiteral("C%1").arg(i));
            st.setString(QStringLiteral("U"), QStringLiteral("U%1").arg(i % 4));
            st.setDateTime(QStringLiteral("H"), encodeDate(2014, 2, i % 28 + 1) + encodeTime(8, i % 60));
            st.execute();
        }
        break;
    }
    }
    tr.commit();
    return {ms(start, Clock::now()), 0, 0, n};
}

// (b): the import of the same rows.
Round import(const Template& t)
{
    static const int liik[] = {ilTootaja, ilTooleping, ilTooleping, ilPuudumine, ilUkseSLogi};
    Session s(t);
    const auto start = Clock::now();
    const quint64 s0 = s.db().statementsRun();
    const Ref<IImporditavStuff> imp = CreateImporter(liik[int(t.kind())]);
    imp->StartCollectingData();
    int rida = 1;
    for (const QString& line : t.lines())
        imp->AddRecord(CSVParse(line), ++rida);
    imp->EndCollectingData();
    const quint64 s1 = s.db().statementsRun();
    const Ref<IBOImportBOs> kandja = OPFService->CreateNew<IBOImportBOs>();
    kandja->SetData(imp);
    kandja->Save();
    const quint64 s2 = s.db().statementsRun();
    const double took = ms(start, Clock::now());
    if (imp->GetInvalidBOs()->GetCount() != 0)
        throw std::runtime_error(qPrintable(QStringLiteral("%1 invalid rows in %2").arg(imp->GetInvalidBOs()->GetCount()).arg(kindName(t.kind()))));
    return {took, s1 - s0, s2 - s1, imp->GetValidBOs()->GetCount()};
}

struct Line {
    Kind kind;
    int rows;
    wexbench::Stats raw, import;
    quint64 collection = 0, save = 0;
    int stored = 0;
};

Line measure(Kind kind, int rows, int rounds)
{
    const Template t(kind, rows);
    std::vector<double> a, b;
    Line l{kind, rows, {}, {}};
    for (int r = 0; r < rounds; ++r) {
        // Alternated, so that a disturbance of the machine meets both sides.
        a.push_back(raw(t).ms);
        const Round i = import(t);
        b.push_back(i.ms);
        l.collection = i.collection;
        l.save = i.save;
        l.stored = i.stored;
    }
    l.raw = wexbench::stats(a);
    l.import = wexbench::stats(b);
    return l;
}

}  // namespace

int main(int argc, char** argv)
{
    wextest::prepareProcess();
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: bench_import [rounds [sizes]]   (rounds: at least 1, default 3; sizes: default 1000,10000)\n");
        return 2;
    }
    std::vector<int> sizes;
    for (const QString& size : (argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("1000,10000")).split(u','))
        if (size.toInt() > 0)
            sizes.push_back(size.toInt());
    std::printf("Imports against the raw writes of the same rows (fb/ alone, one transaction, a prepared statement), %d rounds,\n"
                "each on a copy of the same prepared embedded database, forced writes on. Times in ms: median [min .. max];\n"
                "ratio = import / raw; statements the import ran to collect the rows and to save them.\n\n",
                rounds);
    std::printf("%-24s %6s %26s %26s %6s %8s %8s\n", "kind", "rows", "raw (a)", "import (b)", "ratio", "collect", "save");
    bool ok = true;
    auto miss = [&ok](const QString& why) {
        std::printf("   ^ %s\n", qPrintable(why));
        ok = false;
    };
    try {
        for (Kind kind : {Kind::Employees, Kind::NewContracts, Kind::ContinuedContracts, Kind::Absences, Kind::DoorLines}) {
            quint64 firstCollection = 0;
            for (size_t i = 0; i < sizes.size(); ++i) {
                const Line l = measure(kind, sizes[i], rounds);
                const double ratio = l.import.median / l.raw.median;
                std::printf("%-24s %6d %8.1f [%6.1f .. %6.1f] %8.1f [%6.1f .. %6.1f] %6.2f %8llu %8llu\n", kindName(kind), l.rows,
                            l.raw.median, l.raw.min, l.raw.max, l.import.median, l.import.min, l.import.max, ratio,
                            static_cast<unsigned long long>(l.collection), static_cast<unsigned long long>(l.save));
                std::fflush(stdout);
                // The goals: the collection's statements do not grow with the rows, the save runs one a row (and
                // the door log's clean-up), and at 10,000 rows the import takes at most twice the raw writes.
                const quint64 saveGoal = quint64(l.stored) + (kind == Kind::DoorLines ? 1 : 0);
                if (i == 0)
                    firstCollection = l.collection;
                else if (l.collection != firstCollection)
                    miss(QStringLiteral("the collection's statements grew with the rows"));
                if (l.save != saveGoal)
                    miss(QStringLiteral("the save ran %1 statements for %2 rows").arg(l.save).arg(l.stored));
                if (l.rows >= 10000 && ratio > 2)
                    miss(QStringLiteral("above twice the raw writes"));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_import: %s\n", e.what());
        return 1;
    }
    std::printf("\n%s\n", ok ? "Every goal holds." : "A goal is missed (marked above).");
    return ok ? 0 : 3;
}
