// What the editor draws, checked against the embedded images themselves: a region of
// a snapshot of the editor must equal the background with the expected frames drawn on it.

#include "EditorTestHelpers.h"

using namespace testing;

namespace
{
// The same rectangles as in the construction layout, grouped by control kind.
const std::array<juce::Rectangle<int>, 3> faderBounds { { { 97, 114, 116, 271 }, { 220, 114, 116, 271 }, { 343, 114, 116, 271 } } };
const std::array<juce::Rectangle<int>, 4> knobBounds { { { 23, 446, 112, 104 }, { 130, 446, 112, 104 }, { 238, 446, 112, 104 }, { 346, 446, 112, 104 } } };
const std::array<juce::Rectangle<int>, 3> bandBounds { { { 209, 65, 72, 33 }, { 281, 65, 72, 33 }, { 354, 65, 72, 33 } } };
const juce::Rectangle<int> enableBounds { 19, 15, 44, 44 };
// The lamp areas are checked as whole rectangles against the background.
const juce::Rectangle<int> sidechainLampArea { 15, 219, 63, 52 };
const juce::Rectangle<int> inputLampArea { 15, 312, 63, 52 };
const juce::Rectangle<int> badgeArea { 430, 6, 24, 24 };

// Each helper returns an embedded image through artwork::get.
juce::Image faderThumb() { return artwork::get (BinaryData::fader_thumb_png, BinaryData::fader_thumb_pngSize); }
juce::Image knobStrip() { return artwork::get (BinaryData::knob_png, BinaryData::knob_pngSize); }
juce::Image enableArt() { return artwork::get (BinaryData::enable_button_png, BinaryData::enable_button_pngSize); }
juce::Image sidechainLamp() { return artwork::get (BinaryData::sidechain_lamp_png, BinaryData::sidechain_lamp_pngSize); }
juce::Image inputLamp() { return artwork::get (BinaryData::input_lamp_png, BinaryData::input_lamp_pngSize); }
juce::Image blueDigits() { return artwork::get (BinaryData::digits_blue_png, BinaryData::digits_blue_pngSize); }
juce::Image yellowDigits() { return artwork::get (BinaryData::digits_yellow_png, BinaryData::digits_yellow_pngSize); }

// Index 0 gives the Band8 art and 1 gives Band16. Every other index, 2 included, falls to Band32.
juce::Image bandArt (size_t index)
{
    switch (index)
    {
        case 0:
            return artwork::get (BinaryData::band8_button_png, BinaryData::band8_button_pngSize);
        case 1:
            return artwork::get (BinaryData::band16_button_png, BinaryData::band16_button_pngSize);
        default:
            return artwork::get (BinaryData::band32_button_png, BinaryData::band32_button_pngSize);
    }
}

// Knob frames are compared away from the strips that neighbouring knobs overlap.
juce::Rectangle<int> knobFace (juce::Rectangle<int> bounds)
{
    // Trims 5 pixels from each side. For example, IN at x 23 to 134 becomes 28 to 129, which keeps
    // clear of FORMANT starting at 130.
    return bounds.reduced (5, 0);
}

/** An editor whose timer the test drives by hand, so no tick comes at a random moment. */
struct Editor
{
    // processor is declared before editor, so it is built first and destroyed last. This order is
    // needed because the editor's initializer uses it.
    Editor() { editor.stopTimer(); }

