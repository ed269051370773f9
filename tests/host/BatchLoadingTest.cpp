// The built program loads the demo project that kovu-synth writes, as a
// user opening it would: the panel then shows what the loaders left, and the
// time range and cursor act on the loaded data.
#include "KovuProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The demo: 6 paths, 8 responses, every FRF; 5120 Hz, 1025 lines, 8 frames
// of 2048 samples, so the record lasts 16384 / 5120 = 3.2 s.
class BatchLoadingTest : public ::testing::Test {
protected:
    // The demo is generated once and shared by the tests below. They move the cursor and change
    // the time range of a running program, and pass no action that saves a file, so their order
    // does not matter.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        const fs::path synth = fs::path(KOVU_BINARY).parent_path() / "kovu-synth";
        ASSERT_TRUE(fs::exists(synth)) << synth << " is built with the program";
        // The output folder is taken from Project(), so the folder name is kept in one place and
        // later runs open what was written here.
        const ProcessRun made = Execute(synth, {"--demo", "--out", Project().parent_path().string()}, s_dir->path());
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    static fs::path Project() { return fs::path(s_dir->path().toStdString()) / "demo" / "project.json"; }

    // Starts a new process per call, so a cursor or time range set in one call does not reach the
    // next. The checks inside are EXPECT because ASSERT needs a void function; after a failed run
    // the dumps may be missing, so callers check their number before indexing.
    static std::vector<std::map<std::string, std::string>> Batch(std::vector<std::string> actions)
    {
        std::vector<std::string> args = {"--batch", "--project", Project().string()};
        args.insert(args.end(), actions.begin(), actions.end());
        const ProcessRun run = Execute(KOVU_BINARY, args, s_dir->path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("message: "), std::string::npos) << "the demo loads without a message: " << run.err;
        return PanelDumps(run.out);
    }

    static QTemporaryDir* s_dir;
};

QTemporaryDir* BatchLoadingTest::s_dir = nullptr;

TEST_F(BatchLoadingTest, PanelShowsWhatTheLoadersLeft)
{
    const auto dumps = Batch({"--english", "--dump-panel"});
    ASSERT_EQ(dumps.size(), 1u);
    const auto& panel = dumps[0];
    EXPECT_EQ(panel.at("status"), "Load FRF");
    // 6 paths x 8 responses = 48.
    EXPECT_EQ(panel.at("progress"), "1 48 48") << "range 1 to P x R, at its end once the load is over";
    EXPECT_EQ(panel.at("time_start"), "0");
    EXPECT_EQ(panel.at("time_end"), "3.20");
    EXPECT_EQ(panel.at("cursor"), "512") << "the middle of 1025 lines";

    const auto chinese = Batch({"--chinese", "--dump-panel"});
    ASSERT_EQ(chinese.size(), 1u);
    EXPECT_EQ(chinese[0].at("status"), "调入频响函数");
}

TEST_F(BatchLoadingTest, EndThatIsNoNumberBecomesTheRecordLength)
{
    // The start of 1 is kept, since it lies before the restored end of 3.20.
    const auto dumps = Batch({"--english", "--time", "1", "abc", "--dump-panel"});
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].at("time_start"), "1");
    EXPECT_EQ(dumps[0].at("time_end"), "3.20");
}

TEST_F(BatchLoadingTest, CursorAndKeysMoveOverTheLoadedLines)
{
    // The four dumps come from one process, so each step starts where the last one stopped: 100,
    // then 100 + 5 = 105, then 1000 to the left held at 0, then 5000 held at 1025 - 1 = 1024.
    const auto dumps = Batch({"--english", "--cursor", "100", "--dump-panel", "--key", "right:5", "--dump-panel",
                              "--key", "left:1000", "--dump-panel", "--cursor", "5000", "--dump-panel"});
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0].at("cursor"), "100");
    EXPECT_EQ(dumps[1].at("cursor"), "105");
    EXPECT_EQ(dumps[2].at("cursor"), "0") << "the first line";
    EXPECT_EQ(dumps[3].at("cursor"), "1024") << "the last line";
}

} // namespace
