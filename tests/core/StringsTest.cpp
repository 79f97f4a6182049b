/*
 * Checks the formatting, replacing and splitting of strings. Formatted results have a fixed
 * maximum length: narrow text is cut at 259 bytes with a log entry, wide text at 2047 units
 * without one, and neither cut leaves half a character. Splitting returns its own copies and keeps
 * no state between calls.
 */
#include "core/Strings.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/CapturedLog.h"

namespace tesk {
namespace {

std::string errorLine(const std::string& text) {
    return "\t\t<li class=\"error\">" + text + "</li>\n";
}

// Counts entries by their opening tag. Each search starts one character after the last match, so
// no tag is counted twice.
size_t entryCount(const std::string& entries) {
    size_t count = 0;
    for (size_t at = entries.find("<li "); at != std::string::npos; at = entries.find("<li ", at + 1)) {
        ++count;
    }
    return count;
}

TEST(Strprintf, FormatsCheckedArguments) {
    test::CapturedLog log;
    // A std::string can be passed for %s as it is, which a C variable argument list would not
    // allow.
    EXPECT_EQ("7 items in 'store/a.png' 1.50",
              strprintf("%d items in '%s' %.2f", 7, std::string("store/a.png"), 1.5));
    // UTF-16 text given to the narrow function is converted.
    EXPECT_EQ("wide", strprintf("%s", u"wide"));
    EXPECT_EQ("", strprintf(""));
    EXPECT_EQ("", strprintf(nullptr));
    EXPECT_EQ("", log.entries());
}

TEST(Strprintf, LongResultIsCutTo259AndLogged) {
    test::CapturedLog log;
    const std::string fits(259, 'a');
    EXPECT_EQ(fits, strprintf("%s", fits));
    EXPECT_EQ("", log.entries());

    const std::string result = strprintf("%s", std::string(300, 'b'));
    EXPECT_EQ(std::string(259, 'b'), result);
    // The entry says 260 although the full text has 300 characters, so the number shows only that
    // the limit was passed.
    EXPECT_EQ(errorLine("strprintf(const char* format, ...) -> len == 260\n"), log.entries());
}

TEST(Strprintf, CutNeverSplitsAUtf8Character) {
    test::CapturedLog log;
    // "é" takes bytes 258 and 259: the whole character goes.
    const std::string result = strprintf("%s\xC3\xA9tail", std::string(258, 'a'));
    EXPECT_EQ(std::string(258, 'a'), result);
    EXPECT_FALSE(utf8ToWideString(result).empty());
}

TEST(Strprintf, MismatchedArgumentIsLoggedOnce) {
    test::CapturedLog log;
    const std::string result = strprintf("Value %d\n", "text");
    // When an argument does not fit its format, the format comes back as it was written.
    EXPECT_EQ("Value %d\n", result);
    const std::string entries = log.entries();
    EXPECT_NE(std::string::npos, entries.find("strprintf() Bad format \"Value %d\n\""));
    EXPECT_EQ(1u, entryCount(entries)) << entries;
}

TEST(Wstrprintf, FormatsAndCutsSilentlyAt2047) {
    test::CapturedLog log;
    EXPECT_EQ(u"3 Grüße 2.5", wstrprintf(u"%d %s %.1f", 3, u"Grüße", 2.5f));
    EXPECT_EQ(u"", wstrprintf(u""));
    // Of 3000 units 2047 stay, and unlike strprintf nothing is logged.
    EXPECT_EQ(WString(2047, u'x'), wstrprintf(u"%s", WString(3000, u'x')));
    // A surrogate pair across the limit goes whole.
    const WString result = wstrprintf(u"%s\U0001F600", WString(2046, u'x'));
    EXPECT_EQ(WString(2046, u'x'), result);
    EXPECT_EQ("", log.entries());
}

TEST(ReplaceAll, ReplacesEveryOccurrenceOnce) {
    struct Case {
        std::string text, pattern, replacement, expected;
    };
    // An empty pattern changes nothing, although it could be said to match everywhere. An empty
    // replacement deletes the matches.
    const Case cases[] = {
        {"a/b/c", "/", "\\\\", "a\\\\b\\\\c"},
        {"aa", "a", "aa", "aaaa"},  // the replacement is not scanned again
        {"xyz", "", "q", "xyz"},
        {"abcabc", "abc", "", ""},
        {"no match", "zz", "y", "no match"},
        {"%s-%s", "%s", "name", "name-name"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        replaceAll(text, c.pattern, c.replacement);
        EXPECT_EQ(c.expected, text) << "'" << c.text << "' / '" << c.pattern << "'";
    }
}

TEST(Tokenize, GivesStrtokTokensWithoutTouchingTheText) {
    // Delimiters at the start, at the end or in a row give no empty tokens. Blanks are not
    // trimmed, so " two" keeps its space.
    const char text[] = ";;one, two;;three;";
    EXPECT_EQ((std::vector<std::string>{"one", " two", "three"}), tokenize(text, ";,"));
    EXPECT_STREQ(";;one, two;;three;", text);
    // Without delimiters the whole text is one token.
    EXPECT_EQ((std::vector<std::string>{"a b"}), tokenize("a b", ""));
    EXPECT_TRUE(tokenize(";;;", ";").empty());
    EXPECT_TRUE(tokenize(nullptr, ";").empty());
}

TEST(Tokenize, LooksAtTheFirst259CharactersOnly) {
    // The letters and the semicolon fill 256 characters, which leaves three of the 259 for the
    // second token: "bcd".
    const std::string text = std::string(255, 'a') + ";bcdefgh";
    EXPECT_EQ((std::vector<std::string>{std::string(255, 'a'), "bcd"}), tokenize(text.c_str(), ";"));
}

TEST(Tokenize, RunsOnManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    std::vector<int> faults(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &faults] {
            // The words are "a", "bb", "ccc" and "dddd", so tokens that strayed from another
            // thread would differ in both letter and length.
            const std::string word = std::string(t + 1, static_cast<char>('a' + t));
            const std::string text = word + ";" + word + ";" + word;
            const std::vector<std::string> expected(3, word);
            for (int i = 0; i < 5000; ++i) {
                if (tokenize(text.c_str(), ";") != expected) {
                    ++faults[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), faults);
}

TEST(SafeString, NullGivesEmpty) {
    EXPECT_EQ("", safeString(nullptr));
    EXPECT_EQ("text", safeString("text"));
}

}  // namespace
}  // namespace tesk
