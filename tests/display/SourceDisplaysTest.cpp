// The Source Force and Source Decomposition displays: readout rows, curves
// of every path or component, independence from the panel's selection, and
// paper colours.
#include "DisplayFixture.h"

#include "display/DrawCommon.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The plot panel of both source styles for the page: 40 units left of it
// for the level values.
CRect SourcePanel(const CRect& page)
{
    // The 120 units kept free on the right hold the readout column, which the tests expect to
    // start at panel.right + 10.
    return CRect(page.left + 40, page.top + 20, page.right - 120, page.bottom - 20);
}

// What a page draws, for comparing two drawings.
struct Drawing {
    std::vector<std::string> texts;
    std::vector<std::vector<CPoint>> curves;
    // Equality compares the strings and the curve points in drawing order. Text positions and
    // colours are not held here, so a change in those alone leaves two drawings equal.
    bool operator==(const Drawing&) const = default;
};

class SourceDisplaysTest : public DisplayTest {
protected:
    // Tests that loop over cases call this once, while m_view is still null, and later passes
    // reuse the open view.
    void OpenSource(int style, const WorkspaceShape& shape = {})
    {
        ASSERT_TRUE(OpenComputed(shape));
        SelectStyle(style);
        SetEnglish(true);
    }
    Drawing Drawn() const
    {
        Drawing d{TextsOf(Records()), {}};
        for (const DcRecord* curve : CallsOf(Records(), "Polyline"))
            d.curves.push_back(curve->points);
        return d;
    }
};

TEST_F(SourceDisplaysTest, ForceReadoutHasTwoRowsForEveryPathInBothLanguages)
{
    struct Case {
        bool english;
        const char* title;
        const char* position;
    };
    for (const Case c : {Case{true, "Force Spectrum!", "Position:Mount 2"}, Case{false, "激励自谱!", "位置:Mount 2"}}) {
        SCOPED_TRACE(c.title);
        if (!m_view)
            OpenSource(3);
        SetEnglish(c.english);
        // A power of 100 reads as 10 * log10(100) = 20 dB. Row index 1 is path 2, hence "F2" and
        // the second path colour below.
        FillRow(m_view->Model().m_ppForcePower[1], 9, 100.0);
        m_view->m_nCursor = 0;
        Draw();
        const CRect panel = SourcePanel(ScreenPage());
        const int x = panel.right + 10;
        // Each edge is halved before the sum, in integers: edges 41 and 101 give 20 + 50 = 70,
        // where halving their sum would give 71.
        EXPECT_EQ(FindText(Records(), c.title)->points[0],
                  CPoint(panel.right / 2 + panel.left / 2 - 55, panel.top - 18));
        EXPECT_EQ(FindText(Records(), "N = 1")->points[0], CPoint(x, panel.top + 20));
        EXPECT_EQ(FindText(Records(), "f = 0.000 Hz")->points[0], CPoint(x, panel.top + 35));
        const DcRecord* level = FindText(Records(), "F2 = 20.00dB(N)");
        ASSERT_NE(level, nullptr);
        // Each path has a slot of 40 units, with its level at 55 and its position at 70 within the
        // first; path 2 is one slot further down.
        EXPECT_EQ(level->points[0], CPoint(x, panel.top + 55 + 40));
        EXPECT_EQ(level->textColor, kDefaultPathColors[1]);
        EXPECT_EQ(FindText(Records(), c.position)->points[0], CPoint(x, panel.top + 70 + 40));
        // One curve for each of three paths, in the second pass too, so the records of an earlier
        // Draw must not pile up.
        EXPECT_EQ(CallsOf(Records(), "Polyline").size(), 3u);
    }
}

