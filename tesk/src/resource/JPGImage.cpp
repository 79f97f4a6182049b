/*
 * Decodes a JPEG held in memory into tightly packed RGB rows through libjpeg. The constructor sets
 * up an error manager and a memory source on its own stack, decode makes the libjpeg calls in the
 * order they need, and a failed decode is wiped by clear. Errors leave libjpeg by a long jump back
 * into decode, so the clean-up sits in the constructor, whose frame outlives the jump.
 */
#include "resource/JPGImage.h"

// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>

#include "core/Log.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

// base must stay the first member: libjpeg hands back only a pointer to it, and onError and decode
// cast that pointer to the whole structure.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void onError(j_common_ptr info) {
    (*info->err->output_message)(info);
    // libjpeg requires that error_exit does not return; the jump lands at decode's setjmp.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

// Past the end of the data the decoder is handed an end-of-image marker (with a warning), so a
// truncated file still decodes what it holds.
boolean fillInput(j_decompress_ptr info) {
    WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = sizeof(kEndOfImage);
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count) {
    if (count <= 0) {
        return;
    }
    // A skip beyond the buffer ends the data: the end marker replaces what is left, so the read
    // pointer does not run past the record.
    if (size_t(count) > info->src->bytes_in_buffer) {
        fillInput(info);
        return;
    }
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= size_t(count);
}

}  // namespace

void JPGImage::OutputMessage(jpeg_common_struct* info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    Log::error("JPGImage::OutputMessage() Jpeg loading error: %s\n", message);
}

JPGImage::JPGImage(ResourceData& record) {
    name = record.getName();
    const char* bytes = record.data();
    if (bytes == nullptr) {
        Log::error("JPGImage::JPGImage() Jpeg file '%s' loading error.\n", name);
        return;
    }
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.output_message = OutputMessage;
    jpeg_source_mgr source{};
    source.next_input_byte = reinterpret_cast<const JOCTET*>(bytes);
    source.bytes_in_buffer = size_t(record.getSize());
    source.init_source = initSource;
    source.fill_input_buffer = fillInput;
    source.skip_input_data = skipInput;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = termSource;

    info.src = &source;
    if (!decode(info)) {
        clear();
    }
    // Runs after success and failure alike; the structure was zeroed at its declaration, so this
    // works even when creating the decoder failed.
    jpeg_destroy_decompress(&info);
}

// libjpeg's errors land on the jump target here; nothing with a destructor lives in the frames
// they skip (the pixels belong to the image, the structures to the caller).
bool JPGImage::decode(jpeg_decompress_struct& info) {
    if (setjmp(reinterpret_cast<ErrorManager*>(info.err)->jump)) {
        Log::error("JPGImage::JPGImage() Jpeg file '%s' loading error.\n", name);
        return false;
    }
    // jpeg_create_decompress clears the source pointer with the rest of the structure, so it is
    // saved here and put back.
    jpeg_source_mgr* source = info.src;
    jpeg_create_decompress(&info);
    info.src = source;
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        Log::error("JPGImage::JPGImage() Jpeg file '%s' uses CMYK colours, which are not supported.\n", name);
        return false;
    }
    if (info.image_width > kMaxSide || info.image_height > kMaxSide) {
        Log::error("JPGImage::JPGImage() Jpeg file '%s' is too large (%u x %u).\n", name, info.image_width,
                   info.image_height);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const size_t stride = size_t(info.output_width) * info.output_components;
    // Rows have no padding: a picture 5 pixels wide has a stride of 15 bytes. With both sides at
    // most 8192 the total is at most 201326592 bytes, which fits dataSize.
    pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + size_t(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    width = info.output_width;
    height = info.output_height;
    depth = 1;
    bytesPerPixel = uint16_t(info.output_components);
    dataSize = uint32_t(pixels.size());
    pixelFormat = PixelFormat::RGB;
    jpeg_finish_decompress(&info);
    loaded = true;
    return true;
}

}  // namespace tesk
