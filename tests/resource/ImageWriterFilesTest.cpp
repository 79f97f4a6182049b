// Pictures laid out the way common image tools write them: an image-ID field, run-length
// coding, a stated row pitch, a full mip chain.
#include <gtest/gtest.h>

#include "resource/ImageData.h"
#include "resource/ResourceData.h"
#include "support/CapturedLog.h"
#include "support/ImageFixtures.h"

namespace tesk {
namespace {

using Bytes = std::vector<uint8_t>;

std::unique_ptr<ImageData> decodeWritten(const std::string& name, const std::string& bytes) {
    ResourceData record(name, bytes);
    return loadImage(record);
}

std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A TGA header of that type with an image-ID field of idText, followed by body.
std::string tga(uint8_t type, uint32_t w, uint32_t h, int bits, const std::string& idText, const Bytes& body,
                const Bytes& colourMap = {}, uint8_t mapEntryBits = 0) {
    std::string out(18, '\0');
    out[0] = char(idText.size());
    out[1] = colourMap.empty() ? 0 : 1;
    const size_t entries = mapEntryBits == 0 ? 0 : colourMap.size() / (mapEntryBits / 8);
    out[5] = char(entries & 0xFF);
    out[6] = char(entries >> 8);
    out[7] = char(mapEntryBits);
    out[2] = char(type);
    out[12] = char(w & 0xFF);
    out[13] = char(w >> 8);
    out[14] = char(h & 0xFF);
    out[15] = char(h >> 8);
    out[16] = char(bits);
    return out + idText + text(colourMap) + text(body);
}

const Bytes kPixels2x2 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

TEST(ImageWriterFiles, TgaSkipsItsImageIdAndColourMapBeforeThePixels) {
    test::CapturedLog log;
    struct Case {
        const char* label;
        std::string file;
    };
    const Case cases[] = {
        {"no id", tga(2, 2, 2, 24, "", kPixels2x2)},
        {"id field", tga(2, 2, 2, 24, "made by a paint program", kPixels2x2)},
        {"id and unused colour map", tga(2, 2, 2, 24, "x", kPixels2x2, Bytes(9, 0xEE), 24)},
    };
    for (const Case& c : cases) {
        const auto image = decodeWritten("a.tga", c.file);
        ASSERT_TRUE(image && image->loaded) << c.label << log.entries();
        EXPECT_EQ(image->pixels, kPixels2x2) << c.label;
        EXPECT_EQ(image->pixelFormat, PixelFormat::BGR) << c.label;
    }
}

TEST(ImageWriterFiles, RunLengthTgaDecodesBothPacketKinds) {
    test::CapturedLog log;
    // 3 x 2, 32-bit: a run of 4 equal pixels, then 2 raw pixels.
    const Bytes body = {0x83, 9, 8, 7, 6, 0x01, 1, 2, 3, 4, 5, 6, 7, 8};
    const auto image = decodeWritten("a.tga", tga(10, 3, 2, 32, "id", body));
    ASSERT_TRUE(image && image->loaded) << log.entries();
    const Bytes expected = {9, 8, 7, 6, 9, 8, 7, 6, 9, 8, 7, 6, 9, 8, 7, 6, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(image->pixels, expected);
    EXPECT_EQ(image->pixelFormat, PixelFormat::BGRA);
    // A small file of the same kind is never read as raw pixels.
    const auto small = decodeWritten("a.tga", tga(10, 1, 1, 24, "", {0x80, 1, 2, 3}));
    ASSERT_TRUE(small && small->loaded);
    EXPECT_EQ(small->pixels, (Bytes{1, 2, 3}));
}

TEST(ImageWriterFiles, TgaOfOtherKindsOrShortRunsIsRefusedClearly) {
    struct Case {
        const char* label;
        std::string file;
        const char* logged;
    };
    const Case cases[] = {
        {"colour-mapped", tga(1, 1, 1, 24, "", {0}, Bytes(3), 24), "has image type 1"},
        {"run-length grey", tga(11, 1, 1, 24, "", {0x80, 1}), "has image type 11"},
        {"runs end early", tga(10, 4, 1, 24, "", {0x81, 1, 2, 3}), "Unexcpected end of file."},
        {"raw packet cut", tga(10, 2, 1, 24, "", {0x01, 1, 2, 3}), "Unexcpected end of file."},
        {"id but no pixels", tga(2, 1, 1, 24, "0123456789", {}), "Unexcpected end of file."},
    };
    for (const Case& c : cases) {
        test::CapturedLog log;
        const auto image = decodeWritten("a.tga", c.file);
        EXPECT_TRUE(image == nullptr || !image->loaded) << c.label;
        EXPECT_NE(log.entries().find(c.logged), std::string::npos) << c.label << ": " << log.entries();
    }
}

void putWord(std::string& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = char((value >> (8 * i)) & 0xFF);
    }
}

TEST(ImageWriterFiles, DdsRowsFollowTheStatedPitch) {
    test::CapturedLog log;
    test::DdsSpec spec;
    spec.width = 5;
    spec.height = 2;
    // Two rows of 5 BGR pixels, 15 bytes each, one after the other with no padding.
    Bytes body;
    for (uint8_t i = 0; i < 30; ++i) {
        body.push_back(i);
    }
    struct Case {
        const char* label;
        uint32_t pitch;
        size_t rowBytes;
    };
    const Case cases[] = {{"unpadded pitch", 15, 15}, {"pitch padded beyond 4", 20, 20}};
    for (const Case& c : cases) {
        Bytes file = body;
        if (c.rowBytes == 20) {
            file.clear();
            for (uint8_t row = 0; row < 2; ++row) {
                for (uint8_t i = 0; i < 15; ++i) {
                    file.push_back(uint8_t(row * 15 + i));
                }
                file.insert(file.end(), 5, 0xEE);
            }
        }
        std::string bytes = test::encodeDdsHeader(spec) + text(file);
        putWord(bytes, 8, spec.flags | 0x8);  // the pitch flag
        putWord(bytes, 20, c.pitch);
        const auto image = decodeWritten("a.dds", bytes);
        ASSERT_TRUE(image && image->loaded) << c.label << log.entries();
        ASSERT_EQ(image->pixels.size(), 30u) << c.label;
        // The second row starts with the file's 16th byte, swapped to RGB.
        EXPECT_EQ(image->pixels[15], 17) << c.label;
        EXPECT_EQ(image->pixels[17], 15) << c.label;
        EXPECT_EQ(image->pixels[29], 27) << c.label;
    }
}

TEST(ImageWriterFiles, DdsMipCountIsTheChainTheFileHolds) {
    test::DdsSpec spec;
    spec.width = 8;
    spec.height = 4;
    spec.fourCC = "DXT1";
    spec.pixelFlags = 0x4;
    spec.flags |= 0x20000 | 0x80000;  // mip count and linear size, as texture tools write them
    // 8x4, 4x2, 2x1, 1x1: 2 + 1 + 1 + 1 blocks of 8 bytes.
    spec.mipCount = 4;
    auto image = decodeWritten("a.dds", test::encodeDdsHeader(spec) + std::string(40, '\x07'));
    ASSERT_TRUE(image && image->loaded);
    EXPECT_EQ(image->mipCount, 4u);
    EXPECT_FALSE(image->noMip);
    // A header claiming more levels than a chain has gives the chain.
    spec.mipCount = 12;
    image = decodeWritten("a.dds", test::encodeDdsHeader(spec) + std::string(40, '\x07'));
    ASSERT_TRUE(image && image->loaded);
    EXPECT_EQ(image->mipCount, 4u);
}

}  // namespace
}  // namespace tesk
