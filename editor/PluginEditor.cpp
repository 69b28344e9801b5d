#include "editor/PluginEditor.h"

#include "editor/Artwork.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <string>

namespace
{
constexpr int editorWidth = 480;
constexpr int editorHeight = 640;
constexpr int timerIntervalMs = 50;

constexpr int faderHeight = 271;
constexpr int knobWidth = 112;
constexpr int knobHeight = 104;
constexpr int badgeSize = 24;

// Parameter names are compared at most this long, as hosts see them.
constexpr int maxParameterNameLength = 100;

// Results of the update prompt's and the about window's buttons.
constexpr int acceptResult = 1;
constexpr int declineResult = 2;
constexpr int okResult = 1;

struct ReadOutPlace
{
    int x, y;
    bool blue, showSign;
    int fieldWidth;
};

// In displayValues order: LOW, MID, HIGH, IN, FORMANT, RELEASE, OUT.
constexpr std::array<ReadOutPlace, 7> readOutPlaces { {
    { 125, 404, true, true, 4 },
    { 247, 404, true, true, 4 },
    { 370, 404, true, true, 4 },
    { 50, 574, false, true, 4 },
    { 150, 574, false, true, 5 },
    { 255, 574, false, false, 5 },
    { 372, 574, false, true, 4 },
} };

const juce::Point<int> sidechainLampPosition { 15, 219 };
const juce::Point<int> inputLampPosition { 15, 312 };

// Glyph strips: "0" to "9", then ".", "+" and "-", one cell each from the top.
constexpr int numGlyphCells = 13;
constexpr int pointCell = 10;
constexpr int plusCell = 11;
constexpr int minusCell = 12;

// The point's art sits in the middle of its cell; it is drawn 5 px to the left and
// the pen moves on by only 4 px after it, so the read-out keeps a tight decimal.
constexpr int pointShift = 5;
constexpr int pointAdvanceReduction = 10;
constexpr int signOffset = 6;

int glyphCellOf (char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';

    switch (character)
    {
        case '.':
            return pointCell;
        case '+':
            return plusCell;
        case '-':
            return minusCell;
        default:
            return 0;
    }
}

juce::Image glyphStrip (bool blue)
{
    return blue ? artwork::get (BinaryData::digits_blue_png, BinaryData::digits_blue_pngSize)
                : artwork::get (BinaryData::digits_yellow_png, BinaryData::digits_yellow_pngSize);
}

juce::Image logoImage()
{
    return artwork::get (BinaryData::logo_png, BinaryData::logo_pngSize);
}

// The logo in every state, at its own size, clickable over the whole rectangle.
void giveLogoImages (juce::ImageButton& button)
{
    const auto logo = logoImage();
    button.setImages (false, false, false,
                      logo, 1.0f, juce::Colours::transparentBlack,
                      logo, 1.0f, juce::Colours::transparentBlack,
                      logo, 1.0f, juce::Colours::transparentBlack,
                      0.0f);
}

void setBoundsIfPresent (juce::Component* control, int x, int y, int width, int height)
{
    if (control != nullptr)
        control->setBounds (x, y, width, height);
}

// A parameter this editor has no control for: say so, and build the rest as usual.
void showParamError (const juce::String& paramID)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            "ParamError", "paramID : " + paramID, {}, nullptr, nullptr);
}

// Each switch write is a gesture of its own, so hosts record it as one automation step.
void writeSwitch (juce::AudioParameterBool& param, bool on)
{
    param.beginChangeGesture();
    param = on;
    param.endChangeGesture();
}
} // namespace

