// The month sums of a contract and the hour analytics its month hands out, read off a stored contract's
// month schedule.

#include "ItemFixture.h"

#include "schedule/LepinguKuuSumma.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/cTLAnalyys.h"

#include <gtest/gtest.h>

using namespace wextest;

class ContractMonthSums : public ItemDb {
protected:
    // A full-time contract from 2010 whose norm is the month's weekdays (method 4: day 06-22, night 22-06).
    static Ref<IBOTooleping> lepingEtoR(const QString& key)
    {
        Ref<IBOTooleping> l = leping(tooline(key), allyksus(key), amet(key), d(2010, 1, 1));
        l->SetNormHLiik(nhlEtoR);
        l->Save();
        return OPFService->Get<IBOTooleping>(l->GetID());
    }

    static Ref<IKuuGraafikTooleping> kuu(IBOTooleping* l, quint16 aasta, quint16 kuuNr)
    {
        const Ref<IKuuGraafikTooleping> kg = supports<IKuuGraafikTooleping>(supports<IScheduleOwner>(l)->GetKuuGraafik(aasta, kuuNr));
        if (!kg)
            throw std::runtime_error("the contract gave no contract month");
        return kg;
    }
};

// March 2010 has 23 weekdays and no public holiday: a norm of 23 x 480 minutes.
TEST_F(ContractMonthSums, EverySumReadsItsPartOfTheMonth)
{
    const Ref<IBOTooleping> l = lepingEtoR(QStringLiteral("CMS1"));
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    item(l, paev, d(2010, 3, 1))->Save();
    const Ref<IBOGraafikuItm> seisak = item(l, paev, d(2010, 3, 2));
    tegevus(seisak, tlkVaikimisi, 0, 120);
    tegevus(seisak, tlkTooseisak, 120, 60);
    tegevus(seisak, tlkVaikimisi, 180, 300);
    seisak->Save();
    item(l, vahetus(vhlToovahetus, 1320, 480), d(2010, 3, 10))->Save();  // 22:00-06:00, all night
    const Ref<IKuuGraafikTooleping> s = kuu(l, 2010, 3);

    const struct {
        TLepinguSummaItem item;
        bool olemas;
        qint64 vaartus;
    } cases[] = {
        {lsiPaevaH, true, 480 + 420},
        {lsiOhtuH, true, 0},
        {lsiOoH, true, 480},
        {lsiTooH, true, 1380},
        {lsiNormH, true, 23 * 480},
        {lsiYleH, true, 1380 - 23 * 480},  // no overtime: the shortfall
        {lsiLuusH, true, 0},
        {lsiPyhaH, true, 0},
        {lsiTooP, true, 3},
        {lsiHaigeP, true, 0},
        {lsiPuhkusP, true, 0},
        {lsiLahetP, true, 0},
        {lsiVabastusP, true, 0},
        {lsiLisatasuSum, true, 0},
        {lsiValveH, true, 0},
        {lsiTooseisakH, true, 60},
        {lsiKoolitusH, true, 0},
        {lsiReziim, false, 0},       // no regime made the month
        {lsiPlaanTooH, false, 0},    // no approved plan
    };
    for (const auto& c : cases) {
        const TLepinguSumma summa = GetLepinguKuuSumma(s, c.item);
        const std::string name = LepinguSummaItemNimed()[c.item].toStdString();
        EXPECT_EQ(summa.Item, c.item) << name;
        EXPECT_EQ(summa.Olemas, c.olemas) << name;
        EXPECT_EQ(summa.Vaartus, c.vaartus) << name;
    }
    EXPECT_EQ(LepinguSummaTekst(GetLepinguKuuSumma(s, lsiTooH), tsTime, false), QStringLiteral("23:00"));
    EXPECT_EQ(LepinguSummaTekst(GetLepinguKuuSumma(s, lsiLisatasuSum), tsTime, false), QStringLiteral("0,00"));
    EXPECT_EQ(LepinguSummaTekst(GetLepinguKuuSumma(s, lsiPlaanTooH), tsTime, false), QString());
}

// The analytics a contract month hands out: code combinations {A}, {A, B}, {B, C} of one pay type.
TEST_F(ContractMonthSums, TheMonthHandsOutItsAnalyticsWithCodeTrees)
{
    const Ref<IBOTooleping> l = lepingEtoR(QStringLiteral("CMS2"));
    const Ref<IBOAnalyytikakood> a = kood(QStringLiteral("CMS2 A"));
    const Ref<IBOAnalyytikakood> b = kood(QStringLiteral("CMS2 B"));
    const Ref<IBOAnalyytikakood> c = kood(QStringLiteral("CMS2 C"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(vhlToopaev, 480, 480), d(2010, 3, 3));
    const struct {
        int alg;
        quint16 kestus;
        std::vector<IBOAnalyytikakood*> koodid;
    } tood[] = {{0, 60, {a}}, {60, 120, {a, b}}, {180, 300, {b, c}}};
    for (const auto& t : tood) {
        const Ref<IBOTegevus> too = tegevus(i, tlkVaikimisi, t.alg, t.kestus);
        for (IBOAnalyytikakood* k : t.koodid)
            too->GetAnalyytika()->LisaKood(k);
    }
    i->Save();

    const Ref<ITegevusteAnalyytikaYksustes> an = kuu(l, 2010, 3)->GetAnalyytika();
    ASSERT_TRUE(an);
    const Ref<IAnalGruppYksus> yksus = an->GetGroup(l->GetAllyksys());
    ASSERT_TRUE(yksus);
    const TKoodiPuud puud = yksus->GetGroup(nullptr)->GetKoodipuud();
    ASSERT_EQ(puud.size(), 2u);
    EXPECT_EQ(puud[0]->GetKood()->GetID(), a->GetID());
    EXPECT_EQ(puud[0]->GetSummad()->GetKokku(), 60);
    ASSERT_EQ(puud[0]->GetChildCount(), 1);
    EXPECT_EQ(puud[0]->GetChild(0)->GetKood()->GetID(), b->GetID());
    EXPECT_EQ(puud[0]->GetChild(0)->GetSummad()->GetKokku(), 120);
    EXPECT_EQ(puud[1]->GetKood()->GetID(), b->GetID());
    ASSERT_EQ(puud[1]->GetChildCount(), 1);
    EXPECT_EQ(puud[1]->GetChild(0)->GetKood()->GetID(), c->GetID());
    EXPECT_EQ(puud[1]->GetChild(0)->GetSummad()->GetKokku(), 300);
    // A new object on each call, over the month as it is then.
    EXPECT_NE(kuu(l, 2010, 3)->GetAnalyytika().get(), an.get());
}
