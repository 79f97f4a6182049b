#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/CommandLine.h"
#include "support/CapturedLog.h"

namespace vek {
namespace {

struct ResolutionCase {
    std::vector<std::string> args;
    bool hasResolution;
    int width;
    int height;
};

TEST(CommandLineTest, ResolutionIsReadAfterItsOptionOrIgnored) {
    tesk::test::CapturedLog log;
    const ResolutionCase cases[] = {
        {{"--resolution", "1024x768"}, true, 1024, 768},
        {{"--resolution", "1024"}, true, 1024, 1024},
        {{"--opengl", "--resolution", "800x600", "--level", "x"}, true, 800, 600},
        // The last "--resolution" wins.
        {{"--resolution", "640x480", "--resolution", "1920x1080"}, true, 1920, 1080},
        // Nothing after the option: ignored with a word, nothing read past the end.
        {{"--resolution"}, false, 0, 0},
        {{"--opengl", "--resolution"}, false, 0, 0},
        // Sizes that would make no window.
        {{"--resolution", "0x0"}, false, 0, 0},
        {{"--resolution", "-5x9"}, false, 0, 0},
        {{"--resolution", "abc"}, false, 0, 0},
        {{"--resolution", "1024x"}, false, 0, 0},
        {{"--resolution", "99999x768"}, false, 0, 0},
        {{"--resolution", "99999999999999999999x768"}, false, 0, 0},
        // Text around or between the numbers is a typing error, not a size.
        {{"--resolution", "800junk"}, false, 0, 0},
        {{"--resolution", "x600"}, false, 0, 0},
        {{"--resolution", "800x600x300"}, false, 0, 0},
        {{"--resolution", " 800x600"}, false, 0, 0},
        {{"--resolution", "800X600"}, false, 0, 0},
        {{"--resolution", "+800x600"}, false, 0, 0},
        // A bad size later on keeps the good one before it.
        {{"--resolution", "640x480", "--resolution", "800junk"}, true, 640, 480},
        {{}, false, 0, 0},
        {{"--opengl", "--level", "5", "--unknown", "1024x768"}, false, 0, 0},
    };
    for (const ResolutionCase& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) {
            line += arg + " ";
        }
        const CommandLine parsed = CommandLine::parse(c.args);
        EXPECT_EQ(c.hasResolution, parsed.hasResolution()) << line;
        if (c.hasResolution) {
            EXPECT_EQ(c.width, parsed.width()) << line;
            EXPECT_EQ(c.height, parsed.height()) << line;
        }
        EXPECT_FALSE(parsed.noLog()) << line;
    }
    // The two option lines without a size say so, one line each.
    EXPECT_EQ(2u, log.count("CommandLine::parse() Resolution option without a size, ignored")) << log.entries();
    EXPECT_NE(std::string::npos, log.entries().find("Resolution '0x0' is not usable"));
    EXPECT_NE(std::string::npos, log.entries().find("Resolution '800x600x300' is not usable"));
}

TEST(CommandLineTest, ArgumentBytesThatAreNotTextReachTheLogByTheirValue) {
    tesk::test::CapturedLog log;
    EXPECT_FALSE(CommandLine::parse({"--resolution", "\xFF\xFE<i>800"}).hasResolution());
    EXPECT_NE(std::string::npos, log.entries().find("Resolution '\\xFF\\xFE&lt;i>800' is not usable"))
        << log.entries();
}

TEST(CommandLineTest, NoLogIsFoundAnywhereAndUnknownOptionsChangeNothing) {
    EXPECT_TRUE(CommandLine::parse({"--opengl", "--no-log"}).noLog());
    EXPECT_TRUE(CommandLine::parse({"--no-log", "--resolution", "800x600"}).noLog());
    // "--no-log" given as the size is the size, not the option.
    const CommandLine asSize = CommandLine::parse({"--resolution", "--no-log"});
    EXPECT_FALSE(asSize.noLog());
    EXPECT_FALSE(asSize.hasResolution());
    EXPECT_FALSE(CommandLine::parse({"--NO-LOG", "-no-log", "--no-log=1"}).noLog());
}

}  // namespace
}  // namespace vek
