// The control panel, left pane of every analysis frame: test identification,
// response point selector, Compute, status line and progress, the analysis
// time range, the display style, the principal-component switch, the path
// list and the cursor readout. Its handlers act on the analysis view of its
// own frame and then give that view the keyboard focus.
#pragma once

#include "afx/dialog.h"
#include "display/ViewPanel.h"

class CTULOView;

class CTULOFORM : public CFormView, public ViewPanel {
    DECLARE_DYNCREATE(CTULOFORM)
protected:
    CTULOFORM();

public:
    ~CTULOFORM() override;

    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;
    // The panel's own commands, then its view's: a command from the menu,
    // the tool bar or a key reaches the analysis view while a control of
    // the panel has the focus.
    BOOL OnCmdMsg(UINT nID, int nCode) override;

    // The analysis view of this panel's own frame; null outside a frame.
    CTULOView* GetOwnView() const;

    // --- what the view asks of it (display/ViewPanel.h) ---
    int DisplayStyle() const override { return m_nDisplayStyle; }
    bool ShowsMainComponents() const override { return m_bMainComponent != 0; }
    int ResponseEntryCount() const override { return m_comboResponse.GetCount(); }
    CString ResponseEntry(int r) const override { return m_comboResponse.GetLBText(r); }
    int SelectedResponseEntry() const override { return m_comboResponse.GetCurSel(); }
    CString StartTimeText() const override;
    CString EndTimeText() const override;
    void SetTimeTexts(const char* start, const char* end) override;
    CString StatusText() const override;
    void SetStatusText(const char* text) override;
    CProgressCtrl& Progress() override { return m_progress; }
    void ShowNow() override { UpdateWindow(); }
    void SetReadoutText(const char* text) override;
    // For the cursor line of the own view (shell/CursorReadout.cpp).
    void UpdateCursorReadout() override;

    CComboBox m_comboResponse; // entry i is response number i + 1
    CProgressCtrl m_progress;
    int m_nDisplayStyle = 0;  // 0 Bitmap .. 4 Source Decomposition
    int m_bMainComponent = 0; // the list and displays show principal components
    CListCtrl m_listPath;     // one row per path (or component)

protected:
    void OnCompute();
    void OnSelchangeResponse();
    void OnDisplayOption();
    // A style button: the view shows that style (again).
    void OnDisplayStyle();
    void OnKillfocusStartTime();
    void OnKillfocusEndTime();
    void OnCopyBitmap();
    void OnSaveBitmap();
    void OnExportUff();
    // The path list and the readout above it grow with the pane.
    void OnSize(UINT nType, int cx, int cy);

private:
    void ShowTestIdentification();
    void ApplyLanguageTexts(bool english);
    void FillResponseList();
    void SetUpPathList();
    // The path list and readout laid out for a client of cx x cy: their
    // template places, widened and (the list) lengthened by what the client
    // has beyond the dialog's size; the name column takes the extra width.
    void LayOutPathList(int cx, int cy);
    // Makes this frame's view the one last acted on (g_pView) and returns it.
    CTULOView* MakeOwnViewCurrent();
    // Gives the keyboard to the view pane.
    void ActivateView();
    void RefreshForTimeRange();

    DECLARE_MESSAGE_MAP()
};
