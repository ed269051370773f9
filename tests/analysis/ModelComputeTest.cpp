// The model without any window: it loads a synthetic project whose forces
// are known, computes it and tells the reporter what it does, in order.
#include "RecordingReporter.h"

#include "SynthProject.h"
#include "analysis/AnalysisTexts.h"
#include "analysis/ResultsExport.h"
#include "analysis/TpaModel.h"
#include "analysis/UffResults.h"
#include "compute/ComputeTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// (path, line) -> the mean |F|^2 kovu-synth wrote into its forces file.
std::map<std::pair<int, int>, double> ReadTruePowers(const std::string& file)
{
    // The map stays empty when the file cannot be opened. The caller looks entries up with at(),
    // which throws on a missing key, so a lost forces file fails the test instead of comparing
    // with zeros.
    std::map<std::pair<int, int>, double> power;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');)
            f.push_back(field);
        // Only rows of four fields that start with "power" are taken, so text in other rows does
        // not reach std::stoi, which throws on it. Paths count from 1 in the file and from 0 in
        // the key, while the line number is taken as it is: "power,2,7,0.5" becomes power[{1, 7}]
        // = 0.5.
        if (f.size() == 4 && f[0] == "power")
            power[{std::stoi(f[1]) - 1, std::stoi(f[2])}] = std::stod(f[3]);
    }
    return power;
}

// Each test gets a folder, a synthetic project, a reporter and a model of its own, because gtest
// builds the fixture anew for every test. SetUp only fills the settings; loading and computing are
// left to the tests, since some of them check the state before that.
class ModelComputeTest : public ::testing::Test {
protected:
    // There are more responses than paths, so the forces have more equations than unknowns. A is
    // the number of frames and comes back as the number of averages.
    static constexpr int P = 3, R = 5, A = 4;

    void SetUp() override
    {
        // mkdtemp overwrites the six X in place, so it needs a writable buffer, and the pattern
        // holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "kovu-model-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        // Without noise the computed forces can be held against the written ones to a relative
        // 1e-7, and the fixed seed gives the same project on every run.
        auto parsed = ParseSynthArguments({"--paths", std::to_string(P), "--responses", std::to_string(R), "--frames",
                                           std::to_string(A), "--sample-type", "5", "--noise", "0", "--seed", "17",
                                           "--test-name", "Road", "--test-no", "07"});
        ASSERT_EQ(parsed.status, SynthParseStatus::Run) << parsed.message;
        parsed.options.strOutDir = m_dir.string();
        m_project = GenerateSynthProject(parsed.options);
        ASSERT_TRUE(m_project.bOk) << m_project.strError;

        // The data files are found by folder, test name and test number, so these must repeat what
        // the generator was given above.
        m_settings.m_strDataPath = m_project.strDataDir;
        m_settings.m_strTestName = "Road";
        m_settings.m_strTestNo = "07";
        m_settings.m_nPathCount = P;
        m_settings.m_nResponseItems = R;
        for (int r = 0; r < R; ++r) {
            // Entry slots count from 0 but hold response numbers from 1, while the point names are
            // indexed by the response number itself. Slot 0 therefore holds response 1, whose name
            // is at index 1.
            m_settings.m_nEntryNumber[r] = r + 1;
            m_settings.m_strMeasPoint[r + 1] = "Point " + std::to_string(r + 1);
            for (int p = 0; p < P; ++p)
                m_settings.m_bFrfFlag[p][r] = 1;
        }
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    SynthResult m_project;
    AnalysisSettings m_settings;
    RecordingReporter m_reporter;
    TpaModel m_model;
};

TEST_F(ModelComputeTest, LoadsAndComputesTheKnownForcesWithNoWindow)
{
    // Both loads come before the computation, which takes its sample count and sampling rate from
    // what they leave in the model.
    m_model.LoadResponseWaves(m_settings, m_reporter);
    m_model.LoadFrfs(m_settings, m_reporter);
    ASSERT_EQ(m_model.m_inputs.nWavesLoaded, R);
    EXPECT_EQ(m_model.m_inputs.LeftOutText(), "");
    ASSERT_GT(m_model.m_nLines, 1);
    // The end time is the number of samples divided by the rate, so the whole record is used.
    m_model.ComputeTpa(m_settings, 0.0, m_model.m_nSamples / m_model.m_dSampleFreq, m_reporter);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_reporter.m_messages.empty()) << m_reporter.m_messages.front();
    ASSERT_EQ(m_model.m_bComputed, 1);
    EXPECT_FALSE(m_model.m_bComputeFailed);
    EXPECT_EQ(m_model.m_nAverages, A);
    EXPECT_EQ(m_model.m_nCompletedComputations, 1);
    EXPECT_TRUE(m_model.HasResults(m_settings));

    const auto truth = ReadTruePowers(m_project.strForcesFile);
    // The tolerance is relative. Where the expected power is 0, the floor of 1e-300 keeps the
    // bound above zero (1e-307), so an exact 0 still passes the strict comparison.
    for (int l = 0; l < m_model.m_nLines; ++l) {
        for (int p = 0; p < P; ++p) {
            const double expected = truth.at({p, l});
            ASSERT_LT(std::fabs(m_model.m_ppForcePower[p][l] - expected), 1e-7 * std::fmax(expected, 1e-300))
                << p << " " << l;
        }
        // The powers summed over the paths must give back the measured response. There is no floor
        // here, so a response power of 0 would fail, as 0 < 0 is false.
        for (int r = 0; r < R; ++r)
            ASSERT_LT(std::fabs(m_model.m_ppTotalPower[r][l] - m_model.m_ppResponsePower[r][l]),
                      1e-7 * m_model.m_ppResponsePower[r][l])
                << r << " " << l;
    }
    // A finished computation leaves the status and progress bar empty, the
    // note cleared and the drawing to be redone.
    const std::vector<std::string> ending(m_reporter.m_calls.end() - 5, m_reporter.m_calls.end());
    // Only the last five calls are compared, so the progress reported earlier may change without
    // touching this test.
    EXPECT_EQ(ending, (std::vector<std::string>{"status ", "range 0 0", "show", "note ", "redraw erase"}));
}

