#include "VocoderEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
 #define TESSAPHONE_AVX2_KERNEL 1
#else
 #define TESSAPHONE_AVX2_KERNEL 0
#endif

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

// Only a design that reaches or passes half the rate moves: below it the cookbook
// sections are stable as they are.
double limitDesignFrequency (double sampleRate, double frequency)
{
    return frequency < sampleRate * 0.5 ? frequency : sampleRate * VocoderEngine::maxDesignFrequencyRatio;
}

// Equal bits give equal results from every function cached here; NaN equals itself.
bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

double attackFromSampleRate (double sampleRate)
{
    return std::exp (std::log (0.01) / ((sampleRate * 5.0) * 0.001));
}

double releaseFromValue (double release, double sampleRate)
{
    return std::exp (std::log (0.01) / (((release * 200.0 + 50.0) * sampleRate) * 0.001));
}

VocoderEngine::Controls advance (const VocoderEngine::Controls& c, int offset)
{
    return { c.low + offset, c.mid + offset, c.high + offset, c.in + offset, c.release + offset, c.out + offset };
}
} // namespace

//==============================================================================
template <typename Function>
double VocoderEngine::CachedResult::get (double x, Function&& function)
{
    if (! valid || ! sameBits (x, argument))
    {
        argument = x;
        result = function (x);
        valid = true;
    }

    return result;
}

//==============================================================================
namespace
{
// Doubles side by side in one register (GCC and Clang vector extensions), and
// signed and unsigned integers of the same width.
template <int lanes>
struct Vectors;

template <>
struct Vectors<2>
{
    using Double = double __attribute__ ((vector_size (16)));
    using Integer = long long __attribute__ ((vector_size (16)));
    using Bits = unsigned long long __attribute__ ((vector_size (16)));
};

template <>
struct Vectors<4>
{
    using Double = double __attribute__ ((vector_size (32)));
    using Integer = long long __attribute__ ((vector_size (32)));
    using Bits = unsigned long long __attribute__ ((vector_size (32)));
};
} // namespace

/*  The per-sample work for a group of neighbouring bands at a time, one vector lane
    per band, each band's samples in a row while its states stay in registers. Lanes
    never mix, and each lane performs exactly the scalar operations of its band in
    the same order, so the results are those of the band-by-band loop. The sums over
    the bands are formed afterwards, band by band in ascending order, because
    floating-point addition is not associative.

    The body is compiled twice: with two bands a group for the baseline instruction
    set, and with four for AVX2 where the processor has it (never with FMA: a fused
    multiply-add rounds differently).
*/
template <int lanes>
struct VocoderEngine::Kernel
{
    using Vec = typename Vectors<lanes>::Double;
    using Mask = typename Vectors<lanes>::Integer;

    [[gnu::always_inline]] static inline Vec load (const double* source)
    {
        Vec v;
        std::memcpy (&v, source, sizeof (v));
        return v;
    }

    [[gnu::always_inline]] static inline void store (double* destination, Vec v)
    {
        std::memcpy (destination, &v, sizeof (v));
    }

    [[gnu::always_inline]] static inline Vec broadcast (double x)
    {
        Vec v {};

        for (int lane = 0; lane < lanes; ++lane)
            v[lane] = x;

        return v;
    }

    [[gnu::always_inline]] static inline Vec abs (Vec v)
    {
        // Clears the sign bit, as std::abs does.
        return (Vec) ((Mask) v & (Mask {} + std::numeric_limits<long long>::max()));
    }

    [[gnu::always_inline]] static inline bool sameBits (Vec a, Vec b)
    {
        const auto differences = (Mask) a ^ (Mask) b;
        auto any = differences[0];

        for (int lane = 1; lane < lanes; ++lane)
            any |= differences[lane];

        return any == 0;
    }

    // Rows become columns.
    [[gnu::always_inline]] static inline void transpose (Vec (&r)[(size_t) lanes])
    {
        if constexpr (lanes == 2)
        {
            const auto t0 = __builtin_shufflevector (r[0], r[1], 0, 2);
            r[1] = __builtin_shufflevector (r[0], r[1], 1, 3);
            r[0] = t0;
        }
        else
        {
            static_assert (lanes == 4);
            const auto t0 = __builtin_shufflevector (r[0], r[1], 0, 4, 2, 6);
            const auto t1 = __builtin_shufflevector (r[0], r[1], 1, 5, 3, 7);
            const auto t2 = __builtin_shufflevector (r[2], r[3], 0, 4, 2, 6);
            const auto t3 = __builtin_shufflevector (r[2], r[3], 1, 5, 3, 7);
            r[0] = __builtin_shufflevector (t0, t2, 0, 1, 4, 5);
            r[1] = __builtin_shufflevector (t1, t3, 0, 1, 4, 5);
            r[2] = __builtin_shufflevector (t0, t2, 2, 3, 6, 7);
            r[3] = __builtin_shufflevector (t1, t3, 2, 3, 6, 7);
        }
    }

