#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** JUCE's switch, storing only 0 or 1 (on from 0.5 up), the values that the state keeps:
    what a host reads back is what a save and reload gives. A NaN or an infinity is
    ignored and the switch keeps its value.

    A host that offered any other value is told afterwards, on the message thread, which
    one the switch took: JUCE's VST3 controller otherwise goes on reporting the offer.
*/
class SwitchParameter : public juce::AudioParameterBool,
                        private juce::AsyncUpdater
{
public:
    using juce::AudioParameterBool::AudioParameterBool;
    ~SwitchParameter() override;

private:
    void setValue (float newValue) override;
    void handleAsyncUpdate() override;
};

/** JUCE's continuous parameter, ignoring a NaN or an infinity instead of storing it;
    any other value is clamped and snapped to the range as JUCE does.
*/
class KnobParameter : public juce::AudioParameterFloat
{
public:
    using juce::AudioParameterFloat::AudioParameterFloat;

private:
    void setValue (float newValue) override;
};

/** The value that a state attribute offers its parameter: the attribute's text read as a
    number the way JUCE's getDoubleAttribute reads it, clamped to 0..1. Nothing when the
    element has no attribute of that name (letter case counts) or the text reads as NaN or
    as infinite, a number too large for a double included.
*/
std::optional<float> readStateValue (const juce::XmlElement&, const juce::String& attributeName);

/** A text read as a number exactly as juce::String::getDoubleValue reads it, except for an
    exponent beyond the range of JUCE's int arithmetic: that number reads as infinite (a
    positive exponent) or as zero (a negative one), as JUCE reads any exponent past a
    double's range.
*/
double readNumber (const juce::String& text);
