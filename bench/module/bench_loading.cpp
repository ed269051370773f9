// Opening a document on a large project: 50 paths x 50 responses, 2500 FRF
// files of 1025 lines and 50 waves of 20 frames of 2048 int16 samples. The
// time is that of the document's initial update, which loads everything;
// the bytes are those of all files read. The project is generated once and
// stays in the page cache, so this is the loaders' own speed, not the disk's.
#include "afx/dialog.h"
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
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kPaths = 50;
constexpr int kResponses = 50;
constexpr UINT kHostMenuId = 100;
const ResourceTable kHostResources{{{kHostMenuId, {{0, "文件(&F)", MF_POPUP, {{57665, "退出(&X)", MF_STRING, {}}}}}}}, {}, {}};

// The generated project, removed when the program ends.
struct LargeProject {
    fs::path root;
    fs::path dataDir;
    std::uintmax_t bytes = 0;
    std::string error;

    LargeProject()
    {
        std::string pattern = (fs::temp_directory_path() / "kovu-bench-load-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary folder";
            return;
        }
        root = pattern;
        SynthOptions options;
        options.nPaths = kPaths;
        options.nResponses = kResponses;
        options.nFrfBlocks = 2;
        options.nFrames = 20;
        options.nSampleType = 2;
        options.strOutDir = root.string();
        options.strTestName = "Big";
        options.strTestNo = "1";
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
    ~LargeProject()
    {
        if (!root.empty())
            fs::remove_all(root);
    }
};

const LargeProject& Project()
{
    static const LargeProject project;
    return project;
}

class BenchHostApp : public CHostApp {};

class LoadingBench : public benchmark::Fixture {
public:
    void SetUp(benchmark::State& state) override
    {
        const LargeProject& project = Project();
        if (!project.error.empty()) {
            state.SkipWithError(project.error.c_str());
            return;
        }
        m_app = new BenchHostApp;
        m_app->m_strDataPath = project.dataDir.string();
        m_app->m_strTestName = "Big";
        m_app->m_strTestNo = "1";
        m_app->m_bEnglish = 1;
        m_app->m_nPathCount = kPaths;
        m_app->m_nResponseCount = kResponses;
        for (int p = 0; p < kPaths; ++p) {
            m_app->m_strExcitation[p].Format("Path %d", p + 1);
            for (int r = 0; r < kResponses; ++r)
                m_app->m_bFrfFlag[p][r] = 1;
        }
        for (int r = 1; r <= kResponses; ++r)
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
        m_template = m_app->m_pTpaTemplate;
    }

    void TearDown(benchmark::State&) override
    {
        if (m_app) {
            m_app->CloseAllDocuments();
            if (m_app->m_pMainWnd)
                m_app->m_pMainWnd->DestroyWindow();
            delete m_app;
            m_app = nullptr;
        }
        QApplication::processEvents();
        AfxRemoveResourceTable(AfxModuleResources());
        AfxSetAppResources(nullptr);
        AfxSetMessageBoxHandler(nullptr);
        g_pApp = nullptr;
        g_pView = nullptr;
        g_pForm = nullptr;
    }

protected:
    BenchHostApp* m_app = nullptr;
    CDocTemplate* m_template = nullptr; // owned by the application
    int m_messages = 0;
};

BENCHMARK_DEFINE_F(LoadingBench, OpenDocument)(benchmark::State& state)
{
    if (!m_template) {
        state.SkipWithError("no document template");
        return;
    }
    for (auto _ : state) {
        CDocument* doc = m_template->OpenDocumentFile(nullptr);
        state.PauseTiming();
        if (!doc || m_messages > 0) {
            state.SkipWithError("the project did not load cleanly");
            break;
        }
        m_app->CloseAllDocuments();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(Project().bytes));
}

BENCHMARK_REGISTER_F(LoadingBench, OpenDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
