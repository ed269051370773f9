// The arithmetic of the scales: level range and placement, frequency axis
// labels and minor lines, the level map's colours, device coordinates and
// reading a series at a line, all against values worked out by hand.
#include "display/Scales.h"
#include "display/DeviceCoord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// ---- level range and placement ----------------------------------------------------

TEST(LevelRangeTest, FloorLiesSixtyFiveToSeventyFiveBelowTheLargestValue)
{
    struct Case {
        double M, lo;
    };
    const Case cases[] = {
        {1.0, -70.0},                                 // 0 dB
        {1e-3, -100.0},                               // -30 dB
        {2.0, -70.0},                                 // 3 dB
        {5.0, -60.0},                                 // 7 dB: a step up
        {1e8, 10.0},    {3.2e-7, -130.0}, {1e7, 0.0}, // 70 dB: ceil(-0.5) is -0
    };
    for (const Case c : cases) {
        const double lo = ComputeLevelFloor(c.M);
        EXPECT_DOUBLE_EQ(lo, c.lo) << c.M;
        const double top = 10 * std::log10(c.M) - lo;
        EXPECT_GT(top, 65.0 - 1e-9) << c.M;
        EXPECT_LE(top, 75.0 + 1e-9) << c.M;
    }
    EXPECT_EQ(FormatLevelRange(ComputeLevelFloor(1.0)), "-70dB to 10dB");
    EXPECT_EQ(FormatLevelRange(ComputeLevelFloor(1e7)), "0dB to 80dB");
}

TEST(LevelRangeTest, NothingPositiveGivesAFiniteRange)
{
    for (double M : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(ComputeLevelFloor(M), kZeroRangeFloorDb) << M;
    EXPECT_EQ(FormatLevelRange(ComputeLevelFloor(0.0)), "-80dB to 0dB");
}

TEST(LevelRangeTest, PlacementSitsOnTheBaseUnlessAboveTheFloor)
{
    // Panel 400 high: K = 5 units per dB, floor -70 dB.
    const double K = 400 / 80.0;
    struct Case {
        double v;
        int y;
    };
    const Case cases[] = {
        {1.0, 500 - 350}, // 70 dB above the floor
        {1e-7, 500},      // exactly at the floor
        {1e-9, 500},      // below it
        {0.0, 500},
        {-1.0, 500},
        {1e2, 500 - 450}, // above the top: no clamp
        {1e-6, 500 - 50},
        {std::numeric_limits<double>::quiet_NaN(), 500},
        {std::numeric_limits<double>::infinity(), -1000000}, // far above, not undefined
    };
    for (const Case c : cases)
        EXPECT_EQ(LevelY(c.v, -70.0, 500, K), c.y) << c.v;
}

TEST(LevelRangeTest, CurveXOfManyLinesOnAWidePanel)
{
    // (R - L) * k exceeds an int for a million lines on a 3000 unit panel.
    EXPECT_EQ(CurveX(100, 3100, 1000000, 1000001), 100 + 2999);
    EXPECT_EQ(CurveX(0, 1000, 3, 8), 375);
}

TEST(LevelRangeTest, TicksEveryTenthOfEightyDecibels)
{
    // 400 units for 80 dB: a tick every 50 units from the top; 7 units for
    // 8 steps truncate.
    struct Case {
        int top, bottom, i, y;
    };
    const Case cases[] = {{100, 500, 1, 150}, {100, 500, 4, 300}, {100, 500, 7, 450}, {0, 7, 3, 2}, {10, 17, 7, 16}};
    for (const Case c : cases)
        EXPECT_EQ(LevelTickY(c.top, c.bottom, c.i), c.y) << c.top << " " << c.bottom << " " << c.i;
}

// ---- level axis ------------------------------------------------------------------------

TEST(LevelAxisTest, ValuesAtTheGridLinesTenDecibelsApart)
{
    // 400 units for 80 dB from -70 dB: grid line i at 100 + 50 i stands for
    // 10 - 10 i dB. Tighter than the text height, every k-th line is kept.
    struct Tick {
        int y;
        const char* text;
    };
    struct Case {
        double lo;
        int top, bottom, minSpacing;
        std::vector<Tick> ticks;
    };
    const std::vector<Tick> everyLine = {{150, "0"},   {200, "-10"}, {250, "-20"}, {300, "-30"},
                                         {350, "-40"}, {400, "-50"}, {450, "-60"}};
    const Case cases[] = {
        {-70, 100, 500, 15, everyLine},
        {-70, 100, 500, 50, everyLine},
        {-70, 100, 500, 51, {{150, "0"}, {250, "-20"}, {350, "-40"}, {450, "-60"}}},
        {-70, 100, 500, 101, {{150, "0"}, {300, "-30"}, {450, "-60"}}},
        {-70, 100, 500, 200, {{150, "0"}, {350, "-40"}}},
        {-70, 100, 500, 351, {{150, "0"}}},
        {0, 0, 80, 10, {{10, "70"}, {20, "60"}, {30, "50"}, {40, "40"}, {50, "30"}, {60, "20"}, {70, "10"}}},
        {-130, 20, 100, 20, {{30, "-60"}, {50, "-80"}, {70, "-100"}, {90, "-120"}}},
        {-70, 100, 100, 15, {}}, // no height: no values
    };
    for (const Case& c : cases) {
        const std::vector<LevelTick> ticks = LevelAxisTicks(c.lo, c.top, c.bottom, c.minSpacing);
        SCOPED_TRACE(std::to_string(c.lo) + " " + std::to_string(c.top) + ".." + std::to_string(c.bottom) +
                     " spacing " + std::to_string(c.minSpacing));
        ASSERT_EQ(ticks.size(), c.ticks.size());
        for (size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i].y, c.ticks[i].y);
            EXPECT_EQ(ticks[i].text, c.ticks[i].text);
            // Within the unit that truncations of the two roundings may differ by.
            EXPECT_NEAR(ticks[i].y,
                        LevelY(std::pow(10.0, ticks[i].db / 10.0), c.lo, c.bottom, (c.bottom - c.top) / kLevelRangeDb),
                        1)
                << "a tick sits where a value of its level is drawn";
        }
    }
}

