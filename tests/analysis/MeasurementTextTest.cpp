// The text of the wave headers and FRF files, read as the C scanf reads it
// but in no locale.
#include "analysis/MeasurementText.h"
#include "analysis/TextScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Pins down how wave headers and FRF texts are read, from single numbers, literals and tokens up
// to whole headers, grids, bodies and the limits on frequencies. The scanner moves forward through
// one text as its parts are taken, so the same scanner goes from the header function to the body
// function, and Rest() shows where a conversion stopped. A refused number leaves the output
// variable as it was and the offending text unread. Most expected values follow scanf, including
// where it stops within a word.
constexpr double kInf = std::numeric_limits<double>::infinity();

struct DoubleCase {
    const char* text;
    bool ok;
    double value;
    const char* rest; // what is left after the conversion
};

TEST(TextScannerTest, RealsAsScanfReadsThem)
{
    // Overflow still counts as a number read: "1e999" gives infinity and "1e-999" gives 0. In "
    // ,1" the white space is used up although the conversion fails, which is why the rest is ",1".
    const DoubleCase cases[] = {
        {"  5120,", true, 5120.0, ","},
        {"\r\n\t-0.05 x", true, -0.05, " x"},
        {"+2.5e3", true, 2500.0, ""},
        {"1e-2,", true, 0.01, ","},
        {"0x1p4", true, 16.0, ""},
        {"-0X1.8p1", true, -3.0, ""},
        {"inf", true, kInf, ""},
        {"-Infinity", true, -kInf, ""},
        {"1e999", true, kInf, ""},
        {"-1e999", true, -kInf, ""},
        {"1e-999", true, 0.0, ""},
        {".5", true, 0.5, ""},
        {"abc", false, 0, "abc"},
        {"  ,1", false, 0, ",1"},
        {"+-1", false, 0, "+-1"},
        {"--1", false, 0, "--1"},
        {"", false, 0, ""},
    };
    for (const DoubleCase& c : cases) {
        TextScanner scan(c.text);
        // No case expects 42, so finding it afterwards shows that a refused conversion did not
        // write to its output.
        double value = 42.0;
        EXPECT_EQ(scan.ScanDouble(value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 42.0) << c.text;
        EXPECT_EQ(scan.Rest(), c.rest) << c.text;
    }
    // NaN stands outside the table because it compares unequal to itself and EXPECT_EQ would fail.
    double nan = 0.0;
    TextScanner scan("nan");
    EXPECT_TRUE(scan.ScanDouble(nan));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(TextScannerTest, IntegersLiteralsAndTokens)
{
    TextScanner scan(" -2, +7,2147483648 \"m/s^2\"  R1");
    int value = 0;
    EXPECT_TRUE(scan.ScanInt(value));
    EXPECT_EQ(value, -2);
    EXPECT_FALSE(scan.ScanLiteral(' ')) << "a literal skips no white space";
    EXPECT_TRUE(scan.ScanLiteral(','));
    EXPECT_TRUE(scan.ScanInt(value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(scan.ScanLiteral(','));
    // 2147483648 is one more than the largest 32-bit int. The refused digits stay unread, so the
    // token scans below find them again.
    EXPECT_FALSE(scan.ScanInt(value)) << "beyond int";
    EXPECT_EQ(value, 7);
    std::string token;
    // The limit of 4 cuts the word after "2147", and the next call goes on with "483648" although
    // no white space lies between them.
    EXPECT_TRUE(scan.ScanToken(token, 4));
    EXPECT_EQ(token, "2147");
    EXPECT_TRUE(scan.ScanToken(token, 99));
    EXPECT_EQ(token, "483648");
    EXPECT_TRUE(scan.ScanToken(token, 99));
    EXPECT_EQ(token, "\"m/s^2\"");
    EXPECT_TRUE(scan.ScanToken(token, 99));
    EXPECT_EQ(token, "R1");
    EXPECT_FALSE(scan.ScanToken(token, 99));
    EXPECT_TRUE(scan.AtEnd());

    // Only one sign may precede the digits. std::from_chars accepts a minus itself, so a scanner
    // that skipped the plus of "+-2" and passed on the rest would wrongly read -2.
    for (const char* twoSigns : {"+-2", "++2", "-+2", "--2"}) {
        TextScanner signs(twoSigns);
        value = 42;
        EXPECT_FALSE(signs.ScanInt(value)) << twoSigns;
        EXPECT_EQ(value, 42) << twoSigns;
        EXPECT_EQ(signs.Rest(), twoSigns);
    }
}

// A null unit in a case that parses stands for the unit cut to 99 letters; where ok is false the
// unit is not looked at.
struct HeaderCase {
    const char* name;
    std::string text;
    bool ok;
    const char* unit;
};

TEST(WaveHeaderTextTest, FieldsAndUnit)
{
    // The multiplier is the sixth number and the divisor the eighth. The zeros in between and
    // before them are not checked, so this test does not fix their meaning.
    const auto header = ParseWaveHeader("5120,2,4,0,0,1.0,0,0.05,\"m/s^2\" R1\n");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->dSampleFreq, 5120.0);
    EXPECT_EQ(header->nDataType, 2);
    EXPECT_EQ(header->nBlockCount, 4);
    EXPECT_EQ(header->dScaleMultiplier, 1.0);
    EXPECT_EQ(header->dScaleDivisor, 0.05);
    EXPECT_EQ(header->strUnit, "m/s^2");
}

TEST(WaveHeaderTextTest, UnitRulesAndFormatMismatches)
{
    // Ends with the comma after the eighth number, so each case built on it varies only the part
    // from the unit's opening quote on.
    const std::string fields = "5120,2,4,0,0,1,0,1,";
    // Numbers skip white space before them but literals do not, so " 5120, 2" parses and "5120 ,2"
    // fails at the comma. "4.5" as block count fails because the integer ends at 4 and a point
    // follows where a comma must.
    const HeaderCase cases[] = {
        {"ClosingQuoteDropped", fields + "\"Pa\" R1", true, "Pa"},
        {"EmbeddedQuotesDropped", fields + "\"m\"/s\"^2\" R1", true, "m/s^2"},
        {"UnitEndsAtWhiteSpace", fields + "\"N m\" R1", true, "N"},
        {"SpaceAfterQuoteSkipped", fields + "\"  g\"", true, "g"},
        {"NextTokenMayBeMissing", fields + "\"V\"", true, "V"},
        {"EmptyQuotedUnit", fields + "\"\" R1", true, ""},
        {"LongUnitCutAt99", fields + "\"" + std::string(120, 'u'), true, nullptr},
        {"SpacesBeforeNumbers", " 5120, 2, 4, 0, 0, 1, 0, 1,\"Pa\"", true, "Pa"},
        {"SpaceBeforeComma", "5120 ,2,4,0,0,1,0,1,\"Pa\"", false, nullptr},
        {"MissingQuote", fields + "Pa R1", false, nullptr},
        {"NoUnit", fields + "\"", false, nullptr},
        {"RealBlockCount", "5120,2,4.5,0,0,1,0,1,\"Pa\"", false, nullptr},
        {"TooFewFields", "5120,2,4", false, nullptr},
        {"Empty", "", false, nullptr},
        {"Text", "sampling frequency 5120", false, nullptr},
    };
    for (const HeaderCase& c : cases) {
        const auto header = ParseWaveHeader(c.text);
        ASSERT_EQ(header.has_value(), c.ok) << c.name;
        if (header) {
            EXPECT_EQ(header->strUnit, c.unit ? std::string(c.unit) : std::string(99, 'u')) << c.name;
        }
    }
}

TEST(FrfTextTest, HeaderAndGrid)
{
    TextScanner scan("2560,0,-2,0\n");
    const auto header = ScanFrfHeader(scan);
    ASSERT_TRUE(header);
    const auto grid = GridOf(*header);
    ASSERT_TRUE(grid);
    // The third field, -2, gives 2 * 512 = 1024 intervals and so 1025 lines; the spacing is 2560 /
    // 1024 = 2.5. With -1, as checked below, there are 513 lines.
    EXPECT_EQ(grid->nLines, 1025);
    EXPECT_EQ(grid->nCursor, 512);
    EXPECT_EQ(grid->dLineSpacing, 2.5);

    for (const char* bad : {"2560,0,-2", "2560;0;-2;0", "2560,0,-2.5,0", "", "x"}) {
        TextScanner badScan(bad);
        EXPECT_FALSE(ScanFrfHeader(badScan)) << bad;
    }
    // Zero and positive values are refused, and 4194304 * 512 = 2147483648 intervals would no
    // longer fit a 32-bit int.
    for (int f3 : {0, 1, -4194304}) {
        EXPECT_FALSE(GridOf(FrfHeader{2560, 0, f3, 0})) << f3;
    }
    EXPECT_EQ(GridOf(FrfHeader{2560, 0, -1, 0})->nLines, 513);
}

// Two lines: blocks of 2 values each, then the unit line.
TEST(FrfTextTest, BodyValuesInOrderWhateverTheLineBreaks)
{
    TextScanner scan("1 2\n3\t4 5\r\n6 7 8 N  Pa  x\n");
    double re[2] = {}, im[2] = {};
    // The body holds four blocks of 2 values: 1 2 fill re, 3 4 fill im, and 5 6 7 8 are read past
    // to reach the unit tokens. The token count includes the trailing "x", hence 3.
    const FrfBody body = ScanFrfBody(scan, 2, re, im, true);
    EXPECT_EQ(re[0], 1.0);
    EXPECT_EQ(re[1], 2.0);
    EXPECT_EQ(im[0], 3.0);
    EXPECT_EQ(im[1], 4.0);
    EXPECT_TRUE(body.bAllFinite);
    ASSERT_EQ(body.nUnitTokens, 3);
    EXPECT_EQ(body.strUnit[0], "N");
    EXPECT_EQ(body.strUnit[1], "Pa");
}

TEST(FrfTextTest, ShortFileLeavesTheRestAndTakesTheNextTokenAsUnit)
{
    // The fourth number is missing, so scanning stops at "N" and im[1] is not written. The caller
    // has to zero the rows beforehand, or old values would pass for data.
    TextScanner scan("1 2 3 N Pa x");
    double re[2] = {}, im[2] = {};
    const FrfBody body = ScanFrfBody(scan, 2, re, im, true);
    EXPECT_EQ(re[1], 2.0);
    EXPECT_EQ(im[0], 3.0);
    EXPECT_EQ(im[1], 0.0) << "missing values keep the row's zero";
    EXPECT_EQ(body.strUnit[0], "N");

    TextScanner empty("");
    EXPECT_EQ(ScanFrfBody(empty, 2, re, im, true).nUnitTokens, 0);
}

TEST(FrfTextTest, NonFiniteValuesAreReportedOnlyInTheUsedBlocks)
{
    // With one value per block, nan and inf fall into the third and fourth blocks, which fill no
    // row and so do not count.
    double re[1] = {}, im[1] = {};
    TextScanner unusedBlock("1 2 nan inf N Pa x");
    EXPECT_TRUE(ScanFrfBody(unusedBlock, 1, re, im, false).bAllFinite);
    // "1e999" is finite as written but becomes infinity when read, so it is reported too.
    for (const char* text : {"nan 2 3 4", "1 -inf 3 4", "1e999 2 3 4"}) {
        TextScanner scan(text);
        EXPECT_FALSE(ScanFrfBody(scan, 1, re, im, false).bAllFinite) << text;
    }
}

// Whether all four blocks were there, and the line of the first value of
// the two rows that is not finite, counted as a text editor counts them.
TEST(FrfTextTest, BodyTellsWhetherItIsCompleteAndWhereItIsNotFinite)
{
    const std::string text = "2560,0,-1,0\n1 2\n3 nan\n-inf 6 7 8\n";
    TextScanner scan(text);
    ASSERT_TRUE(ScanFrfHeader(scan));
    double re[2] = {}, im[2] = {};
    const FrfBody body = ScanFrfBody(scan, 2, re, im, false);
    EXPECT_TRUE(body.bComplete);
    EXPECT_FALSE(body.bAllFinite);
    EXPECT_EQ(LineAt(text, body.nNotFiniteOffset), 3);

    // Four blocks of 2 need 8 values; 7 leave the body incomplete.
    TextScanner shortScan("1 2 3 4 5 6 7");
    EXPECT_FALSE(ScanFrfBody(shortScan, 2, re, im, false).bComplete);
    TextScanner finite("1 2 3 4 5 6 7 8");
    const FrfBody complete = ScanFrfBody(finite, 2, re, im, false);
    EXPECT_TRUE(complete.bComplete);
    EXPECT_EQ(complete.nNotFiniteOffset, std::string_view::npos);
}

// The frequencies the program can work with: an FRF's upper frequency
// whose double (the sampling frequency) and line spacing are finite and
// normal, and a sampling frequency that gives a wave a finite duration.
TEST(FrfTextTest, FrequenciesWithinWhatTheProgramCanHold)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double f1 : {0.0, -1.0, nan, std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(UpperFrequencyPositive(FrfHeader{f1, 0, -1, 0})) << f1;
    EXPECT_TRUE(UpperFrequencyPositive(FrfHeader{2560, 0, -1, 0}));
    EXPECT_TRUE(UpperFrequencyInRange(FrfHeader{2560, 0, -2, 0}));
    // Twice 8e307 is 1.6e308, still below the largest double of about 1.8e308, while twice 1e308
    // is above it.
    EXPECT_TRUE(UpperFrequencyInRange(FrfHeader{8e307, 0, -2, 0}));
    EXPECT_FALSE(UpperFrequencyInRange(FrfHeader{1e308, 0, -2, 0})) << "twice it overflows";
    EXPECT_FALSE(UpperFrequencyInRange(FrfHeader{1e-310, 0, -2, 0})) << "the spacing is no normal number";

    EXPECT_TRUE(SampleFrequencyInRange(5120, 2048));
    // 2048 / 1e-300 is about 2e303 s and fits a double; at 1e-306 the duration would be about
    // 2e309 s.
    EXPECT_TRUE(SampleFrequencyInRange(1e-300, 2048));
    EXPECT_FALSE(SampleFrequencyInRange(1e-306, 2048)) << "2048 / 1e-306 s overflows";
}

} // namespace
