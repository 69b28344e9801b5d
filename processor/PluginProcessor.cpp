#include "processor/PluginProcessor.h"

#include "editor/PluginEditor.h"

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

// A view of one bus that never reaches past the channels the buffer really has.
template <typename FloatType>
juce::AudioBuffer<FloatType> safeBusView (const juce::AudioProcessor& processor,
                                          juce::AudioBuffer<FloatType>& buffer, int busIndex)
{
    const auto* bus = processor.getBus (true, busIndex);

    if (bus == nullptr || ! bus->isEnabled())
        return { buffer.getArrayOfWritePointers(), 0, buffer.getNumSamples() };

    const auto offset = processor.getChannelIndexInProcessBlockBuffer (true, busIndex, 0);
    const auto available = juce::jmax (0, buffer.getNumChannels() - offset);
    const auto numChannels = juce::jmin (bus->getNumberOfChannels(), available);

    return { buffer.getArrayOfWritePointers() + (numChannels > 0 ? offset : 0), numChannels, buffer.getNumSamples() };
}
} // namespace

//==============================================================================
TessaphoneAudioProcessor::TessaphoneAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                          .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true))
{
    engine = std::make_unique<VocoderEngine>();

    auto addSwitch = [this] (const juce::String& id, const juce::String& name, bool defaultOn)
    {
        auto* param = new juce::AudioParameterBool (juce::ParameterID { id, 0 }, name, defaultOn);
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
    auto* param = new juce::AudioParameterFloat (juce::ParameterID { id, 0 }, name, 0.0f, 1.0f, 0.5f);
    param->range = juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f, 1.0f);
    addParameter (param);
    return param;
}

TessaphoneAudioProcessor::~TessaphoneAudioProcessor()
{
    engine.reset();

    if (updateThread.joinable())
        updateThread.join();
}

const juce::String TessaphoneAudioProcessor::getName() const
{
    return JucePlugin_Name;
}

//==============================================================================
void TessaphoneAudioProcessor::prepareToPlay (double, int samplesPerBlock)
{
    engine->reset();

    // Sized here so the single-precision path does not allocate on the audio thread.
    floatConversionBuffer.setSize (getTotalNumInputChannels() + getTotalNumOutputChannels(),
                                   juce::jmax (1, samplesPerBlock), false, false, true);
}

void TessaphoneAudioProcessor::releaseResources()
{
}

void TessaphoneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    floatConversionBuffer.makeCopyOf (buffer, true);
    processBlock (floatConversionBuffer, midiMessages);
    buffer.makeCopyOf (floatConversionBuffer, true);
}

void TessaphoneAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    // Envelopes and filter tails decay through the denormal range after the input stops.
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto sampleRate = getSampleRate();
    auto mainView = safeBusView (*this, buffer, 0);
    auto sidechainView = safeBusView (*this, buffer, 1);

    inputSignalPresent.store (mainView.getMagnitude (0, numSamples) > signalThreshold, std::memory_order_relaxed);
    sidechainSignalPresent.store (sidechainView.getMagnitude (0, numSamples) > signalThreshold, std::memory_order_relaxed);

    for (auto i = getTotalNumInputChannels(); i < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()); ++i)
        buffer.clear (i, 0, numSamples);

    if (mainView.getNumChannels() < 1 || ! isOn (*enableParam))
        return;

    const auto mono = mainView.getNumChannels() < 2 || getTotalNumOutputChannels() < 2;
    auto* left = mainView.getWritePointer (0);
    auto* right = mono ? left : mainView.getWritePointer (1);

    const auto numCarrierChannels = sidechainView.getNumChannels();

    // Without a valid sample rate (never prepared) the filters cannot be designed.
    if (numCarrierChannels == 0 || ! (sampleRate > 0.0))
        return;

    const auto* carrierLeft = sidechainView.getReadPointer (0);
    const auto* carrierRight = sidechainView.getReadPointer (numCarrierChannels > 1 ? 1 : 0);

    const auto band8 = isOn (*band8Param);
    const auto band16 = isOn (*band16Param);
    const auto band32 = isOn (*band32Param);

    const auto numBands = VocoderEngine::getBandMode (band8, band16, band32).numBands;
    engine->designBands (sampleRate, numBands, (double) formantParam->get() + 0.5);

    // The engine takes the block in stretches, each with its inputs and the
    // parameter values of every one of its samples.
    auto& stretch = engineInput;
    const VocoderEngine::Controls controls { stretch.low, stretch.mid, stretch.high,
                                             stretch.in, stretch.release, stretch.out };

    for (int start = 0; start < numSamples; start += EngineInput::maxSamples)
    {
        const auto count = juce::jmin (EngineInput::maxSamples, numSamples - start);

        for (int j = 0; j < count; ++j)
        {
            stretch.carrierL[j] = cleanInput (carrierLeft[start + j]);
            stretch.carrierR[j] = cleanInput (carrierRight[start + j]);
            stretch.modulatorL[j] = cleanInput (left[start + j]);
            stretch.modulatorR[j] = cleanInput (right[start + j]);
        }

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
                              left + start, right + start, count, band8, band16, band32,
                              controls, sampleRate, mono);
    }

    // An enormous but finite input can still overflow the filters or the products
    // of envelope and carrier. Never hand the host a non-finite sample, and start
    // afresh rather than stay stuck on one.
    auto outputFinite = true;

    for (int ch = 0; ch < (mono ? 1 : 2); ++ch)
    {
        auto* samples = mainView.getWritePointer (ch);

        for (int j = 0; j < numSamples; ++j)
        {
            if (! std::isfinite (samples[j]))
            {
                samples[j] = 0.0;
                outputFinite = false;
            }
        }
    }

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
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->hasTagName (stateTag))
        return;

    auto load = [&xml] (juce::RangedAudioParameter& param, double fallback)
    {
        auto value = xml->getDoubleAttribute (param.paramID, fallback);

        // "nan", "inf" or an overflowing number count as a missing attribute.
        if (! std::isfinite ((float) value))
            value = fallback;

        param.setValueNotifyingHost ((float) value);
    };

    for (auto* param : { enableParam, band8Param, band16Param, band32Param })
        load (*param, isOn (*param) ? 1.0 : 0.0);

    for (auto* param : { lowParam, midParam, highParam, inParam, formantParam, releaseParam, outParam })
        load (*param, (double) param->get());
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
    const auto site = juce::String (JucePlugin_ManufacturerWebsite).trimCharactersAtEnd ("/");
    const juce::URL url (site + "/tessaphone_update.php?v=" + JucePlugin_VersionString);

    // The time-out also bounds a server that accepts and then stays silent: JUCE's
    // curl client drops a transfer that stays under 100 bytes/s for as long.
    auto statusCode = 0;
    const auto stream = url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                   .withConnectionTimeoutMs (3000)
                                                   .withStatusCode (&statusCode)
                                                   .withNumRedirectsToFollow (5));

    updateAvailable.exchange (stream != nullptr && statusCode == 202);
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
