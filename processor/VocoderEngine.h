#pragma once

/** The vocoder's signal core: analysis and carrier filter banks, envelope
    followers and the band tables, with no knowledge of buses, parameters or threads.

    Each band owns eight biquad sections. Slots 0-3 are the low-pass halves of the
    band filters (analysis L/R, carrier L/R), slots 4-7 the matching high-passes.

    The arithmetic of every sample is fixed operation by operation; the engine only
    avoids repeating work whose result it already has. Each section keeps its
    coefficients divided by a0 from its design, the envelope coefficients and gains
    are recomputed only when their inputs change, designBands() skips a design that
    is already in place, and processBlock() runs neighbouring bands side by side in
    vector registers (four at a time with AVX2 where the processor has it, else
    two). The output is the same, bit for bit, as dividing and exponentiating at
    every sample.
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

    /** The six continuous controls for a run of samples, one value per sample. */
    struct Controls
    {
        const double* low;
        const double* mid;
        const double* high;
        const double* in;
        const double* release;
        const double* out;
    };

    /** The instructions processBlock() runs on. */
    enum class Instructions
    {
        portable,   // any x86-64 processor (SSE2), or the compiler's generic vectors elsewhere
        avx2
    };

    static bool isSupported (Instructions);

    VocoderEngine();

    /** Clears every coefficient, filter state and envelope; the band tables stay. */
    void reset();

    void setLowPass (double sampleRate, double frequency, double q, int band, int slot);
    void setHighPass (double sampleRate, double frequency, double q, int band, int slot);

    /** Low-pass 5 % above the band frequency into slot, high-pass 5 % below into slot + 4. */
    void setBandFilter (double sampleRate, double frequency, double q, int band, int slot);

    /** Stores a section's coefficients as given (not divided by a0). Every design ends here. */
    void setCoefficients (int band, int slot, double b0, double b1, double b2, double a0, double a1, double a2);

    /** Designs the band filters of the first numBands bands (8, 16 or 32) from their
        band table: the analysis bank on the table frequencies with Q 1.5, the carrier
        bank on those times formantFactor with Q 1.0. Does nothing when exactly these
        designs are already in place.
    */
    void designBands (double sampleRate, int numBands, double formantFactor);

    double processBiquad (double x, int band, int slot);
    double processBandFilter (double x, int band, int slot);

    void processSample (double modulatorL, double modulatorR,
                        double carrierL, double carrierR,
                        double& outL, double& outR,
                        bool band8, bool band16, bool band32,
                        double low, double mid, double high,
                        double in, double release, double out,
                        double sampleRate, bool mono);

    /** processSample() for numSamples samples in a row, with the controls changing
        from sample to sample. The outputs may be the modulator arrays themselves;
        in mono outR is not written.
    */
    void processBlock (const double* modulatorL, const double* modulatorR,
                       const double* carrierL, const double* carrierR,
                       double* outL, double* outR, int numSamples,
                       bool band8, bool band16, bool band32,
                       const Controls& controls, double sampleRate, bool mono);

    /** Where a section is designed instead when its frequency reaches or passes half the
        sample rate, as a fraction of the rate. The cookbook formulas turn unstable at and
        above Nyquist, which the top bands reach at low sample rates; below it they are
        used as they are.
    */
    static constexpr double maxDesignFrequencyRatio = 0.49;

    /** True when any filter state or envelope has overflowed to infinity or NaN. */
    bool hasNonFiniteState() const;

    /*  Every section's coefficients as designed, and its states, indexed [band][slot];
        envelopes per band. The kernel reads the states and envelopes here and writes
        them back at every call. It steps with the quotients that setCoefficients()
        keeps, so coefficients are changed through it (or the designs), never by
        writing these members.
    */
    double a0[maxBands][numSlots], a1[maxBands][numSlots], a2[maxBands][numSlots];
    double b0[maxBands][numSlots], b1[maxBands][numSlots], b2[maxBands][numSlots];
    double x1[maxBands][numSlots], x2[maxBands][numSlots];
    double y1[maxBands][numSlots], y2[maxBands][numSlots];
    double envL[maxBands], envR[maxBands];

    double bandFreqs8[8];
    double bandFreqs16[16];
    double bandFreqs32[32];

    /** Set to the best the processor supports; tests pin it to compare the variants. */
    Instructions instructions;

private:
    template <int bandsPerGroup>
    struct Kernel;

    /** The last argument and result of a costly function, so that the function is
        evaluated again only for a new argument (compared bit for bit).
    */
    struct CachedResult
    {
        double argument = 0.0, result = 0.0;
        bool valid = false;

        template <typename Function>
        double get (double x, Function&& function);
    };

    // Each section's coefficients divided by a0, slot by slot, so that neighbouring
    // bands of one slot lie side by side.
    struct NormalisedCoefficients
    {
        double b0[maxBands], b1[maxBands], b2[maxBands], a1[maxBands], a2[maxBands];
    };

    NormalisedCoefficients normalised[numSlots];

    struct DesignKey
    {
        double sampleRate = 0.0, formantFactor = 0.0;
        int numBands = 0; // 0: the designs in place are not known
    };

    DesignKey currentDesign;

    CachedResult attackCoefficient, releaseCoefficient; // of the sample rate, of RELEASE
    CachedResult lowGain, midGain, highGain, inGain, outGain;

    // Per-sample values of the chunk being processed.
    static constexpr int chunkSize = 128;

    struct Chunk
    {
        double modulator[2][chunkSize];          // gained by IN, left and right
        double release[chunkSize];
        double low[chunkSize], mid[chunkSize], high[chunkSize], out[chunkSize];
        double bandProducts[chunkSize][4];       // one group of (up to four) bands
        double sum[2][chunkSize];                 // over the bands, left and right
    };

    Chunk chunk;

    void prepareChunk (const double* modulatorL, const double* modulatorR, int numSamples,
                       const Controls& controls, double sampleRate);
};
