// How the controls write their parameters (as a host records them: values and change
// gestures, in order) and how the timer reads host changes back into the controls.

#include "EditorTestHelpers.h"

using namespace testing;
using Events = std::vector<std::string>;

namespace
{
/** An editor in line with its parameters, whose timer the test drives by hand. */
struct Editor
{
    // Stops the timer first so that no tick runs except those the test calls, then runs one tick
    // by hand so that every control shows its parameter's value before the test starts.
    Editor()
    {
        editor.stopTimer();
        editor.timerCallback();
    }

    // Controls are found by component name. That name is also the parameter id that the recorded
    // events carry, as in "MID begin".
    juce::Slider& slider (const juce::String& name) { return child<juce::Slider> (editor, name); }
    juce::ToggleButton& button (const juce::String& name) { return child<juce::ToggleButton> (editor, name); }

    // Members are built in the order they are declared, so the processor exists before the editor
    // that is built from it and is destroyed after it.
    TessaphoneAudioProcessor processor;
    TessaphoneAudioProcessorEditor editor { processor };
};

const juce::StringArray sliderNames { "LOW", "MID", "HIGH", "IN", "FORMANT", "RELEASE", "OUT" };

// The centre is in the component's own coordinates, as a float point for the mouse-event helpers.
juce::Point<float> centreOf (const juce::Component& c)
{
    return c.getLocalBounds().getCentre().toFloat();
}
} // namespace

//==============================================================================
TEST_CASE ("A press and release on a fader or knob without moving is one gesture without a value", "[editor][binding]")
{
    // Each name gets a fresh editor, so one slider's gesture cannot show up in another's
    // recording.
    for (const auto& name : sliderNames)
    {
        INFO (name);
        Editor e;
        // The recorder is made after the editor, so the constructor's first tick is not recorded.
        ParameterRecorder recorder (e.processor);

        auto& slider = e.slider (name);
        // With an empty list of moves, this is a press and a release at the same point.
        drag (slider, centreOf (slider), {});

        CHECK (recorder.events == Events { name.toStdString() + " begin", name.toStdString() + " end" });
    }
}

TEST_CASE ("A drag writes every step inside one gesture, 800 px for the whole range", "[editor][binding]")
{
    SECTION ("a fader follows vertical movement only")
    {
        Editor e;
        ParameterRecorder recorder (e.processor);
        auto& fader = e.slider ("MID");

        // The press lands away from the cap: it must not jump the value to the pointer.
        drag (fader, { 58.0f, 250.0f }, { { 70.0f, 210.0f }, { 20.0f, 170.0f } });

        // 800 px spans the range, so 40 px is 0.05. From 0.5, the first move rises 40 px (250 to
        // 210) to give 0.550, and the second rises 40 px (210 to 170) to give 0.600. The x changes
        // (58, 70, 20) add nothing.
        CHECK (recorder.events == Events { "MID begin", "MID = 0.550", "MID = 0.600", "MID end" });
        CHECK (e.processor.midParam->get() == Approx (0.6f));
    }

    SECTION ("a knob follows rightward and upward movement")
    {
        Editor e;
        ParameterRecorder recorder (e.processor);
        auto& knob = e.slider ("RELEASE");

        // From 0.5: 40 px right gives 0.550, 40 px up gives 0.600, 40 px left gives 0.550, and a
        // further 40 px left gives 0.500. Each step adds its horizontal and vertical parts.
        drag (knob, { 56.0f, 52.0f }, { { 96.0f, 52.0f }, { 96.0f, 12.0f }, { 56.0f, 12.0f }, { 16.0f, 12.0f } });

        CHECK (recorder.events == Events { "RELEASE begin", "RELEASE = 0.550", "RELEASE = 0.600", "RELEASE = 0.550",
                                           "RELEASE = 0.500", "RELEASE end" });
    }

    SECTION ("a drag past the end stops at the end")
    {
        Editor e;
        ParameterRecorder recorder (e.processor);
        auto& fader = e.slider ("LOW");

        // 760 px up would add 0.95 and reach 1.45. The value is held at 1.000, and there is only
        // one write because every later step is also past the end.
        drag (fader, { 58.0f, 260.0f }, { { 58.0f, -500.0f } });

        CHECK (recorder.events == Events { "LOW begin", "LOW = 1.000", "LOW end" });
    }
}

