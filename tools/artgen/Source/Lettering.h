#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artgen
{
// Our own stroke lettering: every glyph is a set of centre lines on a grid where capitals
// are 10 units tall (top at 0, baseline at 10). Drawing lettering from our own paths keeps
// the art independent of the fonts installed on the machine that runs the generator.
namespace lettering
{
    // Appends the centre lines of one character at xOffset and returns its width in units
    // (0 for a character that has no glyph).
    float addGlyph (juce::Path& path, juce::juce_wchar c, float xOffset);

    struct Style
    {
        float capHeight = 8.0f;  // pixels
        float weight = 1.4f;     // stroke width in pixels
        float tracking = 2.2f;   // gap between glyphs, in units, on top of the stroke
        float slant = 0.0f;      // horizontal shift per pixel of height, for italics
    };

    // Centre lines of a text in pixels: capital tops at y = 0, baseline at y = capHeight,
    // the first glyph's centre line starting at x = 0.
    juce::Path centreLines (const juce::String& text, const Style& style);

    // Fillable outline of the text, placed so that its ink is centred horizontally on
    // centreX and the ink of its capitals runs from top to top + capHeight + weight.
    juce::Path outline (const juce::String& text, const Style& style, float centreX, float top);

    // The same, with the ink's left edge at left.
    juce::Path outlineFromLeft (const juce::String& text, const Style& style, float left, float top);

    // Fills a path with the given stroke width as a fillable outline.
    juce::Path stroked (const juce::Path& centreLines, float weight);

} // namespace lettering
} // namespace artgen
