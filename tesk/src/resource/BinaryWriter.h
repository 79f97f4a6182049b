#pragma once
// Collects the little-endian bytes of a binary content file (models, animations) and writes
// them out in one go. The writers of the animation formats and the content generator use it;
// the byte order itself is core/LittleEndian's.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/LittleEndian.h"
#include "core/Quaternionf.h"
#include "core/Vector3f.h"

namespace tesk {

class BinaryWriter {
public:
    void u8(uint8_t value) { le::appendU8(bytes_, value); }
    void u16(uint16_t value) { le::appendU16(bytes_, value); }
    void u32(uint32_t value) { le::appendU32(bytes_, value); }
    void i32(int32_t value) { le::appendI32(bytes_, value); }
    void i16(int16_t value) { le::appendI16(bytes_, value); }
    void f32(float value) { le::appendF32(bytes_, value); }
    void vector3f(const Vector3f& v) {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    void quaternionf(const Quaternionf& q) {
        f32(q.x);
        f32(q.y);
        f32(q.z);
        f32(q.w);
    }
    void bytes(const void* data, size_t count) { bytes_.append(static_cast<const char*>(data), count); }
    void text(const std::string& value) { bytes_.append(value); }

    const std::string& data() const { return bytes_; }

    // Writes everything to path; false when the file cannot be created or written whole.
    bool save(const std::string& path) const {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            return false;
        }
        const bool written = std::fwrite(bytes_.data(), 1, bytes_.size(), file) == bytes_.size();
        return (std::fclose(file) == 0) && written;
    }

private:
    std::string bytes_;
};

}  // namespace tesk
