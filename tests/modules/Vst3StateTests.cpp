// The bytes a host keeps for the VST3 module, and a VST 2 project opened with the
// VST3 module in the VST 2 module's place.

#include "ModuleHost.h"

using modules::Format;

namespace
{
const juce::String defaultChunkText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <MYPLUGINSETTINGS dbEnable=\"1\" dbBand8=\"0\" dbBand16=\"0\" "
    "dbBand32=\"1\" dbLow=\"0.5\" dbMid=\"0.5\" dbHigh=\"0.5\" dbIn=\"0.5\" dbFormant=\"0.5\" dbRelease=\"0.5\" dbOut=\"0.5\"/>";

// JUCE's VST3 host keeps what the module's component writes under "IComponent".
juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& vst3)
{
    juce::MemoryBlock hostState;
    vst3.getStateInformation (hostState);

    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    REQUIRE (xml != nullptr);
    auto* component = xml->getChildByName ("IComponent");
    REQUIRE (component != nullptr);

    juce::MemoryBlock bytes;
    REQUIRE (bytes.fromBase64Encoding (component->getAllSubText()));
    return bytes;
}

// Hands the bytes to the module's component, as a host restoring a project does.
void restoreComponentState (juce::AudioPluginInstance& vst3, const juce::MemoryBlock& bytes)
{
    juce::XmlElement xml ("VST3PluginState");
    xml.createNewChildElement ("IComponent")->addTextElement (bytes.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (xml, hostState);
    vst3.setStateInformation (hostState.getData(), (int) hostState.getSize());
}

juce::uint32 bigEndianAt (const juce::MemoryBlock& block, size_t offset)
{
    REQUIRE (offset + 4 <= block.getSize());
    return juce::ByteOrder::bigEndianInt (static_cast<const char*> (block.getData()) + offset);
}

juce::uint32 fourCC (const char* text)
{
    return juce::ByteOrder::bigEndianInt (text);
}

juce::MemoryBlock slice (const juce::MemoryBlock& block, size_t offset, size_t size)
{
    REQUIRE (offset + size <= block.getSize());
    return { static_cast<const char*> (block.getData()) + offset, size };
}

// The plug-in's chunk: magic, text length, the XML text, a zero byte.
juce::MemoryBlock chunkAround (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}
} // namespace

TEST_CASE ("The VST3 module stores its chunk behind a VstW header and an FBCh bank header", "[vst3-state]")
{
    constexpr size_t vstwSize = 16, bankHeaderSize = 160;
    const auto chunk = chunkAround (defaultChunkText);
    REQUIRE (chunk.getSize() == 210);

    for (auto bypassed : { false, true })
    {
        INFO ("bypassed: " << (bypassed ? "yes" : "no"));
        auto vst3 = modules::instantiate (Format::vst3);
        vst3->getBypassParameter()->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);

        const auto state = componentStateOf (*vst3);

        // 'VstW', header size 8, version 1, the bypass word.
        CHECK (bigEndianAt (state, 0) == fourCC ("VstW"));
        CHECK (bigEndianAt (state, 4) == 8);
        CHECK (bigEndianAt (state, 8) == 1);
        CHECK (bigEndianAt (state, 12) == (bypassed ? 1u : 0u));

        // The bank header of a VST 2 module that keeps its state as one opaque chunk.
        const auto bankSize = state.getSize() - vstwSize - bankHeaderSize;
        CHECK (bigEndianAt (state, 16) == fourCC ("CcnK"));
        CHECK (bigEndianAt (state, 20) == bankHeaderSize - 8 + bankSize);
        CHECK (bigEndianAt (state, 24) == fourCC ("FBCh"));
        CHECK (bigEndianAt (state, 32) == fourCC ("I7aa"));
        CHECK (bigEndianAt (state, 36) == 0x10003);
        CHECK (bigEndianAt (state, 16 + 156) == bankSize);

        // Then the plug-in's own chunk, byte for byte.
        CHECK (slice (state, vstwSize + bankHeaderSize, chunk.getSize()) == chunk);

        // JUCE's VST3 wrapper follows it with a trailer of its own (its bypass state),
        // which JUCE's wrappers cut off again before the plug-in reads the chunk.
        const auto trailerSize = bankSize - chunk.getSize();
        const juce::String trailerMagic ("JUCEPrivateData");

        if (trailerSize > 0)
        {
            REQUIRE (trailerSize > (size_t) trailerMagic.length());
            CHECK (slice (state, state.getSize() - (size_t) trailerMagic.length(), (size_t) trailerMagic.length())
                   == juce::MemoryBlock (trailerMagic.toRawUTF8(), (size_t) trailerMagic.length()));
        }
    }
}

TEST_CASE ("A bank saved by the VST 2 module loads into the VST3 module with all eleven values", "[vst3-state]")
{
    const std::vector<float> values { 0.0f, 1.0f, 0.0f, 0.0f, 0.123f, 0.3f, 0.1f, 0.001f, 0.999f, 0.25f, 0.75f };

    auto vst2 = modules::instantiate (Format::vst2);
    modules::setValues (*vst2, values);
    REQUIRE_THAT (modules::valuesOf (*vst2), modules::sameValuesAs (values));

    // What a host saves for the VST 2 module: an FBCh bank around the module's chunk.
    juce::MemoryBlock bank;
    vst2->getStateInformation (bank);
    REQUIRE (bank.getSize() > 160);
    CHECK (bigEndianAt (bank, 0) == fourCC ("CcnK"));
    CHECK (bigEndianAt (bank, 8) == fourCC ("FBCh"));
    CHECK (bigEndianAt (bank, 16) == fourCC ("I7aa"));
    CHECK (bigEndianAt (bank, 20) == 0x10003);
    CHECK (bigEndianAt (bank, 156) == bank.getSize() - 160);
    CHECK (bigEndianAt (bank, 160) == 0x56433221); // the chunk's magic, little-endian 0x21324356

    // Hosts hand the VST3 module the bank alone, or behind a VstW header as it writes itself.
    juce::MemoryOutputStream withHeader;
    withHeader.writeIntBigEndian ((int) fourCC ("VstW"));
    withHeader.writeIntBigEndian (8);
    withHeader.writeIntBigEndian (1);
    withHeader.writeIntBigEndian (0);
    withHeader << bank;

    for (const auto& stored : { bank, withHeader.getMemoryBlock() })
    {
        INFO ((bigEndianAt (stored, 0) == fourCC ("VstW") ? "VstW header and bank" : "bank alone"));
        auto vst3 = modules::instantiate (Format::vst3);
        restoreComponentState (*vst3, stored);

        CHECK_THAT (modules::valuesOf (*vst3), modules::sameValuesAs (values));

        // And the VST3 module then writes the same values under its own headers.
        const auto state = componentStateOf (*vst3);
        CHECK (slice (state, 16 + 160, bank.getSize() - 160) == slice (bank, 160, bank.getSize() - 160));
    }
}
