/*
 * Replaces files so that the target's name leads to either the old or the complete new content:
 * bytes go to a hidden temporary file beside the target, which is synced, closed and then renamed
 * over it. The order is Write, Finish, Rename, with Commit joining the last two and CommitTogether
 * running the stages across several files. The first failure is kept in the object, stops the
 * later steps and is what they return. A folder lock built on flock, the wording of failures and
 * the opening of regular files for reading complete the set.
 */
#include "SafeFile.h"

#include "SharedTexts.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace {

// "out/a.csv" gives "out", "/a.csv" gives "/" and "a.csv" gives ".", so the result can always be
// opened or prefixed to a name.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Read, not set and put back, so that no other thread's file is made in
// between with no mask at all.
mode_t ProcessUmask()
{
    std::FILE* status = std::fopen("/proc/self/status", "re");
    unsigned mask = 022;
    if (status) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
    }
    return static_cast<mode_t>(mask & 0777);
}

// The permissions a new file gets: those of the file it replaces where that
// is a file of its own, else what the umask leaves of rw-rw-rw-.
mode_t NewFileMode(const std::string& target)
{
    struct stat info {};
    // lstat, not stat: rename replaces a symbolic link itself, so the permissions of the file it
    // points to do not count.
    if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    // mkostemp makes its file with mode 0600, so the ordinary mode has to be worked out here: a
    // umask of 022 leaves 0644.
    return 0666 & ~ProcessUmask();
}

// The folder's entry of a renamed file reaches the disk too; a file system
// that cannot sync a folder has nothing to lose by it.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

const char* ReasonText(int error, bool english)
{
    switch (error) {
    case ENOSPC: return SharedTexts::kNoSpaceLeft.In(english);
    case EDQUOT: return SharedTexts::kQuotaExceeded.In(english);
    case EACCES:
    case EPERM: return SharedTexts::kNoPermission.In(english);
    case EROFS: return SharedTexts::kReadOnlyDisk.In(english);
    case ENOENT:
    case ENOTDIR: return SharedTexts::kNoSuchFolder.In(english);
    case EISDIR: return SharedTexts::kIsFolder.In(english);
    case EFBIG: return SharedTexts::kFileTooLarge.In(english);
    case EIO: return SharedTexts::kInputOutputError.In(english);
    // No errno belongs to this case: Discard and RenameOnly record 0 when a file is given up or
    // renamed before Finish.
    case 0: return SharedTexts::kWriteIncomplete.In(english);
    default: return nullptr;
    }
}

// The format may use fewer arguments than it gets, as printf ignores the surplus; FolderBusyText
// relies on this and passes an empty second text.
std::string Formatted(const char* format, const std::string& first, const std::string& second)
{
    const int size = std::snprintf(nullptr, 0, format, first.c_str(), second.c_str());
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, first.c_str(), second.c_str());
    return text;
}

} // namespace

std::string WriteFailureText(const WriteFailure& failure, const std::string& path, bool english)
{
    // For a busy lock, path has to be the folder, because it goes into the folder's message
    // unchanged.
    if (failure.step == WriteFailure::Step::kLock && failure.error == EWOULDBLOCK)
        return FolderBusyText(path, english);
    const char* reason = ReasonText(failure.error, english);
    return Formatted(SharedTexts::kCannotWriteBecause.In(english), path,
                     reason ? reason : std::strerror(failure.error));
}

std::string FolderBusyText(const std::string& folder, bool english)
{
    return Formatted(SharedTexts::kFolderBusy.In(english), folder, "");
}

SafeFile::SafeFile(std::string target) : m_target(std::move(target))
{
    // The temporary file shares the target's folder because rename cannot cross file systems. For
    // "out/a.csv" the pattern is "out/.a.csv.XXXXXX"; mkostemp puts the real name into it in
    // place.
    std::string pattern = FolderOf(m_target) + "/." + NameOf(m_target) + ".XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) {
        Fail(WriteFailure::Step::kCreate, errno);
        return;
    }
    m_temporary = pattern;
    ::fchmod(m_fd, NewFileMode(m_target));
}

SafeFile::~SafeFile()
{
    if (!m_renamed)
        Discard();
}

