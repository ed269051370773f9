// A demo project of its own for every test, in a folder of its own, and the
// built programs run on it as child processes.
#pragma once

#include "../support/FileBytes.h"
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

constexpr int kDemoResponses = 8;
constexpr int kDemoPaths = 6;

inline std::filesystem::path KovuBinary() { return KOVU_BINARY; }
inline std::filesystem::path ToolBinary(const char* name) { return KovuBinary().parent_path() / name; }


inline bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A file of its kind written to its end: a PDF to its last "%%EOF", a PNG
// to its IEND chunk; other kinds are not judged here.
inline bool IsWhole(const std::string& file, const std::string& bytes)
{
    if (EndsWith(file, ".pdf")) {
        std::string end = bytes;
        while (!end.empty() && (end.back() == '\n' || end.back() == '\r'))
            end.pop_back();
        return bytes.rfind("%PDF-", 0) == 0 && EndsWith(end, "%%EOF");
    }
    if (EndsWith(file, ".png"))
        return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0 &&
               EndsWith(bytes, std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12));
    return !bytes.empty();
}

// Files a write left behind under a name of its own (hidden, not the
// folder's lock file).
inline std::vector<std::string> TemporaryFilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> found;
    if (!std::filesystem::is_directory(folder))
        return found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '.' && name != ".kovu-write.lock")
            found.push_back(name);
    }
    return found;
}

class ReliabilityFixture : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_dir = std::filesystem::temp_directory_path() / ("kovu-reliability-" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        const ChildRun made = RunChild(ToolBinary("kovu-synth"), {"--demo", "--out", "demo"}, m_dir);
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_dir);
        std::error_code ignored;
        std::filesystem::remove(m_dir.parent_path(), ignored); // when it is the last test's
    }

    const std::filesystem::path& Dir() const { return m_dir; }
    std::filesystem::path Data() const { return m_dir / "demo" / "data"; }
    std::filesystem::path Project() const { return m_dir / "demo" / "project.json"; }

    std::vector<std::string> BatchArgs(const std::vector<std::string>& actions) const
    {
        std::vector<std::string> args = {"--batch", "--project", Project().string()};
        args.insert(args.end(), actions.begin(), actions.end());
        return args;
    }
    ChildRun Batch(const std::vector<std::string>& actions, ChildOptions options = {}) const
    {
        return RunChild(KovuBinary(), BatchArgs(actions), m_dir, options);
    }

private:
    std::filesystem::path m_dir;
};
