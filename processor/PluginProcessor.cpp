#include "processor/PluginProcessor.h"

#include "editor/PluginEditor.h"
#include "processor/ParameterValues.h"
#include "processor/StateTextScanner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>

namespace
{
constexpr double signalThreshold = 0.001;
constexpr double flushThreshold = 1.0e-15;

// Tiny samples would only feed denormals into the filters; non-finite ones would
// poison every filter state for the rest of the session. Both enter as silence.
// (Comparisons that a NaN fails, with no branch: the loops over a block vectorise.)
double cleanInput (double sample)
{
    const auto magnitude = std::abs (sample);
    return magnitude >= flushThreshold && magnitude <= std::numeric_limits<double>::max() ? sample : 0.0;
}

// A switch counts as on from 0.5 up, whatever value a host has stored in it.
bool isOn (const juce::AudioParameterBool& param)
{
    return param.get();
}

// The channels of one bus as the block buffer holds them, never reaching past the
// channels the buffer really has. Hosts may hand over null pointers for some of them.
template <typename FloatType>
struct BusChannels
{
    FloatType* const* channels;
    int numChannels;
};

template <typename FloatType>
BusChannels<FloatType> getBusChannels (const juce::AudioProcessor& processor, juce::AudioBuffer<FloatType>& buffer, int busIndex)
{
    auto* const* all = buffer.getArrayOfWritePointers();
    const auto* bus = processor.getBus (true, busIndex);

    if (bus == nullptr || ! bus->isEnabled())
        return { all, 0 };

    const auto offset = processor.getChannelIndexInProcessBlockBuffer (true, busIndex, 0);
    const auto available = juce::jmax (0, buffer.getNumChannels() - offset);
    const auto numChannels = juce::jmin (bus->getNumberOfChannels(), available);

    return { all + (numChannels > 0 ? offset : 0), numChannels };
}

// The largest magnitude over the bus's channels; a missing channel is silence.
template <typename FloatType>
FloatType getPeak (const BusChannels<FloatType>& bus, int numSamples)
{
    FloatType peak = 0;

    for (int ch = 0; ch < bus.numChannels; ++ch)
    {
        if (bus.channels[ch] != nullptr)
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (bus.channels[ch], numSamples);
            peak = juce::jmax (peak, -range.getStart(), range.getEnd());
        }
    }

    return peak;
}

// One stretch of a host channel as it enters the engine; a missing channel is silence.
template <typename FloatType>
void loadStretch (double* destination, const FloatType* source, int count)
{
    if (source == nullptr)
    {
        std::fill (destination, destination + count, 0.0);
        return;
    }

    for (int j = 0; j < count; ++j)
        destination[j] = cleanInput ((double) source[j]);
}

// An enormous but finite input can still overflow the filters or the products of
// envelope and carrier, and a double that is finite can still be too large for a
// float. Never hand the host a sample that is not finite in its own precision.
// Returns false when a sample had to be replaced. (No branch: the loop vectorises.)
template <typename FloatType>
bool storeStretch (FloatType* destination, const double* source, int count)
{
    constexpr auto largest = (double) std::numeric_limits<FloatType>::max();
    auto numReplaced = 0;

    for (int j = 0; j < count; ++j)
    {
        const auto fits = std::abs (source[j]) <= largest;
        destination[j] = fits ? (FloatType) source[j] : FloatType();
        numReplaced += fits ? 0 : 1;
    }

    return numReplaced == 0;
}
} // namespace

//==============================================================================
TessaphoneAudioProcessor::TessaphoneAudioProcessor()
    : TessaphoneAudioProcessor (JucePlugin_ManufacturerWebsite)
{
}

TessaphoneAudioProcessor::TessaphoneAudioProcessor (const juce::String& updateSiteToAsk)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                          .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true)),
      updateSite (updateSiteToAsk)
{
    engine = std::make_unique<VocoderEngine>();

    auto addSwitch = [this] (const juce::String& id, const juce::String& name, bool defaultOn)
    {
        auto* param = new SwitchParameter (juce::ParameterID { id, 0 }, name, defaultOn);
        addParameter (param);
        return param;
    };

    enableParam = addSwitch ("dbEnable", "Enable", true);
    band8Param = addSwitch ("dbBand8", "Band8", false);
    band16Param = addSwitch ("dbBand16", "Band16", false);
    band32Param = addSwitch ("dbBand32", "Band32", true);

    lowParam = addKnob ("dbLow", "LOW");
    midParam = addKnob ("dbMid", "MID");
    highParam = addKnob ("dbHigh", "HIGH");
    inParam = addKnob ("dbIn", "IN");
    formantParam = addKnob ("dbFormant", "FORMANT");
    releaseParam = addKnob ("dbRelease", "RELEASE");
    outParam = addKnob ("dbOut", "OUT");

    startUpdateCheck();
}

