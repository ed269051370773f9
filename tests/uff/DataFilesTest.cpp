// The project file writers' own pieces: number text (checked against the
// standard library's shortest round-trip text) and replacing files.
#include "DataFiles.h"
#include "UffTestFiles.h"

#include "../support/FaultInjection.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include <sys/stat.h>

using namespace ufftest;

namespace {

// Without a precision argument to_chars gives the shortest text that reads back as the same
// double. That is at most 24 characters, so the buffer cannot run out. No terminator is written,
// hence the length from the returned pointer.
std::string ToChars(double value)
{
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Same text as std::to_chars: the same shortest digits, fixed or scientific by
// the same rule. Edge cases, every digit count and exponent, and random bits.
TEST(DataFilesTest, FormatRealIsTheShortestRoundTripTextOfToChars)
{
    // The list sits on the places where the text changes form. The shorter of fixed and scientific
    // wins and a tie goes to fixed: 1e5 becomes 1e+05, but 1.2e5 becomes 120000 because 1.2e+05 is
    // longer. The values around 9007199254740992 are where doubles start to be two apart.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.1,
                                  0.3,
                                  1e-4,
                                  1e-5,
                                  1.5e-5,
                                  123456.0,
                                  1e5,
                                  1.2e5,
                                  1e15,
                                  1e16,
                                  1e17,
                                  1e21,
                                  1e22,
                                  1e23,
                                  9007199254740991.0,
                                  9007199254740992.0,
                                  9007199254740994.0,
                                  1.2345678901234567e21,
                                  12345678901234567.0,
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::epsilon(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  1.0 / 3.0,
                                  2.0 / 3.0,
                                  1e100,
                                  1e-100};
    // At -325 the power is zero and at 309 it is infinite, so the sweep runs off both ends of the
    // double range and passes through the subnormals.
    for (int exponent = -325; exponent <= 309; ++exponent)
        for (const double mantissa : {1.0, 1.5, 2.25, 9.999, 1.2345678901234567, 9.87654321})
            for (const double sign : {1.0, -1.0}) {
                const double v = sign * mantissa * std::pow(10.0, exponent);
                // Each value comes with its two neighbouring doubles, one towards zero and one
                // away from it. Neighbours of a short decimal usually need many digits, which
                // tests that no digit too few is written.
                values.insert(values.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, sign * HUGE_VAL)});
            }
    // A fixed seed makes a failure repeatable.
    std::mt19937_64 random(20261222);
    // Random bit patterns reach all signs and exponents, and NaNs too.
    for (int i = 0; i < 1000000; ++i)
        values.push_back(std::bit_cast<double>(random()));
    // Numbers of up to eight digits with the point moved by up to eleven places, as random bits
    // hardly ever give a short decimal.
    for (int i = 0; i < 200000; ++i)
        values.push_back(static_cast<double>(random() % 100000000) / std::pow(10.0, static_cast<int>(random() % 12)));
    int mismatches = 0;
    for (const double v : values) {
        const std::string expected = ToChars(v);
        const std::string text = FormatReal(v);
        // Texts are compared, not numbers, so NaN and the sign of zero are covered. The counter
        // grows only on a mismatch, and only the first ten are printed, though all are counted.
        if (text != expected && ++mismatches <= 10)
            ADD_FAILURE() << "FormatReal gives " << text << ", to_chars " << expected;
    }
    EXPECT_EQ(mismatches, 0);
}

// The FRF text has the same numbers, one a line, in the four blocks (lines
// whose magnitude is exact, however it is computed).
TEST(DataFilesTest, FrfFileTextHoldsEveryNumberAsToCharsWritesIt)
{
    // Two lines have a zero part, in the third the small part is lost in rounding, and 3 + 4i has
    // magnitude 5.
    const std::vector<std::complex<double>> lines = {{1.0 / 3.0, 0.0}, {0.0, -2e-7}, {-1e300, 1e-300}, {3.0, 4.0}};
    // The first number is half of the 1024 passed in. Only four lines are given, so the blocks
    // must follow the lines and not the 1024.
    std::string expected = "512,0,0,0\n";
    for (const auto& h : lines)
        expected += ToChars(h.real()) + "\n";
    for (const auto& h : lines)
        expected += ToChars(h.imag()) + "\n";
    // The third block is 1 for each line, whatever its value.
    expected += "1\n1\n1\n1\n";
    for (const auto& h : lines)
        expected += ToChars(std::abs(h)) + "\n";
    expected += "N  g  x\n";
    EXPECT_EQ(FrfFileText(1024, lines, "N", "g"), expected);
}

