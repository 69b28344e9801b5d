// The shipped engine saves work (quotients kept from the design, cached exponentials,
// designs skipped when unchanged, four bands per vector instruction). These tests
// hold it to the plain arithmetic of ReferenceEngine, bit for bit, over long runs
// of changing settings, signals and block sizes.

#include "ReferenceEngine.h"
#include "TestHelpers.h"

#include <catch2/catch.hpp>

#include <cstring>
#include <iomanip>
#include <sstream>

namespace
{
using Instructions = VocoderEngine::Instructions;

// The same double, bit for bit; any two NaNs count as equal (their payloads
// depend only on which operand the processor happens to propagate).
bool same (double a, double b)
{
    // Compares object bytes, so +0.0 and -0.0 count as different; any NaN matches any other NaN,
    // whatever its sign or payload.
    return std::memcmp (&a, &b, sizeof (double)) == 0 || (std::isnan (a) && std::isnan (b));
}

/** Describes the first difference between the engines' coefficients, states and envelopes. */
std::string firstDifference (const VocoderEngine& engine, const ReferenceEngine& reference)
{
    // Pairs a label with the same coefficient or state array of both engines, so one loop can walk
    // all ten arrays as [band][slot] rows of numSlots doubles.
    struct Table
    {
        const char* name;
        const double (*shipped)[VocoderEngine::numSlots];
        const double (*literal)[ReferenceEngine::numSlots];
    };

    const Table tables[] { { "a0", engine.a0, reference.a0 }, { "a1", engine.a1, reference.a1 },
                           { "a2", engine.a2, reference.a2 }, { "b0", engine.b0, reference.b0 },
                           { "b1", engine.b1, reference.b1 }, { "b2", engine.b2, reference.b2 },
                           { "x1", engine.x1, reference.x1 }, { "x2", engine.x2, reference.x2 },
                           { "y1", engine.y1, reference.y1 }, { "y2", engine.y2, reference.y2 } };

    std::ostringstream difference;

    // Goes band by band and returns at the first band with any mismatch, listing every differing
    // array and slot in that band. An empty string means the two engines agree everywhere, which
    // is what the tests require.
    for (int band = 0; band < VocoderEngine::maxBands; ++band)
    {
        for (const auto& table : tables)
            for (int slot = 0; slot < VocoderEngine::numSlots; ++slot)
                if (! same (table.shipped[band][slot], table.literal[band][slot]))
                    difference << table.name << "[" << band << "][" << slot << "] ";

        if (! same (engine.envL[band], reference.envL[band]) || ! same (engine.envR[band], reference.envR[band]))
            difference << "envelope " << band << " ";

        // tellp is past zero once anything was written for this band.
        if (difference.tellp() > 0)
            return difference.str();
    }

    return {};
}

// Reports only the first differing sample. Seventeen significant digits are enough to tell any two
// doubles apart in the message.
std::string firstDifference (const double* shipped, const double* literal, int numSamples)
{
    for (int j = 0; j < numSamples; ++j)
    {
        if (! same (shipped[j], literal[j]))
        {
            std::ostringstream difference;
            difference << "sample " << j << ": " << std::setprecision (17) << shipped[j] << " instead of " << literal[j];
            return difference.str();
        }
    }

    return {};
}

//==============================================================================
/** Random choices for a run, reproducible from a seed. */
struct Dice
{
    // Every choice comes from this one generator, so a seed replays a run. The distributions'
    // mapping is left to the standard library, so this holds within one library.
    explicit Dice (unsigned seed) : rng (seed) {}

    // Draws from [0, 1), so chance (0) is always false and chance (1) always true.
    bool chance (double probability) { return std::uniform_real_distribution<double> (0.0, 1.0) (rng) < probability; }
    // Returns 0 to limit - 1; limit must be at least 1.
    int below (int limit) { return std::uniform_int_distribution<int> (0, limit - 1) (rng); }
    double uniform (double low, double high) { return std::uniform_real_distribution<double> (low, high) (rng); }

    // Takes n from the array's own type, so every entry is equally likely. For example, a
    // five-entry array calls below (5).
    template <typename T, size_t n>
    T pick (const T (&choices)[n]) { return choices[(size_t) below ((int) n)]; }

