// The analysis view's window side: page set-up, cursor, painting and printing.
#include "DisplayFixture.h"

#include "afx/gdi.h"
#include "display/ViewLayout.h"
#include "resources/resource.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// ---- page set-up --------------------------------------------------------------

TEST(PageSetupTest, PrintedA4Portrait)
{
    // The page is given in millimetres, followed by 600 dpi both ways. 85 % of 210 x 297 is 178.5
    // x 252.45, and both are cut to whole millimetres first, so the ratio is 252 / 178 and not 297
    // / 210.
    const PrinterCaps a4{210, 297, 600, 600};
    const PageSetup s = ComputePageSetup(true, CRect(0, 0, 800, 600), false, a4, 96);
    EXPECT_DOUBLE_EQ(s.pageRatio, 252.0 / 178.0); // w = 178, h = 252 mm
    // The horizontal edges are 120 and 1720. The vertical ones are the same numbers times the page
    // ratio, each cut on its own: 169.9 gives 169 and 2435.1 gives 2435.
    EXPECT_EQ(s.page, CRect(120, 169, 1720, 2435));
    // The extent is 1600 times the ratio, 2265.2 cut to 2265. That is one less than the distance
    // between the two cut edges above, so it cannot be replaced by the height of the page
    // rectangle.
    EXPECT_EQ(s.windowExt, CSize(1600, 2265));
    // 85 % of the printable area in printer pixels: 600 dpi x 178 mm / 25.4.
    EXPECT_EQ(s.viewportExt, CSize(4204, 5952));
}

TEST(PageSetupTest, PrintedFontFollowsTheWindowHeight)
{
    const PrinterCaps a4{210, 297, 600, 600};
    struct Case {
        int windowHeight, font;
    };
    // The expected heights fit windowHeight / 30 + 1 in integer division: 600 gives 21 and 300
    // gives 11. The added 1 keeps a window of 29 from ending with font height 0.
    for (const Case c : {Case{600, 21}, Case{300, 11}, Case{29, 1}})
        EXPECT_EQ(ComputePageSetup(true, CRect(0, 0, 900, c.windowHeight), false, a4, 96).fontHeight, c.font)
            << c.windowHeight;
    // The fixed bitmap page is 800 high whatever the window.
    EXPECT_EQ(ComputePageSetup(true, CRect(0, 0, 900, 300), true, a4, 96).fontHeight, 27);
}

TEST(PageSetupTest, ScreenAndFixedPage)
{
    struct Case {
        int dpi, font;
    };
    // A negative height asks GDI for a character height instead of a cell height. The sizes are 9
    // points at the given resolution: 9 x 96 / 72 = 12, and 9 x 144 / 72 = 18.
    for (const Case c : {Case{96, -12}, Case{120, -15}, Case{144, -18}, Case{72, -9}})
        EXPECT_EQ(ComputePageSetup(false, CRect(0, 0, 400, 300), false, {}, c.dpi).fontHeight, c.font) << c.dpi;
    const PageSetup screen = ComputePageSetup(false, CRect(0, 0, 400, 300), false, {}, 96);
    EXPECT_EQ(screen.page, CRect(0, 0, 400, 300));
    EXPECT_DOUBLE_EQ(screen.pageRatio, 0.75);
    // The fixed page ignores the client rectangle, so the ratio comes from 800 / 1280 and not from
    // the 300 / 400 of the window.
    const PageSetup fixed = ComputePageSetup(false, CRect(0, 0, 400, 300), true, {}, 96);
    EXPECT_EQ(fixed.page, CRect(0, 0, 1280, 800));
    EXPECT_DOUBLE_EQ(fixed.pageRatio, 0.625);
}

TEST(PageSetupTest, DegenerateSizesStayFinite)
{
    // A collapsed pane and a printer that reports no area.
    EXPECT_EQ(ComputePageSetup(false, CRect(0, 0, 0, 0), false, {}, 96).pageRatio, 0.0);
    // Without a width there is no ratio to form, so the A4 proportions stand in and the page is
    // the same as for a real A4 sheet.
    const PageSetup noArea = ComputePageSetup(true, CRect(0, 0, 100, 100), false, PrinterCaps{0, 0, 300, 300}, 96);
    EXPECT_DOUBLE_EQ(noArea.pageRatio, 252.0 / 178.0);
    EXPECT_EQ(noArea.page, CRect(120, 169, 1720, 2435));
}

// ---- cursor -------------------------------------------------------------------

