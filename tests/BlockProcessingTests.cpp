/*
 * These tests drive the processor's processBlock directly with buffers that hold both the main
 * channels and the sidechain, then check the output samples, the two signal-present flags and the
 * engine's filter state. Most tests feed identical input to two processors, or to one processor in
 * two precisions, and demand bit-exact agreement. Every processor is built by
 * testing::makeProcessor and prepared before its first block. Between runs, the shared state that
 * matters is the engine's designs (a0), its filter memory (x1), its envelopes (envR) and the
 * flags, which persist from block to block until prepareToPlay or a reset clears them.
 */
#include "TestHelpers.h"

#include <catch2/catch.hpp>

#include <algorithm>
#include <atomic>
#include <thread>

using juce::AudioChannelSet;

namespace
{
// The comparison is exact, so the smallest rounding difference fails it, and a NaN on either side
// always fails it. The sample count is taken from a alone.
template <typename FloatType>
bool sameSamples (const juce::AudioBuffer<FloatType>& a, const juce::AudioBuffer<FloatType>& b, int numChannels)
{
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                return false;

    return true;
}

// One 512-sample block must come back identical on every channel, sidechain included, while the
// input flag still lights. The flags are therefore measured even on blocks whose audio is left as
// delivered.
template <typename FloatType>
void checkMainChannelsPassUnchanged (TessaphoneAudioProcessor& processor, bool sidechainPresent)
{
    const auto modulator = testing::noise (512, 0.8, 10);
    const auto carrier = testing::saw (512, 110.0, 48000.0, 0.5);
    auto buffer = testing::makeBlock<FloatType> (processor, modulator, carrier, 0, 512);
    // AudioBuffer's copy constructor copies the samples, so original keeps the input after buffer
    // is processed in place.
    const auto original = buffer;
    juce::MidiBuffer midi;

    processor.processBlock (buffer, midi);

    CHECK (sameSamples (buffer, original, buffer.getNumChannels()));
    CHECK (processor.inputSignalPresent.load());
    CHECK (processor.sidechainSignalPresent.load() == sidechainPresent);
}
} // namespace

// Each section runs the double path and then the float path on the same processor, so the float
// check starts from a processor that has already handled one block.
TEST_CASE ("Power off or no sidechain leaves the main channels bit for bit as delivered", "[block]")
{
    SECTION ("power off")
    {
        auto processor = testing::makeProcessor();
        testing::setParam (*processor->enableParam, 0.0f);
        checkMainChannelsPassUnchanged<double> (*processor, true);
        checkMainChannelsPassUnchanged<float> (*processor, true);
    }

    SECTION ("sidechain disabled")
    {
        // Without a sidechain bus the sidechain flag must stay dark, even though the main input
        // lights its own flag.
        auto processor = testing::makeProcessor (48000.0, 512, AudioChannelSet::stereo(), AudioChannelSet::disabled());
        REQUIRE (processor != nullptr);
        checkMainChannelsPassUnchanged<double> (*processor, false);
        checkMainChannelsPassUnchanged<float> (*processor, false);
    }
}

// The threshold is strict. A peak of exactly 0.001 leaves a flag dark and 0.0011 lights it. The
// power-off cases show the flags are measured regardless of enableParam: 0.5 with power off lights
// both flags.
TEST_CASE ("The signal flags light above a peak of 0.001, whatever the power switch says", "[block]")
{
    struct Case
    {
        double inputPeak, sidechainPeak;
        bool enabled;
    };

    const Case cases[] {
        { 0.001, 0.001, true },
        { 0.0011, 0.0, true },
        { 0.0, 0.0011, true },
        { 0.5, 0.5, false },
        { 0.001, 0.002, false },
    };

    for (const auto& c : cases)
    {
        auto processor = testing::makeProcessor();
        testing::setParam (*processor->enableParam, c.enabled ? 1.0f : 0.0f);
        std::vector<double> modulator (64, 0.0), carrier (64, 0.0);
        // A negative peak here shows that the level is measured by magnitude. For example, -0.0011
        // still lights the input flag.
        modulator[10] = -c.inputPeak;
        carrier[20] = c.sidechainPeak;
        testing::run (*processor, modulator, carrier, 64);

        INFO ("input " << c.inputPeak << " sidechain " << c.sidechainPeak << " enabled " << c.enabled);
        CHECK (processor->inputSignalPresent.load() == (c.inputPeak > 0.001));
        CHECK (processor->sidechainSignalPresent.load() == (c.sidechainPeak > 0.001));
    }
}

