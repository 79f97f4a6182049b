// Feeds arbitrary bytes to the zip package reader as an archive on disk, then opens and reads
// every entry it lists through package records.
#include <unistd.h>
#include <unzip.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/Strings.h"
#include "resource/ResourcePackage.h"
#include "resource/ZipEntry.h"
#include "support/QuietProcess.h"

using namespace tesk;

namespace {
std::string archivePath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietProcess("fuzz_package");
    archivePath = getTempPath() + "fuzz_package_" + std::to_string(getpid()) + ".zip";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(archivePath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ResourcePackage package;
    if (!package.open(archivePath)) {
        return 0;
    }
    package.list();
    // The entry names, read the way a build that ships archives would know them.
    std::vector<std::string> names;
    unzFile zip = unzOpen64(archivePath.c_str());
    for (int result = zip ? unzGoToFirstFile(zip) : UNZ_END_OF_LIST_OF_FILE;
         result == UNZ_OK && names.size() < 64; result = unzGoToNextFile(zip)) {
        std::string name;
        if (!ZipEntry::currentName(zip, name)) {
            break;
        }
        names.push_back(std::move(name));
    }
    if (zip) {
        unzClose(zip);
    }
    for (const std::string& name : names) {
        auto record = package.openEntry(name);
        if (record->isOpen()) {
            const char* bytes = record->data();
            if (!bytes || bytes[record->getSize()] != '\0') {
                std::abort();
            }
        }
    }
    package.openEntry("store/none");
    return 0;
}
