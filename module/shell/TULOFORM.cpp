/*
 * Fills the control panel from the host's data and turns its controls' events into work for the
 * analysis view of the same frame. The initial update stores the host in g_pApp, which the filling
 * helpers then use unchecked, and lists the responses and paths. Later events mostly follow one
 * path: make the own view current in g_pView, read the controls if needed, have the view compute
 * or redraw, then give it the focus. The time edits differ in that they correct their own text
 * first and leave the focus where it went. The view is looked up through the frame each time and
 * may be null.
 */
#include "shell/TULOFORM.h"

#include "analysis/FileMessages.h"
#include "analysis/project/DataFileNames.h"
#include "display/TULOView.h"
#include "resources/resource.h"
#include "shell/Globals.h"
#include "shell/HostApp.h"
#include "shell/ShellTexts.h"
#include "shell/TULOFRM.h"
#include "shell/TimeRange.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

IMPLEMENT_DYNCREATE(CTULOFORM, CFormView)

BEGIN_MESSAGE_MAP(CTULOFORM, CFormView)
ON_BN_CLICKED(IDC_COMPUTE, &CTULOFORM::OnCompute)
ON_CBN_SELCHANGE(IDC_RESPONSE_COMBO, &CTULOFORM::OnSelchangeResponse)
ON_BN_CLICKED(IDC_STYLE_BITMAP, &CTULOFORM::OnDisplayStyle)
ON_BN_CLICKED(IDC_STYLE_SPECTRUM, &CTULOFORM::OnDisplayStyle)
ON_BN_CLICKED(IDC_STYLE_VECTOR, &CTULOFORM::OnDisplayStyle)
ON_BN_CLICKED(IDC_STYLE_SOURCE_FORCE, &CTULOFORM::OnDisplayStyle)
ON_BN_CLICKED(IDC_STYLE_DECOMPOSITION, &CTULOFORM::OnDisplayStyle)
ON_BN_CLICKED(IDC_MAIN_COMPONENT, &CTULOFORM::OnDisplayOption)
ON_EN_KILLFOCUS(IDC_TIME_START, &CTULOFORM::OnKillfocusStartTime)
ON_EN_KILLFOCUS(IDC_TIME_END, &CTULOFORM::OnKillfocusEndTime)
ON_COMMAND(IDM_COPY_BITMAP, &CTULOFORM::OnCopyBitmap)
ON_COMMAND(IDM_SAVE_BITMAP, &CTULOFORM::OnSaveBitmap)
ON_COMMAND(IDM_EXPORT_UFF, &CTULOFORM::OnExportUff)
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// The texts of the panel's controls, set in the host's language (the
// template holds the Chinese ones, the identification labels excepted).
struct ControlText {
    UINT id;
    BilingualText text;
};
constexpr ControlText kControlTexts[] = {
    {IDC_STYLE_BITMAP, ShellTexts::kBitmapStyleButton},
    {IDC_STYLE_SPECTRUM, ShellTexts::kSpectrumStyleButton},
    {IDC_STYLE_VECTOR, ShellTexts::kVectorStyleButton},
    {IDC_STYLE_SOURCE_FORCE, ShellTexts::kSourceForceStyleButton},
    {IDC_STYLE_DECOMPOSITION, ShellTexts::kDecompositionStyleButton},
    {IDC_COMPUTE, ShellTexts::kComputeButton},
    {IDC_STYLE_GROUP, ShellTexts::kDisplayStyleGroup},
    {IDC_RESPONSE_LABEL, ShellTexts::kResponseLabel},
    {IDC_TIME_GROUP, ShellTexts::kTimeRangeGroup},
    {IDC_TIME_TO, ShellTexts::kTimeRangeTo},
    {IDC_MAIN_COMPONENT, ShellTexts::kMainComponentCheck},
    {IDC_DATA_PATH_LABEL, ShellTexts::kDataPathLabel},
    {IDC_TEST_NAME_LABEL, ShellTexts::kTestNameLabel},
    {IDC_TEST_NO_LABEL, ShellTexts::kTestNoLabel},
};