TEST(CursorTest, ClickMapsIntoThePlotAndClamps)
{
    const CRect client(0, 0, 1000, 500);
    const int lines = 1025;
    struct Case {
        int x, style, expected;
    };
    // A click scales its distance from the left margin by (lines - 2) / plot width and drops the
    // fraction. In a client 1000 wide, style 0 has 800 units of plot from x = 80, so 400 units in
    // gives 400 x 1023 / 800 = 511. The other styles have 840 units from x = 40, where 430 units
    // in gives 523.
    const Case cases[] = {
        {0, 0, 0},           // left of the plot area
        {999, 0, lines - 2}, // right of it: the mouse reaches L - 2 at most
        {80, 0, 0},          // the left edge of the Bitmap plot
        {80 + 400, 0, 400 * 1023 / 800},
        {40 + 420, 1, 420 * 1023 / 840}, // Spectrum and Vector Graph: margin 40
        {40 + 420, 2, 420 * 1023 / 840},
        {40 + 430, 3, 430 * 1023 / 840}, // Source Force and Decomposition: margin 40 for their level values
        {40 + 430, 4, 430 * 1023 / 840},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CursorFromClick(c.x, client, c.style, lines, 7), c.expected) << "x " << c.x << " style " << c.style;
}

TEST(CursorTest, ClickWithoutMeaningfulLineLeavesTheCursor)
{
    // The last argument is the present cursor, handed back when no line can be worked out. Style 0
    // takes 200 units of the width for its margins, so a client 200 wide leaves a plot width of
    // zero to divide by.
    EXPECT_EQ(CursorFromClick(50, CRect(0, 0, 200, 100), 0, 1025, 9), 9); // no plot width
    EXPECT_EQ(CursorFromClick(50, CRect(0, 0, 1000, 100), 0, 1, 9), 9);   // fewer than two lines
    EXPECT_EQ(CursorFromClick(50, CRect(0, 0, 1000, 100), 0, 0, 0), 0);
}

