// Level axes with numbers: every panel and bar chart with a level grid
// writes the level of its grid lines beside them, in dB, and says what the
// decibels refer to, on screen and on paper.
#include "DisplayFixture.h"

#include "display/DrawCommon.h"
#include "display/UnitText.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// ---- what the levels refer to ---------------------------------------------------------

TEST(LevelReferenceTest, TheSquareOfTheUnitWrittenPlainly)
{
    struct Case {
        const char* unit;
        const char* plain;
        const char* square;
    };
    const Case cases[] = {
        {"Pa", "Pa", "Pa\u00b2"},
        {"N", "N", "N\u00b2"},
        {"kN", "kN", "kN\u00b2"},
        {"m/s^2", "m/s\u00b2", "(m/s\u00b2)\u00b2"},
        {"m/s*s", "m/s\u00b2", "(m/s\u00b2)\u00b2"},
        {"m/ss", "m/s\u00b2", "(m/s\u00b2)\u00b2"},
        {"m/s*m/s/Hz", "(m/s)\u00b2/Hz", "((m/s)\u00b2/Hz)\u00b2"},
        {"Pa*Pa", "Pa\u00b2", "(Pa\u00b2)\u00b2"},
        {"m", "m", "m\u00b2"},
        {"g", "g", "g\u00b2"},
        {"\u03bcm", "\u03bcm", "\u03bcm\u00b2"},
        {"", "", ""},
        {"-", "-", ""},
        {"NONE", "NONE", ""},
    };
    for (const Case c : cases) {
        EXPECT_EQ(PlainUnitText(c.unit), c.plain) << c.unit;
        EXPECT_EQ(SquaredUnitText(c.unit), c.square) << c.unit;
    }
}

