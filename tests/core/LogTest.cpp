/*
 * Exercises the shared Log instance by reading back what it wrote, as an HTML page or as plain
 * lines. CapturedLog gives the tests text() for the whole file and entries() for the part after
 * the head. Because there is one Log for the process, a test that changes its form or echo sets it
 * back before it ends.
 */
#include "core/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "script/LuaState.h"
#include "script/ScriptGlobals.h"
#include "support/CapturedLog.h"

namespace tesk {
namespace {

const std::string kHead =
    "<html>\n<head>\n\t<title>Tesk Log</title>\n\t<style>\nbody { background-color: #888; font }\n"
    ".info { color: #00F; font-family: Tahoma; }\n.warning { color: #8F0; }\n.error { color: #F00; }\n"
    "\t</style>\n</head>\n<body>\n\t<ul>\n";

TEST(Log, PageHasHeadEntriesAndNoTail) {
    test::CapturedLog log;
    Log::info("A::b() %d items\n", 3);
    Log::warning("C::d() <tag> & text\n");
    Log::error("E::f() failed '%s'\n", "x");
    EXPECT_EQ(kHead +
                  "\t\t<li class=\"info\">A::b() 3 items\n</li>\n"
                  "\t\t<li class=\"warning\">C::d() &lt;tag> &amp; text\n</li>\n"
                  "\t\t<li class=\"error\">E::f() failed 'x'\n</li>\n",
              log.text());
}

TEST(Log, MarkupInTextIsEscapedInThePageOnly) {
    test::CapturedLog log;
    Log::getInstance()->setConsoleEcho(true);
    testing::internal::CaptureStdout();
    Log::info("Player \"%s\" & co\n", "<b onclick=x>Ann</b>");
    const std::string console = testing::internal::GetCapturedStdout();
    Log::getInstance()->setConsoleEcho(false);
    EXPECT_EQ("\t\t<li class=\"info\">Player \"&lt;b onclick=x>Ann&lt;/b>\" &amp; co\n</li>\n",
              log.entries());
    EXPECT_EQ("[INFO] Player \"<b onclick=x>Ann</b>\" & co\n", console);
}

TEST(Log, BytesThatAreNotTextAreShownByTheirValueInThePage) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // The length 9 keeps the text going past its NUL; a plain literal would end there. C0 BC is an
    // overlong '<' and ED A0 80 a surrogate, both illegal in UTF-8, so their bytes are shown as
    // hex instead of being decoded. Tab, CR and LF pass unchanged.
    const Case cases[] = {
        {std::string("nul\0byte\n", 9), "nul\\x00byte\n"},
        {"latin-1 caf\xE9 \xFF\n", "latin-1 caf\\xE9 \\xFF\n"},
        {"cut \xC3\n", "cut \\xC3\n"},
        {"overlong \xC0\xBC\n", "overlong \\xC0\\xBC\n"},
        {"surrogate \xED\xA0\x80\n", "surrogate \\xED\\xA0\\x80\n"},
        {"bell\a esc\x1B del\x7F\n", "bell\\x07 esc\\x1B del\\x7F\n"},
        {"kept: caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\x94\ttab\r\n",
         "kept: caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\x94\ttab\r\n"},
        {"after \xFF<b>\n", "after \\xFF&lt;b>\n"},
    };
    for (const Case& c : cases) {
        test::CapturedLog log;
        Log::writeWarning(c.text);
        EXPECT_EQ("\t\t<li class=\"warning\">" + c.shown + "</li>\n", log.entries()) << c.shown;
    }
}

TEST(Log, AScriptsTextWithANulReachesThePageWhole) {
    test::CapturedLog log;
    Diluculum::LuaState lua;
    registerScriptGlobals(lua);
    // The doubled backslash leaves the escape for Lua to read, so the NUL is created inside the
    // script's string and must survive the way to the log.
    lua.runString("LOGWARN('before\\0after')");
    EXPECT_EQ("\t\t<li class=\"warning\">before\\x00after</li>\n", log.entries());
}

TEST(Log, EmptyFormatWritesNothingAndLongTextIsCut) {
    test::CapturedLog log;
    Log::info("");
    EXPECT_EQ("", log.entries());
    const std::string longText(3000, 'a');
    Log::info("%s", longText);
    EXPECT_EQ("\t\t<li class=\"info\">" + std::string(2047, 'a') + "</li>\n", log.entries());
}

TEST(Log, LongTextIsCutBeforeTheCharacterThatCrossesTheLimit) {
    test::CapturedLog log;
    // 2046 bytes, then a two-byte character across the limit.
    Log::info("%s", std::string(2046, 'a') + "\xC3\xA9tail");
    EXPECT_EQ("\t\t<li class=\"info\">" + std::string(2046, 'a') + "</li>\n", log.entries());
}

TEST(Log, CloseWritesTheTailAndLaterLinesGoNowhere) {
    test::CapturedLog log;
    Log::info("one\n");
    Log::getInstance()->close();
    Log::info("two\n");
    EXPECT_EQ("\t\t<li class=\"info\">one\n</li>\n\t</ul>\n</body>\n</html>\n", log.entries());
}

TEST(Log, PlainFormHasPrefixes) {
    test::CapturedLog log;
    Log::getInstance()->setHtml(false);
    // Reopening starts the file again in plain form, so no HTML head comes before the lines.
    Log::getInstance()->reopen(Log::getInstance()->path());
    Log::info("i\n");
    Log::warning("w\n");
    Log::error("e\n");
    Log::getInstance()->setHtml(true);
    EXPECT_EQ("[INFO] i\n[WARNING] w\n[FATAL_ERROR] e\n", log.text());
}

TEST(Log, BadFormatKeepsTheLineAndReportsIt) {
    test::CapturedLog log;
    // %s is given a number and %n is refused, so the format is logged as it stands and an error
    // entry is added.
    Log::info("X::y() %s and %n\n", 5);
    const std::string entries = log.entries();
    EXPECT_NE(std::string::npos, entries.find("<li class=\"info\">X::y() %s and %n\n</li>")) << entries;
    EXPECT_NE(std::string::npos, entries.find("<li class=\"error\">Log::write() Bad format")) << entries;
}

TEST(Log, ConcurrentLinesNeverTear) {
    test::CapturedLog log;
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Each thread has its own letter and length (100, 137, 174 or 211), so a mix of two
            // lines cannot match the expected text.
            const std::string body(100 + t * 37, static_cast<char>('a' + t));
            for (int i = 0; i < kLines; ++i) {
                Log::info("T%d %s\n", t, body);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::istringstream lines(log.entries());
    std::string line;
    int counts[kThreads] = {};
    while (std::getline(lines, line)) {
        if (line.rfind("\t\t<li", 0) != 0) {
            continue;
        }
        // Two tabs and the opening tag take 19 characters, so T is at index 19 and the thread's
        // digit at 20.
        const int t = line[20] - '0';
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        EXPECT_EQ("\t\t<li class=\"info\">T" + std::to_string(t) + " " +
                      std::string(100 + t * 37, static_cast<char>('a' + t)),
                  line);
        std::string close;
        std::getline(lines, close);
        EXPECT_EQ("</li>", close);
        ++counts[t];
    }
    for (int count : counts) {
        EXPECT_EQ(kLines, count);
    }
}

TEST(Log, UnwritableFolderGivesConsoleTextAndNoCrash) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Log::getInstance()->reopen("/nonexistent-folder/game.html"));
    Log::error("lost\n");
    EXPECT_EQ(0u, testing::internal::GetCapturedStdout().find("Can't open log file error #"));
    // The shared log is left without an open file here; taking a capture, as the other tests do,
    // gives it one again.
    test::CapturedLog restored;
}

}  // namespace
}  // namespace tesk
