#include "LoopbackOnly.h"
#include "StrictSession.h"

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // A processor asks the configured site for updates unless its test gives it a server
    // of its own on 127.0.0.1: keep every request on this machine.
    testing::keepWebRequestsOnLoopback();

    // Under CTest the X server is the test run's own, on whichever display was free.
    if (const auto* displayFile = std::getenv ("TESSAPHONE_TEST_DISPLAY_FILE"))
    {
        std::string display;

        if (std::ifstream (displayFile) >> display)
            setenv ("DISPLAY", display.c_str(), 1);
    }

    // JUCE sets up Xlib's threading and a forgiving X error handler only inside a
    // JUCEApplication. The editor tests open real windows, and Xlib's default handler
    // would end the run at the first harmless error (a BadAtom, say).
    XInitThreads();
    XSetErrorHandler (ignoreXError);

    juce::ScopedJuceInitialiser_GUI juce;
    return testing::runStrictSession (argc, argv);
}
