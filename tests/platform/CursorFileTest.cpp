/*
 * Tests reading and writing of cursor files with pictures built in memory, mostly without touching
 * the disk. Encoded pictures are decoded again and compared, while a hand-written black and white
 * cursor and a file with two sizes cover input that encode does not produce here. Other tests
 * damage a good file byte by byte, load the shipped cursor, and save and load through a temporary
 * folder. The offsets used throughout follow from the layout: a 6-byte file header, 16 bytes for
 * each directory entry, then the pictures.
 */
#include "platform/CursorFile.h"

#include "core/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/Cursor.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace platform {
namespace {

// Blue is 0x42 in every pixel, the clear ones included, so a round trip that drops the colour of
// transparent pixels is noticed.
CursorImage checkerboard(int width, int height, int hotspotX, int hotspotY) {
    CursorImage image(width, height, hotspotX, hotspotY);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Transparent, half-transparent and opaque pixels of different colours.
            const uint32_t alpha = (x + y) % 3 == 0 ? 0u : ((x + y) % 3 == 1 ? 0x80u : 0xFFu);
            image.setPixel(x, y,
                           (alpha << 24) | (static_cast<uint32_t>(x * 5) << 16) |
                               (static_cast<uint32_t>(y * 3) << 8) | 0x42u);
        }
    }
    return image;
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    tesk::le::appendU16(out, static_cast<uint16_t>(v));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    tesk::le::appendU32(out, v);
}

// A 1-bit cursor of 32x32 as drawing programs write them: black and white with a mask.
std::vector<uint8_t> monochromeCursor() {
    const int side = 32;
    std::vector<uint8_t> out;
    put16(out, 0);
    // Type 2 marks a cursor, where 1 would be an icon. In a cursor's directory entry the two
    // 16-bit fields after the first four bytes hold the hot spot, here 3 and 4.
    put16(out, 2);
    put16(out, 1);
    out.insert(out.end(), {side, side, 2, 0});
    put16(out, 3);
    put16(out, 4);
    // 40 bytes of header, 8 of palette, then 32 colour rows and 32 mask rows. A row of 32 one-bit
    // pixels takes exactly 4 bytes and needs no padding, giving 304 bytes in all.
    const uint32_t bytes = 40 + 8 + 4 * side + 4 * side;
    put32(out, bytes);
    // The picture starts right after the 6-byte file header and its single 16-byte entry.
    put32(out, 22);
    put32(out, 40);
    put32(out, side);
    // The header counts colour and mask rows together, so the height is twice the visible one.
    put32(out, side * 2);
    put16(out, 1);
    put16(out, 1);
    // Six zero words complete the 40-byte header: 16 bytes are written above and 24 here. The
    // first of them is the compression field, where 0 means uncompressed.
    for (int i = 0; i < 6; ++i) {
        put32(out, 0);
    }
    put32(out, 0x00000000);  // palette: black
    put32(out, 0x00FFFFFF);  // white
    // Colour rows bottom-up: the left half white.
    for (int row = 0; row < side; ++row) {
        // The highest bit is the leftmost pixel: the two 0xFF bytes make pixels 0 to 15 palette
        // entry 1, and the zero bytes leave pixels 16 to 31 at entry 0.
        out.insert(out.end(), {0xFF, 0xFF, 0x00, 0x00});
    }
    // Mask rows bottom-up: the top row (stored last) transparent.
    for (int row = 0; row < side; ++row) {
        // A set mask bit makes a pixel transparent.
        const uint8_t m = row == side - 1 ? 0xFF : 0x00;
        out.insert(out.end(), {m, m, m, m});
    }
    return out;
}

