// The class IDs of a VST3 module that stands in for a VST 2 plug-in, worked out
// independently of the wrapper that produces them, so the tests can compare.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace testing
{
using Vst3ClassId = std::array<std::uint8_t, 16>;

/** The 16 characters of the ID's text form: "VS", 'T' for the audio component or
    'E' for the edit controller, the four-character plug-in code, then the first
    nine characters of the plug-in name with A to Z lowered, zero bytes where the
    name is shorter.
*/
inline Vst3ClassId vst3ClassIdText (bool controller, std::string_view pluginCode, std::string_view pluginName)
{
    Vst3ClassId id {};
    id[0] = 'V';
    id[1] = 'S';
    id[2] = controller ? 'E' : 'T';

    for (size_t i = 0; i < 4; ++i)
        id[3 + i] = (std::uint8_t) pluginCode[i];

    for (size_t i = 0; i < 9 && i < pluginName.size(); ++i)
    {
        auto c = (std::uint8_t) pluginName[i];
        id[7 + i] = (c >= 'A' && c <= 'Z') ? (std::uint8_t) (c - 'A' + 'a') : c;
    }

    return id;
}

enum class Vst3IdLayout
{
    plain,      // the bytes of the text form in order: how the VST3 SDK stores IDs off Windows
    windowsGuid // the COM GUID layout used on Windows
};

/** The 16 bytes that a module stores for an ID given in text form. */
inline Vst3ClassId storedVst3ClassId (const Vst3ClassId& text, Vst3IdLayout layout)
{
    if (layout == Vst3IdLayout::plain)
        return text;

    // A GUID keeps its first three fields as little-endian numbers of 4, 2 and 2 bytes.
    return { text[3], text[2], text[1], text[0],
             text[5], text[4],
             text[7], text[6],
             text[8], text[9], text[10], text[11], text[12], text[13], text[14], text[15] };
}
} // namespace testing
