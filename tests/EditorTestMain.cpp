#define CATCH_CONFIG_RUNNER
#include <catch2/catch.hpp>

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // JUCE sets up Xlib's threading and a forgiving X error handler only inside a
    // JUCEApplication. The editor tests open real windows, and Xlib's default handler
    // would end the run at the first harmless error (a BadAtom, say).
    XInitThreads();
    XSetErrorHandler (ignoreXError);

    juce::ScopedJuceInitialiser_GUI juce;
    return Catch::Session().run (argc, argv);
}
