#include "compute/Fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using Complex = std::complex<double>;

// The transform's definition, term by term.
std::vector<Complex> NaiveDft(const std::vector<double>& x, const std::vector<double>& y)
{
    const std::size_t n = x.size();
    std::vector<Complex> result(n);
    for (std::size_t k = 0; k < n; ++k) {
        Complex sum = 0.0;
        for (std::size_t t = 0; t < n; ++t) {
            const double angle = -2.0 * M_PI * static_cast<double>((k * t) % n) / static_cast<double>(n);
            sum += Complex(x[t], y[t]) * std::polar(1.0, angle);
        }
        result[k] = sum / static_cast<double>(n);
    }
    return result;
}

constexpr double kSentinel = -12345.0;

// Runs Fft on copies with a sentinel after each buffer.
void Transform(std::vector<double>& x, std::vector<double>& y)
{
    x.push_back(kSentinel);
    y.push_back(kSentinel);
    EXPECT_TRUE(Fft(x.data(), y.data(), static_cast<int>(x.size()) - 1));
    EXPECT_EQ(x.back(), kSentinel);
    EXPECT_EQ(y.back(), kSentinel);
    x.pop_back();
    y.pop_back();
}

TEST(FftTest, MatchesNaiveDftForEveryPowerOfTwoUpTo2048)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int n = 2; n <= 2048; n *= 2) {
        std::vector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = value(random);
            y[i] = value(random);
        }
        const std::vector<Complex> expected = NaiveDft(x, y);
        Transform(x, y);
        // Inputs of size 1; after the division by n the naive sum's rounding
        // (about sqrt(n) eps relative to n terms) stays below a few eps, and the
        // fast transform's (log2 n stages) likewise.
        const double tolerance = 16.0 * std::numeric_limits<double>::epsilon();
        for (int k = 0; k < n; ++k) {
            ASSERT_NEAR(x[k], expected[k].real(), tolerance) << "n " << n << " k " << k;
            ASSERT_NEAR(y[k], expected[k].imag(), tolerance) << "n " << n << " k " << k;
        }
    }
}

// Each test runs in a process of its own, so no length is prepared before
// the first transform here.
TEST(FftTest, PreparedLengthsGiveTheSameBitsAndTheNaiveDft)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int n = 2; n <= (1 << 16); n *= 2) {
        std::vector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = value(random);
            y[i] = value(random);
        }
        std::vector<double> xDirect = x, yDirect = y;
        Transform(xDirect, yDirect);
        ASSERT_TRUE(PrepareFft(n)) << n;
        ASSERT_TRUE(PrepareFft(n)) << "twice is fine";
        std::vector<double> xTabled = x, yTabled = y;
        Transform(xTabled, yTabled);
        ASSERT_EQ(xTabled, xDirect) << "n " << n;
        ASSERT_EQ(yTabled, yDirect) << "n " << n;
        if (n <= 512) {
            const std::vector<Complex> expected = NaiveDft(x, y);
            for (int k = 0; k < n; ++k) {
                ASSERT_NEAR(xTabled[k], expected[k].real(), 16.0 * std::numeric_limits<double>::epsilon());
                ASSERT_NEAR(yTabled[k], expected[k].imag(), 16.0 * std::numeric_limits<double>::epsilon());
            }
        }
    }
    EXPECT_FALSE(PrepareFft(1000));
    EXPECT_FALSE(PrepareFft(0));
}

// Longer frames than the naive sum can check: an impulse at t0 has every
// line known, (1/n) exp(-j 2 pi k t0 / n), all of them apart, so a line out
// of place or a wrong twiddle shows at once.
TEST(FftTest, ImpulseGivesItsClosedFormAtEveryLineOfLongFrames)
{
    for (int n = 64; n <= (1 << 18); n *= 2) {
        for (const int t0 : {1, n / 2 + n / 8 + 3, n - 1}) {
            std::vector<double> x(n, 0.0), y(n, 0.0);
            x[t0] = 1.0;
            Transform(x, y);
            // Each line is a product of about log2 n roundings of size 1/n.
            const double tolerance = 16.0 * std::numeric_limits<double>::epsilon() / n;
            for (int k = 0; k < n; ++k) {
                const long long turn = static_cast<long long>(k) * t0 % n;
                const double angle = -2.0 * M_PI * static_cast<double>(turn) / n;
                ASSERT_NEAR(x[k], std::cos(angle) / n, tolerance) << "n " << n << " t0 " << t0 << " k " << k;
                ASSERT_NEAR(y[k], std::sin(angle) / n, tolerance) << "n " << n << " t0 " << t0 << " k " << k;
            }
        }
    }
}