    /*  The states of the group's bands, turned from the engine's band-by-band
        layout into one vector per slot with one lane per band, and back.
    */
    struct GroupStates
    {
        Vec x1[numSlots], x2[numSlots], y1[numSlots], y2[numSlots];
        Vec envelopes[2];

        [[gnu::always_inline]] inline void load (const VocoderEngine& engine, int firstBand)
        {
            loadSlots (engine.x1, firstBand, x1);
            loadSlots (engine.x2, firstBand, x2);
            loadSlots (engine.y1, firstBand, y1);
            loadSlots (engine.y2, firstBand, y2);
            envelopes[0] = Kernel::load (engine.envL + firstBand);
            envelopes[1] = Kernel::load (engine.envR + firstBand);
        }

        [[gnu::always_inline]] inline void store (VocoderEngine& engine, int firstBand) const
        {
            storeSlots (x1, firstBand, engine.x1);
            storeSlots (x2, firstBand, engine.x2);
            storeSlots (y1, firstBand, engine.y1);
            storeSlots (y2, firstBand, engine.y2);
            Kernel::store (engine.envL + firstBand, envelopes[0]);
            Kernel::store (engine.envR + firstBand, envelopes[1]);
        }

        [[gnu::always_inline]] static inline void loadSlots (const double (*state)[numSlots], int firstBand, Vec (&slots)[numSlots])
        {
            for (int firstSlot = 0; firstSlot < numSlots; firstSlot += lanes)
            {
                Vec s[(size_t) lanes];

                for (int lane = 0; lane < lanes; ++lane)
                    s[lane] = Kernel::load (state[firstBand + lane] + firstSlot);

                transpose (s);

                for (int lane = 0; lane < lanes; ++lane)
                    slots[firstSlot + lane] = s[lane];
            }
        }

        [[gnu::always_inline]] static inline void storeSlots (const Vec (&slots)[numSlots], int firstBand, double (*state)[numSlots])
        {
            for (int firstSlot = 0; firstSlot < numSlots; firstSlot += lanes)
            {
                Vec s[(size_t) lanes];

                for (int lane = 0; lane < lanes; ++lane)
                    s[lane] = slots[firstSlot + lane];

                transpose (s);

                for (int lane = 0; lane < lanes; ++lane)
                    Kernel::store (state[firstBand + lane] + firstSlot, s[lane]);
            }
        }
    };

    struct Coefficients
    {
        Vec b0, b1, b2, a1, a2;

        [[gnu::always_inline]] static inline Coefficients load (const VocoderEngine& engine, int firstBand, int slot)
        {
            const auto& n = engine.normalised[slot];
            return { Kernel::load (n.b0 + firstBand), Kernel::load (n.b1 + firstBand), Kernel::load (n.b2 + firstBand),
                     Kernel::load (n.a1 + firstBand), Kernel::load (n.a2 + firstBand) };
        }

        [[gnu::always_inline]] inline Vec step (Vec x, Vec xPrev1, Vec xPrev2, Vec yPrev1, Vec yPrev2) const
        {
            return ((((b1 * xPrev1 + b0 * x) + b2 * xPrev2) - a1 * yPrev1) - a2 * yPrev2);
        }
    };

    /*  One band filter (the low-pass in slot, then the high-pass in slot + 4) in each
        band of the group. The high-pass input is the low-pass output, so the
        high-pass input history is the low-pass output history, and it is kept once:
        fewer registers in the loop. That holds once both sections have seen the same
        two samples, which is how the engine steps them; SeparateHistories covers the
        samples before.
    */
    struct BandFilters
    {
        Coefficients lowPass, highPass;
        Vec x1, x2;   // low-pass input history
        Vec u1, u2;   // low-pass output history, high-pass input history
        Vec y1, y2;   // high-pass output history

