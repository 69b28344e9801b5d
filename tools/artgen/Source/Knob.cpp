/*
 * Renders the knob sprite strip. Each frame ray-marches a signed-distance model of a ribbed,
 * flared, domed cap, shades every hit, and lays the result over a soft drop shadow and a tight
 * contact shadow on the panel. renderKnobFrame drives the per-pixel loop: it calls trace, which
 * takes its step sizes from KnobModel::distance, and then shade, which uses KnobModel::normal and
 * rib. drawKnob calls it once per frame, with the cap turned a further knobDegreesPerFrame each
 * time, and stacks the frames top to bottom in one image.
 */
#include "Art.h"

#include <cmath>

namespace artgen
{
namespace
{
    // A minimal 3D vector for the ray marcher. normalised scales by one over the length, so it
    // needs a nonzero vector.
    struct Vec3
    {
        float x, y, z;

        Vec3 operator+ (Vec3 o) const noexcept { return { x + o.x, y + o.y, z + o.z }; }
        Vec3 operator- (Vec3 o) const noexcept { return { x - o.x, y - o.y, z - o.z }; }
        Vec3 operator* (float k) const noexcept { return { x * k, y * k, z * k }; }
        float dot (Vec3 o) const noexcept { return x * o.x + y * o.y + z * o.z; }
        Vec3 normalised() const noexcept { return *this * (1.0f / std::sqrt (dot (*this))); }
    };

    constexpr float pi = juce::MathConstants<float>::pi;

    // The cap is modelled in 3D (z up, the axis through the origin) and ray-marched, so the
    // ribs, the rounded rim and the light on them stay consistent as the cap turns.
    struct KnobModel
    {
        float phase = 0.0f;           // radians, counter-clockwise seen from above
        float radius = parts::knobRadius;
        // Model units are pixels, because trace maps screen offsets one to one onto the view
        // plane.
        float height = 19.0f;
        float flare = 1.6f;           // the skirt widens a little towards the panel
        float ribDepth = 2.6f;
        float ribHalfWidth = juce::degreesToRadians (9.5f);
        float rimRounding = 3.2f;
        float dome = 1.0f;

        // Rib profile at a polar angle: 1 on a rib's centre line, 0 more than ribHalfWidth away,
        // with a smoothstep in between. The angle, less phase, is folded onto the nearest multiple
        // of pi/3, which gives six ribs. Example: 4.75 degrees from a rib centre gives t = 0.5 and
        // a height of 0.5 * 0.5 * (3 - 1) = 0.5.
        float rib (float angle) const noexcept
        {
            const float spacing = pi / 3.0f;
            auto a = angle - phase;
            a -= spacing * std::round (a / spacing);
            auto t = juce::jlimit (0.0f, 1.0f, 1.0f - std::abs (a) / ribHalfWidth);
            return t * t * (3.0f - 2.0f * t);
        }

        // Polynomial smooth maximum. It equals the larger argument once the two differ by k or
        // more, because h reaches 0 or 1. Near equality it adds up to k / 4 (at a = b, h = 0.5),
        // which pulls the surface inward and rounds the edge where side and top meet.
        static float smoothMax (float a, float b, float k) noexcept
        {
            auto h = juce::jlimit (0.0f, 1.0f, 0.5f - 0.5f * (b - a) / k);
            return b + (a - b) * h + k * h * (1.0f - h);
        }

        // Signed distance estimate, negative inside: the intersection, by max, of the ribbed and
        // flared side wall, the domed top and the panel plane z = 0.
        float distance (Vec3 p) const noexcept
        {
            auto r = std::sqrt (p.x * p.x + p.y * p.y);
            auto angle = std::atan2 (p.y, p.x);
            auto zn = juce::jlimit (0.0f, 1.0f, p.z / height);
            // The ribs run down the skirt and die away just under the rim.
            auto ribHeight = 1.0f - smoothStep (height - 4.5f, height - 1.0f, p.z);
            // At z = 0 the skirt radius is radius + flare; at the top it is radius. A rib adds up
            // to ribDepth wherever ribHeight is still 1.
            auto sideRadius = radius + flare * (1.0f - zn) + ribDepth * rib (angle) * ribHeight;
            // The 0.8 shortens the estimate, since the flare and ribs make the radial difference
            // only approximate, so marching steps do not overshoot the surface.
            auto side = (r - sideRadius) * 0.8f;
            // The dome lifts the top by dome units on the axis, falling to 0 at r = radius and
            // staying 0 beyond it.
            auto topZ = height + dome * (1.0f - juce::jmin (1.0f, (r * r) / (radius * radius)));
            auto top = p.z - topZ;
            // The -p.z term cuts the solid off at the panel, so no hit is found below z = 0.
            return juce::jmax (smoothMax (side, top, rimRounding), -p.z);
        }

