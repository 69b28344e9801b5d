#pragma once

#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TessaphoneAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit TessaphoneAudioProcessorEditor (TessaphoneAudioProcessor&);
    ~TessaphoneAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    TessaphoneAudioProcessor& processorRef;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaphoneAudioProcessorEditor)
};
