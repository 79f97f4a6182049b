/*
 * Turns a stored look into numbered renderer states, a material colour and a texture on stage 0.
 * The setters only change look_; nothing reaches the device until bind or bindOver passes it to
 * apply. bind sends the full look, while bindOver sends just the differences from the look bound
 * before it.
 */
#include "graphics/ChunkMaterial.h"

#include "graphics/Renderer.h"
#include "platform/gfx/BaseTexture.h"
#include "platform/gfx/Device.h"

namespace tesk {

// The fraction is dropped, and zero or a negative highlight gives 0. For example, 1.0 gives
// 0x22222222 and 0.5 gives 0.
uint32_t ChunkMaterial::Look::textureFactor() const {
    const int32_t level = highlight > 0.0f ? int32_t(highlight) : 0;
    return uint32_t(level) * 0x22222222u;
}

void ChunkMaterial::setDiffuseTexture(gfx::BaseTexture* texture, uint32_t address) {
    look_.texture = texture;
    look_.address = address;
}

// Alpha test, fog, depth bias and highlight are not touched here, so they keep whatever the
// material already had.
void ChunkMaterial::setScreenLook(const ScreenLook& look) {
    setBlend(look.blend);
    setTexturing(look.texturing);
    setLighting(false);
    setDepth(look.depth, look.depth);
    setVertexColourMaterial(true);
    setStageColourOp(true);
    setColour(look.colour);
    setDiffuseTexture(look.texture, look.address);
}

void ChunkMaterial::bind(Renderer& renderer) {
    apply(renderer, nullptr);
}

void ChunkMaterial::bindOver(Renderer& renderer, const ChunkMaterial& previous) {
    if (!sameLook(previous)) {
        apply(renderer, &previous.look_);
    }
}

// With a previous look, a step is sent when it or a step sharing device state with it differs:
// engine states 14 and 20 both set lighting (20 last), 19 and 30 the stage's colour operation
// (30 last), 21 and 22 the alpha reference. Sent in the same order, the result is what the whole
// sequence would give.
void ChunkMaterial::apply(Renderer& renderer, const Look* previous) const {
    const Look& l = look_;
    const Look* p = previous;
    const bool all = p == nullptr;
    // Both inputs of a shared device state are tested together: if only lighting changed, sending
    // 14 alone would leave lighting without the later word of state 20.
    const bool lighting =
        all || l.lighting != p->lighting || l.vertexColourMaterial != p->vertexColourMaterial;
    const bool stage = all || l.stageColourOp != p->stageColourOp || l.textureFactor() != p->textureFactor();
    const bool alpha = all || l.alphaTest != p->alphaTest || l.alphaRef != p->alphaRef;
    auto send = [&renderer](bool needed, int32_t id, uint32_t value) {
        if (needed) {
            renderer.setRenderState(id, value);
        }
    };
    send(all || l.depthWrite != p->depthWrite, 12, l.depthWrite);
    send(all || l.depthTest != p->depthTest, 11, l.depthTest);
    send(all || l.slopeScale != p->slopeScale, 18, l.slopeScale);
    send(all || l.depthBias != p->depthBias, 17, l.depthBias);
    send(all || l.blend != p->blend, 10, l.blend);
    send(all || l.texturing != p->texturing, 13, l.texturing);
    send(lighting, 14, l.lighting);
    send(all || l.fog != p->fog, 15, l.fog);
    send(lighting, 20, l.vertexColourMaterial);
    send(stage, 19, l.stageColourOp);
    send(alpha, 21, l.alphaTest);
    send(alpha, 22, l.alphaRef);
    if (all || l.colour != p->colour) {
        renderer.setMaterialColour(l.colour);
    }
    send(stage, 30, l.textureFactor());
    gfx::Device* device = renderer.getDevice();
    // Null while texturing is off, so switching texturing counts as a texture change even when the
    // stored pointer stays the same.
    gfx::BaseTexture* texture = l.boundTexture();
    if (device == nullptr || (!all && texture == p->boundTexture() && l.address == p->address)) {
        return;
    }
    // Without a texture the stage must not keep the previous chunk's.
    if (texture != nullptr) {
        // Sampler and texture calls are filtered against the device's own state, not the previous
        // look, so a full bind also skips values already set.
        const uint32_t* sampler = device->getState().samplerStates[0];
        const uint32_t wanted[][2] = {
            {gfx::Samp::AddressU, l.address},
            {gfx::Samp::AddressV, l.address},
            {gfx::Samp::MagFilter, gfx::Filter::Linear},
            {gfx::Samp::MinFilter, gfx::Filter::Linear},
            {gfx::Samp::MipFilter, texture->getLevelCount() > 1 ? gfx::Filter::Linear : gfx::Filter::None}};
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
