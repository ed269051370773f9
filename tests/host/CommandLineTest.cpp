#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct BadArgumentsCase {
    std::vector<std::string> args;
    const char* expected; // fragment of the error
};

void PrintTo(const BadArgumentsCase& c, std::ostream* os)
{
    for (const std::string& a : c.args)
        *os << a << ' ';
}

class BadArgumentsTest : public ::testing::TestWithParam<BadArgumentsCase> {};

TEST_P(BadArgumentsTest, AreRefusedWithAReason)
{
    const CommandLineResult result = ParseCommandLine(GetParam().args);
    ASSERT_FALSE(result.commandLine);
    EXPECT_NE(result.error.find(GetParam().expected), std::string::npos) << result.error;
}

// A valid batch start, then the arguments under test.
std::vector<std::string> Batch(std::vector<std::string> more)
{
    std::vector<std::string> args = {"--batch", "--project", "p.json"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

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
        BadArgumentsCase{Batch({"--key", "left"}), "--key is not available yet"},
        BadArgumentsCase{Batch({"--click", "10"}), "--click is not available yet"},
        BadArgumentsCase{Batch({"--cursor", "3"}), "--cursor is not available yet"},
        BadArgumentsCase{Batch({"--print", "out.pdf"}), "--print is not available yet"},
        BadArgumentsCase{Batch({"--compute"}), "--compute is not available yet"},
        BadArgumentsCase{Batch({"--export", "x"}), "--export is not available yet"},
        BadArgumentsCase{Batch({"--save-bitmap", "x.bmp"}), "--save-bitmap is not available yet"},
        BadArgumentsCase{Batch({"--copy-bitmap"}), "--copy-bitmap is not available yet"}),
    [](const auto& info) {
        std::string name = std::to_string(info.index);
        for (const std::string& a : info.param.args)
            for (char c : a)
                name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(CommandLine, ActionsKeepTheirOrderAndValues)
{
    const CommandLineResult result =
        ParseCommandLine({"--dump-panel", "--size", "1024x768", "--batch", "--response", "3", "--style", "vector",
                          "--components", "on", "--time", "-1", "2.5e1", "--project", "p.json", "--chinese",
                          "--screenshot", "out.png", "--components", "off"});
    ASSERT_TRUE(result.commandLine) << result.error;
    const CommandLine& cl = *result.commandLine;
    EXPECT_TRUE(cl.batch);
    EXPECT_EQ(cl.projectFile, "p.json");
    EXPECT_EQ(cl.english, std::optional<bool>(false));
    ASSERT_EQ(cl.actions.size(), 8u);
    EXPECT_EQ(cl.actions[0].kind, BatchActionKind::DumpPanel);
    EXPECT_EQ(cl.actions[1].kind, BatchActionKind::Size);
    EXPECT_EQ(cl.actions[1].width, 1024);
    EXPECT_EQ(cl.actions[1].height, 768);
    EXPECT_EQ(cl.actions[2].responseNumber, 3);
    EXPECT_EQ(cl.actions[3].style, 2);
    EXPECT_TRUE(cl.actions[4].on);
    EXPECT_EQ(cl.actions[5].start, "-1"); // the panel converts the texts, not the command line
    EXPECT_EQ(cl.actions[5].end, "2.5e1");
    EXPECT_EQ(cl.actions[5].text, "--time -1 2.5e1");
    EXPECT_EQ(cl.actions[6].file, "out.png");
    EXPECT_EQ(cl.actions[7].kind, BatchActionKind::Components);
    EXPECT_FALSE(cl.actions[7].on);
}

TEST(CommandLine, GuiNeedsNoArguments)
{
    const CommandLineResult result = ParseCommandLine({});
    ASSERT_TRUE(result.commandLine);
    EXPECT_FALSE(result.commandLine->batch);
    EXPECT_TRUE(result.commandLine->projectFile.empty());
    EXPECT_FALSE(result.commandLine->english);
}

TEST(CommandLine, HelpNeedsNothingElse)
{
    const CommandLineResult result = ParseCommandLine({"--batch", "--help"});
    ASSERT_TRUE(result.commandLine);
    EXPECT_TRUE(result.commandLine->help);
}

TEST(CommandLine, ErrorsAreInChineseWithChinese)
{
    const CommandLineResult result = ParseCommandLine({"--chinese", "--bogus"});
    ASSERT_FALSE(result.commandLine);
    EXPECT_NE(result.error.find("未知参数 \"--bogus\""), std::string::npos) << result.error;
}

} // namespace
