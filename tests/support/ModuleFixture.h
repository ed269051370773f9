// A host for the module's shell: an application object with a project in a
// temporary data directory, an MDI main window, and the module's resources
// and document template, as the host sets them up.
#pragma once

#include "afx/dialog.h"
#include "display/TULOView.h"
#include "shell/HostApp.h"
#include "shell/TPADoc.h"
#include "shell/TULOFORM.h"
#include "shell/TULOFRM.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

class TestHostApp : public CHostApp {};

// Records the messages the module sends to the host's main window.
class TestMainFrame : public CMDIFrameWnd {
public:
    std::vector<WPARAM> m_documentLoaded; // wParam of each WM_TPA_DOCUMENT_LOADED
    LRESULT OnDocumentLoaded(WPARAM wParam, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// One open analysis document and the windows of its frame.
struct OpenedDocument {
    CDocument* doc = nullptr;
    CTULOFRM* frame = nullptr;
    CTULOFORM* form = nullptr;
    CTULOView* view = nullptr;
};

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the template (InitTULODLL) on first use; the host's slot may
    // be cleared later by a closing frame, so the template is kept here.
    OpenedDocument OpenDocument();
    // Sample files "<name><no>#R<n>.sts" of the given responses (empty files).
    void CreateResponseFiles(std::initializer_list<int> responses);
    void CreateResponseFiles(const std::vector<int>& responses);
    // Lets Qt lay out and paint what is pending.
    static void ProcessEvents();
    CWnd* MdiClient() const { return m_pMainFrame->GetMDIClient(); }

    TestHostApp* m_pApp = nullptr;
    TestMainFrame* m_pMainFrame = nullptr; // deletes itself when destroyed
    CDocTemplate* m_pTemplate = nullptr;   // owned by the application
    std::filesystem::path m_dataDir;
    std::vector<std::string> m_messages; // message boxes shown
};

// The text of a control of the form.
CString ControlText(const CWnd* form, UINT id);
// Sends a control notification to the form, as the control would.
void Notify(CWnd* form, UINT id, UINT code);
