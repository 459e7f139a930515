// What reading a stored regime costs: its days and the activities of all their variants come in a fixed
// number of statements, however many days the regime has, and every variant still gets its own activities.

#include "schedule/BOGraafikuKoostamine.h"
#include "TracedItemFixture.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

QStringList& traced = wextest::tracedStatements();

class RegimeLoads : public TracedItemDb {
protected:
    // A stored regime of every weekday that depends on the day type: each day has a Monday variant with two
    // activities and a Sunday variant with one; the day number is in the activities' lengths.
    static TBOID salvestatud(const QString& nimi, int paevi)
    {
        const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
        Ref<IBOTyypgraafik> g = OPFService->CreateNew<IBOTyypgraafik>();
        g->SetName(nimi);
        g->SetSoltubPaevatyybist(true);
        g->SetMonday(true);
        g->SetTuesday(true);
        g->SetWednesday(true);
        g->SetThursday(true);
        g->SetFriday(true);
        g->SetSaturday(true);
        g->SetSunday(true);
        for (int n = 1; n <= paevi; ++n) {
            const Ref<IBOTyypgraafikuPaev> p = OPFService->CreateNew<IBOTyypgraafikuPaev>();
            p->SetGraafik(g);
            g->GetTyypPaevad()->LisaPaev(p);
            for (int variant : {0, 6})
                p->GetPaevaObj(variant)->SetVahetus(v);
            too(p, 0, 60, quint16(n));
            too(p, 0, 120, quint16(n));
            too(p, 6, 300, quint16(n));
        }
        g->Save();
        return g->GetID();
    }

    static void too(IBOTyypgraafikuPaev* p, int variant, int alg, quint16 kestus)
    {
        const Ref<ITegevusteList> list = p->GetPaevaObj(variant)->GetTegevused();
        const Ref<IBOTegevuseKestus> t = list->LooUusTegevuseObj();
        t->SetTooliik(OPFService->Get<IBOTooLiik>(tlkTooluus));
        t->SetAlgIntervall(alg);
        t->SetKestus(kestus);
        list->LisaTegevus(t);
    }

    // Start and length of each activity of a variant, in list order.
    static QList<QPair<int, int>> tood(IBOTyypgraafikuPaev* p, int variant)
    {
        QList<QPair<int, int>> result;
        const Ref<ITegevusteList> list = p->GetPaevaObj(variant)->GetTegevused();
        for (int i = 0; i < list->GetCount(); ++i)
            result << qMakePair(list->GetTegevus(i)->GetAlgIntervall(), int(list->GetTegevus(i)->GetKestus()));
        return result;
    }

    static qsizetype lugemisi(const QString& tabel)
    {
        qsizetype n = 0;
        for (const QString& sql : traced)
            if (sql.startsWith(QStringLiteral("SELECT")) && sql.contains(QStringLiteral(" FROM ") + tabel + u' '))
                ++n;
        return n;
    }

    // Reads the regime anew and walks what a planner's work walks: every day and variant, a composition
    // over a month, a save. The statements that read days and activities, as "days:activities".
    static QString loeJaKasuta(TBOID id, int paevi)
    {
        unustaTyybid({IBOTyypgraafik::iid(), IBOTyypgraafikuPaev::iid(), IBOTyypGPaevaToo::iid()});
        traced.clear();
        const Ref<IBOTyypgraafik> g = OPFService->Get<IBOTyypgraafik>(id);
        const Ref<ITyypgraafikuPaevad> paevad = g->GetTyypPaevad();
        EXPECT_EQ(paevad->GetCount(), paevi);
        for (int i = 0; i < paevad->GetCount(); ++i) {
            const Ref<IBOTyypgraafikuPaev> p = paevad->GetPaev(i);
            const int n = i + 1;
            EXPECT_EQ(tood(p, 0), (QList<QPair<int, int>>{{60, n}, {120, n}})) << "day " << n;
            EXPECT_EQ(tood(p, 6), (QList<QPair<int, int>>{{300, n}})) << "day " << n;
            EXPECT_TRUE(tood(p, 3).isEmpty()) << "day " << n;
            EXPECT_FALSE(p->Description().isEmpty());
        }
        // 3 May 2010 is a Monday, 9 May a Sunday.
        const Ref<IBOGraafikuKoostamine> k = g->KoostaGraafik(1, d(2010, 5, 3), d(2010, 5, 9));
        EXPECT_EQ(k->GetPaev(1)->GetTegevused()->GetCount(), 2);
        EXPECT_EQ(k->GetPaev(7)->GetTegevused()->GetCount(), 1);
        g->SetName(g->GetName() + QStringLiteral(" muudetud"));
        g->Save();
        return QStringLiteral("%1:%2").arg(lugemisi(QStringLiteral("TAB_TyypGrPaev"))).arg(lugemisi(QStringLiteral("TAB_TyypGrPaevaTood")));
    }
};

TEST_F(RegimeLoads, DaysAndActivitiesOfAllVariantsComeInOneStatementEach)
{
    const TBOID lyhike = salvestatud(QStringLiteral("Kaks päeva"), 2);
    const TBOID pikk = salvestatud(QStringLiteral("Seitse päeva"), 7);
    EXPECT_EQ(loeJaKasuta(lyhike, 2), QStringLiteral("1:1"));
    EXPECT_EQ(loeJaKasuta(pikk, 7), QStringLiteral("1:1"));

    // The save kept every activity where it was.
    EXPECT_EQ(rows(QStringLiteral("SELECT t.VahPaev || COUNT(*) FROM TAB_TyypGrPaevaTood t JOIN TAB_TyypGrPaev d ON d.UID=t.GrPaev "
                                  "WHERE d.Graafik=%1 GROUP BY t.VahPaev ORDER BY t.VahPaev").arg(pikk)),
              (QStringList{QStringLiteral("E14"), QStringLiteral("P7")}));
}

// A day read again after the regime's activities were handed out reads its own, and finds what was saved.
TEST_F(RegimeLoads, ARefreshedDayReadsItsVariantsAgain)
{
    const TBOID id = salvestatud(QStringLiteral("Värske"), 2);
    unustaTyybid({IBOTyypgraafik::iid(), IBOTyypgraafikuPaev::iid(), IBOTyypGPaevaToo::iid()});
    const Ref<IBOTyypgraafik> g = OPFService->Get<IBOTyypgraafik>(id);
    const Ref<IBOTyypgraafikuPaev> p = g->GetTyypPaevad()->GetPaev(1);
    ASSERT_EQ(tood(p, 0).size(), 2);
    too(p, 0, 240, 5);
    g->Save();
    p->Refresh();
    traced.clear();
    EXPECT_EQ(tood(p, 0), (QList<QPair<int, int>>{{60, 2}, {120, 2}, {240, 5}}));
    EXPECT_EQ(lugemisi(QStringLiteral("TAB_TyypGrPaevaTood")), 1);
}

}  // namespace
