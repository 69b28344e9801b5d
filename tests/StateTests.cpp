/*
 * Tests the plug-in's state chunk. The chunk is an int marker and an int text length,
 * little-endian as MemoryOutputStream writes them, then UTF-8 XML with one attribute per
 * parameter, then a zero byte. Helpers build chunks by hand around any text and length field, read
 * parameter values back, and extract the text of a written chunk. The cases pin the exact default
 * bytes, the number formatting and byte-identical round trips. They also cover rejected chunks,
 * partial loads of cut ones, lenient value parsing, and one notification per parameter on every
 * load.
 */
#include "TestHelpers.h"

#include <catch2/catch.hpp>

#include <optional>

namespace
{
// The exact text a new instance writes, attributes in parameter order: knobs at 0.5, Enable and
// Band32 on.
const juce::String defaultText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <MYPLUGINSETTINGS dbEnable=\"1\" dbBand8=\"0\" dbBand16=\"0\" "
    "dbBand32=\"1\" dbLow=\"0.5\" dbMid=\"0.5\" dbHigh=\"0.5\" dbIn=\"0.5\" dbFormant=\"0.5\" dbRelease=\"0.5\" dbOut=\"0.5\"/>";

// A chunk as the writer lays it out, around any text.
juce::MemoryBlock chunkAround (const juce::String& text, std::optional<juce::uint32> lengthField = {})
{
    // The length field defaults to the text's UTF-8 byte count; an explicit one lets a case
    // declare a length that disagrees with the bytes present.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) lengthField.value_or ((juce::uint32) text.getNumBytesAsUTF8()));
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);

    // Flushing makes the block hold everything written before it is returned.
    out.flush();
    return block;
}

std::vector<float> valuesOf (const TessaphoneAudioProcessor& processor)
{
    // Normalized values in getParameters order, so two instances compare element by element.
    std::vector<float> values;

    for (auto* param : processor.getParameters())
        values.push_back (param->getValue());

    return values;
}

// Gives every parameter a distinctive value away from its default.
void scramble (TessaphoneAudioProcessor& processor)
{
    // One value per parameter in getParameters order, eleven in all; switches get exactly 0 or 1.
    const float values[] { 0.0f, 1.0f, 1.0f, 0.0f, 0.123f, 0.3f, 0.1f, 0.001f, 0.999f, 0.25f, 0.75f };
    const auto& params = processor.getParameters();

    for (int i = 0; i < params.size(); ++i)
        params[i]->setValueNotifyingHost (values[i]);
}

juce::String textOf (const juce::MemoryBlock& chunk)
{
    // Skips the 8-byte header and drops the trailing zero, hence size minus 9.
    return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) chunk.getSize() - 9);
}
} // namespace

TEST_CASE ("A new instance writes the exact 210-byte default chunk", "[state]")
{
    TessaphoneAudioProcessor processor;
    juce::MemoryBlock chunk;
    // Leftover bytes show that writing replaces the block's contents rather than appending to
    // them.
    chunk.append ("leftovers that must go", 22);
    processor.getStateInformation (chunk);

    // 210 bytes are 8 of header, 201 of text and 1 zero; the length field reads 0xC9, which is
    // 201.
    REQUIRE (chunk.getSize() == 210);
    const auto* bytes = static_cast<const unsigned char*> (chunk.getData());
    const unsigned char header[] { 0x56, 0x43, 0x32, 0x21, 0xC9, 0x00, 0x00, 0x00 };
    CHECK (std::memcmp (bytes, header, 8) == 0);
    CHECK (textOf (chunk) == defaultText);
    CHECK (bytes[209] == 0);
}