    TessaphoneAudioProcessor processor;
    TessaphoneAudioProcessorEditor editor { processor };
};

// Maps a character to its cell in a digit strip: '0' to '9' give 0 to 9, '.' gives 10, '+' gives
// 11 and '-' gives 12.
int glyphCell (char c)
{
    switch (c)
    {
        case '.':
            return 10;
        case '+':
            return 11;
        case '-':
            return 12;
        default:
            return c - '0';
    }
}

struct Glyph
{
    char character;
    int x; // where the cell is drawn
};

struct ReadOutCase
{
    const char* parameterName;
    float value;
    juce::Rectangle<int> field; // from the sign's cell to the field's right end
    bool blue;
    std::vector<Glyph> glyphs; // in drawing order
};

// x is the left edge of the first digit cell, and the sign's cell starts 6 pixels to its left.
// Each cell adds 14 pixels of width. For example, fieldAt(125, 404, 4) gives x 119 and width 62,
// so the field ends at 181.
juce::Rectangle<int> fieldAt (int x, int y, int cells)
{
    return { x - 6, y, 6 + 14 * cells, 24 };
}

/** The read-out's field as it should show: the lit panel with the case's glyphs. */
Expected readOutShowing (const ReadOutCase& c)
{
    Expected expected (backgroundOn(), c.field);
    // Blue digits are used for the three faders' read-outs and yellow for the knobs'.
    const auto strip = c.blue ? blueDigits() : yellowDigits();

    for (const auto& glyph : c.glyphs)
        expected.frame (strip, glyphCell (glyph.character), 24, glyph.x, c.field.getY());

    return expected;
}

// Finds a parameter by the name it reports, allowing up to 100 characters.
juce::AudioProcessorParameter* parameterNamed (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* p : processor.getParameters())
        if (p->getName (100) == name)
            return p;

    // FAIL ends the test case, so callers never receive the null return.
    FAIL ("no parameter " << name);
    return nullptr;
}
} // namespace

//==============================================================================
TEST_CASE ("Fader caps stand at the height of their value, lit only while the power is on", "[editor][rendering]")
{
    struct Case
    {
        float value;
        int capTop;
    };

    // capTop is measured from the fader's top. At 0.5 the cap's top is at 114 + 105 = 219 in the
    // editor.
    const Case cases[] { { 1.0f, 10 }, { 0.75f, 57 }, { 0.5f, 105 }, { 0.25f, 153 }, { 0.0f, 201 } };
    Editor e;

    for (const auto powerOn : { true, false })
    {
        for (const auto& c : cases)
        {
            INFO ("value " << c.value << (powerOn ? ", power on" : ", power off"));

            // The power is set before the slider values, then a single tick picks up both.
            setParameter (e.processor.enableParam, powerOn ? 1.0f : 0.0f);

            for (auto* p : { e.processor.lowParam, e.processor.midParam, e.processor.highParam })
                setParameter (p, c.value);

            // The timer is stopped, so this tick is what brings the values just set into the
            // editor's picture.
            e.editor.timerCallback();
            const auto shot = snapshot (e.editor);
            const auto background = powerOn ? backgroundOn() : backgroundOff();

            for (const auto bounds : faderBounds)
            {
                // Builds the expected fader area: the background cropped to the fader, with the
                // cap drawn unlit or lit at the given top.
                auto capAt = [&] (int top, bool lit)
                {
                    return Expected (background, bounds).offOrOn (faderThumb(), lit, bounds.getX(), bounds.getY() + top);
                };

                CHECK (capAt (c.capTop, powerOn).isShownIn (shot));

                // The comparison can tell a pixel's shift and the other frame apart.
                CHECK_FALSE (capAt (c.capTop + 1, powerOn).isShownIn (shot));
                CHECK_FALSE (capAt (c.capTop - 1, powerOn).isShownIn (shot));
                // The same position with the other frame must not match either.
                CHECK_FALSE (capAt (c.capTop, ! powerOn).isShownIn (shot));
            }
        }
    }
}

