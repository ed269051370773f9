// kovu-tpa compute writes the same CSV, diagnostics and universal files,
// byte for byte, as the window's batch runner pressing Compute and the
// export commands on the same project: a demo-like one, a regularised one
// with a validation response (from the project and from the options), and
// one imported from universal files.
#include "FileBytes.h"
#include "SynthProject.h"

#include "uff/Uff.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

// Makes one shell word of any text. Between single quotes the shell expands nothing, so spaces and
// dollar signs pass unchanged. A quote inside closes the string, adds an escaped quote and opens
// it again: it's becomes 'it'\''s'. An empty word becomes '' and still counts as an argument.
std::string Quoted(const std::string& word)
{
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The program's exit status; its output goes to log.
int Execute(const std::string& program, const std::vector<std::string>& args, const fs::path& log)
{
    // The offscreen platform lets a Qt program start on a machine without a display. The
    // assignment stands before the program's name, so it holds for this one command and leaves the
    // test's own environment alone.
    std::string command = "QT_QPA_PLATFORM=offscreen " + Quoted(program);
    for (const std::string& a : args)
        command += " " + Quoted(a);
    // The order of the two redirections matters: standard output goes to the log first, then
    // standard error follows it there. The other way round, error messages would miss the log that
    // the failing assertions print.
    command += " >" + Quoted(log.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code, so it has to be unpacked. -1 stands for a
    // command that did not exit normally and cannot be mistaken for an exit code, which lies in 0
    // to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every file of the folder by name, with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    // The iterator throws when the folder does not exist, so a program that exported nothing fails
    // the test here. The map sorts by name, which makes the order of the directory entries
    // irrelevant.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    return files;
}

// A power of two, so the step and its multiples used below are exact in binary. The 4096 samples
// of the import test span 2 s.
constexpr double kStep = 1.0 / 2048;

// A response's time record at node (direction +Z): a few sines.
uff::Record58 TimeRecord(int node, std::size_t samples)
{
    uff::Record58 r;
    r.idLines[0] = "Point " + std::to_string(node);
    r.functionType = 1;
    r.responseNode = node;
    r.responseDirection = 3;
    r.abscissaStep = kStep;
    r.abscissa = {17, 0, 0, 0, "Time", "s"};
    r.ordinate = {12, 1, 0, 0, "Acceleration", "m/s^2"};
    for (std::size_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) * kStep;
        // The node sets the frequencies, so each response differs: node 11 gets 407 Hz and 244 Hz,
        // node 13 gets 481 Hz and 270 Hz, all under the 1024 Hz that this step can carry. The last
        // term looks like noise but depends on i alone, so the record is the same in every run.
        r.values.push_back(std::sin(2 * M_PI * 37 * node * t) + 0.5 * std::cos(2 * M_PI * (101 + 13 * node) * t) +
                           0.2 * std::sin(0.37 * static_cast<double>(i * i % 977)));
    }
    return r;
}

// The FRF from path node refNode (-Z) to response node: 513 lines, 2 Hz.
uff::Record58 FrfRecord(int node, int refNode)
{
    uff::Record58 r;
    r.functionType = 4;
    r.responseNode = node;
    r.responseDirection = 3;
    r.referenceNode = refNode;
    r.referenceDirection = -3;
    r.ordinateType = 6;
    r.abscissaStep = 2.0;
    r.abscissa = {18, 0, 0, 0, "Frequency", "Hz"};
    r.ordinate = {12, 1, 0, 0, "Acceleration", "m/s^2"};
    r.denominator = {13, 0, 1, 0, "Force", "N"};
    for (int j = 0; j < 513; ++j) {
        r.values.push_back(1.0 + std::cos(0.01 * j * node + refNode));
        r.values.push_back(0.3 * std::sin(0.02 * j * refNode + node));
    }
    return r;
}

class SameAsWindowTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so all tests here share one folder and must pick distinct
    // names inside it.
    static void SetUpTestSuite()
    {
        std::string pattern = (fs::temp_directory_path() / "kovu-tpa-same-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's in place, so the string must be
        // writable and s_dir may be set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        s_dir = pattern;
    }
    static void TearDownTestSuite() { fs::remove_all(s_dir); }

    // Makes a project in a subfolder of its own and returns the path of its project file. The
    // checks are EXPECT because the fatal ASSERT macros cannot be used in a function that returns
    // a value.
    static std::string Synth(const std::string& name, const std::vector<std::string>& args)
    {
        auto parsed = ParseSynthArguments(args);
        EXPECT_EQ(parsed.status, SynthParseStatus::Run) << parsed.message;
        parsed.options.strOutDir = (s_dir / name).string();
        const SynthResult made = GenerateSynthProject(parsed.options);
        EXPECT_TRUE(made.bOk) << made.strError;
        return made.strProjectFile;
    }

    // The project's inversion settings replaced.
    static void SetInversion(const std::string& projectFile, const nlohmann::json& inversion, int validation)
    {
        // The file is read, changed and written back in place, so settings other than these two
        // keep their values. The validation response becomes a list of one number.
        nlohmann::json project = nlohmann::json::parse(ReadFileBytes(projectFile));
        project["inversion"] = inversion;
        project["validation_responses"] = {validation};
        PutFileBytes(projectFile, project.dump(2));
    }

    // Both programs on the project; the window's with the project as it is
    // then, kovu-tpa with the options.
    static void ExpectSameOutputs(const std::string& name, const std::string& project,
                                  const std::vector<std::string>& options = {},
                                  const std::string& windowProject = {})
    {
        // Everything a comparison writes is named after it. Two calls with the same name would
        // share folders, and files left by the first could enter the second comparison.
        const fs::path window = s_dir / (name + "-window"), command = s_dir / (name + "-tpa");
        // Without a windowProject both programs read the same file. With one, the window takes its
        // settings from that file while kovu-tpa must reach the same result from its options.
        ASSERT_EQ(Execute(KOVU_BINARY,
                          {"--batch", "--project", windowProject.empty() ? project : windowProject, "--compute",
                           "--export", (window / "csv").string(), "--export-uff", (window / "r.uff").string()},
                          s_dir / (name + "-window.log")),
                  0)
            << ReadFileBytes(s_dir / (name + "-window.log"));
        std::vector<std::string> args = {"compute", project, "--export", (command / "csv").string(), "--export-uff",
                                         (command / "r.uff").string()};
        args.insert(args.end(), options.begin(), options.end());
        ASSERT_EQ(Execute(KOVU_TPA_BINARY, args, s_dir / (name + "-tpa.log")), 0)
            << ReadFileBytes(s_dir / (name + "-tpa.log"));
        const auto want = FolderBytes(window / "csv");
        const auto got = FolderBytes(command / "csv");
        // Keeps two nearly empty folders from passing as equal. The same number of files, together
        // with each wanted name being found below, means the two sets of names are identical.
        EXPECT_GE(want.size(), 3u);
        EXPECT_EQ(got.size(), want.size());
        for (const auto& [file, bytes] : want) {
            // Fatal, because at() on the next line would throw for a missing name.
            ASSERT_TRUE(got.count(file)) << name << ": " << file;
            // Compared inside EXPECT_TRUE so that a mismatch reports the file's name and does not
            // print both files in full.
            EXPECT_TRUE(got.at(file) == bytes) << name << ": " << file << " differs";
        }
        const std::string uff = ReadFileBytes(window / "r.uff");
        // Two empty files would also compare equal, so the window's must hold something.
        EXPECT_FALSE(uff.empty());
        EXPECT_TRUE(ReadFileBytes(command / "r.uff") == uff) << name << ": r.uff differs";
    }

    static inline fs::path s_dir;
};

TEST_F(SameAsWindowTest, DemoLikeProject)
{
    ExpectSameOutputs("demo", Synth("demo", {"--demo", "--frames", "6"}));
}

// The project file is rewritten between the comparisons, so each one must run before the next
// change of settings. The plain project is made from the same arguments, seed included, and is
// never edited.
TEST_F(SameAsWindowTest, RegularisedProjectWithValidation)
{
    const std::vector<std::string> synth = {"--paths", "4", "--responses", "6", "--frames", "6", "--seed", "3",
                                            "--noise", "0.05"};
    const std::string project = Synth("reg", synth);
    SetInversion(project, {{"method", "tikhonov"}, {"alpha", 0.01}}, 6);
    ExpectSameOutputs("reg", project);
    // The same settings given on the command line over a project without them.
    const std::string plain = Synth("reg-plain", synth);
    // The window reads Tikhonov 0.01 and response 6 from the project, while kovu-tpa gets them as
    // options over the plain one.
    ExpectSameOutputs("reg-options", plain, {"--inversion", "tikhonov:0.01", "--validation", "6"}, project);
    // And a truncated inversion.
    SetInversion(project, {{"method", "tsvd"}, {"threshold", 0.02}}, 2);
    ExpectSameOutputs("tsvd-options", plain, {"--inversion", "tsvd:0.02", "--validation", "2"}, project);
    // Responses weighted by their RMS, alpha chosen line by line.
    SetInversion(project, {{"method", "tikhonov"}, {"alpha", "gcv"}}, 6);
    // Edits the file SetInversion has just written, so the line-by-line alpha and validation
    // response 6 stay in force. No options follow: both programs read all of it from the project.
    nlohmann::json weighted = nlohmann::json::parse(ReadFileBytes(project));
    weighted["response_weighting"] = "rms";
    PutFileBytes(project, weighted.dump(2));
    ExpectSameOutputs("gcv-rms", project);
}

TEST_F(SameAsWindowTest, ProjectImportedFromUniversalFiles)
{
    // Three responses and two path nodes make three time records and six FRFs, one for each pair.
    std::vector<uff::Record58> waves, frfs;
    for (int node = 11; node <= 13; ++node) {
        waves.push_back(TimeRecord(node, 4096));
        for (int ref = 1; ref <= 2; ++ref)
            frfs.push_back(FrfRecord(node, ref));
    }
    const std::string waveFile = (s_dir / "waves.uff").string(), frfFile = (s_dir / "frfs.unv").string();
    // One file is binary and the other ASCII, so a single import has to read both encodings.
    // WriteFile returns an error text, which is empty on success.
    ASSERT_EQ(uff::WriteFile(waveFile, waves, uff::Encoding::Binary), "");
    ASSERT_EQ(uff::WriteFile(frfFile, frfs, uff::Encoding::Ascii), "");
    const fs::path imported = s_dir / "imported";
    ASSERT_EQ(Execute(KOVU_UFF_BINARY, {"import", "--out", imported.string(), waveFile, frfFile},
                      s_dir / "import.log"),
              0)
        << ReadFileBytes(s_dir / "import.log");
    ExpectSameOutputs("uff", (imported / "project.json").string());
}

} // namespace