juce::AudioParameterFloat* TessaphoneAudioProcessor::addKnob (const juce::String& id, const juce::String& name)
{
    // Built with JUCE's default 0.01 interval first: that fixes the text at two
    // decimals, which hosts show. The real grid is 0.001.
    auto* param = new KnobParameter (juce::ParameterID { id, 0 }, name, 0.0f, 1.0f, 0.5f);
    param->range = juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f, 1.0f);
    addParameter (param);
    return param;
}

TessaphoneAudioProcessor::~TessaphoneAudioProcessor()
{
    engine.reset();

    // A host that closes the plug-in must not wait for the maker's server: the request
    // still in flight is dropped.
    {
        const std::lock_guard<std::mutex> lock (updateCheckLock);
        updateCheckCancelled = true;
    }

    updateCheckChanged.notify_all();

    if (updateThread.joinable())
        updateThread.join();
}

const juce::String TessaphoneAudioProcessor::getName() const
{
    return JucePlugin_Name;
}

//==============================================================================
void TessaphoneAudioProcessor::prepareToPlay (double, int)
{
    // Nothing is sized for the host's maximum block: both precisions run through the
    // engine in stretches of a fixed size, whatever the host announces or delivers.
    engine->reset();
}

void TessaphoneAudioProcessor::releaseResources()
{
}

void TessaphoneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    process (buffer);
}

void TessaphoneAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    process (buffer);
}

template <typename FloatType>
void TessaphoneAudioProcessor::process (juce::AudioBuffer<FloatType>& buffer)
{
    // Envelopes and filter tails decay through the denormal range after the input stops.
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto sampleRate = getSampleRate();
    const auto main = getBusChannels (*this, buffer, 0);
    const auto sidechain = getBusChannels (*this, buffer, 1);

    inputSignalPresent.store (getPeak (main, numSamples) > signalThreshold, std::memory_order_relaxed);
    sidechainSignalPresent.store (getPeak (sidechain, numSamples) > signalThreshold, std::memory_order_relaxed);

    for (auto i = getTotalNumInputChannels(); i < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()); ++i)
        if (buffer.getReadPointer (i) != nullptr)
            buffer.clear (i, 0, numSamples);

    if (main.numChannels < 1 || ! isOn (*enableParam))
        return;

    const auto mono = main.numChannels < 2 || getTotalNumOutputChannels() < 2;
    auto* left = main.channels[0];
    auto* right = mono ? left : main.channels[1];

    const auto numCarrierChannels = sidechain.numChannels;

    // Without a valid sample rate (never prepared) the filters cannot be designed, and
    // without the main channels there is nowhere to put the result.
    if (numCarrierChannels == 0 || ! (sampleRate > 0.0) || left == nullptr || right == nullptr)
        return;

    const auto* carrierLeft = sidechain.channels[0];
    const auto* carrierRight = sidechain.channels[numCarrierChannels > 1 ? 1 : 0];

    const auto band8 = isOn (*band8Param);
    const auto band16 = isOn (*band16Param);
    const auto band32 = isOn (*band32Param);

    const auto numBands = VocoderEngine::getBandMode (band8, band16, band32).numBands;
    engine->designBands (sampleRate, numBands, (double) formantParam->get() + 0.5);

    // The engine takes the block in stretches, each with its inputs and the parameter
    // values of every one of its samples, and leaves its result in the modulator arrays.
    auto& stretch = engineInput;
    const VocoderEngine::Controls controls { stretch.low, stretch.mid, stretch.high,
                                             stretch.in, stretch.release, stretch.out };
    auto outputFinite = true;

    auto offset = [] (auto* channel, int start) { return channel != nullptr ? channel + start : nullptr; };

    for (int start = 0; start < numSamples; start += EngineInput::maxSamples)
    {
        const auto count = juce::jmin (EngineInput::maxSamples, numSamples - start);

        loadStretch (stretch.carrierL, offset (carrierLeft, start), count);
        loadStretch (stretch.carrierR, offset (carrierRight, start), count);
        loadStretch (stretch.modulatorL, left + start, count);
        loadStretch (stretch.modulatorR, right + start, count);

        for (int j = 0; j < count; ++j)
        {
            stretch.low[j] = (double) lowParam->get();
            stretch.mid[j] = (double) midParam->get();
            stretch.high[j] = (double) highParam->get();
            stretch.in[j] = (double) inParam->get();
            stretch.release[j] = (double) releaseParam->get();
            stretch.out[j] = (double) outParam->get();
        }

        engine->processBlock (stretch.modulatorL, stretch.modulatorR, stretch.carrierL, stretch.carrierR,
                              stretch.modulatorL, stretch.modulatorR, count, band8, band16, band32,
                              controls, sampleRate, mono);

        outputFinite &= storeStretch (left + start, stretch.modulatorL, count);

        if (! mono)
            outputFinite &= storeStretch (right + start, stretch.modulatorR, count);
    }

    // Start afresh rather than stay stuck on a sample that could not be delivered.
    if (! outputFinite || engine->hasNonFiniteState())
        engine->reset();
}

