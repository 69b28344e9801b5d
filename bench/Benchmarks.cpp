// Cost of processBlock as a host calls it, for the shipped engine and for the plain
// reference routine of the tests side by side, with a summary of their ratio at the end.
// Run: build/bench/TessaphoneBenchmark   (add --benchmark_repetitions=5 on a busy machine:
// the summary takes the fastest repetition of each)
#include "ReferenceEngine.h"
#include "TestHelpers.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace
{
// Which processing path run times; shippedPortable differs from shipped only in that run sets the
// engine's instruction choice to portable before any block is processed.
enum class Routine
{
    reference,
    shipped,
    shippedPortable   // the shipped engine held to the baseline instruction set
};

// Picked by the fifth argument, 0 or 1 in enumerator order; silenceAfterSignal times zeroed blocks
// fed into the state that a full pass of the signal has left behind.
enum class Input
{
    signal,
    silenceAfterSignal
};

struct Config
{
    int bands;
    bool mono;
    double sampleRate;
    int blockSize;
    Input input;

    // Reads the arguments in the order allConfigs and someConfigs pass them: bands, mono, rate,
    // block, silence.
    explicit Config (const benchmark::State& state)
        : bands ((int) state.range (0)),
          mono (state.range (1) != 0),
          sampleRate ((double) state.range (2)),
          blockSize ((int) state.range (3)),
          input ((Input) state.range (4))
    {
    }
};

/** Half a second of voice on the main bus and a saw carrier on the sidechain, in blocks. */
template <typename FloatType>
std::vector<juce::AudioBuffer<FloatType>> makeBlocks (const juce::AudioProcessor& processor, const Config& config)
{
    // Half a second in samples, e.g. 24000 at 48 kHz or 96000 at 192 kHz.
    const auto length = (int) (config.sampleRate * 0.5);
    const auto voice = testing::voice (length, config.sampleRate, 1);
    const auto saw = testing::saw (length, 110.0, config.sampleRate, 0.3);
    std::vector<juce::AudioBuffer<FloatType>> blocks;

    // Only whole blocks are kept and the remainder is dropped: 24000 samples in 512-sample blocks
    // give 46 blocks and lose 448 samples, while 32-sample blocks give exactly 750.
    for (int start = 0; start + config.blockSize <= length; start += config.blockSize)
        blocks.push_back (testing::makeBlock<FloatType> (processor, voice, saw, start, config.blockSize));

    return blocks;
}

template <typename FloatType>
void run (benchmark::State& state, Routine routine)
{
    const Config config (state);
    const auto main = config.mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    auto processor = testing::makeProcessor (config.sampleRate, config.blockSize, main);
    ReferenceEngine reference;

    if (routine == Routine::shippedPortable)
        processor->engine->instructions = VocoderEngine::Instructions::portable;

    processor->band8Param->setValueNotifyingHost (config.bands == 8 ? 1.0f : 0.0f);
    processor->band16Param->setValueNotifyingHost (config.bands == 16 ? 1.0f : 0.0f);
    processor->band32Param->setValueNotifyingHost (config.bands == 32 ? 1.0f : 0.0f);

    auto blocks = makeBlocks<FloatType> (*processor, config);
    // front() needs at least one block, which holds while blockSize is no longer than half a
    // second of samples.
    juce::AudioBuffer<FloatType> work (blocks.front().getNumChannels(), config.blockSize);
    juce::MidiBuffer midi;

    // The reference routine is only compiled for double buffers, so any float run goes through
    // processBlock.
    auto process = [&]
    {
        if constexpr (std::is_same_v<FloatType, double>)
            if (routine == Routine::reference)
                return referenceProcessBlock (*processor, reference, work);

        processor->processBlock (work, midi);
    };

    if (config.input == Input::silenceAfterSignal)
    {
        // Fill every filter and envelope, then let them decay into silence.
        for (auto& block : blocks)
        {
            // Processing runs in place on work, so the stored blocks stay untouched and can be
            // replayed.
            work.makeCopyOf (block, true);
            process();
        }

        // Cleared only after priming, so the timed loop then feeds zeros into filters and
        // envelopes that still hold the signal's state.
        for (auto& block : blocks)
            block.clear();
    }

    size_t next = 0;

    // Blocks are replayed round robin, and each iteration's copy into work is part of the measured
    // time.
    for (auto _ : state)
    {
        work.makeCopyOf (blocks[next], true);
        process();
        benchmark::DoNotOptimize (work.getReadPointer (0));
        next = (next + 1) % blocks.size();
    }

    // With kIsRate|kInvert a counter reports elapsed seconds divided by its value, so samples
    // times 1e-9 gives nanoseconds per sample, and samples / rate times 0.01 gives the percentage
    // of real time spent, e.g. 0.5 s of audio processed in 1 ms gives 0.2.
    const auto samples = (double) state.iterations() * config.blockSize;
    state.SetItemsProcessed ((int64_t) samples);
    state.counters["ns_per_sample"] = benchmark::Counter (samples * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Share of one core needed to keep up with real time.
    state.counters["core_percent"] = benchmark::Counter (samples / config.sampleRate * 0.01,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// These function names become the run names that SummaryReporter keys on, so printSummary's
// strings must match them.
void reference (benchmark::State& state) { run<double> (state, Routine::reference); }
void shipped (benchmark::State& state) { run<double> (state, Routine::shipped); }
void shippedFloat (benchmark::State& state) { run<float> (state, Routine::shipped); }
void shippedPortable (benchmark::State& state) { run<double> (state, Routine::shippedPortable); }

// 3 × 2 × 2 × 2 × 2 = 48 configurations; the ArgNames produce the "bands:8/mono:0/..." keys that
// SummaryReporter::get rebuilds.
void allConfigs (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "bands", "mono", "rate", "block", "silence" });

    for (auto bands : { 8, 16, 32 })
        for (auto mono : { 0, 1 })
            for (auto rate : { 48000, 192000 })
                for (auto block : { 32, 512 })
                    for (auto silence : { 0, 1 })
                        b->Args ({ bands, mono, rate, block, silence });
}

// Six configurations at 48 kHz, 512-sample blocks and signal input; of these, printSummary reads
// only shippedPortable's 32-band stereo entry.
void someConfigs (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "bands", "mono", "rate", "block", "silence" });

    for (auto bands : { 8, 16, 32 })
        for (auto mono : { 0, 1 })
            b->Args ({ bands, mono, 48000, 512, 0 });
}

