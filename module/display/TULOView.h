// The analysis view, right pane of every analysis frame. It will own the
// measurement data and results of its document and draw them; for now it
// carries the state that the control panel reads and writes.
#pragma once

#include "afx/wnd.h"

class CHostApp;
class CTULOFORM;

class CTULOView : public CView {
    DECLARE_DYNCREATE(CTULOView)
protected:
    CTULOView();

public:
    ~CTULOView() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    // The control panel of this view's own frame; null outside a frame.
    CTULOFORM* GetForm() const;

    void ComputeTpa();
    void OnCopyBitmap();
    void OnSaveBitmap();

    CHostApp* m_pApp = nullptr; // not owned
    int m_nResponseItems = 0;   // entries of the panel's response list
    int m_nSamples = 0;         // samples per response wave; 0 until loaded
    double m_dSampleFreq = 0.0; // Hz; 0 until loaded
    int m_nLines = 0;           // frequency lines per spectrum
    int m_nCursor = 0;          // frequency line under the cursor
    int m_nOutputMode = 0;      // 0 screen or clipboard, 1 printing, 2 bitmap file
    int m_bComputed = 0;

    DECLARE_MESSAGE_MAP()
};
