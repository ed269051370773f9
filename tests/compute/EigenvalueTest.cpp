#include "compute/HermitianEigen.h"
#include "compute/RealEigenvalues.h"

#include "RowArray.h"
#include "TestNotifier.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <algorithm>
#include <complex>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Complex = std::complex<double>;
constexpr double kEps = std::numeric_limits<double>::epsilon();

std::vector<Complex> Eigenvalues(Rows& a, int n)
{
    std::vector<double> wr(n), wi(n);
    RealEigenvalues(a, n, wr.data(), wi.data());
    std::vector<Complex> values(n);
    for (int i = 0; i < n; ++i)
        values[i] = {wr[i], wi[i]};
    return values;
}

void SortByRealThenImaginary(std::vector<Complex>& v)
{
    std::sort(v.begin(), v.end(),
              [](Complex a, Complex b) { return a.real() != b.real() ? a.real() < b.real() : a.imag() < b.imag(); });
}

TEST(RealEigenvaluesTest, ClosedFormCases)
{
    {
        Rows a{{3.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 2.0}};
        const auto v = Eigenvalues(a, 3);
        EXPECT_EQ(v, (std::vector<Complex>{{3, 0}, {1, 0}, {2, 0}}));
    }
    {
        Rows a{{0.0, -1.0}, {1.0, 0.0}};
        const auto v = Eigenvalues(a, 2);
        EXPECT_EQ(v, (std::vector<Complex>{{0, -1}, {0, 1}}));
    }
    {
        Rows a{{-4.5}};
        EXPECT_EQ(Eigenvalues(a, 1), (std::vector<Complex>{{-4.5, 0}}));
    }
    {
        // Triangular: the diagonal, in whatever order.
        Rows a{{1.0, 5.0, -2.0}, {0.0, 4.0, 3.0}, {0.0, 0.0, -6.0}};
        auto v = Eigenvalues(a, 3);
        SortByRealThenImaginary(v);
        EXPECT_NEAR(v[0].real(), -6.0, 1e-14);
        EXPECT_NEAR(v[1].real(), 1.0, 1e-14);
        EXPECT_NEAR(v[2].real(), 4.0, 1e-14);
    }
}

TEST(RealEigenvaluesTest, GeneralMatricesMatchEigen)
{
    std::srand(11);
    for (int n : {2, 5, 12, 40, 100}) {
        const Eigen::MatrixXd m = Eigen::MatrixXd::Random(n, n);
        Eigen::EigenSolver<Eigen::MatrixXd> solver(m, false);
        std::vector<Complex> expected(solver.eigenvalues().data(), solver.eigenvalues().data() + n);
        Rows a(m);
        std::vector<Complex> actual = Eigenvalues(a, n);
        SortByRealThenImaginary(expected);
        SortByRealThenImaginary(actual);
        // Eigenvalues of a random matrix with entries in -1 .. 1 are well
        // separated; both solvers are backward stable to n eps |A|.
        for (int i = 0; i < n; ++i)
            ASSERT_LT(std::abs(actual[i] - expected[i]), 1e-10) << "n " << n << " i " << i;
    }
}

// A random Hermitian n x n matrix as two row arrays.
struct Hermitian {
    explicit Hermitian(int n) : re(n, n), im(n, n), reference(n, n)
    {
        const Eigen::MatrixXcd g = Eigen::MatrixXcd::Random(n, n);
        reference = g * g.adjoint(); // positive semi-definite, as a cross-spectral matrix
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                re[i][j] = reference(i, j).real();
                im[i][j] = reference(i, j).imag();
            }
    }
    Rows re, im;
    Eigen::MatrixXcd reference;
};

