/*
 * Builds a DDS cube map in memory and writes it to disk in one go. The header is a fixed sequence
 * of 32-bit values, so each put must stay in its place. The face pixels follow directly, one whole
 * face after another, with nothing between them. save goes through bytes and so refuses the same
 * bad input before it touches the file.
 */
#include "DdsCubeWriter.h"

#include <cstdio>

namespace skytool {

namespace {

constexpr uint32_t kMagic = 0x20534444;  // "DDS "
constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kFlagCaps = 0x1, kFlagHeight = 0x2, kFlagWidth = 0x4, kFlagPitch = 0x8,
                   kFlagPixelFormat = 0x1000;
constexpr uint32_t kPixelAlpha = 0x1, kPixelRGB = 0x40;
constexpr uint32_t kCapsComplex = 0x8, kCapsTexture = 0x1000;
constexpr uint32_t kCaps2CubeMap = 0x200, kCaps2AllFaces = 0xFC00;

// Writes the lowest byte first whatever the machine's own order: kMagic comes out as 44 44 53 20,
// which reads "DDS ".
void put(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

// Takes the faces without checking them; bytes tests their sizes.
DdsCubeWriter::DdsCubeWriter(uint32_t side, std::array<std::vector<uint32_t>, kFaces> faces)
    : side_(side), faces_(std::move(faces)) {}

std::vector<uint8_t> DdsCubeWriter::bytes() const {
    // Widened before multiplying, so the product isn't cut to 32 bits.
    const size_t pixels = static_cast<size_t>(side_) * side_;
    for (const std::vector<uint32_t>& face : faces_) {
        if (side_ == 0 || face.size() != pixels) {
            return {};
        }
    }
    std::vector<uint8_t> out;
    // 128 is the 4-byte magic plus the 124-byte header.
    out.reserve(128 + pixels * 4 * kFaces);
    put(out, kMagic);
    put(out, kHeaderSize);
    put(out, kFlagCaps | kFlagHeight | kFlagWidth | kFlagPitch | kFlagPixelFormat);
    put(out, side_);
    put(out, side_);
    put(out, side_ * 4);  // pitch
    put(out, 0);          // depth
    put(out, 1);          // mip levels
    for (int i = 0; i < 11; ++i) {
        put(out, 0);  // reserved
    }
    put(out, 32);  // pixel format size
    put(out, kPixelRGB | kPixelAlpha);
    put(out, 0);  // FourCC
    // Bits per pixel, then the red, green, blue and alpha masks, which match the 0xAARRGGBB
    // pixels.
    put(out, 32);
    put(out, 0x00FF0000);
    put(out, 0x0000FF00);
    put(out, 0x000000FF);
    put(out, 0xFF000000);
    put(out, kCapsTexture | kCapsComplex);
    put(out, kCaps2CubeMap | kCaps2AllFaces);
    put(out, 0);
    put(out, 0);
    put(out, 0);  // reserved
    for (const std::vector<uint32_t>& face : faces_) {
        for (uint32_t argb : face) {
            put(out, argb);  // little-endian: B, G, R, A
        }
    }
    return out;
}

bool DdsCubeWriter::save(const std::string& path) const {
    const std::vector<uint8_t> data = bytes();
    if (data.empty()) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // fclose comes first so that the file is closed even after a short write; its result counts
    // because buffered data may only fail to reach the disk then.
    return std::fclose(file) == 0 && written;
}

}  // namespace skytool
