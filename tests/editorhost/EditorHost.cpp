/*  A small plug-in host for the editor's window tests and screenshots.

    Loads a VST3 module, opens its editor in a window and reports on stdout what a host
    sees: "ready X Y" once the editor shows (its top-left corner on the screen), then every
    parameter gesture and value change as "gesture NAME begin|end" and "value NAME V".
    Commands on stdin, one a line: "params" prints "param NAME V" for every parameter,
    "quit" (or the end of input) closes the host.

    Usage: TessaphoneEditorHost <module.vst3> [--signal]
        --signal  runs audio through the plug-in with a tone on every input channel, so
                  that the editor's signal lamps light.
*/

#include "../LoopbackOnly.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>
#include <string>

namespace
{
void say (const juce::String& line)
{
    // One writer at a time: the listener, the command reader and the start-up all print.
    static juce::CriticalSection lock;
    const juce::ScopedLock sl (lock);
    std::cout << line << std::endl;
}

juce::String valueText (float value)
{
    return juce::String (value, 3);
}

//==============================================================================
class ParameterReporter : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterReporter (juce::AudioProcessor& processorToWatch)
        : processor (processorToWatch)
    {
        for (auto* param : processor.getParameters())
            param->addListener (this);
    }

    ~ParameterReporter() override
    {
        for (auto* param : processor.getParameters())
            param->removeListener (this);
    }

    void printAll() const
    {
        for (auto* param : processor.getParameters())
            say ("param " + param->getName (100) + " " + valueText (param->getValue()));
    }

private:
    juce::String nameOf (int index) const
    {
        return processor.getParameters()[index]->getName (100);
    }

    void parameterValueChanged (int index, float value) override
    {
        say ("value " + nameOf (index) + " " + valueText (value));
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        say ("gesture " + nameOf (index) + (starting ? " begin" : " end"));
    }

    juce::AudioProcessor& processor;
};

//==============================================================================
/** Stands in for an audio device: blocks of a tone on every input, every 10 ms. */
class SignalThread : public juce::Thread
{
public:
    SignalThread (juce::AudioProcessor& p, double rate, int blockSize)
        : juce::Thread ("signal"), processor (p), sampleRate (rate),
          buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), blockSize)
    {
    }

    ~SignalThread() override
    {
        stopThread (2000);
    }

    void run() override
    {
        juce::MidiBuffer midi;
        auto phase = 0.0;

        while (! threadShouldExit())
        {
            const auto startPhase = phase;

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            {
                phase = startPhase;

                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    buffer.setSample (ch, i, (float) (0.3 * std::sin (phase)));
                    phase += juce::MathConstants<double>::twoPi * 220.0 / sampleRate;
                }
            }

            processor.processBlock (buffer, midi);
            wait (10);
        }
    }

private:
    juce::AudioProcessor& processor;
    double sampleRate;
    juce::AudioBuffer<float> buffer;
};

//==============================================================================
class CommandReader : public juce::Thread
{
public:
    explicit CommandReader (std::function<void (const juce::String&)> handlerToUse)
        : juce::Thread ("commands"), handler (std::move (handlerToUse))
    {
    }

    void run() override
    {
        std::string line;

        while (std::getline (std::cin, line))
        {
            const auto command = juce::String (line).trim();
            juce::MessageManager::callAsync ([this, command] { handler (command); });

            if (command == "quit")
                return;
        }

        juce::MessageManager::callAsync ([this] { handler ("quit"); });
    }

private:
    std::function<void (const juce::String&)> handler;
};

//==============================================================================
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::AudioProcessorEditor* editor)
        : juce::DocumentWindow ("Tessaphone", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar (false);
        setContentOwned (editor, true);
        setTopLeftPosition (40, 40);
        setVisible (true);
    }

    void closeButtonPressed() override
    {
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
    }
};

//==============================================================================
class EditorHostApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "TessaphoneEditorHost"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        const auto args = getCommandLineParameterArray();

        if (args.isEmpty())
            return fail ("usage: TessaphoneEditorHost <module.vst3> [--signal]");

        // The plug-in's update check stays on this machine during a test or a screenshot.
        testing::keepWebRequestsOnLoopback();

        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, args[0]);

        if (types.isEmpty())
            return fail ("no plug-in found in " + args[0]);

        juce::String error;
        plugin = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);

        if (plugin == nullptr)
            return fail ("cannot load the plug-in: " + error);

        plugin->enableAllBuses();
        plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
        plugin->prepareToPlay (sampleRate, blockSize);
        reporter = std::make_unique<ParameterReporter> (*plugin);

        auto* editor = plugin->createEditorIfNeeded();

        if (editor == nullptr)
            return fail ("the plug-in has no editor");

        window = std::make_unique<HostWindow> (editor);

        if (args.contains ("--signal"))
        {
            signal = std::make_unique<SignalThread> (*plugin, sampleRate, blockSize);
            signal->startThread();
        }

        commands = std::make_unique<CommandReader> ([this] (const juce::String& command) { handle (command); });
        commands->startThread();

        // Give the window and the embedded editor time to map and paint before reporting.
        juce::Timer::callAfterDelay (500, [this]
        {
            if (window == nullptr)
                return;

            const auto origin = window->getContentComponent()->getScreenPosition();
            say ("ready " + juce::String (origin.x) + " " + juce::String (origin.y));
        });
    }

    void shutdown() override
    {
        if (commands != nullptr)
            commands->stopThread (100); // it may be waiting for input that never comes

        signal.reset();
        window.reset();
        reporter.reset();

        if (plugin != nullptr)
            plugin->releaseResources();

        plugin.reset();
    }

    void systemRequestedQuit() override
    {
        quit();
    }

    void anotherInstanceStarted (const juce::String&) override {}

private:
    void handle (const juce::String& command)
    {
        if (command == "params" && reporter != nullptr)
            reporter->printAll();
        else if (command == "quit")
            quit();
    }

    void fail (const juce::String& message)
    {
        std::cerr << message << std::endl;
        setApplicationReturnValue (1);
        quit();
    }

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<ParameterReporter> reporter;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<SignalThread> signal;
    std::unique_ptr<CommandReader> commands;
};
} // namespace

START_JUCE_APPLICATION (EditorHostApplication)
