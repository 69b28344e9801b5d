/*
 * Turns text into fillable lettering paths without using fonts. addGlyph appends one character's
 * centre lines through Pen, which wraps the juce::Path calls and shifts x by the glyph's offset.
 * centreLines lays the glyphs out along a line, scales units to pixels and applies the slant.
 * stroked gives the centre lines their width, and outline and outlineFromLeft combine the two and
 * place the result. Lowercase bodies sit between y = 3 and the baseline on the 10-unit grid.
 */
#include "Lettering.h"

namespace artgen
{
namespace lettering
{
    namespace
    {
        // Builds centre lines in glyph units, shifted to the glyph's place in the line.
        // Arc angles are in degrees, 0 at twelve o'clock and growing clockwise.
        struct Pen
        {
            // Held by reference: every Pen call appends to the caller's path, so the Pen must not
            // outlive it.
            juce::Path& path;
            // Horizontal offset in units. Only x values are shifted; y is used as given.
            float dx;

            void move (float x, float y) { path.startNewSubPath (x + dx, y); }
            void line (float x, float y) { path.lineTo (x + dx, y); }

            void curve (float x1, float y1, float x2, float y2, float x3, float y3)
            {
                path.cubicTo (x1 + dx, y1, x2 + dx, y2, x3 + dx, y3);
            }

            // With newSubPath false, the arc continues the current sub-path, joined by a straight
            // line from the current point to its start.
            void arc (float cx, float cy, float rx, float ry, float fromDeg, float toDeg, bool newSubPath = false)
            {
                path.addCentredArc (cx + dx, cy, rx, ry, 0.0f,
                                    juce::degreesToRadians (fromDeg), juce::degreesToRadians (toDeg), newSubPath);
            }

            // Adds a closed ellipse as its own sub-path, centred on (cx + dx, cy).
            void ellipse (float cx, float cy, float rx, float ry)
            {
                path.addEllipse (cx + dx - rx, cy - ry, rx * 2.0f, ry * 2.0f);
            }

            // A separate stroke: it starts a new sub-path, so it is not joined to what came
            // before.
            void segment (float x1, float y1, float x2, float y2)
            {
                move (x1, y1);
                line (x2, y2);
            }

            // The S curve shared by 'S' and 's', squeezed into a box.
            void sCurve (float w, float top, float h)
            {
                // Curve points are designed in a 6.9 by 10 box and mapped into a box w wide and h
                // tall whose top is at top. For 'S' the mapping is the identity. For 's' (w 5.2,
                // top 3, h 7) the start point (6.6, 1.7) lands near (4.97, 4.19).
                auto X = [w] (float x) { return x * w / 6.9f; };
                auto Y = [top, h] (float y) { return top + y * h / 10.0f; };
                move (X (6.6f), Y (1.7f));
                curve (X (5.9f), Y (0.5f), X (4.7f), Y (0.0f), X (3.4f), Y (0.0f));
                curve (X (1.6f), Y (0.0f), X (0.3f), Y (1.0f), X (0.3f), Y (2.6f));
                curve (X (0.3f), Y (4.4f), X (2.0f), Y (4.7f), X (3.5f), Y (5.1f));
                curve (X (5.3f), Y (5.5f), X (6.9f), Y (6.0f), X (6.9f), Y (7.6f));
                curve (X (6.9f), Y (9.2f), X (5.4f), Y (10.0f), X (3.5f), Y (10.0f));
                curve (X (2.0f), Y (10.0f), X (0.8f), Y (9.5f), X (0.0f), Y (8.3f));
            }

            // Arch of 'n', 'h' and 'm': from the stem over the top and down.
            void arch (float left, float right, float top)
            {
                // r is half the arch width. For 'n' (0, 6.2, 3): r = 3.1, the stroke starts at (0,
                // 6.3), arcs around the centre (3.1, 6.1) from nine to three o'clock, and drops to
                // the baseline at (6.2, 10).
                auto r = (right - left) * 0.5f;
                // Starting 0.2 below the arc's left end gives a short line into the arc that
                // overlaps the stem.
                move (left, top + r + 0.2f);
                arc (left + r, top + r, r, r, 270.0f, 450.0f);
                line (right, 10.0f);
            }
        };
    } // namespace

