/*
 * Tests how the command line of kovu-tpa becomes options, a request for help or a refusal, without
 * computing a project. Most cases are written as one line, split by Words and given to
 * ParseTpaArguments, which returns a status together with the options or a refusal in two
 * languages. The table of refused lines is used twice: once on the parser alone, and once through
 * RunTpaCommand for the exit status and the output streams. The last test compares the two
 * language halves of the program's texts.
 */
#include "TpaCommand.h"
#include "TpaOptions.h"
#include "TpaTexts.h"
#include "compute/ComputeTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// Splits at white space and knows no quoting, so an argument that is empty or contains a space
// cannot be written this way. An empty line gives no arguments at all.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

TEST(TpaOptions, ProjectAloneLeavesEverySettingToTheProject)
{
    const TpaParseResult result = ParseTpaArguments({"compute", "p.json"});
    ASSERT_EQ(result.status, TpaParseStatus::Compute);
    const TpaOptions& o = result.options;
    EXPECT_EQ(o.project, "p.json");
    // An option that was not given stays unset, which differs from being given a default: only so
    // can the project's own setting apply. The json flag has no such third state and is simply
    // false.
    EXPECT_FALSE(o.time || o.response || o.inversion || o.validation || o.exportFolder || o.exportUff ||
                 o.threads || o.english);
    EXPECT_FALSE(o.json);
}

TEST(TpaOptions, EveryOptionIsReadIntoItsValue)
{
    // The project comes last here and right after compute elsewhere, since its place among the
    // options is free. --time takes two words, the other options with a value take one.
    const TpaParseResult result =
        ParseTpaArguments(Words("compute --time 0.5 2.25 --response 3 --inversion tikhonov:1e-3 --validation 4,2 "
                                "--export out --export-uff r.uff --json --threads 6 --language chinese p.json"));
    ASSERT_EQ(result.status, TpaParseStatus::Compute) << result.refusal.english;
    const TpaOptions& o = result.options;
    EXPECT_EQ(o.project, "p.json");
    ASSERT_TRUE(o.time);
    EXPECT_EQ(o.time->start, 0.5);
    EXPECT_EQ(o.time->end, 2.25);
    EXPECT_EQ(o.response, 3);
    ASSERT_TRUE(o.inversion);
    EXPECT_EQ(o.inversion->method, TpaInversionMethod::Tikhonov);
    EXPECT_EQ(o.inversion->parameter, 1e-3);
    // The numbers keep the order in which they were typed and are not sorted.
    EXPECT_EQ(o.validation, (std::vector<int>{4, 2}));
    EXPECT_EQ(o.exportFolder, "out");
    EXPECT_EQ(o.exportUff, "r.uff");
    EXPECT_TRUE(o.json);
    EXPECT_EQ(o.threads, 6);
    // Set to false, which means Chinese was asked for. An unset value would not compare equal to
    // false, so this also shows that the option was read.
    EXPECT_EQ(o.english, false);
}

struct InversionCase {
    const char* text;
    TpaInversionMethod method;
    double parameter;
};

TEST(TpaOptions, InversionsWithinTheEnginesRangeAreTaken)
{
    // These are the ends of the accepted ranges. Zero is allowed for both parameters and Tikhonov
    // takes values far above 1, while a tsvd threshold must stay below 1: 0.999 passes here and 1
    // is among the refusals.
    const InversionCase cases[] = {
        {"exact", TpaInversionMethod::Exact, 0.0},      {"tikhonov:0", TpaInversionMethod::Tikhonov, 0.0},
        {"tikhonov:250", TpaInversionMethod::Tikhonov, 250.0}, {"tsvd:0", TpaInversionMethod::Tsvd, 0.0},
        {"tsvd:0.999", TpaInversionMethod::Tsvd, 0.999},
    };
    for (const InversionCase& c : cases) {
        const TpaParseResult result = ParseTpaArguments({"compute", "p.json", "--inversion", c.text});
        ASSERT_EQ(result.status, TpaParseStatus::Compute) << c.text << ": " << result.refusal.english;
        EXPECT_EQ(result.options.inversion->method, c.method) << c.text;
        EXPECT_EQ(result.options.inversion->parameter, c.parameter) << c.text;
        // The name is the part before the colon, so "tsvd:0.999" must give "tsvd". Without a colon
        // find returns npos and substr keeps the whole word, as for "exact".
        EXPECT_STREQ(TpaInversionName(c.method), std::string(c.text).substr(0, std::string(c.text).find(':')).c_str());
    }
}

