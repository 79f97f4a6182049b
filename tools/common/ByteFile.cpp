/*
 * Creates or truncates a file and writes a string's bytes to it unchanged.
 */
#include "common/ByteFile.h"

#include <cstdio>

namespace quorlund::writers {

bool ByteFile::write(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so the file is closed even after a short write; its own result counts
    // because it flushes buffered bytes.
    return std::fclose(file) == 0 && written;
}

}  // namespace quorlund::writers