    // Characters without a case fall to default, draw nothing and return 0, so in centreLines they
    // take up only the gap. Single-stroke glyphs such as 'I' also return 0: their stroke sits at x
    // = 0 and the gap alone spaces them.
    float addGlyph (juce::Path& path, juce::juce_wchar c, float xOffset)
    {
        Pen p { path, xOffset };

        switch (c)
        {
            // A space draws nothing and only advances by 3.2 units plus the gap.
            case ' ':
                return 3.2f;

            // 'A' is one stroke up to the apex and down, then a separate crossbar.
            case 'A':
                p.move (0.0f, 10.0f);
                p.line (4.0f, 0.0f);
                p.line (8.0f, 10.0f);
                p.segment (1.4f, 6.6f, 6.6f, 6.6f);
                return 8.0f;

            case 'B':
                p.move (0.0f, 0.0f);
                p.line (0.0f, 10.0f);
                p.move (0.0f, 0.0f);
                p.line (3.5f, 0.0f);
                // The 'B' bowls run clockwise from twelve to six o'clock around the right side.
                // The upper one ends at (3.5, 4.9), where the middle bar runs back to the stem.
                p.arc (3.5f, 2.45f, 2.5f, 2.45f, 0.0f, 180.0f);
                p.line (0.0f, 4.9f);
                p.move (3.5f, 4.9f);
                p.line (3.8f, 4.9f);
                p.arc (3.8f, 7.45f, 2.7f, 2.55f, 0.0f, 180.0f);
                p.line (0.0f, 10.0f);
                return 6.5f;

            case 'C':
                // Going from 48 down to -228 degrees sweeps anticlockwise over the top, the left
                // and the bottom, which leaves the opening on the right.
                p.arc (4.6f, 5.0f, 4.6f, 5.0f, 48.0f, -228.0f, true);
                return 8.0f;

            case 'D':
                p.move (0.0f, 0.0f);
                p.line (0.0f, 10.0f);
                p.line (2.8f, 10.0f);
                // The 'D' bowl runs from six o'clock up the right side to twelve. closeSubPath
                // then joins the stroke to its start at the top-left corner.
                p.arc (2.8f, 5.0f, 4.4f, 5.0f, 180.0f, 0.0f);
                p.line (0.0f, 0.0f);
                p.path.closeSubPath();
                return 7.2f;

            case 'E':
                p.move (6.0f, 0.0f);
                p.line (0.0f, 0.0f);
                p.line (0.0f, 10.0f);
                p.line (6.0f, 10.0f);
                p.segment (0.0f, 4.9f, 5.0f, 4.9f);
                return 6.0f;

            case 'F':
                p.move (6.0f, 0.0f);
                p.line (0.0f, 0.0f);
                p.line (0.0f, 10.0f);
                p.segment (0.0f, 4.9f, 5.0f, 4.9f);
                return 6.0f;

            case 'G':
                // 'G' continues on to -270 degrees, which is three o'clock at (9.4, 5). The line
                // back to (5.6, 5) forms the bar.
                p.arc (4.7f, 5.0f, 4.7f, 5.0f, 48.0f, -270.0f, true);
                p.line (5.6f, 5.0f);
                return 9.4f;

            case 'H':
                p.segment (0.0f, 0.0f, 0.0f, 10.0f);
                p.segment (7.0f, 0.0f, 7.0f, 10.0f);
                p.segment (0.0f, 4.9f, 7.0f, 4.9f);
                return 7.0f;

            case 'I':
                p.segment (0.0f, 0.0f, 0.0f, 10.0f);
                return 0.0f;

            case 'L':
                p.move (0.0f, 0.0f);
                p.line (0.0f, 10.0f);
                p.line (5.6f, 10.0f);
                return 5.6f;

            case 'M':
                p.move (0.0f, 10.0f);
                p.line (0.0f, 0.0f);
                p.line (4.5f, 7.4f);
                p.line (9.0f, 0.0f);
                p.line (9.0f, 10.0f);
                return 9.0f;

            case 'N':
                p.move (0.0f, 10.0f);
                p.line (0.0f, 0.0f);
                p.line (7.2f, 10.0f);
                p.line (7.2f, 0.0f);
                return 7.2f;

            case 'O':
                p.ellipse (5.0f, 5.0f, 5.0f, 5.0f);
                return 10.0f;

            case 'R':
                p.move (0.0f, 10.0f);
                p.line (0.0f, 0.0f);
                p.line (3.7f, 0.0f);
                p.arc (3.7f, 2.55f, 2.6f, 2.55f, 0.0f, 180.0f);
                p.line (0.0f, 5.1f);
                p.segment (3.3f, 5.1f, 6.6f, 10.0f);
                return 6.6f;

            case 'S':
                p.sCurve (6.9f, 0.0f, 10.0f);
                return 6.9f;

            case 'T':
                p.segment (0.0f, 0.0f, 7.0f, 0.0f);
                p.segment (3.5f, 0.0f, 3.5f, 10.0f);
                return 7.0f;

            case 'U':
                p.move (0.0f, 0.0f);
                p.line (0.0f, 6.4f);
                // The 'U' bowl goes from 270 down to 90 degrees through six o'clock, from the left
                // stem's foot at (0, 6.4) to the right stem.
                p.arc (3.6f, 6.4f, 3.6f, 3.6f, 270.0f, 90.0f);
                p.line (7.2f, 0.0f);
                return 7.2f;

            case 'W':
                p.move (0.0f, 0.0f);
                p.line (2.75f, 10.0f);
                p.line (5.5f, 2.0f);
                p.line (8.25f, 10.0f);
                p.line (11.0f, 0.0f);
                return 11.0f;

            case 'a':
                p.ellipse (3.3f, 6.5f, 3.3f, 3.5f);
                p.segment (6.6f, 3.0f, 6.6f, 10.0f);
                return 6.6f;

            case 'd':
                p.ellipse (3.3f, 6.5f, 3.3f, 3.5f);
                p.segment (6.6f, 0.0f, 6.6f, 10.0f);
                return 6.6f;

            case 'e':
                p.move (0.0f, 6.5f);
                p.line (7.0f, 6.5f);
                // 'e': the bar runs left to right at y = 6.5. The arc then continues anticlockwise
                // from three o'clock over the top and around to -222 degrees, leaving the lower
                // right open.
                p.arc (3.5f, 6.5f, 3.5f, 3.5f, 90.0f, -222.0f);
                return 7.0f;

            case 'h':
                p.segment (0.0f, 0.0f, 0.0f, 10.0f);
                p.arch (0.0f, 6.2f, 3.0f);
                return 6.2f;

            case 'm':
                p.segment (0.0f, 3.0f, 0.0f, 10.0f);
                p.arch (0.0f, 4.6f, 3.0f);
                p.arch (4.6f, 9.2f, 3.0f);
                return 9.2f;

            case 'n':
                p.segment (0.0f, 3.0f, 0.0f, 10.0f);
                p.arch (0.0f, 6.2f, 3.0f);
                return 6.2f;

            case 'o':
                p.ellipse (3.5f, 6.5f, 3.5f, 3.5f);
                return 7.0f;

            case 'p':
                // The 'p' stem descends to 13, three units below the baseline. outline places text
                // by its top, so the descender does not shift the line.
                p.segment (0.0f, 3.0f, 0.0f, 13.0f);
                p.ellipse (3.4f, 6.5f, 3.4f, 3.5f);
                return 6.8f;

            case 's':
                p.sCurve (5.2f, 3.0f, 7.0f);
                return 5.2f;

            case '%':
                p.ellipse (1.9f, 2.3f, 1.9f, 2.3f);
                p.ellipse (6.1f, 7.7f, 1.9f, 2.3f);
                p.segment (6.6f, 0.0f, 1.4f, 10.0f);
                return 8.0f;

            case '0':
                p.ellipse (3.2f, 5.0f, 3.2f, 5.0f);
                return 6.4f;

            case '1':
                p.move (1.0f, 2.3f);
                p.line (3.6f, 0.0f);
                p.line (3.6f, 10.0f);
                return 3.6f;

            case '2':
                // The '2' hook is its own sub-path. The arc's end joins by straight lines to the
                // foot and then along the baseline.
                p.arc (3.2f, 2.9f, 3.1f, 2.9f, -72.0f, 122.0f, true);
                p.line (0.0f, 10.0f);
                p.line (6.4f, 10.0f);
                return 6.4f;

            case '3':
                p.arc (3.1f, 2.5f, 2.9f, 2.5f, -68.0f, 180.0f, true);
                p.line (2.4f, 5.0f);
                // The lower bowl of '3' continues from the middle bar without starting a new
                // sub-path.
                p.arc (3.1f, 7.45f, 3.3f, 2.55f, 0.0f, 246.0f, false);
                return 6.4f;

            case '4':
                p.move (5.0f, 10.0f);
                p.line (5.0f, 0.0f);
                p.line (0.0f, 7.0f);
                p.line (6.6f, 7.0f);
                return 6.6f;

            case '5':
                p.move (6.0f, 0.0f);
                p.line (0.7f, 0.0f);
                p.line (0.3f, 4.6f);
                p.curve (1.0f, 4.1f, 2.1f, 3.8f, 3.2f, 3.8f);
                p.curve (5.2f, 3.8f, 6.4f, 5.2f, 6.4f, 6.9f);
                p.curve (6.4f, 8.8f, 5.0f, 10.0f, 3.2f, 10.0f);
                p.curve (1.8f, 10.0f, 0.7f, 9.4f, 0.0f, 8.4f);
                return 6.4f;

            case '6':
                p.move (5.7f, 1.0f);
                p.curve (4.9f, 0.2f, 4.0f, 0.0f, 3.3f, 0.0f);
                p.curve (1.0f, 0.0f, 0.0f, 2.5f, 0.0f, 7.0f);
                // The '6' stroke ends at (0, 7), the left point of the bowl ellipse, so the two
                // meet.
                p.ellipse (3.2f, 7.0f, 3.2f, 3.0f);
                return 6.4f;

            case '7':
                p.move (0.0f, 0.0f);
                p.line (6.4f, 0.0f);
                p.line (2.2f, 10.0f);
                return 6.4f;

            case '8':
                p.ellipse (3.2f, 2.5f, 2.8f, 2.5f);
                p.ellipse (3.2f, 7.45f, 3.2f, 2.55f);
                return 6.4f;

            case '9':
                // The '9' tail starts at (6.4, 3), the right point of the bowl ellipse.
                p.ellipse (3.2f, 3.0f, 3.2f, 3.0f);
                p.move (6.4f, 3.0f);
                p.curve (6.4f, 7.5f, 5.4f, 10.0f, 3.1f, 10.0f);
                p.curve (2.4f, 10.0f, 1.5f, 9.8f, 0.7f, 9.0f);
                return 6.4f;

            default:
                return 0.0f;
        }
    }

