/*
 * Decodes the fixed DDS header into plain fields and tests the few that mark a usable file. parse
 * copies without judging, so a caller asks isValid before it uses the fields.
 */
#include "resource/DDSHeader.h"

namespace tesk {

namespace {

// Built byte by byte, so neither the host's byte order nor the buffer's alignment matters: 44 44
// 53 20 gives 0x20534444.
uint32_t word(const uint8_t* bytes, int offset) {
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

}  // namespace

DDSHeader DDSHeader::parse(const uint8_t* bytes) {
    DDSHeader header;
    header.magic = word(bytes, 0);
    header.size = word(bytes, 4);
    header.flags = word(bytes, 8);
    header.height = word(bytes, 12);
    header.width = word(bytes, 16);
    header.pitchOrLinearSize = word(bytes, 20);
    header.depth = word(bytes, 24);
    header.mipCount = word(bytes, 28);
    // Bytes 32 to 79 are not kept.
    header.pixelFlags = word(bytes, 80);
    header.fourCC = word(bytes, 84);
    header.bitCount = word(bytes, 88);
    header.redMask = word(bytes, 92);
    header.greenMask = word(bytes, 96);
    header.blueMask = word(bytes, 100);
    header.alphaMask = word(bytes, 104);
    header.caps = word(bytes, 108);
    header.caps2 = word(bytes, 112);
    return header;
}

bool DDSHeader::isValid() const {
    // size leaves out the 4 magic bytes: 128 - 4 = 124.
    return magic == kMagic && size == 124 && (flags & kFlagPixelFormat) != 0 && (flags & kFlagCaps) != 0;
}

}  // namespace tesk
