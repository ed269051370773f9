// A progress bar for the phases of a computation that have a count (frames,
// lines), drawn on one line of standard error. It draws only when that is
// a terminal: a log file or a pipe gets nothing, so scripts see the
// messages alone.
#pragma once

#include "BilingualText.h"

#include <mutex>
#include <string>

class TerminalProgress {
public:
    // Draws on file descriptor fd (standard error unless told).
    explicit TerminalProgress(bool english, int fd = 2);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    bool Drawing() const { return m_drawing; }

    // Starts a phase of total steps, ending a phase still drawn.
    void Begin(const BilingualText& phase, long long total);
    // done of the phase's steps are finished; may be called from any
    // thread. Redraws only when the percentage changes.
    void Update(long long done);
    // Ends the phase's line.
    void End();

private:
    void Draw(long long done);
    void Put(const std::string& text) const;

    const bool m_english;
    const int m_fd;
    const bool m_drawing;
    std::mutex m_mutex;
    std::string m_phase;
    long long m_total = 0;
    int m_drawnPercent = -1;
    bool m_open = false;
};

// The line drawn for done of total steps, without the leading carriage
// return: "Frames [##########----------]  50% 4/8".
std::string ProgressLine(const std::string& phase, long long done, long long total);
