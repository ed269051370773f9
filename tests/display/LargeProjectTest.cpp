// A project of 50 paths: the bar chart labels its slots with numbers where
// names do not fit, the level map names every k-th band beside it, and the
// readout columns list the strongest series at the cursor with a count of
// the rest instead of running off the page.
#include "DisplayFixture.h"

#include "display/CurvePanels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// ---- which series a readout column lists ---------------------------------------------------

TEST(ReadoutLegendTest, EverySeriesInItsSlotWhileAllFitOtherwiseTheStrongest)
{
    const double nan = std::nan("");
    struct Case {
        const char* name;
        std::vector<double> levels;
        std::vector<bool> shown;
        int fitting;
        std::vector<int> series, slots;
        int more;
    };
    // Two limits decide the plan. While every series, hidden ones included, fits, each keeps the
    // slot of its own index. Otherwise the shown ones are packed from slot 0, strongest first, and
    // if even they exceed the room, the last slot goes to the count. With levels 1, 5, 3, 4, 2 and
    // room for 3, two are listed, series 1 (5) and series 3 (4), and 3 are counted.
    const Case cases[] = {
        {"all fit", {1, 5, 3}, {true, true, true}, 3, {0, 1, 2}, {0, 1, 2}, 0},
        {"a hidden one keeps its slot", {1, 5, 3}, {true, false, true}, 5, {0, 2}, {0, 2}, 0},
        {"strongest first, a count last", {1, 5, 3, 4, 2}, {true, true, true, true, true}, 3, {1, 3}, {0, 1}, 3},
        {"hidden: not listed, not counted", {1, 5, 3, 4, 2}, {true, false, true, true, false}, 2, {3}, {0}, 2},
        {"the shown ones fit without their gaps", {1, 5, 3, 4}, {true, false, false, true}, 3, {3, 0}, {0, 1}, 0},
        {"equal levels in path order", {2, 2, 2, 2}, {true, true, true, true}, 3, {0, 1}, {0, 1}, 2},
        {"not a number ranks lowest", {nan, 1, 2, 0}, {true, true, true, true}, 3, {2, 1}, {0, 1}, 2},
        {"no room: only the count", {1, 2}, {true, true}, 0, {}, {}, 2},
        {"room for one slot: the count", {1, 2}, {true, true}, 1, {}, {}, 2},
        {"nothing to list", {}, {}, 0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadoutLegend legend = PlanReadoutLegend(c.levels, c.shown, c.fitting);
        EXPECT_EQ(legend.series, c.series);
        EXPECT_EQ(legend.slots, c.slots);
        EXPECT_EQ(legend.more, c.more);
    }
}

// ---- pages of 50 paths ---------------------------------------------------------------------

class LargeProjectTest : public DisplayTest {
protected:
    // Path j + 1 contributes j dB at every line; path 4 has no FRF.
    void OpenFiftyPaths()
    {
        // 50 paths, one response and 33 lines; the 33 passed to FillRow below must stay equal to
        // this line count.
        ASSERT_TRUE(OpenComputed({50, 1, 33, 1024.0}));
        for (int j = 0; j < 50; ++j) {
            m_pApp->m_strExcitation[j].Format("Engine mount transmission side %d", j + 1);
            // Power 10^(j/10) reads as j dB. The divisor has to be 10.0, since integer division
            // would put ten paths at a time on the same level and leave their ranking to the tie
            // rule.
            FillPath(j, 0, std::pow(10.0, j / 10.0));
            // Components fall while paths rise, component j at -j dB, so a readout ranked by the
            // wrong quantity would show the opposite order.
            FillComponent(j, 0, std::pow(10.0, -j / 10.0));
            FillRow(m_view->Model().m_ppForcePower[j], 33, std::pow(10.0, j / 10.0));
        }
        // 1e5 is 50 dB, 1 dB above the loudest path (j = 49).
        FillTarget(0, 1e5);
        FillTotal(0, 1e5);
        // The first index is zero-based, so 3 is path 4. This leaves 49 paths to show, the number
        // the spectrum readout's count is checked against.
        m_pApp->m_bFrfFlag[3][0] = 0;
        m_view->m_nCursor = 10;
        SetEnglish(true);
    }

    // The texts written on the bar chart's label row.
    std::vector<const DcRecord*> BarLabels(int chartBottom) const
    {
        std::vector<const DcRecord*> labels;
        // A label is recognised only by its y, which must equal the chart's bottom edge exactly.
        // The result keeps the order of writing, which the tests read as target, total sum, then
        // the paths.
        for (const DcRecord* r : CallsOf(Records(), "TextOut"))
            if (r->points[0].y == chartBottom)
                labels.push_back(r);
        return labels;
    }
};

TEST_F(LargeProjectTest, BarLabelsAreShortTextsAndNumbersWhereNamesDoNotFit)
{
    OpenFiftyPaths();
    struct Case {
        int width;
        bool english;
        std::vector<std::string> first;
    };
    // The 52 slots are target, total sum and 50 paths. At 720 wide about 700 units remain, some 13
    // a slot, so only every second path is numbered: 1, 3, 5.
    const Case cases[] = {
        {1400, true, {"T", "\u03a3", "1", "2", "3"}}, // 1380 units for 52 slots: a number each
        {1400, false, {"T", "\u03a3", "1", "2", "3"}},
        {720, true, {"T", "\u03a3", "1", "3", "5"}}, // too narrow for two digits a slot
        {720, false, {"T", "\u03a3", "1", "3", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.english ? " english" : " chinese"));
        m_view->MoveWindow(0, 0, c.width, 700);
        SetEnglish(c.english);
        SelectStyle(1);
        Draw();
        const int chartBottom = ScreenPage().Height() / 4 - 25;
        const auto labels = BarLabels(chartBottom);
        // Stops the test before the loop below could index past the labels found.
        ASSERT_GE(labels.size(), c.first.size());
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(labels[i]->text, c.first[i]);
        for (size_t i = 1; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i]->text.find("\u2026"), std::string::npos) << "no elided label";
            // Left edge plus text width must not pass the next label's left edge; touching is
            // allowed.
            EXPECT_LE(labels[i - 1]->points[0].x + labels[i - 1]->textExtent.cx, labels[i]->points[0].x)
                << labels[i - 1]->text << " runs into " << labels[i]->text;
        }
        // Checked only at the wide size: numbering every second path from 1 gives odd numbers, so
        // 50 would not come up at 720.
        if (c.width == 1400) {
            EXPECT_EQ(labels.back()->text, "50");
        }
    }
}

