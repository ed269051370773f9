// The drawing state of a page: the page scope holds the page font and puts
// the previous one and every other setting back; every page leaves the
// context as it found it (mapping, extents, origins, background and text
// settings, pen, brush and font), on screen, in a file and on paper; the off-screen paint
// draws in its target's mode and size and hands the picture back deselected.
#include "DisplayFixture.h"

#include "display/DrawCommon.h"
#include "display/PageScope.h"
#include "display/ViewLayout.h"

#include <QPrinter>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace {

// A null font gives a zeroed LOGFONT, so a missing font shows up as a failed comparison and not as
// a crash.
LOGFONT LogFontOf(CFont* font)
{
    LOGFONT lf{};
    if (font)
        font->GetLogFont(&lf);
    return lf;
}

// Every setting of a context a page may change, read back from it.
struct DcState {
    int mapMode;
    CSize windowExt, viewportExt;
    CPoint windowOrg, viewportOrg;
    int bkMode;
    COLORREF bkColour, textColour;
    UINT textAlign;
    // Pen, brush and font are compared by address: the very same object has to be selected again,
    // and an equal copy would not pass.
    CPen* pen;
    CBrush* brush;
    CFont* font;
    // Compares member by member, so a setting added to the struct is compared without further
    // work, but StateOf and the stream operator have to be extended by hand.
    bool operator==(const DcState&) const = default;
};

DcState StateOf(const CDC& dc)
{
    // The values are matched to the members by position. Extents share one type and origins
    // another, so swapping two of them would still compile.
    return {dc.GetMapMode(),      dc.GetWindowExt(), dc.GetViewportExt(), dc.GetWindowOrg(),
            dc.GetViewportOrg(),  dc.GetBkMode(),    dc.GetBkColor(),     dc.GetTextColor(),
            dc.GetTextAlign(),    dc.GetCurrentPen(), dc.GetCurrentBrush(), dc.GetCurrentFont()};
}

// GoogleTest prints a failed comparison through this operator; without it a DcState would appear
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const DcState& s)
{
    return os << "mode " << s.mapMode << ", window " << s.windowExt.cx << "x" << s.windowExt.cy << " at "
              << s.windowOrg.x << "," << s.windowOrg.y << ", viewport " << s.viewportExt.cx << "x"
              << s.viewportExt.cy << " at " << s.viewportOrg.x << "," << s.viewportOrg.y << ", bk mode " << s.bkMode
              << ", bk " << s.bkColour << ", text " << s.textColour << ", align " << s.textAlign << ", pen "
              << s.pen << ", brush " << s.brush << ", font " << s.font;
}

// Settings no page uses itself, so that a page that changes one shows.
void SetUnusualState(CDC& dc)
{
    // The mapping mode comes first because GDI ignores extents set while the mode is MM_TEXT.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(7, 9);
    dc.SetViewportExt(5, 11);
    dc.SetWindowOrg(3, 4);
    dc.SetViewportOrg(6, 8);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(10, 20, 30));
    dc.SetTextColor(RGB(40, 50, 60));
    dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
}

// Changes everything a page may change, as a page would.
void ChangeEverything(CDC& dc)
{
    // In GDI this mode also fixes both extents at 1 x 1, so the extents change without calls of
    // their own.
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(RGB(1, 1, 1));
    dc.SetTextColor(RGB(2, 2, 2));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    // The font is not changed here; the test that uses this function leaves that to StartPage.
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
}

TEST(PageScopeTest, HoldsThePageFontAndPutsThePreviousOneBack)
{
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CFont before;
    before.CreateFont(33, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, FIXED_PITCH, "Courier");
    // Declared after the font, so it is destroyed first and the font is deselected before it is
    // deleted.
    CSelectGuard selected(dc, before);
    ASSERT_TRUE(selected.selected());
    {
        // Handed on as a set-up hands it out: the font stays selected.
        auto make = [&] { return PageScope(&dc, CRect(1, 2, 300, 400), 17); };
        // The returned scope is built directly in this variable, without a copy or a move, so its
        // destructor runs once, at the end of the block. A temporary destroyed earlier would
        // already have put the old font back.
        const PageScope scope = make();
        EXPECT_EQ(scope.Page(), CRect(1, 2, 300, 400));
        const LOGFONT lf = LogFontOf(dc.GetCurrentFont());
        EXPECT_EQ(lf.lfHeight, 17);
        EXPECT_STREQ(lf.lfFaceName, "Tahoma");
        EXPECT_NE(dc.GetCurrentFont(), &before);
    }
    // The same object has to be back, not just a font that looks like it.
    EXPECT_EQ(dc.GetCurrentFont(), &before);
}

