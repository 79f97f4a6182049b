/*
 * Draws particle quads through one vertex buffer split into segments that are used in turn, with a
 * fixed index buffer shared by all of them. begin saves and sets the particle states, then each
 * atlas binds its texture and runs a batch, and end restores the saved values. A batch locks one
 * segment, drawParticle fills it, and endBatch unlocks and draws it before moving to the next.
 */
#include "graphics/MP_Device_WRAP.h"

#include <cstring>

#include "graphics/MP_Atlas_WRAP.h"
#include "graphics/Renderer.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexBuffer.h"

namespace tesk {

namespace {

using namespace gfx;

constexpr uint32_t kStageStates[6] = {TSS::ColorArg1, TSS::ColorArg2, TSS::ColorOp,
                                      TSS::AlphaArg1, TSS::AlphaArg2, TSS::AlphaOp};
// Paired by index with kStageStates: colour and alpha are both the texture multiplied by the
// vertex colour.
constexpr uint32_t kStageValues[6] = {TexArg::Texture, TexArg::Diffuse, TexOp::Modulate,
                                      TexArg::Texture, TexArg::Diffuse, TexOp::Modulate};
constexpr uint32_t kSavedRenderStates[5] = {RS::SrcBlend, RS::AlphaBlendEnable, RS::Lighting, RS::ZEnable,
                                            RS::CullMode};

}  // namespace

MP_Device_WRAP::MP_Device_WRAP(Renderer& renderer, ContentManager& content, int width, int height)
    : MP_Device(width, height), renderer_(renderer), content_(content), device_(renderer.getDevice()) {}

MP_Device_WRAP::~MP_Device_WRAP() {
    destroy();
}

bool MP_Device_WRAP::create() {
    // Lets create be called again without leaking the earlier buffers. It also makes the manager's
    // atlases give up their textures.
    destroy();
    device_ = renderer_.getDevice();
    if (!renderer_.createVertexBuffer(kVertexBytes, 0, kVertexFormat, Renderer::kPoolManaged, &vertices_) ||
        !renderer_.createIndexBuffer(kIndexBytes, 0, Renderer::kIndex16, Renderer::kPoolManaged, &indices_)) {
        return false;  // the renderer has logged it; particles then stay undrawn
    }
    void* data = nullptr;
    if (indices_->lock(0, kIndexBytes, &data, 0) == Err::Ok && data != nullptr) {
        auto* index = static_cast<uint16_t*>(data);
        for (int q = 0; q < kQuadsPerSegment; ++q) {
            const auto v = static_cast<uint16_t>(4 * q);
            // Two triangles share the diagonal from corner 0 to corner 2. Quad 1 has v = 4 and
            // gets 4, 5, 6 and 7, 4, 6. The indices cover one segment only; the draw call's base
            // vertex selects which one.
            const uint16_t quad[6] = {v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 3), v, uint16_t(v + 2)};
            std::memcpy(index + 6 * q, quad, sizeof(quad));
        }
        indices_->unlock();
    }
    return true;
}

void MP_Device_WRAP::destroy() {
    MP_Device::destroy();
    gfx::releaseAndClear(vertices_);
    gfx::releaseAndClear(indices_);
}

void MP_Device_WRAP::begin() {
    if (device_ == nullptr) {
        return;
    }
    device_->getSamplerState(0, Samp::AddressU, savedAddress_[0]);
    device_->getSamplerState(0, Samp::AddressV, savedAddress_[1]);
    device_->setSamplerState(0, Samp::AddressU, Address::Clamp);
    device_->setSamplerState(0, Samp::AddressV, Address::Clamp);
    for (int i = 0; i < 6; ++i) {
        device_->getTextureStageState(0, kStageStates[i], savedStage_[i]);
        device_->setTextureStageState(0, kStageStates[i], kStageValues[i]);
    }
    // These must be read before the block below overwrites them, or end would restore the particle
    // values instead of the caller's.
    for (int i = 0; i < 5; ++i) {
        device_->getRenderState(kSavedRenderStates[i], savedRender_[i]);
    }
    device_->setRenderState(RS::AlphaBlendEnable, 1);
    device_->setRenderState(RS::SrcBlend, Blend::SrcAlpha);
    device_->setRenderState(RS::BlendOp, BlendOp::Add);
    device_->setRenderState(RS::Lighting, 0);
    device_->setRenderState(RS::ZEnable, 0);
    device_->setRenderState(RS::ZWriteEnable, 0);
    device_->setRenderState(RS::AlphaRef, 0);
    device_->setRenderState(RS::AlphaTestEnable, 0);
    device_->setRenderState(RS::AlphaFunc, Cmp::Greater);
    device_->setRenderState(RS::CullMode, Cull::None);
}