TEST(RealEigenvaluesTest, RealFormOfHermitianHasEveryEigenvalueTwice)
{
    std::srand(5);
    const int n = 6;
    Hermitian s(n);
    Rows b(2 * n, 2 * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            b[i][j] = b[n + i][n + j] = s.re[i][j];
            b[i][n + j] = -s.im[i][j];
            b[n + i][j] = s.im[i][j];
        }
    std::vector<Complex> v = Eigenvalues(b, 2 * n);
    SortByRealThenImaginary(v);
    const Eigen::VectorXd expected = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXcd>(s.reference).eigenvalues();
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(v[2 * i].real(), expected[i], 1e-11);
        EXPECT_NEAR(v[2 * i + 1].real(), expected[i], 1e-11);
        EXPECT_NEAR(v[2 * i].imag(), 0.0, 1e-6); // a double root splits by sqrt(eps)
    }
}

TEST(HermitianEigenTest, DescendingEigenvaluesAndUnitEigenvectors)
{
    std::srand(9);
    for (int n : {1, 2, 6, 20}) {
        Hermitian s(n);
        Rows vRe(n, n), vIm(n, n);
        std::vector<double> lambda(n);
        RecordingNotifier notifier;
        ASSERT_EQ(HermitianEigen(notifier, s.re, s.im, n, vRe, vIm, lambda.data()), 1);
        Eigen::VectorXd expected = Eigen::SelfAdjointEigenSolver<Eigen::MatrixXcd>(s.reference).eigenvalues();
        std::sort(expected.data(), expected.data() + n, std::greater<double>());
        const double scale = expected[0];
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(lambda[i], expected[i], 1e-11 * scale) << "n " << n << " i " << i;
            Eigen::VectorXcd x(n);
            for (int q = 0; q < n; ++q)
                x[q] = Complex(vRe[i][q], vIm[i][q]);
            EXPECT_NEAR(x.norm(), 1.0, 8 * kEps);
            EXPECT_LT((s.reference * x - lambda[i] * x).norm(), 1e-9 * scale) << "n " << n << " i " << i;
        }
        EXPECT_TRUE(notifier.m_messages.empty());
    }
}

// S = U diag(n, n - 1, ..., 1) U^H with a random unitary U: eigenvalues one
// apart, so each eigenvector is fixed to about n eps; compared with U's
// columns turned so that their last element is real and positive, as the
// reduced systems (last element 1, then normalised) give them.
TEST(HermitianEigenTest, EigenvectorsMatchAKnownUnitaryBasis)
{
    std::srand(21);
    for (int n : {6, 12, 30, 50}) {
        const Eigen::MatrixXcd u =
            Eigen::HouseholderQR<Eigen::MatrixXcd>(Eigen::MatrixXcd::Random(n, n)).householderQ();
        Eigen::VectorXd values(n);
        for (int i = 0; i < n; ++i)
            values[i] = n - i;
        const Eigen::MatrixXcd reference = u * values.asDiagonal() * u.adjoint();
        Rows re(n, n), im(n, n), vRe(n, n), vIm(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                re[i][j] = reference(i, j).real();
                im[i][j] = reference(i, j).imag();
            }
        std::vector<double> lambda(n);
        RecordingNotifier notifier;
        ASSERT_EQ(HermitianEigen(notifier, re, im, n, vRe, vIm, lambda.data()), 1);
        for (int e = 0; e < n; ++e) {
            EXPECT_NEAR(lambda[e], values[e], 1e-12 * n) << "n " << n << " e " << e;
            const Complex last = u(n - 1, e);
            const Complex turn = std::conj(last) / std::abs(last);
            for (int q = 0; q < n; ++q) {
                const Complex expected = u(q, e) * turn;
                EXPECT_NEAR(vRe[e][q], expected.real(), 1e-11) << "n " << n << " e " << e << " q " << q;
                EXPECT_NEAR(vIm[e][q], expected.imag(), 1e-11) << "n " << n << " e " << e << " q " << q;
            }
        }
        EXPECT_TRUE(notifier.m_messages.empty());
    }
}

