#include "editor/PluginEditor.h"

TessaphoneAudioProcessorEditor::TessaphoneAudioProcessorEditor (TessaphoneAudioProcessor& p)
    : AudioProcessorEditor (&p), processorRef (p)
{
    setSize (480, 640);
}

TessaphoneAudioProcessorEditor::~TessaphoneAudioProcessorEditor() = default;

void TessaphoneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff202124));
}

void TessaphoneAudioProcessorEditor::resized()
{
}
