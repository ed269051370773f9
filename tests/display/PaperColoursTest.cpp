// How paths are told apart: the palette of path colours and its line
// styles, the classic series colours, and pages on paper in the screen's
// colours, or in black pens when the host prints in black.
#include "DisplayFixture.h"

#include "display/DrawCommon.h"
#include "resources/TuloResources.h"
#include "resources/resource.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRoundStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};

// ---- the looks of the series ---------------------------------------------------------

class SeriesLookTest : public DisplayTest {
protected:
    void Open(int paths)
    {
        ASSERT_TRUE(OpenComputed({paths, 1, 9, 1024.0}));
        Draw(); // takes the host's colours into the view
    }
};

TEST_F(SeriesLookTest, TwelveColoursEachRoundThenTheNextLineStyle)
{
    Open(50);
    std::set<std::pair<COLORREF, int>> looks;
    std::set<COLORREF> colours;
    for (int j = 0; j < 50; ++j) {
        SCOPED_TRACE(j);
        const SeriesLook look = SeriesLookOf(*m_view, j);
        EXPECT_EQ(look.colour, kDefaultPathColors[j % 12]);
        EXPECT_EQ(look.penStyle, kRoundStyles[j / 12]);
        EXPECT_EQ(SeriesColour(*m_view, j), look.colour);
        looks.insert({look.colour, look.penStyle});
        colours.insert(look.colour);
    }
    EXPECT_EQ(kDefaultPathColorCount, 12);
    EXPECT_EQ(colours.size(), 12u);
    EXPECT_EQ(looks.size(), 50u) << "every one of 50 paths is drawn unlike the others";
}

// A path colour the user also gave the target or the total is passed over,
// so no path is drawn as either.
TEST_F(SeriesLookTest, APathColourOfTheTargetOrTheTotalIsPassedOver)
{
    m_pApp->m_crGraph[kTargetColour] = kDefaultPathColors[0];
    m_pApp->m_crGraph[kTotalColour] = kDefaultPathColors[5];
    Open(12);
    const int usable[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11};
    for (int j = 0; j < 12; ++j) {
        SCOPED_TRACE(j);
        const SeriesLook look = SeriesLookOf(*m_view, j);
        EXPECT_EQ(look.colour, kDefaultPathColors[usable[j % 10]]);
        EXPECT_EQ(look.penStyle, j < 10 ? PS_SOLID : PS_DASH);
    }
}

TEST_F(SeriesLookTest, TheProjectsOwnColoursChangeLineStyleAfterEachRound)
{
    m_pApp->m_nPathColorCount = 3;
    m_pApp->m_crPathColor[0] = RGB(1, 2, 3);
    m_pApp->m_crPathColor[1] = RGB(4, 5, 6);
    m_pApp->m_crPathColor[2] = RGB(7, 8, 9);
    Open(16);
    std::set<std::pair<COLORREF, int>> looks;
    for (int j = 0; j < 15; ++j) {
        const SeriesLook look = SeriesLookOf(*m_view, j);
        EXPECT_EQ(look.colour, m_pApp->m_crPathColor[j % 3]) << j;
        EXPECT_EQ(look.penStyle, kRoundStyles[j / 3]) << j;
        looks.insert({look.colour, look.penStyle});
    }
    EXPECT_EQ(looks.size(), 15u);
}

// The classic palette: graph colours 3, 7, 9, 8 in turn, all solid, the
// target's colour for paths 1, 5, 9, ... included.
TEST_F(SeriesLookTest, ClassicPaletteCyclesTheTargetsAndTheThreeCurveColours)
{
    m_pApp->m_bClassicPalette = 1;
    Open(50);
    const COLORREF* c = m_pApp->m_crGraph;
    const COLORREF cycle[] = {c[2], c[6], c[8], c[7]};
    for (int j = 0; j < 50; ++j) {
        EXPECT_EQ(SeriesLookOf(*m_view, j).colour, cycle[j % 4]) << j;
        EXPECT_EQ(SeriesLookOf(*m_view, j).penStyle, PS_SOLID) << j;
    }
}

