/*
 * Catch2 tests of VocoderEngine that drive it one sample at a time and then read its public
 * coefficient, state and envelope arrays directly. designBands designs the active bands the way
 * the block routine does, step forwards one sample pair with the settings held in a Call, and
 * bandFilterGain measures one band filter's steady-state gain with a sine. Most tests design
 * bands, warm the engine up with noise, copy it, run more samples and compare the copy field by
 * field. Each band has eight filter slots: 0 and 4 form the analysis pair, 2 and 6 the carrier
 * pair, and the odd slots belong to the right channel.
 */
#include "TestHelpers.h"

#include <catch2/catch.hpp>

#include <algorithm>
#include <cstring>

namespace
{
// Used by the helpers and by step; at this rate bandFilterGain's 48000-sample probe lasts one
// second and the 5 ms attack is 240 samples.
constexpr double sampleRate = 48000.0;

// Designs the active bands the way the block routine does.
void designBands (VocoderEngine& engine, bool band16, bool band32, double formantFactor = 1.0, double rate = sampleRate)
{
    // band8 is passed as false because, as the mode cases below show, it changes no band count
    // once band16 or band32 is set, and alone it gives the same 8 bands as no switch.
    const auto mode = VocoderEngine::getBandMode (false, band16, band32);
    // Same precedence as the mode: band32 wins over band16, and the 8-band table is the fallback.
    const auto* table = band32 ? engine.bandFreqs32 : (band16 ? engine.bandFreqs16 : engine.bandFreqs8);

    for (int band = 0; band < mode.numBands; ++band)
    {
        // Each setBandFilter call fills slot s and s + 4, as the Nyquist test's check of slots 2
        // and 6 shows; slots 0 and 1 take the analysis design at the table frequency with Q 1.5.
        engine.setBandFilter (rate, table[band], 1.5, band, 0);
        engine.setBandFilter (rate, table[band], 1.5, band, 1);
        // Slots 2 and 3 take the carrier design at Q 1.0, shifted by formantFactor; with the
        // default 1.0 both pairs sit on the same frequency.
        engine.setBandFilter (rate, formantFactor * table[band], 1.0, band, 2);
        engine.setBandFilter (rate, formantFactor * table[band], 1.0, band, 3);
    }
}

// The defaults select 32 bands in stereo and put every level at 0.5, which gainFromValue maps to
// exactly unity.
struct Call
{
    bool band8 = false, band16 = false, band32 = true;
    double low = 0.5, mid = 0.5, high = 0.5, in = 0.5, release = 0.5, out = 0.5;
    bool mono = false;
};

// outL and outR are written through the references, except outR in mono, as the mono test checks.
void step (VocoderEngine& engine, double mL, double mR, double cL, double cR, double& outL, double& outR, const Call& c = {})
{
    engine.processSample (mL, mR, cL, cR, outL, outR, c.band8, c.band16, c.band32,
                          c.low, c.mid, c.high, c.in, c.release, c.out, sampleRate, c.mono);
}

// Steady-state gain of one band filter (slot 0 then 4) at a frequency.
double bandFilterGain (double bandFrequency, double probeFrequency)
{
    // A fresh engine with only band 0's slot 0 pair designed, so no other section touches the
    // result.
    VocoderEngine engine;
    engine.setBandFilter (sampleRate, bandFrequency, 1.5, 0, 0);
    const auto input = testing::sine (48000, probeFrequency, sampleRate, 1.0);
    std::vector<double> output (input.size());

    for (size_t i = 0; i < input.size(); ++i)
        output[i] = engine.processBandFilter (input[i], 0, 0);

    // RMS over the second half only (samples 24000 to 48000), which leaves the filter's start-up
    // transient out of the ratio.
    return testing::rms (output, 24000, 48000) / testing::rms (input, 24000, 48000);
}
} // namespace

