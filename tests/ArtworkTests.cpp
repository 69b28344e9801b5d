// Checks the committed editor art against the rules the editor's drawing code relies on:
// sizes, pixel formats, frame layouts, transparency, glyph cells, and the alignment of the
// panel with the controls drawn over it.

#include <catch2/catch.hpp>

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
// Resolves an asset name against the TESSAPHONE_ASSETS_DIR build macro, so every test reads the
// committed files rather than anything bundled into the editor binary.
juce::File assetFile (const char* name)
{
    return juce::File (juce::String (TESSAPHONE_ASSETS_DIR)).getChildFile (name);
}

// Decodes the file through JUCE and stops the whole test case with REQUIRE if decoding fails; INFO
// attaches the file name to that failure.
juce::Image loadAsset (const char* name)
{
    auto image = juce::ImageFileFormat::loadFrom (assetFile (name));
    INFO (name);
    REQUIRE (image.isValid());
    return image;
}

// Holds the fields of the PNG signature and first chunk. The defaults, especially colourType and
// interlace of -1, fail every later comparison when the file is too short to parse.
struct PngHeader
{
    bool signatureOk = false, ihdrFirst = false;
    int width = 0, height = 0, bitDepth = 0, colourType = -1, interlace = -1;
};

// Reads the raw bytes rather than the decoded image, because JUCE's decoder converts every file to
// its own formats and hides the stored bit depth, colour type and interlacing.
PngHeader readPngHeader (const char* name)
{
    juce::MemoryBlock data;
    assetFile (name).loadFileAsData (data);
    PngHeader header;

    // 33 bytes is the 8-byte signature plus the IHDR chunk's 4-byte length, 4-byte type, 13 data
    // bytes and 4-byte CRC; anything shorter leaves the failing defaults in place.
    if (data.getSize() < 33)
        return header;

    auto bytes = static_cast<const juce::uint8*> (data.getData());
    // PNG stores multi-byte integers big-endian, so the four bytes are assembled most significant
    // first; for example 00 00 01 E0 gives 480.
    auto be32 = [bytes] (int offset)
    {
        return (int) (((juce::uint32) bytes[offset] << 24) | ((juce::uint32) bytes[offset + 1] << 16)
                      | ((juce::uint32) bytes[offset + 2] << 8) | (juce::uint32) bytes[offset + 3]);
    };

    const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    header.signatureOk = std::equal (std::begin (signature), std::end (signature), bytes);
    // The PNG standard requires IHDR as the first chunk with a data length of exactly 13, so both
    // are checked together.
    header.ihdrFirst = be32 (8) == 13 && std::memcmp (bytes + 12, "IHDR", 4) == 0;
    // IHDR data starts at offset 16: width and height as 32-bit integers, then bit depth (24),
    // colour type (25), compression (26), filter (27) and interlace method (28).
    header.width = be32 (16);
    header.height = be32 (20);
    header.bitDepth = bytes[24];
    header.colourType = bytes[25];
    header.interlace = bytes[28];
    return header;
}

// PNG colour type codes: 2 is truecolour without alpha, 6 is truecolour with alpha.
constexpr int colourTypeRgb = 2;
constexpr int colourTypeRgba = 6;

int alphaAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha();
}

// Brightness as it shows over black: premultiplied, 0 to 255.
float shownLevel (const juce::Image& image, int x, int y)
{
    // Weights the channels with the Rec. 601 luma coefficients and then scales by alpha, so a
    // fully transparent pixel counts as 0 whatever its colour.
    auto c = image.getPixelAt (x, y);
    return (c.getRed() * 0.299f + c.getGreen() * 0.587f + c.getBlue() * 0.114f) * c.getFloatAlpha();
}

// The area must be non-empty, because the sum is divided by its pixel count; the sum is kept in
// double so large areas lose no precision.
float meanLevel (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += shownLevel (image, x, y);

    return (float) (sum / (double) (area.getWidth() * area.getHeight()));
}

// Returns 0 for an empty or fully transparent area, which is what the "fully transparent frame"
// checks compare against.
int maxAlpha (const juce::Image& image, juce::Rectangle<int> area)
{
    int result = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            result = juce::jmax (result, alphaAt (image, x, y));

    return result;
}

// Visits every pixel of the area in row order and counts those the predicate accepts; the image
// and the predicate are passed by reference and not copied.
int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& predicate)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (predicate (image.getPixelAt (x, y)))
                ++count;

    return count;
}

// Assumes the frames are stacked vertically at equal height. Integer division drops any remainder
// rows, so with 104 rows and 2 frames each frame is 52 rows, and frame 1 starts at row 52.
juce::Rectangle<int> frameArea (const juce::Image& image, int frames, int frame)
{
    auto h = image.getHeight() / frames;
    return { 0, frame * h, image.getWidth(), h };
}

// The bounding box of the pixels with at least minAlpha, by default any alpha at all.
juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area, int minAlpha = 1)
{
    // Starts with left past the right edge and right before the left edge, so if no pixel
    // qualifies, right < left and the function returns an empty rectangle.
    int left = area.getRight(), right = area.getX() - 1, top = area.getBottom(), bottom = area.getY() - 1;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            if (alphaAt (image, x, y) >= minAlpha)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
        }
    }

    if (right < left)
        return {};

    // The result is relative to the area's origin, not the image's. For instance, ink at image row
    // 257 in glyph cell 10 (rows 240 to 263) reports y = 17, which lets callers compare it with
    // per-cell boxes.
    return { left - area.getX(), top - area.getY(), right - left + 1, bottom - top + 1 };
}

