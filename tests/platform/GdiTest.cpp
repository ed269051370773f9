// The drawing conventions of the layer's device contexts that the display
// code depends on, checked on the pixels of a memory DC or in its recording.
#include "afx/gdi.h"
#include "afx/resource.h"

#include <gtest/gtest.h>

#include "../support/FaultInjection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// White doubles as the background, and ink is defined as whatever differs from it, so a shape
// drawn in this colour would count as nothing drawn.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Rebuilds the colour channel by channel because QRgb keeps red in the high byte and COLORREF
// keeps it in the low one; alpha is dropped. Pixels of a grabbed QImage can then be compared with
// the constants above.
COLORREF colorOf(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

// Fixed caps make mapping and font results independent of the machine's own screen. The sizes
// agree with the resolution: 1280 pixels at 96 dpi are 1280 * 25.4 / 96 = 338.7, rounded to 339
// mm, and 1024 pixels give 271 mm.
GdiDeviceCaps screenCaps96()
{
    GdiDeviceCaps caps;
    caps.logPixelsX = caps.logPixelsY = 96;
    caps.horzRes = 1280;
    caps.vertRes = 1024;
    caps.horzSizeMm = 339;
    caps.vertSizeMm = 271;
    return caps;
}

// Inclusive device-pixel box of everything that is not the background.
struct InkBox {
    // The edges mean something once pixels is above 0; until then right and bottom lie before left
    // and top. Being inclusive, a box from 10 to 29 is 20 pixels wide.
    int left = 0, top = 0, right = -1, bottom = -1;
    int pixels = 0;
    bool empty() const { return pixels == 0; }
};

// A white memory DC on a bitmap, as the view draws off-screen. Pixels are
// read back from the bitmap's rows, in device pixels, whatever the mapping.
class GdiCanvasTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 90;

    // The order matters: the memory DC takes over the caps of its source, so the screen gets its
    // fixed caps first, and the bitmap must be selected before clear(), which would otherwise
    // paint the DC's 1 x 1 default bitmap.
    void SetUp() override
    {
        screen.CreateCompatibleDC(nullptr);
        screen.SetDeviceCapsForTest(screenCaps96());
        ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, kWidth, kHeight));
        // Kept so that a test can put the default bitmap back and so release the fixture's own
        // one.
        previousBitmap = dc.SelectObject(&bitmap);
        ASSERT_NE(previousBitmap, nullptr);
        clear();
    }

    // Fills through the DC, so the size is in logical units. Under a mapping that enlarges, the
    // fill runs past the bitmap's edges and still covers it whole.
    void clear() { dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite); }

    // Reads the bitmap's memory instead of calling GetPixel, so a test of the mapping does not
    // rely on the mapping it checks. A row past the bitmap comes back null and, like an x outside
    // the width, yields CLR_INVALID.
    COLORREF pixel(int x, int y) const
    {
        const std::uint32_t* row = bitmap.GetPixelRow(y);
        if (!row || x < 0 || x >= kWidth)
            return CLR_INVALID;
        // The top byte is no part of the colour and is masked off. Red then moves from the high
        // end to the low one: the word 0x00FF0000 becomes RGB(255, 0, 0), which is 0x000000FF as a
        // COLORREF.
        const std::uint32_t v = row[x] & 0xFFFFFF; // 0x00RRGGBB
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Coordinates must lie on the bitmap, since CLR_INVALID differs from white too and would count
    // as ink.
    bool inked(int x, int y) const { return pixel(x, y) != kWhite; }

    // Scans the whole bitmap and grows the box around each pixel that is not white; a colour
    // passed in narrows the search to that colour.
    InkBox ink(std::optional<COLORREF> only = std::nullopt) const
    {
        InkBox box;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF c = pixel(x, y);
                if (c == kWhite || (only && c != *only))
                    continue;
                // The first hit sets the four edges. Without this, left and top would stay at
                // their initial 0, because std::min could never raise them.
                if (box.pixels++ == 0) {
                    box.left = box.right = x;
                    box.top = box.bottom = y;
                }
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        return box;
    }

    // Logical units ten times a device pixel on both axes.
    void mapTenfold()
    {
        // The mode comes first because extents set in MM_TEXT are ignored. A window of 1 on a
        // viewport of 10 then takes logical (3, 4) to device (30, 40).
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1, 1);
        dc.SetViewportExt(10, 10);
    }

    // Serves as the source of the caps and of compatibility; the drawing goes to dc.
    CDC screen;
    CDC dc;
    CBitmap bitmap;
    CBitmap* previousBitmap = nullptr;
};

// ---- shapes --------------------------------------------------------------------------

