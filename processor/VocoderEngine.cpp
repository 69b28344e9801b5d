#include "VocoderEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace
{
constexpr double twoPi = 6.283185307179586;

constexpr double table8[] { 246, 492, 984, 1312, 1968, 2624, 3936, 5248 };

constexpr double table16[] { 80, 110, 152, 210, 289, 400, 550, 760,
                             1050, 1449, 1999, 2754, 3805, 5254, 7252, 10000 };

constexpr double table32[] { 76, 89, 104, 122, 142, 166, 196, 230,
                             270, 318, 371, 436, 510, 597, 701, 823,
                             962, 1130, 1325, 1553, 1822, 2134, 2508, 2935,
                             3439, 4037, 4740, 5551, 6509, 7632, 8949, 10500 };

double limitDesignFrequency (double sampleRate, double frequency)
{
    return std::min (frequency, sampleRate * VocoderEngine::maxDesignFrequencyRatio);
}
} // namespace

VocoderEngine::BandMode VocoderEngine::getBandMode (bool band8, bool band16, bool band32)
{
    auto makeupGain = 1.0;

    if (band8)
        makeupGain = 4.5;

    if (band16)
        makeupGain = 2.5;

    if (band32)
        makeupGain = 1.5;

    if (band32)
        return { 32, 10, 25, makeupGain };

    if (band16)
        return { 16, 4, 12, makeupGain };

    return { 8, 0, 6, makeupGain };
}

double VocoderEngine::gainFromValue (double value)
{
    return std::exp (((value * 24.0 - 12.0) / 20.0) * std::log (10.0));
}

VocoderEngine::VocoderEngine()
{
    std::copy (std::begin (table8), std::end (table8), bandFreqs8);
    std::copy (std::begin (table16), std::end (table16), bandFreqs16);
    std::copy (std::begin (table32), std::end (table32), bandFreqs32);
    reset();
}

void VocoderEngine::reset()
{
    for (auto* table : { a0, a1, a2, b0, b1, b2, x1, x2, y1, y2 })
        for (int band = 0; band < maxBands; ++band)
            std::fill (std::begin (table[band]), std::end (table[band]), 0.0);

    std::fill (std::begin (envL), std::end (envL), 0.0);
    std::fill (std::begin (envR), std::end (envR), 0.0);
}

void VocoderEngine::setLowPass (double sampleRate, double frequency, double q, int band, int slot)
{
    const auto w0 = (limitDesignFrequency (sampleRate, frequency) * twoPi) / sampleRate;
    const auto cosW0 = std::cos (w0);
    const auto alpha = std::sin (w0) / (q + q);

    a0[band][slot] = alpha + 1.0;
    a1[band][slot] = cosW0 * -2.0;
    a2[band][slot] = 1.0 - alpha;
    b0[band][slot] = (1.0 - cosW0) * 0.5;
    b1[band][slot] = 1.0 - cosW0;
    b2[band][slot] = b0[band][slot];
}

void VocoderEngine::setHighPass (double sampleRate, double frequency, double q, int band, int slot)
{
    const auto w0 = (limitDesignFrequency (sampleRate, frequency) * twoPi) / sampleRate;
    const auto cosW0 = std::cos (w0);
    const auto alpha = std::sin (w0) / (q + q);

    a0[band][slot] = alpha + 1.0;
    a1[band][slot] = cosW0 * -2.0;
    a2[band][slot] = 1.0 - alpha;
    b0[band][slot] = (1.0 + cosW0) * 0.5;
    b1[band][slot] = -(1.0 + cosW0);
    b2[band][slot] = b0[band][slot];
}

void VocoderEngine::setBandFilter (double sampleRate, double frequency, double q, int band, int slot)
{
    setLowPass (sampleRate, frequency * 1.05, q, band, slot);
    setHighPass (sampleRate, frequency * 0.95, q, band, slot + 4);
}

double VocoderEngine::processBiquad (double x, int band, int slot)
{
    const auto n = a0[band][slot];
    const auto y = ((((b1[band][slot] / n) * x1[band][slot] + (b0[band][slot] / n) * x)
                     + (b2[band][slot] / n) * x2[band][slot])
                    - (a1[band][slot] / n) * y1[band][slot])
                   - (a2[band][slot] / n) * y2[band][slot];

    x2[band][slot] = x1[band][slot];
    x1[band][slot] = x;
    y2[band][slot] = y1[band][slot];
    y1[band][slot] = y;
    return y;
}

double VocoderEngine::processBandFilter (double x, int band, int slot)
{
    return processBiquad (processBiquad (x, band, slot), band, slot + 4);
}

void VocoderEngine::processSample (double modulatorL, double modulatorR,
                                   double carrierL, double carrierR,
                                   double& outL, double& outR,
                                   bool band8, bool band16, bool band32,
                                   double low, double mid, double high,
                                   double in, double release, double out,
                                   double sampleRate, bool mono)
{
    const auto attackCoefficient = std::exp (std::log (0.01) / ((sampleRate * 5.0) * 0.001));
    const auto releaseCoefficient = std::exp (std::log (0.01) / (((release * 200.0 + 50.0) * sampleRate) * 0.001));

    const auto lowGain = gainFromValue (low);
    const auto midGain = gainFromValue (mid);
    const auto highGain = gainFromValue (high);
    const auto inGain = gainFromValue (in);
    const auto outGain = gainFromValue (out);

    const auto mode = getBandMode (band8, band16, band32);
    const auto bandMakeupGain = mode.makeupGain;

    const auto mL = inGain * modulatorL;
    const auto mR = inGain * modulatorR;

    auto sumL = 0.0;
    auto sumR = 0.0;

    auto follow = [&] (double& envelope, double analysis)
    {
        const auto level = std::abs (analysis);
        const auto coefficient = level > envelope ? attackCoefficient : releaseCoefficient;
        envelope = ((envelope - level) * coefficient) + level;
    };

    for (int i = 0; i < mode.numBands; ++i)
    {
        const auto groupGain = i <= mode.lastLowBand ? lowGain : (i <= mode.lastMidBand ? midGain : highGain);

        const auto a = processBandFilter (mL, i, 0);
        const auto c = processBandFilter (carrierL, i, 2);
        follow (envL[i], a);
        sumL = sumL + groupGain * (envL[i] * c);

        if (! mono)
        {
            const auto aR = processBandFilter (mR, i, 1);
            const auto cR = processBandFilter (carrierR, i, 3);
            follow (envR[i], aR);
            sumR = sumR + groupGain * (envR[i] * cR);
        }
    }

    outL = (outGain * sumL) * bandMakeupGain;

    if (! mono)
        outR = (outGain * sumR) * bandMakeupGain;
}

bool VocoderEngine::hasNonFiniteState() const
{
    auto sum = 0.0;

    // Any NaN or infinity anywhere makes the sum non-finite; finite states
    // are bounded far below overflow.
    for (auto* table : { x1, x2, y1, y2 })
        for (int band = 0; band < maxBands; ++band)
            for (auto state : table[band])
                sum += std::abs (state);

    for (int i = 0; i < maxBands; ++i)
        sum += std::abs (envL[i]) + std::abs (envR[i]);

    return ! std::isfinite (sum);
}