// ---- the menu item ------------------------------------------------------------------------

// The document type's File menu, in its language, holds the check item
// right after Print Setup.
TEST(PrintInBlackMenuTest, BothTypeMenusHaveTheCheckItemAfterPrintSetup)
{
    struct Case {
        UINT menu;
        const char* text;
    };
    for (const Case c : {Case{IDR_TULOTYPE, "黑白打印(&K)"}, Case{IDR_TULOTYPE_EN, "Print in &Black"}}) {
        const ResMenu* menu = nullptr;
        for (const ResMenu& m : AfxModuleResources()->menus)
            if (m.id == c.menu)
                menu = &m;
        ASSERT_NE(menu, nullptr);
        const std::vector<ResMenuItem>& file = menu->popups.at(0).items;
        const auto setup = std::find_if(file.begin(), file.end(),
                                        [](const ResMenuItem& item) { return item.id == ID_FILE_PRINT_SETUP; });
        ASSERT_NE(setup, file.end());
        ASSERT_NE(setup + 1, file.end());
        EXPECT_EQ(setup[1].id, IDM_PRINT_BLACK) << c.text;
        EXPECT_STREQ(setup[1].text, c.text);
        EXPECT_NE(setup[1].flags & MF_CHECKMARK, 0u) << c.text;
    }
}

// ---- pages on paper --------------------------------------------------------------------

struct StyleCase {
    int style;
    const char* name;
};
constexpr StyleCase kStyles[] = {{0, "bitmap"}, {1, "spectrum"}, {2, "vector"}, {3, "force"}, {4, "decomposition"}};

class PaperColoursTest : public DisplayTest {
protected:
    // Fourteen paths, so that the last two are drawn dashed, each with a
    // level, a phase and a force, all long enough for an arrow.
    void OpenWithResults()
    {
        ASSERT_TRUE(OpenComputed({14, 1, 9, 1024.0}));
        SetEnglish(true);
        FillTarget(0, 1.0);
        FillTotal(0, 0.8);
        FillRow(m_view->m_ppTotalRe[0], 9, 1.0);
        for (int j = 0; j < 14; ++j) {
            FillPath(j, 0, 0.05 + 0.01 * j);
            FillRow(m_view->m_pppContribRe[j][0], 9, std::cos(0.4 * j));
            FillRow(m_view->m_pppContribIm[j][0], 9, std::sin(0.4 * j));
            FillRow(m_view->m_ppForcePower[j], 9, 10.0 * (j + 1));
            FillRow(m_view->m_ppEigenValue[j], 9, 40.0 / (j + 1));
        }
        m_view->m_nCursor = 4;
    }
};

struct PenUse {
    std::string call;
    COLORREF colour;
    int style;
    bool operator==(const PenUse&) const = default;
};

// The pens of what carries data, in order: every curve and rectangle (plot
// frames, bars), and every other line not drawn with the grid, frame or
// cursor pen (vectors, their heads, the cursor marker). Their number does
// not depend on the page's size, unlike that of the ticks.
std::vector<PenUse> DataPens(const std::vector<DcRecord>& records, const COLORREF* graph)
{
    std::vector<PenUse> pens;
    for (const DcRecord& r : records) {
        const bool curveOrBox = r.call == "Polyline" || r.call == "Rectangle";
        const bool cursor = r.penColor == graph[kTotalColour] && r.penWidth == 1;
        const bool other = r.call == "LineTo" && r.penColor != graph[kGridColour] &&
                           r.penColor != graph[kFrameColour] && !cursor;
        if (curveOrBox || other)
            pens.push_back({r.call, r.penColor, r.penStyle});
    }
    return pens;
}

bool UsesPen(const std::vector<PenUse>& pens, COLORREF colour, int style)
{
    for (const PenUse& pen : pens)
        if (pen.colour == colour && pen.style == style)
            return true;
    return false;
}

