#pragma once
// The texture over the Direct3D-9-shaped device: 2-D textures from pictures (reduced by the
// texture quality, nearest-sample mip levels), raw pixels, empty textures, render targets, and
// volume and cube-map textures from DDS files.
// Owns its device textures. Render targets are kept in one process-wide list so that the
// renderer can release them before a device reset and recreate them after it.
// Loads may run on the loader thread; render targets, binding and resets belong to the main thread.
#include <cstdint>

#include "graphics/Texture.h"
#include "platform/gfx/Types.h"

namespace tesk {

namespace gfx {
class CubeTexture;
class Texture;
class VolumeTexture;
}  // namespace gfx

class Renderer;

class DirectX9Texture : public Texture {
public:
    // Kinds of GenTexture.
    static constexpr int32_t kGenPlain = 3;
    static constexpr int32_t kGenRenderTarget = 4;

    // renderer must outlive the texture.
    DirectX9Texture(Renderer& renderer, bool reducible);
    ~DirectX9Texture() override;

    bool GenTexture(int32_t width, int32_t height, int32_t kind) override;
    bool LoadTexture2D(ResourceData& record) override;
    bool LoadTexture3D(ResourceData& record) override;
    bool LoadCubeMap(ResourceData& record) override;
    bool LoadTexture2D(int32_t width, int32_t height, int32_t pixelFormat, const uint8_t* pixels) override;
    void bindFirstStage() override { bind(0); }
    void onLostDevice() override;
    void onResetDevice() override;
    void bind(uint32_t stage) override;
    gfx::BaseTexture* getHandle() override;

    // The device configuration's texture quality for the next picture load (-1: none).
    void setTextureQuality(int32_t quality) { textureQuality_ = quality; }
    // After a picture load failed: whether the file's bytes were refused (they do not decode, or
    // hold a format the device can't take), rather than the device.
    bool imageRefused() const { return imageRefused_; }

    // The device format for a DDS internal format; 0 when the layer cannot hold it.
    static uint32_t deviceFormatOf(int32_t ddsFormat);

    // The divisor of both sides by the texture quality (1 = none).
    static int32_t reductionDivisor(int32_t width, int32_t height, bool reducible, bool exempt,
                                    int32_t quality);
    // Mip levels below the top one for a texture of these sides.
    static int32_t mipLevelsFor(int32_t width, int32_t height, bool reducible);

    // Around a device reset (main thread): every render target lets go of its device texture,
    // then makes it again at its size.
    static void releaseRenderTargets();
    static void restoreRenderTargets();

private:
    gfx::Texture* createLevels(int32_t width, int32_t height, int32_t levels, bool autoMips,
                               gfx::Result* result = nullptr);
    template <typename T>
    void releaseDeviceTexture(T*& texture);
    void addToLiveList();

    Renderer& renderer_;
    gfx::Texture* texture_ = nullptr;
    gfx::VolumeTexture* volume_ = nullptr;
    gfx::CubeTexture* cube_ = nullptr;
    int32_t textureQuality_ = -1;
    bool imageRefused_ = false;
    bool live_ = false;
};

}  // namespace tesk
