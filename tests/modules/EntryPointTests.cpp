// The modules' raw entry points, opened with dlopen and called as a host calls them.

#include "RawModules.h"
#include "Vst3ClassIds.h"

#include <pluginterfaces/vst/vsttypes.h>

#include <catch2/catch.hpp>

#include <cstring>
#include <string>

using namespace Steinberg;

namespace
{
// Reads a fixed-size char field as a string that stops at the first zero byte or after maxSize
// characters, whichever comes first, so a field filled to its end without a terminator is still
// read inside its bounds; for example, an 8-byte field holding "ABCDEFGH" gives all eight
// characters.
std::string text (const char* chars, size_t maxSize)
{
    return { chars, strnlen (chars, maxSize) };
}

// Copies the raw TUID bytes into a Vst3ClassId so that IDs can be compared with == and printed by
// Catch; it copies id.size() bytes from cid.
testing::Vst3ClassId idOf (const TUID cid)
{
    testing::Vst3ClassId id;
    std::memcpy (id.data(), cid, id.size());
    return id;
}
} // namespace

TEST_CASE ("The VST3 module exports its Linux entry points", "[entry-points]")
{
    raw::Library module (TESSAPHONE_VST3_BINARY);

    // A lookup by name succeeds only for a symbol the module exports, which is how a host finds
    // these three.
    CHECK (module.find ("GetPluginFactory") != nullptr);
    CHECK (module.find ("ModuleEntry") != nullptr);
    CHECK (module.find ("ModuleExit") != nullptr);

    // InitDll and ExitDll are the Windows names of the same wrapper's entry points.
    CHECK (module.find ("InitDll") == nullptr);
    CHECK (module.find ("ExitDll") == nullptr);
}

TEST_CASE ("The VST3 factory describes the maker and two classes: the audio module, then its controller", "[entry-points]")
{
    raw::Vst3Module module;
    auto* factory = module.factory();

    PFactoryInfo info;
    // REQUIRE ends the test here, because the checks below would read fields that a failed call
    // may not have filled.
    REQUIRE (factory->getFactoryInfo (&info) == kResultOk);
    CHECK (text (info.vendor, sizeof (info.vendor)) == "KELVA-AUDIO");
    CHECK (text (info.url, sizeof (info.url)) == TESSAPHONE_PLUGIN_WEBSITE);
    CHECK (text (info.email, sizeof (info.email)) == TESSAPHONE_PLUGIN_EMAIL);
    CHECK (info.flags == 16); // strings are Unicode

    // With the count required to be 2, the loop below may use indices 0 and 1 both for
    // getClassInfo and for expected[].
    REQUIRE (factory->countClasses() == 2);

    struct Expected
    {
        const char* category;
        bool controller;
    };

    // The order matches the class index: index 0 is the audio module and index 1 the controller,
    // and the bool selects which of the two IDs linuxClassId returns.
    const Expected expected[] { { "Audio Module Class", false }, { "Component Controller Class", true } };

    // Each ComPtr asks the factory for a newer interface by its ID; the REQUIREs below stop the
    // test before the loop calls through a null pointer.
    raw::ComPtr<IPluginFactory2> factory2 (factory, IPluginFactory2_iid);
    raw::ComPtr<IPluginFactory3> factory3 (factory, IPluginFactory3_iid);
    REQUIRE (factory2 != nullptr);
    REQUIRE (factory3 != nullptr);

    for (int32 i = 0; i < 2; ++i)
    {
        const auto& e = expected[i];
        INFO (e.category);

        PClassInfo classInfo;
        REQUIRE (factory->getClassInfo (i, &classInfo) == kResultOk);
        CHECK (text (classInfo.category, sizeof (classInfo.category)) == e.category);
        // 0x7FFFFFFF is the largest int32.
        CHECK (classInfo.cardinality == 0x7FFFFFFF); // many instances
        CHECK (text (classInfo.name, sizeof (classInfo.name)) == "Tessaphone");

        // Off Windows the SDK stores an ID in the plain order of its text form.
        CHECK (idOf (classInfo.cid) == raw::linuxClassId (e.controller));

        PClassInfo2 classInfo2;
        REQUIRE (factory2->getClassInfo2 (i, &classInfo2) == kResultOk);
        CHECK (idOf (classInfo2.cid) == raw::linuxClassId (e.controller));
        CHECK (classInfo2.classFlags == 0);
        CHECK (text (classInfo2.subCategories, sizeof (classInfo2.subCategories)) == "Fx");
        CHECK (text (classInfo2.vendor, sizeof (classInfo2.vendor)) == "KELVA-AUDIO");
        CHECK (text (classInfo2.version, sizeof (classInfo2.version)) == "1.0.3");

        // The VST3 SDK version is the one bundled with the JUCE the module is built with (this host
        // is built with the same): "VST 3.7.2" with JUCE 7.0.5, "VST 3.8.0" with JUCE 8.0.12.
        CHECK (text (classInfo2.sdkVersion, sizeof (classInfo2.sdkVersion)) == kVstVersionString);

        PClassInfoW classInfoW;
        REQUIRE (factory3->getClassInfoUnicode (i, &classInfoW) == kResultOk);
        // The wide fields are arrays of 16-bit characters; this std::u16string reads up to the
        // first zero char16_t, so it relies on the name being terminated inside its array.
        CHECK (std::u16string (reinterpret_cast<const char16_t*> (classInfoW.name)) == u"Tessaphone");
        CHECK (std::u16string (reinterpret_cast<const char16_t*> (classInfoW.vendor)) == u"KELVA-AUDIO");
        CHECK (std::u16string (reinterpret_cast<const char16_t*> (classInfoW.version)) == u"1.0.3");
        CHECK (text (classInfoW.subCategories, sizeof (classInfoW.subCategories)) == "Fx");
    }
}

