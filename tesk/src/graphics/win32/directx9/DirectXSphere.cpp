/*
 * Draws a sphere as one indexed triangle strip from the renderer's shared buffers, sized through
 * the world matrix. Construction runs build(), which needs a device, and draw() returns early
 * while the device or the vertex buffer is missing.
 */
#include "graphics/win32/directx9/DirectXSphere.h"

#include "core/Log.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/SharedShapes.h"
#include "platform/gfx/Device.h"

namespace tesk {

DirectXSphere::DirectXSphere(DirectX9SceneManager* renderer) : renderer_(renderer) { build(); }

void DirectXSphere::build() {
    if (renderer_->getDevice() != nullptr) {
        renderer_->getSharedShapes().buildSphere(renderer_->getDevice());
    }
}

void DirectXSphere::draw(float radius) {
    gfx::Device* device = renderer_->getDevice();
    SharedShapes& shapes = renderer_->getSharedShapes();
    if (device == nullptr || shapes.sphereVertices() == nullptr) {
        return;
    }
    // A radius of exactly 1 needs no matrix change. The same flag guards the pop, keeping the
    // matrix stack balanced.
    const bool scaled = radius != 1.0f;
    if (scaled) {
        renderer_->pushMatrix();
        renderer_->scale(radius, radius, radius);
    }
    uint32_t fvf = 0;
    device->getFVF(fvf);
    if (fvf != gfx::Fvf::Xyz || device->getState().declaration != nullptr) {
        device->setFVF(gfx::Fvf::Xyz);
    }
    device->setStreamSource(0, shapes.sphereVertices(), 0, 12);
    device->setIndices(shapes.sphereIndices());
    // Each strip index after the first two adds a triangle, hence the count of indices minus 2.
    const gfx::Result result = device->drawIndexedPrimitive(gfx::Prim::TriangleStrip, 0, 0, SharedShapes::kSphereVertices,
                                                            0, SharedShapes::kSphereIndices - 2);
    if (gfx::failed(result)) {
        Log::error("DirectXSphere::draw() Failed to draw primitive. Error #%d\n", result);
    }
    if (scaled) {
        renderer_->popMatrix();
    }
}

}  // namespace tesk