void MP_Device_WRAP::end() {
    if (device_ == nullptr) {
        return;
    }
    device_->setSamplerState(0, Samp::AddressU, savedAddress_[0]);
    device_->setSamplerState(0, Samp::AddressV, savedAddress_[1]);
    for (int i = 0; i < 6; ++i) {
        device_->setTextureStageState(0, kStageStates[i], savedStage_[i]);
    }
    for (int i = 0; i < 5; ++i) {
        device_->setRenderState(kSavedRenderStates[i], savedRender_[i]);
    }
}

MP_Atlas* MP_Device_WRAP::createAtlas(int width, int height, const std::string& fileName) {
    return new MP_Atlas_WRAP(*this, content_, width, height, fileName);
}

void MP_Device_WRAP::bindForDrawing(gfx::Texture* texture) {
    // With no shaders bound the fixed pipeline runs, which is what makes the stage states set in
    // begin take effect.
    device_->setVertexShader(nullptr);
    device_->setPixelShader(nullptr);
    device_->setFVF(kVertexFormat);
    device_->setStreamSource(0, vertices_, 0, kStride);
    device_->setIndices(indices_);
    device_->setSamplerState(0, Samp::MipFilter, Filter::Linear);
    device_->setSamplerState(0, Samp::MagFilter, Filter::Linear);
    device_->setSamplerState(0, Samp::MinFilter, Filter::Linear);
    device_->setTexture(0, texture);
}

void MP_Device_WRAP::beginBatch() {
    quads_ = 0;
    write_ = nullptr;
    if (vertices_ == nullptr) {
        return;
    }
    void* data = nullptr;
    // NoOverwrite promises not to touch vertices that queued draws may still read. That holds
    // because segment_ moves on after every draw; Discard marks the start of a new round.
    const uint32_t flags = segment_ == 0 ? Lock::Discard : Lock::NoOverwrite;
    if (vertices_->lock(static_cast<uint32_t>(segment_) * kSegmentBytes, kSegmentBytes, &data, flags) == Err::Ok) {
        write_ = static_cast<uint8_t*>(data);
    }
}

void MP_Device_WRAP::drawParticle(const particles::ParticleKit::Quad& quad) {
    if (write_ == nullptr) {
        return;  // a failed lock drops this batch's particles
    }
    // A corner holds x, y, z, u, v. The vertex puts the colour between them: position at byte 0,
    // colour at 12, texture coordinates at 16, 24 bytes in all.
    for (const auto& corner : quad.corners) {
        std::memcpy(write_, corner, 3 * sizeof(float));
        std::memcpy(write_ + 12, &quad.argb, 4);
        std::memcpy(write_ + 16, corner + 3, 2 * sizeof(float));
        write_ += kStride;
    }
    // A full segment is drawn at once and the next one locked, so a batch may hold any number of
    // particles.
    if (++quads_ == kQuadsPerSegment) {
        endBatch();
        beginBatch();
    }
}

void MP_Device_WRAP::endBatch() {
    // write_ is non-null only while the buffer is locked, so an extra call, or one after a failed
    // lock, does not unlock or draw.
    if (write_ == nullptr) {
        return;
    }
    vertices_->unlock();
    write_ = nullptr;
    // An empty batch leaves segment_ where it is, and the next batch reuses that segment.
    if (quads_ == 0) {
        return;
    }
    // The base vertex skips four vertices per quad of the earlier segments. Three quads in segment
    // 2 start at vertex 8 * kQuadsPerSegment and draw 12 vertices as 6 triangles.
    device_->drawIndexedPrimitive(Prim::TriangleList, segment_ * kQuadsPerSegment * 4, 0,
                                  static_cast<uint32_t>(4 * quads_), 0, static_cast<uint32_t>(2 * quads_));
    quads_ = 0;
    segment_ = (segment_ + 1) % kSegments;
}

}  // namespace tesk
