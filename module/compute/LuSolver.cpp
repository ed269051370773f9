#include "compute/LuSolver.h"

#include "compute/ComputeTexts.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

const char* ZeroRowMessage(bool english)
{
    return ComputeTexts::kNoNonzeroMaxElement.In(english);
}

namespace {

constexpr double kTinyPivot = 1.0e-20;

// 1 / (largest magnitude of each row) into vv; false at the first zero row.
bool RowScales(double** a, int n, std::vector<double>& vv)
{
    for (int i = 0; i < n; ++i) {
        double big = 0.0;
        for (int j = 0; j < n; ++j) {
            const double t = std::fabs(a[i][j]);
            if (t > big)
                big = t;
        }
        if (big == 0.0)
            return false;
        vv[i] = 1.0 / big;
    }
    return true;
}

// row[c] -= l * u[c] for c in from .. n - 1: one elimination step on one
// row. Built twice, for AVX2 and for any x86-64, picked when loaded; there
// is no fused multiply-add in either, so both round alike.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void EliminateFromRow(double* row, const double* u, double l, int from, int n)
{
    for (int c = from; c < n; ++c)
        row[c] -= l * u[c];
}

// Two elimination steps on one row at once, in their order:
// row[c] = (row[c] - l0 u0[c]) - l1 u1[c]. One pass over the row instead of
// two, the same roundings.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void EliminateTwoFromRow(double* __restrict row, const double* u0, double l0, const double* u1, double l1, int from,
                         int n)
{
    for (int c = from; c < n; ++c)
        row[c] = (row[c] - l0 * u0[c]) - l1 * u1[c];
}

// The row with the largest scaled figure in one column, on equal figures
// the later row (rows are offered in ascending order).
struct PivotSearch {
    double big = 0.0;
    int row;
    explicit PivotSearch(int first) : row(first) {}
    void Offer(int i, double figure)
    {
        if (figure >= big) {
            big = figure;
            row = i;
        }
    }
};

// Swaps the pivot row into row j and guards a zero pivot.
void UsePivot(double** a, int n, int j, int imax, int* indx, double* d, std::vector<double>& vv)
{
    if (imax != j) {
        std::swap_ranges(a[imax], a[imax] + n, a[j]);
        *d = -*d;
        vv[imax] = vv[j];
    }
    indx[j] = imax;
    if (a[j][j] == 0.0)
        a[j][j] = kTinyPivot;
}

} // namespace

// Crout's factorisation, worked in the order of Gaussian elimination: each
// element receives the same products, subtracted in the same order of k,
// as Crout's inner product a[i][j] - sum over k of a[i][k] a[k][j] does, so
// the factors are the same bit for bit; the pivot of column j is picked
// once the column is complete, as Crout picks it. Steps go in pairs: one
// pass down columns j and j + 1 makes the multipliers of j and finishes
// column j + 1, whose pivot is then picked; a second pass takes each row
// below through both steps at once (vectorised) and finds the next pivot on
// the way, so the matrix is walked down its columns once per pair.
int LuDecompose(CNotifier& notifier, double** a, int n, int* indx, double* d)
{
    std::vector<double> vv(n > 0 ? n : 1);
    *d = 1.0;
    if (!RowScales(a, n, vv)) {
        notifier.Show(ZeroRowMessage(notifier.IsEnglish()));
        return 0;
    }
    if (n <= 0)
        return 1;
    PivotSearch next(0);
    for (int i = 0; i < n; ++i)
        next.Offer(i, vv[i] * std::fabs(a[i][0]));
    for (int j = 0;; j += 2) {
        UsePivot(a, n, j, next.row, indx, d, vv);
        if (j == n - 1)
            break;
        const double dum0 = 1.0 / a[j][j];
        const double* u0 = a[j];
        PivotSearch second(j + 1);
        for (int i = j + 1; i < n; ++i) {
            const double l0 = a[i][j] *= dum0;
            a[i][j + 1] -= l0 * u0[j + 1];
            second.Offer(i, vv[i] * std::fabs(a[i][j + 1]));
        }
        UsePivot(a, n, j + 1, second.row, indx, d, vv);
        if (j + 1 == n - 1)
            break;
        EliminateFromRow(a[j + 1], u0, a[j + 1][j], j + 2, n);
        const double dum1 = 1.0 / a[j + 1][j + 1];
        const double* u1 = a[j + 1];
        next = PivotSearch(j + 2);
        for (int i = j + 2; i < n; ++i) {
            const double l1 = a[i][j + 1] *= dum1;
            EliminateTwoFromRow(a[i], u0, a[i][j], u1, l1, j + 2, n);
            next.Offer(i, vv[i] * std::fabs(a[i][j + 2]));
        }
    }
    return 1;
}

int LuSolve(double** a, int n, const int* indx, double* b)
{
    int ii = -1; // first row with a nonzero right-hand side, once found
    for (int i = 0; i < n; ++i) {
        const int ip = indx[i];
        double sum = b[ip];
        b[ip] = b[i];
        if (ii >= 0) {
            for (int j = ii; j < i; ++j)
                sum -= a[i][j] * b[j];
        } else if (sum != 0.0) {
            ii = i;
        }
        b[i] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < n; ++j)
            sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
    return 1;
}