TEST(TpaOptions, HelpWinsOverAnythingElse)
{
    // Help is given even after an unknown option or an unknown command, so an earlier fault must
    // not end the search for --help.
    for (const char* line : {"--help", "compute --help", "compute p.json --bogus --help", "frobnicate --help"})
        EXPECT_EQ(ParseTpaArguments(Words(line)).status, TpaParseStatus::Help) << line;
}

// One line that must be refused. Where the text is in quotes, as in "'51'", the message has to
// repeat the offending value and not just the option. The limits are probed one step outside:
// response 51, 1025 threads and a threshold of 1 all fail.
struct RefusalCase {
    const char* line;
    const char* named; // what the message must name, in both languages
};

// Each refusal names the option (or the argument) at fault.
const RefusalCase kRefusals[] = {
    {"", "compute"},
    {"--json p.json", "compute"},
    {"calculate p.json", "calculate"},
    {"compute", "PROJECT.json"},
    {"compute --json", "PROJECT.json"},
    {"compute p.json q.json", "q.json"},
    {"compute p.json --frames 3", "--frames"},
    {"compute p.json --json --json", "--json"},
    {"compute p.json --response 2 --response 3", "--response"},
    {"compute p.json --time", "--time"},
    {"compute p.json --time 1", "--time"},
    {"compute p.json --time 1 --json", "--time"},
    {"compute p.json --time a 2", "'a'"},
    {"compute p.json --time 0 2s", "'2s'"},
    {"compute p.json --time 0 inf", "'inf'"},
    {"compute p.json --time nan 1", "'nan'"},
    {"compute p.json --time -1 2", "--time"},
    {"compute p.json --time 3 2", "--time"},
    {"compute p.json --response 0", "--response"},
    {"compute p.json --response 51", "'51'"},
    {"compute p.json --validation 3,51", "'3,51'"},
    {"compute p.json --response 1.5", "'1.5'"},
    {"compute p.json --response x", "--response"},
    {"compute p.json --threads 0", "--threads"},
    {"compute p.json --threads 1025", "--threads"},
    {"compute p.json --threads", "--threads"},
    {"compute p.json --inversion", "--inversion"},
    {"compute p.json --inversion lu", "'lu'"},
    {"compute p.json --inversion exact:1", "'exact:1'"},
    {"compute p.json --inversion tikhonov", "'tikhonov'"},
    {"compute p.json --inversion tikhonov:", "'tikhonov:'"},
    {"compute p.json --inversion tikhonov:x", "'tikhonov:x'"},
    {"compute p.json --inversion tikhonov:-0.1", "--inversion"},
    {"compute p.json --inversion tikhonov:inf", "--inversion"},
    {"compute p.json --inversion tikhonov:nan", "--inversion"},
    {"compute p.json --inversion tsvd:1", "--inversion"},
    {"compute p.json --inversion tsvd:-1e-9", "--inversion"},
    {"compute p.json --inversion tsvd:nan", "--inversion"},
    {"compute p.json --validation", "--validation"},
    {"compute p.json --validation 0", "--validation"},
    {"compute p.json --validation 1,,2", "--validation"},
    {"compute p.json --validation 1,", "--validation"},
    {"compute p.json --validation 2,x", "--validation"},
    {"compute p.json --validation 2,3,2", "--validation"},
    {"compute p.json --export", "--export"},
    {"compute p.json --export --json", "--export"},
    {"compute p.json --language --json", "--language"},
    {"compute p.json --export-uff", "--export-uff"},
    {"compute p.json --language french", "--language"},
    {"compute p.json --language", "--language"},
};

TEST(TpaOptions, RefusalsNameWhatIsWrongInBothLanguages)
{
    for (const RefusalCase& c : kRefusals) {
        const TpaParseResult result = ParseTpaArguments(Words(c.line));
        EXPECT_EQ(result.status, TpaParseStatus::Refused) << c.line;
        EXPECT_NE(result.refusal.english.find(c.named), std::string::npos) << c.line << ": " << result.refusal.english;
        EXPECT_NE(result.refusal.chinese.find(c.named), std::string::npos) << c.line << ": " << result.refusal.chinese;
        // A text copied from one language to the other would pass both searches above, so the two
        // must also differ.
        EXPECT_NE(result.refusal.english, result.refusal.chinese) << c.line;
    }
}