TEST(CursorTest, ArrowKeysStepAndClamp)
{
    const int L = 1025;
    struct Case {
        UINT key;
        int from, expected;
    };
    // Left and Right move by one line, Down and Up by ten, and the result is held in 0 .. L - 1.
    // From L - 5 an Up would land on L + 5 and stops at L - 1. Other keys leave the cursor where
    // it is.
    const Case cases[] = {
        {VK_LEFT, 0, 0},     {VK_DOWN, 0, 0},       {VK_DOWN, 5, 0},          {VK_RIGHT, 0, 1},
        {VK_UP, 0, 10},      {VK_UP, L - 5, L - 1}, {VK_RIGHT, L - 1, L - 1}, {VK_LEFT, 512, 511},
        {VK_DOWN, 512, 502}, {'A', 512, 512},       {0x24 /* Home */, 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CursorFromKey(c.key, L, c.from), c.expected) << "key " << c.key << " from " << c.from;
    // With no lines the upper limit would be -1, so the cursor must be returned before any
    // clamping.
    EXPECT_EQ(CursorFromKey(VK_UP, 0, 4), 4); // no lines: unchanged
}

// ---- the window ---------------------------------------------------------------

int pdfPageCount(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    // The character after "/Page" must not be an s, which leaves out the "/Pages" node of the page
    // tree. The count works on the raw bytes, so it sees only page objects that are written
    // uncompressed.
    const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(std::distance(std::sregex_iterator(s.begin(), s.end(), page), std::sregex_iterator()));
}

QImage grabView(CTULOView* view)
{
    QWidget* w = view->GetQWidget();
    // Grabbing renders the widget through its paint handler, so tests also call this just to force
    // a paint. RGB32 makes the pixels opaque and directly comparable with qRgb values.
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class AnalysisViewTest : public ModuleTest {};

TEST_F(AnalysisViewTest, PaintsThePageBackgroundAndTheNotComputedReadout)
{
    m_pApp->m_bEnglish = 1;
    m_pApp->m_crGraph[0] = RGB(10, 200, 30);
    const OpenedDocument d = OpenDocument();
    ASSERT_NE(d.view, nullptr);
    EXPECT_EQ(d.view->GetForm(), d.form);
    ASSERT_NE(d.view->m_pMemDC, nullptr);
    const QImage first = grabView(d.view);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.pixel(first.width() / 2, first.height() / 2), qRgb(10, 200, 30));
    EXPECT_EQ(first.pixel(first.width() - 1, first.height() - 1), qRgb(10, 200, 30));
    EXPECT_EQ(ControlText(d.form, IDC_READOUT), "Not computed yet!");
    EXPECT_EQ(d.view->m_pBitmap, nullptr); // made and released within the paint
    EXPECT_EQ(d.view->m_nOutputMode, 0);

    // A colour changed in the host shows at the next repaint.
    m_pApp->m_crGraph[0] = RGB(200, 20, 40);
    // The document stays open between the two grabs, so the new colour can reach the screen only
    // if the paint itself fetches it from the application object.
    const QImage second = grabView(d.view);
    EXPECT_EQ(second.pixel(second.width() / 2, second.height() / 2), qRgb(200, 20, 40));
    EXPECT_EQ(d.view->m_crColor[0], RGB(200, 20, 40));
}

TEST_F(AnalysisViewTest, NotComputedMessageIsChineseInChineseMode)
{
    const OpenedDocument d = OpenDocument();
    // The image is not needed. The paint is what writes the readout text checked next.
    grabView(d.view);
    EXPECT_EQ(ControlText(d.form, IDC_READOUT), "还未计算!");
}

class PrintedViewTest : public DisplayTest {};

// The inversion-quality page asked for before Compute says why it is empty.
TEST_F(PrintedViewTest, InversionQualityPageBeforeComputeSaysItNeedsOne)
{
    ASSERT_TRUE(OpenComputed());
    // The document keeps its loaded results and only the flag is cleared, so the empty page
    // follows from the flag and not from absent data.
    m_view->Model().m_bComputed = 0;
    for (const bool english : {true, false}) {
        SetEnglish(english);
        const char* hint =
            english ? "The inversion quality is known only after a computation." : "计算之后才有求逆质量。";
        m_view->m_bInversionQualityPage = 0;
        Draw();
        EXPECT_EQ(FindText(Records(), hint), nullptr) << "a display style's empty page has no hint";
        m_view->m_bInversionQualityPage = 1;
        Draw();
        EXPECT_NE(FindText(Records(), hint), nullptr);
        EXPECT_EQ(ControlText(m_form, IDC_READOUT), english ? "Not computed yet!" : "还未计算!");
    }
}

TEST_F(PrintedViewTest, PrintingGivesOnePageAndTheNextPaintIsForTheScreenAgain)
{
    m_pApp->m_bEnglish = 1;
    ASSERT_TRUE(OpenComputed());
    const std::filesystem::path pdf = m_dataDir / "page.pdf";
    // From here the print job goes to this file. The setting is global to the process, so it is
    // taken back right after the command to keep it from reaching later printing.
    AfxSetPrintToFile(pdf.string().c_str());
    // The print command reaches the active view through the main frame.
    m_doc.frame->GetSplitter().SetActivePane(0, 1);
    m_pMainFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    AfxSetPrintToFile(nullptr);
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_EQ(AfxGetLastPrintedPageCount(), 1);
    // Printing leaves its output mode and page ratio behind in the view. The paint below therefore
    // has to set the mode again and cannot rely on the print code to restore it.
    EXPECT_EQ(m_view->m_nOutputMode, 1);
    EXPECT_DOUBLE_EQ(m_view->m_dPageRatio, 252.0 / 178.0);
    // The next screen paint draws for the screen again.
    grabView(m_view);
    EXPECT_EQ(m_view->m_nOutputMode, 0);
}

TEST_F(AnalysisViewTest, ArrowKeysAndClicksMoveTheCursor)
{
    const OpenedDocument d = OpenDocument();
    // Nothing is computed here. Moving the cursor depends on the line count alone, so setting it
    // by hand is enough.
    d.view->Model().m_nLines = 1025;
    d.view->m_nCursor = 512;
    QWidget* w = d.view->GetQWidget();
    auto press = [w](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    press(Qt::Key_Up);
    press(Qt::Key_Right);
    // 512 + 10 + 1 = 523, and the three presses below take off 10 + 1 + 1 to reach 511.
    EXPECT_EQ(d.view->m_nCursor, 523);
    press(Qt::Key_Down);
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    EXPECT_EQ(d.view->m_nCursor, 511);
    EXPECT_EQ(d.view->GetScriptValue("cursor"), "511");

    CRect client;
    d.view->GetClientRect(&client);
    d.view->SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(0, 10));
    EXPECT_EQ(d.view->m_nCursor, 0);
    d.view->SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(client.right - 1, 10));
    // A click stops at L - 2 = 1023, one short of the last line, which the arrow keys can reach.
    EXPECT_EQ(d.view->m_nCursor, 1023);
}

TEST_F(AnalysisViewTest, CursorStaysWithoutLines)
{
    const OpenedDocument d = OpenDocument();
    ASSERT_EQ(d.view->Model().m_nLines, 0);
    // With lines present, this key would move the cursor to 10 and the click would land inside the
    // plot, so a cursor still at 0 shows that both were ignored.
    d.view->SendMessage(WM_KEYDOWN, VK_UP, 1);
    d.view->SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(300, 10));
    EXPECT_EQ(d.view->m_nCursor, 0);
}

} // namespace
