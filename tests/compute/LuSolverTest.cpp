/*
 * Checks an LU factorisation with row interchanges and its solve step on hand-worked systems, on
 * edge cases and against Eigen. LuDecompose overwrites the matrix with its factors, records the
 * interchanges in indx and their sign in d; LuSolve then needs that same matrix and indx, and
 * replaces the right-hand side by the solution. A fresh notifier in each test shows whether a
 * message was raised.
 */
#include "compute/LuSolver.h"

#include "RowArray.h"
#include "TestNotifier.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <limits>
#include <vector>

namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();

struct SmallCase {
    const char* name;
    // Factorised in place through this pointer, so a matrix serves one case only.
    Rows* matrix;
    std::vector<double> rhs;
    std::vector<double> solution;
    // Expected d: -1 after an odd number of row interchanges, 1 after an even number.
    double parity;
};

TEST(LuSolverTest, SmallSystemsWithKnownSolutions)
{
    // The zero in the corner cannot be a pivot, so the rows must change places; x2 = 3 and x1 = 4.
    Rows swap{{0.0, 1.0}, {1.0, 0.0}};
    Rows complexOne{{2.0, -1.0}, {1.0, 2.0}}; // (2 + j) z = 5 in real form
    Rows diagonal{{4.0, 0.0, 0.0}, {0.0, 2.0, 0.0}, {0.0, 0.0, 8.0}};
    const SmallCase cases[] = {
        {"one interchange", &swap, {3.0, 4.0}, {4.0, 3.0}, -1.0},
        {"complex 1x1", &complexOne, {5.0, 0.0}, {2.0, -1.0}, 1.0},
        {"diagonal", &diagonal, {4.0, 1.0, 2.0}, {1.0, 0.5, 0.25}, 1.0},
    };
    for (const SmallCase& c : cases) {
        RecordingNotifier notifier;
        const int n = static_cast<int>(c.rhs.size());
        std::vector<int> indx(n);
        double d = 0.0;
        ASSERT_EQ(LuDecompose(notifier, *c.matrix, n, indx.data(), &d), 1) << c.name;
        std::vector<double> b = c.rhs;
        LuSolve(*c.matrix, n, indx.data(), b.data());
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(b[i], c.solution[i], 4 * kEps) << c.name << " " << i;
        EXPECT_EQ(d, c.parity) << c.name;
        EXPECT_TRUE(notifier.m_messages.empty()) << c.name;
    }
}

TEST(LuSolverTest, PivotIsChosenByTheScaledFigure)
{
    // Scale factors 1/1000 and 1: the second row's 1 outweighs the first's.
    Rows a{{1.0, 1000.0}, {1.0, 1.0}};
    RecordingNotifier notifier;
    int indx[2];
    double d = 0.0;
    ASSERT_EQ(LuDecompose(notifier, a, 2, indx, &d), 1);
    // 0.001 against 1 picks row 1; unscaled, the two ones would tie.
    EXPECT_EQ(indx[0], 1);
    EXPECT_EQ(d, -1.0);
}

TEST(LuSolverTest, ZeroRowIsReportedAndLeavesTheMatrix)
{
    for (bool english : {true, false}) {
        Rows a{{1.0, 2.0, 3.0}, {0.0, 0.0, 0.0}, {4.0, 5.0, 7.0}};
        const Eigen::MatrixXd before = a.ToEigen();
        RecordingNotifier notifier(english);
        int indx[3];
        double d = 0.0;
        EXPECT_EQ(LuDecompose(notifier, a, 3, indx, &d), 0);
        // Row 0 is not zero, so an unchanged matrix shows that the zero row is found before
        // elimination writes anything.
        EXPECT_EQ(a.ToEigen(), before);
        ASSERT_EQ(notifier.m_messages.size(), 1u);
        EXPECT_EQ(notifier.m_messages[0], english ? "No nonzero max element!" : "没有非零最大元素");
    }
}

TEST(LuSolverTest, SizeZeroTouchesNothing)
{
    RecordingNotifier notifier;
    double d = 0.0;
    EXPECT_EQ(LuDecompose(notifier, nullptr, 0, nullptr, &d), 1);
    // Any read or write through the null arrays would crash.
    LuSolve(nullptr, 0, nullptr, nullptr);
    EXPECT_TRUE(notifier.m_messages.empty());
}

TEST(LuSolverTest, SingularMatrixWithoutZeroRowGivesFiniteSolution)
{
    // With either row as pivot, elimination leaves 0 in the last place, for instance 2 - 0.5 x 4,
    // and a plain division by it would not be finite.
    Rows a{{1.0, 2.0}, {2.0, 4.0}};
    RecordingNotifier notifier;
    int indx[2];
    double d = 0.0;
    ASSERT_EQ(LuDecompose(notifier, a, 2, indx, &d), 1);
    double b[2] = {1.0, 1.0};
    LuSolve(a, 2, indx, b);
    EXPECT_TRUE(std::isfinite(b[0]) && std::isfinite(b[1]));
    EXPECT_TRUE(notifier.m_messages.empty());
}

// Random well-conditioned systems against Eigen's LU, several right-hand
// sides on one factorisation; the sizes are those of one and fifty paths
// in real form, and one in between.
TEST(LuSolverTest, MatchesEigenForSeveralRightHandSides)
{
    std::srand(3);
    for (int n : {2, 12, 37, 100}) {
        // Entries lie in [-1, 1], so adding n leaves at least n - 1 on the diagonal, as much as
        // the other n - 1 entries of a row can sum to.
        const Eigen::MatrixXd m = Eigen::MatrixXd::Random(n, n) + n * Eigen::MatrixXd::Identity(n, n);
        const Eigen::PartialPivLU<Eigen::MatrixXd> reference(m);
        Rows a(m);
        RecordingNotifier notifier;
        std::vector<int> indx(n);
        double d = 0.0;
        ASSERT_EQ(LuDecompose(notifier, a, n, indx.data(), &d), 1);
        // The factorised matrix has the pivots on its diagonal; their product times the
        // interchange sign is the determinant.
        EXPECT_NEAR(d * a.ToEigen().diagonal().prod(), m.determinant(), 1e-9 * std::fabs(m.determinant()));
        for (int trial = 0; trial < 3; ++trial) {
            const Eigen::VectorXd rhs = Eigen::VectorXd::Random(n);
            const Eigen::VectorXd expected = reference.solve(rhs);
            std::vector<double> b(rhs.data(), rhs.data() + n);
            LuSolve(a, n, indx.data(), b.data());
            // The matrix is diagonally dominant (condition near 1): the error
            // is a small multiple of n eps.
            for (int i = 0; i < n; ++i)
                ASSERT_NEAR(b[i], expected[i], 4 * n * kEps) << "n " << n << " i " << i;
        }
    }
}

} // namespace
