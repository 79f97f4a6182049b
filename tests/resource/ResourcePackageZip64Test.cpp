// Archives whose directory keeps entry sizes in zip64 extra fields, as "zip -fz" writes them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

#include "resource/ResourcePackage.h"
#include "resource/ZipEntry.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace tesk {
namespace {

// Least significant byte first, as zip wants it: 0x1234 becomes 34 12. The wider writers build on
// this one.
void put16(std::string& out, uint32_t value) {
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}
// The low half goes first, so 0x04034b50 comes out as 50 4b 03 04, the "PK" signature of a local
// header.
void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}
void put64(std::string& out, uint64_t value) {
    put32(out, uint32_t(value));
    put32(out, uint32_t(value >> 32));
}

// Says what the directory entry's extra field holds: the uncompressed size alone, or nothing at
// all although the size field still points there.
enum class Extra { UncompressedOnly, Missing };

// Raw deflate data of text, as zip stores it.
std::string deflated(const std::string& text) {
    z_stream stream{};
    // Negative window bits make zlib write a raw stream without its own header and checksum, the
    // form zip entries use.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can complete; the
    // string is cut to total_out afterwards.
    std::string out(deflateBound(&stream, uLong(text.size())), '\0');
    // next_in may be declared without const, hence the cast; zlib only reads the input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// One entry laid out as "zip -fz" writes it: both sizes of the local header and the
// directory's uncompressed size say "in the zip64 extra field"; the directory's compressed
// size is the real one.
std::string zip64Archive(const std::string& name, const std::string& content, Extra extra, bool deflate) {
    // The CRC covers the uncompressed content, whichever method is used.
    const uint32_t crc =
        uint32_t(crc32(0, reinterpret_cast<const Bytef*>(content.data()), uInt(content.size())));
    const std::string stored = deflate ? deflated(content) : content;
    std::string local;
    put32(local, 0x04034b50);
    put16(local, 45);
    put16(local, 0);
    put16(local, deflate ? 8 : 0);
    put32(local, 0x00210000);
    put32(local, crc);
    put32(local, 0xFFFFFFFF);
    put32(local, 0xFFFFFFFF);
    put16(local, uint32_t(name.size()));
    // The extra field's length: 2 bytes of id, 2 of length and two sizes of 8 bytes, 20 in all.
    put16(local, 20);
    local += name;
    put16(local, 1);
    put16(local, 16);
    // The order is fixed, uncompressed before compressed.
    put64(local, content.size());
    put64(local, stored.size());
    local += stored;

    std::string extraField;
    if (extra != Extra::Missing) {
        put16(extraField, 1);
        // 8 bytes for one size only: a size belongs in this field just when its 32-bit field is
        // 0xFFFFFFFF, and the directory's compressed size is not.
        put16(extraField, 8);
        put64(extraField, content.size());
    }
    std::string central;
    put32(central, 0x02014b50);
    put16(central, 0x031e);
    put16(central, 45);
    put16(central, 0);
    put16(central, deflate ? 8 : 0);
    put32(central, 0x00210000);
    put32(central, crc);
    put32(central, uint32_t(stored.size()));
    // Written for Extra::Missing as well, which leaves a size that can't be resolved.
    put32(central, 0xFFFFFFFF);
    put16(central, uint32_t(name.size()));
    put16(central, uint32_t(extraField.size()));
    put16(central, 0);
    put16(central, 0);
    put16(central, 0);
    put32(central, 0);
    // The offset of the local header, 0 because the archive starts with it.
    put32(central, 0);
    central += name + extraField;

    std::string end;
    put32(end, 0x06054b50);
    put16(end, 0);
    put16(end, 0);
    put16(end, 1);
    put16(end, 1);
    put32(end, uint32_t(central.size()));
    // The directory's offset equals the size of the local part, so the three parts have to be
    // joined in the order of the return below.
    put32(end, uint32_t(local.size()));
    put16(end, 0);
    return local + central + end;
}

TEST(ResourcePackageZip64, EntriesWithSizesInTheExtraFieldReadWhole) {
    test::TempDir dir("zip64");
    // The repeated words let deflate shrink the text, so the two sizes differ and mixing them up
    // would show.
    const std::string content = "hello from a zip64 archive, hello again from a zip64 archive";
    for (const bool deflate : {false, true}) {
        // A new log for each round, so the check for an empty log covers one method at a time.
        test::CapturedLog log;
        const std::string path = dir / "z64.zip";
        std::ofstream(path, std::ios::binary)
            << zip64Archive("store/a.txt", content, Extra::UncompressedOnly, deflate);
        ResourcePackage package;
        ASSERT_TRUE(package.open(path));
        EXPECT_TRUE(package.list()) << log.entries();
        const std::unique_ptr<ResourceData> record = package.openEntry("store/a.txt");
        ASSERT_TRUE(record->isOpen()) << deflate << log.entries();
        EXPECT_EQ(std::string(record->data(), size_t(record->getSize())), content);
        EXPECT_EQ(log.entries(), "");
    }
}

TEST(ResourcePackageZip64, AnEntryWithANameOf264BytesIsFound) {
    test::TempDir dir("zip64");
    // With 30 fixed bytes and 264 of name, the local extra field starts at byte 294 and the data
    // at 314; a reader that assumes a shorter name would miss both.
    const std::string name = "store/" + std::string(254, 'z') + ".txt";
    ASSERT_EQ(264u, name.size());
    for (const bool deflate : {false, true}) {
        test::CapturedLog log;
        const std::string path = dir / "z64.zip";
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << zip64Archive(name, "long-named", Extra::UncompressedOnly, deflate);
        ResourcePackage package;
        ASSERT_TRUE(package.open(path));
        EXPECT_TRUE(package.list());
        const std::unique_ptr<ResourceData> record = package.openEntry(name);
        ASSERT_TRUE(record->isOpen()) << deflate << log.entries();
        EXPECT_EQ(std::string(record->data(), size_t(record->getSize())), "long-named");
        EXPECT_EQ(log.entries(), "");
    }
}

TEST(ResourcePackageZip64, AFullSizeFieldWithoutItsExtraFieldIsDamaged) {
    test::TempDir dir("zip64");
    test::CapturedLog log;
    const std::string path = dir / "z64.zip";
    std::ofstream(path, std::ios::binary) << zip64Archive("store/a.txt", "text", Extra::Missing, true);
    ResourcePackage package;
    // The end record and the directory's position are sound, so the archive opens; the damage
    // comes out when the entry itself is examined, by list() and by openEntry.
    ASSERT_TRUE(package.open(path));
    EXPECT_FALSE(package.list());
    EXPECT_FALSE(package.openEntry("store/a.txt")->isOpen());
    EXPECT_NE(log.entries().find("Package entry 'store/a.txt' is damaged"), std::string::npos)
        << log.entries();
}

TEST(ResourcePackageZip64, ExtraFieldsThatAreCutOrForeignAreRefused) {
    // All three calls that use full expect both sizes still unresolved, so the last one depends on
    // the refusals leaving them at 0xFFFFFFFF.
    ZipEntry::Sizes full{0xFFFFFFFF, 0xFFFFFFFF};
    // Id 1 with a declared length of 16, but only 4 bytes follow.
    const uint8_t cut[] = {1, 0, 16, 0, 5, 0, 0, 0};
    EXPECT_FALSE(ZipEntry::applyZip64Extra(cut, sizeof(cut), full));
    // A complete field of another id, 1 byte long; with no zip64 field after it, the full sizes
    // stay unresolved.
    const uint8_t foreignOnly[] = {0x55, 0x54, 1, 0, 9};
    EXPECT_FALSE(ZipEntry::applyZip64Extra(foreignOnly, sizeof(foreignOnly), full));
    // A foreign field first, then the zip64 one.
    const uint8_t both[] = {0x55, 0x54, 1, 0, 9, 1, 0, 16, 0, 7, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(ZipEntry::applyZip64Extra(both, sizeof(both), full));
    EXPECT_EQ(full.uncompressed, 7u);
    EXPECT_EQ(full.compressed, 3u);
    // Neither size is 0xFFFFFFFF, so no extra field is needed and a null pointer with length 0 is
    // accepted. The compressed size comes first in Sizes.
    ZipEntry::Sizes small{3, 4};
    EXPECT_TRUE(ZipEntry::applyZip64Extra(nullptr, 0, small));
    EXPECT_EQ(small.uncompressed, 4u);
}

}  // namespace
}  // namespace tesk
