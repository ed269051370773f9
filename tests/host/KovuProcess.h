// Running a built program of this project as a user at a terminal would,
// and reading the panel dumps it prints.
#pragma once

#include <QProcess>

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
