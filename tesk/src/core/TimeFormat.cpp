/*
 * Splits a millisecond count into clock fields and prints such fields through strftime.
 */
#include "core/TimeFormat.h"

#include <ctime>
#include <string_view>

#include "core/Format.h"

namespace tesk {

void decomposeMilliseconds(uint32_t milliseconds, TimeRecord& out) {
    out.milliseconds = milliseconds;
    // 3725000 ms gives 1 hour, 2 minutes and 5 seconds.
    out.seconds = (milliseconds / 1000) % 60;
    out.minutes = (milliseconds / 60000) % 60;
    out.hours = milliseconds / 3600000;
    if (out.hours >= 24) {
        out.hours = 23;
        out.minutes = 59;
        out.seconds = 59;
    }
}

void formatTime(const TimeRecord& time, WString& out, const char* format) {
    std::tm calendar{};
    calendar.tm_hour = static_cast<int>(time.hours);
    calendar.tm_min = time.minutes > 60 ? 0 : static_cast<int>(time.minutes);
    calendar.tm_sec = static_cast<int>(time.seconds);
    calendar.tm_isdst = -1;
    char buffer[81];
    // strftime returns 0 when the result does not fit; the view of length 0 then gives an empty
    // text without reading the buffer.
    const size_t n = format ? std::strftime(buffer, 80, format, &calendar) : 0;
    out = wformat(u"%s", std::string_view(buffer, n));
}

}  // namespace tesk
