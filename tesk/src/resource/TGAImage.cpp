#include "resource/TGAImage.h"

#include "core/Log.h"
#include "resource/ResourceData.h"

namespace tesk {

TGAImage::TGAImage(ResourceData& record) {
    name = record.getName();
    uint8_t header[kHeaderSize];
    if (record.seek(0, 0) != 0 || record.Read(header, kHeaderSize) != kHeaderSize) {
        Log::error("TGAImage::TGAImage() TGA file '%s' header error.\n", name);
        return;
    }
    const uint32_t w = uint32_t(header[12]) | uint32_t(header[13]) << 8;
    const uint32_t h = uint32_t(header[14]) | uint32_t(header[15]) << 8;
    const uint16_t bytes = header[16] / 8;
    if (w == 0 || h == 0 || (bytes != 3 && bytes != 4)) {
        Log::error(
            "TGAImage::TGAImage() Wrong TGA file '%s', only 24 and 32 not RLE compressed image supported.\n",
            name);
        return;
    }
    // At most 65535^2 * 4 bytes: checked against what the record holds before allocating.
    const uint64_t size = uint64_t(w) * h * bytes;
    if (size > uint64_t(record.getSize() - kHeaderSize)) {
        Log::error("TGAImage::TGAImage() Can not read TGA file '%s', Unexcpected end of file.\n", name);
        return;
    }
    pixels.resize(size);
    if (record.Read(pixels.data(), int(size)) != int(size)) {
        clear();
        Log::error("TGAImage::TGAImage() Can not read TGA file '%s', Unexcpected end of file.\n", name);
        return;
    }
    width = w;
    height = h;
    depth = 1;
    bytesPerPixel = bytes;
    dataSize = uint32_t(size);
    pixelFormat = bytes == 3 ? PixelFormat::BGR : PixelFormat::BGRA;
    loaded = true;
}

}  // namespace tesk
