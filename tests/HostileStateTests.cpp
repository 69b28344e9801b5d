// State text from a crafted project or preset: checked before JUCE's XML parser sees
// it. Every case that harms the unchecked parser (stack overflow, endless loop, reads
// past the text) must change nothing and return; every text that writers produce
// must load as before.

#include "TestHelpers.h"
#include "processor/StateTextScanner.h"

#include <catch2/catch.hpp>

#include <string>

namespace
{
// A chunk around raw bytes: magic, text length, the text, and a zero byte unless left out.
juce::MemoryBlock chunkOf (const std::string& text, bool finalZero = true)
{
    // writeInt stores little-endian, so the length occupies bytes 4 to 7; the last test relies on
    // this.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    // The length counts the text only, never the zero byte that may follow it.
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());

    // Without the zero byte, the text runs to the very end of the block; the cut cases use this to
    // provoke reads past the text.
    if (finalZero)
        out.writeByte (0);

    // Flushes the stream into block before the block is returned.
    out.flush();
    return block;
}

std::string repeated (const std::string& piece, int times)
{
    std::string result;

    for (int i = 0; i < times; ++i)
        result += piece;

    return result;
}

// The serialised state, compared as raw bytes to tell whether a load changed anything.
juce::MemoryBlock stateOf (TessaphoneAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

// Exact bytes on the heap, so that a read past them is caught by the sanitizers.
void loadExactly (TessaphoneAudioProcessor& processor, const juce::MemoryBlock& chunk)
{
    juce::HeapBlock<char> bytes (chunk.getSize());
    std::memcpy (bytes.get(), chunk.getData(), chunk.getSize());
    // The size is cast to int for setStateInformation; every chunk here stays far below that
    // range.
    processor.setStateInformation (bytes.get(), (int) chunk.getSize());
}

// The root element name the accepted texts carry; one case shows that the lower-case spelling
// loads as well.
const std::string tag = "MYPLUGINSETTINGS";
} // namespace

