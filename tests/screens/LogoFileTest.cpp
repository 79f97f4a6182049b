#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/LogoFile.h"

namespace vek {
namespace {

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
        ASSERT_EQ(c.logos.size(), logos.size()) << c.name;
        for (size_t i = 0; i < logos.size(); ++i) {
            EXPECT_EQ(c.logos[i].texture, logos[i].texture) << c.name << " #" << i;
            EXPECT_FLOAT_EQ(c.logos[i].hold, logos[i].hold) << c.name << " #" << i;
            EXPECT_FLOAT_EQ(c.logos[i].fade, logos[i].fade) << c.name << " #" << i;
            EXPECT_EQ(0.0f, logos[i].elapsed) << c.name;
        }
    }
}

}  // namespace
}  // namespace vek
