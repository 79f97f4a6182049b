/*
 * Keeps a byte vector and one position that reads and writes share. Every number goes through
 * write() or read(), so growth, bounds and the position are handled in those two places. To read
 * back what was just written, the position must first be moved to the start with setPosition().
 * The position never passes the size, which keeps remaining() from wrapping below zero.
 */
#include "model/ProfileBuffer.h"

#include <bit>
#include <cstring>

#include "core/LittleEndian.h"

namespace vek {

ProfileBuffer::ProfileBuffer() {
    reset();
}

void ProfileBuffer::reset() {
    // clear() alone would keep the old memory; shrinking asks for its release before the first
    // step is reserved again.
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
    // Writing inside the existing content overwrites it and grows the buffer only by the part that
    // sticks out.
    if (position_ + n > bytes_.size()) {
        if (position_ + n >= bytes_.capacity()) {
            // Capacity is asked for in whole steps, with one step of headroom: an end at 1500
            // reserves 1 * 1024 + 1024 = 2048 bytes.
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
    uint8_t bytes[2];
    tesk::le::storeU16(bytes, value);
    write(bytes, 2);
}

void ProfileBuffer::writeU32(uint32_t value) {
    uint8_t bytes[4];
    tesk::le::storeU32(bytes, value);
    write(bytes, 4);
}

void ProfileBuffer::writeF32(float value) {
    writeU32(std::bit_cast<uint32_t>(value));
}

bool ProfileBuffer::readU16(uint16_t& value) {
    uint8_t bytes[2];
    if (read(bytes, 2) != 2) {
        return false;
    }
    value = tesk::le::loadU16(bytes);
    return true;
}

bool ProfileBuffer::readU32(uint32_t& value) {
    uint8_t bytes[4];
    if (read(bytes, 4) != 4) {
        return false;
    }
    value = tesk::le::loadU32(bytes);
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
    value = std::bit_cast<float>(bits);
    return true;
}

}  // namespace vek