TEST_CASE ("Hostile state text changes nothing and returns", "[state][hostile]")
{
    struct Case
    {
        // Shown through INFO, so a failing check names its case.
        const char* what;
        // A whole chunk, so the cut cases keep their missing zero byte.
        juce::MemoryBlock chunk;
    };

    // Each would load dbLow="0" if it were read. Unchecked, JUCE's parser overflows the
    // stack on the first two, never returns from the next two and reads past the text
    // on the cut ones.
    const Case cases[] {
        { "an entity that names itself", chunkOf ("<!DOCTYPE x [<!ENTITY a \"&xa;\">]><" + tag + " dbLow=\"&a;\"/>") },
        { "20,000 nested elements", chunkOf ("<" + tag + " dbLow=\"0\">" + repeated ("<a>", 20000)) },
        { "a processing instruction before text", chunkOf ("<" + tag + " dbLow=\"0\"><?x?>a</" + tag + ">") },
        { "an overlong '<' before text", chunkOf ("<" + tag + " dbLow=\"0\">\xc0\xbc?x?>a</" + tag + ">") },
        { "a cut UTF-8 sequence at the very end", chunkOf ("<" + tag + " dbLow=\"0\" x=\"\xf0", false) },
        { "'&#x' at the very end", chunkOf ("<" + tag + " dbLow=\"0\" x=\"&#x", false) },
        { "'&#' and digits at the very end", chunkOf ("<" + tag + " dbLow=\"0\" x=\"&#12", false) },
        { "'&#x' before the closing quote", chunkOf ("<" + tag + " dbLow=\"0\" x=\"&#x\"/>") },
        { "a named entity", chunkOf ("<" + tag + " dbLow=\"0\" x=\"&nbsp;\"/>") },
        { "an entity without ';'", chunkOf ("<" + tag + " dbLow=\"0\" x=\"&amp\"/>") },
        { "a reference to character 0", chunkOf ("<" + tag + " dbLow=\"0\" x=\"&#0;\"/>") },
        { "a reference beyond Unicode", chunkOf ("<" + tag + " dbLow=\"0\" x=\"&#x110000;\"/>") },
        { "a reference to a surrogate", chunkOf ("<" + tag + " dbLow=\"0\" x=\"&#55296;\"/>") },
        { "a named entity in text", chunkOf ("<" + tag + " dbLow=\"0\">&e;</" + tag + ">") },
        { "a document type", chunkOf ("<!DOCTYPE " + tag + "><" + tag + " dbLow=\"0\"/>") },
        { "a processing instruction before the element", chunkOf ("<?xml version=\"1.0\"?><?x?><" + tag + " dbLow=\"0\"/>") },
        { "a processing instruction among attributes", chunkOf ("<" + tag + " <?x?> dbLow=\"0\"/>") },
        { "an overlong '/'", chunkOf ("<" + tag + " dbLow=\"0\"\xc0\xaf>") },
        { "an encoded surrogate", chunkOf ("<" + tag + " dbLow=\"0\" x=\"\xed\xa0\x80\"/>") },
        { "a lone continuation byte", chunkOf ("<" + tag + " dbLow=\"0\" x=\"\x80\"/>") },
        { "a code point beyond Unicode", chunkOf ("<" + tag + " dbLow=\"0\" x=\"\xf4\x90\x80\x80\"/>") },
        { "a text over 64 KiB", chunkOf ("<" + tag + " dbLow=\"0\" x=\"" + std::string (70000, 'a') + "\"/>") },
        // Malformed text that the unchecked parser half-reads (found by the fuzzer) is declined too.
        { "an unquoted value", chunkOf ("<" + tag + " dbLow=\"0\" x=60./>") },
        { "a bare '&' where the text ends", chunkOf ("<" + tag + " dbLow=\"0\" x='0&,") },
        { "a character reference closed by '>'", chunkOf ("<" + tag + " dbLow=\"0\">&#x></" + tag + ">") },
        { "17 levels of elements", chunkOf ("<" + tag + " dbLow=\"0\">" + repeated ("<a>", 16) + repeated ("</a>", 16) + "</" + tag + ">") },
    };

    for (const auto& c : cases)
    {
        // A fresh processor per case, so one case's load cannot hide another's.
        TessaphoneAudioProcessor processor;
        // LOW is moved to 0.7 first, so a text that got dbLow="0" loaded would change the saved
        // state.
        processor.lowParam->setValueNotifyingHost (0.7f);
        const auto before = stateOf (processor);

        INFO (c.what);
        // Loaded from an exact heap copy, so the cut cases' reads past the text reach the
        // sanitizers.
        loadExactly (processor, c.chunk);
        // The whole state is compared, so a change to any parameter shows up, not only LOW.
        CHECK (stateOf (processor) == before);
    }
}

