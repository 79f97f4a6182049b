/*
 * Runs the skin compiler as a child process and judges it by exit status and printed text. A
 * source written to a temporary directory is compiled to a binary skin, which a second run dumps
 * for substring checks, so those runs must keep their order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "GuiFixture.h"
#include "support/TempDir.h"

namespace tesk::test {
namespace {

// The skin compiler built beside the tests: a small source compiled and dumped back through
// the engine's reader, and a source it must refuse.
TEST(SkinCompilerTest, CompilesDumpsAndRefuses) {
    TempDir dir("skinsrc");
    {
        // The stream is a temporary, closed when the statement ends, so the file is complete
        // before the compiler opens it.
        std::ofstream(dir / "small.skin") << "default-font DejaVuSans.ttf 20 FFFFFFFF 1 80000000 0 FF000000\n"
                                             "atlas tiny 64 32\n"
                                             "paint tiny 0 0 32 32 6 FF6FAE45 FF3F6B25\n"
                                             "control ok 1\n"
                                             "element button-body\n"
                                             "state 0 tiny 0 0 32 32 8 6 8 6\n"
                                             "state 5 tiny 0 0 32 32 8 6 8 6 font DejaVuSans-Bold.ttf 18 FF000000 0 "
                                             "FF000000 1 FFFFFFFF\n";
        // States run from 0 to 5, so 6 is the first index out of range; it stands on the fourth
        // line, which the error must name.
        std::ofstream(dir / "bad.skin") << "atlas tiny 64 32\ncontrol c 1\nelement e\nstate 6 tiny 0 0 8 8 1 1 1 1\n";
    }
    const std::string moss = dir / "small.moss";
    const std::string dump = dir / "dump.txt";
    // The relative tool path needs a working directory that holds tools/.
    ASSERT_EQ(std::system(("tools/skin_compiler " + (dir / "small.skin") + " " + moss).c_str()), 0);
    ASSERT_EQ(std::system(("tools/skin_compiler --dump " + moss + " > " + dump).c_str()), 0);
    const std::string text = readFile(dump);
    EXPECT_NE(text.find("version 0.3"), std::string::npos) << text;
    EXPECT_NE(text.find("control ok 1"), std::string::npos) << text;
    // Rectangle 0 0 32 32 in the 64 by 32 atlas gives 32/64 = 0.5 and 32/32 = 1.
    EXPECT_NE(text.find("state 0 borders 8 6 8 6 uv 0,0 .. 0.5,1"), std::string::npos) << text;
    EXPECT_NE(text.find("state 5 borders 8 6 8 6"), std::string::npos) << text;
    EXPECT_NE(text.find("DejaVuSans-Bold.ttf size 18"), std::string::npos) << text;
    EXPECT_NE(std::system(("tools/skin_compiler " + (dir / "bad.skin") + " " + (dir / "bad.moss") + " 2>" +
                           (dir / "err.txt")).c_str()),
              0);
    EXPECT_NE(readFile(dir / "err.txt").find("line 4: bad state"), std::string::npos);
}

}  // namespace
}  // namespace tesk::test
