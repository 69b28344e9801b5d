// The IDs under which VST3 hosts keep automation, and how a host that puts the VST3
// module in the VST 2 module's place finds the VST 2 automation again.

#include "ModuleHost.h"
#include "RawModules.h"

#include <array>
#include <cstdint>

namespace
{
// The IDs the VST3 module has always given its parameters (each ID text's hash,
// kept below 2^31), in index order. Hosts store automation under them, so they
// must never change, whatever JUCE builds the module.
constexpr std::array<std::uint32_t, 11> vst3ParameterIds { 1343375265u, 1425662661u, 1245869368u, 1245869426u,
                                                           95348214u,   95348970u,   808185664u,  3075651u,
                                                           1774594117u, 1395149225u, 95351280u };
} // namespace

TEST_CASE ("The VST3 module keeps the parameter IDs under which hosts saved automation", "[vst3-parameter-ids]")
{
    auto instance = modules::instantiate (modules::Format::vst3);
    const auto params = modules::pluginParameters (*instance);

    for (size_t i = 0; i < params.size(); ++i)
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (params[i]);
        REQUIRE (hosted != nullptr);
        CHECK (hosted->getParameterID() == juce::String (vst3ParameterIds[i]));
    }
}

#if JUCE_VERSION >= 0x80005
 #include <pluginterfaces/vst/ivstremapparamid.h>

TEST_CASE ("In the VST 2 module's place, the VST3 controller maps each VST 2 parameter index to its parameter", "[vst3-parameter-ids]")
{
    using namespace Steinberg;

    raw::Vst3Module module;
    raw::Vst3Plugin plugin (*module.factory());

    // A host that opens a project hands the controller the component's state; JUCE's
    // controller reads the values from the processor and ignores the stream, and only
    // then builds its map of compatible IDs.
    REQUIRE (plugin.controller->setComponentState (nullptr) == kResultOk);

    raw::ComPtr<Vst::IRemapParamID> remap (plugin.controller, Vst::IRemapParamID::iid);
    REQUIRE (remap != nullptr);

    // The module replaces the VST 2 plug-in of the same ID: its automation names parameters by index.
    const auto componentCid = raw::linuxClassId (false);

    for (Vst::ParamID index = 0; index < (Vst::ParamID) vst3ParameterIds.size(); ++index)
    {
        INFO ("VST 2 parameter index " << (int) index);
        Vst::ParamID mapped = 0;
        CHECK (remap->getCompatibleParamID (raw::asTuid (componentCid), index, mapped) == kResultTrue);
        CHECK (mapped == vst3ParameterIds[index]);
    }
}
#endif
