#include "compute/LuSolver.h"

#include "compute/ComputeTexts.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

const char* ZeroRowMessage(bool english) { return ComputeTexts::kNoNonzeroMaxElement.In(english); }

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

constexpr int kPanelWidth = 8;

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

// S elimination steps on one row at once, in their order:
// row[c] = ((row[c] - l[0] u[0][c]) - l[1] u[1][c]) - ... One pass over the
// row instead of one per step, the same roundings.
template <int S>
inline __attribute__((always_inline)) void EliminateSteps(double* __restrict row, const double* const* u,
                                                          const double* l, int from, int n)
{
    const double* __restrict v[S];
    double m[S];
    for (int t = 0; t < S; ++t) {
        v[t] = u[t];
        m[t] = l[t];
    }
    for (int c = from; c < n; ++c) {
        double x = row[c];
        for (int t = 0; t < S; ++t)
            x -= m[t] * v[t][c];
        row[c] = x;
    }
}

// Up to kPanelWidth steps (see EliminateSteps). Built twice, for AVX2 and
// for any x86-64, picked when loaded; there is no fused multiply-add in
// either, so both round alike. Not under ThreadSanitizer, whose runtime is
// not up yet when the loader runs the clones' instrumented resolver.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void EliminateStepsFromRow(double* __restrict row, const double* const* u, const double* l, int steps, int from, int n)
{
    switch (steps) {
    case 8: EliminateSteps<8>(row, u, l, from, n); break;
    case 7: EliminateSteps<7>(row, u, l, from, n); break;
    case 6: EliminateSteps<6>(row, u, l, from, n); break;
    case 5: EliminateSteps<5>(row, u, l, from, n); break;
    case 4: EliminateSteps<4>(row, u, l, from, n); break;
    case 3: EliminateSteps<3>(row, u, l, from, n); break;
    case 2: EliminateSteps<2>(row, u, l, from, n); break;
    case 1: EliminateSteps<1>(row, u, l, from, n); break;
    default: break;
    }
}

// Every row from `end` on through the S steps of the panel at column j
// (see EliminateSteps), each then offered as the pivot of column end.
template <int S>
inline __attribute__((always_inline)) void EliminatePanelFromRows(double** a, const double* const* u, int j, int end,
                                                                  int n, const double* vv, PivotSearch& next)
{
    double l[S];
    for (int i = end; i < n; ++i) {
        double* row = a[i];
        for (int t = 0; t < S; ++t)
            l[t] = row[j + t];
        EliminateSteps<S>(row, u, l, end, n);
        next.Offer(i, vv[i] * std::fabs(row[end]));
    }
}

// One call per panel rather than one per row: the rows are short, and a
// call through the clones' dispatch costs about as much as a row's steps.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void EliminatePanelBelow(double** a, const double* const* u, int w, int j, int end, int n, const double* vv,
                         PivotSearch& next)
{
    switch (w) {
    case 8: EliminatePanelFromRows<8>(a, u, j, end, n, vv, next); break;
    case 7: EliminatePanelFromRows<7>(a, u, j, end, n, vv, next); break;
    case 6: EliminatePanelFromRows<6>(a, u, j, end, n, vv, next); break;
    case 5: EliminatePanelFromRows<5>(a, u, j, end, n, vv, next); break;
    case 4: EliminatePanelFromRows<4>(a, u, j, end, n, vv, next); break;
    case 3: EliminatePanelFromRows<3>(a, u, j, end, n, vv, next); break;
    case 2: EliminatePanelFromRows<2>(a, u, j, end, n, vv, next); break;
    case 1: EliminatePanelFromRows<1>(a, u, j, end, n, vv, next); break;
    default: break;
    }
}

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
// once the column is complete, as Crout picks it. Steps go in panels of up
// to eight columns: the panel's columns are finished step by step (picking
// each pivot as its column completes), then each row to the right of the
// panel takes all of the panel's steps in one vectorised pass, which also
// finds the next panel's first pivot, so the matrix is walked once per
// panel instead of once per step.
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
    for (int j = 0; j < n; j += kPanelWidth) {
        const int w = std::min(kPanelWidth, n - j);
        const int end = j + w; // first column right of the panel
        // The panel, step by step: multipliers of column j + s, then the
        // rest of the panel's columns of every row below, then the pivot of
        // column j + s + 1.
        for (int s = 0; s < w; ++s) {
            const int k = j + s;
            UsePivot(a, n, k, next.row, indx, d, vv);
            if (k == n - 1)
                return 1;
            const double dum = 1.0 / a[k][k];
            const double* u = a[k];
            next = PivotSearch(k + 1);
            for (int i = k + 1; i < n; ++i) {
                double* row = a[i];
                const double l = row[k] *= dum;
                for (int c = k + 1; c < end; ++c)
                    row[c] -= l * u[c];
                if (s + 1 < w)
                    next.Offer(i, vv[i] * std::fabs(row[k + 1]));
            }
        }
        // The panel's pivot rows right of the panel, each through the steps
        // above it, then every row below through all of them.
        const double* u[kPanelWidth];
        double l[kPanelWidth];
        for (int s = 0; s < w; ++s)
            u[s] = a[j + s];
        for (int s = 1; s < w; ++s) {
            for (int t = 0; t < s; ++t)
                l[t] = a[j + s][j + t];
            EliminateStepsFromRow(a[j + s], u, l, s, end, n);
        }
        next = PivotSearch(end);
        EliminatePanelBelow(a, u, w, j, end, n, vv.data(), next);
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