TEST(PageScopeTest, PutsEveryChangedSettingBack)
{
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CPen pen(PS_DASH, 3, RGB(1, 2, 3));
    CBrush brush(RGB(4, 5, 6));
    CFont font;
    CreateTextFont(font, 29);
    CSelectGuard keepPen(dc, pen), keepBrush(dc, brush), keepFont(dc, font);
    SetUnusualState(dc);
    const DcState before = StateOf(dc);
    {
        // Made before the settings change, and the page is started only afterwards. The scope
        // therefore has to record the state when it is constructed; recording it in StartPage
        // would put the changed settings back.
        PageScope scope(&dc);
        ChangeEverything(dc);
        scope.StartPage(CRect(0, 0, 10, 10), 12);
        // Makes sure that something really changed, as otherwise the final comparison would pass
        // without proving anything.
        ASSERT_FALSE(StateOf(dc) == before);
    }
    EXPECT_EQ(StateOf(dc), before);
}

TEST(PageScopeTest, TextFontIsTahomaOfTheHeightAsked)
{
    for (const int height : {8, 15, 96}) {
        CFont font;
        CreateTextFont(font, height);
        const LOGFONT lf = LogFontOf(&font);
        // A positive height is the height of the character cell in GDI, while a negative one would
        // ask for the character height, so the sign matters here.
        EXPECT_EQ(lf.lfHeight, height);
        EXPECT_STREQ(lf.lfFaceName, "Tahoma");
        EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH | FF_ROMAN);
    }
}

class DrawingStateTest : public DisplayTest {};

struct PageCase {
    const char* name;
    std::function<void(CTULOView&, CDC*)> draw;
};

std::vector<PageCase> EveryPage()
{
    std::vector<PageCase> pages;
    const char* names[] = {"bitmap", "spectrum", "vector", "force", "decomposition"};
    // The names are indexed by style number and have to stay in that order. The style is captured
    // by value because the lambda runs after this loop has ended.
    for (int style = 0; style <= 4; ++style)
        pages.push_back({names[style], [style](CTULOView& v, CDC* dc) { v.DrawDisplayStyle(dc, style); }});
    pages.push_back(
        {"inversion quality", [](CTULOView& v, CDC* dc) { v.DrawDisplayStyle(dc, kInversionQualityPage); }});
    // These two pages have functions of their own and are not reached by a style number here.
    pages.push_back({"not computed", [](CTULOView& v, CDC* dc) { v.DrawNotComputedPage(dc); }});
    pages.push_back({"too small", [](CTULOView& v, CDC* dc) { v.DrawTooSmallPage(dc); }});
    return pages;
}

// Selects a pen, brush and font of its own and sets unusual settings,
// draws, and checks they are all still the ones in force.
void ExpectStateKept(CTULOView& view, CDC& dc, const PageCase& page, const std::string& where)
{
    CPen pen(PS_DASH, 3, RGB(1, 2, 3));
    CBrush brush(RGB(4, 5, 6));
    CFont font;
    font.CreateFont(41, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, FIXED_PITCH, "Courier");
    // The guards come after the three objects, so each object is deselected before it is
    // destroyed.
    CSelectGuard keepPen(dc, pen), keepBrush(dc, brush), keepFont(dc, font);
    SetUnusualState(dc);
    // Taken once the unusual settings and own objects are in force, so it is the state the page
    // finds.
    const DcState before = StateOf(dc);
    page.draw(view, &dc);
    // The three pointers are also part of the state compared last; checking them singly names the
    // object that was not put back.
    EXPECT_EQ(dc.GetCurrentPen(), &pen) << page.name << ", " << where;
    EXPECT_EQ(dc.GetCurrentBrush(), &brush) << page.name << ", " << where;
    EXPECT_EQ(dc.GetCurrentFont(), &font) << page.name << ", " << where;
    EXPECT_EQ(StateOf(dc), before) << page.name << ", " << where;
}

TEST_F(DrawingStateTest, EveryPageLeavesTheContextAsItFoundIt)
{
    ASSERT_TRUE(OpenComputed());
    FillTarget(0, 1.0);
    FillTotal(0, 0.5);
    FillPath(1, 0, 0.25);
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    // Eight pages, each drawn for the screen, for a bitmap file and on paper, make 24 checks.
    for (const PageCase& page : EveryPage()) {
        for (const bool file : {false, true}) {
            CDC dc;
            dc.CreateCompatibleDC(&screen);
            CBitmap picture;
            picture.CreateCompatibleBitmap(&dc, kFixedPage.Width(), kFixedPage.Height());
            CSelectGuard selected(dc, picture);
            // Set by hand to the values an off-screen paint uses: fixed size and mode 2 for a
            // file, 0 and 0 for the view.
            m_view->m_bFixedSize = file ? 1 : 0;
            m_view->m_nOutputMode = file ? 2 : 0;
            ExpectStateKept(*m_view, dc, page, file ? "bitmap file" : "screen");
            // Reset so that the paper run and the next page don't inherit the file's settings.
            m_view->m_bFixedSize = 0;
            m_view->m_nOutputMode = 0;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString((m_dataDir / "state.pdf").string()));
        printer.setPageSize(QPageSize(QPageSize::A4));
        // The context works on the printer through a pointer, so the printer is declared first and
        // outlives it.
        CPrinterDC dc(&printer);
        // Without a printing context the paper case would only repeat the screen case.
        ASSERT_TRUE(dc.IsPrinting());
        ExpectStateKept(*m_view, dc, page, "paper");
    }
}

