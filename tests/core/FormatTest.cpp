/*
 * Checks type-checked printf-style formatting to UTF-8 and to WString. format() and wformat()
 * return the text directly; formatArgs() appears where the tests need its result flag and error
 * text as well. Arguments travel as typed FormatArg values, so a conversion that doesn't fit its
 * argument can be detected and refused.
 */
#include "core/Format.h"

#include <gtest/gtest.h>

#include <climits>

namespace tesk {
namespace {

TEST(Format, NumbersFollowPrintf) {
    struct Case {
        std::string expected;
        std::string actual;
    };
    // Where argument and conversion differ but both are numeric, the value is converted: 3.9 under
    // %d gives 3 and 5 under %f gives 5.000000. A null string prints as (null).
    const Case cases[] = {
        {"42", format("%d", 42)},
        {"-7|  -7|-7  ", format("%d|%4d|%-4d", -7, -7, -7)},
        {"0042", format("%04d", 42)},
        {"ff FF 0x1f 17", format("%x %X %#x %o", 255, 255, 31, 15)},
        {"4294967295", format("%u", UINT_MAX)},
        {"ffffffff", format("%x", -1)},
        {"3.50 1e+03 2.5", format("%.2f %.0e %g", 3.5, 1000.0, 2.5f)},
        {"12345678901", format("%lld", 12345678901LL)},
        {"%", format("%%")},
        {"   ab|ab   |a", format("%5s|%-5s|%.1s", "ab", "ab", "ab")},
        {"x=1 y=2", format("x=%d y=%d", 1, 2u)},
        {"  7", format("%*d", 3, 7)},
        {"A", format("%c", 'A')},
        {"(null)", format("%s", static_cast<const char*>(nullptr))},
        {"3", format("%d", 3.9)},
        {"5.000000", format("%f", 5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.actual);
    }
}

TEST(Format, StringKindsConvert) {
    // The emoji is a surrogate pair in the wide text and four bytes in UTF-8, so a conversion unit
    // by unit would spoil it.
    EXPECT_EQ("caf\xC3\xA9 \xF0\x9F\x98\x80", format("%s %ls", u"caf\u00e9", WString(u"\U0001F600")));
    EXPECT_EQ(u"caf\u00e9 \U0001F600", wformat(u"%s %S", "caf\xC3\xA9", "\xF0\x9F\x98\x80"));
    EXPECT_EQ(u"n=5 x=1.5", wformat(u"n=%d x=%.1f", 5, 1.5));
    // Malformed UTF-8 becomes the replacement character instead of failing.
    EXPECT_EQ(u"\uFFFD\uFFFD", wformat(u"%s", "\xC0\x80"));
}

TEST(Format, RefusesWhatCouldReadOrWriteWrongly) {
    struct Case {
        const char* format;
        const char* shown;
    };
    int written = 0;
    const Case cases[] = {
        {"a%nb", "a%nb"},        // never writes memory
        {"%s", "%s"},            // a number where text is expected
        {"%d %d", "1 %d"},       // missing argument
        {"%q", "%q"},            // unknown conversion
        {"%", "%"},              // format ends inside a conversion
        {"%p", "%p"},            // a number where a pointer is expected
        {"%99999d", "%99999d"},  // absurd width
    };
    for (const Case& c : cases) {
        std::string out;
        std::string error;
        // A single number serves all the cases. On refusal the text before the bad conversion is
        // formatted and the conversion itself stays as written, so "%d %d" gives "1 %d".
        const FormatArg args[] = {FormatArg(1)};
        EXPECT_FALSE(formatArgs(out, c.format, args, &error)) << c.format;
        EXPECT_EQ(c.shown, out) << c.format;
        EXPECT_FALSE(error.empty()) << c.format;
    }
    std::string out;
    const FormatArg text[] = {FormatArg("abc")};
    EXPECT_FALSE(formatArgs(out, "%d", text));
    const FormatArg pointer[] = {FormatArg(static_cast<const void*>(&written))};
    EXPECT_FALSE(formatArgs(out, "%s", pointer));
    EXPECT_EQ(0, written);
}

TEST(Format, WideFormatChecksTooAndIgnoresSizeModifiers) {
    WString out;
    std::string error;
    const FormatArg args[] = {FormatArg(7), FormatArg(u"w")};
    // Only the first argument is passed, so %I64d takes 7 and %hs finds nothing.
    EXPECT_TRUE(formatArgs(out, u"%I64d %hs|%ld", std::span<const FormatArg>(args, 1), &error) == false);
    // A refused call can leave partial text behind, which must go before the next result is
    // compared.
    out.clear();
    EXPECT_TRUE(formatArgs(out, u"%I64d %ls", args, &error)) << error;
    EXPECT_EQ(u"7 w", out);
    out.clear();
    const FormatArg refused[] = {FormatArg(1)};
    EXPECT_FALSE(formatArgs(out, u"%n", refused, &error));
}

}  // namespace
}  // namespace tesk
