/*
 * Pins the byte order of the append, store and load functions, and how ByteReader behaves at the
 * end of its data. Numbers are written to a string and to a byte vector, compared with a fixed
 * layout, then loaded back.
 */
#include "core/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tesk::le {
namespace {

TEST(LittleEndianTest, NumbersGoOutAndComeBackLowByteFirst) {
    std::string text;
    appendU16(text, 0xBEEF);
    appendU32(text, 0x12345678u);
    appendI32(text, -2);
    appendF32(text, 1.5f);
    std::vector<uint8_t> bytes;
    appendU16(bytes, 0xBEEF);
    appendU32(bytes, 0x12345678u);
    appendI32(bytes, -2);
    appendF32(bytes, 1.5f);
    // 1.5f is 0x3FC00000, so it ends the list as 00 00 C0 3F; -2 is 0xFFFFFFFE and starts with FE.
    const std::vector<uint8_t> expected = {0xEF, 0xBE, 0x78, 0x56, 0x34, 0x12, 0xFE,
                                           0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F};
    EXPECT_EQ(expected, bytes);
    EXPECT_EQ(std::string(expected.begin(), expected.end()), text);

    EXPECT_EQ(0xBEEF, loadU16(&bytes[0]));
    // Fields start at 2, 6 and 10, so four-byte loads must work at offsets that aren't multiples
    // of four.
    EXPECT_EQ(0x12345678u, loadU32(&bytes[2]));
    EXPECT_EQ(-2, loadI32(&bytes[6]));
    EXPECT_EQ(1.5f, loadF32(&bytes[10]));

    uint8_t stored[4];
    storeU32(stored, 0xA1B2C3D4u);
    EXPECT_EQ(0xA1B2C3D4u, loadU32(stored));
    EXPECT_EQ(0xD4, stored[0]);
}

TEST(LittleEndianTest, AReadPastTheEndFailsAndChangesNothing) {
    const uint8_t bytes[] = {1, 0, 0, 0, 'a', 'b', 7};
    ByteReader reader(bytes, sizeof bytes);
    uint32_t word = 99;
    ASSERT_TRUE(reader.u32(word));
    EXPECT_EQ(1u, word);
    std::string text = "kept";
    // Four bytes are wanted and three remain. A failed read keeps both the target and the
    // position, so the shorter read further down can still succeed.
    EXPECT_FALSE(reader.text(4, text));
    EXPECT_EQ("kept", text);
    EXPECT_EQ(4u, reader.position());
    EXPECT_FALSE(reader.u32(word));
    EXPECT_EQ(1u, word);
    EXPECT_EQ(4u, reader.position());
    ASSERT_TRUE(reader.text(2, text));
    EXPECT_EQ("ab", text);
    uint16_t half = 5;
    EXPECT_FALSE(reader.u16(half));
    EXPECT_EQ(5, half);
    EXPECT_FALSE(reader.skip(2));
    EXPECT_TRUE(reader.skip(1));
    EXPECT_EQ(0u, reader.remaining());
    EXPECT_FALSE(reader.seek(8));
    EXPECT_TRUE(reader.seek(0));
    uint8_t first = 0;
    EXPECT_TRUE(reader.u8(first));
    EXPECT_EQ(1, first);
}

}  // namespace
}  // namespace tesk::le
