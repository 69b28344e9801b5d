#pragma once

#include "processor/VocoderEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

/** The plug-in: a vocoder whose main input (the modulator, usually a voice) shapes
    the carrier on the sidechain in 8, 16 or 32 bands.
*/
class TessaphoneAudioProcessor : public juce::AudioProcessor
{
public:
    TessaphoneAudioProcessor();

    /** A processor whose update check asks the given site instead of the maker's: the
        tests' servers on 127.0.0.1. The modules always use the default constructor.
    */
    explicit TessaphoneAudioProcessor (const juce::String& updateSiteToAsk);

    ~TessaphoneAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    bool supportsDoublePrecisionProcessing() const override { return true; }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

#if JUCE_VERSION >= 0x80005
    juce::VST3ClientExtensions* getVST3ClientExtensions() override { return &vst3Extensions; }
#endif

    //==============================================================================
    // Owned by the AudioProcessor base once registered; set once in the constructor.
    juce::AudioParameterBool* enableParam = nullptr;
    juce::AudioParameterBool* band8Param = nullptr;
    juce::AudioParameterBool* band16Param = nullptr;
    juce::AudioParameterBool* band32Param = nullptr;
    juce::AudioParameterFloat* lowParam = nullptr;
    juce::AudioParameterFloat* midParam = nullptr;
    juce::AudioParameterFloat* highParam = nullptr;
    juce::AudioParameterFloat* inParam = nullptr;
    juce::AudioParameterFloat* formantParam = nullptr;
    juce::AudioParameterFloat* releaseParam = nullptr;
    juce::AudioParameterFloat* outParam = nullptr;

    std::unique_ptr<VocoderEngine> engine;

    // Written by every block on the audio thread, read by the editor's lamps.
    std::atomic<bool> sidechainSignalPresent { false };
    std::atomic<bool> inputSignalPresent { false };

    std::atomic<bool> updateCheckStarted { false };
    std::thread updateThread;
    std::atomic<bool> updateAvailable { false };

private:
    const juce::String updateSite;

    // One stretch of a block as it enters the engine: the flushed input samples and
    // the continuous parameters as read at each sample.
    struct EngineInput
    {
        static constexpr int maxSamples = 128;

        double modulatorL[maxSamples], modulatorR[maxSamples];
        double carrierL[maxSamples], carrierR[maxSamples];
        double low[maxSamples], mid[maxSamples], high[maxSamples];
        double in[maxSamples], release[maxSamples], out[maxSamples];
    };

    EngineInput engineInput;

    /** The block routine of both precisions: the host's samples go into the engine and
        come back in stretches of EngineInput::maxSamples.
    */
    template <typename FloatType>
    void process (juce::AudioBuffer<FloatType>&);

    juce::AudioParameterFloat* addKnob (const juce::String& id, const juce::String& name);

    void startUpdateCheck();
    void checkForUpdate();

    // The connection time-out of the update request, and the time the whole check may take.
    static constexpr int updateCheckTimeoutMs = 3000;

    // Set by the destructor, so that the update check ends at once.
    std::mutex updateCheckLock;
    std::condition_variable updateCheckChanged;
    bool updateCheckCancelled = false;

#if JUCE_VERSION >= 0x80005
    // A host that puts the VST3 module in the VST 2 module's place finds the automation
    // of each VST 2 parameter index on the parameter at that index.
    struct Vst3Extensions : public juce::VST3ClientExtensions
    {
        explicit Vst3Extensions (const juce::AudioProcessor& owner) : processor (owner) {}

        std::map<uint32_t, juce::String> getCompatibleParameterIds (const juce::VST3Interface::Id&) const override;

        const juce::AudioProcessor& processor;
    };

    Vst3Extensions vst3Extensions { *this };
#endif

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaphoneAudioProcessor)
};