        [[gnu::always_inline]] static inline BandFilters load (const VocoderEngine& engine, const GroupStates& s,
                                                               int firstBand, int slot)
        {
            return { Coefficients::load (engine, firstBand, slot), Coefficients::load (engine, firstBand, slot + 4),
                     s.x1[slot], s.x2[slot], s.y1[slot], s.y2[slot], s.y1[slot + 4], s.y2[slot + 4] };
        }

        [[gnu::always_inline]] static inline bool sharesHistory (const GroupStates& s, int slot)
        {
            return sameBits (s.x1[slot + 4], s.y1[slot]) && sameBits (s.x2[slot + 4], s.y2[slot]);
        }

        [[gnu::always_inline]] inline void store (GroupStates& s, int slot) const
        {
            s.x1[slot] = x1;
            s.x2[slot] = x2;
            s.y1[slot] = u1;
            s.y2[slot] = u2;
            s.x1[slot + 4] = u1;
            s.x2[slot + 4] = u2;
            s.y1[slot + 4] = y1;
            s.y2[slot + 4] = y2;
        }

        [[gnu::always_inline]] inline Vec process (Vec x)
        {
            return process (x, u1, u2);
        }

        // Both sections, given the high-pass input history.
        [[gnu::always_inline]] inline Vec process (Vec x, Vec highPassX1, Vec highPassX2)
        {
            const auto u = lowPass.step (x, x1, x2, u1, u2);
            const auto y = highPass.step (u, highPassX1, highPassX2, y1, y2);
            x2 = x1;
            x1 = x;
            u2 = u1;
            u1 = u;
            y2 = y1;
            y1 = y;
            return y;
        }
    };

    // The same while the high-pass still has an input history of its own.
    struct SeparateHistories : BandFilters
    {
        Vec v1, v2;   // high-pass input history

        [[gnu::always_inline]] static inline SeparateHistories load (const VocoderEngine& engine, const GroupStates& s,
                                                                     int firstBand, int slot)
        {
            return { BandFilters::load (engine, s, firstBand, slot), s.x1[slot + 4], s.x2[slot + 4] };
        }

        [[gnu::always_inline]] inline void store (GroupStates& s, int slot) const
        {
            BandFilters::store (s, slot);
            s.x1[slot + 4] = v1;
            s.x2[slot + 4] = v2;
        }

        [[gnu::always_inline]] inline Vec process (Vec x)
        {
            const auto y = BandFilters::process (x, v1, v2);
            v2 = v1;
            v1 = this->u1;
            return y;
        }
    };

    // The group gain of bands that all follow the same control: LOW, MID or HIGH.
    struct SharedGain
    {
        const double* values;

        [[gnu::always_inline]] inline Vec at (int j) const
        {
            return broadcast (values[j]);
        }
    };

    // Bands on both sides of a boundary between LOW, MID and HIGH: each lane takes its own.
    struct LaneGains
    {
        const Chunk& chunk;
        Mask isLow, isMid;

        LaneGains (const Chunk& c, int firstBand, const BandMode& mode) : chunk (c)
        {
            for (int lane = 0; lane < lanes; ++lane)
            {
                isLow[lane] = firstBand + lane <= mode.lastLowBand ? -1 : 0;
                isMid[lane] = firstBand + lane <= mode.lastMidBand ? -1 : 0;
            }
        }

        [[gnu::always_inline]] inline Vec at (int j) const
        {
            return isLow ? broadcast (chunk.low[j]) : (isMid ? broadcast (chunk.mid[j]) : broadcast (chunk.high[j]));
        }
    };

    /** Samples begin to end of one channel (0 left, 1 right) of the group's bands: analysis,
        envelope, carrier and weighted product, which goes to the chunk's bandProducts.
    */
    template <typename Filters, typename Gains>
    [[gnu::always_inline]] static inline void runSamples (VocoderEngine& engine, GroupStates& states, int firstBand, int channel,
                                                          const double* carrier, int begin, int end, const Gains& gains)
    {
        auto& chunk = engine.chunk;
        auto analysis = Filters::load (engine, states, firstBand, channel);
        auto carrierFilters = Filters::load (engine, states, firstBand, channel + 2);
        auto envelope = states.envelopes[channel];
        const auto attack = broadcast (engine.attackCoefficient.result);

        auto processSample = [&] (int j) __attribute__ ((always_inline))
        {
            const auto a = analysis.process (broadcast (chunk.modulator[channel][j]));
            const auto c = carrierFilters.process (broadcast (carrier[j]));

            // An equal level, and a NaN, take the release.
            const auto level = abs (a);
            const auto coefficient = level > envelope ? attack : broadcast (chunk.release[j]);
            envelope = ((envelope - level) * coefficient) + level;

            store (chunk.bandProducts[j], gains.at (j) * (envelope * c));
        };

        // Two samples a round, so that the histories move along by renaming registers
        // rather than by copying them.
        auto j = begin;

        for (; j + 1 < end; j += 2)
        {
            processSample (j);
            processSample (j + 1);
        }

        if (j < end)
            processSample (j);

        analysis.store (states, channel);
        carrierFilters.store (states, channel + 2);
        states.envelopes[channel] = envelope;
    }

