// Forward discrete Fourier transform of a frame, normalised by 1/n.
#pragma once

// In place on the real parts x and imaginary parts y (n each):
//   X[k] = (1/n) sum_t (x[t] + j y[t]) exp(-j 2 pi k t / n),
// in natural order. n must be 2^m with m = 1 .. 30; any other n leaves both
// arrays as they are. Split-radix, decimation in frequency, then bit reversal.
void Fft(double* x, double* y, int n);
