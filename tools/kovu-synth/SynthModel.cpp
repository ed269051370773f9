/*
 * Computes the sizes, transfer functions and forces of a synthetic project from its options.
 * MakeSynthGrid comes first, as both builders take their line count and spacing from the grid.
 * BuildModalFrfs sums resonances drawn by DrawModes; BuildForces mixes random sources using
 * SourceShape and the gains and delays of DrawMixing. Modes, mixing and forces each use a
 * generator of their own made from the same seed, and the order of draws within each decides which
 * value goes where.
 */
#include "SynthModel.h"

#include "SynthRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kIndependentPart = 0.1;   // -20 dB of the correlated part
constexpr double kForceScale = 10.0;       // newtons at the peak of a source
constexpr double kMaxPathDelay = 0.002;    // seconds
constexpr double kDemoAcousticGain = 0.01; // Pa/N against m/s^2/N: keeps cabin sound plausible

struct Mode {
    double omega = 0.0;
    double damping = 0.0;
    std::vector<double> pathShape;
    std::vector<double> responseShape;
};

std::vector<Mode> DrawModes(const SynthOptions& o, SynthRandom& random)
{
    // The floor of 4 matters only for a single path with a single response, where the first term
    // gives 3.
    const int count = std::max(std::max(o.nPaths, o.nResponses) + 2, 4);
    const double nyquist = o.dSampleFreq / 2.0;
    std::vector<Mode> modes(count);
    for (int k = 0; k < count; ++k) {
        const double position = (k + 0.5 + random.Uniform(-0.3, 0.3)) / count;
        // Position runs from 0 to 1, which maps to 0.02 up to 0.02 x 40 = 0.8 of Nyquist: 51.2 to
        // 2048 Hz at a 5120 Hz rate. The jitter of 0.3 is below half a step, so the modes stay in
        // rising order.
        modes[k].omega = kTwoPi * nyquist * 0.02 * std::pow(40.0, position);
        modes[k].damping = random.Uniform(0.02, 0.06);
    }
    for (Mode& mode : modes)
        for (int p = 0; p < o.nPaths; ++p)
            mode.pathShape.push_back(random.Uniform(-1.0, 1.0));
    for (Mode& mode : modes)
        for (int r = 0; r < o.nResponses; ++r)
            mode.responseShape.push_back(random.Uniform(-1.0, 1.0));
    return modes;
}

// Spectral amplitude of source s at frequency f, in newtons.
double SourceShape(const SynthOptions& o, int s, double f)
{
    const double nyquist = o.dSampleFreq / 2.0;
    if (o.bDemo && s == 0) { // engine: orders of a 50 Hz firing frequency over a broadband floor
        double orders = 0.15;
        for (int h = 1; h <= 8; ++h) {
            // Each order is a resonance curve of height 1/h that falls to half 3 Hz off its
            // centre. At 50 Hz the first order and the floor give about 1.15, or 11.5 N.
            const double detune = (f - 50.0 * h) / 3.0;
            orders += (1.0 / h) / (1.0 + detune * detune);
        }
        return kForceScale * orders;
    }
    if (o.bDemo && s == 1) { // road: broadband, falling above 120 Hz
        const double ratio = f / 120.0;
        return kForceScale * (0.1 + 1.0 / (1.0 + ratio * ratio));
    }
    // Spreads the centres evenly between 0.1 and 0.7 of Nyquist: two sources sit at 0.25 and 0.55.
    // Demo sources after the second get this shape too.
    const double centre = nyquist * (0.1 + 0.6 * (s + 0.5) / o.nSources);
    const double detune = (f - centre) / (0.08 * nyquist);
    return kForceScale * (0.2 + 1.0 / (1.0 + detune * detune));
}

struct Mixing {
    double gain = 0.0;
    double delay = 0.0;
};

// [path][source]
std::vector<std::vector<Mixing>> DrawMixing(const SynthOptions& o)
{
    SynthRandom random(o.nSeed, SynthStream::Mixing);
    std::vector<std::vector<Mixing>> mixing(o.nPaths, std::vector<Mixing>(o.nSources));
    for (int p = 0; p < o.nPaths; ++p) {
        for (int s = 0; s < o.nSources; ++s) {
            Mixing& m = mixing[p][s];
            if (o.bDemo) {
                const bool engineMount = p < kSynthDemoEngineMounts;
                // Engine mounts carry mostly source 0 and the other paths mostly source 1; further
                // sources reach every path at 0.3.
                const double base = s == 0 ? (engineMount ? 1.0 : 0.1) : s == 1 ? (engineMount ? 0.15 : 1.0) : 0.3;
                m.gain = base * random.Uniform(0.8, 1.2);
            } else {
                const double magnitude = random.Uniform(0.3, 1.0);
                m.gain = random.Uniform() < 0.5 ? -magnitude : magnitude;
            }
            m.delay = random.Uniform(0.0, kMaxPathDelay);
        }
    }
    return mixing;
}

} // namespace

