// Whole batch runs of the host, as a user starts them: the process is
// spawned, opens the project, runs its actions and exits. "ready" has one
// action that does nothing to speak of (--size), so its time is the start
// of the process up to its first action, plus its exit; "compute" is the
// W1 workload's whole run, the figure compared with the numpy peer.
#include "Workloads.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The exit status, or -1 when the program could not be started.
int RunProgram(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

struct ProcessProject {
    std::filesystem::path folder;
    bool made = false;
    ProcessProject(const char* name, std::vector<std::string> synthOptions)
    {
        folder = std::filesystem::temp_directory_path() / ("kovu-bench-process-" + std::to_string(getpid()) + name);
        std::vector<std::string> args{KOVU_SYNTH_BINARY};
        args.insert(args.end(), synthOptions.begin(), synthOptions.end());
        args.insert(args.end(), {"--out", folder.string()});
        made = RunProgram(args) == 0;
    }
    ~ProcessProject()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string ProjectFile() const { return (folder / "project.json").string(); }
};

void TimeBatchRuns(benchmark::State& state, const ProcessProject& project, const std::vector<std::string>& actions)
{
    if (!project.made) {
        state.SkipWithError("kovu-synth could not make the project");
        return;
    }
    std::vector<std::string> args{KOVU_BINARY, "--batch", "--project", project.ProjectFile()};
    args.insert(args.end(), actions.begin(), actions.end());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = RunProgram(args);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (status != 0) {
            state.SkipWithError("the batch run failed");
            break;
        }
    }
}

void BM_BatchProcessReady(benchmark::State& state)
{
    static const ProcessProject demo("demo", {"--demo"});
    TimeBatchRuns(state, demo, {"--size", "1280x800"});
}
BENCHMARK(BM_BatchProcessReady)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BatchProcessComputeW1(benchmark::State& state)
{
    static const ProcessProject w1(
        kW1.name, {"--paths", std::to_string(kW1.paths), "--responses", std::to_string(kW1.responses), "--frf-blocks",
                   std::to_string(kWorkloadFrfBlocks), "--frames", std::to_string(kW1.frames)});
    TimeBatchRuns(state, w1, {"--compute"});
}
BENCHMARK(BM_BatchProcessComputeW1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