TEST_CASE ("A knob shows the frame 4 - (n mod 5) of its value, n = value x 360 truncated", "[editor][rendering]")
{
    struct Case
    {
        float value;
        int frame;
    };

    // Traces of the formula: 0.003 x 360 = 1.08, so n = 1 and the frame is 3. 0.014 x 360 = 5.04,
    // so n = 5 and the frame is 4. 0.999 x 360 = 359.64, so n = 359 and the frame is 0. 1.0 x 360
    // = 360, so the frame is 4.
    const Case cases[] { { 0.0f, 4 },   { 0.003f, 3 }, { 0.006f, 2 }, { 0.009f, 1 }, { 0.012f, 0 }, { 0.014f, 4 },
                         { 0.999f, 0 }, { 0.1f, 3 },   { 0.2f, 2 },   { 0.25f, 4 },  { 0.5f, 4 },   { 1.0f, 4 } };
    Editor e;

    for (const auto& c : cases)
    {
        INFO ("value " << c.value);

        for (auto* p : { e.processor.inParam, e.processor.formantParam, e.processor.releaseParam, e.processor.outParam })
            setParameter (p, c.value);

        e.editor.timerCallback();
        const auto shot = snapshot (e.editor);

        for (const auto bounds : knobBounds)
        {
            // All five frames are tried, and exactly one of them must match each knob.
            for (int frame = 0; frame < 5; ++frame)
            {
                // The knob strip's frames are 104 pixels high and are drawn at the knob's own
                // origin. They are compared on the trimmed face only.
                const auto expected = Expected (backgroundOn(), knobFace (bounds)).frame (knobStrip(), frame, 104, bounds.getX(), bounds.getY());
                CHECK (expected.isShownIn (shot) == (frame == c.frame));
            }
        }
    }
}

TEST_CASE ("Read-outs are right-aligned glyphs with a sign left of the field", "[editor][rendering]")
{
    // The cases imply these ranges: LOW, MID, HIGH and IN map 0 to 1 onto -12 to +12, FORMANT onto
    // -100 to +100, RELEASE onto 0 to 500, and OUT 0.75 shows +6.0. The text is right-aligned. For
    // example, LOW's "3.5" starts at 139, one 14-pixel cell to the right of its field's first cell
    // at 125.
    const std::vector<ReadOutCase> cases {
        // -3.5 dB: the worked example
        { "LOW", 0.354f, fieldAt (125, 404, 4), true, { { '-', 119 }, { '3', 139 }, { '.', 148 }, { '5', 157 } } },
        { "LOW", 0.5f, fieldAt (125, 404, 4), true, { { '0', 139 }, { '.', 148 }, { '0', 157 } } },
        // -0.024 dB and +0.024 dB: the sign comes from the unrounded value
        { "LOW", 0.499f, fieldAt (125, 404, 4), true, { { '-', 119 }, { '0', 139 }, { '.', 148 }, { '0', 157 } } },
        { "LOW", 0.501f, fieldAt (125, 404, 4), true, { { '+', 119 }, { '0', 139 }, { '.', 148 }, { '0', 157 } } },
        { "MID", 1.0f, fieldAt (247, 404, 4), true, { { '+', 241 }, { '1', 247 }, { '2', 261 }, { '.', 270 }, { '0', 279 } } },
        { "HIGH", 0.0f, fieldAt (370, 404, 4), true, { { '-', 364 }, { '1', 370 }, { '2', 384 }, { '.', 393 }, { '0', 402 } } },
        { "IN", 0.0f, fieldAt (50, 574, 4), false, { { '-', 44 }, { '1', 50 }, { '2', 64 }, { '.', 73 }, { '0', 82 } } },
        { "FORMANT", 0.0f, fieldAt (150, 574, 5), false, { { '-', 144 }, { '1', 150 }, { '0', 164 }, { '0', 178 }, { '.', 187 }, { '0', 196 } } },
        { "FORMANT", 0.25f, fieldAt (150, 574, 5), false, { { '-', 144 }, { '5', 164 }, { '0', 178 }, { '.', 187 }, { '0', 196 } } },
        { "FORMANT", 0.5f, fieldAt (150, 574, 5), false, { { '0', 178 }, { '.', 187 }, { '0', 196 } } },
        // RELEASE never shows a sign
        { "RELEASE", 1.0f, fieldAt (255, 574, 5), false, { { '5', 255 }, { '0', 269 }, { '0', 283 }, { '.', 292 }, { '0', 301 } } },
        { "RELEASE", 0.5f, fieldAt (255, 574, 5), false, { { '2', 255 }, { '5', 269 }, { '0', 283 }, { '.', 292 }, { '0', 301 } } },
        { "RELEASE", 0.0f, fieldAt (255, 574, 5), false, { { '0', 283 }, { '.', 292 }, { '0', 301 } } },
        { "OUT", 0.75f, fieldAt (372, 574, 4), false, { { '+', 366 }, { '6', 386 }, { '.', 395 }, { '0', 404 } } },
    };

    // One editor serves every case. Each case changes one parameter and ticks before the snapshot.
    Editor e;

    for (const auto& c : cases)
    {
        INFO (c.parameterName << " at " << c.value);

        // The parameter is looked up by the name given in the case.
        setParameter (parameterNamed (e.processor, c.parameterName), c.value);
        e.editor.timerCallback();

        CHECK (readOutShowing (c).isShownIn (snapshot (e.editor)));
    }
}

