/*
 * Opens one zip archive through minizip and turns a named entry into a content record. The state
 * is the archive handle plus a flag for an archive of no entries; opening sets at most one of them
 * and closing resets both. Lookup works by moving the handle's current entry, and the package
 * record then reads whichever entry is current, so nothing may move the handle between those two
 * steps.
 */
#include "resource/ResourcePackage.h"

#include <unzip.h>

#include <fstream>
#include <iterator>

#include "core/LittleEndian.h"
#include "core/Log.h"
#include "resource/ZipEntry.h"

namespace tesk {

namespace {

constexpr uint32_t kEndOfDirectorySignature = 0x06054b50;
constexpr size_t kEndOfDirectorySize = 22;
constexpr size_t kMaxComment = 0xFFFF;

// An archive of no entries is only its end-of-directory record (and its comment), which minizip
// cannot find at the file's very start.
bool isEmptyArchive(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The stream is opened at its end, so the position is the file size; a failed open gives -1,
    // which the lower bound below turns away.
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    // Only 22 to 65557 bytes can be a lone end record with its comment, so a larger file is
    // refused before it is read into memory.
    if (size < std::streamoff(kEndOfDirectorySize) ||
        size > std::streamoff(kEndOfDirectorySize + kMaxComment)) {
        return false;
    }
    in.seekg(0);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != size_t(size)) {
        return false;
    }
    // The size check guarantees the 22 bytes read here. The comment length must account for every
    // byte after them: a 30-byte file needs a length of 8.
    const auto* at = reinterpret_cast<const uint8_t*>(bytes.data());
    // Signature, both disk numbers, both entry counts, directory size and offset, comment length.
    return le::loadU32(at) == kEndOfDirectorySignature && le::loadU16(at + 4) == 0 &&
           le::loadU16(at + 6) == 0 && le::loadU16(at + 8) == 0 && le::loadU16(at + 10) == 0 &&
           le::loadU32(at + 12) == 0 && le::loadU32(at + 16) == 0 &&
           le::loadU16(at + 20) == bytes.size() - kEndOfDirectorySize;
}

}  // namespace

ResourcePackage::~ResourcePackage() {
    close();
}

bool ResourcePackage::open(const std::string& path) {
    close();
    name_ = path;
    archive_ = unzOpen64(path.c_str());
    // The file is examined only after minizip has refused it; a missing file fails both ways and
    // is logged.
    empty_ = !archive_ && isEmptyArchive(path);
    if (!archive_ && !empty_) {
        Log::error("Can't open resource file '%s'\n", path);
        return false;
    }
    return true;
}

bool ResourcePackage::list() {
    if (!archive_) {
        return empty_;
    }
    int result = unzGoToFirstFile(archive_);
    while (result == UNZ_OK) {
        std::string name;
        ZipEntry::Sizes sizes;
        if (!ZipEntry::currentName(archive_, name) || !ZipEntry::currentSizes(archive_, sizes)) {
            Log::error("List file error\n");
            return false;
        }
        result = unzGoToNextFile(archive_);
    }
    // The walk also stops on a read error, so only the end-of-list code proves that every entry
    // was visited.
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
    empty_ = false;
}

bool ResourcePackage::locate(const std::string& name) {
    // minizip's own lookup refuses names of 256 bytes or more: the directory is walked here.
    std::string found;
    // Without a handle the walk starts at the end of the list and finds nothing. On a match it
    // returns at once, which leaves the archive standing on that entry for openEntry.
    for (int result = archive_ ? unzGoToFirstFile(archive_) : UNZ_END_OF_LIST_OF_FILE; result == UNZ_OK;
         result = unzGoToNextFile(archive_)) {
        if (ZipEntry::currentName(archive_, found) && found == name) {
            return true;
        }
    }
    Log::warning("Element '%s' not found in resource package\n", name);
    return false;
}

std::unique_ptr<ResourceData> ResourcePackage::openEntry(const std::string& name) {
    if (!locate(name)) {
        Log::error("Can't open file '%s' for reading\n", name);
        return std::make_unique<ResourceData>(name);
    }
    return std::make_unique<ResourceData>(name, static_cast<ResourceData::PackageHandle>(archive_));
}

}  // namespace tesk
