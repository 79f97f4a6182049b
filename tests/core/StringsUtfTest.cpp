/*
 * Checks the decoding of single UTF-8 characters, then the conversion of whole strings between
 * UTF-8 and UTF-16. The buffer functions return the number of UTF-16 units or a negative code for
 * refused input. The string functions return an empty string instead, and toWideString and
 * toNarrowString log why. Invalid text is refused as a whole and never converted in part.
 */
#include "core/Utf.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CapturedLog.h"

namespace tesk {
namespace {

TEST(DecodeUtf8Char, DecodesAndRefusesByTheLeadByte) {
    struct Case {
        std::string bytes;  // lead byte first
        uint32_t expected;
        int consumed;  // continuation bytes passed
    };
    // A bad lead byte is refused before anything else is read, so nothing is consumed. A bad
    // continuation byte is not consumed either: E2 82 C0 stops after one. Overlong forms have the
    // right shape and are refused only after all their bytes were passed.
    const Case cases[] = {
        {"A", 0x41, 0},
        {"\x7F", 0x7F, 0},
        {"\xC3\xA9", 0xE9, 1},
        {"\xDF\xBF", 0x7FF, 1},
        {"\xE2\x82\xAC", 0x20AC, 2},
        {"\xF0\x9F\x98\x80", 0x1F600, 3},
        {"\xF4\x90\x80\x80", 0x110000, 3},   // out of range is the caller's check
        {"\xC0\x80", kInvalidCodePoint, 0},  // invalid lead byte (overlong NUL)
        {"\xC1\xBF", kInvalidCodePoint, 0},
        {"\x80", kInvalidCodePoint, 0},
        {"\xF5\x80\x80\x80", kInvalidCodePoint, 0},
        {"\xFF", kInvalidCodePoint, 0},
        {"\xE0\x80\x80", kInvalidCodePoint, 2},      // overlong
        {"\xF0\x8F\xBF\xBF", kInvalidCodePoint, 3},  // overlong
        {"\xC3", kInvalidCodePoint, 0},              // runs past the end
        {"\xE2\x82", kInvalidCodePoint, 1},
        {"\xC3\x41", kInvalidCodePoint, 0},  // bad continuation byte
        {"\xE2\x82\xC0", kInvalidCodePoint, 1},
    };
    for (const Case& c : cases) {
        // The decoder gets the lead byte by value and starts reading at the byte after it. It
        // moves pos past each continuation byte it accepts, which is how a caller finds the next
        // character.
        const char* pos = c.bytes.data() + 1;
        const uint32_t code =
            decodeUtf8Char(static_cast<unsigned char>(c.bytes[0]), pos, c.bytes.data() + c.bytes.size());
        EXPECT_EQ(c.expected, code) << testing::PrintToString(c.bytes);
        EXPECT_EQ(c.consumed, pos - c.bytes.data() - 1) << testing::PrintToString(c.bytes);
    }
}

TEST(Utf8ToUtf16, MeasuresAndConverts) {
    struct Case {
        std::string utf8;
        std::u16string utf16;  // empty with a negative length: refused
        std::ptrdiff_t length;
    };
    // Characters above U+FFFF take two units: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits
    // give 0xD83D and lower ten 0xDE00. The "e" stands in a literal of its own because the hex
    // escape before it would otherwise take it in as a digit.
    const Case cases[] = {
        {"", u"", 0},
        {"abc", u"abc", 3},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         u"Grüße", 5},
        {"\xE2\x82\xAC", u"\u20AC", 1},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}, 2},
        {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}, 2},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), 3},
        {"\xC0\x80", u"", kUtf8Invalid},
        {"ok\xE2\x82", u"", kUtf8Invalid},
        {"\xF4\x90\x80\x80", u"", kUtf8Invalid},
    };
    for (const Case& c : cases) {
        const std::string name = testing::PrintToString(c.utf8);
        // Measuring must give the same number, or the same refusal, as the conversion below.
        EXPECT_EQ(c.length, utf8ToUtf16Length(c.utf8.data(), c.utf8.size())) << name;
        WChar buffer[8] = {};
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        // Only seven of the eight elements are offered, so buffer[written] exists even after a
        // full result.
        const std::ptrdiff_t written = utf8ToUtf16(c.utf8.data(), c.utf8.size(), buffer, 7);
        EXPECT_EQ(c.length, written) << name;
        if (written >= 0) {
            EXPECT_EQ(c.utf16, std::u16string(buffer, static_cast<size_t>(written))) << name;
            EXPECT_EQ(u'#', buffer[written]) << name << ": no terminating zero";
        }
        // Refused text gives an empty string, which is also what the refused cases list as their
        // UTF-16.
        EXPECT_EQ(c.utf16, utf8ToWideString(c.utf8)) << name;
    }
}

TEST(Utf8ToUtf16, RefusesOutputThatDoesNotFit) {
    WChar buffer[4] = {};
    const std::string emoji = "\xF0\x9F\x98\x80";
    // The emoji needs two units and there is room for one, so the call refuses it and does not
    // return half a pair.
    EXPECT_EQ(kUtf16BufferFull, utf8ToUtf16(emoji.data(), emoji.size(), buffer, 1));
    EXPECT_EQ(kUtf16BufferFull, utf8ToUtf16("abc", 3, buffer, 2));
    EXPECT_EQ(3, utf8ToUtf16("abc", 3, buffer, 3));
    EXPECT_EQ(2, utf8ToUtf16(emoji.data(), emoji.size(), buffer, 0));  // capacity 0 measures
}

TEST(WideConversion, RoundTripsAndRefusesInvalidText) {
    test::CapturedLog log;
    const std::string narrow = "Caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC";
    const WString wide = u"Café 😀 €";
    EXPECT_EQ(wide, toWideString(narrow));
    EXPECT_EQ(narrow, toNarrowString(wide));
    EXPECT_EQ(u"", toWideString(""));
    EXPECT_EQ("", toNarrowString(u""));
    EXPECT_EQ("", log.entries());

    // One bad byte is enough to lose the whole text, including the valid part before it.
    EXPECT_EQ(u"", toWideString("bad \xFF"));
    EXPECT_EQ(u"", toWideString("\xED\xA0\x80"));  // an encoded surrogate is not UTF-8
    EXPECT_EQ("", toNarrowString(WString(1, static_cast<WChar>(0xD800))));
    EXPECT_EQ("", toNarrowString(WString{u'a', static_cast<WChar>(0xDC00)}));
    EXPECT_EQ(
        "\t\t<li class=\"error\">toWideString() Text is not valid UTF-8\n</li>\n"
        "\t\t<li class=\"error\">toWideString() Text is not valid UTF-8\n</li>\n"
        "\t\t<li class=\"error\">toNarrowString() Text is not valid UTF-16\n</li>\n"
        "\t\t<li class=\"error\">toNarrowString() Text is not valid UTF-16\n</li>\n",
        log.entries());
}

}  // namespace
}  // namespace tesk