    // What a parameter holds: a float on the 0.001 grid.
    double parameterValue() { return (double) (float) ((float) below (1001) * 0.001f); }

    // Each call on a Dice advances this state. Adding or removing one draw anywhere changes every
    // later choice for that seed.
    std::mt19937 rng;
};

// Sizes of 1, odd sizes, and sizes on either side of powers of two.
constexpr int blockSizes[] { 1, 2, 3, 5, 8, 31, 32, 33, 64, 100, 127, 128, 129, 255, 256, 257, 480, 512, 1000, 1024, 2048, 4096 };
// From 8 kHz up to 384 kHz.
constexpr double sampleRates[] { 8000.0, 11025.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0 };

enum class Signal
{
    voice,
    noise,
    sawChord,
    silence,
    tiny,       // around the denormal range
    overload    // huge, infinite and NaN samples among noise
};

/** Endless input signals of changing kinds, handed out block by block. */
struct SignalSource
{
    // All four buffers hold 48000 samples, so one position walks them together. The noise takes
    // seed + 1, so it differs from the voice made from the same seed.
    SignalSource (unsigned seed, double sampleRate)
        : voice (testing::voice (48000, sampleRate, seed)),
          saws (testing::saw (48000, 110.0, sampleRate, 0.2)),
          fifths (testing::saw (48000, 165.0, sampleRate, 0.2)),
          noise (testing::noise (48000, 0.5, seed + 1))
    {
    }

    // Each call uses up one sample position whatever the kind. For example, a carrier's left and
    // right channels get neighbouring samples of the same buffer.
    double next (Signal kind, Dice& dice)
    {
        // Around the block routine's flush threshold, and down among the denormals.
        constexpr double tinyScales[] { 1.0e-14, 1.0e-16, 1.0e-310 };

        // Advances before reading, so the first sample returned is at index 1. The wrap uses the
        // voice's length, which the other buffers share.
        position = (position + 1) % voice.size();

        switch (kind)
        {
            case Signal::voice:    return voice[position];
            case Signal::noise:    return noise[position];
            case Signal::sawChord: return saws[position] + fifths[position];
            case Signal::silence:  return 0.0;
            // Also draws from the dice, so tiny and overload signals change the later course of a
            // seeded run.
            case Signal::tiny:     return noise[position] * dice.pick (tinyScales);
            case Signal::overload: break;
        }

        // An overload sample is plain noise 99% of the time, and otherwise one of the five
        // extremes.
        if (! dice.chance (0.01))
            return noise[position];

        constexpr double extremes[] { 1.0e200, -1.0e300, std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() };
        return dice.pick (extremes);
    }

    std::vector<double> voice, saws, fifths, noise;
    size_t position = 0;
};

/** The settings that hold for a whole block, as the block routine reads them. */
struct BlockSettings
{
    // Defaults to 32 bands at 48 kHz, in stereo.
    bool band8 = false, band16 = false, band32 = true;
    double formantFactor = 1.0;
    double sampleRate = 48000.0;
    bool mono = false;

