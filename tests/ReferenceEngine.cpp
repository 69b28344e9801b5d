/*
 * Runs the plain reference vocoder: each band passes modulator and carrier through a band filter
 * (a low-pass section then a high-pass section) and scales the carrier band by an attack/release
 * envelope of the modulator band. Coefficients and histories sit in per-band, per-slot tables,
 * with low-pass sections in slots 0 to 3 and their high-pass partners in slots 4 to 7. Per block,
 * the routines design every used band with setBandFilter, then call processSample once per sample.
 * Afterwards they zero non-finite output and reset the engine if output or state went non-finite.
 */
#include "ReferenceEngine.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

ReferenceEngine::ReferenceEngine()
{
    // Every table starts zeroed, so histories and envelopes begin silent; coefficients stay zero
    // until setBandFilter writes them.
    reset();
}

void ReferenceEngine::reset()
{
    for (auto* table : { a0, a1, a2, b0, b1, b2, x1, x2, y1, y2 })
        for (int band = 0; band < maxBands; ++band)
            std::fill (std::begin (table[band]), std::end (table[band]), 0.0);

    std::fill (std::begin (envL), std::end (envL), 0.0);
    std::fill (std::begin (envR), std::end (envR), 0.0);
}

void ReferenceEngine::setLowPass (double sampleRate, double frequency, double q, int band, int slot)
{
    setSection (sampleRate, frequency, q, band, slot, false);
}

void ReferenceEngine::setHighPass (double sampleRate, double frequency, double q, int band, int slot)
{
    setSection (sampleRate, frequency, q, band, slot, true);
}

void ReferenceEngine::setSection (double sampleRate, double frequency, double q, int band, int slot, bool highPass)
{
    // Designs at or above half the rate move to 0.49 of it, e.g. 30000 Hz at 48000 Hz becomes
    // 23520 Hz.
    if (frequency >= sampleRate * 0.5)
        frequency = sampleRate * 0.49;

    // w0 = 2*pi*f/fs and alpha = sin(w0)/(2q). Example: fs 48000, f 12000, q 1.5 give w0 = pi/2,
    // cos 0, alpha 1/3, so a0 = 4/3, a1 = 0, a2 = 2/3, and for a low-pass b0 = 0.5, b1 = 1, b2 =
    // 0.5.
    const auto w0 = (frequency * 6.283185307179586) / sampleRate;
    const auto alpha = std::sin (w0) / (q + q);

    a0[band][slot] = alpha + 1.0;
    a1[band][slot] = std::cos (w0) * -2.0;
    a2[band][slot] = 1.0 - alpha;
    b0[band][slot] = highPass ? (1.0 + std::cos (w0)) * 0.5 : (1.0 - std::cos (w0)) * 0.5;
    b1[band][slot] = highPass ? -(1.0 + std::cos (w0)) : 1.0 - std::cos (w0);
    b2[band][slot] = b0[band][slot];
}

void ReferenceEngine::setBandFilter (double sampleRate, double frequency, double q, int band, int slot)
{
    // Low-pass edge 5% above and high-pass edge 5% below the centre (1000 Hz gives 1050 and 950
    // Hz). The high-pass goes in slot+4, so slot must be 0..3 to stay within the eight slots.
    setLowPass (sampleRate, frequency * 1.05, q, band, slot);
    setHighPass (sampleRate, frequency * 0.95, q, band, slot + 4);
}

double ReferenceEngine::processBiquad (double x, int band, int slot)
{
    // Each coefficient is divided by a0 at every call, and the grouping of the sums fixes the
    // rounding order that must be reproduced exactly; reordering terms can change the last bits.
    const auto y = ((((b1[band][slot] / a0[band][slot]) * x1[band][slot] + (b0[band][slot] / a0[band][slot]) * x)
                     + (b2[band][slot] / a0[band][slot]) * x2[band][slot])
                    - (a1[band][slot] / a0[band][slot]) * y1[band][slot])
                   - (a2[band][slot] / a0[band][slot]) * y2[band][slot];

    x2[band][slot] = x1[band][slot];
    x1[band][slot] = x;
    y2[band][slot] = y1[band][slot];
    y1[band][slot] = y;
    return y;
}

double ReferenceEngine::processBandFilter (double x, int band, int slot)
{
    // Each call advances both sections' histories, so each slot pair must carry exactly one
    // signal.
    return processBiquad (processBiquad (x, band, slot), band, slot + 4);
}

