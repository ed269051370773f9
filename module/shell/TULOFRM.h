// The MDI child frame of an analysis document: a splitter with the control
// panel on the left and the analysis view on the right. The frame is the one
// place where a panel or view finds the other of its own document.
#pragma once

#include "shell/LockSplitter.h"

#include "afx/wnd.h"

class CTULOFORM;
class CTULOView;

class CTULOFRM : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTULOFRM)
protected:
    CTULOFRM() = default;

public:
    // Clears the host's template slot; the template stays with the host.
    ~CTULOFRM() override;

    void ActivateFrame(int nCmdShow = -1) override;
    BOOL OnCreateClient(CREATESTRUCT* cs, CCreateContext* pContext) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The analysis frame holding pWnd (a pane or one of its controls);
    // null when pWnd is not inside one.
    static CTULOFRM* FromPane(const CWnd* pWnd);
    CLockSplitter& GetSplitter() { return m_wndSplitter; }
    // Panes (0,0) and (0,1); null before the client is made.
    CTULOFORM* GetForm() const;
    CTULOView* GetView() const;

protected:
    CLockSplitter m_wndSplitter;

private:
    // The smallest window number no other open analysis frame has.
    int FirstFreeWindowNumber() const;
    int m_nWindowNumber = 0; // 1 for the first window on the test; 0 before a title was set

    DECLARE_MESSAGE_MAP()
};
