// The level map display: unit texts, band layout, colours of cells and
// colour bar, labels in both languages, printing (the colour scale's
// arithmetic is tested in ScalesTest.cpp).
#include "DisplayFixture.h"

#include "display/DrawCommon.h"
#include "display/UnitText.h"
#include "resources/resource.h"

#include <cmath>
#include <cstdlib>

namespace {

// Flattens the runs into one string that a table can compare: normal text goes in brackets and
// raised text follows a caret. Text with no runs gives an empty string, while a single empty run
// would show up as "[]".
std::string Runs(const char* text)
{
    std::string out;
    for (const UnitTextRun& run : UnitTextRuns(text))
        out += run.superscript ? "^" + run.text.str() : "[" + run.text.str() + "]";
    return out;
}

TEST(UnitTextTest, SquaredFactorsBecomeASuperscriptTwo)
{
    struct Case {
        const char* text;
        const char* runs;
    };
    // The table pins exact output, including where brackets are added. In "(m/s*s)" the last
    // bracket is a run of its own, because it has to stand on the base line after the raised 2.
    // The form already bracketed around both factors stays in one piece.
    const Case cases[] = {
        {"m/s*m/s/Hz", "[(m/s)]^2[/Hz]"},
        {"m/ss", "[m/s]^2"},
        {"m/s*s", "[m/(s)]^2"},
        {"(m/s*s)", "[(m/(s)]^2[)]"},
        {"(m/s*m/s)/Hz", "[(m/s*m/s)/Hz]"},
        {"N*N", "[N*N]"}, // the star at position 2: no rule applies
        {"Pa", "[Pa]"},
        {"Target 座椅", "[Target 座椅]"},
        {"", ""},
    };
    for (const Case c : cases)
        EXPECT_EQ(Runs(c.text), c.runs) << c.text;
}

// Fixture for the level map tests. The powers set below are 20 dB apart, from 0 dB for the target
// down to -80 dB for the third path, so each band has a level of its own and a mixed-up band shows
// in its colour.
class BitmapDisplayTest : public DisplayTest {
protected:
    // Three paths, two responses, 9 lines at 1024 Hz: 0 .. 512 Hz.
    void SetUp() override
    {
        DisplayTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the view
        // and its model without checking them again.
        ASSERT_TRUE(OpenComputed({3, 2, 9, 1024}));
        SelectStyle(0);
        FillTarget(0, 1.0);
        FillTotal(0, 1e-2);
        FillPath(0, 0, 1e-4);
        FillPath(1, 0, 1e-6);
        FillPath(2, 0, 1e-8);
    }
    // The cell fills inside the map (not the page or the colour bar).
    std::vector<const DcRecord*> MapCells() const
    {
        std::vector<const DcRecord*> cells;
        // A cell starts one unit left of its nominal position, hence ML - 1. The right limit shuts
        // out the colour bar beyond MR, and the strict test on the top shuts out fills that begin
        // at MT or above.
        for (const DcRecord* r : CallsOf(Records(), "FillSolidRect"))
            if (r->points[0].x >= ML - 1 && r->points[1].x <= MR && r->points[0].y > MT)
                cells.push_back(r);
        return cells;
    }
    // Layout of the fixed page (0, 0, 1280, 800) with 5 bands.
    static constexpr int ML = 80, MT = 220, MR = 1160, MB = 760, MW = 1080, MH = 540, BH = 108;
};

TEST_F(BitmapDisplayTest, BandsOfEqualHeightEndAtTheMapBottom)
{
    m_pApp->m_bEnglish = 1;
    // Bitmap output uses the fixed 1280 x 800 page, so the layout constants hold whatever size the
    // window has.
    Draw(DisplayOutput::BitmapFile);
    std::vector<CRect> frames;
    for (const DcRecord* r : CallsOf(Records(), "Rectangle"))
        if (r->points[0].x == ML && r->points[1].x == MR)
            frames.emplace_back(r->points[0].x, r->points[0].y, r->points[1].x, r->points[1].y);
    // The five bands are the target, the total and the three paths, in that order from the top.
    // The count must be right before the loop indexes the frames.
    ASSERT_EQ(frames.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // Band 0 ends at 220 + 108 = 328 and its frame starts at 328 - 108 + 5 = 225, which leaves
        // a gap of 5 units between neighbouring bands.
        const int bottom = MT + MH * (i + 1) / 5;
        EXPECT_EQ(frames[i], CRect(ML, bottom - BH + 5, MR, bottom)) << i;
    }
    EXPECT_EQ(frames.back().bottom, MB);
    // Labels right-aligned against the map, 16 above each band's bottom.
    const DcRecord* total = FindText(Records(), "Total sum");
    ASSERT_NE(total, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    EXPECT_EQ(total->points[0].y, MT + MH * 2 / 5 - 16);
    EXPECT_LT(total->points[0].x, ML);
    EXPECT_EQ(TextsAtY(Records(), 2), (std::vector<std::string>{"TPA of Target Seat 1"}));
}

TEST_F(BitmapDisplayTest, CellColoursFollowTheLevel)
{
    Draw(DisplayOutput::BitmapFile);
    // M = 1 (0 dB): lo = -70 dB. Target at 70 dB above: level 223.
    const auto at = [&](int band, int k) {
        const int x0 = ML + MW * k / 8 - 1;
        return Pixel(x0 + 3, MT + MH * (band + 1) / 5 - BH / 2);
    };
    auto colourOf = [](double dBAboveFloor) {
        // The colour scale spreads 80 dB over 255 levels, so 70 dB above the floor becomes 70 x
        // 255 / 80 = 223.1.
        const LevelColour c = LevelToColour(dBAboveFloor * 255 / 80);
        return RGB(c.red, c.green, c.blue);
    };
    EXPECT_EQ(at(0, 3), colourOf(70));
    EXPECT_EQ(at(1, 3), colourOf(50));
    EXPECT_EQ(at(2, 3), colourOf(30));
    EXPECT_EQ(at(3, 3), colourOf(10));
    // The third path is at -80 dB, 10 dB under the floor of -70 dB, and is held at the lowest
    // colour.
    EXPECT_EQ(at(4, 3), RGB(0, 0, 128)); // below the floor: dark blue
    // Lines 0 and X - 1 get no cell: the plot fill shows.
    EXPECT_EQ(Pixel(ML + 2, MT + MH / 5 - BH / 2), m_pApp->m_crGraph[kPlotColour]);
    // Colour bar: the top row is red; the bottom row is the first step that
    // reaches a whole row, level 0.4 for a bar 540 high.
    EXPECT_EQ(Pixel(MR + 10, MT), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(MR + 24, MB - 1), RGB(0, 0, 131));
    // The bar covers x from MR + 10 to MR + 24, so the next column already shows the page.
    EXPECT_EQ(Pixel(MR + 25, MB - 1), m_pApp->m_crGraph[kPageColour]);
}

TEST_F(BitmapDisplayTest, ColourBarLabelsAndUnitCaption)
{
    FillTarget(0, 1e7); // 70 dB: lo = 0, hi = 80
    Draw(DisplayOutput::BitmapFile);
    // The labels are amplitudes, so the top of the range, 80 dB, reads 10^(80 / 20) = 10000,
    // written as 10.000k. The bottom, 0 dB, reads 1.000.
    ASSERT_NE(FindText(Records(), "10.000k"), nullptr);
    EXPECT_EQ(FindText(Records(), "10.000k")->points[0], CPoint(MR + 39, MT - 10));
    ASSERT_NE(FindText(Records(), "1.000"), nullptr);
    EXPECT_EQ(FindText(Records(), "1.000")->points[0], CPoint(MR + 39, MB - 10));
    // The caption "(m/s*s)" reads (m/(s) with a raised 2, then ")".
    const DcRecord* head = FindText(Records(), "(m/(s)");
    const DcRecord* two = FindText(Records(), "2");
    const DcRecord* tail = FindText(Records(), ")");
    ASSERT_TRUE(head && two && tail);
    EXPECT_EQ(two->points[0].y, head->points[0].y);
    // Font heights can be negative, so the sizes are compared by magnitude.
    EXPECT_LT(std::abs(two->fontHeight), std::abs(head->fontHeight));
    EXPECT_GT(two->points[0].x, head->points[0].x);
    EXPECT_GT(tail->points[0].x, two->points[0].x);
    EXPECT_LT(head->points[0].y, MT - 15);
}

TEST_F(BitmapDisplayTest, HiddenPathKeepsItsLabelAndFrame)
{
    // Clears the flag of the second path for the first response. Its band is the fourth one, after
    // the target, the total and the first path.
    m_pApp->m_bFrfFlag[1][0] = 0;
    Draw(DisplayOutput::BitmapFile);
    // Cells begin one unit below the top of the frame: 220 + 432 - 108 + 6 = 550.
    const int bandTop = MT + MH * 4 / 5 - BH + 6;
    int cellsInHiddenBand = 0, cellsInPathBand = 0;
    for (const DcRecord* r : MapCells()) {
        cellsInHiddenBand += r->points[0].y == bandTop;
        cellsInPathBand += r->points[0].y == MT + MH * 3 / 5 - BH + 6;
    }
    EXPECT_EQ(cellsInHiddenBand, 0);
    // The other path band is counted as well, so that a map with no cells at all cannot pass as a
    // correctly hidden path.
    EXPECT_EQ(cellsInPathBand, 7); // lines 1 .. X - 2
    EXPECT_NE(FindText(Records(), "路径 Mount 2"), nullptr);
    EXPECT_EQ(Pixel(ML + MW * 3 / 8 + 3, bandTop + 10), m_pApp->m_crGraph[kPlotColour]);
    // In component mode every band is filled.
    SetComponentMode(true);
    // Components have their own levels, separate from those of the paths. The flag cleared above
    // stays cleared, which shows that it has no effect in this mode.
    for (int j = 0; j < 3; ++j)
        FillComponent(j, 0, 1e-3);
    Draw(DisplayOutput::BitmapFile);
    cellsInHiddenBand = 0;
    for (const DcRecord* r : MapCells())
        cellsInHiddenBand += r->points[0].y == bandTop;
    EXPECT_EQ(cellsInHiddenBand, 7);
}

TEST_F(BitmapDisplayTest, ComponentLabelsInBothLanguages)
{
    SetComponentMode(true);
    for (bool english : {true, false}) {
        SetEnglish(english);
        Draw(DisplayOutput::BitmapFile);
        for (int j = 1; j <= 3; ++j) {
            CString label;
            label.Format(english ? "Component %d" : "分量 %d", j);
            EXPECT_NE(FindText(Records(), label.str()), nullptr) << label.str();
        }
        EXPECT_NE(FindText(Records(), english ? "Target Seat 1" : "目标 Seat 1"), nullptr);
        EXPECT_NE(FindText(Records(), english ? "TPA of Target Seat 1" : "目标Seat 1的传递路径分析"), nullptr);
    }
}

TEST_F(BitmapDisplayTest, CursorMarkerAtBothEnds)
{
    struct Case {
        int cursor, x;
    };
    // The marker spreads the eight steps over MW - 1 units, which keeps the last line inside the
    // map at 1159. Cursor 4 gives 1079 x 4 / 8 = 539, so x is 619.
    for (const Case c : {Case{0, ML}, Case{8, ML + MW - 1}, Case{4, ML + (MW - 1) * 4 / 8}}) {
        m_view->m_nCursor = c.cursor;
        Draw(DisplayOutput::BitmapFile);
        bool found = false;
        for (const DcRecord* r : CallsOf(Records(), "LineTo"))
            if (r->points[0] == CPoint(c.x, MT + 2) && r->points[1] == CPoint(c.x - 5, MT - 5))
                found = r->penColor == m_pApp->m_crGraph[kTotalColour] && r->penWidth == 2;
        EXPECT_TRUE(found) << c.cursor;
    }
}

TEST_F(BitmapDisplayTest, ReadoutAndListAtCursorZero)
{
    SetEnglish(true);
    m_view->m_nCursor = 0;
    // A purely imaginary contribution has a phase of 90 degrees, and a force power of 100 is 20
    // dB. The level of -40 dB still comes from the 1e-4 filled in SetUp, not from this complex
    // value.
    m_view->Model().m_pppContribRe[0][0][0] = 0.0;
    m_view->Model().m_pppContribIm[0][0][0] = 1.0;
    m_view->Model().m_ppForcePower[0][0] = 100.0;
    m_pApp->m_bFrfFlag[2][0] = 0;
    // Starts from one blank row for each path, so the texts read later can only have been written
    // by the drawing.
    m_form->m_listPath.DeleteAllItems();
    for (int j = 0; j < 3; ++j)
        m_form->m_listPath.InsertItem(j, " ");
    // The logarithm of a zero total is minus infinity. The readout prints it as it is, without
    // clamping it to a floor.
    FillTotal(0, 0.0);
    Draw();
    EXPECT_EQ(ControlText(m_form, IDC_READOUT),
              "f=0.00Hz\r\nRotational speed=0.00 RPM\r\nTarget: Seat 1\t\t 0.00db\r\nTotal Sum:\t\t -infdB"
              "\r\nFrames averaged: 1, line spacing: 64.000 Hz");
    const CListCtrl& list = m_form->m_listPath;
    EXPECT_EQ(list.GetItemText(0, 0), "Mount 1");
    EXPECT_EQ(list.GetItemText(0, 1), "-40.00");
    EXPECT_EQ(list.GetItemText(0, 2), "90.00");
    EXPECT_EQ(list.GetItemText(0, 3), "20.00");
    // No FRF: name, two empty columns, the force level.
    EXPECT_EQ(list.GetItemText(2, 0), "Mount 3");
    EXPECT_EQ(list.GetItemText(2, 1), "");
    EXPECT_EQ(list.GetItemText(2, 2), "");
    EXPECT_EQ(list.GetItemText(2, 3), "-inf");

    SetEnglish(false);
    SetComponentMode(true);
    // In component mode the last column takes its number from the eigenvalue of the row's
    // component instead of the force.
    m_view->Model().m_ppEigenValue[1][0] = 10.0;
    Draw();
    EXPECT_EQ(ControlText(m_form, IDC_READOUT), "f=0.00Hz\r\n转速=0.00 RPM\r\n目标:Seat 1\t 0.00db\r\n合成:\t\t -infdB"
                                                "\r\n平均帧数: 1, 谱线间隔: 64.000 Hz");
    EXPECT_EQ(list.GetItemText(1, 0), "分量 2");
    EXPECT_EQ(list.GetItemText(1, 3), "10.00");
    SetEnglish(true);
    Draw();
    // The list has its own English wording for a component, which differs from the band label
    // "Component 3" in the map.
    EXPECT_EQ(list.GetItemText(2, 0), "Main component: 3");
}

TEST_F(BitmapDisplayTest, ReadoutFrequencyAndSpeedAtTheCursor)
{
    SetEnglish(true);
    m_view->m_nCursor = 3; // 3 x 512 / 8 = 192 Hz
    Draw();
    // Searching backwards from position 0 can match only at the start, so this compares just the
    // first two lines. The speed is the frequency times 60: 192 x 60 = 11520.
    EXPECT_EQ(ControlText(m_form, IDC_READOUT).str().rfind("f=192.00Hz\r\nRotational speed=11520.00 RPM\r\n", 0), 0u);
}

TEST_F(BitmapDisplayTest, PrintedInBlackPensAreBlackBarsAndTextsKeepTheirColours)
{
    SetEnglish(true);
    m_pApp->m_bPrintBlack = 1;
    Draw(DisplayOutput::Printing);
    int lines = 0;
    for (const DcRecord* r : CallsOf(Records(), "LineTo")) {
        EXPECT_EQ(r->penColor, kBlack);
        ++lines;
    }
    // Guards the loop above, which would also pass if no line had been drawn.
    EXPECT_GT(lines, 20);
    for (const DcRecord* r : CallsOf(Records(), "Rectangle")) {
        EXPECT_EQ(r->penColor, kBlack);
        EXPECT_TRUE(r->brushColor == kWhite || r->brushColor == m_pApp->m_crGraph[kBarColour]);
    }
    const DcRecord* title = FindText(Records(), "TPA of Target Seat 1");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textColor, kBlack);
    // The bar chart's texts are in graph colour 5 also on paper.
    const DcRecord* chartLabel = FindText(Records(), "Total sum");
    ASSERT_NE(chartLabel, nullptr);
    // Band label first (page colour), chart label last (graph colour 5).
    const DcRecord* last = nullptr;
    // FindText returned the band label because that is drawn first. Walking through all records
    // and keeping the latest match gives the label of the bar chart.
    for (const DcRecord& r : Records())
        if (r.call == "TextOut" && r.text == "Total sum")
            last = &r;
    EXPECT_EQ(chartLabel->textColor, kBlack);
    EXPECT_EQ(last->textColor, m_pApp->m_crGraph[kTextColour]);
    // The footer below the printed page (120, ., 1720, 1720 x page ratio).
    const int pageBottom = static_cast<int>(1720 * m_view->m_dPageRatio);
    ASSERT_NE(FindText(Records(), "KOVU  TPA(F)"), nullptr);
    EXPECT_EQ(FindText(Records(), "KOVU  TPA(F)")->points[0], CPoint(124, pageBottom + 25));
    // The date line 25 units below it, or lower when the font is taller
    // than that, so the two lines never overprint.
    const DcRecord* product = FindText(Records(), "KOVU  TPA(F)");
    const int lineHeight = product->textExtent.cy;
    bool dateLine = false;
    // The date and time change from run to run, so the line is recognised by its fixed parts and
    // then looked up again for its position.
    for (const std::string& t : TextsOf(Records()))
        if (t.rfind("Date: ", 0) == 0 && t.find("     Time: ") != std::string::npos) {
            const CPoint at = FindText(Records(), t)->points[0];
            dateLine = at.x == 124 && at.y >= pageBottom + 50 && at.y >= pageBottom + 25 + lineHeight;
        }
    EXPECT_TRUE(dateLine);
}

TEST_F(BitmapDisplayTest, NothingPositiveIsAllDarkBlueWithFiniteLabels)
{
    // With no positive value there is no maximum to take a logarithm of. The range then falls back
    // to -80 .. 0 dB, so the scale and its labels stay finite even though the levels are not.
    FillTarget(0, 0.0);
    FillTotal(0, 0.0);
    for (int j = 0; j < 3; ++j)
        FillPath(j, 0, 0.0);
    Draw(DisplayOutput::BitmapFile);
    EXPECT_EQ(Pixel(ML + MW * 3 / 8 + 3, MT + MH / 5 - BH / 2), RGB(0, 0, 128));
    EXPECT_NE(FindText(Records(), "1.000"), nullptr);        // hi = 0 dB
    EXPECT_NE(FindText(Records(), "-80dB to 0dB"), nullptr); // bar chart range
}

} // namespace
