/*
 * Keeps one timer per name, so later calls return the first one and ignore their line argument.
 */
#include "core/PerformanceTimers.h"

namespace tesk {

PerformanceTimers* PerformanceTimers::getInstance() {
    static PerformanceTimers instance;
    return &instance;
}

ProfileTimer& PerformanceTimers::get(const std::string& name, int line) {
    auto& timer = timers_[name];
    if (!timer) {
        timer = std::make_unique<ProfileTimer>(name, line);
    }
    return *timer;
}

}  // namespace tesk
