#pragma once
// Conversions between UTF-8 (the narrow text of files, logs and the C run time) and the
// engine's UTF-16 wide text. The low-level functions work on caller-owned buffers and report
// faults by negative results; the string forms return an empty string for text that does not
// convert.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/WString.h"

namespace tesk {

// Returned by decodeUtf8Char for a sequence that does not decode.
inline constexpr uint32_t kInvalidCodePoint = 0xFFFFFFFF;
// Returned by utf8ToUtf16Length and utf8ToUtf16 for text that is not valid UTF-8.
inline constexpr std::ptrdiff_t kUtf8Invalid = -2;
// Returned by utf8ToUtf16 when the output buffer is too small.
inline constexpr std::ptrdiff_t kUtf16BufferFull = -1;

// Decodes the code point that starts with lead, whose continuation bytes (if any) start at
// pos; pos moves past every continuation byte accepted. Refuses invalid lead bytes, bad
// continuation bytes, sequences running past end and overlong forms with kInvalidCodePoint.
// Lead bytes up to 0xF4 may still decode above 0x10FFFF; callers check the range.
uint32_t decodeUtf8Char(unsigned char lead, const char*& pos, const char* end);

// The number of UTF-16 units the UTF-8 text needs, or kUtf8Invalid.
std::ptrdiff_t utf8ToUtf16Length(const char* text, size_t byteCount);

// Writes the UTF-16 form of the text into out (no terminating zero) and returns the units
// written; a capacity of 0 only measures (see utf8ToUtf16Length). kUtf8Invalid for invalid
// text, kUtf16BufferFull when the output cannot take the whole text.
// Precondition: out holds at least capacity units.
std::ptrdiff_t utf8ToUtf16(const char* text, size_t byteCount, WChar* out, size_t capacity);

// Appends the UTF-8 bytes of one code point (at most 0x10FFFF; surrogates are the caller's).
void appendUtf8CodePoint(std::string& out, uint32_t codePoint);

// The UTF-16 form of UTF-8 text; empty when the text is not valid UTF-8.
WString utf8ToWideString(std::string_view text);

// Narrow text (UTF-8 here) to wide text and back. Text that does not convert (invalid
// UTF-8, or unpaired surrogates in wide text) gives an empty string and an error line.
WString toWideString(std::string_view text);
std::string toNarrowString(WStringView text);

}  // namespace tesk