// Accepts opaque warm pixels: strong red, medium green between 110 and 230, and little blue. Pure
// yellow, white and red all fall outside this range.
bool isAmber (juce::Colour c)
{
    return c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() > 110 && c.getGreen() < 230 && c.getBlue() < 110;
}
} // namespace

//==============================================================================
TEST_CASE ("Every image has the size and pixel format the editor expects", "[artwork]")
{
    // Lists the expected size and PNG colour type of each asset; the switch, lamp and knob heights
    // are whole multiples of the frame heights the other tests slice them into.
    struct Entry
    {
        const char* name;
        int width, height, colourType;
    };

    const Entry expected[] = {
        { "background_on.png", 480, 640, colourTypeRgb },
        { "background_off.png", 480, 640, colourTypeRgb },
        { "logo.png", 235, 53, colourTypeRgba },
        { "enable_button.png", 44, 88, colourTypeRgba },
        { "band8_button.png", 72, 66, colourTypeRgba },
        { "band16_button.png", 72, 66, colourTypeRgba },
        { "band32_button.png", 72, 66, colourTypeRgba },
        { "fader_thumb.png", 116, 142, colourTypeRgba },
        { "knob.png", 112, 520, colourTypeRgba },
        { "sidechain_lamp.png", 63, 104, colourTypeRgba },
        { "input_lamp.png", 63, 104, colourTypeRgba },
        { "digits_blue.png", 14, 312, colourTypeRgba },
        { "digits_yellow.png", 14, 312, colourTypeRgba },
    };

    for (const auto& entry : expected)
    {
        // Each entry gets its own Catch section named after the file, so a failure names the
        // asset, and one bad file does not hide checks on the others.
        DYNAMIC_SECTION (entry.name)
        {
            auto header = readPngHeader (entry.name);
            CHECK (header.signatureOk);
            CHECK (header.ihdrFirst);
            CHECK (header.width == entry.width);
            CHECK (header.height == entry.height);
            // Every asset must be 8 bits per channel and non-interlaced (interlace method 0).
            CHECK (header.bitDepth == 8);
            CHECK (header.colourType == entry.colourType);
            CHECK (header.interlace == 0);

            // The decoded image is checked too, so the header fields and JUCE's view of the file
            // must agree. An RGB file must load without an alpha channel, and an RGBA file with
            // one.
            auto image = loadAsset (entry.name);
            CHECK (image.getWidth() == entry.width);
            CHECK (image.getHeight() == entry.height);
            CHECK (image.hasAlphaChannel() == (entry.colourType == colourTypeRgba));
        }
    }
}

//==============================================================================
TEST_CASE ("Switches: the off frame is fully transparent, the on frame shows the lit control", "[artwork]")
{
    // Each switch image holds two frames stacked vertically: frame 0 above, frame 1 below.
    for (auto name : { "enable_button.png", "band8_button.png", "band16_button.png", "band32_button.png" })
    {
        DYNAMIC_SECTION (name)
        {
            auto image = loadAsset (name);
            // The top frame must have alpha 0 everywhere, so drawing it leaves the background
            // showing unchanged.
            CHECK (maxAlpha (image, frameArea (image, 2, 0)) == 0);

            auto lower = frameArea (image, 2, 1);
            auto visible = countPixels (image, lower, [] (juce::Colour c) { return c.getAlpha() > 200; });
            // More than a third of the lower frame must be nearly opaque; for a 72 by 33 band
            // frame that is over 792 of its 2376 pixels.
            CHECK (visible > lower.getWidth() * lower.getHeight() / 3);
        }
    }

    SECTION ("the lit power key is opaque throughout, glowing orange-red with a white bolt")
    {
        auto image = loadAsset ("enable_button.png");
        auto lower = frameArea (image, 2, 1);
        // No pixel of the lit key's frame may have alpha below 255, so the background under the
        // switch never shows through when it is on.
        CHECK (countPixels (image, lower, [] (juce::Colour c) { return c.getAlpha() < 255; }) == 0);

        auto orangeRed = countPixels (image, lower, [] (juce::Colour c)
                                      { return c.getRed() > 190 && c.getGreen() < 150 && c.getBlue() < 100; });
        auto white = countPixels (image, lower, [] (juce::Colour c)
                                  { return c.getRed() > 235 && c.getGreen() > 225 && c.getBlue() > 200; });
        CHECK (orangeRed > 300);
        CHECK (white > 40);

        // The bolt sits in the middle of the key.
        auto centre = image.getPixelAt (22, 44 + 22);
        CHECK (centre.getAlpha() == 255);
    }

    SECTION ("the lit band plates carry a bright yellow numeral inside an orange-red rim")
    {
        for (auto name : { "band8_button.png", "band16_button.png", "band32_button.png" })
        {
            INFO (name);
            auto image = loadAsset (name);
            auto lower = frameArea (image, 2, 1);
            // The yellow test needs red above 240 and blue below 170, which keeps it apart from
            // the rim test's green below 130.
            auto yellow = countPixels (image, lower, [] (juce::Colour c)
                                       { return c.getAlpha() > 220 && c.getRed() > 240 && c.getGreen() > 220 && c.getBlue() < 170; });
            auto rim = countPixels (image, lower, [] (juce::Colour c)
                                    { return c.getAlpha() > 150 && c.getRed() > 200 && c.getGreen() < 130 && c.getBlue() < 90; });
            CHECK (yellow > 20);
            CHECK (rim > 40);

            // The plate is translucent somewhere: the grey plate of the panel shows through it.
            auto translucent = countPixels (image, lower, [] (juce::Colour c) { return c.getAlpha() > 100 && c.getAlpha() < 250; });
            CHECK (translucent > 200);
        }

        // The three plates differ only by their numerals.
        auto eight = loadAsset ("band8_button.png");
        auto sixteen = loadAsset ("band16_button.png");
        int differing = 0;

        for (int y = 33; y < 66; ++y)
            for (int x = 0; x < 72; ++x)
                if (eight.getPixelAt (x, y) != sixteen.getPixelAt (x, y))
                    ++differing;

        CHECK (differing > 30);
    }
}

