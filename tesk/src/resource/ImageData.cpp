/*
 * Picks the decoder that fits an open image record's kind and hands back its result. The decoders
 * derive from ImageData, and clear is their shared way back to an image without pixels.
 */
#include "resource/ImageData.h"

#include "core/Log.h"
#include "resource/DDSImage.h"
#include "resource/JPGImage.h"
#include "resource/PNGImage.h"
#include "resource/ResourceData.h"
#include "resource/TGAImage.h"

namespace tesk {

// The name, pixelFormat and noMip keep their values. Clearing the vector alone would keep its
// memory, so shrink_to_fit asks for it back.
void ImageData::clear() {
    width = 0;
    height = 0;
    depth = 0;
    bytesPerPixel = 0;
    dataSize = 0;
    mipCount = 0;
    loaded = false;
    pixels.clear();
    pixels.shrink_to_fit();
}

std::unique_ptr<ImageData> loadImage(ResourceData& record) {
    if (!record.isOpen()) {
        Log::error("Can't open image file '%s'\n", record.getName());
        return nullptr;
    }
    switch (record.getKind()) {
        case ResourceKind::Tga:
            return std::make_unique<TGAImage>(record);
        case ResourceKind::Jpg:
            return std::make_unique<JPGImage>(record);
        case ResourceKind::Dds:
            return std::make_unique<DDSImage>(record);
        case ResourceKind::Png:
            return std::make_unique<PNGImage>(record);
        default:
            Log::error("Unknown image format of file '%s'\n", record.getName());
            return nullptr;
    }
}

}  // namespace tesk