    /** Runs one channel of the group's bands through the chunk, and adds their weighted
        products to the channel's sum.
    */
    template <typename Gains>
    [[gnu::always_inline]] static inline void runChannel (VocoderEngine& engine, GroupStates& states, int firstBand, int channel,
                                                          const double* carrier, int numSamples, const Gains& gains)
    {
        auto begin = 0;

        if (! (BandFilters::sharesHistory (states, channel) && BandFilters::sharesHistory (states, channel + 2)))
        {
            begin = std::min (2, numSamples);
            runSamples<SeparateHistories> (engine, states, firstBand, channel, carrier, 0, begin, gains);
        }

        if (begin < numSamples)
            runSamples<BandFilters> (engine, states, firstBand, channel, carrier, begin, numSamples, gains);

        auto& chunk = engine.chunk;
        auto* sum = chunk.sum[channel];

        for (int j = 0; j < numSamples; ++j)
        {
            auto s = sum[j];

            for (int lane = 0; lane < lanes; ++lane)
                s = s + chunk.bandProducts[j][lane];

            sum[j] = s;
        }
    }

    /** The group of bands from firstBand through the chunk, left and (unless mono) right. */
    [[gnu::always_inline]] static inline void runGroupBody (VocoderEngine& engine, int firstBand, const double* const* carriers,
                                                            int numSamples, const BandMode& mode, bool mono)
    {
        GroupStates states;
        states.load (engine, firstBand);

        auto runChannels = [&] (const auto& gains) __attribute__ ((always_inline))
        {
            for (int channel = 0; channel < (mono ? 1 : 2); ++channel)
                runChannel (engine, states, firstBand, channel, carriers[channel], numSamples, gains);
        };

        const auto& chunk = engine.chunk;
        const auto lastBand = firstBand + lanes - 1;

        if (lastBand <= mode.lastLowBand)
            runChannels (SharedGain { chunk.low });
        else if (firstBand > mode.lastLowBand && lastBand <= mode.lastMidBand)
            runChannels (SharedGain { chunk.mid });
        else if (firstBand > mode.lastMidBand)
            runChannels (SharedGain { chunk.high });
        else
            runChannels (LaneGains (chunk, firstBand, mode));

        states.store (engine, firstBand);
    }

    /*  Infinities and NaNs have every exponent bit set, and then adding one to the
        exponent carries into the sign bit: integer arithmetic on whole vectors, with
        no early exit, which matters when blocks are short.
    */
    [[gnu::always_inline]] static inline bool hasNonFiniteStateBody (const VocoderEngine& engine)
    {
        using Bits = typename Vectors<lanes>::Bits;
        const auto exponent = Bits {} + (0x7ffULL << 52), exponentOne = Bits {} + (1ULL << 52);
        Bits carries {};

        auto check = [&] (const double* values, int count) __attribute__ ((always_inline))
        {
            for (int i = 0; i < count; i += lanes)
                carries |= ((Bits) load (values + i) & exponent) + exponentOne;
        };

        for (auto* table : { engine.x1, engine.x2, engine.y1, engine.y2 })
            for (int band = 0; band < maxBands; ++band)
                check (table[band], numSlots);

        check (engine.envL, maxBands);
        check (engine.envR, maxBands);

        auto any = carries[0];

        for (int lane = 1; lane < lanes; ++lane)
            any |= carries[lane];

        return (any >> 63) != 0;
    }

    static bool hasNonFiniteStatePortable (const VocoderEngine& engine)
    {
        return hasNonFiniteStateBody (engine);
    }

