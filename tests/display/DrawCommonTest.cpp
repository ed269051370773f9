// The drawing elements every display style shares: the frequency axis as
// drawn, bar chart at the cursor, footer and the cursor readout (the scales'
// arithmetic is tested in ScalesTest.cpp).
#include "DisplayFixture.h"

#include "display/DisplayTexts.h"
#include "display/DrawCommon.h"
#include "resources/resource.h"

#include <cmath>
#include <limits>

namespace {

// ---- frequency axis -------------------------------------------------------------------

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

TEST(FrequencyAxisTest, PanelLayoutTicksInsideAndLabelPushedBackToTheRightEdge)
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
        if (a.y == 102 && b.y == 116)
            ++ticks;
        if (a.y == 398 && b.y == 384)
            ++ticks;
        if (a.y == 101 && b.y == 399)
            ++minors;
    }
    EXPECT_EQ(ticks, 8);
    EXPECT_EQ(minors, 4);
}

TEST(FrequencyAxisTest, StripLayoutTicksEveryLabelBelowTheMap)
{
    const auto records = RecordAxis(80, 1160, 760, 2560, FrequencyAxisLayout::MakeStrip());
    EXPECT_EQ(TextsAtY(records, 776), (std::vector<std::string>{"(Hz)", "0", "500", "1k", "1500", "2k", "2500"}));
    const auto lines = CallsOf(records, "LineTo");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]->points, (std::vector<CPoint>{{80, 759}, {80, 774}}));
}

// ---- footer -----------------------------------------------------------------------------

TEST(PrintFooterTest, DateLineInBothLanguages)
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
    m_view->Model().m_pppCompContribPower[2][1][4] = 7.0;
    EXPECT_EQ(ValueAtLine(SeriesPowerRow(*m_view, page, 2), 4, m_view->Model().m_nLines), 7.0);
    EXPECT_EQ(SeriesPowerRow(*m_view, page, 3), nullptr);
}

// A path named after the label's own word keeps its name alone: "Path 2",
// not "Path Path 2"; other names follow the label.
TEST_F(DrawCommonTest, SeriesLabelsSayTheWordPathOnce)
{
    ASSERT_TRUE(OpenComputed({3, 2, 9, 1024}));
    struct Case {
        const char* name;
        bool english;
        const BilingualText* format;
        const char* label;
    };
    const Case cases[] = {
        {"Path 2", true, &DisplayTexts::kPathLabel, "Path 2"},
        {"Path 2", true, &DisplayTexts::kSpectrumPathLabel, "Path 2"},
        {"Engine mount", true, &DisplayTexts::kPathLabel, "Path Engine mount"},
        {"Engine mount", true, &DisplayTexts::kSpectrumPathLabel, "Path: Engine mount"},
        {"Pathway", true, &DisplayTexts::kPathLabel, "Pathway"},
        {"路径2", false, &DisplayTexts::kPathLabel, "路径2"},
        {"悬置", false, &DisplayTexts::kPathLabel, "路径 悬置"},
        {"悬置", false, &DisplayTexts::kSpectrumPathLabel, "路径: 悬置"},
    };
    for (const Case& c : cases) {
        m_pApp->m_strExcitation[1] = c.name;
        SetEnglish(c.english);
        const PageContext page = ReadPageContext(*m_view);
        EXPECT_EQ(SeriesLabel(*m_view, page, 1, DisplayTexts::kComponentLabel, *c.format).str(), c.label) << c.name;
    }
}

TEST_F(DrawCommonTest, CursorBarChartSlotsBarsAndLabels)
{
    ASSERT_TRUE(OpenComputed({3, 1, 9, 1024}));
    SetEnglish(true);
    SelectStyle(0);
    m_view->m_nCursor = 4;
    FillTarget(0, 1.0);   // 0 dB: lo2 = -70, 70 dB above
    FillTotal(0, 0.0);    // zero next to a high bar: zero height
    FillPath(0, 0, 1e-4); // 30 dB above
    FillPath(1, 0, 1.0);  // hidden below: no bar, label kept
    m_pApp->m_bFrfFlag[1][0] = 0;
    Draw(DisplayOutput::BitmapFile);

    // Chart (20, 25, 1260, 175) of the fixed page; its frame starts right of
    // the level values, and five slots share it.
    const int BL = 20, BT = 25, BR = 1260, BB = 175;
    const double K2 = (BB - BT) / 80.0;
    const DcRecord* range = FindText(Records(), "-70dB to 10dB");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->points[0], CPoint(BL, BT - 20));
    const DcRecord* frame = nullptr;
    for (const DcRecord* r : CallsOf(Records(), "Rectangle"))
        if (!frame && r->points[0].y == BT && r->points[1] == CPoint(BR, BB))
            frame = r;
    ASSERT_NE(frame, nullptr);
    const int FL = frame->points[0].x;
    // The first grid line, 10 dB below the top of 10 dB, reads 0.
    const DcRecord* topValue = nullptr;
    for (const DcRecord* r : CallsOf(Records(), "TextOut"))
        if (r->text == "0" && r->points[0].y + r->textExtent.cy / 2 == LevelTickY(BT, BB, 1))
            topValue = r;
    ASSERT_NE(topValue, nullptr);
    EXPECT_GE(topValue->points[0].x, BL);
    EXPECT_LT(topValue->points[0].x + topValue->textExtent.cx, FL);
    const int W = (BR - FL) / 5;
    std::vector<CRect> bars;
    for (const DcRecord* r : CallsOf(Records(), "Rectangle"))
        if (!r->nullBrush && r->brushColor == m_pApp->m_crGraph[kBarColour] && r->points[1].y == BB)
            bars.emplace_back(r->points[0].x, r->points[0].y, r->points[1].x, r->points[1].y);
    ASSERT_EQ(bars.size(), 4u); // target, total, paths 1 and 3
    EXPECT_EQ(bars[0], CRect(FL + W / 10, static_cast<int>(BB - 70 * K2), FL + 9 * W / 10, BB));
    EXPECT_EQ(bars[1].top, BB);
    EXPECT_EQ(bars[1].left, FL + W + W / 10);
    EXPECT_EQ(bars[2].top, static_cast<int>(BB - 30 * K2));
    EXPECT_EQ(bars[3].left, FL + 4 * W + W / 10);
    // The band label comes first; the chart's label is the last.
    const DcRecord* hidden = nullptr;
    for (const DcRecord& r : Records())
        if (r.call == "TextOut" && r.text == "Path Mount 2")
            hidden = &r;
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->points[0], CPoint(FL + 3 * W + W / 10, BB));
    EXPECT_EQ(hidden->textColor, m_pApp->m_crGraph[kTextColour]);
    int ticks = 0;
    for (const DcRecord* r : CallsOf(Records(), "LineTo"))
        ticks += r->points[0].x == FL + 1 && r->points[1].x == FL + 10;
    EXPECT_EQ(ticks, 7);
}

} // namespace