// The sizes are chosen for their edges: 17 pixels need padded mask rows, and 256 is the largest
// side a directory entry can express, stored as 0 in its single byte.
TEST(CursorFileTest, WrittenCursorReadsBackPixelForPixel) {
    tesk::test::CapturedLog log;
    for (const CursorImage& image :
         {checkerboard(48, 48, 3, 7), checkerboard(17, 5, 16, 4), checkerboard(256, 256, 0, 0)}) {
        const std::vector<uint8_t> bytes = CursorFile::encode(image);
        ASSERT_FALSE(bytes.empty());
        CursorImage read;
        ASSERT_TRUE(CursorFile::decode(bytes.data(), bytes.size(), image.width(), read, "round trip"));
        EXPECT_EQ(image.width(), read.width());
        EXPECT_EQ(image.height(), read.height());
        EXPECT_EQ(image.hotspotX(), read.hotspotX());
        EXPECT_EQ(image.hotspotY(), read.hotspotY());
        EXPECT_EQ(image.pixels(), read.pixels());
    }
    // One pixel beyond the limit of 256, and a picture without any size: both give an empty
    // result, not a broken file.
    EXPECT_TRUE(CursorFile::encode(CursorImage(257, 4, 0, 0)).empty());
    EXPECT_TRUE(CursorFile::encode(CursorImage()).empty());
}

TEST(CursorFileTest, PalettePicturesTakeTheirTransparencyFromTheMask) {
    tesk::test::CapturedLog log;
    const std::vector<uint8_t> bytes = monochromeCursor();
    CursorImage read;
    // The only picture is 32 wide, so it is taken although 48 is wanted, and decode does not scale
    // it.
    ASSERT_TRUE(CursorFile::decode(bytes.data(), bytes.size(), 48, read, "fixture.cur"));
    EXPECT_EQ(32, read.width());
    EXPECT_EQ(3, read.hotspotX());
    EXPECT_EQ(4, read.hotspotY());
    // A masked pixel loses its colour too and reads as plain 0, although the colour row marks it
    // as white.
    EXPECT_EQ(0u, read.pixel(0, 0));
    EXPECT_EQ(0xFFFFFFFFu, read.pixel(0, 1));
    EXPECT_EQ(0xFF000000u, read.pixel(31, 1));

    // Scaled to the game's 48 by 48 the hot spot moves along.
    const CursorImage scaled = read.scaled(48, 48);
    EXPECT_EQ(48, scaled.width());
    // The hot spot is scaled by 48 / 32 and rounded down: 3 becomes 4.5 and then 4, while 4
    // becomes 6.
    EXPECT_EQ(4, scaled.hotspotX());
    EXPECT_EQ(6, scaled.hotspotY());
    EXPECT_EQ(0xFFFFFFFFu, scaled.pixel(0, 47));
}

TEST(CursorFileTest, ThePictureNearestTheWantedSizeIsTaken) {
    tesk::test::CapturedLog log;
    const std::vector<uint8_t> small = CursorFile::encode(checkerboard(16, 16, 1, 1));
    const std::vector<uint8_t> large = CursorFile::encode(checkerboard(64, 64, 2, 2));
    // Two directory entries, pictures one after the other.
    std::vector<uint8_t> file;
    put16(file, 0);
    put16(file, 2);
    put16(file, 2);
    // The first 22 bytes are the file header and one directory entry; the rest is the picture
    // itself.
    const size_t smallPicture = small.size() - 22;
    const size_t largePicture = large.size() - 22;
    std::vector<uint8_t> entrySmall(small.begin() + 6, small.begin() + 22);
    std::vector<uint8_t> entryLarge(large.begin() + 6, large.begin() + 22);
    // In the joined file the pictures begin after the 6-byte header and two entries of 16 bytes,
    // at 38.
    const uint32_t smallAt = 6 + 32;
    const uint32_t largeAt = smallAt + static_cast<uint32_t>(smallPicture);
    // Bytes 12 to 15 of an entry hold the picture's offset, lowest byte first. They still describe
    // the single-picture files and must be rewritten for the joined one.
    for (int i = 0; i < 4; ++i) {
        entrySmall[12 + i] = static_cast<uint8_t>(smallAt >> (8 * i));
        entryLarge[12 + i] = static_cast<uint8_t>(largeAt >> (8 * i));
    }
    file.insert(file.end(), entrySmall.begin(), entrySmall.end());
    file.insert(file.end(), entryLarge.begin(), entryLarge.end());
    file.insert(file.end(), small.begin() + 22, small.end());
    file.insert(file.end(), large.begin() + 22, large.end());
    ASSERT_EQ(largeAt + largePicture, file.size());

    CursorImage read;
    // 64 is 16 away from 48, while 16 is 32 away, so the larger picture wins; for 24 the distances
    // are 40 and 8.
    ASSERT_TRUE(CursorFile::decode(file.data(), file.size(), 48, read, "two sizes"));
    EXPECT_EQ(64, read.width());
    ASSERT_TRUE(CursorFile::decode(file.data(), file.size(), 24, read, "two sizes"));
    EXPECT_EQ(16, read.width());
}

