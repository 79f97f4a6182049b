#pragma once
// Decoder of 2-D DDS pictures: DXT1/3/5 blocks kept as stored, and uncompressed 24-bit or
// 32-bit colour with the usual masks turned into RGB or RGBA. Sizes and the mip chain a header
// declares are checked against the bytes the file holds.
#include "resource/ImageData.h"

namespace tesk {

class DDSImage : public ImageData {
public:
    explicit DDSImage(ResourceData& record);
};

}  // namespace tesk
