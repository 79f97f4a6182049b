/*
 * Checks how a list of logos is read, first from plain text and then from a file on disk. The
 * first test hands strings straight to parse() and compares each entry with the expected one. The
 * second writes whole and damaged copies into a fresh folder and reads them with load(), which
 * also reports in the log what was wrong. Since the built-in mark closes the list in both, even
 * empty input gives one entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resource/ContentManager.h"
#include "screens/LogoFile.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace vek {
namespace {

// One logo as a row of the table expects it; elapsed is not here because each parsed entry must
// start at 0.
struct Expected {
    std::string texture;
    float hold;
    float fade;
};

// Every list ends with our own mark; lines without a picture give no logo.
TEST(LogoFileTest, ReadsLogoLinesSkipsCommentsAndBlanksAndEndsWithTheBuiltInMark) {
    const Expected builtIn{LogoFile::kBuiltInTexture, LogoFile::kBuiltInHold, LogoFile::kBuiltInFade};
    struct Case {
        const char* name;
        std::string text;
        std::vector<Expected> logos;
    };
    // Numbers that cannot be read count as 0 and the logo stays, while a line without a picture is
    // dropped: "a=x;y;z.png" gives z.png with hold 0 and fade 0.
    const std::vector<Case> cases = {
        {"empty file", "", {builtIn}},
        {"comments only", "# one\n#two=1;1;a.png\n", {builtIn}},
        {"two logos", "a=2;1;one.png\nb=0.5;0.25;two.png", {{"one.png", 2, 1}, {"two.png", 0.5f, 0.25f}, builtIn}},
        {"comment key with a valid entry", "#a=2;1;one.png\n", {builtIn}},
        {"CRLF line ends", "a=1;1;one.png\r\nb=1;1;two.png\r\n", {{"one.png", 1, 1}, {"two.png", 1, 1}, builtIn}},
        {"blank lines and final newline", "\n\na=1;1;one.png\n\n", {{"one.png", 1, 1}, builtIn}},
        {"empty path", "a=1;1;\nb=1;1;\r\n", {builtIn}},
        {"missing fields", "a=1\nb=1;2\nc", {builtIn}},
        {"zero and negative fade", "a=1;0;x.png\nb=1;-2;y.png", {{"x.png", 1, 0}, {"y.png", 1, -2}, builtIn}},
        {"numbers that are not numbers", "a=x;y;z.png", {{"z.png", 0, 0}, builtIn}},
    };
    for (const Case& c : cases) {
        const std::vector<LogoEntry> logos = LogoFile::parse(c.text);
        // Stops here on a wrong count, since the loop below indexes both lists with the same i.
        ASSERT_EQ(c.logos.size(), logos.size()) << c.name;
        for (size_t i = 0; i < logos.size(); ++i) {
            EXPECT_EQ(c.logos[i].texture, logos[i].texture) << c.name << " #" << i;
            EXPECT_FLOAT_EQ(c.logos[i].hold, logos[i].hold) << c.name << " #" << i;
            EXPECT_FLOAT_EQ(c.logos[i].fade, logos[i].fade) << c.name << " #" << i;
            EXPECT_EQ(0.0f, logos[i].elapsed) << c.name;
        }
    }
}

// A damaged copy of the file: the logos that are whole still show, our mark last, and one log
// line names the file and its first faulty line, or says that it names no logo at all.
TEST(LogoFileTest, ADamagedFileKeepsItsWholeLogosAndSaysWhatWasWrongInOneLine) {
    const std::string picture = "store/textures/ui/uilogo/logo_tesk.png";
    const std::string whole = "engine=1.5;1.0;" + picture + "\n";
    struct Case {
        const char* name;
        std::string text;
        // Logos that come from the file itself; load() adds the mark, so the list holds one more.
        size_t fileLogos;
        std::string logged;  // "" when no line is expected
    };
    const std::vector<Case> cases = {
        {"whole", "# comment\n" + whole + "\n", 1, ""},
        {"cut inside the picture", whole + whole.substr(0, 34), 1,
         "line 2 names the missing picture 'store/textures/ui/u'"},
        {"cut before the picture", whole + whole.substr(0, 12), 1, "line 2 has no picture"},
        {"cut inside the key", whole + "eng", 1, "line 2 is no logo line (key=hold;fade;picture)"},
        {"random bytes", whole + std::string("\x93\x07=\xfe;\n;\x01\n\x8a", 10), 1,
         "line 2 has no picture; 3 faulty lines in all"},
        {"a hold that is no number", "a=soon;1;" + picture + "\n", 1, "line 1 has a hold 'soon' or fade '1'"},
        {"cut to its comments", "# Start-up logos, shown in this order\n# One logo a line\n", 0,
         "names no logo; only our own mark is shown"},
        {"empty", "", 0, "names no logo; only our own mark is shown"},
    };
    for (const Case& c : cases) {
        tesk::test::TempDir root("logos");
        std::filesystem::create_directories(root / "store/textures/ui/uilogo");
        // The picture has to exist under the temporary root, or the whole line too would count as
        // naming a missing one.
        std::filesystem::copy_file(picture, root / picture);
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before load() reads it; binary mode keeps the bytes unchanged.
        std::ofstream(root / LogoFile::kPath, std::ios::binary) << c.text;
        tesk::ContentManager content(tesk::ContentManager::Settings{root.path(), nullptr, false});
        tesk::test::CapturedLog log;

        const std::vector<LogoEntry> logos = LogoFile::load(content);

        ASSERT_EQ(logos.size(), c.fileLogos + 1) << c.name;
        EXPECT_EQ(logos.front().texture, c.fileLogos > 0 ? picture : LogoFile::kBuiltInTexture) << c.name;
        EXPECT_EQ(logos.back().texture, LogoFile::kBuiltInTexture) << c.name;
        const size_t lines = log.count("LogoFile::load() 'store/logo.ini' ");
        if (c.logged.empty()) {
            EXPECT_EQ(lines, 0u) << c.name << "\n" << log.entries();
            continue;
        }
        EXPECT_EQ(lines, 1u) << c.name << "\n" << log.entries();
        EXPECT_NE(log.entries().find(c.logged), std::string::npos) << c.name << "\n" << log.entries();
    }
}

}  // namespace
}  // namespace vek
