#pragma once
// A particle step for scene tests: draws nothing and counts the renderer's particle passes.
#include "graphics/IParticleStep.h"

namespace tesk::test {

class CountingParticles : public IParticleStep {
public:
    void setViewMatrix(const Matrix4f&) override {}
    void updateByTimer() override {}
    int render() override {
        ++passes;
        return 0;
    }
    int getEmitterCount() const override { return 0; }
    int getActiveEmitterCount() const override { return 0; }

    int passes = 0;
};

}  // namespace tesk::test