//==============================================================================
TEST_CASE ("Glyph strips follow the cell rules the read-outs are laid out by", "[artwork]")
{
    // Pairs each digit strip with the single colour its glyph pixels must carry.
    struct Strip
    {
        const char* name;
        juce::Colour colour;
    };

    const Strip strips[] = { { "digits_blue.png", juce::Colour (187, 222, 255) },
                             { "digits_yellow.png", juce::Colour (254, 228, 102) } };

    // Each strip is one column of 13 cells, each 14 by 24. Cells 0 to 9 hold the digits, and cells
    // 10, 11 and 12 hold the point, the plus and the minus, as the box table below uses them.
    const int cellW = 14, cellH = 24;

    for (const auto& strip : strips)
    {
        // The nested SECTIONs inside this dynamic section make Catch rerun the test case once for
        // each leaf, per strip, reloading the image each time.
        DYNAMIC_SECTION (strip.name)
        {
            auto image = loadAsset (strip.name);
            REQUIRE (image.getHeight() == cellH * 13);
            // Gives cell n in image coordinates: rows n times 24 up to n times 24 plus 23, all 14
            // columns. This is also the area that inkBounds results are relative to.
            auto cell = [] (int index) { return juce::Rectangle<int> (0, index * 24, 14, 24); };

            SECTION ("the digits run from the top row to the bottom row of their cells")
            {
                for (int digit = 0; digit < 10; ++digit)
                {
                    INFO ("digit " << digit);
                    auto area = cell (digit);
                    // withHeight(1) keeps only the cell's top row and withTrimmedTop(cellH - 1)
                    // only its bottom row; each must hold at least half-opaque ink.
                    CHECK (maxAlpha (image, area.withHeight (1)) >= 128);
                    CHECK (maxAlpha (image, area.withTrimmedTop (cellH - 1)) >= 128);
                }
            }

            SECTION ("the signs, the point and the one keep to their boxes")
            {
                // Describes the region a glyph's ink may occupy inside its cell, in cell-local
                // coordinates.
                struct Box
                {
                    int cellIndex;
                    const char* glyph;
                    juce::Rectangle<int> allowed; // columns and rows, inclusive edges as a rectangle
                    bool spans;                   // the ink reaches every edge of the box
                };

                // For example, the point's box {5, 17, 6, 7} allows columns 5 to 10 and rows 17 to
                // 23, so the point sits low and centred and reaches the cell's bottom row.
                const Box boxes[] = {
                    { 10, ".", { 5, 17, 6, 7 }, true },
                    { 11, "+", { 1, 4, 12, 12 }, true },
                    { 12, "-", { 1, 15, 12, 5 }, true },
                    { 1, "1", { 7, 0, 7, 24 }, false },
                };

                for (const auto& box : boxes)
                {
                    // The ink bounds use any alpha above zero, so even faint antialiased edge
                    // pixels must stay inside the box.
                    auto ink = inkBounds (image, cell (box.cellIndex));
                    INFO ("glyph " << box.glyph << ", ink " << ink.toString());
                    REQUIRE (! ink.isEmpty());
                    CHECK (box.allowed.contains (ink));

                    // Reaching an edge takes real ink there, not a faint fringe of the smoothing.
                    if (box.spans)
                    {
                        // With minAlpha 64, the pixels at each edge of the box must be
                        // substantially opaque. A box reached only by faint smoothing pixels
                        // passes the first check but fails this one.
                        auto solid = inkBounds (image, cell (box.cellIndex), 64);
                        INFO ("solid ink " << solid.toString());
                        CHECK (ink == box.allowed);
                        CHECK (solid == box.allowed);
                    }
                }

                // The one's ink lies entirely in the right half.
                auto one = inkBounds (image, cell (1));
                // cellW / 2 is 7, so the one's leftmost ink must be at column 7 or beyond; the box
                // above already allows that, and this states the rule directly.
                CHECK (one.getX() >= cellW / 2);
            }

            SECTION ("every glyph is drawn in the strip's colour on a transparent ground")
            {
                // Scans the whole strip, all 13 cells. Only pixels at least half opaque are
                // checked, because the faint edges carry less reliable colour.
                for (int y = 0; y < image.getHeight(); ++y)
                {
                    for (int x = 0; x < cellW; ++x)
                    {
                        auto c = image.getPixelAt (x, y);

                        if (c.getAlpha() >= 128)
                        {
                            INFO ("pixel " << x << ", " << y);
                            // Premultiplied storage rounds the colour of edge pixels a little.
                            CHECK (std::abs (c.getRed() - strip.colour.getRed()) <= 5);
                            CHECK (std::abs (c.getGreen() - strip.colour.getGreen()) <= 5);
                            CHECK (std::abs (c.getBlue() - strip.colour.getBlue()) <= 5);
                        }
                    }
                }

                // Cell corners are ground, not ink.
                for (int index = 0; index < 13; ++index)
                    CHECK (alphaAt (image, 0, index * cellH + cellH / 2) == 0);
            }

            SECTION ("no two cells hold the same glyph")
            {
                // Compares all 78 unordered pairs of the 13 cells. A pixel counts as differing
                // only if the two alphas are more than 64 apart, so smoothing noise does not make
                // two identical glyphs look distinct.
                for (int a = 0; a < 13; ++a)
                {
                    for (int b = a + 1; b < 13; ++b)
                    {
                        int differing = 0;

                        for (int y = 0; y < cellH; ++y)
                            for (int x = 0; x < cellW; ++x)
                                if (std::abs (alphaAt (image, x, a * cellH + y) - alphaAt (image, x, b * cellH + y)) > 64)
                                    ++differing;

                        INFO ("cells " << a << " and " << b);
                        CHECK (differing > 8);
                    }
                }
            }
        }
    }

    // Runs once per test run, outside the per-strip sections. It requires the two strips to have
    // identical alpha, within 1, at every pixel, so switching colour never shifts a glyph.
    SECTION ("both strips hold the same glyphs")
    {
        auto blue = loadAsset ("digits_blue.png");
        auto yellow = loadAsset ("digits_yellow.png");
        int differing = 0;

        // Uses the blue strip's size for both images; the size test above requires both to be 14
        // by 312.
        for (int y = 0; y < blue.getHeight(); ++y)
            for (int x = 0; x < blue.getWidth(); ++x)
                if (std::abs (alphaAt (blue, x, y) - alphaAt (yellow, x, y)) > 1)
                    ++differing;

        CHECK (differing == 0);
    }
}

