// Reports and exports of a program that already holds the month, after another workstation saved: two
// workstations on the private server, each with its own data manager, attachment and caches. A shows the unit's
// month (as its month window reads it) and prints; B adds an item and an activity; A prints again, and the paper
// or file equals what a fresh workstation prints, not A's first print.

#include "ServerSupport.h"

#include "domain/BOAllyksus.h"
#include "domain/BORegistrid.h"
#include "domain/BOTooleping.h"
#include "exchange/cExpKelmoXML.h"
#include "opf/cBOList.h"
#include "reports/HTMLReportSupport.h"
#include "reports/PdfTestTools.h"
#include "reports/cRepPDFAYTooH.h"
#include "reports/cRepPDFKuudeGr.h"
#include "reports/cRepPDFPerSum.h"
#include "reports/cRepPDFStructKoond.h"
#include "reports/cRepPDFTooTab.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTegevus.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "shell/HourExports.h"
#include "store/DBCreate.h"
#include "support/AsWorkstation.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace servertest;

// The unit a case prints: two contracts with morning shifts on the 1st to the 10th of February.
struct Yksus {
    // The object belongs to workstation A, which created it. The contracts and items are kept as
    // IDs so that another workstation can load its own objects for them.
    Ref<IBOAllyksus> yksus;
    TBOID lepingud[2] = {};
    // First the contract, then the day less one: itemid[1][3] is the second contract's item on the
    // 4th.
    TBOID itemid[2][10] = {};
};

// What a print gives: the PDF with its creation time and ID masked, the file, the lines.
using Prindi = std::function<QByteArray(IBOAllyksus* yksus, IBOList* lepingud, quint16 y, quint16 m)>;

// Without the masking two prints would differ by their creation time alone, so the final
// comparison could not hold and the check that B's save shows would prove nothing.
QByteArray pdf(TBasePDFReport& r)
{
    return pdftest::maskVolatile(pdftest::saveToBytes(r));
}

// Takes its contracts from the list handed in, so A's second print works on the objects A already
// held before B saved.
QByteArray tooajatabel(IBOAllyksus*, IBOList* lepingud, quint16 y, quint16 m)
{
    TPDFReportTooajatabel r;
    r.Aasta = y;
    r.Kuu = m;
    r.TimeFormat = tsTime;
    r.CellContent = cckKellad;
    r.SumColumns = {lsiTooH, lsiNormH, lsiYleH};
    r.SumRow = true;
    r.Nimetus = QStringLiteral("Tööajatabel");
    r.Toolepingud = lepingud;
    return pdf(r);
}

QByteArray yksuseTunnid(IBOAllyksus* yksus, IBOList* lepingud, quint16 y, quint16 m)
{
    TPDFAllyksuseTootunnidReport r;
    r.Aasta = y;
    r.Kuu = m;
    r.Allyksus = yksus;
    r.TimeFormat = tsTime;
    r.TLAndmed = TColumnsTootaja{ctkPerenimi};
    r.SumColumns = {lsiPaevaH, lsiOhtuH, lsiTooH};
    r.Toolepingud = lepingud;
    return pdf(r);
}

QByteArray perioodiSummad(IBOAllyksus*, IBOList* lepingud, quint16 y, quint16 m)
{
    TPDFPerioodiSummadReport r;
    r.Alates = encodeDate(y, m, 1);
    // The period runs over two months: for February from the 1st to the 31st of March. The fixed
    // 31 needs a following month of that length, so another m cannot be passed without a change
    // here.
    r.Kuni = encodeDate(y, m + 1, 31);
    r.TimeFormat = tsTime;
    r.TLAndmed = TColumnsTootaja{ctkPerenimi};
    r.SumColumns = {lsiPaevaH, lsiOhtuH, lsiTooH, lsiTooP};
    r.Toolepingud = lepingud;
    return pdf(r);
}

QByteArray lepinguKuud(IBOAllyksus*, IBOList* lepingud, quint16 y, quint16 m)
{
    TPDFReportTLKuudeTooajatabelid r;
    // Prints one contract only, the first on the list. B's ItemAndActivity changes both contracts,
    // so the change shows whichever of them comes first.
    r.Tooleping = lepingud->itemAs<IBOTooleping>(0);
    r.StartYear = y;
    r.StartMonth = m;
    r.EndYear = y;
    // m + 1 stays within the year for February; December would give month 13.
    r.EndMonth = quint16(m + 1);
    r.TimeFormat = tsTime;
    r.SumColumns = {lsiTooH, lsiQYleH};
    return pdf(r);
}

