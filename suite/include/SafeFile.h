// Files written whole or not at all, and inputs opened only when they are
// plain files.
//
// Every file the programs write goes through SafeFile: the bytes go to a
// new temporary file in the target's folder (created exclusively, so nothing
// planted there is written through), every write is checked, and Commit
// flushes it to disk and renames it over the target. Until then the old
// file is untouched; on any failure the temporary file is removed, the old
// file stays as it was and the failure is reported. A link or FIFO in the
// target's place is replaced by the rename itself, never followed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Why a write failed: the step and the system's error number.
struct WriteFailure {
    enum class Step { kNone, kCreate, kWrite, kSync, kRename, kLock };
    Step step = Step::kNone;
    int error = 0; // errno; 0 for a failure of our own (see the step)

    explicit operator bool() const { return step != Step::kNone; }
};

// "cannot write PATH: No space left on device" in the language asked for.
std::string WriteFailureText(const WriteFailure& failure, const std::string& path, bool english);

class SafeFile {
public:
    // Creates the temporary file beside target; Failed() says whether that worked.
    explicit SafeFile(std::string target);
    ~SafeFile(); // removes the temporary file unless it was committed
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // False from the first failure on; later writes do nothing.
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }

    // Flushes to disk, closes and renames over the target. An empty failure
    // on success; on failure the temporary file is gone and the target as it was.
    WriteFailure Commit();
    // Commit in two steps, for files that must appear together: Finish
    // flushes and closes, Rename puts the finished file in place.
    WriteFailure Finish();
    WriteFailure Rename();
    // Removes the temporary file; the target stays as it was.
    void Discard();

    const WriteFailure& Failure() const { return m_failure; }
    bool Failed() const { return static_cast<bool>(m_failure); }
    const std::string& Target() const { return m_target; }
    const std::string& TemporaryPath() const { return m_temporary; }
    // The open temporary file, for writers that hand it to the system (copies
    // between files); -1 when there is none. Report failures with Fail.
    int Descriptor() const { return m_fd; }
    void Fail(WriteFailure::Step step, int error);

private:
    friend WriteFailure CommitTogether(const std::vector<SafeFile*>&, std::string*);
    WriteFailure RenameOnly(); // Rename without syncing the folder

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_finished = false;
    bool m_renamed = false;
    WriteFailure m_failure;
};

// Finishes every file, then renames them all, so none replaces its old file
// unless all were written whole. The first failure, with the target it hit
// in *failedTarget; every temporary file is removed on failure.
WriteFailure CommitTogether(const std::vector<SafeFile*>& files, std::string* failedTarget);

// The whole of bytes as the file path, through a SafeFile.
WriteFailure WriteWholeFile(const std::string& path, std::string_view bytes);

// An advisory lock on a folder that one process at a time writes into: a
// second one waits up to `wait` seconds, then gives up. Held until destroyed.
class FolderLock {
public:
    FolderLock(const std::string& folder, double waitSeconds);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return m_fd >= 0; }
    // Set when the lock was not had: kLock with EWOULDBLOCK when another
    // process held it all the time, else the step and error that failed.
    const WriteFailure& Failure() const { return m_failure; }

    static constexpr const char* kFileName = ".kovu-write.lock";

private:
    int m_fd = -1;
    WriteFailure m_failure;
};

// "PATH: another program is writing into this folder; try again when it has finished."
std::string FolderBusyText(const std::string& folder, bool english);

// Opens an input file for reading: without blocking (a FIFO does not hang
// the open), and only a regular file. The descriptor, or -1 with errno set
// (EISDIR for a folder, EINVAL for anything else that is not a regular file).
int OpenRegularFileForReading(const std::string& path);
