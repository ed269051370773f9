/*
 * Checks how ParseCommandLine turns a list of arguments into a CommandLine or an error text. A
 * result holds one or the other, so the tests look at commandLine first, then read either its
 * fields and actions or the error. Tables of cases run through two parameterised tests, one for
 * refused arguments and one for single actions with a value, and Batch supplies the valid start
 * that most of them share. The last tests compare the names from BatchActionNames with the README,
 * the usage text and the parser, so a new action has to be added to all of them together.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// One refused command line. The arguments go to the parser as they stand, so a case that isn't
// about a missing --batch or --project has to bring both, usually through Batch. The second field
// is matched as a substring, which lets a case pin down just the part of the message it cares
// about.
struct BadArgumentsCase {
    std::vector<std::string> args;
    const char* expected; // fragment of the error
};

// GoogleTest finds this overload by the argument's type and uses it to describe the parameter of a
// failed case. Without it the report would show the raw bytes of the struct.
void PrintTo(const BadArgumentsCase& c, std::ostream* os)
{
    for (const std::string& a : c.args)
        *os << a << ' ';
}

class BadArgumentsTest : public ::testing::TestWithParam<BadArgumentsCase> {};

TEST_P(BadArgumentsTest, AreRefusedWithAReason)
{
    // GetParam yields the case under test. The error is searched only after the parse is known to
    // have failed, and the full text is printed on a mismatch, since the expected fragment alone
    // would not show what was said instead.
    const CommandLineResult result = ParseCommandLine(GetParam().args);
    ASSERT_FALSE(result.commandLine);
    EXPECT_NE(result.error.find(GetParam().expected), std::string::npos) << result.error;
}

// A valid batch start, then the arguments under test.
std::vector<std::string> Batch(std::vector<std::string> more)
{
    // Batch({"--size"}) becomes --batch --project p.json --size. With the start complete, a
    // refusal can come only from the arguments appended after it.
    std::vector<std::string> args = {"--batch", "--project", "p.json"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Several cases sit on either side of a limit: --key up:100001 is one press above the allowed
// range, --reopen is tried with 0 and 1001, and 99999999999 does not fit a 32-bit number. An
// option followed by another option, as in --project --batch, counts as lacking its value rather
// than swallowing the next name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadArgumentsTest,
    ::testing::Values(
        BadArgumentsCase{{"--bogus"}, "unknown argument \"--bogus\""},
        BadArgumentsCase{{"project.json"}, "unknown argument \"project.json\""},
        BadArgumentsCase{{"--project"}, "--project needs a project file"},
        BadArgumentsCase{{"--project", "--batch"}, "--project needs a project file"},
        BadArgumentsCase{{"--project", "a", "--project", "b"}, "--project is given twice"},
        BadArgumentsCase{{"--english", "--chinese"}, "不能同时使用"}, // --chinese: messages in Chinese
        BadArgumentsCase{{"--batch"}, "--batch needs --project FILE"},
        BadArgumentsCase{{"--project", "p.json", "--dump-panel"}, "--dump-panel is a batch action: it needs --batch"},
        BadArgumentsCase{Batch({"--size"}), "--size needs WIDTHxHEIGHT"},
        BadArgumentsCase{Batch({"--size", "1280"}), "--size \"1280\": expected WIDTHxHEIGHT"},
        BadArgumentsCase{Batch({"--size", "0x600"}), "--size \"0x600\""},
        BadArgumentsCase{Batch({"--size", "9000x600"}), "--size \"9000x600\""},
        BadArgumentsCase{Batch({"--size", "800x"}), "--size \"800x\""},
        BadArgumentsCase{Batch({"--size", "-800x600"}), "--size \"-800x600\""},
        BadArgumentsCase{Batch({"--size", "8o0x600"}), "--size \"8o0x600\""},
        BadArgumentsCase{Batch({"--response", "0"}), "--response \"0\": expected a response number"},
        BadArgumentsCase{Batch({"--response", "2a"}), "--response \"2a\""},
        BadArgumentsCase{Batch({"--response"}), "--response needs a response number"},
        BadArgumentsCase{Batch({"--style", "pie"}), "--style \"pie\": expected bitmap, spectrum, vector, force"},
        BadArgumentsCase{Batch({"--components", "yes"}), "--components \"yes\": expected on or off"},
        BadArgumentsCase{Batch({"--time", "1"}), "--time needs START and END"},
        BadArgumentsCase{Batch({"--time", "1", "--dump-panel"}), "--time needs START and END"},
        BadArgumentsCase{Batch({"--screenshot"}), "--screenshot needs a PNG file name"},
        BadArgumentsCase{Batch({"--key"}), "--key needs a key: left, right, up or down"},
        BadArgumentsCase{Batch({"--key", "Left"}), "--key \"Left\": expected left, right, up or down"},
        BadArgumentsCase{Batch({"--key", "home"}), "--key \"home\""},
        BadArgumentsCase{Batch({"--key", "up:"}), "--key \"up:\""},
        BadArgumentsCase{Batch({"--key", "up:0"}), "--key \"up:0\""},
        BadArgumentsCase{Batch({"--key", "up:-1"}), "--key \"up:-1\""},
        BadArgumentsCase{Batch({"--key", "up:100001"}), "(1 to 100000)"},
        BadArgumentsCase{Batch({"--key", "up:99999999999"}), "--key \"up:99999999999\""},
        BadArgumentsCase{Batch({"--key", "up:2x"}), "--key \"up:2x\""},
        BadArgumentsCase{Batch({"--key", ":3"}), "--key \":3\""},
        BadArgumentsCase{Batch({"--click"}), "--click needs a client x coordinate"},
        BadArgumentsCase{Batch({"--click", "1.5"}), "--click \"1.5\": expected a whole number of pixels"},
        BadArgumentsCase{Batch({"--click", "x"}), "--click \"x\""},
        BadArgumentsCase{Batch({"--cursor"}), "--cursor needs a line number"},
        BadArgumentsCase{Batch({"--cursor", "-1"}), "--cursor \"-1\": expected a line number"},
        BadArgumentsCase{Batch({"--cursor", "3.0"}), "--cursor \"3.0\""},
        BadArgumentsCase{Batch({"--cursor", "99999999999"}), "--cursor \"99999999999\""},
        BadArgumentsCase{Batch({"--reopen"}), "--reopen needs a count"},
        BadArgumentsCase{Batch({"--reopen", "0"}), "--reopen \"0\": expected a count 1 to 1000"},
        BadArgumentsCase{Batch({"--reopen", "1001"}), "--reopen \"1001\": expected a count 1 to 1000"},
        BadArgumentsCase{Batch({"--reopen", "-3"}), "--reopen \"-3\""},
        BadArgumentsCase{Batch({"--reopen", "2.5"}), "--reopen \"2.5\""},
        BadArgumentsCase{Batch({"--print"}), "--print needs a PDF file name"},
        BadArgumentsCase{Batch({"--print", "--dump-panel"}), "--print needs a PDF file name"},
        BadArgumentsCase{{"--project", "p.json", "--print", "out.pdf"}, "--print out.pdf is a batch action"},
        BadArgumentsCase{{"--project", "p.json", "--compute"}, "--compute is a batch action"},
        BadArgumentsCase{Batch({"--export"}), "--export needs a folder"},
        BadArgumentsCase{Batch({"--report", "--compute"}), "--report needs a folder"},
        BadArgumentsCase{Batch({"--save-bitmap", "--compute"}), "--save-bitmap needs a BMP file name"},
        BadArgumentsCase{Batch({"--export-uff"}), "--export-uff needs a universal file name"},
        BadArgumentsCase{Batch({"--copy-bitmap"}), "--copy-bitmap needs a PNG file name"}),
    [](const auto& info) {
        // GoogleTest wants test names that are unique and made of letters, digits and underscores.
        // The leading index gives uniqueness, as different arguments can look alike once their
        // punctuation is replaced. The first case, --bogus, becomes 0__bogus. The cast to unsigned
        // char is needed because isalnum is undefined for negative values, which plain char may
        // hold.
        std::string name = std::to_string(info.index);
        for (const std::string& a : info.param.args)
            for (char c : a)
                name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(CommandLineTest, ActionsKeepTheirOrderAndValues)
{
    // The options that are not actions, --batch, --project and --chinese, are scattered among the
    // actions on purpose: they must be recognised at any position and must not take a place in the
    // action list. --components comes twice to show that a repeated action is kept both times,
    // unlike a repeated --project, which is refused.
    const CommandLineResult result = ParseCommandLine(
        {"--dump-panel", "--size",       "1024x768",     "--batch", "--response",   "3",     "--style",
         "vector",       "--components", "on",           "--time",  "-1",           "2.5e1", "--project",
         "p.json",       "--chinese",    "--screenshot", "out.png", "--components", "off"});
    ASSERT_TRUE(result.commandLine) << result.error;
    const CommandLine& cl = *result.commandLine;
    EXPECT_TRUE(cl.batch);
    EXPECT_EQ(cl.projectFile, "p.json");
    // The value is an optional: --chinese stores false in it, which differs from leaving it empty
    // when no language is given.
    EXPECT_EQ(cl.english, std::optional<bool>(false));
    // An assertion that stops the test, because the lines below index up to element 7.
    ASSERT_EQ(cl.actions.size(), 8u);
    EXPECT_EQ(cl.actions[0].kind, BatchActionKind::DumpPanel);
    EXPECT_EQ(cl.actions[1].kind, BatchActionKind::Size);
    EXPECT_EQ(cl.actions[1].width, 1024);
    EXPECT_EQ(cl.actions[1].height, 768);
    EXPECT_EQ(cl.actions[2].responseNumber, 3);
    // The style is stored as a position counted from 0 in the order the error text lists: bitmap
    // 0, spectrum 1, vector 2, force 3.
    EXPECT_EQ(cl.actions[3].style, 2);
    EXPECT_TRUE(cl.actions[4].on);
    EXPECT_EQ(cl.actions[5].start, "-1"); // the panel converts the texts, not the command line
    EXPECT_EQ(cl.actions[5].end, "2.5e1");
    // The text is the option and its values joined by single spaces, exactly as typed, so 2.5e1 is
    // not rewritten as 25. The start value -1 also shows that one leading minus does not make a
    // value look like an option.
    EXPECT_EQ(cl.actions[5].text, "--time -1 2.5e1");
    EXPECT_EQ(cl.actions[6].file, "out.png");
    EXPECT_EQ(cl.actions[7].kind, BatchActionKind::Components);
    EXPECT_FALSE(cl.actions[7].on);
}

TEST(CommandLineTest, OutputActionsTakeTheirFiles)
{
    // The file name with a space arrives as a single argument and has to stay whole. --compute
    // takes no value, so the --export after it must become an action of its own.
    const CommandLineResult result =
        ParseCommandLine({"--batch", "--project", "p.json", "--compute", "--export", "out", "--save-bitmap", "a b.bmp",
                          "--copy-bitmap", "c.png", "--report", "rep", "--export-uff", "r.uff"});
    ASSERT_TRUE(result.commandLine) << result.error;
    // A reference into result, which outlives it as a named local. Taken from a temporary result
    // it would dangle after this statement.
    const std::vector<BatchAction>& actions = result.commandLine->actions;
    ASSERT_EQ(actions.size(), 6u);
    EXPECT_EQ(actions[0].kind, BatchActionKind::Compute);
    EXPECT_EQ(actions[0].text, "--compute");
    EXPECT_EQ(actions[1].kind, BatchActionKind::Export);
    EXPECT_EQ(actions[1].file, "out");
    EXPECT_EQ(actions[2].kind, BatchActionKind::SaveBitmap);
    EXPECT_EQ(actions[2].file, "a b.bmp");
    EXPECT_EQ(actions[3].kind, BatchActionKind::CopyBitmap);
    EXPECT_EQ(actions[3].text, "--copy-bitmap c.png");
    EXPECT_EQ(actions[4].kind, BatchActionKind::Report);
    EXPECT_EQ(actions[4].file, "rep");
    EXPECT_EQ(actions[5].kind, BatchActionKind::ExportUff);
    EXPECT_EQ(actions[5].file, "r.uff");
    EXPECT_EQ(actions[5].text, "--export-uff r.uff");
}

// One action with exactly one value: args must hold two elements, because the test joins args[0]
// and args[1] to get the expected text. The remaining fields state the whole expected action,
// including those that the option does not touch.
struct ViewActionCase {
    std::vector<std::string> args;
    BatchActionKind kind;
    ArrowKey key;
    int presses;
    // Wider than int, since a click at 5000000000 is accepted and must come back without being cut
    // to 32 bits.
    long long x;
    int line;
    const char* file;
};

void PrintTo(const ViewActionCase& c, std::ostream* os)
{
    for (const std::string& a : c.args)
        *os << a << ' ';
}

class ViewActionTest : public ::testing::TestWithParam<ViewActionCase> {};

// Every field is compared for every case, so an option that writes its value into the wrong field
// fails here too. For --key up:7 the key is Up and presses is 7, while x, line and file must still
// hold their defaults.
TEST_P(ViewActionTest, TakesItsValue)
{
    const ViewActionCase& c = GetParam();
    const CommandLineResult result = ParseCommandLine(Batch(c.args));
    ASSERT_TRUE(result.commandLine) << result.error;
    ASSERT_EQ(result.commandLine->actions.size(), 1u);
    const BatchAction& action = result.commandLine->actions[0];
    EXPECT_EQ(action.kind, c.kind);
    EXPECT_EQ(action.text, c.args[0] + " " + c.args[1]);
    EXPECT_EQ(action.key, c.key);
    EXPECT_EQ(action.presses, c.presses);
    EXPECT_EQ(action.x, c.x);
    EXPECT_EQ(action.line, c.line);
    EXPECT_EQ(action.file, c.file);
}

// Unused fields keep their defaults: left, 1 press, x 0, line 0, no file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewActionTest,
    ::testing::Values(
        ViewActionCase{{"--key", "left"}, BatchActionKind::Key, ArrowKey::Left, 1, 0, 0, ""},
        ViewActionCase{{"--key", "right:1"}, BatchActionKind::Key, ArrowKey::Right, 1, 0, 0, ""},
        ViewActionCase{{"--key", "up:7"}, BatchActionKind::Key, ArrowKey::Up, 7, 0, 0, ""},
        ViewActionCase{{"--key", "down:100000"}, BatchActionKind::Key, ArrowKey::Down, 100000, 0, 0, ""},
        ViewActionCase{{"--click", "-40"}, BatchActionKind::Click, ArrowKey::Left, 1, -40, 0, ""},
        ViewActionCase{{"--click", "5000000000"}, BatchActionKind::Click, ArrowKey::Left, 1, 5000000000, 0, ""},
        ViewActionCase{{"--cursor", "0"}, BatchActionKind::Cursor, ArrowKey::Left, 1, 0, 0, ""},
        ViewActionCase{{"--cursor", "2047"}, BatchActionKind::Cursor, ArrowKey::Left, 1, 0, 2047, ""},
        ViewActionCase{{"--print", "out/page.pdf"}, BatchActionKind::Print, ArrowKey::Left, 1, 0, 0, "out/page.pdf"}),
    [](const auto& info) { return std::to_string(info.index); });

// A switch for the actions after it: no value of its own, so the next
// argument is the next action.
TEST(CommandLineTest, PrintBlackTakesNoValue)
{
    // If the switch took a value, it would consume the second --print and leave black.pdf as an
    // unknown argument. Three actions, with the last one's file intact, show that it does not.
    const CommandLineResult result =
        ParseCommandLine(Batch({"--print", "colour.pdf", "--print-black", "--print", "black.pdf"}));
    ASSERT_TRUE(result.commandLine) << result.error;
    const std::vector<BatchAction>& actions = result.commandLine->actions;
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[1].kind, BatchActionKind::PrintBlack);
    EXPECT_EQ(actions[1].text, "--print-black");
    EXPECT_EQ(actions[2].file, "black.pdf");
    // The line break and indent tie the match to the start of a usage line, and the two spaces
    // after the name show that no value placeholder follows it.
    EXPECT_NE(UsageText(true).find("\n  --print-black  "), std::string::npos);
    const CommandLineResult outsideBatch = ParseCommandLine({"--project", "p.json", "--print-black"});
    ASSERT_FALSE(outsideBatch.commandLine);
    EXPECT_NE(outsideBatch.error.find("--print-black is a batch action"), std::string::npos) << outsideBatch.error;
}

TEST(CommandLineTest, ReopenTakesItsCount)
{
    // Covers the lowest count, an ordinary one and the highest. The refused neighbours, 0 and
    // 1001, are in the table of bad arguments.
    for (const int count : {1, 200, kMaxReopenCount}) {
        const CommandLineResult result = ParseCommandLine(Batch({"--reopen", std::to_string(count)}));
        ASSERT_TRUE(result.commandLine) << result.error;
        ASSERT_EQ(result.commandLine->actions.size(), 1u);
        EXPECT_EQ(result.commandLine->actions[0].kind, BatchActionKind::Reopen);
        EXPECT_EQ(result.commandLine->actions[0].count, count);
        EXPECT_EQ(result.commandLine->actions[0].text, "--reopen " + std::to_string(count));
    }
}

TEST(CommandLineTest, GuiNeedsNoArguments)
{
    const CommandLineResult result = ParseCommandLine({});
    ASSERT_TRUE(result.commandLine);
    EXPECT_FALSE(result.commandLine->batch);
    EXPECT_TRUE(result.commandLine->projectFile.empty());
    // Tests that the optional is empty, not that the language is Chinese. The difference matters
    // to the application, which lets the project choose the language when the command line did
    // not.
    EXPECT_FALSE(result.commandLine->english);
}

TEST(CommandLineTest, HelpNeedsNothingElse)
{
    // Elsewhere --batch without --project is an error; asking for help lifts that requirement.
    const CommandLineResult result = ParseCommandLine({"--batch", "--help"});
    ASSERT_TRUE(result.commandLine);
    EXPECT_TRUE(result.commandLine->help);
}

TEST(CommandLineTest, ErrorsAreInChineseWithChinese)
{
    const CommandLineResult result = ParseCommandLine({"--chinese", "--bogus"});
    ASSERT_FALSE(result.commandLine);
    EXPECT_NE(result.error.find("未知参数 \"--bogus\""), std::string::npos) << result.error;
}

// The option of every row "| `--size WxH` | ..." of README.md's table of
// batch actions, in its order.
std::vector<std::string> ReadmeActions()
{
    // A file that cannot be opened yields no lines and so an empty list, which the caller reports
    // as a missing table instead of comparing against nothing.
    std::ifstream readme(KOVU_README);
    std::vector<std::string> names;
    bool inBatchSection = false;
    for (std::string line; std::getline(readme, line);) {
        // Each second-level heading switches the flag on or off, so rows are taken only until the
        // next such heading. A deeper heading does not match, because its third character is # and
        // not a space.
        if (line.rfind("## ", 0) == 0)
            inBatchSection = line == "## The batch runner";
        // The name starts at index 3, after the bar, the space and the backtick, and ends at the
        // next space or backtick. For "| `--size WxH` |" that end is index 9, so 9 - 3 = 6
        // characters give --size; an option without a value ends at its closing backtick.
        if (inBatchSection && line.rfind("| `--", 0) == 0)
            names.push_back(line.substr(3, line.find_first_of(" `", 3) - 3));
    }
    return names;
}

TEST(CommandLineTest, ReadmeListsEveryBatchActionInTheUsagesOrder)
{
    const std::vector<std::string> readme = ReadmeActions();
    ASSERT_FALSE(readme.empty()) << "no table of actions in " << KOVU_README;
    const std::vector<std::string_view> table = BatchActionNames();
    // The views are copied into strings because vectors of different element types cannot be
    // compared. Vector equality also checks the order and any doubled or missing row.
    EXPECT_EQ(readme, std::vector<std::string>(table.begin(), table.end()))
        << "README.md's table of batch actions differs from the command line's";
}

TEST(CommandLineTest, UsageDescribesEveryBatchAction)
{
    for (const bool english : {true, false}) {
        const std::string usage = UsageText(english);
        // The space after the name keeps a longer option from standing in for a shorter one:
        // --print-black must not count as the description of --print.
        for (std::string_view name : BatchActionNames())
            EXPECT_NE(usage.find("\n  " + std::string(name) + " "), std::string::npos) << name;
    }
}

TEST(CommandLineTest, EveryBatchActionIsParsed)
{
    for (std::string_view name : BatchActionNames()) {
        // Each name is passed without values. Those that need none, such as --compute, parse and
        // leave the error empty; the others fail, and their message must be about the missing
        // value.
        const CommandLineResult result = ParseCommandLine({"--batch", "--project", "p.json", std::string(name)});
        // Without its values an action is refused for want of them, never as unknown.
        const std::string error = result.commandLine ? "" : result.error;
        EXPECT_EQ(error.find("unknown"), std::string::npos) << name << ": " << error;
    }
}

} // namespace
