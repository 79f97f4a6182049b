#include "core/Worker.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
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

// Whether a thread of this process sleeps in the kernel (its state in /proc is "S").
bool sleepsInTheKernel(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The state follows the command name, which is in brackets and may hold anything.
    const size_t name = text.rfind(')');
    return name != std::string::npos && name + 2 < text.size() && text[name + 2] == 'S';
}

// The sound thread waits on the lock while the main thread leaves and enters it again at once:
// the waiting thread goes first, or music runs dry on a busy machine.
TEST(ScopedLock, AThreadThatLeavesAndEntersAgainWaitsBehindOneAlreadyWaiting) {
    CriticalSection section;
    std::atomic<pid_t> waiterThread{0};
    std::atomic<bool> waiterHadIt{false};
    section.enter();
    std::thread waiter([&] {
        waiterThread = static_cast<pid_t>(::syscall(SYS_gettid));
        ScopedLock lock(section);
        waiterHadIt = true;
    });
    while (waiterThread.load() == 0) {
        std::this_thread::yield();
    }
    // The waiter's only sleep is in enter(), waiting for its turn: from then on it is in line,
    // however long a loaded machine took it to get there.
    bool inLine = false;
    for (int poll = 0; poll < 60000 && !inLine; ++poll) {
        inLine = sleepsInTheKernel(waiterThread.load());
        if (!inLine) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_TRUE(inLine) << "the waiter never went to sleep in enter()";
    section.leave();
    section.enter();
    EXPECT_TRUE(waiterHadIt.load());
    section.leave();
    waiter.join();
}

}  // namespace
}  // namespace tesk
