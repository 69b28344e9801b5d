#pragma once

#include "ArtKit.h"

namespace artgen
{
//==============================================================================
// Where the editor puts things, in editor pixels. The panel art is drawn around these.
namespace layout
{
    constexpr int editorWidth = 480;
    constexpr int editorHeight = 640;

    const juce::Rectangle<int> powerSwitch { 19, 15, 44, 44 };
    const juce::Rectangle<int> logo { 210, 0, 235, 53 };
    const juce::Rectangle<int> badge { 430, 6, 24, 24 };

    const juce::Rectangle<int> bandSwitches[] = { { 209, 65, 72, 33 }, { 281, 65, 72, 33 }, { 354, 65, 72, 33 } };
    const char* const bandNumerals[] = { "8", "16", "32" };

    const juce::Rectangle<int> faders[] = { { 97, 114, 116, 271 }, { 220, 114, 116, 271 }, { 343, 114, 116, 271 } };
    const char* const faderNames[] = { "LOW", "MID", "HIGH" };

    const juce::Rectangle<int> knobs[] = { { 23, 446, 112, 104 }, { 130, 446, 112, 104 }, { 238, 446, 112, 104 }, { 346, 446, 112, 104 } };

    const juce::Point<int> sidechainLamp { 15, 219 };
    const juce::Point<int> inputLamp { 15, 312 };

    struct Readout
    {
        int x, y, cells;
        bool blue, sign;
        const char* label;
        const char* unit;
    };

    const Readout readouts[] = {
        { 125, 404, 4, true, true, "LOW", "dB" },
        { 247, 404, 4, true, true, "MID", "dB" },
        { 370, 404, 4, true, true, "HIGH", "dB" },
        { 50, 574, 4, false, true, "IN", "dB" },
        { 150, 574, 5, false, true, "FORMANT", "%" },
        { 255, 574, 5, false, false, "RELEASE", "ms" },
        { 372, 574, 4, false, true, "OUT", "dB" },
    };

    constexpr int glyphWidth = 14;
    constexpr int glyphHeight = 24;

    // The fader cap's top edge within a 271-pixel fader, as the editor places it.
    inline int faderCapTop (double value)
    {
        const float height = 271.0f, radius = 12.0f;
        auto sliderPos = radius + (float) (1.0 - value) * (height - 2.0f * radius);
        auto t = (sliderPos - radius) / (height - 2.0f * radius);
        return (int) (t * (float) (271 - 80) + 10.0f);
    }

    // Where the cap's slot lines up with the panel's centre line (rows 29 and 30 of the cap).
    constexpr int centreLineY = 249;
} // namespace layout

//==============================================================================
// Sizes and shared shapes of the control art. The panel draws the same shapes unlit
// beneath the controls, so the two must come from one place.
namespace parts
{
    constexpr int capWidth = 116, capHeight = 71;
    constexpr int slotTop = 26, slotBottom = 33; // inclusive rows of the cap frame
    const juce::Rectangle<float> capBody { 22.0f, 6.0f, 72.0f, 56.0f };

    constexpr int knobWidth = 112, knobHeight = 104, knobFrames = 5;
    constexpr float knobDegreesPerFrame = 12.0f;
    constexpr float knobCentreX = 56.0f, knobBaseY = 58.0f; // where the cap's axis meets the ground
    constexpr float knobRadius = 30.0f;

    constexpr int lampWidth = 63, lampHeight = 52;

    juce::Path powerKey();          // the key inside the 44x44 switch
    juce::Path powerBolt();         // the lightning bolt on it
    juce::Rectangle<float> bandPlate(); // the plate inside a 72x33 band switch
    juce::Path bandNumeral (const juce::String& numeral);
    juce::Path lampTag();           // the tag of a lit lamp, chequered edge included
    juce::Path lampTagOutline();    // the tag's outline without the chequer gaps
    juce::Path lampSymbol (bool keyboard);
} // namespace parts

//==============================================================================
// Controls that the panel also shows unlit beneath them, painted at the origin of g.
void paintPowerSwitch (juce::Graphics& g, bool lit);
void paintBandPlate (juce::Graphics& g, const juce::String& numeral, bool lit);

juce::Image drawLogo();
juce::Image drawEnableButton();
juce::Image drawBandButton (const juce::String& numeral);
juce::Image drawFaderThumb();
juce::Image drawKnob();
juce::Image drawLamp (bool keyboard);
juce::Image drawDigits (juce::Colour colour);

juce::Image drawBackground (bool lit);

juce::Colour digitsBlue();
juce::Colour digitsYellow();

// The editor's panel with every control placed, for checking alignment by eye.
juce::Image drawPreview (bool lit, const juce::File& assetDir);

} // namespace artgen
