#include "resource/ResourcePackage.h"

#include <unzip.h>

#include "core/Log.h"
#include "resource/ZipEntry.h"

namespace tesk {

namespace {

// Entry names longer than this are not read whole; minizip cuts them.
constexpr size_t kEntryNameSize = 256;

}  // namespace

ResourcePackage::~ResourcePackage() {
    close();
}

bool ResourcePackage::open(const std::string& path) {
    close();
    name_ = path;
    archive_ = unzOpen64(path.c_str());
    if (!archive_) {
        Log::error("Can't open resource file '%s'\n", path);
        return false;
    }
    return true;
}

bool ResourcePackage::list() {
    if (!archive_) {
        return false;
    }
    int result = unzGoToFirstFile(archive_);
    while (result == UNZ_OK) {
        char name[kEntryNameSize + 1] = {};
        ZipEntry::Sizes sizes;
        if (unzGetCurrentFileInfo64(archive_, nullptr, name, sizeof(name), nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            !ZipEntry::currentSizes(archive_, sizes)) {
            Log::error("List file error\n");
            return false;
        }
        result = unzGoToNextFile(archive_);
    }
    if (result != UNZ_END_OF_LIST_OF_FILE) {
        Log::error("List file error\n");
        return false;
    }
    return true;
}

void ResourcePackage::close() {
    if (archive_) {
        unzClose(archive_);
        archive_ = nullptr;
    }
}

bool ResourcePackage::locate(const std::string& name) {
    if (!archive_ || unzLocateFile(archive_, name.c_str(), 1) != UNZ_OK) {
        Log::warning("Element '%s' not found in resource package\n", name);
        return false;
    }
    return true;
}

std::unique_ptr<ResourceData> ResourcePackage::openEntry(const std::string& name) {
    if (!locate(name)) {
        Log::error("Can't open file '%s' for reading\n", name);
        return std::make_unique<ResourceData>(name);
    }
    return std::make_unique<ResourceData>(name, static_cast<ResourceData::PackageHandle>(archive_));
}

}  // namespace tesk
