/*
 * Encodes the picture in memory, then writes it; an empty encoding returns false before the file
 * write is tried.
 */
#include "PngWriter.h"

#include "common/ByteFile.h"
#include "common/PngEncoder.h"

namespace quorlund::models {

bool PngWriter::write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    const std::string png = writers::PngEncoder::encodeRgba(width, height, rgba);
    return !png.empty() && writers::ByteFile::write(path, png);
}

}  // namespace quorlund::models