void ReferenceEngine::processSample (double modulatorL, double modulatorR,
                                     double carrierL, double carrierR,
                                     double& outL, double& outR,
                                     bool band8, bool band16, bool band32,
                                     double low, double mid, double high,
                                     double in, double release, double out,
                                     double sampleRate, bool mono)
{
    // Each coefficient makes the envelope cover 99% of a step within its time: attack 5 ms,
    // release 50 + 200*release ms, so release 0.5 gives 150 ms.
    const auto attackCoefficient = std::exp (std::log (0.01) / ((sampleRate * 5.0) * 0.001));
    const auto releaseCoefficient = std::exp (std::log (0.01) / (((release * 200.0 + 50.0) * sampleRate) * 0.001));

    // Maps a 0..1 knob to -12..+12 dB as a linear gain: 0.5 gives 1, 1 about 3.98, 0 about 0.25.
    auto g = [] (double v) { return std::exp (((v * 24.0 - 12.0) / 20.0) * std::log (10.0)); };

    auto bandMakeupGain = 1.0;

    // Later flags override earlier ones, so band32 wins, as in numBands below; with no flag set,
    // eight bands run at gain 1.
    if (band8)
        bandMakeupGain = 4.5;

    if (band16)
        bandMakeupGain = 2.5;

    if (band32)
        bandMakeupGain = 1.5;

    const auto numBands = band32 ? 32 : (band16 ? 16 : 8);
    // With 8 bands, band 0 is low, 1 to 6 mid and 7 high; with 16 bands the groups are 0-4, 5-12
    // and 13-15; with 32 bands they are 0-10, 11-25 and 26-31.
    const auto firstMid = band32 ? 11 : (band16 ? 5 : 1);
    const auto firstHigh = band32 ? 26 : (band16 ? 13 : 7);

    const auto mL = g (in) * modulatorL;
    const auto mR = g (in) * modulatorR;

    auto sumL = 0.0;
    auto sumR = 0.0;

    for (int i = 0; i < numBands; ++i)
    {
        const auto groupGain = i < firstMid ? g (low) : (i < firstHigh ? g (mid) : g (high));

        // Slot 0 is the left modulator, 1 the right modulator, 2 the left carrier and 3 the right
        // carrier.
        const auto a = processBandFilter (mL, i, 0);
        const auto c = processBandFilter (carrierL, i, 2);
        // Attack while the rectified band rises above the envelope, release otherwise; env moves
        // toward |a| by 1 minus the coefficient each sample.
        const auto coefficient = std::abs (a) > envL[i] ? attackCoefficient : releaseCoefficient;
        envL[i] = ((envL[i] - std::abs (a)) * coefficient) + std::abs (a);
        sumL = sumL + groupGain * (envL[i] * c);

        // In mono the right filters, envelopes and outR are never touched, so the caller may pass
        // one sample for both outputs.
        if (! mono)
        {
            const auto aR = processBandFilter (mR, i, 1);
            const auto cR = processBandFilter (carrierR, i, 3);
            const auto coefficientR = std::abs (aR) > envR[i] ? attackCoefficient : releaseCoefficient;
            envR[i] = ((envR[i] - std::abs (aR)) * coefficientR) + std::abs (aR);
            sumR = sumR + groupGain * (envR[i] * cR);
        }
    }

    outL = (g (out) * sumL) * bandMakeupGain;

    if (! mono)
        outR = (g (out) * sumR) * bandMakeupGain;
}

// Examines envelopes and histories only, not coefficients.
bool ReferenceEngine::hasNonFiniteState() const
{
    for (int band = 0; band < maxBands; ++band)
    {
        if (! std::isfinite (envL[band]) || ! std::isfinite (envR[band]))
            return true;

        for (int slot = 0; slot < numSlots; ++slot)
            for (auto* state : { x1, x2, y1, y2 })
                if (! std::isfinite (state[band][slot]))
                    return true;
    }

    return false;
}

