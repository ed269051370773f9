#include "compute/Fft.h"

#include <atomic>
#include <cmath>
#include <cstdint>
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
        long long u = 0;                    // quarter of the stage's block
        std::vector<long long> groups;      // first index of every butterfly group
        std::vector<double> c1, s1, c3, s3; // per position j in a group
    };
    std::vector<Stage> stages;
    // The blocks of at most kSmallBlock points at which the stages above
    // hand over (first index, length): each is finished on its own, all its
    // smaller butterflies and the length-two ones at once, while it sits in
    // registers.
    std::vector<std::pair<long long, int>> smallBlocks;
    // 32-bit indices (the tables stop at 2^30 points): the swap pass reads
    // its list while it moves the values, half the bytes count.
    std::vector<std::pair<int, int>> swaps;
    std::vector<int> fixedPoints; // indices the bit reversal leaves in place
};

// Blocks of this many points or fewer are finished one by one.
constexpr int kSmallBlock = 16;

// The split-radix recursion: a block of length N (above 2) takes one
// butterfly stage, then its first half and its two last quarters go on in
// the same way; a block of length 2 ends in the length-two butterfly. The
// stages above visit exactly these blocks.
void CollectSmallBlocks(FftTable& table, long long first, long long length)
{
    if (length <= kSmallBlock) {
        table.smallBlocks.emplace_back(first, static_cast<int>(length));
        return;
    }
    CollectSmallBlocks(table, first, length / 2);
    CollectSmallBlocks(table, first + length / 2, length / 4);
    CollectSmallBlocks(table, first + 3 * length / 4, length / 4);
}

