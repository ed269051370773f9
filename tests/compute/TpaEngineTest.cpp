/*
 * Runs the force identification on small synthetic projects and compares its results with values
 * worked out independently, by a Fourier sum written from the definition and by Eigen.
 * TestWorkspace owns the arrays; a test fills FRFs and waves, runs Compute or ComputeWith, then
 * reads the results from the workspace and the messages from the notifier. MakeResponses builds
 * waves from known forces, which must then come back, while FillRandomWaves gives waves that
 * forces need not reproduce. Order matters: pairs are switched off before MakeResponses, and FRFs
 * changed after it no longer belong to the waves.
 */
#include "compute/TpaEngine.h"
#include "compute/TpaArrays.h"

#include "RowArray.h"
#include "TestNotifier.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

using Complex = std::complex<double>;

// Every array of a workspace, zero-filled, owned here.
class TestWorkspace {
public:
    TestWorkspace(int P, int R, int L, int N, double fs) : P(P), R(R), L(L), N(N)
    {
        // The counts have to be set before ExtentsOf is called, because the array sizes below are
        // derived from this workspace.
        ws.nPaths = P;
        ws.nResponses = R;
        ws.nSamples = N;
        ws.nLines = L;
        ws.dSampleFreq = fs;
        // Each path and response pair starts as used; a test switches single pairs off with Use.
        for (int& flag : flags)
            flag = 1;
        ws.frfFlag = flags;
        const TpaExtents extents = ExtentsOf(ws);
        for (const TpaArray& a : kTpaArrays) {
            const int rows = extents.Of(a.rows), cols = extents.Of(a.cols);
            // A descriptor names either one array of rows or a family of them with one array per
            // table index, and the two are reached through different member pointers.
            if (a.table == TpaCount::One) {
                ws.*a.single = Make(rows, cols);
                continue;
            }
            // Entries past the family's count stay null. The workspace keeps a pointer into this
            // table, so it must not move when the next one is appended; a deque guarantees that, a
            // vector would not.
            std::array<double**, kTpaMaxPaths>& table = m_tables.emplace_back();
            for (int i = 0; i < extents.Of(a.table); ++i)
                table[i] = Make(rows, cols);
            ws.*a.family = table.data();
        }
    }

    // Samples per frame: a real frame of M samples has M / 2 + 1 lines from DC to Nyquist, so L =
    // 9 gives 16 and L = 1025 gives 2048.
    int M() const { return 2 * L - 2; }
    // The stride is kTpaMaxResponses and not R, so the flag of path 1, response 0 sits at index
    // kTpaMaxResponses however few responses the test has.
    void Use(int p, int r, bool used) { flags[p * kTpaMaxResponses + r] = used ? 1 : 0; }
    void SetFrf(int p, int r, int l, Complex h)
    {
        ws.frfRe[p][r][l] = h.real();
        ws.frfIm[p][r][l] = h.imag();
    }
    Complex Frf(int p, int r, int l) const { return {ws.frfRe[p][r][l], ws.frfIm[p][r][l]}; }

    // Every result array, flattened, for comparisons.
    std::vector<double> Results() const
    {
        // Rows are appended in the order of the visit, so two workspaces of equal size can be
        // compared element by element. Each result row is taken to hold L values.
        std::vector<double> all;
        ForEachTpaArray(ws, TpaLife::Result, [&](const TpaArray&, int, double** rows, int rowCount) {
            for (int i = 0; i < rowCount; ++i)
                all.insert(all.end(), rows[i], rows[i] + L);
        });
        return all;
    }
    // Puts a recognisable value in the results, so that a test can tell afterwards whether a
    // computation wrote to them.
    void FillResults(double value)
    {
        ForEachTpaArray(ws, TpaLife::Result, [&](const TpaArray&, int, double** rows, int rowCount) {
            for (int i = 0; i < rowCount; ++i)
                std::fill(rows[i], rows[i] + L, value);
        });
    }

    // The normalised spectrum of frame k of response r at line l, by definition.
    Complex FrameLine(int r, int k, int l) const
    {
        // Frames lie end to end from sample 0, frame k starting at k M. The product l t is reduced
        // modulo M before it becomes an angle, which keeps the argument within one turn and its
        // rounding small: with M = 16, l = 8 and t = 15 the product 120 becomes 8, half a turn.
        Complex sum = 0.0;
        for (int t = 0; t < M(); ++t)
            sum += ws.wave[r][k * M() + t] * std::polar(1.0, -2.0 * M_PI * ((static_cast<long>(l) * t) % M()) / M());
        return sum / static_cast<double>(M());
    }

    // Writes frame k of response r as the real wave whose lines 0 .. L-1 are
    // `lines` (the imaginary parts of the DC and Nyquist lines are dropped).
    void WriteFrame(int r, int k, const std::vector<Complex>& lines)
    {
        // Inverse of FrameLine. Each inner line stands for itself and its conjugate partner, hence
        // twice the real part; DC and Nyquist have no partner and count once, Nyquist as +1, -1,
        // +1 and so on. There is no division by M because FrameLine already divides.
        for (int t = 0; t < M(); ++t) {
            double x = lines[0].real() + lines[L - 1].real() * ((t % 2) ? -1.0 : 1.0);
            for (int l = 1; l < L - 1; ++l)
                x += 2.0 * (lines[l] * std::polar(1.0, 2.0 * M_PI * ((static_cast<long>(l) * t) % M()) / M())).real();
            ws.wave[r][k * M() + t] = x;
        }
    }

    // Copies of this are shallow: they point to the same arrays, flags and tables and are valid
    // only as long as the TestWorkspace lives. Tests use that to alter one pointer in a copy.
    TpaWorkspace ws;
    const int P, R, L, N;

private:
    double** Make(int rows, int cols)
    {
        // Each Rows has its own allocation, so it stays where it is when the vector of owners
        // grows.
        m_owned.push_back(std::make_unique<Rows>(rows, cols));
        return m_owned.back()->get();
    }
    std::vector<std::unique_ptr<Rows>> m_owned;
    int flags[kTpaMaxPaths * kTpaMaxResponses];
    // The tables of the families, at fixed addresses.
    std::deque<std::array<double**, kTpaMaxPaths>> m_tables;
};

// Keeps phases and positions in two separate lists. An empty phase list therefore shows that a
// computation ended before it announced any work.
class RecordingProgress : public CTpaProgress {
public:
    struct Phase {
        TpaPhase phase;
        int lower, upper;
    };
    void BeginPhase(TpaPhase phase, int lower, int upper) override { phases.push_back({phase, lower, upper}); }
    void SetPosition(int position) override { positions.push_back(position); }
    std::vector<Phase> phases;
    std::vector<int> positions;
};

// Real lines at DC and Nyquist, as a real frame has them.
Complex RandomLine(std::mt19937& random, int l, int L)
{
    std::normal_distribution<double> normal;
    // Both numbers are drawn even where the imaginary one is then dropped, so each line uses the
    // same number of draws.
    const Complex z(normal(random), normal(random));
    return (l == 0 || l == L - 1) ? Complex(z.real(), 0.0) : z;
}

// Replaces the whole of every wave but leaves the FRFs alone. Called after MakeResponses it keeps
// the random FRFs and breaks their link to the waves, which leaves a residual for the least
// squares to weigh.
void FillRandomWaves(TestWorkspace& t, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> normal;
    for (int r = 0; r < t.R; ++r)
        for (int i = 0; i < t.N; ++i)
            t.ws.wave[r][i] = normal(random);
}

