/*
 * Checks what a host sees of TessaphoneAudioProcessor: its parameter list and texts, how
 * parameters store offered values, which bus layouts it accepts, its fixed answers and programs,
 * and editor creation. Each test case builds its own processors, so no state is shared between
 * cases. The NaN test also uses the helpers' makeProcessor and run to show that ignored values
 * change neither the saved state nor the rendered audio.
 */
#include "TestHelpers.h"

#include <catch2/catch.hpp>

#include <limits>
#include <utility>

using juce::AudioChannelSet;

TEST_CASE ("A new processor lists its eleven parameters with their defaults and texts", "[processor]")
{
    TessaphoneAudioProcessor processor;

    struct Expected
    {
        const char* id;
        const char* name;
        float value;
        const char* text;
        bool isSwitch;
    };

    // Rows are in the order getParameters must return, so expected[i], params[i] and members[i]
    // all describe the same parameter.
    const Expected expected[] {
        { "dbEnable", "Enable", 1.0f, "On", true },
        { "dbBand8", "Band8", 0.0f, "Off", true },
        { "dbBand16", "Band16", 0.0f, "Off", true },
        { "dbBand32", "Band32", 1.0f, "On", true },
        { "dbLow", "LOW", 0.5f, "0.50", false },
        { "dbMid", "MID", 0.5f, "0.50", false },
        { "dbHigh", "HIGH", 0.5f, "0.50", false },
        { "dbIn", "IN", 0.5f, "0.50", false },
        { "dbFormant", "FORMANT", 0.5f, "0.50", false },
        { "dbRelease", "RELEASE", 0.5f, "0.50", false },
        { "dbOut", "OUT", 0.5f, "0.50", false },
    };

    const auto& params = processor.getParameters();
    REQUIRE (params.size() == 11);

    // Listed in registration order, so the pointer check below proves that each public field is
    // the very object the processor registered, not a copy.
    juce::AudioProcessorParameter* members[] { processor.enableParam, processor.band8Param, processor.band16Param,
                                               processor.band32Param, processor.lowParam, processor.midParam,
                                               processor.highParam, processor.inParam, processor.formantParam,
                                               processor.releaseParam, processor.outParam };

    for (int i = 0; i < 11; ++i)
    {
        const auto& e = expected[i];
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
        INFO (e.id);
        // REQUIRE ends the case here, so withId is never dereferenced when the cast fails.
        REQUIRE (withId != nullptr);
        CHECK (params[i] == members[i]);
        CHECK (withId->paramID == e.id);
        CHECK (withId->getName (100) == e.name);
        CHECK (withId->getLabel().isEmpty());
        CHECK (withId->isAutomatable());
        // Exact float equality holds because every default is 0, 0.5 or 1, all exactly
        // representable.
        CHECK (params[i]->getValue() == e.value);
        CHECK (params[i]->getDefaultValue() == e.value);
        CHECK (params[i]->getCurrentValueAsText() == e.text);
        // A parameter must be exactly one of the two kinds: switches are bool parameters and knobs
        // are float parameters.
        CHECK ((dynamic_cast<juce::AudioParameterBool*> (params[i]) != nullptr) == e.isSwitch);
        CHECK ((dynamic_cast<juce::AudioParameterFloat*> (params[i]) != nullptr) == ! e.isSwitch);
    }

    // These flags must start false, before any audio or update check has run.
    CHECK_FALSE (processor.inputSignalPresent.load());
    CHECK_FALSE (processor.sidechainSignalPresent.load());
    CHECK_FALSE (processor.updateAvailable.load());
}