TEST_F(GdiCanvasTest, ShapesAndFillsLeaveOutRightAndBottomEdge)
{
    CBrush red(kRed);
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing and get the DC
        // and brush as arguments.
        void (*draw)(CDC&, CBrush&);
    };
    const Case cases[] = {
        {"Rectangle",
         [](CDC& dc, CBrush& b) {
             CSelectGuard g(dc, b);
             dc.Rectangle(10, 20, 30, 35);
         }},
        {"Ellipse",
         [](CDC& dc, CBrush& b) {
             CSelectGuard g(dc, b);
             dc.Ellipse(10, 20, 30, 35);
         }},
        {"FillRect", [](CDC& dc, CBrush& b) { dc.FillRect(CRect(10, 20, 30, 35), &b); }},
        {"FillSolidRect", [](CDC& dc, CBrush&) { dc.FillSolidRect(CRect(10, 20, 30, 35), kRed); }},
        {"FillSolidRect xywh", [](CDC& dc, CBrush&) { dc.FillSolidRect(10, 20, 20, 15, kRed); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shapes share one place, so a leftover from the previous case would hide a shape that
        // came out too small.
        clear();
        c.draw(dc, red);
        const InkBox box = ink();
        // Right 30 and bottom 35 are exclusive, so the last inked column is 29 and the last row
        // 34. The x, y, width, height form reaches the same edges: 10 + 20 = 30 and 20 + 15 = 35.
        // The ellipse touches its bounding box on the four sides and so gives the same box.
        EXPECT_EQ(box.left, 10);
        EXPECT_EQ(box.top, 20);
        EXPECT_EQ(box.right, 29);
        EXPECT_EQ(box.bottom, 34);
    }
}

TEST_F(GdiCanvasTest, RectangleOutlineIsInsideAndBrushFillsTheRest)
{
    CBrush red(kRed);
    CSelectGuard brush(dc, red);
    dc.Rectangle(10, 10, 20, 16);
    // The bounds 20 and 16 are exclusive, which puts the outline's right column at 19 and its
    // bottom row at 15.
    for (int x = 10; x < 20; ++x) {
        EXPECT_EQ(pixel(x, 10), kBlack) << x;
        EXPECT_EQ(pixel(x, 15), kBlack) << x;
    }
    EXPECT_EQ(pixel(10, 12), kBlack);
    EXPECT_EQ(pixel(19, 12), kBlack);
    // These are the first and last interior pixels: inside a one pixel outline the brush has
    // columns 11 to 18 and rows 11 to 14.
    EXPECT_EQ(pixel(11, 11), kRed);
    EXPECT_EQ(pixel(18, 14), kRed);
    // Outline and fill together cover the 10 x 6 box, so no gap is left between them.
    EXPECT_EQ(ink().pixels, 10 * 6);
}

TEST_F(GdiCanvasTest, RectangleWithNullPenFillsOnePixelLessEachWay)
{
    CBrush red(kRed);
    CSelectGuard brush(dc, red);
    CSelectGuard pen(dc, NULL_PEN);
    dc.Rectangle(10, 10, 20, 16);
    const InkBox box = ink();
    // Without a pen the fill stops one pixel short of where the outline would have been: columns
    // 10 to 18 and rows 10 to 14, hence 9 * 5 = 45 pixels instead of 60.
    EXPECT_EQ(box.right, 18);
    EXPECT_EQ(box.bottom, 14);
    EXPECT_EQ(box.pixels, 9 * 5);
}

TEST_F(GdiCanvasTest, NullBrushLeavesTheInteriorAlone)
{
    dc.SelectStockObject(NULL_BRUSH);
    // FillSolidRect brings its own colour and does not use the selected brush, so it still paints
    // while the null brush is selected.
    dc.FillSolidRect(0, 0, 40, 40, kBlue);
    dc.Rectangle(5, 5, 25, 25);
    dc.Ellipse(5, 5, 25, 25);
    // The centre keeps the blue laid down before, while the pen still draws: (5, 15) lies on the
    // left edge that both shapes share.
    EXPECT_EQ(pixel(15, 15), kBlue);
    EXPECT_EQ(pixel(5, 15), kBlack);
}

// ---- lines ---------------------------------------------------------------------------

TEST_F(GdiCanvasTest, LinesDrawTheirStartButNotTheirEnd)
{
    struct Segment {
        CPoint from, to;
    };
    // Lines run in both directions along each axis, then at shallow and steep slopes, because the
    // pixel left out must be the end as drawn and not simply the right or lower one.
    const Segment segments[] = {
        {{10, 10}, {30, 10}}, {{30, 12}, {10, 12}}, {{40, 10}, {40, 30}}, {{42, 30}, {42, 10}},
        {{10, 20}, {30, 30}}, {{30, 40}, {10, 31}}, {{60, 10}, {65, 40}}, {{70, 40}, {75, 10}},
    };
    for (const Segment& s : segments) {
        SCOPED_TRACE(testing::Message() << s.from.x << "," << s.from.y << " -> " << s.to.x << "," << s.to.y);
        clear();
        dc.MoveTo(s.from);
        dc.LineTo(s.to);
        EXPECT_TRUE(inked(s.from.x, s.from.y));
        EXPECT_FALSE(inked(s.to.x, s.to.y));
        // The longer axis sets the number of steps. From (10, 20) to (30, 30) that is max(20, 10)
        // = 20 pixels.
        const int steps = std::max(std::abs(s.to.x - s.from.x), std::abs(s.to.y - s.from.y));
        EXPECT_EQ(ink().pixels, steps); // one pixel per step: 1 pixel wide, no end point
        // The position still moves to the end point, so a following LineTo starts there and draws
        // the pixel this one left out.
        EXPECT_EQ(dc.GetCurrentPosition(), s.to);
    }
}

TEST_F(GdiCanvasTest, PolylineLeavesOutOnlyItsLastPoint)
{
    const CPoint open[] = {{10, 10}, {30, 10}, {30, 25}};
    dc.Polyline(open, 3);
    EXPECT_TRUE(inked(10, 10));
    EXPECT_TRUE(inked(30, 10)); // a corner is the next segment's start
    EXPECT_TRUE(inked(30, 24));
    EXPECT_FALSE(inked(30, 25));
    // The first segment inks x = 10 to 29 and the second y = 10 to 24, so the corner (30, 10) is
    // counted once.
    EXPECT_EQ(ink().pixels, 20 + 15);

    // Closing on the first point gives a closed figure without double pixels.
    clear();
    // The last point repeats the first. Its pixel is left out as an end but has already been drawn
    // as the start, so the outline closes.
    const CPoint triangle[] = {{50, 40}, {45, 33}, {55, 33}, {50, 40}};
    dc.Polyline(triangle, 4);
    EXPECT_TRUE(inked(50, 40));
    EXPECT_TRUE(inked(45, 33));
    EXPECT_TRUE(inked(55, 33));
}

TEST_F(GdiCanvasTest, WidthZeroPenIsOneDevicePixelUnderTenfoldMapping)
{
    mapTenfold();
    dc.MoveTo(1, 2);
    dc.LineTo(6, 2); // device (10, 20) to (60, 20)
    const InkBox box = ink();
    // One row is the point here: a pen that scaled with the mapping would spread over about ten
    // rows. The end at device x 60 is left out, which makes 59 the last column.
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.bottom, 20);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 59);
}

TEST_F(GdiCanvasTest, WiderPenScalesWithTheMapping)
{
    // Unlike width 0, a width of 2 is in logical units, so the threefold mapping below makes it 2
    // * 3 = 6 device pixels.
    CPen wide(PS_SOLID, 2, kBlack);
    CSelectGuard pen(dc, wide);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(3, 3);
    dc.MoveTo(5, 10);
    dc.LineTo(30, 10); // device y 30, pen 6 pixels
    int rows = 0;
    // Counts the rows inked in one column. Column 45 lies well inside the device line from x 15 to
    // 90, so the shape of the line's ends has no influence.
    for (int y = 0; y < kHeight; ++y)
        rows += inked(45, y) ? 1 : 0;
    EXPECT_EQ(rows, 6);
}

TEST_F(GdiCanvasTest, WidePenOutlineOfRectangleStaysInside)
{
    CPen wide(PS_SOLID, 3, kBlack);
    CSelectGuard pen(dc, wide);
    CSelectGuard brush(dc, NULL_BRUSH);
    dc.Rectangle(10, 10, 30, 30);
    const InkBox box = ink();
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 29);
    // The three pixel pen takes columns 10 to 12 on the left and 27 to 29 on the right. Row 20 is
    // far from the top and bottom edges, so it crosses the two sides alone.
    EXPECT_TRUE(inked(12, 20));
    EXPECT_FALSE(inked(13, 20));
    EXPECT_TRUE(inked(27, 20));
    EXPECT_FALSE(inked(26, 20));
}

TEST_F(GdiCanvasTest, DottedPenLeavesGaps)
{
    CPen dotted(PS_DOT, 1, kBlack);
    CSelectGuard pen(dc, dotted);
    dc.MoveTo(0, 5);
    dc.LineTo(60, 5);
    std::string pattern;
    for (int x = 0; x < 12; ++x)
        pattern += inked(x, 5) ? '#' : '.';
    EXPECT_EQ(pattern, "###...###...");
    // The line covers x = 0 to 59, ten periods of three pixels on and three off, which makes 30
    // inked pixels.
    EXPECT_EQ(ink().pixels, 30);
}

