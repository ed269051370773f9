// The Vector Graph display: its level range, the phasor square, the full
// scale and its label, the vectors, and the white page of the saved file.
#include "DisplayFixture.h"

#include "display/DrawCommon.h"
#include "display/PhasorScale.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace {

TEST(PhasorScaleTest, FullScaleIsTheNextOneDigitValue)
{
    struct Case {
        double amplitude, fullScale;
        const char* label;
    };
    const Case cases[] = {
        {0.0347, 0.04, "4e-02 m/s"}, {3.2, 4.0, "4 m/s"},         {40.0, 40.0, "40 m/s"},
        {0.9, 0.9, "9e-01 m/s"},     {0.95, 1.0, "1 m/s"},        {123.0, 200.0, "200 m/s"},
        {0.07, 0.07, "7e-02 m/s"},   {5e-06, 5e-06, "5e-06 m/s"}, // one digit already: stays
        {0.0, 0.0, "0 m/s"},                                      // nothing at the cursor line
    };
    for (const Case& c : cases) {
        const double fullScale = PhasorFullScale(c.amplitude);
        EXPECT_NEAR(fullScale, c.fullScale, 1e-12 * c.fullScale) << c.amplitude;
        EXPECT_GE(fullScale, c.amplitude);
        EXPECT_EQ(FormatFullScale(fullScale, "m/s"), c.label) << c.amplitude;
    }
    for (int exponent = -9; exponent <= 9; ++exponent)
        for (int digit = 1; digit <= 9; ++digit) {
            const double value = std::strtod((std::to_string(digit) + "e" + std::to_string(exponent)).c_str(), nullptr);
            EXPECT_EQ(PhasorFullScale(value), value) << value;
        }
}

TEST(PhasorScaleTest, LevelFloorIsAMultipleOfTwentyDecibels)
{
    for (const double M : {1.0, 3.0, 1e-9, 2.5e4, 1e6}) {
        const double lo = VectorLevelFloor(M);
        const double top = 10.0 * std::log10(M);
        EXPECT_EQ(std::fmod(lo, 20.0), 0.0) << M;
        EXPECT_GT(top - lo, 55.0) << M;
        EXPECT_LE(top - lo, 75.0) << M;
    }
    EXPECT_EQ(VectorLevelFloor(1.0), -60.0);
    EXPECT_EQ(FormatLevelRange(VectorLevelFloor(1e6)), "0dB to 80dB"); // not "-0dB"
    EXPECT_EQ(VectorLevelFloor(0.0), kZeroRangeFloorDb);
}

TEST(PhasorScaleTest, SquareTakesTheShorterSideOfTheRegion)
{
    EXPECT_EQ(PhasorSquare(CRect(0, 100, 1000, 500)), CRect(300, 100, 700, 500)); // wide: the height
    EXPECT_EQ(PhasorSquare(CRect(0, 0, 200, 600)), CRect(0, 200, 200, 400));      // tall: the width
    EXPECT_EQ(PhasorSquare(CRect(10, 10, 111, 60)), CRect(35, 10, 86, 60));       // to within a unit
}

// The regions of the vector page, worked out from the page rectangle.
struct VectorBox {
    explicit VectorBox(const CRect& page)
    {
        const int F = (page.bottom - page.top) / 5;
        PL = page.left + 40;
        PT = page.top + F + 20;
        PR = page.right - 120;
        SB = PT + (page.bottom - 20 - PT) / 5;
        square = PhasorSquare(CRect(page.left, SB + 30, page.right, page.bottom));
        centre = CPoint(square.right / 2 + square.left / 2, square.top / 2 + square.bottom / 2);
    }
    int PL, PT, PR, SB;
    CRect square;
    CPoint centre;
};

