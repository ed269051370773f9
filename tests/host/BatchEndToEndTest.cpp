// Runs the built program in batch mode on a small project made here, as a
// script or a user at a terminal would; and the batch runner's way of
// walking the cursor with the arrow keys.
#include "BatchRunner.h"
#include "KovuProcess.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

using KovuRun = ProcessRun;

// Three paths, four responses; waves of responses 1, 2 and 4 exist, so the
// panel lists 1 and 2 only (it stops at the first missing file). The waves
// are empty and have no headers, so every run that completes has left them
// out, and says so with its exit status.
constexpr int kRanWithInputsLeftOut = 3;

class BatchEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_root = m_tmp.path().toStdString();
        fs::create_directories(m_root / "data");
        for (int r : {1, 2, 4})
            std::ofstream(m_root / "data" / ("Car011#R" + std::to_string(r) + ".sts"));
        WriteProject("english");
    }

    void WriteProject(const std::string& language)
    {
        std::ofstream(m_root / "project.json")
            << R"({"data_path": "data", "test_name": "Car01", "test_no": "1", "language": ")" << language
            << R"(", "paths": ["Engine mount left", "Engine mount right", "Subframe rear"],)"
            << R"( "responses": ["Driver ear", "Passenger ear", "Rear seat", "Steering wheel"],)"
            << R"( "frf_available": "auto"})";
    }

    std::string Project() const { return (m_root / "project.json").string(); }

    KovuRun Kovu(const std::vector<std::string>& args) const
    {
        return Execute(KOVU_BINARY, args, m_tmp.path(), 60000); // relative file names land in m_tmp
    }

    KovuRun Batch(std::vector<std::string> more) const
    {
        std::vector<std::string> args = {"--batch", "--project", Project()};
        args.insert(args.end(), more.begin(), more.end());
        return Kovu(args);
    }

    // "key: value" lines of the one panel dump in out.
    static std::map<std::string, std::string> Dump(const std::string& out)
    {
        const auto dumps = PanelDumps(out);
        return dumps.empty() ? std::map<std::string, std::string>{} : dumps.back();
    }

    QTemporaryDir m_tmp;
    fs::path m_root;
};

TEST_F(BatchEndToEndTest, EnglishPanelShowsTheProject)
{
    const KovuRun run = Batch({"--english", "--dump-panel"});
    ASSERT_EQ(run.exitCode, kRanWithInputsLeftOut) << run.err;
    auto dump = Dump(run.out);
    EXPECT_EQ(dump["title"], "Frequency Domain Transfer Path Analysis - Car01 1");
    EXPECT_EQ(dump["data_path"], fs::canonical(m_root / "data").string());
    EXPECT_EQ(dump["test_name"], "Car01");
    EXPECT_EQ(dump["test_no"], "1");
    EXPECT_EQ(dump["responses"], "1 (Driver ear) | 2 (Passenger ear)");
    EXPECT_EQ(dump["selected"], "1 (Driver ear)");
    EXPECT_EQ(dump["style"], "bitmap");
    EXPECT_EQ(dump["components"], "off");
    EXPECT_EQ(dump["columns"], "Path | Value(dB) | Phase | Force(dB)");
    EXPECT_EQ(dump["row 0"].rfind("Engine mount left | ", 0), 0u) << dump["row 0"];
    EXPECT_EQ(dump["row 1"].rfind("Engine mount right | ", 0), 0u) << dump["row 1"];
    EXPECT_EQ(dump["row 2"].rfind("Subframe rear | ", 0), 0u) << dump["row 2"];
    EXPECT_EQ(dump.count("row 3"), 0u);
}

TEST_F(BatchEndToEndTest, ReopenGivesAFreshDocumentOnTheSameProject)
{
    const KovuRun run = Batch({"--english", "--response", "2", "--reopen", "3", "--dump-panel"});
    ASSERT_EQ(run.exitCode, kRanWithInputsLeftOut) << run.err;
    auto dump = Dump(run.out);
    EXPECT_EQ(dump["test_name"], "Car01");
    EXPECT_EQ(dump["selected"], "1 (Driver ear)") << "a new document starts at the first response";

    const KovuRun bad = Batch({"--reopen", "0"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--reopen \"0\""), std::string::npos) << bad.err;
}