// Windows' patterns at one pixel; on a device of twice the resolution each
// dash and gap is twice as long, so it has the same length on paper.
TEST_F(GdiCanvasTest, StyledPensDrawTheirPatternsAtTheDevicesResolution)
{
    struct Case {
        int style;
        int dpi;
        const char* pattern; // x = 0 .. 35 of a line from x = 0
    };
    // At 192 dpi the lengths of the 96 dpi rows double: dash-dot goes from 9, 6, 3, 6 to 18, 12,
    // 6, 12. Solid has no pattern to scale and stays unbroken.
    const Case cases[] = {
        {PS_DASH, 96, "##################......############"},
        {PS_DOT, 96, "###...###...###...###...###...###..."},
        {PS_DASHDOT, 96, "#########......###......#########..."},
        {PS_DASHDOTDOT, 96, "#########...###...###...#########..."},
        {PS_DOT, 192, "######......######......######......"},
        {PS_DASHDOT, 192, "##################............######"},
        {PS_SOLID, 192, "####################################"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " at " << c.dpi << " dpi");
        GdiDeviceCaps caps = screenCaps96();
        caps.logPixelsX = caps.logPixelsY = c.dpi;
        // The resolution changes on a DC that is already in use, so the pattern has to follow the
        // DC's present caps, not those it was created with.
        dc.SetDeviceCapsForTest(caps);
        clear();
        CPen pen(c.style, 0, kBlack);
        // Declared after the pen and so destroyed before it: each turn puts the previous pen back
        // while this one still exists.
        CSelectGuard select(dc, pen);
        dc.MoveTo(0, 5);
        dc.LineTo(100, 5);
        std::string pattern;
        // Compares the first 36 pixels of a 100 pixel line. The doubled dash-dot period is 48
        // pixels long, so that row shows just its beginning.
        for (int x = 0; x < 36; ++x)
            pattern += inked(x, 5) ? '#' : '.';
        EXPECT_EQ(pattern, c.pattern);
    }
}

// The pattern runs on from one segment of a polyline to the next.
TEST_F(GdiCanvasTest, DashesContinueAcrossPolylineSegments)
{
    CPen dashed(PS_DASH, 0, kBlack);
    CSelectGuard pen(dc, dashed);
    // The joint at x = 10 falls inside the first 18 pixel dash. If the pattern started afresh
    // there, the dash would run on to x = 27 instead of ending at 17.
    const CPoint points[] = {{0, 5}, {10, 5}, {30, 5}};
    dc.Polyline(points, 3);
    std::string pattern;
    for (int x = 0; x < 30; ++x)
        pattern += inked(x, 5) ? '#' : '.';
    EXPECT_EQ(pattern, "##################......######");
}

TEST_F(GdiCanvasTest, NullPenDrawsNoLine)
{
    dc.SelectStockObject(NULL_PEN);
    dc.MoveTo(0, 5);
    dc.LineTo(60, 5);
    // The empty box, not a colour, is the check, since with no pen there must be no pixel of
    // whatever colour.
    EXPECT_TRUE(ink().empty());
}

// ---- pixels and copies ------------------------------------------------------------------

TEST_F(GdiCanvasTest, SetPixelAndGetPixelWorkInLogicalUnits)
{
    mapTenfold();
    EXPECT_EQ(dc.SetPixel(3, 4, kRed), kRed);
    EXPECT_EQ(pixel(30, 40), kRed);
    EXPECT_EQ(ink().pixels, 1); // one device pixel, not a 10 x 10 block
    // Reads back through the same mapping, so logical (3, 4) finds the pixel that was set at
    // device (30, 40).
    EXPECT_EQ(dc.GetPixel(3, 4), kRed);
    // Logical (500, 500) is device (5000, 5000), far outside the 120 x 90 bitmap, and the answer
    // is the invalid colour rather than a neighbouring pixel.
    EXPECT_EQ(dc.GetPixel(500, 500), CLR_INVALID);
}

TEST_F(GdiCanvasTest, BitBltCopiesARectangleExactly)
{
    CDC source;
    source.CreateCompatibleDC(&dc);
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(&dc, 16, 16));
    CSelectGuard select(source, picture);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            source.SetPixel(x, y, RGB(x * 16, y * 16, 100));

    dc.BitBlt(40, 30, 8, 6, &source, 2, 3, SRCCOPY);
    // The scan goes one pixel beyond the target on each side, so a copy that spills over is caught
    // as well.
    for (int y = 29; y <= 36; ++y)
        for (int x = 39; x <= 48; ++x) {
            const bool inside = x >= 40 && x < 48 && y >= 30 && y < 36;
            // Target minus its origin plus the source origin gives the source pixel: (40, 30)
            // comes from (2, 3) and must be RGB(32, 48, 100), and the last one, (47, 35), comes
            // from (9, 8).
            const COLORREF expected = inside ? RGB((x - 40 + 2) * 16, (y - 30 + 3) * 16, 100) : kWhite;
            EXPECT_EQ(pixel(x, y), expected) << x << "," << y;
        }
    // Another raster operation is refused with FALSE, not quietly carried out as a plain copy.
    EXPECT_FALSE(dc.BitBlt(0, 0, 8, 8, &source, 0, 0, 0x00EE0086)); // only SRCCOPY
}

// ---- text ------------------------------------------------------------------------------

class GdiTextTest : public GdiCanvasTest {
protected:
    // The base runs first because the font is selected into the DC it creates. The transparent
    // mode leaves the cell's background unpainted, so ink() measures the glyphs alone.
    void SetUp() override
    {
        GdiCanvasTest::SetUp();
        ASSERT_TRUE(font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Tahoma"));
        previousFont = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
    }
    CFont font;
    CFont* previousFont = nullptr;
};

TEST_F(GdiTextTest, TextOutPutsTheTopOfTheCellAtY)
{
    dc.TextOut(10, 30, CString("Hxg"));
    const InkBox box = ink();
    // An empty box has bottom -1 and would satisfy the upper limits below, so ink must be there
    // before its position means something.
    ASSERT_FALSE(box.empty());
    const CSize cell = dc.GetTextExtent(CString("Hxg"));
    EXPECT_GE(box.top, 30);               // nothing above the cell
    EXPECT_LT(box.top, 30 + cell.cy / 2); // capitals start in the cell's upper half
    EXPECT_LT(box.bottom, 30 + cell.cy);  // descenders stay in the cell
    EXPECT_GE(box.left, 10);
}

TEST_F(GdiTextTest, OpaqueBackgroundCoversExactlyTheTextCell)
{
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kRed);
    dc.TextOut(20, 30, CString("Wide"));
    const CSize extent = dc.GetTextExtent(CString("Wide"));
    const InkBox box = ink();
    // Red background and black glyphs both count as ink, so the box is the painted cell itself. It
    // must match GetTextExtent to the pixel, with the exclusive far edges reduced by one.
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, 30);
    EXPECT_EQ(box.right, 20 + extent.cx - 1);
    EXPECT_EQ(box.bottom, 30 + extent.cy - 1);
}

