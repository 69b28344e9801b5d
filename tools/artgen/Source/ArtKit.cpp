/*
 * Image helpers for the art generator. A float RGBA image holds premultiplied colour, is converted
 * to and from JUCE ARGB images, and can be blurred with a separable Gaussian and boosted. Shape
 * and stroke layers built on these become glows, drop shadows and inner shadows drawn into a
 * Graphics, following the path paint, toFloat, blur, optional boost, toImage, drawLayer. Seeded
 * noise also gives brushed-metal textures, alongside colour, smoothstep, path and PNG helpers.
 */
#include "ArtKit.h"

#include <algorithm>
#include <cmath>

namespace artgen
{
// Mixes x, y and seed through multiply and xor-shift rounds, then keeps the top 24 bits and scales
// them by 2^-24, so the result lies in [0, 1): the largest, 16777215, gives 0.99999994.
float hash01 (int x, int y, uint32_t seed) noexcept
{
    auto h = (uint32_t) x * 0x8da6b343u ^ (uint32_t) y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return (float) (h >> 8) * (1.0f / 16777216.0f);
}

//==============================================================================
Rgba Rgba::fromColour (juce::Colour c) noexcept
{
    // Premultiplies colour by alpha, so red 1.0 at alpha 0.5 becomes r 0.5, a 0.5, which matches
    // how PixelARGB stores bytes.
    auto a = c.getFloatAlpha();
    return { c.getFloatRed() * a, c.getFloatGreen() * a, c.getFloatBlue() * a, a };
}

FloatImage toFloat (const juce::Image& image)
{
    FloatImage result (image.getWidth(), image.getHeight());
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto* p = data.getPixelPointer (x, y);

            // ARGB bytes are read as stored, already premultiplied. RGB is opaque. Any other
            // format is a single channel, used as alpha and repeated into the colour channels as
            // premultiplied white.
            if (image.getFormat() == juce::Image::ARGB)
            {
                const auto& px = *reinterpret_cast<const juce::PixelARGB*> (p);
                result.at (x, y) = { px.getRed() / 255.0f, px.getGreen() / 255.0f, px.getBlue() / 255.0f, px.getAlpha() / 255.0f };
            }
            else if (image.getFormat() == juce::Image::RGB)
            {
                const auto& px = *reinterpret_cast<const juce::PixelRGB*> (p);
                result.at (x, y) = { px.getRed() / 255.0f, px.getGreen() / 255.0f, px.getBlue() / 255.0f, 1.0f };
            }
            else
            {
                auto a = *p / 255.0f;
                result.at (x, y) = { a, a, a, a };
            }
        }
    }

    return result;
}

juce::Image toImage (const FloatImage& image)
{
    auto result = newArgb (image.getWidth(), image.getHeight());
    juce::Image::BitmapData data (result, juce::Image::BitmapData::writeOnly);

    // Rounds to the nearest byte and clamps: 0.5 gives lround(127.5) = 128, and 1.2 gives 255.
    auto toByte = [] (float v) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lround (v * 255.0f)); };

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            auto c = image.at (x, y);
            auto a = toByte (c.a);
            // Each colour byte is capped at the alpha byte, so blur or boost rounding can never
            // leave a premultiplied pixel brighter than its coverage.
            auto channel = [a, &toByte] (float v) { return std::min (a, toByte (v)); };
            auto* px = reinterpret_cast<juce::PixelARGB*> (data.getPixelPointer (x, y));
            px->setARGB (a, channel (c.r), channel (c.g), channel (c.b));
        }
    }

    return result;
}

juce::Image newArgb (int w, int h)
{
    // The image is cleared to transparent, so layers start empty.
    return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
}

void drawLayer (juce::Graphics& g, const juce::Image& image, int x, int y, float opacity)
{
    // The saved state keeps the opacity from leaking into the caller's later drawing.
    juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (opacity);
    g.drawImageAt (image, x, y);
}

