/*
 * Checks the path from a finished analysis to its JSON summary. SummaryInputOf points a
 * SummaryInput at the rows of a workspace, SummariseResults sums those rows over the lines, ranks
 * the paths of each response and groups the condition numbers into bands, and SummaryJson writes
 * the outcome as text. The input holds bare pointers, so the rows and condition numbers must live
 * until SummariseResults has returned. Positions count from 0 in the structures and from 1 in the
 * JSON. Values that are not finite stay as they are in the summary and become null only in the
 * document.
 */
#include "ResultSummary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Rows that outlive the input pointing into them.
struct Rows {
    std::vector<std::vector<double>> rows;
    // Returns the address of the stored values, which stays good as long as this object lives and
    // the row itself is not resized.
    const double* Add(std::vector<double> row)
    {
        rows.push_back(std::move(row));
        return rows.back().data();
    }
};

// One response over four lines: target power 2 a line, total 1.5; path
// "A" contributes 0.25 a line, "B" 1 a line.
struct TwoConstantPaths : ::testing::Test {
    Rows rows;
    SummaryInput input;
    void SetUp() override
    {
        // Room for eight rows, so that the outer vector never reallocates while the input points
        // into them: four are added here, and EachResponseRanksItsOwnPaths adds four more.
        rows.rows.reserve(8);
        // Must match the length of every row, since the input carries only pointers and no sizes
        // of their own.
        input.lines = 4;
        input.lineSpacing = 2.5;
        input.firstFrequency = 0.0;
        // The last of four lines: 0 + 3 * 2.5.
        input.lastFrequency = 7.5;
        input.frames = 12;
        input.inversion = {TpaInversionMethod::Tsvd, 0.01};
        input.responses.push_back({"Ear", rows.Add({2, 2, 2, 2}), rows.Add({1.5, 1.5, 1.5, 1.5})});
        input.paths.push_back({"A", {rows.Add({0.25, 0.25, 0.25, 0.25})}});
        input.paths.push_back({"B", {rows.Add({1, 1, 1, 1})}});
    }
};

TEST_F(TwoConstantPaths, LevelsAreOfThePowerSummedOverTheLines)
{
    const ResultSummary summary = SummariseResults(input);
    ASSERT_EQ(summary.responses.size(), 1u);
    const ResponseSummary& r = summary.responses[0];
    EXPECT_DOUBLE_EQ(r.targetPower, 8.0);
    EXPECT_DOUBLE_EQ(r.totalPower, 6.0);
    EXPECT_NEAR(r.targetLevelDb, 9.030899869919435, 1e-12); // 10 log10 8
    EXPECT_NEAR(r.totalLevelDb, 7.781512503836436, 1e-12);  // 10 log10 6
}

TEST_F(TwoConstantPaths, PathsComeLargestFirstWithTheirShareOfTheTotal)
{
    // Copied, not bound to a reference: the summary is a temporary that is gone at the end of this
    // statement.
    const ResponseSummary r = SummariseResults(input).responses[0];
    ASSERT_EQ(r.paths.size(), 2u);
    EXPECT_EQ(r.paths[0].name, "B");
    // The index of the path in the input, kept through the sorting: B was added second.
    EXPECT_EQ(r.paths[0].path, 1);
    // The share is taken of the response's total power, 4 * 1.5 = 6, and not of the sum of the
    // contributions, 5, so the shares need not add up to 1.
    EXPECT_DOUBLE_EQ(r.paths[0].share, 4.0 / 6.0);
    EXPECT_NEAR(r.paths[0].levelDb, 6.020599913279624, 1e-12); // 10 log10 4
    EXPECT_EQ(r.paths[1].name, "A");
    EXPECT_DOUBLE_EQ(r.paths[1].share, 1.0 / 6.0);
    EXPECT_NEAR(r.paths[1].levelDb, 0.0, 1e-12);
}