TEST_F(GdiTextTest, BaselineAlignmentPutsTheBaseOfCapitalsAtY)
{
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    dc.TextOut(10, 40, CString("HH"));
    // H has no descender, so its lowest ink marks the baseline. With the reference at y = 40, the
    // last row of the letter is the one just above, 39.
    EXPECT_EQ(ink().bottom, 39);
}

TEST_F(GdiTextTest, ExtentGrowsWithTheTextAndScalesWithTheMapping)
{
    const CSize shortText = dc.GetTextExtent(CString("ab"));
    const CSize longText = dc.GetTextExtent(CString("abcdef"));
    EXPECT_GT(shortText.cx, 0);
    EXPECT_GT(longText.cx, shortText.cx);
    // The height belongs to the font's cell and not to the letters in the text, so a longer text
    // leaves it unchanged.
    EXPECT_EQ(longText.cy, shortText.cy);
    EXPECT_EQ(dc.GetTextExtent(CString("")).cx, 0);

    // Doubling the x scale alone keeps the device font: half the logical width.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 1);
    const CSize doubled = dc.GetTextExtent(CString("abcdef"));
    // The glyphs keep their device width while each logical unit now covers two pixels, so the
    // logical width halves. The tolerance of 1 takes up the rounding to whole units.
    EXPECT_NEAR(doubled.cx, longText.cx / 2.0, 1.0);
    EXPECT_EQ(doubled.cy, longText.cy);
}

TEST_F(GdiTextTest, PositiveHeightIsTheCellAndNegativeTheEm)
{
    struct Case {
        int height;
        int scale; // device pixels per logical unit
    };
    // The sign chooses what the height measures, and both signs are tried at scale 1 and 10. At
    // height 20 and scale 10 the text is far taller than the 90 pixel bitmap, which does not
    // matter because the metrics are read and not the ink.
    for (const Case c : {Case{20, 1}, Case{-20, 1}, Case{11, 1}, Case{-11, 1}, Case{20, 10}, Case{-20, 10}}) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " scale " << c.scale);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1, 1);
        dc.SetViewportExt(c.scale, c.scale);
        CFont f;
        LOGFONT lf;
        lf.lfHeight = c.height;
        std::snprintf(lf.lfFaceName, LF_FACESIZE, "Tahoma");
        ASSERT_TRUE(f.CreateFontIndirect(&lf));
        CSelectGuard select(dc, f);
        // Starting a recording drops the records of the previous turn; otherwise the size of 1
        // expected below would fail from the second case on.
        dc.StartRecording();
        dc.TextOut(0, 0, CString("x"));
        ASSERT_EQ(dc.Records().size(), 1u);
        const DcRecord& r = dc.Records()[0];
        const CSize extent = dc.GetTextExtent(CString("x"));
        const int h = std::abs(c.height);
        EXPECT_EQ(r.fontHeight, c.height);
        // For a height of 20 at scale 10 the cell is 20 logical units or 200 device pixels, with a
        // smaller em inside. For -20 the em itself is 200 pixels and the cell comes out taller
        // than 20 units.
        if (c.height > 0) {
            EXPECT_EQ(extent.cy, h);                  // logical cell height
            EXPECT_EQ(r.fontCellPixels, h * c.scale); // device cell height
            EXPECT_LT(r.fontEmPixels, h * c.scale);   // em inside the cell
        } else {
            EXPECT_EQ(r.fontEmPixels, h * c.scale);
            EXPECT_GT(extent.cy, h); // the cell adds the leading
        }
    }
}

TEST_F(GdiTextTest, ChineseTextFromUtf8DrawsInk)
{
    const CString text("还未计算!");
    dc.TextOut(5, 5, text);
    EXPECT_GT(ink().pixels, 20);
    const CSize extent = dc.GetTextExtent(text);
    // Four Chinese characters and one exclamation mark must take more than four times the width of
    // the mark alone, which holds when the wide characters are measured as such.
    EXPECT_GT(extent.cx, dc.GetTextExtent(CString("!")).cx * 4);
}

TEST_F(GdiTextTest, TextIsNotAntialiased)
{
    dc.SetTextColor(kBlack);
    dc.TextOut(5, 5, CString("Rounded sog"));
    // Every pixel has to be exactly the text colour or the background; smoothing would leave greys
    // at the curves. ASSERT stops at the first such pixel instead of reporting up to 120 * 90 of
    // them.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_TRUE(pixel(x, y) == kWhite || pixel(x, y) == kBlack) << x << "," << y;
}

TEST(GdiFontsTest, TahomaIsAvailableByName)
{
    ASSERT_TRUE(AfxEnsureFonts());
    // Skipped and not failed: the text tests compare ink with extents measured in the same font,
    // so they do not depend on Tahoma's own widths.
    if (!QFontDatabase::families().contains("Tahoma"))
        GTEST_SKIP() << "fonts-wine is not installed; a sans font stands in for Tahoma";
    SUCCEED();
}

// ---- mapping ---------------------------------------------------------------------------

TEST(GdiMappingTest, TextModeIsTheIdentity)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    dc.SetWindowExt(10, 10); // ignored in MM_TEXT
    CPoint p[] = {{0, 0}, {123, -45}, {1279, 799}};
    dc.LPtoDP(p, 3);
    EXPECT_EQ(p[0], CPoint(0, 0));
    EXPECT_EQ(p[1], CPoint(123, -45));
    EXPECT_EQ(p[2], CPoint(1279, 799));
}

TEST(GdiMappingTest, AnisotropicPrintPageMapsItsCorners)
{
    // An A4 printer at 600 dpi: 1600 x 2265 logical units onto 85 % of the
    // printable area (178 x 252 mm).
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The casts truncate: 600 * 178 / 25.4 = 4204.7 becomes 4204, and 600 * 252 / 25.4 = 5952.8
    // becomes 5952. The expected points below are computed from these whole numbers.
    const int vx = static_cast<int>(600 * 178 / 25.4), vy = static_cast<int>(600 * 252 / 25.4);
    // SetMapMode answers with the mode it replaces, so the second call shows that the first one
    // took effect.
    EXPECT_EQ(dc.SetMapMode(MM_ISOTROPIC), MM_TEXT);
    EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_ISOTROPIC);
    dc.SetWindowExt(1600, 2265);
    dc.SetViewportExt(vx, vy);
    // The points include (1720, 2435), which lies beyond the window extent: the extents set a
    // scale and do not clip.
    for (const CPoint l : {CPoint(0, 0), CPoint(1600, 2265), CPoint(120, 169), CPoint(1720, 2435), CPoint(800, 1132)}) {
        CPoint d = l;
        dc.LPtoDP(&d);
        // Device coordinates are rounded to the nearest pixel: 120 * 4204 / 1600 = 315.3 gives
        // 315.
        EXPECT_EQ(d.x, std::lround(l.x * double(vx) / 1600)) << l.x;
        EXPECT_EQ(d.y, std::lround(l.y * double(vy) / 2265)) << l.y;
    }
    CPoint corner(vx, vy);
    dc.DPtoLP(&corner);
    EXPECT_EQ(corner, CPoint(1600, 2265));

    // The viewport origin is in device units and is added after scaling, so logical (0, 0) lands
    // on it unchanged.
    dc.SetViewportOrg(100, 50);
    CPoint origin(0, 0);
    dc.LPtoDP(&origin);
    EXPECT_EQ(origin, CPoint(100, 50));
}

