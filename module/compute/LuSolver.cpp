#include "compute/LuSolver.h"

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

} // namespace

// Crout's order: column j is finished from the columns before it. The
// column is worked on in a contiguous copy, so the inner products read two
// contiguous rows instead of walking down a column (same operations, same
// order, same results).
int LuDecompose(CNotifier& notifier, double** a, int n, int* indx, double* d)
{
    std::vector<double> vv(n > 0 ? n : 1);
    *d = 1.0;
    if (!RowScales(a, n, vv)) {
        notifier.Show(ZeroRowMessage(notifier.IsEnglish()));
        return 0;
    }
    std::vector<double> column(n > 0 ? n : 1);
    double* col = column.data();
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i)
            col[i] = a[i][j];
        for (int i = 0; i < j; ++i) {
            const double* row = a[i];
            double sum = col[i];
            for (int k = 0; k < i; ++k)
                sum -= row[k] * col[k];
            col[i] = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i < n; ++i) {
            const double* row = a[i];
            double sum = col[i];
            for (int k = 0; k < j; ++k)
                sum -= row[k] * col[k];
            col[i] = sum;
            const double figure = vv[i] * std::fabs(sum);
            if (figure >= big) { // on equal figures the later row wins
                big = figure;
                imax = i;
            }
        }
        for (int i = 0; i < n; ++i)
            a[i][j] = col[i];
        if (imax != j) {
            for (int k = 0; k < n; ++k)
                std::swap(a[imax][k], a[j][k]);
            *d = -*d;
            vv[imax] = vv[j];
        }
        indx[j] = imax;
        if (a[j][j] == 0.0)
            a[j][j] = kTinyPivot;
        if (j < n - 1) {
            const double dum = 1.0 / a[j][j];
            for (int i = j + 1; i < n; ++i)
                a[i][j] *= dum;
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
