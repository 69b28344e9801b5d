#pragma once

#include "Signals.h"

#include "processor/PluginProcessor.h"

#include <memory>
#include <vector>

namespace testing
{
/** A processor prepared the way a host prepares it, with every bus active. */
inline std::unique_ptr<TessaphoneAudioProcessor> makeProcessor (double sampleRate = 48000.0,
                                                                 int blockSize = 512,
                                                                 juce::AudioChannelSet main = juce::AudioChannelSet::stereo(),
                                                                 juce::AudioChannelSet sidechain = juce::AudioChannelSet::stereo())
{
    auto processor = std::make_unique<TessaphoneAudioProcessor>();

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (main);
    layout.inputBuses.add (sidechain);
    layout.outputBuses.add (main);

    if (! processor->setBusesLayout (layout))
        return nullptr;

    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

inline void setParam (juce::AudioProcessorParameter& param, float value)
{
    param.setValueNotifyingHost (value);
}

/** A block buffer laid out as the wrappers lay it out: main channels, then sidechain. */
template <typename FloatType>
juce::AudioBuffer<FloatType> makeBlock (const juce::AudioProcessor& processor,
                                        const std::vector<double>& modulator,
                                        const std::vector<double>& carrier,
                                        int start, int length)
{
    const auto numChannels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    const auto numMain = processor.getChannelCountOfBus (true, 0);
    juce::AudioBuffer<FloatType> buffer (numChannels, length);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto& source = ch < numMain ? modulator : carrier;

        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, (FloatType) source[(size_t) (start + i)]);
    }

    return buffer;
}

/** Runs whole signals through the processor in blocks; returns main channel 0 (and 1). */
template <typename FloatType = double>
std::vector<std::vector<double>> run (juce::AudioProcessor& processor,
                                      const std::vector<double>& modulator,
                                      const std::vector<double>& carrier,
                                      int blockSize = 512)
{
    const auto numMain = processor.getChannelCountOfBus (false, 0);
    std::vector<std::vector<double>> out ((size_t) numMain, std::vector<double> (modulator.size()));
    juce::MidiBuffer midi;

    for (int start = 0; start < (int) modulator.size(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, (int) modulator.size() - start);
        auto buffer = makeBlock<FloatType> (processor, modulator, carrier, start, length);
        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < numMain; ++ch)
            for (int i = 0; i < length; ++i)
                out[(size_t) ch][(size_t) (start + i)] = (double) buffer.getSample (ch, i);
    }

    return out;
}
} // namespace testing
