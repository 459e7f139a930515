// What an HTML report of a contract list costs the database: the program's timesheet runs the same statements
// over a unit of many contracts as over one of a few, also where employees change their contract in the month.

#include "HTMLReportSupport.h"

#include "reports/RepPackage.h"
#include "schedule/TracedItemFixture.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTooHMeetod.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

class HTMLStatements : public TracedItemDb {
public:
    static constexpr int Aasta = 2009, Kuu = 5;

    // The program's packages; units of 3 and 12 contracts, each working two days; every other one ends on 14 May
    // and goes on in a new version from the 15th; every third one's norm is its planned hours, with its May plan
    // approved (no copy saved) and a day of leave.
    static void SetUpTestSuite()
    {
        TracedItemDb::SetUpTestSuite();
        CurrentSysUser = OPFService->Get<ISystemUser>(TSystemUser::DororozoID);
        const TZipImportResult packages =
            RegReportsFromZIP(TZipArchive::FromBytes(ProgramReportPackages(), QStringLiteral("WEXAruanded.zip")));
        ASSERT_EQ(packages.errors, QStringList());
        const Ref<IBOVahetus> v = vahetus(vhlToopaev, 8 * 60, 480);
        const Ref<IBOVahetus> puhkus = vahetus(vhlPuhkus, 0, 1440);
        for (int n : {3, 12}) {
            const QString k = QStringLiteral("HST%1").arg(n);
            const Ref<IBOAllyksus> u = allyksus(k);
            for (int i = 0; i < n; ++i) {
                Ref<IBOTooleping> l = lepingUksuses(u, k + u'-' + QString::number(i));
                for (int p : {4, 5})
                    item(l, v, d(Aasta, Kuu, p))->Save();
                if (i % 3 == 0) {
                    l->SetNormHLiik(nhlPlanTH);
                    l->Save();
                    item(l, puhkus, d(Aasta, Kuu, 7))->Save();
                    exec(QStringLiteral("EXECUTE PROCEDURE SetGrPlaneeringuOlek(%1, %2, %3, 'T')").arg(Aasta).arg(Kuu).arg(l->GetID()));
                }
                if (i % 2 == 0)
                    item(uusVersioon(l.get(), u.get(), d(Aasta, Kuu, 15)), v, d(Aasta, Kuu, 18))->Save();
            }
            yksused.push_back(u->GetID());
        }
    }
    static void TearDownTestSuite()
    {
        CurrentSysUser.reset();
        TracedItemDb::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        TIniFile(host.IniFileName()).WriteString(QStringLiteral("Reporting"), QStringLiteral("TempDir"), host.dir.filePath(QStringLiteral("out")));
        QDir().mkpath(host.dir.filePath(QStringLiteral("out")));
    }

    static void unusta()
    {
        unustaTyybid({IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(),
                      IBOOsakond::iid(), IBOVahetus::iid(), IBOVahetuseLiik::iid(), IBOTooHMeetod::iid(), IBOAmet::iid()});
    }

    // The timesheet package (42) over the unit's month, the work hours in the cells.
    reptest::HTMLRun tabel(TBOID yksus)
    {
        const Ref<IBOSysReport> report = supports<IBOSysReport>(OPFService->GetBO(IBOSysReport::iid(), 42));
        return reptest::runHTML(host, report.get(), [yksus](TReportParamEng& e) {
            e.GetParameterByName(QStringLiteral("kuupaev"))->SetValue(QDate(Aasta, Kuu, 1));
            e.GetParameterByName(QStringLiteral("allyksus"))->SetBOValue(OPFService->Get<IBOAllyksus>(yksus).get());
            e.GetParameterByName(QStringLiteral("lahter"))->SetValue(QStringLiteral("3"));
        });
    }

    reptest::RecordingRunHost host;
    inline static std::vector<TBOID> yksused;
};

TEST_F(HTMLStatements, AUnitOfManyContractsCostsTheStatementsOfAFew)
{
    tabel(yksused.front());  // the run's own lookups, once a run
    QList<qsizetype> lauseid;
    QStringList tekstid;
    const QRegularExpression rida(QStringLiteral("<tr data-leping=\"\\d+\">"));
    for (TBOID yksus : yksused) {
        unusta();
        const int lepinguid = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Tooleping WHERE Allyksus = %1").arg(yksus)).toInt();
        tracedStatements().clear();
        const reptest::HTMLRun r = tabel(yksus);
        lauseid << tracedStatements().size();
        tekstid << tracedStatements().join(u'\n');
        ASSERT_EQ(r.error, QString());
        const QByteArray& page = r.page;
        // Every version of the month is a row.
        EXPECT_EQ(QString::fromLatin1(page).count(rida), lepinguid) << page.left(3000).constData();
    }
    EXPECT_EQ(lauseid[0], lauseid[1]) << tekstid[0].toStdString() << "\n--- more contracts:\n" << tekstid[1].toStdString();
}

}  // namespace
