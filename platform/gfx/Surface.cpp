/*
 * Ties a surface to what backs it: a counted reference to its texture, a renderbuffer name, or its
 * own bytes, which lockRect exposes one lock at a time.
 */
#include "platform/gfx/Surface.h"

#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"

namespace tesk::gfx {

Surface::Surface(Device* device, Kind kind, const SurfaceDesc& desc, Texture* texture, uint32_t level)
    : Resource(device), kind_(kind), desc_(desc), texture_(texture), level_(level) {
    if (texture_ != nullptr) {
        texture_->addRef();
    }
    if (kind_ == Kind::Memory) {
        // Four bytes per pixel, zeroed: 64 by 32 takes 8192 bytes.
        bytes_.assign(size_t(desc_.width) * desc_.height * 4, 0);
    }
}

Surface::~Surface() {
    if (glName != 0) {
        // The device takes over the name, so it must still exist here.
        device_->retireGlObject(Device::GlObject::Renderbuffer, glName);
    }
    if (texture_ != nullptr) {
        texture_->release();
    }
}

Result Surface::lockRect(LockedRect* locked, const Rect* rect, uint32_t flags) {
    if (kind_ != Kind::Memory || locked == nullptr || locked_) {
        return Err::InvalidCall;
    }
    uint32_t x = 0;
    uint32_t y = 0;
    if (rect != nullptr) {
        // Empty rectangles are refused too.
        if (rect->left < 0 || rect->top < 0 || rect->right > int32_t(desc_.width) ||
            rect->bottom > int32_t(desc_.height) || rect->left >= rect->right || rect->top >= rect->bottom) {
            return Err::InvalidCall;
        }
        x = uint32_t(rect->left);
        y = uint32_t(rect->top);
    }
    locked->pitch = int32_t(desc_.width * 4);
    // With width 100, left 10 and top 2 give byte 840; the pitch stays 400, the full row.
    locked->bits = bytes_.data() + (size_t(y) * desc_.width + x) * 4;
    locked_ = true;
    return Err::Ok;
}

Result Surface::unlockRect() {
    if (!locked_) {
        return Err::InvalidCall;
    }
    locked_ = false;
    return Err::Ok;
}

}  // namespace tesk::gfx
