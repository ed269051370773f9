// Files are written whole or not at all: a failed or interrupted write
// leaves the old file byte for byte, planted links and FIFOs are replaced
// rather than written through, and one process at a time writes a folder.
#include "SafeFile.h"

#include "../support/FaultInjection.h"
#include "../support/FileBytes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {


// Each test works in a folder of its own, so ExpectOnly can account for everything in it.
class SafeFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep test programs running at the same time out of
        // each other's folders.
        m_dir = fs::temp_directory_path() / ("kovu-safefile-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended early may have left a folder of this name, and its files would upset
        // ExpectOnly.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Nothing but the files named is left in the folder (no temporary file).
    void ExpectOnly(std::vector<std::string> names)
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(m_dir))
            found.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so both lists are sorted before they are
        // compared.
        std::sort(found.begin(), found.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(found, names);
    }

    fs::path m_dir;
};

TEST_F(SafeFileTest, CommitReplacesTheOldFileWhole)
{
    const fs::path target = m_dir / "out.csv";
    PutFileBytes(target, "old contents");
    ::chmod(target.c_str(), 0640);
    SafeFile file(target.string());
    ASSERT_FALSE(file.Failed());
    EXPECT_TRUE(file.Write("new "));
    EXPECT_EQ(ReadFileBytes(target), "old contents"); // nothing shows before the commit
    EXPECT_TRUE(file.Write("contents"));
    // The result describes a failure, so false means the commit succeeded. The same holds for
    // WriteWholeFile and CommitTogether below.
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(ReadFileBytes(target), "new contents");
    // The new contents take on the old file's mode, 0640, which was set before the SafeFile was
    // opened.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
    ExpectOnly({"out.csv"});
}

TEST_F(SafeFileTest, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    const fs::path target = m_dir / "out.csv";
    // Longer than the new text and made of another letter, so a truncated or partly overwritten
    // file could not pass for the old one.
    const std::string old(5000, 'o');
    PutFileBytes(target, old);
    WriteFailure failure;
    {
        // The limit ends with this block, before the results are checked.
        FileSizeLimit limit(1000); // every write beyond byte 1000 fails, as on a full disk
        failure = WriteWholeFile(target.string(), std::string(3000, 'n'));
    }
    EXPECT_EQ(failure.step, WriteFailure::Step::kWrite);
    EXPECT_EQ(failure.error, EFBIG);
    EXPECT_EQ(ReadFileBytes(target), old);
    ExpectOnly({"out.csv"});
    EXPECT_NE(WriteFailureText(failure, target.string(), true).find(target.string()), std::string::npos);
    // A failure built by hand, since a full disk cannot easily be arranged. The last argument
    // selects the language: true gives English, false Chinese.
    EXPECT_NE(WriteFailureText({WriteFailure::Step::kWrite, ENOSPC}, "f", false).find("磁盘空间不足"),
              std::string::npos);
}

TEST_F(SafeFileTest, AnUncommittedFileLeavesNothingBehind)
{
    const fs::path target = m_dir / "out.csv";
    {
        // The block ends without a commit, so what is tested is the cleanup when the object is
        // destroyed.
        SafeFile file(target.string());
        file.Write("partial");
    }
    ExpectOnly({});
    // With the parent folder missing there is nowhere to put the file, so the failure is reported
    // for the create step, before any write.
    EXPECT_EQ(WriteWholeFile((m_dir / "missing" / "x").string(), "x").step, WriteFailure::Step::kCreate);
}

