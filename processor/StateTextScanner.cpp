#include "processor/StateTextScanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
using Byte = unsigned char;

// The only characters that JUCE's parser skips as blanks in every locale.
bool isSpace (Byte c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// ASCII names only: beyond ASCII, what JUCE's parser takes for a name depends on the locale.
bool isNameStart (Byte c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool isNameChar (Byte c) noexcept
{
    return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

int digitValue (Byte c, bool hex) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';

    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;

    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;

    return -1;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut
// sequence. JUCE decodes leniently, so an overlong '<' would reach its parser as
// markup, and a cut sequence at the end makes it read past the text.
bool isValidUtf8 (const Byte* p, const Byte* end) noexcept
{
    while (p < end)
    {
        const auto lead = *p++;

        if (lead < 0x80)
            continue;

        int numExtra = 0;
        Byte low = 0x80, high = 0xbf; // allowed range of the first continuation byte

        if (lead >= 0xc2 && lead <= 0xdf)
        {
            numExtra = 1;
        }
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            numExtra = 2;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            numExtra = 3;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
        {
            return false;
        }

        if (end - p < numExtra || *p < low || *p > high)
            return false;

        for (int i = 1; i < numExtra; ++i)
            if ((p[i] & 0xc0) != 0x80)
                return false;

        p += numExtra;
    }

    return true;
}

/** Walks the text the way JUCE's XmlDocument does, without recursing, and says
    whether the parser can be let loose on it. Where the parser would give up on
    its own the answer does not matter; it only has to be no wherever the parser
    would come to harm.
*/
class Scanner
{
public:
    Scanner (const Byte* start, const Byte* finish) noexcept : p (start), end (finish) {}

    bool isSafe() noexcept
    {
        skipSpace();

        if (startsWith ("<?xml") && ! skipPast ("?>"))
            return false;

        // Before the element: blanks and comments only (no second declaration, no
        // processing instruction, no document type).
        for (;;)
        {
            skipSpace();

            if (! startsWith ("<!--"))
                break;

            p += 4;

            if (! skipPast ("-->"))
                return false;
        }

        if (atEnd() || *p != '<')
            return false;

        ++p;

        // Nothing after "/>" is parsed; a text that ends inside the tag leaves the
        // parser with the element as far as it got.
        const auto tag = scanTag();
        return tag == Tag::open ? isContentSafe() : tag != Tag::bad;
    }

private:
    enum class Tag
    {
        empty, // closed by "/>"
        open, // closed by ">": content follows
        cut, // the text ends inside the tag, outside a quoted value
        bad
    };

    const Byte* p;
    const Byte* const end;

    bool atEnd() const noexcept { return p >= end; }

    bool startsWith (const char* literal) const noexcept
    {
        const auto length = std::strlen (literal);
        return (std::size_t) (end - p) >= length && std::memcmp (p, literal, length) == 0;
    }

    bool startsWithIgnoringCase (const char* literal) const noexcept
    {
        const auto length = std::strlen (literal);

        if ((std::size_t) (end - p) < length)
            return false;

        for (std::size_t i = 0; i < length; ++i)
        {
            const auto c = p[i];
            const auto lower = c >= 'A' && c <= 'Z' ? (Byte) (c + ('a' - 'A')) : c;

            if (lower != (Byte) literal[i])
                return false;
        }

        return true;
    }

    // Moves past the next occurrence of the literal; false if there is none.
    bool skipPast (const char* literal) noexcept
    {
        const auto length = std::strlen (literal);

        for (; (std::size_t) (end - p) >= length; ++p)
        {
            if (std::memcmp (p, literal, length) == 0)
            {
                p += length;
                return true;
            }
        }

        return false;
    }

    void skipSpace() noexcept
    {
        while (! atEnd() && isSpace (*p))
            ++p;
    }

    bool skipName() noexcept
    {
        if (atEnd() || ! isNameStart (*p))
            return false;

        while (! atEnd() && isNameChar (*p))
            ++p;

        return true;
    }

    // At a '&': the five predefined entities, or a character reference to a valid
    // code point, always closed by ';'. Anything else would make the parser look
    // up the document type or run past the end of the text.
    bool skipReference() noexcept
    {
        ++p;

        for (auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            if (startsWithIgnoringCase (name))
            {
                p += std::strlen (name);
                return true;
            }
        }

        if (atEnd() || *p != '#')
            return false;

        ++p;
        const auto hex = ! atEnd() && (*p == 'x' || *p == 'X');

        if (hex)
            ++p;

        // JUCE's parser takes at most 12 decimal or 8 hexadecimal characters, leading
        // zeros included, and half-reads a longer reference. Beyond that, leading zeros
        // carry no value: eight significant digits keep the value within 32 bits.
        const auto maxChars = hex ? 8 : 12;
        constexpr int maxSignificantDigits = 8;

        std::uint32_t value = 0;
        int numChars = 0, numSignificantDigits = 0;

        for (; ! atEnd() && *p != ';'; ++p)
        {
            const auto digit = digitValue (*p, hex);

            if (digit < 0 || ++numChars > maxChars)
                return false;

            if ((digit > 0 || numSignificantDigits > 0) && ++numSignificantDigits > maxSignificantDigits)
                return false;

            value = value * (hex ? 16u : 10u) + (std::uint32_t) digit;
        }

        if (atEnd() || numChars == 0)
            return false;

        ++p;
        return value > 0 && value <= 0x10ffff && (value < 0xd800 || value > 0xdfff);
    }

    // Just after the '<' of a start tag: the name, then attributes up to "/>" or ">".
    Tag scanTag() noexcept
    {
        if (! skipName())
            return Tag::bad;

        for (;;)
        {
            skipSpace();

            if (atEnd())
                return Tag::cut;

            if (*p == '>')
            {
                ++p;
                return Tag::open;
            }

            if (*p == '/')
            {
                if (end - p < 2 || p[1] != '>')
                    return Tag::bad;

                p += 2;
                return Tag::empty;
            }

            if (! skipName())
                return Tag::bad;

            skipSpace();

            if (atEnd() || *p != '=')
                return Tag::bad;

            ++p;
            skipSpace();

            if (atEnd())
                return Tag::cut;

            const auto quote = *p;

            if (quote != '"' && quote != '\'')
                return Tag::bad;

            for (++p;;)
            {
                if (atEnd())
                    return Tag::bad;

                if (*p == quote)
                    break;

                if (*p == '&')
                {
                    if (! skipReference())
                        return Tag::bad;
                }
                else
                {
                    ++p;
                }
            }

            ++p;
        }
    }

    // Inside the document element, just after its start tag.
    bool isContentSafe() noexcept
    {
        for (int depth = 1; depth > 0;)
        {
            if (atEnd())
                return false;

            if (*p == '&')
            {
                if (! skipReference())
                    return false;

                continue;
            }

            if (*p != '<')
            {
                ++p;
                continue;
            }

            if (startsWith ("</"))
            {
                // The parser does not compare the closing name, and where no '>'
                // follows it stops reading and closes every open element.
                if (! skipPast (">"))
                    return true;

                --depth;
                continue;
            }

            if (startsWith ("<!--"))
            {
                p += 4;

                if (! skipPast ("-->"))
                    return false;

                continue;
            }

            if (startsWith ("<![CDATA["))
            {
                p += 9;

                if (! skipPast ("]]>"))
                    return false;

                continue;
            }

            ++p;

            if (++depth > StateTextScanner::maxDepth)
                return false;

            const auto tag = scanTag();

            if (tag == Tag::bad || tag == Tag::cut)
                return false;

            if (tag == Tag::empty)
                --depth;
        }

        return true;
    }
};
} // namespace

bool StateTextScanner::isSafeChunk (const void* data, int sizeInBytes) noexcept
{
    if (data == nullptr || sizeInBytes <= 8)
        return false;

    const auto* bytes = static_cast<const Byte*> (data);

    auto readLittleEndian = [] (const Byte* b)
    {
        return (std::uint32_t) b[0] | ((std::uint32_t) b[1] << 8) | ((std::uint32_t) b[2] << 16) | ((std::uint32_t) b[3] << 24);
    };

    if (readLittleEndian (bytes) != 0x21324356)
        return false;

    // JUCE takes the length field as a signed number.
    const auto length = readLittleEndian (bytes + 4);

    if (length == 0 || length > 0x7fffffffu)
        return false;

    const auto numBytes = std::min ((std::size_t) sizeInBytes - 8, (std::size_t) length);
    return isSafeText (reinterpret_cast<const char*> (bytes + 8), numBytes);
}

bool StateTextScanner::isSafeText (const char* text, std::size_t numBytes) noexcept
{
    if (text == nullptr)
        return false;

    const auto* start = reinterpret_cast<const Byte*> (text);
    const auto* zero = static_cast<const Byte*> (std::memchr (start, 0, std::min (numBytes, maxTextBytes + 1)));

    if (zero == nullptr && numBytes > maxTextBytes)
        return false;

    const auto* end = zero != nullptr ? zero : start + numBytes;

    return end > start && isValidUtf8 (start, end) && Scanner (start, end).isSafe();
}
