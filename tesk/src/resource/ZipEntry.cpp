/*
 * Queries the current entry of a minizip archive for its name, its sizes and any reason its data
 * cannot be read. Every query works on the entry the caller has positioned the archive on and does
 * not move it. Variable-length parts take two calls, one for the lengths and one to fill a buffer
 * of that length. Sizes that do not fit the 32-bit fields are then taken from the extra data.
 */
#include "resource/ZipEntry.h"

#include <unzip.h>

#include <algorithm>
#include <vector>

namespace tesk {

namespace {

constexpr uint16_t kZip64ExtraId = 0x0001;
// A 32-bit size field holding this value means that the real size is in the extra field.
constexpr uint64_t kSizeInExtra = 0xFFFFFFFFu;
// The largest extra field a directory entry can carry (its length is 16-bit).
constexpr size_t kMaxExtra = 0xFFFF;
// The general-purpose flag bit of an encrypted entry.
constexpr uint32_t kFlagEncrypted = 0x1;
constexpr uint32_t kMethodStored = 0;
constexpr uint32_t kMethodDeflated = 8;

// Names of the compression methods that zip tools write, for the log.
const char* methodName(uint32_t method) {
    switch (method) {
        case 1:
            return "shrink";
        case 6:
            return "implode";
        case 9:
            return "deflate64";
        case 12:
            return "bzip2";
        case 14:
            return "LZMA";
        case 93:
            return "Zstandard";
        case 95:
            return "xz";
        case 98:
            return "PPMd";
        default:
            return "an unknown method";
    }
}

uint16_t read16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

uint64_t read64(const uint8_t* p) {
    uint64_t value = 0;
    // Starts at the highest byte, p[7], so that p[0] ends up lowest, whatever the host's byte
    // order.
    for (int i = 7; i >= 0; --i) {
        value = value << 8 | p[i];
    }
    return value;
}

}  // namespace

bool ZipEntry::applyZip64Extra(const uint8_t* extra, size_t length, Sizes& sizes) {
    // Both needs are noted before either size is overwritten, since they fix the layout: if only
    // the compressed size is full, its value sits at offset 0, otherwise it follows at offset 8.
    const bool needUncompressed = sizes.uncompressed == kSizeInExtra;
    const bool needCompressed = sizes.compressed == kSizeInExtra;
    if (!needUncompressed && !needCompressed) {
        return true;
    }
    size_t at = 0;
    // Each block starts with a 2-byte id and a 2-byte length, so a foreign block with 9 bytes of
    // data is passed by moving 13.
    while (at + 4 <= length) {
        const uint16_t id = read16(extra + at);
        const size_t size = read16(extra + at + 2);
        const uint8_t* data = extra + at + 4;
        if (at + 4 + size > length) {
            return false;
        }
        if (id == kZip64ExtraId) {
            // The values present are, in order, those whose 32-bit field was full.
            size_t used = 0;
            if (needUncompressed) {
                if (used + 8 > size) {
                    return false;
                }
                sizes.uncompressed = read64(data + used);
                used += 8;
            }
            if (needCompressed) {
                if (used + 8 > size) {
                    // With both sizes needed and only 8 bytes present, the uncompressed size has
                    // already been replaced when this fails, so sizes must not be used after
                    // false.
                    return false;
                }
                sizes.compressed = read64(data + used);
            }
            return true;
        }
        at += 4 + size;
    }
    return false;
}

bool ZipEntry::currentName(void* archive, std::string& out) {
    unz_file_info64 info{};
    // With no buffers given, this call yields only the fixed fields, among them the name length.
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return false;
    }
    // One byte more than the name, for the terminator minizip adds when there is room.
    std::string name(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(archive, nullptr, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
        return false;
    }
    // Drops the extra terminator byte; out is assigned only after both calls succeed, so a failure
    // leaves it as it was.
    name.resize(info.size_filename);
    out = std::move(name);
    return true;
}

std::string ZipEntry::unsupportedReason(void* archive) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return {};
    }
    // Encryption is tested first, so an encrypted bzip2 entry is reported only as "encrypted".
    if ((info.flag & kFlagEncrypted) != 0) {
        return "encrypted";
    }
    if (info.compression_method != kMethodStored && info.compression_method != kMethodDeflated) {
        return std::string("compressed with ") + methodName(uint32_t(info.compression_method)) + " (method " +
               std::to_string(info.compression_method) + ")";
    }
    return {};
}

bool ZipEntry::currentSizes(void* archive, Sizes& out) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        return false;
    }
    out.compressed = info.compressed_size;
    out.uncompressed = info.uncompressed_size;
    // Ordinary entries finish here, without the second query for the extra data.
    if (out.compressed != kSizeInExtra && out.uncompressed != kSizeInExtra) {
        return true;
    }
    std::vector<uint8_t> extra(std::min<size_t>(info.size_file_extra, kMaxExtra));
    if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, extra.data(), uLong(extra.size()), nullptr, 0) !=
        UNZ_OK) {
        return false;
    }
    return applyZip64Extra(extra.data(), extra.size(), out);
}

}  // namespace tesk