    // band32 wins, then band16. With all three switches off it still gives 8. For example, band8
    // and band16 on with band32 off gives 16.
    int numBands() const { return band32 ? 32 : (band16 ? 16 : 8); }
};

// Designs the reference as the engine's band mode should. Slots 0 and 1 use the band's table
// frequency with 1.5; slots 2 and 3 use that frequency times formantFactor with 1.0. Only the
// first numBands bands are designed.
void designReference (ReferenceEngine& reference, const VocoderEngine& tables, const BlockSettings& s)
{
    const auto* table = s.band32 ? tables.bandFreqs32 : (s.band16 ? tables.bandFreqs16 : tables.bandFreqs8);

    for (int band = 0; band < s.numBands(); ++band)
    {
        reference.setBandFilter (s.sampleRate, table[band], 1.5, band, 0);
        reference.setBandFilter (s.sampleRate, table[band], 1.5, band, 1);
        reference.setBandFilter (s.sampleRate, s.formantFactor * table[band], 1.0, band, 2);
        reference.setBandFilter (s.sampleRate, s.formantFactor * table[band], 1.0, band, 3);
    }
}

/** Six controls for one block: held, stepping at a few samples, moving at every sample, or ramping. */
void fillControls (std::vector<double> (&controls)[6], int numSamples, Dice& dice, bool anyDouble)
{
    // Each of the six controls gets its own start value, pattern and ramp step.
    for (auto& control : controls)
    {
        control.resize ((size_t) numSamples);
        auto value = anyDouble ? dice.uniform (0.0, 1.0) : dice.parameterValue();
        // Pattern 0 holds the value. Pattern 1 jumps to a new grid value on about 2% of samples.
        // Pattern 2 takes a new grid value at every sample. Pattern 3 ramps by a fixed step and is
        // clamped to [0, 1]; for example, from 0.995 with step 0.008 it reaches 1.0 and stays
        // there.
        const auto pattern = dice.below (4);
        const auto step = dice.uniform (-0.01, 0.01);

        for (auto& v : control)
        {
            if (pattern == 1 && dice.chance (0.02))
                value = dice.parameterValue();
            else if (pattern == 2)
                value = dice.parameterValue();
            else if (pattern == 3)
                value = juce::jlimit (0.0, 1.0, value + step);

            v = value;
        }
    }
}

/** Drives the shipped engine and the reference side by side as the block routine would,
    from a seed, and checks every output sample and every state after every block. A run
    held to one sample rate keeps FORMANT between 0.9 and 1, where the top carrier bands
    come close to half the rate at low rates.
*/
void compareEngines (Instructions instructions, unsigned seed, int totalSamples, bool withOverload, double heldSampleRate)
{
    // Both engines see the same designs, inputs and controls each block. They run sample by sample
    // or by block, and both outputs and both states are compared afterwards.
    VocoderEngine engine;
    engine.instructions = instructions;
    ReferenceEngine reference;
    Dice dice (seed);
    SignalSource source (seed, 48000.0);
    BlockSettings settings;

    // A held rate of zero or below lets the rate change between blocks.
    if (heldSampleRate > 0.0)
        settings.sampleRate = heldSampleRate;

    std::vector<double> modulatorL, modulatorR, carrierL, carrierR, outL, outR, expectedL, expectedR;
    std::vector<double> controls[6];
    auto kinds = std::vector<Signal> { Signal::voice, Signal::sawChord };

    for (int processed = 0, block = 0; processed < totalSamples; ++block)
    {
        // Between blocks: switches, FORMANT, sample rate, mono, signals, and now and then
        // a reset or a lone section step that leaves the two halves of a band filter
        // with different histories.
        if (dice.chance (0.3))
        {
            // Each switch is drawn independently, so all-off and several-on cases occur. numBands
            // resolves them.
            settings.band8 = dice.chance (0.5);
            settings.band16 = dice.chance (0.5);
            settings.band32 = dice.chance (0.5);
        }

        // Held-rate runs draw a value from 0.900 to 1.000 on the 0.001 grid, giving a factor of
        // 1.4 to 1.5. For example, below (101) = 50 gives 0.95f plus 0.5, about 1.45. Other runs
        // give 0.5 to 1.5.
        if (dice.chance (0.3))
            settings.formantFactor = heldSampleRate > 0.0 ? (double) ((float) (900 + dice.below (101)) * 0.001f) + 0.5
                                                          : dice.parameterValue() + 0.5;

        if (dice.chance (0.1) && heldSampleRate <= 0.0)
            settings.sampleRate = dice.pick (sampleRates);

        if (dice.chance (0.2))
            settings.mono = ! settings.mono;

        if (dice.chance (0.3))
        {
            constexpr Signal quiet[] { Signal::voice, Signal::noise, Signal::sawChord, Signal::silence, Signal::tiny };
            kinds[0] = withOverload && dice.chance (0.2) ? Signal::overload : dice.pick (quiet);
            kinds[1] = dice.pick (quiet);
        }

        // Resets both engines together, so their states stay comparable.
        if (dice.chance (0.03))
        {
            engine.reset();
            reference.reset();
        }

        // Designs both engines, then steps one section on each, outside any block. That section's
        // history then runs ahead of its neighbours', and the single outputs must match.
        if (dice.chance (0.05))
        {
            const auto band = dice.below (VocoderEngine::maxBands), slot = dice.below (VocoderEngine::numSlots);
            const auto x = dice.uniform (-1.0, 1.0);
            designReference (reference, engine, settings);
            engine.designBands (settings.sampleRate, settings.numBands(), settings.formantFactor);
            REQUIRE (same (engine.processBiquad (x, band, slot), reference.processBiquad (x, band, slot)));
        }

        const auto n = dice.pick (blockSizes);

        // Every buffer is resized to this block and zeroed.
        for (auto* v : { &modulatorL, &modulatorR, &carrierL, &carrierR, &outL, &outR, &expectedL, &expectedR })
            v->assign ((size_t) n, 0.0);

        for (int j = 0; j < n; ++j)
        {
            modulatorL[(size_t) j] = source.next (kinds[0], dice);
            // Half of the samples give the right modulator the left one's value, so equal channels
            // get tested too. Each fresh draw uses up another source position.
            modulatorR[(size_t) j] = dice.chance (0.5) ? modulatorL[(size_t) j] : source.next (kinds[0], dice);
            carrierL[(size_t) j] = source.next (kinds[1], dice);
            carrierR[(size_t) j] = source.next (kinds[1], dice);
        }

        // In mono the right outputs must stay as they were.
        std::fill (outR.begin(), outR.end(), -7.0);
        // The reference's right output gets the same marker, so a mono run that writes right is
        // caught.
        std::fill (expectedR.begin(), expectedR.end(), -7.0);

        // In a fifth of blocks the start values are any double, not just values on the parameter
        // grid.
        fillControls (controls, n, dice, dice.chance (0.2));

        // Both are designed before every block. The engine's call may find nothing changed, and
        // its tables must still match the reference's fresh design.
        designReference (reference, engine, settings);
        engine.designBands (settings.sampleRate, settings.numBands(), settings.formantFactor);

        // Generic, so the same loop drives either engine through processSample with identical
        // arguments.
        auto sampleBySample = [&] (auto& e, std::vector<double>& left, std::vector<double>& right)
        {
            for (size_t i = 0; i < (size_t) n; ++i)
                e.processSample (modulatorL[i], modulatorR[i], carrierL[i], carrierR[i], left[i], right[i],
                                 settings.band8, settings.band16, settings.band32,
                                 controls[0][i], controls[1][i], controls[2][i], controls[3][i], controls[4][i], controls[5][i],
                                 settings.sampleRate, settings.mono);
        };

        // The reference always runs sample by sample. The engine does so in one block in ten, and
        // otherwise runs processBlock.
        sampleBySample (reference, expectedL, expectedR);

        if (dice.chance (0.1))
        {
            sampleBySample (engine, outL, outR);
        }
        else
        {
            // In place, as the block routine runs it, half of the time.
            const auto inPlace = dice.chance (0.5);

            // In place, outL starts as the left modulator and serves as both input and output. In
            // mono, outR keeps its -7 markers and the right modulator is read from its own buffer.
            if (inPlace)
            {
                outL = modulatorL;
                outR = settings.mono ? outR : modulatorR;
            }

            engine.processBlock (inPlace ? outL.data() : modulatorL.data(),
                                 inPlace && ! settings.mono ? outR.data() : modulatorR.data(),
                                 carrierL.data(), carrierR.data(), outL.data(), outR.data(), n,
                                 settings.band8, settings.band16, settings.band32,
                                 { controls[0].data(), controls[1].data(), controls[2].data(),
                                   controls[3].data(), controls[4].data(), controls[5].data() },
                                 settings.sampleRate, settings.mono);
        }

        // INFO adds this context to the failure message of the REQUIREs that follow.
        INFO ("seed " << seed << ", block " << block << " of " << n << " samples at " << settings.sampleRate
                      << " Hz, " << settings.numBands() << " bands, " << (settings.mono ? "mono" : "stereo"));
        REQUIRE (firstDifference (outL.data(), expectedL.data(), n) == "");
        REQUIRE (firstDifference (outR.data(), expectedR.data(), n) == "");
        // States are checked after every block, so a failure names the block where the engines
        // first part.
        REQUIRE (firstDifference (engine, reference) == "");

        processed += n;
    }
}

// Any value other than avx2 is reported as portable.
const char* nameOf (Instructions instructions)
{
    return instructions == Instructions::avx2 ? "AVX2" : "portable";
}

// Only instruction sets the engine reports as supported are tested, so the AVX2 runs drop out on
// machines without it.
std::vector<Instructions> supportedInstructions()
{
    std::vector<Instructions> result;

    for (auto instructions : { Instructions::portable, Instructions::avx2 })
        if (VocoderEngine::isSupported (instructions))
            result.push_back (instructions);

    return result;
}
} // namespace

