#include "core/ProcessEnd.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tesk {
namespace {

TEST(ProcessEndDeathTest, RunsStopStepsInOrderOnceThenExits) {
    EXPECT_EXIT(
        {
            ProcessEnd::addStopStep([] { std::fputs("first ", stderr); });
            ProcessEnd::addStopStep([] { std::fputs("second", stderr); });
            ProcessEnd::now(0);
        },
        testing::ExitedWithCode(0), "^first second$");
    EXPECT_EXIT(ProcessEnd::now(3), testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace tesk
