#include "compute/HermitianEigen.h"

#include "compute/LuSolver.h"
#include "compute/Matrix.h"
#include "compute/RealEigenvalues.h"

#include <algorithm>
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

// The sum of a[i] b[i] in four interleaved parts, so that the additions do
// not wait on one another.
double Dot(const double* __restrict a, const double* __restrict b, int n)
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i)
        s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

// From this size on, the reduced systems of all eigenvectors are solved on
// one Hessenberg form of their common matrix; for fewer paths a fresh LU
// per eigenvector costs less than the reduction.
constexpr int kHessenbergFromPaths = 12;

// The reduced systems (S' - lambda I) y = b of every eigenvalue share the
// real form K of S'. K is brought once to upper Hessenberg form
// H = Q^T K Q by Householder reflections, Q = P_0 P_1 ... P_(size-3), and each
// system becomes (H - lambda I) w = Q^T b with y = Q w: O(size^2) per
// eigenvalue after one O(size^3) reduction, instead of an O(size^3) LU each.
class ShiftedSystems {
public:
    // k (size x size) becomes H, the reflectors go to `reflectors`.
    ShiftedSystems(double** k, int size, std::vector<double>& tau, std::vector<double>& reflectors)
        : m_k(k), m_n(size), m_tau(tau), m_v(reflectors)
    {
        Reduce();
    }

    // b := (K - lambda I)^-1 b, worked in h (size x size); false when K
    // held no numbers to reduce or the elimination meets a zero pivot.
    bool Solve(double lambda, double* b, double** h) const
    {
        if (!m_bReduced)
            return false;
        ApplyReflectors(b, true);
        if (!SolveHessenberg(lambda, b, h))
            return false;
        ApplyReflectors(b, false);
        return true;
    }

private:
    void Reduce()
    {
        double** a = m_k;
        const int n = m_n;
        m_tau.assign(static_cast<std::size_t>(std::max(n, 1)), 0.0);
        m_v.assign(static_cast<std::size_t>(n) * n, 0.0);
        std::vector<double> s(static_cast<std::size_t>(n));
        for (int j = 0; j + 2 < n; ++j) {
            double* v = Reflector(j);
            // The reflector that zeroes column j below its subdiagonal.
            double norm2 = 0.0;
            for (int i = j + 1; i < n; ++i)
                norm2 += a[i][j] * a[i][j];
            const double norm = std::sqrt(norm2);
            if (!std::isfinite(norm)) {
                m_bReduced = false;
                return;
            }
            if (norm == 0.0)
                continue; // nothing to zero
            const double x0 = a[j + 1][j];
            const double alpha = x0 >= 0.0 ? -norm : norm;
            const double v0 = x0 - alpha;
            // v = (x - alpha e1) / v0, so v[0] = 1; tau = -v0 / alpha.
            const int len = n - j - 1;
            v[0] = 1.0;
            for (int i = 1; i < len; ++i)
                v[i] = a[j + 1 + i][j] / v0;
            const double tau = -v0 / alpha;
            m_tau[j] = tau;
            // From the left, columns j on: A := A - tau v (v^T A).
            std::fill(s.begin() + j, s.end(), 0.0);
            for (int i = 0; i < len; ++i) {
                const double* row = a[j + 1 + i];
                const double vi = v[i];
                for (int c = j; c < n; ++c)
                    s[c] += vi * row[c];
            }
            for (int i = 0; i < len; ++i) {
                double* row = a[j + 1 + i];
                const double f = tau * v[i];
                for (int c = j; c < n; ++c)
                    row[c] -= f * s[c];
            }
            // From the right, every row: A := A - tau (A v) v^T.
            for (int r = 0; r < n; ++r) {
                double* row = a[r] + j + 1;
                const double f = tau * Dot(row, v, len);
                for (int i = 0; i < len; ++i)
                    row[i] -= f * v[i];
            }
            a[j + 1][j] = alpha;
            for (int i = 2 + j; i < n; ++i)
                a[i][j] = 0.0;
        }
    }

    // Reflector j's vector (n - j - 1 elements, the first 1).
    double* Reflector(int j) const { return m_v.data() + static_cast<std::size_t>(j) * m_n; }

    // Q^T b (forward) or Q b, one reflector at a time.
    void ApplyReflectors(double* b, bool forward) const
    {
        const int count = m_n - 2;
        for (int t = 0; t < count; ++t) {
            const int j = forward ? t : count - 1 - t;
            const double tau = m_tau[j];
            if (tau == 0.0)
                continue;
            const double* v = Reflector(j);
            double* part = b + j + 1;
            const int len = m_n - j - 1;
            const double f = tau * Dot(v, part, len);
            for (int i = 0; i < len; ++i)
                part[i] -= f * v[i];
        }
    }

