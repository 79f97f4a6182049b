/*
 * Pins down the bytes of a profile file and the checks made on reading one. buildProfileBytes
 * turns a ProfileArchive's header and payload into bytes and readProfileBytes turns them back;
 * saveProfileFile and loadProfileFile do the same through a file. The refusal tests start from
 * good bytes, change or shorten them and look for the message in the log. The last test leaves
 * files aside and covers reads that find too few bytes or an empty string.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/LittleEndian.h"
#include "core/MurmurHash3.h"
#include "model/ProfileContainer.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace vek {
namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at) {
    return tesk::le::loadU32(&bytes[at]);
}

void putU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    tesk::le::storeU32(&bytes[at], value);
}

// The pattern runs 1, 8, 15 and so on, wrapping from 253 to 4. As 7 is odd, no value repeats
// within 256 bytes, so a moved byte shows in a comparison.
ProfileArchive archiveOf(size_t payloadSize) {
    ProfileArchive archive;
    for (size_t i = 0; i < payloadSize; ++i) {
        archive.buffer.writeU8(static_cast<uint8_t>(i * 7 + 1));
    }
    return archive;
}

TEST(ProfileContainerTest, FileSizesAndLayout) {
    struct Case {
        size_t payload;
        uint32_t blocks;
        size_t file;
    };
    // A file is a 32-byte header, the payload rounded up to 16-byte blocks and a 4-byte checksum.
    // So 17 bytes take 2 blocks, 32 + 32 + 4 = 68, and an empty payload takes none, which gives
    // 36.
    for (const Case& c : {Case{0, 0, 36}, Case{16, 1, 52}, Case{17, 2, 68}}) {
        const std::vector<uint8_t> bytes = buildProfileBytes(archiveOf(c.payload));
        ASSERT_EQ(bytes.size(), c.file) << c.payload;
        EXPECT_EQ(std::memcmp(bytes.data(), "vek\0", 4), 0);
        EXPECT_EQ(u32At(bytes, 4), 1u);
        EXPECT_EQ(u32At(bytes, 8), 0u);
        EXPECT_EQ(u32At(bytes, 12), 0u);
        EXPECT_EQ(u32At(bytes, 20), 2u);
        EXPECT_EQ(u32At(bytes, 24), c.payload);
        EXPECT_EQ(u32At(bytes, 28), c.blocks);
        uint32_t hash = 0;
        // The checksum covers the header too, everything but its own 4 bytes.
        tesk::MurmurHash3_x86_32(bytes.data(), static_cast<int>(bytes.size() - 4), 0, &hash);
        EXPECT_EQ(u32At(bytes, bytes.size() - 4), hash);
    }
}

TEST(ProfileContainerTest, RoundTripThroughAFile) {
    tesk::test::TempDir dir;
    const std::string path = dir / "1.sav";
    ProfileArchive out = archiveOf(100);
    out.header.build = 84;
    // The copy has to be taken before the save, which empties the buffer.
    const std::vector<uint8_t> payload(out.buffer.data(), out.buffer.data() + out.buffer.size());
    ASSERT_TRUE(saveProfileFile(out, path));
    EXPECT_EQ(out.buffer.size(), 0u) << "the archive's buffer is reset after a save";

    ProfileArchive in;
    ASSERT_TRUE(loadProfileFile(in, path));
    EXPECT_EQ(in.header.build, 84u);
    EXPECT_EQ(std::vector<uint8_t>(in.buffer.data(), in.buffer.data() + in.buffer.size()), payload);
    EXPECT_EQ(in.buffer.position(), 0u);
    const std::vector<uint8_t> bytes = readFile(path);
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), payload.begin(), payload.begin() + 16), bytes.end())
        << "the payload is enciphered";
}

TEST(ProfileContainerTest, EveryFlippedByteIsCaught) {
    const std::vector<uint8_t> good = buildProfileBytes(archiveOf(40));
    for (size_t at = 0; at < good.size(); ++at) {
        tesk::test::CapturedLog log;
        std::vector<uint8_t> bad = good;
        // The 84 bytes include the magic. A flip there must also read as corruption and not as a
        // wrong version, so the checksum has to be tested before the magic.
        bad[at] ^= 0x01;
        ProfileArchive archive;
        EXPECT_FALSE(readProfileBytes(archive, bad.data(), bad.size(), "x.sav")) << at;
        EXPECT_NE(log.entries().find("Profile 'x.sav' is corrupted"), std::string::npos) << at;
    }
}

TEST(ProfileContainerTest, ShortAndInconsistentFilesAreCorrupted) {
    std::vector<uint8_t> good = buildProfileBytes(archiveOf(40));
    // 35 is one byte less than the smallest possible file, and the last size lacks only the final
    // byte of the checksum.
    for (size_t size : {size_t(0), size_t(3), size_t(35), good.size() - 1}) {
        tesk::test::CapturedLog log;
        ProfileArchive archive;
        EXPECT_FALSE(readProfileBytes(archive, good.data(), size, "x.sav")) << size;
    }
    // A block count that does not fit the bytes present, with a fresh checksum.
    std::vector<uint8_t> lying = good;
    putU32At(lying, 28, 1000);
    uint32_t hash = 0;
    tesk::MurmurHash3_x86_32(lying.data(), static_cast<int>(lying.size() - 4), 0, &hash);
    // With a matching checksum, only comparing the block count with the size can refuse this file:
    // 1000 blocks would need 16000 bytes, and 48 are there.
    putU32At(lying, lying.size() - 4, hash);
    tesk::test::CapturedLog log;
    ProfileArchive archive;
    EXPECT_FALSE(readProfileBytes(archive, lying.data(), lying.size(), "x.sav"));
    EXPECT_NE(log.entries().find("is corrupted"), std::string::npos);
}

TEST(ProfileContainerTest, ForeignMagicIsRefusedOtherWordsAreNot) {
    ProfileArchive archive = archiveOf(20);
    archive.header.version = 9;
    archive.header.build = 12345;
    archive.header.format = 7;
    std::vector<uint8_t> bytes = buildProfileBytes(archive);
    ProfileArchive read;
    EXPECT_TRUE(readProfileBytes(read, bytes.data(), bytes.size(), "x.sav"));

    // Rebuilding gives the changed magic a matching checksum, so the refusal comes from the magic
    // itself and carries its own message.
    archive.header.magic[0] = 'V';
    bytes = buildProfileBytes(archive);
    tesk::test::CapturedLog log;
    EXPECT_FALSE(readProfileBytes(read, bytes.data(), bytes.size(), "x.sav"));
    EXPECT_NE(log.entries().find("Profile version 'x.sav' is incorrect"), std::string::npos);
}

TEST(ProfileContainerTest, BuildNumberFromTheBuildDate) {
    EXPECT_EQ(profileBuildNumber("Jul 16 2013"), 84u);
    EXPECT_EQ(profileBuildNumber("jul 16 2013"), 84u);
}

TEST(ProfileBufferTest, ReadsPastTheEndLeaveTheTarget) {
    ProfileBuffer buffer;
    buffer.writeU16(0xBEEF);
    buffer.setPosition(0);
    uint32_t value = 7;
    // Four bytes are asked for and two are there. The failed read must not move the position
    // either, or the readU16 below would find nothing.
    EXPECT_FALSE(buffer.readU32(value));
    EXPECT_EQ(value, 7u);
    uint16_t half = 0;
    EXPECT_TRUE(buffer.readU16(half));
    EXPECT_EQ(half, 0xBEEF);

    ProfileArchive archive;
    archive.writeWString(u"");
    archive.writeString("");
    EXPECT_EQ(archive.buffer.size(), 4u) << "empty strings are just their zero lengths";
    archive.buffer.setPosition(0);
    tesk::WString name = u"old";
    // The read succeeds although it writes nothing, so a caller that reuses a string keeps the old
    // text unless it clears it first.
    EXPECT_TRUE(archive.readWString(name));
    EXPECT_EQ(name, u"old") << "a length of 0 leaves the target";
}

}  // namespace
}  // namespace vek
