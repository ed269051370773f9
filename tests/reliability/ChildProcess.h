// A built program run as a child process the way the faults of daily use
// meet it: with a disk that fills up (a file size limit), killed at a given
// moment, or watched for a hang; with the peak memory it took.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Both durations run from the moment the Child is constructed, not from the call to Wait.
struct ChildOptions {
    std::optional<std::uint64_t> fileSizeLimit;         // bytes a file may grow to; writes beyond fail (EFBIG)
    std::optional<std::chrono::microseconds> killAfter; // SIGKILL this long after the start
    std::chrono::milliseconds timeout{120000};          // then it counts as hung and is killed
};

// A run ended by the killAfter signal has killed set and hung clear; one that reached the timeout
// has both set. In either case exitCode stays -1.
struct ChildRun {
    int exitCode = -1; // -1 unless it exited by itself
    bool killed = false;
    bool hung = false;
    long peakMemoryKb = 0;
    std::string out, err;
};

class Child {
public:
    Child(const std::filesystem::path& program, const std::vector<std::string>& args,
          const std::filesystem::path& folder, ChildOptions options = {})
        : m_options(options), m_start(std::chrono::steady_clock::now())
    {
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0)
            return;
        m_pid = ::fork();
        // In the child, failures leave through _exit, which runs no exit handlers and flushes no
        // stdio buffers copied from the parent.
        if (m_pid == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            ::close(out[0]);
            ::close(err[0]);
            // The change of folder comes before execv, so a relative program path is looked up
            // from the folder, not from the caller's directory.
            if (::chdir(folder.c_str()) != 0)
                _exit(126);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            // By default SIGXFSZ ends a process that writes past the limit. Ignoring it, which
            // survives execv, turns this into a failed write the program can report.
            if (options.fileSizeLimit) {
                ::signal(SIGXFSZ, SIG_IGN);
                // Read first so that only the soft limit changes and the hard one keeps its value.
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = static_cast<rlim_t>(*options.fileSizeLimit);
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::vector<char*> argv;
            std::string name = program.string();
            argv.push_back(name.data());
            // execv wants writable char pointers, and argv points into these strings, so the
            // copies must not change before the call.
            std::vector<std::string> copies = args;
            for (std::string& a : copies)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(name.c_str(), argv.data());
            // Reached only when execv failed, since on success it does not return.
            _exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child()
    {
        // A process already collected by Wait is left alone, because its pid may belong to another
        // process by then.
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // Reads both pipes together until each reports its end, so a child that writes much to one of
    // them cannot block on a full pipe. Call it once per Child.
    ChildRun Wait()
    {
        ChildRun run;
        using clock = std::chrono::steady_clock;
        const auto killAt = m_start + m_options.killAfter.value_or(m_options.timeout);
        const auto giveUpAt = m_start + m_options.timeout;
        bool killSent = false;
        while (m_out >= 0 || m_err >= 0) {
            const auto now = clock::now();
            auto until = giveUpAt;
            if (!killSent)
                until = std::min(until, killAt);
            if (now >= until) {
                if (now >= giveUpAt)
                    run.hung = true;
                ::kill(m_pid, SIGKILL);
                // From here only giveUpAt counts; the loop goes on reading, which keeps what the
                // child wrote before the kill.
                killSent = true;
                if (run.hung)
                    break;
                continue;
            }
            pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
            // Rounded down to whole milliseconds, so 400 microseconds become 0; the minimum of 1
            // below keeps the loop from spinning. A descriptor of -1 is skipped by poll.
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
            ::poll(fds, 2, static_cast<int>(std::max<long long>(1, wait)));
            Drain(fds[0], m_out, run.out);
            Drain(fds[1], m_err, run.err);
        }
        rusage usage{};
        int status = 0;
        if (run.hung)
            ::kill(m_pid, SIGKILL);
        ::wait4(m_pid, &status, 0, &usage);
        m_reaped = true;
        CloseAll();
        run.peakMemoryKb = usage.ru_maxrss;
        run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

private:
    // Reads at most one buffer per call. At end of file or on an error it sets the caller's
    // descriptor to -1, which is what ends the loop in Wait.
    static void Drain(const pollfd& fd, int& descriptor, std::string& into)
    {
        if (descriptor < 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR)))
            return;
        char buffer[4096];
        const ssize_t n = ::read(descriptor, buffer, sizeof buffer);
        if (n > 0)
            into.append(buffer, static_cast<std::size_t>(n));
        else {
            ::close(descriptor);
            descriptor = -1;
        }
    }
    void CloseAll()
    {
        for (int* fd : {&m_out, &m_err})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
    }

    ChildOptions m_options;
    std::chrono::steady_clock::time_point m_start;
    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_out = -1, m_err = -1;
};

// Blocks until the run is over. To have two runs alive at once, construct two Child objects and
// then wait for each.
inline ChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder, ChildOptions options = {})
{
    Child child(program, args, folder, options);
    return child.Wait();
}
