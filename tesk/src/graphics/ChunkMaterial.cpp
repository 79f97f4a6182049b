#include "graphics/ChunkMaterial.h"

#include "graphics/Renderer.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/BaseTexture.h"

namespace tesk {

void ChunkMaterial::setDiffuseTexture(gfx::BaseTexture* texture, uint32_t address) {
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
    gfx::BaseTexture* texture = texturing_ == 1 ? texture_ : nullptr;
    if (texture != nullptr) {
        const uint32_t* sampler = device->getState().samplerStates[0];
        const uint32_t wanted[][2] = {{gfx::Samp::AddressU, address_},
                                      {gfx::Samp::AddressV, address_},
                                      {gfx::Samp::MagFilter, gfx::Filter::Linear},
                                      {gfx::Samp::MinFilter, gfx::Filter::Linear},
                                      {gfx::Samp::MipFilter,
                                       texture->getLevelCount() > 1 ? gfx::Filter::Linear : gfx::Filter::None}};
        for (const auto& [type, value] : wanted) {
            if (sampler[type] != value) {
                device->setSamplerState(0, type, value);
            }
        }
    }
    if (device->getState().textures[0] != texture) {
        device->setTexture(0, texture);
    }
}

}  // namespace tesk