TEST_CASE ("drawNumber and drawGlyph draw any value and character without running out of their field", "[editor][rendering]")
{
    // Paints into a fresh, fully transparent 200 x 40 image, so anything not drawn stays clear.
    auto draw = [] (auto&& paint)
    {
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        paint (g);
        return image;
    };

    const auto whole = juce::Rectangle<int> (0, 0, 200, 40);

    SECTION ("a character without a cell of its own shows as 0")
    {
        // The glyph for '0' is the reference that unknown characters must reproduce.
        const auto zero = draw ([] (juce::Graphics& g) { TessaphoneAudioProcessorEditor::drawGlyph (g, 20, 8, '0', true); });

        // The cases include a space and the null character.
        for (const auto c : { 'x', ' ', 'e', '\0' })
            CHECK (sameIn (draw ([c] (juce::Graphics& g) { TessaphoneAudioProcessorEditor::drawGlyph (g, 20, 8, c, true); }), zero, whole));
    }

    SECTION ("the sign is left out for 0 and for a read-out without sign")
    {
        const auto plain = draw ([] (juce::Graphics& g) { TessaphoneAudioProcessorEditor::drawNumber (g, 40, 8, false, false, 4, -3.5); });
        const auto zeroSigned = draw ([] (juce::Graphics& g) { TessaphoneAudioProcessorEditor::drawNumber (g, 40, 8, false, true, 4, 0.0); });
        const auto zeroPlain = draw ([] (juce::Graphics& g) { TessaphoneAudioProcessorEditor::drawNumber (g, 40, 8, false, false, 4, 0.0); });
        const auto positive = draw ([] (juce::Graphics& g) { TessaphoneAudioProcessorEditor::drawNumber (g, 40, 8, false, false, 4, 3.5); });

        // A negative and a positive value give the same picture, so with the sign flag off no sign
        // is drawn.
        CHECK (sameIn (plain, positive, whole));
        // At zero, setting the sign flag changes nothing.
        CHECK (sameIn (zeroSigned, zeroPlain, whole));
    }

    SECTION ("text longer than its field is cut to the field")
    {
        // 1234.5 keeps "1234" in four cells: nothing is drawn right of the field.
        const auto image = draw ([] (juce::Graphics& g) { TessaphoneAudioProcessorEditor::drawNumber (g, 40, 8, true, true, 4, 1234.5); });
        const auto blank = juce::Image (juce::Image::ARGB, 200, 40, true);

        // Everything from x 96 (40 + 4 x 14) to the image's right edge must stay blank.
        CHECK (sameIn (image, blank, { 40 + 4 * 14, 0, 200 - 40 - 4 * 14, 40 }));
        // The field itself must contain ink, so the blank check above cannot pass on an empty
        // image.
        CHECK_FALSE (sameIn (image, blank, { 40, 0, 4 * 14, 40 }));
    }
}

