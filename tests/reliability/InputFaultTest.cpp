// The exit status tells the truth about the inputs: a run that left a
// response or FRF out says which and exits 3, one that could not compute or
// write exits 1, refused settings exit 2; and no header makes the program
// take memory or time its files do not justify, nor a FIFO hang it.
#include "ReliabilityFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace fs = std::filesystem;

namespace {

// When the text is absent the assertion marks the test as failed and leaves the file as it was,
// but returns only from this helper, so the caller carries on.
void ReplaceFirst(const fs::path& file, const std::string& from, const std::string& to)
{
    std::string text = ReadFileBytes(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    PutFileBytes(file, text.replace(at, from.size(), to));
}

// Line `line` (from 0) of a text file replaced.
void ReplaceLine(const fs::path& file, int line, const std::string& with)
{
    std::string text = ReadFileBytes(file);
    std::size_t start = 0;
    for (int i = 0; i < line; ++i)
        start = text.find('\n', start) + 1;
    // The line break itself stays, so the lines after this one keep their numbers.
    const std::size_t end = text.find('\n', start);
    PutFileBytes(file, text.replace(start, end - start, with));
}

// Cuts bytes off the end; `by` must not exceed the file's size, as the subtraction is unsigned.
void Shorten(const fs::path& file, std::uintmax_t by) { fs::resize_file(file, fs::file_size(file) - by); }

void Fifo(const fs::path& file)
{
    // mkfifo fails if the name exists, so the regular file goes first. Opening a FIFO for reading
    // normally blocks until a writer comes, and these tests never provide one.
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
}

// One way to spoil the inputs and what the run must then do. `spoil` changes the files on disk
// before the program starts; every text in `named` must appear on stderr, and an empty list asks
// for none.
struct InputCase {
    const char* name;
    std::function<void(const fs::path& data, const fs::path& project)> spoil;
    std::vector<std::string> actions;
    int exitCode;
    std::vector<std::string> named; // in what the run says on stderr
};

// GoogleTest takes only letters, digits and underscores in these names and needs them unique,
// which binds the `name` of each case.
std::string CaseName(const testing::TestParamInfo<InputCase>& info) { return info.param.name; }
// GoogleTest finds this by argument-dependent lookup and shows the name where it would otherwise
// print the bytes of the struct.
void PrintTo(const InputCase& input, std::ostream* out) { *out << input.name; }

// The checks look for English words such as "left out", hence the language option.
const std::vector<std::string> kCompute = {"--english", "--compute"};

std::vector<InputCase> InputCases()
{
    // Response first, then path: frf(d, 3, 2) is Car011#3_2.frf.
    const auto frf = [](const fs::path& data, int r, int p) {
        return data / ("Car011#" + std::to_string(r) + "_" + std::to_string(p) + ".frf");
    };
    // wave(d, 8, "tsp") is Car011#R8.tsp, the header, and "sts" gives the sample file beside it.
    const auto wave = [](const fs::path& data, int r, const char* kind) {
        return data / ("Car011#R" + std::to_string(r) + "." + kind);
    };
    // The cases capture by value because frf and wave are gone once this function returns, long
    // before a test calls `spoil`.
    return {
        {"valid", [](const fs::path&, const fs::path&) {}, kCompute, 0, {}},
        {"sample_file_one_byte_short",
         [=](const fs::path& d, const fs::path&) { Shorten(wave(d, 3, "sts"), 1); },
         kCompute,
         3,
         {"left out", "Car011#R3.sts"}},
        {"sample_file_empty",
         [=](const fs::path& d, const fs::path&) { fs::resize_file(wave(d, 2, "sts"), 0); },
         kCompute,
         3,
         {"left out", "Car011#R2.sts"}},
        {"sample_file_a_fifo",
         [=](const fs::path& d, const fs::path&) { Fifo(wave(d, 8, "sts")); },
         kCompute,
         3,
         {"left out", "Car011#R8.sts"}},
        {"wave_header_a_fifo",
         [=](const fs::path& d, const fs::path&) { Fifo(wave(d, 8, "tsp")); },
         kCompute,
         3,
         {"left out", "Car011#R8.tsp"}},
        {"frf_frequency_absurd",
         [=](const fs::path& d, const fs::path&) { ReplaceLine(frf(d, 1, 1), 0, "1e308,0,-2,0"); },
         kCompute,
         3,
         {"left out", "Car011#1_1.frf"}},
        {"frf_value_not_a_number",
         [=](const fs::path& d, const fs::path&) { ReplaceLine(frf(d, 2, 4), 7, "nan"); },
         kCompute,
         3,
         {"left out", "Car011#2_4.frf"}},
        {"frf_a_fifo",
         [=](const fs::path& d, const fs::path&) { Fifo(frf(d, 3, 2)); },
         kCompute,
         3,
         {"left out", "Car011#3_2.frf"}},
        {"frf_missing_that_the_project_lists",
         [=](const fs::path& d, const fs::path&) { fs::remove(frf(d, 3, 2)); },
         kCompute,
         3,
         {"left out", "Car011#3_2.frf"}},
        {"frf_missing_that_auto_does_not_need",
         [=](const fs::path& d, const fs::path& project) {
             fs::remove(frf(d, 3, 2));
             std::string text = ReadFileBytes(project);
             // Everything from the key to the end of the file is dropped and the closing brace
             // written anew, so "frf_available" has to stay the last entry of the project file.
             text = text.substr(0, text.find("\"frf_available\"")) + "\"frf_available\": \"auto\"\n}\n";
             PutFileBytes(project, text);
         },
         kCompute,
         0,
         {}},
        {"frf_missing_that_the_project_marks_unavailable",
         [=](const fs::path& d, const fs::path& project) {
             fs::remove(frf(d, 3, 2)); // response 3, path 2: row 2, column 3
             // The pattern spans two rows because the rows read alike: one row of ones would match
             // the first, while the pair lets the zero land in the second.
             ReplaceFirst(project, "[1, 1, 1, 1, 1, 1, 1, 1],\n    [1, 1, 1, 1, 1, 1, 1, 1],",
                          "[1, 1, 1, 1, 1, 1, 1, 1],\n    [1, 1, 0, 1, 1, 1, 1, 1],");
         },
         kCompute,
         0,
         {}},
        {"no_response_wave_at_all",
         [=](const fs::path& d, const fs::path&) {
             // With every response's header gone nothing is left to compute, so this is a failure
             // with status 1 and not a partial result with status 3.
             for (int r = 1; r <= kDemoResponses; ++r)
                 fs::remove(wave(d, r, "tsp"));
         },
         kCompute,
         1,
         {"--compute"}},
        {"an_output_that_fails",
         [](const fs::path&, const fs::path&) {},
         {"--english", "--compute", "--export-uff", "no-such-folder/results.uff"},
         1,
         {"results.uff"}},
        {"a_setting_refused",
         [](const fs::path&, const fs::path&) {},
         {"--english", "--style", "sideways"},
         2,
         {"sideways"}},
    };
}

// Each case gets its own fixture object, through which the test reaches the data, the project and
// the batch run.
class ExitStatusTest : public ReliabilityFixture, public testing::WithParamInterface<InputCase> {};

TEST_P(ExitStatusTest, SaysWhatTheRunLeftOutOrCouldNotDo)
{
    // Must come before Batch, as the program reads the files when it starts.
    GetParam().spoil(Data(), Project());
    ChildOptions watched;
    watched.timeout = std::chrono::seconds(60);
    const ChildRun run = Batch(GetParam().actions, watched);
    // Checked first, since a hung run has exit code -1 and would otherwise show up as a wrong
    // status.
    ASSERT_FALSE(run.hung) << "the run hung";
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    for (const std::string& text : GetParam().named)
        EXPECT_NE(run.err.find(text), std::string::npos) << "\"" << text << "\" in:\n" << run.err;
    // The converse also holds: a run that reports success must not mention anything left out, as
    // when a missing FRF is marked unavailable.
    if (GetParam().exitCode == 0) {
        EXPECT_EQ(run.err.find("left out"), std::string::npos) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ExitStatusTest, testing::ValuesIn(InputCases()), CaseName);

// A wave header that declares a million blocks for a file of a few
// thousand bytes is refused by the file's size, before rows of gigabytes
// are reserved and zeroed.
TEST_F(ReliabilityFixture, AHeaderDeclaringAHugeWaveCostsNoMemory)
{
    ChildOptions watched;
    watched.timeout = std::chrono::seconds(60);
    // The untouched inputs give the memory baseline, so the limit below follows the machine and
    // build instead of being a fixed figure.
    const ChildRun normal = Batch(kCompute, watched);
    ASSERT_EQ(normal.exitCode, 0) << normal.err;
    // A later response: the others are loaded and computed.
    ReplaceFirst(Data() / "Car011#R5.tsp", "5120,2,32,", "5120,2,1048576,");
    const ChildRun bomb = Batch(kCompute, watched);
    ASSERT_FALSE(bomb.hung);
    // Status 3 and not 1, because only response 5 is refused and the rest still give a result.
    EXPECT_EQ(bomb.exitCode, 3) << bomb.err;
    EXPECT_NE(bomb.err.find("left out: " + (Data() / "Car011#R5").string()), std::string::npos) << bomb.err;
    // Twice the normal peak plus 64 MB: for a normal peak of 100000 KB the limit is 265536 KB. The
    // slack absorbs variation between runs, yet stays far below the gigabytes the header asks for.
    EXPECT_LT(bomb.peakMemoryKb, 2 * normal.peakMemoryKb + 64 * 1024)
        << "the normal run's peak was " << normal.peakMemoryKb << " KB";
}

// The universal file tool given a FIFO returns at once with a message.
TEST_F(ReliabilityFixture, TheUniversalFileToolRefusesAFifo)
{
    // Nothing ever opens this FIFO for writing, so a tool that simply opened it to read would wait
    // until the timeout.
    ASSERT_EQ(::mkfifo((Dir() / "records.uff").c_str(), 0666), 0);
    ChildOptions watched;
    watched.timeout = std::chrono::seconds(30);
    // The type spelled out on the first list fixes the element type for the second. Both commands
    // name the file relative to Dir(), where the tool runs.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"info", "records.uff"}, {"import", "--out", "imported", "records.uff"}}) {
        const ChildRun run = RunChild(ToolBinary("kovu-uff"), args, Dir(), watched);
        ASSERT_FALSE(run.hung) << args[0];
        // Any failure status will do here, unlike the exact codes asked of the batch runner; a
        // tool killed by a signal is also nonzero at -1, so the message is checked too.
        EXPECT_NE(run.exitCode, 0) << args[0];
        EXPECT_NE(run.err.find("records.uff"), std::string::npos) << run.err;
    }
}

} // namespace
