/*
 * Turns a date text into a count of whole weeks: days are summed from years of 365.25 days, the
 * month table and the day, then a fixed start is subtracted. getBuildNumber() applies this once to
 * the compile date and keeps the result.
 */
#include "core/BuildNumber.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace tesk {

uint32_t buildNumberFromDate(const char* buildDate) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (!buildDate || std::strlen(buildDate) < 3) {
        return 0;
    }
    int month = 0;
    for (int m = 0; m < 12; ++m) {
        if (std::tolower(static_cast<unsigned char>(buildDate[0])) == std::tolower(kMonths[m][0]) &&
            std::tolower(static_cast<unsigned char>(buildDate[1])) == std::tolower(kMonths[m][1]) &&
            std::tolower(static_cast<unsigned char>(buildDate[2])) == std::tolower(kMonths[m][2])) {
            month = m;
            break;
        }
    }
    int day = 0;
    int year = 0;
    // %d skips leading blanks, so the padded day that __DATE__ gives below 10 ("Jul  6 2013")
    // reads as well.
    if (std::sscanf(buildDate + 3, "%d %d", &day, &year) != 2) {
        return 0;
    }
    int monthsBefore = 0;
    for (int m = 0; m < month; ++m) {
        monthsBefore += kMonthDays[m];
    }
    // "Jan 1 2013" gives 112 * 365.25 = 40908, less 40512 is 396 days, so week 56.
    int days = static_cast<int>((year - 1901) * 365.25 + monthsBefore + day - 1);
    if (year != 1900 && month > 1) {
        days += 1;
    }
    days -= 40512;
    return static_cast<uint32_t>(days / 7);
}

uint32_t getBuildNumber() {
    static const uint32_t number = buildNumberFromDate(__DATE__);
    return number;
}

}  // namespace tesk
