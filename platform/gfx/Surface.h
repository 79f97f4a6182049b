#pragma once
// A drawing surface: the back buffer, a depth-stencil buffer, one level of a texture, or a
// plain surface in memory (the only kind that can be locked) that read-backs copy into.
#include <cstdint>
#include <vector>

#include "platform/gfx/Resource.h"
#include "platform/gfx/Types.h"

namespace tesk::gfx {

class Texture;

class Surface : public Resource {
public:
    enum class Kind { BackBuffer, DepthStencil, TextureLevel, Memory };

    Surface(Device* device, Kind kind, const SurfaceDesc& desc, Texture* texture = nullptr, uint32_t level = 0);
    ~Surface() override;

    Kind getKind() const { return kind_; }
    const SurfaceDesc& getDesc() const { return desc_; }
    void setSize(uint32_t width, uint32_t height) {
        desc_.width = width;
        desc_.height = height;
    }
    // The texture of a TextureLevel surface (the surface holds a reference).
    Texture* getTexture() const { return texture_; }
    uint32_t getLevel() const { return level_; }

    // Memory surfaces only; rect null means the whole surface.
    Result lockRect(LockedRect* locked, const Rect* rect, uint32_t flags);
    Result unlockRect();
    // Memory surfaces: the 32-bit rows, top row first.
    uint8_t* getBytes() { return bytes_.data(); }

    // The OpenGL renderbuffer of a created depth-stencil surface.
    uint32_t glName = 0;

private:
    Kind kind_;
    SurfaceDesc desc_;
    Texture* texture_;
    uint32_t level_;
    std::vector<uint8_t> bytes_;
    bool locked_ = false;
};

}  // namespace tesk::gfx
