#pragma once

#include "processor/PluginProcessor.h"

/** The vocoder engine written the plain way, one operation after another: every
    section step divides by a0, every sample recomputes its envelope coefficients and
    gains, and every block designs its filters anew. It is the yardstick that the
    shipped VocoderEngine must match bit for bit, including the shipped engine's
    move of designs at or above half the sample rate to 0.49 times the rate.
*/
class ReferenceEngine
{
public:
    static constexpr int maxBands = 32;
    static constexpr int numSlots = 8;

    ReferenceEngine();

    void reset();

    void setLowPass (double sampleRate, double frequency, double q, int band, int slot);
    void setHighPass (double sampleRate, double frequency, double q, int band, int slot);
    void setBandFilter (double sampleRate, double frequency, double q, int band, int slot);

    double processBiquad (double x, int band, int slot);
    double processBandFilter (double x, int band, int slot);

    void processSample (double modulatorL, double modulatorR,
                        double carrierL, double carrierR,
                        double& outL, double& outR,
                        bool band8, bool band16, bool band32,
                        double low, double mid, double high,
                        double in, double release, double out,
                        double sampleRate, bool mono);

    bool hasNonFiniteState() const;

    double a0[maxBands][numSlots], a1[maxBands][numSlots], a2[maxBands][numSlots];
    double b0[maxBands][numSlots], b1[maxBands][numSlots], b2[maxBands][numSlots];
    double x1[maxBands][numSlots], x2[maxBands][numSlots];
    double y1[maxBands][numSlots], y2[maxBands][numSlots];
    double envL[maxBands], envR[maxBands];

private:
    void setSection (double sampleRate, double frequency, double q, int band, int slot, bool highPass);
};

/** The double-precision block routine the same plain way, driving a ReferenceEngine
    with the parameters, buses and band tables of the given processor (whose own
    engine it leaves alone). Like the shipped routine it flushes tiny and non-finite
    input samples to 0, runs without denormals, and after the block zeroes non-finite
    output samples and resets the engine if anything went non-finite.
*/
void referenceProcessBlock (TessaphoneAudioProcessor& processor, ReferenceEngine& engine, juce::AudioBuffer<double>& buffer);

/** The single-precision block: widened to doubles, the double-precision routine, and
    rounded back, where a processed sample too large for a float counts as non-finite
    (zeroed, and the engine reset).
*/
void referenceProcessBlock (TessaphoneAudioProcessor& processor, ReferenceEngine& engine, juce::AudioBuffer<float>& buffer);
