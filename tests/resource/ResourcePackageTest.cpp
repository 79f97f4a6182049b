#include "resource/ResourcePackage.h"

#include <gtest/gtest.h>
#include <zip.h>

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
        const int method = (index++ % 2 == 0) ? Z_DEFLATED : 0;
        good = good && zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                           Z_DEFAULT_COMPRESSION) == ZIP_OK;
        good =
            good && zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
        good = good && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && good;
}

class ResourcePackageTest : public testing::Test {
protected:
    ResourcePackageTest() {
        std::string big;
        for (int i = 0; i < 100000; ++i) {
            big += static_cast<char>('a' + i % 26);
        }
        entries = {{"store/gui/hint.png", "zipped-hint"}, {"store/big.bin", big}, {"store/empty.txt", ""}};
        writeZip(first, entries);
        writeZip(second, {{"store/gui/hint.png", "second-hint"}, {"store/only.txt", "only-second"}});
    }
    std::vector<std::pair<std::string, std::string>> entries;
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
        EXPECT_EQ(0, record->data()[record->getSize()]) << "followed by a NUL";
    }
    // Two records of one package stay independent.
    auto a = package.openEntry("store/gui/hint.png");
    auto b = package.openEntry("store/big.bin");
    char bytes[6] = {};
    EXPECT_EQ(6, a->Read(bytes, 6));
    EXPECT_EQ(std::string("zipped"), std::string(bytes, 6));
    EXPECT_EQ(6, b->Read(bytes, 6));
    EXPECT_EQ(std::string("abcdef"), std::string(bytes, 6));
    EXPECT_EQ(6, a->tell());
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
    auto record = package.openEntry("store/GUI/hint.png");
    EXPECT_FALSE(record->isOpen()) << "entry names are case-sensitive";
    EXPECT_EQ("store/GUI/hint.png", record->getName());
    EXPECT_NE(std::string::npos,
              log.entries().find("Element 'store/GUI/hint.png' not found in resource package\n"));
    EXPECT_NE(std::string::npos, log.entries().find("Can't open file 'store/GUI/hint.png' for reading\n"));
}

TEST_F(ResourcePackageTest, ContentManagerAsksItsPackagesInOrder) {
    ContentManager manager(ContentManager::Settings{dir.path(), nullptr, false});
    for (const std::string& path : {first, second}) {
        auto package = std::make_unique<ResourcePackage>();
        ASSERT_TRUE(package->open(path));
        manager.addPackage(std::move(package));
    }
    manager.setUseFileSystem(false);
    EXPECT_STREQ("zipped-hint", manager.FindResource("store/gui/hint.png")->data());
    EXPECT_STREQ("only-second", manager.FindResource("data.pak!store/only.txt")->data());

    test::CapturedLog log;
    auto missing = manager.FindResource("store/none.txt");
    EXPECT_FALSE(missing->isOpen());
    const std::string warning = "Element 'store/none.txt' not found in resource package\n";
    const size_t firstAt = log.entries().find(warning);
    ASSERT_NE(std::string::npos, firstAt);
    EXPECT_NE(firstAt, log.entries().rfind(warning)) << "one warning per package asked";
}

}  // namespace
}  // namespace tesk
