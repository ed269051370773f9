/*
 * Loads the inputs of an analysis when its view starts, keeps the cursor line, and paints the
 * chosen page to window, bitmap or printer. Clicks, keys and the inversion-quality command only
 * change stored state and invalidate; the next paint draws the result. OnDraw picks a page, and
 * SetUpPage gives it mapping mode, rectangle and font. The output mode and the fixed-size flag are
 * shared state: PaintOffScreen sets them before drawing and SetUpPage reads or updates them, so
 * page code depends on that order.
 */
#include "display/TULOView.h"

#include "SharedTexts.h"
#include "display/DisplayTexts.h"
#include "display/DrawCommon.h"
#include "display/StatusNote.h"
#include "display/ViewPanel.h"
#include "resources/resource.h"
#include "shell/HostApp.h"

#include <algorithm>
#include <cstdlib>
#include <string>

IMPLEMENT_DYNCREATE(CTULOView, CView)

BEGIN_MESSAGE_MAP(CTULOView, CView)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_COMMAND(ID_FILE_PRINT, &CTULOView::OnFilePrintWithNote)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CTULOView::OnFilePrintDirectWithNote)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
ON_WM_KEYDOWN()
ON_COMMAND(IDM_COPY_BITMAP, &CTULOView::OnCopyBitmap)
ON_COMMAND(IDM_SAVE_BITMAP, &CTULOView::OnSaveBitmap)
ON_COMMAND(IDM_EXPORT_RESULTS, &CTULOView::OnExportResults)
// The host's report command reaches the active analysis view first.
ON_COMMAND(IDM_OUTPUT_REPORT, &CTULOView::OnGenerateReport)
ON_COMMAND(IDM_EXPORT_UFF, &CTULOView::OnExportUff)
ON_COMMAND(IDM_INVERSION_QUALITY, &CTULOView::OnInversionQuality)
ON_COMMAND(IDM_SAVE_DIAGNOSTICS, &CTULOView::OnSaveDiagnostics)
END_MESSAGE_MAP()

CTULOView::CTULOView() : m_pApp(GetHostApp()) {}

CTULOView::~CTULOView()
{
    delete m_pMemDC;
    m_pMemDC = nullptr;
    // The view loaded its document's workspace; a frame destroyed on its own
    // leaves the document behind, holding nothing.
    if (GetDocument())
        Model().ReleaseWorkspace();
}

// Runs after the control panel's initial update, which has filled the
// response list this view loads from.
namespace {

// After a print command: nothing when the user cancelled the dialog.
void NotePrintedPage()
{
    const CString destination = AfxGetLastPrintDestination();
    if (destination.IsEmpty())
        return;
    if (AfxGetLastPrintedPageCount() > 0)
        ShowStatusNote(DisplayTexts::kPagePrinted, destination.GetString());
    else
        ShowStatusNote(DisplayTexts::kPageNotPrinted, destination.GetString());
}

} // namespace

void CTULOView::OnFilePrintWithNote()
{
    // The note has to follow the print command, because it reads the destination and page count of
    // the last print.
    OnFilePrint();
    NotePrintedPage();
}

void CTULOView::OnFilePrintDirectWithNote()
{
    OnFilePrintDirect();
    NotePrintedPage();
}

void CTULOView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // The off-screen context lives as long as the view; only its bitmap is
    // made anew for every paint.
    m_pMemDC = new CDC;
    CClientDC clientDC(this);
    OnPrepareDC(&clientDC);
    m_pMemDC->CreateCompatibleDC(&clientDC);

    Model().ReleaseWorkspace(); // should it ever load again, what it held goes
    m_nOutputMode = 0;
    LoadResponseWaves();
    LoadFrfs();
    // Reported after both loaders have run, so that one message covers the files of both.
    ReportFilesNotLoaded();
    if (CWnd* mainWnd = AfxGetMainWnd())
        mainWnd->SendMessage(WM_TPA_DOCUMENT_LOADED, 2, 0);
}

// The frame's splitter holds the panel in its first pane.
ViewPanel* CTULOView::GetForm() const
{
    const auto* splitter = dynamic_cast<const CSplitterWnd*>(GetParent());
    // The pane is asked for only once the splitter has its window. Callers must be ready for null,
    // as ResponseNumber and CurrentDisplayStyle are.
    if (!splitter || !splitter->IsWindowCreated())
        return nullptr;
    return dynamic_cast<ViewPanel*>(splitter->GetPane(0, 0));
}

int CTULOView::ResponseNumber(int r) const
{
    const ViewPanel* form = GetForm();
    if (!form || r < 0 || r >= form->ResponseEntryCount())
        return r + 1;
    const int number = ResponseNumberOfEntry(form->ResponseEntry(r).GetString());
    // A number outside 1 .. kMaxResponses falls back to the position in the list: item r = 2 whose
    // entry yields 0 is called 3.
    return number >= 1 && number <= kMaxResponses ? number : r + 1;
}

