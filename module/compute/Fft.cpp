#include "compute/Fft.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

// m with 2^m == n, or 0 when n is not such a power.
int PowerOfTwoExponent(int n)
{
    for (int m = 1; m <= 30; ++m)
        if ((1 << m) == n)
            return m;
    return 0;
}

// The m - 1 split-radix stages. Indices are 64-bit: the stride grows to four
// times the length before the loop ends.
void SplitRadixStages(double* x, double* y, long long n, int m)
{
    const double twoPi = 8.0 * std::atan(1.0);
    long long b = 2 * n;
    for (int stage = 1; stage < m; ++stage) {
        b /= 2;
        const long long u = b / 4;
        const double e = twoPi / static_cast<double>(b);
        double a = 0.0;
        for (long long j = 0; j < u; ++j) {
            const double a3 = 3.0 * a;
            const double cc1 = std::cos(a), ss1 = std::sin(a);
            const double cc3 = std::cos(a3), ss3 = std::sin(a3);
            a = static_cast<double>(j + 1) * e;
            long long is = j, id = 2 * b;
            do {
                for (long long i0 = is; i0 < n; i0 += id) {
                    const long long i1 = i0 + u, i2 = i1 + u, i3 = i2 + u;
                    double r1 = x[i0] - x[i2];
                    x[i0] += x[i2];
                    double r2 = x[i1] - x[i3];
                    x[i1] += x[i3];
                    double s1 = y[i0] - y[i2];
                    y[i0] += y[i2];
                    double s2 = y[i1] - y[i3];
                    y[i1] += y[i3];
                    const double s3 = r1 - s2;
                    r1 = r1 + s2;
                    s2 = r2 - s1;
                    r2 = r2 + s1;
                    x[i2] = r1 * cc1 - s2 * ss1;
                    y[i2] = -s2 * cc1 - r1 * ss1;
                    x[i3] = s3 * cc3 + r2 * ss3;
                    y[i3] = r2 * cc3 - s3 * ss3;
                }
                is = 2 * id - b + j;
                id = 4 * id;
            } while (is < n - 1);
        }
    }
}

void LengthTwoStage(double* x, double* y, long long n)
{
    long long is = 0, id = 4;
    do {
        for (long long i0 = is; i0 < n; i0 += id) {
            const double x0 = x[i0], x1 = x[i0 + 1];
            x[i0] = x0 + x1;
            x[i0 + 1] = x0 - x1;
            const double y0 = y[i0], y1 = y[i0 + 1];
            y[i0] = y0 + y1;
            y[i0 + 1] = y0 - y1;
        }
        is = 2 * id - 2;
        id = 4 * id;
    } while (is < n - 1);
}

