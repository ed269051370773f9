// Reproducible random numbers for the generator: one 64-bit Mersenne twister
// per purpose, seeded from the user's seed, and a Box-Muller normal deviate of
// our own (the standard distributions differ between standard libraries).
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>

// Independent streams, so that e.g. changing the noise level does not change
// the forces or the FRFs of a seed.
enum class SynthStream : std::uint64_t {
    Model = 1,
    Mixing = 2,
    Forces = 3,
    Noise = 4,
};

class SynthRandom {
public:
    SynthRandom(std::uint64_t seed, SynthStream stream) : m_engine(Mix(seed, static_cast<std::uint64_t>(stream))) {}

    // Uniform in [0, 1), 53 random bits.
    double Uniform() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }
    double Uniform(double low, double high) { return low + (high - low) * Uniform(); }

    // Standard normal deviate.
    double Normal()
    {
        if (m_hasSpare) {
            m_hasSpare = false;
            return m_spare;
        }
        // u1 in (0, 1] keeps the logarithm finite.
        const double u1 = static_cast<double>((m_engine() >> 11) + 1) * 0x1.0p-53;
        const double u2 = Uniform();
        const double radius = std::sqrt(-2.0 * std::log(u1));
        const double angle = 2.0 * std::numbers::pi * u2;
        m_spare = radius * std::sin(angle);
        m_hasSpare = true;
        return radius * std::cos(angle);
    }

    // Circular complex normal deviate with E|z|^2 = 1.
    std::complex<double> ComplexNormal()
    {
        const double re = Normal();
        const double im = Normal();
        return {re * std::numbers::sqrt2 / 2.0, im * std::numbers::sqrt2 / 2.0};
    }

private:
    // splitmix64 of seed and stream: well-spread engine seeds even for seeds 0, 1, 2...
    static std::uint64_t Mix(std::uint64_t seed, std::uint64_t stream)
    {
        std::uint64_t z = seed + stream * 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::mt19937_64 m_engine;
    double m_spare = 0.0;
    bool m_hasSpare = false;
};