TEST_CASE ("A double-click or an Alt-click sets 0.5 inside a gesture", "[editor][binding]")
{
    for (const auto& name : sliderNames)
    {
        INFO (name);
        const auto id = name.toStdString();

        Editor e;
        // The slider's position in sliderNames, plus 4, gives its parameter's index.
        auto* param = e.processor.getParameters()[4 + sliderNames.indexOf (name)];
        auto& slider = e.slider (name);
        const auto at = centreOf (slider);

        // The parameter away from 0.5, and the editor showing it.
        setParameter (param, 0.2f);
        // The tick shows 0.2 in the slider, so the reset to 0.5 is a real change. The recorder
        // starts after this setup, so the setup is not recorded.
        e.editor.timerCallback();
        ParameterRecorder recorder (e.processor);

        // As JUCE delivers a double-click: two presses and releases, then the double-click.
        slider.mouseDown (mouseEvent (slider, at, at));
        slider.mouseUp (mouseEvent (slider, at, at, {}));
        slider.mouseDown (mouseEvent (slider, at, at, juce::ModifierKeys::leftButtonModifier, 2));
        slider.mouseUp (mouseEvent (slider, at, at, {}, 2));
        slider.mouseDoubleClick (mouseEvent (slider, at, at, {}, 2));

        // Each press-and-release pair is a gesture with no value because nothing moved. Only the
        // double-click callback writes 0.500, inside a gesture of its own.
        CHECK (recorder.events == Events { id + " begin", id + " end", id + " begin", id + " end",
                                           id + " begin", id + " = 0.500", id + " end" });

        // The parameter is moved away from 0.5 again, so the Alt-click's write shows up in the
        // events.
        setParameter (param, 0.9f);
        e.editor.timerCallback();
        recorder.events.clear();

        // Alt held on a press and release without movement resets the value to 0.5 in one gesture.
        drag (slider, at, {}, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);

        CHECK (recorder.events == Events { id + " begin", id + " = 0.500", id + " end" });
    }
}

TEST_CASE ("Writing the value a parameter already has notifies nothing", "[editor][binding]")
{
    Editor e;
    ParameterRecorder recorder (e.processor);

    // After the constructor's tick, each slider already shows its parameter's value. Calling the
    // listener directly therefore writes a value equal to the current one.
    for (const auto& name : sliderNames)
        e.editor.sliderValueChanged (&e.slider (name));

    CHECK (recorder.events.empty());
}

