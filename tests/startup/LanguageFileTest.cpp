// The language chosen at start-up from "store/locale.ini" over the game's own string table.
#include "startup/LanguageFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

struct Case {
    const char* what;
    std::string file;  // the bytes of locale.ini
    bool present;
    std::string logged;  // what the one log line shows of the name; empty: no line
};

TEST(LanguageFileTest, AFileThatNamesNoLanguageFallsBackToEnglishWithOneLogLine) {
    const Case cases[] = {
        {"the shipped name", "English", true, ""},
        {"case is ignored", "ENGLISH", true, ""},
        {"cut in half", "Engl", true, "('Engl')"},
        {"a line end after the name", "English\n", true, "('English"},
        {"random bytes", std::string("\x8f\x01Zq\xff\x7f", 6), true, "('\\x8F\\x01Zq"},
        {"too long to show whole", std::string(200, 'x'), true, "('" + std::string(64, 'x') + "'...)"},
        {"empty", "", true, "('')"},
        // A missing file is reported by the content manager; English without a word of ours.
        {"no file", "", false, ""},
    };
    for (const Case& c : cases) {
        tesk::test::TempDir root("language");
        fs::create_directories(root / "store");
        fs::copy_file("store/MTF_1.0", root / "store/MTF_1.0");
        if (c.present) {
            std::ofstream(root / LanguageFile::kPath, std::ios::binary) << c.file;
        }
        tesk::ContentManager content(tesk::ContentManager::Settings{root.path(), nullptr, false});
        tesk::LocaleManager locale;
        ASSERT_TRUE(locale.loadTable(content)) << "run from the build folder";
        tesk::test::CapturedLog log;

        LanguageFile::select(content, locale);

        EXPECT_EQ(locale.getLanguage(), "english") << c.what;
        const size_t lines = log.count("LanguageFile::select() 'store/locale.ini' names no language");
        if (c.logged.empty()) {
            EXPECT_EQ(lines, 0u) << c.what << "\n" << log.entries();
            continue;
        }
        EXPECT_EQ(lines, 1u) << c.what << "\n" << log.entries();
        EXPECT_NE(log.entries().find(c.logged), std::string::npos) << c.what << "\n" << log.entries();
        EXPECT_NE(log.entries().find("English is used"), std::string::npos) << c.what;
    }
}

}  // namespace
}  // namespace vek
