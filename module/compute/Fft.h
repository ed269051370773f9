// Forward discrete Fourier transform of a frame, normalised by 1/n.
#pragma once

#include <vector>

// In place on the real parts x and imaginary parts y (n each):
//   X[k] = (1/n) sum_t (x[t] + j y[t]) exp(-j 2 pi k t / n),
// in natural order. n must be 2^m with m = 1 .. 30 (IsFftLength); any other
// n leaves both arrays as they are and gives false. From 64 points on:
// radix-4 stages of decimation in frequency reading a table of twiddles,
// then one pass that finishes blocks of 8 points and reorders; a length
// not prepared yet is prepared by its first transform. Shorter lengths, and
// any length whose table cannot be had, take split-radix stages that
// evaluate their sines, then a bit reversal (the same lines within
// rounding).
[[nodiscard]] bool Fft(double* x, double* y, int n);

// Whether Fft transforms frames of n points: n is 2^m with m = 1 .. 30.
bool IsFftLength(long long n);

// Works out the twiddles and the reordering of length n once (kept until
// the library is unloaded), shared read-only by every thread; Fft of that
// length then allocates nothing. Safe to call from any thread, any number
// of times. False when n is not a power of two as above or the table cannot
// be had (Fft still works).
bool PrepareFft(int n);

// Room for one frame's real and imaginary parts (n each), placed for the
// transform: both parts in one block, 2 KiB apart within a 4 KiB page.
// Two separate arrays often start at the same offset within a page, and
// then every read of one part after a write to the other stalls on a
// suspected overlap (a fifth of the transform's time).
class FftFrame {
public:
    explicit FftFrame(int n = 0) { Resize(n); }
    // A copy's parts would point into the original; a move takes the block.
    FftFrame(const FftFrame&) = delete;
    FftFrame& operator=(const FftFrame&) = delete;
    FftFrame(FftFrame&&) = default;
    FftFrame& operator=(FftFrame&&) = default;
    void Resize(int n);
    double* Re() { return m_re; }
    double* Im() { return m_im; }

private:
    std::vector<double> m_store;
    double* m_re = nullptr;
    double* m_im = nullptr;
};