TEST_F(LargeProjectTest, BarLabelsOfAFewPathsKeepTheirNames)
{
    ASSERT_TRUE(OpenComputed({6, 1, 33, 1024.0}));
    m_view->MoveWindow(0, 0, 1000, 700);
    SetEnglish(true);
    SelectStyle(1);
    Draw();
    const auto labels = BarLabels(700 / 4 - 25);
    // Six paths plus target and total sum; index 2 is therefore the first path.
    ASSERT_EQ(labels.size(), 8u);
    EXPECT_EQ(labels[1]->text, "Total sum");
    EXPECT_EQ(labels[2]->text, "Path Mount 1");
}

TEST_F(LargeProjectTest, LevelMapNamesEveryKthBandBesideItsBand)
{
    OpenFiftyPaths();
    for (const DisplayOutput output : {DisplayOutput::Screen, DisplayOutput::Printing})
        for (const int height : {600, 900}) {
            const bool paper = output == DisplayOutput::Printing;
            SCOPED_TRACE(std::to_string(height) + (paper ? " paper" : " screen"));
            m_view->MoveWindow(0, 0, 1000, height);
            SelectStyle(0);
            Draw(output);
            // The band frames from ML to MR, top to bottom, and the band
            // names: the texts ending at ML.
            const double ratio = m_view->m_dPageRatio;
            // The paper page runs from 120 to 1720 across, and its vertical limits are the same
            // numbers times the view's page ratio.
            const CRect page =
                paper ? CRect(120, static_cast<int>(120 * ratio), 1720, static_cast<int>(1720 * ratio)) : ScreenPage();
            const int mapLeft = page.left + 80, mapRight = page.right - 120;
            std::vector<CRect> bands;
            for (const DcRecord* r : CallsOf(Records(), "Rectangle"))
                if (r->points[0].x == mapLeft && r->points[1].x == mapRight)
                    bands.emplace_back(r->points[0].x, r->points[0].y, r->points[1].x, r->points[1].y);
            // One frame each for target, total sum and 50 paths. The band index worked out below
            // relies on none being left out, even for path 4 without an FRF.
            ASSERT_EQ(bands.size(), 52u);
            std::vector<const DcRecord*> names;
            for (const DcRecord* r : CallsOf(Records(), "TextOut"))
                if (r->points[0].x + r->textExtent.cx == mapLeft)
                    names.push_back(r);
            // Guards against a map that passes the overlap and position checks by naming next to
            // nothing.
            ASSERT_GE(names.size(), 10u);
            EXPECT_EQ(names[0]->text.rfind("Target ", 0), 0u);
            EXPECT_EQ(names[1]->text, "Total sum");
            for (size_t i = 1; i < names.size(); ++i)
                EXPECT_GE(names[i]->points[0].y, names[i - 1]->points[0].y + names[i - 1]->textExtent.cy)
                    << names[i - 1]->text << " and " << names[i]->text << " overlap";
            // Each name reaches into its own band: "Path ... 7" into band 2 + 6.
            for (size_t i = 2; i < names.size(); ++i) {
                const std::string& text = names[i]->text;
                // The path number is the last word of the name, so it can be read whichever k the
                // map chose and even if the name was shortened before it.
                const int path = std::stoi(text.substr(text.find_last_of(' ') + 1));
                // Bands 0 and 1 are target and total sum, so path 1 lies in band 2 and path 7 in
                // band 8.
                const CRect& band = bands[1 + path];
                // The name's vertical middle is compared, with one unit of tolerance for integer
                // halving.
                const int middle = names[i]->points[0].y + names[i]->textExtent.cy / 2;
                EXPECT_GE(middle, band.top - 1) << text;
                EXPECT_LE(middle, band.bottom + 1) << text;
            }
        }
}

