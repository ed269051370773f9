// The Compute button end to end on two generated projects, on one thread
// and on every core:
//   W1: 6 paths, 12 responses, 1025 lines, 75 frames (the frame loop dominates);
//   W2: 50 paths, 50 responses, 1025 lines, 20 frames (the decomposition dominates).
// The document is opened once per run; only ComputeTpa is timed.
#include "afx/dialog.h"
#include "compute/TpaEngine.h"
#include "display/TULOView.h"
#include "resources/TuloResources.h"
#include "shell/Globals.h"
#include "shell/HostApp.h"
#include "shell/InitTULODLL.h"
#include "shell/TULOFRM.h"
#include "SynthProject.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Workload {
    const char* name;
    int paths, responses, frames;
};
constexpr Workload kW1{"W1", 6, 12, 75};
constexpr Workload kW2{"W2", 50, 50, 20};

constexpr UINT kHostMenuId = 100;
const ResourceTable kHostResources{{{kHostMenuId, {{0, "文件(&F)", MF_POPUP, {{57665, "退出(&X)", MF_STRING, {}}}}}}}, {}, {}};

// A generated project, removed when the program ends.
struct Project {
    fs::path root, dataDir;
    std::string error;

    explicit Project(const Workload& w)
    {
        std::string pattern = (fs::temp_directory_path() / "kovu-bench-tpa-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary folder";
            return;
        }
        root = pattern;
        SynthOptions options;
        options.nPaths = w.paths;
        options.nResponses = w.responses;
        options.nFrfBlocks = 2; // 1025 lines
        options.nFrames = w.frames;
        options.nSampleType = 5;
        options.strOutDir = root.string();
        options.strTestName = "Tpa";
        options.strTestNo = "1";
        if (std::string why = FinishSynthOptions(options); !why.empty()) {
            error = why;
            return;
        }
        const SynthResult result = GenerateSynthProject(options);
        if (!result.bOk)
            error = result.strError;
        dataDir = result.strDataDir;
    }
    ~Project()
    {
        if (!root.empty())
            fs::remove_all(root);
    }
};

const Project& ProjectFor(const Workload& w)
{
    static std::map<std::string, std::unique_ptr<Project>> projects;
    auto& project = projects[w.name];
    if (!project)
        project = std::make_unique<Project>(w);
    return *project;
}

class BenchHostApp : public CHostApp {};

// A host with one analysis document open on the workload's project.
class OpenProject {
public:
    explicit OpenProject(const Workload& w)
    {
        const Project& project = ProjectFor(w);
        if (!project.error.empty()) {
            m_error = project.error;
            return;
        }
        m_app = new BenchHostApp;
        m_app->m_strDataPath = project.dataDir.string();
        m_app->m_strTestName = "Tpa";
        m_app->m_strTestNo = "1";
        m_app->m_bEnglish = 1;
        m_app->m_nPathCount = w.paths;
        m_app->m_nResponseCount = w.responses;
        for (int p = 0; p < w.paths; ++p) {
            m_app->m_strExcitation[p].Format("Path %d", p + 1);
            for (int r = 0; r < w.responses; ++r)
                m_app->m_bFrfFlag[p][r] = 1;
        }
        for (int r = 1; r <= w.responses; ++r)
            m_app->m_strMeasPoint[r].Format("Point %d", r);
        AfxSetMessageBoxHandler([this](const char*, UINT) {
            ++m_messages;
            return IDOK;
        });
        AfxSetAppResources(&kHostResources);
        AfxAddResourceTable(AfxModuleResources());
        auto* frame = new CMDIFrameWnd;
        frame->LoadFrame(kHostMenuId, 0, nullptr, nullptr);
        m_app->m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 1400, 900);
        InitTULODLL();
        CDocument* doc = m_app->m_pTpaTemplate ? m_app->m_pTpaTemplate->OpenDocumentFile(nullptr) : nullptr;
        if (doc && !doc->GetViews().empty())
            if (CTULOFRM* tuloFrame = CTULOFRM::FromPane(doc->GetViews().front()))
                m_view = tuloFrame->GetView();
        if (!m_view || m_messages > 0)
            m_error = "the project did not load cleanly";
    }
    ~OpenProject()
    {
        if (m_app) {
            m_app->CloseAllDocuments();
            if (m_app->m_pMainWnd)
                m_app->m_pMainWnd->DestroyWindow();
            delete m_app;
        }
        QApplication::processEvents();
        AfxRemoveResourceTable(AfxModuleResources());
        AfxSetAppResources(nullptr);
        AfxSetMessageBoxHandler(nullptr);
        g_pApp = nullptr;
        g_pView = nullptr;
        g_pForm = nullptr;
    }

    CTULOView* m_view = nullptr;
    std::string m_error;
    int m_messages = 0;

private:
    BenchHostApp* m_app = nullptr;
};

// range(0): threads, 0 for one per core.
void BM_ComputeTpa(benchmark::State& state, const Workload& w)
{
    OpenProject open(w);
    if (!open.m_error.empty()) {
        state.SkipWithError(open.m_error.c_str());
        return;
    }
    SetTpaThreadCount(static_cast<int>(state.range(0)));
    state.counters["threads"] = TpaThreadCount();
    for (auto _ : state) {
        open.m_view->ComputeTpa();
        if (!open.m_view->m_bComputed || open.m_messages > 0) {
            state.SkipWithError("the computation did not finish cleanly");
            break;
        }
    }
    SetTpaThreadCount(0);
}

BENCHMARK_CAPTURE(BM_ComputeTpa, W1, kW1)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ComputeTpa, W2, kW2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
