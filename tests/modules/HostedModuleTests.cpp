// The modules as a JUCE-based host sees them: description, parameters, buses,
// audio and state, through juce::VST3PluginFormat and juce::VSTPluginFormat.

#include "ModuleHost.h"
#include "Signals.h"

#include <algorithm>
#include <limits>

using modules::Format;
using juce::AudioChannelSet;

namespace
{
constexpr double rate = 48000.0;

// Values on the parameters' 0.001 grid, every one away from its default.
const std::vector<float> distinctValues { 0.0f, 1.0f, 1.0f, 0.0f, 0.123f, 0.3f, 0.1f, 0.001f, 0.999f, 0.25f, 0.75f };

// Hosts hand the modules single-precision samples; signals made of such samples come back unchanged when dry.
std::vector<double> inSinglePrecision (std::vector<double> signal)
{
    for (auto& s : signal)
        s = (double) (float) s;

    return signal;
}

// Where two signals part, or -1: a failure then tells where it starts instead of printing both.
long firstDifference (const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return 0;

    const auto mismatch = std::mismatch (a.begin(), a.end(), b.begin());
    return mismatch.first == a.end() ? -1 : (long) (mismatch.first - a.begin());
}
} // namespace

TEST_CASE ("Both modules describe one effect, Tessaphone by KELVA-AUDIO, version 1.0.3, with a sidechain", "[hosted]")
{
    struct Expected
    {
        Format format;
        const char* formatName;
        const char* category;
        const char* version;
    };

    // JUCE's VST 2 host shows the four fields of the version code 0x10003.
    for (const auto& e : { Expected { Format::vst3, "VST3", "Fx", "1.0.3" }, Expected { Format::vst2, "VST", "Effect", "1.0.3.0" } })
    {
        INFO (modules::nameOf (e.format));
        const auto description = modules::describe (e.format);

        CHECK (description.name == "Tessaphone");
        CHECK (description.descriptiveName == "Tessaphone");
        CHECK (description.manufacturerName == "KELVA-AUDIO");
        CHECK (description.version == e.version);
        CHECK (description.pluginFormatName == e.formatName);
        CHECK (description.category == e.category);
        CHECK_FALSE (description.isInstrument);

        // From JUCE 7.0.6 the VST3 bundle carries moduleinfo.json, and JUCE's host describes the
        // module from it without loading it, so without channel counts (the instance gives them below).
        const auto fromModuleInfo = e.format == Format::vst3 && JUCE_VERSION >= 0x70006;
        CHECK (juce::File (TESSAPHONE_VST3_BUNDLE).getChildFile ("Contents/Resources/moduleinfo.json").existsAsFile()
               == (JUCE_VERSION >= 0x70006));

        if (! fromModuleInfo)
        {
            CHECK (description.numInputChannels == 4);
            CHECK (description.numOutputChannels == 2);
        }

        auto instance = modules::instantiate (e.format);
        CHECK (instance->getName() == "Tessaphone");
        CHECK_FALSE (instance->acceptsMidi());
        CHECK_FALSE (instance->producesMidi());
        CHECK_FALSE (instance->isMidiEffect());
        CHECK (instance->getTailLengthSeconds() == 0.0);
        CHECK (instance->getLatencySamples() == 0);
        CHECK (instance->hasEditor());
        CHECK (instance->getTotalNumInputChannels() == 4);
        CHECK (instance->getTotalNumOutputChannels() == 2);
    }

    SECTION ("the VST 2 module carries the plug-in code as its unique ID")
    {
        CHECK (modules::describe (Format::vst2).uniqueId == 0x49376161); // 'I7aa'
    }

    SECTION ("the VST3 module names its buses: the main pair, then the sidechain, all stereo and active")
    {
        auto instance = modules::instantiate (Format::vst3);
        REQUIRE (instance->getBusCount (true) == 2);
        REQUIRE (instance->getBusCount (false) == 1);

        CHECK (instance->getBus (true, 0)->getName() == "Input");
        CHECK (instance->getBus (true, 1)->getName() == "Sidechain");
        CHECK (instance->getBus (false, 0)->getName() == "Output");

        for (auto* bus : { instance->getBus (true, 0), instance->getBus (true, 1), instance->getBus (false, 0) })
        {
            INFO (bus->getName());
            CHECK (bus->getCurrentLayout() == AudioChannelSet::stereo());
            CHECK (bus->isEnabled());
        }
    }
}

