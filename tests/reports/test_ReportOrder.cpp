// The "Järjesta" choice of the program's own contract reports: each package's data source sorts by the
// chosen key (surname, first name, unit, position), and the printed rows follow it.
#include "schedule/ItemFixture.h"

#include "domain/BOSysReport.h"
#include "reports/RepEngine.h"
#include "reports/RepPackage.h"
#include "reports/RepParams.h"
#include "reports/cRepPDFAYTooH.h"
#include "reports/cRepPDFTooTab.h"
#include "schedule/BOSystemUser.h"

#include "PdfTestTools.h"
#include "RecordingRunHost.h"
#include "ReportTestSupport.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Each report's own query is run with a chosen "Jarjestus" value, and the resulting contract order
// is compared with a fixed one. The suite set-up saves three contracts once. listed() runs a
// report's data source over them, and printedOrder() recovers the order from the PDF text. They
// are saved as Vaher, Kask, Lepik, an order that no sort key produces, so a list left in saved
// order fails every comparison.
class ReportOrder : public ItemDb {
public:
    // Three people whose surnames, first names, units and positions each sort another way.
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        RegReportsFromZIP(TZipArchive::FromBytes(ProgramReportPackages(), QStringLiteral("WEXAruanded.zip")));
        s_yksus = allyksus(QStringLiteral("Järjestus"));
        s_lepingud.push_back(inimene(QStringLiteral("Anna"), QStringLiteral("Vaher"), QStringLiteral("B-osa"), QStringLiteral("Arst")));
        s_lepingud.push_back(inimene(QStringLiteral("Mari"), QStringLiteral("Kask"), QStringLiteral("C-osa"), QStringLiteral("Kokk")));
        s_lepingud.push_back(inimene(QStringLiteral("Berit"), QStringLiteral("Lepik"), QStringLiteral("A-osa"), QStringLiteral("Bussijuht")));
    }
    // The static members would outlive the suite, so their references are dropped before the base
    // tear-down. Clearing the vector also keeps a repeated run from starting with the previous
    // contracts.
    static void TearDownTestSuite()
    {
        s_lepingud.clear();
        s_yksus.reset();
        ItemDb::TearDownTestSuite();
    }

protected:
    // The worker, unit and position are saved before the contract that refers to them, and the
    // contract is read back by its ID. It starts on 1 January 2010, ahead of the March 2010 period
    // that listed() asks for.
    static Ref<IBOTooleping> inimene(const QString& eesnimi, const QString& perenimi, const QString& yksus, const QString& amet)
    {
        Ref<IBOTooline> t = OPFService->CreateNew<IBOTooline>();
        t->SetEesnimi(eesnimi);
        t->SetPerenimi(perenimi);
        // The code is built from the surname, so it differs between people as long as their
        // surnames do.
        t->SetIsikukood(QStringLiteral("4") + perenimi);
        t->Save();
        Ref<IBOAllyksus> a = OPFService->CreateNew<IBOAllyksus>();
        a->SetName(yksus);
        a->Save();
        Ref<IBOAmet> am = OPFService->CreateNew<IBOAmet>();
        am->SetName(amet);
        am->Save();
        Ref<IBOTooleping> l = leping(t.get(), a.get(), am.get(), d(2010, 1, 1));
        l->Save();
        return OPFService->Get<IBOTooleping>(l->GetID());
    }

    // The surnames of the contracts the report's own data source lists for March 2010 in the chosen order.
    static QStringList listed(TBOID reportId, const QString& jarjestus, Ref<IBOList>* keep = nullptr)
    {
        const Ref<IBOSysReport> report = OPFService->Get<IBOSysReport>(reportId);
        EXPECT_TRUE(report);
        TReportParamEng eng(report.get());
        // The reports name their date parameters differently, so only those found are set. Either
        // start name gets 1 March, and "kuni" gets 31 March.
        for (const char* name : {"kuupaev", "alates"})
            if (TReportParameter* p = eng.GetParameterByName(QString::fromLatin1(name)))
                p->SetValue(QDate(2010, 3, 1));
        if (TReportParameter* p = eng.GetParameterByName(QStringLiteral("kuni")))
            p->SetValue(QDate(2010, 3, 31));
        // The order parameter is required of every report passed in. A missing one is recorded as
        // a failure but does not end the helper, because an ASSERT cannot be used in a function
        // that returns a value.
        TReportParameter* order = eng.GetParameterByName(QStringLiteral("Jarjestus"));
        EXPECT_TRUE(order);
        if (order)
            order->SetValue(jarjestus);
        TPDFReportEngine engine;
        engine.Report = report;
        engine.ParamEng = &eng;
        // The query parts are taken only after the parameters have their values.
        const TBaseReportEngine::QueryParts parts = TBaseReportEngine::InitQueryParts(report.get(), eng);
        engine.BOClass = QUuid::fromString(parts.bo.trimmed());
        engine.CurYear = 2010;
        engine.CurMonth = 3;
        // The rights of the run's user are another test's matter: the administrator sees every contract.
        const auto user = CurrentSysUser;
        CurrentSysUser = supports<ISystemUser>(OPFService->GetBO(ISystemUser::iid(), TSystemUser::DororozoID));
        engine.SetupQuery(parts);
        // CurrentSysUser is shared state, so the previous user returns as soon as the query has
        // been set up.
        CurrentSysUser = user;
        QStringList names;
        for (int i = 0; engine.DataList && i < engine.DataList->GetCount(); ++i) {
            const Ref<IBOTooleping> l = engine.DataList->itemAs<IBOTooleping>(i);
            // Matching by ID leaves out other contracts in the database while keeping the list's
            // order.
            if (std::any_of(s_lepingud.begin(), s_lepingud.end(), [&](const Ref<IBOTooleping>& o) { return o->GetID() == l->GetID(); }))
                names << l->GetTooline()->GetPerenimi();
        }
        // The caller receives the whole list, including contracts left out of the returned names.
        if (keep)
            *keep = engine.DataList;
        return names;
    }

    // The surnames in the order they stand in the text.
    static QStringList printedOrder(const QString& text)
    {
        QList<QPair<qsizetype, QString>> at;
        for (const QString& name : {QStringLiteral("Vaher"), QStringLiteral("Kask"), QStringLiteral("Lepik")})
            at << qMakePair(text.indexOf(name), name);
        // Pairs sort by position first. With Vaher at 40, Kask at 90 and Lepik missing at -1, the
        // result is Vaher, Kask, and the shorter list then fails the comparison.
        std::sort(at.begin(), at.end());
        QStringList names;
        for (const auto& [pos, name] : at)
            if (pos >= 0)
                names << name;
        return names;
    }

    // The engine's messages and progress go nowhere visible.
    reptest::RecordingRunHost host;
    static inline Ref<IBOAllyksus> s_yksus;
    static inline std::vector<Ref<IBOTooleping>> s_lepingud;
};

