/*
 * Draws a computation's progress as one line on a file descriptor, overwriting it with carriage
 * returns. BeginPhase opens the line, SetPosition redraws it through Draw, and End closes it with
 * a newline; positions that arrive while no phase is open are ignored. The constructor asks once
 * whether the descriptor is a terminal, and without one nothing is written.
 */
#include "TerminalProgress.h"

#include "TpaTexts.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr int kBarWidth = 30;

int Percent(int position, int lower, int upper)
{
    // An empty or reversed range counts as finished, which also keeps the division below from
    // dividing by zero.
    if (upper <= lower)
        return 100;
    // In long long, so that neither the range nor the product by 100 overflows an int. 255 of 0 ..
    // 512 gives 25500 / 512 = 49, rounded down.
    const long long done = std::clamp(position, lower, upper) - static_cast<long long>(lower);
    return static_cast<int>(done * 100 / (static_cast<long long>(upper) - lower));
}

const BilingualText& PhaseText(TpaPhase phase)
{
    switch (phase) {
    case TpaPhase::Frames: break;
    case TpaPhase::Decomposition: return TpaTexts::kTpaProgressDecomposition;
    case TpaPhase::Components: return TpaTexts::kTpaProgressComponents;
    }
    return TpaTexts::kTpaProgressFrames;
}

} // namespace

std::string ProgressLine(const std::string& phase, int position, int lower, int upper)
{
    const int percent = Percent(position, lower, upper);
    // Rounded down: 99% fills 29 of the 30 cells, so the bar is full only at 100%.
    const int filled = percent * kBarWidth / 100;
    const std::string number = std::to_string(percent);
    return phase + " [" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - filled), '-') + "] " +
           std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number + "% " +
           std::to_string(std::clamp(position, std::min(lower, upper), upper)) + "/" + std::to_string(upper);
}

TerminalProgress::TerminalProgress(bool english, int fd)
    : m_english(english), m_fd(fd), m_drawing(isatty(fd) == 1)
{
}

TerminalProgress::~TerminalProgress() { End(); }

void TerminalProgress::BeginPhase(TpaPhase phase, int lower, int upper)
{
    End();
    m_phase = PhaseText(phase).In(m_english);
    m_lower = lower;
    m_upper = upper;
    // No percentage equals -1, so the phase's first Draw passes the test for an unchanged value.
    m_drawnPercent = -1;
    m_open = true;
    Draw(lower);
}

void TerminalProgress::SetPosition(int position)
{
    if (m_open)
        Draw(position);
}

void TerminalProgress::End()
{
    if (!m_open)
        return;
    // The line stays where the phase stopped: short of the end when the
    // computation failed.
    if (m_drawing)
        Put("\n");
    m_open = false;
}

void TerminalProgress::Draw(int position)
{
    const int percent = Percent(position, m_lower, m_upper);
    if (!m_drawing || percent == m_drawnPercent)
        return;
    m_drawnPercent = percent;
    Put("\r" + ProgressLine(m_phase, position, m_lower, m_upper));
}

// A bar that cannot be drawn is not worth a message: the computation goes
// on either way.
void TerminalProgress::Put(const std::string& text) const
{
    // write may take only part of the text, so the loop goes on from the bytes already taken.
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(m_fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        written += static_cast<std::size_t>(n);
    }
}
