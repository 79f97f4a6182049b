#pragma once
// Decoder of JPEG pictures through libjpeg, from the record's bytes in memory, into 8-bit RGB
// (greyscale pictures are widened; CMYK ones are refused). Data missing at the end reads as the
// end of the picture. libjpeg's errors are logged and give an empty image.
#include "resource/ImageData.h"

struct jpeg_common_struct;
struct jpeg_decompress_struct;

namespace tesk {

class JPGImage : public ImageData {
public:
    explicit JPGImage(ResourceData& record);

    // libjpeg's message output: logs the decoder's message as an error.
    static void OutputMessage(jpeg_common_struct* info);

private:
    bool decode(jpeg_decompress_struct& info);
};

}  // namespace tesk
