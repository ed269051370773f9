// Nothing a user already has is lost, and no failure is reported as
// success, whatever happens to the program while it writes: every output
// kind of the batch runner under a disk that fills up, a kill at any
// moment, a link or FIFO planted where it writes, and a second export into
// the same folder at once.
#include "ReliabilityFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

// One output of the batch runner: the actions that make it (after a
// computation) and the files it writes, relative to the run's folder.
struct OutputKind {
    const char* name;
    std::vector<std::string> actions;
    std::vector<std::string> files;
};

std::vector<std::string> CsvFiles(const std::string& folder)
{
    std::vector<std::string> files = {folder + "/forces.csv", folder + "/eigenvectors.csv",
                                      folder + "/diagnostics.csv"};
    for (int r = 1; r <= kDemoResponses; ++r)
        files.push_back(folder + "/response_" + std::to_string(r) + ".csv");
    return files;
}

std::vector<OutputKind> OutputKinds()
{
    std::vector<std::string> report = CsvFiles("out");
    report.insert(report.begin(), "out/report.pdf");
    return {
        {"export", {"--export", "out"}, CsvFiles("out")},
        {"report", {"--report", "out"}, report},
        {"export_uff", {"--export-uff", "out/results.uff"}, {"out/results.uff"}},
        {"save_bitmap", {"--save-bitmap", "out/page.bmp"}, {"out/page.bmp"}},
        {"print", {"--print", "out/page.pdf"}, {"out/page.pdf"}},
        {"screenshot", {"--screenshot", "out/window.png"}, {"out/window.png"}},
        {"copy_bitmap", {"--copy-bitmap", "out/view.png"}, {"out/view.png"}},
        {"save_diagnostics", {"--save-diagnostics", "out/quality.png"}, {"out/quality.png"}},
    };
}

std::string KindName(const testing::TestParamInfo<OutputKind>& info) { return info.param.name; }
void PrintTo(const OutputKind& kind, std::ostream* out) { *out << kind.name; }

class OutputFaultTest : public ReliabilityFixture, public testing::WithParamInterface<OutputKind> {
protected:
    std::vector<std::string> Actions() const
    {
        std::vector<std::string> actions = {"--english", "--compute"};
        actions.insert(actions.end(), GetParam().actions.begin(), GetParam().actions.end());
        return actions;
    }

    // Each output's file as a whole run writes it, once per test.
    void MakeReference()
    {
        fs::create_directories(Dir() / "out");
        const ChildRun run = Batch(Actions());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const std::string& file : GetParam().files) {
            m_reference[file] = ReadFileBytes(Dir() / file);
            ASSERT_TRUE(IsWhole(file, m_reference[file])) << file;
        }
    }

    // Puts a recognisable old file in each output's place.
    void PlantOldFiles()
    {
        fs::create_directories(Dir() / "out");
        for (const std::string& file : GetParam().files)
            PutFileBytes(Dir() / file, OldContents(file));
    }
    static std::string OldContents(const std::string& file) { return "what the user had in " + file + "\n"; }

    // The same bytes as the reference run, or for files that hold their
    // moment of writing (PDF) or may differ by encoder (PNG), a whole file
    // of their kind.
    bool IsWholeNew(const std::string& file, const std::string& bytes) const
    {
        if (EndsWith(file, ".pdf") || EndsWith(file, ".png"))
            return IsWhole(file, bytes);
        return bytes == m_reference.at(file);
    }

    std::map<std::string, std::string> m_reference;
};

TEST_P(OutputFaultTest, AFullDiskLeavesEveryOldFileAndFails)
{
    PlantOldFiles();
    ChildOptions full;
    full.fileSizeLimit = 16 * 1024; // every output here is larger
    const ChildRun run = Batch(Actions(), full);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("kovu: "), std::string::npos) << "the failure is named: " << run.err;
    for (const std::string& file : GetParam().files)
        EXPECT_TRUE(ReadFileBytes(Dir() / file) == OldContents(file)) << file << " was changed";
    EXPECT_EQ(TemporaryFilesIn(Dir() / "out"), std::vector<std::string>{});
}