TEST_CASE ("Knob values are written with the digits of their single-precision value", "[state]")
{
    TessaphoneAudioProcessor processor;

    struct Case
    {
        float value;
        const char* text;
    };

    // The float is widened to double and printed with that double's digits, so 0.3f shows its
    // float error while binary-exact values stay short.
    const Case cases[] {
        { 0.0f, "0.0" },
        { 1.0f, "1.0" },
        { 0.25f, "0.25" },
        { 0.3f, "0.300000011920929" },
        { 0.1f, "0.1000000014901161" },
        { 0.001f, "0.001000000047497451" },
    };

    for (const auto& c : cases)
    {
        processor.midParam->setValueNotifyingHost (c.value);
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        // The leading space and the quotes on both sides make the whole value match, not just a
        // prefix.
        CHECK (textOf (chunk).contains (juce::String (" dbMid=\"") + c.text + "\" "));
    }
}

TEST_CASE ("A written chunk restores every value into another instance and writes back identically", "[state]")
{
    TessaphoneAudioProcessor source, target;
    scramble (source);
    // Band16 offered 0.7 stores 1, so the chunk carries 1.
    source.band16Param->setValueNotifyingHost (0.7f);

    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    target.setStateInformation (chunk.getData(), (int) chunk.getSize());

    // A switch offered 0.7 holds 1, as its state keeps it.
    CHECK (static_cast<juce::AudioProcessorParameter*> (source.band16Param)->getValue() == 1.0f);
    CHECK (valuesOf (target) == valuesOf (source));
    CHECK (textOf (chunk).contains ("dbBand16=\"1\""));

    juce::MemoryBlock again;
    target.getStateInformation (again);
    // Writing the restored state must give the same bytes.
    CHECK (again == chunk);
}

TEST_CASE ("Chunks that cannot be read change nothing", "[state]")
{
    const auto valid = chunkAround (defaultText);
    const auto text = defaultText;

    auto withMagic = [&] (unsigned char first)
    {
        auto block = valid;
        static_cast<unsigned char*> (block.getData())[0] = first;
        return block;
    };

    struct Case
    {
        const char* what;
        juce::MemoryBlock chunk;
        int sizeOverride;
    };

    const Case cases[] {
        { "empty", {}, 0 },
        { "eight bytes", valid, 8 },
        { "negative size", valid, -5 },
        { "other magic", withMagic (0x57), -1 },
        { "zero magic", withMagic (0x00), -1 },
        { "text length 0", chunkAround (text, 0), -1 },
        { "text length with the top bit set", chunkAround (text, 0x80000010u), -1 },
        { "cut inside the declaration", chunkAround (text.substring (0, 20)), -1 },
        { "cut inside the tag name", chunkAround (text.substring (0, 45)), -1 },
        { "cut inside an attribute name", chunkAround (text.substring (0, 62)), -1 },
        { "cut inside a quoted value", chunkAround (text.substring (0, text.indexOf ("dbLow=\"0.") + 8)), -1 },
        { "other tag", chunkAround ("<SETTINGS dbEnable=\"0\"/>"), -1 },
        { "not XML", chunkAround ("just some words"), -1 },
    };

    for (const auto& c : cases)
    {
        TessaphoneAudioProcessor processor;
        scramble (processor);
        const auto before = valuesOf (processor);

        INFO (c.what);
        // A non-negative sizeOverride is passed as the size, -5 is passed as a negative size, and
        // -1 means the chunk's real size.
        const auto size = c.sizeOverride >= 0 || c.sizeOverride == -5 ? c.sizeOverride : (int) c.chunk.getSize();
        processor.setStateInformation (c.chunk.getData(), size);
        // A rejected chunk must leave every scrambled value unchanged.
        CHECK (valuesOf (processor) == before);
    }
}

