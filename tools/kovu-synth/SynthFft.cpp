/*
 * Turns half spectra into real time frames with an iterative radix-2 transform. SynthFftInPlace
 * first moves the values to bit-reversed positions, then merges transforms of length 1 into
 * lengths 2, 4 and so on up to n. SynthFrameFromLines mirrors the half spectrum into a full one
 * and runs that transform on it, so the number of lines must be a power of two plus one.
 */
#include "SynthFft.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

void SynthFftInPlace(std::vector<std::complex<double>>& data, int sign)
{
    const std::size_t n = data.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        // Adds one to j with its bits read backwards, the carry running downwards: for n = 8, j
        // goes 4, 2, 6, 1.
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::size_t half = length / 2;
        for (std::size_t k = 0; k < half; ++k) {
            // Each twiddle evaluated directly: no accumulated rounding.
            const double angle = sign * 2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(length);
            const std::complex<double> twiddle(std::cos(angle), std::sin(angle));
            for (std::size_t start = 0; start < n; start += length) {
                const std::complex<double> even = data[start + k];
                const std::complex<double> odd = data[start + k + half] * twiddle;
                data[start + k] = even + odd;
                data[start + k + half] = even - odd;
            }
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
