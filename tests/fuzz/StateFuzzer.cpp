// libFuzzer on the state chunk, as hosts hand it over when they restore a project or
// preset. Each input goes in twice: as the whole chunk, and as the text of a chunk
// with a valid header (no final zero byte, so that a read past the text shows).

#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
struct Fixture
{
    juce::ScopedJuceInitialiser_GUI juce;
    TessaphoneAudioProcessor processor;
    juce::MemoryBlock defaultChunk;

    Fixture() { processor.getStateInformation (defaultChunk); }
};

Fixture* fixture = nullptr;

void load (const void* data, std::size_t size)
{
    auto& processor = fixture->processor;

    // Every input starts from the same state, so that it runs the same way each time.
    processor.setStateInformation (fixture->defaultChunk.getData(), (int) fixture->defaultChunk.getSize());
    processor.setStateInformation (data, (int) size);

    // Whatever was loaded is written back out, as the next save would.
    juce::MemoryBlock written;
    processor.getStateInformation (written);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The processor's update check must stay on this machine: the fuzzer is built for
    // a site on 127.0.0.1 (see CMakeLists.txt), and no proxy may take the request.
    setenv ("no_proxy", "127.0.0.1,localhost", 1);
    fixture = new Fixture();
    std::atexit ([] { delete fixture; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) std::numeric_limits<int>::max() - 8)
        return 0;

    load (data, size);

    std::vector<std::uint8_t> chunk (8 + size);
    const std::uint8_t header[] { 0x56, 0x43, 0x32, 0x21 };
    std::memcpy (chunk.data(), header, 4);

    for (int i = 0; i < 4; ++i)
        chunk[(std::size_t) (4 + i)] = (std::uint8_t) (size >> (8 * i));

    if (size > 0)
        std::memcpy (chunk.data() + 8, data, size);

    load (chunk.data(), chunk.size());
    return 0;
}
