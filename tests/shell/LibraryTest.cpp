// The module as shipped: loaded by path like the host does, it joins the
// resource chain, exports its entry and makes its classes by name, and
// leaves again when unloaded.
#include "afx/doc.h"
#include "resources/resource.h"
#include "shell/HostApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TestHostApp : public CHostApp {};

const char* const kModuleClasses[] = {"CTPADoc", "CTULOFRM", "CTULOFORM", "CTULOView"};

std::string ClassName(const CObject* object) { return object ? object->GetRuntimeClass()->m_lpszClassName : ""; }

TEST(ModuleLibraryTest, LoadsRegistersTheDocumentTypeAndUnloads)
{
    TestHostApp app;
    app.m_bEnglish = 1;
    auto* mainFrame = new CMDIFrameWnd; // deletes itself when destroyed
    ASSERT_TRUE(mainFrame->LoadFrame(100, 0, nullptr, nullptr));
    app.m_pMainWnd = mainFrame;

    CString error;
    HINSTANCE module = AfxLoadLibrary(KOVU_TULO_LIBRARY, &error);
    ASSERT_NE(module, nullptr) << error.GetString();
    for (UINT menu : {IDR_TULOTYPE, IDR_TULOTYPE_EN, IDR_TOOL_MENU})
        EXPECT_NE(AfxFindMenu(menu), nullptr) << menu;
    EXPECT_NE(AfxFindDialog(IDD_TULO_FORM), nullptr);
    EXPECT_NE(AfxFindIcon(IDR_TULOTYPE_EN), nullptr);
    for (const char* name : kModuleClasses)
        EXPECT_NE(CRuntimeClass::FromName(name), nullptr) << name;

    auto* initModule = reinterpret_cast<void (*)()>(GetProcAddress(module, "InitTULODLL"));
    ASSERT_NE(initModule, nullptr);
    initModule();
    ASSERT_NE(app.m_pTpaTemplate, nullptr);
    EXPECT_EQ(app.m_pTpaTemplate->GetResourceId(), IDR_TULOTYPE_EN);

    CDocument* doc = app.m_pTpaTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ClassName(doc), "CTPADoc");
    ASSERT_FALSE(doc->GetViews().empty());
    CFrameWnd* frame = doc->GetViews().front()->GetParentFrame();
    EXPECT_EQ(ClassName(frame), "CTULOFRM");
    EXPECT_EQ(frame->GetWindowText(), "Frequency Domain Transfer Path Analysis");
    std::vector<std::string> panes;
    for (CView* view : doc->GetViews())
        panes.push_back(ClassName(view));
    EXPECT_EQ(panes, (std::vector<std::string>{"CTULOFORM", "CTULOView"}));

    // The module's code must stay loaded while its objects live.
    app.CloseAllDocuments();
    AfxFreeLibrary(module);
    EXPECT_EQ(AfxFindDialog(IDD_TULO_FORM), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CTULOFRM"), nullptr);
    mainFrame->DestroyWindow();
}

} // namespace