TpaOutcome Compute(TestWorkspace& t, RecordingNotifier& notifier, int* frames = nullptr)
{
    RecordingProgress progress;
    // The range runs from 0 to the end of the wave, so N = A M samples give A frames: 48 samples
    // at 16 Hz are 3 s, or three frames of 16.
    return ComputeTpaResults(t.ws, 0.0, t.N / t.ws.dSampleFreq, notifier, progress, frames);
}

// --- frames of the time range -------------------------------------------------

struct RangeCase {
    const char* name;
    double start, end;
    bool accepted;
    // Compared only for accepted ranges; the zeros in refused cases are placeholders.
    int firstSample, frames;
};

TEST(TpaFramesTest, TimeRangeBecomesFramesOrIsRefused)
{
    // L = 1025 (M = 2048), fs = 5120 Hz, N = 20 x 512 samples (2 s).
    TestWorkspace t(1, 1, 1025, 20 * 512, 5120.0);
    // The expected counts follow (end - start) / M + 1 in whole numbers, with the end limited to
    // sample N - M = 10240 - 2048 = 8192. The whole wave gives 8192 / 2048 + 1 = 5, and 0.5 to 0.6
    // s gives 512 / 2048 + 1 = 1. A start at 1.6 s is sample 8192, the last that leaves room for a
    // frame; 1.9 s is sample 9728, whose frame would end at 11776.
    const RangeCase cases[] = {
        {"whole wave: the end is limited to N - M", 0.0, 2.0, true, 0, 5},
        {"shorter than a frame gives one frame", 0.5, 0.6, true, 2560, 1},
        {"a frame that just fits", 1.6, 2.0, true, 8192, 1},
        {"negative start", -0.1, 1.0, false, 0, 0},
        {"last frame past the wave", 1.9, 2.0, false, 0, 0},
        {"start past the wave", 5.0, 6.0, false, 0, 0},
        {"end long before the start", 1.5, 0.5, false, 0, 0},
    };
    for (const RangeCase& c : cases) {
        RecordingNotifier notifier;
        TpaFrames frames;
        EXPECT_EQ(PlanTpaFrames(t.ws, c.start, c.end, notifier, frames), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(frames.nStart, c.firstSample) << c.name;
            EXPECT_EQ(frames.nFrames, c.frames) << c.name;
            EXPECT_TRUE(notifier.m_messages.empty()) << c.name;
        } else {
            // A refusal must explain itself once, neither silently nor with a message for each
            // check that fails.
            EXPECT_EQ(notifier.m_messages.size(), 1u) << c.name;
        }
    }
}

TEST(TpaFramesTest, AtMost4096Frames)
{
    TestWorkspace t(1, 1, 2, 10000, 1.0); // frames of two samples
    RecordingNotifier notifier;
    TpaFrames frames;
    // At 1 Hz seconds are samples, so 8190 / 2 + 1 = 4096 frames is the largest accepted count and
    // 8192 / 2 + 1 = 4097 the first refused. The wave has 10000 samples, so its length is not what
    // limits either range.
    EXPECT_TRUE(PlanTpaFrames(t.ws, 0.0, 8190.0, notifier, frames));
    EXPECT_EQ(frames.nFrames, 4096);
    EXPECT_FALSE(PlanTpaFrames(t.ws, 0.0, 8192.0, notifier, frames));
    ASSERT_EQ(notifier.m_messages.size(), 1u);
    EXPECT_NE(notifier.m_messages[0].find("4097"), std::string::npos);
}

TEST(TpaFramesTest, FrameLengthThatIsNoPowerOfTwoIsRefused)
{
    // Three 512-line blocks give 1537 lines and frames of 3072 samples,
    // which the transform cannot take.
    TestWorkspace t(1, 1, 1537, 4 * 3072, 6144.0);
    RecordingNotifier notifier;
    TpaFrames frames;
    // Two seconds are 12288 samples, exactly four frames, so the time range itself fits and only
    // the frame length can cause the refusal.
    EXPECT_FALSE(PlanTpaFrames(t.ws, 0.0, 2.0, notifier, frames));
    ASSERT_EQ(notifier.m_messages.size(), 1u);
    EXPECT_NE(notifier.m_messages[0].find("3072"), std::string::npos);
}

TEST(TpaFramesTest, IncompleteWorkspaceIsRefused)
{
    // Frames of 16 samples at 16 Hz: the 64 samples are the 4 s asked for below, so the range is
    // valid and only the gap can be the reason for refusing.
    TestWorkspace t(2, 2, 9, 64, 16.0);
    struct Gap {
        const char* name;
        std::function<void(TpaWorkspace&)> make;
    };
    // A table that exists but holds only null entries, as opposed to the null table pointer of the
    // first case; both forms have to be noticed.
    double** none[kTpaMaxPaths] = {};
    const Gap gaps[] = {
        {"no waves", [](TpaWorkspace& ws) { ws.wave = nullptr; }},
        {"no FRFs", [&](TpaWorkspace& ws) { ws.frfIm = none; }},
        {"no results", [&](TpaWorkspace& ws) { ws.compContribPower = none; }},
        {"no paths", [](TpaWorkspace& ws) { ws.nPaths = 0; }},
    };
    for (const Gap& gap : gaps) {
        // The gap is made in a copy, which leaves the complete workspace for the next case.
        TpaWorkspace ws = t.ws;
        gap.make(ws);
        RecordingNotifier notifier;
        RecordingProgress progress;
        EXPECT_EQ(ComputeTpaResults(ws, 0.0, 4.0, notifier, progress), TpaOutcome::Refused) << gap.name;
        EXPECT_EQ(notifier.m_messages.size(), 1u) << gap.name;
        EXPECT_TRUE(progress.phases.empty()) << gap.name;
    }
}

// Every array a computation reads or writes is checked for: without any one
// of them (or without the last of its rows) nothing is computed.
TEST(TpaFramesTest, WorkspaceWithoutAnyOneArrayIsRefused)
{
    TestWorkspace t(2, 3, 9, 64, 16.0);
    for (const TpaArray& a : kTpaArrays) {
        TpaWorkspace ws = t.ws;
        const TpaExtents extents = ExtentsOf(ws);
        // The row pointers are copied and the last one cleared, because clearing it in place would
        // damage the workspace for the following arrays. A check that looked at the first row only
        // would miss this gap.
        std::vector<double*> rows(TpaArrayIn(ws, a, 0), TpaArrayIn(ws, a, 0) + extents.Of(a.rows));
        rows.back() = nullptr;
        double** table[kTpaMaxPaths] = {};
        if (a.table == TpaCount::One) {
            ws.*a.single = rows.data();
        } else {
            // For a family the gap goes into its last member, so a check that stopped at the first
            // member would fail here too.
            std::copy(ws.*a.family, ws.*a.family + extents.Of(a.table), table);
            table[extents.Of(a.table) - 1] = rows.data();
            ws.*a.family = table;
        }
        RecordingNotifier notifier;
        RecordingProgress progress;
        EXPECT_EQ(ComputeTpaResults(ws, 0.0, 4.0, notifier, progress), TpaOutcome::Refused) << a.name;
        EXPECT_EQ(notifier.m_messages.size(), 1u) << a.name;
    }
}

// --- identification and averages -------------------------------------------