TEST_CASE ("Hosts see the eleven parameters in order, with their names, values and texts", "[hosted]")
{
    struct Expected
    {
        const char* name;
        float initial;
        const char* initialText;
        float probe;
        const char* probeText;
    };

    const Expected expected[] {
        { "Enable", 1.0f, "On", 0.3f, "Off" },
        { "Band8", 0.0f, "Off", 0.7f, "On" },
        { "Band16", 0.0f, "Off", 1.0f, "On" },
        { "Band32", 1.0f, "On", 0.0f, "Off" },
        { "LOW", 0.5f, "0.50", 0.123f, "0.12" },
        { "MID", 0.5f, "0.50", 0.0f, "0.00" },
        { "HIGH", 0.5f, "0.50", 1.0f, "1.00" },
        { "IN", 0.5f, "0.50", 0.25f, "0.25" },
        { "FORMANT", 0.5f, "0.50", 0.999f, "1.00" },
        { "RELEASE", 0.5f, "0.50", 0.001f, "0.00" },
        { "OUT", 0.5f, "0.50", 0.75f, "0.75" },
    };

    for (auto format : { Format::vst3, Format::vst2 })
    {
        INFO (modules::nameOf (format));
        auto instance = modules::instantiate (format);
        const auto& all = instance->getParameters();

        if (format == Format::vst3)
        {
            // JUCE's VST3 wrapper gives hosts a bypass parameter of its own, after ours.
            REQUIRE (all.size() == 12);
            CHECK (instance->getBypassParameter() == all[11]);
        }
        else
        {
            REQUIRE (all.size() == 11);
        }

        const auto params = modules::pluginParameters (*instance);

        for (size_t i = 0; i < params.size(); ++i)
        {
            const auto& e = expected[i];
            auto* param = params[i];
            INFO (e.name);

            CHECK (param->getName (100) == e.name);
            CHECK (param->isAutomatable());
            CHECK (param->getValue() == e.initial);
            CHECK (param->getCurrentValueAsText() == e.initialText);

            // VST 2 has no defaults to report.
            if (format == Format::vst3)
                CHECK (param->getDefaultValue() == e.initial);

            param->setValueNotifyingHost (e.probe);
            CHECK (param->getCurrentValueAsText() == e.probeText);
        }
    }
}

TEST_CASE ("A VST3 host may make the main pair mono or stereo, with any sidechain, and nothing else", "[hosted]")
{
    const auto mono = AudioChannelSet::mono(), stereo = AudioChannelSet::stereo(), off = AudioChannelSet::disabled();
    const auto lcr = AudioChannelSet::createLCR();

    struct Case
    {
        AudioChannelSet input, output, sidechain;
        bool accepted;
    };

    const Case cases[] {
        { stereo, stereo, stereo, true },
        { stereo, stereo, mono, true },
        { stereo, stereo, off, true },
        { mono, mono, stereo, true },
        { mono, mono, mono, true },
        { mono, mono, off, true },
        { mono, stereo, stereo, false },
        { stereo, mono, stereo, false },
        { lcr, lcr, stereo, false },
    };

    auto instance = modules::instantiate (Format::vst3);

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.inputBuses.add (c.sidechain);
        layout.outputBuses.add (c.output);

        INFO (c.input.getDescription() << " in, " << c.output.getDescription() << " out, sidechain "
                                       << c.sidechain.getDescription());

        const auto before = instance->getBusesLayout();
        CHECK (instance->setBusesLayout (layout) == c.accepted);
        CHECK (instance->getBusesLayout() == (c.accepted ? layout : before));
    }
}

TEST_CASE ("Audio through the modules: a carrier on the sidechain is vocoded, no carrier leaves the input dry", "[hosted]")
{
    const auto length = (int) rate / 2;
    const auto modulatorEnd = length / 2;

    // A noise "voice" for the first half, then silence; a 220 Hz sawtooth carrier.
    auto modulator = inSinglePrecision (testing::noise (length, 0.3, 5));
    std::fill (modulator.begin() + modulatorEnd, modulator.end(), 0.0);
    const auto carrier = inSinglePrecision (testing::saw (length, 220.0, rate, 0.5));

    SECTION ("both modules vocode the main pair with the carrier from the sidechain, sample for sample alike")
    {
        auto vst3 = modules::instantiate (Format::vst3);
        auto vst2 = modules::instantiate (Format::vst2);

        // The VST 2 module's four input channels are the main pair, then the sidechain pair.
        const std::vector<std::vector<double>> inputs { modulator, modulator, carrier, carrier };
        const auto fromVst3 = modules::process (*vst3, inputs);
        const auto fromVst2 = modules::process (*vst2, inputs);

        REQUIRE (fromVst3.size() == 2);
        REQUIRE (fromVst2.size() == 2);
        CHECK (firstDifference (fromVst3[0], fromVst2[0]) == -1);
        CHECK (firstDifference (fromVst3[1], fromVst2[1]) == -1);

        const auto& out = fromVst3[0];
        const auto begin = (size_t) rate / 20, end = (size_t) modulatorEnd;

        // The noise takes on the carrier's harmonics: 880 Hz stands far above 990 Hz, between two of them.
        CHECK (testing::decibels (testing::powerAt (out, 880.0, rate, begin, end)
                                  / testing::powerAt (out, 990.0, rate, begin, end))
               > 20.0);

        // And it follows the voice: silence some 250 ms after the voice stops.
        const auto during = testing::rms (out, begin, end);
        CHECK (during > 0.01);
        CHECK (testing::rms (out, (size_t) length - 2400, (size_t) length) < 0.01 * during);
    }

    SECTION ("with the sidechain disabled the main pair passes unchanged")
    {
        auto instance = modules::instantiate (Format::vst3);
        auto layout = instance->getBusesLayout();
        layout.inputBuses.getReference (1) = AudioChannelSet::disabled();
        REQUIRE (instance->setBusesLayout (layout));
        REQUIRE (instance->getTotalNumInputChannels() == 2);

        const auto out = modules::process (*instance, { modulator, carrier });
        CHECK (firstDifference (out[0], modulator) == -1);
        CHECK (firstDifference (out[1], carrier) == -1);
    }

    SECTION ("with the power switch off both modules pass the main pair unchanged")
    {
        for (auto format : { Format::vst3, Format::vst2 })
        {
            INFO (modules::nameOf (format));
            auto instance = modules::instantiate (format);
            modules::pluginParameters (*instance)[0]->setValueNotifyingHost (0.0f);

            const auto out = modules::process (*instance, { modulator, carrier, carrier, carrier });
            CHECK (firstDifference (out[0], modulator) == -1);
            CHECK (firstDifference (out[1], carrier) == -1);
        }
    }
}

