#pragma once
// A sphere handle drawing from its renderer's shared sphere buffers (built on first use).
// Made by the renderer; the caller owns it. Main thread only.
#include "graphics/Sphere.h"

namespace tesk {

class DirectX9SceneManager;

class DirectXSphere : public Sphere {
public:
    explicit DirectXSphere(DirectX9SceneManager* renderer);
    void build() override;
    // Pushes and scales the world matrix when radius is not 1.
    void draw(float radius) override;

private:
    DirectX9SceneManager* renderer_;
};

}  // namespace tesk