TEST_CASE ("The lamps show the signal flags while the power is on", "[editor][rendering]")
{
    Editor e;

    // All four combinations of the two flags are tried, with the power at its default.
    for (const auto sidechain : { false, true })
    {
        for (const auto input : { false, true })
        {
            INFO ("sidechain " << sidechain << ", input " << input);

            // The flags are written straight into the processor, and the next tick shows them.
            e.processor.sidechainSignalPresent = sidechain;
            e.processor.inputSignalPresent = input;
            e.editor.timerCallback();

            const auto shot = snapshot (e.editor);

            CHECK (Expected (backgroundOn(), sidechainLampArea)
                       .offOrOn (sidechainLamp(), sidechain, sidechainLampArea.getX(), sidechainLampArea.getY())
                       .isShownIn (shot));
            CHECK (Expected (backgroundOn(), inputLampArea)
                       .offOrOn (inputLamp(), input, inputLampArea.getX(), inputLampArea.getY())
                       .isShownIn (shot));
        }
    }
}

TEST_CASE ("With the power off only the unlit background is drawn: no read-outs, no lamps", "[editor][rendering]")
{
    Editor e;
    e.processor.sidechainSignalPresent = true;
    e.processor.inputSignalPresent = true;
    // With LOW at 0, its read-out would show -12.0 if drawn, so a blank field here really shows
    // that nothing was drawn.
    setParameter (e.processor.lowParam, 0.0f);
    setParameter (e.processor.enableParam, 0.0f);
    e.editor.timerCallback();

    const auto shot = snapshot (e.editor);

    // The seven read-out fields and both lamps must show the bare unlit background, even though
    // both signal flags are set.
    for (const auto area : { fieldAt (125, 404, 4), fieldAt (247, 404, 4), fieldAt (370, 404, 4), fieldAt (50, 574, 4),
                             fieldAt (150, 574, 5), fieldAt (255, 574, 5), fieldAt (372, 574, 4), sidechainLampArea, inputLampArea })
        CHECK (Expected (backgroundOff(), area).isShownIn (shot));

    // The power switch shows off, its transparent frame over the panel's grey key.
    CHECK (Expected (backgroundOff(), enableBounds).isShownIn (shot));
}

TEST_CASE ("Band switches: drawn only while the power is on, lit when on", "[editor][rendering]")
{
    struct Case
    {
        bool power;
        std::array<bool, 3> bands;
    };

    // The cases cover each band alone, no band, and power off with bands on.
    const Case cases[] { { true, { false, true, false } }, { true, { true, false, false } }, { true, { false, false, true } },
                         { true, { false, false, false } }, { false, { true, true, true } }, { false, { false, true, false } } };

    Editor e;

    for (const auto& c : cases)
    {
        INFO ("power " << c.power << ", bands " << c.bands[0] << c.bands[1] << c.bands[2]);

        setParameter (e.processor.enableParam, c.power ? 1.0f : 0.0f);
        setParameter (e.processor.band8Param, c.bands[0] ? 1.0f : 0.0f);
        setParameter (e.processor.band16Param, c.bands[1] ? 1.0f : 0.0f);
        setParameter (e.processor.band32Param, c.bands[2] ? 1.0f : 0.0f);
        e.editor.timerCallback();

        const auto shot = snapshot (e.editor);

        for (size_t i = 0; i < bandBounds.size(); ++i)
        {
            // With the power off, the expected area stays bare background, whatever the band's
            // state.
            Expected expected (c.power ? backgroundOn() : backgroundOff(), bandBounds[i]);

            if (c.power)
                expected.offOrOn (bandArt (i), c.bands[i], bandBounds[i].getX(), bandBounds[i].getY());

            CHECK (expected.isShownIn (shot));
        }

        // The power switch's lit frame must show exactly when the power is on.
        CHECK (Expected (c.power ? backgroundOn() : backgroundOff(), enableBounds)
                   .offOrOn (enableArt(), c.power, enableBounds.getX(), enableBounds.getY())
                   .isShownIn (shot));
    }
}

