#include "graphics/ChunkMaterial.h"

#include "graphics/Renderer.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"

namespace tesk {

void ChunkMaterial::setDiffuseTexture(gfx::Texture* texture, uint32_t address) {
    texture_ = texture;
    address_ = address;
}

void ChunkMaterial::bind(Renderer& renderer) {
    renderer.setRenderState(12, depthWrite_);
    renderer.setRenderState(11, depthTest_);
    renderer.setRenderState(18, slopeScale_);
    renderer.setRenderState(17, depthBias_);
    renderer.setRenderState(10, blend_);
    renderer.setRenderState(13, texturing_);
    renderer.setRenderState(14, lighting_);
    renderer.setRenderState(15, fog_);
    renderer.setRenderState(20, vertexColourMaterial_);
    renderer.setRenderState(19, stageColourOp_);
    renderer.setRenderState(21, alphaTest_);
    renderer.setRenderState(22, alphaRef_);
    renderer.setMaterialColour(colour_);
    const int32_t level = highlight_ > 0.0f ? int32_t(highlight_) : 0;
    renderer.setRenderState(30, uint32_t(level) * 0x22222222u);
    gfx::Device* device = renderer.getDevice();
    if (device == nullptr) {
        return;
    }
    // Without a texture the stage must not keep the previous chunk's.
    gfx::Texture* texture = texturing_ == 1 ? texture_ : nullptr;
    if (texture != nullptr) {
        device->setSamplerState(0, gfx::Samp::AddressU, address_);
        device->setSamplerState(0, gfx::Samp::AddressV, address_);
        device->setSamplerState(0, gfx::Samp::MagFilter, gfx::Filter::Linear);
        device->setSamplerState(0, gfx::Samp::MinFilter, gfx::Filter::Linear);
        device->setSamplerState(0, gfx::Samp::MipFilter,
                                texture->getLevelCount() > 1 ? gfx::Filter::Linear : gfx::Filter::None);
    }
    device->setTexture(0, texture);
}

}  // namespace tesk