TEST_CASE ("Gains follow 24 v - 12 dB with exact unity at 0.5", "[engine]")
{
    // Compared with ==, so the midpoint must give 1.0 bit for bit; the ends are 10^(±12/20) =
    // 10^(±0.6), about 0.2512 and 3.981.
    CHECK (VocoderEngine::gainFromValue (0.5) == 1.0);
    CHECK (VocoderEngine::gainFromValue (0.0) == Approx (std::pow (10.0, -0.6)).epsilon (1e-12));
    CHECK (VocoderEngine::gainFromValue (1.0) == Approx (std::pow (10.0, 0.6)).epsilon (1e-12));
    CHECK (VocoderEngine::gainFromValue (0.0) == Approx (0.2512).margin (1e-4));
    CHECK (VocoderEngine::gainFromValue (1.0) == Approx (3.981).margin (1e-3));
}

TEST_CASE ("The band switches select band count, groups and make-up gain", "[engine]")
{
    struct Case
    {
        bool band8, band16, band32;
        int numBands, lastLow, lastMid;
        double makeup;
    };

    // Read down the rows: band32 beats the other switches, then band16; band8 alone gives the same
    // 8 bands as no switch, but a make-up gain of 4.5 instead of 1.0.
    const Case cases[] {
        { false, false, true, 32, 10, 25, 1.5 },
        { false, true, false, 16, 4, 12, 2.5 },
        { true, false, false, 8, 0, 6, 4.5 },
        { false, false, false, 8, 0, 6, 1.0 },
        { true, false, true, 32, 10, 25, 1.5 },
        { false, true, true, 32, 10, 25, 1.5 },
        { true, true, false, 16, 4, 12, 2.5 },
        { true, true, true, 32, 10, 25, 1.5 },
    };

    for (const auto& c : cases)
    {
        INFO ("band8 " << c.band8 << " band16 " << c.band16 << " band32 " << c.band32);
        const auto mode = VocoderEngine::getBandMode (c.band8, c.band16, c.band32);
        CHECK (mode.numBands == c.numBands);
        CHECK (mode.lastLowBand == c.lastLow);
        CHECK (mode.lastMidBand == c.lastMid);
        CHECK (mode.makeupGain == c.makeup);
    }

    // The kernel touches exactly the active bands.
    for (const auto& c : cases)
    {
        // A fresh engine starts with zeroed states, so after one sample of 0.5 a nonzero
        // x1[band][0] marks a band the kernel processed and a zero one a band it skipped.
        VocoderEngine engine;
        designBands (engine, c.band16, c.band32);
        double outL = 0, outR = 0;
        Call call;
        call.band8 = c.band8;
        call.band16 = c.band16;
        call.band32 = c.band32;
        step (engine, 0.5, 0.5, 0.5, 0.5, outL, outR, call);

        for (int band = 0; band < VocoderEngine::maxBands; ++band)
            CHECK ((engine.x1[band][0] != 0.0) == (band < c.numBands));
    }
}

TEST_CASE ("The band tables hold the specified frequencies", "[engine]")
{
    VocoderEngine engine;
    CHECK (engine.bandFreqs8[0] == 246);
    CHECK (engine.bandFreqs8[7] == 5248);
    CHECK (engine.bandFreqs16[0] == 80);
    CHECK (engine.bandFreqs16[15] == 10000);
    CHECK (engine.bandFreqs32[0] == 76);
    CHECK (engine.bandFreqs32[11] == 436);
    CHECK (engine.bandFreqs32[26] == 4740);
    CHECK (engine.bandFreqs32[31] == 10500);
    CHECK (std::is_sorted (std::begin (engine.bandFreqs32), std::end (engine.bandFreqs32)));
}

TEST_CASE ("A band filter passes its band and rejects frequencies an octave or more away", "[engine]")
{
    // 246 and 5248 are the 8-band table's ends; each probe is a full one-second run on its own
    // engine.
    for (auto f : { 246.0, 1312.0, 5248.0 })
    {
        INFO ("band at " << f << " Hz");
        const auto centre = bandFilterGain (f, f);
        CHECK (centre > 0.8);
        CHECK (centre < 2.5);
        CHECK (bandFilterGain (f, f * 2.0) < centre * 0.3);
        CHECK (bandFilterGain (f, f / 2.0) < centre * 0.3);
        CHECK (bandFilterGain (f, f * 4.0) < centre * 0.05);
        CHECK (bandFilterGain (f, f / 4.0) < centre * 0.05);
    }
}