   #if TESSAPHONE_AVX2_KERNEL
    [[gnu::target ("avx2")]] static bool hasNonFiniteStateAvx2 (const VocoderEngine& engine)
    {
        return hasNonFiniteStateBody (engine);
    }
   #endif

    static void runGroupPortable (VocoderEngine& engine, int firstBand, const double* const* carriers,
                                  int numSamples, const BandMode& mode, bool mono)
    {
        runGroupBody (engine, firstBand, carriers, numSamples, mode, mono);
    }

   #if TESSAPHONE_AVX2_KERNEL
    [[gnu::target ("avx2")]] static void runGroupAvx2 (VocoderEngine& engine, int firstBand, const double* const* carriers,
                                                       int numSamples, const BandMode& mode, bool mono)
    {
        runGroupBody (engine, firstBand, carriers, numSamples, mode, mono);
    }
   #endif
};

//==============================================================================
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

bool VocoderEngine::isSupported (Instructions set)
{
    if (set == Instructions::portable)
        return true;

   #if TESSAPHONE_AVX2_KERNEL
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
   #else
    return false;
   #endif
}

VocoderEngine::VocoderEngine()
    : instructions (isSupported (Instructions::avx2) ? Instructions::avx2 : Instructions::portable)
{
    std::copy (std::begin (table8), std::end (table8), bandFreqs8);
    std::copy (std::begin (table16), std::end (table16), bandFreqs16);
    std::copy (std::begin (table32), std::end (table32), bandFreqs32);
    reset();
}

void VocoderEngine::reset()
{
    // Zero coefficients keep 0 / 0 as their quotients: a section stepped before it is
    // designed gives NaN, as dividing by its a0 of 0 at the step would.
    for (int band = 0; band < maxBands; ++band)
        for (int slot = 0; slot < numSlots; ++slot)
            setCoefficients (band, slot, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);

    for (auto* table : { x1, x2, y1, y2 })
        for (int band = 0; band < maxBands; ++band)
            std::fill (std::begin (table[band]), std::end (table[band]), 0.0);

    std::fill (std::begin (envL), std::end (envL), 0.0);
    std::fill (std::begin (envR), std::end (envR), 0.0);
}

void VocoderEngine::setCoefficients (int band, int slot, double newB0, double newB1, double newB2,
                                     double newA0, double newA1, double newA2)
{
    a0[band][slot] = newA0;
    a1[band][slot] = newA1;
    a2[band][slot] = newA2;
    b0[band][slot] = newB0;
    b1[band][slot] = newB1;
    b2[band][slot] = newB2;

    // The quotients the section step uses; each is the same double at every step.
    auto& n = normalised[slot];
    n.b0[band] = newB0 / newA0;
    n.b1[band] = newB1 / newA0;
    n.b2[band] = newB2 / newA0;
    n.a1[band] = newA1 / newA0;
    n.a2[band] = newA2 / newA0;

    currentDesign.numBands = 0;
}

void VocoderEngine::setLowPass (double sampleRate, double frequency, double q, int band, int slot)
{
    const auto w0 = (limitDesignFrequency (sampleRate, frequency) * twoPi) / sampleRate;
    const auto cosW0 = std::cos (w0);
    const auto alpha = std::sin (w0) / (q + q);
    const auto newB0 = (1.0 - cosW0) * 0.5;

    setCoefficients (band, slot, newB0, 1.0 - cosW0, newB0, alpha + 1.0, cosW0 * -2.0, 1.0 - alpha);
}

void VocoderEngine::setHighPass (double sampleRate, double frequency, double q, int band, int slot)
{
    const auto w0 = (limitDesignFrequency (sampleRate, frequency) * twoPi) / sampleRate;
    const auto cosW0 = std::cos (w0);
    const auto alpha = std::sin (w0) / (q + q);
    const auto newB0 = (1.0 + cosW0) * 0.5;

    setCoefficients (band, slot, newB0, -(1.0 + cosW0), newB0, alpha + 1.0, cosW0 * -2.0, 1.0 - alpha);
}

void VocoderEngine::setBandFilter (double sampleRate, double frequency, double q, int band, int slot)
{
    setLowPass (sampleRate, frequency * 1.05, q, band, slot);
    setHighPass (sampleRate, frequency * 0.95, q, band, slot + 4);
}

