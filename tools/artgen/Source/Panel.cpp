/*
 * Paints the editor's background image in a lit and an unlit variant by layering the parts of a
 * machined metal panel onto one W by H canvas. drawBackground calls the section painters in a
 * fixed order, each drawing over what came before, and then flattens the image to RGB. Shared
 * helpers give the recurring looks: drawRecess for milled pockets, drawLegend for backlit text
 * that glows only when lit, drawSilkscreen for printed labels, and drawScrew. The chrome tube is
 * rendered per pixel from each point's distance to a rounded U-shaped centre line, reflecting a
 * simple sky-and-ground environment.
 */
#include "Art.h"
#include "Lettering.h"

#include <cmath>

namespace artgen
{
namespace
{
    // The full-canvas helpers here (drawGlow, drawInnerShadow, metalTexture and the tube images)
    // are all given the editor's whole size, so every path is in editor coordinates.
    constexpr int W = layout::editorWidth;
    constexpr int H = layout::editorHeight;

    const juce::Colour amberLegend { 0xffffb21e };
    const juce::Colour blueLegend { 0xff9fd2ff };
    const juce::Colour silkscreen { 0xffb9bec4 };

    // Backlit legends glow when lit; unlit they are the dark tint of their filter.
    void drawLegend (juce::Graphics& g, const juce::Path& text, juce::Colour colour, bool lit)
    {
        // Lit: a glow under the text, then a fill slightly brighter than the legend colour. Unlit:
        // the same hue at 32% brightness and 60% saturation.
        if (lit)
        {
            drawGlow (g, W, H, text, colour.withAlpha (0.8f), 2.2f, 1.0f);
            g.setColour (colour.brighter (0.15f));
        }
        else
        {
            g.setColour (colour.withMultipliedBrightness (0.32f).withMultipliedSaturation (0.6f));
        }

        g.fillPath (text);
    }

    void drawSilkscreen (juce::Graphics& g, const juce::Path& text)
    {
        // The dark copy goes down first, 0.8 px lower, so the light ink sits on a thin shadow line
        // below each stroke.
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillPath (text, juce::AffineTransform::translation (0.0f, 0.8f));
        g.setColour (silkscreen);
        g.fillPath (text);
    }

    lettering::Style legendStyle (float capHeight, float weight)
    {
        lettering::Style style;
        style.capHeight = capHeight;
        style.weight = weight;
        // Legends use 2.6 units of tracking, a little looser than the Style default of 2.2.
        style.tracking = 2.6f;
        return style;
    }

    // A recess milled into the panel: dark floor, shade under its upper edge, a lit lower lip.
    void drawRecess (juce::Graphics& g, const juce::Path& shape, juce::Colour floor, uint32_t seed, float depth)
    {
        fillWithTexture (g, shape, metalTexture (W, H, floor, seed, 0.035f, 0.004f));
        drawInnerShadow (g, W, H, shape, juce::Colours::black.withAlpha (0.9f), depth, { 0.0f, depth * 0.8f });
        drawInnerShadow (g, W, H, shape, juce::Colours::white.withAlpha (0.10f), 0.7f, { 0.0f, -1.0f });

        // Restores the caller's colour once the rim strokes are done.
        juce::Graphics::ScopedSaveState state (g);
        g.setColour (juce::Colours::white.withAlpha (0.13f));
        g.strokePath (shape, juce::PathStrokeType (1.0f), juce::AffineTransform::translation (0.0f, 0.6f));
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.strokePath (shape, juce::PathStrokeType (0.8f));
    }

