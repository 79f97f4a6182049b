/*
 * Formats, cuts, replaces and splits strings. Both formatters build the full text, log a bad
 * format without giving up, then cut an overlong result at a character boundary. tokenize works on
 * a bounded copy, since strtok_r writes into its input.
 */
#include "core/Strings.h"

#include <cstring>

#include "core/Log.h"

namespace tesk {

namespace {

// Cutting inside a multi-unit character would leave text that no longer converts; step back
// to the start of the character.
void cutUtf8(std::string& text, size_t maxLength) {
    // text must be longer than maxLength, so that text[length] is the first byte removed. If a
    // two-byte character fills bytes 258 and 259, a cut at 259 steps back to 258 and drops it
    // whole.
    size_t length = maxLength;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    text.resize(length);
}

void cutUtf16(WString& text, size_t maxLength) {
    size_t length = maxLength;
    // A low surrogate just behind the cut with its high half just before it means a split pair;
    // both go.
    if (text[length] >= 0xDC00 && text[length] <= 0xDFFF && text[length - 1] >= 0xD800 &&
        text[length - 1] <= 0xDBFF) {
        --length;
    }
    text.resize(length);
}

}  // namespace

std::string vstrprintf(const char* format, std::span<const FormatArg> args) {
    if (format == nullptr || *format == '\0') {
        return std::string();
    }
    std::string result;
    std::string fault;
    if (!formatArgs(result, format, args, &fault)) {
        Log::error("strprintf() Bad format \"%s\": %s\n", std::string_view(format).substr(0, 200), fault);
    }
    if (result.size() > kStrprintfMaxLength) {
        cutUtf8(result, kStrprintfMaxLength);
        Log::error("strprintf(const char* format, ...) -> len == 260\n");
    }
    return result;
}

WString vwstrprintf(const WChar* format, std::span<const FormatArg> args) {
    if (format == nullptr || *format == u'\0') {
        return WString();
    }
    WString result;
    std::string fault;
    if (!formatArgs(result, format, args, &fault)) {
        Log::error("wstrprintf() Bad format \"%s\": %s\n", WStringView(format).substr(0, 200), fault);
    }
    if (result.size() > kWstrprintfMaxLength) {
        cutUtf16(result, kWstrprintfMaxLength);
    }
    return result;
}

void replaceAll(std::string& text, std::string_view pattern, std::string_view replacement) {
    if (pattern.empty()) {
        return;
    }
    size_t pos = 0;
    while ((pos = text.find(pattern, pos)) != std::string::npos) {
        text.replace(pos, pattern.size(), replacement);
        // Without this step, replacing "a" by "aa" would never end.
        pos += replacement.size();
    }
}

std::vector<std::string> tokenize(const char* text, const char* delimiters) {
    std::vector<std::string> tokens;
    if (text == nullptr) {
        return tokens;
    }
    char copy[kTokenizeMaxLength + 1];
    // Reads no further than the limit, so the last token of a longer text may be cut short.
    const size_t length = strnlen(text, kTokenizeMaxLength);
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    const char* separators = delimiters != nullptr ? delimiters : "";
    char* state = nullptr;
    // Neighbouring delimiters yield no empty tokens; with no delimiters a non-empty copy is one
    // token.
    for (char* token = strtok_r(copy, separators, &state); token != nullptr;
         token = strtok_r(nullptr, separators, &state)) {
        tokens.emplace_back(token);
    }
    return tokens;
}

std::string safeString(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace tesk
