/*
 * Checks in child processes that ending the process runs the stop steps in the order they were
 * added and then exits with the given code, and that running them alone neither ends the process
 * nor repeats them.
 */
#include "core/ProcessEnd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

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
    // The steps above were added only in the child process, so this exit runs without them.
    EXPECT_EXIT(ProcessEnd::now(3), testing::ExitedWithCode(3), "");
}

// A test program stops its threads this way before it returns from main.
TEST(ProcessEndDeathTest, StopStepsRunOnceWithoutEndingTheProcess) {
    EXPECT_EXIT(
        {
            ProcessEnd::addStopStep([] { std::fputs("stopped ", stderr); });
            ProcessEnd::runStopSteps();
            ProcessEnd::runStopSteps();
            std::fputs("still here", stderr);
            std::exit(4);
        },
        testing::ExitedWithCode(4), "^stopped still here$");
}

}  // namespace
}  // namespace tesk
