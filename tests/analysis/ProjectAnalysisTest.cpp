// A project analysed without any window, in the window's order: the
// settings it hands the model, the response list, the time range offered
// after a load and the refusals of data files.
#include "SynthProject.h"
#include "analysis/AnalysisTexts.h"
#include "analysis/ProjectAnalysis.h"
#include "analysis/StderrReporter.h"
#include "analysis/project/DataFileNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every list has a different value in each place, so an index that is off by one shows up. The
// settings mix two ways of indexing: some arrays count slots from 0, others use the response
// number from 1 and leave index 0 unused.
TEST(AnalysisSettingsOf, TakesTheProjectAsTheHostAndThePanelHandItOn)
{
    ProjectSettings project;
    project.dataPath = "/data";
    project.testName = "Road";
    project.testNo = "07";
    project.paths = {"Mount", "Arm"};
    project.responses = {"Seat", "Ear", "Floor"};
    project.frfAvailable = {{true, false, true}, {true, true, false}};
    project.responseDofs = {{11, 3}, {12, -1}, {13, 0}};
    project.pathDofs = {{1, -3}, {2, 2}};
    project.inversion = {TpaInversionMethod::Tsvd, 0.25};
    // Validation responses are given by number and stored by slot, so the 2 here sets flag 1
    // below.
    project.validationResponses = {2};
    project.responseWeighting = TpaWeighting::Given;
    project.responseWeights = {2.0, 0.5, 4.0};
    project.minCoherence = 0.8;

    // The list stops before response 3.
    const AnalysisSettings s = AnalysisSettingsOf(project, 2);
    EXPECT_EQ(s.m_strDataPath, "/data");
    EXPECT_EQ(s.m_strTestName + s.m_strTestNo, "Road07");
    EXPECT_EQ(s.m_nPathCount, 2);
    EXPECT_EQ(s.m_nResponseItems, 2);
    EXPECT_EQ(s.m_nEntryNumber[0], 1);
    EXPECT_EQ(s.m_nEntryNumber[1], 2);
    // A slot past the listed responses holds 0, which is no response number.
    EXPECT_EQ(s.m_nEntryNumber[2], 0);
    EXPECT_EQ(s.m_strExcitation[1], "Arm");
    // Response points by number, all of the project's.
    EXPECT_EQ(s.m_strMeasPoint[0], "");
    EXPECT_EQ(s.m_strMeasPoint[3], "Floor");
    // The flags still cover response 3, although the list stops before it; rows are paths and
    // columns are responses.
    const int flags[2][3] = {{1, 0, 1}, {1, 1, 0}};
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(s.m_bFrfFlag[p][r], flags[p][r]) << p << " " << r;
    // The response DOFs are indexed by response number, so index 2 is the second pair, {12, -1}.
    // The path DOFs further down are indexed from 0.
    EXPECT_EQ(s.m_bResponseDofKnown[2], 1);
    EXPECT_EQ(s.m_nResponseNode[2], 12);
    EXPECT_EQ(s.m_nResponseDirection[2], -1);
    EXPECT_EQ(s.m_bResponseDofKnown[0], 0);
    EXPECT_EQ(s.m_nPathNode[1], 2);
    EXPECT_EQ(s.m_nPathDirection[0], -3);
    EXPECT_EQ(s.m_inversion, project.inversion);
    EXPECT_EQ(s.m_bValidationResponse[0], 0);
    EXPECT_EQ(s.m_bValidationResponse[1], 1);
    EXPECT_EQ(s.m_nResponseWeighting, TpaWeighting::Given);
    EXPECT_EQ(s.m_dResponseWeight[2], 4.0);
    EXPECT_EQ(s.m_dResponseWeight[3], 1.0) << "beyond the project's weights, as the host fills them";
    EXPECT_EQ(s.m_dMinCoherence, 0.8);
}

TEST(WholeWaveEnd, IsTheRecordLengthAsTheEndEditShowsIt)
{
    struct Case {
        int samples;
        double fs;
        double end;
    };
    // The end is rounded to two decimals, which may go past the record: 2000 / 3000 = 0.6667 gives
    // 0.67, and 5 / 1000 = 0.005 gives 0.01. A rate of 0 gives 0 instead of a division by zero.
    for (const Case& c : {Case{4096, 2048.0, 2.0}, Case{1000, 3000.0, 0.33}, Case{2000, 3000.0, 0.67},
                          Case{5, 1000.0, 0.01}, Case{7, 1000.0, 0.01}, Case{0, 1000.0, 0.0}, Case{100, 0.0, 0.0}}) {
        TpaModel model;
        model.m_nSamples = c.samples;
        model.m_dSampleFreq = c.fs;
        EXPECT_EQ(WholeWaveEnd(model), c.end) << c.samples << " / " << c.fs;
    }
}