//==============================================================================
TEST_CASE ("Fader cap: soft edges, a dark slot, and the lit line on rows 29 and 30", "[artwork]")
{
    auto image = loadAsset ("fader_thumb.png");
    REQUIRE (image.getHeight() == 142);
    // The 142-row cap image holds two 71-row frames: unlit above, lit below.
    const int frameH = 71, w = image.getWidth();

    for (int frame = 0; frame < 2; ++frame)
    {
        DYNAMIC_SECTION ("frame " << frame << ": the shadow fades out before the frame's top and bottom")
        {
            auto top = frame * frameH;
            // The top 2 and bottom 3 rows of each frame must stay at alpha 40 or less, so the drop
            // shadow does not show a hard cut where the frame ends.
            CHECK (maxAlpha (image, { 0, top, w, 2 }) <= 40);
            CHECK (maxAlpha (image, { 0, top + frameH - 3, w, 3 }) <= 40);

            // The cap itself is solid in the middle of the frame.
            CHECK (alphaAt (image, w / 2, top + 15) == 255);
            CHECK (alphaAt (image, w / 2, top + 45) == 255);
        }
    }

    // The columns the cap covers, taken from the unlit frame.
    int left = w, right = -1;

    // Finds the opaque span on row 15 of the unlit frame. The 40-pixel minimum that follows guards
    // against an empty or tiny span before the row levels use it.
    for (int x = 0; x < w; ++x)
    {
        if (alphaAt (image, x, 15) == 255)
        {
            left = juce::jmin (left, x);
            right = juce::jmax (right, x);
        }
    }

    REQUIRE (right - left > 40);
    // Averages one row of a frame over the cap's columns, inset 4 pixels from each side so the
    // rounded or shaded edges do not count. For example, with left 10 and right 100, the row
    // covers columns 14 to 96.
    auto rowLevel = [&] (int frame, int row) { return meanLevel (image, { left + 4, frame * frameH + row, right - left - 7, 1 }); };

    SECTION ("unlit: the slot on rows 26 to 33 is darker than the cap around it")
    {
        // Each of the eight slot rows and the eight body rows contributes one eighth, so both
        // values are means and can be compared directly.
        float slot = 0.0f, body = 0.0f;

        for (int row = 26; row <= 33; ++row)
            slot += rowLevel (0, row) / 8.0f;

        for (int row : { 14, 17, 20, 23, 37, 40, 43, 46 })
            body += rowLevel (0, row) / 8.0f;

        // The slot must average under 60 percent of the body's brightness.
        CHECK (slot < body * 0.6f);

        // The slot's edges: the rows just outside it are lighter than its first and last rows.
        CHECK (rowLevel (0, 24) > rowLevel (0, 26));
        CHECK (rowLevel (0, 35) > rowLevel (0, 33));
    }

    SECTION ("lit: rows 29 and 30 are the brightest rows, and they glow cyan")
    {
        std::vector<float> levels;

        // Measures every row of the lit frame, then requires each row other than 29 and 30 to be
        // dimmer than the dimmer of those two.
        for (int row = 0; row < frameH; ++row)
            levels.push_back (rowLevel (1, row));

        for (int row = 0; row < frameH; ++row)
        {
            if (row == 29 || row == 30)
                continue;

            INFO ("row " << row);
            CHECK (levels[(size_t) row] < juce::jmin (levels[29], levels[30]));
        }

        for (int row : { 29, 30 })
        {
            // Samples the middle column of the lit frame (frameH + row). Green and blue must be
            // high and red must be below blue, which is what makes the line read as cyan.
            auto c = image.getPixelAt (w / 2, frameH + row);
            INFO ("row " << row << ": " << c.toDisplayString (true));
            CHECK (c.getGreen() > 200);
            CHECK (c.getBlue() > 200);
            CHECK (c.getRed() < c.getBlue());
        }

        // Unlit, the same rows stay dark.
        CHECK (rowLevel (0, 29) < 70.0f);
    }

    SECTION ("the lit frame is the unlit cap with only the slot's light added")
    {
        int differing = 0;

        // These rows lie above and below the slot area, rows 0 to 10 and 52 to 68. Each pixel's
        // shown level must match between frames within 3, so the lit frame changes nothing outside
        // the slot.
        for (int row : { 0, 3, 6, 8, 10, 52, 56, 60, 64, 68 })
            for (int x = 0; x < w; ++x)
                if (std::abs (shownLevel (image, x, row) - shownLevel (image, x, frameH + row)) > 3.0f)
                    ++differing;

        CHECK (differing == 0);
    }
}

