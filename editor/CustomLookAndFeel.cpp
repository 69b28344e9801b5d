#include "editor/CustomLookAndFeel.h"

#include "editor/Artwork.h"

namespace
{
// Band plates exist only while the power is on: with it off the unlit panel shows its grey plates.
void drawBandSwitch (juce::Graphics& g, bool powerOn, bool ticked, const char* imageData, int imageSize)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    if (! powerOn)
        return;

    artwork::drawOffOrOn (g, artwork::get (imageData, imageSize), ticked, 0, 0);
}
} // namespace

//==============================================================================
void CustomLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float minSliderPos, float maxSliderPos,
                                          juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The panel art carries the fader slots: only the cap is drawn.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void CustomLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPos, float minSliderPos, float maxSliderPos,
                                               juce::Slider::SliderStyle style, juce::Slider& slider)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    const auto radius = getSliderThumbRadius (slider);

    if (style != juce::Slider::LinearVertical)
    {
        juce::LookAndFeel_V4::drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const auto thumb = artwork::get (BinaryData::fader_thumb_png, BinaryData::fader_thumb_pngSize);

    // JUCE runs sliderPos from r (top) to H - r (bottom); the cap's top edge runs
    // from 10 down to H - 70, so that the slot of the cap sits on the panel's scale.
    const auto sliderHeight = slider.getHeight();
    const auto proportionFromTop = (sliderPos - (float) radius) / ((float) sliderHeight - 2.0f * (float) radius);
    const auto top = (int) (proportionFromTop * (float) (sliderHeight - 80) + 10.0f);

    artwork::drawOffOrOn (g, thumb, powerOn, 0, top);
}

//==============================================================================
void CustomLookAndFeel_Band8Btn::drawTickBox (juce::Graphics& g, juce::Component&, float, float, float, float,
                                              bool ticked, bool, bool, bool)
{
    drawBandSwitch (g, powerOn, ticked, BinaryData::band8_button_png, BinaryData::band8_button_pngSize);
}

void CustomLookAndFeel_Band16Btn::drawTickBox (juce::Graphics& g, juce::Component&, float, float, float, float,
                                               bool ticked, bool, bool, bool)
{
    drawBandSwitch (g, powerOn, ticked, BinaryData::band16_button_png, BinaryData::band16_button_pngSize);
}

void CustomLookAndFeel_Band32Btn::drawTickBox (juce::Graphics& g, juce::Component&, float, float, float, float,
                                               bool ticked, bool, bool, bool)
{
    drawBandSwitch (g, powerOn, ticked, BinaryData::band32_button_png, BinaryData::band32_button_pngSize);
}

//==============================================================================
void CustomLookAndFeel_EnableBtn::drawTickBox (juce::Graphics& g, juce::Component&, float, float, float, float,
                                               bool ticked, bool, bool, bool)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    artwork::drawOffOrOn (g, artwork::get (BinaryData::enable_button_png, BinaryData::enable_button_pngSize), ticked, 0, 0);
}

//==============================================================================
void CustomLookAndFeel_NoticationBtn::drawImageButton (juce::Graphics& g, juce::Image*, int, int, int, int,
                                                       const juce::Colour&, float, juce::ImageButton&)
{
    // The button carries an image only because JUCE's image button draws nothing without one.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    juce::Path shape;
    g.setColour (juce::Colour (0xffff0000));
    shape.addEllipse (0.0f, 0.0f, 24.0f, 24.0f);
    g.fillPath (shape);

    shape.clear();
    g.setColour (juce::Colour (0xffffffff));
    shape.addRectangle (10.0f, 4.0f, 4.0f, 10.0f);
    shape.addRectangle (10.0f, 17.0f, 4.0f, 4.0f);
    g.fillPath (shape);
}

//==============================================================================
void CustomLookAndFeel_RotarySlider::drawRotarySlider (juce::Graphics& g, int, int, int width, int height,
                                                       float sliderPosProportional, float, float, juce::Slider&)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    const auto knob = artwork::get (BinaryData::knob_png, BinaryData::knob_pngSize);

    // Frames 4..0 each turn the ribs by a fifth of their spacing, so stepping one frame
    // per 1/360 of the range, round and round, looks like a continuous turn.
    const auto step = (int) ((double) sliderPosProportional * 360.0);
    const auto frame = 4 - step % 5;

    artwork::drawFrame (g, knob, frame * height, width, height, 0, 0);
}
