#pragma once
// Allocations recorded with their source file and line, and a report of what was never freed.
// The tracked functions are for the main thread; the loader and sound threads allocate with
// the C run time directly. dupString and dupWString are untracked copies for stored names.
#include <cstddef>

#include "core/WString.h"

#define TESK_MALLOC(size, file, line) ::tesk::tesk_malloc((size), (file), (line))

namespace tesk {

void* tesk_malloc(size_t size, const char* file, int line);
// Reallocates and updates the block's record; an unknown block is logged and gets a new record.
void* tesk_realloc(void* block, size_t size, const char* file, int line);
// A null block does nothing; an unrecorded one is logged and freed anyway.
void tesk_free(void* block, const char* file, int line);
char* tesk_strdup(const char* text, const char* file, int line);
WChar* tesk_wcsdup(const WChar* text, const char* file, int line);

// Untracked copies made with malloc, freed with free; null stays null.
char* dupString(const char* text);
WChar* dupWString(const WChar* text);

// Logs a warning for every block still recorded, then ends the process with exit code 0.
[[noreturn]] void tesk_report_leaks();

// Number of blocks currently recorded (for tests and the debug overlay).
size_t tesk_tracked_blocks();

}  // namespace tesk