TEST(TpaEngineTest, ConstantFrfOfTwoHalvesTheResponse)
{
    const int L = 9, A = 3;
    TestWorkspace t(1, 1, L, A * 16, 16.0);
    FillRandomWaves(t, 1);
    for (int l = 0; l < L; ++l)
        t.SetFrf(0, 0, l, 2.0);
    RecordingNotifier notifier;
    int frames = 0;
    ASSERT_EQ(Compute(t, notifier, &frames), TpaOutcome::Computed);
    EXPECT_EQ(frames, A);
    for (int l = 0; l < L; ++l) {
        // With H = 2 the force is Y / 2, so its power is a quarter of the response's, and the
        // contribution 2 F is Y itself. Contributions are expected relative to the phase of the
        // response, which turns Y into |Y|: the real part averages to the mean magnitude and the
        // imaginary part vanishes. A plain average of Y over the frames would give neither.
        double power = 0.0, magnitude = 0.0;
        for (int k = 0; k < A; ++k) {
            const Complex y = t.FrameLine(0, k, l);
            power += std::norm(y) / A;
            magnitude += std::abs(y) / A;
        }
        EXPECT_NEAR(t.ws.responsePower[0][l], power, 1e-13) << l;
        EXPECT_NEAR(t.ws.forcePower[0][l], power / 4.0, 1e-13) << l;
        EXPECT_NEAR(t.ws.contribRe[0][0][l], magnitude, 1e-13) << l;
        EXPECT_NEAR(t.ws.contribIm[0][0][l], 0.0, 1e-13) << l;
        EXPECT_NEAR(t.ws.contribPower[0][0][l], power, 1e-13) << l;
        EXPECT_NEAR(t.ws.totalPower[0][l], power, 1e-13) << l;
        EXPECT_NEAR(t.ws.totalRe[0][l], magnitude, 1e-13) << l;
        EXPECT_NEAR(t.ws.totalIm[0][l], 0.0, 1e-13) << l;
        // One path: the component is the force itself.
        EXPECT_NEAR(t.ws.eigenValue[0][l], power / 4.0, 1e-13) << l;
        // A single path leaves no choice of direction, so the vector is compared exactly. Its
        // component then contributes |2 x 1|^2 times a quarter of the power, the whole response
        // again.
        EXPECT_EQ(t.ws.eigVecRe[0][0][l], 1.0);
        EXPECT_EQ(t.ws.eigVecIm[0][0][l], 0.0);
        EXPECT_NEAR(t.ws.compContribPower[0][0][l], power, 1e-13) << l;
    }
    EXPECT_TRUE(notifier.m_messages.empty());
}

TEST(TpaEngineTest, TwoResponsesOfOnePathAreSolvedByLeastSquares)
{
    const int L = 17, A = 2;
    TestWorkspace t(1, 2, L, A * 32, 32.0);
    FillRandomWaves(t, 2);
    for (int l = 0; l < L; ++l) {
        t.SetFrf(0, 0, l, 1.0);
        t.SetFrf(0, 1, l, 3.0);
    }
    RecordingNotifier notifier;
    ASSERT_EQ(Compute(t, notifier), TpaOutcome::Computed);
    // For H = (1, 3) least squares gives F = (1 y1 + 3 y2) / (1 + 9), hence the divisor 10.
    // Responses of 1 and 3 would give F = 1 without residual; the random waves here do not fit one
    // force, so using one response alone would give another result.
    for (int l = 0; l < L; ++l) {
        double power = 0.0;
        for (int k = 0; k < A; ++k)
            power += std::norm((t.FrameLine(0, k, l) + 3.0 * t.FrameLine(1, k, l)) / 10.0) / A;
        EXPECT_NEAR(t.ws.forcePower[0][l], power, 1e-13) << l;
    }
}

// Random FRFs and forces, responses made from them over the used pairs.
struct KnownForces {
    std::vector<std::vector<std::vector<Complex>>> force; // [p][k][l]
};

// Overwrites every FRF and the first A frames of every wave, so FRFs set earlier are lost. The
// flags are read here and must be final before the call. The returned forces are what an inversion
// with enough independent responses has to find.
KnownForces MakeResponses(TestWorkspace& t, int A, unsigned seed)
{
    std::mt19937 random(seed);
    for (int p = 0; p < t.P; ++p)
        for (int r = 0; r < t.R; ++r)
            for (int l = 0; l < t.L; ++l)
                t.SetFrf(p, r, l, RandomLine(random, l, t.L));
    KnownForces known;
    known.force.assign(t.P, std::vector<std::vector<Complex>>(A, std::vector<Complex>(t.L)));
    for (int p = 0; p < t.P; ++p)
        for (int k = 0; k < A; ++k)
            for (int l = 0; l < t.L; ++l)
                known.force[p][k][l] = RandomLine(random, l, t.L);
    for (int r = 0; r < t.R; ++r) {
        for (int k = 0; k < A; ++k) {
            // Starts at zero and gathers the paths' contributions. FRFs and forces are real at DC
            // and Nyquist, so the sums are too and WriteFrame drops nothing there.
            std::vector<Complex> lines(t.L);
            for (int l = 0; l < t.L; ++l)
                for (int p = 0; p < t.P; ++p)
                    if (t.ws.frfFlag[p * kTpaMaxResponses + r])
                        lines[l] += t.Frf(p, r, l) * known.force[p][k][l];
            t.WriteFrame(r, k, lines);
        }
    }
    return known;
}

TEST(TpaEngineTest, PathWithoutFrfToAResponseIsStillIdentifiedFromTheOthers)
{
    const int L = 9, A = 4;
    TestWorkspace t(2, 3, L, A * 16, 16.0);
    // Must come before MakeResponses, which leaves this pair out of the wave but still gives it a
    // random FRF. An engine that ignored the flag would use that FRF and find other forces.
    t.Use(1, 0, false);
    const KnownForces known = MakeResponses(t, A, 3);
    RecordingNotifier notifier;
    ASSERT_EQ(Compute(t, notifier), TpaOutcome::Computed);
    for (int l = 0; l < L; ++l) {
        // Two unknown forces face three responses, and path 1 still reaches two of them, so the
        // known forces are determined and come back up to rounding.
        for (int p = 0; p < 2; ++p) {
            double power = 0.0;
            for (int k = 0; k < A; ++k)
                power += std::norm(known.force[p][k][l]) / A;
            EXPECT_NEAR(t.ws.forcePower[p][l], power, 1e-10 * (1.0 + power)) << p << " " << l;
        }
        // Exactly zero, since a pair without an FRF contributes nothing at all; the total of
        // response 0 is then the contribution of path 0 alone.
        EXPECT_EQ(t.ws.contribPower[1][0][l], 0.0);
        EXPECT_EQ(t.ws.contribRe[1][0][l], 0.0);
        EXPECT_NEAR(t.ws.totalPower[0][l], t.ws.contribPower[0][0][l], 1e-12 * (1.0 + t.ws.totalPower[0][l]));
        for (int r = 0; r < 3; ++r) // every path that acts on r has an FRF: the total is the response
            EXPECT_NEAR(t.ws.totalPower[r][l], t.ws.responsePower[r][l], 1e-9 * (1.0 + t.ws.responsePower[r][l]));
    }
}

