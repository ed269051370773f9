/*
 * Connects a window to its document and to the frame that tracks the active view. Create registers
 * the view with the document in its context and the destructor takes it out again. DestroyWindow
 * informs the frame first and ends in PostNcDestroy, which deletes the object, so a view must be
 * allocated with new. Painting goes through OnPrepareDC to OnDraw, and an update simply
 * invalidates the window.
 */
#include "afx/doc.h"
#include "afx/gdi.h"
#include "afx/wnd.h"
#include "wndwidget.h"

#include <QApplication>

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// The view that holds the keyboard focus is the active view of its frame,
// whichever way the focus got there (mouse, tab, code).
void followFocusToActiveView()
{
    static bool installed = false;
    // Without an application object nothing is marked as installed, so the next view created tries
    // again.
    if (installed || !qApp)
        return;
    installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        // Climbs from the focused widget to the nearest enclosing view, so focus in a control
        // inside a view counts too. Focus outside any view leaves the active view as it was.
        for (QWidget* w = now; w; w = w->parentWidget())
            if (auto* view = dynamic_cast<CView*>(CWnd::FromWidget(w))) {
                if (CFrameWnd* frame = view->GetParentFrame())
                    if (frame->GetActiveView() != view)
                        frame->SetActiveView(view, FALSE);
                return;
            }
    });
}

} // namespace

CView::CView() = default;

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(const char* className, const char* windowName, DWORD style, const CRect& rect, CWnd* pParent,
                   UINT nID, CCreateContext* pContext)
{
    followFocusToActiveView();
    if (!CWnd::Create(className, windowName, style, rect, pParent, nID, pContext))
        return FALSE;
    // Done only after the window exists, so a failed Create registers nothing here; OnCreate has
    // already run by then.
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    return TRUE;
}

QWidget* CView::CreateWidget(QWidget* parentWidget, const CREATESTRUCT&)
{
    auto* w = new CWndWidgetBridge(parentWidget);
    // The view paints every pixel itself: nothing is erased before a paint.
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    w->setAttribute(Qt::WA_NoSystemBackground);
    w->setFocusPolicy(Qt::StrongFocus);
    return w;
}

BOOL CView::DestroyWindow()
{
    // Must come before the base call, which clears the parent link that GetParentFrame follows.
    if (CFrameWnd* frame = GetParentFrame())
        frame->OnViewDestroyed(this);
    return CWnd::DestroyWindow();
}

void CView::PostNcDestroy() { delete this; }

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Taken ahead of the message map, so a map entry for this message would not be reached.
    if (message == WM_INITIALUPDATE) {
        OnInitialUpdate();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

// The view itself, then its document (and the document's template).
BOOL CView::OnCmdMsg(UINT nID, int nCode)
{
    if (DispatchOwnCommand(nID, nCode))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode);
}