TEST_CASE ("The VST 2 module's entry point describes the effect", "[entry-points]")
{
    raw::Vst2Module module;

    CHECK (module.library.find ("main") != nullptr);

    auto* effect = module.effect;
    CHECK (effect->magic == 0x56737450); // 'VstP'
    CHECK (effect->uniqueID == 0x49376161); // 'I7aa'
    CHECK (effect->version == 0x10003);
    // Editor, replacing, chunks, no sound in stop (no tail), double-precision replacing.
    CHECK (effect->flags == 0x1231);
    // Four inputs: the main pair, then the sidechain pair.
    CHECK (effect->numInputs == 4);
    CHECK (effect->numOutputs == 2);
    CHECK (effect->numParams == 11);
    CHECK (effect->numPrograms == 1);
    CHECK (effect->initialDelay == 0);

    CHECK (module.dispatchText (raw::opcodes::getEffectName) == "Tessaphone");
    CHECK (module.dispatchText (raw::opcodes::getVendorString) == "KELVA-AUDIO");
    CHECK (module.dispatchText (raw::opcodes::getProductString) == "Tessaphone");
    CHECK (module.dispatch (raw::opcodes::getVendorVersion) == 0x10003);
    CHECK (module.dispatch (raw::opcodes::getPlugCategory) == 1); // effect
    CHECK (module.dispatch (raw::opcodes::getVstVersion) == 2400);
    CHECK (module.dispatch (raw::opcodes::getTailSize) == 0);

    SECTION ("its parameters, by the names and texts a VST 2 host shows")
    {
        const char* names[] { "Enable", "Band8", "Band16", "Band32", "LOW", "MID", "HIGH", "IN", "FORMANT", "RELEASE", "OUT" };
        // Switches read "On" or "Off", and knobs show their value to two decimals, so the default
        // 0.5 reads "0.50".
        const char* texts[] { "On", "Off", "Off", "On", "0.50", "0.50", "0.50", "0.50", "0.50", "0.50", "0.50" };

        // Eleven matches numParams, checked above.
        for (int i = 0; i < 11; ++i)
        {
            INFO (names[i]);
            CHECK (module.dispatchText (raw::opcodes::getParamName, i) == names[i]);
            CHECK (module.dispatchText (raw::opcodes::getParamDisplay, i) == texts[i]);
        }
    }

    SECTION ("it tells hosts which VST3 class can take its place")
    {
        testing::Vst3ClassId id {};
        // The index and value are four-character codes packed as big-endian ints; on success the
        // module writes a class ID into id's buffer and returns nonzero.
        const auto answered = module.dispatch (raw::opcodes::vendorSpecific, (int) juce::ByteOrder::bigEndianInt ("stCA"),
                                               (std::intptr_t) juce::ByteOrder::bigEndianInt ("FUID"), id.data());
        CHECK (answered != 0);
        // linuxClassId (false) is the audio module class, not the controller, as in the expected
        // list above.
        CHECK (id == raw::linuxClassId (false));
    }
}