void SafeFile::Fail(WriteFailure::Step step, int error)
{
    if (!m_failure)
        m_failure = {step, error};
}

bool SafeFile::Write(const void* data, std::size_t size)
{
    if (m_failure || m_fd < 0 || m_finished)
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 leaves no errno, so it is reported as a full disk; looping on
            // it might never end.
            Fail(WriteFailure::Step::kWrite, n < 0 ? errno : ENOSPC);
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

WriteFailure SafeFile::Finish()
{
    if (!m_failure && !m_finished && m_fd >= 0) {
        // The sync comes before any rename; otherwise a crash could leave the target's name on
        // data that never reached the disk.
        if (::fsync(m_fd) != 0)
            Fail(WriteFailure::Step::kSync, errno);
        if (::close(m_fd) != 0)
            Fail(WriteFailure::Step::kSync, errno);
        // The descriptor is given up even when close reported an error, so that Discard does not
        // close the same number again, which another thread may have been handed by then.
        m_fd = -1;
        m_finished = true;
    }
    if (m_failure)
        Discard();
    return m_failure;
}

WriteFailure SafeFile::Rename()
{
    if (!RenameOnly())
        SyncFolder(FolderOf(m_target));
    return m_failure;
}

WriteFailure SafeFile::RenameOnly()
{
    // A rename without Finish would publish unsynced data, so it becomes a failure with error 0
    // and the temporary file is removed.
    if (!m_failure && !m_finished)
        Fail(WriteFailure::Step::kWrite, 0);
    if (!m_failure && !m_renamed) {
        if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
            Fail(WriteFailure::Step::kRename, errno);
        else
            m_renamed = true;
    }
    if (m_failure)
        Discard();
    return m_failure;
}

WriteFailure SafeFile::Commit()
{
    if (Finish())
        return m_failure;
    return Rename();
}

void SafeFile::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty() && !m_renamed) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    // Giving up a file counts as a failure, so a later Write or Rename on it is refused. A file
    // already renamed is left alone.
    if (!m_failure && !m_renamed)
        m_failure = {WriteFailure::Step::kWrite, 0};
}

// Finishes every file before the first rename, so a full disk shows up while all targets are still
// old. If a rename fails, targets renamed before it keep their new content and the remaining
// temporary files are removed. failedTarget is written only on failure.
WriteFailure CommitTogether(const std::vector<SafeFile*>& files, std::string* failedTarget)
{
    const auto fail = [&](const SafeFile& file) {
        if (failedTarget)
            *failedTarget = file.Target();
        const WriteFailure failure = file.Failure();
        for (SafeFile* other : files)
            other->Discard();
        return failure;
    };
    for (SafeFile* file : files)
        if (file->Finish())
            return fail(*file);
    // The renames follow each other as closely as they can; the folders
    // reach the disk once all are done.
    for (SafeFile* file : files)
        if (file->RenameOnly())
            return fail(*file);
    std::vector<std::string> folders;
    for (SafeFile* file : files)
        if (std::find(folders.begin(), folders.end(), FolderOf(file->Target())) == folders.end())
            folders.push_back(FolderOf(file->Target()));
    for (const std::string& folder : folders)
        SyncFolder(folder);
    return {};
}

WriteFailure WriteWholeFile(const std::string& path, std::string_view bytes)
{
    SafeFile file(path);
    // The result can be dropped: a failed write stays recorded in the file, and Commit returns it.
    file.Write(bytes);
    return file.Commit();
}

FolderLock::FolderLock(const std::string& folder, double waitSeconds)
{
    const std::string path = folder + "/" + kFileName;
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        m_failure = {WriteFailure::Step::kLock, errno};
        return;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_failure = {WriteFailure::Step::kLock, EINVAL};
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    // With waitSeconds 0 a busy lock is tried once. With 0.05 the tries come at about 0, 20, 40
    // and 60 ms, since the deadline is looked at only after a failed try.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            m_failure = {WriteFailure::Step::kLock, error};
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor lets the lock go
}

int OpenRegularFileForReading(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // Set after the close, which may change errno itself. info starts zeroed, so a failed
        // fstat gives EINVAL.
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    // Reads of a regular file never block; the flag goes so that nothing
    // downstream mistakes a short read for "try again".
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
