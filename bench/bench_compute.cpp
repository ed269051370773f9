// The computation's numeric routines at the sizes the analysis uses: a
// frame of 2048 samples, the real form of the normal equations of 6 and 50
// paths, and the real form of 50 paths' cross-spectral matrix.
#include "compute/Fft.h"
#include "compute/HermitianEigen.h"
#include "compute/LuSolver.h"
#include "compute/Matrix.h"
#include "compute/RealEigenvalues.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

class SilentNotifier : public CNotifier {
public:
    bool IsEnglish() const override { return true; }
    void Show(const char*) override {}
};

std::vector<double> RandomValues(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> values(count);
    for (double& v : values)
        v = value(random);
    return values;
}

void CopyInto(double** matrix, const std::vector<double>& values, int n)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            matrix[i][j] = values[static_cast<std::size_t>(i) * n + j];
}

// The frame lies where the analysis puts it, in an FftFrame.
void BM_Fft(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> frame = RandomValues(n, 1);
    FftFrame buffers(n);
    double* x = buffers.Re();
    double* y = buffers.Im();
    if (state.range(1) != 0 && !PrepareFft(n)) {
        state.SkipWithError("no twiddle table");
        return;
    }
    for (auto _ : state) {
        std::copy(frame.begin(), frame.end(), x);
        std::fill(y, y + n, 0.0);
        if (!Fft(x, y, n)) {
            state.SkipWithError("length refused");
            return;
        }
        benchmark::DoNotOptimize(x);
    }
}
// Second argument 1: with the length's table prepared, as the analysis runs it;
// 0: the first transform prepares it.
BENCHMARK(BM_Fft)->Args({2048, 0})->Args({2048, 1});

// The prepared transform alone: the copy of the frame into place (which
// BM_Fft counts) is left out of the figure.
void BM_FftTransformOnly(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> frame = RandomValues(n, 1);
    FftFrame buffers(n);
    double* x = buffers.Re();
    double* y = buffers.Im();
    if (!PrepareFft(n)) {
        state.SkipWithError("no twiddle table");
        return;
    }
    for (auto _ : state) {
        std::copy(frame.begin(), frame.end(), x);
        std::fill(y, y + n, 0.0);
        const auto start = std::chrono::steady_clock::now();
        const bool transformed = Fft(x, y, n);
        benchmark::DoNotOptimize(x);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!transformed) {
            state.SkipWithError("length refused");
            return;
        }
    }
}
BENCHMARK(BM_FftTransformOnly)->Arg(2048)->UseManualTime();

// One factorisation and one solve, as the force identification does per
// line (the copy of the matrix is part of the figure; it is n^2 against n^3).
void BM_LuDecomposeSolve(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<double> values = RandomValues(static_cast<std::size_t>(n) * n, 2);
    for (int i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i) * n + i] += n;
    const std::vector<double> rhs = RandomValues(n, 3);
    double** a = NewMatrix(n, n);
    std::vector<int> indx(n);
    std::vector<double> b(n);
    SilentNotifier notifier;
    for (auto _ : state) {
        CopyInto(a, values, n);
        b = rhs;
        double d;
        LuDecompose(notifier, a, n, indx.data(), &d);
        LuSolve(a, n, indx.data(), b.data());
        benchmark::DoNotOptimize(b.data());
    }
    FreeMatrix(a);
}
BENCHMARK(BM_LuDecomposeSolve)->Arg(12)->Arg(100);

// The real form of a Hermitian positive semi-definite matrix, as the
// decomposition hands it over.
void BM_RealEigenvalues(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int half = n / 2;
    const std::vector<double> g = RandomValues(static_cast<std::size_t>(n) * n, 4);
    std::vector<double> values(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < half; ++i)
        for (int j = 0; j < half; ++j) {
            double re = 0.0, im = 0.0; // (G G^H)[i][j], G = gRe + j gIm
            for (int k = 0; k < half; ++k) {
                const double ar = g[i * n + k], ai = g[i * n + half + k];
                const double br = g[j * n + k], bi = g[j * n + half + k];
                re += ar * br + ai * bi;
                im += ai * br - ar * bi;
            }
            values[i * n + j] = values[(half + i) * n + half + j] = re;
            values[i * n + half + j] = -im;
            values[(half + i) * n + j] = im;
        }
    double** a = NewMatrix(n, n);
    std::vector<double> wr(n), wi(n);
    for (auto _ : state) {
        CopyInto(a, values, n);
        RealEigenvalues(a, n, wr.data(), wi.data());
        benchmark::DoNotOptimize(wr.data());
    }
    FreeMatrix(a);
}
BENCHMARK(BM_RealEigenvalues)->Arg(100);

} // namespace

namespace {

// One line's whole decomposition at 50 paths: the eigenvalues of a force
// cross-spectral matrix of 20 frames (rank 20, as in a short record) and
// its 50 eigenvectors, with the work memory kept between lines.
void BM_HermitianEigen(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0)), frames = static_cast<int>(state.range(1));
    const std::vector<double> f = RandomValues(static_cast<std::size_t>(n) * frames * 2, 5);
    double** sRe = NewMatrix(n, n);
    double** sIm = NewMatrix(n, n);
    double** vRe = NewMatrix(n, n);
    double** vIm = NewMatrix(n, n);
    std::vector<double> lambda(n);
    HermitianEigenWork work;
    SilentNotifier notifier;
    std::vector<double> re(static_cast<std::size_t>(n) * n), im(static_cast<std::size_t>(n) * n);
    for (int p = 0; p < n; ++p)
        for (int q = 0; q < n; ++q) {
            double sr = 0.0, si = 0.0; // sum over frames of F_p conj(F_q)
            for (int k = 0; k < frames; ++k) {
                const double ar = f[(p * frames + k) * 2], ai = f[(p * frames + k) * 2 + 1];
                const double br = f[(q * frames + k) * 2], bi = f[(q * frames + k) * 2 + 1];
                sr += ar * br + ai * bi;
                si += ai * br - ar * bi;
            }
            re[p * n + q] = sr / frames;
            im[p * n + q] = si / frames;
        }
    for (auto _ : state) {
        CopyInto(sRe, re, n);
        CopyInto(sIm, im, n);
        HermitianEigen(notifier, sRe, sIm, n, vRe, vIm, lambda.data(), work);
        benchmark::DoNotOptimize(vRe[0]);
    }
    for (double** m : {sRe, sIm, vRe, vIm})
        FreeMatrix(m);
}
BENCHMARK(BM_HermitianEigen)->Args({6, 75})->Args({50, 20})->Unit(benchmark::kMicrosecond);

} // namespace
