#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace artgen
{
//==============================================================================
// A fixed-seed generator: grain and brushing must come out the same on every run.
class Random
{
public:
    explicit Random (uint32_t seed) : state (seed != 0 ? seed : 0x9e3779b9u) {}

    uint32_t next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    // Uniform in [0, 1).
    float nextFloat() noexcept { return (float) (next() >> 8) * (1.0f / 16777216.0f); }

    // Uniform in [-1, 1).
    float nextSigned() noexcept { return nextFloat() * 2.0f - 1.0f; }

private:
    uint32_t state;
};

// Per-pixel hash in [0, 1): lets textures be evaluated in any order.
float hash01 (int x, int y, uint32_t seed) noexcept;

//==============================================================================
// Premultiplied RGBA in floats, for per-pixel rendering, blurs and compositing.
struct Rgba
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    static Rgba opaque (float red, float green, float blue) noexcept { return { red, green, blue, 1.0f }; }
    static Rgba fromColour (juce::Colour c) noexcept;

    Rgba operator* (float k) const noexcept { return { r * k, g * k, b * k, a * k }; }
    Rgba operator+ (Rgba o) const noexcept { return { r + o.r, g + o.g, b + o.b, a + o.a }; }
    Rgba over (Rgba below) const noexcept { return *this + below * (1.0f - a); }
};

class FloatImage
{
public:
    FloatImage() = default;
    FloatImage (int w, int h) : width (w), height (h), pixels ((size_t) (w * h)) {}

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

    Rgba& at (int x, int y) noexcept { return pixels[(size_t) (y * width + x)]; }
    const Rgba& at (int x, int y) const noexcept { return pixels[(size_t) (y * width + x)]; }

private:
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
};

FloatImage toFloat (const juce::Image& image);
juce::Image toImage (const FloatImage& image);

// A software ARGB image, cleared: painting must not depend on a native image type.
juce::Image newArgb (int w, int h);

// Draws an image at its own size. Graphics would otherwise draw it with the alpha of whatever
// colour was set last, so every layer goes through here.
void drawLayer (juce::Graphics& g, const juce::Image& image, int x, int y, float opacity = 1.0f);

// Separable Gaussian blur; outside the image counts as transparent.
void blur (FloatImage& image, float sigma);

// Scales every channel and keeps the result a valid premultiplied colour.
void boost (FloatImage& image, float gain);

//==============================================================================
// Layers drawn from paths, for glows and shadows.
juce::Image shapeLayer (int w, int h, const juce::Path& path, juce::Colour colour);
juce::Image strokeLayer (int w, int h, const juce::Path& path, float thickness, juce::Colour colour);
juce::Image blurredLayer (const juce::Image& layer, float sigma, float gain = 1.0f);

void drawGlow (juce::Graphics& g, int w, int h, const juce::Path& path, juce::Colour colour, float sigma, float gain = 1.0f);
void drawStrokeGlow (juce::Graphics& g, int w, int h, const juce::Path& path, float thickness, juce::Colour colour, float sigma, float gain = 1.0f);
void drawDropShadow (juce::Graphics& g, int w, int h, const juce::Path& path, juce::Colour colour, float sigma, juce::Point<float> offset);

// Darkens the inside of a shape along its edges, as a recess lit from above.
void drawInnerShadow (juce::Graphics& g, int w, int h, const juce::Path& path, juce::Colour colour, float sigma, juce::Point<float> offset);

//==============================================================================
// Metal surfaces: fine grain and optional horizontal brushing around a base colour.
FloatImage metalTexture (int w, int h, juce::Colour base, uint32_t seed, float grain, float brushing);

// Paints a texture through a path.
void fillWithTexture (juce::Graphics& g, const juce::Path& path, const FloatImage& texture);

//==============================================================================
juce::Colour mixColour (juce::Colour a, juce::Colour b, float t);
float smoothStep (float edge0, float edge1, float x) noexcept;

juce::Path roundedRect (juce::Rectangle<float> r, float radius);

// Writes an image as PNG; an image without alpha channel is written as colour type RGB.
bool writePng (const juce::Image& image, const juce::File& file);

} // namespace artgen