QByteArray struktuur(IBOAllyksus* yksus, IBOList*, quint16 y, quint16 m)
{
    TPDFStruktuuriKoondReport r;
    r.Aasta = y;
    r.Kuu = m;
    r.TimeFormat = tsTime;
    r.SumColumns = {lsiPaevaH, lsiOhtuH, lsiTooH, lsiTooP};
    // This report is given the unit itself as the one entry of its list, not the contracts A
    // holds, so A's contract list plays no part in this print.
    const Ref<TBaseBOList> omanikud = makeRef<TBaseBOList>(IBOAllyksus::iid(), true);
    omanikud->Add(yksus);
    r.Toolepingud = Ref<IBOList>(static_cast<IEditableBOList*>(omanikud.get()));
    return pdf(r);
}

QByteArray palgafail(IBOAllyksus*, IBOList* lepingud, quint16 y, quint16 m)
{
    TExportKelmoXML x;
    x.Aasta = y;
    x.Kuu = m;
    // A fixed clock and version keep two exports of the same data equal byte for byte.
    x.Kell = [] { return QDateTime(QDate(2026, 1, 1), QTime(12, 0)); };
    x.Versioon = QStringLiteral("1.0.0.0");
    QBuffer fail;
    fail.open(QIODevice::WriteOnly);
    // EXPECT and not ASSERT, because gtest's fatal checks return without a value and cannot stand
    // in a function that returns one.
    EXPECT_TRUE(x.Export(fail, lepingud));
    return fail.data();
}

QByteArray tunnidYksustes(IBOAllyksus*, IBOList* lepingud, quint16 y, quint16 m)
{
    const std::optional<QStringList> read = AllyksusteTunnid(lepingud, y, m);
    // A failed read becomes an empty array, which the test rejects after A's first print.
    return read ? read->join(u'\n').toUtf8() : QByteArray();
}

QByteArray html(IBOAllyksus* yksus, IBOList*, quint16 y, quint16 m)
{
    // Each print gets a host of its own, with its own directory and settings, so no output of an
    // earlier print can be picked up by a later one.
    reptest::RecordingRunHost host;
    TIniFile ini(host.IniFileName());
    const QString valja = host.dir.filePath(QStringLiteral("out"));
    // Has to be written before runHTML, so that the run finds the output directory in its
    // settings.
    ini.WriteString(QStringLiteral("Reporting"), QStringLiteral("TempDir"), valja);
    QDir().mkpath(valja);
    reptest::HTMLDefinition d;
    d.source = dsBOL;
    // The contracts are chosen by the unit's ID and not from the list passed in. The order by UID
    // keeps the rows in the same order in each print.
    d.query = "BO={21DBC50A-E118-4FC5-BEA1-00000000000D}\r\nIDF=T.UID\r\ntable=TAB_Tooleping T\r\nwhere=T.Allyksus = "
            + QByteArray::number(yksus->GetID()) + "\r\norder=T.UID";
    d.params = "[Proov]\r\nask=kuu\r\n[kuu]\r\ntype=rptMonth\r\n";
    // Year and month both come from the single month parameter "kuu", which is set below to the
    // first of the month.
    d.varMap = "template=mall.php\r\nCurYear=kuu\r\nCurMonth=kuu\r\n";
    // Writes a line per contract with 28 day cells, each followed by "|". February always has 28
    // days, and B's changes on the 4th and the 15th fall within them.
    d.php = "<?php for ($r = 0; $r < wex_GetRecordCount(); $r++) { for ($p = 1; $p <= 28; $p++) "
            "{ echo wex_GetGraafikuPaev($r, $p), '|'; } echo \"\\n\"; }";
    const reptest::HTMLRun run = reptest::runHTML(host, reptest::htmlDefinition(d).get(), [&](TReportParamEng& e) {
        e.GetParameterByName(QStringLiteral("kuu"))->SetValue(QDate(y, m, 1));
    });
    EXPECT_EQ(run.error, QString());
    return run.page;
}

// What B changes.
enum class Muutus {
    // An evening item on the 15th of the first contract; an activity on the second's 4th, saved with its item.
    ItemAndActivity,
    // Only an activity row on the second's 4th, as the door log's procedure writes one: the item's row stays.
    ActivityOnly,
};

