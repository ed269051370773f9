// The host's main window: the MDI frame with its menus, tool bar and
// status bar. The analysis frames open inside its client area.
#pragma once

#include "afx/wnd.h"

class CMainFrame : public CMDIFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Makes the window with the host's menu, tool bar and icon in the
    // application's language.
    BOOL CreateMainWindow();
    // After the language changed: the host's menu, title and tool bar follow.
    void ApplyLanguage();

protected:
    LRESULT OnDocumentLoaded(WPARAM wParam, LPARAM lParam);
    void OnWindowCascade();
    void OnWindowTile();
    void OnWindowArrange();
    void OnViewToolBar();
    void OnViewStatusBar();
    void OnViewGraphColors();
    void OnInversionSettings();
    DECLARE_MESSAGE_MAP()

private:
    void AddToolBarButtons();
};

// Repaints every open view, so that a change of the host's colours shows.
void InvalidateAllViews();
