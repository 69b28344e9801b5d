#pragma once

/** The vocoder's signal core: analysis and carrier filter banks, envelope
    followers and the band tables, with no knowledge of buses, parameters or threads.

    Each band owns eight biquad sections. Slots 0-3 are the low-pass halves of the
    band filters (analysis L/R, carrier L/R), slots 4-7 the matching high-passes.
*/
class VocoderEngine
{
public:
    static constexpr int maxBands = 32;
    static constexpr int numSlots = 8;

    /** What the three band switches select. Band8 only matters for the make-up
        gain: the last switch that is on, in the order 8, 16, 32, decides it.
    */
    struct BandMode
    {
        int numBands;
        int lastLowBand;      // bands 0..lastLowBand follow LOW
        int lastMidBand;      // then up to lastMidBand follow MID, the rest HIGH
        double makeupGain;
    };

    static BandMode getBandMode (bool band8, bool band16, bool band32);

    /** A gain of 24 * value - 12 dB: exactly 1 at 0.5. */
    static double gainFromValue (double value);

    VocoderEngine();

    /** Clears every coefficient, filter state and envelope; the band tables stay. */
    void reset();

    void setLowPass (double sampleRate, double frequency, double q, int band, int slot);
    void setHighPass (double sampleRate, double frequency, double q, int band, int slot);

    /** Low-pass 5 % above the band frequency into slot, high-pass 5 % below into slot + 4. */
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

    /** The highest frequency a section is designed at, as a fraction of the sample rate.
        The cookbook formulas turn unstable at and above Nyquist, which the top bands
        reach at low sample rates.
    */
    static constexpr double maxDesignFrequencyRatio = 0.49;

    /** True when any filter state or envelope has overflowed to infinity or NaN. */
    bool hasNonFiniteState() const;

    double a0[maxBands][numSlots], a1[maxBands][numSlots], a2[maxBands][numSlots];
    double b0[maxBands][numSlots], b1[maxBands][numSlots], b2[maxBands][numSlots];
    double x1[maxBands][numSlots], x2[maxBands][numSlots];
    double y1[maxBands][numSlots], y2[maxBands][numSlots];
    double envL[maxBands], envR[maxBands];

    double bandFreqs8[8];
    double bandFreqs16[16];
    double bandFreqs32[32];
};