TEST_CASE ("Silence stays exactly silent, and a silent carrier gives silence while the envelopes follow", "[engine]")
{
    VocoderEngine engine;
    designBands (engine, false, true);
    // Outputs start at 1, so the equality checks prove that each call wrote 0.
    double outL = 1, outR = 1;

    for (int i = 0; i < 1000; ++i)
    {
        step (engine, 0.0, 0.0, 0.0, 0.0, outL, outR);
        REQUIRE (outL == 0.0);
        REQUIRE (outR == 0.0);
    }

    // The modulator is mirrored on the right while the carrier stays at zero: the output must stay
    // exactly 0, yet both envelopes must rise above 0.01.
    const auto modulator = testing::noise (4800, 0.5, 1);

    for (auto m : modulator)
    {
        step (engine, m, -m, 0.0, 0.0, outL, outR);
        REQUIRE (outL == 0.0);
        REQUIRE (outR == 0.0);
    }

    CHECK (*std::max_element (std::begin (engine.envL), std::end (engine.envL)) > 0.01);
    CHECK (*std::max_element (std::begin (engine.envR), std::end (engine.envR)) > 0.01);
}

TEST_CASE ("The envelope rises to 99 % in 5 ms and falls to 1 % in 50 + 200 x RELEASE ms", "[engine]")
{
    // Band 0's analysis sections made transparent, so the envelope sees the modulator itself.
    auto makeTransparent = [] (VocoderEngine& engine)
    {
        designBands (engine, false, true);

        for (auto slot : { 0, 4 })
            engine.setCoefficients (0, slot, 1.0, 0.0, 0.0, 1.0, 0.0, 0.0);
    };

    VocoderEngine engine;
    makeTransparent (engine);
    double outL = 0, outR = 0;

    // 240 samples; after that many samples of a constant 1 the envelope must read 0.99 to a
    // relative 1e-9, which leaves no slack in the attack time.
    const auto attackSamples = (int) (0.005 * sampleRate);

    for (int i = 0; i < attackSamples; ++i)
        step (engine, 1.0, 1.0, 0.0, 0.0, outL, outR);

    CHECK (engine.envL[0] == Approx (0.99).epsilon (1e-9));

    for (auto release : { 0.0, 0.5, 1.0 })
    {
        INFO ("RELEASE " << release);
        // Each RELEASE value starts from a full envelope, so the three runs do not depend on one
        // another.
        engine.envL[0] = 1.0;
        Call call;
        call.release = release;
        // At 48 kHz this gives 2400, 7200 and 12000 samples for RELEASE 0, 0.5 and 1.
        const auto releaseSamples = (int) std::lround ((50.0 + 200.0 * release) * 0.001 * sampleRate);

        for (int i = 0; i < releaseSamples; ++i)
            step (engine, 0.0, 0.0, 0.0, 0.0, outL, outR, call);

        CHECK (engine.envL[0] == Approx (0.01).epsilon (1e-9));
    }
}

TEST_CASE ("Mono leaves the right channel's output, sections and envelopes untouched", "[engine]")
{
    VocoderEngine engine;
    designBands (engine, false, true);
    double outL = 0, outR = 0;

    for (auto s : testing::noise (256, 0.5, 2))
        step (engine, s, s * 0.5, -s, s, outL, outR);

    // A whole-engine copy taken after 256 samples in which the left and right inputs differ, so
    // the right-hand states are nonzero and any change to them would show.
    VocoderEngine before = engine;
    Call mono;
    mono.mono = true;
    // A sentinel that mono must leave unwritten.
    outR = 123.0;

    for (auto s : testing::noise (256, 0.5, 3))
        step (engine, s, s, s, s, outL, outR, mono);

    CHECK (outR == 123.0);
    CHECK (outL != 0.0);

    for (int band = 0; band < 32; ++band)
    {
        CHECK (engine.envR[band] == before.envR[band]);

        // Only states are compared here; the right channel's coefficients are not checked.
        for (auto slot : { 1, 3, 5, 7 })
        {
            CHECK (engine.x1[band][slot] == before.x1[band][slot]);
            CHECK (engine.y1[band][slot] == before.y1[band][slot]);
            CHECK (engine.y2[band][slot] == before.y2[band][slot]);
        }
    }
}

