/*
 * Builds a PNG in a string by giving libpng a write callback that appends each chunk of output.
 * The header, palette and transparency are set first, then the rows follow one at a time. An empty
 * string stands for failure, and the RGBA entry point checks its sizes before it hands over to the
 * general one.
 */
#include "common/PngEncoder.h"

#include <png.h>

#include <csetjmp>

namespace quorlund::writers {
namespace {

void appendPng(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

}  // namespace

std::string PngEncoder::encode(const PngSpec& spec) {
    if (spec.width == 0 || spec.height == 0) {
        return {};
    }
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // libpng reports errors by jumping back here, so a refused header or row ends in this branch
    // and the partial output is dropped.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendPng, flushNothing);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Only whole triples are taken: 7 bytes give two colours and the last byte is ignored.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3) {
        palette.push_back(png_color{spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    }
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    if (!spec.paletteAlpha.empty()) {
        png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()),
                     nullptr);
    }
    png_write_info(png, info);
    // The row length comes from the data, so packed depths need no special case: 20 bytes over 10
    // rows is 2 bytes a row.
    const size_t rowBytes = spec.rows.size() / spec.height;
    for (uint32_t y = 0; y < spec.height; ++y) {
        png_write_row(png, spec.rows.data() + y * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string PngEncoder::encodeRgba(int width, int height, const std::vector<uint8_t>& rgba) {
    // The signs are checked before the casts, and the product is formed in size_t so that it does
    // not overflow int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        return {};
    }
    return encode(
        PngSpec(static_cast<uint32_t>(width), static_cast<uint32_t>(height), PNG_COLOR_TYPE_RGBA, 8, rgba));
}

}  // namespace quorlund::writers