// Sizes the title table and divides the list's width; LayOutPathList also compares the control's
// column count with it to see whether the columns exist yet.
constexpr int kPathListColumns = 4;
constexpr BilingualText kColumnTitles[kPathListColumns] = {
    ShellTexts::kPathColumn,
    ShellTexts::kValueColumn,
    ShellTexts::kPhaseColumn,
    ShellTexts::kForceColumn,
};

// The place of a control in the dialog template, in pixels of the form.
CRect TemplateRect(const CFormView& form, UINT id)
{
    // Working from the template and not from the control's present place keeps repeated layouts
    // from adding up. The template gives a position and a size, the conversion wants corners: with
    // base units of 8 x 16, an item at x 10 and 100 wide becomes left 20 and right 220.
    for (const CFormView::Item& item : form.GetItems())
        if (item.res->id == id)
            return AfxDialogUnitsToPixels(
                CRect(item.res->x, item.res->y, item.res->x + item.res->cx, item.res->y + item.res->cy),
                form.GetDialogBaseUnits());
    return {};
}

// Only looks: the file is neither opened for writing nor created.
bool FileExists(const CString& path)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file counts, while a folder or a device
    // of that name does not.
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// Which response numbers the list holds and, when it ends early, at which
// sample file the probe stopped: a missing file silently ends the list.
CString ResponseProbeNote(bool english, int found, int count, const CString& stoppedAt)
{
    CString text;
    if (found == 0)
        text = ShellTexts::kNoResponseFound.In(english);
    else if (found == 1)
        text = ShellTexts::kResponseOneFound.In(english);
    else
        text.Format(ShellTexts::kResponsesFound.In(english), found);
    // stoppedAt is empty when every response was found, and the note then ends after the first
    // part. With 3 of 5 found it reads "responses 1 to 3 found of 5; the list stops at ..., which
    // is missing".
    if (!stoppedAt.IsEmpty()) {
        CString stop;
        // F_OK asks only whether the name exists. A name that exists and still failed FileExists
        // is there but is not a regular file.
        const BilingualText& why =
            access(stoppedAt, F_OK) == 0 ? ShellTexts::kStopIsNotRegularFile : ShellTexts::kStopIsMissing;
        stop.Format(ShellTexts::kResponseListStops.In(english), count, stoppedAt.GetString(), why.In(english));
        text += stop;
    }
    return text;
}

// The host promises counts within its tables; clamp them so that a wrong
// count cannot read past a table.
int ClampedCount(int count, int limit) { return std::clamp(count, 0, limit); }

} // namespace

CTULOFORM::CTULOFORM() : CFormView(IDD_TULO_FORM) {}

CTULOFORM::~CTULOFORM() = default;

void CTULOFORM::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RESPONSE_COMBO, m_comboResponse);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_PATH_LIST, m_listPath);
    // The value is the index of the checked button within the group starting at IDC_STYLE_BITMAP,
    // so the buttons' order in the template decides what each style number means.
    DDX_Radio(pDX, IDC_STYLE_BITMAP, m_nDisplayStyle);
    DDX_Check(pDX, IDC_MAIN_COMPONENT, m_bMainComponent);
}

// Runs before the view's initial update, which loads the responses listed here.
void CTULOFORM::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // Must be set before the helpers below, which dereference g_pApp without a check; the early
    // return covers a missing host.
    g_pApp = GetHostApp();
    g_pView = GetOwnView();
    m_nDisplayStyle = 0;
    if (!g_pApp)
        return;
    ShowTestIdentification();
    ApplyLanguageTexts(g_pApp->m_bEnglish != 0);
    FillResponseList();
    SetUpPathList();
    // Comes last and moves the members into the controls, so the panel opens with style 0, the
    // Bitmap button, checked.
    UpdateData(FALSE);
}

