#include "compute/HermitianEigen.h"

#include "compute/LuSolver.h"
#include "compute/Matrix.h"
#include "compute/RealEigenvalues.h"

#include <cmath>
#include <vector>

namespace {

// Real form of the leading n x n block of the complex matrix (re + j im)
// into b (2n x 2n).
void WriteRealForm(double** re, double** im, int n, double** b)
{
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            b[i][j] = b[n + i][n + j] = re[i][j];
            b[i][n + j] = -im[i][j];
            b[n + i][j] = im[i][j];
        }
    }
}

// Picks the largest nonzero entry above -1e10 (the first of equal ones, or
// index 0 when none qualifies), hands it out and marks it taken with 0.
double TakeLargest(std::vector<double>& wr)
{
    double best = -1.0e10;
    std::size_t index = 0;
    for (std::size_t j = 0; j < wr.size(); ++j) {
        if (wr[j] != 0.0 && wr[j] > best) {
            best = wr[j];
            index = j;
        }
    }
    const double value = wr[index];
    wr[index] = 0.0;
    return value;
}

void UnitVector(double* xr, double* xi, int n, int along)
{
    for (int i = 0; i < n; ++i)
        xr[i] = xi[i] = 0.0;
    xr[along] = 1.0;
}

// The first row LuDecompose refuses: none of its elements has a magnitude
// above 0 (a NaN has none either), or -1.
int FirstZeroRow(double** a, int rows)
{
    for (int i = 0; i < rows; ++i) {
        bool zero = true;
        for (int j = 0; j < rows && zero; ++j)
            zero = !(std::fabs(a[i][j]) > 0.0);
        if (zero)
            return i;
    }
    return -1;
}

bool AllFinite(const double* xr, const double* xi, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(xr[i]) || !std::isfinite(xi[i]))
            return false;
    return true;
}

void Normalise(double* xr, double* xi, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += xr[i] * xr[i] + xi[i] * xi[i];
    double norm = std::sqrt(sum);
    if (!std::isfinite(norm)) { // squares too large: measure in units of the largest element
        double largest = 0.0;
        for (int i = 0; i < n; ++i)
            largest = std::fmax(largest, std::fmax(std::fabs(xr[i]), std::fabs(xi[i])));
        sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += (xr[i] / largest) * (xr[i] / largest) + (xi[i] / largest) * (xi[i] / largest);
        norm = largest * std::sqrt(sum);
    }
    for (int i = 0; i < n; ++i) {
        xr[i] /= norm;
        xi[i] /= norm;
    }
}

} // namespace

namespace {

// The reduced system of one eigenvector, solved in k (2(n-1) x 2(n-1) at
// least); see HermitianEigenvector.
void EigenvectorInto(CNotifier& notifier, double** Sre, double** Sim, int n, double* xr, double* xi, double lambda,
                     double** k, std::vector<double>& b, std::vector<int>& indx)
{
    xr[n - 1] = 1.0;
    xi[n - 1] = 0.0;
    if (n > 1) {
        const int m = n - 1;
        WriteRealForm(Sre, Sim, m, k); // the leading m x m block S'
        for (int i = 0; i < m; ++i) {
            k[i][i] -= lambda;
            k[m + i][m + i] -= lambda;
        }
        b.resize(2 * m);
        indx.resize(2 * m);
        for (int i = 0; i < m; ++i) {
            b[i] = -Sre[i][n - 1];
            b[m + i] = -Sim[i][n - 1];
        }
        double d = 1.0;
        if (LuDecompose(notifier, k, 2 * m, indx.data(), &d)) {
            LuSolve(k, 2 * m, indx.data(), b.data());
            for (int i = 0; i < m; ++i) {
                xr[i] = b[i];
                xi[i] = b[m + i];
            }
        } else {
            // Row i of S' - lambda I is zero, and S is Hermitian: column i of
            // S - lambda I is zero too, so the i-th unit vector solves it.
            const int row = FirstZeroRow(k, 2 * m);
            UnitVector(xr, xi, n, row < 0 ? n - 1 : row < m ? row : row - m);
        }
        if (!AllFinite(xr, xi, n))
            UnitVector(xr, xi, n, n - 1);
    }
    Normalise(xr, xi, n);
}

} // namespace

int HermitianEigenvector(CNotifier& notifier, double** Sre, double** Sim, int n, double* xr, double* xi, double lambda)
{
    if (n <= 0)
        return 1;
    double** k = n > 1 ? NewMatrix(2 * (n - 1), 2 * (n - 1)) : nullptr;
    if (n > 1 && !k)
        return 0;
    std::vector<double> b;
    std::vector<int> indx;
    EigenvectorInto(notifier, Sre, Sim, n, xr, xi, lambda, k, b, indx);
    FreeMatrix(k);
    return 1;
}

HermitianEigenWork::~HermitianEigenWork() { FreeMatrix(matrix); }

bool HermitianEigenWork::Reserve(int n)
{
    if (n <= size)
        return true;
    FreeMatrix(matrix);
    matrix = NewMatrix(2 * n, 2 * n);
    size = matrix ? n : 0;
    return matrix != nullptr;
}

int HermitianEigen(CNotifier& notifier, double** Sre, double** Sim, int n, double** Vre, double** Vim, double* lambda)
{
    HermitianEigenWork work;
    return HermitianEigen(notifier, Sre, Sim, n, Vre, Vim, lambda, work);
}

int HermitianEigen(CNotifier& notifier, double** Sre, double** Sim, int n, double** Vre, double** Vim, double* lambda,
                   HermitianEigenWork& work)
{
    if (n <= 0)
        return 1;
    if (!work.Reserve(n))
        return 0;
    double** b = work.matrix;
    WriteRealForm(Sre, Sim, n, b);
    std::vector<double>& wr = work.wr;
    std::vector<double>& wi = work.wi;
    wr.assign(2 * n, 0.0);
    wi.assign(2 * n, 0.0);
    RealEigenvalues(b, 2 * n, wr.data(), wi.data());
    // Each eigenvalue of S appears twice in the real form: keep every other.
    for (int t = 0; t < 2 * n; ++t) {
        const double value = TakeLargest(wr);
        if (t % 2 == 0)
            lambda[t / 2] = value;
    }
    // The real form is spent: its matrix holds each reduced system in turn.
    for (int i = 0; i < n; ++i)
        EigenvectorInto(notifier, Sre, Sim, n, Vre[i], Vim[i], lambda[i], b, work.rhs, work.indx);
    return 1;
}