TEST(TpaOptions, OutOfRangeParametersGetTheEnginesText)
{
    const TpaParseResult tikhonov = ParseTpaArguments(Words("compute p.json --inversion tikhonov:-1"));
    // The expected text is taken from the engine's own check with the option's name in front.
    // Rewording the engine's message therefore needs no change here, but a separate wording in the
    // parser would fail.
    EXPECT_EQ(tikhonov.refusal.english,
              std::string("--inversion: ") + CheckInversion({TpaInversionMethod::Tikhonov, -1.0}, 1, 1).english);
    const TpaParseResult start = ParseTpaArguments(Words("compute p.json --time -0.5 1"));
    // The same rule for the start time, checked in the other language so that both halves are
    // covered.
    EXPECT_EQ(start.refusal.chinese, std::string("--time: ") + ComputeTexts::kStartTimeNegative.chinese);
}

struct CommandRun {
    int status;
    std::string out, err;
};

// Goes through the whole command and not just the parser, so it shows the exit status and which
// stream each text reaches.
CommandRun RunLine(const std::string& line)
{
    std::ostringstream out, err;
    const int status = RunTpaCommand(Words(line), out, err);
    return {status, out.str(), err.str()};
}

TEST(TpaCommand, ARefusalExitsWithTwoAndWritesOnlyToStandardError)
{
    for (const RefusalCase& c : kRefusals) {
        const CommandRun run = RunLine(c.line);
        EXPECT_EQ(run.status, 2) << c.line;
        // Whoever reads the standard output, for instance to parse the JSON summary, must get
        // nothing from a refused run.
        EXPECT_TRUE(run.out.empty()) << c.line;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << c.line;
    }
}

TEST(TpaCommand, ARefusalSpeaksBothLanguagesUnlessOneIsAsked)
{
    // The whole message is built with the option filled in, so a match covers the sentence and not
    // just the "--x" that both languages share. The flag selects English when true and Chinese
    // when false.
    const std::string english = TpaText(TpaTexts::kTpaUnknownOption, true, "--x");
    const std::string chinese = TpaText(TpaTexts::kTpaUnknownOption, false, "--x");
    struct Case {
        const char* line;
        bool english, chinese;
    };
    // In the second line the language comes after the faulty option and must still count, so the
    // parser cannot settle the language when it meets the first fault. In the third it comes
    // before the project.
    for (const Case& c : {Case{"compute p.json --x", true, true}, Case{"compute p.json --x --language english", true, false},
                          Case{"compute --language chinese p.json --x", false, true}}) {
        const CommandRun run = RunLine(c.line);
        EXPECT_EQ(run.err.find(english) != std::string::npos, c.english) << c.line << "\n" << run.err;
        EXPECT_EQ(run.err.find(chinese) != std::string::npos, c.chinese) << c.line << "\n" << run.err;
    }
}

TEST(TpaCommand, HelpPrintsTheUsageOnStandardOutput)
{
    const CommandRun english = RunLine("--help");
    EXPECT_EQ(english.status, 0);
    // Compared in full, so nothing may be printed around the usage. Without --language, help is in
    // English alone, unlike a refusal, which then speaks both.
    EXPECT_EQ(english.out, TpaTexts::kTpaUsage.english);
    EXPECT_TRUE(english.err.empty());
    EXPECT_EQ(RunLine("compute --help --language chinese").out, TpaTexts::kTpaUsage.chinese);
}

// Conversions a pattern takes, in order: the two halves of a text must
// agree, or one language would read the wrong value.
std::string Conversions(const char* pattern)
{
    std::string found;
    for (const char* c = pattern; *c; ++c)
        if (*c == '%' && c[1] != '\0') {
            // Steps past the percent sign, then collects digits, dot and length letters along with
            // the conversion: "%ld: %.2f" gives "ld .2f ". The two languages must thus agree in
            // precision and length too. An escaped percent sign gives "% " and has to occur in
            // both as well.
            ++c;
            while (*c && std::string_view(".0123456789l").find(*c) != std::string_view::npos)
                found += *c++;
            found += *c;
            found += ' ';
            // A pattern that breaks off inside a conversion, such as "%5", leaves c on the
            // terminating zero. Without this break the outer loop would step over it and read past
            // the end.
            if (!*c)
                break;
        }
    return found;
}

TEST(TpaTexts, EveryTextHasBothHalvesTakingTheSameValues)
{
    for (const NamedText& entry : TpaTexts::kAll) {
        EXPECT_STRNE(entry.text.english, "") << entry.name;
        EXPECT_STRNE(entry.text.chinese, "") << entry.name;
        // Values are handed to a pattern by position, so the order of the conversions counts as
        // much as their kind: "%d %s" and "%s %d" do not match, even if a translation would read
        // better that way.
        EXPECT_EQ(Conversions(entry.text.english), Conversions(entry.text.chinese)) << entry.name;
    }
}

} // namespace
