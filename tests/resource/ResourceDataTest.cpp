/*
 * Checks ResourceData, the record through which store content is read from memory or from an open
 * file. The tests cover how a record gets its kind from its name, and how raw, typed and string
 * reads behave at the end of the content. They also cover cutting out a part as a new record,
 * moving a file into memory when data() is called, and walking parsed XML. Read, seek and tell
 * share one position, so many checks ask for it after a failure to show that a refused call did
 * not move it.
 */
#include "resource/ResourceData.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <fstream>

#include "core/LittleEndian.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace tesk {
namespace {

// Each byte holds its own offset, so a value that was read tells where it came from.
std::string hundredBytes() {
    std::string bytes(100, '\0');
    for (int i = 0; i < 100; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<char>(i);
    }
    return bytes;
}

// Only the text after the last dot of the file name counts, and it must match in lower case. In
// "store/a.b/c" the dot belongs to a folder, and in "store/MTF_1.0" the ending is no known kind,
// so both give None.
TEST(ResourceData, KindComesFromTheLastExtensionCaseSensitively) {
    const struct {
        const char* name;
        ResourceKind kind;
    } cases[] = {
        {"store/models/a.mobva", ResourceKind::Mobva},
        {"store/a.b/c", ResourceKind::None},
        {"x.PNG", ResourceKind::None},
        {"x.png", ResourceKind::Png},
        {"store/music/song.ogg", ResourceKind::Ogg},
        {"store/MTF_1.0", ResourceKind::None},
        {"noextension", ResourceKind::None},
        {"a.tar.vobva", ResourceKind::Vobva},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(item.kind, ResourceData(item.name).getKind()) << item.name;
    }
    EXPECT_TRUE(ResourceData("a.moxsa").isAnimation());
    EXPECT_FALSE(ResourceData("a.mob").isAnimation());
    // A kind given to a memory record wins over the name.
    EXPECT_EQ(ResourceKind::Wav, ResourceData("a.png", std::string("x"), ResourceKind::Wav).getKind());
}

// A record made from a name alone stays usable as an object: it keeps its name, and each read
// reports failure through its return value.
TEST(ResourceData, NameOnlyRecordFailsEveryRead) {
    ResourceData record("store/missing.png");
    char byte = 0;
    std::string text = "kept";
    EXPECT_FALSE(record.isOpen());
    EXPECT_EQ(-1, record.Read(&byte, 1));
    EXPECT_EQ(-1, record.seek(0, 0));
    EXPECT_EQ(-1, record.tell());
    EXPECT_EQ(nullptr, record.data());
    EXPECT_FALSE(record.readString(text));
    EXPECT_EQ(nullptr, record.getXmlElement());
    EXPECT_EQ("store/missing.png", record.getName());
}

// A request for more than is left is refused as a whole: with 5 bytes remaining, asking for 10
// copies nothing and leaves the position at 95. A count of -1 means all the rest, so the caller's
// buffer must be large enough for it. Other negative counts are errors.
TEST(ResourceData, MemoryReadsStayInsideTheContent) {
    test::CapturedLog log;
    ResourceData record("blob", hundredBytes());
    char out[16] = {};
    ASSERT_EQ(95, record.seek(95, 0));
    EXPECT_EQ(-1, record.Read(out, 10));
    EXPECT_NE(std::string::npos, log.entries().find("ResourceData::Read() Buffer overflow\n"));
    EXPECT_EQ(95, record.tell());
    EXPECT_EQ(5, record.Read(out, -1));
    EXPECT_EQ(99, out[4]);
    EXPECT_EQ(100, record.tell());

    // Counts and positions from damaged files must never reach the copy.
    ASSERT_EQ(0, record.seek(0, 0));
    EXPECT_EQ(-1, record.Read(out, -2));
    EXPECT_EQ(-1, record.Read(out, 0x7fffffff));
    EXPECT_EQ(-1, record.seek(101, 0));
    // Origin 1 counts from the current position, here 0, so this would land before the start.
    EXPECT_EQ(-1, record.seek(-1, 1));
    EXPECT_EQ(0, record.tell());
    EXPECT_EQ(10, record.seek(10, 1));
    EXPECT_EQ(10, record.seek(5, 7)) << "an unknown origin changes nothing";
}

// Seven bytes are split into one, two and four, lowest byte first: 02 03 gives 0x0302 and 04 to 07
// give 0x07060504. Nothing is left after that.
TEST(ResourceData, TypedReadsAreLittleEndianAndZeroOnShortReads) {
    ResourceData record("n", std::string("\x01\x02\x03\x04\x05\x06\x07", 7));
    uint8_t u8 = 0xff;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    EXPECT_TRUE(record.readU8(u8));
    EXPECT_EQ(1, u8);
    EXPECT_TRUE(record.readU16(u16));
    EXPECT_EQ(0x0302, u16);
    EXPECT_TRUE(record.readU32(u32));
    EXPECT_EQ(0x07060504u, u32);
    // Set to a nonzero value so that the check below can see the failed read clear it.
    u32 = 5;
    EXPECT_FALSE(record.readU32(u32));
    EXPECT_EQ(0u, u32);
    char bytes[4] = {'a', 'b', 'c', 'd'};
    EXPECT_FALSE(record.readBytes(bytes, 4));
    EXPECT_EQ(0, bytes[0]);
    EXPECT_FALSE(record.readBytes(bytes, -3));
}

// A string is stored as a 32-bit length followed by its characters. Lengths 0 and -1 succeed but
// leave the output as it was, so a caller that wants an empty string must clear it beforehand. A
// length beyond the remaining bytes, or one that is itself cut short, fails and also keeps the old
// value.
TEST(ResourceData, ReadStringKeepsTheOutputForEmptyAndRefusesOverlongLengths) {
    const struct {
        // The byte counts are given explicitly because the content contains zeros. In the cases
        // below, "abc" is a literal of its own, as a, b and c would otherwise be read as further
        // digits of the hex escape before them.
        std::string bytes;
        bool result;
        std::string out;
    } cases[] = {
        {std::string("\x00\x00\x00\x00", 4), true, "previous"},
        {std::string("\xff\xff\xff\xff", 4), true, "previous"},
        {std::string("\x03\x00\x00\x00"
                     "abc",
                     7),
         true, "abc"},
        {std::string("\x04\x00\x00\x00"
                     "abc",
                     7),
         false, "previous"},
        {std::string("\xff\xff\xff\x7f"
                     "abc",
                     7),
         false, "previous"},
        {std::string("\x03\x00", 2), false, "previous"},
    };
    for (const auto& item : cases) {
        ResourceData record("s", item.bytes);
        std::string out = "previous";
        EXPECT_EQ(item.result, record.readString(out)) << item.out;
        EXPECT_EQ(item.out, out);
    }
}

// A range that does not fit gives a closed record, not a null pointer. At 90 only 10 bytes are
// left, so 20 is too many. Adding the two values of 0x7fffff00 would overflow a 32-bit int, so the
// check must not rely on their plain sum.
TEST(ResourceData, SubResourceCopiesInsideTheRangeOnly) {
    ResourceData record("store/a.mob", hundredBytes());
    EXPECT_FALSE(record.subResource(90, 20, ResourceKind::None)->isOpen());
    EXPECT_FALSE(record.subResource(-5, 10, ResourceKind::None)->isOpen());
    EXPECT_FALSE(record.subResource(10, -7, ResourceKind::None)->isOpen());
    EXPECT_FALSE(record.subResource(0x7fffff00, 0x7fffff00, ResourceKind::None)->isOpen());
    // A count of -1 takes everything up to the end, here 10 bytes. With kind None the new record
    // gets its kind from the name it inherits, while a given kind wins.
    auto tail = record.subResource(90, -1, ResourceKind::None);
    ASSERT_TRUE(tail->isOpen());
    EXPECT_EQ(10, tail->getSize());
    EXPECT_EQ(90, tail->data()[0]);
    // One zero byte follows the content, so it can also be used as a C string.
    EXPECT_EQ(0, tail->data()[10]);
    EXPECT_EQ(ResourceKind::Mob, tail->getKind());
    EXPECT_EQ("store/a.mob", tail->getName());
    EXPECT_EQ(ResourceKind::Png, record.subResource(0, 4, ResourceKind::Png)->getKind());
}

// Calling data() reads the whole file into memory, changes the source and closes the descriptor.
// The record owns that descriptor from construction on, so the caller must not close it. Reading
// goes on from the same position, so the byte read last is 12.
TEST(ResourceData, FileRecordBecomesMemoryOnDataKeepingItsPosition) {
    test::TempDir dir;
    const std::string path = dir / "f.bin";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is opened below.
    std::ofstream(path, std::ios::binary) << hundredBytes();
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ResourceData record("store/f.bin", fd);
    ASSERT_TRUE(record.isOpen());
    EXPECT_EQ(ResourceSource::File, record.getSource());
    EXPECT_EQ(100, record.getSize());
    ASSERT_EQ(12, record.seek(12, 0));
    EXPECT_EQ(-1, record.seek(200, 0));
    const char* data = record.data();
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(ResourceSource::Memory, record.getSource());
    EXPECT_EQ(12, record.tell());
    EXPECT_EQ(50, data[50]);
    EXPECT_EQ(0, data[100]);
    EXPECT_EQ(-1, fcntl(fd, F_GETFD)) << "the descriptor is closed";
    uint8_t byte = 0;
    EXPECT_TRUE(record.readU8(byte));
    EXPECT_EQ(12, byte);
}

// Pieces of every size, across the read window's edges, after seeks both ways, and a short read
// at the end give the file's own bytes.
TEST(ResourceData, FileReadsInAnyPiecesGiveTheFilesBytes) {
    test::TempDir dir;
    const std::string path = dir / "big.bin";
    std::string bytes(200 * 1024 + 7, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The second term makes blocks differ: i * 7 alone repeats every 256 bytes, so data from
        // the wrong window could look right. With it, offset 0 holds 0 and offset 65536 holds 5.
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    }
    std::ofstream(path, std::ios::binary) << bytes;
    ResourceData record("store/big.bin", ::open(path.c_str(), O_RDONLY));
    ASSERT_TRUE(record.isOpen());
    struct Step {
        int seekTo;  // -1: read on from where the last read ended
        int count;
        int expected;
    };
    const int size = static_cast<int>(bytes.size());
    // Unlike a memory record, a file record gives what is left when asked for too much: 16 bytes
    // requested 5 before the end return 5, and the next read returns 0. The steps depend on their
    // order, since -1 goes on from where the last one stopped.
    const Step steps[] = {
        {-1, 4, 4},          {-1, 65530, 65530},  {-1, 10, 10},  // across the first window's end
        {100, 3, 3},         {-1, 150000, 150000},               // back, then one large piece
        {size - 5, 16, 5},   {-1, 4, 0},                          // short at the end, then nothing
        {65535, 2, 2},       {0, -1, size},                      // the rest from the start
    };
    for (const Step& step : steps) {
        if (step.seekTo >= 0) {
            ASSERT_EQ(step.seekTo, record.seek(step.seekTo, 0));
        }
        const int at = record.tell();
        std::string got(static_cast<size_t>(step.count == -1 ? size : step.count), '\0');
        ASSERT_EQ(step.expected, record.Read(got.data(), step.count)) << "at " << at;
        EXPECT_EQ(bytes.substr(static_cast<size_t>(at), static_cast<size_t>(step.expected)),
                  got.substr(0, static_cast<size_t>(step.expected)))
            << "at " << at;
        EXPECT_EQ(at + step.expected, record.tell());
    }
    // Offset 1 makes the number start at an odd address within the file.
    ASSERT_EQ(1, record.seek(1, 0));
    uint32_t number = 0;
    ASSERT_TRUE(record.readU32(number));
    EXPECT_EQ(le::loadU32(reinterpret_cast<const uint8_t*>(bytes.data() + 1)), number);
}

TEST(ResourceData, AFileTooLargeForARecordIsNamedSoAndAFolderIsNoFile) {
    test::TempDir dir;
    const std::string big = dir / "big.bin";
    // Sparse: two gigabytes that take no room.
    const int write = ::open(big.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(write, 0);
    // The shift is done in off_t because 1 << 31 does not fit in a plain int. The result,
    // 2147483648 bytes, is just above the limit in the message, which is one below the largest
    // 32-bit int.
    ASSERT_EQ(0, ::ftruncate(write, off_t(1) << 31));
    ::close(write);
    test::CapturedLog log;
    ResourceData large("store/big.bin", ::open(big.c_str(), O_RDONLY));
    EXPECT_FALSE(large.isOpen());
    EXPECT_NE(std::string::npos,
              log.entries().find("'store/big.bin' is too large (2147483648 bytes, at most 2147483646)"))
        << log.entries();
    // Opening a folder read-only gives a valid descriptor, so the record has to find out for
    // itself that it is no regular file.
    ResourceData folder("store/folder", ::open(dir.path().c_str(), O_RDONLY));
    EXPECT_FALSE(folder.isOpen());
    EXPECT_NE(std::string::npos, log.entries().find("'store/folder' is not a readable file"))
        << log.entries();
}

// Two pops follow a single push: the surplus one must leave the root in place, so an unbalanced
// walk never ends up without an element.
TEST(ResourceData, XmlWalkKeepsTheRootAndMalformedTextLogsOnce) {
    ResourceData record("store/a.xml", std::string("<root a='1'>\n  <child>x   y</child>\n</root>"));
    tinyxml2::XMLElement* root = record.getXmlElement();
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("root", root->Name());
    record.pushXmlElement(root->FirstChildElement("child"));
    EXPECT_STREQ("child", record.getXmlElement()->Name());
    EXPECT_STREQ("x y", record.getXmlElement()->GetText()) << "white space is condensed";
    record.popXmlElement();
    record.popXmlElement();
    EXPECT_EQ(root, record.getXmlElement());

    test::CapturedLog log;
    ResourceData broken("store/bad.xml", std::string("<root>\n<open>\n</root>"));
    EXPECT_EQ(nullptr, broken.getXmlElement());
    // The second call checks that the failure is remembered: the text is not reported again, which
    // the search from both ends of the log confirms.
    EXPECT_EQ(nullptr, broken.getXmlElement());
    const std::string entries = log.entries();
    EXPECT_NE(std::string::npos, entries.find("store/bad.xml:2 ")) << entries;
    EXPECT_EQ(entries.find("store/bad.xml"), entries.rfind("store/bad.xml"));
}

}  // namespace
}  // namespace tesk
