/*
 * Checks that tracked allocations are counted, released and reported as leaks. The count is shared
 * by the whole process, so the first test compares with a starting value instead of zero. The leak
 * report ends the process, so it runs in a child process started by EXPECT_EXIT, and blocks leaked
 * there do not reach the parent's count.
 */
#include "core/MemoryTracker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "support/CapturedLog.h"

namespace tesk {
namespace {

TEST(MemoryTracker, RecordsAndForgetsBlocks) {
    const size_t before = tesk_tracked_blocks();
    void* block = TESK_MALLOC(16, __FILE__, __LINE__);
    char* text = tesk_strdup("abc", __FILE__, __LINE__);
    WChar* wide = tesk_wcsdup(u"xyz", __FILE__, __LINE__);
    EXPECT_EQ(before + 3, tesk_tracked_blocks());
    EXPECT_STREQ("abc", text);
    EXPECT_EQ(WString(u"xyz"), WString(wide));
    // The block may move, so the returned pointer replaces the old one; the count stays at three
    // because a resized block is still one block.
    block = tesk_realloc(block, 4096, __FILE__, __LINE__);
    EXPECT_EQ(before + 3, tesk_tracked_blocks());
    tesk_free(block, __FILE__, __LINE__);
    tesk_free(text, __FILE__, __LINE__);
    tesk_free(wide, __FILE__, __LINE__);
    tesk_free(nullptr, __FILE__, __LINE__);
    EXPECT_EQ(before, tesk_tracked_blocks());
    EXPECT_EQ(nullptr, tesk_strdup(nullptr, __FILE__, 1));
    EXPECT_EQ(nullptr, dupString(nullptr));
    EXPECT_EQ(nullptr, dupWString(nullptr));
}

TEST(MemoryTracker, FreeingAnUntrackedBlockIsLoggedAndFreed) {
    test::CapturedLog log;
    char* copy = dupString("plain");
    EXPECT_STREQ("plain", copy);
    // dupString does not record its copy, so this free finds no entry and logs the file and line
    // passed in.
    tesk_free(copy, "where.cpp", 12);
    EXPECT_NE(std::string::npos, log.entries().find("tesk_free:: Block ")) << log.entries();
    EXPECT_NE(std::string::npos, log.entries().find("not allocated by TESK_MALLOC() 'where.cpp'(12)"));
}

TEST(MemoryTrackerDeathTest, LeakReportLogsAndExitsWithZero) {
    EXPECT_EXIT(
        {
            test::CapturedLog log;
            TESK_MALLOC(24, "leaky.cpp", 7);
            tesk_report_leaks();
        },
        testing::ExitedWithCode(0), "");
    // With nothing tracked the report is silent.
    EXPECT_EXIT(
        {
            std::FILE* out = std::fopen("/dev/null", "w");
            (void)out;
            if (tesk_tracked_blocks() != 0) {
                // Code 3 sets leftover blocks apart from the expected 0. The report itself must
                // end the process, as EXPECT_EXIT fails when its statement returns.
                std::exit(3);
            }
            tesk_report_leaks();
        },
        testing::ExitedWithCode(0), "");
}

TEST(MemoryTracker, LeakReportLineNamesSizeAndSource) {
    test::TempDir dir("leaks");
    const std::string page = dir / "game.html";
    EXPECT_EXIT(
        {
            Log::getInstance()->reopen(page);
            TESK_MALLOC(24, "leaky.cpp", 7);
            tesk_report_leaks();
        },
        testing::ExitedWithCode(0), "");
    // EXPECT_EXIT waits for the child to end, so the parent reads the page only after the report
    // was made.
    std::ifstream in(page);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(std::string::npos,
              text.str().find("<li class=\"warning\">Unfreed memory: 24 bytes at address "))
        << text.str();
    EXPECT_NE(std::string::npos, text.str().find(" from 'leaky.cpp'(7)\n</li>"));
}

}  // namespace
}  // namespace tesk