class VectorGraphDisplayTest : public DisplayTest {
protected:
    void OpenVectorGraph(const WorkspaceShape& shape = {})
    {
        ASSERT_TRUE(OpenComputed(shape));
        SelectStyle(2);
        SetEnglish(true);
    }
    // The lines drawn out of the phasor's centre, in order.
    std::vector<const DcRecord*> Vectors(const CPoint& centre) const
    {
        std::vector<const DcRecord*> found;
        for (const DcRecord* line : CallsOf(Records(), "LineTo"))
            if (line->points[0] == centre)
                found.push_back(line);
        return found;
    }
};

TEST_F(VectorGraphDisplayTest, VectorsPointAlongTheirPhasesScaledToTheFullScale)
{
    OpenVectorGraph();
    m_pApp->m_bFrfFlag[1][0] = 0; // path 2 has no FRF at point 1: no vector, but it sets the scale
    FillTarget(0, 4.0);           // amplitude 2
    FillTotal(0, 1.0);            // amplitude 1 at +90 degrees
    FillRow(m_view->Model().m_ppTotalIm[0], 9, 1.0);
    FillPath(0, 0, 2.25); // amplitude 1.5 at 180 degrees
    FillRow(m_view->Model().m_pppContribRe[0][0], 9, -1.0);
    FillPath(1, 0, 9.0); // amplitude 3: the full scale
    Draw();
    const VectorBox box(ScreenPage());
    const double radius = 0.5 * box.square.Width();
    const int cx = box.centre.x, cy = box.centre.y;

    ASSERT_EQ(CallsOf(Records(), "Ellipse").size(), 1u);
    EXPECT_EQ(CallsOf(Records(), "Ellipse")[0]->points[0], box.square.TopLeft());
    EXPECT_EQ(CallsOf(Records(), "Ellipse")[0]->points[1], box.square.BottomRight());
    const DcRecord* label = FindText(Records(), "3 m/s*s");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->points[0], CPoint(box.square.right + 2, cy - 8)); // right of the square, on the axis

    const std::vector<const DcRecord*> vectors = Vectors(box.centre);
    ASSERT_EQ(vectors.size(), 4u); // target, total, paths 1 and 3
    EXPECT_EQ(vectors[0]->points[1], CPoint(static_cast<int>(cx + 2.0 * radius / 3.0), cy));
    EXPECT_EQ(vectors[1]->points[1], CPoint(cx, static_cast<int>(cy - radius / 3.0))); // positive phase up
    EXPECT_EQ(vectors[2]->points[1], CPoint(static_cast<int>(cx - 1.5 * radius / 3.0), cy));
    EXPECT_EQ(vectors[3]->points[1], box.centre); // path 3 is zero: no length
    EXPECT_EQ(vectors[0]->penColor, m_pApp->m_crGraph[2]);
    EXPECT_EQ(vectors[1]->penColor, m_pApp->m_crGraph[5]);
    EXPECT_EQ(vectors[3]->penColor, kDefaultPathColors[2]);
    EXPECT_NE(FindText(Records(), "Path Mount 2"), nullptr); // its bar label stays
}

TEST_F(VectorGraphDisplayTest, NothingAtTheCursorDrawsCircleAndAxesOnly)
{
    OpenVectorGraph();
    Draw();
    const VectorBox box(ScreenPage());
    EXPECT_EQ(CallsOf(Records(), "Ellipse").size(), 1u);
    EXPECT_NE(FindText(Records(), "0 m/s*s"), nullptr);
    EXPECT_TRUE(Vectors(box.centre).empty());
    EXPECT_NE(FindText(Records(), "-80dB to 0dB"), nullptr); // the strip's range reads numbers
}