BOOL CTULOFORM::OnCmdMsg(UINT nID, int nCode)
{
    // The panel goes first, so a command that both handle, such as copying the bitmap, runs the
    // panel's handler and reaches the view only through it.
    if (CFormView::OnCmdMsg(nID, nCode))
        return TRUE;
    CTULOView* view = GetOwnView();
    return view && view->OnCmdMsg(nID, nCode);
}

CTULOView* CTULOFORM::GetOwnView() const
{
    const CTULOFRM* frame = CTULOFRM::FromPane(this);
    // Also null while the frame is being built, since the panel's pane is created before the
    // view's.
    return frame ? frame->GetView() : nullptr;
}

namespace {

CString ItemText(const CWnd& dialog, UINT id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return text;
}

} // namespace

CString CTULOFORM::StartTimeText() const { return ItemText(*this, IDC_TIME_START); }

CString CTULOFORM::EndTimeText() const { return ItemText(*this, IDC_TIME_END); }

void CTULOFORM::SetTimeTexts(const char* start, const char* end)
{
    SetDlgItemText(IDC_TIME_START, start);
    SetDlgItemText(IDC_TIME_END, end);
}

CString CTULOFORM::StatusText() const { return ItemText(*this, IDC_STATUS); }

void CTULOFORM::SetStatusText(const char* text) { SetDlgItemText(IDC_STATUS, text); }

void CTULOFORM::SetReadoutText(const char* text) { SetDlgItemText(IDC_READOUT, text); }

void CTULOFORM::ShowTestIdentification()
{
    SetDlgItemText(IDC_DATA_PATH, g_pApp->m_strDataPath);
    SetDlgItemText(IDC_TEST_NAME, g_pApp->m_strTestName);
    SetDlgItemText(IDC_TEST_NO, g_pApp->m_strTestNo);
}

void CTULOFORM::ApplyLanguageTexts(bool english)
{
    for (const ControlText& entry : kControlTexts)
        SetDlgItemText(entry.id, entry.text.In(english));
}

// Lists the responses 1, 2, ... whose sample file exists, up to the first
// one missing; files after a gap are not looked at. The responses the list
// cannot hold are the view's inputs left out.
void CTULOFORM::FillResponseList()
{
    CHostApp& app = *g_pApp;
    const bool english = app.m_bEnglish != 0;
    m_comboResponse.ResetContent();
    const int responseCount = ClampedCount(app.m_nResponseCount, kMaxResponses);
    const auto sampleFile = [&app](int response) {
        return CString(
            ResponseSampleFile(app.m_strDataPath.str(), app.m_strTestName.str(), app.m_strTestNo.str(), response));
    };
    // Serves as the flag for the gap as well as its file name. With five responses and files for
    // 1, 2 and 4 only, the list gets 1 and 2, stoppedAt names file 3, and unlisted gets one line
    // for 3 as unopened and one each for 4 and 5 as not listed, although 4 exists. Stopping at the
    // gap keeps entry i equal to response i + 1.
    CString stoppedAt;
    std::vector<std::string> unlisted;
    for (int i = 1; i <= responseCount; ++i) {
        const CString fileName = sampleFile(i);
        if (!stoppedAt.IsEmpty()) {
            unlisted.push_back(
                FormatString(AnalysisTexts::kLeftOutNotListed.In(english), fileName.GetString(), stoppedAt.GetString()));
            continue;
        }
        if (!FileExists(fileName)) {
            stoppedAt = fileName;
            unlisted.push_back(UnopenedLine(english, fileName.str()));
            continue;
        }
        CString entry;
        // m_strMeasPoint is indexed by the response number itself, from 1, unlike m_strExcitation,
        // which SetUpPathList reads from 0.
        entry.Format("%d (%s)", i, app.m_strMeasPoint[i].GetString());
        m_comboResponse.AddString(entry);
    }
    app.m_strResponseProbe = ResponseProbeNote(english, m_comboResponse.GetCount(), responseCount, stoppedAt);
    // With an empty list there is no entry 0 and the selection stays at none.
    m_comboResponse.SetCurSel(0);
    if (CTULOView* view = GetOwnView()) {
        view->m_nResponseItems = m_comboResponse.GetCount();
        // Replaces the lines of any earlier fill. An empty vector is stored too, which clears them
        // when nothing was left out.
        view->Model().m_inputs.leftOutUnlisted = std::move(unlisted);
    }
}