//==============================================================================
namespace
{
// The knob's frames as shown levels, with what they have in common taken out. The light on the
// cap stays put while the cap turns, so the turn shows in the difference of each frame from the
// average of all five (one full rib spacing), not in the pictures as a whole.
struct KnobFrames
{
    // The number of frames stacked vertically in the knob image; the test case requires 520 rows,
    // so each frame is 104.
    static constexpr int frames = 5;
    int width = 0, height = 0;
    // Stores each frame's shown levels minus the per-pixel mean over all frames, laid out frame by
    // frame and then row by row, the same order as the image rows.
    std::vector<float> detail;
    juce::Point<float> centre;
    float radius = 0.0f;
    juce::Rectangle<int> solid;

    // The image height must divide evenly by 5, or the last rows are ignored.
    explicit KnobFrames (const juce::Image& knob)
        : width (knob.getWidth()), height (knob.getHeight() / frames)
    {
        detail.resize ((size_t) (width * height * frames));
        std::vector<float> mean ((size_t) (width * height));

        for (int f = 0; f < frames; ++f)
        {
            for (int y = 0; y < height; ++y)
            {
                for (int x = 0; x < width; ++x)
                {
                    auto level = shownLevel (knob, x, f * height + y);
                    at (f, x, y) = level;
                    // Accumulates level divided by 5 on each pass, so after the loop each entry
                    // holds the mean over all five frames without a second division.
                    mean[(size_t) (y * width + x)] += level / (float) frames;
                }
            }
        }

        for (int f = 0; f < frames; ++f)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    at (f, x, y) -= mean[(size_t) (y * width + x)];

        // The cap: the solid pixels of the first frame.
        double sumX = 0.0, sumY = 0.0, count = 0.0;
        int top = height, bottom = 0, left = width, right = 0;

        // Looks only at rows below height, which is frame 0, and treats alpha 255 as the cap.
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                if (alphaAt (knob, x, y) == 255)
                {
                    sumX += x;
                    sumY += y;
                    count += 1.0;
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                }
            }
        }

        // If frame 0 has no opaque pixel, centre stays at (0, 0) and radius at 0. The test then
        // stops at its radius REQUIRE before any correlation runs.
        if (count > 0.0)
        {
            // The centre is the centroid of the opaque pixels, not the middle of their bounding
            // box. The radius is half the bounding box's width, because the cap is a little
            // squashed vertically.
            centre = { (float) (sumX / count), (float) (sumY / count) };
            radius = (float) (right - left + 1) * 0.5f;
            solid = { left, top, right - left + 1, bottom - top + 1 };
        }
    }

    // Returns a reference, so the constructor can write and adjust the stored values through the
    // same indexing.
    float& at (int f, int x, int y) { return detail[(size_t) ((f * height + y) * width + x)]; }

    // Bilinear interpolation over the detail values. For example, at x = 10.25 and y = 3.5,
    // columns 10 and 11 get weights 0.75 and 0.25, and rows 3 and 4 get weights 0.5 each.
    // Coordinates beyond the frame are clamped to its nearest edge pixel.
    float sample (int f, float x, float y)
    {
        auto ix = (int) std::floor (x), iy = (int) std::floor (y);
        auto fx = x - (float) ix, fy = y - (float) iy;
        auto get = [this, f] (int px, int py)
        { return at (f, juce::jlimit (0, width - 1, px), juce::jlimit (0, height - 1, py)); };

        return (get (ix, iy) * (1.0f - fx) + get (ix + 1, iy) * fx) * (1.0f - fy)
               + (get (ix, iy + 1) * (1.0f - fx) + get (ix + 1, iy + 1) * fx) * fy;
    }

    // Correlation of frame `to` with frame `from` turned by degrees counter-clockwise about the
    // cap's centre, over the cap and its rim.
    double turnedCorrelation (int from, int to, float degrees)
    {
        auto radians = juce::degreesToRadians (degrees);
        auto c = std::cos (radians), s = std::sin (radians);
        // The 3-pixel margin beyond the radius takes in the cap's rim. Pixels outside this circle
        // are skipped, so the ground around the cap does not raise the score.
        auto reach = radius + 3.0f;
        double ab = 0.0, aa = 0.0, bb = 0.0;

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                auto dx = (float) x - centre.x, dy = (float) y - centre.y;

                if (dx * dx + dy * dy > reach * reach)
                    continue;

                // Where this pixel of the turned picture comes from (y grows downwards).
                double a = sample (from, centre.x + dx * c - dy * s, centre.y + dx * s + dy * c);
                double b = at (to, x, y);
                ab += a * b;
                aa += a * a;
                bb += b * b;
            }
        }

        // This is normalised cross-correlation without subtracting a mean, which the frame-mean
        // removal already did. The result lies between -1 and 1, and 1 means the turned frame
        // matches exactly, up to a scale factor.
        return ab / std::sqrt (aa * bb);
    }

    // Tries whole degrees from -30 to 30 and returns the one with the highest correlation. Because
    // the comparison is strict, a tie keeps the lower angle. The start value of -2 is below any
    // correlation, so the first angle always replaces it.
    float bestTurn (int from, int to)
    {
        float bestAngle = 0.0f;
        double best = -2.0;

        for (int angle = -30; angle <= 30; ++angle)
        {
            auto r = turnedCorrelation (from, to, (float) angle);

            if (r > best)
            {
                best = r;
                bestAngle = (float) angle;
            }
        }

        return bestAngle;
    }
};
} // namespace

