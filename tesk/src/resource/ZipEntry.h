#pragma once
// What the package reader needs to know of the current entry of a minizip archive beyond what
// minizip itself gives: its whole name however long (minizip's own lookup refuses names of 256
// bytes or more), whether this build can read its data at all, and its sizes, zip64 entries
// included (an archive written with zip64 extra fields, as "zip -fz" does, stores 0xFFFFFFFF in
// the directory's size fields and the real sizes in the extra field, which this minizip does not
// apply on 64-bit systems). Holds nothing; the caller owns the archive.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tesk {

class ZipEntry {
public:
    struct Sizes {
        uint64_t compressed = 0;
        uint64_t uncompressed = 0;
    };

    // archive: an open unzFile positioned on an entry. False when its information cannot be read.
    static bool currentSizes(void* archive, Sizes& out);
    // The entry's whole name; false when its information cannot be read.
    static bool currentName(void* archive, std::string& out);
    // Why the entry's data cannot be read here ("encrypted", "compressed with bzip2 (method 12)"),
    // or "" when it is stored or deflated and not encrypted, or its information cannot be read.
    static std::string unsupportedReason(void* archive);
    // Applies a zip64 extra field (the whole extra data of a directory entry) to sizes whose
    // 32-bit fields were 0xFFFFFFFF; false when such a field is needed and missing or cut.
    static bool applyZip64Extra(const uint8_t* extra, size_t length, Sizes& sizes);
};

}  // namespace tesk