TEST_F(PaperColoursTest, PaperDrawsWhatTheScreenDrawsInItsColoursWithADashedCursor)
{
    OpenWithResults();
    const COLORREF* graph = m_pApp->m_crGraph;
    for (const StyleCase& s : kStyles) {
        SCOPED_TRACE(s.name);
        SelectStyle(s.style);
        Draw(DisplayOutput::Screen);
        const std::vector<PenUse> screen = DataPens(Records(), graph);
        Draw(DisplayOutput::Printing);
        const std::vector<PenUse> paper = DataPens(Records(), graph);
        EXPECT_EQ(paper, screen);
        // Paths in their own colours, beyond the twelfth dashed.
        EXPECT_TRUE(UsesPen(paper, kDefaultPathColors[0], PS_SOLID));
        EXPECT_TRUE(UsesPen(paper, kDefaultPathColors[1], PS_DASH));
        EXPECT_FALSE(UsesPen(paper, kBlack, PS_SOLID));
        // The cursor (the map's marker aside) in the total's colour, dashed.
        if (s.style != 0) {
            int cursors = 0;
            for (const DcRecord* line : CallsOf(Records(), "LineTo"))
                if (line->penColor == graph[kTotalColour] && line->penWidth == 1) {
                    EXPECT_EQ(line->penStyle, PS_DASH);
                    ++cursors;
                }
            EXPECT_EQ(cursors, 1);
        }
        // White paper inside the frames; the bars keep their colour.
        for (const DcRecord* r : CallsOf(Records(), "Rectangle"))
            EXPECT_TRUE(r->brushColor == kWhite || r->brushColor == graph[kBarColour]);
        // Curves a unit wide on paper: a device pixel would not show their colour.
        for (const DcRecord* curve : CallsOf(Records(), "Polyline"))
            EXPECT_GE(curve->penWidth, 1);
    }
}

bool IsFooterDateLine(const std::string& text)
{
    return text.rfind("Date: ", 0) == 0 || text.rfind("日期：", 0) == 0;
}

// Printing in black gives the monochrome pages of old: the same drawing as
// in colour, with every pen black and solid (the phasor circle dotted), the
// series one device pixel wide and the cursor solid; the texts keep their
// colours.
TEST_F(PaperColoursTest, PrintingInBlackGivesTheSameDrawingWithBlackSolidPens)
{
    OpenWithResults();
    for (const StyleCase& s : kStyles) {
        SCOPED_TRACE(s.name);
        SelectStyle(s.style);
        m_pApp->m_bPrintBlack = 0;
        Draw(DisplayOutput::Printing);
        const std::vector<DcRecord> colour = Records();
        m_pApp->m_bPrintBlack = 1;
        Draw(DisplayOutput::Printing);
        const std::vector<DcRecord>& black = Records();
        ASSERT_EQ(black.size(), colour.size());
        int lines = 0;
        for (size_t i = 0; i < black.size(); ++i) {
            const DcRecord& b = black[i];
            const DcRecord& c = colour[i];
            ASSERT_EQ(b.call, c.call) << i;
            EXPECT_EQ(b.points, c.points) << b.call << " " << i;
            // The footer's clock may tick between the two drawings.
            if (!IsFooterDateLine(b.text) || !IsFooterDateLine(c.text)) {
                EXPECT_EQ(b.text, c.text) << i;
            }
            EXPECT_EQ(b.textColor, c.textColor) << b.text;
            EXPECT_EQ(b.brushColor, c.brushColor) << b.call << " " << i;
            const bool line = b.call == "LineTo" || b.call == "Polyline" || b.call == "Rectangle";
            if (!line && b.call != "Ellipse")
                continue;
            ++lines;
            EXPECT_EQ(b.penColor, kBlack) << b.call << " " << i;
            EXPECT_EQ(b.penStyle, b.call == "Ellipse" ? PS_DOT : PS_SOLID) << b.call << " " << i;
            // Series 0, grid and cursor 1, target and total 2, as before.
            EXPECT_TRUE(b.penWidth == 0 || b.penWidth == 1 || b.penWidth == 2) << b.call << " " << i;
            if (c.penWidth == 1 && b.call == "Polyline") {
                EXPECT_EQ(b.penWidth, 0) << "a series on a black page is a device pixel wide";
            }
        }
        EXPECT_GT(lines, 20);
    }
}

} // namespace
