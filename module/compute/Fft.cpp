#include "compute/Fft.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// ---- The direct transform: short lengths, and any length without a table ----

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

void DirectFft(double* x, double* y, int n, int m, double scale)
{
    SplitRadixStages(x, y, n, m);
    LengthTwoStage(x, y, n);
    BitReverse(x, y, n);
    for (int i = 0; i < n; ++i) {
        x[i] *= scale;
        y[i] *= scale;
    }
}

// ---- The tabled transform ----
//
// Radix-4 stages (one radix-2 stage first when the count of bits asks for
// it) of decimation in frequency, down to blocks of 8 points; then one pass
// finishes the blocks and puts the result in natural order. Write an index
// as [h | g | p]: h the block's 3 top bits, g the middle bits, p the
// position in the block. The 8-point transform of block (h, g) gives, at its
// line q, the frame's line [q | rev g | rev h]; so the 64 points of group g
// go, transposed, to the 64 points of group rev g. The groups are finished
// pair by pair, with the 8 blocks of a group side by side in the 4 lanes of
// two vectors.

// The shortest length the tables serve: the finishing pass needs a group
// (8 blocks of 8 points).
constexpr int kMinTabledExponent = 6;
constexpr int kBlock = 8;

// The vectors below are passed only between functions of this file, all
// inlined: the warning that their passing differs with and without AVX
// concerns no call here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// Four doubles, one per lane (two SSE registers each without AVX).
using Vec = double __attribute__((vector_size(32)));