TEST(TpaEngineTest, ComponentsMatchAnIndependentEigenDecomposition)
{
    // Six frames for three paths: with fewer frames than paths the averaged force matrix could not
    // have full rank and some components would be zero.
    const int P = 3, R = 5, L = 9, A = 6;
    TestWorkspace t(P, R, L, A * 16, 16.0);
    const KnownForces known = MakeResponses(t, A, 4);
    RecordingNotifier notifier;
    ASSERT_EQ(Compute(t, notifier), TpaOutcome::Computed);
    for (int l = 0; l < L; ++l) {
        // Cross-power matrix of the forces, the average over the frames of F times its conjugate
        // transpose. It is Hermitian, so its eigenvalues are real and its eigenvectors orthogonal.
        Eigen::MatrixXcd s = Eigen::MatrixXcd::Zero(P, P);
        for (int k = 0; k < A; ++k)
            for (int p1 = 0; p1 < P; ++p1)
                for (int p2 = 0; p2 < P; ++p2)
                    s(p1, p2) += known.force[p1][k][l] * std::conj(known.force[p2][k][l]) / double(A);
        const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXcd> solver(s);
        for (int i = 0; i < P; ++i) {
            const int e = P - 1 - i; // Eigen sorts ascending
            const double lambda = solver.eigenvalues()[e];
            // The tolerance is relative to the largest eigenvalue because rounding in the matrix
            // disturbs all eigenvalues by amounts of that scale, however small they are
            // themselves.
            EXPECT_NEAR(t.ws.eigenValue[i][l], lambda, 1e-9 * solver.eigenvalues()[P - 1]) << i << " " << l;
            for (int r = 0; r < R; ++r) {
                // Sums the paths' FRFs weighted by the eigenvector; its squared magnitude times
                // the eigenvalue is the component's power at response r. An eigenvector is fixed
                // only up to a phase factor, which cancels in this product, so powers are compared
                // and not the vectors.
                Complex transfer = 0.0;
                for (int q = 0; q < P; ++q)
                    transfer += t.Frf(q, r, l) * solver.eigenvectors()(q, e);
                const double expected = std::norm(transfer) * lambda;
                EXPECT_NEAR(t.ws.compContribPower[i][r][l], expected, 1e-8 * (1.0 + expected)) << i << " " << r;
            }
        }
    }
}

// --- stops and messages ---------------------------------------------------

TEST(TpaEngineTest, ZeroFrfLineStopsWithBothMessagesAndKeepsEarlierResults)
{
    for (bool english : {true, false}) {
        TestWorkspace t(2, 2, 9, 32, 16.0);
        MakeResponses(t, 2, 5);
        // Takes away every view of path 2 at one line, after the waves were made. The matrix of
        // that line has a zero column, while the other lines remain solvable.
        for (int r = 0; r < 2; ++r)
            t.SetFrf(1, r, 3, 0.0);
        t.FillResults(7.0);
        const std::vector<double> before = t.Results();
        RecordingNotifier notifier(english);
        RecordingProgress progress;
        EXPECT_EQ(ComputeTpaResults(t.ws, 0.0, 2.0, notifier, progress), TpaOutcome::NoSolution);
        // No phase and no position: the stop comes before the computation reports any progress,
        // although the faulty line is not the first.
        EXPECT_TRUE(progress.phases.empty());
        EXPECT_TRUE(progress.positions.empty());
        // Path 2 has only zero FRFs at line 3, which lies at 3 x 16 Hz / 16.
        const std::string detail = english ? "\nFirst at line 3 (3.00 Hz): every FRF of path 2 is zero there."
                                           : "\n首先出现在第 3 条谱线 (3.00 Hz): 路径 2 的频响函数在此全为零。";
        // Paths are counted from 1 and lines from 0 in the text. The second message begins with
        // the same English words in both languages; only its detail is translated.
        EXPECT_EQ(notifier.m_messages,
                  (std::vector<std::string>{(english ? "No nonzero max element!" : "没有非零最大元素") + detail,
                                            "No Solution" + detail}));
        EXPECT_EQ(t.Results(), before);
    }
}

// FRFs so small at one line that the forces overflow: no result of that
// computation stands. The earlier results come back when there were any,
// zeros otherwise.
TEST(TpaEngineTest, ResultsThatAreNoNumbersDoNotStand)
{
    for (const bool earlier : {true, false}) {
        TestWorkspace t(2, 2, 9, 32, 16.0);
        MakeResponses(t, 2, 5);
        // Responses of ordinary size divided by 1e-160 give forces near 1e160, whose squares near
        // 1e320 exceed the largest double, about 1.8e308. The matrix itself is regular: apart from
        // the scale its determinant is (1 + j)(2 + 2j) - (1 + 2j)(2 + j) = -j, so this is no case
        // of a missing solution.
        for (int p = 0; p < 2; ++p)
            for (int r = 0; r < 2; ++r)
                t.SetFrf(p, r, 4, Complex((p + 1) * 1e-160, (r + 1) * 1e-160));
        t.FillResults(7.0);
        const std::vector<double> before = t.Results();
        // The flag, not the content of the arrays, says whether there are results to restore. Both
        // runs start with sevens in the arrays, but without the flag they must end as zeros.
        t.ws.bHasResults = earlier;
        RecordingNotifier notifier;
        RecordingProgress progress;
        EXPECT_EQ(ComputeTpaResults(t.ws, 0.0, 2.0, notifier, progress), TpaOutcome::NotFinite);
        ASSERT_EQ(notifier.m_messages.size(), 1u);
        // rfind with position 0 can match only at the beginning, so this tests how the message
        // starts; the quantity named after the response is left open.
        EXPECT_EQ(
            notifier.m_messages[0].rfind("The computation gave values that are not finite numbers (response 1, ", 0),
            0u)
            << notifier.m_messages[0];
        EXPECT_NE(notifier.m_messages[0].find("first at line 4, 4.00 Hz)"), std::string::npos)
            << notifier.m_messages[0];
        if (earlier)
            EXPECT_EQ(t.Results(), before);
        else
            for (const double value : t.Results())
                ASSERT_EQ(value, 0.0);
    }
}

TEST(TpaEngineTest, DecompositionZeroRowIsReportedOnceAndGivesUnitVectors)
{
    const int P = 2, L = 17;
    TestWorkspace t(P, 2, L, 64, 32.0); // silent waves: every force is zero
    for (int l = 0; l < L; ++l) {
        t.SetFrf(0, 0, l, 1.0);
        t.SetFrf(1, 1, l, 1.0);
    }
    RecordingNotifier notifier;
    ASSERT_EQ(Compute(t, notifier), TpaOutcome::Computed);
    // All 17 lines have zero forces, yet one message is expected, naming the first of them, and
    // the computation still counts as done.
    EXPECT_EQ(
        notifier.m_messages,
        std::vector<std::string>{
            "No nonzero max element!\nFirst at line 0 (0.00 Hz): the force of path 1 is zero there in every frame."});
    for (int i = 0; i < P; ++i)
        for (int l = 0; l < L; ++l) {
            double norm = 0.0;
            for (int q = 0; q < P; ++q)
                norm += std::pow(t.ws.eigVecRe[i][q][l], 2) + std::pow(t.ws.eigVecIm[i][q][l], 2);
            // Even without any force the vectors must have length 1. The comparison is exact, so a
            // norm that is merely close does not pass.
            EXPECT_EQ(norm, 1.0) << i << " " << l;
        }
}

TEST(TpaEngineTest, ProgressPhasesInOrder)
{
    TestWorkspace t(1, 1, 9, 48, 16.0);
    FillRandomWaves(t, 6);
    for (int l = 0; l < 9; ++l)
        t.SetFrf(0, 0, l, 1.0);
    RecordingNotifier notifier;
    RecordingProgress progress;
    ASSERT_EQ(ComputeTpaResults(t.ws, 0.0, 3.0, notifier, progress), TpaOutcome::Computed);
    ASSERT_EQ(progress.phases.size(), 3u);
    EXPECT_EQ(progress.phases[0].phase, TpaPhase::Frames);
    // Frames are counted from 1 to their number, 48 / 16 = 3, whereas the later phases run up to
    // the number of lines.
    EXPECT_EQ(progress.phases[0].lower, 1);
    EXPECT_EQ(progress.phases[0].upper, 3);
    EXPECT_EQ(progress.phases[1].phase, TpaPhase::Decomposition);
    EXPECT_EQ(progress.phases[1].upper, 9);
    EXPECT_EQ(progress.phases[2].phase, TpaPhase::Components);
    // Positions of all phases share one list, so the last entry belongs to the last phase and must
    // have reached its upper limit.
    EXPECT_EQ(progress.positions.back(), 9);
}

