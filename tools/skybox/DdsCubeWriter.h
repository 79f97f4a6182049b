#pragma once
// Writes a cube map as an uncompressed 32-bit DDS file (A8R8G8B8, one mip level): the mirror of
// the engine's DDS reader for cube maps. Faces in the file's order: +X, -X, +Y, -Y, +Z, -Z.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace skytool {

class DdsCubeWriter {
public:
    static constexpr int kFaces = 6;

    // side: the faces' width and height; each face holds side * side pixels 0xAARRGGBB, rows
    // from the top.
    DdsCubeWriter(uint32_t side, std::array<std::vector<uint32_t>, kFaces> faces);

    // The whole file; empty when a face has the wrong number of pixels.
    std::vector<uint8_t> bytes() const;
    // False when the file cannot be written whole.
    bool save(const std::string& path) const;

private:
    uint32_t side_;
    std::array<std::vector<uint32_t>, kFaces> faces_;
};

}  // namespace skytool