//==============================================================================
static std::vector<float> gaussianKernel (float sigma)
{
    // The radius is three sigma, and at least one: sigma 1.5 gives radius 5 and 11 taps,
    // normalised to sum 1.
    auto radius = std::max (1, (int) std::ceil (sigma * 3.0f));
    std::vector<float> kernel ((size_t) (radius * 2 + 1));
    float sum = 0.0f;

    for (int i = -radius; i <= radius; ++i)
    {
        auto v = std::exp (-(float) (i * i) / (2.0f * sigma * sigma));
        kernel[(size_t) (i + radius)] = v;
        sum += v;
    }

    for (auto& v : kernel)
        v /= sum;

    return kernel;
}

void blur (FloatImage& image, float sigma)
{
    // A zero or negative sigma leaves the image unchanged.
    if (sigma <= 0.0f)
        return;

    auto kernel = gaussianKernel (sigma);
    auto radius = (int) kernel.size() / 2;
    auto w = image.getWidth();
    auto h = image.getHeight();
    FloatImage temp (w, h);

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            Rgba sum;

            // Taps beyond the edge are skipped without renormalising, so content near the border
            // loses weight and fades toward transparent.
            for (int k = -radius; k <= radius; ++k)
                if (x + k >= 0 && x + k < w)
                    sum = sum + image.at (x + k, y) * kernel[(size_t) (k + radius)];

            temp.at (x, y) = sum;
        }
    }

    // The vertical pass reads the horizontally blurred copy, so the two 1D passes equal one 2D
    // Gaussian.
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            Rgba sum;

            for (int k = -radius; k <= radius; ++k)
                if (y + k >= 0 && y + k < h)
                    sum = sum + temp.at (x, y + k) * kernel[(size_t) (k + radius)];

            image.at (x, y) = sum;
        }
    }
}

void boost (FloatImage& image, float gain)
{
    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            auto& c = image.at (x, y);
            // Alpha is capped at 1 and each colour at the new alpha: alpha 0.4 with gain 3 becomes
            // 1.0, keeping the premultiplied rule.
            auto a = std::min (1.0f, c.a * gain);
            c = { std::min (a, c.r * gain), std::min (a, c.g * gain), std::min (a, c.b * gain), a };
        }
    }
}

//==============================================================================
juce::Image shapeLayer (int w, int h, const juce::Path& path, juce::Colour colour)
{
    auto layer = newArgb (w, h);
    juce::Graphics g (layer);
    g.setColour (colour);
    g.fillPath (path);
    return layer;
}

juce::Image strokeLayer (int w, int h, const juce::Path& path, float thickness, juce::Colour colour)
{
    auto layer = newArgb (w, h);
    juce::Graphics g (layer);
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return layer;
}

juce::Image blurredLayer (const juce::Image& layer, float sigma, float gain)
{
    auto f = toFloat (layer);
    blur (f, sigma);

    // A gain of exactly 1 skips the extra pass over every pixel.
    if (gain != 1.0f)
        boost (f, gain);

    return toImage (f);
}

void drawGlow (juce::Graphics& g, int w, int h, const juce::Path& path, juce::Colour colour, float sigma, float gain)
{
    drawLayer (g, blurredLayer (shapeLayer (w, h, path, colour), sigma, gain), 0, 0);
}

void drawStrokeGlow (juce::Graphics& g, int w, int h, const juce::Path& path, float thickness, juce::Colour colour, float sigma, float gain)
{
    drawLayer (g, blurredLayer (strokeLayer (w, h, path, thickness, colour), sigma, gain), 0, 0);
}

void drawDropShadow (juce::Graphics& g, int w, int h, const juce::Path& path, juce::Colour colour, float sigma, juce::Point<float> offset)
{
    // The caller's path is copied, so the offset does not move it.
    auto moved = path;
    moved.applyTransform (juce::AffineTransform::translation (offset));
    drawGlow (g, w, h, moved, colour, sigma);
}

