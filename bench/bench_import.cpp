// Imports against the raw writes of the same rows, measured side by side in one run on embedded databases in a
// temporary folder. For each kind and size: (a) the rows written with the database layer alone (fb/) in one
// transaction: plain prepared INSERTs (and the UPDATE and DELETE that give the same end state: the earlier
// version's end, the schedule items an absence replaces), never the program's own procedures; (b) the import: CSV
// lines split by CSVParse, AddRecord for every row, the carrier's save; the persons file through its five
// importers. Each round starts from a copy of the same prepared database, and the rows both sides stored are
// compared once, so that both do the same work. Prints both medians, the ratio with its goal, and the statements
// of the collection and of the save.
// Then the standard imports: employees and door-log lines read from text with schema.ini, .xls (through the
// helper), .xlsx, .dbf and ODBC by a stored definition and stored by the whole run, against the raw writes of the
// same rows; with the readers' share of the run and the run's statements beside its writes.
// Last the import wizard's row list over the collected employees: filling it, sorting it and "Vali kõik", each
// against the collection of the same rows, with the statements each ran (offscreen).
// Usage: bench_import [rounds [sizes [parts]]], rounds at least 1 (default 3), sizes default 1000,10000, parts a
// comma list of imports, standard and rowlist (default all).

#include "domain/BOImport.h"
#include "domain/BOStdImpDef.h"
#include "domain/BOSysOpt.h"
#include "domain/Isikukood.h"
#include "domain/RunGlobals.h"
#include "exchange/ImpKelmoFail.h"
#include "exchange/KelmoFailLugeja.h"
#include "exchange/sources/ImportSource.h"
#include "exchange/uImpDataCmn.h"
#include "exchange/windows/FImpFinalSelection.h"
#include "exchange/windows/FImportDataWiz.h"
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

#include <QApplication>
#include <QHeaderView>
#include <QTreeView>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The process's CPU time in ms, the embedded engine's threads included, and that of its ended children (the
// helper wex-srcread that reads .xls files): what a side costs, whatever else the machine runs.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const auto msOf = [](const timeval& v) { return double(v.tv_sec) * 1000 + double(v.tv_usec) / 1000; };
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6 + msOf(children.ru_utime) + msOf(children.ru_stime);
}

enum class Kind { Employees, NewContracts, ContinuedContracts, Absences, DoorLines, Persons };

// Every line's goal: at most this many times the raw writes of the same rows, judged from this many rows on
// (below it the import's one-time reads of the registers and settings weigh more than its rows).
constexpr double RatioGoal = 2.0;
constexpr int GoalRows = 10000;

bool judged(int rows)
{
    return rows >= GoalRows;
}

const char* goalText(double ratio, int rows)
{
    return !judged(rows) ? "-" : ratio <= RatioGoal ? "met" : "NOT met";
}

