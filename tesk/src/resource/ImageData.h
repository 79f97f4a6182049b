#pragma once
// A decoded picture: a block of pixels with its sizes and pixel format, made by the decoders
// (TGAImage, JPGImage, DDSImage, PNGImage) and taken by the texture loaders. The image owns its
// pixels. A failed decode leaves the sizes 0 and the loaded flag clear.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tesk {

class ResourceData;

// Pixel formats; the texture loaders compare against these numbers.
enum class PixelFormat : uint32_t {
    None = 0,
    Grey = 1,
    GreyAlpha = 2,
    RGB = 3,
    RGBA = 4,
    BGR = 5,
    BGRA = 6,
    DXT1 = 7,
    DXT3 = 8,
    DXT5 = 9,
};

class ImageData {
public:
    // Longest side a decoder accepts; larger pictures are refused before any allocation.
    static constexpr uint32_t kMaxSide = 8192;

    ImageData() = default;
    virtual ~ImageData() = default;
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    std::string name;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint16_t bytesPerPixel = 0;
    uint32_t dataSize = 0;
    PixelFormat pixelFormat = PixelFormat::None;
    uint32_t mipCount = 0;
    bool loaded = false;
    bool noMip = false;
    std::vector<uint8_t> pixels;

protected:
    // Back to the failed state (sizes 0, no pixels, not loaded).
    void clear();
};

// Decodes an open record by its kind (PNG, JPEG, TGA, DDS). Null, logged, for a record that is
// not open or of another kind; otherwise an image that may have failed to decode (loaded clear).
std::unique_ptr<ImageData> loadImage(ResourceData& record);

}  // namespace tesk