        // Surface normal as the normalised central-difference gradient of distance, with a 0.2
        // step on each axis, which costs six distance calls.
        Vec3 normal (Vec3 p) const noexcept
        {
            const float e = 0.2f;
            return Vec3 { distance (p + Vec3 { e, 0, 0 }) - distance (p - Vec3 { e, 0, 0 }),
                          distance (p + Vec3 { 0, e, 0 }) - distance (p - Vec3 { 0, e, 0 }),
                          distance (p + Vec3 { 0, 0, e }) - distance (p - Vec3 { 0, 0, e }) }
                .normalised();
        }
    };

    // Seen slightly from above: the view tilts this far from looking straight down.
    const float tilt = juce::degreesToRadians (30.0f);
    // viewDir, screenDown and screenRight are mutually perpendicular unit vectors, so screen
    // offsets (sx, sy) map onto a plane normal to the view.
    const Vec3 viewDir { 0.0f, std::sin (tilt), -std::cos (tilt) }; // into the scene
    const Vec3 screenDown { 0.0f, -std::cos (tilt), -std::sin (tilt) };
    const Vec3 screenRight { 1.0f, 0.0f, 0.0f };

    struct Hit
    {
        bool found = false;
        Vec3 position {};
    };

    // Orthographic ray march. Each ray starts 60 units back along the view from its screen point
    // and advances by the distance estimate until it comes within 0.01 of the surface. It gives up
    // after 160 steps or 140 units and returns found = false.
    Hit trace (const KnobModel& model, float sx, float sy)
    {
        auto origin = screenRight * sx + screenDown * sy - viewDir * 60.0f;
        float t = 0.0f;

        for (int step = 0; step < 160 && t < 140.0f; ++step)
        {
            auto p = origin + viewDir * t;
            auto d = model.distance (p);

            if (d < 0.01f)
                return { true, p };

            // The 0.02 floor keeps the ray moving where the estimate is tiny or slightly negative.
            t += juce::jmax (d, 0.02f);
        }

        return {};
    }

    // Returns the brightness of a hit point as an RGB triple that can exceed 1; renderKnobFrame
    // clamps each channel.
    Vec3 shade (const KnobModel& model, Vec3 p)
    {
        auto n = model.normal (p);
        const auto light = Vec3 { -0.55f, 0.45f, 0.72f }.normalised();
        const auto fill = Vec3 { 0.6f, -0.5f, 0.4f }.normalised();
        auto eye = viewDir * -1.0f;
        // The Blinn-Phong half vector between key light and eye, used for both the tight highlight
        // and the broad sheen.
        auto halfway = (light + eye).normalised();

        auto r = std::sqrt (p.x * p.x + p.y * p.y);
        // 0 on the skirt, ramping to 1 over the last two units below the cap height. It confines
        // the rings to the top and keeps rib shading off it.
        auto onTop = smoothStep (model.height - 2.5f, model.height - 0.5f, p.z);

        // Fine turned rings on the top face; they are round, so they do not move as the cap turns.
        auto rings = 1.0f + onTop * 0.02f * std::sin (r * 2.6f);

        // Wrapped diffuse: it only reaches zero at n·light = -0.25, so the shaded side does not
        // cut off sharply.
        auto diffuse = juce::jmax (0.0f, (n.dot (light) + 0.25f) / 1.25f);
        auto fillLight = juce::jmax (0.0f, n.dot (fill)) * 0.18f;
        auto sky = 0.5f + 0.5f * n.z;
        // Exponent 36 gives a tight highlight; the exponent 6 below gives a wide, faint sheen.
        auto specular = std::pow (juce::jmax (0.0f, n.dot (halfway)), 36.0f) * 0.38f;
        auto sheen = std::pow (juce::jmax (0.0f, n.dot (halfway)), 6.0f) * 0.08f;

        // Light reaches the foot of the skirt and the hollows beside the ribs less.
        auto occlusion = 0.72f + 0.28f * smoothStep (0.0f, model.height * 0.8f, p.z);
        // On the skirt, the hollows between ribs (rib = 0) drop to 0.82 of the light; rib crests
        // and the top keep the full amount.
        auto ribShade = 1.0f - (1.0f - onTop) * 0.18f * (1.0f - model.rib (std::atan2 (p.y, p.x)));

        auto facing = juce::jmax (0.0f, n.dot (eye));
        auto light01 = (0.28f * sky + 0.55f * diffuse + 0.22f * facing + fillLight) * occlusion * ribShade * rings;
        const Vec3 albedo { 0.80f, 0.805f, 0.815f };
        return albedo * light01 + Vec3 { 1.0f, 1.0f, 1.0f } * (specular + sheen);
    }