//==============================================================================
namespace
{
// Returns the number of main channels that carry the engine's output (0 when the block
// passed unchanged).
int processDoubles (TessaphoneAudioProcessor& processor, ReferenceEngine& engine, juce::AudioBuffer<double>& buffer)
{
    juce::ScopedNoDenormals noDenormals;

    const auto n = buffer.getNumSamples();
    const auto sampleRate = processor.getSampleRate();
    auto mainView = processor.getBusBuffer (buffer, true, 0);
    auto sidechainView = processor.getBusBuffer (buffer, true, 1);

    // No main channel or a disabled effect returns 0 and leaves the buffer as it was.
    if (mainView.getNumChannels() < 1 || ! processor.enableParam->get())
        return 0;

    // In mono, right points at channel 0 as well; processSample never writes outR then.
    const auto mono = mainView.getNumChannels() < 2 || processor.getTotalNumOutputChannels() < 2;
    auto* left = mainView.getWritePointer (0);
    auto* right = mainView.getWritePointer (mono ? 0 : 1);

    // A missing sidechain or a sample rate that is not positive (NaN fails the comparison too)
    // leaves the block unchanged.
    if (sidechainView.getNumChannels() == 0 || ! (sampleRate > 0.0))
        return 0;

    const auto* carrierLeft = sidechainView.getReadPointer (0);
    const auto* carrierRight = sidechainView.getReadPointer (sidechainView.getNumChannels() > 1 ? 1 : 0);

    const auto band8 = processor.band8Param->get();
    const auto band16 = processor.band16Param->get();
    const auto band32 = processor.band32Param->get();

    const auto& tables = *processor.engine;
    // Band centres are only read from the processor's engine tables.
    const auto* table = band32 ? tables.bandFreqs32 : (band16 ? tables.bandFreqs16 : tables.bandFreqs8);
    const auto numBands = band32 ? 32 : (band16 ? 16 : 8);
    // Formant 0..1 becomes a factor of 0.5..1.5 on the carrier bands only. Modulator bands use Q
    // 1.5 and carrier bands Q 1.0.
    const auto formantFactor = (double) processor.formantParam->get() + 0.5;

    for (int i = 0; i < numBands; ++i)
    {
        engine.setBandFilter (sampleRate, table[i], 1.5, i, 0);
        engine.setBandFilter (sampleRate, table[i], 1.5, i, 1);
        engine.setBandFilter (sampleRate, formantFactor * table[i], 1.0, i, 2);
        engine.setBandFilter (sampleRate, formantFactor * table[i], 1.0, i, 3);
    }

    auto flush = [] (double x) { return std::abs (x) < 1.0e-15 || ! std::isfinite (x) ? 0.0 : x; };

    for (int j = 0; j < n; ++j)
    {
        const auto cL = flush (carrierLeft[j]);
        const auto cR = flush (carrierRight[j]);
        const auto mL = flush (left[j]);
        const auto mR = flush (right[j]);

        // The inputs are flushed copies taken before the same samples are overwritten with output.
        engine.processSample (mL, mR, cL, cR, left[j], right[j], band8, band16, band32,
                              (double) processor.lowParam->get(), (double) processor.midParam->get(),
                              (double) processor.highParam->get(), (double) processor.inParam->get(),
                              (double) processor.releaseParam->get(), (double) processor.outParam->get(),
                              sampleRate, mono);
    }

    auto anyNonFinite = false;

    for (int ch = 0; ch < (mono ? 1 : 2); ++ch)
    {
        for (int j = 0; j < n; ++j)
        {
            if (! std::isfinite (mainView.getSample (ch, j)))
            {
                mainView.setSample (ch, j, 0.0);
                anyNonFinite = true;
            }
        }
    }

    // A reset zeroes histories, envelopes and coefficients for the next block, which redesigns the
    // filters.
    if (anyNonFinite || engine.hasNonFiniteState())
        engine.reset();

    return mono ? 1 : 2;
}
} // namespace

void referenceProcessBlock (TessaphoneAudioProcessor& processor, ReferenceEngine& engine, juce::AudioBuffer<double>& buffer)
{
    processDoubles (processor, engine, buffer);
}

void referenceProcessBlock (TessaphoneAudioProcessor& processor, ReferenceEngine& engine, juce::AudioBuffer<float>& buffer)
{
    // Every channel, sidechain included, is widened to double and later rounded back to float.
    juce::AudioBuffer<double> doubles;
    doubles.makeCopyOf (buffer);
    const auto numProcessed = processDoubles (processor, engine, doubles);
    auto anyTooLarge = false;

    for (int ch = 0; ch < doubles.getNumChannels(); ++ch)
    {
        for (int j = 0; j < doubles.getNumSamples(); ++j)
        {
            const auto x = doubles.getSample (ch, j);

            // Only processed main channels are checked; a value there beyond float range becomes 0
            // and resets the engine, and everything else is just rounded.
            if (ch < numProcessed && std::abs (x) > (double) std::numeric_limits<float>::max())
            {
                buffer.setSample (ch, j, 0.0f);
                anyTooLarge = true;
            }
            else
            {
                buffer.setSample (ch, j, (float) x);
            }
        }
    }

    if (anyTooLarge)
        engine.reset();
}