//==============================================================================
TessaphoneAudioProcessorEditor::TessaphoneAudioProcessorEditor (TessaphoneAudioProcessor& p)
    : AudioProcessorEditor (&p), processorRef (p)
{
    // Only the alert windows use the default look-and-feel's typeface; the setting stays
    // for the process, and every editor sets it again the same way. A typeface that the
    // system lacks would draw no text at all: JUCE's default then stays.
    if (const auto typeface = typefaceForDisplayLanguage (readDisplayLanguage());
        typeface.isNotEmpty() && juce::Font::findAllTypefaceNames().contains (typeface))
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (typeface);

    faderLookAndFeel = std::make_unique<CustomLookAndFeel>();

    for (auto* parameter : processorRef.getParameters())
    {
        if (auto* switchParameter = dynamic_cast<juce::AudioParameterBool*> (parameter))
            addSwitchFor (*switchParameter);

        if (auto* continuousParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            addSliderFor (*continuousParameter);
    }

    addAndMakeVisible (logoButton);
    logoButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    logoButton.addListener (this);
    giveLogoImages (logoButton);
    logoButton.setWantsKeyboardFocus (false);

    // The badge draws its own shape, but JUCE's image button draws only while it holds an image.
    addAndMakeVisible (notificationButton);
    notificationLookAndFeel = std::make_unique<CustomLookAndFeel_NoticationBtn>();
    notificationButton.setLookAndFeel (notificationLookAndFeel.get());
    notificationButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    notificationButton.addListener (this);
    notificationButton.setVisible (false);
    giveLogoImages (notificationButton);

    const auto params = continuousParameters();

    for (size_t i = 0; i < params.size(); ++i)
        displayValues[i] = displayValueFor ((int) i, params[i]->get());

    setSize (editorWidth, editorHeight);
    startTimer (timerIntervalMs);
}

TessaphoneAudioProcessorEditor::~TessaphoneAudioProcessorEditor()
{
    stopTimer();

    for (auto* slider : sliders())
        if (slider != nullptr)
            slider->setLookAndFeel (nullptr);

    for (auto* button : { enableButton.get(), band8Button.get(), band16Button.get(), band32Button.get() })
        if (button != nullptr)
            button->setLookAndFeel (nullptr);

    notificationButton.setLookAndFeel (nullptr);
    logoButton.setLookAndFeel (nullptr);

    enableButton.reset();
    band8Button.reset();
    band16Button.reset();
    band32Button.reset();
    lowSlider.reset();
    midSlider.reset();
    highSlider.reset();
    inSlider.reset();
    formantSlider.reset();
    releaseSlider.reset();
    outSlider.reset();

    faderLookAndFeel.reset();
    enableLookAndFeel.reset();
    band8LookAndFeel.reset();
    band16LookAndFeel.reset();
    band32LookAndFeel.reset();
    inLookAndFeel.reset();
    formantLookAndFeel.reset();
    releaseLookAndFeel.reset();
    outLookAndFeel.reset();
    notificationLookAndFeel.reset();
}

juce::String TessaphoneAudioProcessorEditor::readDisplayLanguage()
{
    // JUCE 7 on Linux reads the language after setlocale (LC_ALL, "") and leaves the whole
    // process in the user's locale: the host's own number formatting would follow it.
    const auto* current = std::setlocale (LC_ALL, nullptr);
    const std::string saved = current != nullptr ? current : "";

    const auto language = juce::SystemStats::getDisplayLanguage();

    if (! saved.empty())
        std::setlocale (LC_ALL, saved.c_str());

    return language;
}

juce::String TessaphoneAudioProcessorEditor::typefaceForDisplayLanguage (const juce::String& displayLanguage)
{
    if (displayLanguage.startsWith ("zh"))
        return "Microsoft YaHei UI";

    if (displayLanguage.startsWith ("ja"))
        return "Meiryo UI";

    return {};
}

//==============================================================================
// Construction

void TessaphoneAudioProcessorEditor::addSwitchFor (const juce::AudioParameterBool& param)
{
    const auto& id = param.paramID;

    if (id == "dbEnable")
    {
        enableLookAndFeel = std::make_unique<CustomLookAndFeel_EnableBtn>();
        addSwitch (enableButton, param, *enableLookAndFeel);
    }
    else if (id == "dbBand8")
    {
        band8LookAndFeel = std::make_unique<CustomLookAndFeel_Band8Btn>();
        addSwitch (band8Button, param, *band8LookAndFeel);
    }
    else if (id == "dbBand16")
    {
        band16LookAndFeel = std::make_unique<CustomLookAndFeel_Band16Btn>();
        addSwitch (band16Button, param, *band16LookAndFeel);
    }
    else if (id == "dbBand32")
    {
        band32LookAndFeel = std::make_unique<CustomLookAndFeel_Band32Btn>();
        addSwitch (band32Button, param, *band32LookAndFeel);
    }
    else
    {
        showParamError (id);
    }
}

void TessaphoneAudioProcessorEditor::addSliderFor (const juce::AudioParameterFloat& param)
{
    const auto& id = param.paramID;
    constexpr auto fader = juce::Slider::LinearVertical;
    constexpr auto knob = juce::Slider::RotaryHorizontalVerticalDrag;

    auto addKnob = [&] (std::unique_ptr<juce::Slider>& slider, std::unique_ptr<CustomLookAndFeel_RotarySlider>& knobLookAndFeel)
    {
        knobLookAndFeel = std::make_unique<CustomLookAndFeel_RotarySlider>();
        addSlider (slider, param, knob, *knobLookAndFeel);
    };

    if (id == "dbLow")
        addSlider (lowSlider, param, fader, *faderLookAndFeel);
    else if (id == "dbMid")
        addSlider (midSlider, param, fader, *faderLookAndFeel);
    else if (id == "dbHigh")
        addSlider (highSlider, param, fader, *faderLookAndFeel);
    else if (id == "dbIn")
        addKnob (inSlider, inLookAndFeel);
    else if (id == "dbFormant")
        addKnob (formantSlider, formantLookAndFeel);
    else if (id == "dbRelease")
        addKnob (releaseSlider, releaseLookAndFeel);
    else if (id == "dbOut")
        addKnob (outSlider, outLookAndFeel);
    else
        showParamError (id);
}

void TessaphoneAudioProcessorEditor::addSwitch (std::unique_ptr<juce::ToggleButton>& button,
                                                const juce::AudioParameterBool& param,
                                                juce::LookAndFeel& switchLookAndFeel)
{
    button = std::make_unique<juce::ToggleButton>();
    button->setName (param.name);
    addAndMakeVisible (*button);
    button->setToggleState (true, juce::dontSendNotification);
    button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    button->addListener (this);
    button->setLookAndFeel (&switchLookAndFeel);
    button->setWantsKeyboardFocus (false);
}

void TessaphoneAudioProcessorEditor::addSlider (std::unique_ptr<juce::Slider>& slider,
                                                const juce::AudioParameterFloat& param,
                                                juce::Slider::SliderStyle style,
                                                juce::LookAndFeel& sliderLookAndFeel)
{
    slider = std::make_unique<juce::Slider>();
    slider->setName (param.name);
    addAndMakeVisible (*slider);
    slider->setSliderStyle (style);
    slider->addListener (this);
    slider->setRange (0.0, 1.0, 0.001);

    // A press never jumps the value to the pointer: 800 px of drag cover the whole range.
    slider->setSliderSnapsToMousePosition (false);
    slider->setMouseDragSensitivity (800);

    slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider->setDoubleClickReturnValue (true, 0.5);
    slider->setLookAndFeel (&sliderLookAndFeel);
}

//==============================================================================
// Layout

void TessaphoneAudioProcessorEditor::resized()
{
    const auto enableArt = artwork::get (BinaryData::enable_button_png, BinaryData::enable_button_pngSize);
    setBoundsIfPresent (enableButton.get(), 19, 15, enableArt.getWidth(), enableArt.getHeight() / 2);

    // All three band switches take the size of one frame of the 8-band art.
    const auto bandArt = artwork::get (BinaryData::band8_button_png, BinaryData::band8_button_pngSize);
    const auto bandWidth = bandArt.getWidth();
    const auto bandHeight = bandArt.getHeight() / 2;
    setBoundsIfPresent (band8Button.get(), 209, 65, bandWidth, bandHeight);
    setBoundsIfPresent (band16Button.get(), 281, 65, bandWidth, bandHeight);
    setBoundsIfPresent (band32Button.get(), 354, 65, bandWidth, bandHeight);

    const auto faderWidth = artwork::get (BinaryData::fader_thumb_png, BinaryData::fader_thumb_pngSize).getWidth();
    setBoundsIfPresent (lowSlider.get(), 97, 114, faderWidth, faderHeight);
    setBoundsIfPresent (midSlider.get(), 220, 114, faderWidth, faderHeight);
    setBoundsIfPresent (highSlider.get(), 343, 114, faderWidth, faderHeight);

    // Neighbouring knobs overlap by a few pixels; the right-hand one lies on top.
    setBoundsIfPresent (inSlider.get(), 23, 446, knobWidth, knobHeight);
    setBoundsIfPresent (formantSlider.get(), 130, 446, knobWidth, knobHeight);
    setBoundsIfPresent (releaseSlider.get(), 238, 446, knobWidth, knobHeight);
    setBoundsIfPresent (outSlider.get(), 346, 446, knobWidth, knobHeight);

    const auto logo = logoImage();
    logoButton.setBounds (210, 0, logo.getWidth(), logo.getHeight());
    notificationButton.setBounds (430, 6, badgeSize, badgeSize);
}

//==============================================================================
// Parameter binding

juce::AudioProcessorParameter* TessaphoneAudioProcessorEditor::findParameterNamed (const juce::String& name) const
{
    for (auto* parameter : processorRef.getParameters())
        if (parameter->getName (maxParameterNameLength) == name)
            return parameter;

    return nullptr;
}

// The first parameter whose name equals the control's name, if it is of the wanted kind.
juce::AudioParameterFloat* TessaphoneAudioProcessorEditor::findFloatParameter (const juce::Component& control) const
{
    return dynamic_cast<juce::AudioParameterFloat*> (findParameterNamed (control.getName()));
}

juce::AudioParameterBool* TessaphoneAudioProcessorEditor::findBoolParameter (const juce::Component& control) const
{
    return dynamic_cast<juce::AudioParameterBool*> (findParameterNamed (control.getName()));
}

void TessaphoneAudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    if (auto* param = findFloatParameter (*slider))
        param->beginChangeGesture();
}

void TessaphoneAudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    if (auto* param = findFloatParameter (*slider))
        param->endChangeGesture();
}

void TessaphoneAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    auto* param = findFloatParameter (*slider);

    if (param == nullptr)
        return;

    const auto ours = sliders();

    // The parameter notifies the host only if the value really changes.
    if (std::find (ours.begin(), ours.end(), slider) != ours.end())
        *param = (float) slider->getValue();
}

void TessaphoneAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &logoButton || button == &notificationButton)
    {
        showAboutWindowOrUpdatePrompt();
        return;
    }

    auto* param = findBoolParameter (*button);

    if (param == nullptr)
        return;

    if (button == enableButton.get())
    {
        // The click has already flipped the switch.
        writeSwitch (*param, button->getToggleState());
        return;
    }

    const auto bands = bandSwitches();

    if (std::find (bands.begin(), bands.end(), button) != bands.end())
        selectBand (*button, *param);
}

// The three band switches are one choice of three, kept in the parameters: the clicked
// band goes on, then the others go off in index order. Clicking the band that is already
// on changes nothing; the next tick shows it on again.
void TessaphoneAudioProcessorEditor::selectBand (juce::Button& clicked, juce::AudioParameterBool& param)
{
    if (param.get())
        return;

    writeSwitch (param, true);

    for (auto* other : bandSwitches())
        if (other != nullptr && other != &clicked)
            if (auto* otherParam = findBoolParameter (*other))
                writeSwitch (*otherParam, false);
}