TEST_CASE ("The band switches are one choice of three, each write its own gesture", "[editor][binding]")
{
    // One row: the three switch states before the click, the name of the switch clicked, the
    // events expected in order, and the states after.
    struct Case
    {
        std::array<bool, 3> before; // Band8, Band16, Band32
        const char* clicked;
        Events events;
        std::array<bool, 3> after;
    };

    // The clicked switch is written 1 first, in its own gesture. Then the others follow in the
    // order Band8, Band16, Band32, each in its own gesture, with a value only when it changes. In
    // the first row, Band8 is already off, so it gets begin and end only.
    const Case cases[] {
        { { false, false, true }, "Band16",
          { "Band16 begin", "Band16 = 1.000", "Band16 end", "Band8 begin", "Band8 end", "Band32 begin", "Band32 = 0.000", "Band32 end" },
          { false, true, false } },
        { { false, true, false }, "Band8",
          { "Band8 begin", "Band8 = 1.000", "Band8 end", "Band16 begin", "Band16 = 0.000", "Band16 end", "Band32 begin", "Band32 end" },
          { true, false, false } },
        { { true, false, false }, "Band32",
          { "Band32 begin", "Band32 = 1.000", "Band32 end", "Band8 begin", "Band8 = 0.000", "Band8 end", "Band16 begin", "Band16 end" },
          { false, false, true } },
        // No band on (automation or a loaded state can leave it so)
        { { false, false, false }, "Band8",
          { "Band8 begin", "Band8 = 1.000", "Band8 end", "Band16 begin", "Band16 end", "Band32 begin", "Band32 end" },
          { true, false, false } },
        // More than one on: the clicked one is kept, the others go off
        { { false, true, true }, "Band8",
          { "Band8 begin", "Band8 = 1.000", "Band8 end", "Band16 begin", "Band16 = 0.000", "Band16 end", "Band32 begin", "Band32 = 0.000", "Band32 end" },
          { true, false, false } },
        // The band that is already on: nothing at all, even with others on too
        { { false, false, true }, "Band32", {}, { false, false, true } },
        { { true, true, false }, "Band16", {}, { true, true, false } },
    };

    for (const auto& c : cases)
    {
        INFO ("before " << c.before[0] << c.before[1] << c.before[2] << ", click " << c.clicked);

        Editor e;
        // Switch states are set as float values: 1 for on and 0 for off.
        setParameter (e.processor.band8Param, c.before[0] ? 1.0f : 0.0f);
        setParameter (e.processor.band16Param, c.before[1] ? 1.0f : 0.0f);
        setParameter (e.processor.band32Param, c.before[2] ? 1.0f : 0.0f);
        e.editor.timerCallback();

        ParameterRecorder recorder (e.processor);
        auto& clicked = e.button (c.clicked);
        // The state is read before the click, so the check after the click can show that the
        // button flipped at once.
        const auto wasOn = clicked.getToggleState();
        click (clicked);

        CHECK (recorder.events == c.events);
        CHECK (e.processor.band8Param->get() == c.after[0]);
        CHECK (e.processor.band16Param->get() == c.after[1]);
        CHECK (e.processor.band32Param->get() == c.after[2]);

        // The click flips the switch at once; the next tick shows the parameters again.
        CHECK (clicked.getToggleState() == ! wasOn);
        // In the rows where the clicked switch was already on, the click turned the button off
        // with no write. This tick puts it back on from the parameter.
        e.editor.timerCallback();
        CHECK (e.button ("Band8").getToggleState() == c.after[0]);
        CHECK (e.button ("Band16").getToggleState() == c.after[1]);
        CHECK (e.button ("Band32").getToggleState() == c.after[2]);
    }
}

TEST_CASE ("The power switch writes its new state inside one gesture", "[editor][binding]")
{
    Editor e;
    ParameterRecorder recorder (e.processor);
    auto& power = e.button ("Enable");

    // Enable starts on, so the first click writes 0.000 and the second writes 1.000.
    click (power);
    CHECK (recorder.events == Events { "Enable begin", "Enable = 0.000", "Enable end" });
    CHECK_FALSE (e.processor.enableParam->get());

    recorder.events.clear();
    click (power);
    CHECK (recorder.events == Events { "Enable begin", "Enable = 1.000", "Enable end" });

    SECTION ("a click right after the host switched it can land on the same value: a gesture, no value")
    {
        // The host's change is set without a tick, so the switch still shows on. The click turns
        // the switch off and writes 0, which the parameter already holds.
        setParameter (e.processor.enableParam, 0.0f);
        recorder.events.clear();

        click (power); // the switch still shows on, so the click turns it off
        CHECK (recorder.events == Events { "Enable begin", "Enable end" });
    }
}

TEST_CASE ("A control whose parameter is of the other kind, or missing, does nothing", "[editor][binding]")
{
    Editor e;
    ParameterRecorder recorder (e.processor);

    // Names decide: give a fader the name of a switch, and a switch the name of a knob.
    auto& fader = e.slider ("LOW");
    auto& band = e.button ("Band8");

    for (const auto& name : { "Enable", "no such parameter" })
    {
        // A drag of 100 px up would move the value by 0.125 if the fader were bound to a float
        // parameter. Here the name points to a switch or to nothing.
        fader.setName (name);
        drag (fader, { 58.0f, 200.0f }, { { 58.0f, 100.0f } });
    }

    for (const auto& name : { "IN", "no such parameter" })
    {
        band.setName (name);
        click (band);
    }

    CHECK (recorder.events.empty());
    // LOW keeps the 0.5 it had before the drags.
    CHECK (e.processor.lowParam->get() == 0.5f);
    CHECK_FALSE (e.processor.band8Param->get());
}

