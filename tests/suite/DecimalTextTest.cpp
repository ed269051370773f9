#include "DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ParseCase {
    const char* text;
    double expected;
};

// Expected values are the decimal literals themselves (the compiler's
// correctly rounded conversion), so equality is exact.
const ParseCase kParseCases[] = {
    {"10.24", 10.24},
    {"0", 0.0},
    {"  \t\n 3", 3.0},
    {"+2", 2.0},
    {"-2.5e1x", -25.0},
    {".5", 0.5},
    {"5.", 5.0},
    {"5.e3", 5000.0},
    {"1E2", 100.0},
    {"1e-2", 0.01},
    {"1e", 1.0}, // an exponent without digits is not read
    {"1e+", 1.0},
    {"7e-x", 7.0},
    {"1,5", 1.0}, // a comma ends the number, whatever the locale
    {"1.2.3", 1.2},
    {"12 s", 12.0},
    {"abc", 0.0},
    {"", 0.0},
    {".", 0.0},
    {"-", 0.0},
    {"- 1", 0.0},
    {"--1", 0.0},
    {"e5", 0.0},
    {"0x10", 0.0}, // strtod would read hexadecimal 16
    {"0x1p3", 0.0},
    {"inf", 0.0},
    {"-infinity", 0.0},
    {"nan", 0.0},
    {"1e-999", 0.0},
    {"4.9e-324", 4.9e-324}, // smallest subnormal still reads
    {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000000001e40",
     0.0}, // a positive exponent on a tiny mantissa still underflows
};

class ParseDecimalTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDecimalTest, ReadsTheLeadingDecimalNumber)
{
    EXPECT_EQ(ParseDecimal(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseDecimalTest, ::testing::ValuesIn(kParseCases));

TEST(ParseDecimalTest, OverflowGivesHugeValWithTheSign)
{
    EXPECT_EQ(ParseDecimal("1e999"), HUGE_VAL);
    EXPECT_EQ(ParseDecimal("-1e999"), -HUGE_VAL);
    EXPECT_EQ(ParseDecimal("123456789e99999999999999999999"), HUGE_VAL); // exponent beyond any integer
}

TEST(ParseDecimalTest, NegativeZeroKeepsItsSign) { EXPECT_TRUE(std::signbit(ParseDecimal("-0"))); }

TEST(FormatDecimalTest, FixedDecimalsWithAPoint)
{
    EXPECT_EQ(FormatDecimal(40960.0 / 4000.0, 2), "10.24");
    EXPECT_EQ(FormatDecimal(2048.0 / 5120.0, 2), "0.40");
    EXPECT_EQ(FormatDecimal(0.125, 2), "0.12"); // ties to even, as printf
    EXPECT_EQ(FormatDecimal(2.0 / 3.0, 2), "0.67");
    EXPECT_EQ(FormatDecimal(1e20, 2), "100000000000000000000.00");
}

} // namespace