int CTULOView::CurrentDisplayStyle() const
{
    const ViewPanel* form = GetForm();
    // Without a panel the style is 0, which DrawDisplayStyle sends to DrawBitmap.
    return form ? form->DisplayStyle() : 0;
}

int CTULOView::ShownPage() const { return m_bInversionQualityPage ? kInversionQualityPage : CurrentDisplayStyle(); }

void CTULOView::OnInversionQuality()
{
    m_bInversionQualityPage = !m_bInversionQualityPage;
    Invalidate(FALSE);
}

void CTULOView::OnDraw(CDC* pDC)
{
    // Copied at each drawing, so a colour changed in the host shows at the next paint. The length
    // is that of the host's array; m_crColor must have at least as many entries.
    std::copy(std::begin(m_pApp->m_crGraph), std::end(m_pApp->m_crGraph), m_crColor);
    if (!Model().m_bComputed) {
        DrawNotComputedPage(pDC);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // Only drawings at the window's own size are tested. Paper and the fixed page of a file do not
    // depend on how small the window happens to be.
    if (!pDC->IsPrinting() && !m_bFixedSize && PageTooSmall(client))
        DrawTooSmallPage(pDC);
    else
        DrawDisplayStyle(pDC, ShownPage());
}

void CTULOView::DrawTooSmallPage(CDC* pDC)
{
    const PageScope pageScope = SetUpPage(pDC);
    const CRect& page = pageScope.Page();
    pDC->SetTextColor(PageTextColour(*this, pDC));
    // Two short lines, so that even a sliver of a view can show them.
    const bool english = m_pApp->m_bEnglish != 0;
    // Leaves 4 units free on either side: a page 100 wide gives the text 92.
    const int room = page.Width() - 8;
    pDC->TextOut(page.left + 4, page.top + 4, ElideMiddle(pDC, DisplayTexts::kWindowTooSmall.In(english), room));
    pDC->TextOut(page.left + 4, page.top + 4 + TextLineHeight(pDC),
                 ElideMiddle(pDC, DisplayTexts::kForTheGraph.In(english), room));
    RefreshCursorReadout(*this);
}

void CTULOView::DrawDisplayStyle(CDC* pDC, int style)
{
    switch (style) {
    case 0: DrawBitmap(pDC); break;
    case 1: DrawSpectrum(pDC); break;
    case 2: DrawVectorGraph(pDC); break;
    case 3: DrawSourceForce(pDC); break;
    case 4: DrawSourceDecomposition(pDC); break;
    case kInversionQualityPage: DrawInversionQualityPage(pDC); break;
    // A number without a case leaves the target as it was, background included, since this switch
    // paints none itself.
    default: break;
    }
}

// The caller must keep the returned scope alive while it draws: the page's font is selected only
// as long as the scope exists.
PageScope CTULOView::SetUpPage(CDC* pDC, bool fillBackground)
{
    PageScope scope(pDC);
    const bool printing = pDC->IsPrinting() != FALSE;
    if (printing)
        pDC->SetMapMode(MM_ISOTROPIC);
    CRect client;
    GetClientRect(&client);
    PrinterCaps caps;
    if (printing)
        caps = {pDC->GetDeviceCaps(HORZSIZE), pDC->GetDeviceCaps(VERTSIZE), pDC->GetDeviceCaps(LOGPIXELSX),
                pDC->GetDeviceCaps(LOGPIXELSY)};
    const PageSetup setup = ComputePageSetup(printing, client, m_bFixedSize != 0, caps, pDC->GetDeviceCaps(LOGPIXELSY));
    m_dPageRatio = setup.pageRatio;
    if (printing) {
        // This 1 stays after the page is done, until another assignment, such as the one in
        // PaintOffScreen, replaces it.
        m_nOutputMode = 1;
        pDC->SetMapMode(MM_ANISOTROPIC);
        // The extents count only in a scalable mapping mode, so MM_ANISOTROPIC is set first. Their
        // ratio is the scale: a window of 1000 on a viewport of 4000 makes one unit 4 device
        // pixels.
        pDC->SetWindowExt(setup.windowExt);
        pDC->SetViewportExt(setup.viewportExt);
    } else {
        pDC->SetMapMode(MM_TEXT);
    }
    scope.StartPage(setup.page, setup.fontHeight);
    // Keeps labels from blotting out the curves and grid lines beneath them.
    pDC->SetBkMode(TRANSPARENT);
    if (fillBackground)
        FillPageBackground(pDC, scope.Page());
    return scope;
}

void CTULOView::FillPageBackground(CDC* pDC, const CRect& page)
{
    // The white reaches one page height below the page: top 20 and bottom 520 fill down to 1020.
    // The spectrum's print footer, 20 to 50 units below the page, needs that room.
    if (pDC->IsPrinting())
        pDC->FillSolidRect(CRect(page.left, page.top, page.right, 2 * page.bottom - page.top), kWhite);
    else
        pDC->FillSolidRect(page, m_crColor[kPageColour]);
}

void CTULOView::DrawNotComputedPage(CDC* pDC)
{
    const PageScope pageScope = SetUpPage(pDC);
    pDC->SetTextColor(PageTextColour(*this, pDC));
    // The inversion-quality page asked for before Compute says why it is empty.
    if (m_bInversionQualityPage) {
        const CRect& page = pageScope.Page();
        pDC->TextOut(
            page.left + 4, page.top + 4,
            ElideMiddle(pDC, DisplayTexts::kInversionQualityNeedsComputation.In(m_pApp->m_bEnglish), page.Width() - 8));
    }
    if (ViewPanel* form = GetForm())
        form->SetReadoutText(DisplayTexts::kNotComputedYet.In(m_pApp->m_bEnglish));
}

// Everything is drawn off screen and reaches the window in one copy, so
// nothing flickers.
void CTULOView::OnPaint()
{
    // Constructed before any early return, because it validates the update region; otherwise
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty() || !m_pMemDC)
        return;
    m_pBitmap = new CBitmap;
    PaintOffScreen(dc, *m_pMemDC, *m_pBitmap, PictureTarget::View, {}, [&] {
        // Runs as the whileSelected step, since the copy can read the picture only while it is
        // selected into the memory context.
        dc.BitBlt(client.left, client.top, client.Width(), client.Height(), m_pMemDC, client.left, client.top, SRCCOPY);
    });
    // The bitmap is already deselected here; GDI does not delete one that a context still holds.
    m_pBitmap->DeleteObject();
    delete m_pBitmap;
    m_pBitmap = nullptr;
}

