#include "Headless.h"
#include "LoopbackOnly.h"
#include "StrictSession.h"

#include <juce_events/juce_events.h>

int main (int argc, char* argv[])
{
    // The modules' processors ask the configured site for updates: never beyond this machine.
    testing::keepWebRequestsOnLoopback();

    // The modules' own message threads connect to an X server whenever they find one;
    // nothing here opens a window.
    testing::runWithoutDisplay();

    // JUCE's hosting classes expect to run on the message thread, as in a host.
    juce::ScopedJuceInitialiser_GUI juce;

    // JUCE's hosting classes log every module they load; the test report is enough.
    struct SilentLogger : juce::Logger
    {
        void logMessage (const juce::String&) override {}
    } silent;

    juce::Logger::setCurrentLogger (&silent);
    const auto result = testing::runStrictSession (argc, argv);
    juce::Logger::setCurrentLogger (nullptr);
    return result;
}