TEST_CASE ("Bands beyond the active count keep their states through a switch to fewer bands and back", "[engine]")
{
    VocoderEngine engine;
    designBands (engine, false, true);
    double outL = 0, outR = 0;

    for (auto s : testing::noise (512, 0.5, 4))
        step (engine, s, s, s, s, outL, outR);

    // Taken after 512 samples with all 32 bands active, so bands 8 to 31 hold live states.
    const VocoderEngine before = engine;
    // Redesigns bands 0 to 7 only; the upper bands keep their 32-band coefficients.
    designBands (engine, false, false);
    Call eight;
    eight.band32 = false;

    for (auto s : testing::noise (512, 0.5, 5))
        step (engine, s, s, s, s, outL, outR, eight);

    for (int band = 8; band < 32; ++band)
    {
        CHECK (engine.envL[band] == before.envL[band]);
        // memcmp compares the raw bytes of each slot array, so even a zero that changes its sign
        // would fail.
        CHECK (std::memcmp (engine.y1[band], before.y1[band], sizeof (engine.y1[band])) == 0);
        CHECK (std::memcmp (engine.x2[band], before.x2[band], sizeof (engine.x2[band])) == 0);
    }

    // Proves the 8-band run did process, so the untouched upper bands do not just come from an
    // idle engine.
    CHECK (engine.envL[0] != before.envL[0]);
}

TEST_CASE ("reset clears coefficients, states and envelopes but keeps the tables", "[engine]")
{
    VocoderEngine engine;
    designBands (engine, false, true);
    double outL = 0, outR = 0;

    for (auto s : testing::noise (64, 0.5, 6))
        step (engine, s, s, s, s, outL, outR);

    engine.reset();

    for (int band = 0; band < 32; ++band)
    {
        CHECK (engine.envL[band] == 0.0);
        CHECK (engine.envR[band] == 0.0);

        for (int slot = 0; slot < 8; ++slot)
        {
            CHECK (engine.a0[band][slot] == 0.0);
            CHECK (engine.b0[band][slot] == 0.0);
            CHECK (engine.x1[band][slot] == 0.0);
            CHECK (engine.y2[band][slot] == 0.0);
        }
    }

    // reset leaves the band tables alone, so designBands still finds its frequencies after a
    // reset.
    CHECK (engine.bandFreqs32[31] == 10500);
}

TEST_CASE ("Designs are held below Nyquist, so the top bands stay stable at low sample rates", "[engine]")
{
    for (auto rate : { 8000.0, 22050.0, 32000.0 })
    {
        INFO (rate << " Hz");
        VocoderEngine engine;
        // 10500 x 1.5 goes into the carrier pair 2 and 6; with the 1.05 low-pass factor used in
        // the FORMANT check below, that is 16537.5 Hz, above half of every rate tried.
        engine.setBandFilter (rate, 10500.0 * 1.5, 1.0, 0, 2);

        for (auto slot : { 2, 6 })
        {
            // Poles inside the unit circle: |a2 / a0| < 1 and |a1| < a0 + a2.
            CHECK (std::abs (engine.a2[0][slot] / engine.a0[0][slot]) < 1.0);
            CHECK (std::abs (engine.a1[0][slot]) < engine.a0[0][slot] + engine.a2[0][slot]);
        }
    }

    // Below the limit the design is the plain cookbook one.
    VocoderEngine engine;
    engine.setLowPass (44100.0, 16537.5, 1.0, 0, 0);
    // 2π f / fs with f at 0.375 of 44100; == means the engine must compute these very expressions
    // bit for bit.
    const auto w0 = (16537.5 * 6.283185307179586) / 44100.0;
    CHECK (engine.a0[0][0] == std::sin (w0) / 2.0 + 1.0);
    CHECK (engine.a1[0][0] == std::cos (w0) * -2.0);
}

