/*
 * Converts text between UTF-8 and UTF-16 through one validating decoder. The public UTF-8
 * functions all end in the same walk, which measures when given no capacity and writes otherwise;
 * the string builders run it twice, first for the size and then for the units. The opposite
 * direction joins surrogate pairs into code points and re-encodes each one. No state is kept
 * between calls, and invalid input stops a conversion rather than being replaced or skipped.
 */
#include "core/Utf.h"

#include "core/Log.h"

namespace tesk {

namespace {

constexpr uint32_t kMaxCodePoint = 0x10FFFF;

bool isSurrogate(uint32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// The one UTF-8 walk behind every conversion. rejectSurrogates refuses encoded surrogates,
// which the low-level functions let through as lone UTF-16 units but a strict conversion
// must not produce.
std::ptrdiff_t convertUtf8(const char* text, size_t byteCount, WChar* out, size_t capacity,
                           bool rejectSurrogates) {
    // Null text counts as empty whatever byteCount says.
    if (text == nullptr) {
        return 0;
    }
    const bool measureOnly = capacity == 0;
    const char* pos = text;
    const char* end = text + byteCount;
    size_t written = 0;
    while (pos < end) {
        // Tested before decoding, so a full buffer is reported even if the remaining bytes are
        // invalid. Units already written stay in out.
        if (!measureOnly && written == capacity) {
            return kUtf16BufferFull;
        }
        const auto lead = static_cast<unsigned char>(*pos++);
        const uint32_t c = decodeUtf8Char(lead, pos, end);
        if (c == kInvalidCodePoint || c > kMaxCodePoint || (rejectSurrogates && isSurrogate(c))) {
            return kUtf8Invalid;
        }
        if (c <= 0xFFFF) {
            if (!measureOnly) {
                out[written] = static_cast<WChar>(c);
            }
            ++written;
            continue;
        }
        if (!measureOnly) {
            // A surrogate pair is written whole or not at all.
            if (capacity - written < 2) {
                return kUtf16BufferFull;
            }
            // U+1F600 minus 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D. The low ten
            // bits, 0x200, give 0xDE00; subtracting 0x10000 would not change them.
            out[written] = static_cast<WChar>(0xD800 | ((c - 0x10000) >> 10));
            out[written + 1] = static_cast<WChar>(0xDC00 | (c & 0x3FF));
        }
        written += 2;
    }
    return static_cast<std::ptrdiff_t>(written);
}

WString convertToWide(std::string_view text, bool rejectSurrogates) {
    const std::ptrdiff_t length = convertUtf8(text.data(), text.size(), nullptr, 0, rejectSurrogates);
    // Covers both an invalid text (negative) and an empty one. It also keeps a capacity of 0,
    // which would mean measuring, out of the second pass.
    if (length <= 0) {
        return WString();
    }
    WString result(static_cast<size_t>(length), u'\0');
    convertUtf8(text.data(), text.size(), result.data(), result.size(), rejectSurrogates);
    return result;
}

}  // namespace

uint32_t decodeUtf8Char(unsigned char lead, const char*& pos, const char* end) {
    int continuationCount;
    uint32_t c;
    uint32_t minimum;
    if (lead <= 0x7F) {
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // Leads 0xC0 and 0xC1 are excluded above because they could only begin overlong forms.
        continuationCount = 1;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuationCount = 2;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuationCount = 3;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kInvalidCodePoint;
    }
    for (int i = 0; i < continuationCount; ++i) {
        if (pos >= end) {
            return kInvalidCodePoint;
        }
        const auto byte = static_cast<unsigned char>(*pos);
        if (byte < 0x80 || byte > 0xBF) {
            return kInvalidCodePoint;
        }
        ++pos;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        c = (c << 6) | (byte & 0x3F);
    }
    // E0 80 80 decodes to 0, below the three-byte minimum of 0x800, so it is refused as overlong.
    return c < minimum ? kInvalidCodePoint : c;
}

std::ptrdiff_t utf8ToUtf16Length(const char* text, size_t byteCount) {
    return convertUtf8(text, byteCount, nullptr, 0, false);
}

std::ptrdiff_t utf8ToUtf16(const char* text, size_t byteCount, WChar* out, size_t capacity) {
    return convertUtf8(text, byteCount, out, capacity, false);
}

WString utf8ToWideString(std::string_view text) {
    return convertToWide(text, false);
}

WString toWideString(std::string_view text) {
    // Without this early return, an empty text would be logged as invalid below, since only the
    // empty result signals failure there.
    if (text.empty()) {
        return WString();
    }
    WString result = convertToWide(text, true);
    if (result.empty()) {
        Log::error("toWideString() Text is not valid UTF-8\n");
    }
    return result;
}

void appendUtf8CodePoint(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string toNarrowString(WStringView text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isSurrogate(c)) {
            // One unpaired surrogate discards everything converted so far.
            Log::error("toNarrowString() Text is not valid UTF-16\n");
            return std::string();
        }
        appendUtf8CodePoint(result, c);
    }
    return result;
}

}  // namespace tesk
