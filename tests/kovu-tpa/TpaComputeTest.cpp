// kovu-tpa compute in-process on small synthetic projects: its exit
// statuses, that a refusal or a failure writes nothing, and its JSON
// summary against the CSV files of the same computation.
#include "CsvFile.h"
#include "SynthProject.h"
#include "TpaCommand.h"

#include "analysis/project/DataFileNames.h"
#include "compute/WorkerPool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct CommandRun {
    int status;
    std::string out, err;
};

// Calls the command as a function and collects both streams apart, so a test can tell what went to
// standard output from what went to standard error.
CommandRun RunKovuTpa(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = RunTpaCommand(args, out, err);
    return {status, out.str(), err.str()};
}

class TpaComputeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kovu-tpa-XXXXXX").string();
        // The real folder name replaces the X's inside the string, so m_dir is taken from it after
        // the call. Each test gets a folder of its own, removed in TearDown.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A project of kovu-synth with its options; the project file.
    std::string Synth(const std::string& name, std::vector<std::string> args)
    {
        // The test name and number are fixed here because the cases below rebuild the names of
        // data files from "Road" and "3". A change on one side alone would make them remove files
        // that do not exist.
        args.insert(args.end(), {"--test-name", "Road", "--test-no", "3"});
        auto parsed = ParseSynthArguments(args);
        EXPECT_EQ(parsed.status, SynthParseStatus::Run) << parsed.message;
        parsed.options.strOutDir = (m_dir / name).string();
        // Kept in the fixture so that a case can find the files of the project just made. The next
        // call of Synth overwrites it.
        m_synth = GenerateSynthProject(parsed.options);
        EXPECT_TRUE(m_synth.bOk) << m_synth.strError;
        return m_synth.strProjectFile;
    }

    fs::path m_dir;
    SynthResult m_synth;
};

// Each case: the project it makes (its folder, the kovu-synth options and
// what is done to it after), the options, the status and what the message
// must name.
struct StatusCase {
    // Also the name of the project's folder, so it must be unique within the table.
    const char* name;
    std::vector<std::string> synth;
    std::function<std::string(const SynthResult&)> spoil; // returns the text the message names
    std::vector<std::string> options;
    int status;
};