struct Print {
    const char* name;
    // Has to differ from case to case, because the cases share one database: "TA" makes the unit
    // "PRTA" with the workers "PRTA0" and "PRTA1".
    const char* key;  // of the case's unit and employees
    Prindi prindi;
    Muutus muutus;
};

class ServerPrints : public ::testing::TestWithParam<Print> {
protected:
    // The database and the two workstations serve the whole suite; the cases stay apart by their
    // units. Without a server s_a stays null, which SetUp and TearDownTestSuite check.
    static void SetUpTestSuite()
    {
        if (env("WEX_TEST_SERVER").isEmpty())
            return;
        s_file = serverFile(QStringLiteral("prints.fdb"));
        wexdb::createDatabase(s_file);
        s_a = login(s_file);
        s_b = login(s_file);
        // The run-wide objects come from A, as in a program; B reads them the same.
        publish(s_a.get());
        CurrentSysUser = OPFService->Get<ISystemUser>(TSystemUser::DororozoID);
        // Only the IDs are kept, since each workstation has to load a shift object of its own. The
        // numbers are the shifts' starts in minutes after midnight: 8 × 60 = 480 and 14 × 60 =
        // 840.
        s_hommik = vahetus(QStringLiteral("Hommik 08-16"), 480)->GetID();
        s_ohtu = vahetus(QStringLiteral("Õhtu 14-22"), 840)->GetID();
    }

    static void TearDownTestSuite()
    {
        if (s_a)
            dropWorkstations(s_file, {&s_a, &s_b});
    }

    void SetUp() override
    {
        if (!s_a)
            GTEST_SKIP() << "no test server (run through with-private-server.sh)";
    }

    // Has to run inside asWorkstation, because what it creates and saves goes through the current
    // workstation's OPFService.
    static Yksus yksus(const QString& voti, quint16 y, quint16 m, IBOVahetus* hommik)
    {
        Yksus u;
        u.yksus = People::allyksus(voti);
        const Ref<IBOAmet> amet = People::amet(voti);
        for (int n = 0; n < 2; ++n) {
            // The contract begins on the 1st of December of the year before, so it is already
            // running when the printed month starts.
            const Ref<IBOTooleping> l = People::leping(People::tooline(voti + QString::number(n)).get(), u.yksus.get(),
                                                       amet.get(), encodeDate(y - 1, 12, 1));
            l->Save();
            u.lepingud[n] = l->GetID();
            for (int d = 1; d <= 10; ++d) {
                const Ref<IBOGraafikuItm> i = OPFService->CreateNew<IBOGraafikuItm>();
                i->SetTooleping(l);
                i->SetVahetus(hommik);
                i->SetKuupaev(encodeDate(y, m, d));
                i->Save();
                // Days count from 1 and the array from 0: the 4th goes to index 3.
                u.itemid[n][d - 1] = i->GetID();
            }
        }
        return u;
    }

    // The print of a workstation that reads the unit's month now for the first time.
    static QByteArray fresh(TBOID yksus, quint16 y, quint16 m, const Prindi& prindi)
    {
        // A new login for each call, so nothing read by A or B is in its caches and the print can
        // only come from the database.
        const Ref<TWEXDataManager> c = login(s_file);
        QByteArray read;
        wextest::asWorkstation(c.get(), [&] {
            const Ref<IBOAllyksus> u = OPFService->Get<IBOAllyksus>(yksus);
            read = prindi(u.get(), u->GetToolepingud(y, m, nullptr).get(), y, m);
        });
        c->clearCaches();
        return read;
    }

    static inline fb::ConnectParams s_file;
    static inline TBOID s_hommik = 0, s_ohtu = 0;
    static inline Ref<TWEXDataManager> s_a, s_b;
};