void CTULOFORM::SetUpPathList()
{
    const CHostApp& app = *g_pApp;
    CRect outer;
    m_listPath.GetWindowRect(&outer);
    // One pixel less per column keeps the four together narrower than the list: a width of 400
    // gives 99 each, 396 in all.
    const int columnWidth = outer.Width() / kPathListColumns - 1;
    const bool english = app.m_bEnglish != 0;
    for (int i = 0; i < kPathListColumns; ++i) {
        LVCOLUMN column;
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM | LVCF_ORDER;
        column.fmt = LVCFMT_LEFT;
        column.cx = columnWidth;
        column.pszText = kColumnTitles[i].In(english);
        column.iSubItem = i;
        column.iOrder = i;
        m_listPath.InsertColumn(i, &column);
    }
    CRect client;
    GetClientRect(&client);
    // Has to follow the column inserts: LayOutPathList leaves the widths alone until all the
    // columns are there, so an earlier size event could not have set them.
    LayOutPathList(client.Width(), client.Height());
    const int pathCount = ClampedCount(app.m_nPathCount, kMaxPaths);
    for (int i = 0; i < pathCount; ++i)
        m_listPath.InsertItem(i, " ");
    for (int i = 0; i < pathCount; ++i) {
        CString name;
        // Names come from the host's excitation table, or are numbered from 1 for components, so
        // row 0 is "Main component: 1" in English.
        if (!m_bMainComponent)
            name = app.m_strExcitation[i];
        else
            name.Format(ShellTexts::kMainComponentName.In(app.m_bEnglish), i + 1);
        m_listPath.SetItemText(i, 0, name);
    }
}

void CTULOFORM::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    LayOutPathList(cx, cy);
}

void CTULOFORM::LayOutPathList(int cx, int cy)
{
    // A size event can arrive before the template's controls exist; there is nothing to lay out
    // then.
    CWnd* list = GetDlgItem(IDC_PATH_LIST);
    CWnd* readout = GetDlgItem(IDC_READOUT);
    if (!list || !readout)
        return;
    const CSize dialog = GetTotalSize();
    // A pane smaller than the dialog counts as no extra room: the controls keep their template
    // size and the form scrolls.
    const int wider = std::max(0, cx - dialog.cx);
    const int taller = std::max(0, cy - dialog.cy);
    const CRect listRect = TemplateRect(*this, IDC_PATH_LIST);
    const CRect readoutRect = TemplateRect(*this, IDC_READOUT);
    list->MoveWindow(listRect.left, listRect.top, listRect.Width() + wider, listRect.Height() + taller);
    readout->MoveWindow(readoutRect.left, readoutRect.top, readoutRect.Width() + wider, readoutRect.Height());
    // The columns of the template's width, as the initial update makes them.
    const int columnWidth = listRect.Width() / kPathListColumns - 1;
    // The columns are inserted only by SetUpPathList, so sizing before that ends here.
    if (m_listPath.GetColumnCount() != kPathListColumns)
        return;
    // Only the first column takes the extra width. For a template list 280 wide in a pane 200
    // wider than the dialog, it gets 69 + 200 = 269 and the other three stay at 69, 476 in all
    // within the list's 480.
    for (int i = 0; i < kPathListColumns; ++i)
        m_listPath.SetColumnWidth(i, columnWidth + (i == 0 ? wider : 0));
}

