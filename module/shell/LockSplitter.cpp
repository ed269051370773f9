/*
 * Extends the static splitter so that activating its child window puts the keyboard focus in
 * column 1.
 */
#include "shell/LockSplitter.h"

BEGIN_MESSAGE_MAP(CLockSplitter, CSplitterWnd)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_CHILDACTIVATE()
ON_WM_SIZE()
ON_WM_MOVE()
END_MESSAGE_MAP()

CLockSplitter::~CLockSplitter() = default;

void CLockSplitter::OnChildActivate()
{
    // The base runs first, so that the focus set below has the last word.
    CSplitterWnd::OnChildActivate();
    if (CWnd* view = GetPane(0, 1))
        view->SetFocus();
}