TEST_CASE ("The engine's output and states match the plain arithmetic bit for bit", "[engine][equivalence]")
{
    struct Run
    {
        unsigned seed;
        int numSamples;
        bool withOverload;
        double heldSampleRate; // 0: changing
    };

    // Seeds 1 to 3 change rates freely; seed 11 adds overload samples; seed 21 holds 32 kHz.
    const Run runs[] { { 1, 60000, false, 0.0 }, { 2, 60000, false, 0.0 }, { 3, 60000, false, 0.0 },
                       { 11, 40000, true, 0.0 }, { 21, 40000, false, 32000.0 } };

    for (auto instructions : supportedInstructions())
    {
        INFO (nameOf (instructions) << " instructions");

        for (const auto& run : runs)
            compareEngines (instructions, run.seed, run.numSamples, run.withOverload, run.heldSampleRate);
    }
}

TEST_CASE ("A design already in place is not redone, and anything that changes one is followed", "[engine][equivalence]")
{
    VocoderEngine engine;
    engine.designBands (48000.0, 32, 1.0);

    // A section overwritten between blocks is designed again with the band mode's own.
    const auto a1 = engine.a1[3][2];
    engine.setBandFilter (48000.0, 5000.0, 1.0, 3, 2);
    REQUIRE (engine.a1[3][2] != a1);
    engine.designBands (48000.0, 32, 1.0);
    CHECK (engine.a1[3][2] == a1);

    struct Change
    {
        const char* what;
        double sampleRate;
        int numBands;
        double formantFactor;
    };

    // Each change differs from 48 kHz, 32 bands and a factor of 1.0 in exactly one setting.
    const Change changes[] { { "sample rate", 44100.0, 32, 1.0 }, { "band count", 48000.0, 8, 1.0 },
                             { "FORMANT", 48000.0, 32, 1.001 } };

    for (const auto& change : changes)
    {
        INFO (change.what);
        // Designs the base first, so the next call differs only in the setting under test.
        engine.designBands (48000.0, 32, 1.0);
        engine.designBands (change.sampleRate, change.numBands, change.formantFactor);

        ReferenceEngine reference;
        // Only 32 and 8 bands occur in these changes, so the 16-band table is not needed here.
        const auto* table = change.numBands == 32 ? engine.bandFreqs32 : engine.bandFreqs8;

        for (int band = 0; band < change.numBands; ++band)
        {
            // The reference designs only slots 1 and 3 for each band, and the checks read those.
            reference.setBandFilter (change.sampleRate, table[band], 1.5, band, 1);
            reference.setBandFilter (change.sampleRate, change.formantFactor * table[band], 1.0, band, 3);
            CHECK (engine.b1[band][1] == reference.b1[band][1]);
            CHECK (engine.a2[band][7] == reference.a2[band][7]);
        }
    }

    // After a reset the next block's designs must come back.
    engine.designBands (48000.0, 32, 1.0);
    // A reset followed by the same settings must still give a design; a nonzero a0 in the last
    // band shows it.
    engine.reset();
    engine.designBands (48000.0, 32, 1.0);
    CHECK (engine.a0[31][7] != 0.0);
}

