#pragma once
// A millisecond count as a time of day for the interface.
#include <cstdint>
#include <string>

#include "core/WString.h"

namespace tesk {

struct TimeRecord {
    uint32_t milliseconds = 0;
    uint32_t hours = 0;
    uint32_t minutes = 0;
    uint32_t seconds = 0;
};

// Splits into hours, minutes and seconds; 24 hours or more become 23:59:59.
void decomposeMilliseconds(uint32_t milliseconds, TimeRecord& out);
// strftime-style format of the record's time (at most 80 bytes), widened into out.
void formatTime(const TimeRecord& time, WString& out, const char* format);

}  // namespace tesk