void CTULOView::PaintOffScreen(CDC& reference, CDC& memDC, CBitmap& picture, PictureTarget target,
                               const std::function<void(CDC*)>& draw, const std::function<void()>& whileSelected)
{
    const bool file = target == PictureTarget::File;
    CRect client;
    GetClientRect(&client);
    const CSize size = file ? kFixedPage.Size() : client.Size();
    // Made from the reference, not from memDC: a new memory context holds a monochrome bitmap, and
    // a picture compatible with it would lose its colours.
    picture.CreateCompatibleBitmap(&reference, size.cx, size.cy);
    OnPrepareDC(&reference);
    // Holds the picture selected until the function returns, so whileSelected can still read it
    // and the caller gets it back deselected.
    CSelectGuard selected(memDC, picture);
    // A file's fixed page and output mode last for its drawing only.
    m_nOutputMode = file ? 2 : 0;
    if (file)
        m_bFixedSize = 1;
    if (draw)
        draw(&memDC);
    else
        OnDraw(&memDC);
    // Reset before whileSelected runs, so that step and later paints see the window's state again.
    if (file) {
        m_bFixedSize = 0;
        m_nOutputMode = 0;
    }
    if (whileSelected)
        whileSelected();
}

// Before any computation a page would show the background only.
BOOL CTULOView::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!Model().m_bComputed) {
        AfxMessageBox(SharedTexts::kNothingToPrint.In(m_pApp && m_pApp->m_bEnglish), MB_OK);
        // FALSE makes the framework drop the print or preview command.
        return FALSE;
    }
    return DoPreparePrinting(pInfo);
}

void CTULOView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    // The shown page goes along because plot margins differ by style; the spectrum's are 40 on the
    // left and 120 on the right. On screen the page uses MM_TEXT, so the click's pixels are page
    // units.
    m_nCursor = CursorFromClick(point.x, client, ShownPage(), Model().m_nLines, m_nCursor);
    Invalidate(FALSE);
    CView::OnLButtonDown(nFlags, point);
}

void CTULOView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    m_nCursor = CursorFromKey(nChar, Model().m_nLines, m_nCursor);
    Invalidate(FALSE);
    CView::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Numbers come back as decimal text. An unknown or null name gives an empty string, which a script
// can tell from the value "0".
CString CTULOView::GetScriptValue(const char* name) const
{
    const std::string key = name ? name : "";
    if (key == "left_out_inputs")
        return CString(Model().m_inputs.LeftOutText());
    int value = 0;
    if (key == "cursor")
        value = m_nCursor;
    else if (key == "files_not_loaded")
        value = Model().m_inputs.FilesNotLoaded();
    else if (key == "output_mode")
        value = m_nOutputMode;
    else if (key == "lines")
        value = Model().m_nLines;
    else if (key == "computed")
        value = Model().m_bComputed;
    else if (key == "completed_computations")
        value = Model().m_nCompletedComputations;
    else if (key == "inversion_quality")
        value = m_bInversionQualityPage;
    else
        return {};
    return CString(std::to_string(value));
}
