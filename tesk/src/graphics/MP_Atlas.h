#pragma once
// A texture atlas the particle kit draws from, as the particle manager sees it: sized, named
// after its picture file, and the target of the per-emitter batch calls. The manager owns its
// atlases; MP_Atlas_WRAP is the device implementation.
#include <string>

#include "platform/particles/ParticleKit.h"

namespace tesk {

class MP_Emitter;

class MP_Atlas {
public:
    MP_Atlas(int width, int height, const std::string& fileName)
        : width_(width), height_(height), fileName_(fileName) {}
    virtual ~MP_Atlas() = default;
    MP_Atlas(const MP_Atlas&) = delete;
    MP_Atlas& operator=(const MP_Atlas&) = delete;

    virtual void releaseTexture() {}
    virtual void loadFrame() {}
    virtual void cleanRectangle(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
    virtual void beginDraw(MP_Emitter* /*emitter*/) {}
    virtual void endDraw() {}
    virtual void beginBatch() {}
    virtual void endBatch() {}
    virtual void drawParticle(const particles::ParticleKit::Quad& quad) = 0;
    virtual void setIntense(bool intense) = 0;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::string& getFileName() const { return fileName_; }

protected:
    int width_;
    int height_;
    std::string fileName_;
};

}  // namespace tesk
