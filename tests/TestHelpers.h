/*
 * Builds the fixtures that the audio tests share: a processor set up the way a host sets it up,
 * deterministic test signals, block-wise playback through processBlock, and measurements of level
 * and spectral power. Signals are plain vectors of doubles. makeBlock copies a slice of a
 * modulator onto the main input channels and the same slice of a carrier onto the rest, and run
 * feeds consecutive slices and collects the main output channels back into vectors. rms, powerAt
 * and bandPower then measure those outputs over a sample range, and decibels turns a ratio of two
 * such powers into dB.
 */
#pragma once

#include "processor/PluginProcessor.h"

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace testing
{
inline constexpr double pi = 3.141592653589793;

/** A processor prepared the way a host prepares it, with every bus active. */
inline std::unique_ptr<TessaphoneAudioProcessor> makeProcessor (double sampleRate = 48000.0,
                                                                 int blockSize = 512,
                                                                 juce::AudioChannelSet main = juce::AudioChannelSet::stereo(),
                                                                 juce::AudioChannelSet sidechain = juce::AudioChannelSet::stereo())
{
    // The processor is default-constructed; callers must check for nullptr, which is returned when
    // the bus layout below is refused.
    auto processor = std::make_unique<TessaphoneAudioProcessor>();

    // Input bus 0 is the main bus and input bus 1 the sidechain. The output has the main bus's
    // layout, so a mono main bus gives a mono output.
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (main);
    layout.inputBuses.add (sidechain);
    layout.outputBuses.add (main);

    if (! processor->setBusesLayout (layout))
        return nullptr;

    // The rate and block size are recorded before prepareToPlay, in the order a host uses.
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

inline void setParam (juce::AudioProcessorParameter& param, float value)
{
    // The value is normalised and goes through the host-notifying path, so the parameter's
    // listeners see it as they would see automation.
    param.setValueNotifyingHost (value);
}

/** Deterministic white noise in -amplitude..amplitude. */
inline std::vector<double> noise (int numSamples, double amplitude, unsigned seed)
{
    // A fixed seed gives the same sequence on every run, so a test's numbers can be reproduced.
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

    // Each sample is computed from its index rather than from an accumulated phase, so no rounding
    // error builds up over long signals.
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
        // The phase runs from 0 up to just below 1, so the output rises from -amplitude toward
        // +amplitude. At 110 Hz and 48 kHz the phase grows by about 0.00229 a sample, which gives
        // a period of about 436 samples.
        s = amplitude * (2.0 * phase - 1.0);
        phase += frequency / sampleRate;
        phase -= std::floor (phase);
    }

    return out;
}

/** A voice-like modulator: a buzzing glottal source with breath noise through three
    formant resonators that move from vowel to vowel, five syllables a second, with a
    silent gap after every third syllable.
*/
inline std::vector<double> voice (int numSamples, double sampleRate, unsigned seed)
{
    // Each row holds three formant centre frequencies in Hz for one vowel; syllable n uses row n %
    // 5.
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
        // The syllable index is floor(5t). At t = 0.75 s, for example, syllable is 3 and
        // withinSyllable is 0.75.
        const auto syllable = (int) (t * 5.0);
        const auto withinSyllable = t * 5.0 - syllable;
        const auto& vowel = vowels[syllable % 5];

        // The pitch wobbles between 90 and 150 Hz at 0.7 Hz. Each time the phase wraps, one unit
        // impulse is added to the breath noise, which gives a pulse train.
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
            // This is a two-pole resonator whose pole radius sets a 90 Hz bandwidth. At 48 kHz the
            // radius is exp(-pi*90/48000), about 0.9941. resonators[f] holds the last two outputs
            // of formant f.
            const auto radius = std::exp (-pi * bandwidth / sampleRate);
            const auto y = excitation + 2.0 * radius * std::cos (2.0 * pi * vowel[f] / sampleRate) * resonators[f][0]
                           - radius * radius * resonators[f][1];
            resonators[f][1] = resonators[f][0];
            resonators[f][0] = y;
            // Higher formants are weighted 1, 1/2 and 1/3.
            sample += y / (f + 1);
        }

        // Syllables 3, 7, 11 and so on are silent. The others fade in and out with a sin² envelope
        // over their 0.2 s.
        const auto level = syllable % 4 == 3 ? 0.0 : std::pow (std::sin (pi * withinSyllable), 2.0);
        out[i] = 0.02 * level * sample;
    }

    return out;
}

