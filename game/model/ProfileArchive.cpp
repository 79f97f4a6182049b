/*
 * Stores strings in the payload buffer as a 16-bit count followed by the characters, and reads
 * them back in the same form. Each reader checks that all its characters are present before it
 * builds the result, so a failed read leaves the target as it was. Reads must follow the order of
 * the writes, since no names or types are stored.
 */
#include "model/ProfileArchive.h"

#include <algorithm>

namespace vek {

void ProfileArchive::writeString(const std::string& text) {
    // The count has 16 bits, so text beyond 65535 bytes is cut off here; the count and the bytes
    // written use the same limited length and stay in step.
    const size_t length = std::min<size_t>(text.size(), 0xFFFF);
    buffer.writeU16(static_cast<uint16_t>(length));
    buffer.write(text.data(), length);
}

void ProfileArchive::writeWString(const tesk::WString& text) {
    const size_t length = std::min<size_t>(text.size(), 0xFFFF);
    buffer.writeU16(static_cast<uint16_t>(length));
    for (size_t i = 0; i < length; ++i) {
        buffer.writeU16(static_cast<uint16_t>(text[i]));
    }
}

bool ProfileArchive::readString(std::string& text) {
    uint16_t length = 0;
    if (!buffer.readU16(length)) {
        return false;
    }
    if (length == 0) {
        return true;
    }
    // On failure the position has already moved past the count, so the caller can't simply retry.
    if (buffer.remaining() < length) {
        return false;
    }
    std::string read(length, '\0');
    buffer.read(read.data(), length);
    text = std::move(read);
    return true;
}

bool ProfileArchive::readWString(tesk::WString& text) {
    uint16_t length = 0;
    if (!buffer.readU16(length)) {
        return false;
    }
    if (length == 0) {
        return true;
    }
    // The count is in units of two bytes: a count of 3 needs 6 bytes. With this test passed, the
    // unit reads below can't run short.
    if (buffer.remaining() < size_t(length) * 2) {
        return false;
    }
    tesk::WString read(length, u'\0');
    for (auto& unit : read) {
        uint16_t value = 0;
        buffer.readU16(value);
        unit = static_cast<char16_t>(value);
    }
    text = std::move(read);
    return true;
}

}  // namespace vek