TEST_F(VectorGraphDisplayTest, StripHasLevelTicksAndNineteenMinorLines)
{
    OpenVectorGraph({1, 1, 9, 4200.0}); // 0 .. 2100 Hz: 21 minor values, 19 drawn
    FillTarget(0, 1.0);
    Draw();
    const VectorBox box(ScreenPage());
    int minorLines = 0, bottomTicks = 0, levelTicks = 0;
    for (const DcRecord* line : CallsOf(Records(), "LineTo")) {
        const CPoint a = line->points[0], b = line->points[1];
        minorLines += a.x == b.x && a.y == box.PT + 1 && b.y == box.SB - 1;
        bottomTicks += a.x == b.x && a.y == box.SB - 3 && b.y == box.SB - 17;
        levelTicks +=
            a.y == b.y && ((a.x == box.PL + 1 && b.x == box.PL + 10) || (a.x == box.PR - 2 && b.x == box.PR - 11));
    }
    EXPECT_EQ(minorLines, 19);
    EXPECT_EQ(bottomTicks, 10);
    EXPECT_EQ(levelTicks, 14);
    // 0 dB is 60 dB over the floor of this range.
    EXPECT_NE(FindText(Records(), "-60dB to 20dB"), nullptr);
    EXPECT_EQ(CallsOf(Records(), "Polyline").size(), 2u); // target and total, no series
    EXPECT_EQ(FindText(Records(), "Target: Seat 1")->points[0], CPoint(box.PR + 10, box.PT + 45));
    EXPECT_EQ(FindText(Records(), "Target: Seat 1")->textColor, m_pApp->m_crGraph[2]);
}

TEST_F(VectorGraphDisplayTest, SavedFileIsWhiteAndUsesTheWholePage)
{
    OpenVectorGraph();
    Draw(DisplayOutput::BitmapFile);
    EXPECT_EQ(CallsOf(Records(), "Rectangle").at(0)->points[1].x, 1280 - 120); // the strip
    EXPECT_EQ(Pixel(2, 797), kWhite);
    EXPECT_EQ(Pixel(1277, 797), kWhite);
    EXPECT_EQ(Pixel(VectorBox(kFixedPage).centre.x + 3, VectorBox(kFixedPage).centre.y + 40),
              m_pApp->m_crGraph[1]); // inside the circle
}

TEST_F(VectorGraphDisplayTest, PaperInBlackKeepsThePlotColourInsideTheCircleOnly)
{
    OpenVectorGraph();
    m_pApp->m_bPrintBlack = 1;
    FillTarget(0, 1.0);
    Draw(DisplayOutput::Printing);
    const DcRecord* circle = CallsOf(Records(), "Ellipse").at(0);
    EXPECT_EQ(circle->brushColor, m_pApp->m_crGraph[1]);
    EXPECT_EQ(circle->penColor, kBlack);
    EXPECT_EQ(circle->penStyle, PS_DOT);
    const std::vector<const DcRecord*> frames = CallsOf(Records(), "Rectangle");
    EXPECT_EQ(frames.at(0)->brushColor, kWhite); // the strip
    for (const DcRecord* curve : CallsOf(Records(), "Polyline"))
        EXPECT_EQ(curve->penColor, kBlack);
}

} // namespace

