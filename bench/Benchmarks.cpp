// Cost of processBlock as a host calls it. Run: build/bench/TessaphoneBenchmark
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

enum class Input
{
    signal,
    silenceAfterSignal
};

// A voice-like modulator: a buzzy 140 Hz source with a moving formant and syllable envelope.
double speechLike (int i, std::mt19937& rng)
{
    const auto t = i / sampleRate;
    const auto syllable = 0.5 + 0.5 * std::sin (2.0 * M_PI * 4.0 * t);
    auto buzz = 0.0;

    for (int h = 1; h < 20; ++h)
        buzz += std::sin (2.0 * M_PI * 140.0 * h * t) / h * (1.0 + std::sin (t * 3.0 + h));

    return 0.1 * syllable * buzz + 0.01 * std::uniform_real_distribution<double> (-1.0, 1.0) (rng);
}

template <typename FloatType>
void processBlocks (benchmark::State& state)
{
    const auto bands = (int) state.range (0);
    const auto mono = state.range (1) != 0;
    const auto input = (Input) state.range (2);

    auto processor = std::make_unique<TessaphoneAudioProcessor>();
    juce::AudioProcessor::BusesLayout layout;
    const auto main = mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    layout.inputBuses.add (main);
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (main);
    processor->setBusesLayout (layout);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    processor->band8Param->setValueNotifyingHost (bands == 8 ? 1.0f : 0.0f);
    processor->band16Param->setValueNotifyingHost (bands == 16 ? 1.0f : 0.0f);
    processor->band32Param->setValueNotifyingHost (bands == 32 ? 1.0f : 0.0f);

    const auto numChannels = processor->getTotalNumInputChannels();
    const auto numMain = processor->getChannelCountOfBus (true, 0);
    const auto numBlocks = 200;
    std::vector<juce::AudioBuffer<FloatType>> blocks;
    std::mt19937 rng (1);
    auto sawPhase = 0.0;

    for (int b = 0; b < numBlocks; ++b)
    {
        juce::AudioBuffer<FloatType> buffer (numChannels, blockSize);

        for (int i = 0; i < blockSize; ++i)
        {
            const auto voice = speechLike (b * blockSize + i, rng);
            const auto carrier = 0.3 * (2.0 * sawPhase - 1.0);
            sawPhase += 110.0 / sampleRate;
            sawPhase -= std::floor (sawPhase);

            for (int ch = 0; ch < numChannels; ++ch)
                buffer.setSample (ch, i, (FloatType) (ch < numMain ? voice : carrier));
        }

        blocks.push_back (std::move (buffer));
    }

    juce::MidiBuffer midi;
    juce::AudioBuffer<FloatType> work (numChannels, blockSize);

    if (input == Input::silenceAfterSignal)
    {
        // Fill every filter and envelope, then let it decay into silence.
        for (auto& block : blocks)
        {
            work.makeCopyOf (block);
            processor->processBlock (work, midi);
        }

        for (auto& block : blocks)
            block.clear();
    }

    size_t next = 0;

    for (auto _ : state)
    {
        work.makeCopyOf (blocks[next], true);
        processor->processBlock (work, midi);
        benchmark::DoNotOptimize (work.getReadPointer (0));
        next = (next + 1) % blocks.size();
    }

    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
    state.counters["ns_per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize * 1.0e-9,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Share of one core needed to keep up with real time at 48 kHz.
    state.counters["core_percent"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate * 0.01,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void arguments (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "bands", "mono", "silence" });

    for (auto bands : { 8, 16, 32 })
        for (auto mono : { 0, 1 })
            for (auto silence : { 0, 1 })
                b->Args ({ bands, mono, silence });
}
} // namespace

BENCHMARK_TEMPLATE (processBlocks, double)->Apply (arguments)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (processBlocks, float)->Apply (arguments)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
