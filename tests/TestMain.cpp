#define CATCH_CONFIG_RUNNER
#include <catch2/catch.hpp>

#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char* argv[])
{
    // Every processor asks the test build's update address on 127.0.0.1: never through a proxy.
    setenv ("no_proxy", "127.0.0.1,localhost", 1);

    // Processors and editors need JUCE's message manager, as they have inside a host.
    juce::ScopedJuceInitialiser_GUI juce;
    return Catch::Session().run (argc, argv);
}