    // One frame of the cap at the given phase, the size of one knob cell, with its alpha taken
    // from coverage.
    FloatImage renderKnobFrame (float phase)
    {
        const int w = parts::knobWidth, h = parts::knobHeight;
        KnobModel model;
        model.phase = phase;

        FloatImage cap (w, h);
        // 4 x 4 samples per pixel, so 16 rays, for antialiased edges.
        const int samples = 4;

        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                Rgba sum;

                for (int sy = 0; sy < samples; ++sy)
                {
                    for (int sx = 0; sx < samples; ++sx)
                    {
                        // Samples sit at the centres of a 4 x 4 subgrid, measured from the knob's
                        // centre column and base row.
                        auto px = (float) x + ((float) sx + 0.5f) / samples - parts::knobCentreX;
                        auto py = (float) y + ((float) sy + 0.5f) / samples - parts::knobBaseY;

                        // Quick reject outside the cap's reach.
                        if (px * px + (py + 6.0f) * (py + 6.0f) > 42.0f * 42.0f)
                            continue;

                        auto hit = trace (model, px, py);

                        // Hits add their clamped colour with alpha 1 and misses add nothing. After
                        // dividing by 16, an edge pixel where 8 samples hit ends with alpha 0.5.
                        if (hit.found)
                        {
                            auto c = shade (model, hit.position);
                            sum = sum + Rgba { juce::jlimit (0.0f, 1.0f, c.x), juce::jlimit (0.0f, 1.0f, c.y), juce::jlimit (0.0f, 1.0f, c.z), 1.0f };
                        }
                    }
                }

                cap.at (x, y) = sum * (1.0f / (float) (samples * samples));
            }
        }

        // Shadow on the panel: a soft pool down and to the right, and a tight contact shadow.
        FloatImage shadow (w, h);
        // Both shadow ellipses are based on knobRadius + 2 and squashed vertically by cos(tilt),
        // which is the cap's circular foot as the tilted view sees it.
        auto footprint = parts::knobRadius + 2.0f;

        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                // The soft pool is shifted 3 px right and 4 px down, then blurred widely.
                auto dx = ((float) x + 0.5f - parts::knobCentreX - 3.0f) / footprint;
                auto dy = ((float) y + 0.5f - parts::knobBaseY - 4.0f) / (footprint * std::cos (tilt));
                auto inside = dx * dx + dy * dy <= 1.0f ? 1.0f : 0.0f;
                shadow.at (x, y) = Rgba { 0.0f, 0.0f, 0.0f, inside * 0.62f };
            }
        }

        blur (shadow, 4.5f);

        FloatImage contact (w, h);

        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                // The contact shadow is slightly smaller, only 1 px down, and blurred much less,
                // so it stays tight under the skirt.
                auto dx = ((float) x + 0.5f - parts::knobCentreX) / (footprint - 0.5f);
                auto dy = ((float) y + 0.5f - parts::knobBaseY - 1.0f) / ((footprint - 0.5f) * std::cos (tilt));
                auto inside = dx * dx + dy * dy <= 1.0f ? 1.0f : 0.0f;
                contact.at (x, y) = Rgba { 0.0f, 0.0f, 0.0f, inside * 0.55f };
            }
        }

        blur (contact, 1.4f);

        // Composes from the bottom up: the pool, the contact shadow over it, and the cap over
        // both.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                cap.at (x, y) = cap.at (x, y).over (contact.at (x, y).over (shadow.at (x, y)));

        return cap;
    }
} // namespace

// Builds a vertical strip of knobFrames cells, each knobHeight tall; frame n shows the cap turned
// n * knobDegreesPerFrame degrees.
juce::Image drawKnob()
{
    auto image = newArgb (parts::knobWidth, parts::knobHeight * parts::knobFrames);
    juce::Graphics g (image);

    for (int frame = 0; frame < parts::knobFrames; ++frame)
    {
        auto phase = juce::degreesToRadians (parts::knobDegreesPerFrame * (float) frame);
        drawLayer (g, toImage (renderKnobFrame (phase)), 0, frame * parts::knobHeight);
    }

    return image;
}

} // namespace artgen
