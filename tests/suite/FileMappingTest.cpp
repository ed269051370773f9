// Read-only file mappings: views of exactly the file's bytes that outlive
// their handles, and refusals instead of bus errors.
#include "FileMapping.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh temporary folder, removed afterwards with all its files, so tests can
// reuse names such as "a.sts".
class FileMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kovu-filemap-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, which is why it gets the string's
        // own buffer and why pattern is the folder's path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const fs::path path = m_dir / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the bytes are in the file before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path m_dir;
};

TEST_F(FileMapTest, ViewHoldsTheFileAndOutlivesItsHandles)
{
    // The explicit length keeps the zero byte in the middle from ending the string: five bytes
    // given as escapes plus the five of " tail" make 10.
    const std::string bytes("\x01\x02\x03\x00\xFF tail", 10);
    HANDLE file = OpenFileForReading(Write("a.sts", bytes).c_str());
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize64(file), 10);
    HANDLE mapping = CreateFileMapping(file, 10);
    ASSERT_NE(mapping, nullptr);
    // Closed as the loader closes them: file and mapping before the view.
    const void* view = MapViewOfFile(mapping);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_TRUE(CloseHandle(mapping));
    // Both handles are closed by now, so flushing, comparing and unmapping rest on the view alone.
    EXPECT_TRUE(FlushViewOfFile(view));
    EXPECT_EQ(std::memcmp(view, bytes.data(), bytes.size()), 0);
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_FALSE(UnmapViewOfFile(view)) << "a view is unmapped once";
    EXPECT_FALSE(FlushViewOfFile(view));
}

TEST_F(FileMapTest, MappingAPrefixIsAllowed)
{
    HANDLE file = OpenFileForReading(Write("a.sts", "abcdef").c_str());
    // Four of the file's six bytes: the requested length may be smaller than the file but not
    // larger.
    HANDLE mapping = CreateFileMapping(file, 4);
    ASSERT_NE(mapping, nullptr);
    const void* view = MapViewOfFile(mapping);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::memcmp(view, "abcd", 4), 0);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(file);
}

// Reading past the end of a file through a view would raise SIGBUS.
TEST_F(FileMapTest, MappingPastTheEndOrOfNothingIsRefused)
{
    HANDLE file = OpenFileForReading(Write("short.sts", "abc").c_str());
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileMapping(file, 4), nullptr);
    EXPECT_EQ(CreateFileMapping(file, 0), nullptr);
    // The largest 64-bit value would turn into -1 if the size were compared as a signed number,
    // and so could slip under a check against the file's length.
    EXPECT_EQ(CreateFileMapping(file, ~std::uint64_t{0}), nullptr);
    CloseHandle(file);

    HANDLE empty = OpenFileForReading(Write("empty.sts", "").c_str());
    ASSERT_NE(empty, INVALID_HANDLE_VALUE);
    // An empty file opens and reports size 0; it is the mapping of even one byte that is refused.
    EXPECT_EQ(GetFileSize64(empty), 0);
    EXPECT_EQ(CreateFileMapping(empty, 1), nullptr);
    CloseHandle(empty);
}

TEST_F(FileMapTest, FileThatShrankBeforeTheViewIsRefused)
{
    const std::string path = Write("a.sts", std::string(8192, 'x'));
    HANDLE file = OpenFileForReading(path.c_str());
    HANDLE mapping = CreateFileMapping(file, 8192);
    ASSERT_NE(mapping, nullptr);
    // The mapping was made while the file still had 8192 bytes, so the length has to be checked
    // again when the view is made.
    ASSERT_EQ(::truncate(path.c_str(), 100), 0);
    EXPECT_EQ(MapViewOfFile(mapping), nullptr);
    CloseHandle(mapping);
    CloseHandle(file);
}

// Input and result of SumPages, passed through its untyped context pointer. total keeps what was
// added before a read was abandoned.
struct PageSum {
    const unsigned char* bytes;
    std::size_t size;
    unsigned total = 0;
};