TEST_CASE ("Chunks cut short load what precedes the cut", "[state]")
{
    // Enable off and Low 0.25 differ both from the defaults and from the values set before
    // loading, so each one shows whether its attribute was read.
    const auto text = defaultText.replace ("dbEnable=\"1\"", "dbEnable=\"0\"").replace ("dbLow=\"0.5\"", "dbLow=\"0.25\"");
    const auto full = chunkAround (text);
    // dbLow="0.25" is 12 characters long, so afterLow indexes just past it.
    const auto afterLow = text.indexOf ("dbLow=\"0.25\"") + 12;

    struct Case
    {
        const char* what;
        juce::MemoryBlock chunk;
        int size;
        bool enableLoaded, lowLoaded;
    };

    const Case cases[] {
        { "no final zero", full, (int) full.getSize() - 1, true, true },
        { "length field beyond the data", chunkAround (text, (juce::uint32) text.length() + 500), -1, true, true },
        { "cut after the tag name", chunkAround (text.substring (0, text.indexOf (" dbEnable"))), -1, false, false },
        { "cut between attributes", chunkAround (text.substring (0, afterLow)), -1, true, true },
        { "cut by the length field", chunkAround (text, (juce::uint32) afterLow), -1, true, true },
        { "cut right after an '='", chunkAround (text.substring (0, text.indexOf ("dbMid=") + 6)), -1, true, true },
        { "no declaration", chunkAround (text.fromFirstOccurrenceOf ("?> ", false, false)), -1, true, true },
        { "lower-case tag", chunkAround (text.replace ("MYPLUGINSETTINGS", "mypluginsettings")), -1, true, true },
    };

    for (const auto& c : cases)
    {
        TessaphoneAudioProcessor processor;
        // Low starts at 0.9, which no case writes, so an unread Low stays visible.
        processor.lowParam->setValueNotifyingHost (0.9f);
        processor.midParam->setValueNotifyingHost (0.8f);

        INFO (c.what);
        processor.setStateInformation (c.chunk.getData(), c.size >= 0 ? c.size : (int) c.chunk.getSize());
        // Enable reads 0 only if the off value was loaded; otherwise the default on remains.
        CHECK (processor.getParameters()[0]->getValue() == (c.enableLoaded ? 0.0f : 1.0f));
        CHECK (processor.lowParam->get() == Approx (c.lowLoaded ? 0.25f : 0.9f).margin (1.0e-6));
    }
}