TEST_CASE ("A block of no samples designs the active bands and clears both flags", "[block]")
{
    auto processor = testing::makeProcessor();
    // This first run lights the input flag, so the empty block below has a lit flag to clear.
    testing::run (*processor, testing::noise (512, 0.5, 1), testing::noise (512, 0.5, 2));
    REQUIRE (processor->inputSignalPresent.load());

    // prepareToPlay zeroes the filter memory, which the x1 check below relies on.
    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<double> empty (4, 0);
    juce::MidiBuffer midi;
    processor->processBlock (empty, midi);

    CHECK_FALSE (processor->inputSignalPresent.load());
    CHECK_FALSE (processor->sidechainSignalPresent.load());
    // Band 31, the last of the 32, has a design even though no sample was processed. x1 stays at
    // zero because the empty block added no filter state.
    CHECK (processor->engine->a0[31][7] != 0.0);
    CHECK (processor->engine->x1[0][0] == 0.0);
}

// A carrier of all zeros that is still present must give an RMS of exactly 0 on every channel. The
// processor must not fall back to passing the modulator through.
TEST_CASE ("A silent but present carrier gives silence, not the dry voice", "[block]")
{
    auto processor = testing::makeProcessor();
    const auto out = testing::run (*processor, testing::noise (4800, 0.5, 3), std::vector<double> (4800, 0.0));

    for (const auto& channel : out)
        CHECK (testing::rms (channel, 0, channel.size()) == 0.0);
}