    void drawScrew (juce::Graphics& g, float cx, float cy, float angle)
    {
        const float r = 4.6f;
        juce::Path head;
        head.addEllipse (cx - r, cy - r, r * 2.0f, r * 2.0f);

        // The drop shadow is offset right and down and painted before the head, so the head covers
        // its centre.
        drawDropShadow (g, W, H, head, juce::Colours::black.withAlpha (0.7f), 1.2f, { 0.5f, 1.2f });
        // Radial gradient from a highlight up and left of the centre to dark towards the lower
        // right, with a mid grey halfway.
        juce::ColourGradient body (juce::Colour (0xffd5d9de), cx - r * 0.5f, cy - r * 0.6f,
                                   juce::Colour (0xff4b4f54), cx + r * 0.7f, cy + r, true);
        body.addColour (0.5, juce::Colour (0xff8c9197));
        g.setGradientFill (body);
        g.fillPath (head);

        // A hex socket.
        juce::Path socket;
        // Six vertices 2 px from the centre, 60 degrees apart; angle rotates the socket so the
        // screws do not all match.
        for (int i = 0; i < 6; ++i)
        {
            auto a = angle + (float) i * juce::MathConstants<float>::pi / 3.0f;
            auto p = juce::Point<float> (cx + 2.0f * std::cos (a), cy + 2.0f * std::sin (a));

            if (i == 0)
                socket.startNewSubPath (p);
            else
                socket.lineTo (p);
        }

        socket.closeSubPath();
        g.setColour (juce::Colour (0xff1b1d20));
        g.fillPath (socket);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawEllipse (cx - r, cy - r, r * 2.0f, r * 2.0f, 0.7f);
    }

    //==============================================================================
    void drawHousing (juce::Graphics& g)
    {
        // Base texture over the whole canvas; every later section paints over it.
        drawLayer (g, toImage (metalTexture (W, H, juce::Colour (0xff303236), 1001, 0.05f, 0.006f)), 0, 0);

        // Light from above: the top of the housing a little brighter, the corners falling off.
        juce::ColourGradient fall (juce::Colours::white.withAlpha (0.05f), 0.0f, 0.0f,
                                   juce::Colours::black.withAlpha (0.22f), 0.0f, (float) H, false);
        g.setGradientFill (fall);
        g.fillAll();

        // Radial gradient, transparent at the middle and 0.28 black at the distance of the
        // top-left corner. The stop at 0.6 keeps the inner 60% of that radius clear, so only the
        // outer parts darken.
        juce::ColourGradient vignette (juce::Colours::transparentBlack, W * 0.5f, H * 0.45f,
                                       juce::Colours::black.withAlpha (0.28f), 0.0f, 0.0f, true);
        vignette.addColour (0.6, juce::Colours::transparentBlack);
        g.setGradientFill (vignette);
        g.fillAll();

        // The header: a brushed plate screwed onto the housing.
        juce::Path header;
        // The header plate covers rows 0 to 59. Rows 60 and 61 get a dark line and then a light
        // one, forming the seam below it.
        header.addRectangle (0.0f, 0.0f, (float) W, 60.0f);
        fillWithTexture (g, header, metalTexture (W, H, juce::Colour (0xff2a2c30), 1002, 0.03f, 0.02f));
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.06f), 0.0f, 0.0f,
                                    juce::Colours::black.withAlpha (0.1f), 0.0f, 60.0f, false);
        g.setGradientFill (sheen);
        g.fillRect (0, 0, W, 60);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.fillRect (0, 60, W, 1);
        g.setColour (juce::Colours::white.withAlpha (0.09f));
        g.fillRect (0, 61, W, 1);

