#pragma once
// A cylinder handle drawing from its renderer's shared cylinder buffers (built on first use).
// Made by the renderer; the caller owns it. Main thread only.
#include "graphics/Cylinder.h"

namespace tesk {

class DirectX9SceneManager;

class DirectXCylinder : public Cylinder {
public:
    explicit DirectXCylinder(DirectX9SceneManager* renderer);
    void build() override;
    void draw(float radius, int height) override;

private:
    DirectX9SceneManager* renderer_;
};

}  // namespace tesk