void VocoderEngine::designBands (double sampleRate, int numBands, double formantFactor)
{
    if (numBands == currentDesign.numBands && sameBits (sampleRate, currentDesign.sampleRate)
        && sameBits (formantFactor, currentDesign.formantFactor))
        return;

    const auto* table = numBands == 32 ? bandFreqs32 : (numBands == 16 ? bandFreqs16 : bandFreqs8);

    for (int band = 0; band < numBands; ++band)
    {
        const auto f = table[band];
        setBandFilter (sampleRate, f, 1.5, band, 0);
        setBandFilter (sampleRate, f, 1.5, band, 1);
        setBandFilter (sampleRate, formantFactor * f, 1.0, band, 2);
        setBandFilter (sampleRate, formantFactor * f, 1.0, band, 3);
    }

    currentDesign = { sampleRate, formantFactor, numBands };
}

double VocoderEngine::processBiquad (double x, int band, int slot)
{
    const auto& n = normalised[slot];
    const auto y = ((((n.b1[band] * x1[band][slot] + n.b0[band] * x) + n.b2[band] * x2[band][slot])
                     - n.a1[band] * y1[band][slot])
                    - n.a2[band] * y2[band][slot]);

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
    processBlock (&modulatorL, &modulatorR, &carrierL, &carrierR, &outL, &outR, 1,
                  band8, band16, band32, { &low, &mid, &high, &in, &release, &out }, sampleRate, mono);
}

void VocoderEngine::prepareChunk (const double* modulatorL, const double* modulatorR, int numSamples,
                                  const Controls& controls, double sampleRate)
{
    if (! (attackCoefficient.valid && sameBits (sampleRate, attackCoefficient.argument)))
        releaseCoefficient.valid = false;

    attackCoefficient.get (sampleRate, attackFromSampleRate);
    auto releaseAtRate = [sampleRate] (double release) { return releaseFromValue (release, sampleRate); };

    for (int j = 0; j < numSamples; ++j)
    {
        const auto gainIn = inGain.get (controls.in[j], gainFromValue);
        chunk.modulator[0][j] = gainIn * modulatorL[j];
        chunk.modulator[1][j] = gainIn * modulatorR[j];
        chunk.release[j] = releaseCoefficient.get (controls.release[j], releaseAtRate);
        chunk.low[j] = lowGain.get (controls.low[j], gainFromValue);
        chunk.mid[j] = midGain.get (controls.mid[j], gainFromValue);
        chunk.high[j] = highGain.get (controls.high[j], gainFromValue);
        chunk.out[j] = outGain.get (controls.out[j], gainFromValue);
    }
}

void VocoderEngine::processBlock (const double* modulatorL, const double* modulatorR,
                                  const double* carrierL, const double* carrierR,
                                  double* outL, double* outR, int numSamples,
                                  bool band8, bool band16, bool band32,
                                  const Controls& controls, double sampleRate, bool mono)
{
    const auto mode = getBandMode (band8, band16, band32);
    // Two bands a group fill the baseline's 128-bit registers, four fill AVX2's.
    auto* runGroup = &Kernel<2>::runGroupPortable;
    auto bandsPerGroup = 2;

   #if TESSAPHONE_AVX2_KERNEL
    if (instructions == Instructions::avx2)
    {
        runGroup = &Kernel<4>::runGroupAvx2;
        bandsPerGroup = 4;
    }
   #endif

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto count = std::min (chunkSize, numSamples - start);

        // Reads every modulator sample of the chunk before any output is written.
        prepareChunk (modulatorL + start, modulatorR + start, count, advance (controls, start), sampleRate);

        const double* carriers[] { carrierL + start, carrierR + start };
        double* outputs[] { outL + start, outR + start };
        const auto numChannels = mono ? 1 : 2;

        for (int channel = 0; channel < numChannels; ++channel)
            std::fill (chunk.sum[channel], chunk.sum[channel] + count, 0.0);

        for (int firstBand = 0; firstBand < mode.numBands; firstBand += bandsPerGroup)
            runGroup (*this, firstBand, carriers, count, mode, mono);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int j = 0; j < count; ++j)
                outputs[channel][j] = (chunk.out[j] * chunk.sum[channel][j]) * mode.makeupGain;
    }
}

bool VocoderEngine::hasNonFiniteState() const
{
   #if TESSAPHONE_AVX2_KERNEL
    if (instructions == Instructions::avx2)
        return Kernel<4>::hasNonFiniteStateAvx2 (*this);
   #endif

    return Kernel<2>::hasNonFiniteStatePortable (*this);
}