const char* kindName(Kind k)
{
    switch (k) {
    case Kind::Employees: return "4  employees";
    case Kind::NewContracts: return "5  new contracts";
    case Kind::ContinuedContracts: return "5  continued versions";
    case Kind::Absences: return "12 five-day absences";
    case Kind::DoorLines: return "14 door-log lines";
    case Kind::Persons: return "persons file";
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
        const int people = kind == Kind::Absences ? rows / 5
                           : kind == Kind::Employees || kind == Kind::DoorLines || kind == Kind::Persons ? 0
                                                                                                           : rows;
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
    // The source file's lines, in the importer's field order; the persons file with its header, every person in
    // one unit, department and job title.
    void makeLines()
    {
        if (m_kind == Kind::Persons)
            m_lines << kelmofail::IsikuteVeerud().join(u',');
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
            case Kind::Persons:
                // eesnimi, perenimi, kood, isikukood, yksuse_id, allyksus, amet_id, amet, koormus, alates, kuni, yleh,
                // ylehp, brigaad, jaosk_id, jaoskond, normph, nhliik, thliik, tlkood
                m_lines << QStringLiteral("Eesnimi%1,Isik,K%1,%2,Y1,Isikute ladu,A1,Isikute kokk,1,2010-01-01,,,,,J1,Isikute köök,,,,P-%1")
                               .arg(i)
                               .arg(isikukood(i));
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

// The rows a side stored, as texts with the records they name told by their names and codes (generated keys left
// out): both sides of a kind must leave the same.
QStringList storedRows(Session& s, Kind kind)
{
    const QString employees = QStringLiteral("SELECT Eesnimi, Perenimi, Isikukood, ExtID FROM TAB_Tootaja ORDER BY Isikukood");
    const QString contracts = QStringLiteral(
        "SELECT T.Isikukood, A.Nimi, M.Nimi, O.Nimi, L.Projekt, L.TooHLiik, L.Koormus, L.NormHLiik, L.NormPH, L.Tariif, "
        "L.OsalKoef, L.YHPeriood, L.YHPAlgKuu, L.Parool, L.Alates, L.Kuni, L.ExtID, P.Alates "
        "FROM TAB_Tooleping L JOIN TAB_Tootaja T ON T.UID = L.Tooline LEFT JOIN TAB_Allyksus A ON A.UID = L.Allyksus "
        "LEFT JOIN TAB_Amet M ON M.UID = L.Amet LEFT JOIN TAB_Osakond O ON O.UID = L.Osakond "
        "LEFT JOIN TAB_Tooleping P ON P.UID = L.PrevTLep ORDER BY T.Isikukood, L.Alates");
    switch (kind) {
    case Kind::Employees: return wextest::rows(s.db(), employees);
    case Kind::NewContracts:
    case Kind::ContinuedContracts: return wextest::rows(s.db(), contracts);
    case Kind::Absences:
        return wextest::rows(s.db(), QStringLiteral("SELECT T.Isikukood, G.Kuupaev, G.Vahetus, G.Mustand FROM TAB_Graafik G "
                                                   "JOIN TAB_Tooleping L ON L.UID = G.Tooleping JOIN TAB_Tootaja T ON T.UID = L.Tooline "
                                                   "ORDER BY 1, 2, 3"));
    case Kind::DoorLines:
        return wextest::rows(s.db(), QStringLiteral("SELECT Kaart, Kontroller, ActHetk, RawData FROM TAB_TsooniLog ORDER BY Kaart"));
    case Kind::Persons:
        return wextest::rows(s.db(), QStringLiteral("SELECT Nimi, ExtID, Alates, Kuni FROM TAB_Allyksus ORDER BY Nimi"))
               + wextest::rows(s.db(), QStringLiteral("SELECT Nimi, ExtID FROM TAB_Amet ORDER BY Nimi"))
               + wextest::rows(s.db(), QStringLiteral("SELECT Nimi, ExtID FROM TAB_Osakond ORDER BY Nimi"))
               + wextest::rows(s.db(), employees) + wextest::rows(s.db(), contracts);
    }
    return {};
}

struct Round {
    double ms = 0;
    double cpu = 0;  // ms of the process's CPU time
    quint64 collection = 0;  // statements
    quint64 save = 0;
    int stored = 0;
    QStringList rows;  // what the side stored, when asked for
};

// (a): the same rows with the database layer alone, in one transaction: plain prepared statements.
Round raw(const Template& t, bool keepRows = false)
{
    Session s(t);
    const int n = t.rows();
    // What the rows refer to, read before the clock starts.
    const std::vector<qint64> people = s.ids(QStringLiteral("SELECT UID FROM TAB_Tootaja ORDER BY UID"));
    const std::vector<qint64> versions = s.ids(QStringLiteral("SELECT UID FROM TAB_Tooleping ORDER BY Tooline"));
    const qint64 unit = s.ids(QStringLiteral("SELECT MIN(UID) FROM TAB_Allyksus")).front();
    const qint64 title = s.ids(QStringLiteral("SELECT MIN(UID) FROM TAB_Amet")).front();
    const qint64 absence = 7;
    const auto start = Clock::now();
    const double cpu0 = cpuMs();
    fb::Transaction tr(s.db());
    // A new contract version as the program stores it: method 4, norm by the schedule, 8-hour norm day, an
    // overtime period from January (a month, or the settings' three months in the persons file).
    const QString newContract = QStringLiteral(
        "INSERT INTO TAB_Tooleping (UID, Tooline, Allyksus, Amet, Osakond, TooHLiik, NormHLiik, NormPH, ExtID, Koormus, "
        "Tariif, YHPeriood, YHPAlgKuu, Alates, PrevTLep) VALUES (%1, :Tooline, :Allyksus, :Amet, :Osakond, 4, 0, 480, :ExtID, "
        ":Koormus, 0, %2, 1, :Alates, :PrevTLep)");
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
        fb::Statement st(tr, newContract.arg(QStringLiteral("GEN_ID(GEN_TAB_Tooleping, 1)")).arg(1));
        // The earlier version ends the day before the new one starts.
        fb::Statement end(tr, QStringLiteral("UPDATE TAB_Tooleping SET Kuni = :Kuni WHERE UID = :UID"));
        for (int i = 0; i < n; ++i) {
            st.setInt(QStringLiteral("Tooline"), people[size_t(i)]);
            st.setInt(QStringLiteral("Allyksus"), unit);
            st.setInt(QStringLiteral("Amet"), title);
            st.setNull(QStringLiteral("Osakond"));
            st.setString(QStringLiteral("ExtID"), continued ? QStringLiteral("C-%1").arg(i) : QStringLiteral("N-%1").arg(i));
            st.setCurrency(QStringLiteral("Koormus"), Currency::fromDouble(continued ? 0.5 : 1));
            st.setDateTime(QStringLiteral("Alates"), continued ? encodeDate(2011, 1, 1) : encodeDate(2010, 1, 1));
            if (continued)
                st.setInt(QStringLiteral("PrevTLep"), versions[size_t(i)]);
            else
                st.setNull(QStringLiteral("PrevTLep"));
            st.execute();
            if (continued) {
                end.setDateTime(QStringLiteral("Kuni"), encodeDate(2010, 12, 31));
                end.setInt(QStringLiteral("UID"), versions[size_t(i)]);
                end.execute();
            }
        }
        break;
    }
    case Kind::Absences: {
        // The days' schedule items give way to the absence, one item a day. The contract's own index: the
        // optimizer would also walk the date index over every contract's items of those days.
        fb::Statement clear(tr, QStringLiteral("DELETE FROM TAB_Graafik WHERE Tooleping = :L AND Kuupaev BETWEEN :A AND :B "
                                               "PLAN (TAB_Graafik INDEX (IX_GRF_LEPING))"));
        fb::Statement st(tr, QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Vahetus, Tooleping) VALUES "
                                            "(GEN_ID(GEN_TAB_Graafik, 1), :D, :V, :L)"));
        for (int i = 0; i < n; ++i) {
            const TDateTime alates = encodeDate(2010, 1, 1) + (i % 5) * 7 + 3;
            const qint64 leping = versions[size_t(i / 5)];
            clear.setInt(QStringLiteral("L"), leping);
            clear.setDateTime(QStringLiteral("A"), alates);
            clear.setDateTime(QStringLiteral("B"), alates + 4);
            clear.execute();
            for (int d = 0; d < 5; ++d) {
                st.setDateTime(QStringLiteral("D"), alates + d);
                st.setInt(QStringLiteral("V"), absence);
                st.setInt(QStringLiteral("L"), leping);
                st.execute();
            }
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
    case Kind::Persons: {
        // The unit, department and job title, then each person and the person's contract; the people's keys
        // are taken from the generator at once, so that each contract names its person without a read.
        auto one = [&](const QString& sql) -> qint64 {
            fb::Statement st(tr, sql);
            st.open();
            st.fetch();
            const qint64 v = st.asInt64(0);
            st.close();
            return v;
        };
        const qint64 yksus = one(QStringLiteral("SELECT GEN_ID(GEN_TAB_Allyksus, 1) FROM RDB$DATABASE"));
        fb::Statement(tr, QStringLiteral("INSERT INTO TAB_Allyksus (UID, Nimi, ExtID) VALUES (%1, 'Isikute ladu', 'Y1')").arg(yksus)).execute();
        const qint64 amet = one(QStringLiteral("SELECT GEN_ID(GEN_TAB_Amet, 1) FROM RDB$DATABASE"));
        fb::Statement(tr, QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi, ExtID) VALUES (%1, 'Isikute kokk', 'A1')").arg(amet)).execute();
        const qint64 osakond = one(QStringLiteral("SELECT GEN_ID(GEN_TAB_Osakond, 1) FROM RDB$DATABASE"));
        fb::Statement(tr, QStringLiteral("INSERT INTO TAB_Osakond (UID, Nimi, ExtID) VALUES (%1, 'Isikute köök', 'J1')").arg(osakond)).execute();
        const qint64 last = one(QStringLiteral("SELECT GEN_ID(GEN_TAB_Tootaja, %1) FROM RDB$DATABASE").arg(n));
        fb::Statement emp(tr, QStringLiteral("INSERT INTO TAB_Tootaja (UID, Eesnimi, Perenimi, Isikukood, ExtID) VALUES (:U, :E, 'Isik', :I, :X)"));
        fb::Statement st(tr, newContract.arg(QStringLiteral("GEN_ID(GEN_TAB_Tooleping, 1)")).arg(3));
        for (int i = 0; i < n; ++i) {
            const qint64 uid = last - n + 1 + i;
            emp.setInt(QStringLiteral("U"), uid);
            emp.setString(QStringLiteral("E"), QStringLiteral("Eesnimi%1").arg(i));
            emp.setString(QStringLiteral("I"), isikukood(i));
            emp.setString(QStringLiteral("X"), QStringLiteral("K%1").arg(i));
            emp.execute();
            st.setInt(QStringLiteral("Tooline"), uid);
            st.setInt(QStringLiteral("Allyksus"), yksus);
            st.setInt(QStringLiteral("Amet"), amet);
            st.setInt(QStringLiteral("Osakond"), osakond);
            st.setString(QStringLiteral("ExtID"), QStringLiteral("P-%1").arg(i));
            st.setCurrency(QStringLiteral("Koormus"), Currency::fromDouble(1));
            st.setDateTime(QStringLiteral("Alates"), encodeDate(2010, 1, 1));
            st.setNull(QStringLiteral("PrevTLep"));
            st.execute();
        }
        break;
    }
    }
    tr.commit();
    Round r{ms(start, Clock::now()), cpuMs() - cpu0, 0, 0, n, {}};
    if (keepRows)
        r.rows = storedRows(s, t.kind());
    return r;
}

// (b): the import of the same rows.
Round import(const Template& t, bool keepRows = false)
{
    static const int liik[] = {ilTootaja, ilTooleping, ilTooleping, ilPuudumine, ilUkseSLogi};
    Session s(t);
    if (t.kind() == Kind::Persons) {
        // The five importers collect and save in turn, in one unit of work: their statements are counted as one.
        const auto start = Clock::now();
        const double cpu0 = cpuMs();
        const quint64 s0 = s.db().statementsRun();
        TVahelejaetud vahelejaetud;
        kelmofail::ImpordiIsikud(t.lines(), {}, vahelejaetud);
        const quint64 s1 = s.db().statementsRun();
        const double took = ms(start, Clock::now());
        if (vahelejaetud.Arv() != 0)
            throw std::runtime_error(qPrintable(QStringLiteral("persons file: %1").arg(vahelejaetud.Tekst())));
        Round r{took, cpuMs() - cpu0, 0, s1 - s0, t.rows(), {}};
        if (keepRows)
            r.rows = storedRows(s, t.kind());
        return r;
    }
    const auto start = Clock::now();
    const double cpu0 = cpuMs();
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
    const double cpu = cpuMs() - cpu0;
    if (imp->GetInvalidBOs()->GetCount() != 0)
        throw std::runtime_error(qPrintable(QStringLiteral("%1 invalid rows in %2").arg(imp->GetInvalidBOs()->GetCount()).arg(kindName(t.kind()))));
    Round r{took, cpu, s1 - s0, s2 - s1, imp->GetValidBOs()->GetCount(), {}};
    if (keepRows)
        r.rows = storedRows(s, t.kind());
    return r;
}

// Both sides stored the same rows, or the comparison is unfair.
void sameRows(const QStringList& a, const QStringList& b, const QString& what)
{
    if (a == b)
        return;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            throw std::runtime_error(qPrintable(QStringLiteral("%1: the raw writes stored other rows than the import (row %2 of %3/%4): "
                                                               "raw \"%5\", import \"%6\"")
                                                    .arg(what)
                                                    .arg(i + 1)
                                                    .arg(a.size())
                                                    .arg(b.size())
                                                    .arg(a.value(i), b.value(i))));
}

// --- the import wizard's row list

struct ListRound {
    double collect = 0, fill = 0, sort = 0, selectAll = 0;
    quint64 collectStatements = 0, listStatements = 0;
    int rows = 0;
};

// The employees' rows collected into their importer, then the row list over them filled, sorted by a column and
// every row ticked again after all were unticked.
ListRound rowList(const Template& t)
{
    Session s(t);
    ListRound r;
    const auto c0 = Clock::now();
    const quint64 s0 = s.db().statementsRun();
    const Ref<IImporditavStuff> imp = CreateImporter(ilTootaja);
    imp->StartCollectingData();
    int rida = 1;
    for (const QString& line : t.lines())
        imp->AddRecord(CSVParse(line), ++rida);
    imp->EndCollectingData();
    const auto c1 = Clock::now();
    const quint64 s1 = s.db().statementsRun();
    r.collect = ms(c0, c1);
    r.collectStatements = s1 - s0;

    QWidget page;
    page.resize(800, 500);
    const auto f0 = Clock::now();
    auto* list = TFImpFinalSelectionWnd::CreateChild(&page, TFImportDataWizDlgWnd::GetEditorWndClass(ilTootaja, imp->GetBOGUID()),
                                                     TFImportDataWizDlgWnd::GetFinalListColumns(ilTootaja), imp.get());
    const auto f1 = Clock::now();
    emit list->VTList()->header()->sectionClicked(1);
    const auto f2 = Clock::now();
    list->ActTyhistaKoikExecute();
    if (imp->GetImporditavadBOd()->GetCount() != 0)
        throw std::runtime_error("\"Tühista kõik valikud\" left rows ticked");
    const auto f3 = Clock::now();
    list->ActValiKoikExecute();
    const auto f4 = Clock::now();
    r.fill = ms(f0, f1);
    r.sort = ms(f1, f2);
    r.selectAll = ms(f3, f4);
    r.listStatements = s.db().statementsRun() - s1;
    r.rows = list->VTList()->model()->rowCount();
    if (imp->GetImporditavadBOd()->GetCount() != imp->GetValidBOs()->GetCount())
        throw std::runtime_error("\"Vali kõik\" left rows unticked");
    return r;
}

struct Line {
    Kind kind;
    int rows;
    wexbench::Stats raw, import;
    double cpuRatio = 0;  // median CPU time of the import / of the raw writes
    quint64 collection = 0, save = 0;
    int stored = 0;
};

Line measure(Kind kind, int rows, int rounds)
{
    const Template t(kind, rows);
    sameRows(raw(t, true).rows, import(t, true).rows, QString::fromUtf8(kindName(kind)));
    std::vector<double> a, b, ac, bc;
    Line l{kind, rows, {}, {}};
    for (int r = 0; r < rounds; ++r) {
        // Alternated, and each side first every other round: a disturbance of the machine, and the warm cache the
        // first side leaves, meet both sides.
        Round i, w;
        if (r % 2 == 0) {
            w = raw(t);
            i = import(t);
        } else {
            i = import(t);
            w = raw(t);
        }
        a.push_back(w.ms);
        ac.push_back(w.cpu);
        b.push_back(i.ms);
        bc.push_back(i.cpu);
        l.collection = i.collection;
        l.save = i.save;
        l.stored = i.stored;
    }
    l.raw = wexbench::stats(a);
    l.import = wexbench::stats(b);
    l.cpuRatio = wexbench::stats(bc).median / wexbench::stats(ac).median;
    return l;
}


// --- standard imports

enum class Source { Text, Xls, Xlsx, Dbf, Odbc };

const char* sourceName(Source s)
{
    switch (s) {
    case Source::Text: return "text+schema.ini";
    case Source::Xls: return ".xls (helper)";
    case Source::Xlsx: return ".xlsx";
    case Source::Dbf: return ".dbf";
    case Source::Odbc: return "ODBC";
    }
    return "";
}

// The source rows of a kind as texts: employees (eesnimi, perenimi, kood, isikukood) or door-log lines (kaart,
// uks, aeg), the same rows the raw writes store.
std::vector<QStringList> sourceRows(Kind kind, int rows)
{
    std::vector<QStringList> out;
    for (int i = 0; i < rows; ++i) {
        if (kind == Kind::Employees)
            out.push_back({QStringLiteral("Eesnimi%1").arg(i), QStringLiteral("Perenimi"), QStringLiteral("T%1").arg(i), isikukood(i)});
        else
            out.push_back({QStringLiteral("C%1").arg(i), QStringLiteral("U%1").arg(i % 4),
                           QStringLiteral("2014-02-%1 08:%2").arg(i % 28 + 1, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'))});
    }
    return out;
}

QStringList columnNames(Kind kind)
{
    return kind == Kind::Employees ? QStringList{"eesnimi", "perenimi", "kood", "isikukood"} : QStringList{"kaart", "uks", "aeg"};
}

// A source file of the rows, made once with the writers the tests use, and the definition that reads it.
struct StdSource {
    Source source;
    QString driver;
    QString file;     // or the data source's name
    QString sql;
    QString schema;
};

void runWriter(const QString& program, const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        throw std::runtime_error(qPrintable(program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError())));
}

class StdSources {
public:
    // Every source of every kind and size, so that the ODBC data sources are named before the first connection.
    StdSources(const std::vector<int>& sizes)
    {
        QString odbcIni;
        for (Kind kind : {Kind::Employees, Kind::DoorLines})
            for (int rows : sizes)
                make(kind, rows, odbcIni);
        QFile ini(m_dir.filePath(QStringLiteral("odbc.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write odbc.ini");
        ini.write(odbcIni.toUtf8());
        ini.close();
        setenv("ODBCINI", ini.fileName().toLocal8Bit().constData(), 1);
    }

    const StdSource& get(Kind kind, int rows, Source source) const
    {
        for (const Entry& e : m_entries)
            if (e.kind == kind && e.rows == rows && e.src.source == source)
                return e.src;
        throw std::runtime_error("no such source");
    }

private:
    void make(Kind kind, int rows, QString& odbcIni)
    {
        const QString folder = m_dir.filePath(QStringLiteral("%1-%2").arg(int(kind)).arg(rows));
        QDir().mkpath(folder);
        const std::vector<QStringList> data = sourceRows(kind, rows);
        const QStringList names = columnNames(kind);
        const bool employees = kind == Kind::Employees;
        QByteArray lines;
        for (const QStringList& r : data)
            lines += r.join(u';').toUtf8() + '\n';

        // Text: the definition's lines become the file's section of schema.ini on every run.
        const QString text = folder + QStringLiteral("/andmed.txt");
        {
            QFile f(text);
            if (!f.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot write the text source");
            f.write(names.join(u';').toUtf8() + '\n' + lines);
        }
        QString schema = QStringLiteral("Format=Delimited(;)\nColNameHeader=True\nCharacterSet=65001\nDateTimeFormat=yyyy-mm-dd hh:nn\n");
        for (int c = 0; c < names.size(); ++c)
            schema += QStringLiteral("Col%1=%2 %3\n").arg(c + 1).arg(names[c], !employees && c == 2 ? QStringLiteral("DateTime") : QStringLiteral("Text"));
        add(kind, rows, {Source::Text, QStringLiteral("Text"), text, QStringLiteral("SELECT * FROM [{file_name}]"), schema});

        const QString xls = folder + QStringLiteral("/andmed.xls");
        runWriter(QStringLiteral("perl"), {QStringLiteral(WEX_BENCH_DIR "/make_import_xls.pl"), xls, employees ? QStringLiteral("employees") : QStringLiteral("doors")}, lines);
        add(kind, rows, {Source::Xls, QStringLiteral("Excel 8.0"), xls, QStringLiteral("SELECT * FROM [Andmed$]"), {}});

        const QString xlsx = folder + QStringLiteral("/andmed.xlsx");
        {
            lxw_workbook* book = workbook_new(xlsx.toUtf8().constData());
            lxw_format* moment = workbook_add_format(book);
            format_set_num_format(moment, "yyyy-mm-dd hh:mm");
            lxw_worksheet* sheet = workbook_add_worksheet(book, "Andmed");
            for (int c = 0; c < names.size(); ++c)
                worksheet_write_string(sheet, 0, lxw_col_t(c), names[c].toUtf8().constData(), nullptr);
            for (size_t r = 0; r < data.size(); ++r)
                for (int c = 0; c < data[r].size(); ++c) {
                    if (!employees && c == 2) {
                        const QDateTime t = QDateTime::fromString(data[r][c], QStringLiteral("yyyy-MM-dd HH:mm"));
                        lxw_datetime d{t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), 0};
                        worksheet_write_datetime(sheet, lxw_row_t(r + 1), lxw_col_t(c), &d, moment);
                    } else {
                        worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), data[r][c].toUtf8().constData(), nullptr);
                    }
                }
            if (workbook_close(book) != LXW_NO_ERROR)
                throw std::runtime_error("cannot write the .xlsx source");
        }
        add(kind, rows, {Source::Xlsx, QStringLiteral("Excel 12.0"), xlsx, QStringLiteral("SELECT * FROM [Andmed$]"), {}});

        const QString dbf = folder + QStringLiteral("/andmed.dbf");
        runWriter(QStringLiteral("/usr/bin/python3"), {QStringLiteral(WEX_BENCH_DIR "/make_import_dbf.py"), dbf, employees ? QStringLiteral("employees") : QStringLiteral("doors")}, lines);
        add(kind, rows, {Source::Dbf, QStringLiteral("dBase III"), dbf, QStringLiteral("SELECT * FROM [{file_name}]"), {}});

        const QString sqlite = folder + QStringLiteral("/andmed.sqlite");
        {
            sqlite3* h = nullptr;
            if (sqlite3_open(sqlite.toUtf8().constData(), &h) != SQLITE_OK)
                throw std::runtime_error("cannot make the ODBC source");
            QString create = QStringLiteral("CREATE TABLE andmed (");
            for (int c = 0; c < names.size(); ++c)
                create += (c ? QStringLiteral(", ") : QString()) + names[c] + (!employees && c == 2 ? QStringLiteral(" TIMESTAMP") : QStringLiteral(" TEXT"));
            create += u')';
            sqlite3_exec(h, create.toUtf8().constData(), nullptr, nullptr, nullptr);
            sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* st = nullptr;
            const QString ins = QStringLiteral("INSERT INTO andmed VALUES (?%1)").arg(QStringLiteral(", ?").repeated(int(names.size()) - 1));
            sqlite3_prepare_v2(h, ins.toUtf8().constData(), -1, &st, nullptr);
            for (const QStringList& r : data) {
                for (int c = 0; c < r.size(); ++c) {
                    const QByteArray v = (!employees && c == 2 ? r[c] + QStringLiteral(":00") : r[c]).toUtf8();
                    sqlite3_bind_text(st, c + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
                }
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(h);
        }
        const QString dsn = QStringLiteral("wexbench_%1_%2").arg(int(kind)).arg(rows);
        odbcIni += QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\n\n").arg(dsn, sqlite);
        add(kind, rows, {Source::Odbc, QStringLiteral("ODBC"), dsn, QStringLiteral("SELECT * FROM andmed"), {}});
    }

    void add(Kind kind, int rows, StdSource src) { m_entries.push_back({kind, rows, std::move(src)}); }

    struct Entry {
        Kind kind;
        int rows;
        StdSource src;
    };
    QTemporaryDir m_dir;
    std::vector<Entry> m_entries;
};

struct StdRound {
    double run = 0;    // the whole run: definition set-up, read, collection, save
    double cpu = 0;    // its CPU time
    double read = 0;   // the source's open and query alone
    quint64 statements = 0;
    int stored = 0;
    QStringList rows;  // what the run stored, when asked for
};

// The standard import of the source's rows by a stored definition, on a copy of the prepared database; then the
// same source read alone.
StdRound stdImport(const Template& t, const StdSource& src, bool keepRows = false)
{
    static const int liik[] = {ilTootaja, ilTooleping, ilTooleping, ilPuudumine, ilUkseSLogi};
    Session s(t);
    const Ref<IBOStandardImport> d = OPFService->CreateNew<IBOStandardImport>();
    d->SetName(QStringLiteral("Mõõdetav"));
    d->SetDriver(src.driver);
    d->SetObjekt(TImpordiLiik(liik[int(t.kind())]));
    d->SetSQL(src.sql);
    d->SetSchema(src.schema);
    d->SetFirstRowAsNames(true);
    if (src.source == Source::Odbc)
        d->SetDataDir(src.file);
    d->Save();
    const QString file = src.source == Source::Odbc ? QString() : src.file;

    StdRound r;
    const quint64 s0 = s.db().statementsRun();
    auto start = Clock::now();
    const double cpu0 = cpuMs();
    TStdImportRun run;
    if (ExecuteStandardImport(d.get(), file, nullptr, run) != sirOk)
        throw std::runtime_error(qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(sourceName(src.source)), run.message)));
    r.run = ms(start, Clock::now());
    r.cpu = cpuMs() - cpu0;
    r.statements = s.db().statementsRun() - s0;
    r.stored = run.stored;
    if (run.skipped.Arv() != 0 || run.stored != t.rows())
        throw std::runtime_error(qPrintable(QStringLiteral("%1 of %2 rows stored from %3: %4")
                                                .arg(run.stored).arg(t.rows()).arg(QString::fromUtf8(sourceName(src.source)), run.skipped.Tekst())));
    if (keepRows)
        r.rows = storedRows(s, t.kind());

    // Read as the run reads it: the text file by the definition's section.
    sources::SourceOptions options;
    options.parameters = QStringLiteral("HDR=YES");
    QString database = src.source == Source::Odbc ? src.file : src.file;
    if (src.source == Source::Text || src.source == Source::Dbf)
        database = QFileInfo(src.file).absolutePath();
    if (src.source == Source::Text) {
        options.schemaFile = QFileInfo(src.file).fileName();
        options.schemaLines = src.schema.split(u'\n', Qt::SkipEmptyParts);
    }
    start = Clock::now();
    sources::ImportSource::open(src.driver, database, options)->query(QueryForFile(src.sql, file));
    r.read = ms(start, Clock::now());
    return r;
}

struct StdLine {
    wexbench::Stats raw, run;
    double cpuRatio = 0;   // median CPU time of the run / of the raw writes
    double readShare = 0;  // median read / median run
    quint64 statements = 0;
    int stored = 0;
};

StdLine measureStd(const Template& t, const StdSource& src, int rounds)
{
    sameRows(raw(t, true).rows, stdImport(t, src, true).rows, QString::fromUtf8(sourceName(src.source)));
    std::vector<double> a, b, ac, bc, reads;
    StdLine l;
    for (int r = 0; r < rounds; ++r) {
        StdRound i;
        Round w;
        if (r % 2 == 0) {
            w = raw(t);
            i = stdImport(t, src);
        } else {
            i = stdImport(t, src);
            w = raw(t);
        }
        a.push_back(w.ms);
        ac.push_back(w.cpu);
        bc.push_back(i.cpu);
        b.push_back(i.run);
        reads.push_back(i.read);
        l.statements = i.statements;
        l.stored = i.stored;
    }
    l.raw = wexbench::stats(a);
    l.run = wexbench::stats(b);
    l.readShare = wexbench::stats(reads).median / l.run.median;
    l.cpuRatio = wexbench::stats(bc).median / wexbench::stats(ac).median;
    return l;
}

}  // namespace

int main(int argc, char** argv)
{
    wextest::prepareProcess();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: bench_import [rounds [sizes]]   (rounds: at least 1, default 3; sizes: default 1000,10000)\n");
        return 2;
    }
    std::vector<int> sizes;
    for (const QString& size : (argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("1000,10000")).split(u','))
        if (size.toInt() > 0)
            sizes.push_back(size.toInt());
    const QStringList parts = (argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("imports,standard,rowlist")).split(u',');
    std::printf("Imports against the raw writes of the same rows (fb/ alone, one transaction, plain prepared INSERTs, with\n"
                "the UPDATE or DELETE that gives the same end state), %d rounds, each on a copy of the same prepared embedded\n"
                "database, forced writes on; both sides' stored rows compared once. Times in ms: median [min .. max];\n"
                "ratio = import / raw, goal: every line of %d rows or more at most %.0f times the raw writes; cpu = the\n"
                "same ratio of the process's CPU time (the engine's and the .xls helper's included), which a busy\n"
                "machine disturbs less;\n"
                "statements the import ran to collect the rows and to save them (the persons file's five steps counted\n"
                "together under save).\n\n",
                rounds, GoalRows, RatioGoal);
    std::printf("%-24s %6s %26s %26s %6s %-8s %6s %8s %8s\n", "kind", "rows", "raw (a)", "import (b)", "ratio", "goal", "cpu", "collect",
                "save");
    bool ok = true;
    auto miss = [&ok](const QString& why) {
        std::printf("   ^ %s\n", qPrintable(why));
        ok = false;
    };
    try {
        for (Kind kind : {Kind::Employees, Kind::NewContracts, Kind::ContinuedContracts, Kind::Absences, Kind::DoorLines, Kind::Persons}) {
            if (!parts.contains(QStringLiteral("imports")))
                break;
            quint64 firstCollection = 0, firstBeyond = 0;
            for (size_t i = 0; i < sizes.size(); ++i) {
                const Line l = measure(kind, sizes[i], rounds);
                const double ratio = l.import.median / l.raw.median;
                std::printf("%-24s %6d %8.1f [%6.1f .. %6.1f] %8.1f [%6.1f .. %6.1f] %6.2f %-8s %6.2f %8llu %8llu\n", kindName(kind),
                            l.rows, l.raw.median, l.raw.min, l.raw.max, l.import.median, l.import.min, l.import.max, ratio,
                            goalText(ratio, l.rows), l.cpuRatio, static_cast<unsigned long long>(l.collection),
                            static_cast<unsigned long long>(l.save));
                std::fflush(stdout);
                // The goals: the collection's statements do not grow with the rows, the save runs one a row and
                // a fixed few (the workers' guard rows of the imports that move or write schedule items in one;
                // the door log's read of the cards' workers and its clean-up; the persons file: its statements
                // beside its stored rows, the employees and contracts, do not grow), and the import takes at most
                // twice the raw writes.
                if (judged(l.rows) && ratio > RatioGoal)
                    ok = false;
                if (kind == Kind::Persons) {
                    const quint64 beyond = l.save - quint64(2 * l.stored);
                    if (i == 0)
                        firstBeyond = beyond;
                    else if (beyond != firstBeyond)
                        miss(QStringLiteral("the statements beside the stored rows grew with the rows (%1, at %2 rows %3)")
                                 .arg(beyond).arg(sizes[0]).arg(firstBeyond));
                    continue;
                }
                const quint64 saveGoal = quint64(l.stored) + (kind == Kind::DoorLines                                       ? 2
                                                              : kind == Kind::ContinuedContracts || kind == Kind::Absences ? 1
                                                                                                                           : 0);
                if (i == 0)
                    firstCollection = l.collection;
                else if (l.collection != firstCollection)
                    miss(QStringLiteral("the collection's statements grew with the rows"));
                if (l.save != saveGoal)
                    miss(QStringLiteral("the save ran %1 statements for %2 rows").arg(l.save).arg(l.stored));
            }
        }
        std::printf("\nStandard imports by a stored definition (the whole run: schema, read, collection, save) against the\n"
                    "raw writes of the same rows; cpu = the same ratio of CPU time (the .xls helper wex-srcread's\n"
                    "included); read = the source's open and query alone (the text file by the definition's section),\n"
                    "as a share of the run;\n"
                    "statements = the run's statements beyond one a stored row; goal: from %d rows on at most %.0f times the\n"
                    "raw writes.\n\n",
                    GoalRows, RatioGoal);
        std::printf("%-24s %-16s %6s %26s %26s %6s %-8s %6s %6s %10s\n", "kind", "source", "rows", "raw (a)", "run (b)", "ratio",
                    "goal", "cpu", "read", "statements");
        const StdSources sources(parts.contains(QStringLiteral("standard")) ? sizes : std::vector<int>());
        for (Kind kind : {Kind::Employees, Kind::DoorLines}) {
            if (!parts.contains(QStringLiteral("standard")))
                break;
            for (Source source : {Source::Text, Source::Xls, Source::Xlsx, Source::Dbf, Source::Odbc}) {
                quint64 firstStatements = 0;
                for (size_t i = 0; i < sizes.size(); ++i) {
                    const Template t(kind, sizes[i]);
                    const StdLine l = measureStd(t, sources.get(kind, sizes[i], source), rounds);
                    const double ratio = l.run.median / l.raw.median;
                    const quint64 beyond = l.statements - quint64(l.stored);
                    std::printf("%-24s %-16s %6d %8.1f [%6.1f .. %6.1f] %8.1f [%6.1f .. %6.1f] %6.2f %-8s %6.2f %5.0f%% %10llu\n",
                                kindName(kind), sourceName(source), sizes[i], l.raw.median, l.raw.min, l.raw.max, l.run.median,
                                l.run.min, l.run.max, ratio, goalText(ratio, sizes[i]), l.cpuRatio, l.readShare * 100,
                                static_cast<unsigned long long>(beyond));
                    std::fflush(stdout);
                    // The goals: the run's statements beside its writes do not grow with the rows, and the whole
                    // run takes at most twice the raw writes.
                    if (i == 0)
                        firstStatements = beyond;
                    else if (beyond != firstStatements)
                        miss(QStringLiteral("the run's statements beside its writes grew with the rows"));
                    if (judged(sizes[i]) && ratio > RatioGoal)
                        ok = false;
                }
            }
        }
        std::printf("\nThe import wizard's row list over the collected employees (kind 4): filling it, sorting it by a column and\n"
                    "\"Vali kõik\" after \"Tühista kõik valikud\", each against the collection of the same rows (AddRecord of\n"
                    "every row); statements = those the list ran; goal: no statement, and each step at most a fifth of\n"
                    "the collection. Times in ms: median [min .. max].\n\n");
        std::printf("%6s %26s %26s %26s %27s %6s %10s %-8s\n", "rows", "collection", "filling", "sorting", "Vali kõik", "worst",
                    "statements", "goal");
        for (int size : parts.contains(QStringLiteral("rowlist")) ? sizes : std::vector<int>()) {
            const Template t(Kind::Employees, size);
            std::vector<double> collect, fill, sort, selectAll;
            quint64 statements = 0;
            for (int r = 0; r < rounds; ++r) {
                const ListRound l = rowList(t);
                if (l.rows != size)
                    throw std::runtime_error("the row list lacks rows");
                collect.push_back(l.collect);
                fill.push_back(l.fill);
                sort.push_back(l.sort);
                selectAll.push_back(l.selectAll);
                statements = std::max(statements, l.listStatements);
            }
            const wexbench::Stats c = wexbench::stats(collect), f = wexbench::stats(fill), so = wexbench::stats(sort),
                                  v = wexbench::stats(selectAll);
            const double worst = std::max({f.median, so.median, v.median}) / c.median;
            const bool met = statements == 0 && worst <= 0.2;
            std::printf("%6d %8.1f [%6.1f .. %6.1f] %8.1f [%6.1f .. %6.1f] %8.1f [%6.1f .. %6.1f] %8.1f [%6.1f .. %6.1f] %6.2f %10llu %-8s\n",
                        size, c.median, c.min, c.max, f.median, f.min, f.max, so.median, so.min, so.max, v.median, v.min, v.max,
                        worst, static_cast<unsigned long long>(statements), met ? "met" : "NOT met");
            std::fflush(stdout);
            // The goals: the list runs no statement, and each of its steps takes at most a fifth of the collection.
            if (statements != 0)
                miss(QStringLiteral("the row list ran %1 statements").arg(statements));
            if (worst > 0.2)
                miss(QStringLiteral("a step of the row list took more than a fifth of the collection"));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_import: %s\n", e.what());
        return 1;
    }
    std::printf("\n%s\n", ok ? "Every goal holds." : "A goal is missed (marked above).");
    return ok ? 0 : 3;
}
