#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The editor's controls are stock JUCE components whose whole look is bitmap art.
    Every drawing call fetches its image from JUCE's image cache and draws one frame
    of it at its own pixel size; none of these objects holds an image.
*/

/** The faders' look (shared by all three), and the base of the band switches' looks.
    `powerOn` mirrors the Enable parameter: it lights the fader caps and lets the
    band switches draw at all.
*/
struct CustomLookAndFeel : public juce::LookAndFeel_V4
{
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                juce::Slider::SliderStyle, juce::Slider&) override;

    bool powerOn = false;
};

struct CustomLookAndFeel_Band8Btn : public CustomLookAndFeel
{
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};

struct CustomLookAndFeel_Band16Btn : public CustomLookAndFeel
{
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};

struct CustomLookAndFeel_Band32Btn : public CustomLookAndFeel
{
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};

/** The power switch: its lit key when ticked, whatever the power state. */
struct CustomLookAndFeel_EnableBtn : public juce::LookAndFeel_V4
{
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
};

/** The update badge: a red disc with a white exclamation mark, drawn with shapes. */
struct CustomLookAndFeel_NoticationBtn : public juce::LookAndFeel_V4
{
    void drawImageButton (juce::Graphics&, juce::Image*, int imageX, int imageY, int imageW, int imageH,
                          const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton&) override;
};

/** The knobs: a frame of a five-frame strip chosen from the value, not an angle. */
struct CustomLookAndFeel_RotarySlider : public juce::LookAndFeel_V4
{
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
};