SynthGrid MakeSynthGrid(const SynthOptions& o)
{
    SynthGrid grid;
    grid.nLines = 512 * o.nFrfBlocks + 1;
    // Two blocks give 1025 lines and frames of 2048 samples; 8 such frames make 16384 samples or
    // 32 wave blocks, and at 5120 Hz the lines are 2.5 Hz apart.
    grid.nFrameLength = 2 * (grid.nLines - 1);
    grid.nFrames = o.nFrames;
    grid.nSamples = grid.nFrameLength * o.nFrames;
    grid.nWaveBlocks = grid.nSamples / 512;
    grid.dSampleFreq = o.dSampleFreq;
    grid.dLineSpacing = o.dSampleFreq / grid.nFrameLength;
    return grid;
}

SynthCube BuildModalFrfs(const SynthOptions& o, const SynthGrid& grid)
{
    SynthRandom random(o.nSeed, SynthStream::Model);
    const std::vector<Mode> modes = DrawModes(o, random);
    std::vector<std::vector<double>> residual(o.nResponses, std::vector<double>(o.nPaths));
    for (auto& row : residual)
        for (double& value : row)
            value = random.Uniform(-0.1, 0.1);

    SynthCube frf(o.nPaths, o.nResponses, grid.nLines);
    for (int l = 0; l < grid.nLines; ++l) {
        const double omega = kTwoPi * l * grid.dLineSpacing;
        for (int p = 0; p < o.nPaths; ++p) {
            for (int r = 0; r < o.nResponses; ++r) {
                std::complex<double> h = residual[r][p];
                // Divided through by w_k^2: squares of the frequencies of a
                // very low sampling rate would underflow to 0 / 0.
                for (const Mode& mode : modes) {
                    const double ratio = omega / mode.omega;
                    // At resonance the real part vanishes and only the damping term is left. With
                    // damping of at least 0.02 it is 0.04 or more, so a mode is amplified about 25
                    // times at most and the division never meets zero.
                    const std::complex<double> denominator(1.0 - ratio * ratio, 2.0 * mode.damping * ratio);
                    h += mode.responseShape[r] * mode.pathShape[p] / denominator;
                }
                if (o.bDemo && r < kSynthDemoMicrophones)
                    h *= kDemoAcousticGain;
                if (l == 0 || l == grid.nLines - 1)
                    h = h.real(); // +0 imaginary part, also instead of -0
                frf.At(p, r, l) = h;
            }
        }
    }
    return frf;
}

SynthCube BuildForces(const SynthOptions& o, const SynthGrid& grid)
{
    const std::vector<std::vector<Mixing>> mixing = DrawMixing(o);
    SynthRandom random(o.nSeed, SynthStream::Forces);
    SynthCube forces(o.nPaths, grid.nFrames, grid.nLines);
    std::vector<std::vector<std::complex<double>>> coefficient(o.nPaths, std::vector<std::complex<double>>(o.nSources));
    std::vector<double> independent(o.nPaths);
    std::vector<std::complex<double>> source(o.nSources);
    for (int l = 0; l < grid.nLines; ++l) {
        const bool realLine = l == 0 || l == grid.nLines - 1;
        const double f = l * grid.dLineSpacing;
        for (int p = 0; p < o.nPaths; ++p) {
            double correlatedPower = 0.0;
            for (int s = 0; s < o.nSources; ++s) {
                const double amplitude = mixing[p][s].gain * SourceShape(o, s, f);
                // A delay turns into a phase that grows with frequency: 0.002 s at 1000 Hz is two
                // full turns.
                const double phase = realLine ? 0.0 : -kTwoPi * f * mixing[p][s].delay;
                coefficient[p][s] = amplitude * std::complex<double>(std::cos(phase), std::sin(phase));
                correlatedPower += amplitude * amplitude;
            }
            // Powers of independent sources add, so amplitudes of 10 and 5 N give a correlated
            // part of 11.2 N and an independent one of 1.12 N.
            independent[p] = kIndependentPart * std::sqrt(correlatedPower);
        }
        const auto draw = [&] { return realLine ? std::complex<double>(random.Normal()) : random.ComplexNormal(); };
        for (int k = 0; k < grid.nFrames; ++k) {
            // Drawn once per frame and shared by all paths, which is what correlates their forces;
            // the draw inside the path loop belongs to one path alone.
            for (auto& z : source)
                z = draw();
            for (int p = 0; p < o.nPaths; ++p) {
                std::complex<double> force = independent[p] * draw();
                for (int s = 0; s < o.nSources; ++s)
                    force += coefficient[p][s] * source[s];
                if (realLine)
                    force = force.real();
                forces.At(p, k, l) = force;
            }
        }
    }
    return forces;
}