TEST_F(ReportOrder, EveryContractReportListsInTheChosenOrder)
{
    const QStringList perenimi{QStringLiteral("Kask"), QStringLiteral("Lepik"), QStringLiteral("Vaher")};
    // Anna, Berit, Mari are Vaher, Lepik, Kask. The positions Arst, Bussijuht, Kokk give the same
    // row order.
    const QStringList eesnimi{QStringLiteral("Vaher"), QStringLiteral("Lepik"), QStringLiteral("Kask")};
    // A-osa, B-osa, C-osa belong to Lepik, Vaher and Kask.
    const QStringList yksus{QStringLiteral("Lepik"), QStringLiteral("Vaher"), QStringLiteral("Kask")};
    const QStringList amet{QStringLiteral("Vaher"), QStringLiteral("Lepik"), QStringLiteral("Kask")};
    for (const TBOID id : {18, 20, 24, 28, 30, 31, 32, 33, 34, 37}) {
        EXPECT_EQ(listed(id, QStringLiteral("PERENIMI")), perenimi) << "report " << id;
        EXPECT_EQ(listed(id, QStringLiteral("EESNIMI")), eesnimi) << "report " << id;
        EXPECT_EQ(listed(id, QStringLiteral("ALLYKSUS")), yksus) << "report " << id;
        EXPECT_EQ(listed(id, QStringLiteral("AMET")), amet) << "report " << id;
        // No choice at all falls back to the surname.
        EXPECT_EQ(listed(id, QString()), perenimi) << "report " << id;
    }
}

TEST_F(ReportOrder, ThePrintedRowsFollowTheChoice)
{
    REPTEST_NEED_TOOL("pdftotext");
    // The two choices expect different orders, and neither is the surname order, so a report that
    // ignores the choice or sorts again by surname fails.
    for (const QString& choice : {QStringLiteral("AMET"), QStringLiteral("ALLYKSUS")}) {
        const QStringList expected = listed(18, choice);
        // Without three names, an empty expectation would match a printout that shows none of
        // them.
        ASSERT_EQ(expected.size(), 3) << choice.toStdString();
        // The timesheet: one block per contract.
        Ref<IBOList> lepingud;
        listed(18, choice, &lepingud);
        TPDFReportTooajatabel tabel;
        tabel.Aasta = 2010;
        tabel.Kuu = 3;
        tabel.Toolepingud = lepingud;
        EXPECT_EQ(printedOrder(pdftest::writeAndReadBack(tabel).text), expected) << choice.toStdString();
        // A sum table: one line per contract.
        listed(32, choice, &lepingud);
        TPDFAllyksuseTootunnidReport summad;
        summad.Aasta = 2010;
        summad.Kuu = 3;
        summad.Allyksus = s_yksus;
        // The surname column is what printedOrder() searches for.
        summad.TLAndmed = TColumnsTootaja{ctkPerenimi};
        summad.SumColumns = {lsiTooH};
        summad.Toolepingud = lepingud;
        EXPECT_EQ(printedOrder(pdftest::writeAndReadBack(summad).text), expected) << choice.toStdString();
    }
}

}  // namespace