TEST_CASE ("Every text that writers produce still loads", "[state][hostile]")
{
    // Each sets LOW to 0.25 and MID to 0.75.
    const std::string attributes = "dbLow=\"0.25\" dbMid=\"0.75\"";
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

    // The last three texts are cut short yet must still set both values, so the check cannot
    // demand a complete document; hazards placed after the closed element must pass as well.
    struct Case
    {
        const char* what;
        std::string text;
    };

    const Case cases[] {
        { "the writer's own layout", declaration + " <" + tag + " " + attributes + "/>" },
        { "no declaration", "<" + tag + " " + attributes + "/>" },
        { "lower-case tag", "<mypluginsettings " + attributes + "/>" },
        { "line breaks and indentation", declaration + "\r\n\r\n<" + tag + " dbLow=\"0.25\"\r\n                  dbMid=\"0.75\"/>\r\n" },
        { "tabs and blanks around '='", "\t<" + tag + "\tdbLow = \"0.25\"\n dbMid=\t'0.75' />" },
        { "single quotes", "<" + tag + " dbLow='0.25' dbMid='0.75'/>" },
        { "no blank between attributes", "<" + tag + " dbLow=\"0.25\"dbMid='0.75'/>" },
        { "unknown attributes with escapes", "<" + tag + " note=\"a&amp;b&lt;c&gt;&quot;&apos;&#10;&#13;&#9;&#233;&#x1F600;\" " + attributes + " other:x.y-z_='\"'/>" },
        { "escapes in capitals", "<" + tag + " note=\"&AMP;&Lt;&#X41;\" " + attributes + "/>" },
        { "a digit written as a reference with leading zeros", "<" + tag + " dbLow=\"&#000000048;.25\" dbMid=\"0.75\"/>" },
        { "UTF-8 in an unknown attribute", "<" + tag + " note=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\" " + attributes + "/>" },
        { "raw '<' and '>' in a value", "<" + tag + " note=\"<?x?><!DOCTYPE>\" " + attributes + "/>" },
        { "a comment before the element", declaration + "\n<!-- saved by an older version -->\n<" + tag + " " + attributes + "/>" },
        { "an empty element with a closing tag", "<" + tag + " " + attributes + "></" + tag + ">" },
        { "child elements, text, CDATA and comments", "<" + tag + " " + attributes + ">\n  <child a=\"1\">text &amp; more<![CDATA[<?x?>&e;]]></child>\n  <!-- <?x?> -->\n  <other/>\n</" + tag + ">" },
        { "16 levels of elements", "<" + tag + " " + attributes + ">" + repeated ("<a>", 15) + repeated ("</a>", 15) + "</" + tag + ">" },
        { "anything after the element", "<" + tag + " " + attributes + "/><?x?><!DOCTYPE x [<!ENTITY a \"&a;\">]>&#x" },
        { "cut after the last value", "<" + tag + " " + attributes },
        { "cut after an '='", "<" + tag + " " + attributes + " dbHigh=" },
        { "a closing tag cut short", "<" + tag + " " + attributes + "><a></a></" + tag },
    };

    for (const auto& c : cases)
    {
        INFO (c.what);
        // Checked on the bare text first, so a failure shows whether the scanner or the load
        // refused it.
        CHECK (StateTextScanner::isSafeText (c.text.data(), c.text.size()));

        TessaphoneAudioProcessor processor;
        // Loaded as a full chunk, with its trailing zero byte.
        loadExactly (processor, chunkOf (c.text));
        // A 1e-6 margin because the parameter holds a float parsed from text.
        CHECK (processor.lowParam->get() == Approx (0.25f).margin (1.0e-6));
        CHECK (processor.midParam->get() == Approx (0.75f).margin (1.0e-6));
    }
}

TEST_CASE ("Whatever JUCE's writer makes of an element passes the check", "[state][hostile]")
{
    // The same root name as the accepted texts, so a load applies dbLow.
    juce::XmlElement xml ("MYPLUGINSETTINGS");
    xml.setAttribute ("dbLow", 0.25);
    xml.setAttribute ("dbMid", 0.75);

    // Every character class the writer escapes or passes through, in attributes and text.
    juce::String awkward ("& < > \" ' \t\r\n \x01 \x1f ~ ");
    awkward << juce::String (juce::CharPointer_UTF8 ("\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbd"));

    // Twelve attributes, each ending in its index, so their values differ.
    for (int i = 0; i < 12; ++i)
        xml.setAttribute ("extra" + juce::String (i), awkward + juce::String (i));

    auto* child = xml.createNewChildElement ("child");
    child->setAttribute ("name", awkward);
    child->addTextElement (awkward);
    child->createNewChildElement ("grandchild")->addTextElement (awkward);

    // Default, single line, no header, and both together: this covers the writer's line breaks,
    // indentation and declaration.
    const juce::XmlElement::TextFormat formats[] {
        {},
        juce::XmlElement::TextFormat().singleLine(),
        juce::XmlElement::TextFormat().withoutHeader(),
        juce::XmlElement::TextFormat().singleLine().withoutHeader(),
    };

    for (const auto& format : formats)
    {
        const auto text = xml.toString (format).toStdString();
        INFO (text);
        // The writer's own output must pass in every format and then set LOW; the text is logged
        // when a check fails.
        CHECK (StateTextScanner::isSafeText (text.data(), text.size()));

        TessaphoneAudioProcessor processor;
        loadExactly (processor, chunkOf (text));
        CHECK (processor.lowParam->get() == Approx (0.25f).margin (1.0e-6));
    }
}