TEST_F(BatchEndToEndTest, ChineseOverridesTheProjectLanguage)
{
    const KovuRun run = Batch({"--chinese", "--dump-panel"});
    ASSERT_EQ(run.exitCode, kRanWithInputsLeftOut) << run.err;
    auto dump = Dump(run.out);
    EXPECT_EQ(dump["title"], "频域传递路径分析 - Car01 1");
    EXPECT_EQ(dump["columns"], "路径 | 大小(dB) | 相位 | 激励(dB)");
}

TEST_F(BatchEndToEndTest, ProjectLanguageHoldsWithoutAnOverride)
{
    WriteProject("chinese");
    EXPECT_EQ(Dump(Batch({"--dump-panel"}).out)["title"], "频域传递路径分析 - Car01 1");
    EXPECT_EQ(Dump(Batch({"--english", "--dump-panel"}).out)["title"],
              "Frequency Domain Transfer Path Analysis - Car01 1");
}

TEST_F(BatchEndToEndTest, ActionsRunInOrderAsUserActions)
{
    const KovuRun run = Batch({"--dump-panel", "--response", "2", "--style", "spectrum", "--components", "on",
                               "--dump-panel", "--components", "off", "--style", "decomposition", "--dump-panel"});
    ASSERT_EQ(run.exitCode, kRanWithInputsLeftOut) << run.err;
    const size_t second = run.out.find("title: ", 1);
    const size_t third = run.out.find("title: ", second + 1);
    ASSERT_NE(third, std::string::npos) << run.out;
    auto first = Dump(run.out.substr(0, second));
    auto middle = Dump(run.out.substr(second, third - second));
    auto last = Dump(run.out.substr(third));
    EXPECT_EQ(first["selected"], "1 (Driver ear)");
    EXPECT_EQ(first["style"], "bitmap");
    EXPECT_EQ(middle["selected"], "2 (Passenger ear)");
    EXPECT_EQ(middle["style"], "spectrum");
    EXPECT_EQ(middle["components"], "on");
    EXPECT_EQ(last["style"], "decomposition");
    EXPECT_EQ(last["components"], "off");
}

// Leaving the start edit with a start after the end resets the start to
// "0"; leaving the end edit with an end before the start replaces the end.
// Both need a real loss of focus.
TEST_F(BatchEndToEndTest, TimeRangeFollowsTheFocusLostRules)
{
    const KovuRun run = Batch({"--time", "1e9", "-5", "--dump-panel"});
    ASSERT_EQ(run.exitCode, kRanWithInputsLeftOut) << run.err;
    auto dump = Dump(run.out);
    EXPECT_EQ(dump["time_start"], "0");
    EXPECT_NE(dump["time_end"], "-5");
}

TEST_F(BatchEndToEndTest, ScreenshotHasTheWindowSize)
{
    const std::string file = (m_root / "shot.png").string();
    const KovuRun run = Batch({"--size", "900x600", "--screenshot", file});
    ASSERT_EQ(run.exitCode, kRanWithInputsLeftOut) << run.err;
    const QImage image(QString::fromStdString(file));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 900);
    EXPECT_EQ(image.height(), 600);
}

// A batch run paints only its views until a picture is taken: the picture
// still shows the menu bar (light, with dark text) and the panel's texts.
TEST_F(BatchEndToEndTest, ScreenshotShowsTheWholeWindow)
{
    const std::string file = (m_root / "whole.png").string();
    const KovuRun run = Batch({"--english", "--size", "900x600", "--screenshot", file});
    ASSERT_EQ(run.exitCode, kRanWithInputsLeftOut) << run.err;
    const QImage image = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.width(), 900);
    const auto lightAndDark = [&](int x0, int y0, int width, int height) {
        int light = 0, dark = 0;
        for (int y = y0; y < y0 + height; ++y)
            for (int x = x0; x < x0 + width; ++x) {
                const int grey = qGray(image.pixel(x, y));
                light += grey > 200;
                dark += grey < 100;
            }
        return std::pair{light * 2 > width * height, dark > 0};
    };
    EXPECT_EQ(lightAndDark(0, 0, 300, 18), std::pair(true, true)) << "menu bar";
    EXPECT_EQ(lightAndDark(0, 60, 240, 300), std::pair(true, true)) << "panel";
}

