#pragma once
// The particle system as the renderer's frame sees it: the renderer hands it the view
// transform, advances it and lets it draw. The particle manager implements it and registers
// itself with the renderer; the renderer does not own it.

#include "core/Matrix4f.h"

namespace tesk {


class IParticleStep {
public:
    virtual ~IParticleStep() = default;
    // Camera facing for the quads drawn next.
    virtual void setViewMatrix(const Matrix4f& view) = 0;
    virtual void updateByTimer() = 0;
    // Returns the number of particles drawn.
    virtual int render() = 0;
    virtual int getEmitterCount() const = 0;
    // Emitters in state 1 or 2.
    virtual int getActiveEmitterCount() const = 0;
};

}  // namespace tesk
