// Building and tearing down the editor: size, controls and their places, the typeface
// by display language, parameters the editor does not know or does not find.

#include "EditorTestHelpers.h"

#include <algorithm>

using namespace testing;

namespace
{
// A control's name and the bounds it must have inside the editor.
struct Placement
{
    const char* name;
    juce::Rectangle<int> bounds;
};

// The eleven parameter controls in the order the editor is expected to add them: 0 to 3 are
// toggles, 4 to 6 are faders and 7 to 10 are knobs. Tests index this by child position, so its
// order counts. Neighbouring knobs overlap by a few pixels. For example, IN spans x 23 to 134 and
// FORMANT starts at 130.
const Placement layout[] {
    { "Enable", { 19, 15, 44, 44 } },     { "Band8", { 209, 65, 72, 33 } },     { "Band16", { 281, 65, 72, 33 } },
    { "Band32", { 354, 65, 72, 33 } },    { "LOW", { 97, 114, 116, 271 } },     { "MID", { 220, 114, 116, 271 } },
    { "HIGH", { 343, 114, 116, 271 } },   { "IN", { 23, 446, 112, 104 } },      { "FORMANT", { 130, 446, 112, 104 } },
    { "RELEASE", { 238, 446, 112, 104 } }, { "OUT", { 346, 446, 112, 104 } },
};

/** Records the alert windows that JUCE builds through the default look-and-feel. */
struct AlertRecorder : public juce::LookAndFeel_V4
{
    // Installing itself as the default look-and-feel sends every later alert through
    // createAlertWindow. The recorder must therefore exist before the editor that raises the
    // alerts.
    AlertRecorder() { juce::LookAndFeel::setDefaultLookAndFeel (this); }

    // The order here matters: remaining alerts are closed, then deleted through the message loop,
    // and only after that is the default look-and-feel released, because this object is about to
    // be destroyed.
    ~AlertRecorder() override
    {
        // Close and delete the alerts before their look-and-feel goes.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();

        // Pumps in rounds of 5 until no modal component is left. The cap of 200 rounds ends the
        // wait even if an alert never goes away.
        for (int i = 0; i < 200 && juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; ++i)
            pumpMessages (5);

        // One more pump lets deletions that were posted while the alerts closed run to completion.
        pumpMessages (20);
        // Resetting to nullptr leaves JUCE without a pointer to this object once it is destroyed.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // The arguments of one recorded alert. Only the first button's text is kept, as `button`.
    struct Alert
    {
        juce::String title, message, button;
        int numButtons;
        juce::MessageBoxIconType icon;
        juce::Component* associatedComponent;
    };

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType icon,
                                          int numButtons, juce::Component* associatedComponent) override
    {
        // The call is recorded before delegating, and the base class still builds the real window,
        // so the alert shows just as it would without the recorder.
        alerts.push_back ({ title, message, button1, numButtons, icon, associatedComponent });
        return juce::LookAndFeel_V4::createAlertWindow (title, message, button1, button2, button3, icon,
                                                        numButtons, associatedComponent);
    }

    std::vector<Alert> alerts;
};

// Counts only alert windows that exist and are showing right now. Unlike the recorder, this can
// tell whether alerts stay open after the editor has gone.
int countAlertWindowsTitled (const juce::String& title)
{
    auto count = 0;

    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            if (alert->getName() == title && alert->isShowing())
                ++count;

    return count;
}
} // namespace

//==============================================================================
TEST_CASE ("The editor is a fixed 480 x 640 panel", "[editor][construction]")
{
    TessaphoneAudioProcessor processor;
    // createEditorIfNeeded registers the editor as the processor's active editor. The unique_ptr
    // gives the test ownership, so the editor can be closed explicitly.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

    // REQUIRE stops the test here, so the size checks never run on an editor of the wrong type.
    REQUIRE (dynamic_cast<TessaphoneAudioProcessorEditor*> (editor.get()) != nullptr);
    CHECK (editor->getWidth() == 480);
    CHECK (editor->getHeight() == 640);
    CHECK_FALSE (editor->isResizable());

    closeEditor (editor);
    // Once the editor is closed, the processor must no longer report one.
    CHECK (processor.getActiveEditor() == nullptr);
}

