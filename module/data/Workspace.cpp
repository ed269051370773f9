// The workspace's arrays and their lifecycle. Every row is its own
// anonymous mapping: page-aligned and zero-filled by the system, so rows
// never need clearing.
#include "data/Workspace.h"
#include "compute/Matrix.h"
#include "display/TULOView.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <new>

namespace {

int g_failRowAfter = 0;
std::atomic<long> g_liveRows{0};

double* MapRow(int cols)
{
    if (g_failRowAfter > 0 && --g_failRowAfter == 0)
        return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(cols > 0 ? cols : 1) * sizeof(double);
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return nullptr;
    ++g_liveRows;
    return static_cast<double*>(block);
}

void UnmapRow(double* row, int cols)
{
    munmap(row, static_cast<std::size_t>(cols > 0 ? cols : 1) * sizeof(double));
    --g_liveRows;
}

// Rows remember their length in a side table so FreeRows, which is given
// only the row count, can unmap them; the count of rows is kept too, so that
// a caller's count larger than the array never reaches past its end.
struct RowArray {
    int nRows;
    int cols;
    double* rows[1];
};

RowArray* HeaderOf(double** array)
{
    return reinterpret_cast<RowArray*>(reinterpret_cast<char*>(array) - offsetof(RowArray, rows));
}

} // namespace

void SetRowAllocationFailureForTest(int nthRow) { g_failRowAfter = nthRow > 0 ? nthRow : 0; }

long LiveRowCountForTest() { return g_liveRows.load(); }

double** CTULOView::AllocRows(int rows, int cols)
{
    if (rows < 0 || cols < 0)
        return nullptr;
    const std::size_t bytes = offsetof(RowArray, rows) + static_cast<std::size_t>(rows > 0 ? rows : 1) * sizeof(double*);
    void* block = ::operator new(bytes, std::nothrow);
    if (!block)
        return nullptr;
    auto* header = static_cast<RowArray*>(block);
    header->nRows = rows;
    header->cols = cols;
    double** array = header->rows;
    for (int i = 0; i < rows; ++i) {
        array[i] = MapRow(cols);
        if (!array[i]) {
            AfxMessageBox(OutOfMemoryMessage(m_pApp && m_pApp->m_bEnglish), MB_OK);
            for (int j = 0; j < i; ++j)
                UnmapRow(array[j], cols);
            ::operator delete(block);
            return nullptr;
        }
    }
    return array;
}

void CTULOView::FreeRows(double**& array, int rows)
{
    if (!array)
        return;
    RowArray* header = HeaderOf(array);
    for (int i = 0; i < std::min(rows, header->nRows); ++i) {
        if (array[i])
            UnmapRow(array[i], header->cols);
        array[i] = nullptr;
    }
    ::operator delete(header);
    array = nullptr;
}

// A view empties its workspace before it loads; should it ever load again,
// what it held is released rather than forgotten.
void CTULOView::EmptyWorkspace() { ReleaseWorkspace(); }

void CTULOView::ReleaseFrfAndResults()
{
    const int R = m_nResponseItems;
    const int P = m_pApp ? m_pApp->m_nPathCount : 0;
    for (int p = 0; p < kMaxPaths; ++p) {
        FreeRows(m_pppFrfRe[p], R);
        FreeRows(m_pppFrfIm[p], R);
        FreeRows(m_pppEigVecRe[p], P);
        FreeRows(m_pppEigVecIm[p], P);
        FreeRows(m_pppContribRe[p], R);
        FreeRows(m_pppContribIm[p], R);
        FreeRows(m_pppContribPower[p], R);
        FreeRows(m_pppCompContribRe[p], R);
        FreeRows(m_pppCompContribIm[p], R);
        FreeRows(m_pppCompContribPower[p], R);
    }
    FreeRows(m_ppResponsePower, R);
    FreeRows(m_ppTotalPower, R);
    FreeRows(m_ppTotalRe, R);
    FreeRows(m_ppTotalIm, R);
    FreeRows(m_ppEigenValue, P);
    FreeRows(m_ppForcePower, P);
}

// A computation normally frees its temporaries itself; whatever one left
// behind goes with the view.
void CTULOView::ReleaseWorkspace()
{
    FreeRows(m_ppWave, m_nResponseItems);
    ReleaseFrfAndResults();
    for (int p = 0; p < kMaxPaths; ++p)
        for (double*** temporary : {&m_pppForceRe[p], &m_pppForceIm[p], &m_pppCompRe[p], &m_pppCompIm[p]}) {
            FreeMatrix(*temporary);
            *temporary = nullptr;
        }
}
