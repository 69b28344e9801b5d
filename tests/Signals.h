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
/** A voice-like modulator: a buzzing glottal source with breath noise through three
    formant resonators that move from vowel to vowel, five syllables a second, with a
    silent gap after every third syllable.
*/
inline std::vector<double> voice (int numSamples, double sampleRate, unsigned seed)
{
    constexpr double vowels[][3] { { 730, 1090, 2440 }, { 270, 2290, 3010 }, { 300, 870, 2240 },
                                   { 530, 1840, 2480 }, { 570, 840, 2410 } };
    constexpr double bandwidth = 90.0;

    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> breath (-1.0, 1.0);
    std::vector<double> out ((size_t) numSamples);
    double resonators[3][2] {};
    auto phase = 0.0;

    for (size_t i = 0; i < out.size(); ++i)
    {
        const auto t = (double) i / sampleRate;
        const auto syllable = (int) (t * 5.0);
        const auto withinSyllable = t * 5.0 - syllable;
        const auto& vowel = vowels[syllable % 5];

        phase += (120.0 + 30.0 * std::sin (2.0 * pi * 0.7 * t)) / sampleRate;
        auto excitation = 0.05 * breath (rng);

        if (phase >= 1.0)
        {
            phase -= 1.0;
            excitation += 1.0;
        }

        auto sample = 0.0;

        for (int f = 0; f < 3; ++f)
        {
            const auto radius = std::exp (-pi * bandwidth / sampleRate);
            const auto y = excitation + 2.0 * radius * std::cos (2.0 * pi * vowel[f] / sampleRate) * resonators[f][0]
                           - radius * radius * resonators[f][1];
            resonators[f][1] = resonators[f][0];
            resonators[f][0] = y;
            sample += y / (f + 1);
        }

        const auto level = syllable % 4 == 3 ? 0.0 : std::pow (std::sin (pi * withinSyllable), 2.0);
        out[i] = 0.02 * level * sample;
    }

    return out;
}

} // namespace testing
