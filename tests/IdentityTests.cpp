// The identity the wrappers build from the plug-in's settings: the VST3 class IDs
// (derived here independently of the wrapper) and the AAX description, which
// cannot be built here without Avid's SDK.

#include "Vst3ClassIds.h"

#include <catch2/catch.hpp>
#include <juce_core/juce_core.h>

#include <string>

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
    using testing::Vst3IdLayout;

    struct Case
    {
        bool controller;
        Vst3IdLayout layout;
        const char* stored;
    };

    // The module tests compare the plain order with the IDs that the built VST3 module stores.
    const Case cases[] {
        { false, Vst3IdLayout::plain, "VSTI7aatessaphon" },
        { true, Vst3IdLayout::plain, "VSEI7aatessaphon" },
        { false, Vst3IdLayout::windowsGuid, "ITSVa7taessaphon" },
        { true, Vst3IdLayout::windowsGuid, "IESVa7taessaphon" },
    };

    for (const auto& c : cases)
    {
        INFO (c.stored);
        const auto text = testing::vst3ClassIdText (c.controller, "I7aa", "Tessaphone");
        CHECK (asText (testing::storedVst3ClassId (text, c.layout)) == c.stored);
    }
}

TEST_CASE ("An AAX build would register the effect with its category, identifier and codes", "[identity]")
{
    // Avid's category bits: pitch shift (0x4), modulation (0x20) and effect (0x2000).
    CHECK (JucePlugin_AAXCategory == 0x2024);

    CHECK (JucePlugin_AAXManufacturerCode == 0x4d616e75); // 'Manu'
    CHECK (JucePlugin_AAXProductId == 0x49376161);        // 'I7aa'
    CHECK (JucePlugin_AAXDisableBypass == 0);
    CHECK (JucePlugin_AAXDisableMultiMono == 0);
   #ifdef JucePlugin_AAXDisableAudioSuite
    CHECK (JucePlugin_AAXDisableAudioSuite == 0);
   #endif

    // "com.", the maker's domain without its top-level part, ".Tessaphone"; a site
    // given by address (127.0.0.1, say) falls back to the maker's name.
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