// The reference gets clean noise with zeros at every seventh sample. The other processor gets tiny
// or non-finite values at those same positions, and both outputs must be equal element by element.
// Because NaN != NaN, any NaN that leaks into the output fails the test.
TEST_CASE ("Samples below 1e-15 and non-finite samples enter the engine as silence", "[block]")
{
    auto reference = testing::makeProcessor();
    auto processor = testing::makeProcessor();

    auto modulator = testing::noise (2048, 0.5, 4);
    auto carrier = testing::noise (2048, 0.5, 5);
    auto dirtyModulator = modulator;
    auto dirtyCarrier = carrier;

    for (size_t i = 0; i < modulator.size(); i += 7)
    {
        modulator[i] = carrier[i] = 0.0;
        const double dirt[] { 9.0e-16, -9.0e-16, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
        // The two channels take different entries at each position. At i = 0 the modulator gets
        // 9e-16 and the carrier gets NaN. At i = 7 the modulator gets -9e-16 and the carrier gets
        // +infinity.
        dirtyModulator[i] = dirt[(i / 7) % 5];
        dirtyCarrier[i] = dirt[(i / 7 + 2) % 5];
    }

    const auto expected = testing::run (*reference, modulator, carrier);
    const auto actual = testing::run (*processor, dirtyModulator, dirtyCarrier);

    CHECK (actual == expected);
}

TEST_CASE ("Huge input never leaves the output non-finite once normal input resumes", "[block]")
{
    for (auto huge : { 1.0e30, 1.0e200, std::numeric_limits<double>::max() })
    {
        INFO ("peak " << huge);
        auto processor = testing::makeProcessor();
        const auto block = 256;
        auto modulator = testing::noise (block * 8, 0.5, 6);
        auto carrier = testing::noise (block * 8, 0.5, 7);

        // Only the second 256-sample block alternates between +huge and -huge on every sample. The
        // six normal blocks after it, and the burst block itself, must all be finite.
        for (int i = 0; i < block; ++i)
            modulator[(size_t) (block + i)] = carrier[(size_t) (block + i)] = (i % 2 ? huge : -huge);

        const auto out = testing::run (*processor, modulator, carrier, block);

        for (const auto& channel : out)
            for (size_t i = 0; i < channel.size(); ++i)
                REQUIRE (std::isfinite (channel[i]));
    }
}

// With FORMANT at 1 and 32 bands, every rate must give a peak that is finite, below 20, and above
// 0.001, so that a silent output does not pass. Each run lasts two seconds, for example 16000
// samples at 8000 Hz.
TEST_CASE ("The output stays bounded at every sample rate with 32 bands and FORMANT at its top", "[block]")
{
    for (auto rate : { 8000.0, 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
    {
        INFO (rate << " Hz");
        auto processor = testing::makeProcessor (rate);
        testing::setParam (*processor->formantParam, 1.0f);
        const auto length = (int) rate * 2;
        const auto out = testing::run (*processor, testing::noise (length, 0.5, 8), testing::noise (length, 0.5, 9));

        auto peak = 0.0;

        for (const auto& channel : out)
            for (auto s : channel)
                peak = std::max (peak, std::abs (s));

        CHECK (std::isfinite (peak));
        CHECK (peak < 20.0);
        CHECK (peak > 0.001);
    }
}

// A mono main bus with a stereo sidechain gives three inputs: channel 0 is the voice and channels
// 1 and 2 are the carrier.
TEST_CASE ("Mono main bus: only channel 0 is processed and written", "[block]")
{
    auto processor = testing::makeProcessor (48000.0, 512, AudioChannelSet::mono(), AudioChannelSet::stereo());
    REQUIRE (processor != nullptr);
    REQUIRE (processor->getTotalNumInputChannels() == 3);

    const auto modulator = testing::noise (512, 0.5, 11);
    const auto carrier = testing::noise (512, 0.5, 12);
    auto buffer = testing::makeBlock<double> (*processor, modulator, carrier, 0, 512);
    const auto original = buffer;
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);

    // Channel 0 must be rewritten, while the carrier channels stay untouched.
    CHECK_FALSE (sameSamples (buffer, original, 1));

    for (int ch = 1; ch < 3; ++ch)
        for (int i = 0; i < 512; ++i)
            REQUIRE (buffer.getSample (ch, i) == original.getSample (ch, i));

    // All 32 right-side envelopes stay at zero, which shows that no right-channel analysis ran.
    for (int band = 0; band < 32; ++band)
        CHECK (processor->engine->envR[band] == 0.0);
}

TEST_CASE ("A mono sidechain carries both output channels, each shaped by its own modulator channel", "[block]")
{
    // Channels 0 and 1 are the main bus and channel 2 is the single carrier channel.
    auto processor = testing::makeProcessor (48000.0, 512, AudioChannelSet::stereo(), AudioChannelSet::mono());
    REQUIRE (processor != nullptr);
    REQUIRE (processor->getTotalNumInputChannels() == 3);

    const auto length = 4800;
    const auto carrier = testing::noise (length, 0.5, 13);
    const auto voice = testing::noise (length, 0.5, 14);

    // Same modulator on both sides: both outputs must be identical (the one carrier channel feeds both).
    juce::AudioBuffer<double> buffer (3, length);

    for (int i = 0; i < length; ++i)
    {
        buffer.setSample (0, i, voice[(size_t) i]);
        buffer.setSample (1, i, voice[(size_t) i]);
        buffer.setSample (2, i, carrier[(size_t) i]);
    }

    juce::MidiBuffer midi;
    auto same = buffer;
    processor->processBlock (same, midi);
    // These AudioBuffers wrap the existing channel pointers without copying, so sameSamples can
    // compare channel 0 with channel 1.
    CHECK (sameSamples (juce::AudioBuffer<double> (same.getArrayOfWritePointers(), 1, length),
                        juce::AudioBuffer<double> (same.getArrayOfWritePointers() + 1, 1, length), 1));
    // The RMS floor keeps the equality above from passing on two silent channels.
    CHECK (testing::rms (std::vector<double> (same.getReadPointer (0), same.getReadPointer (0) + length), 0, (size_t) length) > 0.001);

    // Silence on the right modulator silences only the right output.
    processor->prepareToPlay (48000.0, 512);
    auto half = buffer;
    half.clear (1, 0, length);
    processor->processBlock (half, midi);
    // A magnitude of exactly 0 means every right-channel sample is zero.
    CHECK (half.getMagnitude (1, 0, length) == 0.0);
    CHECK (half.getMagnitude (0, 0, length) > 0.001);
}

TEST_CASE ("Band switches changed during a block take effect with the next block", "[block]")
{
    const auto length = 48000;
    const auto modulator = testing::noise (length, 0.5, 15);
    const auto carrier = testing::noise (length, 0.5, 16);

    // Each reference render is a single 48000-sample block on a fresh processor, with band32Param
    // set before the block.
    auto render = [&] (bool band32)
    {
        auto processor = testing::makeProcessor (48000.0, length);
        testing::setParam (*processor->band32Param, band32 ? 1.0f : 0.0f);
        return testing::run (*processor, modulator, carrier, length);
    };

    const auto all32 = render (true);
    const auto all8 = render (false);

    // Flip the switch from another thread while one long block runs: the block
    // must come out entirely in one mode, never a mixture.
    auto processor = testing::makeProcessor (48000.0, length);
    std::atomic<bool> started { false };
    // The thread waits for the flag, waits another 2 ms and then switches band32Param off. It may
    // land before, during or after the block, and each of these passes as long as the output
    // matches one whole reference.
    std::thread flipper ([&]
    {
        while (! started.load())
            std::this_thread::yield();

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
        testing::setParam (*processor->band32Param, 0.0f);
    });

    started = true;
    const auto mixedRun = testing::run (*processor, modulator, carrier, length);
    flipper.join();

    CHECK ((mixedRun == all32 || mixedRun == all8));

    // And the following block uses the new mode.
    auto next = testing::makeProcessor (48000.0, 512);
    const auto first = testing::run (*next, modulator, carrier, 512);
    // After one block in 32-band mode, band 31 has filter memory.
    CHECK (next->engine->x1[31][0] != 0.0);
    testing::setParam (*next->band32Param, 0.0f);
    const auto frozen = next->engine->x1[31][0];
    testing::run (*next, modulator, carrier, 512);
    // Once the switch is off, the next block leaves band 31's memory exactly as it was: the band
    // is skipped, not cleared.
    CHECK (next->engine->x1[31][0] == frozen);
}

// The inputs are rounded to float first, so both paths receive the same numbers. The float output
// must then equal the double output rounded sample by sample, so the float path must reach the
// same double result before it rounds.
TEST_CASE ("The single-precision path gives the double-precision result rounded to floats", "[block]")
{
    auto doubles = testing::makeProcessor();
    auto floats = testing::makeProcessor();
    std::vector<double> modulator, carrier;

    // Inputs that are exact floats, so both paths see the same numbers.
    for (auto s : testing::noise (4096, 0.5, 17))
        modulator.push_back ((double) (float) s);

    for (auto s : testing::saw (4096, 97.0, 48000.0, 0.5))
        carrier.push_back ((double) (float) s);

    const auto d = testing::run<double> (*doubles, modulator, carrier);
    const auto f = testing::run<float> (*floats, modulator, carrier);

    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < modulator.size(); ++i)
            REQUIRE (f[ch][i] == (double) (float) d[ch][i]);
}

//==============================================================================
namespace
{
// Renders one block of the given precision from blocks of doubles and returns the main channels.
template <typename FloatType>
juce::AudioBuffer<double> renderBlock (TessaphoneAudioProcessor& processor, const juce::AudioBuffer<double>& block)
{
    // makeCopyOf converts the double samples into FloatType, and the second makeCopyOf widens the
    // result back, so both precisions can be compared as doubles.
    juce::AudioBuffer<FloatType> buffer;
    buffer.makeCopyOf (block);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    juce::AudioBuffer<double> out;
    out.makeCopyOf (buffer);
    return out;
}

bool allFinite (const juce::AudioBuffer<double>& buffer, int numChannels)
{
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;

    return true;
}
} // namespace

TEST_CASE ("What the host receives is finite in its own precision, and a sample that is not restarts the engine", "[block]")
{
    // A burst that the double-precision engine carries through, but whose products lie
    // beyond the range of a float.
    struct Case
    {
        double burst;
        bool singlePrecision;
        bool expectReset;
    };

    // A burst of 1e20 passes in double precision but must force a reset in float. 1e200 forces a
    // reset even in double, and 3e38 lies near the float maximum.
    const auto c = GENERATE (values<Case> ({
        { 3.0e38, true, true },
        { 1.0e20, true, true },
        { 1.0e20, false, false },
        { 1.0e200, false, true },
    }));

    INFO ("burst " << c.burst << (c.singlePrecision ? ", single" : ", double") << " precision");
    auto processor = testing::makeProcessor();
    const auto length = 2048;
    const auto voice = testing::noise (length, 0.5, 30);
    const auto carrier = testing::noise (length, 0.5, 31);
    auto block = testing::makeBlock<double> (*processor, voice, carrier, 0, length);

    // A square wave of 1.5 kHz, well inside the bands.
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 256; i < 512; ++i)
            block.setSample (ch, i, (i / 16) % 2 ? c.burst : -c.burst);

    const auto out = c.singlePrecision ? renderBlock<float> (*processor, block) : renderBlock<double> (*processor, block);

    CHECK (allFinite (out, 2));
    // A reset clears the designs too, until the next block designs them again.
    CHECK ((processor->engine->a0[0][0] == 0.0) == c.expectReset);

    // And the following blocks sound as they would after a fresh start.
    if (c.expectReset)
    {
        auto fresh = testing::makeProcessor();
        // The same clean block goes to a fresh processor and to the reset one, and their main
        // outputs must match bit for bit.
        const auto after = testing::makeBlock<double> (*processor, voice, carrier, 0, length);
        const auto expected = c.singlePrecision ? renderBlock<float> (*fresh, after) : renderBlock<double> (*fresh, after);
        const auto actual = c.singlePrecision ? renderBlock<float> (*processor, after) : renderBlock<double> (*processor, after);
        CHECK (sameSamples (actual, expected, 2));
    }
}