    // (H - lambda I) w = b by elimination with partial pivoting, which on a
    // Hessenberg matrix only ever weighs a row against the one below it.
    bool SolveHessenberg(double lambda, double* b, double** h) const
    {
        const int n = m_n;
        for (int r = 0; r < n; ++r) {
            const int from = r > 0 ? r - 1 : 0;
            std::copy(m_k[r] + from, m_k[r] + n, h[r] + from);
            h[r][r] -= lambda;
        }
        for (int k = 0; k + 1 < n; ++k) {
            if (std::fabs(h[k + 1][k]) > std::fabs(h[k][k])) {
                std::swap_ranges(h[k] + k, h[k] + n, h[k + 1] + k);
                std::swap(b[k], b[k + 1]);
            }
            if (h[k][k] == 0.0)
                return false;
            const double l = h[k + 1][k] / h[k][k];
            for (int c = k + 1; c < n; ++c)
                h[k + 1][c] -= l * h[k][c];
            b[k + 1] -= l * b[k];
        }
        for (int i = n - 1; i >= 0; --i) {
            if (h[i][i] == 0.0)
                return false;
            b[i] = (b[i] - Dot(h[i] + i + 1, b + i + 1, n - i - 1)) / h[i][i];
        }
        return true;
    }

    double** m_k;
    int m_n;
    std::vector<double>& m_tau;
    std::vector<double>& m_v;
    bool m_bReduced = true;
};

// Whether a row of S' - lambda I (S' the leading m x m block of S) has no
// element of magnitude above 0, the case LuDecompose refuses.
bool ReducedSystemHasZeroRow(double** Sre, double** Sim, int m, double lambda)
{
    for (int i = 0; i < m; ++i) {
        bool zero = true;
        for (int j = 0; j < m && zero; ++j)
            zero = !(std::fabs(j == i ? Sre[i][j] - lambda : Sre[i][j]) > 0.0) && !(std::fabs(Sim[i][j]) > 0.0);
        if (zero)
            return true;
    }
    return false;
}

// The eigenvector of lambda as EigenvectorInto gives it, its reduced system
// solved on the Hessenberg form; false when that system has a zero row,
// meets a zero pivot or gives no finite vector, cases EigenvectorInto's
// rules decide.
bool EigenvectorOnHessenberg(const ShiftedSystems& systems, double** Sre, double** Sim, int n, double lambda,
                             std::vector<double>& b, double** h, double* xr, double* xi)
{
    const int m = n - 1;
    if (ReducedSystemHasZeroRow(Sre, Sim, m, lambda))
        return false;
    b.resize(2 * static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
        b[i] = -Sre[i][n - 1];
        b[m + i] = -Sim[i][n - 1];
    }
    if (!systems.Solve(lambda, b.data(), h))
        return false;
    for (int i = 0; i < m; ++i) {
        xr[i] = b[i];
        xi[i] = b[m + i];
    }
    xr[n - 1] = 1.0;
    xi[n - 1] = 0.0;
    if (!AllFinite(xr, xi, n))
        return false;
    Normalise(xr, xi, n);
    return true;
}

void EigenvectorsOnHessenberg(CNotifier& notifier, double** Sre, double** Sim, int n, double** Vre, double** Vim,
                              const double* lambda, HermitianEigenWork& work)
{
    const int m = n - 1;
    WriteRealForm(Sre, Sim, m, work.matrix);
    const ShiftedSystems systems(work.matrix, 2 * m, work.tau, work.reflectors);
    for (int e = 0; e < n; ++e)
        if (!EigenvectorOnHessenberg(systems, Sre, Sim, n, lambda[e], work.rhs, work.shifted, Vre[e], Vim[e]))
            EigenvectorInto(notifier, Sre, Sim, n, Vre[e], Vim[e], lambda[e], work.shifted, work.rhs, work.indx);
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

HermitianEigenWork::~HermitianEigenWork()
{
    FreeMatrix(matrix);
    FreeMatrix(shifted);
}

bool HermitianEigenWork::Reserve(int n)
{
    if (n <= size)
        return true;
    FreeMatrix(matrix);
    FreeMatrix(shifted);
    matrix = NewMatrix(2 * n, 2 * n);
    shifted = NewMatrix(2 * n, 2 * n);
    size = matrix && shifted ? n : 0;
    return size > 0;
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
    if (n >= kHessenbergFromPaths) {
        EigenvectorsOnHessenberg(notifier, Sre, Sim, n, Vre, Vim, lambda, work);
        return 1;
    }
    // The real form is spent: its matrix holds each reduced system in turn.
    for (int i = 0; i < n; ++i)
        EigenvectorInto(notifier, Sre, Sim, n, Vre[i], Vim[i], lambda[i], b, work.rhs, work.indx);
    return 1;
}
