#pragma once
// Decoder of 24- and 32-bit true-colour TGA pictures, plain or run-length coded, into BGR or
// BGRA pixels, rows as stored; at most kMaxSide pixels on a side.
#include "resource/ImageData.h"

namespace tesk {

class TGAImage : public ImageData {
public:
    static constexpr int kHeaderSize = 18;

    // Reads the record from its start.
    explicit TGAImage(ResourceData& record);
};

}  // namespace tesk
