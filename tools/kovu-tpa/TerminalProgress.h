// The computation's progress as a bar on one line of standard error, for
// its phases with a count: the frames, then the lines of the force
// decomposition and of the principal components. It draws only when that
// is a terminal: a log file or a pipe gets nothing, so scripts see the
// messages alone.
#pragma once

#include "compute/TpaEngine.h"

#include <string>

class TerminalProgress : public CTpaProgress {
public:
    // Draws on file descriptor fd (standard error unless told).
    explicit TerminalProgress(bool english, int fd = 2);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    bool Drawing() const { return m_drawing; }

    // A phase running from lower to upper; ends the line of the one before.
    void BeginPhase(TpaPhase phase, int lower, int upper) override;
    // Redraws only when the percentage changes.
    void SetPosition(int position) override;
    // Ends the phase's line; the destructor does it too.
    void End();

private:
    void Draw(int position);
    void Put(const std::string& text) const;

    const bool m_english;
    const int m_fd;
    const bool m_drawing;
    std::string m_phase;
    int m_lower = 0, m_upper = 0;
    int m_drawnPercent = -1;
    bool m_open = false;
};

// The line drawn at position in lower .. upper, without the leading
// carriage return, e.g. "Lines [###############---------------]  50% 256/512"
// at 256 of 0 .. 512: the bar and the percentage are the part of the range
// run through, the count is the position of upper.
std::string ProgressLine(const std::string& phase, int position, int lower, int upper);