// Each case makes a fresh project, spoils it, runs the command with both exports and compares the
// status, the message and what is on disk. Status 2 goes with input that is refused, status 1 with
// a computation that finds no solution.
TEST_F(TpaComputeTest, ExitStatusesAndNothingWrittenOnFailure)
{
    const std::vector<std::string> small = {"--paths", "2", "--responses", "3", "--frames", "2"};
    // Leaves the project as it is. The empty text it returns is found in any message, so such a
    // case checks the status and the files but no wording.
    const auto nothing = [](const SynthResult&) { return std::string(); };
    const std::vector<StatusCase> cases = {
        {"done", small, nothing, {}, 0},
        {"no-project", small,
         [](const SynthResult& s) {
             fs::remove(s.strProjectFile);
             return s.strProjectFile + ": the project file does not exist";
         },
         {}, 2},
        {"not-json", small,
         [](const SynthResult& s) {
             // Opening the stream truncates the project file, which then holds JSON broken off
             // after a key. The temporary stream closes at the end of the statement, so the text
             // is on disk before the command reads it.
             std::ofstream(s.strProjectFile) << "{ \"paths\": ";
             return s.strProjectFile + ": not valid JSON";
         },
         {}, 2},
        {"missing-wave", small,
         [](const SynthResult& s) {
             const std::string file = ResponseWaveHeaderFile(s.strDataDir, "Road", "3", 2);
             fs::remove(file);
             return file;
         },
         {}, 2},
        {"missing-frf", small,
         [](const SynthResult& s) {
             // With two paths and three responses, 3 can only be the response and 2 the path. The
             // message must name this very file.
             const std::string file = FrfFile(s.strDataDir, "Road", "3", 3, 2);
             fs::remove(file);
             return file;
         },
         {}, 2},
        {"unlisted-response", small, [](const SynthResult&) { return std::string("--response 4"); },
         {"--response", "4"}, 2},
        {"unlisted-validation", small, [](const SynthResult&) { return std::string("Response 5 cannot be held out"); },
         {"--validation", "1,5"}, 2},
        {"every-response-held-out", small, nothing, {"--validation", "1,2,3"}, 2},
        {"time-past-the-wave", small, nothing, {"--time", "10", "11"}, 2},
        {"no-solution",
         {"--paths", "2", "--responses", "3", "--frames", "2", "--missing-frf", "2:1,2:2,2:3"},
         [](const SynthResult&) { return std::string("No Solution"); }, {}, 1},
    };
    for (const StatusCase& c : cases) {
        const std::string project = Synth(c.name, c.synth);
        // Must follow Synth, which fills m_synth, and come before the run, which has to meet the
        // spoiled project.
        const std::string named = c.spoil(m_synth);
        // Nothing creates this folder beforehand, so whether it exists after the run tells if the
        // command wrote there.
        const fs::path out = m_dir / c.name / "out";
        std::vector<std::string> args = {"compute", project,         "--export", (out / "csv").string(),
                                         "--export-uff", (out / "r.uff").string(), "--language", "english"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CommandRun run = RunKovuTpa(args);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
        // Holds for the successful case too: without --json the command prints nothing to standard
        // output.
        EXPECT_TRUE(run.out.empty()) << c.name;
        EXPECT_NE(run.err.find(named), std::string::npos) << c.name << "\n" << run.err;
        // Tests the common parent of both exports, so even an empty folder left behind by a
        // refusal or failure would be noticed.
        EXPECT_EQ(fs::exists(out), c.status == 0) << c.name;
        if (c.status == 0) {
            EXPECT_TRUE(fs::exists(out / "csv" / "response_3.csv") && fs::exists(out / "r.uff")) << c.name;
        }
    }
}

TEST_F(TpaComputeTest, WithoutLanguageTheProjectsOwnSpeaks)
{
    // Path 2 loses its FRF to both responses, which makes the computation fail and gives it a
    // message to word. The language is set in the project and not in the command.
    const std::string project = Synth("chinese", {"--paths", "2", "--responses", "2", "--frames", "2",
                                                  "--missing-frf", "2:1,2:2", "--language", "chinese"});
    const CommandRun run = RunKovuTpa({"compute", project});
    EXPECT_EQ(run.status, 1);
    // The English wording must be absent as well, or a message in both languages would pass.
    EXPECT_EQ(run.err.find("every FRF of path 2 is zero"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("路径 2 的频响函数在此全为零"), std::string::npos) << run.err;
}

double SumOfColumn(const CsvTable& table, const std::string& column)
{
    const auto& header = table.at(0);
    const auto at = std::find(header.begin(), header.end(), column);
    // Not fatal, since the function returns a value. If the column is missing, at() below throws
    // for rows as long as the header instead of reading past their end.
    EXPECT_NE(at, header.end()) << column;
    double sum = 0.0;
    // Row 0 is the header, so the sum starts at row 1.
    for (std::size_t row = 1; row < table.size(); ++row)
        sum += std::stod(table[row].at(static_cast<std::size_t>(at - header.begin())));
    return sum;
}

// The levels and shares are those of the CSV files' power columns summed
// over the lines; the paths come largest first.
TEST_F(TpaComputeTest, TheJsonSummaryIsTheCsvFilesSummedOverTheLines)
{
    const std::string project = Synth("json", {"--paths", "3", "--responses", "4", "--frames", "5"});
    const fs::path csv = m_dir / "json-csv";
    const CommandRun run = RunKovuTpa({"compute", project, "--json", "--export", csv.string(), "--inversion", "tsvd:0.001"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json summary = nlohmann::json::parse(run.out);
    EXPECT_EQ(summary["frames"], 5);
    EXPECT_EQ(summary["lines"], 513);
    EXPECT_EQ(summary["line_spacing"], 5.0);
    // 513 lines spaced 5 Hz apart start at 0 and end at 512 * 5 = 2560 Hz.
    EXPECT_EQ(summary["frequency_range"], nlohmann::json::array({0.0, 2560.0}));
    EXPECT_EQ(summary["inversion"], nlohmann::json({{"method", "tsvd"}, {"parameter", 0.001}}));
    ASSERT_EQ(summary["responses"].size(), 4u);
    for (int r = 1; r <= 4; ++r) {
        const nlohmann::json& response = summary["responses"][r - 1];
        const CsvTable table = ReadCsv(csv / ("response_" + std::to_string(r) + ".csv"));
        EXPECT_EQ(response["number"], r);
        EXPECT_EQ(response["name"], "Response " + std::to_string(r));
        const double total = SumOfColumn(table, "total_power");
        // The powers are summed first and turned into decibels once. Adding or averaging the
        // levels of single lines would give another number.
        EXPECT_NEAR(response["target_level_db"].get<double>(), 10 * std::log10(SumOfColumn(table, "target_power")),
                    1e-9);
        EXPECT_NEAR(response["total_level_db"].get<double>(), 10 * std::log10(total), 1e-9);
        ASSERT_EQ(response["paths"].size(), 3u);
        // Infinity lets the first path pass whatever its power. After that no path may exceed the
        // one before it, while equal powers are allowed.
        double before = INFINITY;
        for (const nlohmann::json& path : response["paths"]) {
            // The paths are sorted by size, so the position in the list says nothing about the
            // column. The path's own number picks it.
            const double power = SumOfColumn(table, "path" + std::to_string(path["number"].get<int>()) + "_power");
            EXPECT_NEAR(path["level_db"].get<double>(), 10 * std::log10(power), 1e-9);
            // The share is a ratio of powers, not of levels: a path with a quarter of the total
            // power has the share 0.25, though its level is only about 6 dB lower.
            EXPECT_NEAR(path["share"].get<double>(), power / total, 1e-12);
            EXPECT_LE(power, before);
            before = power;
        }
    }
    ASSERT_EQ(summary["condition_bands"].size(), 10u);
    const CsvTable diagnostics = ReadCsv(csv / "diagnostics.csv");
    double largest = 0.0;
    for (std::size_t row = 1; row <= 51; ++row) // band 0: lines 0 to floor(513 / 10) - 1
        largest = std::max(largest, std::stod(diagnostics[row][2]));
    EXPECT_EQ(summary["condition_bands"][0]["last_line"], 50);
    // The tolerance grows with the value, because a fixed one would be too strict for a large
    // maximum and too loose for a small one.
    EXPECT_NEAR(summary["condition_bands"][0]["max"].get<double>(), largest, 1e-9 * largest);

    // --response keeps that response alone, under its own number.
    const CommandRun one = RunKovuTpa({"compute", project, "--json", "--response", "3"});
    ASSERT_EQ(one.status, 0) << one.err;
    const nlohmann::json only = nlohmann::json::parse(one.out);
    ASSERT_EQ(only["responses"].size(), 1u);
    EXPECT_EQ(only["responses"][0]["number"], 3);
}

} // namespace

namespace {

TEST_F(TpaComputeTest, ThreadsSetTheEnginesThreadCount)
{
    const std::string project = Synth("threads", {"--paths", "2", "--responses", "2", "--frames", "2"});
    // The thread count belongs to the process and outlives the command, which is why it can be
    // read after the run. It is restored before the checks, so the tests that follow do not
    // inherit the 3.
    const int before = TpaThreadCount();
    const CommandRun run = RunKovuTpa({"compute", project, "--threads", "3"});
    const int during = TpaThreadCount();
    SetTpaThreadCount(before);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(during, 3);
}

} // namespace

namespace {

TEST_F(TpaComputeTest, AnExportFolderThatCannotBeMadeIsRefusedByName)
{
    const std::string project = Synth("blocked", {"--paths", "2", "--responses", "2", "--frames", "2"});
    // An ordinary file stands where the export folder's parent should be, so no folder can be
    // created beneath it, whatever the user's permissions.
    const fs::path file = m_dir / "a-file";
    std::ofstream(file) << "not a folder";
    const std::string folder = (file / "csv").string();
    const CommandRun run = RunKovuTpa({"compute", project, "--export", folder, "--language", "english"});
    // A folder that cannot be made counts as refused input, status 2, and the message must give
    // the full path that was asked for.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(folder + ": the folder cannot be made."), std::string::npos) << run.err;
}

} // namespace
