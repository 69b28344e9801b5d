/*
 * Renders a still picture of the plug-in editor, lit or unlit, from PNG art loaded out of dir.
 * drawPreview paints onto one ARGB image of the editor's size in a fixed order, so later layers
 * cover earlier ones: background, read-outs, lamps, switches, faders, knobs, logo, then badge.
 * Each multi-frame PNG holds its frames stacked vertically, and drawFrame cuts out one of them.
 * drawNumber maps each character of a value to a cell of a digit strip.
 */
#include "Art.h"

namespace artgen
{
namespace
{
    juce::Image load (const juce::File& dir, const char* name)
    {
        return juce::ImageFileFormat::loadFrom (dir.getChildFile (name));
    }

    void drawFrame (juce::Graphics& g, const juce::Image& image, int frames, int frame, int x, int y)
    {
        // The frame height uses integer division: a 40 px strip with 2 frames gives 20 px frames,
        // and frame 1 is read from y = 20.
        auto h = image.getHeight() / frames;
        g.drawImage (image, x, y, image.getWidth(), h, 0, frame * h, image.getWidth(), h);
    }

    // Places glyph cells the way the editor's read-outs do: right-aligned text, sign at x - 6,
    // the point's cell pulled 5 px left and the pen advancing 4 px after it.
    void drawNumber (juce::Graphics& g, const juce::Image& strip, int x, int y, bool showSign, int cells, double value)
    {
        // The sign is handled separately, so only the magnitude is formatted, then cut to the cell
        // count: with 3 cells, 12.0 becomes "12.".
        auto text = juce::String::formatted ("%.1f", std::abs (value)).substring (0, cells);
        const int w = layout::glyphWidth, h = layout::glyphHeight;

        auto glyph = [&] (juce::juce_wchar c, int gx)
        {
            // Any character that is not a digit, point or sign falls back to cell 0, the '0'
            // glyph.
            int cell = 0;

            if (c >= '0' && c <= '9')
                cell = (int) (c - '0');
            else if (c == '.')
                cell = 10;
            else if (c == '+')
                cell = 11;
            else if (c == '-')
                cell = 12;

            g.drawImage (strip, c == '.' ? gx - 5 : gx, y, w, h, 0, cell * h, w, h);
        };

        // Zero is drawn without a sign.
        if (showSign && value != 0.0)
            glyph (value > 0.0 ? '+' : '-', x - 6);

        // Empty cells are skipped first, so the text is right-aligned: 3 characters in 4 cells
        // start one glyph width to the right of x.
        auto pen = x + w * (cells - text.length());
        juce::juce_wchar previous = 0;

        for (int i = 0; i < text.length(); ++i)
        {
            if (i > 0)
                pen += previous == '.' ? w - 10 : w;

            glyph (text[i], pen);
            previous = text[i];
        }
    }
} // namespace

juce::Image drawPreview (bool lit, const juce::File& dir)
{
    auto image = newArgb (layout::editorWidth, layout::editorHeight);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setOpacity (1.0f);

    g.drawImageAt (load (dir, lit ? "background_on.png" : "background_off.png"), 0, 0);

    auto blue = load (dir, "digits_blue.png");
    auto yellow = load (dir, "digits_yellow.png");

    if (lit)
    {
        const double values[] = { -3.5, 0.0, 12.0, -12.0, -100.0, 0.0, 6.2 };

        for (size_t i = 0; i < 7; ++i)
        {
            const auto& r = layout::readouts[i];
            // Read-out 5 shows 500.0 instead of its entry in the table.
            drawNumber (g, r.blue ? blue : yellow, r.x, r.y, r.sign, r.cells, i == 5 ? 500.0 : values[i]);
        }

        drawFrame (g, load (dir, "sidechain_lamp.png"), 2, 1, layout::sidechainLamp.x, layout::sidechainLamp.y);
        drawFrame (g, load (dir, "input_lamp.png"), 2, 0, layout::inputLamp.x, layout::inputLamp.y);
    }

    drawFrame (g, load (dir, "enable_button.png"), 2, lit ? 1 : 0, layout::powerSwitch.getX(), layout::powerSwitch.getY());

    if (lit)
    {
        const char* bands[] = { "band8_button.png", "band16_button.png", "band32_button.png" };

        for (int i = 0; i < 3; ++i)
            drawFrame (g, load (dir, bands[i]), 2, i == 2 ? 1 : 0, layout::bandSwitches[i].getX(), layout::bandSwitches[i].getY());
    }

    auto thumb = load (dir, "fader_thumb.png");
    const double faderValues[] = { 0.5, 1.0, 0.0 };

    for (int i = 0; i < 3; ++i)
    {
        auto f = layout::faders[i];
        // The saved state undoes each fader's clip when the loop body ends, so the next thumb is
        // clipped to its own fader only.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (f);
        drawFrame (g, thumb, 2, lit ? 1 : 0, f.getX(), f.getY() + layout::faderCapTop (faderValues[i]));
    }

    auto knob = load (dir, "knob.png");

    for (int i = 0; i < 4; ++i)
        drawFrame (g, knob, 5, 4 - i, layout::knobs[i].getX(), layout::knobs[i].getY());

    drawLayer (g, load (dir, "logo.png"), layout::logo.getX(), layout::logo.getY());

    // The update badge, as the editor paints it.
    auto badge = layout::badge.toFloat();
    g.setColour (juce::Colour (0xffff0000));
    g.fillEllipse (badge.withSize (24.0f, 24.0f));
    g.setColour (juce::Colours::white);
    // The two white rectangles form an exclamation mark inside the 24 px red circle.
    g.fillRect (badge.getX() + 10.0f, badge.getY() + 4.0f, 4.0f, 10.0f);
    g.fillRect (badge.getX() + 10.0f, badge.getY() + 17.0f, 4.0f, 4.0f);

    return image;
}

} // namespace artgen