TEST_F(SourceDisplaysTest, ForceRowsBeyondThePanelGiveWayToTheStrongestAndACount)
{
    OpenSource(3, {30, 1, 9, 1024.0});
    // Strength rises with the path number, so the strongest-first list must run backwards from
    // path 30 at 29 dB.
    for (int j = 0; j < 30; ++j)
        FillRow(m_view->Model().m_ppForcePower[j], 9, std::pow(10.0, j / 10.0)); // path j + 1 at j dB
    Draw();
    const CRect panel = SourcePanel(ScreenPage());
    const int x = panel.right + 10;
    // 40 units a path from the strongest down, as many as end above "(Hz)"
    // at the panel's corner, the last slot counting the rest.
    std::vector<const DcRecord*> rows;
    // The limit of 55 leaves out the "N" and "f" rows at 20 and 35 in the same column. What
    // remains is a level and a position row for each listed path, then the count.
    for (const DcRecord* r : CallsOf(Records(), "TextOut"))
        if (r->points[0].x == x && r->points[0].y >= panel.top + 55)
            rows.push_back(r);
    // One listed path and the count make three rows, the least that the indexing below needs.
    ASSERT_GE(rows.size(), 3u);
    // The count row is taken off before halving: 9 rows mean 4 listed paths and "+ 26 more".
    const int listed = static_cast<int>(rows.size() - 1) / 2;
    for (int i = 0; i < listed; ++i) {
        SCOPED_TRACE(i);
        const int path = 30 - i;
        char level[64];
        std::snprintf(level, sizeof level, "F%d = %.2fdB(N)", path, static_cast<double>(path - 1));
        EXPECT_EQ(rows[2 * i]->text, level);
        EXPECT_EQ(rows[2 * i]->points[0].y, panel.top + 55 + 40 * i);
        EXPECT_EQ(rows[2 * i + 1]->text, "Position:Mount " + std::to_string(path));
        EXPECT_EQ(rows[2 * i + 1]->points[0].y, panel.top + 70 + 40 * i);
    }
    EXPECT_EQ(rows.back()->text, "+ " + std::to_string(30 - listed) + " more");
    EXPECT_EQ(rows.back()->points[0].y, panel.top + 55 + 40 * listed);
    // The count stands for several paths, so it takes the general text colour and no path's own.
    EXPECT_EQ(rows.back()->textColor, m_pApp->m_crGraph[kTextColour]);
    EXPECT_LE(rows[2 * listed - 1]->points[0].y + rows[2 * listed - 1]->textExtent.cy, panel.bottom + 1);
    // The count takes the last slot that fits: the one after it would not.
    EXPECT_GT(rows[2 * listed - 1]->points[0].y + 80 + rows[2 * listed - 1]->textExtent.cy, panel.bottom + 1)
        << "the column is full";
}

TEST_F(SourceDisplaysTest, PagesIgnoreTheResponsePointTheComponentSwitchAndFrfs)
{
    for (const int style : {3, 4}) {
        SCOPED_TRACE(style);
        if (!m_view)
            OpenSource(style);
        SelectStyle(style);
        // Every row gets a different value, so a mix-up of paths or components would move a curve.
        for (int j = 0; j < 3; ++j) {
            FillRow(m_view->Model().m_ppForcePower[j], 9, 1.0 + j);
            FillRow(m_view->Model().m_ppEigenValue[j], 9, 3.0 - j);
        }
        SelectResponse(0);
        SetComponentMode(false);
        Draw();
        const Drawing first = Drawn();
        // Without this check, two empty drawings would compare equal and the test would prove
        // nothing.
        EXPECT_EQ(first.curves.size(), 3u);
        SelectResponse(1);
        SetComponentMode(true);
        // The cleared flag belongs to path 1 at the second response point, the one just selected,
        // where a display that heeded FRFs would drop a curve.
        m_pApp->m_bFrfFlag[0][1] = 0;
        Draw();
        EXPECT_EQ(Drawn(), first);
        // The flag is set again so that the next style starts its first drawing with all FRFs
        // present.
        m_pApp->m_bFrfFlag[0][1] = 1;
    }
}

TEST_F(SourceDisplaysTest, DecompositionReadoutHasOneRowForEveryComponent)
{
    OpenSource(4, {5, 1, 9, 1024.0});
    for (int i = 0; i < 5; ++i)
        FillRow(m_view->Model().m_ppEigenValue[i], 9, 10.0);
    m_view->m_nCursor = 0;
    Draw();
    const CRect panel = SourcePanel(ScreenPage());
    const int x = panel.right + 10;
    EXPECT_EQ(FindText(Records(), "Source Division!")->points[0],
              CPoint(panel.right / 2 + panel.left / 2 - 55, panel.top - 18));
    EXPECT_EQ(FindText(Records(), "f = 0.000 Hz")->points[0], CPoint(x, panel.top + 35));
    for (int i = 0; i < 5; ++i) {
        const DcRecord* row = FindText(Records(), "A" + std::to_string(i + 1) + " = 10.00dB ");
        ASSERT_NE(row, nullptr) << i;
        // Components have no position row, so their rows are 20 units apart, not 40.
        EXPECT_EQ(row->points[0], CPoint(x, panel.top + 55 + 20 * i));
        EXPECT_EQ(row->textColor, kDefaultPathColors[i]);
    }
    // 10 dB over a floor of -60 dB.
    const double K = panel.Height() / 80.0;
    for (const DcRecord* curve : CallsOf(Records(), "Polyline"))
        EXPECT_EQ(curve->points.at(0).y, static_cast<int>(panel.bottom - 70 * K));
    EXPECT_NE(FindText(Records(), "-60dB to 20dB"), nullptr);
}