TEST_CASE ("A missing channel is silence: null pointers from the host never crash a block", "[block]")
{
    // Which channels of the four (main left and right, sidechain left and right) the host
    // leaves out, and whether the block is then processed (with silence in their place)
    // or left as it came because there is nowhere to put the result.
    struct Case
    {
        const char* name;
        bool missing[4];
        bool processed;
    };

    // The processed flag is false whenever a main channel is missing, because there is then
    // nowhere to write. In those cases the surviving main channel must come back exactly as given.
    const auto c = GENERATE (values<Case> ({
        { "the whole sidechain", { false, false, true, true }, true },
        { "the sidechain's left channel", { false, false, true, false }, true },
        { "the sidechain's right channel", { false, false, false, true }, true },
        { "the main right channel", { false, true, false, false }, false },
        { "everything", { true, true, true, true }, false },
    }));

    // Every case runs once per precision, so five cases give ten runs.
    const auto precision = GENERATE (as<std::string> {}, "double", "float");
    INFO (c.name << " missing, " << precision << " precision");

    auto processor = testing::makeProcessor();
    auto expectedProcessor = testing::makeProcessor();
    const auto length = 1000;
    auto block = testing::makeBlock<double> (*processor, testing::noise (length, 0.5, 32), testing::noise (length, 0.5, 33), 0, length);

    // Exact floats, so that both precisions start from the same numbers.
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < length; ++i)
            block.setSample (ch, i, (double) (float) block.getSample (ch, i));

    // What the processor must do: the same as with zeros in the missing channels, or nothing.
    auto silenced = block;

    for (int ch = 0; ch < 4; ++ch)
        if (c.missing[ch])
            silenced.clear (ch, 0, length);

    // The type of the zero argument selects the precision. Missing channels are handed over as
    // null pointers, while storage keeps the source data that the output is read back from.
    auto run = [&] (auto zero, TessaphoneAudioProcessor& p, const juce::AudioBuffer<double>& source, bool withNulls)
    {
        using FloatType = decltype (zero);
        juce::AudioBuffer<FloatType> storage;
        storage.makeCopyOf (source);
        FloatType* channels[4];

        for (int ch = 0; ch < 4; ++ch)
            channels[ch] = withNulls && c.missing[ch] ? nullptr : storage.getWritePointer (ch);

        juce::AudioBuffer<FloatType> hostBuffer (channels, 4, length);
        juce::MidiBuffer midi;
        p.processBlock (hostBuffer, midi);

        juce::AudioBuffer<double> out;
        out.makeCopyOf (storage);
        return out;
    };

    const auto actual = precision == "float" ? run (0.0f, *processor, block, true) : run (0.0, *processor, block, true);
    // The expected result comes from a second processor given real zeros in place of the missing
    // channels.
    const auto expected = precision == "float" ? run (0.0f, *expectedProcessor, silenced, false)
                                               : run (0.0, *expectedProcessor, silenced, false);

    const auto& wanted = c.processed ? expected : block;

    for (int ch = 0; ch < 2; ++ch)
    {
        // A missing main channel was never handed over, so its storage holds only the source data
        // and is not compared.
        if (c.missing[ch])
            continue;

        INFO ("main channel " << ch);
        CHECK (std::equal (actual.getReadPointer (ch), actual.getReadPointer (ch) + length, wanted.getReadPointer (ch)));
    }

    CHECK (processor->inputSignalPresent.load() == expectedProcessor->inputSignalPresent.load());
    CHECK (processor->sidechainSignalPresent.load() == expectedProcessor->sidechainSignalPresent.load());
    // The sidechain flag goes dark only when both sidechain channels are missing. A single
    // remaining sidechain channel is still counted as a sidechain.
    CHECK (processor->sidechainSignalPresent.load() == ! (c.missing[2] && c.missing[3]));
}

TEST_CASE ("An absurd maximum block size from the host throws nothing, and blocks of any size still process", "[block]")
{
    auto reference = testing::makeProcessor (48000.0, 512);
    // This processor is given an announced maximum block size of INT_MAX, while the reference is
    // prepared normally with 512.
    auto processor = std::make_unique<TessaphoneAudioProcessor>();
    processor->setRateAndBufferSizeDetails (48000.0, std::numeric_limits<int>::max());
    CHECK_NOTHROW (processor->prepareToPlay (48000.0, std::numeric_limits<int>::max()));

    const auto voice = testing::noise (20000, 0.5, 34);
    const auto carrier = testing::noise (20000, 0.5, 35);

    // Blocks larger than any that was announced, in both precisions.
    for (auto blockSize : { 20000, 700 })
    {
        CHECK (testing::run<float> (*processor, voice, carrier, blockSize) == testing::run<float> (*reference, voice, carrier, blockSize));
        CHECK (testing::run<double> (*processor, voice, carrier, blockSize) == testing::run<double> (*reference, voice, carrier, blockSize));
    }
}
