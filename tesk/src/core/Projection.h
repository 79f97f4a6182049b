#pragma once
// The picking transforms between world points and screen points (x, y in pixels of the window,
// z the depth within the viewport's depth range), in the row-vector convention of Matrix4f.
#include "core/Matrix4f.h"
#include "core/Vector3f.h"

namespace tesk {

// The screen area a projection maps into: position and size in pixels, and the depth range.
struct Viewport {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float minDepth = 0.0f;
    float maxDepth = 1.0f;
};

// The world point p × world × view × projection as a screen point. A point with a projected w
// of 0 has no screen position and lands on the viewport's centre at its minimum depth.
Vector3f projectPoint(const Vector3f& point, const Viewport& viewport, const Matrix4f& world,
                      const Matrix4f& view, const Matrix4f& projection);

// The inverse of projectPoint: the world point at screen x, y and depth z. The origin when
// world × view × projection has no inverse or the unprojected w is 0.
Vector3f unprojectPoint(const Vector3f& screenPoint, const Viewport& viewport, const Matrix4f& world,
                        const Matrix4f& view, const Matrix4f& projection);

}  // namespace tesk
