// Test signals and measurements that need nothing of the plug-in: the unit tests
// and the module host share them.
#pragma once

#include <cmath>
#include <random>
#include <vector>

namespace testing
{
inline constexpr double pi = 3.141592653589793;

/** Deterministic white noise in -amplitude..amplitude. */
inline std::vector<double> noise (int numSamples, double amplitude, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-amplitude, amplitude);
    std::vector<double> out ((size_t) numSamples);

    for (auto& s : out)
        s = dist (rng);

    return out;
}

inline std::vector<double> sine (int numSamples, double frequency, double sampleRate, double amplitude)
{
    std::vector<double> out ((size_t) numSamples);

    for (size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * std::sin (2.0 * pi * frequency * (double) i / sampleRate);

    return out;
}

inline std::vector<double> saw (int numSamples, double frequency, double sampleRate, double amplitude)
{
    std::vector<double> out ((size_t) numSamples);
    auto phase = 0.0;

    for (auto& s : out)
    {
        s = amplitude * (2.0 * phase - 1.0);
        phase += frequency / sampleRate;
        phase -= std::floor (phase);
    }

    return out;
}

inline double rms (const std::vector<double>& x, size_t begin, size_t end)
{
    auto sum = 0.0;

    for (auto i = begin; i < end; ++i)
        sum += x[i] * x[i];

    return std::sqrt (sum / (double) (end - begin));
}

/** Power of a signal at one frequency (Goertzel), over the given range. */
inline double powerAt (const std::vector<double>& x, double frequency, double sampleRate, size_t begin, size_t end)
{
    const auto coefficient = 2.0 * std::cos (2.0 * pi * frequency / sampleRate);
    auto s1 = 0.0, s2 = 0.0;

    for (auto i = begin; i < end; ++i)
    {
        const auto s = x[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }

    return (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / (double) ((end - begin) * (end - begin));
}

/** Mean power over a frequency range, sampled at a number of frequencies. */
inline double bandPower (const std::vector<double>& x, double lowHz, double highHz, double sampleRate, size_t begin, size_t end)
{
    constexpr int steps = 24;
    auto sum = 0.0;

    for (int i = 0; i < steps; ++i)
        sum += powerAt (x, lowHz * std::pow (highHz / lowHz, (i + 0.5) / steps), sampleRate, begin, end);

    return sum / steps;
}

inline double decibels (double powerRatio)
{
    return 10.0 * std::log10 (powerRatio);
}
} // namespace testing