TEST_F(LargeProjectTest, SpectrumReadoutListsTheStrongestShownPathsAndCountsTheRest)
{
    OpenFiftyPaths();
    m_view->MoveWindow(0, 0, 1000, 700);
    SelectStyle(1);
    Draw();
    const CRect page = ScreenPage();
    const int quarter = page.Height() / 4;
    // The spectrum panel lies below the quarter of the page that holds the bar chart, and its
    // readout column starts 10 units right of the panel's edge. Path entries begin 120 units below
    // the panel's top; texts above that are not part of the list.
    const int PT = page.top + quarter + 20, PB = page.bottom - 20, x = page.right - 120 + 10;
    std::vector<const DcRecord*> rows;
    for (const DcRecord* r : CallsOf(Records(), "TextOut"))
        if (r->points[0].x == x && r->points[0].y >= PT + 120)
            rows.push_back(r);
    ASSERT_GE(rows.size(), 5u);
    // Each listed path writes two texts, its name first, and the count adds one at the end: 19
    // rows would mean 9 paths. Names are thus at the even indices.
    const int listed = static_cast<int>(rows.size() - 1) / 2;
    // 35 units a path, the loudest (path 50 at 49 dB) first.
    for (int i = 0; i < listed; ++i) {
        const int path = 50 - i;
        const std::string& name = rows[2 * i]->text;
        const std::string end = " side " + std::to_string(path);
        // Beginning and end are checked apart because the name may be shortened between them; the
        // end has to survive, as only the side number tells these paths apart.
        EXPECT_EQ(name.rfind("Path: Eng", 0), 0u) << name;
        EXPECT_TRUE(name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
            << name << " in slot " << i;
        EXPECT_EQ(rows[2 * i]->points[0].y, PT + 120 + 35 * i);
        // The colour follows the path, not the slot, so a path moved up the list still matches its
        // curve.
        EXPECT_EQ(rows[2 * i]->textColor, SeriesColour(*m_view, path - 1));
    }
    // 49 paths are shown: path 4 has no FRF here.
    EXPECT_EQ(rows.back()->text, "+ " + std::to_string(49 - listed) + " more");
    for (const DcRecord* r : rows)
        EXPECT_LE(r->points[0].y + r->textExtent.cy, PB + 1) << r->text << " reaches the axis's text";
}

TEST_F(LargeProjectTest, DecompositionReadoutKeepsTheStrongestComponents)
{
    OpenFiftyPaths();
    // Component i stands at -i dB, so strongest first is also index order and row i must name A(i
    // + 1).
    for (int i = 0; i < 50; ++i)
        FillRow(m_view->Model().m_ppEigenValue[i], 33, std::pow(10.0, -i / 10.0)); // descending, as computed
    m_view->MoveWindow(0, 0, 1000, 700);
    SelectStyle(4);
    Draw();
    const CRect page = ScreenPage();
    // This panel takes the whole page height, with no bar chart above it, and its list starts 55
    // units below the top.
    const int PT = page.top + 20, PB = page.bottom - 20, x = page.right - 120 + 10;
    std::vector<const DcRecord*> rows;
    for (const DcRecord* r : CallsOf(Records(), "TextOut"))
        if (r->points[0].x == x && r->points[0].y >= PT + 55)
            rows.push_back(r);
    ASSERT_GE(rows.size(), 10u);
    // One text per component, 20 units apart; the last row is the count and is left out here.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        // The " = " belongs to the prefix: without it "A1" would also accept "A10".
        EXPECT_EQ(rows[i]->text.rfind("A" + std::to_string(i + 1) + " = ", 0), 0u) << rows[i]->text;
        EXPECT_EQ(rows[i]->points[0].y, PT + 55 + 20 * static_cast<int>(i));
    }
    // With 31 rows, 30 components are listed and the text must be "+ 20 more".
    EXPECT_EQ(rows.back()->text, "+ " + std::to_string(50 - (rows.size() - 1)) + " more");
    EXPECT_LE(rows.back()->points[0].y + rows.back()->textExtent.cy, PB + 1);
}

} // namespace