CTULOView* CTULOFORM::MakeOwnViewCurrent()
{
    // A null result is stored as well, so g_pView does not go on naming another frame's view.
    g_pView = GetOwnView();
    return g_pView;
}

void CTULOFORM::ActivateView()
{
    if (CTULOFRM* frame = CTULOFRM::FromPane(this))
        frame->GetSplitter().SetActivePane(0, 1);
}

void CTULOFORM::OnCompute()
{
    if (CTULOView* view = MakeOwnViewCurrent()) {
        view->ComputeTpa();
        ActivateView();
    }
}

void CTULOFORM::OnSelchangeResponse()
{
    if (CTULOView* view = MakeOwnViewCurrent()) {
        view->Invalidate(FALSE);
        ActivateView();
    }
}

// Display style radio buttons and the principal-component check box.
void CTULOFORM::OnDisplayStyle()
{
    // Leaves the inversion quality page even when the style already chosen is clicked again. The
    // main component check box goes straight to OnDisplayOption and so keeps that page.
    if (CTULOView* view = GetOwnView())
        view->m_bInversionQualityPage = 0;
    OnDisplayOption();
}

void CTULOFORM::OnDisplayOption()
{
    CTULOView* view = MakeOwnViewCurrent();
    // Reads the controls into the members before the redraw is requested, because the view asks
    // the panel for them through DisplayStyle and ShowsMainComponents. It runs without a view too,
    // so the members always follow the controls here.
    UpdateData(TRUE);
    if (view) {
        view->Invalidate(FALSE);
        ActivateView();
    }
}

// The start rule needs no view: it compares the two edits only.
void CTULOFORM::OnKillfocusStartTime()
{
    CString start, end;
    GetDlgItemText(IDC_TIME_START, start);
    GetDlgItemText(IDC_TIME_END, end);
    // A start of "3" with an end of "2" is set back to "0"; a valid pair leaves the edit
    // untouched.
    if (const auto corrected = CorrectStartTime(start.str(), end.str()))
        SetDlgItemText(IDC_TIME_START, corrected->c_str());
    // Needed even without a correction, since the user may have typed a new valid range.
    RefreshForTimeRange();
}

// The readout says when the results shown no longer match the time range.
void CTULOFORM::RefreshForTimeRange()
{
    // Does not call ActivateView: the edit has just lost the focus to something else, and taking
    // it would pull the user away from there.
    if (CTULOView* view = GetOwnView())
        view->Invalidate(FALSE);
}

// Before a wave is loaded there is no record length; see CorrectEndTime.
void CTULOFORM::OnKillfocusEndTime()
{
    const CTULOView* view = MakeOwnViewCurrent();
    // Without a view, samples or a sampling frequency this is empty, and an end is then corrected
    // only when it lies before the start.
    const auto recordLength = view ? RecordLength(view->Model().m_nSamples, view->Model().m_dSampleFreq) : std::nullopt;
    CString start, end;
    GetDlgItemText(IDC_TIME_START, start);
    GetDlgItemText(IDC_TIME_END, end);
    if (const auto corrected = CorrectEndTime(start.str(), end.str(), recordLength))
        SetDlgItemText(IDC_TIME_END, corrected->c_str());
    RefreshForTimeRange();
}

// Handled here, not left to the fallback in OnCmdMsg, so that the view also becomes the current
// one and gets the focus; the same goes for saving and exporting.
void CTULOFORM::OnCopyBitmap()
{
    if (CTULOView* view = MakeOwnViewCurrent()) {
        view->OnCopyBitmap();
        ActivateView();
    }
}

void CTULOFORM::OnSaveBitmap()
{
    if (CTULOView* view = MakeOwnViewCurrent()) {
        view->OnSaveBitmap();
        ActivateView();
    }
}

void CTULOFORM::OnExportUff()
{
    if (CTULOView* view = MakeOwnViewCurrent()) {
        view->OnExportUff();
        ActivateView();
    }
}