TEST_CASE ("One control per parameter, stacked in parameter order, then the logo and the hidden badge", "[editor][construction]")
{
    TessaphoneAudioProcessor processor;
    TessaphoneAudioProcessorEditor editor (processor);

    // 13 children: the eleven parameter controls, then the logo and the badge.
    REQUIRE (editor.getNumChildComponents() == 13);

    // Child i must match layout[i], so both the name and the position in the child list are
    // checked.
    for (int i = 0; i < 11; ++i)
    {
        const auto& place = layout[i];
        auto* control = editor.getChildComponent (i);
        INFO (place.name);

        CHECK (control->getName() == place.name);
        CHECK (control->getBounds() == place.bounds);
        CHECK (control->isVisible());
        const auto pointingHand = control->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor);
        // Only the four toggles at indices 0 to 3 use the pointing-hand cursor. The sliders keep
        // the default cursor.
        CHECK (pointingHand == (i < 4));

        if (auto* slider = dynamic_cast<juce::Slider*> (control))
        {
            // Indices 4 to 6 (LOW, MID, HIGH) are vertical faders; indices 7 to 10 are rotary
            // knobs.
            CHECK (slider->getSliderStyle() == (i < 7 ? juce::Slider::LinearVertical : juce::Slider::RotaryHorizontalVerticalDrag));
            CHECK (slider->getMinimum() == 0.0);
            CHECK (slider->getMaximum() == 1.0);
            CHECK (slider->getInterval() == 0.001);
            CHECK (slider->getTextBoxPosition() == juce::Slider::NoTextBox);
        }
        else
        {
            auto* button = dynamic_cast<juce::ToggleButton*> (control);
            // Any control that is not a slider must be a ToggleButton. REQUIRE ends the test
            // before a null pointer could be used.
            REQUIRE (button != nullptr);
            CHECK (button->getButtonText().isEmpty());
            // Each of the four toggles reads as on straight after construction.
            CHECK (button->getToggleState());
            CHECK_FALSE (button->getWantsKeyboardFocus());
        }
    }

    auto& logo = logoButton (editor);
    auto& badge = badgeButton (editor);
    // The logo and the badge come after all parameter controls, with the badge last. Being later
    // in the child list puts the badge above the logo for hit testing.
    CHECK (editor.getIndexOfChildComponent (&logo) == 11);
    CHECK (editor.getIndexOfChildComponent (&badge) == 12);
    CHECK (logo.getBounds() == juce::Rectangle<int> (210, 0, 235, 53));
    // The badge spans x 430 to 453 and y 6 to 29. Its left part lies inside the logo, which ends
    // at x 444.
    CHECK (badge.getBounds() == juce::Rectangle<int> (430, 6, 24, 24));
    CHECK (logo.isVisible());
    CHECK_FALSE (badge.isVisible());
    CHECK (logo.getName().isEmpty());
    CHECK (badge.getName().isEmpty());
    CHECK_FALSE (logo.getWantsKeyboardFocus());
    // The badge takes keyboard focus; the logo does not.
    CHECK (badge.getWantsKeyboardFocus());
    CHECK (logo.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    CHECK (badge.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // The whole logo takes clicks, transparent pixels included; the badge lies on top of its right end.
    editor.setVisible (true);
    CHECK (editor.getComponentAt (210, 0) == &logo);
    // The point (440, 10) is in the strip where the logo and badge overlap. While the badge is
    // hidden, the logo gets it.
    CHECK (editor.getComponentAt (440, 10) == &logo);
    badge.setVisible (true);
    // Once the badge is visible, it wins the shared point because it is the later child.
    CHECK (editor.getComponentAt (440, 10) == &badge);

    // Neighbouring knobs overlap; the right-hand one takes presses in the shared strip.
    CHECK (editor.getComponentAt (132, 498) == &child (editor, "FORMANT"));
    // Each point lies in an overlap: x 132 is inside both IN and FORMANT, x 240 inside FORMANT and
    // RELEASE, and x 348 inside RELEASE and OUT. The later child wins each time.
    CHECK (editor.getComponentAt (240, 498) == &child (editor, "RELEASE"));
    CHECK (editor.getComponentAt (348, 498) == &child (editor, "OUT"));
}

TEST_CASE ("The default typeface follows the display language", "[editor][construction]")
{
    struct Case
    {
        const char* language;
        const char* typeface;
    };

    // An empty expected typeface means the editor picks no typeface for that language.
    const Case cases[] {
        { "zh-CN", "Microsoft YaHei UI" }, { "zh-TW", "Microsoft YaHei UI" }, { "zh", "Microsoft YaHei UI" },
        { "ja-JP", "Meiryo UI" },          { "ja", "Meiryo UI" },
        // Prefix tests are case-sensitive and anchored at the start.
        { "JA-JP", "" }, { "ZH-CN", "" }, { "en-US", "" }, { "", "" }, { "Japanese-Japan", "" }, { "en-ja", "" },
    };

    for (const auto& c : cases)
    {
        INFO ("\"" << c.language << "\"");
        // The mapping is a static function, so it can be tested without building an editor.
        CHECK (TessaphoneAudioProcessorEditor::typefaceForDisplayLanguage (c.language) == c.typeface);
    }
}

TEST_CASE ("Construction applies the typeface of this system's display language to the default look-and-feel", "[editor][construction]")
{
    // A typeface this system has, so that the default look-and-feel's choice can be read back by name.
    const juce::String before = "DejaVu Serif";
    auto& defaultLookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    // A known name is set first, so any change made by the editor can be detected by comparing
    // against it.
    defaultLookAndFeel.setDefaultSansSerifTypefaceName (before);

    // The real display language of this machine is read, so which branch runs below depends on
    // where the test runs.
    const auto language = TessaphoneAudioProcessorEditor::readDisplayLanguage();
    const auto chosen = TessaphoneAudioProcessorEditor::typefaceForDisplayLanguage (language);
    // Whether the chosen typeface is installed decides the expected outcome below.
    const auto installed = juce::Font::findAllTypefaceNames().contains (chosen);
    INFO ("display language \"" << language << "\"");

    {
        // The editor is built and destroyed inside this block, so the check that follows runs with
        // no editor alive.
        TessaphoneAudioProcessor processor;
        TessaphoneAudioProcessorEditor editor (processor);
    }

    // The setting outlives the editor.
    const auto nameNow = defaultLookAndFeel.getTypefaceForFont (testing::defaultFont())->getName();

    // A typeface that the system lacks is not set: it would draw no text at all.
    if (chosen.isEmpty() || ! installed)
        CHECK (nameNow == before);
    else
        CHECK (nameNow != before);

    // The default look-and-feel is shared by every test, so the name is cleared to avoid leaking
    // this setting into later tests.
    defaultLookAndFeel.setDefaultSansSerifTypefaceName ({});
}

TEST_CASE ("A parameter with an unknown ID raises one ParamError alert and gets no control", "[editor][construction][window]")
{
    // The alerts are real windows, so this test needs a display.
    REQUIRE_DISPLAY();

    // Declared first, the recorder is destroyed last: the editor and processor go before the
    // recorder closes the remaining alerts.
    AlertRecorder recorder;
    ProcessorWithExtraParameters processor;
    auto editor = std::make_unique<TessaphoneAudioProcessorEditor> (processor);
    // With the timer stopped, ticks happen only where the test calls timerCallback.
    editor->stopTimer();

    // JUCE 8 builds an asynchronous alert on the next pass of the message loop.
    pumpMessages (20);
    // Two alerts are expected, one for each parameter the editor does not know.
    REQUIRE (recorder.alerts.size() == 2);

    const juce::String ids[] { "dbExtraSwitch", "dbExtraKnob" };

    // The alerts are expected in this order: dbExtraSwitch, then dbExtraKnob.
    for (size_t i = 0; i < 2; ++i)
    {
        const auto& alert = recorder.alerts[i];
        CHECK (alert.title == "ParamError");
        CHECK (alert.message == "paramID : " + ids[i]);
        CHECK (alert.icon == juce::MessageBoxIconType::WarningIcon);
        CHECK (alert.numButtons == 1);
        CHECK (alert.button == "OK");
        // No associated component means the alerts are not tied to the editor. That is why they
        // can outlive it below.
        CHECK (alert.associatedComponent == nullptr);
    }

    // They are real windows of their own.
    CHECK (countAlertWindowsTitled ("ParamError") == 2);

    // The rest of the editor is built and works as usual.
    CHECK (editor->getNumChildComponents() == 13);
    CHECK_FALSE (hasChild (*editor, "ExtraSwitch"));
    CHECK_FALSE (hasChild (*editor, "ExtraKnob"));

    editor->timerCallback();
    ParameterRecorder parameters (processor);
    child<juce::ToggleButton> (*editor, "Band16").triggerClick();
    pumpMessages (5);
    // After Band16 is clicked, band16 must read on and band32 off.
    CHECK (processor.band16Param->get());
    CHECK_FALSE (processor.band32Param->get());

    // The alerts do not depend on the editor: closing it leaves them to the user.
    editor.reset();
    CHECK (countAlertWindowsTitled ("ParamError") == 2);
}

TEST_CASE ("A processor without one of the eleven IDs gets an editor without that control", "[editor][construction]")
{
    // One round for each of the eleven IDs, each round leaving out a different one.
    for (int missing = 0; missing < allParameterIDs().size(); ++missing)
    {
        // allControlNames and allParameterIDs are indexed in parallel, so the same index names the
        // same control in both.
        const auto& missingName = allControlNames()[missing];
        INFO ("without " << allParameterIDs()[missing]);

        ProcessorLacking processor (allParameterIDs()[missing]);
        // Ten parameters remain once one is left out.
        REQUIRE (processor.getParameters().size() == 10);

        TessaphoneAudioProcessorEditor editor (processor);
        editor.stopTimer();

        // 12 children: ten parameter controls plus the logo and the badge.
        CHECK (editor.getNumChildComponents() == 12);
        CHECK_FALSE (hasChild (editor, missingName));

        // Everything else stands where it always does.
        for (const auto& place : layout)
            if (missingName != place.name)
                CHECK (child (editor, place.name).getBounds() == place.bounds);

        // Ticks, painting and every remaining control work.
        editor.timerCallback();
        // A valid snapshot shows that painting completes without the missing control.
        CHECK (snapshot (editor).isValid());

        ParameterRecorder recorder (processor);

        for (const auto& name : allControlNames())
        {
            if (name == missingName)
                continue;

            // Only sliders are dragged here; the toggles are handled by the next loop.
            if (auto* slider = dynamic_cast<juce::Slider*> (&child (editor, name)))
            {
                // The drag goes from (50, 50) up to (50, 10), that is, upwards over the control.
                drag (*slider, { 50.0f, 50.0f }, { { 50.0f, 10.0f } });
                // The last recorded event must be the end of this slider's own gesture.
                CHECK (recorder.events.back() == name.toStdString() + " end");
            }
        }

        // Only Band8 and Band16 are clicked in this loop.
        for (const auto* name : { "Band8", "Band16" })
        {
            if (missingName == name)
                continue;

            // Clearing the recorder first makes front() the first event of this click.
            recorder.events.clear();
            click (child<juce::ToggleButton> (editor, name));
            REQUIRE_FALSE (recorder.events.empty());
            CHECK (recorder.events.front() == std::string (name) + " begin");
        }

        editor.timerCallback();
    }
}

TEST_CASE ("Closing the editor leaves nothing behind", "[editor][construction]")
{
    TessaphoneAudioProcessor processor;

    // A processor opens and closes many editors in its life.
    for (int round = 0; round < 3; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        // Each round builds a fresh editor, which must become the active one.
        REQUIRE (processor.getActiveEditor() == editor.get());

        // A SafePointer turns null when its component is deleted, and a WeakReference turns null
        // when its look-and-feel is deleted. Null after closing therefore proves deletion.
        std::vector<juce::Component::SafePointer<juce::Component>> children;
        std::vector<juce::WeakReference<juce::LookAndFeel>> lookAndFeels;

        for (auto* c : editor->getChildren())
        {
            children.emplace_back (c);

            // Only look-and-feels other than the shared default are tracked, because the default
            // must survive the editor.
            if (&c->getLookAndFeel() != &juce::LookAndFeel::getDefaultLookAndFeel())
                lookAndFeels.emplace_back (&c->getLookAndFeel());
        }

        // Ten of their own: the faders share one, the logo uses JUCE's default.
        std::sort (lookAndFeels.begin(), lookAndFeels.end(), [] (auto& a, auto& b) { return a.get() < b.get(); });
        // Sorting by address and then removing neighbours that share an object counts a shared
        // look-and-feel once.
        lookAndFeels.erase (std::unique (lookAndFeels.begin(), lookAndFeels.end(), [] (auto& a, auto& b) { return a.get() == b.get(); }),
                            lookAndFeels.end());
        CHECK (lookAndFeels.size() == 10);

        // The editor is held as an AudioProcessorEditor, so it is cast to reach its timer.
        dynamic_cast<juce::Timer&> (*editor).timerCallback();
        pumpMessages (60); // let a tick or two run
        closeEditor (editor);

        CHECK (processor.getActiveEditor() == nullptr);

        for (auto& c : children)
            CHECK (c == nullptr);

        for (auto& l : lookAndFeels)
            CHECK (l.get() == nullptr);
    }
}
