// The generator's own transform: an unscaled complex FFT (radix 2, with one
// plain step for an odd factor), used to turn the synthesised spectra of a
// frame into time samples.
#pragma once

#include <complex>
#include <vector>

// In-place DFT of data (any size from 1; fast when it is a power of two
// times a small odd number, as the frame lengths 1024 B are):
//   X[k] = sum over t of data[t] * exp(sign * j * 2 pi k t / n), no scaling.
// sign is -1 for the forward and +1 for the inverse direction.
void SynthFftInPlace(std::vector<std::complex<double>>& data, int sign);

// Real frame of n = 2 (L - 1) samples whose normalised forward transform
//   (1 / n) * sum over t of x[t] * exp(-j 2 pi l t / n)
// is lines[l] for l = 0 .. L-1 (and the conjugate mirror above n / 2).
// Only the real parts of lines[0] and lines[L-1] count: a real frame has real
// DC and Nyquist lines.
std::vector<double> SynthFrameFromLines(const std::vector<std::complex<double>>& lines);