TEST_F(TwoConstantPaths, EachResponseRanksItsOwnPaths)
{
    input.responses.push_back({"Seat", rows.Add({1, 1, 1, 1}), rows.Add({1, 1, 1, 1})});
    // contributionPower has one row per response, in the order of the responses, so each path
    // needs a second row once "Seat" is added.
    input.paths[0].contributionPower.push_back(rows.Add({0.5, 0.5, 0.5, 0.5}));
    input.paths[1].contributionPower.push_back(rows.Add({0, 0.1, 0, 0.1}));
    const ResultSummary summary = SummariseResults(input);
    ASSERT_EQ(summary.responses.size(), 2u);
    EXPECT_EQ(summary.responses[0].paths[0].name, "B");
    EXPECT_EQ(summary.responses[1].paths[0].name, "A");
    // A gives 4 * 0.5 = 2 of a total of 4; B gives 0.2 of 4, which is 0.05.
    EXPECT_DOUBLE_EQ(summary.responses[1].paths[0].share, 0.5);
    EXPECT_DOUBLE_EQ(summary.responses[1].paths[1].share, 0.05);
}

TEST_F(TwoConstantPaths, APathWhoseSumIsNotANumberComesLast)
{
    // Put in front, so that its last place cannot come from the input order. NaN compares false
    // with everything, so a plain greater-than would not be a valid order for sorting.
    input.paths.insert(input.paths.begin(), SummaryInput::Path{"Broken", {rows.Add({1, kNaN, 1, 1})}});
    const ResponseSummary r = SummariseResults(input).responses[0];
    ASSERT_EQ(r.paths.size(), 3u);
    EXPECT_EQ(r.paths[0].name, "B");
    EXPECT_EQ(r.paths[1].name, "A");
    EXPECT_EQ(r.paths[2].name, "Broken");
}

TEST(PowerLevelDb, IsTenTimesTheDecimalLogarithm)
{
    EXPECT_DOUBLE_EQ(PowerLevelDb(100.0), 20.0);
    EXPECT_DOUBLE_EQ(PowerLevelDb(1e-3), -30.0);
    // Zero and negative powers are not clamped: they give minus infinity and NaN, and callers have
    // to cope with both.
    EXPECT_EQ(PowerLevelDb(0.0), -kInf);
    EXPECT_TRUE(std::isnan(PowerLevelDb(-1.0)));
    EXPECT_TRUE(std::isnan(PowerLevelDb(kNaN)));
}

struct BandCase {
    int lines;
    std::vector<int> firstLines; // of each band
};