TEST(CursorFileTest, DamagedFilesAreRefusedWithAReason) {
    tesk::test::CapturedLog log;
    const std::vector<uint8_t> good = CursorFile::encode(checkerboard(48, 48, 0, 0));
    // One way to spoil the good file: overwrite the byte at an offset, or cut the file to a number
    // of bytes. An offset of 0 means that no byte is changed. Setting byte 27, for example, turns
    // the width of 48 into 48 + 4096 = 4144.
    struct Damage {
        const char* what;
        size_t at;
        uint8_t value;
        size_t keep;
    };
    const Damage damages[] = {
        {"icon, not cursor", 2, 1, good.size()},
        {"no pictures", 4, 0, good.size()},
        {"directory past the end", 5, 0xFF, good.size()},
        {"picture offset past the end", 21, 0x7F, good.size()},
        {"header size past the picture", 25, 0x7F, good.size()},
        {"huge width", 27, 0x10, good.size()},
        {"odd doubled height", 30, 97, good.size()},
        {"compressed", 38, 1, good.size()},
        {"16 bits per pixel", 36, 16, good.size()},
        {"cut in the pixels", 0, 0, 22 + 40 + 100},
        {"cut in the header", 0, 0, 22 + 20},
        {"cut in the directory", 0, 0, 10},
    };
    for (const Damage& d : damages) {
        // Each case starts from a fresh copy, so the damages do not add up.
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(d.keep));
        if (d.at > 0) {
            bytes[d.at] = d.value;
        }
        CursorImage read;
        EXPECT_FALSE(CursorFile::decode(bytes.data(), bytes.size(), 48, read, "fixture.cur")) << d.what;
    }
    // One line a damaged file, naming it.
    EXPECT_EQ(std::size(damages), log.count("CursorFile::decode() 'fixture.cur': ")) << log.entries();
    // A file that cannot be opened is reported by load itself, with its path, before there is
    // anything to decode.
    CursorImage read;
    EXPECT_FALSE(CursorFile::load("store/no_such_cursor.cur", 48, read));
    EXPECT_NE(std::string::npos,
              log.entries().find("CursorFile::load() Can not open 'store/no_such_cursor.cur'"));
}

TEST(CursorFileTest, TheShippedCursorIsAFortyEightPixelArrow) {
    tesk::test::CapturedLog log;
    CursorImage image;
    ASSERT_TRUE(CursorFile::load("store/cursor.cur", 48, image));
    EXPECT_EQ(48, image.width());
    EXPECT_EQ(48, image.height());
    // The point is the hot spot and is drawn; the far corner is clear.
    EXPECT_NE(0u, image.pixel(image.hotspotX(), image.hotspotY()) >> 24);
    // The shift leaves only the alpha value, so the colour stored in a clear pixel does not
    // matter.
    EXPECT_EQ(0u, image.pixel(47, 0) >> 24);
    EXPECT_TRUE(Cursor::load("store/cursor.cur", 48) != nullptr);
    EXPECT_EQ(std::string::npos, log.entries().find("error"));
}

TEST(CursorFileTest, SaveAndLoadThroughAFile) {
    tesk::test::CapturedLog log;
    tesk::test::TempDir dir("cursor");
    const CursorImage image = checkerboard(48, 48, 10, 20);
    ASSERT_TRUE(CursorFile::save(dir / "arrow.cur", image));
    CursorImage read;
    ASSERT_TRUE(CursorFile::load(dir / "arrow.cur", 48, read));
    EXPECT_EQ(image.pixels(), read.pixels());
    // Saving does not create missing folders; it fails and says so through its result.
    EXPECT_FALSE(CursorFile::save(dir / "missing/arrow.cur", image));
}

}  // namespace
}  // namespace platform