TEST_CASE ("The text check draws its limits where it says", "[state][hostile]")
{
    auto isSafe = [] (const std::string& text) { return StateTextScanner::isSafeText (text.data(), text.size()); };

    const std::string open = "<" + tag + " x=\"";
    const std::string close = "\"/>";
    // Filled so that the whole text is exactly maxTextBytes long; one more byte must fail.
    const auto fill = StateTextScanner::maxTextBytes - open.size() - close.size();

    CHECK (isSafe (open + std::string (fill, 'a') + close));
    CHECK_FALSE (isSafe (open + std::string (fill + 1, 'a') + close));

    // A zero byte ends the text, as it ends JUCE's string: what follows is never read.
    const auto cut = open + close + std::string (1, '\0') + std::string (StateTextScanner::maxTextBytes, '\xff');
    CHECK (isSafe (cut));
    // A text that starts with a zero byte is empty, and it is refused just as the literal empty
    // string is.
    CHECK_FALSE (isSafe (std::string ("\0<a/>", 5)));
    CHECK_FALSE (isSafe (""));

    // No root tag of its own, so levels equals the depth measured.
    auto nested = [] (int levels) { return repeated ("<a>", levels) + repeated ("</a>", levels); };
    CHECK (isSafe (nested (StateTextScanner::maxDepth)));
    CHECK_FALSE (isSafe (nested (StateTextScanner::maxDepth + 1)));

    // Siblings do not add up to depth.
    CHECK (isSafe ("<a>" + repeated ("<b><c/></b>", 1000) + "</a>"));

    // Character references: valid code points, in no more characters than JUCE's parser
    // reads whole (12 decimal, 8 hexadecimal, leading zeros included).
    CHECK (isSafe ("<a x=\"&#1114111;&#x10FFFF;&#00000065;&#000000065;&#000000000065;&#xD7FF;&#xE000;&#x00000041;\"/>"));
    // 13 decimal digits, one over the 12 the parser reads whole, even though the value is only 65.
    CHECK_FALSE (isSafe ("<a x=\"&#0000000000065;\"/>"));
    // 9 hexadecimal digits, one over the limit of 8.
    CHECK_FALSE (isSafe ("<a x=\"&#x000000041;\"/>"));
    // 1114112 is 0x110000, one past the last code point.
    CHECK_FALSE (isSafe ("<a x=\"&#1114112;\"/>"));
    // DFFF is a surrogate, while D7FF and E000, on either side of the surrogate range, pass above.
    CHECK_FALSE (isSafe ("<a x=\"&#xDFFF;\"/>"));
    // A reference needs at least one digit, and only digits of its own base.
    CHECK_FALSE (isSafe ("<a x=\"&#;\"/>"));
    CHECK_FALSE (isSafe ("<a x=\"&#x;\"/>"));
    CHECK_FALSE (isSafe ("<a x=\"&#1a;\"/>"));

    // Chunks that JUCE's reader turns away before parsing are not passed either.
    const std::string text = "<a/>";
    auto chunk = chunkOf (text);
    CHECK (StateTextScanner::isSafeChunk (chunk.getData(), (int) chunk.getSize()));
    // 8 bytes hold the magic and the length but no text.
    CHECK_FALSE (StateTextScanner::isSafeChunk (chunk.getData(), 8));
    CHECK_FALSE (StateTextScanner::isSafeChunk (nullptr, 100));
    // Byte 7 is the high byte of the little-endian length, so 0x80 there sets its sign bit.
    static_cast<unsigned char*> (chunk.getData())[7] = 0x80; // text length negative
    CHECK_FALSE (StateTextScanner::isSafeChunk (chunk.getData(), (int) chunk.getSize()));
}
