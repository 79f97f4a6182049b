/*
 * Builds small zip archives in a temporary folder and checks what ResourcePackage makes of them:
 * whole entries, misses, long names, empty or malformed archives, and entries it can't decode.
 * writeZip makes the ordinary archives, while other tests write or patch the bytes themselves. A
 * package is opened first and then asked through openEntry, which hands back a record even for a
 * miss, so the tests look at isOpen() and not for null. Messages are read back from a CapturedLog
 * created before the call it watches. The last test puts two packages behind a ContentManager.
 */
#include "resource/ResourcePackage.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <fstream>

#include "ContentFixture.h"
#include "resource/ContentManager.h"
#include "support/CapturedLog.h"

namespace tesk {
namespace {

// Writes a zip with minizip's own writer; entries deflated or stored.
bool writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        return false;
    }
    bool good = true;
    int index = 0;
    for (const auto& [name, content] : entries) {
        zip_fileinfo info{};
        // Entries alternate by position: index 0 is deflated, index 1 stored, index 2 deflated
        // again. Tests that need a certain method rely on this order.
        const int method = (index++ % 2 == 0) ? Z_DEFLATED : 0;
        // Once a step fails, good stays false and the short circuit skips the remaining writer
        // calls.
        good = good && zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                           Z_DEFAULT_COMPRESSION) == ZIP_OK;
        good =
            good && zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
        good = good && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands before good so that it runs even after a failed entry; the other way round,
    // the short circuit would leave the archive open.
    return zipClose(zip, nullptr) == ZIP_OK && good;
}

// A name of 264 bytes, longer than minizip's own lookup takes.
std::string longName(char fill) {
    // 6 bytes of "store/", 254 of fill and 4 of ".png" make the 264.
    return "store/" + std::string(254, fill) + ".png";
}

class ResourcePackageTest : public testing::Test {
protected:
    ResourcePackageTest() {
        std::string big;
        for (int i = 0; i < 100000; ++i) {
            big += static_cast<char>('a' + i % 26);
        }
        // By writeZip's alternation the hint is deflated, the 100000-byte entry stored and the
        // empty one deflated, so both methods and a zero size are covered.
        entries = {{"store/gui/hint.png", "zipped-hint"}, {"store/big.bin", big}, {"store/empty.txt", ""}};
        writeZip(first, entries);
        // The hint's name is in both archives with different content, which shows later which
        // package answered.
        writeZip(second, {{"store/gui/hint.png", "second-hint"}, {"store/only.txt", "only-second"}});
    }
    std::vector<std::pair<std::string, std::string>> entries;
    // Members are initialised in the order they are declared, so dir has to stay above the two
    // paths built from it.
    test::TempDir dir{"package"};
    std::string first = dir / "first.zip";
    std::string second = dir / "second.zip";
};

TEST_F(ResourcePackageTest, EntriesReadWholeThroughTheRecord) {
    ResourcePackage package;
    ASSERT_TRUE(package.open(first));
    EXPECT_TRUE(package.list());
    for (const auto& [name, content] : entries) {
        auto record = package.openEntry(name);
        ASSERT_TRUE(record->isOpen()) << name;
        EXPECT_EQ(ResourceSource::Package, record->getSource());
        EXPECT_EQ(static_cast<int>(content.size()), record->getSize());
        EXPECT_EQ(content, std::string(record->data(), static_cast<size_t>(record->getSize())));
        // For the empty entry this reads data()[0], so even a record of size 0 needs a readable
        // terminator.
        EXPECT_EQ(0, record->data()[record->getSize()]) << "followed by a NUL";
    }
    // Two records of one package stay independent.
    auto a = package.openEntry("store/gui/hint.png");
    auto b = package.openEntry("store/big.bin");
    char bytes[6] = {};
    // The read from b falls between a's read and a's tell(), so a position shared by the two
    // records would show up as something other than 6.
    EXPECT_EQ(6, a->Read(bytes, 6));
    EXPECT_EQ(std::string("zipped"), std::string(bytes, 6));
    EXPECT_EQ(6, b->Read(bytes, 6));
    EXPECT_EQ(std::string("abcdef"), std::string(bytes, 6));
    EXPECT_EQ(6, a->tell());
    // "zipped-hint" has 11 bytes and 6 are already read, so asking for 100 returns the remaining 5
    // and not an error.
    EXPECT_EQ(5, a->Read(bytes, 100)) << "a package entry reads what is left";
}

