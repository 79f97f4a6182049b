#pragma once
// A growable byte buffer with one position, holding a profile payload while it is written
// or read. Numbers are little-endian. Reads past the end fail and leave the target alone.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vek {

class ProfileBuffer {
public:
    static constexpr size_t kGrowStep = 1024;

    ProfileBuffer();

    // Copies n bytes at the position and advances it.
    void write(const void* bytes, size_t n);
    // n when n bytes were copied, -1 (target unchanged) when fewer remain.
    int read(void* target, size_t n);

    void writeU8(uint8_t value) { write(&value, 1); }
    void writeU16(uint16_t value);
    void writeU32(uint32_t value);
    void writeI32(int32_t value) { writeU32(static_cast<uint32_t>(value)); }
    void writeF32(float value);
    bool readU8(uint8_t& value) { return read(&value, 1) == 1; }
    bool readU16(uint16_t& value);
    bool readU32(uint32_t& value);
    bool readI32(int32_t& value);
    bool readF32(float& value);

    // An empty buffer again.
    void reset();
    // Replaces the content; the position goes to the start.
    void assign(const uint8_t* bytes, size_t n);

    const uint8_t* data() const { return bytes_.data(); }
    size_t size() const { return bytes_.size(); }
    size_t position() const { return position_; }
    void setPosition(size_t position) { position_ = position < bytes_.size() ? position : bytes_.size(); }
    size_t remaining() const { return bytes_.size() - position_; }

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};

}  // namespace vek