// Before any computation a page would be blank: the print says there is
// nothing to print, writes no file and fails.
TEST_F(BatchEndToEndTest, PrintBeforeAnyComputationSaysThereIsNothingToPrint)
{
    const KovuRun run = Batch({"--english", "--print", "page.pdf"});
    EXPECT_EQ(run.exitCode, 1) << "an action failed: " << run.err;
    EXPECT_NE(run.err.find("message: Nothing to print: no results have been computed yet."), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(m_root / "page.pdf"));
}

// Until the FRFs are loaded there are no lines: keys and clicks leave the
// cursor at 0, and the view stays in its screen mode.
class BatchViewActionTest : public BatchEndToEndTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(BatchViewActionTest, ReachTheViewAndLeaveTheCursorWithoutLines)
{
    std::vector<std::string> args = GetParam();
    args.push_back("--dump-panel");
    const KovuRun run = Batch(args);
    ASSERT_EQ(run.exitCode, kRanWithInputsLeftOut) << run.err;
    auto dump = Dump(run.out);
    EXPECT_EQ(dump["cursor"], "0");
    EXPECT_EQ(dump["output_mode"], "0");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchViewActionTest,
    ::testing::Values(std::vector<std::string>{"--key", "left"}, std::vector<std::string>{"--key", "right:3"},
                      std::vector<std::string>{"--key", "up:100000"}, std::vector<std::string>{"--click", "-20"},
                      std::vector<std::string>{"--click", "400"}, std::vector<std::string>{"--click", "99999999999"},
                      std::vector<std::string>{"--cursor", "7"}),
    [](const auto& info) { return std::to_string(info.index); });

// A cursor that moves as the analysis view's does: left -1, right +1,
// up +10, down -10, kept within 0 .. L - 1; without lines it stays.
struct CursorModel {
    int lines;
    int cursor;
    void press(ArrowKey key)
    {
        if (lines == 0)
            return;
        const int step = key == ArrowKey::Left ? -1 : key == ArrowKey::Right ? 1 : key == ArrowKey::Up ? 10 : -10;
        cursor = std::clamp(cursor + step, 0, lines - 1);
    }
};

struct CursorWalkCase {
    int lines, start, target;
    int end, presses; // worked out by hand: tens first, then ones, plus one key that does not move
};

void PrintTo(const CursorWalkCase& c, std::ostream* os)
{
    *os << "L=" << c.lines << " from " << c.start << " to " << c.target;
}

class CursorWalkTest : public ::testing::TestWithParam<CursorWalkCase> {};

TEST_P(CursorWalkTest, GoesAsFarAsTheLinesAllow)
{
    const CursorWalkCase& c = GetParam();
    CursorModel model{c.lines, c.start};
    const int presses = MoveCursorTo(
        c.target, [&] { return std::optional<int>(model.cursor); }, [&](ArrowKey key) { model.press(key); });
    EXPECT_EQ(model.cursor, c.end);
    EXPECT_EQ(presses, c.presses);
}

INSTANTIATE_TEST_SUITE_P(Cases, CursorWalkTest,
                         ::testing::Values(CursorWalkCase{0, 0, 0, 0, 0},            // nothing to do
                                           CursorWalkCase{0, 0, 5, 0, 1},            // no lines: one key, then stop
                                           CursorWalkCase{1, 0, 1, 0, 1},            // one line: already the last
                                           CursorWalkCase{1024, 0, 57, 57, 12},      // 5 up, 7 right
                                           CursorWalkCase{1024, 0, 1023, 1023, 105}, // 102 up, 3 right
                                           CursorWalkCase{1024, 0, 5000, 1023, 104}, // 103 up (last clamps), 1 still
                                           CursorWalkCase{1024, 600, 3, 3, 66},      // 59 down, 7 left
                                           CursorWalkCase{1024, 5, 0, 0, 5},         // 5 left
                                           CursorWalkCase{100, 95, 99, 99, 4},       // 4 right
                                           CursorWalkCase{100, 95, 200, 99, 2}));    // up clamps to 99, then still