// A kill lands before, during or after the writing; each old file stays
// until its new one is whole. (The files of one export are renamed one
// after the other once all are written, so a kill between two renames may
// leave some new and some old, each of them whole.)
TEST_P(OutputFaultTest, AKillAtAnyMomentLeavesTheOldFilesOrWholeNewOnes)
{
    MakeReference();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(Batch(Actions()).exitCode, 0);
    const auto whole =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    std::mt19937 random(20261231);
    // Most of a run is start-up and computation; the kills gather towards its end, where the writing is.
    std::uniform_int_distribution<long long> moment(whole.count() / 3, whole.count() * 11 / 10);
    int oldKept = 0;
    int newWhole = 0;
    constexpr int kTries = 30;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        PlantOldFiles();
        ChildOptions kill;
        kill.killAfter = std::chrono::microseconds(moment(random));
        Batch(Actions(), kill);
        for (const std::string& file : GetParam().files) {
            const std::string bytes = ReadFileBytes(Dir() / file);
            const bool old = bytes == OldContents(file);
            ASSERT_TRUE(old || IsWholeNew(file, bytes)) << "attempt " << attempt << ": " << file << " holds "
                                                        << bytes.size() << " bytes, neither old nor whole";
            (old ? oldKept : newWhole) += 1;
        }
    }
    RecordProperty("old_kept", oldKept);
    RecordProperty("new_whole", newWhole);
}

// A link in an output's place is replaced, never written through; a FIFO
// there neither hangs the program nor takes its bytes.
TEST_P(OutputFaultTest, PlantedLinksAndFifosAreReplaced)
{
    MakeReference();
    const fs::path victim = Dir() / "elsewhere.txt";
    PutFileBytes(victim, "a file of someone else's\n");
    const std::vector<std::string>& files = GetParam().files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        fs::remove(Dir() / files[i]);
        if (i % 2 == 0)
            fs::create_symlink(victim, Dir() / files[i]);
        else
            ASSERT_EQ(::mkfifo((Dir() / files[i]).c_str(), 0666), 0);
    }
    if (files.size() == 1) { // the FIFO's turn on its own
        const ChildRun run = Batch(Actions());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        fs::remove(Dir() / files[0]);
        ASSERT_EQ(::mkfifo((Dir() / files[0]).c_str(), 0666), 0);
    }
    ChildOptions watched;
    watched.timeout = std::chrono::seconds(60);
    const ChildRun run = Batch(Actions(), watched);
    ASSERT_FALSE(run.hung) << "a FIFO in an output's place hung the program";
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(victim), "a file of someone else's\n");
    for (const std::string& file : files) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Dir() / file))) << file;
        EXPECT_TRUE(IsWholeNew(file, ReadFileBytes(Dir() / file))) << file << " is not the whole new file";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, OutputFaultTest, testing::ValuesIn(OutputKinds()), KindName);

// Two exports into one folder at once: one after the other, or the second
// refused naming the folder; never rows of both in one file.
TEST_F(ReliabilityFixture, TwoExportsIntoOneFolderNeverInterleave)
{
    const std::vector<std::string> actions = {"--english", "--compute", "--export", "out"};
    ASSERT_EQ(Batch(actions).exitCode, 0);
    std::map<std::string, std::string> reference;
    for (const std::string& file : CsvFiles("out"))
        reference[file] = ReadFileBytes(Dir() / file);
    for (int attempt = 0; attempt < 10; ++attempt) {
        fs::remove_all(Dir() / "out");
        Child first(KovuBinary(), BatchArgs(actions), Dir());
        Child second(KovuBinary(), BatchArgs(actions), Dir());
        const ChildRun a = first.Wait();
        const ChildRun b = second.Wait();
        for (const ChildRun* run : {&a, &b})
            EXPECT_TRUE(run->exitCode == 0 ||
                        (run->exitCode == 1 && run->err.find("another program") != std::string::npos))
                << run->err;
        EXPECT_TRUE(a.exitCode == 0 || b.exitCode == 0);
        for (const auto& [file, bytes] : reference)
            ASSERT_TRUE(ReadFileBytes(Dir() / file) == bytes) << "attempt " << attempt << ": " << file;
        EXPECT_EQ(TemporaryFilesIn(Dir() / "out"), std::vector<std::string>{});
    }
}

} // namespace
