/*
 * Renders the instrument's control art into ARGB images: the chrome logo, the power switch, the
 * band buttons, the fader cap, the status lamps and a strip of read-out digits. Shapes come from
 * the parts:: functions, so the same geometry is reused between the lit and unlit looks of a
 * control. Each control is drawn as one or two frames on a fresh transparent canvas, then
 * stackFrames joins the two frames into a single strip, with the first frame on top. Layers are
 * built up in a fixed order: drop shadow or glow first, then the body fill, then inner shadows and
 * highlights, then any symbol. Textures use fixed seeds, so every run produces the same pixels.
 */
#include "Art.h"
#include "Lettering.h"

#include <cmath>

namespace artgen
{
namespace
{
    // Accent colours shared by several controls, all fully opaque.
    const juce::Colour amber { 0xffffb21e };
    const juce::Colour orangeRed { 0xffff4614 };
    const juce::Colour brightYellow { 0xfffff36b };
    const juce::Colour cyan { 0xff2ee6ff };

    // Joins two frames vertically into one strip as wide as the upper frame, with the lower frame
    // starting at the upper frame's height; for two 44x44 frames the result is 44x88 and the
    // second frame fills rows 44 to 87. Anything in the lower frame wider than the upper one is
    // cut off.
    juce::Image stackFrames (const juce::Image& upper, const juce::Image& lower)
    {
        auto result = newArgb (upper.getWidth(), upper.getHeight() + lower.getHeight());
        juce::Graphics g (result);
        drawLayer (g, upper, 0, 0);
        drawLayer (g, lower, 0, upper.getHeight());
        return result;
    }
} // namespace

// Both colours come from the three-component constructor, so they are fully opaque.
juce::Colour digitsBlue() { return juce::Colour (187, 222, 255); }
juce::Colour digitsYellow() { return juce::Colour (254, 228, 102); }

//==============================================================================
juce::Path parts::powerKey()
{
    // A 32x32 key with a 6 px margin on every side of the 44x44 switch, centred on (22, 22),
    // leaving room for its glow and shadow.
    return roundedRect ({ 6.0f, 6.0f, 32.0f, 32.0f }, 4.5f);
}

juce::Path parts::powerBolt()
{
    juce::Path bolt;
    bolt.startNewSubPath (24.6f, 10.5f);
    bolt.lineTo (30.2f, 10.5f);
    bolt.lineTo (25.6f, 19.4f);
    bolt.lineTo (30.4f, 19.4f);
    bolt.lineTo (18.4f, 34.0f);
    bolt.lineTo (21.4f, 23.6f);
    bolt.lineTo (15.6f, 23.6f);
    bolt.closeSubPath();
    // The seven points form one closed polygon, and only its corners are softened.
    return bolt.createPathWithRoundedCorners (0.9f);
}

juce::Rectangle<float> parts::bandPlate()
{
    // Leaves 5 px left and right and 4 px above and below inside the 72x33 band-button canvas, for
    // the glow and drop shadow.
    return { 5.0f, 4.0f, 62.0f, 25.0f };
}

juce::Path parts::bandNumeral (const juce::String& numeral)
{
    lettering::Style style;
    style.capHeight = 12.0f;
    style.weight = 2.3f;
    style.tracking = 2.4f;
    auto plate = bandPlate();
    // The x is the plate's centre, and the y is 16.5 − (12 + 2.3) / 2 = 9.35, so a letter block as
    // tall as cap height plus stroke weight, starting there, sits centred on the plate.
    return lettering::outline (numeral, style, plate.getCentreX(), plate.getCentreY() - (style.capHeight + style.weight) * 0.5f);
}

juce::Path parts::lampTagOutline()
{
    // A pentagon spanning x 15 to 58 and y 11 to 41, pointing right with its tip at (58, 26).
    juce::Path tag;
    tag.startNewSubPath (15.0f, 11.0f);
    tag.lineTo (47.0f, 11.0f);
    tag.lineTo (58.0f, 26.0f);
    tag.lineTo (47.0f, 41.0f);
    tag.lineTo (15.0f, 41.0f);
    tag.closeSubPath();
    return tag.createPathWithRoundedCorners (2.5f);
}

juce::Path parts::lampTag()
{
    // The chequered left edge: two columns of squares alternating with gaps.
    auto tag = lampTagOutline();
    const float size = 5.0f, top = 11.0f, body = 15.0f;

    // Six rows of 5 px fill the tag's height from 11 to 41. Column 0 sits at x 5 to 10 and column
    // 1 at x 10 to 15, against the body. The parity test puts exactly one square in each row,
    // alternating between the columns.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 2; ++column)
            if ((row + column) % 2 == 1)
                tag.addRectangle (body - (float) (2 - column) * size, top + (float) row * size, size, size);

    // With non-zero winding, squares that touch or overlap the body add to the fill instead of
    // cutting holes in it.
    tag.setUsingNonZeroWinding (true);
    return tag;
}

juce::Path parts::lampSymbol (bool keyboard)
{
    const float cx = 33.0f, cy = 26.0f;
    juce::Path symbol;

    if (keyboard)
    {
        // Three white keys with two black keys between them.
        const float keyW = 6.0f, keyH = 15.0f, line = 1.4f;
        // The three keys span 24 to 42 horizontally and 18.5 to 33.5 vertically, centred on (33,
        // 26).
        auto left = cx - keyW * 1.5f;
        auto top = cy - keyH * 0.5f;
        juce::Path keys;

        for (int i = 0; i < 3; ++i)
            keys.addRoundedRectangle (left + (float) i * keyW, top, keyW, keyH, 1.2f);

        // Only the outline of the white keys is kept: the stroke replaces the contents of symbol,
        // so the keys read as outlines.
        juce::PathStrokeType (line).createStrokedPath (symbol, keys);

        // The black keys sit centred on the two seams at x 30 and 36, 3.8 wide and 58% of the key
        // height (8.7 px), and are filled solid.
        for (int i = 1; i < 3; ++i)
            symbol.addRoundedRectangle (left + (float) i * keyW - 1.9f, top, 3.8f, keyH * 0.58f, 0.6f);
    }
    else
    {
        // Capsule, the cradle around it, stem and foot.
        symbol.addRoundedRectangle (cx - 3.4f, cy - 9.0f, 6.8f, 11.5f, 3.4f);
        juce::Path cradle;
        // The arc spans 180 degrees between the two sides of a 6.2 px radius circle centred just
        // above the capsule's middle, and opens a new subpath.
        cradle.addCentredArc (cx, cy - 1.8f, 6.2f, 6.2f, 0.0f, juce::degreesToRadians (-90.0f), juce::degreesToRadians (90.0f), true);
        cradle.startNewSubPath (cx, cy + 4.4f);
        cradle.lineTo (cx, cy + 7.6f);
        cradle.startNewSubPath (cx - 4.2f, cy + 8.2f);
        cradle.lineTo (cx + 4.2f, cy + 8.2f);
        juce::Path strokes;
        // Round caps and joins, so the arc, stem and foot end softly. The result is merged with
        // the filled capsule.
        juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (strokes, cradle);
        symbol.addPath (strokes);
    }

    // Non-zero winding keeps overlapping strokes and fills solid.
    symbol.setUsingNonZeroWinding (true);
    return symbol;
}

//==============================================================================
juce::Image drawLogo()
{
    const int w = layout::logo.getWidth(), h = layout::logo.getHeight();

    lettering::Style style;
    style.capHeight = 22.0f;
    style.weight = 4.6f;
    style.tracking = 1.1f;
    style.slant = 0.22f;

    const float textLeft = 5.0f, textTop = 4.0f;
    auto text = lettering::outlineFromLeft ("Tessaphone", style, textLeft, textTop);

    // The update badge covers the logo's right end while it shows, so the word stops short
    // of it, with room for the rim and the shadow that spread a few pixels beyond the ink.
    const float textRight = (float) (layout::badge.getX() - layout::logo.getX()) - 7.0f;

    // Fit the word between the margins whatever the glyph widths add up to.
    auto bounds = text.getBounds();
    // Scaling only ever shrinks, and only horizontally. Anchoring at the bounds' top-left keeps
    // the left margin fixed; for example 200 px of room and a 250 px word give a factor of 0.8.
    auto scale = juce::jmin (1.0f, (textRight - textLeft) / bounds.getWidth());
    text.applyTransform (juce::AffineTransform::scale (scale, 1.0f, bounds.getX(), bounds.getY()));
    bounds = text.getBounds();

    // An underline swash that swells in the middle and tapers to points at both ends. It runs
    // on below the badge to the logo's right end, which keeps the word balanced on the header
    // with or without the badge.
    juce::Path swash;
    // The two curves share their end points and differ only in their control points, 40.9 and 45.7
    // at the middle. That makes the swash about 5 px thick at mid and zero at both ends.
    auto left = bounds.getX() - 1.0f, right = (float) w - 4.0f, swashY = 45.5f, mid = (left + right) * 0.5f;
    swash.startNewSubPath (left, swashY + 1.0f);
    swash.quadraticTo (mid, swashY - 4.6f, right, swashY - 1.6f);
    swash.quadraticTo (mid, swashY + 0.2f, left, swashY + 1.0f);
    swash.closeSubPath();

    juce::Path ink;
    ink.addPath (text);
    ink.addPath (swash);
    // Where the swash crosses descenders, non-zero winding fills the overlap instead of cancelling
    // it.
    ink.setUsingNonZeroWinding (true);

    auto image = newArgb (w, h);
    juce::Graphics g (image);

    // The shadow goes first so every later layer covers it; it falls 2.4 px down and 1 px right.
    drawDropShadow (g, w, h, ink, juce::Colours::black.withAlpha (0.9f), 1.7f, { 1.0f, 2.4f });

    // A dark rim all round the letters, which keeps the chrome crisp on any panel.
    drawGlow (g, w, h, ink, juce::Colour (0xff0c0e11), 0.55f, 3.0f);

    // Chrome: a bright sky above a dark horizon, then the lighter ground reflected below.
    auto top = bounds.getY(), base = top + style.capHeight + style.weight;
    // A vertical gradient from the word's top to its cap height plus stroke weight; pixels beyond
    // either end take the end colour. The sharp drop between 0.50 and 0.55 makes the horizon line.
    juce::ColourGradient chrome (juce::Colours::white, 0.0f, top, juce::Colour (0xffeef3f8), 0.0f, base, false);
    chrome.addColour (0.30, juce::Colour (0xffe3e8ee));
    chrome.addColour (0.50, juce::Colour (0xff9aa3ad));
    chrome.addColour (0.55, juce::Colour (0xff2b3037));
    chrome.addColour (0.64, juce::Colour (0xff4d555e));
    chrome.addColour (0.82, juce::Colour (0xffb9c4cf));
    g.setGradientFill (chrome);
    g.fillPath (text);

    // A horizontal gradient, dark at both tapered ends and brightest just past the middle.
    juce::ColourGradient swashChrome (juce::Colour (0xff5a626b), left, 0.0f, juce::Colour (0xff5a626b), right, 0.0f, false);
    swashChrome.addColour (0.35, juce::Colour (0xffeef3f8));
    swashChrome.addColour (0.55, juce::Colours::white);
    swashChrome.addColour (0.8, juce::Colour (0xffaab3bd));
    g.setGradientFill (swashChrome);
    g.fillPath (swash);

    // Bevel: light catching the upper edges, shade on the lower ones.
    drawInnerShadow (g, w, h, ink, juce::Colours::white.withAlpha (0.8f), 0.6f, { 0.3f, 1.0f });
    // The shade pass comes after the highlight, with the opposite offset, so the two bevel edges
    // don't wash each other out.
    drawInnerShadow (g, w, h, ink, juce::Colour (0xff101418).withAlpha (0.55f), 0.8f, { -0.3f, -1.1f });

    return image;
}

//==============================================================================
// The 44x44 switch with its bezel; the panel draws the unlit one, the button the lit one.
void paintPowerSwitch (juce::Graphics& g, bool lit)
{
    const int size = 44;
    auto plate = juce::Rectangle<float> (0.0f, 0.0f, (float) size, (float) size);

    // A dark square well, its upper edge in shade and its lower edge catching light.
    auto well = metalTexture (size, size, juce::Colour (0xff1a1c1f), 4401, 0.025f, 0.004f);
    drawLayer (g, toImage (well), 0, 0);
    juce::Path wellPath;
    wellPath.addRectangle (plate);
    drawInnerShadow (g, size, size, wellPath, juce::Colours::black.withAlpha (0.85f), 2.0f, { 0.0f, 1.5f });
    // One-pixel edge lines: light along the bottom row and right column, dark along the top row.
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.fillRect (0.0f, 43.0f, 44.0f, 1.0f);
    g.fillRect (43.0f, 0.0f, 1.0f, 44.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (0.0f, 0.0f, 44.0f, 1.0f);

    auto key = parts::powerKey();
    auto bolt = parts::powerBolt();

    if (lit)
    {
        drawGlow (g, size, size, key, orangeRed, 3.5f, 1.8f);

        // A radial gradient centred at (22, 18) reaching (22, 44), a radius of 26, so the key is
        // brightest just above its middle.
        juce::ColourGradient body (juce::Colour (0xffff8a4a), 22.0f, 18.0f, juce::Colour (0xffd22a0a), 22.0f, 44.0f, true);
        body.addColour (0.55, juce::Colour (0xffff5a22));
        g.setGradientFill (body);
        g.fillPath (key);

        // A dark shadow offset upward and a pale one offset downward, painted in that order, shape
        // the lit key's rim.
        drawInnerShadow (g, size, size, key, juce::Colour (0xff6a0d00).withAlpha (0.7f), 2.0f, { 0.0f, -1.5f });
        drawInnerShadow (g, size, size, key, juce::Colour (0xffffd0a0).withAlpha (0.7f), 1.0f, { 0.0f, 1.2f });

        drawGlow (g, size, size, bolt, juce::Colour (0xffffe6b0), 2.2f, 1.6f);
        g.setColour (juce::Colour (0xfffffcf4));
        g.fillPath (bolt);
    }
    else
    {
        drawDropShadow (g, size, size, key, juce::Colours::black.withAlpha (0.8f), 1.6f, { 0.0f, 1.6f });

        // The gradient runs from 6 to 38, exactly the key's top and bottom.
        juce::ColourGradient body (juce::Colour (0xff83878c), 0.0f, 6.0f, juce::Colour (0xff505357), 0.0f, 38.0f, false);
        g.setGradientFill (body);
        g.fillPath (key);

        {
            // A little grain so the key reads as bead-blasted metal, not flat paint.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (key);
            drawLayer (g, toImage (metalTexture (size, size, juce::Colour (0xff6a6d71), 4402, 0.3f, 0.0f)), 0, 0, 0.18f);
        }

        drawInnerShadow (g, size, size, key, juce::Colours::white.withAlpha (0.35f), 0.8f, { 0.0f, 1.0f });
        drawInnerShadow (g, size, size, key, juce::Colours::black.withAlpha (0.35f), 1.2f, { 0.0f, -1.2f });

        // The bolt is engraved: dark in the cut, a lit lip below it.
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        // A pale copy 0.8 px lower is painted first, so after the dark bolt covers it only a thin
        // lip shows below the cut.
        g.fillPath (bolt, juce::AffineTransform::translation (0.0f, 0.8f));
        g.setColour (juce::Colour (0xff2f3134));
        g.fillPath (bolt);
        drawInnerShadow (g, size, size, bolt, juce::Colours::black.withAlpha (0.6f), 0.8f, { 0.0f, 0.8f });
    }
}

juce::Image drawEnableButton()
{
    // Only the lit frame is painted; the upper 44x44 frame stays transparent, giving a 44x88
    // strip.
    auto lower = newArgb (44, 44);
    {
        // The braces end this Graphics before stackFrames reads the image.
        juce::Graphics g (lower);
        paintPowerSwitch (g, true);
    }

    return stackFrames (newArgb (44, 44), lower);
}

//==============================================================================
void paintBandPlate (juce::Graphics& g, const juce::String& numeral, bool lit)
{
    const int w = 72, h = 33;
    auto plateRect = parts::bandPlate();
    auto plate = roundedRect (plateRect, 4.0f);
    auto digits = parts::bandNumeral (numeral);

    if (lit)
    {
        // The glow follows a 2.5 px stroke of the outline, so the light spills from the rim rather
        // than the whole plate.
        drawStrokeGlow (g, w, h, plate, 2.5f, orangeRed, 2.4f, 1.9f);

        // The body is slightly translucent (alpha 0.86 to 0.9), so the glow behind it shows
        // through.
        juce::ColourGradient body (juce::Colour (0xffffa83a).withAlpha (0.86f), 0.0f, plateRect.getY(),
                                   juce::Colour (0xffc9520a).withAlpha (0.9f), 0.0f, plateRect.getBottom(), false);
        g.setGradientFill (body);
        g.fillPath (plate);

        // Light gathers in the middle of the plate.
        juce::ColourGradient core (juce::Colour (0xffffc060).withAlpha (0.35f), plateRect.getCentreX(), plateRect.getCentreY(),
                                   juce::Colour (0xffffc060).withAlpha (0.0f), plateRect.getRight(), plateRect.getCentreY(), true);
        g.setGradientFill (core);
        g.fillPath (plate);

        // A zero offset gives an even ring of colour all round the inner edge.
        drawInnerShadow (g, w, h, plate, orangeRed.withAlpha (0.95f), 2.2f, { 0.0f, 0.0f });
        g.setColour (juce::Colour (0xffff5a1e));
        g.strokePath (plate, juce::PathStrokeType (1.3f));
        g.setColour (juce::Colours::white.withAlpha (0.45f));
        // A highlight 0.8 px tall just under the top edge, inset 4 px at each end.
        g.fillRect (plateRect.getX() + 4.0f, plateRect.getY() + 1.2f, plateRect.getWidth() - 8.0f, 0.8f);

        // A dark halo first so the bright numeral stands off the amber plate.
        drawGlow (g, w, h, digits, juce::Colour (0xff7a2600).withAlpha (0.7f), 1.2f, 1.6f);
        drawGlow (g, w, h, digits, juce::Colour (0xffffe24a), 1.6f, 1.2f);
        g.setColour (brightYellow);
        g.fillPath (digits);
    }
    else
    {
        drawDropShadow (g, w, h, plate, juce::Colours::black.withAlpha (0.85f), 1.8f, { 0.0f, 1.6f });

        juce::ColourGradient body (juce::Colour (0xff6c7075), 0.0f, plateRect.getY(),
                                   juce::Colour (0xff45484c), 0.0f, plateRect.getBottom(), false);
        g.setGradientFill (body);
        g.fillPath (plate);

        drawInnerShadow (g, w, h, plate, juce::Colours::white.withAlpha (0.32f), 0.8f, { 0.0f, 1.0f });
        drawInnerShadow (g, w, h, plate, juce::Colours::black.withAlpha (0.35f), 1.2f, { 0.0f, -1.0f });
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.strokePath (plate, juce::PathStrokeType (0.8f));

        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.fillPath (digits, juce::AffineTransform::translation (0.0f, 0.8f));
        g.setColour (juce::Colour (0xff2c2e31));
        g.fillPath (digits);
    }
}

juce::Image drawBandButton (const juce::String& numeral)
{
    // As with the power switch, only the lit frame is drawn; the strip is 72x66 with a transparent
    // top half.
    auto lower = newArgb (72, 33);
    {
        juce::Graphics g (lower);
        paintBandPlate (g, numeral, true);
    }

    return stackFrames (newArgb (72, 33), lower);
}

//==============================================================================
juce::Image drawFaderFrame (bool lit)
{
    const int w = parts::capWidth, h = parts::capHeight;
    auto image = newArgb (w, h);
    juce::Graphics g (image);

    auto bodyRect = parts::capBody;
    auto body = roundedRect (bodyRect, 3.0f);

    // A broad, soft shadow and a tight, darker one are layered for a cap that stands off the
    // panel.
    drawDropShadow (g, w, h, body, juce::Colours::black.withAlpha (0.75f), 2.1f, { 0.0f, 2.4f });
    drawDropShadow (g, w, h, body, juce::Colours::black.withAlpha (0.5f), 0.8f, { 0.0f, 1.0f });

    // The cap's top: a rear chamfer catching the light, a flat face, a front face in shade.
    const float rearEdge = 12.0f, frontEdge = 50.0f;
    // The face gradient runs only between the two edges, at y 12 and 50; above and below it takes
    // the end colours, which the rear and front fills then paint over.
    juce::ColourGradient face (juce::Colour (0xff94989c), 0.0f, rearEdge, juce::Colour (0xff7a7e82), 0.0f, frontEdge, false);
    g.setGradientFill (face);
    g.fillPath (body);

    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (body);

        juce::ColourGradient rear (juce::Colour (0xffdadde1), 0.0f, bodyRect.getY(), juce::Colour (0xffb0b4b8), 0.0f, rearEdge, false);
        g.setGradientFill (rear);
        // The rear chamfer runs from the cap's top to y 12. Its edge is a light row at 11 and a
        // dark row at 12, and the front edge repeats that pattern at 49 and 50.
        g.fillRect (bodyRect.withBottom (rearEdge));
        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.fillRect (bodyRect.getX(), rearEdge - 1.0f, bodyRect.getWidth(), 1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        g.fillRect (bodyRect.getX(), rearEdge, bodyRect.getWidth(), 1.0f);

        juce::ColourGradient front (juce::Colour (0xff63676b), 0.0f, frontEdge, juce::Colour (0xff3c3f43), 0.0f, bodyRect.getBottom(), false);
        front.addColour (0.3, juce::Colour (0xff575b5f));
        g.setGradientFill (front);
        g.fillRect (bodyRect.withTop (frontEdge));
        g.setColour (juce::Colours::white.withAlpha (0.3f));
        g.fillRect (bodyRect.getX(), frontEdge - 1.0f, bodyRect.getWidth(), 1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.fillRect (bodyRect.getX(), frontEdge, bodyRect.getWidth(), 1.0f);

        // Rounded flanks.
        juce::ColourGradient flanks (juce::Colours::black.withAlpha (0.4f), bodyRect.getX(), 0.0f,
                                     juce::Colours::black.withAlpha (0.45f), bodyRect.getRight(), 0.0f, false);
        // Dark at both sides, clear from 9% to 91% of the width apart from a faint light band at
        // the centre, so the cap reads as rounded.
        flanks.addColour (0.09, juce::Colours::transparentBlack);
        flanks.addColour (0.5, juce::Colours::white.withAlpha (0.05f));
        flanks.addColour (0.91, juce::Colours::transparentBlack);
        g.setGradientFill (flanks);
        g.fillRect (bodyRect);

        // Fine grip ridges on the flat face.
        for (auto y : { 15.0f, 18.0f, 21.0f, 38.0f, 41.0f, 44.0f })
        {
            g.setColour (juce::Colours::black.withAlpha (0.3f));
            g.fillRect (bodyRect.getX() + 3.0f, y, bodyRect.getWidth() - 6.0f, 1.0f);
            g.setColour (juce::Colours::white.withAlpha (0.18f));
            g.fillRect (bodyRect.getX() + 3.0f, y + 1.0f, bodyRect.getWidth() - 6.0f, 1.0f);
        }

        auto grain = metalTexture (w, h, juce::Colour (0xff808080), 7101, 0.05f, 0.0f);
        drawLayer (g, toImage (grain), 0, 0, 0.12f);
    }

    drawInnerShadow (g, w, h, body, juce::Colours::white.withAlpha (0.4f), 0.7f, { 0.0f, 1.0f });

    // The slot across the middle.
    juce::Rectangle<float> slotRect (bodyRect.getX() + 2.0f, (float) parts::slotTop, bodyRect.getWidth() - 4.0f,
                                     (float) (parts::slotBottom - parts::slotTop + 1));
    auto slot = roundedRect (slotRect, 1.5f);
    g.setColour (juce::Colour (0xff121416));
    g.fillPath (slot);
    drawInnerShadow (g, w, h, slot, juce::Colours::black, 1.4f, { 0.0f, 1.5f });
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    // A faint lit lip on the row just below the slot.
    g.fillRect (slotRect.getX() + 1.0f, slotRect.getBottom(), slotRect.getWidth() - 2.0f, 1.0f);

    // The indicator line covers rows 29 and 30, inset a further 2 px from each side of the slot.
    juce::Rectangle<float> line (slotRect.getX() + 2.0f, 29.0f, slotRect.getWidth() - 4.0f, 2.0f);

    if (lit)
    {
        juce::Path linePath;
        linePath.addRoundedRectangle (line, 1.0f);

        // A wide, faint spill onto the cap, then the glow inside the slot, then the hot core.
        {
            // The wide spill is clipped to the cap and the tight glow to the slot, so neither
            // leaks past the part it lights.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (body);
            drawGlow (g, w, h, linePath, cyan.withAlpha (0.6f), 5.0f, 1.4f);
        }
        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (slot);
            drawGlow (g, w, h, linePath, cyan, 1.3f, 1.5f);
        }

        g.setColour (juce::Colour (0xffc8fbff));
        g.fillPath (linePath);
    }
    else
    {
        g.setColour (juce::Colour (0xff2a3336));
        g.fillRect (line);
    }

    return image;
}

juce::Image drawFaderThumb()
{
    return stackFrames (drawFaderFrame (false), drawFaderFrame (true));
}

//==============================================================================
juce::Image drawLampFrame (bool keyboard, bool lit)
{
    const int w = parts::lampWidth, h = parts::lampHeight;
    auto image = newArgb (w, h);
    juce::Graphics g (image);
    auto symbol = parts::lampSymbol (keyboard);

    // The unlit frame is only the symbol in amber with a soft glow, with no tag behind it.
    if (! lit)
    {
        drawGlow (g, w, h, symbol, amber.withAlpha (0.5f), 1.5f, 1.0f);
        g.setColour (amber);
        g.fillPath (symbol);
        return image;
    }

    auto tag = parts::lampTag();
    auto outline = parts::lampTagOutline();

    drawGlow (g, w, h, tag, juce::Colour (0xffff8a00), 3.0f, 1.2f);

    // The gradient spans 11 to 41, the tag's own height.
    juce::ColourGradient body (juce::Colour (0xffffd36a), 0.0f, 11.0f, juce::Colour (0xffff9000), 0.0f, 41.0f, false);
    body.addColour (0.45, juce::Colour (0xffffb52a));
    g.setGradientFill (body);
    g.fillPath (tag);

    // The inner shadows use the bare outline, not the chequered tag, so the squares get no shaded
    // edges.
    drawInnerShadow (g, w, h, outline, juce::Colour (0xffc24a00).withAlpha (0.8f), 2.0f, { 0.0f, -1.0f });
    drawInnerShadow (g, w, h, outline, juce::Colour (0xfffff1c0).withAlpha (0.8f), 0.8f, { 0.0f, 1.0f });

    // The symbol cut out of the lit tag.
    g.setColour (juce::Colour (0xff2a1500));
    g.fillPath (symbol);

    return image;
}

juce::Image drawLamp (bool keyboard)
{
    return stackFrames (drawLampFrame (keyboard, false), drawLampFrame (keyboard, true));
}

//==============================================================================
juce::Image drawDigits (juce::Colour colour)
{
    const int w = layout::glyphWidth, h = layout::glyphHeight;
    // Thirteen cells stacked vertically: digits 0 to 9, then ".", "+" and "-" in cells 10, 11 and
    // 12.
    auto image = newArgb (w, h * 13);
    juce::Graphics g (image);
    g.setColour (colour);

    // Digits run the full cell height, in a narrow column; the stroke is centred on lines
    // half a stroke inside the cell so the ink reaches its top and bottom rows.
    const float weight = 2.6f;
    // The stroke's centre lines stay 1.3 px (half of 2.6) inside the cell's top and bottom, so
    // with the stroke the ink fills the cell's full height.
    const float left = 3.4f, right = 10.6f, top = weight * 0.5f, bottom = (float) h - weight * 0.5f;

    for (int digit = 0; digit < 10; ++digit)
    {
        juce::Path lines;
        auto cellTop = (float) (digit * h);

        if (digit == 1)
        {
            // Right-aligned one, as on a counter display.
            lines.startNewSubPath (8.6f, cellTop + 5.0f);
            lines.lineTo (10.4f, cellTop + top);
            lines.lineTo (10.4f, cellTop + bottom);
        }
        else
        {
            auto width = lettering::addGlyph (lines, (juce::juce_wchar) ('0' + digit), 0.0f);
            // The glyph is scaled to 7.2 px wide and treated as 10 units tall, then moved to x 3.4
            // in its cell. With the stroke, the ink spans about x 2.1 to 11.9.
            lines.applyTransform (juce::AffineTransform::scale ((right - left) / width, (bottom - top) / 10.0f)
                                      .translated (left, cellTop + top));
        }

        g.fillPath (lettering::stroked (lines, weight));
    }

    // ".": a dot on the baseline in columns 5 to 10 and rows 17 to 23, a little taller than
    // wide like the condensed digits. The read-outs draw the next digit only 4 px after it.
    g.fillEllipse (5.3f, (float) (10 * h) + 17.4f, 5.4f, 6.2f);

    // "+" and "-".
    auto plusTop = (float) (11 * h);
    // Both bars of the plus cross at (7, 10) within the cell, each 11.4 px long and 2.6 px thick,
    // the same as the digit stroke.
    g.fillRect (juce::Rectangle<float> (1.3f, plusTop + 8.7f, 11.4f, 2.6f));
    g.fillRect (juce::Rectangle<float> (5.7f, plusTop + 4.3f, 2.6f, 11.4f));

    auto minusTop = (float) (12 * h);
    // The minus sits lower, from 15.6 to 19.4 in its cell, and is thicker at 3.8 px.
    g.fillRect (juce::Rectangle<float> (1.3f, minusTop + 15.6f, 11.4f, 3.8f));

    return image;
}

} // namespace artgen