void SumPages(void* context)
{
    auto* sum = static_cast<PageSum*>(context);
    // One byte from every 4096 is enough to touch each page of that size.
    for (std::size_t i = 0; i < sum->size; i += 4096)
        sum->total += sum->bytes[i];
}

// Another program may cut a file short while its view is read: the read
// is abandoned instead of the process dying of a bus error, and the guard
// works again afterwards.
TEST_F(FileMapTest, ReadOfAViewWhoseFileWasCutShortIsAbandoned)
{
    const std::size_t size = 4 * 4096;
    const std::string path = Write("cut.sts", std::string(size, '\x01'));
    HANDLE file = OpenFileForReading(path.c_str());
    HANDLE mapping = CreateFileMapping(file, size);
    const void* view = MapViewOfFile(mapping);
    ASSERT_NE(view, nullptr);
    // Every byte is 1 and four pages are sampled, so a complete read totals 4.
    PageSum whole{static_cast<const unsigned char*>(view), size};
    EXPECT_TRUE(AfxReadMappedViews(SumPages, &whole));
    EXPECT_EQ(whole.total, 4u);

    // Only the first 4096 bytes still have a file behind them. The sum reads offset 0, and the
    // access at offset 4096 is the one that gets abandoned, leaving total at 1.
    ASSERT_EQ(::truncate(path.c_str(), 4096), 0);
    PageSum cut{static_cast<const unsigned char*>(view), size};
    EXPECT_FALSE(AfxReadMappedViews(SumPages, &cut));
    EXPECT_EQ(cut.total, 1u) << "the first page was still there";
    // Reading just the surviving page through the same view shows that an abandoned read does not
    // spoil later ones.
    PageSum first{static_cast<const unsigned char*>(view), 4096};
    EXPECT_TRUE(AfxReadMappedViews(SumPages, &first));
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(file);
}

TEST_F(FileMapTest, ReadWholeFileReadsWhatIsThere)
{
    HANDLE file = OpenFileForReading(Write("t.frf", "2560,0,-2,0\n1 2").c_str());
    char buffer[64] = {};
    // The result is the number of bytes read, 11 for the first line, 1 for the line break and 3
    // for "1 2", not the buffer's 64. The buffer starts zeroed, which ends the string for the
    // comparison below.
    EXPECT_EQ(ReadWholeFile(file, buffer, sizeof buffer), 15);
    EXPECT_STREQ(buffer, "2560,0,-2,0\n1 2");
    CloseHandle(file);
    EXPECT_EQ(ReadWholeFile(nullptr, buffer, 1), -1);
}

TEST_F(FileMapTest, OnlyExistingRegularFilesOpen)
{
    EXPECT_EQ(OpenFileForReading((m_dir / "missing.sts").c_str()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenFileForReading(m_dir.c_str()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenFileForReading(nullptr), INVALID_HANDLE_VALUE);
    // A pipe without a writer would block a plain open for reading.
    const fs::path fifo = m_dir / "pipe.sts";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(OpenFileForReading(fifo.c_str()), INVALID_HANDLE_VALUE);
}

TEST_F(FileMapTest, WrongHandlesAreRefused)
{
    // The null handle and INVALID_HANDLE_VALUE are different values, the first from a refused
    // mapping and the second from a failed open, and both must be refused.
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetFileSize64(INVALID_HANDLE_VALUE), -1);
    EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, 1), nullptr);
    EXPECT_EQ(MapViewOfFile(nullptr), nullptr);
    HANDLE file = OpenFileForReading(Write("a.sts", "abcd").c_str());
    EXPECT_EQ(MapViewOfFile(file), nullptr) << "a file is no mapping";
    HANDLE mapping = CreateFileMapping(file, 4);
    EXPECT_EQ(CreateFileMapping(mapping, 4), nullptr) << "a mapping is no file";
    EXPECT_EQ(GetFileSize64(mapping), -1);
    CloseHandle(mapping);
    CloseHandle(file);
    // An address that never came from MapViewOfFile must be turned down, not unmapped: it lies on
    // this function's own stack.
    int local = 0;
    EXPECT_FALSE(UnmapViewOfFile(&local));
}

} // namespace