TEST_F(SafeFileTest, PlantedLinksAndFifosAreReplacedNotFollowed)
{
    const fs::path elsewhere = m_dir / "elsewhere.txt";
    PutFileBytes(elsewhere, "not ours");
    fs::create_symlink(elsewhere, m_dir / "link.csv");
    ASSERT_EQ(::mkfifo((m_dir / "fifo.csv").c_str(), 0666), 0);
    for (const char* name : {"link.csv", "fifo.csv"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(WriteWholeFile((m_dir / name).string(), "results")); // a FIFO would hang a plain open
        // symlink_status looks at the entry itself; status would follow a link and report its
        // target as a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(m_dir / name)));
        EXPECT_EQ(ReadFileBytes(m_dir / name), "results");
    }
    EXPECT_EQ(ReadFileBytes(elsewhere), "not ours");
}

TEST_F(SafeFileTest, FilesCommittedTogetherAppearOnlyWhenAllAreWhole)
{
    PutFileBytes(m_dir / "a.csv", "old a");
    PutFileBytes(m_dir / "b.csv", "old b");
    std::string failedTarget;
    {
        SafeFile a((m_dir / "a.csv").string());
        SafeFile b((m_dir / "b.csv").string());
        a.Write("new a");
        b.Write(std::string(3000, 'b'));
        // Set only after both files have taken their first data, so just the second write to b
        // fails: b is already past byte 1000, while a holds 5 bytes and is whole.
        FileSizeLimit limit(1000);
        b.Write(std::string(3000, 'b'));
        // One bad member stops the whole set: a could have been committed alone but must keep its
        // old contents, and failedTarget names the file at fault.
        EXPECT_TRUE(CommitTogether({&a, &b}, &failedTarget));
    }
    EXPECT_EQ(failedTarget, (m_dir / "b.csv").string());
    EXPECT_EQ(ReadFileBytes(m_dir / "a.csv"), "old a");
    EXPECT_EQ(ReadFileBytes(m_dir / "b.csv"), "old b");
    ExpectOnly({"a.csv", "b.csv"});
    {
        SafeFile a((m_dir / "a.csv").string());
        SafeFile b((m_dir / "b.csv").string());
        a.Write("new a");
        b.Write("new b");
        EXPECT_FALSE(CommitTogether({&a, &b}, &failedTarget));
    }
    EXPECT_EQ(ReadFileBytes(m_dir / "a.csv"), "new a");
    EXPECT_EQ(ReadFileBytes(m_dir / "b.csv"), "new b");
}

// A kill at any moment leaves either the old file or the whole new one.
TEST_F(SafeFileTest, AKillAtAnyMomentLeavesTheOldFileOrTheNewOne)
{
    const fs::path target = m_dir / "out.bin";
    const std::string old(200000, 'o');
    const std::string fresh(200000, 'n');
    // The fixed seed repeats the same delays on each run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(7);
    int sawNew = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Restored before each attempt, as an earlier child may have finished its commit.
        PutFileBytes(target, old);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SafeFile file(target.string());
            // 200000 bytes in pieces of 4096 take 49 writes, the last of 3392 bytes, which gives a
            // kill many places to fall between.
            for (std::size_t at = 0; at < fresh.size(); at += 4096)
                file.Write(fresh.data() + at, std::min<std::size_t>(4096, fresh.size() - at));
            // _exit ends the child without running destructors or exit handlers, so it does not
            // flush output buffers copied from the parent or carry on with the test program.
            _exit(file.Commit() ? 1 : 0);
        }
        ::usleep(std::uniform_int_distribution<int>(0, 4000)(random));
        ::kill(child, SIGKILL);
        // Waiting makes sure the child is gone before the file is read; otherwise its commit could
        // land during the check or in the next attempt. The status is not examined, because being
        // killed and finishing first are both valid.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = ReadFileBytes(target);
        ASSERT_TRUE(now == old || now == fresh) << "attempt " << attempt << ": " << now.size() << " bytes";
        sawNew += now == fresh;
    }
    // Only recorded, not checked: how many children finish in time varies from machine to machine.
    RecordProperty("new", sawNew);
}

TEST_F(SafeFileTest, OneProcessAtATimeHoldsAFolder)
{
    FolderLock first(m_dir.string(), 0);
    // If the first lock were not held, the second one's refusal below would prove nothing.
    ASSERT_TRUE(first.Held());
    FolderLock second(m_dir.string(), 0.1); // a lock of its own, as another process's would be
    EXPECT_FALSE(second.Held());
    // EWOULDBLOCK tells a folder that is in use from one that cannot be locked at all, and leads
    // to the "another program" wording.
    EXPECT_EQ(second.Failure().error, EWOULDBLOCK);
    EXPECT_NE(WriteFailureText(second.Failure(), m_dir.string(), true).find("another program"), std::string::npos);
    FolderLock missing((m_dir / "no-such-folder").string(), 0);
    EXPECT_FALSE(missing.Held());
}

TEST_F(SafeFileTest, InputsMustBeRegularFiles)
{
    PutFileBytes(m_dir / "plain", "data");
    ASSERT_EQ(::mkfifo((m_dir / "fifo").c_str(), 0666), 0);
    // Success yields an open descriptor that the caller has to close.
    const int plain = OpenRegularFileForReading((m_dir / "plain").string());
    EXPECT_GE(plain, 0);
    ::close(plain);
    // A FIFO, a folder and a missing name all give the same -1, so callers cannot tell them apart
    // by the return value.
    for (const fs::path& refused : {m_dir / "fifo", m_dir, m_dir / "missing"}) {
        SCOPED_TRACE(refused.string());
        EXPECT_EQ(OpenRegularFileForReading(refused.string()), -1); // returns at once, also for the FIFO
    }
}

} // namespace