// Each test works on generated files of its own, so it may delete some of them to provoke a
// refusal without disturbing the others.
class ProjectAnalysisTest : public ::testing::Test {
protected:
    static constexpr int P = 2, R = 4;

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kovu-headless-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        auto parsed = ParseSynthArguments({"--paths", std::to_string(P), "--responses", std::to_string(R), "--frames",
                                           "3", "--seed", "5", "--test-name", "Road", "--test-no", "07"});
        ASSERT_EQ(parsed.status, SynthParseStatus::Run) << parsed.message;
        parsed.options.strOutDir = m_dir.string();
        m_synth = GenerateSynthProject(parsed.options);
        ASSERT_TRUE(m_synth.bOk) << m_synth.strError;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A function that returns a value cannot use ASSERT, so a failed open is only recorded here.
    // The caller has to check the pointer before using it.
    std::unique_ptr<ProjectAnalysis> Open()
    {
        std::string error;
        auto analysis = ProjectAnalysis::Open(m_synth.strProjectFile, true, error);
        EXPECT_TRUE(analysis) << error;
        return analysis;
    }

    fs::path m_dir;
    SynthResult m_synth;
    StderrReporter m_reporter{true};
};

TEST_F(ProjectAnalysisTest, TheResponseListStopsAtTheFirstMissingSampleFile)
{
    const auto analysis = Open();
    ASSERT_TRUE(analysis);
    const std::string third = ResponseSampleFile(m_synth.strDataDir, "Road", "07", 3);
    const std::string fourth = ResponseSampleFile(m_synth.strDataDir, "Road", "07", 4);
    // The file goes after the project was opened, so the list must look at the disk when it is
    // made, not at what was there on opening.
    fs::remove(third);
    const ResponseList list = ListResponses(analysis->Project(), true);
    EXPECT_EQ(list.listed, 2);
    // Response 4 is left out although its file exists, because the list has no gaps: everything
    // after the first missing file is unlisted.
    ASSERT_EQ(list.unlisted.size(), 2u);
    EXPECT_EQ(list.unlisted[0].rfind(third, 0), 0u) << list.unlisted[0];
    EXPECT_EQ(list.unlisted[1], fourth + ": not listed: the response list stops at " + third);
    // The load refuses a project whose responses the list cannot all hold.
    std::string error;
    EXPECT_EQ(analysis->Load(m_reporter, error), HeadlessOutcome::Refused);
    EXPECT_NE(error.find(third), std::string::npos) << error;
}

TEST_F(ProjectAnalysisTest, AMissingFrfFileRefusesTheLoadNamingIt)
{
    // The response number comes before the path number: this is the FRF of response 2 and path 1.
    const std::string frf = FrfFile(m_synth.strDataDir, "Road", "07", 2, 1);
    fs::remove(frf);
    // Opening must still succeed without the file; it is the load that refuses.
    const auto analysis = Open();
    ASSERT_TRUE(analysis);
    std::string error;
    EXPECT_EQ(analysis->Load(m_reporter, error), HeadlessOutcome::Refused);
    EXPECT_NE(error.find(frf), std::string::npos) << error;
}

TEST_F(ProjectAnalysisTest, ComputesOverTheWholeWaveByDefault)
{
    const auto analysis = Open();
    ASSERT_TRUE(analysis);
    std::string error;
    ASSERT_EQ(analysis->Load(m_reporter, error), HeadlessOutcome::Done) << error;
    EXPECT_EQ(analysis->ResponseCount(), R);
    ASSERT_EQ(analysis->Compute(m_reporter), HeadlessOutcome::Done);
    const TpaModel& model = analysis->Model();
    EXPECT_TRUE(model.HasResults(analysis->Settings()));
    EXPECT_EQ(model.m_dTimeStart, 0.0);
    // 3 frames of 1024 samples at 5120 Hz: 0.6 s, all of them averaged.
    EXPECT_EQ(model.m_dTimeEnd, 0.6);
    // The frame count equals the averages only because the whole record is used and the frames do
    // not overlap: 3 * 1024 samples give 3.
    EXPECT_EQ(model.m_nAverages, 3);
    // A range past the wave's start is a setting refused.
    EXPECT_EQ(analysis->Compute(5.0, 6.0, m_reporter), HeadlessOutcome::Refused);
}

TEST_F(ProjectAnalysisTest, ValidationTakesOnlyListedResponses)
{
    const auto analysis = Open();
    ASSERT_TRUE(analysis);
    std::string error;
    ASSERT_EQ(analysis->Load(m_reporter, error), HeadlessOutcome::Done) << error;
    // One number out of range refuses the whole list. Response 2 is valid here, yet its flag must
    // stay 0, as the check after the message shows.
    EXPECT_FALSE(analysis->SetValidation({2, R + 1}, error));
    EXPECT_EQ(error, "Response 5 cannot be held out for validation: the responses loaded are 1 to 4.");
    EXPECT_EQ(analysis->Settings().m_bValidationResponse[1], 0);
    EXPECT_TRUE(analysis->SetValidation({2, 4}, error));
    EXPECT_EQ(analysis->Settings().m_bValidationResponse[1], 1);
    EXPECT_EQ(analysis->Settings().m_bValidationResponse[3], 1);
    // A call replaces the earlier choice instead of adding to it, so an empty list clears the
    // flags.
    EXPECT_TRUE(analysis->SetValidation({}, error));
    EXPECT_EQ(analysis->Settings().m_bValidationResponse[1], 0);
}

} // namespace