TEST_CASE ("The first paint, before the first tick, shows what construction left", "[editor][rendering]")
{
    SECTION ("every parameter at its default")
    {
        Editor e;
        const auto shot = snapshot (e.editor);
        const auto on = backgroundOn();

        // The power switch on; the band switches not drawn, though Band32 is on.
        CHECK (Expected (on, enableBounds).offOrOn (enableArt(), true, enableBounds.getX(), enableBounds.getY()).isShownIn (shot));

        // Each band area must show the bare lit background.
        for (const auto bounds : bandBounds)
            CHECK (Expected (on, bounds).isShownIn (shot));

        // The sliders start at 0: unlit caps at the bottom, knobs at the frame for 0.
        for (const auto bounds : faderBounds)
            CHECK (Expected (on, bounds).offOrOn (faderThumb(), false, bounds.getX(), bounds.getY() + 201).isShownIn (shot));

        for (const auto bounds : knobBounds)
            CHECK (Expected (on, knobFace (bounds)).frame (knobStrip(), 4, 104, bounds.getX(), bounds.getY()).isShownIn (shot));

        // The read-outs already show the parameters: 0.0 everywhere and 250.0 for RELEASE.
        const std::vector<ReadOutCase> readOuts {
            { "LOW", 0.5f, fieldAt (125, 404, 4), true, { { '0', 139 }, { '.', 148 }, { '0', 157 } } },
            { "MID", 0.5f, fieldAt (247, 404, 4), true, { { '0', 261 }, { '.', 270 }, { '0', 279 } } },
            { "HIGH", 0.5f, fieldAt (370, 404, 4), true, { { '0', 384 }, { '.', 393 }, { '0', 402 } } },
            { "IN", 0.5f, fieldAt (50, 574, 4), false, { { '0', 64 }, { '.', 73 }, { '0', 82 } } },
            { "FORMANT", 0.5f, fieldAt (150, 574, 5), false, { { '0', 178 }, { '.', 187 }, { '0', 196 } } },
            { "RELEASE", 0.5f, fieldAt (255, 574, 5), false, { { '2', 255 }, { '5', 269 }, { '0', 283 }, { '.', 292 }, { '0', 301 } } },
            { "OUT", 0.5f, fieldAt (372, 574, 4), false, { { '0', 386 }, { '.', 395 }, { '0', 404 } } },
        };

        for (const auto& r : readOuts)
        {
            INFO (r.parameterName);
            CHECK (readOutShowing (r).isShownIn (shot));
        }
    }

    SECTION ("Enable off: the panel is unlit at once, the power switch still shows on")
    {
        TessaphoneAudioProcessor processor;
        // Enable is switched off before the editor exists, so construction alone must account for
        // the unlit panel.
        setParameter (processor.enableParam, 0.0f);
        TessaphoneAudioProcessorEditor editor (processor);
        editor.stopTimer();

        const auto shot = snapshot (editor);
        const auto off = backgroundOff();

        // Before any tick, the switch is still drawn lit, now on the unlit panel.
        CHECK (Expected (off, enableBounds).offOrOn (enableArt(), true, enableBounds.getX(), enableBounds.getY()).isShownIn (shot));
        CHECK (Expected (off, fieldAt (125, 404, 4)).isShownIn (shot));

        editor.timerCallback();
        // After a tick, the switch area shows only the unlit background.
        CHECK (Expected (off, enableBounds).isShownIn (snapshot (editor)));
    }
}

