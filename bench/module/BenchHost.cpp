/*
 * Generates a synthetic project in a temporary folder and builds the application object, main
 * frame and document template that a benchmark drives. A caller checks the project's error, passes
 * its data folder to a host, then opens views. The message handler, application resources and
 * global pointers are process-wide and cleared when a host is destroyed, so two hosts must not
 * overlap in time.
 */
#include "BenchHost.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "afx/dialog.h"
#include "resources/TuloResources.h"
#include "shell/Globals.h"
#include "shell/InitTULODLL.h"
#include "shell/TULOFRM.h"

#include <QApplication>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

constexpr UINT kHostMenuId = 100;
const ResourceTable kHostResources{
    {{kHostMenuId, {{0, "文件(&F)", MF_POPUP, {{57665, "退出(&X)", MF_STRING, {}}}}}}}, {}, {}, {}};

class BenchHostApp : public CHostApp {};

} // namespace

BenchProject::BenchProject(SynthOptions options)
{
    std::string pattern = (fs::temp_directory_path() / "kovu-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder";
        return;
    }
    // Set once the folder exists but before the steps that can fail, so the destructor also
    // removes a half-made project.
    root = pattern;
    options.strOutDir = root.string();
    if (std::string why = FinishSynthOptions(options); !why.empty()) {
        error = why;
        return;
    }
    const SynthResult result = GenerateSynthProject(options);
    if (!result.bOk) {
        error = result.strError;
        return;
    }
    dataDir = result.strDataDir;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".tsp" || ext == ".sts" || ext == ".frf")
            bytes += entry.file_size();
    }
}

BenchProject::~BenchProject()
{
    if (!root.empty())
        fs::remove_all(root);
}

BenchHost::BenchHost(const std::string& dataDir, const char* testName, int paths, int responses)
    : m_app(new BenchHostApp)
{
    m_app->m_strDataPath = dataDir.c_str();
    m_app->m_strTestName = testName;
    m_app->m_strTestNo = "1";
    m_app->m_bEnglish = 1;
    m_app->m_nPathCount = paths;
    m_app->m_nResponseCount = responses;
    // Paths and flags count from 0 but point names from 1: slot 0 holds "Path 1", slot 1 holds
    // "Point 1".
    for (int p = 0; p < paths; ++p) {
        m_app->m_strExcitation[p].Format("Path %d", p + 1);
        for (int r = 0; r < responses; ++r)
            m_app->m_bFrfFlag[p][r] = 1;
    }
    for (int r = 1; r <= responses; ++r)
        m_app->m_strMeasPoint[r].Format("Point %d", r);
    // The handler captures this, so the destructor has to take it off again.
    AfxSetMessageBoxHandler([this](const char* text, UINT) {
        // Fewer frames than paths (W2) is worth a note to the user, not a fault.
        if (!std::strstr(text, "frames were averaged for"))
            ++m_messages;
        return IDOK;
    });
    // LoadFrame below asks for menu 100, so the table that holds it goes in first.
    AfxSetAppResources(&kHostResources);
    AfxAddResourceTable(AfxModuleResources());
    auto* frame = new CMDIFrameWnd;
    frame->LoadFrame(kHostMenuId, 0, nullptr, nullptr);
    m_app->m_pMainWnd = frame;
    frame->MoveWindow(0, 0, 1400, 900);
    InitTULODLL();
    m_pTemplate = m_app->m_pTpaTemplate;
}

BenchHost::~BenchHost()
{
    // Documents close while the frame and application still exist. Events left queued by the
    // teardown then run with the resources and the message handler still in place.
    m_app->CloseAllDocuments();
    if (m_app->m_pMainWnd)
        m_app->m_pMainWnd->DestroyWindow();
    delete m_app;
    QApplication::processEvents();
    AfxRemoveResourceTable(AfxModuleResources());
    AfxSetAppResources(nullptr);
    AfxSetMessageBoxHandler(nullptr);
    g_pApp = nullptr;
    g_pView = nullptr;
}

CTULOView* BenchHost::OpenView()
{
    // Null if there is no template, no document or no view in it.
    CDocument* doc = Template() ? Template()->OpenDocumentFile(nullptr) : nullptr;
    if (!doc || doc->GetViews().empty())
        return nullptr;
    const CTULOFRM* frame = CTULOFRM::FromPane(doc->GetViews().front());
    return frame ? frame->GetView() : nullptr;
}

const BenchProject& WorkloadProject(const Workload& w, const char* testName)
{
    static std::map<std::string, std::unique_ptr<BenchProject>> projects;
    // The key joins both names: "W1" and "Tpa" give "W1Tpa". A project that failed is kept too, so
    // later calls return the same error without generating again.
    auto& project = projects[std::string(w.name) + testName];
    if (!project) {
        SynthOptions options;
        options.nPaths = w.paths;
        options.nResponses = w.responses;
        options.nFrfBlocks = kWorkloadFrfBlocks;
        options.nFrames = w.frames;
        options.nSampleType = 5;
        options.strTestName = testName;
        options.strTestNo = "1";
        project = std::make_unique<BenchProject>(options);
    }
    return *project;
}
