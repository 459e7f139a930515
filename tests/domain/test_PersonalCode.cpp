// The check digit of the Estonian personal identification code, with the sums worked out by hand.

#include "domain/Isikukood.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

struct CheckDigitCase {
    const char* name;
    const char* digits;
    int expected;
};

class PersonalCodeCheckDigit : public ::testing::TestWithParam<CheckDigitCase> {};

TEST_P(PersonalCodeCheckDigit, WeightedSums)
{
    EXPECT_EQ(IsikukoodiKontrollnumber(QString::fromLatin1(GetParam().digits)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    , PersonalCodeCheckDigit,
    ::testing::Values(
        // 3+14+18+0+25+0+21+0+18+9 = 108, 108 mod 11 = 9.
        CheckDigitCase{"FirstWeights", "3760503029", 9},
        // First sum 43 (mod 11 = 10); second 12+36+7+9+27 = 91, mod 11 = 3.
        CheckDigitCase{"SecondWeights", "4900101009", 3},
        // First sum 87 (mod 11 = 10); second 98 (mod 11 = 10): 0.
        CheckDigitCase{"BothTenGiveZero", "4900101058", 0}),
    [](const ::testing::TestParamInfo<CheckDigitCase>& p) { return std::string(p.param.name); });

}  // namespace