TEST_CASE ("Attribute values are read leniently, and missing ones keep their parameter", "[state]")
{
    struct Case
    {
        const char* attributes;
        int paramIndex;
        float expected;
    };

    // Before each load: Enable on (offered 0.7), Band8 off (offered 0.3), LOW 0.9, MID 0.8.
    const Case cases[] {
        { "", 0, 1.0f },                       // a missing switch is re-set to exactly on or off
        { "", 1, 0.0f },
        { "", 4, 0.9f },                       // a missing knob keeps its value
        { "dbenable=\"0\"", 0, 1.0f },         // names are case-sensitive
        { "dbEnable=\"true\"", 0, 0.0f },
        { "dbEnable=\"\"", 0, 0.0f },
        { "dbEnable=\"0.7\"", 0, 1.0f },      // a switch takes on or off, on from 0.5
        { "dbEnable=\"0.4\"", 0, 0.0f },
        { "dbBand8=\" \t\n0.6\"", 1, 1.0f },
        { "dbLow=\"1.5\"", 4, 1.0f },
        { "dbLow=\"-2\"", 4, 0.0f },
        { "dbLow=\"0.1234\"", 4, 0.123f },
        { "dbLow=\"0.25dB\"", 4, 0.25f },
        { "dbLow=\"2.5e-1\"", 4, 0.25f },
        { "dbLow=\"nan\"", 4, 0.9f },          // non-finite values count as missing
        { "dbLow=\"inf\"", 4, 0.9f },
        { "dbLow=\"-inf\"", 4, 0.9f },
        { "dbLow=\"1e999\"", 4, 0.9f },
        { "dbLow=\"0e400\"", 4, 0.9f },        // JUCE reads any exponent past a double's as infinite
        { "dbEnable=\"1e999\"", 0, 1.0f },
        { "dbBand8=\"nan\"", 1, 0.0f },
        { "dbLow=\"1e39\"", 4, 1.0f },         // finite beyond single precision: clamped like any number
        { "dbLow=\"-1e39\"", 4, 0.0f },
        { "dbLow=\"3.5e38\"", 4, 1.0f },
        { "dbEnable=\"1e300\"", 0, 1.0f },
        { "dbLow=\"3e4294967295\"", 4, 0.9f }, // exponents beyond JUCE's int: infinite, so missing
        { "dbLow=\"-3e4294967295\"", 4, 0.9f },
        { "dbLow=\"3e2147483648\"", 4, 0.9f },
        { "dbLow=\"1000000000000000000000e2147483645\"", 4, 0.9f },
        { "dbLow=\"3e-4294967295\"", 4, 0.0f }, // or zero when negative
        { "dbLow=\"3e2147483647\"", 4, 0.9f }, // the largest exponent JUCE reads itself
        { "dbLow=\"0.25e-0000000000001\"", 4, 0.025f },
        { "dbEnable=\"5\"", 0, 1.0f },         // switches store 0..1 and read as on from 0.5
        { "dbBand8=\"-3\"", 1, 0.0f },
        { "dbBand8=\"1e38\"", 1, 1.0f },
        { "dbBand8=\"3e4294967295\"", 1, 0.0f },
        { "dbMid=\"0.5\" dbMid2=\"0.1\"", 5, 0.5f },
    };

    // What loading tells the parameters' listeners, and so the host.
    struct Told : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float newValue) override { values.push_back (newValue); }
        void parameterGestureChanged (int, bool) override {}
        std::vector<float> values;
    };

    for (const auto& c : cases)
    {
        TessaphoneAudioProcessor processor;
        processor.enableParam->setValueNotifyingHost (0.7f);
        processor.band8Param->setValueNotifyingHost (0.3f);
        processor.lowParam->setValueNotifyingHost (0.9f);
        processor.midParam->setValueNotifyingHost (0.8f);

        Told told;

        for (auto* param : processor.getParameters())
            param->addListener (&told);

        // There is no declaration, and every attribute besides the case's own is missing.
        const auto text = juce::String ("<MYPLUGINSETTINGS ") + c.attributes + "/>";
        const auto chunk = chunkAround (text);
        processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

        for (auto* param : processor.getParameters())
            param->removeListener (&told);

        INFO (text);
        // paramIndex follows getParameters order: 0 Enable, 1 Band8, 4 Low, 5 Mid.
        const auto value = processor.getParameters()[c.paramIndex]->getValue();
        CHECK (std::isfinite (value));
        CHECK (value == Approx (c.expected).margin (1.0e-6));

        for (auto* param : processor.getParameters())
            CHECK ((param->getValue() >= 0.0f && param->getValue() <= 1.0f));

        // Exactly eleven notifications arrive whatever the attributes hold, including missing or
        // rejected values.
        REQUIRE (told.values.size() == 11);

        for (auto v : told.values)
            CHECK ((v >= 0.0f && v <= 1.0f));
    }
}

TEST_CASE ("Loading notifies all eleven parameters and drops what it does not know", "[state]")
{
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int index, float) override { ++counts[(size_t) index]; }
        void parameterGestureChanged (int, bool) override { ++gestures; }
        std::vector<int> counts = std::vector<int> (11, 0);
        int gestures = 0;
    };

    TessaphoneAudioProcessor processor;
    Counter counter;

    for (auto* param : processor.getParameters())
        param->addListener (&counter);

    // Carries an unknown attribute and a child element that loading must ignore.
    const auto chunk = chunkAround ("<MYPLUGINSETTINGS dbLow=\"0.5\" extra=\"7\"><child/></MYPLUGINSETTINGS>");
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());

    for (auto* param : processor.getParameters())
        param->removeListener (&counter);

    // Each parameter is notified exactly once, and no gesture is begun or ended.
    CHECK (counter.counts == std::vector<int> (11, 1));
    CHECK (counter.gestures == 0);

    juce::MemoryBlock written;
    processor.getStateInformation (written);
    // Nothing unknown is written back; only dbLow was given, at its default value, so the output
    // equals a new instance's.
    CHECK (textOf (written) == defaultText);
}