TEST_CASE ("The update badge is a red disc with a white exclamation mark in every state", "[editor][rendering]")
{
    Editor e;
    auto& badge = badgeButton (e.editor);
    // The hidden snapshot is the reference for everything the badge must leave alone.
    const auto hidden = snapshot (e.editor);

    badge.setVisible (true);
    const auto shown = snapshot (e.editor);

    const auto red = juce::Colour (0xffff0000);
    const auto white = juce::Colour (0xffffffff);
    // Coordinates are measured from the badge's top-left corner.
    auto at = [&] (int x, int y) { return shown.getPixelAt (badgeArea.getX() + x, badgeArea.getY() + y); };

    // Points left and right of the mark must show the red disc.
    CHECK (at (3, 12) == red);
    CHECK (at (20, 12) == red);
    CHECK (at (11, 5) == white);  // the bar, rows 4 to 13
    CHECK (at (12, 12) == white);
    CHECK (at (12, 15) == red);   // the gap between bar and dot
    CHECK (at (11, 18) == white); // the dot, rows 17 to 20
    CHECK (at (12, 22) == red);
    CHECK_FALSE (sameIn (shown, hidden, badgeArea));

    // Corners outside the disc show what lies beneath: the logo over the panel.
    CHECK (shown.getPixelAt (badgeArea.getX(), badgeArea.getY()) == hidden.getPixelAt (badgeArea.getX(), badgeArea.getY()));

    // The hover and pressed states must look the same as the plain state.
    for (const auto state : { juce::Button::buttonOver, juce::Button::buttonDown })
    {
        badge.setState (state);
        CHECK (sameIn (snapshot (e.editor), shown, badgeArea));
    }

    // Being toggled on must not change the badge's look either.
    badge.setToggleState (true, juce::dontSendNotification);
    CHECK (sameIn (snapshot (e.editor), shown, badgeArea));
}

TEST_CASE ("The update badge covers none of the logo's lettering", "[editor][rendering]")
{
    Editor e;
    const auto logoBounds = logoButton (e.editor).getBounds();
    auto& badge = badgeButton (e.editor);
    const auto logo = artwork::get (BinaryData::logo_png, BinaryData::logo_pngSize);
    // The image must be exactly the logo's size, so logo pixel (x, y) lands at the logo's origin
    // plus (x, y).
    REQUIRE (logo.getBounds() == logoBounds.withZeroOrigin());

    // The badge sits over the logo's right end; the art leaves that corner empty.
    const auto underBadge = logoBounds.getIntersection (badge.getBounds());
    REQUIRE (! underBadge.isEmpty());

    auto inkUnderBadge = 0;

    // Counts logo pixels under the badge with any alpha, converting editor coordinates to the
    // image's own.
    for (auto y = underBadge.getY(); y < underBadge.getBottom(); ++y)
        for (auto x = underBadge.getX(); x < underBadge.getRight(); ++x)
            if (logo.getPixelAt (x - logoBounds.getX(), y - logoBounds.getY()).getAlpha() > 0)
                ++inkUnderBadge;

    CHECK (inkUnderBadge == 0);

    // As shown: every pixel the logo draws on looks the same with the badge up.
    const auto hidden = snapshot (e.editor);
    // The whole logo image is drawn as a single frame over the lit background.
    CHECK (Expected (backgroundOn(), logoBounds).frame (logo, 0, logo.getHeight(), logoBounds.getX(), logoBounds.getY()).isShownIn (hidden));

    badge.setVisible (true);
    const auto shown = snapshot (e.editor);
    // The badge must change the picture; otherwise the count below would prove nothing.
    REQUIRE_FALSE (sameIn (shown, hidden, badge.getBounds()));

    auto coveredInk = 0;

    for (auto y = 0; y < logo.getHeight(); ++y)
    {
        for (auto x = 0; x < logo.getWidth(); ++x)
        {
            const auto at = logoBounds.getPosition() + juce::Point<int> (x, y);

            // Only pixels where the logo has ink are compared; transparent logo pixels may change.
            if (logo.getPixelAt (x, y).getAlpha() > 0 && shown.getPixelAt (at.x, at.y) != hidden.getPixelAt (at.x, at.y))
                ++coveredInk;
        }
    }

    CHECK (coveredInk == 0);
}
