#pragma once
// The program's build number: whole weeks from a fixed day to the build date. Informational
// (profile headers and the debug overlay carry it; nothing checks it).
#include <cstdint>

namespace tesk {

// From a date text like "Jul 16 2013" (month name, day, year); 0 when it cannot be read.
uint32_t buildNumberFromDate(const char* buildDate);
// This build's number, computed once.
uint32_t getBuildNumber();

}  // namespace tesk