TEST(GdiMappingTest, IsotropicShrinksTheLargerScale)
{
    struct Case {
        int dpiX, dpiY;
        CSize window, viewport, expected;
    };
    // The scales are compared by physical size and the larger one is reduced. A 100 x 100 window
    // on 400 x 200 has factors 4 and 2, so both become 2 and the viewport 200 x 200. At 96 by 192
    // dpi equal factors would look twice as wide as tall, so x drops to 200 while y keeps 400.
    const Case cases[] = {
        {96, 96, {100, 100}, {400, 200}, {200, 200}},
        {96, 96, {100, 100}, {200, 400}, {200, 200}},
        {96, 96, {200, 100}, {400, 400}, {400, 200}},
        {96, 96, {100, 100}, {400, -200}, {200, -200}}, // keeps the direction
        {96, 192, {100, 100}, {400, 400}, {200, 400}},  // pixels half as tall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewport.cx << "x" << c.viewport.cy);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        GdiDeviceCaps caps = screenCaps96();
        caps.logPixelsX = c.dpiX;
        caps.logPixelsY = c.dpiY;
        // The resolution has to be in place before the extents, since the viewport is adjusted
        // with it.
        dc.SetDeviceCapsForTest(caps);
        dc.SetMapMode(MM_ISOTROPIC);
        // In isotropic mode the window extent goes before the viewport extent, because the
        // viewport is fitted to the window known at that time.
        dc.SetWindowExt(c.window);
        dc.SetViewportExt(c.viewport);
        EXPECT_EQ(dc.GetViewportExt(), c.expected);
    }
}

// ---- objects ----------------------------------------------------------------------------

TEST_F(GdiCanvasTest, SelectObjectReturnsThePreviousObjectOfItsKind)
{
    CPen red(PS_SOLID, 0, kRed), blue(PS_SOLID, 0, kBlue);
    CPen* original = dc.GetCurrentPen();
    ASSERT_NE(original, nullptr);
    // The comparison is of pointers: the DC hands back the very wrapper that was selected, which
    // lets callers keep it and select it again later.
    EXPECT_EQ(dc.SelectObject(&red), original);
    EXPECT_EQ(dc.SelectObject(&blue), &red);
    CBrush brush(kRed);
    EXPECT_NE(dc.SelectObject(&brush), nullptr); // another kind: the pen stays
    EXPECT_EQ(dc.GetCurrentPen(), &blue);
    EXPECT_EQ(dc.SelectObject(original), &blue);
    // The stock pen again: it draws black.
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    EXPECT_EQ(pixel(5, 0), kBlack);
}

TEST_F(GdiCanvasTest, GuardRestoresThePreviousObject)
{
    CPen red(PS_SOLID, 0, kRed);
    // Remembered as a pointer, so the last check shows that the same pen object is back and not
    // merely one that looks alike.
    CPen* before = dc.GetCurrentPen();
    {
        CSelectGuard guard(dc, red);
        EXPECT_TRUE(guard.selected());
        EXPECT_EQ(dc.GetCurrentPen(), &red);
    }
    EXPECT_EQ(dc.GetCurrentPen(), before);
}

TEST_F(GdiCanvasTest, ObjectsOutliveTheirWrappersWhileSelected)
{
    // Restored after its wrapper went: the guard holds the object itself.
    auto red = std::make_unique<CPen>(PS_SOLID, 0, kRed);
    dc.SelectObject(red.get());
    CPen blue(PS_SOLID, 0, kBlue);
    {
        CSelectGuard guard(dc, blue);
        // The wrapper is freed while blue is selected. A guard that had kept just the CPen pointer
        // would select freed memory at the end of this block; the red line below shows that the
        // underlying pen was kept.
        red.reset();
    }
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    EXPECT_EQ(pixel(5, 0), kRed);

    // Deleted while selected: still draws, and can be swapped out and back.
    CPen green(PS_SOLID, 0, RGB(0, 255, 0));
    dc.SelectObject(&green);
    // The wrapper gives up its pen here while the DC still needs it for drawing. The lines of this
    // test sit on rows 0, 2 and 4, so each check sees its own line and no earlier one.
    green.DeleteObject();
    dc.MoveTo(0, 2);
    dc.LineTo(10, 2);
    EXPECT_EQ(pixel(5, 2), RGB(0, 255, 0));
    // The previous pen must still come back as a usable pointer although its wrapper no longer
    // holds it. Blue takes its place for a moment, and selecting the returned pointer makes the DC
    // draw green again.
    CPen* standIn = dc.SelectObject(&blue);
    ASSERT_NE(standIn, nullptr);
    dc.SelectObject(standIn);
    dc.MoveTo(0, 4);
    dc.LineTo(10, 4);
    EXPECT_EQ(pixel(5, 4), RGB(0, 255, 0));
}

TEST_F(GdiCanvasTest, BitmapCanBeRestoredThenDeleted)
{
    // Selecting the default bitmap releases the fixture's own, which can then be deleted. From
    // here on the result has to be read with dc.GetPixel, as pixel() reads the deleted bitmap.
    CBitmap* ours = dc.SelectObject(previousBitmap);
    EXPECT_EQ(ours, &bitmap);
    bitmap.DeleteObject();
    dc.FillSolidRect(0, 0, 1, 1, kRed); // draws on the 1 x 1 default bitmap
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
}

TEST(GdiObjectsTest, BitmapIsSelectedIntoOneDcAtATime)
{
    CDC a, b;
    a.CreateCompatibleDC(nullptr);
    b.CreateCompatibleDC(nullptr);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&a, 4, 4);
    EXPECT_NE(a.SelectObject(&picture), nullptr);
    // While the first DC holds the bitmap the second one is refused, and the null result is the
    // caller's sign that nothing was selected.
    EXPECT_EQ(b.SelectObject(&picture), nullptr);
}

