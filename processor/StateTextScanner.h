#pragma once

#include <cstddef>

/** Decides whether the XML text of a state chunk may be handed to JUCE's parser.

    JUCE's XmlDocument trusts its input: entities declared in a document type
    recurse without bound, deeply nested elements overflow the stack, a processing
    instruction in front of text inside an element makes it loop for ever, and a
    cut UTF-8 sequence or a "&#x" at the very end makes it read past the text. A
    host that opens a crafted project must not die of that, so the text is checked
    here first, without any allocation or recursion.

    Admitted is what writers of the chunk produce and what the parser reads safely:
    an optional XML declaration, comments, one element with any attributes in
    either quoting style, whitespace anywhere between them (line breaks and
    indentation included), the five predefined entities and numeric character
    references, a few levels of child elements with text and CDATA, and a text
    that simply ends inside the element's tag. Anything after the element closes
    is never parsed and is not looked at, apart from its UTF-8.

    Rejected are document type declarations, processing instructions after the
    declaration, any other entity or character reference, invalid or overlong
    UTF-8, nesting deeper than maxDepth and texts longer than maxTextBytes.
*/
class StateTextScanner
{
public:
    /** Far more than any chunk of ours: the default chunk's text is 201 bytes. */
    static constexpr std::size_t maxTextBytes = 64 * 1024;

    /** Element levels, the document element included. */
    static constexpr int maxDepth = 16;

    /** Checks the text that JUCE's getXmlFromBinary() would take from a chunk:
        the bytes after the 8-byte header, no more than the length field says, up
        to the first zero byte. False also for a chunk that has no such text.
    */
    static bool isSafeChunk (const void* data, int sizeInBytes) noexcept;

    /** Checks numBytes of text, or the part before a zero byte among them. */
    static bool isSafeText (const char* text, std::size_t numBytes) noexcept;
};
