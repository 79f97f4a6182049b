/*
 * Sets up libpng to read from a record and decodes the picture into the image's pixel block. The
 * constructor owns the libpng structures and the row table, and decode() does the work behind a
 * setjmp. A libpng error in there travels from onPngError() back to that setjmp, decode() returns
 * false, and the constructor clears the image. The structures are destroyed on both paths.
 */
#include "resource/PNGImage.h"

#include <png.h>

#include <csetjmp>

#include "core/Log.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

void onPngError(png_structp png, png_const_charp message) {
    // This is the image passed as the error pointer when the read structure was created.
    const auto* image = static_cast<const PNGImage*>(png_get_error_ptr(png));
    Log::error("PNGImage::PNGImage() PNG file '%s' loading error: %s\n", image->name, message);
    // libpng requires that an error handler doesn't return, so control jumps to the setjmp in
    // decode().
    png_longjmp(png, 1);
}

// Warnings (unknown profiles, odd chunks) leave a usable picture.
void onPngWarning(png_structp, png_const_charp) {}

}  // namespace

PNGImage::PNGImage(ResourceData& record) {
    // The name has to be set before libpng is started, because the error handler prints it.
    name = record.getName();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onPngError, onPngWarning);
    if (png == nullptr) {
        Log::error("PNGImage::PNGImage() PNG initialization error. Can't create read structure\n");
        return;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        Log::error("PNGImage::PNGImage() PNG initialization error. Can't create info structure\n");
        return;
    }
    // The record may have been read from already, and decoding needs the first byte.
    record.seek(0, 0);
    png_set_read_fn(png, &record, &PNGImage::ReadData);
    // libpng refuses a picture with a longer side while it reads the header, before decode()
    // allocates pixels for it.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    std::vector<unsigned char*> rows;
    if (!decode(png, info, rows)) {
        // A failure halfway may leave rows already decoded, and they are dropped here.
        clear();
    }
    png_destroy_read_struct(&png, &info, nullptr);
}

void PNGImage::ReadData(png_struct_def* png, unsigned char* out, size_t length) {
    // libpng expects exactly length bytes and has no return value to look at, so a short read must
    // be raised with png_error(), which doesn't come back.
    auto* record = static_cast<ResourceData*>(png_get_io_ptr(png));
    if (record == nullptr) {
        Log::error("PNGImage::ReadData() PNG data can not be readed. End of  file reached\n");
        png_error(png, "no data to read");
    }
    // A file cut short: the error handler's one line names the file.
    if (length > size_t(INT32_MAX) || record->Read(out, int(length)) != int(length)) {
        png_error(png, "read past the end of the data");
    }
}

// libpng reports errors by a long jump back here; nothing with a destructor lives in the frames
// it skips (rows belongs to the caller, the pixels to the image).
bool PNGImage::decode(png_struct_def* png, png_info_def* info, std::vector<unsigned char*>& rows) {
    // An error in a libpng call below makes setjmp return a second time, with a non-zero value.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    // The conversions must be requested after png_read_info() and before png_read_update_info().
    // The tests use the colour type and depth of the file, not those of the converted rows.
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_set_tRNS_to_alpha(png);
    }
    // Keeps the high byte of each sample, so 0x12FF becomes 0x12.
    if (bitDepth == 16) {
        png_set_strip_16(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    png_set_interlace_handling(png);
    // From here on libpng describes the converted rows: a palette picture now has 3 channels, or 4
    // if it came with transparency. The sizes below must be asked for after this call.
    png_read_update_info(png, info);

    const uint32_t w = png_get_image_width(png, info);
    const uint32_t h = png_get_image_height(png, info);
    const int channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    if (channels != 3 && channels != 4) {
        Log::error("PNGImage::PNGImage() Color type of PNG file '%s' not supported\n", name);
        return false;
    }
    // One block holds the rows back to back and the row table points into it, so pixels mustn't be
    // resized until the reading is done. A 100 by 50 RGB picture with 300 bytes per row takes
    // 15000 bytes, and row 2 starts at 600.
    pixels.resize(rowBytes * h);
    rows.resize(h);
    for (uint32_t row = 0; row < h; ++row) {
        rows[row] = pixels.data() + row * rowBytes;
    }
    png_read_image(png, rows.data());
    // Reads the chunks after the pixels, so damage there fails the picture as well.
    png_read_end(png, nullptr);

    // The description is filled in after the last call that can jump away.
    width = w;
    height = h;
    depth = 1;
    bytesPerPixel = uint16_t(channels);
    dataSize = uint32_t(pixels.size());
    pixelFormat = channels == 3 ? PixelFormat::RGB : PixelFormat::RGBA;
    loaded = true;
    return true;
}

}  // namespace tesk