TEST_F(ModelComputeTest, ExportsTheComputedResultsWithNoWindow)
{
    fs::create_directory(m_dir / "out");
    EXPECT_FALSE(m_model.HasResults(m_settings));
    m_model.LoadResponseWaves(m_settings, m_reporter);
    m_model.LoadFrfs(m_settings, m_reporter);
    m_model.ComputeTpa(m_settings, 0.0, m_model.m_nSamples / m_model.m_dSampleFreq, m_reporter);
    ASSERT_TRUE(m_model.HasResults(m_settings));

    // The files are read back only after Commit, whose result is false when it succeeded.
    FolderOutput output((m_dir / "out").string());
    ASSERT_TRUE(WriteResultFiles(m_model, m_settings, output));
    ASSERT_FALSE(output.Commit());
    std::ifstream forces(m_dir / "out" / "forces.csv");
    std::string header, first;
    std::getline(forces, header);
    std::getline(forces, first);
    // rfind with position 0 matches only at the start, so this fixes the first two columns and
    // leaves the names of the force columns open.
    EXPECT_EQ(header.rfind("line,frequency_hz,", 0), 0u) << header;
    // Line 0: its number, 0 Hz, then the first column read back exactly.
    std::stringstream fields(first);
    std::string line, frequency, value;
    std::getline(fields, line, ',');
    std::getline(fields, frequency, ',');
    std::getline(fields, value, ',');
    EXPECT_EQ(line, "0");
    EXPECT_EQ(std::stod(frequency), 0.0);
    // This is an exact comparison, so the file must carry enough digits for a double to survive
    // being written and read.
    EXPECT_EQ(std::stod(value), m_model.m_ppForcePower[0][0]);
    for (int r = 1; r <= R; ++r)
        EXPECT_TRUE(fs::exists(m_dir / "out" / ("response_" + std::to_string(r) + ".csv"))) << r;

    // Per response its target, total, a path each and a component each;
    // then a force each.
    const std::vector<uff::Record58> records = UffResultRecords(m_model, m_settings);
    // With 5 responses and 3 paths this is 5 * (2 + 3 + 3) + 3 = 43 records.
    ASSERT_EQ(records.size(), static_cast<size_t>(R * (2 + P + P) + P));
    EXPECT_EQ(records.front().idLines[0], "Target: Point 1");
    EXPECT_EQ(records.front().idLines[1], "Road 07");
    // The forces come after all the responses, so the last record belongs to the last path, index
    // P - 1.
    EXPECT_EQ(records.back().values.size(), static_cast<size_t>(m_model.m_nLines));
    EXPECT_EQ(records.back().values[1], m_model.m_ppForcePower[P - 1][1]);
}

TEST_F(ModelComputeTest, WaveLoaderTellsItsStatusProgressAndTimeRangeInOrder)
{
    m_model.LoadResponseWaves(m_settings, m_reporter);
    ASSERT_GT(m_model.m_dSampleFreq, 0.0);
    // std::to_string writes six decimals, and the recording reporter formats the time with the
    // same function, so the two texts can be compared as they are.
    const std::string seconds = std::to_string(m_model.m_nSamples / m_model.m_dSampleFreq);
    EXPECT_EQ(m_reporter.m_calls,
              (std::vector<std::string>{"status " + std::string(AnalysisTexts::kLoadResponseWave.In(true)), "range 1 5",
                                        "position 0", "time " + seconds, "position 1", "position 2", "position 3",
                                        "position 4"}));
    // A new reporter drops the calls of the wave load, so the indexes below count from the first
    // call of the FRF load, this time in Chinese.
    m_reporter = RecordingReporter(false);
    m_model.LoadFrfs(m_settings, m_reporter);
    ASSERT_FALSE(m_reporter.m_calls.empty());
    EXPECT_EQ(m_reporter.m_calls.front(), "status " + std::string(AnalysisTexts::kLoadFrf.In(false)));
    EXPECT_EQ(m_reporter.m_calls.back(), "position " + std::to_string(P * R)) << "the bar ends full";
    EXPECT_EQ(m_reporter.m_calls[2], "position 0");
    EXPECT_EQ(m_reporter.m_calls[3], "cursor " + std::to_string((m_model.m_nLines - 1) / 2));
}

TEST_F(ModelComputeTest, NothingLoadedIsRefusedWithTheMessageInTheReportersLanguage)
{
    // The same model is asked twice, so the first refusal must leave nothing behind that changes
    // the second.
    for (bool english : {true, false}) {
        RecordingReporter reporter(english);
        m_model.ComputeTpa(m_settings, 0.0, 1.0, reporter);
        EXPECT_EQ(reporter.m_messages, (std::vector<std::string>{ComputeTexts::kNoResponseWave.In(english)}));
        EXPECT_EQ(m_model.m_bComputed, 0);
    }
}

} // namespace
