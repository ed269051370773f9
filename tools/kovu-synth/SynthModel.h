// The physics of a synthetic project: a modal model for the FRFs and partly
// correlated random forces, both on the analysis grid of the project.
#pragma once

#include "SynthOptions.h"

#include <complex>
#include <cstddef>
#include <vector>

// Sizes that follow from the options.
struct SynthGrid {
    int nLines = 0;       // L = 512 B + 1
    int nFrameLength = 0; // M = 2 (L - 1)
    int nFrames = 0;      // A
    int nSamples = 0;     // N = A M, a multiple of 512
    int nWaveBlocks = 0;  // N / 512, the wave header's block count
    double dSampleFreq = 0.0;
    double dLineSpacing = 0.0; // fs / M
};

SynthGrid MakeSynthGrid(const SynthOptions& options);

// Complex values indexed [outer][middle][line], lines fastest.
class SynthCube {
public:
    SynthCube(int nOuter, int nMiddle, int nLines)
        : m_nMiddle(nMiddle), m_nLines(nLines), m_values(static_cast<std::size_t>(nOuter) * nMiddle * nLines)
    {}
    std::complex<double>& At(int outer, int middle, int line) { return m_values[Index(outer, middle, line)]; }
    const std::complex<double>& At(int outer, int middle, int line) const
    {
        return m_values[Index(outer, middle, line)];
    }

private:
    std::size_t Index(int outer, int middle, int line) const
    {
        return (static_cast<std::size_t>(outer) * m_nMiddle + middle) * m_nLines + line;
    }
    int m_nMiddle;
    int m_nLines;
    std::vector<std::complex<double>> m_values;
};

// FRFs [path][response][line] of every pair, also of those later written
// without file:
//   H_rp(w) = sum over modes k of w_k^2 psi_k(r) phi_k(p) / (w_k^2 - w^2 + 2 j zeta_k w_k w) + D_rp
// with max(P, R) + 2 modes (at least 4) log-spaced from 2 % to 80 % of fs/2,
// damping 2 to 6 %, mode shapes phi, psi uniform in [-1, 1] and a small real
// residual D_rp (out-of-band modes) that keeps H well conditioned. The DC line
// is real by itself; at the Nyquist line only the real part is kept, as for
// any sampled real system, so that real forces there give real responses.
SynthCube BuildModalFrfs(const SynthOptions& options, const SynthGrid& grid);

// Forces [path][frame][line]: K independent sources of unit complex normal
// amplitude with a spectral shape each, mixed into the paths with a gain and a
// delay per path and source, plus an independent part per path 20 dB below
// its correlated part. The force cross-spectral matrix thus has K dominant
// eigenvalues and is still of full rank. At the DC and Nyquist lines every
// value is real (real amplitudes, gains without the delay).
SynthCube BuildForces(const SynthOptions& options, const SynthGrid& grid);