        // Outer edges of the housing.
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.fillRect (0, 0, W, 1);
        g.fillRect (0, 0, 1, H);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRect (W - 1, 0, 1, H);
    }

    void drawHeader (juce::Graphics& g, bool lit)
    {
        auto sw = layout::powerSwitch;

        juce::Path ring;
        // A frame 2 px outside the switch: a dark stroke, then a faint light copy shifted 0.5 px
        // right and 1 px down.
        ring.addRectangle (sw.toFloat().expanded (2.0f));
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.strokePath (ring, juce::PathStrokeType (1.0f));
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.strokePath (ring, juce::PathStrokeType (1.0f), juce::AffineTransform::translation (0.5f, 1.0f));

        {
            // The switch paints in its own coordinates, with the origin moved to its corner and
            // the clip cut to its size; the saved state undoes both afterwards.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (sw.getPosition());
            g.reduceClipRegion (0, 0, sw.getWidth(), sw.getHeight());
            paintPowerSwitch (g, false);
        }

        // Orange chevrons running from the switch towards the name.
        juce::Rectangle<float> strip (74.0f, 24.0f, 122.0f, 26.0f);
        auto stripPath = roundedRect (strip, 3.0f);
        drawRecess (g, stripPath, juce::Colour (0xff141517), 2001, 2.0f);

        juce::Path chevrons;
        const float pitch = 12.0f, thick = 5.5f, lean = 7.0f;
        auto top = strip.getY() + 4.0f, bottom = strip.getBottom() - 4.0f, mid = (top + bottom) * 0.5f;

        // Chevrons repeat every 12 px from 4 px inside the strip and stop 12 px short of its right
        // edge. With the strip spanning x 74 to 196, that gives x = 78, 90, ..., 182: nine
        // chevrons, the last reaching 182 + 5.5 + 7 = 194.5.
        for (auto x = strip.getX() + 4.0f; x < strip.getRight() - 12.0f; x += pitch)
        {
            // Each chevron has a top edge thick wide, a point lean to the right at mid height, and
            // a notch lean deep on its left side.
            chevrons.startNewSubPath (x, top);
            chevrons.lineTo (x + thick, top);
            chevrons.lineTo (x + thick + lean, mid);
            chevrons.lineTo (x + thick, bottom);
            chevrons.lineTo (x, bottom);
            chevrons.lineTo (x + lean, mid);
            chevrons.closeSubPath();
        }

        auto orange = juce::Colour (0xffff6a1a);

        if (lit)
            drawGlow (g, W, H, chevrons, orange.withAlpha (0.6f), 2.5f, 1.0f);

        // Lit chevrons use a brighter orange gradient over a glow; unlit ones use a darker
        // gradient with no glow.
        juce::ColourGradient paint (lit ? juce::Colour (0xffff9040) : juce::Colour (0xffc2561c), 0.0f, top,
                                    lit ? juce::Colour (0xffe5450e) : juce::Colour (0xff8e3a12), 0.0f, bottom, false);
        g.setGradientFill (paint);
        g.fillPath (chevrons);
        drawInnerShadow (g, W, H, chevrons, juce::Colours::white.withAlpha (0.3f), 0.6f, { 0.0f, 0.8f });

        drawScrew (g, 466.0f, 46.0f, 0.3f);
        drawScrew (g, 204.0f, 11.0f, 1.1f);
    }

    void drawBandRow (juce::Graphics& g)
    {
        juce::Rectangle<float> tray (205.0f, 63.0f, 225.0f, 37.0f);
        drawRecess (g, roundedRect (tray, 4.0f), juce::Colour (0xff1c1d20), 3001, 2.0f);

        // Each plate is painted in its band switch's local coordinates, with the same call in both
        // variants.
        for (int i = 0; i < 3; ++i)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (layout::bandSwitches[i].getPosition());
            paintBandPlate (g, layout::bandNumerals[i], false);
        }

        // The label sits to the left of the tray, with its ink starting at x = 160.
        drawSilkscreen (g, lettering::outlineFromLeft ("BAND", legendStyle (8.0f, 1.45f), 160.0f, 77.0f));
    }

    //==============================================================================
    void drawFaderBays (juce::Graphics& g, bool lit)
    {
        for (int i = 0; i < 3; ++i)
        {
            auto f = layout::faders[i];
            auto cx = (float) f.getCentreX();
            // The bay is inset 4 px from each side of the fader's rectangle and always spans y 100
            // to 392.
            juce::Rectangle<float> bay ((float) f.getX() + 4.0f, 100.0f, (float) f.getWidth() - 8.0f, 292.0f);
            auto bayPath = roundedRect (bay, 5.0f);
            // 4001 + i gives each bay its own texture seed.
            drawRecess (g, bayPath, juce::Colour (0xff222427), 4001 + (uint32_t) i, 3.0f);

            drawSilkscreen (g, lettering::outline (layout::faderNames[i], legendStyle (7.0f, 1.3f), cx, 104.0f));

            // Scale marks every 3 dB, longer at 0 and at the ends.
            for (int k = 0; k <= 8; ++k)
            {
                // k / 8 runs from 0 to 1 in nine steps. faderCapTop turns it into a cap offset,
                // and adding 30 puts the mark on its row. The majors are k = 0, 4 and 8.
                auto y = (float) (f.getY() + layout::faderCapTop (k / 8.0) + 30);
                auto major = k % 4 == 0;
                auto length = major ? 11.0f : 6.0f;
                g.setColour (silkscreen.withAlpha (major ? 0.75f : 0.45f));
                // Each mark is drawn twice, 5 px in from both sides of the bay.
                g.fillRect (bay.getX() + 5.0f, y, length, 1.0f);
                g.fillRect (bay.getRight() - 5.0f - length, y, length, 1.0f);
            }

            // The slot the cap runs in.
            juce::Rectangle<float> slotRect (cx - 3.0f, 144.0f, 6.0f, 210.0f);
            auto slot = roundedRect (slotRect, 3.0f);
            g.setColour (juce::Colour (0xff060708));
            g.fillPath (slot);
            drawInnerShadow (g, W, H, slot, juce::Colours::black, 1.5f, { 0.0f, 2.0f });
            g.setColour (juce::Colours::white.withAlpha (0.14f));
            g.strokePath (slot, juce::PathStrokeType (0.8f), juce::AffineTransform::translation (0.0f, 0.8f));

            // Lit: a blue glow inside the slot, inset 1.5 px across and 4 px at the ends.
            if (lit)
            {
                juce::Path slotGlow;
                slotGlow.addRectangle (slotRect.reduced (1.5f, 4.0f));
                drawGlow (g, W, H, slotGlow, juce::Colour (0xff1c5c80).withAlpha (0.5f), 2.0f, 1.0f);
            }
        }

        // The 0 dB line across all three bays.
        juce::Rectangle<float> line (101.0f, (float) layout::centreLineY, 354.0f, 1.0f);

        // Lit: a glow, then a pale blue fill. Unlit: flat grey at 75% alpha.
        if (lit)
        {
            juce::Path linePath;
            linePath.addRectangle (line);
            drawGlow (g, W, H, linePath, juce::Colour (0xff58c8ff).withAlpha (0.55f), 1.6f, 1.0f);
            g.setColour (juce::Colour (0xffc4ecff));
        }
        else
        {
            g.setColour (juce::Colour (0xff9aa0a6).withAlpha (0.75f));
        }

        g.fillRect (line);
    }

    //==============================================================================
    juce::Rectangle<float> readoutWindow (const layout::Readout& r)
    {
        // Window bounds around a readout's digit cells and unit. The left margin is 13 px. On the
        // right come the unit column, 12 px for '%' and 19 px otherwise, plus an 8 px margin. The
        // bottom is 31 px below r.y. Non-blue readouts start 18 px above r.y instead of 7, which
        // leaves room for their label.
        auto unitWidth = juce::String (r.unit) == "%" ? 12.0f : 19.0f;
        auto top = r.blue ? (float) r.y - 7.0f : (float) r.y - 18.0f;
        auto bottom = (float) r.y + 31.0f;
        auto left = (float) r.x - 13.0f;
        auto right = (float) (r.x + r.cells * layout::glyphWidth) + unitWidth + 8.0f;
        return { left, top, right - left, bottom - top };
    }

    void drawReadouts (juce::Graphics& g, bool lit)
    {
        for (const auto& r : layout::readouts)
        {
            auto window = readoutWindow (r);
            // The frame recess is 3 px larger than the glass on every side.
            auto frame = roundedRect (window.expanded (3.0f), 5.0f);
            drawRecess (g, frame, juce::Colour (0xff18191b), 5001, 1.5f);

            // The glass: black with a hint of its colour when backlit.
            auto glass = roundedRect (window, 3.0f);
            g.setColour (juce::Colour (0xff050608));
            g.fillPath (glass);

            auto tint = r.blue ? juce::Colour (0xff123550) : juce::Colour (0xff3a2a08);

            if (lit)
            {
                // Radial backlight centred 4 px below the window centre and fading to nothing 10
                // px past the right edge.
                juce::ColourGradient backlight (tint.withAlpha (0.85f), window.getCentreX(), window.getCentreY() + 4.0f,
                                                tint.withAlpha (0.0f), window.getRight() + 10.0f, window.getCentreY(), true);
                g.setGradientFill (backlight);
                g.fillPath (glass);
            }

            drawInnerShadow (g, W, H, glass, juce::Colours::black, 2.5f, { 0.0f, 2.0f });

            // A faint reflection across the top of the glass.
            {
                // Clipping to the glass keeps the reflection band, the top 45% of the window,
                // inside its rounded corners.
                juce::Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (glass);
                juce::ColourGradient reflection (juce::Colours::white.withAlpha (0.07f), 0.0f, window.getY(),
                                                 juce::Colours::white.withAlpha (0.0f), 0.0f, window.getY() + window.getHeight() * 0.45f, false);
                g.setGradientFill (reflection);
                g.fillRect (window.withHeight (window.getHeight() * 0.45f));
            }

            auto colour = r.blue ? blueLegend : digitsYellow();
            // The unit legend starts 4 px after the last digit cell and 14 px below r.y.
            auto unitLeft = (float) (r.x + r.cells * layout::glyphWidth) + 4.0f;
            auto unit = lettering::outlineFromLeft (r.unit, legendStyle (8.0f, 1.4f), unitLeft, (float) r.y + 14.0f);
            drawLegend (g, unit, colour, lit);

            if (! r.blue)
            {
                // Only non-blue readouts get a label at the top of the window and a small lens 9
                // px below it.
                auto label = lettering::outline (r.label, legendStyle (6.5f, 1.25f), window.getCentreX(), window.getY() + 4.0f);
                drawLegend (g, label, colour, lit);

                // The small blue light under the window.
                auto cx = window.getCentreX(), cy = window.getBottom() + 9.0f;
                juce::Path lens;
                lens.addEllipse (cx - 2.5f, cy - 2.5f, 5.0f, 5.0f);
                g.setColour (juce::Colours::black.withAlpha (0.7f));
                // The dark ring is centred 0.5 px below the lens and 1 px wider, so it reads as a
                // socket with more shadow at the bottom.
                g.fillEllipse (cx - 3.5f, cy - 3.0f, 7.0f, 7.0f);

                if (lit)
                {
                    drawGlow (g, W, H, lens, juce::Colour (0xff2f8cff), 3.0f, 1.6f);
                    juce::ColourGradient led (juce::Colour (0xffe4f4ff), cx - 0.5f, cy - 0.8f, juce::Colour (0xff2f8cff), cx + 2.5f, cy + 2.5f, true);
                    g.setGradientFill (led);
                }
                else
                {
                    juce::ColourGradient led (juce::Colour (0xff3b4a5c), cx - 0.5f, cy - 0.8f, juce::Colour (0xff10161e), cx + 2.5f, cy + 2.5f, true);
                    g.setGradientFill (led);
                }

                g.fillPath (lens);
            }
        }
    }

    //==============================================================================
    void drawLampPanel (juce::Graphics& g, bool lit)
    {
        juce::Rectangle<float> panel (8.0f, 204.0f, 82.0f, 188.0f);
        drawRecess (g, roundedRect (panel, 5.0f), juce::Colour (0xff1f2124), 6001, 2.5f);

        // Parallel arrays: index 0 pairs layout::sidechainLamp with its legend, and i == 0 is also
        // what is passed to lampSymbol.
        const juce::Point<int> lamps[] = { layout::sidechainLamp, layout::inputLamp };
        const char* legends[] = { "SIDE CHAIN", "IN" };

        for (int i = 0; i < 2; ++i)
        {
            auto origin = lamps[i].toFloat();
            // Lamp shapes come in lamp-local coordinates; this transform moves them to the lamp's
            // place on the panel.
            auto transform = juce::AffineTransform::translation (origin);

            // The unlit lens the lamp lights up: dark amber glass in the tag's shape.
            auto tag = parts::lampTag();
            tag.applyTransform (transform);
            auto outline = parts::lampTagOutline();
            outline.applyTransform (transform);
            g.setColour (juce::Colour (0xff2a1a0c));
            g.fillPath (tag);
            drawInnerShadow (g, W, H, outline, juce::Colours::black.withAlpha (0.8f), 1.6f, { 0.0f, 1.5f });
            g.setColour (juce::Colours::white.withAlpha (0.08f));
            g.strokePath (outline, juce::PathStrokeType (0.8f), juce::AffineTransform::translation (0.0f, 0.8f));

            auto symbol = parts::lampSymbol (i == 0);
            symbol.applyTransform (transform);
            g.setColour (juce::Colour (0xff5a3a14).withAlpha (0.55f));
            g.fillPath (symbol);

            // The legend is centred 36 px right of the lamp's origin and starts 3 px below the
            // lamp's bottom.
            auto legend = lettering::outline (legends[i], legendStyle (6.5f, 1.25f), origin.x + 36.0f,
                                              origin.y + (float) parts::lampHeight + 3.0f);
            drawLegend (g, legend, amberLegend, lit);
        }

        // The light pipe at the left edge above the panel.
        juce::Rectangle<float> pipe (0.0f, 116.0f, 5.0f, 80.0f);
        auto pipePath = roundedRect (pipe, 2.0f);

        if (lit)
        {
            drawGlow (g, W, H, pipePath, juce::Colour (0xff2f8cff), 6.0f, 1.5f);
            // Lit: a radial gradient from a pale core at the pipe's middle to blue towards its
            // ends, over a wide glow.
            juce::ColourGradient core (juce::Colour (0xffcfe9ff), 0.0f, pipe.getCentreY(), juce::Colour (0xff3a96ff), 0.0f, pipe.getY(), true);
            g.setGradientFill (core);
        }
        else
        {
            g.setColour (juce::Colour (0xff141a22));
        }

        g.fillPath (pipePath);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.strokePath (pipePath, juce::PathStrokeType (0.8f));
    }

    //==============================================================================
    void drawKnobWells (juce::Graphics& g)
    {
        for (auto k : layout::knobs)
        {
            auto cx = (float) k.getX() + parts::knobCentreX;
            // The well centre is 6 px above the knob's base row. That is the same point the knob
            // renderer centres its 42 px reject circle on, so the 43 px ring just encloses the
            // cap's reach.
            auto cy = (float) k.getY() + parts::knobBaseY - 6.0f;

            // A chamfered ring, then the well floor.
            const float outer = 43.0f, inner = 39.0f;
            juce::Path ring;
            ring.addEllipse (cx - outer, cy - outer, outer * 2.0f, outer * 2.0f);
            // A linear gradient, dark at the top and light at the bottom, so the chamfer reads as
            // lit from above.
            juce::ColourGradient chamfer (juce::Colour (0xff15161a), cx, cy - outer, juce::Colour (0xff6a6e74), cx, cy + outer, false);
            g.setGradientFill (chamfer);
            g.fillPath (ring);

            juce::Path well;
            well.addEllipse (cx - inner, cy - inner, inner * 2.0f, inner * 2.0f);
            drawRecess (g, well, juce::Colour (0xff1c1e21), 7001, 3.0f);

            // Fine turned rings on the floor of the well.
            for (float r = 14.0f; r < inner - 2.0f; r += 3.0f)
            {
                // Radii 14, 17, ..., 35 give eight faint rings inside a 2 px margin of the floor's
                // edge.
                g.setColour (juce::Colours::white.withAlpha (0.025f));
                g.drawEllipse (cx - r, cy - r, r * 2.0f, r * 2.0f, 0.8f);
            }

            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.drawEllipse (cx - outer, cy - outer, outer * 2.0f, outer * 2.0f, 0.8f);
        }
    }

    //==============================================================================
    // Distance from a point to the tube's centre line, and the direction away from it.
    struct TubeSample
    {
        // Distance from the sample point to the nearest point on the centre line.
        float distance;
        // Unit vector from that nearest point to the sample; it is (0, 1) when the sample lies
        // exactly on the line.
        juce::Point<float> away;
    };

    // Brute-force nearest point over the five pieces of the tube's centre line, 7 px in from the
    // sides. The line runs down the left side from y = 470, through a quarter bend of radius 22,
    // along the bottom 9 px above the edge, through another bend and up the right side.
    TubeSample nearestOnTube (juce::Point<float> p)
    {
        const float left = 7.0f, right = (float) W - 7.0f, bottom = (float) H - 9.0f, top = 470.0f, bend = 22.0f;
        TubeSample best { 1.0e9f, {} };

        auto consider = [&best, p] (juce::Point<float> q)
        {
            auto d = p.getDistanceFrom (q);

            if (d < best.distance)
                best = { d, d > 0.0f ? (p - q) / d : juce::Point<float> (0.0f, 1.0f) };
        };

        auto onSegment = [&consider, p] (juce::Point<float> a, juce::Point<float> b)
        {
            auto ab = b - a;
            // Projects p onto the segment and clamps to its ends, so beyond an end the end point
            // itself is the candidate.
            auto t = juce::jlimit (0.0f, 1.0f, ((p - a).getDotProduct (ab)) / ab.getDotProduct (ab));
            consider (a + ab * t);
        };

        auto onArc = [&consider, p, bend] (juce::Point<float> centre, float fromAngle, float toAngle)
        {
            // Clamps p's angle about the bend centre into the arc's range. With y growing down,
            // halfPi is straight below the centre, so halfPi to pi is the lower-left quarter and 0
            // to halfPi the lower-right.
            auto a = std::atan2 (p.y - centre.y, p.x - centre.x);
            auto lo = juce::jmin (fromAngle, toAngle), hi = juce::jmax (fromAngle, toAngle);
            a = juce::jlimit (lo, hi, a);
            consider (centre + juce::Point<float> (std::cos (a), std::sin (a)) * bend);
        };

        const float halfPi = juce::MathConstants<float>::halfPi;
        onSegment ({ left, top }, { left, bottom - bend });
        onArc ({ left + bend, bottom - bend }, halfPi, juce::MathConstants<float>::pi);
        onSegment ({ left + bend, bottom }, { right - bend, bottom });
        onArc ({ right - bend, bottom - bend }, 0.0f, halfPi);
        onSegment ({ right, bottom - bend }, { right, top });
        return best;
    }

    // What a chrome surface facing this way reflects: a bright sky, a dark horizon, the panel below.
    float chromeEnvironment (float up, float side)
    {
        // up is the upward part of the reflected direction and side its rightward part. Up-facing
        // reflections see the bright sky and down-facing ones the darker ground, blended across a
        // narrow horizon band.
        auto sky = 0.72f + 0.28f * smoothStep (0.15f, 0.9f, up);
        auto ground = 0.22f + 0.25f * smoothStep (-1.0f, -0.25f, -up);
        auto horizon = smoothStep (-0.08f, 0.12f, up);
        auto level = ground + (sky - ground) * horizon;
        // Softbox: a narrow Gaussian band around side = -0.35 (width 0.12) that adds up to 0.25,
        // only on upward-facing reflections.
        auto softbox = std::exp (-std::pow ((side + 0.35f) / 0.12f, 2.0f)) * smoothStep (0.2f, 0.6f, up) * 0.25f;
        return juce::jlimit (0.0f, 1.0f, level + softbox);
    }

    void drawChromeTube (juce::Graphics& g)
    {
        const float radius = 6.5f;

        // Shadow of the tube on the panel.
        FloatImage shadow (W, H);

        // Rows above 440 are skipped because the tube starts at y = 470. Each pixel tests the
        // point 1 px left and 3 px up, so the shadow lands 1 px right and 3 px down of the tube.
        for (int y = 440; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (nearestOnTube ({ (float) x + 0.5f - 1.0f, (float) y + 0.5f - 3.0f }).distance < radius)
                    shadow.at (x, y) = { 0.0f, 0.0f, 0.0f, 0.75f };

        // Blurred and drawn before the tube, so the tube covers the shadow's core.
        blur (shadow, 3.0f);
        drawLayer (g, toImage (shadow), 0, 0);

        FloatImage tube (W, H);
        // 3 x 3 samples per pixel; misses add nothing, so edge pixels get partial coverage.
        const int samples = 3;

        for (int y = 440; y < H; ++y)
        {
            for (int x = 0; x < W; ++x)
            {
                Rgba sum;

                for (int sy = 0; sy < samples; ++sy)
                {
                    for (int sx = 0; sx < samples; ++sx)
                    {
                        juce::Point<float> p ((float) x + ((float) sx + 0.5f) / samples, (float) y + ((float) sy + 0.5f) / samples);
                        auto s = nearestOnTube (p);

                        if (s.distance >= radius)
                            continue;

                        // The tube's surface normal, the panel's view straight on; reflect and look up.
                        auto u = s.away * (s.distance / radius);
                        auto nz = std::sqrt (juce::jmax (0.0f, 1.0f - u.getDotProduct (u)));
                        // Reflecting the straight-on view about that normal gives in-panel
                        // components 2 * nz * u; y is negated for up because screen y grows down.
                        // Example: on the centre line u = 0 and nz = 1, so the ray reflects
                        // straight back with up = 0 and side = 0.
                        auto ry = 2.0f * nz * u.y;
                        auto rx = 2.0f * nz * u.x;
                        // Edges, where nz is near 0, darken to 55%, and a sharp 0.06 glint sits
                        // along the centre line.
                        auto level = chromeEnvironment (-ry, rx) * (0.55f + 0.45f * nz) + 0.06f * std::pow (nz, 20.0f);
                        // Slightly cool chrome: red and green are scaled down and blue up, capped
                        // at 1.
                        sum = sum + Rgba::opaque (level * 0.96f, level * 0.98f, juce::jmin (1.0f, level * 1.03f));
                    }
                }

                tube.at (x, y) = sum * (1.0f / (float) (samples * samples));
            }
        }

        drawLayer (g, toImage (tube), 0, 0);
    }
} // namespace

//==============================================================================
juce::Image drawBackground (bool lit)
{
    auto image = newArgb (W, H);

    {
        // The Graphics lives in its own scope, so it is destroyed and all drawing is finished
        // before the image is converted. Each section paints over the ones before it, the tube
        // comes after the readouts, and the four screws go on last.
        juce::Graphics g (image);
        drawHousing (g);
        drawHeader (g, lit);
        drawBandRow (g);
        drawFaderBays (g, lit);
        drawLampPanel (g, lit);
        drawKnobWells (g);
        drawReadouts (g, lit);
        drawChromeTube (g);

        drawScrew (g, 470.0f, 404.0f, 0.7f);
        drawScrew (g, 10.0f, 404.0f, 0.2f);
        drawScrew (g, 470.0f, 100.0f, 0.9f);
        drawScrew (g, 10.0f, 100.0f, 0.5f);
    }

    // The backgrounds carry no alpha channel.
    return image.convertedToFormat (juce::Image::RGB);
}

} // namespace artgen
