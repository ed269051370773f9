/*
 * Checks how the generator's command line is read and how a run ends when it is wrong. The first
 * two tests run the generator and look at exit status and output; the other two call
 * ParseSynthArguments and inspect the merged options. Bad options must give status 2 and a message
 * that names the cause, and must leave the output folder uncreated.
 */
#include "SynthOptions.h"
#include "SynthTestFiles.h"

#include <gtest/gtest.h>

using namespace synthtest;

namespace {

struct BadCase {
    std::vector<std::string> args;
    std::string mentioned; // text the message must contain
};

TEST(SynthOptionsTest, BadOptionsExitWithStatusTwoAndWriteNothing)
{
    const TempDir dir("badoptions");
    // Shared by all cases and never created by the test, so its existence would show that a run
    // got as far as writing.
    const std::string out = dir.Sub("never");
    // Some values are wrong by themselves, others only together: 4:1 is refused because there are
    // 3 paths. In the last case 50, 50 and 16 are refused for their combined size.
    const std::vector<BadCase> cases = {
        {{"--paths", "0"}, "--paths"},
        {{"--paths", "51"}, "--paths"},
        {{"--paths", "3x"}, "--paths"},
        {{"--responses", ""}, "--responses"},
        {{"--fs", "0"}, "--fs"},
        {{"--fs", "-5120"}, "--fs"},
        {{"--fs", "nan"}, "--fs"},
        {{"--fs", "1e9"}, "--fs"},
        {{"--frf-blocks", "17"}, "--frf-blocks"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "4097"}, "--frames"},
        {{"--sample-type", "6"}, "--sample-type"},
        {{"--noise", "-0.1"}, "--noise"},
        {{"--noise", "inf"}, "--noise"},
        {{"--missing-frf", "1-2"}, "--missing-frf"},
        {{"--missing-frf", "1:2,"}, "--missing-frf"},
        {{"--missing-frf", "0:1"}, "--missing-frf"},
        {{"--paths", "3", "--missing-frf", "4:1"}, "4:1"},
        {{"--responses", "4", "--missing-frf", "1:5"}, "1:5"},
        {{"--paths", "3", "--sources", "4"}, "--sources"},
        {{"--seed", "-1"}, "--seed"},
        {{"--language", "french"}, "--language"},
        {{"--frf-flags", "maybe"}, "--frf-flags"},
        {{"--test-name", "a/b"}, "--test-name"},
        {{"--test-no", "1 2"}, "--test-no"},
        {{"--test-name", ""}, "--test-name"},
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--frames"}, "needs a value"},
        {{"--paths", "50", "--responses", "50", "--frf-blocks", "16"}, "too large"},
    };
    for (const BadCase& c : cases) {
        std::vector<std::string> args = {"--out", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string errors;
        // The case's first argument identifies it in the failure text.
        EXPECT_EQ(RunGenerator(args, &errors), 2) << c.args.front();
        EXPECT_NE(errors.find(c.mentioned), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(out)) << c.args.front();
    }
}

TEST(SynthOptionsTest, HelpIsNotAnError)
{
    std::ostringstream out, err;
    EXPECT_EQ(RunSynth({"--help"}, out, err), 0);
    EXPECT_NE(out.str().find("--missing-frf"), std::string::npos);
}

TEST(SynthOptionsTest, DemoPresetIsRefinedByTheOtherOptionsWhereverTheyStand)
{
    // "--paths" stands before "--demo" and must still win over it; "--frames=3" tries the form
    // with an equals sign.
    const SynthParseResult parsed = ParseSynthArguments({"--paths", "7", "--demo", "--frames=3"});
    ASSERT_EQ(parsed.status, SynthParseStatus::Run) << parsed.message;
    const SynthOptions& o = parsed.options;
    EXPECT_EQ(o.nPaths, 7);
    EXPECT_EQ(o.nFrames, 3);
    // Not given on the command line, so this is the preset's value.
    EXPECT_EQ(o.nFrfBlocks, 2);
    ASSERT_EQ(o.pathNames.size(), 7u);
    EXPECT_EQ(o.pathNames[5], "Rear suspension left");
    // The preset has no seventh name, so the list is extended with a numbered one.
    EXPECT_EQ(o.pathNames[6], "Path 7");
    EXPECT_EQ(o.responseUnits.front(), "Pa");
    EXPECT_EQ(o.responseUnits.back(), "m/s^2");
}

TEST(SynthOptionsTest, RepeatedMissingPairsAccumulateAndSourcesFollowThePaths)
{
    const SynthParseResult parsed =
        ParseSynthArguments({"--paths", "1", "--missing-frf", "1:2", "--missing-frf=1:3,1:4"});
    ASSERT_EQ(parsed.status, SynthParseStatus::Run) << parsed.message;
    // Pairs keep the order given, across separate options and within a comma list.
    EXPECT_EQ(parsed.options.missingFrf, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {1, 4}}));
    // Without "--sources" the count comes down to the single path; more sources than paths would
    // be an error.
    EXPECT_EQ(parsed.options.nSources, 1);
}

} // namespace