TEST_F(ResourcePackageTest, MissingEntriesAndArchivesAreLogged) {
    test::CapturedLog log;
    ResourcePackage package;
    EXPECT_FALSE(package.open(dir / "none.zip"));
    EXPECT_NE(std::string::npos,
              log.entries().find("Can't open resource file '" + (dir / "none.zip") + "'\n"));
    test::writeFile(dir, "junk.zip", "this is not a zip archive at all");
    EXPECT_FALSE(package.open(dir / "junk.zip"));

    ASSERT_TRUE(package.open(first));
    // The entry is stored as "store/gui/hint.png"; only the case of one folder differs.
    auto record = package.openEntry("store/GUI/hint.png");
    EXPECT_FALSE(record->isOpen()) << "entry names are case-sensitive";
    // A record that failed to open still carries the name it was asked for.
    EXPECT_EQ("store/GUI/hint.png", record->getName());
    // One miss leaves two messages in the log, this one about the package and the next about the
    // file that can't be read.
    EXPECT_NE(std::string::npos,
              log.entries().find("Element 'store/GUI/hint.png' not found in resource package\n"));
    EXPECT_NE(std::string::npos, log.entries().find("Can't open file 'store/GUI/hint.png' for reading\n"));
}

TEST_F(ResourcePackageTest, EntriesWithNamesOfAnyLengthAreFound) {
    // The first entry is deflated, the second stored.
    const std::vector<std::pair<std::string, std::string>> longEntries = {
        {longName('d'), "deflated under a long name"}, {longName('s'), "stored under a long name"}};
    ASSERT_EQ(264u, longEntries[0].first.size());
    const std::string path = dir / "long.zip";
    ASSERT_TRUE(writeZip(path, longEntries));
    test::CapturedLog log;
    ResourcePackage package;
    ASSERT_TRUE(package.open(path));
    EXPECT_TRUE(package.list());
    for (const auto& [name, content] : longEntries) {
        auto record = package.openEntry(name);
        ASSERT_TRUE(record->isOpen()) << log.entries();
        EXPECT_EQ(content, std::string(record->data(), size_t(record->getSize())));
    }
    // This check has to come before the two lookups below, since a missed entry writes to the log.
    EXPECT_EQ("", log.entries());
    // 263 bytes drop just the final "g", and the next lookup adds one byte too many; both must
    // miss, so the whole name and its length count.
    EXPECT_FALSE(package.openEntry(longName('d').substr(0, 263))->isOpen())
        << "a name's beginning is not the name";
    EXPECT_FALSE(package.openEntry(longName('d') + "x")->isOpen());
}

TEST_F(ResourcePackageTest, AnArchiveOfNoEntriesOpensAndHoldsNothing) {
    // The end-of-directory record alone, as zip tools write an empty archive; with a comment too.
    const std::string record = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    std::string commented = record;
    // Byte 20 is the low byte of the comment length, so 5 matches the "hello" appended next and
    // the file becomes 27 bytes long.
    commented[20] = 5;
    commented += "hello";
    for (const std::string& bytes : {record, commented}) {
        const std::string path = dir / "empty.zip";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the package opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        test::CapturedLog log;
        ResourcePackage package;
        ASSERT_TRUE(package.open(path)) << log.entries();
        EXPECT_TRUE(package.isOpen());
        EXPECT_TRUE(package.list());
        EXPECT_FALSE(package.openEntry("store/a.txt")->isOpen());
        EXPECT_NE(std::string::npos,
                  log.entries().find("Element 'store/a.txt' not found in resource package"));
        EXPECT_EQ(std::string::npos, log.entries().find("Can't open resource file"));
    }
    // A record that claims entries, or a comment longer than the file, is no empty archive.
    std::string claims = record;
    // Bytes 8 and 10 are the low bytes of the two entry counts, for this disk and in total. Both
    // now say 1, yet no directory comes before the record.
    claims[8] = claims[10] = 1;
    // 26 bytes remain: the length field still says 5, but only "hell" follows.
    std::string cut = commented.substr(0, commented.size() - 1);
    for (const std::string& bytes : {claims, cut}) {
        const std::string path = dir / "bad.zip";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        ResourcePackage package;
        EXPECT_FALSE(package.open(path));
        EXPECT_FALSE(package.isOpen());
    }
}

