/*
 * Checks how LocaleManager reads a binary string table, selects a language and looks up texts by
 * key. Tables come from key=value sources run through test::compileTable, or from bytes put
 * together by hand so that one field can be cut or falsified. The order of calls is load,
 * setLanguage, then lookup; a key that finds nothing comes back as "Not_Found:" plus the key.
 * Later tests read the shipped store files through a ContentManager and cover the singleton and a
 * missing table.
 */
#include "resource/LocaleManager.h"

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "resource/ContentManager.h"
#include "support/CapturedLog.h"

namespace tesk {
namespace {

// The source holds the parser's special cases: a comment, a blank line, "|" for a line break
// inside a text, and a CR LF ending whose CR must stay out of the value.
const char* const kEnglish =
    "# comment\n"
    "hello=Hello\n"
    "hello_female=Hello, madam\n"
    "\n"
    "lines=Line1|Line2\n"
    "only_english=Only here\r\n";
// The byte order mark must not become part of the first key, or "hello" would not be found. The
// literal is split before "e" because a hex escape takes in all hex digits that follow it.
const char* const kGerman =
    "\xEF\xBB\xBFhello=Hallo\n"
    "umlaut=Gr\xC3\xBC\xC3\x9F"
    "e\n";

class LocaleManagerTest : public testing::Test {
protected:
    // The record is gone when this returns, so later lookups depend on what loadTable kept. The
    // damage message quotes the record's name.
    void load(const std::string& bytes) {
        ResourceData record("store/MTF_1.0", bytes);
        locale.loadTable(record);
    }
    LocaleManager locale;
};

TEST_F(LocaleManagerTest, CompiledTableRoundTripsEveryLanguage) {
    const std::string table = test::compileTable({{"English", kEnglish}, {"German", kGerman}});
    ASSERT_FALSE(table.empty());
    load(table);
    // Names keep the table's order and spelling, while setLanguage ignores case and getLanguage
    // answers in lower case.
    EXPECT_EQ((std::vector<std::string>{"English", "German"}), locale.getLanguageNames());
    EXPECT_EQ("", locale.getLanguage());
    EXPECT_EQ("Hello", locale.getString("hello")) << "language 0 before one is chosen";

    ASSERT_TRUE(locale.setLanguage("GERMAN"));
    EXPECT_EQ("german", locale.getLanguage());
    EXPECT_EQ("Hallo", locale.getString("hello"));
    EXPECT_EQ(u"Gr\u00fc\u00dfe", locale.getText("umlaut"));
    EXPECT_EQ("Not_Found:only_english", locale.getString("only_english"))
        << "no fallback to another language";

    ASSERT_TRUE(locale.setLanguage("ENGLISH"));
    EXPECT_EQ("english", locale.getLanguage());
    EXPECT_EQ("Line1\nLine2", locale.getString("lines"));
    EXPECT_EQ("Only here", locale.getString("only_english")) << "the line end is not part of the text";
}

TEST_F(LocaleManagerTest, KeySuffixPicksTheVariantWhenThereIsOne) {
    load(test::compileTable({{"English", kEnglish}}));
    ASSERT_TRUE(locale.setLanguage("English"));
    // With the suffix "female", "hello" resolves to "hello_female", but "lines" has no such
    // variant and falls back to the plain key. A miss reports the key without the suffix.
    const struct {
        const char* suffix;
        const char* key;
        const char* text;
    } cases[] = {
        {"", "hello", "Hello"},
        {"female", "hello", "Hello, madam"},
        {"female", "lines", "Line1\nLine2"},
        {"female", "abc", "Not_Found:abc"},
        {"", "abc", "Not_Found:abc"},
        {"", "hello_female", "Hello, madam"},
    };
    for (const auto& item : cases) {
        locale.setKeySuffix(item.suffix);
        EXPECT_EQ(item.text, locale.getString(item.key)) << item.suffix << " " << item.key;
    }
}

TEST_F(LocaleManagerTest, UnknownLanguageChangesNothing) {
    load(test::compileTable({{"English", kEnglish}, {"German", kGerman}}));
    ASSERT_TRUE(locale.setLanguage("German"));
    // Apart from case the whole name has to match, so a trailing line break is enough to make it
    // unknown.
    EXPECT_FALSE(locale.setLanguage("English\n"));
    EXPECT_FALSE(locale.setLanguage("Klingon"));
    EXPECT_EQ("german", locale.getLanguage());
    EXPECT_EQ("Hallo", locale.getString("hello"));
}

// Big-endian table fields, for tables cut at a chosen byte.
std::string u32be(uint32_t v) {
    return {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
}
std::string str16(const std::string& text) { return {char(text.size() >> 8), char(text.size() & 0xff)}; }
std::string field(const std::string& text) { return str16(text) + text; }

TEST_F(LocaleManagerTest, DamagedTablesKeepWhatWasReadBeforeTheDamage) {
    // A table is the language names, the key list, then one block per language in the order of the
    // names. Here these take 21, 16 and 32 bytes up to the German block, which starts at byte 69
    // of 106.
    const std::string head = u32be(2) + field("English") + field("German");
    const std::string keys = u32be(2) + field("hello") + field("bye");
    const std::string english = field("h") + u32be(2) + u32be(0) + field("Hello") + u32be(1) + field("Bye") + field("end");
    const std::string germanFirst = field("h") + u32be(2) + u32be(0) + field("Hallo") + u32be(1);
    const std::string german = germanFirst + field("Tschuess") + field("end");
    const std::string whole = head + keys + english + german;
    const size_t keysAt = head.size();
    const size_t germanAt = keysAt + keys.size() + english.size();
    std::string inflatedEntries = whole;
    // The count fills bytes 72 to 75, high byte first, so this turns 2 into 127, more entries than
    // the 30 bytes after it can hold.
    inflatedEntries[germanAt + 3 + 3] = '\x7f';  // the German entry count, after its header "h"
    // damagedAt is the start of the field that could not be read, not the place where the bytes
    // run out: with the last byte gone, 105 remain, but the report says 101, where the closing
    // "end" begins. A null text means that setLanguage must refuse the language.
    const struct {
        const char* what;
        std::string bytes;
        size_t damagedAt;
        std::vector<std::string> names;
        const char* englishBye;
        const char* germanHello;
        const char* germanBye;
    } cases[] = {
        {"last byte missing", whole.substr(0, whole.size() - 1), whole.size() - 5, {"English", "German"}, "Bye",
         "Hallo", "Tschuess"},
        {"cut in the last text", whole.substr(0, germanAt + germanFirst.size() + 4), germanAt + germanFirst.size(),
         {"English", "German"}, "Bye", "Hallo", "Not_Found:bye"},
        {"inflated entry count", inflatedEntries, germanAt + 3, {"English", "German"}, "Bye", nullptr, nullptr},
        {"cut in the key list", whole.substr(0, keysAt + 4 + 7 + 1), keysAt + 4 + 7, {"English", "German"}, nullptr,
         nullptr, nullptr},
        {"cut in a name", whole.substr(0, 4 + 9 + 3), 4 + 9, {"English"}, nullptr, nullptr, nullptr},
        {"inflated language count", "\xff" + whole.substr(1), 0, {}, nullptr, nullptr, nullptr},
    };
    for (const auto& item : cases) {
        test::CapturedLog log;
        // Loading the good table first shows that the damaged one replaces it, as leftovers would
        // appear as extra names or texts.
        load(whole);
        load(item.bytes);
        EXPECT_EQ(1, log.count("LocaleManager::loadTable() String table 'store/MTF_1.0' is damaged at byte " +
                               std::to_string(item.damagedAt) + "\n"))
            << item.what << "\n" << log.entries();
        EXPECT_EQ(item.names, locale.getLanguageNames()) << item.what;
        // A language is offered only once its block was reached; what it holds is what was read.
        EXPECT_EQ(item.englishBye != nullptr, locale.setLanguage("English")) << item.what;
        EXPECT_EQ(item.englishBye ? item.englishBye : "Not_Found:bye", locale.getString("bye")) << item.what;
        EXPECT_EQ(item.germanHello != nullptr, locale.setLanguage("German")) << item.what;
        if (item.germanHello != nullptr) {
            EXPECT_EQ(item.germanHello, locale.getString("hello")) << item.what;
            EXPECT_EQ(item.germanBye, locale.getString("bye")) << item.what;
        }
    }
    // The whole table reads without a word in the log.
    test::CapturedLog log;
    load(whole);
    EXPECT_EQ("", log.entries());
    ASSERT_TRUE(locale.setLanguage("German"));
    EXPECT_EQ("Tschuess", locale.getString("bye"));
}

TEST_F(LocaleManagerTest, EmptyTablesAndOutOfRangeKeysFindNothing) {
    // The explicit length is needed because a string made from the bare literal would end at its
    // first zero byte.
    load(std::string("\0\0\0\0\0\0\0\0", 8));
    EXPECT_TRUE(locale.getLanguageNames().empty());
    EXPECT_EQ("Not_Found:x", locale.getString("x"));

    // One language, one key; entries that point past the key list are skipped.
    const std::string table = std::string("\0\0\0\1\0\2en\0\0\0\1\0\1k", 15) +
                              std::string("\0\2en\0\0\0\2", 8) + std::string("\0\0\0\7\0\1x", 7) +
                              std::string("\0\0\0\0\0\1y", 7) + std::string("\0\0", 2);
    load(table);
    ASSERT_TRUE(locale.setLanguage("EN"));
    EXPECT_EQ("y", locale.getString("k"));
}

TEST_F(LocaleManagerTest, ShippedTableAndLocaleSelectEnglish) {
    ContentManager content(ContentManager::Settings{"", &locale, false});
    ASSERT_TRUE(locale.loadTable(content));
    const auto ini = content.FindResource("store/locale.ini");
    ASSERT_TRUE(ini->isOpen());
    // The file's content is used as the name unchanged, so it must hold the bare name without a
    // line end.
    ASSERT_TRUE(locale.setLanguage(ini->data()));
    EXPECT_EQ("english", locale.getLanguage());
    EXPECT_EQ(u"Quorlund", locale.getText("window_name"));
    for (const char* key : {"no_sound_note", "screen_resolution", "screen_position"}) {
        EXPECT_NE("Not_Found:" + std::string(key), locale.getString(key));
    }
}

TEST(LocaleManagerSingleton, StartUpReadsTheTableThroughTheGamesContentManager) {
    LocaleManager* locale = LocaleManager::getInstance();
    ASSERT_EQ(locale, LocaleManager::getInstance());
    ASSERT_TRUE(locale->loadTable());
    ASSERT_TRUE(locale->setLanguage("English"));
    EXPECT_EQ(u"Quorlund", locale->getText("window_name"));
    // The language now names the folder the game's content manager tries first.
    EXPECT_EQ("english", locale->getLanguage());
    EXPECT_EQ("store/locale.ini", ContentManager::getInstance()->FindResource("store/locale")->getName());
}

TEST_F(LocaleManagerTest, MissingTableLeavesNoLanguages) {
    test::TempDir empty;
    ContentManager content(ContentManager::Settings{empty.path(), &locale, false});
    test::CapturedLog log;
    EXPECT_FALSE(locale.loadTable(content));
    EXPECT_TRUE(locale.getLanguageNames().empty());
    // Together the two counts show that the lookup's message is the only one naming the table;
    // loadTable must not add another.
    EXPECT_EQ(log.count("store/MTF_1.0"), 1u) << "named once, as missing, by its lookup\n" << log.entries();
    EXPECT_EQ(log.count("Can't locate resource 'store/MTF_1.0'"), 1u) << log.entries();
}

}  // namespace
}  // namespace tesk