//==============================================================================
// About window and update prompt

TessaphoneAudioProcessorEditor::TextLanguage TessaphoneAudioProcessorEditor::textLanguageFor (const juce::String& displayLanguage)
{
    return displayLanguage.startsWith ("ja") ? TextLanguage::japanese : TextLanguage::english;
}

TessaphoneAudioProcessorEditor::AboutTexts TessaphoneAudioProcessorEditor::aboutTextsIn (TextLanguage language)
{
    const juce::String productName (JucePlugin_Name);
    const juce::String maker (JucePlugin_Manufacturer);
    const auto japanese = language == TextLanguage::japanese;

    // Sound design, user-interface design, development, distribution.
    juce::StringArray credits;

    if (japanese)
        credits = { juce::String::fromUTF8 ("サウンドデザイン：") + maker, juce::String::fromUTF8 ("UIデザイン：") + maker,
                    juce::String::fromUTF8 ("開発：") + maker, juce::String::fromUTF8 ("販売：") + maker };
    else
        credits = { "Sound design: " + maker, "User-interface design: " + maker, "Development: " + maker,
                    "Distribution: " + maker };

    juce::String text;
    text << "Version:" << JucePlugin_VersionString << "\n\n";

    for (const auto& line : credits)
        text << line << "\n";

    // The same English line in both languages.
    text << "\nCopyright (C) " << maker << ". All rights reserved.";

    return { japanese ? productName + juce::String::fromUTF8 ("について") : "About " + productName, text };
}

TessaphoneAudioProcessorEditor::PromptTexts TessaphoneAudioProcessorEditor::promptTextsIn (TextLanguage language)
{
    const juce::String productName (JucePlugin_Name);

    if (language == TextLanguage::japanese)
        return { juce::String::fromUTF8 ("新しいバージョンの") + productName + juce::String::fromUTF8 ("がリリースされています"),
                 juce::String::fromUTF8 ("Webサイトから新しいバージョンを入手しますか？ "),
                 juce::String::fromUTF8 ("はい"),
                 juce::String::fromUTF8 ("いいえ") };

    return { "New " + productName + " is released",
             "Do you want to get the new version ? ",
             "Yes, open the webpage",
             "No, check later" };
}