TEST_CASE ("Knobs clamp and snap to the 0.001 grid and show two decimals, switches store off or on", "[processor]")
{
    TessaphoneAudioProcessor processor;

    struct Case
    {
        juce::AudioProcessorParameter* param;
        float set;
        float stored;
        const char* text;
    };

    // Traced cases: 0.1234 snaps to 0.123 and shows "0.12"; -0.5 and 1.7 clamp to 0 and 1; 0.9996
    // lies nearer the grid point 1.000 than 0.999, so it stores 1.0.
    const Case cases[] {
        { processor.lowParam, 0.1234f, 0.123f, "0.12" },
        { processor.lowParam, -0.5f, 0.0f, "0.00" },
        { processor.lowParam, 1.7f, 1.0f, "1.00" },
        { processor.outParam, 0.9996f, 1.0f, "1.00" },
        // A switch holds what its state keeps, on from 0.5 up.
        { processor.band8Param, 0.3f, 0.0f, "Off" },
        { processor.band8Param, 0.7f, 1.0f, "On" },
        { processor.enableParam, 0.4999999f, 0.0f, "Off" },
        { processor.enableParam, 0.5f, 1.0f, "On" },
        { processor.band16Param, 2.0f, 1.0f, "On" },
        { processor.band16Param, -3.0f, 0.0f, "Off" },
        { processor.enableParam, 1.0e38f, 1.0f, "On" },
        { processor.enableParam, -0.2f, 0.0f, "Off" },
    };

    for (const auto& c : cases)
    {
        INFO (c.param->getName (100) << " set to " << c.set);
        // setValueNotifyingHost is used here, not setValue, so the clamping and snapping are
        // tested on the path the editor and wrapper take.
        c.param->setValueNotifyingHost (c.set);
        // The margin absorbs float rounding, since 0.123 has no exact float value.
        CHECK (c.param->getValue() == Approx (c.stored).margin (1.0e-7));
        CHECK (c.param->getCurrentValueAsText() == c.text);
    }

    // The text cuts to the length a host asks for.
    CHECK (static_cast<juce::AudioProcessorParameter*> (processor.lowParam)->getText (0.5f, 3) == "0.5");
}

TEST_CASE ("A NaN or an infinity offered to any parameter is ignored: it keeps its value", "[processor]")
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    // setValue is what a wrapper calls when a host sets a value; setValueNotifyingHost
    // what the wrapper, the editor and the state chunk call.
    const std::pair<const char*, void (*) (juce::AudioProcessorParameter&, float)> ways[] {
        { "setValue", [] (juce::AudioProcessorParameter& p, float v) { p.setValue (v); } },
        { "setValueNotifyingHost", [] (juce::AudioProcessorParameter& p, float v) { p.setValueNotifyingHost (v); } },
    };

    const auto modulator = testing::noise (4096, 0.3, 3);
    const auto carrier = testing::saw (4096, 220.0, 48000.0, 0.5);

    // Each way gets a fresh pair of processors, so values offered through setValue cannot affect
    // the setValueNotifyingHost round.
    for (const auto& [way, offer] : ways)
    {
        INFO (way);
        auto untouched = testing::makeProcessor();
        auto offered = testing::makeProcessor();

        // Away from the defaults, a switch at a value other than 0 or 1 among them.
        for (auto* p : { untouched.get(), offered.get() })
        {
            // Both processors get the same non-default settings, so any later difference between
            // them can come only from the offered values.
            p->band16Param->setValueNotifyingHost (0.7f);
            p->lowParam->setValueNotifyingHost (0.123f);
            p->releaseParam->setValueNotifyingHost (0.9f);
        }

        for (auto* param : offered->getParameters())
        {
            // before and text are taken once per parameter, so each of the three offers must leave
            // the parameter exactly as it was, not merely finite.
            const auto before = param->getValue();
            const auto text = param->getCurrentValueAsText();

            for (const auto value : { nan, inf, -inf })
            {
                INFO (param->getName (100) << " offered " << value);
                offer (*param, value);
                CHECK (param->getValue() == before);
                CHECK (param->getCurrentValueAsText() == text);
            }
        }

        // The saved state of the offered processor must match the untouched one byte for byte.
        juce::MemoryBlock expectedState, state;
        untouched->getStateInformation (expectedState);
        offered->getStateInformation (state);
        CHECK (state == expectedState);

        // And it sounds as before: no silenced blocks, no reset engine.
        CHECK (testing::run (*offered, modulator, carrier) == testing::run (*untouched, modulator, carrier));
    }
}

