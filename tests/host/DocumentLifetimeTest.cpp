// Opening, computing and closing an analysis document again and again, as
// the batch runner's --reopen does, leaves no toolkit object and no heap
// behind: the 200th cycle ends where the first one did.
#include "BatchRunner.h"
#include "CommandLine.h"
#include "HostResources.h"
#include "KovuApp.h"
#include "KovuProcess.h"
#include "MainFrame.h"

#include "afx/liveobjects.h"

#include <QApplication>
#include <QIcon>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class DocumentLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const fs::path synth = fs::path(KOVU_BINARY).parent_path() / "kovu-synth";
        const ProcessRun made =
            Execute(synth, {"--paths", "2", "--responses", "2", "--frames", "2", "--out", "p"}, m_dir.path());
        ASSERT_EQ(made.exitCode, 0) << made.err;
        AfxSetAppResources(&HostResources());
        // As the program does: the frames show the suite's icon.
        QApplication::setWindowIcon(IconFromResource(kLogoIcon));
        AfxSetMessageBoxHandler([this](const char* text, UINT) {
            m_messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override { AfxSetMessageBoxHandler(nullptr); }

    // Runs `cycles` times: Compute, then close the document and open it anew.
    void Cycle(CMainFrame& frame, int cycles)
    {
        std::vector<std::string> args = {"--batch", "--project", "p.json"};
        for (int i = 0; i < cycles; ++i)
            args.insert(args.end(), {"--compute", "--reopen", "1"});
        const CommandLineResult parsed = ParseCommandLine(args);
        ASSERT_TRUE(parsed.commandLine) << parsed.error;
        std::ostringstream out, err;
        ASSERT_EQ(RunBatchActions(frame, parsed.commandLine->actions, true, out, err), 0) << err.str();
    }

    // Qt's own bounded caches are not the document's: the image threads it
    // keeps for a while and the pixmaps of its global cache (title bar
    // icons of every frame made) go before anything is counted.
    static void Settle()
    {
        QThreadPool::globalInstance()->waitForDone();
        QPixmapCache::clear();
    }

    QTemporaryDir m_dir;
    std::vector<std::string> m_messages;
};

TEST_F(DocumentLifetimeTest, TwoHundredCyclesLeaveWhatOneLeaves)
{
    {
        // The program's set-up, as Kovu.cpp makes it.
        CKovuApp app(true);
        ASSERT_TRUE(app.OpenProjectFile((fs::path(m_dir.path().toStdString()) / "p" / "project.json").string()));
        ASSERT_EQ(app.LoadModule(CKovuApp::ModuleFile()), "");
        auto* frame = new CMainFrame; // deletes itself with its window
        ASSERT_TRUE(frame->CreateMainWindow());
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        frame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
        ASSERT_NE(frame->MDIGetActive(), nullptr);
        AfxStartLiveObjectCount();

        Cycle(*frame, 1);
        Settle();
        const long objectsAfterOne = AfxLiveObjectCount();
        const std::size_t heapAfterOne = AfxHeapBytesInUse();
        Cycle(*frame, 199);
        Settle();
        const long objectsAfterAll = AfxLiveObjectCount();
        const std::size_t heapAfterAll = AfxHeapBytesInUse();

        EXPECT_EQ(objectsAfterAll, objectsAfterOne);
        // The menus that once piled up cost over 200 kB a cycle, 40 MB in
        // all; what remains below a quarter megabyte is the allocator's own
        // slack (it varies with the load of the machine), not the document.
        const long long growth = static_cast<long long>(heapAfterAll) - static_cast<long long>(heapAfterOne);
        EXPECT_LT(growth, 256 * 1024) << heapAfterOne << " bytes after one cycle, " << heapAfterAll << " after 200";
        EXPECT_TRUE(m_messages.empty()) << m_messages.front();

        frame->SendMessage(WM_CLOSE);
        app.CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.UnloadModule();
    }
}

} // namespace
