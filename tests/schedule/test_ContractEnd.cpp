// Ending a contract version against the database: the items after the end go and the end is stored in one
// transaction; a day before the start, items in locked months or a refused end change nothing; the month
// schedules of the version and of its unit are read again.

#include "ItemFixture.h"

#include "domain/BOCalcParams.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "store/WEXDataManager.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

class ContractEnd : public ItemDb {
protected:
    // No month is locked (the new database's rows open this year and the next, which would lock 2010).
    void SetUp() override { TearDown(); }
    void TearDown() override
    {
        exec(QStringLiteral("DELETE FROM TAB_KuuCalcParams"));
        dataManager().RefreshBOCache(ICalcParameter::iid());
    }

    // A contract from 1 January 2010 with items on the given days of March 2010.
    static Ref<IBOTooleping> lepingItemitega(const QString& key, std::initializer_list<int> paevad, int kuu = 3)
    {
        const Ref<IBOTooleping> l = isik(key);
        const Ref<IBOVahetus> v = vahetus(1, 480, 480);
        for (int p : paevad)
            item(l.get(), v.get(), d(2010, kuu, p))->Save();
        return l;
    }

    static QStringList paevad(IBOTooleping* l)
    {
        return column(QStringLiteral("SELECT EXTRACT(MONTH FROM Kuupaev) || '.' || EXTRACT(DAY FROM Kuupaev) "
                                     "FROM TAB_Graafik WHERE Tooleping = %1 ORDER BY Kuupaev")
                          .arg(l->GetID()));
    }

    static QString kuni(IBOTooleping* l)
    {
        return scalar(QStringLiteral("SELECT COALESCE(CAST(Kuni AS VARCHAR(10)), '-') FROM TAB_Tooleping WHERE UID = %1")
                          .arg(l->GetID()));
    }
};

TEST_F(ContractEnd, ItemsAfterTheDayGoAndTheDayBecomesTheEnd)
{
    const Ref<IBOTooleping> l = lepingItemitega(QStringLiteral("lopp1"), {10, 20});
    // The month schedules hold both items before.
    EXPECT_EQ(l->GetGraafik(2010, 3)->GetGraafik()->GetCount(), 2);
    const Ref<IScheduleOwner> yksus(supports<IScheduleOwner>(l->GetAllyksys().get()));
    EXPECT_EQ(yksus->GetKuuGraafik(2010, 3)->GetGraafik()->GetCount(), 2);

    EXPECT_EQ(GraafikuItemeidPeale(l.get(), d(2010, 3, 15)), 1);
    EXPECT_EQ(GraafikuItemeidPeale(l.get(), d(2010, 3, 20)), 0);
    LopetaTooleping(l.get(), d(2010, 3, 15) + 0.75);  // the time of day counts for nothing

    EXPECT_EQ(paevad(l.get()), QStringList{QStringLiteral("3.10")});
    EXPECT_EQ(kuni(l.get()), QStringLiteral("2010-03-15"));
    EXPECT_EQ(l->GetKuni(), d(2010, 3, 15));
    EXPECT_EQ(l->GetGraafik(2010, 3)->GetGraafik()->GetCount(), 1);
    EXPECT_EQ(yksus->GetKuuGraafik(2010, 3)->GetGraafik()->GetCount(), 1);

    // No items after the day: only the end moves.
    LopetaTooleping(l.get(), d(2010, 3, 12));
    EXPECT_EQ(kuni(l.get()), QStringLiteral("2010-03-12"));
    EXPECT_EQ(paevad(l.get()), QStringList{QStringLiteral("3.10")});
}

struct RefusalCase {
    const char* name;
    int aasta, kuu, paev;       // the end asked for
    bool lukus;                 // January and February 2010 locked, March open
    const char* message;
};

class ContractEndRefused : public ContractEnd, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ContractEndRefused, ChangesNothing)
{
    const RefusalCase& c = GetParam();
    static int n = 0;
    const Ref<IBOTooleping> l = lepingItemitega(QStringLiteral("keeld%1").arg(++n), {20}, 2);
    item(l.get(), vahetus(1, 480, 480).get(), d(2010, 3, 5))->Save();
    if (c.lukus) {
        for (const auto& [kuu, lukus] : {std::pair{1, 'T'}, std::pair{2, 'T'}, std::pair{3, 'F'}})
            exec(QStringLiteral("INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh) "
                                "VALUES (%1, 2010, %2, '%3', 480, 180)")
                     .arg(201000 + kuu)
                     .arg(kuu)
                     .arg(QChar::fromLatin1(lukus)));
        dataManager().RefreshBOCache(ICalcParameter::iid());
    }
    EXPECT_EQ(messageOf<EBOValidateError>([&] { LopetaTooleping(l.get(), d(c.aasta, c.kuu, c.paev)); }),
              QString::fromUtf8(c.message));
    EXPECT_EQ(paevad(l.get()), (QStringList{QStringLiteral("2.20"), QStringLiteral("3.5")}));
    EXPECT_EQ(kuni(l.get()), QStringLiteral("-"));
    EXPECT_TRUE(isEmptyDate(l->GetKuni()));
}

INSTANTIATE_TEST_SUITE_P(
    , ContractEndRefused,
    ::testing::Values(
        RefusalCase{"BeforeTheStart", 2009, 12, 31, false,
                    "Töölepingu lõppkuupäev ei saa olla varasem kui alguskuupäev!"},
        RefusalCase{"ItemsInALockedMonth", 2010, 2, 10, true,
                    "Kõik kuud enne 2010 märtsi on lukustatud ja nende andmeid muuta ei saa."}),
    [](const ::testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

// Deleted items in an open month after a locked one are allowed.
TEST_F(ContractEnd, ItemsOnlyInOpenMonthsMayGo)
{
    const Ref<IBOTooleping> l = lepingItemitega(QStringLiteral("avatud"), {5, 25});
    exec(QStringLiteral("INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh) "
                        "VALUES (201002, 2010, 2, 'T', 480, 180)"));
    exec(QStringLiteral("INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh) "
                        "VALUES (201003, 2010, 3, 'F', 480, 180)"));
    dataManager().RefreshBOCache(ICalcParameter::iid());
    LopetaTooleping(l.get(), d(2010, 2, 27));
    EXPECT_TRUE(paevad(l.get()).isEmpty());
    EXPECT_EQ(kuni(l.get()), QStringLiteral("2010-02-27"));
}

// The end refused when the version is saved, after the items were deleted: the items are back, all in one
// transaction.
TEST_F(ContractEnd, ARefusedEndKeepsTheItems)
{
    const Ref<IBOTooleping> l = lepingItemitega(QStringLiteral("tagasi"), {10, 20});
    // The unit ends before the contract would: the version's own rules refuse the end.
    const Ref<IBOAllyksus> yksus = l->GetAllyksys();
    yksus->SetKuni(d(2010, 3, 12));
    EXPECT_EQ(messageOf<EBOValidateError>([&] { LopetaTooleping(l.get(), d(2010, 3, 15)); }).trimmed(),
              QStringLiteral("Töölepingu kehtivus on väljaspool allüksuse kasutuseloleku aega!"));
    yksus->Refresh();
    EXPECT_EQ(paevad(l.get()), (QStringList{QStringLiteral("3.10"), QStringLiteral("3.20")}));
    EXPECT_EQ(kuni(l.get()), QStringLiteral("-"));
    EXPECT_TRUE(isEmptyDate(l->GetKuni()));
}

}  // namespace
