#include "shell/TULOFRM.h"

#include "display/TULOView.h"
#include "shell/HostApp.h"
#include "shell/ShellTexts.h"
#include "shell/TULOFORM.h"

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

// A fixed title: the document's name is never shown.
void CTULOFRM::OnUpdateFrameTitle(BOOL)
{
    const CHostApp* app = GetHostApp();
    SetWindowText(ShellTexts::kFrameTitle.In(app && app->m_bEnglish));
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