// re[i][j] = value(i, j) and im = 0, for n x n.
template <typename Value>
void MakeReal(Rows& re, Rows& im, Value value, int n = 20)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            re[i][j] = value(i, j);
            im[i][j] = 0.0;
        }
}

// Every eigenvector stays a finite unit vector whatever the matrix, with
// any number of paths; a path with no force keeps its own unit vector.
TEST(HermitianEigenTest, ManyPathsKeepTheRulesForDegenerateMatrices)
{
    const int n = 20;
    const int quiet = 3;
    const std::vector<std::pair<const char*, std::function<void(Rows&, Rows&)>>> cases = {
        {"a path with no force",
         [](Rows& re, Rows& im) {
             for (int q = 0; q < n; ++q)
                 re[quiet][q] = im[quiet][q] = re[q][quiet] = im[q][quiet] = 0.0;
         }},
        {"not a number", [](Rows& re, Rows&) { re[7][7] = std::numeric_limits<double>::quiet_NaN(); }},
        {"identity (every reduced row zero)",
         [](Rows& re, Rows& im) { MakeReal(re, im, [](int i, int j) { return i == j ? 1.0 : 0.0; }); }},
        {"identical forces (rank one)", [](Rows& re, Rows& im) { MakeReal(re, im, [](int, int) { return 2.5; }); }},
        {"squares beyond the range",
         [](Rows& re, Rows& im) { MakeReal(re, im, [](int i, int j) { return i == j ? 1e300 : 1e299; }); }},
    };
    std::srand(23);
    for (const auto& [name, make] : cases) {
        Hermitian s(n);
        make(s.re, s.im);
        Rows vRe(n, n), vIm(n, n);
        std::vector<double> lambda(n);
        RecordingNotifier notifier;
        ASSERT_EQ(HermitianEigen(notifier, s.re, s.im, n, vRe, vIm, lambda.data()), 1) << name;
        for (int e = 0; e < n; ++e) {
            double norm = 0.0;
            for (int q = 0; q < n; ++q) {
                ASSERT_TRUE(std::isfinite(vRe[e][q]) && std::isfinite(vIm[e][q])) << name << " e " << e;
                norm += vRe[e][q] * vRe[e][q] + vIm[e][q] * vIm[e][q];
            }
            EXPECT_NEAR(norm, 1.0, 8 * kEps) << name << " e " << e;
        }
    }
    // The quiet path's zero eigenvalue sorts last and gets its unit vector.
    Hermitian s(n);
    cases[0].second(s.re, s.im);
    Rows vRe(n, n), vIm(n, n);
    std::vector<double> lambda(n);
    RecordingNotifier notifier;
    HermitianEigen(notifier, s.re, s.im, n, vRe, vIm, lambda.data());
    EXPECT_EQ(lambda[n - 1], 0.0);
    for (int q = 0; q < n; ++q) {
        EXPECT_EQ(vRe[n - 1][q], q == quiet ? 1.0 : 0.0) << q;
        EXPECT_EQ(vIm[n - 1][q], 0.0) << q;
    }
    EXPECT_EQ(notifier.m_messages, std::vector<std::string>{"No nonzero max element!"});
}

TEST(HermitianEigenTest, TwoIdenticalForces)
{
    // S = c [[1, 1], [1, 1]]: eigenvalues 2c and 0, vectors (1, 1)/sqrt2 and (-1, 1)/sqrt2.
    const double c = 2.5;
    Rows re{{c, c}, {c, c}}, im(2, 2), vRe(2, 2), vIm(2, 2);
    double lambda[2];
    RecordingNotifier notifier;
    HermitianEigen(notifier, re, im, 2, vRe, vIm, lambda);
    EXPECT_NEAR(lambda[0], 2 * c, 1e-14);
    EXPECT_NEAR(lambda[1], 0.0, 1e-14);
    const double h = 1.0 / std::sqrt(2.0);
    EXPECT_NEAR(vRe[0][0], h, 1e-7); // 2c found to rounding; the solve magnifies that by 1/eps^(1/2) at most
    EXPECT_NEAR(vRe[0][1], h, 1e-7);
    EXPECT_NEAR(vRe[1][0], -h, 1e-7);
    EXPECT_NEAR(vRe[1][1], h, 1e-7);
    for (int i = 0; i < 2; ++i)
        for (int q = 0; q < 2; ++q)
            EXPECT_EQ(vIm[i][q], 0.0);
}

