#pragma once
// The engine's string utilities: printf into strings with the engine's fixed buffer limits,
// and small text helpers. Includes the encoding, path and text-to-value helpers, so that
// "core/Strings.h" brings every string utility.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Format.h"
#include "core/Paths.h"
#include "core/StringConvert.h"
#include "core/Utf.h"
#include "core/WString.h"

namespace tesk {

// The most characters strprintf keeps; longer results are cut and logged.
inline constexpr size_t kStrprintfMaxLength = 259;
// The most UTF-16 units wstrprintf keeps; longer results are cut silently.
inline constexpr size_t kWstrprintfMaxLength = 2047;
// The most characters of a text that tokenize looks at.
inline constexpr size_t kTokenizeMaxLength = 259;

// The forms behind strprintf and wstrprintf, for callers that hold packed arguments.
std::string vstrprintf(const char* format, std::span<const FormatArg> args);
WString vwstrprintf(const WChar* format, std::span<const FormatArg> args);

// printf-style formatting (checked, see Format.h) into a string of at most
// kStrprintfMaxLength characters; a null or empty format gives "".
template <typename... Args>
std::string strprintf(const char* format, const Args&... args) {
    const FormatArg packed[] = {FormatArg(args)..., FormatArg(0)};
    return vstrprintf(format, std::span<const FormatArg>(packed, sizeof...(Args)));
}

// The wide form of strprintf: at most kWstrprintfMaxLength units.
template <typename... Args>
WString wstrprintf(const WChar* format, const Args&... args) {
    const FormatArg packed[] = {FormatArg(args)..., FormatArg(0)};
    return vwstrprintf(format, std::span<const FormatArg>(packed, sizeof...(Args)));
}

// Replaces every occurrence of pattern in text, going on after each inserted replacement (so
// a replacement that contains the pattern is not replaced again). An empty pattern changes
// nothing.
void replaceAll(std::string& text, std::string_view pattern, std::string_view replacement);

// The tokens that strtok would give for the first kTokenizeMaxLength characters of text,
// split at any of the delimiter characters. Safe on any thread; text is not changed.
// Null text or delimiters count as empty.
std::vector<std::string> tokenize(const char* text, const char* delimiters);

// The text, or "" for null.
std::string safeString(const char* text);

}  // namespace tesk
