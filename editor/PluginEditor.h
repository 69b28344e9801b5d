#pragma once

#include "editor/CustomLookAndFeel.h"
#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The plug-in's window: a fixed 480 x 640 panel of bitmap art with one control per
    parameter, seven numeric read-outs, the two signal lamps, the logo and the update badge.

    Controls find their parameter by name at every event and write it inside change
    gestures; a 50 ms timer reads every parameter back, so host automation and loaded
    states show within one tick.
*/
class TessaphoneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::Slider::Listener,
                                       public juce::Timer,
                                       public juce::Button::Listener
{
public:
    explicit TessaphoneAudioProcessorEditor (TessaphoneAudioProcessor&);
    ~TessaphoneAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    void timerCallback() override;

    void buttonClicked (juce::Button*) override;

    //==============================================================================
    /** Draws a read-out: the magnitude with one decimal, right-aligned in a field of
        fieldWidth glyph cells starting at x, and, if showSign is set, a sign glyph just
        left of the field for a value that is not 0.
    */
    static void drawNumber (juce::Graphics&, int x, int y, bool blue, bool showSign, int fieldWidth, double value);

    /** Draws the glyph cell of one character ("0" to "9", ".", "+", "-"; anything else
        shows as "0") from the blue or the yellow strip.
    */
    static void drawGlyph (juce::Graphics&, int x, int y, char character, bool blue);

    /** The system's display language (as "ja-JP"), read through JUCE with every locale
        category of the process left as it was.
    */
    static juce::String readDisplayLanguage();

    /** The default sans-serif typeface for a display language name such as "ja-JP", or
        an empty string when JUCE's default should stay.
    */
    static juce::String typefaceForDisplayLanguage (const juce::String& displayLanguage);

    //==============================================================================
    /** The language of the about window and the update prompt. */
    enum class TextLanguage
    {
        english,
        japanese
    };

    /** Japanese for a display language name starting with "ja" (as "ja-JP"; the test is
        case-sensitive), English for any other, Chinese included.
    */
    static TextLanguage textLanguageFor (const juce::String& displayLanguage);

    struct AboutTexts
    {
        juce::String title, text;
    };

    struct PromptTexts
    {
        juce::String title, message, acceptButton, declineButton;
    };

    /** The about window's title, and its text: the version, an empty line, the credits,
        an empty line and the copyright notice.
    */
    static AboutTexts aboutTextsIn (TextLanguage);
    static PromptTexts promptTextsIn (TextLanguage);

private:
    //==============================================================================
    enum ReadOut
    {
        lowReadOut,
        midReadOut,
        highReadOut,
        inReadOut,
        formantReadOut,
        releaseReadOut,
        outReadOut,
        numReadOuts
    };

    static double displayValueFor (int readOut, float parameterValue);

    void addSwitchFor (const juce::AudioParameterBool&);
    void addSliderFor (const juce::AudioParameterFloat&);
    void addSwitch (std::unique_ptr<juce::ToggleButton>&, const juce::AudioParameterBool&, juce::LookAndFeel&);
    void addSlider (std::unique_ptr<juce::Slider>&, const juce::AudioParameterFloat&,
                    juce::Slider::SliderStyle, juce::LookAndFeel&);

    std::array<juce::ToggleButton*, 3> bandSwitches() const;
    std::array<juce::Slider*, numReadOuts> sliders() const;
    std::array<juce::AudioParameterFloat*, numReadOuts> continuousParameters() const;

    bool isPowerOn() const;
    juce::AudioProcessorParameter* findParameterNamed (const juce::String&) const;
    juce::AudioParameterFloat* findFloatParameter (const juce::Component&) const;
    juce::AudioParameterBool* findBoolParameter (const juce::Component&) const;
    void selectBand (juce::Button& clicked, juce::AudioParameterBool&);

    void showAboutWindowOrUpdatePrompt();
    void showUpdatePrompt (const juce::String& aboutTitle, const juce::String& aboutText, TextLanguage);
    void showAboutWindow (const juce::String& title, const juce::String& text);

    //==============================================================================
    TessaphoneAudioProcessor& processorRef;

    // Declared before the controls: each must outlive the controls that use it.
    std::unique_ptr<CustomLookAndFeel> faderLookAndFeel;
    std::unique_ptr<CustomLookAndFeel_EnableBtn> enableLookAndFeel;
    std::unique_ptr<CustomLookAndFeel_Band8Btn> band8LookAndFeel;
    std::unique_ptr<CustomLookAndFeel_Band16Btn> band16LookAndFeel;
    std::unique_ptr<CustomLookAndFeel_Band32Btn> band32LookAndFeel;
    std::unique_ptr<CustomLookAndFeel_RotarySlider> inLookAndFeel, formantLookAndFeel, releaseLookAndFeel, outLookAndFeel;
    std::unique_ptr<CustomLookAndFeel_NoticationBtn> notificationLookAndFeel;

    // A control is missing only if the processor has no parameter with its ID.
    std::unique_ptr<juce::ToggleButton> enableButton;
    std::unique_ptr<juce::ToggleButton> band8Button, band16Button, band32Button;
    std::unique_ptr<juce::Slider> lowSlider, midSlider, highSlider;
    std::unique_ptr<juce::Slider> inSlider, formantSlider, releaseSlider, outSlider;

    juce::ImageButton logoButton;
    std::array<double, numReadOuts> displayValues {};
    juce::ImageButton notificationButton;

    // The update prompt and the about window, opened from the logo and the badge. Each
    // stays here, hidden once answered, until the next one of its kind replaces it.
    std::unique_ptr<juce::AlertWindow> updatePrompt;
    std::unique_ptr<juce::AlertWindow> aboutWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaphoneAudioProcessorEditor)
};