TEST_CASE ("Each tick reads every parameter back into its control, without writing anything", "[editor][binding]")
{
    Editor e;
    ParameterRecorder recorder (e.processor);

    setParameter (e.processor.enableParam, 0.0f);
    setParameter (e.processor.band8Param, 1.0f);
    setParameter (e.processor.band32Param, 0.0f);
    // These are values for the seven sliders, in sliderNames order. 0.999 checks a value close to
    // the top end.
    const std::array<float, 7> values { 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f, 0.999f };

    for (size_t i = 0; i < values.size(); ++i)
        setParameter (e.processor.getParameters()[(int) i + 4], values[i]);

    // Writes made through setParameter are recorded too, so the list is cleared before the tick
    // that is under test.
    recorder.events.clear();
    e.editor.timerCallback();

    CHECK (recorder.events.empty());
    CHECK_FALSE (e.button ("Enable").getToggleState());
    CHECK (e.button ("Band8").getToggleState());
    CHECK_FALSE (e.button ("Band16").getToggleState());
    CHECK_FALSE (e.button ("Band32").getToggleState());

    for (size_t i = 0; i < values.size(); ++i)
        CHECK (e.slider (sliderNames[(int) i]).getValue() == Approx (values[i]).margin (1.0e-6));
}

TEST_CASE ("The running editor shows host changes by itself", "[editor][binding]")
{
    // The Editor helper is not used here, so the timer started by the constructor keeps running.
    TessaphoneAudioProcessor processor;
    TessaphoneAudioProcessorEditor editor (processor);

    CHECK (editor.isTimerRunning());
    CHECK (editor.getTimerInterval() == 50);

    setParameter (processor.band16Param, 1.0f);
    setParameter (processor.band32Param, 0.0f);
    setParameter (processor.formantParam, 0.8f);

    // Pumping messages lets the running timer tick without the test calling it.
    pumpMessages (200);

    CHECK (child<juce::ToggleButton> (editor, "Band16").getToggleState());
    CHECK_FALSE (child<juce::ToggleButton> (editor, "Band32").getToggleState());
    CHECK (child<juce::Slider> (editor, "FORMANT").getValue() == Approx (0.8).margin (1.0e-6));
}

TEST_CASE ("The badge follows the update flag only while the editor shows", "[editor][binding][window]")
{
    // Showing the editor on the desktop needs a display.
    REQUIRE_DISPLAY();

    Editor e;
    auto& badge = badgeButton (e.editor);
    // The editor has not been added to the desktop yet, so it is not showing.
    REQUIRE_FALSE (e.editor.isShowing());

    finishUpdateCheck (e.processor);
    e.processor.updateAvailable = true;
    e.editor.timerCallback();
    // The flag is set, but the editor is not showing, so the tick leaves the badge hidden.
    CHECK_FALSE (badge.isVisible());

    e.editor.addToDesktop (0);
    e.editor.setVisible (true);
    REQUIRE (e.editor.isShowing());

    // Now that the editor shows, the tick makes the badge follow the flag.
    e.editor.timerCallback();
    CHECK (badge.isVisible());

    // Hidden: the badge keeps its visibility whatever the flag says...
    e.editor.setVisible (false);
    e.processor.updateAvailable = false;
    e.editor.timerCallback();
    CHECK (badge.isVisible());

    // ...until the editor shows again.
    e.editor.setVisible (true);
    // Showing again, the tick applies the flag, which is now false.
    e.editor.timerCallback();
    CHECK_FALSE (badge.isVisible());

    e.editor.removeFromDesktop();
}

TEST_CASE ("Clicks on the logo and the badge change no parameter", "[editor][binding][window]")
{
    // A display is needed because these clicks open a window.
    REQUIRE_DISPLAY(); // they open the about window

    Editor e;
    ParameterRecorder recorder (e.processor);

    click (logoButton (e.editor));
    // The badge is made visible before its click, as a user would only see it then.
    badgeButton (e.editor).setVisible (true);
    click (badgeButton (e.editor));

    // The recorder stays empty, so neither click wrote or began a gesture on any parameter.
    CHECK (recorder.events.empty());
}