/** A block buffer laid out as the wrappers lay it out: main channels, then sidechain. */
template <typename FloatType>
juce::AudioBuffer<FloatType> makeBlock (const juce::AudioProcessor& processor,
                                        const std::vector<double>& modulator,
                                        const std::vector<double>& carrier,
                                        int start, int length)
{
    // The buffer is wide enough for every input and output channel, because processBlock writes
    // the output in place over the inputs.
    const auto numChannels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    const auto numMain = processor.getChannelCountOfBus (true, 0);
    juce::AudioBuffer<FloatType> buffer (numChannels, length);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        // Channels past the main bus take the carrier. Both vectors must hold at least start +
        // length samples.
        const auto& source = ch < numMain ? modulator : carrier;

        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, (FloatType) source[(size_t) (start + i)]);
    }

    return buffer;
}

/** Runs whole signals through the processor in blocks; returns main channel 0 (and 1). */
template <typename FloatType = double>
std::vector<std::vector<double>> run (juce::AudioProcessor& processor,
                                      const std::vector<double>& modulator,
                                      const std::vector<double>& carrier,
                                      int blockSize = 512)
{
    // Only the main output bus is collected, and only its channels are copied back after
    // processing.
    const auto numMain = processor.getChannelCountOfBus (false, 0);
    std::vector<std::vector<double>> out ((size_t) numMain, std::vector<double> (modulator.size()));
    juce::MidiBuffer midi;

    for (int start = 0; start < (int) modulator.size(); start += blockSize)
    {
        // The last block may be shorter: 1000 samples with blocks of 512 give blocks of 512 and
        // 488.
        const auto length = juce::jmin (blockSize, (int) modulator.size() - start);
        // A fresh buffer per block means that the output of one block never feeds the next as
        // input.
        auto buffer = makeBlock<FloatType> (processor, modulator, carrier, start, length);
        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < numMain; ++ch)
            for (int i = 0; i < length; ++i)
                out[(size_t) ch][(size_t) (start + i)] = (double) buffer.getSample (ch, i);
    }

    return out;
}

// The range must be non-empty: begin == end divides 0 by 0 and gives NaN.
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
    // These are the Goertzel recurrence coefficient and its two state samples. The frequency need
    // not fall on a DFT bin.
    const auto coefficient = 2.0 * std::cos (2.0 * pi * frequency / sampleRate);
    auto s1 = 0.0, s2 = 0.0;

    for (auto i = begin; i < end; ++i)
    {
        const auto s = x[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }

    // The squared magnitude is divided by N². A sine of amplitude A at the measured frequency
    // gives about A²/4, whatever the length of the range.
    return (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / (double) ((end - begin) * (end - begin));
}

/** Mean power over a frequency range, sampled at a number of frequencies. */
inline double bandPower (const std::vector<double>& x, double lowHz, double highHz, double sampleRate, size_t begin, size_t end)
{
    // The 24 frequencies are spaced logarithmically at the midpoints of equal ratio steps. For 100
    // to 1600 Hz the first is about 105.9 Hz and the last about 1510 Hz.
    constexpr int steps = 24;
    auto sum = 0.0;

    for (int i = 0; i < steps; ++i)
        sum += powerAt (x, lowHz * std::pow (highHz / lowHz, (i + 0.5) / steps), sampleRate, begin, end);

    return sum / steps;
}

inline double decibels (double powerRatio)
{
    // A ratio of 100 gives 20 dB. A ratio of 0 gives minus infinity.
    return 10.0 * std::log10 (powerRatio);
}
} // namespace testing