TEST(ConditionBands, SplitTheLinesIntoTenNearlyEqualRuns)
{
    const BandCase cases[] = {
        {25, {0, 2, 5, 7, 10, 12, 15, 17, 20, 22}},
        {513, {0, 51, 102, 153, 205, 256, 307, 359, 410, 461}},
        {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {3, {0, 1, 2}},
        {1, {0}},
    };
    for (const BandCase& c : cases) {
        const std::vector<double> condition(static_cast<std::size_t>(c.lines), 1.0);
        // No responses and no paths: the bands need only the line count and the condition numbers.
        SummaryInput input;
        input.lines = c.lines;
        input.condition = condition.data();
        const ResultSummary summary = SummariseResults(input);
        ASSERT_EQ(summary.conditionBands.size(), c.firstLines.size()) << c.lines;
        for (std::size_t b = 0; b < c.firstLines.size(); ++b) {
            EXPECT_EQ(summary.conditionBands[b].firstLine, c.firstLines[b]) << c.lines << " band " << b;
            // Bands follow each other without a gap and lastLine is inclusive: of 25 lines, band 0
            // is 0 to 1 and band 9 is 22 to 24.
            const int next = b + 1 < c.firstLines.size() ? c.firstLines[b + 1] : c.lines;
            EXPECT_EQ(summary.conditionBands[b].lastLine, next - 1) << c.lines << " band " << b;
        }
    }
}

TEST(ConditionBands, GiveTheMedianAndTheLargestOfEachBand)
{
    // Condition l + 1 at line l, lines 2.5 Hz apart from 10 Hz; 25 lines
    // make bands of 2 and 3 lines.
    std::vector<double> condition(25);
    for (int l = 0; l < 25; ++l)
        condition[static_cast<std::size_t>(l)] = l + 1.0;
    // This value and the NaN below both fall into the last band, so the other nine stay finite.
    condition[24] = kInf;
    condition[22] = kNaN;
    SummaryInput input;
    input.lines = 25;
    input.firstFrequency = 10.0;
    input.lineSpacing = 2.5;
    input.condition = condition.data();
    const std::vector<ConditionBand> bands = SummariseResults(input).conditionBands;
    ASSERT_EQ(bands.size(), 10u);
    EXPECT_DOUBLE_EQ(bands[0].median, 1.5); // 1, 2
    EXPECT_DOUBLE_EQ(bands[0].max, 2.0);
    EXPECT_DOUBLE_EQ(bands[1].median, 4.0); // 3, 4, 5
    EXPECT_DOUBLE_EQ(bands[1].max, 5.0);
    EXPECT_DOUBLE_EQ(bands[1].firstFrequency, 15.0);
    EXPECT_DOUBLE_EQ(bands[1].lastFrequency, 20.0);
    // Lines 22 to 24: NaN left out, then the median of 24 and infinity.
    EXPECT_EQ(bands[9].median, kInf);
    // With an even count the median is the mean of the middle two, so one infinite value out of
    // two makes the median infinite as well as the maximum.
    EXPECT_EQ(bands[9].max, kInf);
}

TEST(ConditionBands, ABandOfNaNOnlyHasNoMedian)
{
    // Two lines make two bands of one line each, so the NaN is alone in its band and the next band
    // is not touched by it.
    const std::vector<double> condition = {kNaN, 3.0};
    SummaryInput input;
    input.lines = 2;
    input.condition = condition.data();
    const std::vector<ConditionBand> bands = SummariseResults(input).conditionBands;
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_TRUE(std::isnan(bands[0].median));
    EXPECT_TRUE(std::isnan(bands[0].max));
    EXPECT_EQ(bands[1].median, 3.0);
}

TEST(ConditionBands, NoneWithoutDiagnostics)
{
    SummaryInput input;
    // A line count alone makes no bands; the condition pointer is left unset.
    input.lines = 5;
    EXPECT_TRUE(SummariseResults(input).conditionBands.empty());
}

TEST_F(TwoConstantPaths, TheDocumentHoldsTheSummary)
{
    const std::vector<double> condition = {1, 2, 3, 4};
    input.condition = condition.data();
    const nlohmann::json json = nlohmann::json::parse(SummaryJson(SummariseResults(input)));
    EXPECT_EQ(json["frames"], 12);
    EXPECT_EQ(json["lines"], 4);
    EXPECT_EQ(json["line_spacing"], 2.5);
    EXPECT_EQ(json["frequency_range"], nlohmann::json::parse("[0.0, 7.5]"));
    EXPECT_EQ(json["inversion"], nlohmann::json::parse(R"({"method": "tsvd", "parameter": 0.01})"));
    const nlohmann::json& ear = json["responses"][0];
    EXPECT_EQ(ear["number"], 1);
    EXPECT_EQ(ear["name"], "Ear");
    EXPECT_NEAR(ear["target_level_db"].get<double>(), 9.030899869919435, 1e-12);
    EXPECT_NEAR(ear["total_level_db"].get<double>(), 7.781512503836436, 1e-12);
    ASSERT_EQ(ear["paths"].size(), 2u);
    // Path B has index 1 in the summary and number 2 here.
    EXPECT_EQ(ear["paths"][0]["number"], 2);
    EXPECT_EQ(ear["paths"][0]["name"], "B");
    EXPECT_NEAR(ear["paths"][0]["share"].get<double>(), 4.0 / 6.0, 1e-15);
    EXPECT_EQ(ear["paths"][1]["number"], 1);
    ASSERT_EQ(json["condition_bands"].size(), 4u);
    EXPECT_EQ(json["condition_bands"][3]["median"], 4.0);
    EXPECT_EQ(json["condition_bands"][3]["first_frequency"], 7.5);
}

TEST_F(TwoConstantPaths, TheExactInversionHasNoParameterAndNoDiagnosticsGiveNull)
{
    input.inversion = {};
    const nlohmann::json json = nlohmann::json::parse(SummaryJson(SummariseResults(input)));
    // The whole object is compared, so a "parameter" key would fail the test even if it were null.
    // The missing bands, by contrast, keep their key and hold null rather than an empty array.
    EXPECT_EQ(json["inversion"], nlohmann::json::parse(R"({"method": "exact"})"));
    EXPECT_TRUE(json["condition_bands"].is_null());
}

TEST_F(TwoConstantPaths, NumbersThatAreNotFiniteBecomeNullAndTheDocumentStaysValid)
{
    // Each value is a band of its own: bands 0 and 1 are infinite, bands 2 and 3 have no number at
    // all.
    const std::vector<double> condition = {kInf, kInf, kNaN, kNaN};
    input.condition = condition.data();
    input.inversion = {TpaInversionMethod::Tikhonov, kNaN};
    input.lineSpacing = kInf;
    // A total of zero gives a level of minus infinity and, for every path, a share divided by
    // zero.
    input.responses[0].totalPower = rows.Add({0, 0, 0, 0});
    // One NaN line makes the whole sum NaN, and with it the level.
    input.responses[0].targetPower = rows.Add({1, kNaN, 1, 1});
    input.responses[0].name = "Ear \xff\xfe"; // not UTF-8
    const std::string text = SummaryJson(SummariseResults(input));
    // Checked before parsing, so that malformed text fails with the text shown instead of an
    // exception from parse.
    ASSERT_TRUE(nlohmann::json::accept(text)) << text;
    const nlohmann::json json = nlohmann::json::parse(text);
    EXPECT_TRUE(json["line_spacing"].is_null());
    EXPECT_TRUE(json["inversion"]["parameter"].is_null());
    const nlohmann::json& ear = json["responses"][0];
    EXPECT_TRUE(ear["target_level_db"].is_null());
    EXPECT_TRUE(ear["total_level_db"].is_null()); // 10 log10 0
    EXPECT_TRUE(ear["paths"][0]["share"].is_null()); // 4 / 0
    EXPECT_TRUE(ear["paths"][1]["share"].is_null());
    EXPECT_TRUE(json["condition_bands"][0]["median"].is_null());
    EXPECT_TRUE(json["condition_bands"][2]["max"].is_null());
    // Each of the two bad bytes is replaced by its own U+FFFD, which is EF BF BD in UTF-8; the
    // rest of the name is kept.
    EXPECT_EQ(ear["name"], "Ear \xef\xbf\xbd\xef\xbf\xbd");
    // The search runs over the raw text, names and keys included, so the names used here must not
    // contain any of these words.
    for (const char* word : {"nan", "NaN", "inf", "Infinity"})
        EXPECT_EQ(text.find(word), std::string::npos) << word;
}

} // namespace

