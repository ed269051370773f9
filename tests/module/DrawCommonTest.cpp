// The drawing elements every display style shares: level range, frequency
// axis, bar chart at the cursor, footer and the cursor readout.
#include "DisplayFixture.h"

#include "display/DisplayTexts.h"
#include "display/DrawCommon.h"
#include "resources/resource.h"

#include <cmath>
#include <limits>

namespace {

// ---- level range and placement ----------------------------------------------------

TEST(LevelRange, FloorLiesSixtyFiveToSeventyFiveBelowTheLargestValue)
{
    struct Case { double M, lo; };
    const Case cases[] = {
        {1.0, -70.0},   // 0 dB
        {1e-3, -100.0}, // -30 dB
        {2.0, -70.0},   // 3 dB
        {5.0, -60.0},   // 7 dB: a step up
        {1e8, 10.0},
        {3.2e-7, -130.0},
        {1e7, 0.0},     // 70 dB: ceil(-0.5) is -0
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

TEST(LevelRange, NothingPositiveGivesAFiniteRange)
{
    for (double M : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(ComputeLevelFloor(M), kZeroRangeFloorDb) << M;
    EXPECT_EQ(FormatLevelRange(ComputeLevelFloor(0.0)), "-80dB to 0dB");
}

TEST(LevelRange, PlacementSitsOnTheBaseUnlessAboveTheFloor)
{
    // Panel 400 high: K = 5 units per dB, floor -70 dB.
    const double K = 400 / 80.0;
    struct Case { double v; int y; };
    const Case cases[] = {
        {1.0, 500 - 350},      // 70 dB above the floor
        {1e-7, 500},           // exactly at the floor
        {1e-9, 500},           // below it
        {0.0, 500}, {-1.0, 500},
        {1e2, 500 - 450},      // above the top: no clamp
        {1e-6, 500 - 50},
        {std::numeric_limits<double>::quiet_NaN(), 500},
        {std::numeric_limits<double>::infinity(), -1000000}, // far above, not undefined
    };
    for (const Case c : cases)
        EXPECT_EQ(LevelY(c.v, -70.0, 500, K), c.y) << c.v;
}

TEST(LevelRange, CurveXOfManyLinesOnAWidePanel)
{
    // (R - L) * k exceeds an int for a million lines on a 3000 unit panel.
    EXPECT_EQ(CurveX(100, 3100, 1000000, 1000001), 100 + 2999);
    EXPECT_EQ(CurveX(0, 1000, 3, 8), 375);
}

// ---- frequency axis -------------------------------------------------------------------

TEST(FrequencyAxis, LabelsOfRoundRanges)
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
            texts.push_back(label.text.str());
        EXPECT_EQ(texts, c.texts) << c.fHi;
    }
}

TEST(FrequencyAxis, LabelPositionsSpanTheWidthLessOne)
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

TEST(FrequencyAxis, LabelTexts)
{
    struct Case { double f, s; const char* text; };
    const Case cases[] = {
        {0, 1000, "0"},        {3000, 1000, "3k"},    {1500, 500, "1500"}, {1234.7, 10, "1234"},
        {20, 5, "20"},         {2.5, 0.5, "2.50"},    {0.5, 0.1, "0.50"},  {0.05, 0.01, "0.050"},
        {0.005, 0.001, "0.0050"}, {0.0005, 0.0001, "5.000e-04"},
        // Beyond an int (a corrupt file's upper frequency): still the integer part.
        {5e12, 1e12, "5000000000k"}, {3000000001.5, 1, "3000000001"},
    };
    for (const Case c : cases)
        EXPECT_EQ(FormatFrequencyLabel(c.f, c.s), c.text) << c.f;
}

TEST(FrequencyAxis, MinorLinesHalveAStepOfTwo)
{
    // 0 .. 15 Hz: r = 15, step 2, minor 1 Hz.
    EXPECT_DOUBLE_EQ(FrequencyLabelStep(0, 15), 2);
    EXPECT_EQ(FrequencyMinorLineXs(0, 151, 0, 15, 20).size(), 15u);
    // 0 .. 5000 Hz: minor = step; 1 .. 20 ends after 5 lines.
    EXPECT_EQ(FrequencyMinorLineXs(0, 1001, 0, 5000, 20), (std::vector<int>{200, 400, 600, 800, 1000}));
}

// Draws the axis on a memory DC and returns the records.
std::vector<DcRecord> RecordAxis(int L, int R, int B, double fHi, const FrequencyAxisLayout& layout)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&dc, 1400, 600);
    CSelectGuard select(dc, picture);
    dc.StartRecording();
    DrawFrequencyAxis(&dc, L, R, B, 0, fHi, layout);
    return dc.Records();
}

