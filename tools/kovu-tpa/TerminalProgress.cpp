#include "TerminalProgress.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr int kBarWidth = 30;

int Percent(long long done, long long total)
{
    if (total <= 0)
        return 100;
    return static_cast<int>(std::clamp(done, 0LL, total) * 100 / total);
}

} // namespace

std::string ProgressLine(const std::string& phase, long long done, long long total)
{
    const int percent = Percent(done, total);
    const int filled = percent * kBarWidth / 100;
    std::string line = phase + " [" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kBarWidth - filled), '-') + "] ";
    const std::string number = std::to_string(percent);
    line += std::string(3 - std::min<std::size_t>(3, number.size()), ' ') + number + "% ";
    return line + std::to_string(std::clamp(done, 0LL, std::max(total, 0LL))) + "/" + std::to_string(total);
}

TerminalProgress::TerminalProgress(bool english, int fd)
    : m_english(english), m_fd(fd), m_drawing(isatty(fd) == 1)
{
}

TerminalProgress::~TerminalProgress() { End(); }

void TerminalProgress::Begin(const BilingualText& phase, long long total)
{
    End();
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_phase = phase.In(m_english);
    m_total = total;
    m_drawnPercent = -1;
    m_open = true;
    Draw(0);
}

void TerminalProgress::Update(long long done)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open)
        Draw(done);
}

void TerminalProgress::End()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return;
    Draw(m_total);
    if (m_drawing)
        Put("\n");
    m_open = false;
}

void TerminalProgress::Draw(long long done)
{
    const int percent = Percent(done, m_total);
    if (!m_drawing || percent == m_drawnPercent)
        return;
    m_drawnPercent = percent;
    Put("\r" + ProgressLine(m_phase, done, m_total));
}

// A bar that cannot be drawn is not worth a message: the computation goes
// on either way.
void TerminalProgress::Put(const std::string& text) const
{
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