TEST(GdiObjectsTest, BitmapSizesAndPixelRows)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(&dc, 3, 2));
    BITMAP info;
    ASSERT_GT(picture.GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    // Four bytes a pixel times a width of 3 gives 12, with no padding to add.
    EXPECT_EQ(info.bmWidthBytes, 12);
    ASSERT_NE(picture.GetPixelRow(1), nullptr);
    // The pointers step in 32-bit words, so the byte width is divided by 4: one row down is 3
    // words further on, which also shows that the rows run from the top downwards.
    EXPECT_EQ(picture.GetPixelRow(1) - picture.GetPixelRow(0), info.bmWidthBytes / 4);
    EXPECT_EQ(picture.GetPixelRow(2), nullptr);
    EXPECT_EQ(info.bmBitsPixel, 32);

    CSelectGuard select(dc, picture);
    dc.SetPixel(2, 1, RGB(0x12, 0x34, 0x56));
    // Six words hold the 3 x 2 pixels; the seventh lies behind them to show a copy that runs too
    // far.
    std::uint32_t words[6 + 1] = {};
    words[6] = 0xDEADBEEF; // must stay: the copy is limited to the count
    EXPECT_EQ(picture.GetBitmapBits(6 * 4, words), 24u);
    // Pixel (2, 1) is word 1 * 3 + 2 = 5. In memory red is the high byte, so RGB(0x12, 0x34, 0x56)
    // reads as 0x00123456, the reverse of a COLORREF. The copied word must have a zero top byte,
    // whereas the raw row is masked before it is compared.
    EXPECT_EQ(words[5], 0x00123456u);
    EXPECT_EQ(picture.GetPixelRow(1)[2] & 0xFFFFFFu, 0x00123456u);
    EXPECT_EQ(words[6], 0xDEADBEEFu);

    CBitmap empty, negative;
    // A zero width still succeeds and gives a 1 x 1 bitmap, while a negative size or one too large
    // to allocate fails.
    EXPECT_TRUE(empty.CreateCompatibleBitmap(&dc, 0, 10));
    EXPECT_EQ(empty.GetSize(), CSize(1, 1));
    EXPECT_FALSE(negative.CreateCompatibleBitmap(&dc, -1, 10));
    EXPECT_FALSE(negative.CreateCompatibleBitmap(&dc, 100000, 100000));
}

TEST(GdiObjectsTest, DetachedBitmapLivesUntilItsHandleIsDeleted)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&dc, 5, 4);
    // Detach leaves the wrapper empty and makes the handle the owner, so someone has to attach or
    // delete it. The lookup by handle finds the picture just during that time: it returns null
    // again once a wrapper has attached it or DeleteObject has freed it.
    HBITMAP handle = static_cast<HBITMAP>(picture.Detach());
    EXPECT_EQ(picture.GetSafeHandle(), nullptr);
    const QImage* image = AfxGetBitmapImage(handle);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 5);
    CBitmap again;
    EXPECT_TRUE(again.Attach(handle));
    EXPECT_EQ(AfxGetBitmapImage(handle), nullptr); // owned by `again` now
    handle = again.Detach();
    EXPECT_TRUE(DeleteObject(handle));
    EXPECT_EQ(AfxGetBitmapImage(handle), nullptr);
}

TEST(GdiObjectsTest, StockObjectsSurviveDeleteObject)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CGdiObject* stock = dc.SelectStockObject(WHITE_PEN);
    ASSERT_NE(stock, nullptr);
    // Deleting a stock object reports success but leaves it usable, since it is shared and not the
    // caller's to free.
    EXPECT_TRUE(stock->DeleteObject());
    EXPECT_NE(stock->GetSafeHandle(), nullptr);
    EXPECT_EQ(dc.SelectStockObject(42), nullptr);
}

TEST(GdiObjectsTest, SystemPaletteExistsOnlyOnPaletteDevices)
{
    CDC trueColour, palettised;
    trueColour.CreateCompatibleDC(nullptr);
    palettised.CreateCompatibleDC(nullptr);
    GdiDeviceCaps caps = screenCaps96();
    caps.bitsPixel = 8;
    caps.rasterCaps = RC_BITBLT | RC_PALETTE;
    caps.sizePalette = 256;
    palettised.SetDeviceCapsForTest(caps);

    // LOGPALETTE ends in an entry array declared with a single element, so the entries need room
    // behind the structure. With that one element included, 256 more are ample for the 255
    // requested below.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    // A device without a palette copies no entries and returns 0, which callers can take as the
    // sign to skip building a palette.
    EXPECT_EQ(GetSystemPaletteEntries(trueColour.GetSafeHdc(), 0, 255, logPalette->palPalEntry), 0u);
    // 0x300 is the value Windows requires in this field; the number of entries then comes from
    // what the device really returned, not from what was asked.
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries =
        static_cast<WORD>(GetSystemPaletteEntries(palettised.GetSafeHdc(), 0, 255, logPalette->palPalEntry));
    EXPECT_EQ(logPalette->palNumEntries, 255); // asked for 255 of the 256
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(logPalette));
    EXPECT_EQ(palette.GetEntryCount(), 255);
    PALETTEENTRY first;
    EXPECT_EQ(palette.GetPaletteEntries(0, 1, &first), 1u);
    // The components are unsigned bytes, so a sum of 0 proves that each of them is 0.
    EXPECT_EQ(first.peRed + first.peGreen + first.peBlue, 0); // black leads the static colours
}

// ---- icons --------------------------------------------------------------------------------

class GdiIconsTest : public GdiCanvasTest {
protected:
    static constexpr UINT kIconId = 4242;
    void SetUp() override
    {
        GdiCanvasTest::SetUp();
        // 9 is red and C blue in the icon palette; '.' is transparent.
        icons.icons.push_back({kIconId, {ResIconImage{4, 3, {"9..C", ".99.", "CCCC"}}}});
        // The table is registered by address and is a member of the fixture, so TearDown must
        // remove it before the fixture is destroyed. The icon is added first, so the table is
        // complete when it is registered.
        AfxAddResourceTable(&icons);
    }
    void TearDown() override { AfxRemoveResourceTable(&icons); }
    ResourceTable icons;
};

TEST_F(GdiIconsTest, MissingIconDrawsNothing)
{
    EXPECT_FALSE(dc.DrawIcon(10, 10, 9999));
    EXPECT_TRUE(ink().empty());
}

TEST_F(GdiIconsTest, IconDrawsItsPixelsAndLeavesTransparentOnesAlone)
{
    EXPECT_TRUE(dc.DrawIcon(10, 20, kIconId));
    EXPECT_EQ(pixel(10, 20), kRed);
    EXPECT_EQ(pixel(11, 20), kWhite);
    EXPECT_EQ(pixel(13, 20), kBlue);
    EXPECT_EQ(pixel(11, 21), kRed);
    EXPECT_EQ(pixel(12, 22), kBlue);
    const InkBox box = ink();
    // The opaque pixels of the three rows "9..C", ".99." and "CCCC" number 2, 2 and 4. A
    // transparent pixel painted in some colour would raise the count.
    EXPECT_EQ(box.pixels, 2 + 2 + 4);
    EXPECT_EQ(box.right, 13);
    EXPECT_EQ(box.bottom, 22);
}

TEST_F(GdiIconsTest, IconHasItsNaturalSizeInLogicalUnits)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    dc.DrawIcon(5, 5, kIconId);
    // The 4 x 3 icon counts as logical units: at scale 2 it starts at device (10, 10) and covers 8
    // x 6 pixels, so it ends at column 17 and row 15.
    const InkBox box = ink();
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 17);
    EXPECT_EQ(box.bottom, 15);
}

// ---- device caps and contexts ------------------------------------------------------------