void TessaphoneAudioProcessorEditor::showAboutWindowOrUpdatePrompt()
{
    // The language is read at every click; the flag too, not the badge, which may not show it yet.
    const auto language = textLanguageFor (readDisplayLanguage());
    const auto about = aboutTextsIn (language);

    if (processorRef.updateAvailable.load())
        showUpdatePrompt (about.title, about.text, language);
    else
        showAboutWindow (about.title, about.text);
}

// The windows answer later, from the message loop. The host may have closed the editor
// by then (which deletes the window and ends its modal state with 0): the callbacks
// reach the editor through a safe pointer and do nothing once it is gone.

void TessaphoneAudioProcessorEditor::showUpdatePrompt (const juce::String& aboutTitle, const juce::String& aboutText,
                                                       TextLanguage language)
{
    const auto texts = promptTextsIn (language);

    // The new prompt is stored before the previous one, hidden since its answer, is deleted.
    updatePrompt = std::make_unique<juce::AlertWindow> (texts.title, texts.message, juce::MessageBoxIconType::WarningIcon, nullptr);
    updatePrompt->addButton (texts.acceptButton, acceptResult, juce::KeyPress(), juce::KeyPress());
    updatePrompt->addButton (texts.declineButton, declineResult, juce::KeyPress(), juce::KeyPress());

    const juce::Component::SafePointer<TessaphoneAudioProcessorEditor> safeEditor (this);

    auto answered = [safeEditor, aboutTitle, aboutText] (int result)
    {
        auto* editor = safeEditor.getComponent();

        if (editor == nullptr)
            return;

        editor->updatePrompt->setVisible (false);

        // The badge stays: the flag says a newer version exists, whatever the answer.
        if (result == acceptResult)
            juce::URL (JucePlugin_ManufacturerWebsite).launchInDefaultBrowser();
        else
            editor->showAboutWindow (aboutTitle, aboutText); // declined, or closed with Escape (0)
    };

    updatePrompt->enterModalState (true, juce::ModalCallbackFunction::create (std::move (answered)), false);
    updatePrompt->grabKeyboardFocus();
}

void TessaphoneAudioProcessorEditor::showAboutWindow (const juce::String& title, const juce::String& text)
{
    // The new window is stored before the previous one, hidden since it was closed, is deleted.
    aboutWindow = std::make_unique<juce::AlertWindow> (title, juce::String(), juce::MessageBoxIconType::NoIcon, nullptr);
    aboutWindow->addButton ("  OK  ", okResult, juce::KeyPress(), juce::KeyPress());
    aboutWindow->setMessage (text);

    const juce::Component::SafePointer<TessaphoneAudioProcessorEditor> safeEditor (this);

    auto closed = [safeEditor] (int)
    {
        if (auto* editor = safeEditor.getComponent())
            editor->aboutWindow->setVisible (false);
    };

    aboutWindow->enterModalState (true, juce::ModalCallbackFunction::create (std::move (closed)), false);
    aboutWindow->grabKeyboardFocus();
}

//==============================================================================
// Read-back

bool TessaphoneAudioProcessorEditor::isPowerOn() const
{
    return processorRef.enableParam->get();
}

double TessaphoneAudioProcessorEditor::displayValueFor (int readOut, float parameterValue)
{
    switch (readOut)
    {
        case formantReadOut:
            return 200.0f * parameterValue - 100.0f;
        case releaseReadOut:
            return 500.0f * parameterValue;
        default:
            return 24.0f * parameterValue - 12.0f;
    }
}

void TessaphoneAudioProcessorEditor::timerCallback()
{
    // Read-back never feeds write-back: nothing here notifies a listener.
    if (enableButton != nullptr)
        enableButton->setToggleState (isPowerOn(), juce::dontSendNotification);

    const std::array<std::pair<CustomLookAndFeel*, juce::AudioParameterBool*>, 3> bands { {
        { band8LookAndFeel.get(), processorRef.band8Param },
        { band16LookAndFeel.get(), processorRef.band16Param },
        { band32LookAndFeel.get(), processorRef.band32Param },
    } };

    const auto bandButtons = bandSwitches();

    for (size_t i = 0; i < bands.size(); ++i)
    {
        if (auto* button = bandButtons[i])
        {
            bands[i].first->powerOn = isPowerOn();
            button->setToggleState (bands[i].second->get(), juce::dontSendNotification);
        }
    }

    const auto sliderControls = sliders();
    const auto params = continuousParameters();

    for (size_t i = 0; i < sliderControls.size(); ++i)
    {
        if (auto* slider = sliderControls[i])
        {
            if (i <= highReadOut)
                faderLookAndFeel->powerOn = isPowerOn();

            slider->setValue (params[i]->get(), juce::dontSendNotification);
            displayValues[i] = displayValueFor ((int) i, params[i]->get());
        }
    }

    // A hidden or minimised editor keeps its badge as it is and is not repainted.
    if (isShowing())
    {
        notificationButton.setVisible (processorRef.updateAvailable.load());
        repaint();
    }
}