TEST_CASE ("A state saved by one instance restores every value into another", "[hosted]")
{
    for (auto format : { Format::vst3, Format::vst2 })
    {
        INFO (modules::nameOf (format));
        auto source = modules::instantiate (format);
        modules::setValues (*source, distinctValues);

        juce::MemoryBlock state;
        source->getStateInformation (state);

        auto restored = modules::instantiate (format);
        restored->setStateInformation (state.getData(), (int) state.getSize());
        CHECK_THAT (modules::valuesOf (*restored), modules::sameValuesAs (modules::valuesOf (*source)));
        CHECK_THAT (modules::valuesOf (*restored), modules::sameValuesAs (distinctValues));

        // The text a host shows comes from the restored plug-in itself.
        CHECK (modules::pluginParameters (*restored)[4]->getCurrentValueAsText() == "0.12");
    }
}

TEST_CASE ("A NaN from the host changes no parameter, and a VST 2 host reads switches back as off or on", "[hosted]")
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    const auto length = (int) rate / 4;
    const auto modulator = inSinglePrecision (testing::noise (length, 0.3, 5));
    const auto carrier = inSinglePrecision (testing::saw (length, 220.0, rate, 0.5));
    const std::vector<std::vector<double>> inputs { modulator, modulator, carrier, carrier };

    // JUCE's VST3 host hands a value to the module's controller (setParamNormalized) and
    // again with the next block; its VST 2 host calls setParameter. JUCE's VST3 wrapper
    // clamps infinities into 0..1 itself, a NaN it passes on.
    struct Case
    {
        Format format;
        std::vector<float> offers;
    };

    for (const auto& c : { Case { Format::vst3, { nan } }, Case { Format::vst2, { nan, inf, -inf } } })
    {
        INFO (modules::nameOf (c.format));
        auto untouched = modules::instantiate (c.format);
        auto offered = modules::instantiate (c.format);

        for (auto* instance : { untouched.get(), offered.get() })
            modules::pluginParameters (*instance)[6]->setValue (0.123f);

        for (auto* param : modules::pluginParameters (*offered))
            for (auto value : c.offers)
                param->setValue (value);

        // Every block sounds as without the offers: no parameter took them.
        const auto expected = modules::process (*untouched, inputs);
        const auto result = modules::process (*offered, inputs);
        CHECK (firstDifference (result[0], expected[0]) == -1);
        CHECK (firstDifference (result[1], expected[1]) == -1);

        // And the state that a host saves holds the values as they were.
        juce::MemoryBlock state;
        offered->getStateInformation (state);
        auto restored = modules::instantiate (c.format);
        restored->setStateInformation (state.getData(), (int) state.getSize());
        CHECK_THAT (modules::valuesOf (*restored), modules::sameValuesAs (modules::valuesOf (*untouched)));
    }

    // A VST 2 switch stores what setParameter offers as off or on, on from 0.5 up.
    auto instance = modules::instantiate (Format::vst2);
    auto* band8 = modules::pluginParameters (*instance)[1];
    const std::pair<float, float> switchCases[] { { 2.0f, 1.0f }, { -3.0f, 0.0f }, { 1.0e38f, 1.0f }, { 0.7f, 1.0f } };

    for (const auto& [offered, stored] : switchCases)
    {
        INFO ("offered " << offered);
        band8->setValue (offered);
        CHECK (band8->getValue() == stored);
    }
}