TEST_F(SourceDisplaysTest, NoForceAtAllLiesOnTheBottomUnderAFiniteRange)
{
    // No force is filled in, so the powers are zero and their logarithm has no finite value; the
    // range and the points must still be finite.
    OpenSource(3);
    Draw();
    const CRect panel = SourcePanel(ScreenPage());
    EXPECT_NE(FindText(Records(), "-80dB to 0dB"), nullptr);
    for (const DcRecord* curve : CallsOf(Records(), "Polyline"))
        for (const CPoint& p : curve->points)
            EXPECT_EQ(p.y, panel.bottom);
}

TEST_F(SourceDisplaysTest, AxisTicksAndGridOfTheSourcePanel)
{
    OpenSource(4, {1, 1, 9, 10000.0}); // 0 .. 5000 Hz: 0, 1k .. 5k
    Draw();
    const CRect panel = SourcePanel(ScreenPage());
    int topTicks = 0, gridLines = 0;
    for (const DcRecord* line : CallsOf(Records(), "LineTo")) {
        const CPoint a = line->points[0], b = line->points[1];
        // Each comparison adds 0 or 1, so the sums count the lines whose two ends both match.
        topTicks += a.x == b.x && a.y == panel.top + 1 && b.y == panel.top + 16;
        gridLines += a.y == b.y && a.x == panel.left + 1 && b.x == panel.right - 1;
    }
    EXPECT_EQ(topTicks, 4); // 1k .. 4k; 0 and 5k lie on the edges
    EXPECT_EQ(gridLines, 7);
    // The comparison includes the order of drawing: the labels from left to right, then the unit.
    const std::vector<std::string> labels = TextsAtY(Records(), panel.bottom + 1);
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "1k", "2k", "3k", "4k", "5k", "(Hz)"}));
}

TEST_F(SourceDisplaysTest, PaperInBlackDrawsBlackCurvesAndKeepsTheRowColours)
{
    m_pApp->m_bPrintBlack = 1;
    struct Case {
        int style;
        const char* product;
        const char* row;
    };
    // The component row shows the level of a zero value as "-inf", since no values are filled in
    // here.
    for (const Case c : {Case{3, "KOVU  TPA(F)\u3000Source Excitation Spectrum", "Position:Mount 3"},
                         Case{4, "KOVU  TPA(F)\u3000Source Excitation Division", "A3 = -infdB "}}) {
        SCOPED_TRACE(c.product);
        if (!m_view)
            OpenSource(c.style);
        SelectStyle(c.style);
        Draw(DisplayOutput::Printing);
        for (const DcRecord* curve : CallsOf(Records(), "Polyline"))
            EXPECT_EQ(curve->penColor, kBlack);
        EXPECT_EQ(CallsOf(Records(), "Rectangle").at(0)->brushColor, kWhite);
        EXPECT_EQ(FindText(Records(), c.row)->textColor, kDefaultPathColors[2]);
        // The ratio is read after Draw, as it belongs to the page just printed. With a ratio of
        // 0.5 the page would run from 60 to 860 vertically.
        const double ratio = m_view->m_dPageRatio;
        const CRect panel =
            SourcePanel(CRect(120, static_cast<int>(120 * ratio), 1720, static_cast<int>(1720 * ratio)));
        const DcRecord* product = FindText(Records(), c.product);
        ASSERT_NE(product, nullptr);
        EXPECT_EQ(product->points[0], CPoint(panel.left + 4, panel.bottom + 70));
        const std::vector<std::string> dateLine = TextsAtY(Records(), panel.bottom + 40);
        ASSERT_EQ(dateLine.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so the date itself is
        // left open.
        EXPECT_EQ(dateLine[0].rfind("Date: ", 0), 0u);
    }
}

} // namespace
