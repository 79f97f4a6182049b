#include "core/Worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/ScopedLock.h"

namespace tesk {
namespace {

class CountingWorker : public Worker {
public:
    std::atomic<int> runs{0};

protected:
    void run() override { ++runs; }
};

void waitFor(const std::atomic<int>& value, int expected) {
    for (int i = 0; i < 2000 && value.load() != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(Worker, RunsOnAnotherThreadAndCanStartAgain) {
    CountingWorker worker;
    worker.start();
    waitFor(worker.runs, 1);
    EXPECT_EQ(1, worker.runs.load());
    worker.start();
    waitFor(worker.runs, 2);
    EXPECT_EQ(2, worker.runs.load());
}

TEST(ScopedLock, ReleaseLeavesOnceAndTheSectionIsRecursive) {
    CriticalSection section;
    std::atomic<bool> entered{false};
    {
        ScopedLock outer(section);
        ScopedLock inner(section);
        inner.release();
        inner.release();
        std::thread other([&] {
            ScopedLock lock(section);
            entered = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(entered.load());
        outer.release();
        other.join();
    }
    EXPECT_TRUE(entered.load());
}

// The sound thread waits on the lock while the main thread leaves and enters it again at once:
// the waiting thread goes first, or music runs dry on a busy machine.
TEST(ScopedLock, AThreadThatLeavesAndEntersAgainWaitsBehindOneAlreadyWaiting) {
    CriticalSection section;
    std::atomic<bool> asked{false};
    std::atomic<bool> waiterHadIt{false};
    section.enter();
    std::thread waiter([&] {
        asked = true;
        ScopedLock lock(section);
        waiterHadIt = true;
    });
    while (!asked.load()) {
        std::this_thread::yield();
    }
    // Long enough for the waiter to be asleep in enter() even on a loaded machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    section.leave();
    section.enter();
    EXPECT_TRUE(waiterHadIt.load());
    section.leave();
    waiter.join();
}

}  // namespace
}  // namespace tesk
