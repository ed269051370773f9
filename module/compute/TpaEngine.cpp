#include "compute/TpaEngine.h"

#include "compute/CollectingNotifier.h"
#include "compute/ComputeTexts.h"
#include "compute/Fft.h"
#include "compute/HermitianEigen.h"
#include "compute/LuSolver.h"
#include "compute/Matrix.h"
#include "compute/ResultCheck.h"
#include "compute/TpaArrays.h"
#include "compute/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

// The frame spectra of one batch of frames are kept together, at most
// about this many bytes, so each line's worker goes through the batch's
// frames in one visit.
constexpr std::size_t kSpectrumBatchBytes = std::size_t(8) << 20;

// Neighbouring lines go to one worker, so two threads rarely write into the
// same cache line of a result row.
constexpr int kLineChunk = 16;
// Result rows a worker zeroes at a time.
constexpr int kRowChunk = 64;
// Lines a frame-loop worker sums together (a cache line of one row).
constexpr int kLineBlock = 8;

// Shows a refusal in the notifier's language.
bool Refuse(CNotifier& notifier, const char* text)
{
    notifier.Show(text);
    return false;
}

bool Refuse(CNotifier& notifier, const BilingualText& text) { return Refuse(notifier, text.In(notifier.IsEnglish())); }

bool CheckWorkspace(const TpaWorkspace& ws, CNotifier& notifier)
{
    if (ws.nResponses < 1 || ws.nResponses > kTpaMaxResponses || ws.nSamples < 1 ||
        !TpaArraysPresent(ws, TpaLife::Wave) || !(ws.dSampleFreq > 0.0) || !std::isfinite(ws.dSampleFreq))
        return Refuse(notifier, ComputeTexts::kNoResponseWave);
    if (ws.nPaths < 1 || ws.nPaths > kTpaMaxPaths || !ws.frfFlag || ws.nLines < 2 ||
        !TpaArraysPresent(ws, TpaLife::Frf))
        return Refuse(notifier, ComputeTexts::kNoFrf);
    if (!TpaArraysPresent(ws, TpaLife::Result))
        return Refuse(notifier, ComputeTexts::kResultArraysMissing);
    return true;
}

} // namespace

int InversionResponseCount(const TpaWorkspace& ws)
{
    int count = 0;
    for (int r = 0; r < ws.nResponses; ++r)
        count += ws.heldOut && ws.heldOut[r] ? 0 : 1;
    return count;
}

bool PlanTpaFrames(const TpaWorkspace& ws, double startSeconds, double endSeconds, CNotifier& notifier,
                   TpaFrames& frames)
{
    if (!CheckWorkspace(ws, notifier))
        return false;
    if (const TpaRefusal refusal = CheckInversion(ws.inversion, InversionResponseCount(ws), ws.nPaths);
        refusal.Refused())
        return Refuse(notifier, refusal.In(notifier.IsEnglish()).c_str());
    const long long N = ws.nSamples;
    const long long M = 2LL * ws.nLines - 2;
    // A frame is one transform: its length must be one Fft takes.
    if (!IsFftLength(M)) {
        char text[160];
        std::snprintf(text, sizeof text, ComputeTexts::kFrameLengthNotPowerOfTwo.In(notifier.IsEnglish()), M);
        return Refuse(notifier, text);
    }
    const double s0Real = startSeconds * ws.dSampleFreq;
    if (!(s0Real >= 0.0))
        return Refuse(notifier, ComputeTexts::kStartTimeNegative);
    if (s0Real >= static_cast<double>(N))
        return Refuse(notifier, ComputeTexts::kFramesPastWaveEnd);
    const long long s0 = static_cast<long long>(s0Real);
    const double s1Real = endSeconds * ws.dSampleFreq;
    long long s1 = N - M;
    if (s1Real < static_cast<double>(s1))
        s1 = s1Real > -1.0e15 ? static_cast<long long>(s1Real) : -1000000000000000LL;
    const long long A = (s1 - s0) / M + 1;
    if (A < 1)
        return Refuse(notifier, ComputeTexts::kTimeRangeBackwards);
    if (A > kTpaMaxFrames) {
        char text[160];
        std::snprintf(text, sizeof text, ComputeTexts::kTooManyFrames.In(notifier.IsEnglish()), A, kTpaMaxFrames);
        return Refuse(notifier, text);
    }
    if (s0 + A * M > N)
        return Refuse(notifier, ComputeTexts::kFramesPastWaveEnd);
    frames.nStart = static_cast<int>(s0);
    frames.nFrames = static_cast<int>(A);
    return true;
}

namespace {

// Reports positions at most about every 50 ms, so a busy user-interface
// thread does not spend its time repainting the progress bar.
class ProgressThrottle {
public:
    explicit ProgressThrottle(CTpaProgress& progress) : m_progress(progress) {}
    void Report(int position, bool force = false)
    {
        const auto now = std::chrono::steady_clock::now();
        if (force || m_bFirst || now - m_last >= std::chrono::milliseconds(50)) {
            m_progress.SetPosition(position);
            m_last = now;
            m_bFirst = false;
        }
    }
    void Restart() { m_bFirst = true; }

private:
    CTpaProgress& m_progress;
    std::chrono::steady_clock::time_point m_last;
    bool m_bFirst = true;
};

// The LU factors of every line's normal matrix, in one block.
struct LineFactors {
    int n = 0;
    std::unique_ptr<double[]> store; // written by the first pass over the lines
    std::vector<double*> rows;
    std::vector<int> indx;

