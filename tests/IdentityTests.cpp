// The identity the wrappers build from the plug-in's settings: VST3 class IDs and
// the AAX description, which cannot be built here without Avid's SDK.

#include "Vst3ClassIds.h"

#include <catch2/catch.hpp>
#include <juce_core/juce_core.h>

#include <string>

namespace juce
{
// JUCE's VST3 wrapper derives its VST 2 compatible class IDs with this; it is
// compiled into the plug-in's shared code.
void getUUIDForVST2ID (bool forControllerUID, uint8 uuid[16]);
} // namespace juce

namespace
{
std::string asText (const testing::Vst3ClassId& id)
{
    return { id.begin(), id.end() };
}
} // namespace

TEST_CASE ("VST3 class IDs come from the plug-in code and the first nine characters of the name", "[identity]")
{
    struct Case
    {
        bool controller;
        const char* code;
        const char* name;
        std::string text;
    };

    const Case cases[] {
        { false, "I7aa", "Tessaphone", "VSTI7aatessaphon" },
        { true, "I7aa", "Tessaphone", "VSEI7aatessaphon" },
        { false, "I7aa", "TESSAPHONE", "VSTI7aatessaphon" },        // letter case does not count
        { false, "I7aa", "TessaphonX Deluxe", "VSTI7aatessaphon" }, // nor anything after nine characters
        { false, "Ab9Z", "Mix-2_Q", std::string ("VSTAb9Zmix-2_q\0\0", 16) },
        { true, "I7aa", "", std::string ("VSEI7aa\0\0\0\0\0\0\0\0\0", 16) },
    };

    for (const auto& c : cases)
    {
        INFO (c.name << (c.controller ? " (controller)" : " (component)"));
        CHECK (asText (testing::vst3ClassIdText (c.controller, c.code, c.name)) == c.text);
    }
}

TEST_CASE ("VST3 class IDs are stored in plain order off Windows and in GUID order on Windows", "[identity]")
{
    const auto text = testing::vst3ClassIdText (false, "I7aa", "Tessaphone");

    CHECK (asText (testing::storedVst3ClassId (text, testing::Vst3IdLayout::plain)) == "VSTI7aatessaphon");
    CHECK (asText (testing::storedVst3ClassId (text, testing::Vst3IdLayout::windowsGuid)) == "ITSVa7taessaphon");

    // The derivation the modules are built with.
   #if JUCE_WINDOWS
    const auto layout = testing::Vst3IdLayout::windowsGuid;
   #else
    const auto layout = testing::Vst3IdLayout::plain;
   #endif

    for (auto controller : { false, true })
    {
        testing::Vst3ClassId fromWrapper {};
        juce::getUUIDForVST2ID (controller, fromWrapper.data());
        CHECK (fromWrapper == testing::storedVst3ClassId (testing::vst3ClassIdText (controller, "I7aa", JucePlugin_Name), layout));
    }
}

TEST_CASE ("An AAX build would register the effect with its category, identifier and codes", "[identity]")
{
    // Avid's category bits: pitch shift, modulation and effect.
    CHECK (JucePlugin_AAXCategory == (0x4 | 0x20 | 0x2000));
    CHECK (JucePlugin_AAXCategory == 0x2024);

    CHECK (JucePlugin_AAXManufacturerCode == 0x4d616e75); // 'Manu'
    CHECK (JucePlugin_AAXProductId == 0x49376161);        // 'I7aa'
    CHECK (JucePlugin_AAXDisableBypass == 0);
    CHECK (JucePlugin_AAXDisableMultiMono == 0);
   #ifdef JucePlugin_AAXDisableAudioSuite
    CHECK (JucePlugin_AAXDisableAudioSuite == 0);
   #endif

    // "com.", the maker's domain without its top-level part, ".Tessaphone"; a site
    // given by address (as in test builds) falls back to the maker's name.
    const juce::String identifier (JUCE_STRINGIFY (JucePlugin_AAXIdentifier));
    const juce::String website (JucePlugin_ManufacturerWebsite);
    const auto domain = identifier.fromFirstOccurrenceOf ("com.", false, false).upToLastOccurrenceOf (".Tessaphone", false, false);

    CHECK (identifier == "com." + domain + ".Tessaphone");
    CHECK (domain.isNotEmpty());
    CHECK_FALSE (domain.containsAnyOf ("./:"));

    const auto host = website.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf (":", false, false);

    if (host.containsOnly ("0123456789."))
        CHECK (domain == "kelva-audio");
    else
        CHECK (website.contains (domain + "."));
}
