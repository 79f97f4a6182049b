/*
 * Gives the particle layer its atlases as device textures, loaded from a picture or created as a
 * render target. Drawing is passed on to the particle device, which owns the vertex buffer and the
 * batch state. For each emitter beginDraw must bind the texture before a batch draws, because the
 * batch calls themselves never set one.
 */
#include "graphics/MP_Atlas_WRAP.h"

#include "graphics/MP_Device_WRAP.h"
#include "graphics/Texture.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"
#include "resource/ContentManager.h"

namespace tesk {

MP_Atlas_WRAP::MP_Atlas_WRAP(MP_Device_WRAP& device, ContentManager& content, int width, int height,
                             const std::string& fileName)
    : MP_Atlas(width, height, fileName), device_(device) {
    if (!fileName.empty()) {
        // The content manager keeps the texture object with its group; the atlas keeps the
        // device texture alive with its own reference.
        Texture* texture = content.LoadTexture2D("store/textures/particles/" + fileName, true);
        gfx::BaseTexture* handle = texture != nullptr ? texture->getHandle() : nullptr;
        // The cast below is valid only for the Plain kind; with another kind, or a failed load,
        // texture_ stays null.
        if (handle != nullptr && handle->getKind() == gfx::BaseTexture::Kind::Plain) {
            texture_ = static_cast<gfx::Texture*>(handle);
            texture_->addRef();
        }
    } else if (width > 0 && height > 0 && device.getDevice() != nullptr) {
        if (device.getDevice()->createTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1,
                                              gfx::Usage::RenderTarget, gfx::Format::A8R8G8B8, gfx::Pool::Default,
                                              &texture_) != gfx::Err::Ok) {
            texture_ = nullptr;
        } else {
            // A new render target has no defined contents, so it is cleared before anything is
            // drawn into it or sampled from it.
            clear(nullptr);
        }
    }
}

MP_Atlas_WRAP::~MP_Atlas_WRAP() {
    releaseTexture();
}

void MP_Atlas_WRAP::releaseTexture() {
    gfx::releaseAndClear(texture_);
}

void MP_Atlas_WRAP::clear(const gfx::Rect* rect) {
    gfx::Device* device = device_.getDevice();
    gfx::Surface* saved = nullptr;
    gfx::Surface* surface = nullptr;
    if (device == nullptr || texture_ == nullptr || texture_->getSurfaceLevel(0, &surface) != gfx::Err::Ok) {
        return;
    }
    // getRenderTarget and getSurfaceLevel each hand back a counted reference, so both surfaces are
    // released below. The saved target is put back first, so that later drawing does not land in
    // the atlas.
    device->getRenderTarget(0, &saved);
    device->setRenderTarget(0, surface);
    device->clear(rect != nullptr ? 1 : 0, rect, gfx::ClearFlag::Target, 0, 1.0f, 0);
    device->setRenderTarget(0, saved);
    if (saved != nullptr) {
        saved->release();
    }
    surface->release();
}

void MP_Atlas_WRAP::cleanRectangle(int x, int y, int width, int height) {
    // The rectangle takes edges, not a size: x 10 with width 20 gives left 10 and right 30.
    const gfx::Rect rect{x, y, x + width, y + height};
    clear(&rect);
}

void MP_Atlas_WRAP::beginDraw(MP_Emitter*) {
    device_.bindForDrawing(texture_);
}

void MP_Atlas_WRAP::beginBatch() {
    device_.beginBatch();
}

void MP_Atlas_WRAP::endBatch() {
    device_.endBatch();
}

void MP_Atlas_WRAP::drawParticle(const particles::ParticleKit::Quad& quad) {
    device_.drawParticle(quad);
}

void MP_Atlas_WRAP::setIntense(bool intense) {
    if (gfx::Device* device = device_.getDevice()) {
        // The particle device's begin sets the source factor to source alpha. One as destination
        // factor adds the particle to the background, while InvSrcAlpha covers it in proportion to
        // alpha.
        device->setRenderState(gfx::RS::DestBlend, intense ? gfx::Blend::One : gfx::Blend::InvSrcAlpha);
    }
}

}  // namespace tesk