TEST_CASE ("Knob: five frames, each the one above turned 12 degrees counter-clockwise", "[artwork]")
{
    auto knob = loadAsset ("knob.png");
    REQUIRE (knob.getHeight() == 520);
    // 520 rows divided by 5 frames gives 104 rows per frame; w is the knob's width, 112 according
    // to the size table.
    const int frameH = 104, w = knob.getWidth();

    KnobFrames frames (knob);
    REQUIRE (frames.radius > 20.0f);

    SECTION ("each frame holds a round light-grey cap on a transparent ground")
    {
        for (int frame = 0; frame < 5; ++frame)
        {
            INFO ("frame " << frame);
            auto area = frameArea (knob, 5, frame);
            // Applies the centre found in frame 0 to every frame, offset by the frame's first row;
            // the cap must sit at the same place in all five.
            auto cx = (int) frames.centre.x, cy = area.getY() + (int) frames.centre.y;
            CHECK (alphaAt (knob, cx, cy) == 255);

            for (auto corner : { juce::Point<int> (0, 0), juce::Point<int> (w - 1, 0), juce::Point<int> (0, frameH - 1), juce::Point<int> (w - 1, frameH - 1) })
                CHECK (alphaAt (knob, corner.x, area.getY() + corner.y) == 0);

            // Samples 4 pixels above the centre, which must be light and nearly grey.
            auto c = knob.getPixelAt (cx, cy - 4);
            CHECK (c.getBrightness() > 0.6f);
            CHECK (c.getSaturation() < 0.15f);
        }

        // Round, seen slightly from above: a little less tall than wide, but not much.
        CHECK (frames.solid.getHeight() < frames.solid.getWidth());
        CHECK (frames.solid.getHeight() > frames.solid.getWidth() * 8 / 10);
    }

    SECTION ("from each frame to the next, frame 4 to frame 0 included, the cap turns 12 degrees counter-clockwise")
    {
        for (int frame = 0; frame < 5; ++frame)
        {
            // The modulo wraps frame 4 to frame 0. With five 12-degree steps, the fifth step
            // completes 60 degrees, and the six-rib check below requires that to bring the cap
            // back to frame 0.
            auto next = (frame + 1) % 5;
            INFO ("frame " << frame << " to frame " << next);

            auto turn = frames.bestTurn (frame, next);
            CHECK (turn >= 10.0f);
            CHECK (turn <= 14.0f);

            // Turned back the same amount, it does not match: the direction is right.
            auto forwards = frames.turnedCorrelation (frame, next, 12.0f);
            CHECK (forwards > 0.7);
            CHECK (frames.turnedCorrelation (frame, next, -12.0f) < forwards - 0.3);
            CHECK (frames.turnedCorrelation (frame, next, 0.0f) < forwards - 0.2);
        }

        // Two steps make 24 degrees.
        auto twoSteps = frames.bestTurn (0, 2);
        CHECK (twoSteps >= 21.0f);
        CHECK (twoSteps <= 27.0f);
    }

    SECTION ("six ribs: the cap matches itself turned 60 degrees, and not turned 30")
    {
        for (int frame = 0; frame < 5; ++frame)
        {
            INFO ("frame " << frame);
            // Each frame is compared with itself: with six ribs, a 60-degree turn brings ribs back
            // onto ribs, and a 30-degree turn puts ribs where the gaps were.
            auto sixty = frames.turnedCorrelation (frame, frame, 60.0f);
            auto thirty = frames.turnedCorrelation (frame, frame, 30.0f);
            CHECK (sixty > 0.15);
            CHECK (sixty > thirty + 0.3);
        }
    }
}

//==============================================================================
TEST_CASE ("Signal lamps: a small amber symbol above, the lit tag with the symbol cut out below", "[artwork]")
{
    for (auto name : { "sidechain_lamp.png", "input_lamp.png" })
    {
        DYNAMIC_SECTION (name)
        {
            auto image = loadAsset (name);
            // Each lamp is 63 by 104, split into two 52-row frames of 3276 pixels each.
            auto upper = frameArea (image, 2, 0);
            auto lower = frameArea (image, 2, 1);
            const int framePixels = upper.getWidth() * upper.getHeight();

            auto symbol = countPixels (image, upper, isAmber);
            auto tag = countPixels (image, lower, isAmber);
            CHECK (symbol > 30);
            // The symbol must have more than 30 amber pixels and fewer than 3276 / 6 = 546, and
            // the tag needs over four times the symbol's amber count.
            CHECK (symbol < framePixels / 6);
            CHECK (tag > symbol * 4);

            // The symbol sits where the tag has it cut out in dark.
            int onSymbol = 0, cutOut = 0;

            for (int y = 0; y < upper.getHeight(); ++y)
            {
                for (int x = 0; x < upper.getWidth(); ++x)
                {
                    // Skips pixels below alpha 220 in the upper frame. Because the upper frame
                    // starts at row 0, these are image coordinates, and the pixel 52 rows below is
                    // the same spot in the tag.
                    if (alphaAt (image, x, y) < 220)
                        continue;

                    ++onSymbol;
                    auto below = image.getPixelAt (x, y + upper.getHeight());

                    if (below.getAlpha() > 200 && below.getBrightness() < 0.35f)
                        ++cutOut;
                }
            }

            CHECK (onSymbol > 0);
            // At least 80 percent of the symbol's solid pixels must be dark and opaque in the tag,
            // using integer arithmetic: 25 symbol pixels need 20.
            CHECK (cutOut >= onSymbol * 8 / 10);

            // The tag points right: its rightmost lit column is much shorter than its middle.
            auto columnHeight = [&] (int x) { return countPixels (image, { x, lower.getY(), 1, lower.getHeight() }, isAmber); };
            // The bounds are relative to the lower frame. That frame starts at column 0, so their
            // x values are also image columns; only x is used here.
            auto ink = inkBounds (image, lower);
            int lastLit = ink.getRight() - 1;

            // Steps left from the last column with any ink to the last one with amber.
            while (lastLit > 0 && columnHeight (lastLit) == 0)
                --lastLit;

            // The tag's rightmost lit column must be less than a third as tall as its middle
            // column, which shows a point or a taper to the right.
            CHECK (columnHeight (lastLit) * 3 < columnHeight (ink.getCentreX()));

            // The left edge is chequered: going down its first lit column, lit and unlit alternate.
            int firstLit = ink.getX();

            // Steps right from the first inked column to the first one with amber, stopping at the
            // ink's right edge.
            while (firstLit < ink.getRight() && columnHeight (firstLit) == 0)
                ++firstLit;

            int changes = 0;
            bool wasLit = false;

            // Walks down one column of the lower frame and counts every switch between amber and
            // not amber. At least four switches shows an alternating edge, not a solid one.
            for (int y = 0; y < lower.getHeight(); ++y)
            {
                auto lit = isAmber (image.getPixelAt (firstLit + 1, lower.getY() + y));

                if (y > 0 && lit != wasLit)
                    ++changes;

                wasLit = lit;
            }

            CHECK (changes >= 4);
        }
    }

    SECTION ("the two lamps show different symbols")
    {
        auto keyboard = loadAsset ("sidechain_lamp.png");
        auto microphone = loadAsset ("input_lamp.png");
        int differing = 0;

        // Compares only the upper frames, 63 by 52, where the symbols are drawn. A pixel counts
        // only when the two alphas differ by more than 100, so faint antialiasing is ignored.
        for (int y = 0; y < 52; ++y)
            for (int x = 0; x < 63; ++x)
                if (std::abs (alphaAt (keyboard, x, y) - alphaAt (microphone, x, y)) > 100)
                    ++differing;

        CHECK (differing > 20);
    }
}

