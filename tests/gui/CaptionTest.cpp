/*
 * Checks how Caption turns $keys, escapes and format arguments into text. The suite compiles a
 * small English table once and loads it into the shared LocaleManager; the tests then set texts on
 * a Caption and compare what get_text() returns, through set_text() for plain text and
 * set_textFormat() for text with arguments.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "GuiFixture.h"
#include "gui/text/Caption.h"
#include "resource/LocaleManager.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace tesk::test {
namespace {

using GUI::Caption;

// Loads English texts into the game's locale manager with the project's string-table compiler.
class CaptionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TempDir dir("strings");
        {
            // The stream is a temporary that closes at the end of this statement, so the file is
            // complete before the table compiler reads it.
            std::ofstream(dir / "English.txt") << "greet=Hello\n"
                                                  "name=Vek\n"
                                                  "nested=Dear $name\n"
                                                  "loop=again $loop\n"
                                                  "percent=100%\n";
        }
        const std::string command = "tools/quorlund_stringtable " + (dir / "MTF_1.0") + " " + (dir / "English.txt");
        ASSERT_EQ(std::system(command.c_str()), 0);
        ResourceData table("store/MTF_1.0", readFile(dir / "MTF_1.0"));
        ASSERT_TRUE(LocaleManager::getInstance()->loadTable(table));
        ASSERT_TRUE(LocaleManager::getInstance()->setLanguage("English"));
    }
    static WString text(const Caption& c) { return c.get_text() != nullptr ? WString(c.get_text()) : u"<null>"; }
};

TEST_F(CaptionTest, ResolvesKeys) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // Punctuation ends a key name, so the full stop, comma and exclamation mark survive. An
    // escaped $ is left alone together with its backslash.
    const Case cases[] = {
        {u"$greet.", u"Hello."},
        {u"$greet, $name!", u"Hello, Vek!"},
        {u"\\$greet stays", u"\\$greet stays"},
        {u"$nested", u"Dear Vek"},
        {u"$missing", u"Not_Found:missing"},
        {u"a\\nb", u"a\nb"},
        {u"5\\%", u"5%%"},
    };
    Caption c;
    for (const Case& t : cases) {
        c.set_text(t.in);
        EXPECT_EQ(text(c), WString(t.out));
    }
    c.set_text(u"abcdef", 3);
    EXPECT_EQ(text(c), u"abc");
    // A length beyond the end of the text is cut to the text, here 3 characters.
    c.set_text(u"abc", 99);
    EXPECT_EQ(text(c), u"abc");
    c.set_text(nullptr);
    EXPECT_EQ(c.get_text(), nullptr);
}

TEST_F(CaptionTest, SelfReferringKeyStops) {
    CapturedLog log;
    Caption c;
    // Each expansion brings in another $loop, so the work has to be cut off; the caption still
    // ends up with a text.
    c.set_text(u"$loop");
    ASSERT_NE(c.get_text(), nullptr);
    EXPECT_NE(log.text().find("keep expanding"), std::string::npos);
}

TEST_F(CaptionTest, FormatsAfterResolvingKeys) {
    Caption c;
    c.set_textFormat(u"$greet %d", 15);
    EXPECT_EQ(text(c), u"Hello 15");
    // set_text() stores an escaped percent as %%; after formatting it is a single one.
    c.set_textFormat(u"$greet($name) \\%");
    EXPECT_EQ(text(c), u"Hello(Vek) %");
    // Keys inside an argument are resolved too, down to the $name within $nested.
    c.set_textFormat(u"%s", WString(u"$nested"));
    EXPECT_EQ(text(c), u"Dear Vek");
    // A percent sign inside a localised text has no argument and prints as it stands.
    c.set_textFormat(u"$percent");
    EXPECT_EQ(text(c), u"100%");
}

}  // namespace
}  // namespace tesk::test
