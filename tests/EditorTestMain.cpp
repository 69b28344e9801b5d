#define CATCH_CONFIG_RUNNER
#include <catch2/catch.hpp>

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <cstdlib>

namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // Every processor asks the test build's update address on 127.0.0.1: never through a proxy.
    setenv ("no_proxy", "127.0.0.1,localhost", 1);

    // JUCE sets up Xlib's threading and a forgiving X error handler only inside a
    // JUCEApplication. The editor tests open real windows, and Xlib's default handler
    // would end the run at the first harmless error (a BadAtom, say).
    XInitThreads();
    XSetErrorHandler (ignoreXError);

    juce::ScopedJuceInitialiser_GUI juce;
    return Catch::Session().run (argc, argv);
}