TEST_P(ServerPrints, APrintAfterAnotherWorkstationsSaveShowsWhatTheDatabaseHolds)
{
    const Print& c = GetParam();
    const quint16 y = quint16(QDate::currentDate().year() + 1), m = 2;  // a month of the database's open months
    const QString voti = QStringLiteral("PR") + QString::fromLatin1(c.key);
    Yksus u;
    // A creates the data itself, so its caches may hold these items even before its first print,
    // as in a program that has been in use for a while.
    wextest::asWorkstation(s_a.get(), [&] { u = yksus(voti, y, m, OPFService->Get<IBOVahetus>(s_hommik).get()); });

    // A shows the month as its month window reads it, and prints.
    Ref<IBOList> lepingud;
    QByteArray esimene;
    wextest::asWorkstation(s_a.get(), [&] {
        // The list outlives this block on purpose: A's second print gets the same list and
        // contract objects, as a window left open would hand them over.
        lepingud = u.yksus->GetToolepingud(y, m, nullptr);
        // A failed ASSERT leaves only the lambda, not the test. esimene then stays empty, and the
        // check after the block ends the test.
        ASSERT_EQ(lepingud->GetCount(), 2);
        LaeLepinguteKuuGraafikud(lepingud, y, m);
        esimene = c.prindi(u.yksus.get(), lepingud.get(), y, m);
    });
    ASSERT_FALSE(esimene.isEmpty());

    // B saves.
    if (c.muutus == Muutus::ActivityOnly) {
        // A plain attachment without a data manager, so no program code takes part in this write.
        // The values 60 and 120 are those the other branch sets on its activity object.
        fb::Database db;
        db.attach(s_file);
        wextest::exec(db, QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, Graafik, Tegevus, AlgMin, Kestus) "
                                         "VALUES (GEN_ID(GEN_TAB_GrPaevaTood, 1), %1, %2, 60, 120)")
                              .arg(u.itemid[1][3])
                              .arg(tlkMitteToo));
    } else {
        // B loads the contract, the shift and the item by ID through its own OPFService; A's
        // objects are not touched and learn nothing of the change directly.
        wextest::asWorkstation(s_b.get(), [&] {
            const Ref<IBOGraafikuItm> i = OPFService->CreateNew<IBOGraafikuItm>();
            i->SetTooleping(OPFService->Get<IBOTooleping>(u.lepingud[0]));
            i->SetVahetus(OPFService->Get<IBOVahetus>(s_ohtu));
            i->SetKuupaev(encodeDate(y, m, 15));
            i->Save();
            const Ref<IBOGraafikuItm> tooga = OPFService->Get<IBOGraafikuItm>(u.itemid[1][3]);
            const Ref<ITegevusteList> tood = tooga->GetTegevused();
            const Ref<IBOTegevus> t = supports<IBOTegevus>(tood->LooUusTegevuseObj());
            t->SetGraafik(tooga.get());
            t->SetTooliik(OPFService->Get<IBOTooLiik>(tlkMitteToo));
            t->SetAlgIntervall(60);
            t->SetKestus(120);
            // The activity has no save of its own: it joins the item's list, and the Save of the
            // item stores it.
            tood->LisaTegevus(t);
            tooga->Save();
        });
    }
    const QByteArray praegu = fresh(u.yksus->GetID(), y, m, c.prindi);
    // Guards the last comparison: if B's change did not appear in this kind of print, A's stale
    // print would equal the fresh one and the test would pass without proving anything.
    ASSERT_NE(praegu, esimene) << "B's save does not show in the print";

    // A prints again.
    QByteArray teine;
    // Nothing is reloaded by hand between the two prints, so it is up to the print itself to
    // notice that the month held by A is out of date.
    wextest::asWorkstation(s_a.get(), [&] { teine = c.prindi(u.yksus.get(), lepingud.get(), y, m); });
    EXPECT_EQ(teine, praegu);
}

// The activity-only change runs for the timesheet and the structure report, the other prints take
// the item and the activity together. A new print needs a function of the Prindi form and an
// unused key.
INSTANTIATE_TEST_SUITE_P(
    Workstations, ServerPrints,
    ::testing::Values(Print{"Timesheet", "T", tooajatabel, Muutus::ItemAndActivity},
                      Print{"TimesheetActivity", "TA", tooajatabel, Muutus::ActivityOnly},
                      Print{"UnitHours", "U", yksuseTunnid, Muutus::ItemAndActivity},
                      Print{"PeriodSums", "P", perioodiSummad, Muutus::ItemAndActivity},
                      Print{"ContractMonths", "C", lepinguKuud, Muutus::ItemAndActivity},
                      Print{"Structure", "S", struktuur, Muutus::ItemAndActivity},
                      Print{"StructureActivity", "SA", struktuur, Muutus::ActivityOnly},
                      Print{"PayrollFile", "X", palgafail, Muutus::ItemAndActivity},
                      Print{"HourExport", "H", tunnidYksustes, Muutus::ItemAndActivity},
                      Print{"HTMLReport", "W", html, Muutus::ItemAndActivity}),
    [](const ::testing::TestParamInfo<Print>& p) { return std::string(p.param.name); });

}  // namespace