struct OffScreenCase {
    CTULOView::PictureTarget target;
    bool fixedPage;
    int outputMode;
};

TEST_F(DrawingStateTest, OffScreenPaintDrawsInItsTargetsModeAndHandsThePictureBack)
{
    ASSERT_TRUE(OpenComputed());
    CRect client;
    m_view->GetClientRect(&client);
    // The two sizes have to differ, or the check of the picture's size could not tell the targets
    // apart.
    ASSERT_NE(client.Size(), kFixedPage.Size());
    const OffScreenCase cases[] = {
        {CTULOView::PictureTarget::View, false, 0},
        {CTULOView::PictureTarget::File, true, 2},
    };
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    for (const OffScreenCase& c : cases) {
        CDC memDC;
        memDC.CreateCompatibleDC(&screen);
        // The bitmap a new memory context starts with; the paint has to select it again when it is
        // done.
        CBitmap* empty = memDC.GetCurrentBitmap();
        CBitmap picture;
        int drawn = 0, read = 0;
        // The first callback draws and the second reads the result. Both run while the picture is
        // still selected, and the mode and size flags are in force during the drawing.
        m_view->PaintOffScreen(
            screen, memDC, picture, c.target,
            [&](CDC* dc) {
                ++drawn;
                EXPECT_EQ(dc, &memDC);
                EXPECT_EQ(memDC.GetCurrentBitmap(), &picture);
                EXPECT_EQ(m_view->m_bFixedSize != 0, c.fixedPage);
                EXPECT_EQ(m_view->m_nOutputMode, c.outputMode);
                // A patch of a distinct colour, looked for at (1, 1) by the reading callback and
                // again after the paint has returned.
                dc->FillSolidRect(CRect(0, 0, 4, 4), RGB(9, 99, 199));
            },
            [&] {
                ++read;
                EXPECT_EQ(memDC.GetCurrentBitmap(), &picture);
                EXPECT_EQ(memDC.GetPixel(1, 1), RGB(9, 99, 199));
            });
        EXPECT_EQ(drawn, 1);
        EXPECT_EQ(read, 1);
        EXPECT_EQ(picture.GetSize(), c.fixedPage ? kFixedPage.Size() : client.Size());
        EXPECT_EQ(memDC.GetCurrentBitmap(), empty);
        EXPECT_EQ(m_view->m_bFixedSize, 0);
        EXPECT_EQ(m_view->m_nOutputMode, 0);
        // Deselected: another context takes it.
        CDC other;
        // GDI lets a bitmap be selected into only one memory context at a time, so this selection
        // would fail if memDC still held the picture.
        other.CreateCompatibleDC(&screen);
        CSelectGuard taken(other, picture);
        EXPECT_TRUE(taken.selected());
        EXPECT_EQ(other.GetPixel(1, 1), RGB(9, 99, 199));
    }
}

TEST_F(DrawingStateTest, OffScreenPaintWithoutADrawingDrawsTheViewsPage)
{
    ASSERT_TRUE(OpenComputed());
    // A colour chosen for this test, so finding it in the picture shows that the view's own page
    // was drawn.
    m_pApp->m_crGraph[kPageColour] = RGB(12, 34, 56);
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CDC memDC;
    memDC.CreateCompatibleDC(&screen);
    CBitmap picture;
    // Starts as an invalid colour, so the check also fails if the reading callback is not run.
    COLORREF corner = CLR_INVALID;
    // The empty drawing callback selects the view's own page. The right and bottom edges of a
    // rectangle are exclusive, so the last pixel lies one less in each direction; reading it shows
    // that the background reaches the far corner.
    m_view->PaintOffScreen(screen, memDC, picture, CTULOView::PictureTarget::File, {},
                           [&] { corner = memDC.GetPixel(kFixedPage.right - 1, kFixedPage.bottom - 1); });
    EXPECT_EQ(corner, RGB(12, 34, 56));
}

} // namespace