// A file is replaced whole: shorter contents leave nothing of the old ones, a
// link in its place is replaced instead of written through, and a file with
// other names keeps its contents under them.
TEST(DataFilesTest, WritingReplacesTheFileNotWhatItLinksTo)
{
    TempDir dir("datafiles_replace");
    const std::string source = dir.Write("source.bin", "0123456789abcdefghij");
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copied" : "written");
        const auto write = [&](const std::string& path) {
            return copy ? CopyFileBytes(path, source, 10, 5) : WriteFileBytes(path, "abcde");
        };
        const std::string plain = dir.Write("plain", "a much longer old content");
        EXPECT_EQ(write(plain), "");
        EXPECT_EQ(ReadBytes(plain), "abcde");
        EXPECT_EQ(write(plain), ""); // again, over itself
        EXPECT_EQ(ReadBytes(plain), "abcde");
        EXPECT_EQ(write(dir.Sub("new")), "");
        EXPECT_EQ(ReadBytes(dir.Sub("new")), "abcde");

        const std::string outside = dir.Write("outside", "keep");
        fs::remove(dir.Sub("link"));
        fs::create_symlink(outside, dir.Sub("link"));
        EXPECT_EQ(write(dir.Sub("link")), "");
        EXPECT_FALSE(fs::is_symlink(dir.Sub("link")));
        EXPECT_EQ(ReadBytes(dir.Sub("link")), "abcde");
        EXPECT_EQ(ReadBytes(outside), "keep");

        const std::string shared = dir.Write("shared", "keep too");
        fs::remove(dir.Sub("hard"));
        fs::create_hard_link(shared, dir.Sub("hard"));
        EXPECT_EQ(write(dir.Sub("hard")), "");
        EXPECT_EQ(ReadBytes(dir.Sub("hard")), "abcde");
        EXPECT_EQ(ReadBytes(shared), "keep too");

        fs::create_directories(dir.Sub("folder"));
        EXPECT_EQ(write(dir.Sub("folder")),
                  dir.Sub("folder") +
                      ": the file cannot be written (a folder has that name); the old file is left as it was.");
        EXPECT_TRUE(fs::is_directory(dir.Sub("folder")));
    }
    // A big copy (more than one round of the copy loop) is exact.
    std::string big(3 << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 2654435761u >> 24);
    const std::string bigSource = dir.Write("big.bin", big);
    EXPECT_EQ(CopyFileBytes(dir.Sub("big.copy"), bigSource, 7, big.size() - 8), "");
    EXPECT_EQ(ReadBytes(dir.Sub("big.copy")), big.substr(7, big.size() - 8));
}

TEST(DataFilesTest, CopyingFromAFileThatIsTooShortOrMissingFails)
{
    TempDir dir("datafiles_copy");
    const std::string source = dir.Write("source.bin", "0123456789");
    const std::string error = CopyFileBytes(dir.Sub("out"), source, 4, 10);
    EXPECT_NE(error.find(source + ": the file is shorter than when it was read"), std::string::npos) << error;
    EXPECT_EQ(CopyFileBytes(dir.Sub("out2"), dir.Sub("missing.bin"), 0, 1), "cannot read " + dir.Sub("missing.bin"));
    EXPECT_FALSE(fs::exists(dir.Sub("out2")));
    const std::string fifo = dir.Sub("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(CopyFileBytes(dir.Sub("out3"), fifo, 0, 1), "cannot read " + fifo) << "refused, not waited for";
    EXPECT_EQ(FolderContents(dir.Path()).size(), 2u) << "the source and the FIFO, nothing else";
}

// A write or copy that fails part way (here beyond a file size limit, as on
// a full disk) leaves the old file as it was and no temporary file, and
// says so; in a set, no member replaces its old file unless all are whole.
TEST(DataFilesTest, AWriteThatFailsLeavesTheOldFileAsItWas)
{
    TempDir dir("datafiles_fault");
    const std::string source = dir.Write("source.bin", std::string(1500, 's'));
    const std::string target = dir.Write("target", "old contents");
    const auto before = FolderContents(dir.Path());
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copied" : "written");
        std::string error;
        {
            const FileSizeLimit full(1000);
            error = copy ? CopyFileBytes(target, source, 0, 1500) : WriteFileBytes(target, std::string(1500, 'w'));
        }
        EXPECT_EQ(error, target + ": the file cannot be written (the file would be too large); the old file is left as "
                                  "it was.");
        EXPECT_EQ(FolderContents(dir.Path()), before);
    }
    const std::string other = dir.Write("other", "old other");
    const auto withOther = FolderContents(dir.Path());
    DataFileSet set(false);
    {
        const FileSizeLimit full(1000);
        EXPECT_TRUE(set.Add(other, "new other"));
        EXPECT_FALSE(set.Add(target, std::string(1500, 'w')));
        EXPECT_FALSE(set.Commit());
    }
    EXPECT_NE(set.Error().find(target + ": 无法写入文件"), std::string::npos) << set.Error();
    EXPECT_EQ(FolderContents(dir.Path()), withOther);
}

} // namespace