    // Glyphs are laid out in units, with x advancing by each width plus gap; the whole path is
    // then scaled and sheared once. The gap adds the stroke width, converted to units, to
    // tracking, so the clear space between glyphs does not shrink as the weight grows. With
    // capHeight 8 and weight 1.4, scale is 0.8 and gap = 2.2 + 1.75 = 3.95 units. Empty text gives
    // an empty path.
    juce::Path centreLines (const juce::String& text, const Style& style)
    {
        juce::Path units;
        float x = 0.0f;
        auto scale = style.capHeight / 10.0f;
        auto gap = style.tracking + style.weight / scale;

        for (auto c : text)
            x += addGlyph (units, c, x) + gap;

        // Shear about the baseline so the letters lean without leaving it.
        units.applyTransform (juce::AffineTransform::scale (scale)
                                  .followedBy (juce::AffineTransform::shear (-style.slant, 0.0f))
                                  .translated (style.slant * style.capHeight, 0.0f));
        return units;
    }

    // Rounded caps and curved joins make the ink reach weight / 2 past every end and side of a
    // centre line; outline and outlineFromLeft rely on that half weight.
    juce::Path stroked (const juce::Path& lines, float weight)
    {
        juce::Path result;
        juce::PathStrokeType (weight, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (result, lines);
        return result;
    }

    juce::Path outline (const juce::String& text, const Style& style, float centreX, float top)
    {
        auto path = stroked (centreLines (text, style), style.weight);
        auto bounds = path.getBounds();
        // Horizontal placement uses the ink bounds, but vertical placement only adds weight / 2 to
        // top, because capital tops have their centre lines at y = 0. Lowercase letters and
        // descenders therefore do not move the line vertically.
        path.applyTransform (juce::AffineTransform::translation (centreX - bounds.getCentreX(), top + style.weight * 0.5f));
        return path;
    }

    juce::Path outlineFromLeft (const juce::String& text, const Style& style, float left, float top)
    {
        auto path = stroked (centreLines (text, style), style.weight);
        // Uses the same vertical rule. Horizontally, the ink's left edge, which includes the
        // stroke's half weight and any slant, is moved to left.
        path.applyTransform (juce::AffineTransform::translation (left - path.getBounds().getX(), top + style.weight * 0.5f));
        return path;
    }

} // namespace lettering
} // namespace artgen