// Counters are 1-based, as in the published algorithm.
void BitReverse(double* x, double* y, long long n)
{
    long long j = 1;
    for (long long i = 1; i < n; ++i) {
        if (i < j) {
            std::swap(x[i - 1], x[j - 1]);
            std::swap(y[i - 1], y[j - 1]);
        }
        long long k = n / 2;
        while (k < j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

// The twiddles and the butterfly groups of every stage of one length, and
// the swaps of the bit reversal, worked out once. The twiddles are computed
// by the same expressions as SplitRadixStages evaluates them, so both give
// the same transform bit for bit.
struct FftTable {
    struct Stage {
        long long u = 0;                 // quarter of the stage's block
        std::vector<long long> groups;   // first index of every butterfly group
        std::vector<double> c1, s1, c3, s3; // per position j in a group
    };
    std::vector<Stage> stages;
    std::vector<std::pair<long long, long long>> swaps;
};

void BuildStages(FftTable& table, long long n, int m)
{
    const double twoPi = 8.0 * std::atan(1.0);
    long long b = 2 * n;
    for (int stage = 1; stage < m; ++stage) {
        b /= 2;
        FftTable::Stage s;
        s.u = b / 4;
        const double e = twoPi / static_cast<double>(b);
        double a = 0.0;
        for (long long j = 0; j < s.u; ++j) {
            const double a3 = 3.0 * a;
            s.c1.push_back(std::cos(a));
            s.s1.push_back(std::sin(a));
            s.c3.push_back(std::cos(a3));
            s.s3.push_back(std::sin(a3));
            a = static_cast<double>(j + 1) * e;
        }
        // The groups position j = 0 visits; position j visits the same
        // groups shifted by j.
        long long is = 0, id = 2 * b;
        do {
            for (long long i0 = is; i0 < n; i0 += id)
                s.groups.push_back(i0);
            is = 2 * id - b;
            id = 4 * id;
        } while (is < n - 1);
        table.stages.push_back(std::move(s));
    }
}

void BuildSwaps(FftTable& table, long long n)
{
    long long j = 1;
    for (long long i = 1; i < n; ++i) {
        if (i < j)
            table.swaps.emplace_back(i - 1, j - 1);
        long long k = n / 2;
        while (k < j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

// One stage's butterflies of one group, positions 0 .. u - 1: the same
// arithmetic as SplitRadixStages, laid out so the positions vectorise.
inline __attribute__((always_inline)) void ButterflyGroup(double* __restrict x0, double* __restrict x1, double* __restrict x2, double* __restrict x3,
                    double* __restrict y0, double* __restrict y1, double* __restrict y2, double* __restrict y3,
                    const double* cc1, const double* ss1, const double* cc3, const double* ss3, long long u)
{
    for (long long j = 0; j < u; ++j) {
        double r1 = x0[j] - x2[j];
        x0[j] += x2[j];
        double r2 = x1[j] - x3[j];
        x1[j] += x3[j];
        double s1 = y0[j] - y2[j];
        y0[j] += y2[j];
        double s2 = y1[j] - y3[j];
        y1[j] += y3[j];
        const double s3 = r1 - s2;
        r1 = r1 + s2;
        s2 = r2 - s1;
        r2 = r2 + s1;
        x2[j] = r1 * cc1[j] - s2 * ss1[j];
        y2[j] = -s2 * cc1[j] - r1 * ss1[j];
        x3[j] = s3 * cc3[j] + r2 * ss3[j];
        y3[j] = r2 * cc3[j] - s3 * ss3[j];
    }
}

// The groups of one stage; a fixed quarter U (the last stages' 1, 2 and 4)
// lets the compiler unroll a group's few butterflies.
template <long long U>
inline __attribute__((always_inline)) void StageGroups(const FftTable::Stage& s, double* x, double* y)
{
    const long long u = U > 0 ? U : s.u;
    for (long long g : s.groups)
        ButterflyGroup(x + g, x + g + u, x + g + 2 * u, x + g + 3 * u, y + g, y + g + u, y + g + 2 * u, y + g + 3 * u,
                       s.c1.data(), s.s1.data(), s.c3.data(), s.s3.data(), u);
}

// Built for AVX2 and for any x86-64, picked when loaded; neither fuses
// multiply and add, so both round alike.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void TabledStages(const FftTable& table, double* x, double* y)
{
    for (const FftTable::Stage& s : table.stages) {
        switch (s.u) {
        case 1: StageGroups<1>(s, x, y); break;
        case 2: StageGroups<2>(s, x, y); break;
        case 4: StageGroups<4>(s, x, y); break;
        default: StageGroups<0>(s, x, y); break;
        }
    }
}

// The tables made so far, by exponent; released when the library is
// unloaded (no transform runs then).
struct FftTables {
    std::atomic<const FftTable*> byExponent[31] = {};
    std::mutex mutex;
    ~FftTables()
    {
        for (auto& table : byExponent)
            delete table.load();
    }
};

FftTables g_tables;

} // namespace

bool PrepareFft(int n)
{
    const int m = PowerOfTwoExponent(n);
    if (m == 0)
        return false;
    std::lock_guard<std::mutex> lock(g_tables.mutex);
    if (g_tables.byExponent[m].load(std::memory_order_relaxed))
        return true;
    try {
        auto table = std::make_unique<FftTable>();
        BuildStages(*table, n, m);
        BuildSwaps(*table, n);
        // Kept from now on: transforms on any thread may be reading it.
        g_tables.byExponent[m].store(table.release(), std::memory_order_release);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void Fft(double* x, double* y, int n)
{
    const int m = PowerOfTwoExponent(n);
    if (m == 0)
        return;
    if (const FftTable* table = g_tables.byExponent[m].load(std::memory_order_acquire)) {
        TabledStages(*table, x, y);
        LengthTwoStage(x, y, n);
        for (const auto& [i, j] : table->swaps) {
            std::swap(x[i], x[j]);
            std::swap(y[i], y[j]);
        }
    } else {
        SplitRadixStages(x, y, n, m);
        LengthTwoStage(x, y, n);
        BitReverse(x, y, n);
    }
    // 1/n is a power of two: the product is the quotient, exactly.
    const double scale = 1.0 / n;
    for (int i = 0; i < n; ++i) {
        x[i] *= scale;
        y[i] *= scale;
    }
}
