#pragma once
// A recursive lock shared between threads; held through ScopedLock.
#include <mutex>

namespace tesk {

class CriticalSection {
public:
    void enter() { mutex_.lock(); }
    void leave() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

}  // namespace tesk