TEST(LevelAxisTest, TickTextsAreWholeDecibels)
{
    struct Case {
        double db;
        const char* text;
    };
    const Case cases[] = {{0, "0"}, {-0.0, "0"}, {-0.4, "0"}, {10, "10"}, {-120, "-120"}, {35.6, "36"}};
    for (const Case c : cases)
        EXPECT_EQ(FormatLevelTick(c.db), c.text) << c.db;
}

// ---- level map band labels ---------------------------------------------------------------

TEST(BandLabelTest, EveryBandNamedWhileTheLabelsFitOtherwiseEveryKth)
{
    constexpr int kNone = kNoBandLabel;
    struct Case {
        const char* name;
        std::vector<int> bottoms;
        int bandHeight, textHeight;
        std::vector<int> tops;
    };
    const Case cases[] = {
        // 50 units a band: each label 16 above its band's bottom.
        {"roomy", {50, 100, 150, 200}, 50, 15, {34, 84, 134, 184}},
        {"just fits", {15, 30, 45}, 15, 15, {-1, 14, 29}},
        // 10 units a band, labels 15 high, centred at bottom - 10: the
        // target moves up clear of the total, then every second path band.
        {"thin", {10, 20, 30, 40, 50, 60}, 10, 15, {-5, 10, kNone, 30, kNone, 50}},
        // Bands 7 and 8 units apart (bottoms of MT + MH (i + 1) / nb).
        {"uneven", {7, 15, 22, 30, 37, 45, 52}, 7, 15, {-8, 7, kNone, 22, kNone, 37, kNone}},
        {"one band", {40}, 50, 15, {24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> tops = BandLabelTops(c.bottoms, c.bandHeight, c.textHeight);
        EXPECT_EQ(tops, c.tops);
        int previousBottom = -1000;
        for (int top : tops) {
            if (top == kNone)
                continue;
            EXPECT_GE(top, previousBottom) << "labels overlap";
            previousBottom = top + c.textHeight;
        }
    }
}

// ---- frequency axis -------------------------------------------------------------------

TEST(FrequencyAxisTest, LabelsOfRoundRanges)
{
    struct Case {
        double fHi, step;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {5000, 1000, {"0", "1k", "2k", "3k", "4k", "5k"}},
        {2560, 500, {"0", "500", "1k", "1500", "2k", "2500"}},
        {25.6, 5, {"0", "5", "10", "15", "20", "25"}},
        {100, 10, {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
        {0.5, 0.1, {"0", "0.10", "0.20", "0.30", "0.40", "0.50"}},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(FrequencyLabelStep(0, c.fHi), c.step) << c.fHi;
        std::vector<std::string> texts;
        for (const FrequencyLabel& label : FrequencyAxisLabels(100, 1101, 0, c.fHi))
            texts.push_back(label.text);
        EXPECT_EQ(texts, c.texts) << c.fHi;
    }
}

TEST(FrequencyAxisTest, LabelPositionsSpanTheWidthLessOne)
{
    // 0 .. 5000 Hz over 100 .. 1101: x = 100 + v * 1000 / 5000.
    const auto labels = FrequencyAxisLabels(100, 1101, 0, 5000);
    ASSERT_EQ(labels.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(labels[i].x, 100 + 200 * i);
    // A range starting off the grid: the first label moves up one step.
    const auto shifted = FrequencyAxisLabels(0, 101, 150, 250);
    ASSERT_FALSE(shifted.empty());
    EXPECT_DOUBLE_EQ(shifted.front().hz, 150);
    EXPECT_TRUE(FrequencyAxisLabels(0, 100, 10, 10).empty());
    // A range too small to scale (a corrupt file's upper frequency) has no labels.
    EXPECT_TRUE(FrequencyAxisLabels(0, 100, 0, 1e-310).empty());
    EXPECT_TRUE(FrequencyMinorLineXs(0, 100, 0, 1e-310, 20).empty());
}

TEST(FrequencyAxisTest, LabelTexts)
{
    struct Case {
        double f, s;
        const char* text;
    };
    const Case cases[] = {
        {0, 1000, "0"},
        {3000, 1000, "3k"},
        {1500, 500, "1500"},
        {1234.7, 10, "1234"},
        {20, 5, "20"},
        {2.5, 0.5, "2.50"},
        {0.5, 0.1, "0.50"},
        {0.05, 0.01, "0.050"},
        {0.005, 0.001, "0.0050"},
        {0.0005, 0.0001, "5.000e-04"},
        // Beyond an int (a corrupt file's upper frequency): still the integer part.
        {5e12, 1e12, "5000000000k"},
        {3000000001.5, 1, "3000000001"},
    };
    for (const Case c : cases)
        EXPECT_EQ(FormatFrequencyLabel(c.f, c.s), c.text) << c.f;
}

TEST(FrequencyAxisTest, MinorLinesHalveAStepOfTwo)
{
    // 0 .. 15 Hz: r = 15, step 2, minor 1 Hz.
    EXPECT_DOUBLE_EQ(FrequencyLabelStep(0, 15), 2);
    EXPECT_EQ(FrequencyMinorLineXs(0, 151, 0, 15, 20).size(), 15u);
    // 0 .. 5000 Hz: minor = step; 1 .. 20 ends after 5 lines.
    EXPECT_EQ(FrequencyMinorLineXs(0, 1001, 0, 5000, 20), (std::vector<int>{200, 400, 600, 800, 1000}));
}

// ---- colour map ---------------------------------------------------------------------------

TEST(LevelColoursTest, SampleColoursOfTheScale)
{
    struct Case {
        double a;
        int r, g, b;
    };
    const Case cases[] = {
        {0, 0, 0, 128},     {16, 0, 0, 255},  {48, 0, 127, 255},  {80, 0, 255, 255},
        {104, 0, 255, 127}, {128, 0, 255, 0}, {160, 127, 255, 0}, {192, 255, 251, 0},
        {255, 255, 0, 0},   {-5, 0, 0, 128},  {300, 255, 0, 0},
    };
    for (const Case c : cases) {
        const LevelColour colour = LevelToColour(c.a);
        EXPECT_EQ(colour.red, c.r) << c.a;
        EXPECT_EQ(colour.green, c.g) << c.a;
        EXPECT_EQ(colour.blue, c.b) << c.a;
    }
    // 80 dB or more above the floor is the top, at or below it the bottom.
    EXPECT_EQ(ColourLevel(1.0, -80.0), 255.0);
    EXPECT_EQ(ColourLevel(10.0, -80.0), 255.0);
    EXPECT_EQ(ColourLevel(1e-8, -80.0), 0.0);
    EXPECT_EQ(ColourLevel(0.0, -80.0), 0.0);
    EXPECT_DOUBLE_EQ(ColourLevel(1e-4, -80.0), 127.5);
}

TEST(LevelColoursTest, ColourBarTickLabels)
{
    struct Case {
        double dB;
        const char* text;
    };
    const Case cases[] = {
        {0, "1.000"}, {-4, "630.957m"}, {-80, "100.000\u03bc"}, {80, "10.000k"}, {60, "1.000k"}, {-60, "1.000m"},
    };
    for (const Case c : cases)
        EXPECT_EQ(FormatAmplitudeLabel(c.dB), c.text) << c.dB;
}

// ---- device coordinates and lines -----------------------------------------------------------

TEST(DeviceCoordTest, TruncatesClampsAndMapsNonFiniteToAnEdge)
{
    struct Case {
        double v;
        int coord;
    };
    const Case cases[] = {
        {0.0, 0},
        {12.9, 12},
        {-12.9, -12},
        {999999.5, 999999},
        {1e6, kDeviceCoordLimit},
        {-1e6, -kDeviceCoordLimit},
        {3e9, kDeviceCoordLimit},
        {-3e9, -kDeviceCoordLimit},
        {1e308, kDeviceCoordLimit},
        {kInfinity, kDeviceCoordLimit},
        {-kInfinity, -kDeviceCoordLimit},
        {kNotANumber, -kDeviceCoordLimit},
    };
    for (const Case c : cases)
        EXPECT_EQ(DeviceCoord(c.v), c.coord) << c.v;
}

TEST(SeriesAtLineTest, MissingRowsAndLinesOutsideReadZero)
{
    double line0[] = {1.0, 2.0, 3.0};
    double line1[] = {4.0, 5.0, 6.0};
    double* rows[] = {line0, line1};
    EXPECT_EQ(RowOf(rows, 1), line1);
    EXPECT_EQ(RowOf(nullptr, 1), nullptr);
    struct Case {
        const double* row;
        int k;
        double value;
    };
    const Case cases[] = {
        {line1, 0, 4.0}, {line1, 2, 6.0}, {line1, 3, 0.0}, {line1, -1, 0.0}, {nullptr, 1, 0.0},
    };
    for (const Case c : cases)
        EXPECT_EQ(ValueAtLine(c.row, c.k, 3), c.value) << c.k;
}

TEST(SeriesAtLineTest, LineFrequencyIsKTimesTheSpacing)
{
    // 1025 lines at 5120 Hz: 2.5 Hz apart.
    EXPECT_DOUBLE_EQ(LineFrequency(0, 5120.0, 1025), 0.0);
    EXPECT_DOUBLE_EQ(LineFrequency(3, 5120.0, 1025), 7.5);
    EXPECT_DOUBLE_EQ(LineFrequency(1024, 5120.0, 1025), 2560.0);
    EXPECT_EQ(LineFrequency(5, 5120.0, 1), 0.0) << "a single line has no spacing";
}

} // namespace
