#include "compute/LuSolver.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

const char* ZeroRowMessage(bool english)
{
    return english ? "No nonzero max element!" : "没有非零最大元素";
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

} // namespace

// Crout's factorisation, worked in the order of Gaussian elimination: each
// element receives the same products, subtracted in the same order of k,
// as Crout's inner product a[i][j] - sum over k of a[i][k] a[k][j] does, so
// the factors are the same bit for bit; the pivot of column j is picked
// once the column is complete, as Crout picks it. The elimination runs
// along rows, which vectorises.
int LuDecompose(CNotifier& notifier, double** a, int n, int* indx, double* d)
{
    std::vector<double> vv(n > 0 ? n : 1);
    *d = 1.0;
    if (!RowScales(a, n, vv)) {
        notifier.Show(ZeroRowMessage(notifier.IsEnglish()));
        return 0;
    }
    for (int j = 0; j < n; ++j) {
        double big = 0.0;
        int imax = j;
        for (int i = j; i < n; ++i) {
            const double figure = vv[i] * std::fabs(a[i][j]);
            if (figure >= big) { // on equal figures the later row wins
                big = figure;
                imax = i;
            }
        }
        if (imax != j) {
            std::swap_ranges(a[imax], a[imax] + n, a[j]);
            *d = -*d;
            vv[imax] = vv[j];
        }
        indx[j] = imax;
        if (a[j][j] == 0.0)
            a[j][j] = kTinyPivot;
        if (j < n - 1) {
            const double dum = 1.0 / a[j][j];
            const double* pivotRow = a[j];
            for (int i = j + 1; i < n; ++i) {
                a[i][j] *= dum;
                EliminateFromRow(a[i], pivotRow, a[i][j], j + 1, n);
            }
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
