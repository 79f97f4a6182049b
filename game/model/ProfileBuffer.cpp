#include "model/ProfileBuffer.h"

#include <cstring>

namespace vek {

ProfileBuffer::ProfileBuffer() {
    reset();
}

void ProfileBuffer::reset() {
    bytes_.clear();
    bytes_.shrink_to_fit();
    bytes_.reserve(kGrowStep);
    position_ = 0;
}

void ProfileBuffer::assign(const uint8_t* bytes, size_t n) {
    bytes_.assign(bytes, bytes + n);
    position_ = 0;
}

void ProfileBuffer::write(const void* bytes, size_t n) {
    if (n == 0) {
        return;
    }
    if (position_ + n > bytes_.size()) {
        if (position_ + n >= bytes_.capacity()) {
            bytes_.reserve((position_ + n) / kGrowStep * kGrowStep + kGrowStep);
        }
        bytes_.resize(position_ + n);
    }
    std::memcpy(bytes_.data() + position_, bytes, n);
    position_ += n;
}

int ProfileBuffer::read(void* target, size_t n) {
    if (n > remaining()) {
        return -1;
    }
    if (n > 0) {
        std::memcpy(target, bytes_.data() + position_, n);
    }
    position_ += n;
    return static_cast<int>(n);
}

void ProfileBuffer::writeU16(uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    write(bytes, 2);
}

void ProfileBuffer::writeU32(uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    write(bytes, 4);
}

void ProfileBuffer::writeF32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    writeU32(bits);
}

bool ProfileBuffer::readU16(uint16_t& value) {
    uint8_t bytes[2];
    if (read(bytes, 2) != 2) {
        return false;
    }
    value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool ProfileBuffer::readU32(uint32_t& value) {
    uint8_t bytes[4];
    if (read(bytes, 4) != 4) {
        return false;
    }
    value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
            (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

bool ProfileBuffer::readI32(int32_t& value) {
    uint32_t bits;
    if (!readU32(bits)) {
        return false;
    }
    value = static_cast<int32_t>(bits);
    return true;
}

bool ProfileBuffer::readF32(float& value) {
    uint32_t bits;
    if (!readU32(bits)) {
        return false;
    }
    std::memcpy(&value, &bits, 4);
    return true;
}

}  // namespace vek
