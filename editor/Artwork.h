#pragma once

#include <BinaryData.h>

#include <juce_gui_basics/juce_gui_basics.h>

/*  The embedded images are fetched from JUCE's image cache at every use (it keys on
    the data's address, so only the first use decodes) and drawn unscaled. Multi-frame
    images are vertical strips, frame 0 at the top; two-frame images show the control
    off above and on below.
*/
namespace artwork
{
inline juce::Image get (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

/** Draws the source rectangle (0, sourceY, width, height) at (x, y), at its own size. */
inline void drawFrame (juce::Graphics& g, const juce::Image& strip, int sourceY, int width, int height, int x, int y)
{
    g.drawImage (strip, x, y, width, height, 0, sourceY, width, height, false);
}

/** Draws the upper (off) or lower (on) half of a two-frame image at (x, y). */
inline void drawOffOrOn (juce::Graphics& g, const juce::Image& image, bool on, int x, int y)
{
    const auto frameHeight = image.getHeight() / 2;
    drawFrame (g, image, on ? frameHeight : 0, image.getWidth(), frameHeight, x, y);
}
} // namespace artwork
