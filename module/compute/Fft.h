// Forward discrete Fourier transform of a frame, normalised by 1/n.
#pragma once

// In place on the real parts x and imaginary parts y (n each):
//   X[k] = (1/n) sum_t (x[t] + j y[t]) exp(-j 2 pi k t / n),
// in natural order. n must be 2^m with m = 1 .. 30; any other n leaves both
// arrays as they are. Split-radix, decimation in frequency, then bit reversal.
void Fft(double* x, double* y, int n);

// Works out the twiddles and the reordering of length n once (kept until
// the library is unloaded), shared read-only by every thread; Fft of that length then
// reads them instead of evaluating sines, with the same results bit for bit.
// Safe to call from any thread, any number of times. False when n is not a
// power of two as above or the table cannot be had (Fft still works).
bool PrepareFft(int n);