TEST(TpaEngineTest, ResultsAreTheSameBitForBitForAnyThreadCount)
{
    const int P = 3, R = 4, L = 65, A = 3;
    std::vector<double> reference;
    // One thread sets the reference. Seven do not divide the 65 lines evenly, so shares of unequal
    // size are covered as well.
    for (int threads : {1, 2, 7}) {
        SetTpaThreadCount(threads);
        TestWorkspace t(P, R, L, A * 128, 128.0);
        MakeResponses(t, A, 8);
        RecordingNotifier notifier;
        ASSERT_EQ(Compute(t, notifier), TpaOutcome::Computed);
        if (reference.empty())
            reference = t.Results();
        else
            EXPECT_EQ(std::memcmp(t.Results().data(), reference.data(), reference.size() * sizeof(double)), 0)
                << threads << " threads";
    }
    // The count is not part of a workspace and would carry over into later tests.
    SetTpaThreadCount(0);
}

} // namespace

// --- inversion methods and validation responses -------------------------------

namespace {

TpaOutcome ComputeWith(TestWorkspace& t, TpaInversion inversion, RecordingNotifier& notifier,
                       const int* heldOut = nullptr, TpaDiagnostics* diagnostics = nullptr)
{
    // All three fields are set on each call, so the null defaults also clear what an earlier call
    // left. The workspace keeps the pointers afterwards, and a later ComputeTpaDiagnostics on it
    // still sees the same held-out responses. The weighting is not touched and must be set
    // beforehand.
    t.ws.inversion = inversion;
    t.ws.heldOut = heldOut;
    t.ws.diagnostics = diagnostics;
    return Compute(t, notifier);
}

void ExpectClose(const std::vector<double>& actual, const std::vector<double>& expected, double relative,
                 const char* what)
{
    ASSERT_EQ(actual.size(), expected.size());
    // One tolerance for all entries, relative to the largest expected magnitude, so entries far
    // below it are checked only loosely. If all expected values are zero the tolerance is zero
    // too. A failed assertion leaves this helper but not the calling test.
    double scale = 0.0;
    for (double e : expected)
        scale = std::max(scale, std::fabs(e));
    for (std::size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR(actual[i], expected[i], relative * scale) << what << " at " << i;
}

} // namespace

TEST(TpaInversionTest, UndampedTikhonovAndUntruncatedTsvdEqualTheExactInversion)
{
    const int P = 3, R = 5, L = 17, A = 3;
    std::vector<double> exact;
    for (TpaInversion inversion : {TpaInversion{}, TpaInversion{TpaInversionMethod::Tikhonov, 0.0},
                                   TpaInversion{TpaInversionMethod::Tsvd, 0.0}}) {
        // The fixed seed rebuilds the same project for each method, so the results of the first,
        // exact run serve as reference for the other two.
        TestWorkspace t(P, R, L, A * 32, 32.0);
        MakeResponses(t, A, 11);
        RecordingNotifier notifier;
        TpaDiagnostics diagnostics;
        ASSERT_EQ(ComputeWith(t, inversion, notifier, nullptr, &diagnostics), TpaOutcome::Computed);
        EXPECT_TRUE(notifier.m_messages.empty());
        // The exact method leaves its lines' conditioning to be asked for.
        EXPECT_EQ(diagnostics.Empty(), inversion.method == TpaInversionMethod::Exact);
        if (diagnostics.Empty()) {
            ASSERT_TRUE(ComputeTpaDiagnostics(t.ws, diagnostics));
        }
        // With a limit of zero no singular value may be discarded, so all P of them are kept.
        for (int l = 0; l < L; ++l)
            EXPECT_EQ(diagnostics.kept[l], P) << l;
        if (exact.empty())
            exact = t.Results();
        else
            ExpectClose(t.Results(), exact, 1e-9, "results");
    }
}

TEST(TpaInversionTest, DiagnosticsAreTheSingularValuesOfEveryLinesUsedFrfs)
{
    const int P = 2, R = 3, L = 9, A = 2;
    TestWorkspace t(P, R, L, A * 16, 16.0);
    t.Use(1, 0, false); // counts as a zero in H
    MakeResponses(t, A, 12);
    const int heldOut[kTpaMaxResponses] = {0, 0, 1}; // response 2 is not in H either
    RecordingNotifier notifier;
    TpaDiagnostics d;
    ASSERT_EQ(ComputeWith(t, {TpaInversionMethod::Tikhonov, 0.1}, notifier, heldOut, &d), TpaOutcome::Computed);
    ASSERT_EQ(d.nLines, L);
    ASSERT_EQ(d.nPaths, P);
    // Three responses less the one held out.
    EXPECT_EQ(d.nInversionResponses, 2);
    for (int l = 0; l < L; ++l) {
        Eigen::Matrix2cd h;
        // The comma fills the matrix row by row: responses 0 and 1 are the rows, the paths the
        // columns, and the switched-off pair is the explicit zero.
        h << t.Frf(0, 0, l), 0.0, t.Frf(0, 1, l), t.Frf(1, 1, l);
        const Eigen::JacobiSVD<Eigen::Matrix2cd> svd(h);
        for (int i = 0; i < P; ++i)
            EXPECT_NEAR(d.SingularValue(l, i), svd.singularValues()[i], 1e-12 * svd.singularValues()[0]) << l;
        // Condition is the largest singular value over the smallest. Tikhonov damps small values
        // without dropping them, so both count as kept.
        EXPECT_NEAR(d.condition[l], svd.singularValues()[0] / svd.singularValues()[1], 1e-9 * d.condition[l]);
        EXPECT_EQ(d.kept[l], 2);
    }
    // Asked for afterwards, with the exact method: the same values.
    t.ws.inversion = {};
    TpaDiagnostics exact;
    ASSERT_TRUE(ComputeTpaDiagnostics(t.ws, exact));
    EXPECT_EQ(exact.nInversionResponses, 2);
    // Compared exactly, without a tolerance: the diagnostics must not depend on whether they came
    // with a computation or were asked for afterwards. The held-out pointer is still in the
    // workspace, so the matrix is the same.
    EXPECT_EQ(exact.singularValues, d.singularValues);
    EXPECT_EQ(exact.condition, d.condition);
    EXPECT_EQ(exact.kept, d.kept);
}

TEST(TpaInversionTest, TsvdGivesFiniteForcesThatReproduceTheResponsesWhenTwoPathsLookAlike)
{
    const int P = 2, R = 3, L = 17, A = 3;
    TestWorkspace t(P, R, L, A * 32, 32.0);
    MakeResponses(t, A, 13);
    // Path 2 is seen exactly as path 1 from every response: H has rank one.
    // The responses made from different forces stay in the range of H.
    for (int r = 0; r < R; ++r)
        for (int l = 0; l < L; ++l)
            t.SetFrf(1, r, l, t.Frf(0, r, l));
    std::mt19937 random(100);
    std::vector<std::vector<Complex>> sum(A, std::vector<Complex>(L)); // of the two forces, [k][l]
    // With equal columns in H the responses depend only on F1 + F2, so drawing the sum is enough.
    // The individual forces cannot be recovered from such waves, which is why the checks below are
    // on the responses.
    for (int k = 0; k < A; ++k)
        for (int l = 0; l < L; ++l)
            sum[k][l] = RandomLine(random, l, L) + RandomLine(random, l, L);
    for (int r = 0; r < R; ++r)
        for (int k = 0; k < A; ++k) {
            std::vector<Complex> lines(L);
            for (int l = 0; l < L; ++l)
                lines[l] = t.Frf(0, r, l) * sum[k][l];
            t.WriteFrame(r, k, lines);
        }
    RecordingNotifier notifier;
    TpaDiagnostics d;
    ASSERT_EQ(ComputeWith(t, {TpaInversionMethod::Tsvd, 1e-6}, notifier, nullptr, &d), TpaOutcome::Computed);
    for (int l = 0; l < L; ++l) {
        // The second singular value is zero up to rounding and falls below the limit of 1e-6, so
        // one of two is kept. The condition is still that of the full matrix; an infinite value
        // would pass as well.
        EXPECT_EQ(d.kept[l], 1) << l;
        EXPECT_GT(d.condition[l], 1e12) << l;
        for (int p = 0; p < P; ++p)
            EXPECT_TRUE(std::isfinite(t.ws.forcePower[p][l])) << l;
        // The minimum-norm solution shares the force equally between the two.
        EXPECT_NEAR(t.ws.forcePower[0][l], t.ws.forcePower[1][l], 1e-9 * t.ws.forcePower[0][l]) << l;
        for (int r = 0; r < R; ++r) {
            const double y = t.ws.responsePower[r][l];
            // The responses lie in the range of H, so the kept direction reproduces them in full.
            // Relative to its own response the total is then real. The imaginary part is an
            // amplitude, so its tolerance scales with the square root of the power.
            EXPECT_NEAR(t.ws.totalPower[r][l], y, 1e-9 * y) << r << " " << l;
            EXPECT_NEAR(t.ws.totalIm[r][l], 0.0, 1e-6 * std::sqrt(y)) << r << " " << l;
        }
    }
}

TEST(TpaInversionTest, HeldOutResponseIsPredictedFromTheOthers)
{
    const int P = 2, R = 4, L = 17, A = 3;
    TestWorkspace t(P, R, L, A * 32, 32.0);
    const KnownForces known = MakeResponses(t, A, 14);
    // Marks response 1 as held out. Three responses remain for two paths, so the forces are still
    // determined without it.
    const int heldOut[kTpaMaxResponses] = {0, 1, 0, 0};
    RecordingNotifier notifier;
    ASSERT_EQ(ComputeWith(t, {}, notifier, heldOut), TpaOutcome::Computed);
    for (int l = 0; l < L; ++l) {
        for (int p = 0; p < P; ++p) {
            double power = 0.0;
            for (int k = 0; k < A; ++k)
                power += std::norm(known.force[p][k][l]) / A;
            EXPECT_NEAR(t.ws.forcePower[p][l], power, 1e-9 * (1.0 + power)) << p << " " << l;
        }
        // The waves contain nothing but the effect of the known forces, so the forces found from
        // the other responses must also explain the one that was left out.
        const double y = t.ws.responsePower[1][l];
        EXPECT_NEAR(t.ws.totalPower[1][l], y, 1e-9 * (1.0 + y)) << l;
    }
}

// The held-out response's errors over every line in one figure.
TEST(TpaInversionTest, ValidationIsSummedUpInTheDiagnostics)
{
    const int P = 2, R = 4, L = 17, A = 3;
    TestWorkspace t(P, R, L, A * 32, 32.0);
    MakeResponses(t, A, 14);
    FillRandomWaves(t, 15); // the held-out response is no longer predicted exactly
    const int heldOut[kTpaMaxResponses] = {0, 1, 0, 0};
    for (const TpaInversion inversion : {TpaInversion{}, TpaInversion{TpaInversionMethod::Tikhonov, 0.01}}) {
        RecordingNotifier notifier;
        TpaDiagnostics d;
        ASSERT_EQ(ComputeWith(t, inversion, notifier, heldOut, &d), TpaOutcome::Computed);
        // Root mean square over the lines of the level difference in dB between predicted and
        // measured power. A prediction of twice the power at every line would give 10 log10 2,
        // about 3.01 dB.
        double sum = 0.0;
        for (int l = 0; l < L; ++l)
            sum += std::pow(10.0 * std::log10(t.ws.totalPower[1][l] / t.ws.responsePower[1][l]), 2) / L;
        EXPECT_NEAR(d.validationRmsErrorDb, std::sqrt(sum), 1e-9);
        // Reuses the same object, now filled from the results stored in the workspace, and must
        // arrive at the same figure.
        ASSERT_TRUE(ComputeTpaDiagnostics(t.ws, d));
        EXPECT_NEAR(d.validationRmsErrorDb, std::sqrt(sum), 1e-9);
    }
    TpaDiagnostics none;
    RecordingNotifier notifier;
    ASSERT_EQ(ComputeWith(t, {}, notifier, nullptr, &none), TpaOutcome::Computed);
    // Without a held-out response there is no error to state. Not a number keeps this apart from 0
    // dB, which would read as a perfect prediction.
    EXPECT_TRUE(std::isnan(none.validationRmsErrorDb));
}

TEST(TpaInversionTest, ExactInversionWithFewerResponsesThanPathsIsRefusedBeforeAnythingIsTouched)
{
    for (bool english : {true, false}) {
        TestWorkspace t(3, 4, 9, 32, 16.0);
        MakeResponses(t, 2, 15);
        t.FillResults(7.0);
        const std::vector<double> before = t.Results();
        // Four responses less two leave 2 for 3 paths, too few for an exact solution. The message
        // must give the count after the split, 2 and not 4.
        const int heldOut[kTpaMaxResponses] = {1, 0, 1, 0};
        RecordingNotifier notifier(english);
        RecordingProgress progress;
        t.ws.heldOut = heldOut;
        EXPECT_EQ(ComputeTpaResults(t.ws, 0.0, 2.0, notifier, progress), TpaOutcome::Refused);
        ASSERT_EQ(notifier.m_messages.size(), 1u);
        EXPECT_NE(notifier.m_messages[0].find(english ? "2 responses and 3 paths" : "2 个响应点和 3 个路径"),
                  std::string::npos)
            << notifier.m_messages[0];
        EXPECT_TRUE(progress.phases.empty());
        EXPECT_EQ(t.Results(), before);
        // The regularised methods accept the same split.
        RecordingNotifier quiet(english);
        // Runs last because it succeeds and so replaces the sevens that the comparison above
        // relies on.
        EXPECT_EQ(ComputeWith(t, {TpaInversionMethod::Tikhonov, 0.01}, quiet, heldOut), TpaOutcome::Computed);
    }
}

TEST(TpaInversionTest, DiagnosticsAreKeptWhenAComputationStops)
{
    TestWorkspace t(2, 2, 9, 32, 16.0);
    MakeResponses(t, 2, 16);
    RecordingNotifier notifier;
    TpaDiagnostics d;
    ASSERT_EQ(ComputeWith(t, {}, notifier, nullptr, &d), TpaOutcome::Computed);
    // The exact method leaves the diagnostics empty, so they are filled here to have something
    // that could be lost.
    ASSERT_TRUE(ComputeTpaDiagnostics(t.ws, d));
    const std::vector<double> sigma = d.singularValues;
    for (int r = 0; r < 2; ++r)
        t.SetFrf(1, r, 3, 0.0);
    EXPECT_EQ(ComputeWith(t, {}, notifier, nullptr, &d), TpaOutcome::NoSolution);
    // The stopped run was given the same object, so equality shows that it did not clear or partly
    // refill it.
    EXPECT_EQ(d.singularValues, sigma);
}

// --- weighted least squares and alpha chosen per line ---------------------------

namespace {

using EigenMatrix = Eigen::MatrixXcd;

// H of line l over every response (rows) and path (columns).
EigenMatrix LineMatrix(const TestWorkspace& t, int l)
{
    // Takes the FRF of every pair and looks at neither flags nor held-out responses, so it equals
    // the engine's matrix only in tests that use all of them.
    EigenMatrix h(t.R, t.P);
    for (int r = 0; r < t.R; ++r)
        for (int p = 0; p < t.P; ++p)
            h(r, p) = t.Frf(p, r, l);
    return h;
}

Eigen::VectorXcd FrameVector(const TestWorkspace& t, int k, int l)
{
    Eigen::VectorXcd y(t.R);
    for (int r = 0; r < t.R; ++r)
        y[r] = t.FrameLine(r, k, l);
    return y;
}

// The average force power of every path at line l from F = solve(H, y) per frame.
template <class Solve>
std::vector<double> ForcePowers(const TestWorkspace& t, int A, int l, Solve solve)
{
    // Solves each frame on its own and averages the squared magnitudes afterwards. Averaging the
    // forces first would lose power wherever their phases differ between frames.
    std::vector<double> power(t.P, 0.0);
    for (int k = 0; k < A; ++k) {
        const Eigen::VectorXcd f = solve(FrameVector(t, k, l));
        for (int p = 0; p < t.P; ++p)
            power[p] += std::norm(f[p]) / A;
    }
    return power;
}

} // namespace

// Three responses, two paths, responses that no forces reproduce exactly:
// the weights decide which responses the forces follow.
TEST(TpaWeightingTest, WeightedLeastSquaresMatchesTheClosedForm)
{
    const int P = 2, R = 3, L = 9, A = 3;
    const double weights[R] = {1.0, 10.0, 0.1};
    for (const TpaInversion inversion : {TpaInversion{}, TpaInversion{TpaInversionMethod::Tikhonov, 0.0}}) {
        TestWorkspace t(P, R, L, A * 16, 16.0);
        MakeResponses(t, A, 31);
        FillRandomWaves(t, 32);
        // ComputeWith does not reset the weighting, so it can be set before the call. The weights
        // are passed by pointer and have to outlive the computation.
        t.ws.weighting = TpaWeighting::Given;
        t.ws.responseWeight = weights;
        RecordingNotifier notifier;
        TpaDiagnostics d;
        ASSERT_EQ(ComputeWith(t, inversion, notifier, nullptr, &d), TpaOutcome::Computed);
        if (d.Empty()) {
            ASSERT_TRUE(ComputeTpaDiagnostics(t.ws, d));
        }
        const Eigen::Vector3d w(weights[0], weights[1], weights[2]);
        for (int l = 0; l < L; ++l) {
            const EigenMatrix h = LineMatrix(t, l);
            // The weights multiply the rows of H and y, so the sum of w^2 |y - H f|^2 is minimised
            // and they enter squared: 10 makes a residual count a hundredfold, 0.1 a hundredth.
            // Setting the gradient to zero gives H* W^2 H f = H* W^2 y.
            const EigenMatrix w2 = w.cwiseAbs2().cast<Complex>().asDiagonal();
            const EigenMatrix normal = h.adjoint() * w2 * h;
            // The return type is spelled out so that the solution is evaluated inside the lambda.
            // With a deduced type Eigen would return an expression that refers to temporaries
            // already destroyed.
            const std::vector<double> expected = ForcePowers(
                t, A, l, [&](const Eigen::VectorXcd& y) -> Eigen::VectorXcd { return normal.lu().solve(h.adjoint() * w2 * y); });
            for (int p = 0; p < P; ++p)
                EXPECT_NEAR(t.ws.forcePower[p][l], expected[p], 1e-10 * (expected[0] + expected[1])) << p << " " << l;
            // The totals are the unweighted sums of the paths' contributions.
            double total = 0.0;
            for (int k = 0; k < A; ++k) {
                const Eigen::VectorXcd y = FrameVector(t, k, l);
                // The forces come from the weighted problem but are multiplied by the plain H,
                // here for response 0.
                total += std::norm((h * normal.lu().solve(h.adjoint() * w2 * y))[0]) / A;
            }
            EXPECT_NEAR(t.ws.totalPower[0][l], total, 1e-10 * total) << l;
            // The conditioning is that of the weighted matrix.
            const Eigen::JacobiSVD<EigenMatrix> svd(w.cast<Complex>().asDiagonal() * h);
            for (int i = 0; i < P; ++i)
                EXPECT_NEAR(d.SingularValue(l, i), svd.singularValues()[i], 1e-12 * svd.singularValues()[0]) << l;
        }
        // The weights are reported as given, not normalised.
        EXPECT_EQ(d.responseWeights, std::vector<double>(weights, weights + R));
    }
}

// Response 1 in another unit, 10^4 times larger (its wave and FRFs): with
// "rms" the forces are those of the unscaled project.
TEST(TpaWeightingTest, RmsWeightingMakesTheForcesIndependentOfAResponsesUnit)
{
    const int P = 2, R = 4, L = 9, A = 3;
    for (const TpaInversion inversion : {TpaInversion{}, TpaInversion{TpaInversionMethod::Tikhonov, 1e-3}}) {
        std::vector<std::vector<double>> forces;
        for (double scale : {1.0, 1e4}) {
            TestWorkspace t(P, R, L, A * 16, 16.0);
            MakeResponses(t, A, 33);
            FillRandomWaves(t, 34);
            // A change of unit scales the response's row of H and its wave together. Scaling only
            // one of them would describe another project, with other forces.
            for (int p = 0; p < P; ++p)
                for (int l = 0; l < L; ++l)
                    t.SetFrf(p, 1, l, t.Frf(p, 1, l) * scale);
            for (int i = 0; i < t.N; ++i)
                t.ws.wave[1][i] *= scale;
            // Dividing each response by its own rms cancels the factor. Without it the scaled row
            // would dominate the least squares, since these waves leave a residual, and raise the
            // largest singular value, to which the Tikhonov alpha refers.
            t.ws.weighting = TpaWeighting::Rms;
            RecordingNotifier notifier;
            ASSERT_EQ(ComputeWith(t, inversion, notifier), TpaOutcome::Computed);
            std::vector<double>& f = forces.emplace_back();
            for (int p = 0; p < P; ++p)
                f.insert(f.end(), t.ws.forcePower[p], t.ws.forcePower[p] + L);
        }
        // The first entry is the unscaled project, the second the one scaled by 10^4.
        ExpectClose(forces[1], forces[0], 1e-9, "forces");
    }
}

namespace {

// Line 4 nearly rank one, known forces, noise of a known level on the
// responses: the data a choice of alpha is for.
void MakeNoisyIllConditionedProject(TestWorkspace& t, int A, int illLine, double noise)
{
    std::mt19937 random(41);
    for (int p = 0; p < t.P; ++p)
        for (int r = 0; r < t.R; ++r)
            for (int l = 0; l < t.L; ++l)
                t.SetFrf(p, r, l, RandomLine(random, l, t.L));
    // Path 2 becomes path 1 plus a deviation of about a thousandth at this line, so the smaller
    // singular value is roughly a thousandth of the larger and the noise is strongly amplified in
    // the forces.
    for (int r = 0; r < t.R; ++r)
        t.SetFrf(1, r, illLine, t.Frf(0, r, illLine) + 1e-3 * RandomLine(random, illLine, t.L));
    std::vector<Complex> force(static_cast<std::size_t>(t.P) * A * t.L); // [(p A + k) L + l]
    // These forces are complex at DC and Nyquist too, and WriteFrame drops the imaginary parts
    // there. That does no harm, as the expected values are computed from the finished waves and
    // not from these forces.
    for (Complex& f : force)
        f = Complex(std::normal_distribution<double>()(random), std::normal_distribution<double>()(random));
    for (int r = 0; r < t.R; ++r)
        for (int k = 0; k < A; ++k) {
            std::vector<Complex> lines(t.L);
            for (int l = 0; l < t.L; ++l) {
                for (int p = 0; p < t.P; ++p)
                    lines[l] += t.Frf(p, r, l) * force[(static_cast<std::size_t>(p) * A + k) * t.L + l];
                // Noise keeps the residual from vanishing when there are more responses than
                // paths; both rules for choosing alpha weigh that residual.
                lines[l] += noise * RandomLine(random, l, t.L);
            }
            t.WriteFrame(r, k, lines);
        }
}

struct AlphaCurve {
    // One entry per grid point: the squared residuals and the squared forces, each summed over the
    // frames, and the GCV value formed from the residual.
    std::vector<double> rho, eta, gcv;
};

// rho, eta and the GCV function over the grid, by solving the Tikhonov
// normal equations frame by frame.
AlphaCurve AlphaCurveOf(const TestWorkspace& t, int A, int l)
{
    const EigenMatrix h = LineMatrix(t, l);
    const double s1 = Eigen::JacobiSVD<EigenMatrix>(h).singularValues()[0];
    AlphaCurve c;
    for (int k = 0; k < kAlphaGridSize; ++k) {
        // Alpha runs in steps of a tenth of a decade from 1e-6 and is relative to the largest
        // singular value: k = 0 gives 1e-6, k = 10 gives 1e-5, k = 60 gives 1.
        const double mu = std::pow(10.0, -6.0 + k / 10.0) * s1;
        const EigenMatrix regularised = h.adjoint() * h + mu * mu * EigenMatrix::Identity(t.P, t.P);
        const EigenMatrix x = regularised.lu().solve(h.adjoint());
        double rho = 0.0, eta = 0.0;
        // Summed over all frames, so a line gets one alpha and not one for each frame.
        for (int f = 0; f < A; ++f) {
            const Eigen::VectorXcd y = FrameVector(t, f, l);
            rho += (y - h * x * y).squaredNorm();
            eta += (x * y).squaredNorm();
        }
        // The trace is the sum of s^2 / (s^2 + mu^2) over the singular values, which falls from P
        // towards 0 as mu grows. With 5 responses and 2 paths the freedom therefore lies between 3
        // and 5. With 2 and 2 it shrinks towards 0 along with the residual, and the quotient below
        // says nothing useful.
        const double freedom = t.R - (h * x).trace().real();
        c.rho.push_back(rho);
        c.eta.push_back(eta);
        c.gcv.push_back(rho / (freedom * freedom));
    }
    return c;
}

int GcvOptimum(const AlphaCurve& c)
{
    // Of equal minima the first is taken, the one with the smaller alpha.
    return static_cast<int>(std::min_element(c.gcv.begin(), c.gcv.end()) - c.gcv.begin());
}

int LCurveCorner(const AlphaCurve& c)
{
    int best = 1;
    double bestCurvature = -1e300;
    // The end points are left out because the central differences need a neighbour on both sides.
    for (int k = 1; k + 1 < kAlphaGridSize; ++k) {
        const auto x = [&](int i) { return std::log(c.rho[i]); };
        const auto y = [&](int i) { return std::log(c.eta[i]); };
        const double dx = (x(k + 1) - x(k - 1)) / 2, dy = (y(k + 1) - y(k - 1)) / 2;
        const double ddx = x(k + 1) - 2 * x(k) + x(k - 1), ddy = y(k + 1) - 2 * y(k) + y(k - 1);
        // Signed curvature of the curve of log eta over log rho; it does not depend on how the
        // curve is parametrised, so the grid index can serve as parameter. With growing alpha the
        // curve first falls steeply and then runs to the right. That bend is a left turn and
        // positive, so the largest signed value marks the corner.
        const double curvature = (dx * ddy - ddx * dy) / std::pow(dx * dx + dy * dy, 1.5);
        // Steps below 1e-6 in the log plane are rounding, no corner.
        if (std::hypot(dx, dy) >= 1e-6 && curvature > bestCurvature) {
            bestCurvature = curvature;
            best = k;
        }
    }
    return best;
}

} // namespace

TEST(TpaAlphaChoiceTest, GcvAndLCurvePickTheOptimumOfEveryLine)
{
    struct Case {
        const char* name;
        TpaAlphaRule rule;
        int responses;
        bool lCurve; // the L-curve chooses
        std::size_t messages;
    };
    // With as many responses as paths GCV has no residual freedom, so the L-curve is expected to
    // choose instead and one message to report all nine lines together.
    const Case cases[] = {
        {"gcv", TpaAlphaRule::Gcv, 5, false, 0},
        {"lcurve", TpaAlphaRule::LCurve, 5, true, 0},
        {"gcv without residual freedom", TpaAlphaRule::Gcv, 2, true, 1},
    };
    const int P = 2, L = 9, A = 6, illLine = 4;  // line 4 nearly rank one
    for (const Case& c : cases) {
        TestWorkspace t(P, c.responses, L, A * 16, 16.0);
        MakeNoisyIllConditionedProject(t, A, illLine, 0.05);
        RecordingNotifier notifier;
        TpaDiagnostics d;
        // The third member is the rule. The alpha of 0 beside it is not what gets used, as the
        // values checked below start at 1e-6.
        ASSERT_EQ(ComputeWith(t, {TpaInversionMethod::Tikhonov, 0.0, c.rule}, notifier, nullptr, &d),
                  TpaOutcome::Computed)
            << c.name;
        ASSERT_EQ(notifier.m_messages.size(), c.messages) << c.name;
        if (c.messages) {
            EXPECT_NE(notifier.m_messages[0].find("At 9 lines"), std::string::npos) << notifier.m_messages[0];
        }
        ASSERT_EQ(d.alpha.size(), static_cast<std::size_t>(L)) << c.name;
        for (int l = 0; l < L; ++l) {
            const AlphaCurve curve = AlphaCurveOf(t, A, l);
            const int expected = c.lCurve ? LCurveCorner(curve) : GcvOptimum(curve);
            // Neighbouring grid points differ by a factor of 10^0.1, about 1.26, so this tight
            // comparison in effect demands the same grid index from two separate calculations.
            EXPECT_DOUBLE_EQ(d.alpha[l], std::pow(10.0, -6.0 + expected / 10.0)) << c.name << " line " << l;
            // The forces are the Tikhonov solution at the chosen alpha.
            const EigenMatrix h = LineMatrix(t, l);
            // The reported alpha is relative and is turned into the absolute damping with the
            // line's largest singular value, as on the grid.
            const double mu = d.alpha[l] * Eigen::JacobiSVD<EigenMatrix>(h).singularValues()[0];
            const EigenMatrix regularised = h.adjoint() * h + mu * mu * EigenMatrix::Identity(P, P);
            const std::vector<double> expectedPower = ForcePowers(
                t, A, l, [&](const Eigen::VectorXcd& y) -> Eigen::VectorXcd { return regularised.lu().solve(h.adjoint() * y); });
            for (int p = 0; p < P; ++p)
                EXPECT_NEAR(t.ws.forcePower[p][l], expectedPower[p], 1e-8 * (expectedPower[0] + expectedPower[1]))
                    << c.name << " " << p << " " << l;
        }
    }
}
