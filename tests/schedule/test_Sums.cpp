/*
 * Checks the sum objects that carry minutes of day, evening and night work: the total is computed
 * from the three, the other values come back as given to the constructor.
 */
#include "schedule/POOSummad.h"

#include "domain/BORegistrid.h"
#include "opf/BOBaseImp.h"

#include <gtest/gtest.h>

namespace {

TEST(Sums, TotalIsTheThreeWindows)
{
    Ref<IPOOSummad> s = makeRef<TPOOSummad>(300, 60, 120);
    EXPECT_EQ(s->GetKokku(), 480);
    EXPECT_EQ(s->GetPaeva(), 300);
    EXPECT_EQ(s->GetOhtu(), 60);
    EXPECT_EQ(s->GetOised(), 120);
}

struct SaldoCase {
    qint32 paeva, ohtu, oised, puudu;
    qint32 saldo;
};

class OvertimeSaldo : public ::testing::TestWithParam<SaldoCase> {};

// The saldo shows the deficit only when the three windows add up to nothing.
TEST_P(OvertimeSaldo, IsTheTotalOrElseTheDeficit)
{
    const SaldoCase& c = GetParam();
    Ref<IPerYleHPOOSummad> s = makeRef<TPerYleHPOOSummad>(c.paeva, c.ohtu, c.oised, 9600, c.puudu, 46000.25);
    EXPECT_EQ(s->GetSaldo(), c.saldo);
    EXPECT_EQ(s->GetNorm(), 9600);
    EXPECT_EQ(s->GetPuudu(), c.puudu);
    EXPECT_DOUBLE_EQ(s->GetZeroDT(), 46000.25);
}

// With no overtime the deficit -90 is the saldo; 30 minutes of it hide the -90 and are not set off
// against it.
INSTANTIATE_TEST_SUITE_P(Cases, OvertimeSaldo,
                         ::testing::Values(SaldoCase{0, 0, 0, -90, -90}, SaldoCase{0, 0, 30, -90, 30},
                                           SaldoCase{100, 20, 0, 0, 120}, SaldoCase{0, 0, 0, 0, 0}));

TEST(Sums, FilterObjectIsKeptAsGiven)
{
    Ref<IPOOSummadByFilter> none = makeRef<TPOOSummadByFilter>(1, 2, 3, nullptr);
    EXPECT_FALSE(none->GetFilterBO());
    EXPECT_EQ(none->GetKokku(), 6);
    Ref<TBOAmet> amet = newBO<TBOAmet>();
    // The filter object is only carried along: the same pointer comes back, and null is allowed.
    Ref<IPOOSummadByFilter> withAmet = makeRef<TPOOSummadByFilter>(1, 2, 3, amet.get());
    EXPECT_EQ(withAmet->GetFilterBO().get(), static_cast<IBOBase*>(amet.get()));
}

}  // namespace
