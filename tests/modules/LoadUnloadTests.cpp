// Hosts scan, load and unload modules many times in one session: that must leave
// nothing behind and never wait on anything.

#include "ModuleHost.h"
#include "RawModules.h"

#include <juce_core/juce_core.h>

namespace
{
struct ProcessResources
{
    int threads = 0;
    int openFiles = 0;
    int loadedModules = 0;

    bool isWithin (const ProcessResources& limit) const
    {
        return threads <= limit.threads && openFiles <= limit.openFiles && loadedModules <= limit.loadedModules;
    }
};

int countEntries (const char* folder)
{
    return juce::File (folder).getNumberOfChildFiles (juce::File::findFilesAndDirectories);
}

// A module still loaded after its last user has gone is kept by a reference that leaked.
int countLoadedModules()
{
    auto count = 0;

    for (auto* path : { TESSAPHONE_VST3_BINARY, TESSAPHONE_VST2_BINARY })
    {
        if (auto* handle = dlopen (path, RTLD_NOW | RTLD_NOLOAD))
        {
            ++count;
            dlclose (handle);
        }
    }

    return count;
}

ProcessResources currentResources()
{
    return { countEntries ("/proc/self/task"), countEntries ("/proc/self/fd"), countLoadedModules() };
}

// JUCE's threads are detached: one that has been stopped leaves the process a moment after
// stopThread() returns, and may still be counted. What is left behind stays for good.
ProcessResources resourcesOnceWithin (const ProcessResources& limit)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    auto current = currentResources();

    while (! current.isWithin (limit) && juce::Time::getMillisecondCounter() < deadline)
    {
        juce::Thread::sleep (10);
        current = currentResources();
    }

    return current;
}

std::ostream& operator<< (std::ostream& out, const ProcessResources& r)
{
    return out << r.threads << " threads, " << r.openFiles << " open files, " << r.loadedModules << " modules loaded";
}

// What a host does with a module in one go: scan it, make an instance, play a
// block, save its state, and let it all go again.
void scanAndPlay (modules::Format format)
{
    auto instance = modules::instantiate (format);
    const std::vector<std::vector<double>> silence ((size_t) instance->getTotalNumInputChannels(), std::vector<double> (256));
    modules::process (*instance, silence, 48000.0, 256);

    juce::MemoryBlock state;
    instance->getStateInformation (state);
}

void openRawModules()
{
    {
        raw::Vst3Module vst3;
        CHECK (vst3.factory()->countClasses() == 2);
    }

    raw::Vst2Module vst2;
    CHECK (vst2.effect->numParams == 11);
}

template <typename Cycle>
void checkCyclesLeaveNothingBehind (Cycle&& cycle, bool closedModulesUnload)
{
    const auto before = currentResources();

    // The first cycle may set up what lasts for the whole process (JUCE's VST3
    // host keeps the modules it has loaded); later cycles must not add to it. A
    // thread still on its way out at the first count only raises the limit a little:
    // whatever each cycle leaves behind adds up over four.
    cycle();
    const auto afterFirst = currentResources();

    for (int i = 0; i < 4; ++i)
        cycle();

    const auto after = resourcesOnceWithin (afterFirst);
    INFO ("after the first cycle: " << afterFirst << "; after four more: " << after);
    CHECK (after.isWithin (afterFirst));

    if (closedModulesUnload)
        CHECK (after.loadedModules == before.loadedModules);
}
} // namespace

TEST_CASE ("Loading, scanning and unloading the modules again and again leaves nothing behind", "[load-unload]")
{
    SECTION ("through JUCE's hosting classes")
    {
        checkCyclesLeaveNothingBehind ([]
        {
            scanAndPlay (modules::Format::vst3);
            scanAndPlay (modules::Format::vst2);
        }, false);
    }

    SECTION ("through the raw entry points, with the libraries closed in between")
    {
        checkCyclesLeaveNothingBehind (openRawModules, true);
    }

    SECTION ("through both at once, the raw libraries opened while JUCE holds the same modules")
    {
        checkCyclesLeaveNothingBehind ([]
        {
            auto vst3 = modules::instantiate (modules::Format::vst3);
            auto vst2 = modules::instantiate (modules::Format::vst2);
            openRawModules();
        }, false);
    }
}
