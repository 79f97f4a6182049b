#pragma once
// The 128-byte header of a DDS file (magic included), read from little-endian bytes. Shared by
// the 2-D picture decoder and the volume and cube-map reader.
#include <cstdint>

namespace tesk {

struct DDSHeader {
    static constexpr int kSize = 128;
    static constexpr uint32_t kMagic = 0x20534444;  // "DDS "
    static constexpr uint32_t kFlagCaps = 0x1;
    static constexpr uint32_t kFlagPitch = 0x8;
    static constexpr uint32_t kFlagPixelFormat = 0x1000;
    static constexpr uint32_t kFlagMipCount = 0x20000;
    static constexpr uint32_t kFlagLinearSize = 0x80000;
    static constexpr uint32_t kFlagDepth = 0x800000;
    static constexpr uint32_t kPixelAlpha = 0x1;
    static constexpr uint32_t kPixelFourCC = 0x4;
    static constexpr uint32_t kPixelRGB = 0x40;
    static constexpr uint32_t kCaps2CubeMap = 0x200;

    uint32_t magic = 0;
    uint32_t size = 0;
    uint32_t flags = 0;
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t pitchOrLinearSize = 0;
    uint32_t depth = 0;
    uint32_t mipCount = 0;
    uint32_t pixelFlags = 0;
    uint32_t fourCC = 0;
    uint32_t bitCount = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    uint32_t caps = 0;
    uint32_t caps2 = 0;

    // bytes holds kSize bytes.
    static DDSHeader parse(const uint8_t* bytes);
    // The FourCC code of four letters, e.g. fourCCOf("DXT1").
    static constexpr uint32_t fourCCOf(const char (&code)[5]) {
        return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 |
               uint32_t(uint8_t(code[2])) << 16 | uint32_t(uint8_t(code[3])) << 24;
    }
    // The magic, the header size and the capability and pixel-format flags are right.
    bool isValid() const;
};

}  // namespace tesk
