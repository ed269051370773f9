#include "compute/Fft.h"

#include <cmath>
#include <utility>

namespace {

// m with 2^m == n, or 0 when n is not such a power.
int PowerOfTwoExponent(int n)
{
    for (int m = 1; m <= 30; ++m)
        if (static_cast<int>(std::pow(2.0, m)) == n)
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

} // namespace

void Fft(double* x, double* y, int n)
{
    const int m = PowerOfTwoExponent(n);
    if (m == 0)
        return;
    SplitRadixStages(x, y, n, m);
    LengthTwoStage(x, y, n);
    BitReverse(x, y, n);
    for (int i = 0; i < n; ++i) {
        x[i] /= n;
        y[i] /= n;
    }
}
