/*
 * Command-line entry point of the art generator. It parses an optional output directory and a
 * --preview directory, draws each asset and writes it as a PNG, then optionally writes the two
 * preview panels. Each written path is printed to standard output, and the run stops at the first
 * failure. Exit status is 0 on success or help, 2 for an unrecognised option, and 1 when the
 * output directory or a file cannot be created.
 */
#include "Art.h"

#include <iostream>

namespace
{
void printUsage()
{
    std::cout << "usage: TessaphoneArtgen [OUTPUT_DIR] [--preview PREVIEW_DIR]\n"
                 "  Draws the editor's thirteen PNGs into OUTPUT_DIR (default: the repository's assets/).\n"
                 "  With --preview, also writes preview_on.png and preview_off.png into PREVIEW_DIR:\n"
                 "  the panel with every control placed, to check alignment by eye.\n";
}

// Pairs a file name with a drawing function, so each image is drawn only when the write loop
// reaches it.
struct Asset
{
    const char* name;
    std::function<juce::Image()> draw;
};
} // namespace

int main (int argc, char* argv[])
{
    juce::File outputDir (juce::String (ARTGEN_DEFAULT_OUTPUT_DIR));
    juce::File previewDir;

    // Later arguments win: a second bare path replaces the first output directory. Relative paths
    // are resolved against the working directory.
    for (int i = 1; i < argc; ++i)
    {
        juce::String arg (argv[i]);

        if (arg == "--help" || arg == "-h")
        {
            printUsage();
            return 0;
        }

        // A --preview with nothing after it fails this test and, since it starts with '-', falls
        // through to the usage error.
        if (arg == "--preview" && i + 1 < argc)
            previewDir = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (! arg.startsWith ("-"))
            outputDir = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
        else
        {
            printUsage();
            return 2;
        }
    }

    // The output directory is created before anything is drawn, so a bad path fails at once with
    // status 1.
    if (! outputDir.createDirectory())
    {
        std::cerr << "cannot create " << outputDir.getFullPathName() << "\n";
        return 1;
    }

    using namespace artgen;

    const Asset assets[] = {
        { "background_on.png", [] { return drawBackground (true); } },
        { "background_off.png", [] { return drawBackground (false); } },
        { "logo.png", [] { return drawLogo(); } },
        { "enable_button.png", [] { return drawEnableButton(); } },
        { "band8_button.png", [] { return drawBandButton ("8"); } },
        { "band16_button.png", [] { return drawBandButton ("16"); } },
        { "band32_button.png", [] { return drawBandButton ("32"); } },
        { "fader_thumb.png", [] { return drawFaderThumb(); } },
        { "knob.png", [] { return drawKnob(); } },
        { "sidechain_lamp.png", [] { return drawLamp (true); } },
        { "input_lamp.png", [] { return drawLamp (false); } },
        { "digits_blue.png", [] { return drawDigits (digitsBlue()); } },
        { "digits_yellow.png", [] { return drawDigits (digitsYellow()); } },
    };

    for (const auto& asset : assets)
    {
        auto file = outputDir.getChildFile (asset.name);

        if (! writePng (asset.draw(), file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFullPathName() << "\n";
    }

    // Previews are written only after every asset has been written, and drawPreview is given the
    // output directory. A failure to create the preview directory is not checked here; it shows up
    // as a write error.
    if (previewDir != juce::File())
    {
        previewDir.createDirectory();

        for (auto lit : { true, false })
        {
            auto file = previewDir.getChildFile (lit ? "preview_on.png" : "preview_off.png");

            if (! writePng (drawPreview (lit, outputDir), file))
            {
                std::cerr << "cannot write " << file.getFullPathName() << "\n";
                return 1;
            }

            std::cout << file.getFullPathName() << "\n";
        }
    }

    return 0;
}