TEST(HermitianEigenTest, ZeroPathSortsLastAndGetsItsOwnUnitVector)
{
    // Path 0 has no force: row and column 0 of S are zero.
    Rows re{{0.0, 0.0}, {0.0, 3.0}}, im(2, 2), vRe(2, 2), vIm(2, 2);
    double lambda[2];
    RecordingNotifier notifier;
    HermitianEigen(notifier, re, im, 2, vRe, vIm, lambda);
    EXPECT_EQ(lambda[0], 3.0);
    EXPECT_EQ(lambda[1], 0.0);
    EXPECT_EQ(vRe[0][0], 0.0);
    EXPECT_EQ(vRe[0][1], 1.0);
    EXPECT_EQ(vRe[1][0], 1.0); // the reduced system is the zero row; e_0 solves S x = 0
    EXPECT_EQ(vRe[1][1], 0.0);
    EXPECT_EQ(notifier.m_messages, std::vector<std::string>{"No nonzero max element!"});
}

TEST(HermitianEigenTest, EqualEigenvaluesStillGiveFiniteUnitVectors)
{
    // S = I: the reduced system is singular without a zero row... except
    // that (1 - 1) makes every reduced row zero here.
    Rows re{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}, im(3, 3), vRe(3, 3), vIm(3, 3);
    double lambda[3];
    RecordingNotifier notifier;
    HermitianEigen(notifier, re, im, 3, vRe, vIm, lambda);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lambda[i], 1.0, 1e-15);
        double norm = 0.0;
        for (int q = 0; q < 3; ++q) {
            ASSERT_TRUE(std::isfinite(vRe[i][q]) && std::isfinite(vIm[i][q]));
            norm += vRe[i][q] * vRe[i][q] + vIm[i][q] * vIm[i][q];
        }
        EXPECT_NEAR(norm, 1.0, 4 * kEps);
    }
}

TEST(HermitianEigenTest, NotANumberStaysInsideTheVector)
{
    // A NaN sample makes the cross spectrum NaN; the reduced rows [NaN, 0]
    // have no nonzero largest element, yet no element equals 0 either.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Rows re{{nan, 0.0}, {0.0, 1.0}}, im(2, 2);
    const double sentinel = -7.0;
    double xr[3] = {sentinel, 0.0, 0.0}, xi[3] = {sentinel, 0.0, 0.0};
    RecordingNotifier notifier;
    ASSERT_EQ(HermitianEigenvector(notifier, re, im, 2, xr + 1, xi + 1, 1.0), 1);
    EXPECT_EQ(xr[0], sentinel);
    EXPECT_EQ(xi[0], sentinel);
    EXPECT_EQ(std::pow(xr[1], 2) + std::pow(xi[1], 2) + std::pow(xr[2], 2) + std::pow(xi[2], 2), 1.0);
    EXPECT_EQ(notifier.m_messages, std::vector<std::string>{"No nonzero max element!"});
}

TEST(HermitianEigenTest, OnePath)
{
    Rows re{{4.0}}, im(1, 1), vRe(1, 1), vIm(1, 1);
    double lambda[1];
    RecordingNotifier notifier;
    HermitianEigen(notifier, re, im, 1, vRe, vIm, lambda);
    EXPECT_EQ(lambda[0], 4.0);
    EXPECT_EQ(vRe[0][0], 1.0);
    EXPECT_EQ(vIm[0][0], 0.0);
}

} // namespace
