// Read-only file mapping in the manner of the Win32 calls: open a file, make
// a mapping of a given size, map a view of it, then close and unmap in any
// order. Views stay valid after their file and mapping handles are closed.
// Plain POSIX; the platform forwards its afx/filemap.h here. Results that
// are int there are int here: nonzero for success.
//
// A mapping may not reach past the end of its file: pages there have no data
// behind them and reading them would kill the process with a bus error, so
// CreateFileMapping refuses such a size instead.
#pragma once

#include <cstdint>

using HANDLE = void*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// Opens an existing regular file for shared reading. INVALID_HANDLE_VALUE
// when it does not exist, cannot be read, or is no regular file (a pipe
// would block the reader, a device has no size).
HANDLE OpenFileForReading(const char* path);

// Size of an open file in bytes; -1 for a handle that is no open file.
std::int64_t GetFileSize64(HANDLE file);

// A read-only mapping of the first `size` bytes of an open file. Null when
// size is 0, the file is shorter than size, or file is no open file.
HANDLE CreateFileMapping(HANDLE file, std::uint64_t size);

// A read-only view of the whole mapping; null on failure.
const void* MapViewOfFile(HANDLE mapping);

// A read-only view has nothing to write back; nonzero for a mapped view.
int FlushViewOfFile(const void* view);

// Unmaps a view of MapViewOfFile; 0 for anything else.
int UnmapViewOfFile(const void* view);

// Runs read(context), which reads mapped views. Another program may cut a
// mapped file short meanwhile; touching the pages it lost raises a bus
// error, which is caught here: the read is abandoned and 0 returned.
// read must own nothing that needs releasing when it is abandoned (plain C
// conversions of raw data).
int AfxReadMappedViews(void (*read)(void* context), void* context);

// Reads up to size bytes from the start of an open file into buffer; the
// number of bytes read, -1 on a read error.
std::int64_t ReadWholeFile(HANDLE file, void* buffer, std::int64_t size);

// Closes a handle of OpenFileForReading or CreateFileMapping. Null and
// INVALID_HANDLE_VALUE are refused with 0.
int CloseHandle(HANDLE handle);
