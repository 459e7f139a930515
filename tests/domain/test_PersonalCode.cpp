// The check digit of the Estonian personal identification code, with the sums worked out by hand, and the
// check of a whole code with its findings.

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

struct CodeCase {
    const char* name;
    const char* code;
    const char* errors;  // joined by CRLF; empty: correct
};

class PersonalCodeCheck : public ::testing::TestWithParam<CodeCase> {};

TEST_P(PersonalCodeCheck, Findings)
{
    QString errors = QStringLiteral("left over");
    const bool ok = IsikukoodOnKorrektne(QString::fromUtf8(GetParam().code), errors);
    EXPECT_EQ(errors, QString::fromUtf8(GetParam().errors));
    EXPECT_EQ(ok, errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    , PersonalCodeCheck,
    ::testing::Values(
        CodeCase{"Correct", "37605030299", ""},
        CodeCase{"CorrectOnTheSecondWeights", "49001010093", ""},
        CodeCase{"WrongCheckDigit", "37605030298", "Isikukoodi kontrollnumber ei klapi! (peaks olema 9)"},
        // Only the length is said: no check digit without eleven characters.
        CodeCase{"TenDigits", "3760503029", "Isikukoodi pikkuseks peab olema 11 kohta (on 10)!"},
        CodeCase{"TwelveDigits", "376050302990", "Isikukoodi pikkuseks peab olema 11 kohta (on 12)!"},
        CodeCase{"Empty", "", "Isikukoodi pikkuseks peab olema 11 kohta (on 0)!"},
        CodeCase{"LetterLast", "3760503029A",
                 "Isikukood tohib sisaldada ainult numbreid! (positsioon 11 sümbol \"A\")\r\n"
                 "Isikukoodi kontrollnumber ei klapi! (peaks olema 9)"},
        CodeCase{"TwoFindingsInAShortCode", "37a05 3",
                 "Isikukoodi pikkuseks peab olema 11 kohta (on 7)!\r\n"
                 "Isikukood tohib sisaldada ainult numbreid! (positsioon 3 sümbol \"a\")\r\n"
                 "Isikukood tohib sisaldada ainult numbreid! (positsioon 6 sümbol \" \")"}),
    [](const ::testing::TestParamInfo<CodeCase>& p) { return std::string(p.param.name); });

}  // namespace
