// Faults for the reliability tests, made with the system's own limits so
// that the code under test has no seam of its own: a file size limit makes
// every write beyond it fail (EFBIG), as a full disk would, for this
// process and for the programs it starts.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

// While it lives, no file of this process (or of a child started meanwhile)
// grows beyond `bytes`; writes beyond fail instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    sighandler_t m_oldHandler = SIG_DFL;
};
