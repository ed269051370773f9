/*
 * Gives read-only views of regular files through handles, on top of POSIX calls. A file handle is
 * opened, a mapping handle with its own descriptor is made from it, and a view is mapped from
 * that; a view outlives both handles, since mmap keeps the file's pages reachable after the
 * descriptor is closed. View lengths stay in a table under a mutex from mapping to unmapping. Code
 * that reads a view can run inside a guarded call, which turns the SIGBUS raised when the file has
 * shrunk under the view into a return value of 0.
 */
#include "FileMapping.h"

#include "SafeFile.h"

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <limits>
#include <map>
#include <mutex>
#include <new>

namespace {

// What a HANDLE points at. A mapping holds its own descriptor of the file,
// so the file handle may be closed before the view is mapped.
struct FileObject {
    enum Kind { kFile, kMapping } kind;
    int fd;
    std::uint64_t size; // mappings only
};

// Screens out both failure values, because opening a file fails with INVALID_HANDLE_VALUE and
// making a mapping fails with null. Any other value is cast as it is, so a closed handle must not
// be passed in.
FileObject* ObjectOf(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return static_cast<FileObject*>(handle);
}

// Views and their lengths, which munmap needs and the caller does not keep.
std::mutex g_viewsLock;
std::map<const void*, std::size_t>& Views()
{
    static std::map<const void*, std::size_t> views;
    return views;
}

bool IsRegularFile(int fd, std::int64_t* size)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (size)
        *size = info.st_size;
    return true;
}

// The guarded read running on this thread, if any.
thread_local sigjmp_buf* t_guardedRead = nullptr;

void OnBusError(int signal, siginfo_t*, void*)
{
    if (sigjmp_buf* guard = t_guardedRead)
        siglongjmp(*guard, 1);
    // Not ours: die of it as the process would have without this handler.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void InstallBusErrorHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        // SA_NODEFER leaves SIGBUS unblocked inside the handler, so the raise() after the reset to
        // SIG_DFL ends the process there instead of staying pending.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, nullptr);
    });
}

} // namespace

// Returns 1 when read came to its end, 0 when a SIGBUS cut it short. The jump runs no destructors
// in the frames it leaves, so read must hold no lock or owning object while it touches a view. The
// outer guard is put back on both paths, which lets guarded reads nest on one thread.
int AfxReadMappedViews(void (*read)(void* context), void* context)
{
    InstallBusErrorHandler();
    sigjmp_buf guard;
    sigjmp_buf* const outer = t_guardedRead;
    if (sigsetjmp(guard, 1) != 0) {
        t_guardedRead = outer;
        return 0;
    }
    t_guardedRead = &guard;
    read(context);
    t_guardedRead = outer;
    return 1;
}

// Reads from offset 0 whatever the file position is, and returns the bytes read: 60 for a 60-byte
// file when size is 100, -1 on an error.
std::int64_t ReadWholeFile(HANDLE file, void* buffer, std::int64_t size)
{
    const FileObject* object = ObjectOf(file);
    if (!object || object->kind != FileObject::kFile || size < 0)
        return -1;
    auto* bytes = static_cast<char*>(buffer);
    std::int64_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(object->fd, bytes + done, static_cast<std::size_t>(size - done), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

HANDLE OpenFileForReading(const char* path)
{
    if (!path)
        return INVALID_HANDLE_VALUE;
    // Opened without blocking, so that a FIFO does not wait for a writer,
    // and refused unless it is a regular file.
    const int fd = OpenRegularFileForReading(path);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    auto* object = new (std::nothrow) FileObject{FileObject::kFile, fd, 0};
    if (!object) {
        ::close(fd);
        return INVALID_HANDLE_VALUE;
    }
    return object;
}

std::int64_t GetFileSize64(HANDLE file)
{
    const FileObject* object = ObjectOf(file);
    std::int64_t size = -1;
    if (!object || object->kind != FileObject::kFile || !IsRegularFile(object->fd, &size))
        return -1;
    return size;
}

HANDLE CreateFileMapping(HANDLE file, std::uint64_t size)
{
    const FileObject* object = ObjectOf(file);
    if (!object || object->kind != FileObject::kFile || size == 0 || size > std::numeric_limits<std::size_t>::max())
        return nullptr;
    const std::int64_t fileSize = GetFileSize64(file);
    if (fileSize < 0 || static_cast<std::uint64_t>(fileSize) < size)
        return nullptr;
    const int fd = ::fcntl(object->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    auto* mapping = new (std::nothrow) FileObject{FileObject::kMapping, fd, size};
    if (!mapping)
        ::close(fd);
    return mapping;
}

const void* MapViewOfFile(HANDLE mapping)
{
    const FileObject* object = ObjectOf(mapping);
    if (!object || object->kind != FileObject::kMapping)
        return nullptr;
    // The file may have shrunk since the mapping was made.
    std::int64_t fileSize = -1;
    if (!IsRegularFile(object->fd, &fileSize) || static_cast<std::uint64_t>(fileSize) < object->size)
        return nullptr;
    const std::size_t length = static_cast<std::size_t>(object->size);
    void* view = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, object->fd, 0);
    if (view == MAP_FAILED)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_viewsLock);
    try {
        Views().emplace(view, length);
    } catch (...) {
        ::munmap(view, length);
        return nullptr;
    }
    return view;
}

int FlushViewOfFile(const void* view)
{
    std::lock_guard<std::mutex> lock(g_viewsLock);
    return Views().count(view) != 0 ? 1 : 0;
}

int UnmapViewOfFile(const void* view)
{
    std::size_t length = 0;
    {
        std::lock_guard<std::mutex> lock(g_viewsLock);
        const auto found = Views().find(view);
        if (found == Views().end())
            return 0;
        length = found->second;
        // The entry goes before the munmap: once the range is free, another thread's mmap may
        // return the same address, and emplace would keep the old length if the old entry were
        // still there.
        Views().erase(found);
    }
    return ::munmap(const_cast<void*>(view), length) == 0 ? 1 : 0;
}

int CloseHandle(HANDLE handle)
{
    FileObject* object = ObjectOf(handle);
    if (!object)
        return 0;
    ::close(object->fd);
    delete object;
    return 1;
}
