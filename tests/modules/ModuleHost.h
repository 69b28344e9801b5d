// Loads the modules of this build tree through JUCE's hosting classes, as a host
// application would. The paths come from the build, never from the user's folders.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <catch2/catch.hpp>

#include <memory>
#include <vector>

namespace modules
{
enum class Format
{
    vst3,
    vst2
};

inline const char* nameOf (Format format)
{
    return format == Format::vst3 ? "VST3" : "VST";
}

/** What a host is given to scan: the bundle folder of the VST3 module, the file of the VST 2 module. */
inline juce::String pathOf (Format format)
{
    return format == Format::vst3 ? TESSAPHONE_VST3_BUNDLE : TESSAPHONE_VST2_BINARY;
}

inline std::unique_ptr<juce::AudioPluginFormat> makeFormat (Format format)
{
    if (format == Format::vst3)
        return std::make_unique<juce::VST3PluginFormat>();

    return std::make_unique<juce::VSTPluginFormat>();
}

/** Scans the module; it must hold exactly one plug-in. */
inline juce::PluginDescription describe (Format format)
{
    juce::OwnedArray<juce::PluginDescription> found;
    makeFormat (format)->findAllTypesForFile (found, pathOf (format));
    REQUIRE (found.size() == 1);
    return *found[0];
}

inline std::unique_ptr<juce::AudioPluginInstance> instantiate (Format format, double sampleRate = 48000.0, int blockSize = 512)
{
    juce::String error;
    auto instance = makeFormat (format)->createInstanceFromDescription (describe (format), sampleRate, blockSize, error);
    INFO (error);
    REQUIRE (instance != nullptr);
    return instance;
}

/** The first eleven parameters: the plug-in's own, in index order. A VST3 host also
    sees the bypass parameter that JUCE's VST3 wrapper adds after them.
*/
inline std::vector<juce::AudioProcessorParameter*> pluginParameters (juce::AudioPluginInstance& instance)
{
    const auto& all = instance.getParameters();
    REQUIRE (all.size() >= 11);
    return { all.begin(), all.begin() + 11 };
}

inline std::vector<float> valuesOf (juce::AudioPluginInstance& instance)
{
    std::vector<float> values;

    for (auto* param : pluginParameters (instance))
        values.push_back (param->getValue());

    return values;
}

/** Parameter values, allowing for the plug-in's snapping of knobs to their 0.001 grid. */
inline auto sameValuesAs (const std::vector<float>& expected)
{
    return Catch::Matchers::Approx (expected).margin (1.0e-6f);
}

inline void setValues (juce::AudioPluginInstance& instance, const std::vector<float>& values)
{
    auto params = pluginParameters (instance);

    for (size_t i = 0; i < values.size(); ++i)
        params[i]->setValueNotifyingHost (values[i]);
}

/** Runs one signal per input channel through the instance in blocks, as a host's
    audio thread would, and returns every output channel.
*/
inline std::vector<std::vector<double>> process (juce::AudioPluginInstance& instance,
                                                 const std::vector<std::vector<double>>& inputs,
                                                 double sampleRate = 48000.0,
                                                 int blockSize = 512)
{
    const auto numIns = instance.getTotalNumInputChannels();
    const auto numOuts = instance.getTotalNumOutputChannels();
    REQUIRE ((int) inputs.size() == numIns);

    const auto length = (int) inputs.front().size();
    std::vector<std::vector<double>> outputs ((size_t) numOuts, std::vector<double> ((size_t) length));
    juce::AudioBuffer<float> buffer (juce::jmax (numIns, numOuts), blockSize);
    juce::MidiBuffer midi;

    instance.prepareToPlay (sampleRate, blockSize);

    for (int start = 0; start < length; start += blockSize)
    {
        const auto numSamples = juce::jmin (blockSize, length - start);
        buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
        buffer.clear();

        for (int ch = 0; ch < numIns; ++ch)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (ch, i, (float) inputs[(size_t) ch][(size_t) (start + i)]);

        instance.processBlock (buffer, midi);

        for (int ch = 0; ch < numOuts; ++ch)
            for (int i = 0; i < numSamples; ++i)
                outputs[(size_t) ch][(size_t) (start + i)] = buffer.getSample (ch, i);
    }

    instance.releaseResources();
    return outputs;
}
} // namespace modules