void BuildStages(FftTable& table, long long n, int m)
{
    CollectSmallBlocks(table, 0, n);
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
            table.swaps.emplace_back(static_cast<int>(i - 1), static_cast<int>(j - 1));
        long long k = n / 2;
        while (k < j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
    std::vector<bool> moved(static_cast<std::size_t>(n), false);
    for (const auto& [i, j] : table.swaps)
        moved[i] = moved[j] = true;
    for (long long i = 0; i < n; ++i)
        if (!moved[i])
            table.fixedPoints.push_back(static_cast<int>(i));
}

// The bit reversal and the 1/n scaling in one pass over the frame. The
// scale is a power of two, so each value is scaled exactly as it would be
// after the swaps.
void SwapAndScale(const FftTable& table, double* x, double* y, double scale)
{
    for (const auto& [i, j] : table.swaps) {
        const double xi = x[i], yi = y[i];
        x[i] = x[j] * scale;
        y[i] = y[j] * scale;
        x[j] = xi * scale;
        y[j] = yi * scale;
    }
    for (const int i : table.fixedPoints) {
        x[i] *= scale;
        y[i] *= scale;
    }
}

// One stage's butterflies of one group, positions 0 .. u - 1: the same
// arithmetic as SplitRadixStages, laid out so the positions vectorise.
inline __attribute__((always_inline)) void
ButterflyGroup(double* __restrict x0, double* __restrict x1, double* __restrict x2, double* __restrict x3,
               double* __restrict y0, double* __restrict y1, double* __restrict y2, double* __restrict y3,
               const double* cc1, const double* ss1, const double* cc3, const double* ss3, long long u)
{
    // All eight values are read before any is written: the four quarters
    // of the first stages lie a multiple of 4 KiB apart, where a write
    // followed by a read of the next quarter stalls on the suspicion that
    // they overlap.
    for (long long j = 0; j < u; ++j) {
        const double a0 = x0[j], a1 = x1[j], a2 = x2[j], a3 = x3[j];
        const double b0 = y0[j], b1 = y1[j], b2 = y2[j], b3 = y3[j];
        double r1 = a0 - a2;
        x0[j] = a0 + a2;
        double r2 = a1 - a3;
        x1[j] = a1 + a3;
        double s1 = b0 - b2;
        y0[j] = b0 + b2;
        double s2 = b1 - b3;
        y1[j] = b1 + b3;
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

// The twiddles of the stages whose quarter is 1, 2 and 4.
struct SmallTwiddles {
    const double* c1[3] = {};
    const double* s1[3] = {};
    const double* c3[3] = {};
    const double* s3[3] = {};
};

constexpr int QuarterIndex(int quarter) { return quarter == 1 ? 0 : quarter == 2 ? 1 : 2; }

// One block of length N, finished: the butterflies of every stage within it
// in the recursion's order, then the length-two ones (the same arithmetic
// as the stage passes and LengthTwoStage, so the same bits).
template <int N>
inline __attribute__((always_inline)) void FinishBlock(double* x, double* y, const SmallTwiddles& t)
{
    if constexpr (N == 2) {
        const double x0 = x[0], x1 = x[1];
        x[0] = x0 + x1;
        x[1] = x0 - x1;
        const double y0 = y[0], y1 = y[1];
        y[0] = y0 + y1;
        y[1] = y0 - y1;
    } else if constexpr (N > 2) {
        constexpr int u = N / 4;
        constexpr int q = QuarterIndex(u);
        ButterflyGroup(x, x + u, x + 2 * u, x + 3 * u, y, y + u, y + 2 * u, y + 3 * u, t.c1[q], t.s1[q], t.c3[q],
                       t.s3[q], u);
        FinishBlock<N / 2>(x, y, t);
        FinishBlock<N / 4>(x + N / 2, y + N / 2, t);
        FinishBlock<N / 4>(x + 3 * N / 4, y + 3 * N / 4, t);
    }
}

// Built for AVX2 and for any x86-64, picked when loaded; neither fuses
// multiply and add, so both round alike.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void TabledStages(const FftTable& table, double* x, double* y)
{
    SmallTwiddles twiddles;
    for (const FftTable::Stage& s : table.stages) {
        if (s.u <= kSmallBlock / 4) {
            const int q = QuarterIndex(static_cast<int>(s.u));
            twiddles.c1[q] = s.c1.data();
            twiddles.s1[q] = s.s1.data();
            twiddles.c3[q] = s.c3.data();
            twiddles.s3[q] = s.s3.data();
        } else {
            StageGroups<0>(s, x, y);
        }
    }
    for (const auto& [first, length] : table.smallBlocks) {
        double* bx = x + first;
        double* by = y + first;
        switch (length) {
        case 16: FinishBlock<16>(bx, by, twiddles); break;
        case 8: FinishBlock<8>(bx, by, twiddles); break;
        case 4: FinishBlock<4>(bx, by, twiddles); break;
        case 2: FinishBlock<2>(bx, by, twiddles); break;
        default: break; // a block of one point has nothing to do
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

void FftFrame::Resize(int n)
{
    constexpr std::size_t kPage = 4096 / sizeof(double), kHalfPage = kPage / 2;
    const std::size_t length = static_cast<std::size_t>(n > 0 ? n : 0);
    const std::size_t imOffset = (length + kPage - 1) / kPage * kPage + kHalfPage;
    m_store.assign(imOffset + length + kPage, 0.0);
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(m_store.data()) / sizeof(double) % kPage;
    m_re = m_store.data() + (kPage - misalignment) % kPage;
    m_im = m_re + imOffset;
}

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
    // 1/n is a power of two: the product is the quotient, exactly.
    const double scale = 1.0 / n;
    if (const FftTable* table = g_tables.byExponent[m].load(std::memory_order_acquire)) {
        TabledStages(*table, x, y);
        SwapAndScale(*table, x, y, scale);
        return;
    }
    SplitRadixStages(x, y, n, m);
    LengthTwoStage(x, y, n);
    BitReverse(x, y, n);
    for (int i = 0; i < n; ++i) {
        x[i] *= scale;
        y[i] *= scale;
    }
}
