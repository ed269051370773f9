// Running a built program of this project as a user at a terminal would,
// and reading the panel dumps it prints.
#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct ProcessRun {
    int exitCode = -1;
    std::string out, err;
};

// Runs program in folder (relative file names land there), off screen.
inline ProcessRun Execute(const std::filesystem::path& program, const std::vector<std::string>& args,
                          const QString& folder, int timeoutMs = 120000)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    QStringList list;
    for (const std::string& a : args)
        list << QString::fromStdString(a);
    process.start(QString::fromStdString(program.string()), list);
    ProcessRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program << " did not finish";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// "key: value" lines of the panel dumps in out, one map per dump (a dump
// starts with its "title" line).
inline std::vector<std::map<std::string, std::string>> PanelDumps(const std::string& out)
{
    std::vector<std::map<std::string, std::string>> dumps;
    size_t start = 0;
    while (start < out.size()) {
        const size_t end = out.find('\n', start);
        const std::string line = out.substr(start, end - start);
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) {
            if (line.rfind("title: ", 0) == 0)
                dumps.emplace_back();
            if (!dumps.empty())
                dumps.back()[line.substr(0, colon)] = line.substr(colon + 2);
        }
        start = end == std::string::npos ? out.size() : end + 1;
    }
    return dumps;
}

// A test suite that runs the built program on one demo project, made once
// for the suite in a folder of its own (relative file names land there).
class DemoProjectSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        const std::filesystem::path synth = std::filesystem::path(KOVU_BINARY).parent_path() / "kovu-synth";
        const ProcessRun made = Execute(synth, {"--demo", "--out", "demo"}, s_dir->path());
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    static std::filesystem::path Dir() { return s_dir->path().toStdString(); }
    static std::filesystem::path DemoProject() { return Dir() / "demo" / "project.json"; }

    static ProcessRun Batch(std::vector<std::string> actions)
    {
        std::vector<std::string> args = {"--batch", "--project", DemoProject().string()};
        args.insert(args.end(), actions.begin(), actions.end());
        return Execute(KOVU_BINARY, args, s_dir->path());
    }

    static inline QTemporaryDir* s_dir = nullptr;
};