TEST_F(ResourcePackageTest, EntriesThisBuildCannotReadAreNamedUnsupportedNotDamaged) {
    const std::string content = "what the entry holds";
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(content.data()), uInt(content.size()));
    // A bzip2 entry as a tool with bzip2 writes it: minizip's writer has no bzip2, so a stored
    // entry's method is changed in its local header and its directory entry (the bytes are
    // never reached).
    const std::string bzip2Path = dir / "bzip2.zip";
    // The entry "x" takes index 0, so store/bzip2.txt gets index 1 and is stored. It also makes
    // the entry to patch the second one in the archive.
    ASSERT_TRUE(writeZip(bzip2Path, {{"x", ""}, {"store/bzip2.txt", content}}));
    {
        // The inner block closes the stream at its end, so the patched bytes are on disk before a
        // package opens the file.
        std::fstream file(bzip2Path, std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The method lies 8 bytes into a local header but 10 into a directory entry, which has one
        // more two-byte version field in front.
        for (const auto& [signature, methodAt] : {std::pair<std::string, size_t>{"PK\x03\x04", 8},
                                                  std::pair<std::string, size_t>{"PK\x01\x02", 10}}) {
            // The inner find gives the header of "x"; searching on from one byte later gives the
            // header of store/bzip2.txt.
            const size_t at = bytes.find(signature, bytes.find(signature) + 1);
            ASSERT_NE(std::string::npos, at);
            file.seekp(std::streamoff(at + methodAt));
            // Only the low byte of the two-byte method is written. The high byte is already 0 from
            // the stored method, so the field reads 12.
            file.put(12);
        }
    }
    const std::string secretPath = dir / "secret.zip";
    zipFile zip = zipOpen64(secretPath.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(nullptr, zip);
    zip_fileinfo info{};
    // With a password, minizip needs the CRC of the plain content up front, because it goes into
    // the encryption header written ahead of the data.
    ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip3(zip, "store/secret.txt", &info, nullptr, 0, nullptr, 0, nullptr,
                                           Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8,
                                           Z_DEFAULT_STRATEGY, "password", crc));
    ASSERT_EQ(ZIP_OK, zipWriteInFileInZip(zip, content.data(), unsigned(content.size())));
    ASSERT_EQ(ZIP_OK, zipCloseFileInZip(zip));
    ASSERT_EQ(ZIP_OK, zipClose(zip, nullptr));

    const struct {
        std::string path;
        const char* name;
        const char* why;
    } cases[] = {
        {bzip2Path, "store/bzip2.txt",
         "Package entry 'store/bzip2.txt' is compressed with bzip2 (method 12), which is not supported"},
        {secretPath, "store/secret.txt",
         "Package entry 'store/secret.txt' is encrypted, which is not supported"},
    };
    for (const auto& c : cases) {
        ResourcePackage package;
        ASSERT_TRUE(package.open(c.path));
        EXPECT_TRUE(package.list());
        // Opening and listing succeed for both archives; the log starts after them, so it holds
        // just what openEntry says.
        test::CapturedLog log;
        EXPECT_FALSE(package.openEntry(c.name)->isOpen()) << c.name;
        EXPECT_NE(std::string::npos, log.entries().find(c.why)) << log.entries();
        EXPECT_EQ(std::string::npos, log.entries().find("damaged")) << log.entries();
    }
}

TEST_F(ResourcePackageTest, ContentManagerAsksItsPackagesInOrder) {
    ContentManager manager(ContentManager::Settings{dir.path(), nullptr, false});
    for (const std::string& path : {first, second}) {
        auto package = std::make_unique<ResourcePackage>();
        ASSERT_TRUE(package->open(path));
        // Ownership moves to the manager, and the order of these calls is the order in which
        // packages are asked.
        manager.addPackage(std::move(package));
    }
    manager.setUseFileSystem(false);
    // Both packages hold this name, and the one added first wins. EXPECT_STREQ relies on the NUL
    // that follows a record's data.
    EXPECT_STREQ("zipped-hint", manager.FindResource("store/gui/hint.png")->data());
    // The first package lacks this name, so the search has to go on to the second. No package
    // called data.pak was added: the entry is found by the part after the "!".
    EXPECT_STREQ("only-second", manager.FindResource("data.pak!store/only.txt")->data());

    test::CapturedLog log;
    auto missing = manager.FindResource("store/none.txt");
    EXPECT_FALSE(missing->isOpen());
    const std::string warning = "Element 'store/none.txt' not found in resource package\n";
    const size_t firstAt = log.entries().find(warning);
    ASSERT_NE(std::string::npos, firstAt);
    // Equal positions from find and rfind would mean a single warning; different ones prove at
    // least two.
    EXPECT_NE(firstAt, log.entries().rfind(warning)) << "one warning per package asked";
}

}  // namespace
}  // namespace tesk
