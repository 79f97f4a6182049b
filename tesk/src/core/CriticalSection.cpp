/*
 * A recursive lock run by tickets: enter() draws a number and sleeps until serving_ reaches it;
 * the outermost leave() moves serving_ on.
 */
#include "core/CriticalSection.h"

namespace tesk {

void CriticalSection::enter() {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::thread::id self = std::this_thread::get_id();
    if (depth_ > 0 && owner_ == self) {
        ++depth_;
        return;
    }
    const uint64_t ticket = nextTicket_++;
    turn_.wait(lock, [&] { return serving_ == ticket; });
    owner_ = self;
    depth_ = 1;
}

void CriticalSection::leave() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--depth_ > 0) {
        return;
    }
    owner_ = std::thread::id();
    ++serving_;
    // All waiters must wake, because only the holder of the next ticket can go on.
    turn_.notify_all();
}

}  // namespace tesk
