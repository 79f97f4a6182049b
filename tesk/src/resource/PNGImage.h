#pragma once
// Decoder of PNG pictures through libpng. Every picture comes out as 8-bit RGB or RGBA (grey,
// palette, transparency chunks and 16-bit channels are converted), the layout textures take.
// A corrupt or truncated file gives one log line and an empty image.
#include <vector>

#include "resource/ImageData.h"

struct png_struct_def;
struct png_info_def;

namespace tesk {

class PNGImage : public ImageData {
public:
    explicit PNGImage(ResourceData& record);

    // libpng's read callback: reads from the record behind the read structure.
    static void ReadData(png_struct_def* png, unsigned char* out, size_t length);

private:
    bool decode(png_struct_def* png, png_info_def* info, std::vector<unsigned char*>& rows);
};

}  // namespace tesk