TEST(LevelReferenceTest, CaptionInBothLanguages)
{
    struct Case {
        std::vector<CString> units;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {{"Pa"}, "dB re 1 Pa\u00b2", "dB（基准 1 Pa\u00b2）"},
        {{"m/s^2"}, "dB re 1 (m/s\u00b2)\u00b2", "dB（基准 1 (m/s\u00b2)\u00b2）"},
        {{"N", "N", "N"}, "dB re 1 N\u00b2", "dB（基准 1 N\u00b2）"},
        {{"N", "kN", "N"}, "dB re 1 N\u00b2, 1 kN\u00b2", "dB（基准 1 N\u00b2, 1 kN\u00b2）"},
        {{"", "-"}, "dB", "dB"},
        {{}, "dB", "dB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelReferenceText(c.units, true).str(), c.english);
        EXPECT_EQ(LevelReferenceText(c.units, false).str(), c.chinese);
    }
}

// ---- the values at the grid lines ----------------------------------------------------------

class LevelAxisTest : public DisplayTest {
protected:
    // Target 0 dB everywhere: every range is -70 .. 10 dB, its grid lines
    // 0, -10, .. -60 dB from the top.
    void OpenFlat()
    {
        ASSERT_TRUE(OpenComputed({3, 2, 33, 1024.0}));
        m_view->MoveWindow(0, 0, 800, 600);
        for (int r = 0; r < 2; ++r) {
            FillTarget(r, 1.0);
            FillTotal(r, 0.5);
            for (int j = 0; j < 3; ++j)
                FillPath(j, r, 0.01);
        }
        for (int j = 0; j < 3; ++j) {
            FillRow(m_view->Model().m_ppForcePower[j], 33, j == 0 ? 1.0 : 0.1);
            FillRow(m_view->Model().m_ppEigenValue[j], 33, j == 0 ? 1.0 : 0.1);
        }
        m_view->m_nCursor = 5;
        SetEnglish(true);
    }
};

// The level grid lines of a panel: horizontal lines from L + 1 to R - 1,
// top to bottom.
std::vector<int> GridLineYs(const std::vector<DcRecord>& records, int L, int R)
{
    std::vector<int> ys;
    for (const DcRecord* line : CallsOf(records, "LineTo"))
        if (line->points[0].y == line->points[1].y && line->points[0].x == L + 1 && line->points[1].x == R - 1)
            ys.push_back(line->points[0].y);
    return ys;
}

// The frame of a panel or chart: the first rectangle with these corners' y
// and right edge.
const DcRecord* FrameOf(const std::vector<DcRecord>& records, int top, int right, int bottom)
{
    for (const DcRecord* r : CallsOf(records, "Rectangle"))
        if (r->points[0].y == top && r->points[1] == CPoint(right, bottom))
            return r;
    return nullptr;
}

// How many of the lines (levels 0, -10, .. -60 dB from the top) have their
// value written centred on them, ending just left of L; a value written
// elsewhere beside the axis fails.
int ValuesAtLines(const std::vector<DcRecord>& records, int L, const std::vector<int>& lineYs)
{
    const int spacing = (lineYs.back() - lineYs.front()) / 6;
    int found = 0;
    for (size_t i = 0; i < lineYs.size(); ++i) {
        const std::string value = std::to_string(-10 * static_cast<int>(i));
        for (const DcRecord* text : CallsOf(records, "TextOut")) {
            const int right = text->points[0].x + text->textExtent.cx;
            const int middle = text->points[0].y + text->textExtent.cy / 2;
            if (text->text != value || right > L || right < L - text->textExtent.cy ||
                middle < lineYs.front() - spacing / 2 || middle > lineYs.back() + spacing / 2)
                continue;
            EXPECT_NEAR(text->points[0].y + text->textExtent.cy / 2, lineYs[i], 1) << value;
            ++found;
        }
    }
    return found;
}

TEST_F(LevelAxisTest, PanelsWriteTheLevelOfEveryGridLine)
{
    OpenFlat();
    struct Case {
        int style;
        const char* name;
    };
    for (const Case c : {Case{1, "spectrum"}, Case{3, "force"}, Case{4, "decomposition"}})
        for (const DisplayOutput output : {DisplayOutput::Screen, DisplayOutput::Printing}) {
            const bool paper = output == DisplayOutput::Printing;
            SCOPED_TRACE(std::string(c.name) + (paper ? " paper" : " screen"));
            SelectStyle(c.style);
            Draw(output);
            const double ratio = m_view->m_dPageRatio;
            const CRect page =
                paper ? CRect(120, static_cast<int>(120 * ratio), 1720, static_cast<int>(1720 * ratio)) : ScreenPage();
            const int quarter = (page.bottom - page.top) / 4;
            const CRect panel = c.style == 1
                                    ? CRect(page.left + 40, page.top + quarter + 20, page.right - 120, page.bottom - 20)
                                    : CRect(page.left + 40, page.top + 20, page.right - 120, page.bottom - 20);
            const std::vector<int> lines = GridLineYs(Records(), panel.left, panel.right);
            ASSERT_EQ(lines.size(), 7u);
            EXPECT_EQ(ValuesAtLines(Records(), panel.left, lines), 7);
        }
}

TEST_F(LevelAxisTest, TheVectorGraphsStripWritesTheLevelsOfItsTicks)
{
    OpenFlat();
    SelectStyle(2);
    for (const DisplayOutput output : {DisplayOutput::Screen, DisplayOutput::Printing}) {
        const bool paper = output == DisplayOutput::Printing;
        SCOPED_TRACE(paper ? "paper" : "screen");
        Draw(output);
        const double ratio = m_view->m_dPageRatio;
        const CRect page =
            paper ? CRect(120, static_cast<int>(120 * ratio), 1720, static_cast<int>(1720 * ratio)) : ScreenPage();
        // The strip's range starts at a multiple of 20 dB: -60 .. 20 dB for
        // 0 dB, its lines 10, 0, .. -50 dB.
        const int top = page.top + (page.bottom - page.top) / 5 + 20;
        const int bottom = top + (page.bottom - 20 - top) / 5;
        std::vector<int> ticks;
        for (int i = 1; i <= 7; ++i)
            ticks.push_back(LevelTickY(top, bottom, i));
        int found = 0;
        for (int i = 1; i <= 7; ++i)
            for (const DcRecord* text : CallsOf(Records(), "TextOut"))
                if (text->text == std::to_string(20 - 10 * i) &&
                    text->points[0].x + text->textExtent.cx <= page.left + 40 &&
                    std::abs(text->points[0].y + text->textExtent.cy / 2 - ticks[i - 1]) <= 1)
                    ++found;
        // 88 units high on the screen: every second tick.
        EXPECT_EQ(found, paper ? 7 : 4);
    }
}

TEST_F(LevelAxisTest, BarChartsWriteTheLevelsOfTheirTicks)
{
    OpenFlat();
    for (const int style : {0, 1, 2})
        for (const DisplayOutput output : {DisplayOutput::Screen, DisplayOutput::Printing}) {
            const bool paper = output == DisplayOutput::Printing;
            SCOPED_TRACE(std::to_string(style) + (paper ? " paper" : " screen"));
            SelectStyle(style);
            Draw(output);
            const double ratio = m_view->m_dPageRatio;
            const CRect page =
                paper ? CRect(120, static_cast<int>(120 * ratio), 1720, static_cast<int>(1720 * ratio)) : ScreenPage();
            const int band = (page.bottom - page.top) / (style == 2 ? 5 : 4);
            const int BT = page.top + 25, BR = page.right - 20, BB = page.top + band - 25;
            const DcRecord* frame = FrameOf(Records(), BT, BR, BB);
            ASSERT_NE(frame, nullptr);
            const int FL = frame->points[0].x;
            std::vector<int> ticks;
            for (int i = 1; i <= 7; ++i)
                ticks.push_back(LevelTickY(BT, BB, i));
            // The bar chart of the screen is 100 units high: a value at
            // every second tick; on paper at every one.
            EXPECT_EQ(ValuesAtLines(Records(), FL, ticks), paper ? 7 : 4);
            // The values lie within the page, left of the frame.
            for (const DcRecord* text : CallsOf(Records(), "TextOut")) {
                if (text->points[0].y > BT && text->points[0].y < BB && text->points[0].x < FL) {
                    EXPECT_GE(text->points[0].x, page.left) << text->text;
                }
            }
        }
}

TEST_F(LevelAxisTest, RangeLabelsSayWhatTheDecibelsReferTo)
{
    OpenFlat();
    m_view->Model().m_strResponseUnit[0] = "Pa";
    m_view->Model().m_strResponseUnit[1] = "m/s^2";
    struct Case {
        int style;
        int r;
        bool english;
        std::vector<std::string> references;
    };
    const Case cases[] = {
        {1, 0, true, {"dB re 1 Pa\u00b2", "dB re 1 Pa\u00b2"}}, // the bar chart's and the panel's
        {1, 1, true, {"dB re 1 (m/s\u00b2)\u00b2", "dB re 1 (m/s\u00b2)\u00b2"}},
        {0, 1, false, {"dB（基准 1 (m/s\u00b2)\u00b2）"}},
        {2, 0, true, {"dB re 1 Pa\u00b2", "dB re 1 Pa\u00b2"}}, // the strip's and the bar chart's
        {3, 0, true, {"dB re 1 N\u00b2"}},
        {4, 1, false, {"dB（基准 1 N\u00b2）"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + " response " + std::to_string(c.r));
        SelectStyle(c.style);
        SelectResponse(c.r);
        SetEnglish(c.english);
        Draw();
        std::vector<std::string> references;
        for (const DcRecord* text : CallsOf(Records(), "TextOut"))
            if (text->text.rfind("dB", 0) == 0)
                references.push_back(text->text);
        EXPECT_EQ(references, c.references);
        // Each on the row of the range label before it, right of it.
        const std::vector<DcRecord> records = Records();
        for (size_t i = 1; i < records.size(); ++i)
            if (records[i].call == "TextOut" && records[i].text.rfind("dB", 0) == 0) {
                const DcRecord& range = records[i - 1];
                EXPECT_NE(range.text.find("dB to "), std::string::npos);
                EXPECT_EQ(range.points[0].y, records[i].points[0].y);
                EXPECT_GT(records[i].points[0].x, range.points[0].x + range.textExtent.cx);
            }
    }
}

} // namespace
