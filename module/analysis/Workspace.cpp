// The workspace's arrays and their lifecycle. An array's rows lie in one
// anonymous mapping, each row on pages of its own (page-aligned and
// zero-filled by the system, so rows never need clearing) and each followed
// by an inaccessible guard page, so a write past a row's pages faults at
// once instead of landing in the next row. The address sanitizer build
// also poisons each row's tail, from its last element to its guard page.
#include "analysis/Workspace.h"

#include "analysis/ModelArrays.h"
#include "compute/Matrix.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

int g_failRowAfter = 0;
std::atomic<long> g_liveRows{0};

// True when the test hook says one of the next `rows` rows is to fail.
bool RowFailureArmed(int rows)
{
    if (g_failRowAfter <= 0)
        return false;
    if (g_failRowAfter <= rows) {
        g_failRowAfter = 0;
        return true;
    }
    g_failRowAfter -= rows;
    return false;
}

std::size_t PageSize()
{
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

// The header in front of the row pointers: the mapping, so FreeRows can
// release every row at once, and the row count, so that a caller's count
// larger than the array never reaches past its end.
struct RowArray {
    void* mapping;
    std::size_t mappingBytes;
    int nRows;
    int cols;
    double* rows[1];
};

RowArray* HeaderOf(double** array)
{
    return reinterpret_cast<RowArray*>(reinterpret_cast<char*>(array) - offsetof(RowArray, rows));
}

void PoisonTail(double* row, std::size_t cols, std::size_t rowBytes)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(row + cols, rowBytes - cols * sizeof(double));
#else
    (void)row, (void)cols, (void)rowBytes;
#endif
}

void UnpoisonMapping(const RowArray* header)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(header->mapping, header->mappingBytes);
#else
    (void)header;
#endif
}

#ifndef MADV_GUARD_INSTALL
#define MADV_GUARD_INSTALL 102
#endif

// Makes one page inaccessible. A guard marker (Linux 6.13 on) costs no
// mapping of its own; older systems split the mapping instead. The guards
// are a check, not a need: a system that refuses both (its limit on
// mappings reached) leaves the rest of the rows without.
bool InstallGuard(char* page, std::size_t bytes)
{
    static std::atomic<bool> markers{true};
    if (markers.load(std::memory_order_relaxed)) {
        if (madvise(page, bytes, MADV_GUARD_INSTALL) == 0)
            return true;
        markers = false;
    }
    return mprotect(page, bytes, PROT_NONE) == 0;
}

// rows x cols rows with their guard pages in one mapping, or false.
bool MapRows(RowArray* header, int rows, int cols)
{
    const std::size_t page = PageSize();
    const std::size_t used = static_cast<std::size_t>(cols > 0 ? cols : 1);
    const std::size_t rowBytes = (used * sizeof(double) + page - 1) / page * page;
    const std::size_t stride = rowBytes + page;
    header->mappingBytes = stride * static_cast<std::size_t>(rows);
    header->mapping = nullptr;
    if (rows == 0)
        return true;
    void* mapping = mmap(nullptr, header->mappingBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return false;
    header->mapping = mapping;
    char* base = static_cast<char*>(mapping);
    bool guarded = true;
    for (int i = 0; i < rows; ++i) {
        char* row = base + stride * static_cast<std::size_t>(i);
        header->rows[i] = reinterpret_cast<double*>(row);
        if (guarded)
            guarded = InstallGuard(row + rowBytes, page);
        PoisonTail(header->rows[i], used, rowBytes);
    }
    return true;
}

} // namespace

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

void PrefaultRow(double** array, int row)
{
    if (!array)
        return;
    const RowArray* header = HeaderOf(array);
    if (row < 0 || row >= header->nRows)
        return;
    const std::size_t page = PageSize();
    const std::size_t used = static_cast<std::size_t>(header->cols > 0 ? header->cols : 1);
    const std::size_t rowBytes = (used * sizeof(double) + page - 1) / page * page;
    madvise(array[row], rowBytes, MADV_POPULATE_WRITE);
}

void SetRowAllocationFailureForTest(int nthRow) { g_failRowAfter = nthRow > 0 ? nthRow : 0; }

long LiveRowCountForTest() { return g_liveRows.load(); }

double** TpaModel::AllocRows(int rows, int cols, CNotifier& notifier)
{
    if (rows < 0 || cols < 0)
        return nullptr;
    const std::size_t bytes =
        offsetof(RowArray, rows) + static_cast<std::size_t>(rows > 0 ? rows : 1) * sizeof(double*);
    void* block = ::operator new(bytes, std::nothrow);
    if (!block)
        return nullptr;
    auto* header = static_cast<RowArray*>(block);
    header->nRows = rows;
    header->cols = cols;
    if (RowFailureArmed(rows) || !MapRows(header, rows, cols)) {
        notifier.Show(OutOfMemoryMessage(notifier.IsEnglish()));
        ::operator delete(block);
        return nullptr;
    }
    g_liveRows += rows;
    return header->rows;
}

void TpaModel::FreeRows(double**& array, int rows)
{
    (void)rows; // the array knows its own rows, and goes as a whole
    if (!array)
        return;
    RowArray* header = HeaderOf(array);
    if (header->mapping) {
        UnpoisonMapping(header);
        munmap(header->mapping, header->mappingBytes);
    }
    g_liveRows -= header->nRows;
    ::operator delete(header);
    array = nullptr;
}

TpaModel::~TpaModel() { ReleaseWorkspace(); }

void TpaModel::ReleaseFrfAndResults()
{
    ReleaseModelArrays(*this, TpaLife::Frf);
    ReleaseModelArrays(*this, TpaLife::Result);
}

// The computation's temporaries are its own; the model holds the waves, the
// FRFs and the results.
void TpaModel::ReleaseWorkspace()
{
    ReleaseModelArrays(*this, TpaLife::Wave);
    ReleaseFrfAndResults();
}