//==============================================================================
bool TessaphoneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOutput = layouts.getMainOutputChannelSet();

    if (mainOutput != juce::AudioChannelSet::mono() && mainOutput != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == mainOutput;
}

juce::AudioProcessorEditor* TessaphoneAudioProcessor::createEditor()
{
    return new TessaphoneAudioProcessorEditor (*this);
}

//==============================================================================
namespace
{
constexpr auto stateTag = "MYPLUGINSETTINGS";
}

void TessaphoneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml (stateTag);

    for (auto* param : { enableParam, band8Param, band16Param, band32Param })
        xml.setAttribute (param->paramID, isOn (*param) ? 1 : 0);

    for (auto* param : { lowParam, midParam, highParam, inParam, formantParam, releaseParam, outParam })
        xml.setAttribute (param->paramID, (double) param->get());

    destData.reset();
    copyXmlToBinary (xml, destData);
}

void TessaphoneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Hosts hand over whatever a project file holds; JUCE's parser must never see hostile text.
    if (! StateTextScanner::isSafeChunk (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (stateTag))
        return;

    // "nan", "inf" or a number too large for a double count as a missing attribute.
    auto load = [&xml] (juce::RangedAudioParameter& param, float fallback)
    {
        param.setValueNotifyingHost (readStateValue (*xml, param.paramID).value_or (fallback));
    };

    for (auto* param : { enableParam, band8Param, band16Param, band32Param })
        load (*param, isOn (*param) ? 1.0f : 0.0f);

    for (auto* param : { lowParam, midParam, highParam, inParam, formantParam, releaseParam, outParam })
        load (*param, param->get());
}

//==============================================================================
void TessaphoneAudioProcessor::startUpdateCheck()
{
    auto expected = false;

    if (! updateCheckStarted.compare_exchange_strong (expected, true))
        return;

    try
    {
        updateThread = std::thread ([this] { checkForUpdate(); });
    }
    catch (const std::system_error&)
    {
        // Hosts create processors through a C interface that no exception may cross.
        // Without the thread the plug-in works all the same; it never hears of an update.
    }
}

void TessaphoneAudioProcessor::checkForUpdate()
{
    const auto site = updateSite.trimCharactersAtEnd ("/");
    const juce::URL url (site + "/tessaphone_update.php?v=" + JucePlugin_VersionString);

    // What juce::URL::createInputStream does, with the stream at hand so that it can be
    // cancelled. The time-out also bounds a server that accepts and then stays silent:
    // JUCE's curl client drops a transfer that stays under 100 bytes/s for as long.
    juce::WebInputStream stream (url, false);
    stream.withConnectionTimeout (updateCheckTimeoutMs).withNumRedirectsToFollow (5);

    // Nothing else bounds a server that drips its answer, or a chain of slow redirects:
    // the request runs on a thread of its own, and this one cancels it once the whole
    // check has taken as long as a connection may, or at once when the processor goes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (updateCheckTimeoutMs);
    auto connected = false, requestEnded = false;
    std::thread request;

    std::unique_lock<std::mutex> lock (updateCheckLock);

    if (! updateCheckCancelled)
    {
        try
        {
            request = std::thread ([&]
            {
                const auto success = stream.connect (nullptr);

                {
                    const std::lock_guard<std::mutex> requestLock (updateCheckLock);
                    connected = success;
                    requestEnded = true;
                }

                updateCheckChanged.notify_all();
            });
        }
        catch (const std::system_error&)
        {
            // No room for one more thread: no check this time.
        }
    }

    if (request.joinable())
    {
        updateCheckChanged.wait_until (lock, deadline, [&] { return requestEnded || updateCheckCancelled; });
        const auto stillRunning = ! requestEnded;
        lock.unlock();

        if (stillRunning)
            stream.cancel();

        request.join();
    }

    updateAvailable.exchange (connected && ! stream.isError() && stream.getStatusCode() == 202);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TessaphoneAudioProcessor();
}

#if JUCE_VERSION >= 0x80005
std::map<uint32_t, juce::String>
    TessaphoneAudioProcessor::Vst3Extensions::getCompatibleParameterIds (const juce::VST3Interface::Id&) const
{
    std::map<uint32_t, juce::String> ids;

    for (auto* param : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (param))
            ids[(uint32_t) param->getParameterIndex()] = withId->paramID;

    return ids;
}
#endif
