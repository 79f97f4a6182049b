#pragma once
// A particle atlas on the graphics device: the texture of a picture under
// "store/textures/particles/", or an empty render target to draw into. Holds one reference to
// its device texture; the particle device must outlive it.
#include <string>

#include "graphics/MP_Atlas.h"
#include "platform/gfx/Types.h"

namespace tesk {

class ContentManager;
class MP_Device_WRAP;

namespace gfx {
class Texture;
}

class MP_Atlas_WRAP : public MP_Atlas {
public:
    MP_Atlas_WRAP(MP_Device_WRAP& device, ContentManager& content, int width, int height,
                  const std::string& fileName);
    ~MP_Atlas_WRAP() override;

    void releaseTexture() override;
    void cleanRectangle(int x, int y, int width, int height) override;
    void beginDraw(MP_Emitter* emitter) override;
    void beginBatch() override;
    void endBatch() override;
    void drawParticle(const particles::ParticleKit::Quad& quad) override;
    void setIntense(bool intense) override;

    gfx::Texture* getTexture() const { return texture_; }

private:
    // Clears rect (or the whole texture when null) to transparent black.
    void clear(const gfx::Rect* rect);

    MP_Device_WRAP& device_;
    gfx::Texture* texture_ = nullptr;
};

}  // namespace tesk
