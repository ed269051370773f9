#include "compute/Matrix.h"

#include "compute/ComputeTexts.h"

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KOVU_POISON(address, bytes) ASAN_POISON_MEMORY_REGION(address, bytes)
#else
#define KOVU_POISON(address, bytes) ((void)(address), (void)(bytes))
#endif

const char* OutOfMemoryMessage(bool english) { return ComputeTexts::kOutOfMemory.In(english); }

namespace {

// Rows start on 64-byte boundaries, so a worker's row never shares a cache
// line with another's. The address sanitizer build leaves a poisoned gap of
// at least one cache line after every row, so writing past a row is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kRowGap = 8;
#else
constexpr std::size_t kRowGap = 0;
#endif

// A stride of whole pages would put element j of every row in the same
// cache set, and a loop down a column would evict its own reads: such rows
// are one cache line apart from that.
std::size_t RowStride(int cols)
{
    const std::size_t used = static_cast<std::size_t>(cols > 0 ? cols : 1);
    std::size_t stride = (used + kRowGap + 7) / 8 * 8;
    if (stride % 512 == 0)
        stride += 8;
    return stride;
}

// The pointer block is preceded by two hidden slots: the rows' single heap
// block and its size in bytes.
constexpr int kHiddenSlots = 2;
double** SlotsOf(void** block) { return reinterpret_cast<double**>(block + kHiddenSlots); }
void** BlockOf(double** matrix) { return reinterpret_cast<void**>(matrix) - kHiddenSlots; }

} // namespace

double** NewMatrix(int rows, int cols)
{
    if (rows < 0 || rows > kMatrixRowSlots || cols < 0)
        return nullptr;
    void** block = new (std::nothrow) void*[kMatrixRowSlots + kHiddenSlots];
    if (!block)
        return nullptr;
    double** matrix = SlotsOf(block);
    for (int i = 0; i < kMatrixRowSlots; ++i)
        matrix[i] = nullptr;
    const std::size_t stride = RowStride(cols);
    const std::size_t bytes = sizeof(double) * stride * static_cast<std::size_t>(rows);
    double* store = nullptr;
    if (rows > 0) {
        store = static_cast<double*>(::operator new(bytes, std::align_val_t(64), std::nothrow));
        if (!store) {
            delete[] block;
            return nullptr;
        }
    }
    block[0] = store;
    block[1] = reinterpret_cast<void*>(bytes);
    const std::size_t used = static_cast<std::size_t>(cols > 0 ? cols : 1);
    for (int i = 0; i < rows; ++i) {
        matrix[i] = store + stride * static_cast<std::size_t>(i);
        KOVU_POISON(matrix[i] + used, sizeof(double) * (stride - used));
    }
    return matrix;
}

void FreeMatrix(double** matrix)
{
    if (!matrix)
        return;
    void** block = BlockOf(matrix);
    if (block[0]) {
#if defined(__SANITIZE_ADDRESS__)
        ASAN_UNPOISON_MEMORY_REGION(block[0], reinterpret_cast<std::size_t>(block[1]));
#endif
        ::operator delete(block[0], std::align_val_t(64));
    }
    delete[] block;
}