//==============================================================================
/** Keeps the fastest ns_per_sample of every benchmark, to print the comparison at the end. */
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    // Prints as the console reporter would, then records the fastest result per name and
    // arguments.
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& r : runs)
        {
            // Aggregate rows such as mean and median under --benchmark_repetitions are skipped, so
            // the minimum is taken over actual repetitions only.
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;

            const auto name = r.run_name.function_name;
            const auto key = r.run_name.args;
            // at() throws if the counter is missing; run sets it on every benchmark here.
            const auto nsPerSample = r.counters.at ("ns_per_sample").value;
            auto& best = results[name][key];
            // A fresh map entry starts at 0.0, which marks "unset": the first run stores its value
            // and later runs keep the minimum.
            best = best > 0.0 ? std::min (best, nsPerSample) : nsPerSample;
        }
    }

    // The bools stream as 0 and 1, matching the integer Args; 0.0 is returned for any benchmark
    // that did not run, e.g. one excluded by a filter.
    double get (const std::string& name, int bands, bool mono, int rate, int block, bool silence) const
    {
        std::ostringstream key;
        key << "bands:" << bands << "/mono:" << mono << "/rate:" << rate << "/block:" << block << "/silence:" << silence;
        const auto routine = results.find (name);

        if (routine == results.end())
            return 0.0;

        const auto result = routine->second.find (key.str());
        return result == routine->second.end() ? 0.0 : result->second;
    }

private:
    // Function name, then argument string, to the fastest ns per sample.
    std::map<std::string, std::map<std::string, double>> results;
};

// The first processor's model name, family, model and stepping from /proc/cpuinfo.
std::string processorModel()
{
    // Reading stops at the first blank line, which ends the first processor's block; without the
    // file nothing is read and the result is "unknown".
    std::ifstream cpuinfo ("/proc/cpuinfo");
    std::map<std::string, std::string> fields;

    for (std::string line; std::getline (cpuinfo, line) && ! line.empty();)
    {
        const auto colon = line.find (':');

        if (colon != std::string::npos)
            fields[juce::String (line.substr (0, colon)).trim().toStdString()] = juce::String (line.substr (colon + 1)).trim().toStdString();
    }

    if (fields.count ("model name") == 0)
        return "unknown";

    return fields["model name"] + " (family " + fields["cpu family"] + ", model " + fields["model"]
           + ", stepping " + fields["stepping"] + ")";
}