inline __attribute__((always_inline)) Vec Load(const double* p)
{
    Vec v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline __attribute__((always_inline)) void Store(double* p, const Vec& v) { std::memcpy(p, &v, sizeof v); }

struct Complex4 {
    Vec re, im;
};

inline __attribute__((always_inline)) Complex4 operator+(const Complex4& a, const Complex4& b)
{
    return {a.re + b.re, a.im + b.im};
}
inline __attribute__((always_inline)) Complex4 operator-(const Complex4& a, const Complex4& b)
{
    return {a.re - b.re, a.im - b.im};
}
inline __attribute__((always_inline)) Complex4 TimesMinusJ(const Complex4& a) { return {a.im, -a.re}; }

// a times (c - j s): the twiddles exp(-j angle) are kept as cos and sin.
inline __attribute__((always_inline)) Complex4 TimesConjugate(const Complex4& a, const Vec& c, const Vec& s)
{
    return {a.re * c + a.im * s, a.im * c - a.re * s};
}

inline __attribute__((always_inline)) Complex4 LoadComplex(const double* x, const double* y, long long i)
{
    return {Load(x + i), Load(y + i)};
}

inline __attribute__((always_inline)) void StoreComplex(double* x, double* y, long long i, const Complex4& a)
{
    Store(x + i, a.re);
    Store(y + i, a.im);
}

// One stage: its radix (2 or 4), the distance u between the points of a
// butterfly, and per run of four positions j the cos and sin of the
// twiddles w^j, w^2j, w^3j (w^j only for radix 2) in the order read.
struct FftStage {
    int radix = 4;
    long long u = 0;
    std::vector<double> twiddles;
};

struct FftTable {
    std::vector<FftStage> stages;
    // (g, rev g) with g <= rev g: the groups finished together.
    std::vector<std::pair<int, int>> groupPairs;
};

// The 4-point transform, lines in natural order.
inline __attribute__((always_inline)) void FourPoint(const Complex4 z[4], Complex4 out[4])
{
    const Complex4 s0 = z[0] + z[2], s1 = z[0] - z[2], s2 = z[1] + z[3], s3 = TimesMinusJ(z[1] - z[3]);
    out[0] = s0 + s2;
    out[1] = s1 + s3;
    out[2] = s0 - s2;
    out[3] = s1 - s3;
}

// Radix 2 of decimation in frequency on blocks of 2u points: the sum stays
// in the first half, the difference times w^j goes to the second.
inline __attribute__((always_inline)) void RadixTwoStage(const FftStage& s, double* x, double* y, long long n)
{
    const long long u = s.u;
    for (long long block = 0; block < n; block += 2 * u) {
        const double* w = s.twiddles.data();
        for (long long j = block; j < block + u; j += 4, w += 8) {
            const Complex4 a0 = LoadComplex(x, y, j), a1 = LoadComplex(x, y, j + u);
            StoreComplex(x, y, j, a0 + a1);
            StoreComplex(x, y, j + u, TimesConjugate(a0 - a1, Load(w), Load(w + 4)));
        }
    }
}

// Radix 4 as two radix-2 steps in one: the 4-point transforms, twiddled,
// put their lines 0, 2, 1 and 3 in the quarters (the block's lines 4k,
// 4k + 2, 4k + 1 and 4k + 3), so the order stays the radix-2 one (bit
// reversed). All eight values are read before any is written: the quarters of the first stages lie a multiple of 4 KiB
// apart, where a read after a write to another quarter stalls on a suspected overlap.
inline __attribute__((always_inline)) void RadixFourStage(const FftStage& s, double* x, double* y, long long n)
{
    const long long u = s.u;
    for (long long block = 0; block < n; block += 4 * u) {
        const double* w = s.twiddles.data();
        for (long long j = block; j < block + u; j += 4, w += 24) {
            const Complex4 a[4] = {LoadComplex(x, y, j), LoadComplex(x, y, j + u), LoadComplex(x, y, j + 2 * u),
                                   LoadComplex(x, y, j + 3 * u)};
            Complex4 line[4];
            FourPoint(a, line);
            StoreComplex(x, y, j, line[0]);
            StoreComplex(x, y, j + u, TimesConjugate(line[2], Load(w + 8), Load(w + 12)));
            StoreComplex(x, y, j + 2 * u, TimesConjugate(line[1], Load(w), Load(w + 4)));
            StoreComplex(x, y, j + 3 * u, TimesConjugate(line[3], Load(w + 16), Load(w + 20)));
        }
    }
}

// rev of a 3-bit number.
constexpr int kReversed3[kBlock] = {0, 4, 2, 6, 1, 5, 3, 7};

// Rows a..d (four values each) become columns: lane l of the new a is the
// old row l's first value, and so on.
inline __attribute__((always_inline)) void Transpose(Vec& a, Vec& b, Vec& c, Vec& d)
{
    const Vec ab02 = __builtin_shufflevector(a, b, 0, 4, 2, 6), ab13 = __builtin_shufflevector(a, b, 1, 5, 3, 7);
    const Vec cd02 = __builtin_shufflevector(c, d, 0, 4, 2, 6), cd13 = __builtin_shufflevector(c, d, 1, 5, 3, 7);
    a = __builtin_shufflevector(ab02, cd02, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab13, cd13, 0, 1, 4, 5);
    c = __builtin_shufflevector(ab02, cd02, 2, 3, 6, 7);
    d = __builtin_shufflevector(ab13, cd13, 2, 3, 6, 7);
}

// The 8 points of four blocks, point p of block l in lane l of column[p].
// The blocks are those whose h reversed is 4 half + l, so that the lanes of
// a result land side by side.
inline __attribute__((always_inline)) void LoadColumns(const double* part, long long hStride, int half, Vec column[8])
{
    for (int l = 0; l < 4; ++l) {
        const double* row = part + kReversed3[4 * half + l] * hStride;
        column[l] = Load(row);
        column[4 + l] = Load(row + 4);
    }
    Transpose(column[0], column[1], column[2], column[3]);
    Transpose(column[4], column[5], column[6], column[7]);
}

// The 8-point transform of each lane, lines in natural order: a radix-2
// step (twiddles the eighth roots), then 4-point transforms of the halves
// give the even and the odd lines.
inline __attribute__((always_inline)) void EightPoint(const Complex4 c[8], Complex4 line[8])
{
    const double half = std::sqrt(0.5);
    Complex4 sum[4], difference[4];
    for (int p = 0; p < 4; ++p) {
        sum[p] = c[p] + c[p + 4];
        difference[p] = c[p] - c[p + 4];
    }
    const Complex4 d1 = difference[1], d3 = difference[3];
    difference[1] = {(d1.re + d1.im) * half, (d1.im - d1.re) * half};  // times (1 - j) / sqrt 2
    difference[2] = TimesMinusJ(difference[2]);                        // times -j
    difference[3] = {(d3.im - d3.re) * half, -(d3.re + d3.im) * half}; // times (-1 - j) / sqrt 2
    Complex4 even[4], odd[4];
    FourPoint(sum, even);
    FourPoint(difference, odd);
    for (int k = 0; k < 4; ++k) {
        line[2 * k] = even[k];
        line[2 * k + 1] = odd[k];
    }
}

// Finishes group g (its blocks at x + g * 8 + h * hStride) and writes the
// lines, scaled, to out: line q of block h to out[q * outStride + rev h].
// Every value is read before any is written.
inline __attribute__((always_inline)) void FinishGroup(const double* x, const double* y, long long hStride,
                                                       double* outX, double* outY, long long outStride,
                                                       const Vec& scale)
{
    Complex4 line[2][kBlock];
    for (int half = 0; half < 2; ++half) {
        Vec re[kBlock], im[kBlock];
        LoadColumns(x, hStride, half, re);
        LoadColumns(y, hStride, half, im);
        Complex4 column[kBlock];
        for (int p = 0; p < kBlock; ++p)
            column[p] = {re[p], im[p]};
        EightPoint(column, line[half]);
    }
    for (int q = 0; q < kBlock; ++q)
        for (int half = 0; half < 2; ++half) {
            Store(outX + q * outStride + 4 * half, line[half][q].re * scale);
            Store(outY + q * outStride + 4 * half, line[half][q].im * scale);
        }
}

// Group g and group rev g swap their places. The first one's lines wait in
// a small buffer until the second's points have been read.
inline __attribute__((always_inline)) void FinishGroups(const FftTable& table, double* x, double* y, long long n,
                                                        const Vec& scale)
{
    const long long hStride = n / kBlock;
    double bufferX[kBlock * kBlock], bufferY[kBlock * kBlock];
    for (const auto& [g, reversed] : table.groupPairs) {
        double* gx = x + kBlock * g;
        double* gy = y + kBlock * g;
        double* rx = x + kBlock * reversed;
        double* ry = y + kBlock * reversed;
        FinishGroup(gx, gy, hStride, bufferX, bufferY, kBlock, scale);
        if (reversed != g)
            FinishGroup(rx, ry, hStride, gx, gy, hStride, scale);
        for (int q = 0; q < kBlock; ++q) {
            std::memcpy(rx + q * hStride, bufferX + q * kBlock, sizeof(double) * kBlock);
            std::memcpy(ry + q * hStride, bufferY + q * kBlock, sizeof(double) * kBlock);
        }
    }
}

// Built for AVX2 and for any x86-64, picked when loaded; neither fuses
// multiply and add, so both round alike. Not under ThreadSanitizer (see
// EliminateStepsFromRow in LuSolver.cpp).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void TabledFft(const FftTable& table, double* x, double* y, long long n, double scale)
{
    for (const FftStage& s : table.stages) {
        if (s.radix == 2)
            RadixTwoStage(s, x, y, n);
        else
            RadixFourStage(s, x, y, n);
    }
    const Vec scales = {scale, scale, scale, scale};
    FinishGroups(table, x, y, n, scales);
}

#pragma GCC diagnostic pop

// The cos and sin of w^(k j), w = exp(-j 2 pi / length), for the four
// positions from j, appended as two runs of four.
void AppendTwiddles(std::vector<double>& twiddles, long long j, long long k, long long length)
{
    const double twoPi = 8.0 * std::atan(1.0);
    for (int part = 0; part < 2; ++part)
        for (long long i = j; i < j + 4; ++i) {
            // k i stays below the length: the angle is less than a turn.
            const double angle = twoPi * static_cast<double>(k * i) / static_cast<double>(length);
            twiddles.push_back(part == 0 ? std::cos(angle) : std::sin(angle));
        }
}

FftStage MakeStage(int radix, long long u)
{
    FftStage s;
    s.radix = radix;
    s.u = u;
    const long long length = radix * u;
    for (long long j = 0; j < u; j += 4)
        for (long long k = 1; k < radix; ++k)
            AppendTwiddles(s.twiddles, j, k, length);
    return s;
}

int ReverseBits(int value, int bits)
{
    int reversed = 0;
    for (int b = 0; b < bits; ++b)
        reversed |= ((value >> b) & 1) << (bits - 1 - b);
    return reversed;
}

void BuildTable(FftTable& table, int m)
{
    int bits = m; // of the blocks still to split
    if ((m - 3) % 2 != 0) {
        table.stages.push_back(MakeStage(2, 1LL << (bits - 1)));
        bits -= 1;
    }
    for (; bits > 3; bits -= 2)
        table.stages.push_back(MakeStage(4, 1LL << (bits - 2)));
    const int groupBits = m - 6;
    for (int g = 0; g < (1 << groupBits); ++g) {
        const int reversed = ReverseBits(g, groupBits);
        if (g <= reversed)
            table.groupPairs.emplace_back(g, reversed);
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

const FftTable* TableFor(int m) { return g_tables.byExponent[m].load(std::memory_order_acquire); }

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
    if (m < kMinTabledExponent)
        return true; // the direct transform needs no table
    std::lock_guard<std::mutex> lock(g_tables.mutex);
    if (g_tables.byExponent[m].load(std::memory_order_relaxed))
        return true;
    try {
        auto table = std::make_unique<FftTable>();
        BuildTable(*table, m);
        // Kept from now on: transforms on any thread may be reading it.
        g_tables.byExponent[m].store(table.release(), std::memory_order_release);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool IsFftLength(long long n) { return n >= 2 && n <= (1LL << 30) && PowerOfTwoExponent(static_cast<int>(n)) != 0; }

bool Fft(double* x, double* y, int n)
{
    const int m = PowerOfTwoExponent(n);
    if (m == 0)
        return false;
    // 1/n is a power of two: the product is the quotient, exactly.
    const double scale = 1.0 / n;
    if (m >= kMinTabledExponent) {
        const FftTable* table = TableFor(m);
        if (!table && PrepareFft(n))
            table = TableFor(m);
        if (table) {
            TabledFft(*table, x, y, n, scale);
            return true;
        }
    }
    DirectFft(x, y, n, m, scale);
    return true;
}