TEST(FrequencyAxis, PanelLayoutTicksInsideAndLabelPushedBackToTheRightEdge)
{
    const auto layout = FrequencyAxisLayout::MakePanel(102, 116, 398, 384, 20, 101, 399);
    const auto records = RecordAxis(100, 1101, 400, 5000, layout);
    const DcRecord* last = FindText(records, "5k");
    ASSERT_NE(last, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Its value lies at R - 1, so the text would run past R: it ends at R.
    EXPECT_EQ(last->points[0].x, 1101 - dc.GetTextExtent(CString("5k")).cx);
    EXPECT_EQ(last->points[0].y, 401);
    ASSERT_NE(FindText(records, "0"), nullptr);
    EXPECT_EQ(FindText(records, "0")->points[0], CPoint(100, 401));
    ASSERT_NE(FindText(records, "(Hz)"), nullptr);
    EXPECT_EQ(FindText(records, "(Hz)")->points[0], CPoint(1101, 401));
    // Ticks at the four inner labels only (not at L nor R - 1), two each;
    // minor lines at 1k .. 4k (5k is R - 1).
    int ticks = 0, minors = 0;
    for (const DcRecord* line : CallsOf(records, "LineTo")) {
        const CPoint a = line->points[0], b = line->points[1];
        EXPECT_NE(a.x, 100);
        EXPECT_NE(a.x, 1100);
        if (a.y == 102 && b.y == 116) ++ticks;
        if (a.y == 398 && b.y == 384) ++ticks;
        if (a.y == 101 && b.y == 399) ++minors;
    }
    EXPECT_EQ(ticks, 8);
    EXPECT_EQ(minors, 4);
}

TEST(FrequencyAxis, StripLayoutTicksEveryLabelBelowTheMap)
{
    const auto records = RecordAxis(80, 1160, 760, 2560, FrequencyAxisLayout::MakeStrip());
    EXPECT_EQ(TextsAtY(records, 776),
              (std::vector<std::string>{"(Hz)", "0", "500", "1k", "1500", "2k", "2500"}));
    const auto lines = CallsOf(records, "LineTo");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]->points, (std::vector<CPoint>{{80, 759}, {80, 774}}));
}

// ---- footer -----------------------------------------------------------------------------

TEST(PrintFooter, DateLineInBothLanguages)
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    EXPECT_EQ(FormatFooterDateLine(t, true), "Date: 2024-03-05     Time: 14:07:09");
    EXPECT_EQ(FormatFooterDateLine(t, false), "日期：2024-03-05      时间：14:07:09");
    EXPECT_STREQ(DisplayTexts::kProductSourceForce.chinese, "KOVU TPA(F)\u3000激励源力谱");
}

// ---- with a view -------------------------------------------------------------------------

class DrawCommonTest : public DisplayTest {};

TEST_F(DrawCommonTest, PageContextFollowsThePanel)
{
    ASSERT_TRUE(OpenComputed({3, 2, 9, 1024}));
    SelectResponse(1);
    SetComponentMode(true);
    const PageContext page = ReadPageContext(*m_view);
    EXPECT_EQ(page.r, 1);
    EXPECT_EQ(page.n, 2);
    EXPECT_TRUE(page.componentMode);
    m_view->m_pppCompContribPower[2][1][4] = 7.0;
    EXPECT_EQ(RowValue(SeriesPowerRow(*m_view, page, 2), 4), 7.0);
    EXPECT_EQ(SeriesPowerRow(*m_view, page, 3), nullptr);
}

TEST_F(DrawCommonTest, CursorBarChartSlotsBarsAndLabels)
{
    ASSERT_TRUE(OpenComputed({3, 1, 9, 1024}));
    SetEnglish(true);
    SelectStyle(0);
    m_view->m_nCursor = 4;
    FillTarget(0, 1.0);       // 0 dB: lo2 = -70, 70 dB above
    FillTotal(0, 0.0);        // zero next to a high bar: zero height
    FillPath(0, 0, 1e-4);     // 30 dB above
    FillPath(1, 0, 1.0);      // hidden below: no bar, label kept
    m_pApp->m_bFrfFlag[1][0] = 0;
    Draw(DisplayOutput::BitmapFile);

    // Chart (20, 25, 1260, 175) of the fixed page; five slots 248 wide.
    const int BL = 20, BT = 25, BB = 175, W = 248;
    const double K2 = (BB - BT) / 80.0;
    const DcRecord* range = FindText(Records(), "-70dB to 10dB");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->points[0], CPoint(BL, BT - 20));
    std::vector<CRect> bars;
    for (const DcRecord* r : CallsOf(Records(), "Rectangle"))
        if (!r->nullBrush && r->brushColor == m_pApp->m_crGraph[kBarColour] && r->points[1].y == BB)
            bars.emplace_back(r->points[0].x, r->points[0].y, r->points[1].x, r->points[1].y);
    ASSERT_EQ(bars.size(), 4u); // target, total, paths 1 and 3
    EXPECT_EQ(bars[0], CRect(BL + W / 10, static_cast<int>(BB - 70 * K2), BL + 9 * W / 10, BB));
    EXPECT_EQ(bars[1].top, BB);
    EXPECT_EQ(bars[1].left, BL + W + W / 10);
    EXPECT_EQ(bars[2].top, static_cast<int>(BB - 30 * K2));
    EXPECT_EQ(bars[3].left, BL + 4 * W + W / 10);
    // The band label comes first; the chart's label is the last.
    const DcRecord* hidden = nullptr;
    for (const DcRecord& r : Records())
        if (r.call == "TextOut" && r.text == "Path Mount 2")
            hidden = &r;
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->points[0], CPoint(BL + 3 * W + W / 10, BB));
    EXPECT_EQ(hidden->textColor, m_pApp->m_crGraph[kTextColour]);
    int ticks = 0;
    for (const DcRecord* r : CallsOf(Records(), "LineTo"))
        ticks += r->points[0].x == BL + 1 && r->points[1].x == BL + 10;
    EXPECT_EQ(ticks, 7);
}

} // namespace
