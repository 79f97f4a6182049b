/*
 * Checks the 32-bit hash and the two 128-bit hashes against known values, along with how strings,
 * seeds and impossible keys are handled. The raw functions take a key pointer, a length in bytes,
 * a seed and an output pointer, while the overloads for strings return the 32-bit hash directly
 * and use seed 0 unless given another. Changing any expected value here means that every name
 * hashed so far would hash differently.
 */
#include "core/MurmurHash3.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/CapturedLog.h"

namespace tesk {
namespace {

// The published verification of the reference implementation: keys 0, 1, ..., i-1 of every
// length i below 256, each hashed with seed 256 - i; the concatenated hashes hashed again with
// seed 0; the first four bytes of that, little-endian.
template <size_t HashBytes, typename HashFunction>
std::uint32_t verificationValue(HashFunction hash) {
    std::uint8_t key[256];
    // One slot of HashBytes for each of the 256 key lengths, so 1024 bytes for the 32-bit hash and
    // 4096 for the 128-bit ones.
    std::vector<std::uint8_t> hashes(HashBytes * 256);
    for (int i = 0; i < 256; ++i) {
        key[i] = static_cast<std::uint8_t>(i);
        // A key of length i reads bytes 0 to i-1, all filled in by earlier rounds. The first round
        // hashes an empty key with seed 256, the last one 255 bytes with seed 1.
        hash(key, i, static_cast<std::uint32_t>(256 - i), &hashes[i * HashBytes]);
    }
    std::uint8_t final[HashBytes];
    hash(hashes.data(), static_cast<int>(hashes.size()), 0, final);
    // Shifts give the same number on any byte order. The casts come first because a byte would be
    // promoted to signed int, and 0x80 shifted by 24 would reach its sign bit.
    return std::uint32_t(final[0]) | (std::uint32_t(final[1]) << 8) | (std::uint32_t(final[2]) << 16) |
           (std::uint32_t(final[3]) << 24);
}

TEST(MurmurHash3Test, MatchesThePublishedVerificationValues) {
    EXPECT_EQ(0xB0F57EE3u,
              verificationValue<4>([](const void* key, int length, std::uint32_t seed, void* out) {
                  // The hash goes into a local of its own word type, which is properly aligned,
                  // and is then copied, since out is only a byte pointer.
                  std::uint32_t h;
                  MurmurHash3_x86_32(key, length, seed, &h);
                  std::memcpy(out, &h, sizeof(h));
              }));
    EXPECT_EQ(0xB3ECE62Au,
              verificationValue<16>([](const void* key, int length, std::uint32_t seed, void* out) {
                  std::uint32_t h[4];
                  MurmurHash3_x86_128(key, length, seed, h);
                  std::memcpy(out, h, sizeof(h));
              }));
    EXPECT_EQ(0x6384BA69u,
              verificationValue<16>([](const void* key, int length, std::uint32_t seed, void* out) {
                  std::uint64_t h[2];
                  MurmurHash3_x64_128(key, length, seed, h);
                  std::memcpy(out, h, sizeof(h));
              }));
}

TEST(MurmurHash3Test, KnownVectors) {
    struct Case {
        const char* key;
        std::uint32_t seed;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"", 1, 0x514E28B7u},
        {"", 0xffffffffu, 0x81F16F39u},
        {"test", 0, 0xba6bd213u},
        {"Hello, world!", 1234, 0xfaf6cdb3u},
        {"The quick brown fox jumps over the lazy dog", 0, 0x2e4ff723u},
    };
    for (const Case& c : cases) {
        // Starts from a value none of the cases expects, so the case that expects 0 passes only if
        // the function really wrote its result.
        std::uint32_t h = 0xdeadbeef;
        MurmurHash3_x86_32(c.key, static_cast<int>(std::strlen(c.key)), c.seed, &h);
        EXPECT_EQ(c.expected, h) << "\"" << c.key << "\" seed " << c.seed;
        EXPECT_EQ(c.expected, MurmurHash3_x86_32(std::string(c.key), c.seed)) << c.key;
    }
}

TEST(MurmurHash3Test, NamesAndSeeds) {
    EXPECT_EQ(0u, MurmurHash3_x86_32(std::string_view()));
    // Shader constants are keyed with their own seed.
    EXPECT_EQ(0x48ab2e39u, MurmurHash3_x86_32("lightsPosition"));
    // The same name gives another hash under another seed, so a value made with one seed cannot be
    // compared with one made with the other.
    EXPECT_EQ(0x79d53e4bu, MurmurHash3_x86_32("lightsPosition", kShaderConstantHashSeed));
    EXPECT_EQ(0x13E7725Bu, kShaderConstantHashSeed);
    EXPECT_EQ(0u, kHashSeed);

    // Wide names hash as their UTF-16 little-endian bytes, two per character.
    const std::uint8_t bytes[] = {'A', 0, 'b', 0};
    std::uint32_t expected;
    MurmurHash3_x86_32(bytes, sizeof(bytes), 0, &expected);
    EXPECT_EQ(0xc1bc4efeu, expected);
    EXPECT_EQ(expected, MurmurHash3_x86_32(WString(u"Ab")));
    // The narrow form is two bytes and the wide form four, so the same text has two different
    // hashes.
    EXPECT_NE(MurmurHash3_x86_32("Ab"), MurmurHash3_x86_32(u"Ab"));
}

TEST(MurmurHash3Test, UnalignedKeysHashAlike) {
    const std::string text = "material_slot_diffuse_0123456789";
    // The 32-byte text needs three spare bytes, because it is copied to offsets 1, 2 and 3, which
    // are all the ways to miss a 4-byte boundary.
    std::vector<char> shifted(text.size() + 3);
    for (size_t offset = 1; offset < 4; ++offset) {
        std::memcpy(shifted.data() + offset, text.data(), text.size());
        std::uint32_t h32;
        MurmurHash3_x86_32(shifted.data() + offset, static_cast<int>(text.size()), 7, &h32);
        EXPECT_EQ(MurmurHash3_x86_32(text, 7), h32) << "offset " << offset;
        std::uint32_t a[4], b[4];
        MurmurHash3_x86_128(shifted.data() + offset, static_cast<int>(text.size()), 7, a);
        MurmurHash3_x86_128(text.data(), static_cast<int>(text.size()), 7, b);
        EXPECT_EQ(0, std::memcmp(a, b, sizeof(a))) << "offset " << offset;
    }
}

TEST(MurmurHash3Test, ImpossibleKeysAreLoggedAndHashAsEmpty) {
    test::CapturedLog log;
    std::uint32_t empty;
    MurmurHash3_x86_32(nullptr, 0, 5, &empty);
    std::uint32_t h = 0;
    // A negative length falls back to the empty key but keeps the seed, so the result must equal
    // the hash of no bytes with seed 5.
    MurmurHash3_x86_32("abcd", -4, 5, &h);
    EXPECT_EQ(empty, h);
    MurmurHash3_x86_32(nullptr, 16, 5, &h);
    EXPECT_EQ(empty, h);
    std::uint64_t wide[2];
    MurmurHash3_x64_128(nullptr, 3, 0, wide);
    EXPECT_EQ(0u, wide[0]);
    EXPECT_EQ(0u, wide[1]);
    const std::string entries = log.entries();
    EXPECT_NE(std::string::npos, entries.find("MurmurHash3_x86_32() Invalid key of -4 bytes")) << entries;
    EXPECT_NE(std::string::npos, entries.find("MurmurHash3_x64_128() Invalid key of 3 bytes")) << entries;
}

}  // namespace
}  // namespace tesk
