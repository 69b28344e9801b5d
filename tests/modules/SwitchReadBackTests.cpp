// A host may hand a switch any normalised value: automation ramps do, and so do
// validators. What it reads back must be what saving and reloading the state gives.

#include "RawModules.h"

#include <chrono>
#include <thread>

using namespace Steinberg;

namespace
{
struct Offer
{
    float value;
    float stored; // on from 0.5 up
};

const Offer offers[] { { 0.330762f, 0.0f }, { 0.4999999f, 0.0f }, { 0.5f, 1.0f }, { 0.5000001f, 1.0f }, { 0.7f, 1.0f }, { 1.0f, 1.0f }, { 0.0f, 0.0f } };

constexpr int numSwitches = 4; // Enable, Band8, Band16, Band32: the first four parameters

// JUCE's VST3 controller keeps the value a host offered; the switch corrects it from the
// plug-in's message thread, which runs beside the host's own while no editor is open.
double settledValue (Vst::IEditController& controller, Vst::ParamID id, double expected)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);

    while (controller.getParamNormalized (id) != expected && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    return controller.getParamNormalized (id);
}
} // namespace

TEST_CASE ("A switch reads back what saving and reloading the state gives, in both modules", "[switch-read-back]")
{
    SECTION ("VST3: setParamNormalized, getState, setState and setComponentState, getParamNormalized")
    {
        raw::Vst3Module module;
        raw::Vst3Plugin plugin (*module.factory());
        auto& controller = *plugin.controller;

        for (int index = 0; index < numSwitches; ++index)
        {
            Vst::ParameterInfo info {};
            REQUIRE (controller.getParameterInfo (index, info) == kResultOk);

            for (const auto& offer : offers)
            {
                INFO ("parameter " << index << " offered " << offer.value);
                controller.setParamNormalized (info.id, offer.value);
                const auto read = settledValue (controller, info.id, offer.stored);
                CHECK (read == offer.stored);

                raw::MemoryStream state;
                REQUIRE (plugin.component->getState (&state) == kResultOk);

                controller.setParamNormalized (info.id, 1.0 - offer.stored);
                REQUIRE (settledValue (controller, info.id, 1.0 - offer.stored) == 1.0 - offer.stored);

                // A host reloading a project: the component reads the state, the controller
                // is handed the same stream and takes the values from the processor. (JUCE 7's
                // controller then answers kNotImplemented; hosts go on either way.)
                state.seek (0, IBStream::kIBSeekSet, nullptr);
                REQUIRE (plugin.component->setState (&state) == kResultOk);
                state.seek (0, IBStream::kIBSeekSet, nullptr);
                controller.setComponentState (&state);

                CHECK (controller.getParamNormalized (info.id) == read);
            }
        }
    }

    SECTION ("VST 2: setParameter, the bank chunk saved and loaded, getParameter")
    {
        raw::Vst2Module module;

        for (int index = 0; index < numSwitches; ++index)
        {
            for (const auto& offer : offers)
            {
                INFO ("parameter " << index << " offered " << offer.value);
                module.setParameter (index, offer.value);
                const auto read = module.getParameter (index);
                CHECK (read == offer.stored);

                const auto chunk = module.getChunk();
                module.setParameter (index, 1.0f - offer.stored);
                module.setChunk (chunk);

                CHECK (module.getParameter (index) == read);
            }
        }
    }
}
