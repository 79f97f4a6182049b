#include "support/ImageFixtures.h"

// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <cstring>
#include <stdexcept>

namespace tesk::test {

namespace {

void appendPng(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void put32(std::string& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + i] = char((value >> (8 * i)) & 0xFF);
    }
}

}  // namespace

std::string encodePng(const PngSpec& spec) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG fixture could not be written");
    }
    png_set_write_fn(png, &out, appendPng, nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3) {
        palette.push_back(png_color{spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    }
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    if (!spec.paletteAlpha.empty()) {
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    }
    png_write_info(png, info);
    const size_t rowBytes = spec.rows.size() / spec.height;
    for (uint32_t y = 0; y < spec.height; ++y) {
        png_write_row(png, spec.rows.data() + y * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string encodeJpeg(uint32_t width, uint32_t height, int components, const std::vector<uint8_t>& pixels,
                       int quality) {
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
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + size_t(info.next_scanline) * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

std::string encodeTga(uint32_t width, uint32_t height, int bitsPerPixel, const std::vector<uint8_t>& pixels) {
    std::string out(18, '\0');
    out[2] = 2;  // uncompressed true colour
    out[12] = char(width & 0xFF);
    out[13] = char(width >> 8);
    out[14] = char(height & 0xFF);
    out[15] = char(height >> 8);
    out[16] = char(bitsPerPixel);
    out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
    return out;
}

std::string encodeDdsHeader(const DdsSpec& spec) {
    std::string out(128, '\0');
    put32(out, 0, 0x20534444);
    put32(out, 4, 124);
    put32(out, 8, spec.flags);
    put32(out, 12, spec.height);
    put32(out, 16, spec.width);
    put32(out, 24, spec.depth);
    put32(out, 28, spec.mipCount);
    put32(out, 76, 32);
    put32(out, 80, spec.fourCC != nullptr ? 0x4 : spec.pixelFlags);
    if (spec.fourCC != nullptr) {
        std::memcpy(&out[84], spec.fourCC, 4);
    }
    put32(out, 88, spec.bitCount);
    for (int i = 0; i < 4; ++i) {
        put32(out, 92 + 4 * i, spec.masks[i]);
    }
    put32(out, 108, 0x1000);
    put32(out, 112, spec.caps2);
    return out;
}

}  // namespace tesk::test
