#pragma once
// Decoder of uncompressed 24- and 32-bit TGA pictures into BGR or BGRA pixels, rows as stored.
#include "resource/ImageData.h"

namespace tesk {

class TGAImage : public ImageData {
public:
    static constexpr int kHeaderSize = 18;

    // Reads the record from its start.
    explicit TGAImage(ResourceData& record);
};

}  // namespace tesk
