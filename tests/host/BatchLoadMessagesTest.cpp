// What the built program tells of a project: one message for the files its
// load misses, however many they are, and one warning for the keys of the
// project file it does not know.
#include "KovuProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A 50 x 50 project whose headers and FRF files are all missing: one
// message for the whole load (the box a user would otherwise close 2 501
// times), the count in the panel dump, and every input left out still named.
TEST(BatchLoadMessagesTest, OneMessageForEveryFileMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = fs::path(dir.path().toStdString()) / "big";
    const fs::path synth = fs::path(KOVU_BINARY).parent_path() / "kovu-synth";
    const ProcessRun made =
        Execute(synth, {"--paths", "50", "--responses", "50", "--out", folder.string()}, dir.path());
    ASSERT_EQ(made.exitCode, 0) << made.err;
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(folder / "data"))
        if (entry.path().extension() == ".tsp" || entry.path().extension() == ".frf") {
            fs::remove(entry.path());
            ++removed;
        }
    ASSERT_EQ(removed, 50 + 50 * 50);

    const ProcessRun run =
        Execute(KOVU_BINARY, {"--batch", "--english", "--project", (folder / "project.json").string(), "--dump-panel"},
                dir.path());
    EXPECT_EQ(run.exitCode, 3) << "inputs were left out";
    EXPECT_EQ(Occurrences(run.err, "message: "), 1) << run.err.substr(0, 2000);
    const size_t message = run.err.find("message: 2501 files were not loaded:\n\nCan't find file ");
    EXPECT_NE(message, std::string::npos) << run.err.substr(0, 2000);
    EXPECT_EQ(Occurrences(run.err, "Can't find file "), 20);
    EXPECT_NE(run.err.find("\n\nand 2481 more\n", message), std::string::npos);
    // The header the wave load stopped at, the 49 responses after it, the 2500 FRFs.
    EXPECT_EQ(Occurrences(run.err, "kovu: left out: "), 1 + 49 + 2500);

    const auto dumps = PanelDumps(run.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].at("files_not_loaded"), "2501");
}

// A key the program does not know is told once on stderr, and the run goes
// on.
TEST(BatchLoadMessagesTest, UnknownKeyIsToldOnceAndKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = fs::path(dir.path().toStdString()) / "demo";
    const fs::path synth = fs::path(KOVU_BINARY).parent_path() / "kovu-synth";
    ASSERT_EQ(Execute(synth, {"--out", folder.string()}, dir.path()).exitCode, 0);
    const fs::path project = folder / "project.json";
    std::ifstream in(project);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    text.insert(text.find('{') + 1, "\n  \"comment\": \"seat rail re-glued\",");
    std::ofstream(project) << text;

    const ProcessRun run = Execute(KOVU_BINARY, {"--batch", "--project", project.string(), "--dump-panel"}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Occurrences(run.err, "message: "), 1) << run.err;
    EXPECT_NE(
        run.err.find("message: " + project.string() +
                     ": the key \"comment\" is not one this program knows: it is ignored, and kept in the file\n"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(PanelDumps(run.out).size(), 1u);
}

} // namespace