TEST(FftTest, ConstantFrameGivesOnlyTheDcLine)
{
    std::vector<double> x(64, 2.0), y(64, 0.0);
    Transform(x, y);
    EXPECT_NEAR(x[0], 2.0, 1e-15);
    for (int k = 1; k < 64; ++k) {
        EXPECT_NEAR(x[k], 0.0, 1e-15) << k;
        EXPECT_NEAR(y[k], 0.0, 1e-15) << k;
    }
}

TEST(FftTest, CosineGivesHalfItsAmplitudeAtItsLineAndTheMirror)
{
    const int n = 256, line = 10;
    const double amplitude = 3.0;
    std::vector<double> x(n), y(n, 0.0);
    for (int t = 0; t < n; ++t)
        x[t] = amplitude * std::cos(2.0 * M_PI * line * t / n);
    Transform(x, y);
    for (int k = 0; k < n; ++k) {
        const double expected = (k == line || k == n - line) ? amplitude / 2.0 : 0.0;
        EXPECT_NEAR(x[k], expected, 1e-13) << k;
        EXPECT_NEAR(y[k], 0.0, 1e-13) << k;
    }
}

TEST(FftTest, LengthTwoIsHalfSumAndHalfDifference)
{
    std::vector<double> x = {5.0, 1.0}, y = {2.0, -4.0};
    Transform(x, y);
    EXPECT_DOUBLE_EQ(x[0], 3.0);
    EXPECT_DOUBLE_EQ(x[1], 2.0);
    EXPECT_DOUBLE_EQ(y[0], -1.0);
    EXPECT_DOUBLE_EQ(y[1], 3.0);
}

struct LengthCase {
    int n;
    bool transformed;
};

// Every length the transform refuses, and the edges it takes. A refused
// length touches nothing, so a buffer of at most 4096 stands for any length.
TEST(FftTest, RefusesLengthsThatAreNoPowerOfTwoFrom2To2To30AndLeavesTheArrays)
{
    const LengthCase cases[] = {
        {0, false},       {1, false},        {-1, false},      {-8, false},           {3, false},
        {6, false},       {1000, false},     {(1 << 30) + 1, false}, {std::numeric_limits<int>::max(), false},
        {std::numeric_limits<int>::min(), false}, {2, true},  {4, true}, {1 << 10, true},
    };
    for (const LengthCase& c : cases) {
        EXPECT_EQ(IsFftLength(c.n), c.transformed) << c.n;
        if (c.transformed)
            continue;
        const auto size = static_cast<std::size_t>(std::clamp(c.n, 8, 4096));
        std::vector<double> x(size, 1.5), y(size, -0.5);
        EXPECT_FALSE(Fft(x.data(), y.data(), c.n)) << c.n;
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_EQ(x[i], 1.5) << c.n;
            EXPECT_EQ(y[i], -0.5) << c.n;
        }
    }
    // Lengths an int cannot carry, as a plan works them out.
    EXPECT_TRUE(IsFftLength(1LL << 30));
    EXPECT_FALSE(IsFftLength(1LL << 31));
    EXPECT_FALSE(IsFftLength(1LL << 40));
}

// The parts of a frame do not overlap, start half a page apart within a
// page, survive a move, and transform as any two arrays do.
TEST(FftTest, FramePartsAreApartAndTransformAsSeparateArrays)
{
    for (int n : {2, 512, 2048, 4096}) {
        FftFrame moved(n);
        FftFrame frame = std::move(moved);
        const auto address = [](const double* p) { return reinterpret_cast<std::uintptr_t>(p); };
        EXPECT_GE(address(frame.Im()), address(frame.Re() + n)) << n;
        EXPECT_EQ(address(frame.Re()) % 4096, 0u) << n;
        EXPECT_EQ(address(frame.Im()) % 4096, 2048u) << n;
        std::mt19937 random(static_cast<unsigned>(n));
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        std::vector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) {
            frame.Re()[i] = x[i] = value(random);
            frame.Im()[i] = y[i] = value(random);
        }
        ASSERT_TRUE(Fft(x.data(), y.data(), n));
        ASSERT_TRUE(Fft(frame.Re(), frame.Im(), n));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(frame.Re()[i], x[i]) << n << " " << i;
            EXPECT_EQ(frame.Im()[i], y[i]) << n << " " << i;
        }
    }
}

} // namespace
