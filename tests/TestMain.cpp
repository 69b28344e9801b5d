#include "Headless.h"
#include "LoopbackOnly.h"
#include "StrictSession.h"

#include <juce_events/juce_events.h>

int main (int argc, char* argv[])
{
    // A processor asks the configured site for updates unless its test gives it a server
    // of its own on 127.0.0.1: keep every request on this machine.
    testing::keepWebRequestsOnLoopback();

    // Nothing here opens a window: only the editor tests use the test run's X server.
    testing::runWithoutDisplay();

    // Processors and editors need JUCE's message manager, as they have inside a host.
    juce::ScopedJuceInitialiser_GUI juce;
    return testing::runStrictSession (argc, argv);
}
