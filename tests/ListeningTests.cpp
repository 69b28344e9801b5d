// What a listener hears: real signals through the whole processor, measured by
// their spectra and envelopes.

#include "TestHelpers.h"

#include <catch2/catch.hpp>

namespace
{
constexpr double rate = 48000.0;

std::vector<double> burst (int length, double frequency, int onset, int offset)
{
    auto tone = testing::sine (length, frequency, rate, 0.5);

    for (int i = 0; i < length; ++i)
        if (i < onset || i >= offset)
            tone[(size_t) i] = 0.0;

    return tone;
}

// RMS over 1 ms windows.
std::vector<double> envelopeOf (const std::vector<double>& x)
{
    const size_t window = 48;
    std::vector<double> env;

    for (size_t i = 0; i + window <= x.size(); i += window)
        env.push_back (testing::rms (x, i, i + window));

    return env;
}
} // namespace

TEST_CASE ("A tone burst brings out its own band of a noise carrier and follows the burst", "[listening]")
{
    auto processor = testing::makeProcessor (rate);
    testing::setParam (*processor->releaseParam, 0.0f); // 50 ms release

    const auto length = (int) rate;
    const auto onset = 9600, offset = 28800; // 200 ms to 600 ms
    const auto bandFrequency = processor->engine->bandFreqs32[16]; // 962 Hz
    const auto out = testing::run (*processor, burst (length, bandFrequency, onset, offset), testing::noise (length, 0.5, 21))[0];

    // Spectrum while the burst sounds: its band stands far above bands away from it.
    const auto inBand = testing::bandPower (out, bandFrequency * 0.97, bandFrequency * 1.03, rate, 14400, 28800);
    const auto below = testing::bandPower (out, 200.0, 400.0, rate, 14400, 28800);
    const auto above = testing::bandPower (out, 3000.0, 6000.0, rate, 14400, 28800);
    CHECK (testing::decibels (inBand / below) > 10.0);
    CHECK (testing::decibels (inBand / above) > 10.0);

    // Envelope: silent before, up within a few ms of the onset, down 40 dB within the release after.
    const auto env = envelopeOf (out);
    const auto steady = env[500];
    CHECK (env[150] < steady * 1.0e-6);
    CHECK (env[200 + 12] > steady * 0.7);
    CHECK (env[600 + 70] < steady * 0.01);
    CHECK (env[600 + 10] > steady * 0.05);
}

TEST_CASE ("LOW, MID and HIGH move their band groups by 24 v - 12 dB", "[listening]")
{
    // One tone deep inside each band group, on both the voice and the carrier,
    // one at a time so that the envelopes carry no beats between them.
    const auto length = (int) rate;
    const double tones[] { 150.0, 1500.0, 8000.0 };

    auto levelsWith = [&] (juce::AudioParameterFloat* TessaphoneAudioProcessor::*member, float value)
    {
        std::vector<double> levels;

        for (auto f : tones)
        {
            auto processor = testing::makeProcessor (rate);
            testing::setParam (*((*processor).*member), value);
            const auto tone = testing::sine (length, f, rate, 0.3);
            const auto out = testing::run (*processor, tone, tone)[0];
            levels.push_back (testing::powerAt (out, f, rate, 9600, (size_t) length));
        }

        return levels;
    };

    const auto reference = levelsWith (&TessaphoneAudioProcessor::lowParam, 0.5f);

    struct Case
    {
        juce::AudioParameterFloat* TessaphoneAudioProcessor::*member;
        float value;
        double lowDb, midDb, highDb;
    };

    const Case cases[] {
        { &TessaphoneAudioProcessor::lowParam, 1.0f, 12.0, 0.0, 0.0 },
        { &TessaphoneAudioProcessor::lowParam, 0.25f, -6.0, 0.0, 0.0 },
        { &TessaphoneAudioProcessor::midParam, 0.0f, 0.0, -12.0, 0.0 },
        { &TessaphoneAudioProcessor::highParam, 0.75f, 0.0, 0.0, 6.0 },
        { &TessaphoneAudioProcessor::outParam, 0.0f, -12.0, -12.0, -12.0 },
    };

    for (const auto& c : cases)
    {
        const auto changed = levelsWith (c.member, c.value);
        const double expected[] { c.lowDb, c.midDb, c.highDb };
        INFO ("value " << c.value);

        for (size_t i = 0; i < 3; ++i)
        {
            INFO ("tone at " << tones[i] << " Hz");
            CHECK (testing::decibels (changed[i] / reference[i]) == Approx (expected[i]).margin (0.5));
        }
    }
}

TEST_CASE ("FORMANT moves the carrier bands by the factor v + 0.5", "[listening]")
{
    const auto length = (int) rate * 2;
    const auto carrier = testing::noise (length, 0.5, 24);

    // Power-weighted mean of log frequency: where the output's spectrum sits.
    auto spectralCentre = [&] (float formant)
    {
        auto processor = testing::makeProcessor (rate);
        testing::setParam (*processor->formantParam, formant);
        const auto bandFrequency = processor->engine->bandFreqs32[18]; // 1325 Hz
        const auto out = testing::run (*processor, testing::sine (length, bandFrequency, rate, 0.5), carrier)[0];

        auto weighted = 0.0, total = 0.0;

        for (auto f = 150.0; f < 12000.0; f *= 1.005)
        {
            const auto power = testing::powerAt (out, f, rate, 9600, (size_t) length);
            weighted += power * std::log (f);
            total += power;
        }

        return std::exp (weighted / total);
    };

    const auto centre = spectralCentre (0.5f);
    CHECK (centre == Approx (1325.0).epsilon (0.1));
    CHECK (spectralCentre (1.0f) / centre == Approx (1.5).epsilon (0.04));
    CHECK (spectralCentre (0.0f) / centre == Approx (0.5).epsilon (0.04));
    CHECK (spectralCentre (0.75f) / centre == Approx (1.25).epsilon (0.04));
}
