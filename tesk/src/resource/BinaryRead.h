#pragma once
// Little-endian readers of the model and animation formats over a resource record: floats,
// half-precision floats widened to single precision, vectors and quaternions. Each returns false
// on a short read and leaves the output zeroed, as the record's own readers do.
#include <bit>
#include <cstdint>

#include "core/Quaternionf.h"
#include "core/Vector3f.h"
#include "resource/ResourceData.h"

namespace tesk::binary {

// IEEE 754 binary16 to binary32, subnormals, infinities and NaN included.
inline float halfToFloat(uint16_t half) {
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    uint32_t exponent = (half >> 10) & 0x1fu;
    uint32_t mantissa = half & 0x3ffu;
    uint32_t bits;
    if (exponent == 0x1fu) {
        bits = sign | 0x7f800000u | (mantissa << 13);
    } else if (exponent != 0) {
        bits = sign | ((exponent + 112u) << 23) | (mantissa << 13);
    } else if (mantissa == 0) {
        bits = sign;
    } else {
        // Subnormal: shift the mantissa up until its leading bit becomes the implicit one.
        exponent = 113;
        while ((mantissa & 0x400u) == 0) {
            mantissa <<= 1;
            --exponent;
        }
        mantissa &= 0x3ffu;
        bits = sign | (exponent << 23) | (mantissa << 13);
    }
    return std::bit_cast<float>(bits);
}

// Nearest binary16 of a float (round half to even); overflow becomes infinity.
inline uint16_t floatToHalf(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000u);
    const uint32_t exponent = (bits >> 23) & 0xffu;
    uint32_t mantissa = bits & 0x7fffffu;
    if (exponent == 0xffu) {
        return static_cast<uint16_t>(sign | 0x7c00u | (mantissa ? 0x200u : 0u));
    }
    const int halfExponent = static_cast<int>(exponent) - 112;
    if (halfExponent >= 0x1f) {
        return static_cast<uint16_t>(sign | 0x7c00u);
    }
    if (halfExponent <= 0) {
        if (halfExponent < -10) {
            return sign;
        }
        mantissa |= 0x800000u;
        const int shift = 14 - halfExponent;
        uint32_t half = mantissa >> shift;
        const uint32_t rest = mantissa & ((1u << shift) - 1u);
        const uint32_t halfway = 1u << (shift - 1);
        if (rest > halfway || (rest == halfway && (half & 1u))) {
            ++half;
        }
        return static_cast<uint16_t>(sign | half);
    }
    uint32_t half = (static_cast<uint32_t>(halfExponent) << 10) | (mantissa >> 13);
    const uint32_t rest = mantissa & 0x1fffu;
    if (rest > 0x1000u || (rest == 0x1000u && (half & 1u))) {
        ++half;
    }
    return static_cast<uint16_t>(sign | half);
}

inline bool readI32(ResourceData& record, int32_t& out) {
    uint32_t value = 0;
    const bool ok = record.readU32(value);
    out = static_cast<int32_t>(value);
    return ok;
}

inline bool readI16(ResourceData& record, int16_t& out) {
    uint16_t value = 0;
    const bool ok = record.readU16(value);
    out = static_cast<int16_t>(value);
    return ok;
}

inline bool readF32(ResourceData& record, float& out) {
    uint32_t value = 0;
    const bool ok = record.readU32(value);
    out = std::bit_cast<float>(value);
    return ok;
}

inline bool readHalf(ResourceData& record, float& out) {
    uint16_t value = 0;
    const bool ok = record.readU16(value);
    out = halfToFloat(value);
    return ok;
}

inline bool readVector3f(ResourceData& record, Vector3f& out) {
    return readF32(record, out.x) && readF32(record, out.y) && readF32(record, out.z);
}

inline bool readQuaternionf(ResourceData& record, Quaternionf& out) {
    return readF32(record, out.x) && readF32(record, out.y) && readF32(record, out.z) && readF32(record, out.w);
}

inline bool readHalfVector3f(ResourceData& record, Vector3f& out) {
    return readHalf(record, out.x) && readHalf(record, out.y) && readHalf(record, out.z);
}

// Bytes left after the current position.
inline int remaining(ResourceData& record) {
    const int position = record.tell();
    return position < 0 ? 0 : record.getSize() - position;
}

// Whether count elements of elementSize bytes each can still be read.
inline bool fits(ResourceData& record, int64_t count, int64_t elementSize) {
    return count >= 0 && elementSize > 0 && count <= remaining(record) / elementSize;
}

// A name of length bytes: read in full (so reading stays in step), at most maxKept kept.
inline bool readName(ResourceData& record, int length, int maxKept, std::string& out) {
    out.clear();
    if (length < 0 || !fits(record, length, 1)) {
        return false;
    }
    std::string text(static_cast<size_t>(length), '\0');
    if (length > 0 && record.Read(text.data(), length) != length) {
        return false;
    }
    if (static_cast<int>(text.size()) > maxKept) {
        text.resize(static_cast<size_t>(maxKept));
    }
    out = std::move(text);
    return true;
}

}  // namespace tesk::binary