//==============================================================================
namespace
{
// A name for messages, plus the main and sidechain bus formats.
struct BusLayout
{
    const char* name;
    juce::AudioChannelSet main, sidechain;
};

/** Runs the shipped processor and the reference block routine on the same blocks, with
    parameters, sample rate and precision changing between blocks.
*/
void compareProcessors (Instructions instructions, const BusLayout& layout, unsigned seed, int totalSamples)
{
    Dice dice (seed);
    auto sampleRate = dice.pick (sampleRates);
    // The processor starts at a drawn rate, prepared for blocks of 512.
    auto processor = testing::makeProcessor (sampleRate, 512, layout.main, layout.sidechain);
    REQUIRE (processor != nullptr);
    processor->engine->instructions = instructions;
    ReferenceEngine reference;
    SignalSource source (seed, sampleRate);
    juce::MidiBuffer midi;

    auto kinds = std::vector<Signal> { Signal::voice, Signal::sawChord };
    // Input channels below numMain carry the modulator kind, and the rest carry the carrier kind.
    const auto numChannels = processor->getTotalNumInputChannels();
    const auto numMain = processor->getChannelCountOfBus (true, 0);

    for (int processed = 0, block = 0; processed < totalSamples; ++block)
    {
        // A rate change goes to the processor in both calls, and resets the reference so both
        // start from fresh states.
        if (dice.chance (0.05))
        {
            sampleRate = dice.pick (sampleRates);
            processor->setRateAndBufferSizeDetails (sampleRate, 512);
            processor->prepareToPlay (sampleRate, 512);
            reference.reset();
        }

        for (auto* param : { processor->band8Param, processor->band16Param, processor->band32Param })
            if (dice.chance (0.1))
                testing::setParam (*param, dice.chance (0.5) ? 1.0f : 0.0f);

        // Enable is on in about 95% of blocks, so the bypass path runs now and then.
        testing::setParam (*processor->enableParam, dice.chance (0.95) ? 1.0f : 0.0f);

        for (auto* param : { processor->lowParam, processor->midParam, processor->highParam, processor->inParam,
                             processor->formantParam, processor->releaseParam, processor->outParam })
            if (dice.chance (0.2))
                testing::setParam (*param, (float) dice.parameterValue());

        if (dice.chance (0.3))
        {
            constexpr Signal kindsOfSignal[] { Signal::voice, Signal::noise, Signal::sawChord, Signal::silence,
                                               Signal::tiny, Signal::overload };
            kinds[0] = dice.pick (kindsOfSignal);
            kinds[1] = dice.pick (kindsOfSignal);
        }

        const auto n = dice.pick (blockSizes);
        // Each channel is filled from the source, and the buffer is then copied for both routines.
        juce::AudioBuffer<double> expected (numChannels, n);

        for (int ch = 0; ch < numChannels; ++ch)
            for (int j = 0; j < n; ++j)
                expected.setSample (ch, j, source.next (kinds[ch < numMain ? 0 : 1], dice));

        INFO (layout.name << ", seed " << seed << ", block " << block << " of " << n << " samples at " << sampleRate << " Hz");

        // In a fifth of blocks the single-precision path runs. Both routines get float copies, and
        // each sample is compared with same after promotion.
        if (dice.chance (0.2))
        {
            juce::AudioBuffer<float> shipped;
            shipped.makeCopyOf (expected);
            auto literal = shipped;
            referenceProcessBlock (*processor, reference, literal);
            processor->processBlock (shipped, midi);

            for (int ch = 0; ch < numChannels; ++ch)
                for (int j = 0; j < n; ++j)
                    REQUIRE (same (shipped.getSample (ch, j), literal.getSample (ch, j)));
        }
        else
        {
            // In the double path the copy goes to the processor, and expected is processed in
            // place by the reference.
            auto shipped = expected;
            referenceProcessBlock (*processor, reference, expected);
            processor->processBlock (shipped, midi);

            for (int ch = 0; ch < numChannels; ++ch)
            {
                INFO ("channel " << ch);
                REQUIRE (firstDifference (shipped.getReadPointer (ch), expected.getReadPointer (ch), n) == "");
            }
        }

        // The processor's engine state must also match the reference after each block.
        REQUIRE (firstDifference (*processor->engine, reference) == "");
        processed += n;
    }
}
} // namespace

TEST_CASE ("The processor's blocks match the plain block routine bit for bit", "[block][equivalence]")
{
    const BusLayout layouts[] {
        { "stereo with stereo sidechain", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() },
        { "stereo with mono sidechain", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() },
        { "mono with stereo sidechain", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() },
        { "mono with mono sidechain", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() },
        { "stereo with the sidechain off", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled() },
    };

    for (auto instructions : supportedInstructions())
    {
        INFO (nameOf (instructions) << " instructions");
        // Seeds run from 101 to 105, one per layout, and repeat for each instruction set.
        unsigned seed = 100;

        for (const auto& layout : layouts)
            compareProcessors (instructions, layout, ++seed, 40000);
    }
}