TEST_CASE ("The main input must match a mono or stereo main output, the sidechain may be anything", "[processor]")
{
    TessaphoneAudioProcessor processor;

    const auto mono = AudioChannelSet::mono();
    const auto stereo = AudioChannelSet::stereo();
    const auto disabled = AudioChannelSet::disabled();
    const auto lcr = AudioChannelSet::createLCR();
    const auto discreteOne = AudioChannelSet::discreteChannels (1);

    struct Case
    {
        AudioChannelSet in, out, sidechain;
        bool accepted;
    };

    // Main input and output must be the same set, and that set must be mono or stereo. A disabled
    // side, LCR or a one-channel discrete set is rejected even when both sides match. The
    // sidechain column changes no outcome.
    const Case cases[] {
        { stereo, stereo, stereo, true },
        { stereo, stereo, disabled, true },
        { stereo, stereo, mono, true },
        { mono, mono, stereo, true },
        { mono, mono, disabled, true },
        { mono, stereo, stereo, false },
        { stereo, mono, stereo, false },
        { disabled, stereo, stereo, false },
        { disabled, mono, mono, false },
        { stereo, disabled, stereo, false },
        { lcr, lcr, stereo, false },
        { discreteOne, discreteOne, stereo, false },
    };

    for (const auto& c : cases)
    {
        // Buses are added in the processor's own order: main input, then sidechain on the input
        // side, then main output.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.inputBuses.add (c.sidechain);
        layout.outputBuses.add (c.out);

        INFO (c.in.getDescription() << " -> " << c.out.getDescription() << " with " << c.sidechain.getDescription());
        CHECK (processor.checkBusesLayoutSupported (layout) == c.accepted);
    }

    // A layout with inputs but no output bus must be refused rather than indexed past its end.
    juce::AudioProcessor::BusesLayout noOutput;
    noOutput.inputBuses.add (stereo);
    CHECK_FALSE (processor.checkBusesLayoutSupported (noOutput));
}

TEST_CASE ("Buses, fixed answers and programs are what hosts expect", "[processor]")
{
    TessaphoneAudioProcessor processor;

    REQUIRE (processor.getBusCount (true) == 2);
    REQUIRE (processor.getBusCount (false) == 1);
    CHECK (processor.getBus (true, 0)->getName() == "Input");
    CHECK (processor.getBus (true, 1)->getName() == "Sidechain");
    CHECK (processor.getBus (false, 0)->getName() == "Output");
    // Four input channels: the stereo main input plus the stereo sidechain.
    CHECK (processor.getTotalNumInputChannels() == 4);
    CHECK (processor.getTotalNumOutputChannels() == 2);

    CHECK (processor.getName() == "Tessaphone");
    CHECK (processor.getTailLengthSeconds() == 0.0);
    CHECK (processor.getLatencySamples() == 0);
    CHECK_FALSE (processor.acceptsMidi());
    CHECK_FALSE (processor.producesMidi());
    CHECK_FALSE (processor.isMidiEffect());
    CHECK (processor.supportsDoublePrecisionProcessing());
    CHECK (processor.getBypassParameter() == nullptr);

    CHECK (processor.getNumPrograms() == 1);
    // Program 3 does not exist, so the current program stays 0.
    processor.setCurrentProgram (3);
    CHECK (processor.getCurrentProgram() == 0);
    CHECK (processor.getProgramName (5).isEmpty());
    // The single program's name cannot be changed; it stays empty.
    processor.changeProgramName (0, "ignored");
    CHECK (processor.getProgramName (0).isEmpty());
}

TEST_CASE ("Every createEditor call builds a new 480 x 640 editor", "[processor]")
{
    TessaphoneAudioProcessor processor;
    CHECK (processor.hasEditor());

    // Each editor is owned by its unique_ptr and destroyed at the end of the case. The two
    // pointers must differ, showing that createEditor does not return a cached editor.
    std::unique_ptr<juce::AudioProcessorEditor> first (processor.createEditor());
    std::unique_ptr<juce::AudioProcessorEditor> second (processor.createEditor());

    REQUIRE (first != nullptr);
    CHECK (first != second);
    CHECK (first->getWidth() == 480);
    CHECK (first->getHeight() == 640);
}