//==============================================================================
TEST_CASE ("Logo: chrome lettering over an underline on a transparent ground", "[artwork]")
{
    auto logo = loadAsset ("logo.png");
    const int w = logo.getWidth(), h = logo.getHeight();

    for (auto corner : { juce::Point<int> (0, 0), juce::Point<int> (w - 1, 0), juce::Point<int> (0, h - 1), juce::Point<int> (w - 1, h - 1) })
        CHECK (alphaAt (logo, corner.x, corner.y) == 0);

    // Chrome: bright highlights and dark reflections in the opaque lettering.
    auto opaque = [] (juce::Colour c) { return c.getAlpha() == 255; };
    // Only fully opaque pixels count, so the semi-transparent edges of the letters do not count as
    // highlights or reflections.
    auto bright = countPixels (logo, logo.getBounds(), [&] (juce::Colour c) { return opaque (c) && c.getBrightness() > 0.85f; });
    auto dark = countPixels (logo, logo.getBounds(), [&] (juce::Colour c) { return opaque (c) && c.getBrightness() < 0.35f; });
    CHECK (bright > 200);
    CHECK (dark > 100);

    // The underline: a long horizontal run of ink below the lettering.
    int longestRun = 0, runRow = -1;

    // Searches only the lower half of the logo for the longest run of pixels with alpha above 200,
    // and records the row where that run is first reached.
    for (int y = h / 2; y < h; ++y)
    {
        int run = 0;

        for (int x = 0; x < w; ++x)
        {
            run = alphaAt (logo, x, y) > 200 ? run + 1 : 0;

            if (run > longestRun)
            {
                longestRun = run;
                runRow = y;
            }
        }
    }

    // For the 235 by 53 logo, the run must exceed 141 pixels and lie below row 35.
    CHECK (longestRun > w * 6 / 10);
    CHECK (runRow > h * 2 / 3);
}