struct ExitCase {
    const char* name;
    std::vector<std::string> args; // "@P": the project file; "@D...": a file in the temporary folder
    int exitCode;
    const char* stderrFragment;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class BatchExitCodeTest : public BatchEndToEndTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(BatchExitCodeTest, TellsWhatWentWrong)
{
    std::vector<std::string> args;
    for (const std::string& a : GetParam().args)
        args.push_back(a == "@P" ? Project() : a.rfind("@D", 0) == 0 ? m_root.string() + a.substr(2) : a);
    std::ofstream(m_root / "broken.json") << "{\"data_path\": ";
    const KovuRun run = Kovu(args);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    EXPECT_NE(run.err.find(GetParam().stderrFragment), std::string::npos) << run.err;
    if (GetParam().exitCode == 2) {
        EXPECT_EQ(run.out, "") << "nothing runs after a bad start";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchExitCodeTest,
    ::testing::Values(
        ExitCase{"all_ran",
                 {"--batch", "--project", "@P", "--size", "800x600", "--response", "2"},
                 kRanWithInputsLeftOut,
                 "kovu: left out: "},
        ExitCase{"unknown_argument", {"--batch", "--project", "@P", "--bogus", "--dump-panel"}, 2, "--bogus"},
        ExitCase{"bad_value", {"--batch", "--project", "@P", "--style", "pie", "--dump-panel"}, 2, "pie"},
        ExitCase{"no_project_file", {"--batch", "--project", "@D/absent.json", "--dump-panel"}, 2, "absent.json"},
        ExitCase{"broken_project", {"--batch", "--project", "@D/broken.json", "--dump-panel"}, 2, "not valid JSON"},
        ExitCase{
            "no_such_response", {"--batch", "--project", "@P", "--response", "3", "--dump-panel"}, 1, "--response 3"},
        ExitCase{"unwritable_screenshot",
                 {"--batch", "--project", "@P", "--screenshot", "/nonexistent/x.png"},
                 1,
                 "/nonexistent/x.png"},
        ExitCase{"bad_key_count", {"--batch", "--project", "@P", "--key", "left:0", "--dump-panel"}, 2, "left:0"},
        ExitCase{"print_into_missing_folder",
                 {"--batch", "--project", "@P", "--print", "@D/absent/page.pdf"},
                 1,
                 "/absent/page.pdf"},
        ExitCase{"print_onto_a_folder", {"--batch", "--project", "@P", "--print", "@D/data"}, 1, "/data"}),
    [](const auto& info) { return std::string(info.param.name); });

// Refused settings win over a failed action, which wins over inputs left
// out; 0 only when there was none of these.
TEST(BatchExitStatusTest, RefusedSettingsThenFailuresThenInputsLeftOut)
{
    struct Case {
        bool settingsRefused, actionFailed, inputsLeftOut;
        int status;
    };
    for (const Case& c : {Case{false, false, false, 0}, Case{false, false, true, 3}, Case{false, true, false, 1},
                          Case{false, true, true, 1}, Case{true, false, false, 2}, Case{true, false, true, 2},
                          Case{true, true, false, 2}, Case{true, true, true, 2}})
        EXPECT_EQ(BatchExitStatus(c.settingsRefused, c.actionFailed, c.inputsLeftOut), c.status)
            << c.settingsRefused << c.actionFailed << c.inputsLeftOut;
}

// A view's left-out inputs come one a line; a document opened again on the
// same project names the same ones, which are listed once.
TEST(LeftOutInputsTest, EachInputOnceInTheOrderFirstNamed)
{
    struct Case {
        std::vector<std::string> viewValues; // "left_out_inputs" as each document gave it
        std::vector<std::string> listed;
    };
    const std::string r3 = "data/Car011#R3.sts: the file is shorter than its header says";
    const std::string frf = "data/Car011#1_2.frf: the file is missing";
    for (const Case& c : {
             Case{{""}, {}},
             Case{{"", ""}, {}},
             Case{{r3}, {r3}},
             Case{{r3 + "\n" + frf + "\n"}, {r3, frf}},
             Case{{r3 + "\n\n" + frf, frf + "\n" + r3}, {r3, frf}},
             Case{{frf, r3, frf}, {frf, r3}},
         }) {
        std::vector<std::string> listed;
        for (const std::string& value : c.viewValues)
            AddLeftOutInputs(value, listed);
        EXPECT_EQ(listed, c.listed);
    }
}

} // namespace