void drawInnerShadow (juce::Graphics& g, int w, int h, const juce::Path& path, juce::Colour colour, float sigma, juce::Point<float> offset)
{
    // Everything outside the shape, on a canvas padded so that edges of the image still cast
    // shade; built from a mask rather than an even-odd path so overlapping strokes stay solid.
    auto pad = (int) std::ceil (sigma * 3.0f + std::abs (offset.x) + std::abs (offset.y)) + 2;
    auto inside = newArgb (w + pad * 2, h + pad * 2);
    {
        juce::Graphics mg (inside);
        mg.setColour (juce::Colours::white);
        mg.fillPath (path, juce::AffineTransform::translation (offset + juce::Point<float> ((float) pad, (float) pad)));
    }

    auto layer = toFloat (inside);
    auto shade = Rgba::fromColour (colour);

    // The mask is inverted: pixels outside the shape get the full shade and pixels inside get
    // none, before blurring spreads the shade inward.
    for (int y = 0; y < layer.getHeight(); ++y)
        for (int x = 0; x < layer.getWidth(); ++x)
            layer.at (x, y) = shade * (1.0f - layer.at (x, y).a);

    blur (layer, sigma);

    juce::Graphics::ScopedSaveState state (g);
    // Clipping to the shape keeps only the shade that bled inside. Drawing at -pad undoes the
    // padding so the layer lines up with g.
    g.reduceClipRegion (path);
    drawLayer (g, toImage (layer), -pad, -pad);
}

//==============================================================================
FloatImage metalTexture (int w, int h, juce::Colour base, uint32_t seed, float grain, float brushing)
{
    FloatImage result (w, h);
    Random random (seed);

    // Brushing: white noise smeared along each row, plus a slow drift per row.
    std::vector<float> row ((size_t) w + 64);

    for (int y = 0; y < h; ++y)
    {
        // Each row gets its own offset, which shows as a slow row-to-row drift in brightness.
        auto rowLevel = random.nextSigned() * 0.5f;

        for (auto& v : row)
            v = random.nextSigned();

        // Three passes of a 13-tap box average smear the noise along the row toward a
        // Gaussian-like streak. Indices are clamped at both ends.
        for (int pass = 0; pass < 3; ++pass)
        {
            std::vector<float> smeared (row.size());
            const int reach = 6;

            for (int x = 0; x < (int) row.size(); ++x)
            {
                float sum = 0.0f;

                for (int k = -reach; k <= reach; ++k)
                    sum += row[(size_t) juce::jlimit (0, (int) row.size() - 1, x + k)];

                smeared[(size_t) x] = sum / (float) (reach * 2 + 1);
            }

            row.swap (smeared);
        }

        for (int x = 0; x < w; ++x)
        {
            // The row holds w + 64 samples, and reading at x + 32 skips the 32 at each end, where
            // clamping flattens the smear.
            auto streak = (row[(size_t) x + 32] * 2.2f + rowLevel) * brushing;
            auto speck = (hash01 (x, y, seed) - 0.5f) * grain;
            auto delta = streak + speck;

            // Blue takes 1.05 times the change, tinting bright streaks slightly cooler. Each
            // channel is clamped to [0, 1].
            result.at (x, y) = Rgba::opaque (juce::jlimit (0.0f, 1.0f, base.getFloatRed() + delta),
                                             juce::jlimit (0.0f, 1.0f, base.getFloatGreen() + delta),
                                             juce::jlimit (0.0f, 1.0f, base.getFloatBlue() + delta * 1.05f));
        }
    }

    return result;
}

void fillWithTexture (juce::Graphics& g, const juce::Path& path, const FloatImage& texture)
{
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (path);
    drawLayer (g, toImage (texture), 0, 0);
}

//==============================================================================
juce::Colour mixColour (juce::Colour a, juce::Colour b, float t)
{
    return a.interpolatedWith (b, juce::jlimit (0.0f, 1.0f, t));
}

float smoothStep (float edge0, float edge1, float x) noexcept
{
    // The input is clamped to [0, 1] between the edges, then eased: with edges 0 and 1, x = 0.25
    // gives 0.0625 × 2.5 = 0.15625.
    auto t = juce::jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

juce::Path roundedRect (juce::Rectangle<float> r, float radius)
{
    juce::Path p;
    p.addRoundedRectangle (r, radius);
    return p;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream writes after any existing content, so the old file is deleted first to
    // avoid appending.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out);
}

} // namespace artgen
