#include "shell/TULOFRM.h"

#include "display/TULOView.h"
#include "shell/HostApp.h"
#include "shell/ShellTexts.h"
#include "shell/TULOFORM.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CTULOFRM, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CTULOFRM, CMDIChildWnd)
END_MESSAGE_MAP()

CTULOFRM::~CTULOFRM()
{
    if (CHostApp* app = GetHostApp())
        app->m_pTpaTemplate = nullptr;
}

BOOL CTULOFRM::OnCreateClient(CREATESTRUCT* /*cs*/, CCreateContext* pContext)
{
    m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST);
    m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CTULOFORM), CSize(0, 0), pContext);
    m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CTULOView), CSize(0, 0), pContext);
    // The panel's column starts at the width of the dialog; it may be
    // dragged down to nothing.
    if (CTULOFORM* form = GetForm())
        m_wndSplitter.SetColumnInfo(0, form->GetTotalSize().cx, 0);
    return TRUE;
}

// Every analysis frame covers the whole MDI client area, whatever child
// windows are open already.
void CTULOFRM::ActivateFrame(int nCmdShow)
{
    CWnd* mainWnd = AfxGetMainWnd();
    if (mainWnd && mainWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) {
        if (CWnd* mdiClient = static_cast<CMDIFrameWnd*>(mainWnd)->GetMDIClient()) {
            CRect client;
            mdiClient->GetClientRect(&client);
            MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
        }
    }
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

// The module's title and the test analysed, never the document's name; a
// second window on the same test also gets its number, as the first free
// one among the open analysis frames.
void CTULOFRM::OnUpdateFrameTitle(BOOL)
{
    const CHostApp* app = GetHostApp();
    const bool english = app && app->m_bEnglish;
    if (!app || (app->m_strTestName.IsEmpty() && app->m_strTestNo.IsEmpty())) {
        SetWindowText(ShellTexts::kFrameTitle.In(english));
        return;
    }
    if (m_nWindowNumber == 0)
        m_nWindowNumber = FirstFreeWindowNumber();
    CString title;
    if (m_nWindowNumber == 1)
        title.Format(ShellTexts::kFrameTitleOfTest.In(english), app->m_strTestName.GetString(),
                     app->m_strTestNo.GetString());
    else
        title.Format(ShellTexts::kFrameTitleOfTestAgain.In(english), app->m_strTestName.GetString(),
                     app->m_strTestNo.GetString(), m_nWindowNumber);
    SetWindowText(title);
}

int CTULOFRM::FirstFreeWindowNumber() const
{
    std::vector<int> taken;
    if (const CMDIFrameWnd* main = GetMDIFrame())
        for (const CMDIChildWnd* child : main->GetMDIChildren())
            if (const auto* frame = dynamic_cast<const CTULOFRM*>(child); frame && frame != this)
                taken.push_back(frame->m_nWindowNumber);
    int number = 1;
    while (std::find(taken.begin(), taken.end(), number) != taken.end())
        ++number;
    return number;
}

CTULOFRM* CTULOFRM::FromPane(const CWnd* pWnd)
{
    CFrameWnd* frame = pWnd ? pWnd->GetParentFrame() : nullptr;
    return frame && frame->IsKindOf(RUNTIME_CLASS(CTULOFRM)) ? static_cast<CTULOFRM*>(frame) : nullptr;
}

namespace {

// Pane (0, col) when it is of the given class; null before the client exists.
CWnd* PaneOfClass(const CSplitterWnd& splitter, int col, const CRuntimeClass* cls)
{
    if (!splitter.IsWindowCreated())
        return nullptr;
    CWnd* pane = splitter.GetPane(0, col);
    return pane && pane->IsKindOf(cls) ? pane : nullptr;
}

} // namespace

CTULOFORM* CTULOFRM::GetForm() const
{
    return static_cast<CTULOFORM*>(PaneOfClass(m_wndSplitter, 0, RUNTIME_CLASS(CTULOFORM)));
}

CTULOView* CTULOFRM::GetView() const
{
    return static_cast<CTULOView*>(PaneOfClass(m_wndSplitter, 1, RUNTIME_CLASS(CTULOView)));
}
