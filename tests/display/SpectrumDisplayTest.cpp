// The Spectrum display: its layout, what a hidden path keeps, component
// labels, paper colours and the saved file's 800 x 500 page.
#include "DisplayFixture.h"

#include "display/DrawCommon.h"

#include <algorithm>
#include <string>

namespace {

// The regions of the spectrum page, worked out from the page rectangle.
struct SpectrumBox {
    explicit SpectrumBox(const CRect& page)
    {
        const int Q = (page.bottom - page.top) / 4;
        PL = page.left + 40;
        PT = page.top + Q + 20;
        PR = page.right - 120;
        PB = page.bottom - 20;
        PM = PT + 3 * (PB - PT) / 4;
        BB = page.top + Q - 25;
    }
    int PL, PT, PR, PB, PM, BB;
};

class SpectrumDisplayTest : public DisplayTest {
protected:
    // The page rectangle of the last printed page, from its page ratio.
    CRect PrintedPage() const
    {
        const double ratio = m_view->m_dPageRatio;
        return CRect(120, static_cast<int>(120 * ratio), 1720, static_cast<int>(1720 * ratio));
    }

    void OpenSpectrum(const WorkspaceShape& shape = {})
    {
        ASSERT_TRUE(OpenComputed(shape));
        SelectStyle(1);
        SetEnglish(true);
    }
};

TEST_F(SpectrumDisplayTest, HiddenPathKeepsItsBarLabelAndLeavesAGapInTheReadout)
{
    OpenSpectrum();
    m_pApp->m_bFrfFlag[1][0] = 0; // no FRF from path 2 to point 1
    for (int j = 0; j < 3; ++j) {
        FillPath(j, 0, 1e-2);
        m_view->Model().m_pppContribRe[j][0][2] = 1.0;
    }
    FillTarget(0, 1.0);
    FillTotal(0, 0.5);
    Draw();
    const SpectrumBox box(ScreenPage());
    const int x = box.PR + 10;

    EXPECT_NE(FindText(Records(), "Path Mount 2"), nullptr); // the bar chart's label stays
    EXPECT_EQ(FindText(Records(), "Path: Mount 2"), nullptr);
    for (const int j : {0, 2}) {
        const DcRecord* label = FindText(Records(), "Path: Mount " + std::to_string(j + 1));
        ASSERT_NE(label, nullptr) << j;
        EXPECT_EQ(label->points[0], CPoint(x, box.PT + 120 + 35 * j)); // the rows of path 2 stay empty
        EXPECT_EQ(label->textColor, kDefaultPathColors[j]);
    }
    // Target and total, and a level and a phase curve for each shown path.
    EXPECT_EQ(CallsOf(Records(), "Polyline").size(), 2u + 2u * 2u);
    // A level of 1e-2 is 20 dB under the target's 0 dB; the range is -70 .. 10 dB.
    ASSERT_NE(FindText(Records(), "-70dB to 10dB"), nullptr);
    EXPECT_EQ(FindText(Records(), "-70dB to 10dB")->points[0], CPoint(box.PL, box.PT - 20));
    EXPECT_EQ(FindText(Records(), "-20.00dB(m/s*s)")->points[0], CPoint(x, box.PT + 135));
}

TEST_F(SpectrumDisplayTest, LevelAndPhaseCurvesSitWhereTheirValuesSay)
{
    OpenSpectrum({1, 1, 9, 1024.0});
    FillTarget(0, 1.0);                     // 0 dB: 70 dB above the floor
    m_view->Model().m_pppContribRe[0][0][3] = -1.0; // phase pi at line 3
    m_view->Model().m_pppContribIm[0][0][4] = -1.0; // phase -pi/2 at line 4
    Draw();
    const SpectrumBox box(ScreenPage());
    const std::vector<const DcRecord*> curves = CallsOf(Records(), "Polyline");
    ASSERT_EQ(curves.size(), 4u); // target, total, path level, path phase
    const double K = (box.PM - box.PT) / 80.0;
    const std::vector<CPoint>& target = curves[0]->points;
    ASSERT_EQ(target.size(), 7u); // lines 1 .. X - 2
    EXPECT_EQ(target.front(), CPoint(box.PL + (box.PR - box.PL) * 1 / 9, static_cast<int>(box.PM - 70 * K)));
    EXPECT_EQ(target.back().x, box.PL + (box.PR - box.PL) * 7 / 9);
    for (const CPoint& p : curves[1]->points) // a total of zero sits on the floor
        EXPECT_EQ(p.y, box.PM);
    const int PZ = box.PM + (box.PB - box.PM) / 2;
    const std::vector<CPoint>& phase = curves[3]->points;
    EXPECT_EQ(phase[0].y, PZ);
    EXPECT_EQ(phase[2].y, box.PM);                                          // +pi on the area's top
    EXPECT_EQ(phase[3].y, static_cast<int>(PZ + (box.PB - box.PM) * 0.25)); // -pi/2 halfway down
    EXPECT_EQ(FindText(Records(), "180")->points[0], CPoint(box.PL - 25, box.PM));
    EXPECT_EQ(FindText(Records(), "-180")->points[0], CPoint(box.PL - 30, box.PB - 15));
}

TEST_F(SpectrumDisplayTest, ComponentModeLabelsInBothLanguages)
{
    struct Case {
        bool english;
        const char* readout;
        const char* bar;
    };
    for (const Case c : {Case{true, "Main component: 2", "Component 2"}, Case{false, "主分量: 2", "分量 2"}}) {
        SCOPED_TRACE(c.readout);
        if (!m_view)
            OpenSpectrum();
        SetEnglish(c.english);
        SetComponentMode(true);
        m_pApp->m_bFrfFlag[1][0] = 0; // no effect on components
        Draw();
        EXPECT_NE(FindText(Records(), c.readout), nullptr);
        EXPECT_NE(FindText(Records(), c.bar), nullptr);
        EXPECT_EQ(CallsOf(Records(), "Polyline").size(), 2u + 2u * 3u);
    }
}

TEST_F(SpectrumDisplayTest, CursorAtLineZeroReadsTheFirstLine)
{
    OpenSpectrum();
    m_view->m_nCursor = 0;
    Draw();
    const SpectrumBox box(ScreenPage());
    const int x = box.PR + 10;
    EXPECT_EQ(FindText(Records(), "N = 1")->points[0], CPoint(x, box.PT));
    EXPECT_EQ(FindText(Records(), "f=0.000Hz")->points[0], CPoint(x, box.PT + 15));
    EXPECT_EQ(FindText(Records(), "0RPM")->points[0], CPoint(x, box.PT + 30));
    EXPECT_EQ(FindText(Records(), "TPA of Target Seat 1")->points[0],
              CPoint((ScreenPage().right - 120) / 2 + 40 / 2 - 55, 2));
}

TEST_F(SpectrumDisplayTest, FrequencyAxisTicksAndMinorLinesCrossBothAreas)
{
    OpenSpectrum({1, 1, 9, 4200.0}); // 0 .. 2100 Hz: labels every 200 Hz, minor lines every 100 Hz
    Draw();
    const SpectrumBox box(ScreenPage());
    int topTicks = 0, bottomTicks = 0, minorLines = 0;
    for (const DcRecord* line : CallsOf(Records(), "LineTo")) {
        const CPoint a = line->points[0], b = line->points[1];
        if (a.x != b.x)
            continue;
        topTicks += a.y == box.PT + 2 && b.y == box.PT + 16;
        bottomTicks += a.y == box.PB - 2 && b.y == box.PB - 16;
        minorLines += a.y == box.PT + 1 && b.y == box.PB - 1;
    }
    EXPECT_EQ(topTicks, 10); // labels 200 .. 2000; the one at the left edge has none
    EXPECT_EQ(bottomTicks, 10);
    EXPECT_EQ(minorLines, 20);
    EXPECT_EQ(TextsAtY(Records(), box.PB + 1).front(), "0");
    EXPECT_NE(FindText(Records(), "(Hz)"), nullptr);
    EXPECT_EQ(FindText(Records(), "(Hz)")->points[0], CPoint(box.PR, box.PB + 1));
}

TEST_F(SpectrumDisplayTest, PrintingInBlackDrawsBlackLinesAndKeepsTheReadoutColours)
{
    OpenSpectrum();
    m_pApp->m_bPrintBlack = 1;
    FillTarget(0, 1.0);
    Draw(DisplayOutput::Printing);
    for (const DcRecord* curve : CallsOf(Records(), "Polyline"))
        EXPECT_EQ(curve->penColor, kBlack);
    const SpectrumBox box(PrintedPage());
    bool cursorSeen = false;
    for (const DcRecord* line : CallsOf(Records(), "LineTo"))
        if (line->points[0].y == box.PB - 1 && line->points[1].y == box.PT + 1) {
            cursorSeen = true;
            EXPECT_EQ(line->penStyle, PS_SOLID);
            EXPECT_EQ(line->penColor, kBlack);
        }
    EXPECT_TRUE(cursorSeen);
    EXPECT_EQ(FindText(Records(), "0.00dB(m/s*s)")->textColor, m_pApp->m_crGraph[2]);
    EXPECT_EQ(FindText(Records(), "TPA of Target Seat 1")->textColor, kBlack);
    EXPECT_EQ(FindText(Records(), "Path: Mount 2")->textColor, kDefaultPathColors[1]);
    const DcRecord* product = FindText(Records(), "KOVU  TPA(F)");
    ASSERT_NE(product, nullptr);
    // The footer goes below the panel, not over its top where the bar
    // chart's position would put it; the product line under the date line.
    const CRect page = PrintedPage();
    EXPECT_EQ(product->points[0].x, 120 + 20 + 4);
    EXPECT_GE(product->points[0].y, page.bottom + 50);
    EXPECT_EQ(CallsOf(Records(), "Rectangle").at(0)->brushColor, kWhite); // the panel
}

TEST_F(SpectrumDisplayTest, SavedFileHoldsAnEightHundredByFiveHundredPage)
{
    OpenSpectrum();
    Draw(DisplayOutput::BitmapFile);
    const SpectrumBox box(CRect(0, 0, 800, 500));
    const DcRecord* frame = CallsOf(Records(), "Rectangle").at(0);
    EXPECT_EQ(frame->points[0], CPoint(box.PL, box.PT));
    EXPECT_EQ(frame->points[1], CPoint(box.PR, box.PB));
    EXPECT_EQ(FindText(Records(), "TPA of Target Seat 1")->points[0], CPoint(680 / 2 + 20 - 55, 2));
    const COLORREF page = m_pApp->m_crGraph[0];
    EXPECT_EQ(Pixel(5, 495), page);
    EXPECT_EQ(Pixel(799, 5), page);
    // Right of and below the 800 x 500 page the picture is page background
    // too, not whatever the bitmap held.
    EXPECT_EQ(Pixel(801, 5), page);
    EXPECT_EQ(Pixel(5, 501), page);
    EXPECT_EQ(Pixel(1279, 799), page);
}

} // namespace