//==============================================================================
TEST_CASE ("Backgrounds line up with the controls, and only the lit one has its lights on", "[artwork]")
{
    auto lit = loadAsset ("background_on.png");
    auto unlit = loadAsset ("background_off.png");

    SECTION ("the parts that the switches' transparent frames leave visible are the same on both")
    {
        // These rectangles are where the switches are drawn. Their sizes match a single switch
        // frame, 44 by 44 for the power key and 72 by 33 for the band plates, so the switches'
        // transparent off frames show these pixels unchanged.
        const juce::Rectangle<int> shared[] = { { 19, 15, 44, 44 }, { 209, 65, 72, 33 }, { 281, 65, 72, 33 }, { 354, 65, 72, 33 } };

        for (auto area : shared)
        {
            INFO ("area " << area.toString());
            int differing = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (lit.getPixelAt (x, y) != unlit.getPixelAt (x, y))
                        ++differing;

            CHECK (differing == 0);
        }
    }

    SECTION ("the unlit power key sits exactly under the switch: a grey key with a dark bolt in a darker well")
    {
        // The power switch is drawn at (19, 15). The offsets below are positions inside the 44 by
        // 44 key.
        auto key = unlit.getPixelAt (19 + 12, 15 + 12);
        CHECK (key.getSaturation() < 0.15f);
        // A 4 by 4 patch on the key must be at least 20 levels brighter than the 3-column strip at
        // the switch's left edge, so the key lies inside the switch area with its darker well
        // around it.
        CHECK (meanLevel (unlit, { 19 + 9, 15 + 9, 4, 4 }) > meanLevel (unlit, { 19, 15, 3, 44 }) + 20.0f);
        // The 2 by 2 patch at key offset (21, 22) is the dark bolt, and it must be 20 levels below
        // the key face.
        CHECK (meanLevel (unlit, { 19 + 21, 15 + 22, 2, 2 }) < meanLevel (unlit, { 19 + 9, 15 + 9, 4, 4 }) - 20.0f);

        // The lit key drawn over it covers it completely and is far brighter.
        auto enable = loadAsset ("enable_button.png");
        // Compares the middle 32 by 32 of the lit key frame, which starts at row 44 of the switch
        // image, with the same spot of the unlit background. The lit frame must be over 30 levels
        // brighter there.
        CHECK (meanLevel (enable, { 6, 44 + 6, 32, 32 }) > meanLevel (unlit, { 19 + 6, 15 + 6, 32, 32 }) + 30.0f);
    }

    SECTION ("legends and lights are brighter when lit")
    {
        struct Spot
        {
            const char* what;
            juce::Rectangle<int> area;
        };

        const Spot spots[] = {
            { "SIDE CHAIN legend", { 15, 273, 63, 12 } },
            { "IN legend under the input lamp", { 15, 366, 63, 12 } },
            { "blue glow at the left edge", { 0, 120, 8, 70 } },
            { "dB of LOW", { 182, 414, 20, 16 } },
            { "dB of HIGH", { 427, 414, 20, 16 } },
            { "IN label", { 50, 556, 56, 14 } },
            { "FORMANT label", { 150, 556, 70, 14 } },
            { "RELEASE unit", { 326, 586, 20, 14 } },
            { "OUT unit", { 430, 586, 20, 14 } },
        };

        for (const auto& spot : spots)
        {
            INFO (spot.what);
            // The same area in each background must be brighter when lit by more than 4 shown
            // levels, a small margin so faint legends still count.
            CHECK (meanLevel (lit, spot.area) > meanLevel (unlit, spot.area) + 4.0f);
        }
    }

    SECTION ("a small blue light under each bottom read-out, lit only in the lit background")
    {
        for (auto fieldX : { 50, 150, 255, 372 })
        {
            INFO ("read-out at " << fieldX);
            // Searches a 90 by 14 band starting at row 606, 10 columns left of each read-out's x,
            // for the single brightest blue value.
            juce::Rectangle<int> below (fieldX - 10, 606, 90, 14);
            auto brightestBlue = [&below] (const juce::Image& image)
            {
                float best = 0.0f;

                for (int y = below.getY(); y < below.getBottom(); ++y)
                {
                    for (int x = below.getX(); x < below.getRight(); ++x)
                    {
                        auto c = image.getPixelAt (x, y);

                        // Only pixels where blue exceeds red by more than 40 count, so white or
                        // grey highlights do not pass as blue light. If none qualify, the result
                        // is 0.
                        if (c.getBlue() > c.getRed() + 40)
                            best = juce::jmax (best, (float) c.getBlue());
                    }
                }

                return best;
            };

            CHECK (brightestBlue (lit) > 200.0f);
            CHECK (brightestBlue (unlit) < 120.0f);
        }
    }

    SECTION ("the read-out windows are dark where the glyphs are drawn")
    {
        struct Field
        {
            int x, y, cells;
        };

        const Field fields[] = { { 125, 404, 4 }, { 247, 404, 4 }, { 370, 404, 4 }, { 50, 574, 4 }, { 150, 574, 5 }, { 255, 574, 5 }, { 372, 574, 4 } };

        for (const auto& f : fields)
        {
            INFO ("field at " << f.x << ", " << f.y);
            // Each window is as tall as a glyph cell, 24 rows, and as wide as its cells plus 6
            // pixels on the left. A 5-cell field is 76 wide, for example.
            juce::Rectangle<int> area (f.x - 6, f.y, f.cells * 14 + 6, 24);
            CHECK (meanLevel (unlit, area) < 30.0f);
            CHECK (meanLevel (lit, area) < 45.0f);
        }
    }

    SECTION ("the centre line on row 249 lies across all three fader bays")
    {
        for (auto bayLeft : { 97, 220, 343 })
        {
            INFO ("bay at " << bayLeft);

            for (const auto* image : { &lit, &unlit })
            {
                // A 20-pixel strip on row 249 starting 22 columns into each bay must be over 15
                // levels brighter than the rows 3 above and 3 below, in both backgrounds.
                juce::Rectangle<int> strip (bayLeft + 22, 249, 20, 1);
                CHECK (meanLevel (*image, strip) > meanLevel (*image, strip.translated (0, -3)) + 15.0f);
                CHECK (meanLevel (*image, strip) > meanLevel (*image, strip.translated (0, 3)) + 15.0f);
            }
        }
    }

    SECTION ("each fader bay has a dark slot down its middle where the cap runs")
    {
        for (auto bayLeft : { 97, 220, 343 })
        {
            INFO ("bay at " << bayLeft);
            // The slot is 2 columns wide, centred 58 columns into the bay, and runs over rows 160
            // to 339. It must be over 8 levels darker than the same strip 15 columns to the left.
            auto middle = bayLeft + 58;
            juce::Rectangle<int> slot (middle - 1, 160, 2, 180);
            CHECK (meanLevel (unlit, slot) < meanLevel (unlit, slot.translated (-15, 0)) - 8.0f);
        }
    }

    SECTION ("each knob sits over a round well darker than the panel around it")
    {
        for (auto knobLeft : { 23, 130, 238, 346 })
        {
            INFO ("knob at " << knobLeft);
            // 56 is half the knob image's width, so cx is the centre column of a knob drawn at
            // knobLeft. The patch at row 496, 32 columns left of centre, must be darker than the
            // patch at row 446 near the centre.
            auto cx = knobLeft + 56;
            CHECK (meanLevel (unlit, { cx - 32, 496, 4, 4 }) < meanLevel (unlit, { cx - 2, 446, 4, 2 }) - 5.0f);
        }
    }
}