std::array<juce::ToggleButton*, 3> TessaphoneAudioProcessorEditor::bandSwitches() const
{
    return { band8Button.get(), band16Button.get(), band32Button.get() };
}

std::array<juce::Slider*, TessaphoneAudioProcessorEditor::numReadOuts> TessaphoneAudioProcessorEditor::sliders() const
{
    return { lowSlider.get(), midSlider.get(), highSlider.get(),
             inSlider.get(), formantSlider.get(), releaseSlider.get(), outSlider.get() };
}

std::array<juce::AudioParameterFloat*, TessaphoneAudioProcessorEditor::numReadOuts> TessaphoneAudioProcessorEditor::continuousParameters() const
{
    return { processorRef.lowParam, processorRef.midParam, processorRef.highParam,
             processorRef.inParam, processorRef.formantParam, processorRef.releaseParam, processorRef.outParam };
}

//==============================================================================
// Painting

void TessaphoneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    if (! isPowerOn())
    {
        g.drawImageAt (artwork::get (BinaryData::background_off_png, BinaryData::background_off_pngSize), 0, 0);
        return;
    }

    g.drawImageAt (artwork::get (BinaryData::background_on_png, BinaryData::background_on_pngSize), 0, 0);

    for (size_t i = 0; i < readOutPlaces.size(); ++i)
    {
        const auto& place = readOutPlaces[i];
        drawNumber (g, place.x, place.y, place.blue, place.showSign, place.fieldWidth, displayValues[i]);
    }

    // The audio thread rewrites both flags for every block; a lamp shows the last block before this paint.
    artwork::drawOffOrOn (g, artwork::get (BinaryData::sidechain_lamp_png, BinaryData::sidechain_lamp_pngSize),
                          processorRef.sidechainSignalPresent.load (std::memory_order_relaxed),
                          sidechainLampPosition.x, sidechainLampPosition.y);
    artwork::drawOffOrOn (g, artwork::get (BinaryData::input_lamp_png, BinaryData::input_lamp_pngSize),
                          processorRef.inputSignalPresent.load (std::memory_order_relaxed),
                          inputLampPosition.x, inputLampPosition.y);
}

void TessaphoneAudioProcessorEditor::drawNumber (juce::Graphics& g, int x, int y, bool blue, bool showSign,
                                                 int fieldWidth, double value)
{
    // "%.1f" as in the "C" locale, whatever the host's: JUCE formats with the classic locale.
    const juce::String text (std::abs (value), 1);
    const auto length = juce::jmin (text.length(), fieldWidth);
    const auto cellWidth = glyphStrip (blue).getWidth();

    // The sign is chosen from the unrounded value and keeps its place whatever the text's length.
    if (showSign && (value > 0.0 || value < 0.0))
        drawGlyph (g, x - signOffset, y, value > 0.0 ? '+' : '-', blue);

    // Right-aligned as if every character took a full cell.
    auto penX = x + cellWidth * (fieldWidth - length);

    for (int i = 0; i < length; ++i)
    {
        if (i > 0)
            penX += text[i - 1] == '.' ? cellWidth - pointAdvanceReduction : cellWidth;

        drawGlyph (g, penX, y, (char) text[i], blue);
    }
}

void TessaphoneAudioProcessorEditor::drawGlyph (juce::Graphics& g, int x, int y, char character, bool blue)
{
    const auto strip = glyphStrip (blue);

    if (! strip.isValid())
        return;

    const auto cellHeight = strip.getHeight() / numGlyphCells;
    const auto cell = glyphCellOf (character);
    const auto drawX = cell == pointCell ? x - pointShift : x;

    artwork::drawFrame (g, strip, cell * cellHeight, strip.getWidth(), cellHeight, drawX, y);
}
