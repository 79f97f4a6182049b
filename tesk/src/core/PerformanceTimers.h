#pragma once
// The process's named timings of the hardware tests, made on first use of a name. Owns its
// timers. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "core/ProfileTimer.h"

namespace tesk {

class PerformanceTimers {
public:
    static PerformanceTimers* getInstance();

    // The timer of that name, made with the source line when it is new.
    ProfileTimer& get(const std::string& name, int line);

private:
    std::map<std::string, std::unique_ptr<ProfileTimer>> timers_;
};

}  // namespace tesk