namespace {

// Two paths, two responses, five lines of a 1024 Hz sampling: frames of 8
// samples, lines 128 Hz apart. Each row holds its own constant.
struct SmallWorkspace : ::testing::Test {
    static constexpr int kLines = 5;
    // Owns the values; the vectors below hold only the pointers that the workspace takes as
    // tables.
    std::vector<std::vector<double>> storage;
    std::vector<double*> target, total, contrib0, contrib1;
    std::vector<double**> contrib;
    TpaWorkspace ws;

    double* Row(double value)
    {
        storage.emplace_back(kLines, value);
        return storage.back().data();
    }
    void SetUp() override
    {
        // Exactly the eight rows added below, so the outer vector does not reallocate while
        // pointers to its rows are handed out.
        storage.reserve(8);
        target = {Row(10), Row(20)};
        total = {Row(8), Row(16)};
        contrib0 = {Row(1), Row(8)};
        contrib1 = {Row(4), Row(2)};
        // Indexed by path first and response second: contrib[0][1] is the 8 that path 1 gives to
        // response 2. The workspace keeps the address of this table and of the others, so none of
        // them may be resized afterwards.
        contrib = {contrib0.data(), contrib1.data()};
        ws.nPaths = 2;
        ws.nResponses = 2;
        ws.nLines = kLines;
        ws.dSampleFreq = 1024.0;
        ws.responsePower = target.data();
        ws.totalPower = total.data();
        ws.contribPower = contrib.data();
        ws.inversion = {TpaInversionMethod::Tikhonov, 0.5};
    }
};

TEST_F(SmallWorkspace, GivesTheSummaryItsRowsAndLines)
{
    const SummaryInput input = SummaryInputOf(ws, nullptr, 7, {"R1", "R2"}, {"P1", "P2"});
    EXPECT_EQ(input.lines, kLines);
    // Derived from the sampling rate and the line count: five lines belong to frames of 2 * (5 -
    // 1) = 8 samples, and 1024 / 8 = 128. The last line is then 4 * 128 = 512 Hz, half the
    // sampling rate.
    EXPECT_DOUBLE_EQ(input.lineSpacing, 128.0);
    EXPECT_DOUBLE_EQ(input.firstFrequency, 0.0);
    EXPECT_DOUBLE_EQ(input.lastFrequency, 512.0);
    EXPECT_EQ(input.frames, 7);
    EXPECT_EQ(input.inversion.method, TpaInversionMethod::Tikhonov);
    EXPECT_EQ(input.inversion.parameter, 0.5);
    EXPECT_EQ(input.condition, nullptr);

    const ResultSummary summary = SummariseResults(input);
    ASSERT_EQ(summary.responses.size(), 2u);
    EXPECT_EQ(summary.responses[1].name, "R2");
    // Five lines of 20, and below five lines of 16.
    EXPECT_DOUBLE_EQ(summary.responses[1].targetPower, 100.0);
    EXPECT_DOUBLE_EQ(summary.responses[1].totalPower, 80.0);
    // Response 1: P2 (4 a line) before P1 (1); response 2: P1 (8) before P2 (2).
    EXPECT_EQ(summary.responses[0].paths[0].name, "P2");
    EXPECT_DOUBLE_EQ(summary.responses[0].paths[0].share, 0.5);
    EXPECT_EQ(summary.responses[1].paths[0].name, "P1");
    EXPECT_DOUBLE_EQ(summary.responses[1].paths[0].share, 0.5);
    EXPECT_DOUBLE_EQ(summary.responses[1].paths[1].share, 0.125);
}

TEST_F(SmallWorkspace, TakesTheConditionNumbersOnlyWhenEveryLineHasOne)
{
    // Tried in three states: not sized yet, one entry for each line, and one entry short.
    TpaDiagnostics diagnostics;
    diagnostics.nPaths = 2;
    EXPECT_EQ(SummaryInputOf(ws, &diagnostics, 1, {"R1", "R2"}, {"P1", "P2"}).condition, nullptr);
    diagnostics.Resize(kLines);
    // The input points into the diagnostics and holds no copy, so they must outlive it and must
    // not be resized while it is in use.
    EXPECT_EQ(SummaryInputOf(ws, &diagnostics, 1, {"R1", "R2"}, {"P1", "P2"}).condition, diagnostics.condition.data());
    // With four entries for five lines the whole set is refused, not cut to the lines it covers:
    // the input has no separate length for the condition numbers.
    diagnostics.Resize(kLines - 1);
    EXPECT_EQ(SummaryInputOf(ws, &diagnostics, 1, {"R1", "R2"}, {"P1", "P2"}).condition, nullptr);
}

} // namespace
