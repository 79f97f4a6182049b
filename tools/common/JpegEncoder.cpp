/*
 * Compresses raw pixels to JPEG in one pass of libjpeg, into a buffer that the library allocates
 * and grows, then copies the result into a string.
 */
#include "common/JpegEncoder.h"

// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdlib>

namespace quorlund::writers {

std::string JpegEncoder::encode(uint32_t width, uint32_t height, int components,
                                const std::vector<uint8_t>& pixels, int quality) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        // Rows are packed without padding, so row 2 of a 10 pixel wide RGB picture starts at byte
        // 60.
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + size_t(info.next_scanline) * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The copy comes after jpeg_finish_compress, which sets the final buffer and size.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    // jpeg_destroy_compress does not release the jpeg_mem_dest buffer; the caller has to.
    std::free(buffer);
    return out;
}

}  // namespace quorlund::writers