void printSummary (const SummaryReporter& summary)
{
    // The label reports whether the machine supports AVX2, not which instruction set a run
    // actually used.
    const auto avx2 = VocoderEngine::isSupported (VocoderEngine::Instructions::avx2);
    std::printf ("\nProcessor: %s; shipped engine on %s instructions\n", processorModel().c_str(), avx2 ? "AVX2" : "portable");
    std::printf ("ns per sample (share of one core in real time), double precision\n\n");
    std::printf ("bands channels    rate block input     %24s %24s   ratio\n", "reference", "shipped");

    for (auto bands : { 8, 16, 32 })
    {
        for (auto mono : { false, true })
        {
            for (auto rate : { 48000, 192000 })
            {
                for (auto block : { 32, 512 })
                {
                    for (auto silence : { false, true })
                    {
                        const auto slow = summary.get ("reference", bands, mono, rate, block, silence);
                        const auto fast = summary.get ("shipped", bands, mono, rate, block, silence);

                        // A row needs both routines' results, so configurations that were filtered
                        // out leave no gaps of zeros.
                        if (slow <= 0.0 || fast <= 0.0)
                            continue;

                        // ns times rate times 1e-7 is the percentage of one core: 20 ns per sample
                        // at 48000 Hz gives 0.096 %.
                        std::printf ("%5d %-8s %7d %5d %-9s %12.1f (%6.2f %%)   %12.1f (%6.3f %%) %6.1fx\n",
                                     bands, mono ? "mono" : "stereo", rate, block, silence ? "silence" : "signal",
                                     slow, slow * rate * 1.0e-7, fast, fast * rate * 1.0e-7, slow / fast);
                    }
                }
            }
        }
    }

    // Every target is measured at 32 bands, stereo, 48 kHz.
    auto fast = [&] (int block, bool silence) { return summary.get ("shipped", 32, false, 48000, block, silence); };
    auto slow = summary.get ("reference", 32, false, 48000, 512, false);
    auto portable = summary.get ("shippedPortable", 32, false, 48000, 512, false);

    if (slow > 0.0 && portable > 0.0)
        std::printf ("\nHeld to the baseline instructions, 32 bands stereo at 48 kHz, 512-sample blocks: %.1f ns per sample, "
                     "%.1fx faster than the reference\n", portable, slow / portable);

    // The targets print only when all four results exist; the portable line above has its own
    // check.
    if (fast (512, false) <= 0.0 || fast (32, false) <= 0.0 || fast (512, true) <= 0.0 || slow <= 0.0)
        return;

    std::printf ("\nTargets, 32 bands stereo at 48 kHz:\n");
    std::printf ("  shipped vs reference, 512-sample blocks:     %5.1fx faster (target: at least 10x)\n", slow / fast (512, false));
    // Per-sample costs are compared, so a value above 1 means small blocks cost more per sample.
    std::printf ("  shipped, 32- vs 512-sample blocks:           %5.2f of the cost per sample (target: at most 1.2)\n",
                 fast (32, false) / fast (512, false));
    std::printf ("  shipped, silence after signal vs signal:     %5.2f of the cost (target: at most 1.0)\n",
                 fast (512, true) / fast (512, false));
}
} // namespace

BENCHMARK (reference)->Apply (allConfigs)->Unit (benchmark::kMicrosecond);
BENCHMARK (shipped)->Apply (allConfigs)->Unit (benchmark::kMicrosecond);
BENCHMARK (shippedFloat)->Apply (someConfigs)->Unit (benchmark::kMicrosecond);
BENCHMARK (shippedPortable)->Apply (someConfigs)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // Sets up JUCE's message manager before any processor or parameter is created.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    SummaryReporter summary;
    // printSummary runs only after every benchmark has reported to this reporter.
    benchmark::RunSpecifiedBenchmarks (&summary);
    printSummary (summary);
    benchmark::Shutdown();
    return 0;
}