TEST(GdiCapsTest, MemoryDcReportsTheCapsOfItsSource)
{
    // The horizontal and vertical values differ on purpose here, so a mix-up of the two axes would
    // be noticed.
    GdiDeviceCaps printer;
    printer.logPixelsX = 600;
    printer.logPixelsY = 1200;
    printer.horzSizeMm = 203;
    printer.vertSizeMm = 288;
    printer.horzRes = 4800;
    printer.vertRes = 13606;
    printer.bitsPixel = 24;
    printer.rasterCaps = RC_BITBLT | RC_PALETTE;
    printer.sizePalette = 256;
    CDC source;
    source.CreateCompatibleDC(nullptr);
    source.SetDeviceCapsForTest(printer);
    CDC memory;
    memory.CreateCompatibleDC(&source);
    for (int index : {LOGPIXELSX, LOGPIXELSY, HORZSIZE, VERTSIZE, HORZRES, VERTRES, BITSPIXEL, PLANES, RASTERCAPS,
                      SIZEPALETTE, NUMCOLORS})
        EXPECT_EQ(memory.GetDeviceCaps(index), source.GetDeviceCaps(index)) << index;
    // An absolute value beside the comparisons: two DCs that both ignored the caps set above would
    // still agree with each other.
    EXPECT_EQ(memory.GetDeviceCaps(LOGPIXELSY), 1200);
}

TEST(GdiCapsTest, ScreenIsATrueColourDeviceWithoutPalette)
{
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    EXPECT_EQ(screen.GetDeviceCaps(RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_NE(screen.GetDeviceCaps(RASTERCAPS) & RC_BITBLT, 0);
    EXPECT_GT(screen.GetDeviceCaps(BITSPIXEL), 8);
    EXPECT_GT(screen.GetDeviceCaps(LOGPIXELSY), 0);
    EXPECT_FALSE(screen.IsPrinting());
}

TEST(GdiContextsTest, DetachAndAttachKeepTheDcsState)
{
    CDC dc;
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    dc.CreateCompatibleDC(nullptr);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&dc, 4, 4);
    dc.SelectObject(&picture);
    dc.SetPixel(1, 1, kRed);
    // The handle carries the DC's state with it, including the selected bitmap, so the pixel set
    // before is still there after another CDC attaches it. The wrapper left behind has no handle.
    HDC handle = dc.Detach();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    CDC other;
    ASSERT_TRUE(other.Attach(handle));
    EXPECT_EQ(other.GetPixel(1, 1), kRed);
    EXPECT_TRUE(other.DeleteDC());
    EXPECT_EQ(other.GetSafeHdc(), nullptr);

    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_NE(memory, nullptr);
    EXPECT_TRUE(DeleteDC(memory));
    // The handle is no longer known after the first call, so a second deletion is reported as a
    // failure.
    EXPECT_FALSE(DeleteDC(memory));
}

// A widget that paints itself through a paint DC, as a view's OnPaint does.
class PaintDcWidget : public QWidget {
public:
    void paintEvent(QPaintEvent*) override
    {
        CPaintDC dc(static_cast<QWidget*>(this));
        // The results go into fields because the checks run in the test body, after the paint
        // event is over and this DC has gone.
        usable = dc.GetSafeHdc() != nullptr && dc.painter() != nullptr;
        paintRect = dc.m_rcPaint;
        CClientDC client(static_cast<QWidget*>(this));
        CDC memory;
        // The client DC merely lends its caps to the memory DC. The picture is composed off-screen
        // there and reaches the widget in one copy.
        memory.CreateCompatibleDC(&client);
        CBitmap picture;
        picture.CreateCompatibleBitmap(&dc, width(), height());
        CSelectGuard select(memory, picture);
        memory.FillSolidRect(0, 0, width(), height(), kBlue);
        memory.FillSolidRect(2, 3, 4, 5, kRed);
        dc.BitBlt(0, 0, width(), height(), &memory, 0, 0, SRCCOPY);
    }
    bool usable = false;
    CRect paintRect;
};

TEST(GdiContextsTest, PaintDcPaintsTheWidgetInItsPaintEvent)
{
    PaintDcWidget widget;
    widget.resize(20, 16);
    // grab() renders the widget at once, without showing it, and so runs paintEvent before it
    // returns.
    const QImage shot = widget.grab().toImage();
    EXPECT_TRUE(widget.usable);
    EXPECT_EQ(widget.paintRect, CRect(0, 0, 20, 16));
    EXPECT_EQ(colorOf(shot.pixel(0, 0)), kBlue);
    EXPECT_EQ(colorOf(shot.pixel(2, 3)), kRed);
    // The red block starts at (2, 3) with width 4 and height 5, so (5, 7) is its last pixel and
    // (6, 8) lies just outside.
    EXPECT_EQ(colorOf(shot.pixel(5, 7)), kRed);
    EXPECT_EQ(colorOf(shot.pixel(6, 8)), kBlue);
}

TEST(GdiContextsTest, PaintDcOutsideAPaintEventHoldsNoDc)
{
    QWidget widget;
    CPaintDC dc(&widget);
    // Without a paint event there is nothing to paint on, so the DC stays empty and drawing calls
    // return FALSE. A client DC behaves differently: it has a handle and its calls succeed without
    // output.
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    EXPECT_FALSE(dc.Rectangle(0, 0, 4, 4));
}

TEST(GdiContextsTest, ClientDcAnswersFromTheWidgetsScreen)
{
    QWidget widget;
    CClientDC client(&widget);
    const GdiDeviceCaps screen = AfxScreenDeviceCaps(&widget);
    EXPECT_NE(client.GetSafeHdc(), nullptr);
    EXPECT_EQ(client.GetDeviceCaps(LOGPIXELSY), screen.logPixelsY);
    EXPECT_EQ(client.GetDeviceCaps(HORZRES), screen.horzRes);
    EXPECT_EQ(client.painter(), nullptr);
    EXPECT_TRUE(client.Rectangle(0, 0, 10, 10)); // draws nothing, fails nothing
}

TEST(GdiContextsTest, PrinterDcTakesItsCapsFromThePrinter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("page.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    {
        // The DC lives in its own block so that its destructor has run before the size of the PDF
        // is checked.
        CPrinterDC dc(&printer);
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_NE(dc.painter(), nullptr);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), printer.resolution());
        EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), printer.widthMM());
        EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), printer.heightMM());
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), printer.width());
        EXPECT_EQ(dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE, 0);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        EXPECT_EQ(memory.GetDeviceCaps(LOGPIXELSY), printer.resolution());
        // The caps pass from the printer to the memory DC, but the printing state does not:
        // drawing there goes to a bitmap and not onto the page.
        EXPECT_FALSE(memory.IsPrinting());
        dc.TextOut(100, 100, CString("Date: 2024-01-01"));
        dc.Rectangle(100, 200, 1000, 800);
    }
    EXPECT_GT(QFileInfo(dir.filePath("page.pdf")).size(), 0);
}

