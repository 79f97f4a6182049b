#pragma once
// The engine's texture: its kind, sizes, filter and address mode, and the operations that fill
// it from pictures, raw pixels or DDS volume and cube files. The content cache owns the textures
// it made; a texture made by a caller belongs to that caller. The base does nothing on the
// device; DirectX9Texture is the implementation.
#include <cstdint>

#include "resource/IContent.h"

namespace tesk {

class ResourceData;

namespace gfx {
class Texture;
}

class Texture : public IContent {
public:
    // Texture types.
    enum Type : int32_t { kTypeNone = 0, kType2D = 1, kType3D = 2, kTypeCubeMap = 3, kTypeRenderTarget = 4 };
    enum Filter : int32_t { kFilterNone = 0, kFilterPoint = 1, kFilterLinear = 2, kFilterAnisotropic = 3 };
    enum Address : int32_t { kAddressWrap = 0, kAddressClamp = 1 };

    explicit Texture(bool reducible) : reducible_(reducible) {}
    ~Texture() override = default;

    virtual bool GenTexture(int32_t /*width*/, int32_t /*height*/, int32_t /*kind*/) { return false; }
    virtual bool LoadTexture2D(ResourceData& /*record*/) { return false; }
    virtual bool LoadTexture3D(ResourceData& /*record*/) { return false; }
    virtual bool LoadCubeMap(ResourceData& /*record*/) { return false; }
    // pixelFormat: 3 bytes blue, green, red; 4 32-bit ARGB words; 10 8-bit alpha (white).
    virtual bool LoadTexture2D(int32_t /*width*/, int32_t /*height*/, int32_t /*pixelFormat*/,
                               const uint8_t* /*pixels*/) {
        return false;
    }
    virtual void bindFirstStage() {}
    virtual void onLostDevice() {}
    virtual void onResetDevice() {}
    virtual void bind(uint32_t /*stage*/) {}
    // The device texture in use for the type (not a new reference); null when there is none.
    virtual gfx::Texture* getHandle() { return nullptr; }

    int32_t getType() const { return type_; }
    int32_t getWidth() const { return width_; }
    int32_t getHeight() const { return height_; }
    int32_t getFilter() const { return filter_; }
    void setFilter(int32_t filter) { filter_ = filter; }
    bool isReducible() const { return reducible_; }
    void setReducible(bool reducible) { reducible_ = reducible; }
    // Whether an image was loaded into it.
    bool hasImage() const { return width_ > 0 && height_ > 0; }
    bool isRenderTarget() const { return renderTarget_; }
    int32_t getAddressMode() const { return addressMode_; }
    void setAddressMode(int32_t mode) { addressMode_ = mode; }
    int32_t getMipCount() const { return mipCount_; }

protected:
    int32_t type_ = kTypeNone;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t filter_ = kFilterNone;
    bool reducible_;
    bool renderTarget_ = false;
    int32_t addressMode_ = kAddressClamp;
    int32_t mipCount_ = 0;
};

}  // namespace tesk
