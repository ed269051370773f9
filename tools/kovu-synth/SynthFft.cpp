#include "SynthFft.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

namespace {

// The complex exponential exp(sign j 2 pi i / n), evaluated directly (no
// accumulated rounding).
std::complex<double> Twiddle(std::size_t i, std::size_t n, int sign)
{
    const double angle = sign * 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
    return {std::cos(angle), std::sin(angle)};
}

// The transform of a power-of-two length.
void Radix2InPlace(std::vector<std::complex<double>>& data, int sign)
{
    const std::size_t n = data.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::size_t half = length / 2;
        for (std::size_t k = 0; k < half; ++k) {
            const std::complex<double> twiddle = Twiddle(k, length, sign);
            for (std::size_t start = 0; start < n; start += length) {
                const std::complex<double> even = data[start + k];
                const std::complex<double> odd = data[start + k + half] * twiddle;
                data[start + k] = even + odd;
                data[start + k + half] = even - odd;
            }
        }
    }
}

} // namespace

void SynthFftInPlace(std::vector<std::complex<double>>& data, int sign)
{
    const std::size_t n = data.size();
    std::size_t odd = n;
    while (odd > 1 && odd % 2 == 0)
        odd /= 2;
    if (odd <= 1) {
        Radix2InPlace(data, sign);
        return;
    }
    // n = odd x m with m a power of two: the odd interleaved subsequences
    // x[q + odd t] are transformed by radix 2, then combined by a plain sum,
    // X[k] = sum over q of exp(sign j 2 pi q k / n) Y_q[k mod m].
    const std::size_t m = n / odd;
    std::vector<std::vector<std::complex<double>>> parts(odd, std::vector<std::complex<double>>(m));
    for (std::size_t q = 0; q < odd; ++q) {
        for (std::size_t t = 0; t < m; ++t)
            parts[q][t] = data[q + odd * t];
        Radix2InPlace(parts[q], sign);
    }
    std::vector<std::complex<double>> twiddles(n);
    for (std::size_t i = 0; i < n; ++i)
        twiddles[i] = Twiddle(i, n, sign);
    std::fill(data.begin(), data.end(), 0.0);
    for (std::size_t q = 0; q < odd; ++q) {
        std::size_t turn = 0; // q k mod n
        std::size_t line = 0; // k mod m
        for (std::size_t k = 0; k < n; ++k) {
            data[k] += twiddles[turn] * parts[q][line];
            turn += q;
            if (turn >= n)
                turn -= n;
            if (++line == m)
                line = 0;
        }
    }
}

std::vector<double> SynthFrameFromLines(const std::vector<std::complex<double>>& lines)
{
    const std::size_t lineCount = lines.size();
    const std::size_t n = 2 * (lineCount - 1);
    std::vector<std::complex<double>> spectrum(n);
    spectrum[0] = lines[0].real();
    spectrum[n / 2] = lines[lineCount - 1].real();
    for (std::size_t l = 1; l + 1 < lineCount; ++l) {
        spectrum[l] = lines[l];
        // This mirror makes the sum real, so keeping only real parts below drops nothing but
        // rounding.
        spectrum[n - l] = std::conj(lines[l]);
    }
    // The forward transform carries the 1/n, so the inverse is the plain sum.
    SynthFftInPlace(spectrum, +1);
    std::vector<double> frame(n);
    for (std::size_t t = 0; t < n; ++t)
        frame[t] = spectrum[t].real();
    return frame;
}