    bool Allocate(int lines, int size)
    {
        n = size;
        try {
            store.reset(new double[static_cast<std::size_t>(lines) * size * size]);
            rows.resize(static_cast<std::size_t>(lines) * size);
            indx.assign(static_cast<std::size_t>(lines) * size, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = store.get() + i * size;
        return true;
    }
    double** Matrix(int line) { return rows.data() + static_cast<std::size_t>(line) * n; }
    int* Permutation(int line) { return indx.data() + static_cast<std::size_t>(line) * n; }
};

// Per-worker matrices of the decomposition.
struct DecompositionScratch {
    DecompositionScratch() = default;
    DecompositionScratch(const DecompositionScratch&) = delete;
    DecompositionScratch& operator=(const DecompositionScratch&) = delete;
    double **sRe = nullptr, **sIm = nullptr, **vRe = nullptr, **vIm = nullptr;
    std::vector<double> lambda;
    HermitianEigenWork eigenWork;
    ~DecompositionScratch()
    {
        FreeMatrix(sRe);
        FreeMatrix(sIm);
        FreeMatrix(vRe);
        FreeMatrix(vIm);
    }
    bool Allocate(int P)
    {
        sRe = NewMatrix(P, P);
        sIm = NewMatrix(P, P);
        vRe = NewMatrix(P, P);
        vIm = NewMatrix(P, P);
        lambda.assign(P, 0.0);
        return sRe && sIm && vRe && vIm && eigenWork.Reserve(P);
    }
};

// |re + j im|. The root of the squares is as exact as std::hypot to
// within rounding and several times cheaper (the frame loop takes one per
// frame, line and response); hypot takes the squares that would overflow or
// underflow, and the values that are no numbers.
inline double Magnitude(double re, double im)
{
    const double squares = re * re + im * im;
    if (squares > 1e-290 && squares < 1e290)
        return std::sqrt(squares);
    return std::hypot(re, im);
}

// The unit phasor of a reference spectrum value; (1, 0) for 0, whose phase
// counts as 0. A value V referred to it has the parts |V| cos(arg V - arg Y)
// and |V| sin(arg V - arg Y), that is V times the phasor's conjugate.
struct ReferencePhase {
    double c = 1.0, s = 0.0;
    ReferencePhase(double re, double im)
    {
        const double magnitude = Magnitude(re, im);
        if (magnitude > 0.0) {
            c = re / magnitude;
            s = im / magnitude;
        }
    }
    double InPhase(double re, double im) const { return re * c + im * s; }
    double Quadrature(double re, double im) const { return im * c - re * s; }
};

// Line l's singular values (padded to P), condition and kept count; false
// when the values are missing (the SVD had no memory).
bool RecordLineDiagnostics(TpaDiagnostics& d, int l, const std::vector<double>& sigma)
{
    if (static_cast<int>(sigma.size()) != d.nPaths)
        return false;
    std::copy(sigma.begin(), sigma.end(), d.singularValues.begin() + static_cast<std::ptrdiff_t>(l) * d.nPaths);
    d.condition[static_cast<std::size_t>(l)] = ConditionNumber(sigma);
    d.kept[static_cast<std::size_t>(l)] = KeptSingularValues(d.inversion, sigma, d.nInversionResponses);
    return true;
}

// The held-out responses' errors over every line in one figure.
double ValidationSummary(const TpaWorkspace& ws)
{
    std::vector<int> heldOut;
    for (int r = 0; r < ws.nResponses && ws.heldOut; ++r)
        if (ws.heldOut[r])
            heldOut.push_back(r);
    return ValidationRmsErrorDb(ws.totalPower, ws.responsePower, heldOut, ws.nLines);
}

class TpaRun {
public:
    TpaRun(const TpaWorkspace& ws, const TpaFrames& frames, CNotifier& notifier, CTpaProgress& progress)
        : m_ws(ws), m_notifier(notifier), m_bEnglish(notifier.IsEnglish()), m_progress(progress), m_throttle(progress),
          m_pool(m_lease.Pool()), P(ws.nPaths), R(ws.nResponses), L(ws.nLines), M(2 * ws.nLines - 2), A(frames.nFrames),
          s0(frames.nStart), m_perFrame(1.0 / A)
    {
        for (int r = 0; r < R; ++r)
            if (!(ws.heldOut && ws.heldOut[r]))
                m_inversionRows.push_back(r);
        m_inverted.assign(static_cast<std::size_t>(P) * R, 0);
        for (int p = 0; p < P; ++p)
            for (int r = 0; r < R; ++r)
                m_inverted[static_cast<std::size_t>(p) * R + r] = Used(p, r) && !(ws.heldOut && ws.heldOut[r]);
        ResolveWeights();
    }
    ~TpaRun() { FreeTemporaries(); }

    TpaOutcome Run();

private:
    bool Used(int p, int r) const { return m_ws.frfFlag[p * m_ws.frfFlagStride + r] != 0; }
    // Path p's FRF to response r takes part in identifying the forces.
    bool Inverted(int p, int r) const { return m_inverted[static_cast<std::size_t>(p) * R + r] != 0; }
    // The FRFs line by line: a line's P x R values lie together instead of
    // in P x R separate rows, which is what every per-line loop reads.
    std::size_t FrfIndex(int p, int r, int l) const { return ((static_cast<std::size_t>(l) * P + p) * R + r) * 2; }
    double FrfRe(int p, int r, int l) const { return m_frfByLine[FrfIndex(p, r, l)]; }
    double FrfIm(int p, int r, int l) const { return m_frfByLine[FrfIndex(p, r, l) + 1]; }
    // The forces line by line, as the FRFs: a line's forces [p][k], real
    // and imaginary parts interleaved, lie together (written frame by frame
    // by the frame loop, read a line at a time by the later passes); the
    // real part of path p in frame k is at ForceIndex(p, k).
    double* LineForces(int l) const { return m_forcesByLine.get() + static_cast<std::size_t>(l) * P * A * 2; }
    std::size_t ForceIndex(int p, int k) const { return (static_cast<std::size_t>(p) * A + k) * 2; }

    void ResolveWeights();
    double Weight(int r) const { return m_weight[static_cast<std::size_t>(r)]; }
    bool AllocateTemporaries();
    bool AllocateWorkerScratch();
    void FreeTemporaries();
    void CopyLineFrfs(int l);
    bool FactoriseNormalMatrices();
    void FormNormalMatrix(int l, double** g) const;
    void ZeroResults();
    void FrameLoop();
    void TransformFrame(int k, int row, int r, int worker);
    std::size_t LineSumCount() const;
    void LoadLineSums(int l, double* sum) const;
    void StoreLineSums(int l, const double* sum) const;
    void SolveLine(int k, int row, int l, double* x, double* sum);
    void SolveNormalEquations(int row, int l, double* x);
    // The regularised methods: per line the matrix X with F = X Y over the
    // responses of the identification, from the SVD of the line's FRFs.
    bool Regularised() const { return m_ws.inversion.method != TpaInversionMethod::Exact; }
    ComplexMatrixRows LineFrfMatrix(int l) const;
    bool FormRegularisedInverses();
    bool FormChosenAlphaInverses();
    void SumProjectionPowers();
    void ProjectLineFrames(int l, int frames);
    void ChooseLineAlpha(int l, ComplexMatrixRows& x, bool& usedLCurve);
    void WeightInverseColumns(ComplexMatrixRows& x) const;
    void ApplyRegularisedInverse(int row, int l, double* x) const;
    void SolveBatch(int k0, int frames, int block, int worker);
    void DecomposeForces();
    void DecomposeLine(int l, DecompositionScratch& s, std::string& message);
    void ComputeComponentContributions();
    void ComponentLine(int l, const double* x, double* sum);
    void ComponentBlock(int block);
    void KeepFirstLineMessage(const std::vector<std::string>& perLine);
    void ShowDecompositionMessage()
    {
        if (!m_decompositionMessage.empty())
            m_notifier.Show(m_decompositionMessage.c_str());
    }
    std::string ZeroRowDetail(int l) const;
    double LineFrequency(int l) const { return l * m_ws.dSampleFreq / M; }
    bool ResultsStand(const TpaResultSnapshot& previous);

    const TpaWorkspace& m_ws;
    CNotifier& m_notifier;
    // Read once, so the workers' collecting notifiers need not ask m_notifier.
    const bool m_bEnglish;
    CTpaProgress& m_progress;
    ProgressThrottle m_throttle;
    CWorkerPoolLease m_lease;
    CWorkerPool& m_pool;
    const int P, R, L, M, A, s0;
    // Each frame's share of an average over the frames: multiplied, not
    // divided, in the frame loop's sums (the same within rounding; a
    // division there costs a fifth of the computation).
    const double m_perFrame;

    // Spectra of a batch of frames, row b R + r for frame b of the batch and
    // response r (lines 0 .. L - 1); after the frame loop the rows from
    // m_lastFrameRow on hold the last frame's spectrum. Each frame is
    // transformed in its worker's frame buffers (M values each, kept in
    // cache), of which the lines are kept.
    std::vector<FftFrame> m_frames;
    int m_nBatchFrames = 1;
    int m_lastFrameRow = 0;
    double** m_workRe = nullptr;
    double** m_workIm = nullptr;
    LineFactors m_factors;
    std::unique_ptr<DecompositionScratch[]> m_decompositionScratch; // per worker
    // A line's own work matrices could not be had: its results are missing.
    std::atomic<bool> m_bLineOutOfMemory{false};
    std::string m_decompositionMessage;          // the first zero row of the decomposition, if any
    std::unique_ptr<double[]> m_frfByLine;       // written by the first pass over the lines
    std::vector<std::vector<double>> m_rhs;      // per worker, 2P
    std::vector<std::vector<double>> m_sums;     // per worker, one line's running sums
    std::vector<int> m_inversionRows;            // the responses of the identification, in order
    std::vector<char> m_inverted;                // [p * R + r]: Used and r not held out
    std::vector<std::complex<double>> m_inverse; // regularised: per line P x (its responses), row-major
    TpaDiagnostics m_diagnostics;
    std::unique_ptr<double[]> m_forcesByLine; // see LineForces
    // Response weights ([r], all 1 when unweighted) and whether any applies.
    std::vector<double> m_weight;
    bool m_bWeighted = false;
    // Alpha chosen per line: each line's SVD, the summed powers of the
    // frames' projections on its left singular vectors ([l * P + i]) and of
    // what lies outside their span ([l]).
    std::vector<ThinSvd> m_svd;
    std::vector<double> m_projectionPower;
    std::vector<double> m_outsidePower;
};

// 1 / RMS of a response's samples over the frames used; a silent response
// keeps weight 1, as no scale makes it count.
void TpaRun::ResolveWeights()
{
    m_weight.assign(static_cast<std::size_t>(R), 1.0);
    m_bWeighted = m_ws.weighting != TpaWeighting::None;
    if (m_ws.weighting == TpaWeighting::Given && m_ws.responseWeight)
        std::copy_n(m_ws.responseWeight, R, m_weight.begin());
    if (m_ws.weighting != TpaWeighting::Rms)
        return;
    const long long count = static_cast<long long>(A) * M;
    for (int r = 0; r < R; ++r) {
        double sum = 0.0;
        const double* samples = m_ws.wave[r] + s0;
        for (long long i = 0; i < count; ++i)
            sum += samples[i] * samples[i];
        const double rms = std::sqrt(sum / static_cast<double>(count));
        m_weight[static_cast<std::size_t>(r)] = rms > 0.0 && std::isfinite(1.0 / rms) ? 1.0 / rms : 1.0;
    }
}

// Every worker's frame, sums and decomposition matrices, made on the pool:
// a few hundred small pieces, which allocated and first touched one after
// the other on one thread take over a millisecond.
bool TpaRun::AllocateWorkerScratch()
{
    const int workers = m_pool.ThreadCount();
    try {
        m_frames = std::vector<FftFrame>(static_cast<std::size_t>(workers));
        m_rhs.assign(static_cast<std::size_t>(workers), {});
        m_sums.assign(static_cast<std::size_t>(workers), {});
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_decompositionScratch.reset(new (std::nothrow) DecompositionScratch[workers]);
    if (!m_decompositionScratch)
        return false;
    std::atomic<bool> failed{false};
    m_pool.Run(
        workers, 1,
        [&](int worker, int) {
            try {
                m_frames[worker].Resize(M);
                m_rhs[worker].assign(2 * static_cast<std::size_t>(P), 0.0);
                m_sums[worker].assign(LineSumCount() * kLineBlock, 0.0);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            if (!m_decompositionScratch[worker].Allocate(P))
                failed = true;
        },
        nullptr);
    return !failed;
}

bool TpaRun::AllocateTemporaries()
{
    const std::size_t frameBytes = sizeof(double) * 2 * static_cast<std::size_t>(R) * L;
    m_nBatchFrames = static_cast<int>(std::max<std::size_t>(1, kSpectrumBatchBytes / frameBytes));
    m_nBatchFrames = std::min({m_nBatchFrames, A, kMatrixRowSlots / R});
    m_workRe = NewMatrix(m_nBatchFrames * R, L);
    m_workIm = NewMatrix(m_nBatchFrames * R, L);
    if (!m_workRe || !m_workIm || !PrepareFft(M) || !AllocateWorkerScratch())
        return false;
    try {
        m_forcesByLine.reset(new double[static_cast<std::size_t>(L) * P * A * 2]);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int inverted = static_cast<int>(m_inversionRows.size());
    m_diagnostics.nPaths = P;
    m_diagnostics.nInversionResponses = inverted;
    m_diagnostics.inversion = m_ws.inversion;
    try {
        if (m_bWeighted)
            m_diagnostics.responseWeights = m_weight;
        m_frfByLine.reset(new double[static_cast<std::size_t>(L) * P * R * 2]);
        if (Regularised()) {
            m_diagnostics.Resize(L);
            m_inverse.assign(static_cast<std::size_t>(L) * P * inverted, 0.0);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return Regularised() || m_factors.Allocate(L, 2 * P);
}

// H of line l: one row per response of the identification, one column per
// path; a pair without an FRF counts as zero.
ComplexMatrixRows TpaRun::LineFrfMatrix(int l) const
{
    const int rows = static_cast<int>(m_inversionRows.size());
    ComplexMatrixRows h(static_cast<std::size_t>(rows) * P, 0.0);
    for (int i = 0; i < rows; ++i) {
        const int r = m_inversionRows[static_cast<std::size_t>(i)];
        for (int p = 0; p < P; ++p)
            if (Used(p, r))
                h[static_cast<std::size_t>(i) * P + p] = std::complex<double>(FrfRe(p, r, l), FrfIm(p, r, l)) *
                                                         (m_bWeighted ? Weight(r) : 1.0);
    }
    return h;
}

// One SVD per line serves every frame, as the LU factors do for the exact
// method; a zero column (a path without FRFs at a line) is no failure here.
bool TpaRun::FormRegularisedInverses()
{
    if (m_ws.inversion.AlphaPerLine())
        return FormChosenAlphaInverses();
    const int rows = static_cast<int>(m_inversionRows.size());
    std::atomic<bool> outOfMemory{false};
    m_pool.Run(
        L, kLineChunk,
        [&](int l, int) {
            CopyLineFrfs(l);
            ComplexMatrixRows x;
            std::vector<double> sigma;
            if (!RegularisedInverse(LineFrfMatrix(l), rows, P, m_ws.inversion, x, sigma) ||
                !RecordLineDiagnostics(m_diagnostics, l, sigma)) {
                outOfMemory = true;
                return;
            }
            WeightInverseColumns(x);
            std::copy(x.begin(), x.end(), m_inverse.begin() + static_cast<std::ptrdiff_t>(l) * P * rows);
        },
        nullptr);
    if (outOfMemory)
        m_notifier.Show(OutOfMemoryMessage(m_bEnglish));
    return !outOfMemory;
}

// F = X W y: the weights of the rows of H go with y into X's columns.
void TpaRun::WeightInverseColumns(ComplexMatrixRows& x) const
{
    if (!m_bWeighted)
        return;
    const std::size_t rows = m_inversionRows.size();
    for (std::size_t e = 0; e < x.size(); ++e)
        x[e] *= Weight(m_inversionRows[e % rows]);
}

// Alpha chosen per line: one SVD per line, one pass over the frames for the
// projections of their spectra, then every alpha of the grid is a rescaling
// of the singular values.
bool TpaRun::FormChosenAlphaInverses()
{
    const int rows = static_cast<int>(m_inversionRows.size());
    std::atomic<bool> outOfMemory{false};
    try {
        m_svd.resize(static_cast<std::size_t>(L));
        m_projectionPower.assign(static_cast<std::size_t>(L) * P, 0.0);
        m_outsidePower.assign(static_cast<std::size_t>(L), 0.0);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    if (!outOfMemory)
        m_pool.Run(
            L, kLineChunk,
            [&](int l, int) {
                CopyLineFrfs(l);
                if (!DecomposeThin(LineFrfMatrix(l), rows, P, m_svd[static_cast<std::size_t>(l)]))
                    outOfMemory = true;
            },
            nullptr);
    if (!outOfMemory)
        SumProjectionPowers();
    std::atomic<int> fallbackLines{0};
    if (!outOfMemory)
        m_pool.Run(
            L, kLineChunk,
            [&](int l, int) {
                ComplexMatrixRows x;
                bool usedLCurve = false;
                ChooseLineAlpha(l, x, usedLCurve);
                if (x.empty() || !RecordLineDiagnostics(m_diagnostics, l, m_svd[static_cast<std::size_t>(l)].sigma)) {
                    outOfMemory = true;
                    return;
                }
                fallbackLines += usedLCurve && m_ws.inversion.alphaRule == TpaAlphaRule::Gcv ? 1 : 0;
                std::copy(x.begin(), x.end(), m_inverse.begin() + static_cast<std::ptrdiff_t>(l) * P * rows);
            },
            nullptr);
    m_svd.clear();
    if (outOfMemory) {
        m_notifier.Show(OutOfMemoryMessage(m_bEnglish));
        return false;
    }
    m_diagnostics.nLCurveFallbackLines = fallbackLines;
    if (fallbackLines > 0) {
        char text[400];
        std::snprintf(text, sizeof text, ComputeTexts::kGcvFallsBackToLCurve.In(m_bEnglish), fallbackLines.load());
        m_notifier.Show(text);
    }
    return true;
}

// Every frame's spectrum, batch by batch as the frame loop takes them.
void TpaRun::SumProjectionPowers()
{
    for (int k0 = 0; k0 < A; k0 += m_nBatchFrames) {
        const int frames = std::min(m_nBatchFrames, A - k0);
        m_pool.Run(
            R * frames, 1, [&](int item, int worker) { TransformFrame(k0 + item / R, item, item % R, worker); },
            nullptr);
        m_pool.Run(L, kLineChunk, [&](int l, int) { ProjectLineFrames(l, frames); }, nullptr);
    }
}

// |u_i^H W y|^2 and ||W y - U U^H W y||^2 of line l, summed over the
// batch's frames. The part outside the range of U is formed as a vector,
// not as a difference of powers, which would leave only rounding where y
// lies almost in the range.
void TpaRun::ProjectLineFrames(int l, int frames)
{
    const ThinSvd& svd = m_svd[static_cast<std::size_t>(l)];
    double* power = m_projectionPower.data() + static_cast<std::size_t>(l) * P;
    const std::size_t rows = m_inversionRows.size();
    std::vector<std::complex<double>> y(rows), beta(static_cast<std::size_t>(svd.count));
    for (int b = 0; b < frames; ++b) {
        for (std::size_t j = 0; j < rows; ++j) {
            const int r = m_inversionRows[j];
            y[j] = std::complex<double>(m_workRe[b * R + r][l], m_workIm[b * R + r][l]) * Weight(r);
        }
        for (int i = 0; i < svd.count; ++i) {
            std::complex<double> sum = 0.0;
            for (std::size_t j = 0; j < rows; ++j)
                sum += svd.uAdjoint[static_cast<std::size_t>(i) * rows + j] * y[j];
            beta[static_cast<std::size_t>(i)] = sum;
            power[i] += std::norm(sum);
        }
        for (std::size_t j = 0; j < rows; ++j) {
            std::complex<double> outside = y[j];
            for (int i = 0; i < svd.count; ++i)
                outside -= std::conj(svd.uAdjoint[static_cast<std::size_t>(i) * rows + j]) * beta[static_cast<std::size_t>(i)];
            m_outsidePower[static_cast<std::size_t>(l)] += std::norm(outside);
        }
    }
}

// x: line l's inverse at the alpha its rule chooses (empty without memory).
void TpaRun::ChooseLineAlpha(int l, ComplexMatrixRows& x, bool& usedLCurve)
{
    const ThinSvd& svd = m_svd[static_cast<std::size_t>(l)];
    AlphaChoiceInput in;
    in.sigma = svd.sigma.data();
    in.projectionPower = m_projectionPower.data() + static_cast<std::size_t>(l) * P;
    in.count = svd.count;
    in.outsidePower = m_outsidePower[static_cast<std::size_t>(l)];
    in.rows = svd.rows;
    const double alpha = AlphaGridValue(ChooseAlphaIndex(in, m_ws.inversion.alphaRule, usedLCurve));
    m_diagnostics.alpha[static_cast<std::size_t>(l)] = alpha;
    TpaInversion chosen = m_ws.inversion;
    chosen.parameter = alpha;
    if (!RegularisedInverseOf(svd, chosen, x)) {
        x.clear();
        return;
    }
    WeightInverseColumns(x);
}

// x: the forces of line l in the frame whose spectrum starts at row `row`,
// real parts first.
void TpaRun::ApplyRegularisedInverse(int row, int l, double* x) const
{
    const int rows = static_cast<int>(m_inversionRows.size());
    const std::complex<double>* inverse = m_inverse.data() + static_cast<std::size_t>(l) * P * rows;
    for (int p = 0; p < P; ++p) {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < rows; ++i) {
            const int r = m_inversionRows[static_cast<std::size_t>(i)];
            const std::complex<double> g = inverse[static_cast<std::size_t>(p) * rows + i];
            const double yr = m_workRe[row + r][l], yi = m_workIm[row + r][l];
            re += g.real() * yr - g.imag() * yi;
            im += g.real() * yi + g.imag() * yr;
        }
        x[p] = re;
        x[P + p] = im;
    }
}

void TpaRun::FreeTemporaries()
{
    FreeMatrix(m_workRe);
    FreeMatrix(m_workIm);
    m_workRe = m_workIm = nullptr;
}

// g[p1][p2] = sum over the responses both paths take part in identifying
// the forces from (Inverted) of conj(H[p1][r]) H[p2][r], in real form.
void TpaRun::FormNormalMatrix(int l, double** g) const
{
    for (int p1 = 0; p1 < P; ++p1) {
        for (int p2 = 0; p2 < P; ++p2) {
            double re = 0.0, im = 0.0;
            for (int r = 0; r < R; ++r) {
                if (!Inverted(p1, r) || !Inverted(p2, r))
                    continue;
                const double h1r = FrfRe(p1, r, l), h1i = FrfIm(p1, r, l);
                const double h2r = FrfRe(p2, r, l), h2i = FrfIm(p2, r, l);
                if (m_bWeighted) {
                    const double w2 = Weight(r) * Weight(r);
                    re += w2 * (h1r * h2r + h1i * h2i);
                    im += w2 * (h1r * h2i - h1i * h2r);
                    continue;
                }
                re += h1r * h2r + h1i * h2i;
                im += h1r * h2i - h1i * h2r;
            }
            g[p1][p2] = g[P + p1][P + p2] = re;
            g[p1][P + p2] = -im;
            g[P + p1][p2] = im;
        }
    }
}

// Line l's FRFs into the line-by-line copy, in the first pass over the
// lines (the factorisation or the regularised inverses), for every later
// pass to read.
void TpaRun::CopyLineFrfs(int l)
{
    for (int p = 0; p < P; ++p)
        for (int r = 0; r < R; ++r) {
            m_frfByLine[FrfIndex(p, r, l)] = m_ws.frfRe[p][r][l];
            m_frfByLine[FrfIndex(p, r, l) + 1] = m_ws.frfIm[p][r][l];
        }
}

// The normal matrix depends on the FRFs and flags only, not on the frame:
// one factorisation per line serves every frame.
bool TpaRun::FactoriseNormalMatrices()
{
    std::vector<std::string> failure(L);
    std::vector<char> failed(L, 0);
    m_pool.Run(
        L, kLineChunk,
        [&](int l, int) {
            CopyLineFrfs(l);
            double** g = m_factors.Matrix(l);
            FormNormalMatrix(l, g);
            CCollectingNotifier collected(m_bEnglish);
            double d = 1.0;
            if (!LuDecompose(collected, g, 2 * P, m_factors.Permutation(l), &d)) {
                failed[l] = 1;
                if (!collected.m_messages.empty())
                    failure[l] = collected.m_messages.front();
            }
        },
        nullptr);
    for (int l = 0; l < L; ++l) {
        if (failed[l]) {
            const std::string detail = "\n" + ZeroRowDetail(l);
            m_notifier.Show((failure[l] + detail).c_str());
            m_notifier.Show((ComputeTexts::kNoSolution.In(m_bEnglish) + detail).c_str());
            return false;
        }
    }
    return true;
}

// Which path makes line l unsolvable: the first one all of whose used FRFs
// are zero there (or that is used for no response at all).
std::string TpaRun::ZeroRowDetail(int l) const
{
    int zeroPath = -1;
    for (int p = 0; p < P && zeroPath < 0; ++p) {
        bool allZero = true;
        for (int r = 0; r < R && allZero; ++r)
            allZero = !Inverted(p, r) || (FrfRe(p, r, l) == 0.0 && FrfIm(p, r, l) == 0.0);
        if (allZero)
            zeroPath = p;
    }
    char text[200];
    if (zeroPath >= 0)
        std::snprintf(text, sizeof text, ComputeTexts::kFirstAtLineZeroFrf.In(m_bEnglish), l, LineFrequency(l),
                      zeroPath + 1);
    else
        std::snprintf(text, sizeof text, ComputeTexts::kFirstAtLine.In(m_bEnglish), l, LineFrequency(l));
    return text;
}

// On the workers, rows in chunks: the first computation is also the first
// touch of every result page, which costs more than the zeros.
void TpaRun::ZeroResults()
{
    const std::size_t bytes = sizeof(double) * static_cast<std::size_t>(L);
    std::vector<double*> rows;
    ForEachTpaArray(m_ws, TpaLife::Result, [&](const TpaArray& a, int, double** array, int rowCount) {
        if (a.summed)
            rows.insert(rows.end(), array, array + rowCount);
    });
    m_pool.Run(
        static_cast<int>(rows.size()), kRowChunk, [&](int row, int) { std::memset(rows[row], 0, bytes); }, nullptr);
}

void TpaRun::TransformFrame(int k, int row, int r, int worker)
{
    const double* samples = m_ws.wave[r] + s0 + static_cast<long long>(k) * M;
    double* re = m_frames[worker].Re();
    double* im = m_frames[worker].Im();
    std::memcpy(re, samples, sizeof(double) * static_cast<std::size_t>(M));
    std::memset(im, 0, sizeof(double) * static_cast<std::size_t>(M));
    // AllocateTemporaries let the run start only once PrepareFft took M.
    [[maybe_unused]] const bool transformed = Fft(re, im, M);
    assert(transformed);
    std::memcpy(m_workRe[row], re, sizeof(double) * static_cast<std::size_t>(L));
    std::memcpy(m_workIm[row], im, sizeof(double) * static_cast<std::size_t>(L));
}

// A line's running sums over the frames: per path and response the
// contribution's in-phase part, quadrature and power, then per response
// the response power, total power, total in-phase part and quadrature.
std::size_t TpaRun::LineSumCount() const
{
    return static_cast<std::size_t>(P) * R * 3 + 4 * static_cast<std::size_t>(R);
}

void TpaRun::LoadLineSums(int l, double* sum) const
{
    for (int p = 0; p < P; ++p)
        for (int r = 0; r < R; ++r) {
            double* s = sum + (static_cast<std::size_t>(p) * R + r) * 3;
            s[0] = m_ws.contribRe[p][r][l];
            s[1] = m_ws.contribIm[p][r][l];
            s[2] = m_ws.contribPower[p][r][l];
        }
    double* t = sum + static_cast<std::size_t>(P) * R * 3;
    for (int r = 0; r < R; ++r, t += 4) {
        t[0] = m_ws.responsePower[r][l];
        t[1] = m_ws.totalPower[r][l];
        t[2] = m_ws.totalRe[r][l];
        t[3] = m_ws.totalIm[r][l];
    }
}

void TpaRun::StoreLineSums(int l, const double* sum) const
{
    for (int p = 0; p < P; ++p)
        for (int r = 0; r < R; ++r) {
            const double* s = sum + (static_cast<std::size_t>(p) * R + r) * 3;
            m_ws.contribRe[p][r][l] = s[0];
            m_ws.contribIm[p][r][l] = s[1];
            m_ws.contribPower[p][r][l] = s[2];
        }
    const double* t = sum + static_cast<std::size_t>(P) * R * 3;
    for (int r = 0; r < R; ++r, t += 4) {
        m_ws.responsePower[r][l] = t[0];
        m_ws.totalPower[r][l] = t[1];
        m_ws.totalRe[r][l] = t[2];
        m_ws.totalIm[r][l] = t[3];
    }
}

// x: the forces of line l in the frame whose spectrum starts at row `row`,
// real parts first, from the normal equations H^H H F = H^H Y with the
// line's LU factors.
void TpaRun::SolveNormalEquations(int row, int l, double* x)
{
    for (int p = 0; p < P; ++p) {
        double re = 0.0, im = 0.0;
        for (int r = 0; r < R; ++r) {
            if (!Inverted(p, r))
                continue;
            const double hr = FrfRe(p, r, l), hi = FrfIm(p, r, l);
            const double yr = m_workRe[row + r][l], yi = m_workIm[row + r][l];
            if (m_bWeighted) {
                const double w2 = Weight(r) * Weight(r);
                re += w2 * (hr * yr + hi * yi);
                im += w2 * (hr * yi - hi * yr);
                continue;
            }
            re += hr * yr + hi * yi;
            im += hr * yi - hi * yr;
        }
        x[p] = re;
        x[P + p] = im;
    }
    LuSolve(m_factors.Matrix(l), 2 * P, m_factors.Permutation(l), x);
}

// Frame k of line l, its spectrum in rows `row` .. row + R - 1: the forces,
// and every frame's share added to the line's sums (in frame order, as the
// averages are defined).
void TpaRun::SolveLine(int k, int row, int l, double* x, double* sum)
{
    if (Regularised())
        ApplyRegularisedInverse(row, l, x);
    else
        SolveNormalEquations(row, l, x);
    double* forces = LineForces(l);
    for (int p = 0; p < P; ++p) {
        forces[ForceIndex(p, k)] = x[p];
        forces[ForceIndex(p, k) + 1] = x[P + p];
    }
    double* totals = sum + static_cast<std::size_t>(P) * R * 3;
    for (int r = 0; r < R; ++r) {
        const double yr = m_workRe[row + r][l], yi = m_workIm[row + r][l];
        const ReferencePhase reference(yr, yi);
        double* t = totals + 4 * static_cast<std::size_t>(r);
        t[0] += (yr * yr + yi * yi) * m_perFrame;
        double sr = 0.0, si = 0.0;
        for (int p = 0; p < P; ++p) {
            if (!Used(p, r))
                continue;
            const double hr = FrfRe(p, r, l), hi = FrfIm(p, r, l);
            const double ur = hr * x[p] - hi * x[P + p];
            const double ui = hr * x[P + p] + hi * x[p];
            sr += ur;
            si += ui;
            double* c = sum + (static_cast<std::size_t>(p) * R + r) * 3;
            c[0] += reference.InPhase(ur, ui) * m_perFrame;
            c[1] += reference.Quadrature(ur, ui) * m_perFrame;
            c[2] += (ur * ur + ui * ui) * m_perFrame;
        }
        t[1] += (sr * sr + si * si) * m_perFrame;
        t[2] += reference.InPhase(sr, si) * m_perFrame;
        t[3] += reference.Quadrature(sr, si) * m_perFrame;
    }
}

// A block of neighbouring lines: the workspace's rows are page-aligned, so
// the same line of many rows shares a cache set; reading a block's lines of
// one row together takes each cache line once.
void TpaRun::SolveBatch(int k0, int frames, int block, int worker)
{
    const int first = block * kLineBlock, count = std::min(kLineBlock, L - first);
    const std::size_t size = LineSumCount();
    double* sums = m_sums[worker].data();
    for (int i = 0; i < count; ++i)
        LoadLineSums(first + i, sums + size * i);
    for (int i = 0; i < count; ++i)
        for (int b = 0; b < frames; ++b)
            SolveLine(k0 + b, b * R, first + i, m_rhs[worker].data(), sums + size * i);
    for (int i = 0; i < count; ++i)
        StoreLineSums(first + i, sums + size * i);
}

void TpaRun::FrameLoop()
{
    for (int k0 = 0; k0 < A; k0 += m_nBatchFrames) {
        const int frames = std::min(m_nBatchFrames, A - k0);
        m_throttle.Report(k0, k0 == 0);
        m_pool.Run(
            R * frames, 1, [&](int item, int worker) { TransformFrame(k0 + item / R, item, item % R, worker); },
            nullptr);
        m_pool.Run((L + kLineBlock - 1) / kLineBlock, kLineChunk / kLineBlock,
                   [&](int block, int worker) { SolveBatch(k0, frames, block, worker); },
                   [&](int) { m_throttle.Report(k0); });
        m_lastFrameRow = (frames - 1) * R;
    }
}

// The decomposition's zero row at the first line that had one: a path
// whose identified force is zero in every frame there. Kept for the end of
// the computation, where results that are no numbers make it meaningless.
void TpaRun::KeepFirstLineMessage(const std::vector<std::string>& perLine)
{
    for (int l = 0; l < L; ++l) {
        if (perLine[l].empty())
            continue;
        int zeroPath = 0;
        while (zeroPath < P - 1 && m_ws.forcePower[zeroPath][l] != 0.0)
            ++zeroPath;
        char detail[200];
        std::snprintf(detail, sizeof detail, ComputeTexts::kFirstAtLineZeroForce.In(m_bEnglish), l, LineFrequency(l),
                      zeroPath + 1);
        m_decompositionMessage = perLine[l] + detail;
        return;
    }
}

// The force cross-spectra of line l, averaged over the frames, and their
// eigenvalues and eigenvectors. message gets the first message the
// decomposition gave at this line, if any.
void TpaRun::DecomposeLine(int l, DecompositionScratch& s, std::string& message)
{
    const double* f = LineForces(l);
    for (int p1 = 0; p1 < P; ++p1) {
        double power = 0.0;
        for (int k = 0; k < A; ++k) {
            const double fr = f[ForceIndex(p1, k)], fi = f[ForceIndex(p1, k) + 1];
            power += fr * fr + fi * fi;
        }
        m_ws.forcePower[p1][l] = power / A;
        for (int p2 = 0; p2 < P; ++p2) {
            double re = 0.0, im = 0.0;
            for (int k = 0; k < A; ++k) {
                const double f1r = f[ForceIndex(p1, k)], f1i = f[ForceIndex(p1, k) + 1];
                const double f2r = f[ForceIndex(p2, k)], f2i = f[ForceIndex(p2, k) + 1];
                re += f1r * f2r + f1i * f2i;
                im += f1i * f2r - f1r * f2i;
            }
            s.sRe[p1][p2] = re / A;
            s.sIm[p1][p2] = im / A;
        }
    }
    for (int i = 0; i < P; ++i) {
        s.lambda[i] = 0.0;
        for (int q = 0; q < P; ++q)
            s.vRe[i][q] = s.vIm[i][q] = 0.0;
    }
    CCollectingNotifier collected(m_bEnglish);
    if (!HermitianEigen(collected, s.sRe, s.sIm, P, s.vRe, s.vIm, s.lambda.data(), s.eigenWork))
        m_bLineOutOfMemory = true;
    if (!collected.m_messages.empty())
        message = collected.m_messages.front();
    for (int i = 0; i < P; ++i) {
        m_ws.eigenValue[i][l] = s.lambda[i];
        for (int q = 0; q < P; ++q) {
            m_ws.eigVecRe[i][q][l] = s.vRe[i][q];
            m_ws.eigVecIm[i][q][l] = s.vIm[i][q];
        }
    }
}

void TpaRun::DecomposeForces()
{
    m_progress.BeginPhase(TpaPhase::Decomposition, 0, L);
    m_throttle.Restart();
    std::vector<std::string> message(L);
    m_pool.Run(
        L, kLineChunk, [&](int l, int worker) { DecomposeLine(l, m_decompositionScratch[worker], message[l]); },
        [&](int done) { m_throttle.Report(done); });
    m_throttle.Report(L, true);
    // A zero row may turn up at many lines and components; once is enough.
    KeepFirstLineMessage(message);
}

// Line l's eigenvectors x ([i][q], real and imaginary parts interleaved)
// and running sums ([r][i]: in-phase part, quadrature, power), both held
// by the caller.
void TpaRun::ComponentLine(int l, const double* x, double* sum)
{
    const double* f = LineForces(l);
    auto xAt = [&](int i, int q) { return (static_cast<std::size_t>(i) * P + q) * 2; };
    // Component amplitudes z_i[k] = sum_q conj(x_i[q]) F[q][k].
    std::vector<double> z(static_cast<std::size_t>(A) * P * 2);
    auto zAt = [&](int k, int i) { return (static_cast<std::size_t>(k) * P + i) * 2; };
    for (int k = 0; k < A; ++k) {
        for (int i = 0; i < P; ++i) {
            double zr = 0.0, zi = 0.0;
            for (int q = 0; q < P; ++q) {
                const double xr = x[xAt(i, q)], xi = x[xAt(i, q) + 1];
                const double fr = f[ForceIndex(q, k)], fi = f[ForceIndex(q, k) + 1];
                zr += xr * fr + xi * fi;
                zi += xr * fi - xi * fr;
            }
            z[zAt(k, i)] = zr;
            z[zAt(k, i) + 1] = zi;
        }
    }
    // Component transfer T[r][i] = sum over the paths used for r of H[q][r] x_i[q].
    std::vector<double> tRe(static_cast<std::size_t>(R) * P), tIm(static_cast<std::size_t>(R) * P);
    for (int r = 0; r < R; ++r) {
        for (int i = 0; i < P; ++i) {
            double re = 0.0, im = 0.0;
            for (int q = 0; q < P; ++q) {
                if (!Used(q, r))
                    continue;
                const double hr = FrfRe(q, r, l), hi = FrfIm(q, r, l);
                const double xr = x[xAt(i, q)], xi = x[xAt(i, q) + 1];
                re += hr * xr - hi * xi;
                im += hr * xi + hi * xr;
            }
            tRe[r * P + i] = re;
            tIm[r * P + i] = im;
        }
    }
    // Every frame is referred to the phase of the last frame's response.
    // The sums run in a local copy (same additions in the same order) so
    // the frame loop does not walk P x R result rows A times.
    auto sumAt = [&](int r, int i) { return (static_cast<std::size_t>(r) * P + i) * 3; };
    std::vector<ReferencePhase> references;
    references.reserve(static_cast<std::size_t>(R));
    for (int r = 0; r < R; ++r)
        references.emplace_back(m_workRe[m_lastFrameRow + r][l], m_workIm[m_lastFrameRow + r][l]);
    for (int k = 0; k < A; ++k) {
        for (int r = 0; r < R; ++r) {
            const ReferencePhase& reference = references[static_cast<std::size_t>(r)];
            for (int i = 0; i < P; ++i) {
                const double tr = tRe[r * P + i], ti = tIm[r * P + i];
                const double zr = z[zAt(k, i)], zi = z[zAt(k, i) + 1];
                const double dr = tr * zr - ti * zi;
                const double di = tr * zi + ti * zr;
                double* acc = &sum[sumAt(r, i)];
                acc[0] += reference.InPhase(dr, di) * m_perFrame;
                acc[1] += reference.Quadrature(dr, di) * m_perFrame;
                acc[2] += (dr * dr + di * di) * m_perFrame;
            }
        }
    }
}

// A block of neighbouring lines, whose eigenvectors and sums are read from
// and written to the workspace rows together (see SolveBatch).
void TpaRun::ComponentBlock(int block)
{
    const int first = block * kLineBlock, count = std::min(kLineBlock, L - first);
    const std::size_t xSize = static_cast<std::size_t>(P) * P * 2, sumSize = static_cast<std::size_t>(R) * P * 3;
    std::vector<double> x(xSize * count), sums(sumSize * count);
    for (int i = 0; i < P; ++i)
        for (int q = 0; q < P; ++q)
            for (int b = 0; b < count; ++b) {
                double* element = &x[xSize * b + (static_cast<std::size_t>(i) * P + q) * 2];
                element[0] = m_ws.eigVecRe[i][q][first + b];
                element[1] = m_ws.eigVecIm[i][q][first + b];
            }
    for (int i = 0; i < P; ++i)
        for (int r = 0; r < R; ++r)
            for (int b = 0; b < count; ++b) {
                double* s = &sums[sumSize * b + (static_cast<std::size_t>(r) * P + i) * 3];
                s[0] = m_ws.compContribRe[i][r][first + b];
                s[1] = m_ws.compContribIm[i][r][first + b];
                s[2] = m_ws.compContribPower[i][r][first + b];
            }
    for (int b = 0; b < count; ++b)
        ComponentLine(first + b, &x[xSize * b], &sums[sumSize * b]);
    for (int i = 0; i < P; ++i)
        for (int r = 0; r < R; ++r)
            for (int b = 0; b < count; ++b) {
                const double* s = &sums[sumSize * b + (static_cast<std::size_t>(r) * P + i) * 3];
                m_ws.compContribRe[i][r][first + b] = s[0];
                m_ws.compContribIm[i][r][first + b] = s[1];
                m_ws.compContribPower[i][r][first + b] = s[2];
            }
}

void TpaRun::ComputeComponentContributions()
{
    m_progress.BeginPhase(TpaPhase::Components, 0, L);
    m_throttle.Restart();
    m_pool.Run((L + kLineBlock - 1) / kLineBlock, kLineChunk / kLineBlock,
               [&](int block, int) { ComponentBlock(block); },
               [&](int done) { m_throttle.Report(std::min(L, done * kLineBlock)); });
    m_throttle.Report(L, true);
}

TpaOutcome TpaRun::Run()
{
    // Up to the snapshot of the last results, every stop comes before the
    // status, the progress bar or any result is touched, so the panel and
    // the views go on showing the last results.
    if (!AllocateTemporaries()) {
        m_notifier.Show(OutOfMemoryMessage(m_bEnglish));
        return TpaOutcome::OutOfMemory;
    }
    if (Regularised()) {
        if (!FormRegularisedInverses())
            return TpaOutcome::OutOfMemory;
    } else if (!FactoriseNormalMatrices()) {
        return TpaOutcome::NoSolution;
    }
    TpaResultSnapshot previous;
    if (m_ws.bHasResults && !previous.Take(m_ws)) {
        m_notifier.Show(OutOfMemoryMessage(m_bEnglish));
        return TpaOutcome::OutOfMemory;
    }
    m_progress.BeginPhase(TpaPhase::Frames, 1, A);
    ZeroResults();
    FrameLoop();
    DecomposeForces();
    ComputeComponentContributions();
    if (m_bLineOutOfMemory) {
        ShowDecompositionMessage();
        m_notifier.Show(OutOfMemoryMessage(m_bEnglish));
        return TpaOutcome::OutOfMemory;
    }
    if (!ResultsStand(previous))
        return TpaOutcome::NotFinite;
    ShowDecompositionMessage();
    m_diagnostics.validationRmsErrorDb = ValidationSummary(m_ws);
    if (m_ws.diagnostics)
        *m_ws.diagnostics = std::move(m_diagnostics);
    return TpaOutcome::Computed;
}

// A result that is no finite number (an inversion that overflowed) is never
// shown as a result: the previous ones come back, with a message saying where.
bool TpaRun::ResultsStand(const TpaResultSnapshot& previous)
{
    const std::optional<NonFiniteResult> bad = FindNonFiniteResult(m_ws);
    if (!bad)
        return true;
    if (m_ws.bHasResults)
        previous.Restore(m_ws);
    else
        ZeroResultRows(m_ws);
    m_notifier.Show(NonFiniteResultMessage(*bad, m_ws, m_bEnglish).c_str());
    return false;
}

} // namespace

TpaOutcome ComputeTpaResults(const TpaWorkspace& ws, double startSeconds, double endSeconds, CNotifier& notifier,
                             CTpaProgress& progress, int* framesUsed)
{
    TpaFrames frames;
    if (!PlanTpaFrames(ws, startSeconds, endSeconds, notifier, frames))
        return TpaOutcome::Refused;
    TpaRun run(ws, frames, notifier, progress);
    const TpaOutcome outcome = run.Run();
    if (outcome == TpaOutcome::Computed && framesUsed)
        *framesUsed = frames.nFrames;
    return outcome;
}

bool ComputeTpaDiagnostics(const TpaWorkspace& ws, TpaDiagnostics& diagnostics)
{
    const int P = ws.nPaths, R = ws.nResponses, L = ws.nLines;
    if (P < 1 || P > kTpaMaxPaths || R < 1 || L < 1 || !ws.frfFlag || !TpaArraysPresent(ws, TpaLife::Frf))
        return false;
    std::vector<int> rows;
    for (int r = 0; r < R; ++r)
        if (!(ws.heldOut && ws.heldOut[r]))
            rows.push_back(r);
    TpaDiagnostics d;
    d.nPaths = P;
    d.nInversionResponses = static_cast<int>(rows.size());
    d.inversion = ws.inversion;
    d.inversion.alphaRule = TpaAlphaRule::Fixed; // the conditioning only
    const bool weighted = ws.weighting != TpaWeighting::None && ws.responseWeight;
    try {
        if (weighted)
            d.responseWeights.assign(ws.responseWeight, ws.responseWeight + R);
        d.Resize(L);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::atomic<bool> failed{false};
    CWorkerPoolLease lease;
    lease.Pool().Run(
        L, kLineChunk,
        [&](int l, int) {
            ComplexMatrixRows h(rows.size() * static_cast<std::size_t>(P), 0.0);
            for (std::size_t i = 0; i < rows.size(); ++i)
                for (int p = 0; p < P; ++p)
                    if (ws.frfFlag[p * ws.frfFlagStride + rows[i]])
                        h[i * P + p] = std::complex<double>(ws.frfRe[p][rows[i]][l], ws.frfIm[p][rows[i]][l]) *
                                       (weighted ? ws.responseWeight[rows[i]] : 1.0);
            if (!RecordLineDiagnostics(d, l, SingularValues(h, static_cast<int>(rows.size()), P)))
                failed = true;
        },
        nullptr);
    if (failed)
        return false;
    if (TpaArraysPresent(ws, TpaLife::Result))
        d.validationRmsErrorDb = ValidationSummary(ws);
    diagnostics = std::move(d);
    return true;
}