TEST_CASE ("Only designs that reach or pass half the sample rate are moved", "[engine]")
{
    // The cookbook a1 is -2 cos(w0); exact comparison tells a design at the asked frequency from
    // one moved to 0.49 of the rate.
    auto cookbookA1 = [] (double rate, double frequency) { return std::cos ((frequency * 6.283185307179586) / rate) * -2.0; };

    struct Case
    {
        double fractionOfRate;
        bool moved;
    };

    // Up to 0.4999 of the rate the design stays where it was asked; from 0.5 on it moves, so 0.51
    // x 8000 = 4080 Hz is designed at 3920 Hz.
    for (const auto& c : { Case { 0.3, false }, Case { 0.49, false }, Case { 0.495, false }, Case { 0.4999, false },
                           Case { 0.5, true }, Case { 0.51, true }, Case { 1.5, true } })
    {
        for (auto rate : { 8000.0, 32000.0, 44100.0 })
        {
            INFO (c.fractionOfRate << " x " << rate << " Hz");
            VocoderEngine engine;
            const auto frequency = c.fractionOfRate * rate;
            engine.setLowPass (rate, frequency, 1.0, 0, 0);
            // The low-pass in slot 0 and the high-pass in slot 4 are held to the same rule.
            engine.setHighPass (rate, frequency, 1.0, 0, 4);
            const auto expected = cookbookA1 (rate, c.moved ? rate * 0.49 : frequency);
            CHECK (engine.a1[0][0] == expected);
            CHECK (engine.a1[0][4] == expected);
        }
    }

    // At 32 kHz a FORMANT from 0.923 to 0.951 puts the top carrier band's low-pass between
    // 0.49 and 0.5 times the rate: designed where it is asked for.
    for (auto formant : { 0.923, 0.94, 0.951 })
    {
        INFO ("FORMANT " << formant);
        VocoderEngine engine;
        // FORMANT 0.923 gives a factor of 1.423 and a low-pass of 1.423 x 10500 x 1.05 = 15688.6
        // Hz, just above 15680; 0.951 gives 15997.3 Hz, just below 16000.
        const auto formantFactor = formant + 0.5;
        engine.designBands (32000.0, 32, formantFactor);
        const auto lowPass = (formantFactor * 10500.0) * 1.05;
        REQUIRE (lowPass > 0.49 * 32000.0);
        REQUIRE (lowPass < 0.5 * 32000.0);
        // Band 31, the 10500 Hz top band, in its carrier slot 2 must keep the cookbook value at
        // the unmoved frequency.
        CHECK (engine.a1[31][2] == cookbookA1 (32000.0, lowPass));
    }
}

TEST_CASE ("hasNonFiniteState spots an infinity or a NaN in any state or envelope", "[engine]")
{
    constexpr auto inf = std::numeric_limits<double>::infinity();
    const double badValues[] { inf, -inf, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN() };

    for (auto instructions : { VocoderEngine::Instructions::portable, VocoderEngine::Instructions::avx2 })
    {
        // AVX2 is checked only on machines that support it.
        if (! VocoderEngine::isSupported (instructions))
            continue;

        VocoderEngine engine;
        // Set per engine, so the same checks cover each scanning path.
        engine.instructions = instructions;
        CHECK_FALSE (engine.hasNonFiniteState());

        // The largest finite values and the denormals are still fine.
        engine.y1[31][7] = std::numeric_limits<double>::max();
        engine.x2[0][0] = -std::numeric_limits<double>::max();
        engine.envR[5] = std::numeric_limits<double>::denorm_min();
        CHECK_FALSE (engine.hasNonFiniteState());

        for (auto bad : badValues)
        {
            // Six spots at the first, middle and last entries of the arrays; each bad value goes
            // in alone and the old value is put back, so each check sees a single non-finite
            // entry.
            for (auto* state : { &engine.x1[0][0], &engine.x2[17][3], &engine.y1[31][7], &engine.y2[8][4],
                                 &engine.envL[0], &engine.envR[31] })
            {
                const auto kept = *state;
                *state = bad;
                CHECK (engine.hasNonFiniteState());
                *state = kept;
            }
        }
    }
}
