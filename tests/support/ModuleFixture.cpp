/*
 * Sets up a host around the module for each test: a temporary data folder, an application object
 * with project names, a message box handler, resources and a shown MDI frame. OpenDocument then
 * opens documents through the template that InitTULODLL leaves in the application. TearDown takes
 * it all apart again, documents first and the folder last, and clears the globals so that the next
 * test starts afresh.
 */
#include "ModuleFixture.h"

#include "resources/TuloResources.h"
#include "shell/Globals.h"
#include "shell/InitTULODLL.h"

#include <QApplication>
#include <QWidget>

#include <fstream>

namespace {

// The host's own menu, shown while no child is active. Like the host's, it
// is Chinese: the menu bar keeps its height when the module's menu replaces
// it, so the MDI client keeps its size.
constexpr UINT kHostMenuId = 100;
const ResourceTable kHostResources{
    {{kHostMenuId, {{0, "文件(&F)", MF_POPUP, {{57665, "退出(&X)", MF_STRING, {}}}}}}}, {}, {}, {}};

std::filesystem::path MakeTempDir()
{
    // mkdtemp overwrites the six X in place, hence the writable buffer; the changed string is the
    // folder's name.
    std::string pattern = (std::filesystem::temp_directory_path() / "kovu-module-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        ADD_FAILURE() << "cannot make a temporary directory";
    return pattern;
}

} // namespace

BEGIN_MESSAGE_MAP(TestMainFrame, CMDIFrameWnd)
ON_MESSAGE(WM_TPA_DOCUMENT_LOADED, &TestMainFrame::OnDocumentLoaded)
END_MESSAGE_MAP()

LRESULT TestMainFrame::OnDocumentLoaded(WPARAM wParam, LPARAM)
{
    m_documentLoaded.push_back(wParam);
    return 0;
}

void ModuleTest::SetUp()
{
    m_dataDir = MakeTempDir();
    m_pApp = new TestHostApp;
    m_pApp->m_strDataPath = m_dataDir.string();
    m_pApp->m_strTestName = "Road";
    m_pApp->m_strTestNo = "07";
    m_pApp->m_nPathCount = 3;
    m_pApp->m_nResponseCount = 2;
    for (int p = 0; p < kMaxPaths; ++p)
        m_pApp->m_strExcitation[p].Format("Mount %d", p + 1);
    // Measuring points count from index 1 and excitations from 0: "Seat 1" is in slot 1, "Mount 1"
    // in slot 0.
    for (int r = 1; r <= kMaxResponses; ++r)
        m_pApp->m_strMeasPoint[r].Format("Seat %d", r);

    // Answers at once with IDOK, so no box waits for a user, and keeps the text for the test.
    AfxSetMessageBoxHandler([this](const char* text, UINT) {
        m_messages.emplace_back(text);
        return IDOK;
    });
    AfxSetAppResources(&kHostResources);
    AfxAddResourceTable(AfxModuleResources());

    m_pMainFrame = new TestMainFrame;
    ASSERT_TRUE(m_pMainFrame->LoadFrame(kHostMenuId, 0, nullptr, nullptr));
    m_pApp->m_pMainWnd = m_pMainFrame;
    m_pMainFrame->MoveWindow(0, 0, 1280, 900);
    m_pMainFrame->ShowWindow(SW_SHOW);
    m_pMainFrame->GetQWidget()->activateWindow();
    ProcessEvents();
}

void ModuleTest::TearDown()
{
    m_pApp->CloseAllDocuments();
    // Asks the application, not m_pMainFrame, because the frame deletes itself when destroyed.
    if (m_pApp->m_pMainWnd)
        m_pApp->m_pMainWnd->DestroyWindow();
    delete m_pApp;
    ProcessEvents();
    AfxRemoveResourceTable(AfxModuleResources());
    AfxSetAppResources(nullptr);
    // The handler captures this fixture, so it must not outlive it.
    AfxSetMessageBoxHandler(nullptr);
    g_pApp = nullptr;
    g_pView = nullptr;
    std::filesystem::remove_all(m_dataDir);
}

OpenedDocument ModuleTest::OpenDocument()
{
    if (!m_pTemplate) {
        InitTULODLL();
        m_pTemplate = m_pApp->m_pTpaTemplate;
    }
    OpenedDocument opened;
    // Without a template, or below without a view, the caller gets null pointers to check.
    if (!m_pTemplate)
        return opened;
    opened.doc = m_pTemplate->OpenDocumentFile(nullptr);
    if (!opened.doc || opened.doc->GetViews().empty())
        return opened;
    // Any pane leads to its frame, and the frame to both form and view.
    opened.frame = CTULOFRM::FromPane(opened.doc->GetViews().front());
    if (opened.frame) {
        opened.form = opened.frame->GetForm();
        opened.view = opened.frame->GetView();
    }
    ProcessEvents();
    return opened;
}

void ModuleTest::CreateResponseFiles(std::initializer_list<int> responses)
{
    CreateResponseFiles(std::vector<int>(responses));
}

// The prefix "Road07" is the test name and number from SetUp and must change with them. Opening
// the stream is enough to create an empty file.
void ModuleTest::CreateResponseFiles(const std::vector<int>& responses)
{
    for (int r : responses)
        std::ofstream(m_dataDir / ("Road07#R" + std::to_string(r) + ".sts"));
}

// Handling one event can post others, so a single pass may not reach them; three passes are made.
void ModuleTest::ProcessEvents()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

CString ControlText(const CWnd* form, UINT id)
{
    CString text;
    form->GetDlgItemText(id, text);
    return text;
}

void Notify(CWnd* form, UINT id, UINT code)
{
    form->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(form->GetDlgItem(id)));
}
