// The registers a month refers to (job titles, departments, pay types, analytics codes, shift kinds) are read
// once in a session: the identity caches keep them, so a month opened again, its contracts and items read
// anew, reads none of them, on the demo organisation as a planner's program opens it.

#include "DemoRunGlobals.h"
#include "domain/BOAllyksus.h"
#include "domain/BOAnalyytika.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTooHMeetod.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/BOCache.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOGrAnalyytika.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOSystemUser.h"
#include "schedule/CachedCalcKuuGraafik.h"
#include "schedule/LepinguKuuSumma.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"
#include "schedule/YHPSummad.h"
#include "shell/DemoBuild.h"
#include "support/TestDatabase.h"
#include "support/TracedDataManager.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace wextest;

namespace {

class DemoRegisterReads : public SuiteDbTest<TestDatabase::Content::Demo> {
public:
    static void SetUpTestSuite()
    {
        SuiteDbTest::SetUpTestSuite();
        s_dm = publishTracedDataManager(database().path());
        publishDemoRunGlobals();
    }
    static void TearDownTestSuite()
    {
        releaseDemoRunGlobals();
        OPFService.reset();
        OPFFilterBuilder.reset();
        s_dm->clearCaches();
        s_dm.reset();
        SuiteDbTest::TearDownTestSuite();
    }

protected:
    // The month's own objects new to the program, as when a planner opens a month again: the registers stay.
    static void unustaKuu()
    {
        for (const QUuid& type : {IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(),
                                  IBOVahetus::iid(), IBOTooLiik::iid(), IBOGrAnalyytika::iid(), IBOTooHMeetod::iid(),
                                  IBOLisatasuItm::iid(), IBOToolepinguKuuNormH::iid()})
            if (TBOOPFInfo* info = s_dm->GetBOOPFInfo(type))
                info->cache = std::make_unique<TRBTBOCache>();
    }

    // The registers too, as when the program has just started.
    static void unustaKoik()
    {
        unustaKuu();
        for (const QUuid& type : {IBOAmet::iid(), IBOOsakond::iid(), IBOTasuliik::iid(), IBOAnalyytikakood::iid(),
                                  IBOVahetuseLiik::iid(), IBOProjekt::iid()})
            if (TBOOPFInfo* info = s_dm->GetBOOPFInfo(type))
                info->cache = std::make_unique<TRBTBOCache>();
    }

    // The registers whose rows the statements read.
    static QStringList registrid(const QStringList& statements)
    {
        static const QRegularExpression tabel(QStringLiteral("\\b(TAB_Amet|TAB_Osakond|TAB_Tasuliik|TAB_Analkood|TAB_VahetuseLiik|TAB_Projekt)\\b"));
        QStringList found;
        for (const QString& s : statements)
            for (auto it = tabel.globalMatch(s); it.hasNext();)
                if (const QString t = it.next().captured(1); !found.contains(t))
                    found << t;
        found.sort();
        return found;
    }

    static TBOID yksus() { return scalar(QStringLiteral("SELECT MIN(UID) FROM TAB_Allyksus")).toLongLong(); }

    inline static Ref<TTracedDataManager> s_dm;
};

// A unit's month as its grid and footer show it, and every sum and period balance of its contracts read as a set.
struct Work {
    const char* name;
    std::function<void(TBOID unit, quint16 aasta, quint16 kuu)> run;
};

const Work works[] = {
    {"a unit's month",
     [](TBOID unit, quint16 aasta, quint16 kuu) {
         const Ref<IObjektiKuuSummad> kg = supports<IObjektiKuuSummad>(OPFService->Get<IBOAllyksus>(unit)->GetKuuGraafik(aasta, kuu));
         const Ref<IBOList> items = kg->GetGraafik();
         for (int i = 0; i < items->GetCount(); ++i) {
             const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i);
             if (const Ref<IBOTooleping> l = item->GetTooleping())
                 l->GetAmet();
             const Ref<ITegevusteList> tood = item->GetTegevused();
             for (int t = 0; t < tood->GetCount(); ++t)
                 supports<IBOTegevus>(tood->GetItem(t))->GetAnalyytika();
         }
         kg->GetTootunnid();
     }},
    {"the period of a unit's contracts",
     [](TBOID unit, quint16 aasta, quint16 kuu) {
         const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(unit)->GetToolepingud(aasta, kuu, nullptr);
         LaeLepinguteKuuGraafikud(lepingud, aasta, kuu);
         for (int i = 0; i < lepingud->GetCount(); ++i) {
             const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(i);
             for (int s = 0; s < LepinguSummaCount; ++s)
                 GetLepinguKuuSumma(l->GetGraafik(aasta, kuu), static_cast<TLepinguSummaItem>(s));
             l->GetYHPSummad(encodeDate(aasta, kuu, 1))->GetPerioodiYletunnid();
         }
     }},
};

TEST_F(DemoRegisterReads, AMonthOpenedAgainReadsNoRegisterItReadTheFirstTime)
{
    const demo::TDemoKuud k = wextest::DemoTestKuud();
    QStringList& traced = tracedStatements();
    for (const Work& w : works) {
        SCOPED_TRACE(w.name);
        unustaKoik();
        traced.clear();
        w.run(yksus(), quint16(k.aasta), quint16(k.kuu));
        const QStringList esimene = registrid(traced);
        EXPECT_TRUE(esimene.contains(QStringLiteral("TAB_Amet")) && esimene.contains(QStringLiteral("TAB_VahetuseLiik")))
            << esimene.join(u' ').toStdString();
        QStringList teine, kolmas;
        for (QStringList* lugemine : {&teine, &kolmas}) {
            unustaKuu();
            traced.clear();
            w.run(yksus(), quint16(k.aasta), quint16(k.kuu));
            *lugemine = traced;
        }
        EXPECT_EQ(registrid(teine), QStringList());
        EXPECT_EQ(teine, kolmas);
    }
}

}  // namespace
