#pragma once
// A recursive lock shared between threads; held through ScopedLock. Threads get it in the order
// they asked for it: a thread that leaves and enters again in a tight loop (the game's main
// thread asking the sound lock every frame) waits behind one already waiting (the sound thread,
// which must refill the music before it runs dry) instead of taking it back before that one
// wakes.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace tesk {

class CriticalSection {
public:
    void enter();
    void leave();

private:
    std::mutex mutex_;
    std::condition_variable turn_;
    std::thread::id owner_;
    int depth_ = 0;
    uint64_t nextTicket_ = 0;
    uint64_t serving_ = 0;
};

}  // namespace tesk
