#pragma once
// The one reader and writer of little-endian numbers for every binary format the game and its
// tools read or write (profiles, cursors, WAV, resource records, shader files, models). Loads
// and stores work on raw bytes the caller has checked the length of; appends grow a byte string
// or vector; ByteReader is a bounds-checked cursor whose reads fail, reading nothing, at the end.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace tesk::le {

inline uint16_t loadU16(const void* at) {
    const auto* p = static_cast<const uint8_t*>(at);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t loadU32(const void* at) {
    const auto* p = static_cast<const uint8_t*>(at);
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline int32_t loadI32(const void* at) {
    return static_cast<int32_t>(loadU32(at));
}
inline float loadF32(const void* at) {
    return std::bit_cast<float>(loadU32(at));
}

inline void storeU16(void* at, uint16_t value) {
    auto* p = static_cast<uint8_t*>(at);
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void storeU32(void* at, uint32_t value) {
    auto* p = static_cast<uint8_t*>(at);
    storeU16(p, static_cast<uint16_t>(value));
    storeU16(p + 2, static_cast<uint16_t>(value >> 16));
}

// Appends to a std::string or a std::vector of char or uint8_t.
template <typename Bytes>
void appendU8(Bytes& out, uint8_t value) {
    out.push_back(static_cast<typename Bytes::value_type>(value));
}

template <typename Bytes>
void appendU16(Bytes& out, uint16_t value) {
    appendU8(out, static_cast<uint8_t>(value));
    appendU8(out, static_cast<uint8_t>(value >> 8));
}

template <typename Bytes>
void appendU32(Bytes& out, uint32_t value) {
    appendU16(out, static_cast<uint16_t>(value));
    appendU16(out, static_cast<uint16_t>(value >> 16));
}

template <typename Bytes>
void appendI16(Bytes& out, int16_t value) {
    appendU16(out, static_cast<uint16_t>(value));
}

template <typename Bytes>
void appendI32(Bytes& out, int32_t value) {
    appendU32(out, static_cast<uint32_t>(value));
}

template <typename Bytes>
void appendF32(Bytes& out, float value) {
    appendU32(out, std::bit_cast<uint32_t>(value));
}

// Reads numbers in order from bytes it does not own. A read past the end fails, leaves the
// output and the position alone.
class ByteReader {
public:
    ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    size_t position() const { return position_; }
    size_t remaining() const { return size_ - position_; }
    // Moves to `position`; false (and no move) past the end.
    bool seek(size_t position) {
        if (position > size_) {
            return false;
        }
        position_ = position;
        return true;
    }
    bool skip(size_t n) { return n <= remaining() && seek(position_ + n); }

    bool bytes(void* out, size_t n) {
        if (n > remaining()) {
            return false;
        }
        if (n > 0) {
            std::memcpy(out, data_ + position_, n);
        }
        position_ += n;
        return true;
    }
    bool text(size_t n, std::string& out) {
        if (n > remaining()) {
            return false;
        }
        out.assign(reinterpret_cast<const char*>(data_ + position_), n);
        position_ += n;
        return true;
    }
    bool u8(uint8_t& out) { return bytes(&out, 1); }
    bool u16(uint16_t& out) {
        return take(2, [&](const uint8_t* p) { out = loadU16(p); });
    }
    bool u32(uint32_t& out) {
        return take(4, [&](const uint8_t* p) { out = loadU32(p); });
    }
    bool i32(int32_t& out) {
        return take(4, [&](const uint8_t* p) { out = loadI32(p); });
    }
    bool f32(float& out) {
        return take(4, [&](const uint8_t* p) { out = loadF32(p); });
    }

private:
    template <typename Load>
    bool take(size_t n, Load load) {
        if (n > remaining()) {
            return false;
        }
        load(data_ + position_);
        position_ += n;
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

}  // namespace tesk::le
