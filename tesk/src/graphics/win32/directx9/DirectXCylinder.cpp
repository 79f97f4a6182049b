/*
 * Draws a cylinder of the requested size by scaling one shape kept in the renderer's shared
 * buffers. Construction runs build(), which asks for those buffers only when a device exists, and
 * draw() quietly does nothing while the device or the vertex buffer is missing.
 */
#include "graphics/win32/directx9/DirectXCylinder.h"

#include "core/Log.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "graphics/win32/directx9/SharedShapes.h"
#include "platform/gfx/Device.h"

namespace tesk {

DirectXCylinder::DirectXCylinder(DirectX9SceneManager* renderer) : renderer_(renderer) { build(); }

void DirectXCylinder::build() {
    if (renderer_->getDevice() != nullptr) {
        renderer_->getSharedShapes().buildCylinder(renderer_->getDevice());
    }
}

void DirectXCylinder::draw(float radius, int height) {
    gfx::Device* device = renderer_->getDevice();
    SharedShapes& shapes = renderer_->getSharedShapes();
    if (device == nullptr || shapes.cylinderVertices() == nullptr) {
        return;
    }
    // The size lives only in the matrix: radius scales x and y, height scales z. A failed draw is
    // just logged, so the matching popMatrix() still runs.
    renderer_->pushMatrix();
    renderer_->scale(radius, radius, float(height));
    device->setFVF(gfx::Fvf::Xyz);
    device->setStreamSource(0, shapes.cylinderVertices(), 0, 12);
    device->setIndices(shapes.cylinderIndices());
    const gfx::Result result = device->drawIndexedPrimitive(gfx::Prim::TriangleList, 0, 0, SharedShapes::kCylinderVertices,
                                                            0, SharedShapes::kCylinderTriangles);
    if (gfx::failed(result)) {
        Log::error("DirectXCylinder::draw() Failed to draw primitive. Error #%d\n", result);
    }
    renderer_->popMatrix();
}

}  // namespace tesk