namespace {

// The lines drawn out of a point other than the centre, in order.
std::vector<const DcRecord*> LinesFrom(const std::vector<DcRecord>& records, const CPoint& from)
{
    std::vector<const DcRecord*> found;
    for (const DcRecord* line : CallsOf(records, "LineTo"))
        if (line->points[0] == from)
            found.push_back(line);
    return found;
}

double Length(const CPoint& a, const CPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The angle at a between the rays to b and to c.
double AngleBetween(const CPoint& a, const CPoint& b, const CPoint& c)
{
    const double u = std::atan2(b.y - a.y, b.x - a.x), v = std::atan2(c.y - a.y, c.x - a.x);
    const double d = std::fabs(u - v);
    return std::min(d, 2.0 * std::numbers::pi - d);
}

// Every vector ends in two barbs back along its shaft; each path's vector
// carries the path's number beyond its tip, in the path's colour.
TEST_F(VectorGraphDisplayTest, VectorsAreArrowsAndPathsCarryTheirNumbers)
{
    OpenVectorGraph();
    FillTarget(0, 4.0); // amplitude 2: the full scale
    FillPath(0, 0, 1.0); // amplitude 1 straight up
    FillRow(m_view->Model().m_pppContribIm[0][0], 9, 1.0);
    FillPath(1, 0, 0.25); // amplitude 0.5 at 180 degrees
    FillRow(m_view->Model().m_pppContribRe[1][0], 9, -1.0);
    Draw();
    const VectorBox box(ScreenPage());
    const double radius = 0.5 * box.square.Width();
    const std::vector<const DcRecord*> vectors = Vectors(box.centre);
    // Target, total and paths 1 to 3; the total and path 3 have no length.
    ASSERT_EQ(vectors.size(), 5u);

    struct Arrow {
        int vector;
        double length;
        const char* label; // nullptr: no label
    };
    for (const Arrow a : {Arrow{0, radius, nullptr}, Arrow{2, radius / 2, "1"}, Arrow{3, radius / 4, "2"}}) {
        SCOPED_TRACE(a.vector);
        const CPoint tip = vectors[a.vector]->points[1];
        EXPECT_NEAR(Length(box.centre, tip), a.length, 1.5);
        const std::vector<const DcRecord*> barbs = LinesFrom(Records(), tip);
        ASSERT_EQ(barbs.size(), 2u);
        for (const DcRecord* barb : barbs) {
            EXPECT_EQ(barb->penColor, vectors[a.vector]->penColor);
            EXPECT_NEAR(Length(tip, barb->points[1]), std::min(radius / 20, a.length / 3), 1.5);
            // About a quarter of a right angle off the shaft, pointing back.
            EXPECT_NEAR(AngleBetween(tip, box.centre, barb->points[1]), 0.45, 0.1);
        }
        if (!a.label)
            continue;
        const DcRecord* label = FindText(Records(), a.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textColor, vectors[a.vector]->penColor);
        // Its middle lies on the shaft's line, beyond the tip.
        const CPoint middle(label->points[0].x + label->textExtent.cx / 2,
                            label->points[0].y + label->textExtent.cy / 2);
        EXPECT_GT(Length(box.centre, middle), Length(box.centre, tip) + 3);
        EXPECT_NEAR(AngleBetween(box.centre, tip, middle), 0.0, 0.05);
    }
    EXPECT_EQ(vectors[2]->penColor, kDefaultPathColors[0]);
    EXPECT_EQ(vectors[3]->penColor, kDefaultPathColors[1]);
    // A vector of no length has neither head (which would be one more line
    // out of the centre) nor number.
    EXPECT_EQ(FindText(Records(), "3"), nullptr);
}

// Paths that point alike keep numbers that can be read: none covers
// another or the full-scale label.
TEST_F(VectorGraphDisplayTest, NumbersOfVectorsThatPointAlikeDoNotOverprint)
{
    OpenVectorGraph({6, 1, 9, 1024.0});
    FillTarget(0, 1.0);
    for (int j = 0; j < 6; ++j) {
        FillPath(j, 0, 0.9 + 0.01 * j); // nearly full scale, all along the positive axis
        FillRow(m_view->Model().m_pppContribRe[j][0], 9, 1.0);
    }
    Draw();
    std::vector<CRect> boxes;
    for (const DcRecord* text : CallsOf(Records(), "TextOut")) {
        const bool number = text->text.size() == 1 && text->text[0] >= '1' && text->text[0] <= '6';
        if (number || text->text == "1 m/s*s")
            boxes.emplace_back(text->points[0].x, text->points[0].y, text->points[0].x + text->textExtent.cx,
                               text->points[0].y + text->textExtent.cy);
    }
    ASSERT_EQ(boxes.size(), 7u);
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b) {
            const CRect& p = boxes[a];
            const CRect& q = boxes[b];
            EXPECT_FALSE(std::min(p.right, q.right) > std::max(p.left, q.left) &&
                         std::min(p.bottom, q.bottom) > std::max(p.top, q.top))
                << a << " and " << b;
        }
}

} // namespace