TEST(GdiContextsTest, PdfDocumentDcWritesOnePageBetweenEachStartAndEndPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("doc.pdf").toStdString();
    CPdfDocumentDC dc;
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 210);
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 297);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
    // The calls must come as StartDoc, then StartPage and EndPage in pairs, then EndDoc. A call
    // out of turn gets SP_ERROR and leaves the document as it was, so the loop below can go on
    // after the refused ones.
    EXPECT_EQ(dc.StartPage(), SP_ERROR) << "no document yet";
    DOCINFO info;
    info.lpszDocName = "报告";
    info.lpszOutput = path.c_str();
    dc.StartRecording();
    ASSERT_GT(dc.StartDoc(&info), 0);
    EXPECT_EQ(dc.StartDoc(&info), SP_ERROR) << "one document at a time";
    for (int page = 0; page < 3; ++page) {
        ASSERT_GT(dc.StartPage(), 0);
        EXPECT_EQ(dc.StartPage(), SP_ERROR) << "a page is open";
        dc.TextOut(100, 100, CString("页"));
        EXPECT_GT(dc.EndPage(), 0);
    }
    EXPECT_EQ(dc.GetPageCount(), 3);
    ASSERT_GT(dc.EndDoc(), 0);
    std::vector<std::string> calls;
    for (const DcRecord& r : dc.Records())
        calls.push_back(r.call);
    // The recording shows the page starts that succeeded and the drawing calls. The refused
    // StartPage, StartDoc, EndPage and EndDoc leave no record, so a test can use StartPage to
    // split the records into pages.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"StartPage", "TextOut", "StartPage", "TextOut", "StartPage", "TextOut"}));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.contains("/Count 3")) << "the page tree holds three pages";
}

TEST(GdiContextsTest, PdfDocumentDcFailsOnAnUnwritableFileAndAbortRemovesTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        CPdfDocumentDC dc;
        const std::string missing = dir.filePath("no-such-folder/doc.pdf").toStdString();
        DOCINFO info;
        info.lpszOutput = missing.c_str();
        EXPECT_EQ(dc.StartDoc(&info), SP_ERROR);
        // After a failed StartDoc there is no open document, so ending it is an error as well.
        EXPECT_EQ(dc.EndDoc(), SP_ERROR);
    }
    const std::string path = dir.filePath("aborted.pdf").toStdString();
    {
        CPdfDocumentDC dc;
        DOCINFO info;
        info.lpszOutput = path.c_str();
        ASSERT_GT(dc.StartDoc(&info), 0);
        ASSERT_GT(dc.StartPage(), 0);
        // Aborting with a page still open is allowed and leaves no file behind.
        EXPECT_GT(dc.AbortDoc(), 0);
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    }
    {
        CPdfDocumentDC dc; // left unfinished: its destructor aborts it
        DOCINFO info;
        info.lpszOutput = path.c_str();
        ASSERT_GT(dc.StartDoc(&info), 0);
        ASSERT_GT(dc.StartPage(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
}

// A document that cannot be written whole leaves the old file as it was;
// one whose commit is deferred appears only when its caller commits it.
TEST(GdiContextsTest, PdfDocumentDcReplacesTheOldFileOnlyWithAWholeDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("doc.pdf").toStdString();
    const QByteArray old(20000, 'o');
    const auto writeOld = [&] {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    };
    const auto contents = [&] {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Returns the result of EndDoc, or SP_ERROR if the document could not be started. The page
    // calls are not checked one by one, as a failed write must still be reported at the end. Three
    // pages of 40 lines make the output larger than the 2000 byte limit used below.
    const auto drawDocument = [&](CPdfDocumentDC& dc) {
        DOCINFO info;
        info.lpszOutput = path.c_str();
        if (dc.StartDoc(&info) <= 0)
            return SP_ERROR;
        for (int page = 0; page < 3; ++page) {
            dc.StartPage();
            for (int line = 0; line < 40; ++line)
                dc.TextOut(100, 100 + 100 * line, CString("页 page ") + CString(std::to_string(line).c_str()));
            dc.EndPage();
        }
        return dc.EndDoc();
    };
    writeOld();
    {
        CPdfDocumentDC dc;
        // Declared after the DC, so the limit is lifted before the DC's destructor runs, and the
        // block ends it before the second document is written.
        FileSizeLimit limit(2000); // as a disk that fills up after 2000 bytes
        EXPECT_EQ(drawDocument(dc), SP_ERROR);
        EXPECT_EQ(dc.GetWriteFailure().step, WriteFailure::Step::kWrite);
    }
    EXPECT_EQ(contents(), old);
    // Hidden files are counted too, so a temporary file under a dotted name would also be found;
    // the one remaining file is doc.pdf.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";

    CPdfDocumentDC deferred;
    // Set before StartDoc. EndDoc then completes the document without putting it in place, and the
    // caller receives the finished file to rename it itself.
    deferred.DeferCommit();
    ASSERT_GT(drawDocument(deferred), 0);
    EXPECT_EQ(contents(), old) << "nothing is in place before the commit";
    std::unique_ptr<SafeFile> finished = deferred.TakeFinishedFile();
    ASSERT_TRUE(finished);
    // A false result means there was no failure: the PDF is in place right after it.
    EXPECT_FALSE(finished->Rename());
    const QByteArray pdf = contents();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

// ---- recording -----------------------------------------------------------------------------

TEST_F(GdiCanvasTest, RecordingKeepsCallsCoordinatesAndState)
{
    mapTenfold();
    CPen pen(PS_DOT, 1, kRed);
    CFont font;
    font.CreateFont(-3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    CSelectGuard selectPen(dc, pen);
    CSelectGuard selectFont(dc, font);
    dc.SetTextColor(kBlue);
    dc.StartRecording();
    // MoveTo makes no record of its own; its point appears as the first point of the LineTo that
    // follows.
    dc.MoveTo(1, 2);
    dc.LineTo(5, 2);
    dc.FillSolidRect(0, 0, 2, 3, RGB(1, 2, 3));
    dc.TextOut(4, 5, CString("目标"));
    dc.StopRecording();
    // Drawn after the recording stopped, so three records remain; the earlier ones can still be
    // read.
    dc.LineTo(6, 6);

    const auto& r = dc.Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].call, "LineTo");
    EXPECT_EQ(r[0].points, (std::vector<CPoint>{{1, 2}, {5, 2}}));
    // Both forms are kept, the coordinates as passed and those after mapping. The factor of 10
    // also applies to the pen, whose width of 1 becomes 10 device pixels, and to the font, whose
    // em of 3 becomes 30.
    EXPECT_EQ(r[0].devicePoints, (std::vector<CPoint>{{10, 20}, {50, 20}}));
    EXPECT_EQ(r[0].penColor, kRed);
    EXPECT_EQ(r[0].penStyle, PS_DOT);
    EXPECT_EQ(r[0].penDeviceWidth, 10);
    EXPECT_EQ(r[1].call, "FillSolidRect");
    EXPECT_EQ(r[1].color, RGB(1, 2, 3));
    // Recorded as two corners, the second being x + width and y + height. From the origin that is
    // simply (2, 3).
    EXPECT_EQ(r[1].points, (std::vector<CPoint>{{0, 0}, {2, 3}}));
    EXPECT_EQ(r[2].call, "TextOut");
    EXPECT_EQ(r[2].text, "目标");
    EXPECT_EQ(r[2].textColor, kBlue);
    EXPECT_EQ(r[2].fontFace, "Tahoma");
    EXPECT_EQ(r[2].fontHeight, -3);
    EXPECT_EQ(r[2].fontEmPixels, 30);
    EXPECT_FALSE(ink().empty()); // recording still draws
}

} // namespace
