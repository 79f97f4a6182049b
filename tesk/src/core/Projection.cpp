/*
 * Converts points between world space and screen pixels through the combined world, view and
 * projection matrix. Both functions share one viewport mapping, applied forwards in one and solved
 * backwards in the other, so a change to either needs the matching change.
 */
#include "core/Projection.h"

namespace tesk {

Vector3f projectPoint(const Vector3f& point, const Viewport& viewport, const Matrix4f& world,
                      const Matrix4f& view, const Matrix4f& projection) {
    const Matrix4f transform = world * view * projection;
    const Vector3f clip = Vector3f::transformCoord(point, transform);
    // For a width of 800 at x 0, clip x 0 gives 400. Screen y runs downwards, so clip y 1 gives
    // the top edge.
    return {static_cast<float>((double(clip.x) + 1.0) * viewport.width / 2.0 + viewport.x),
            static_cast<float>((1.0 - clip.y) * viewport.height / 2.0 + viewport.y),
            static_cast<float>(viewport.minDepth +
                               double(clip.z) * (double(viewport.maxDepth) - viewport.minDepth))};
}

Vector3f unprojectPoint(const Vector3f& screenPoint, const Viewport& viewport, const Matrix4f& world,
                        const Matrix4f& view, const Matrix4f& projection) {
    Matrix4f inverse;
    if (!Matrix4f::inverse(world * view * projection, inverse)) {
        return {};
    }
    const Vector3f clip(
        static_cast<float>(2.0 * (double(screenPoint.x) - viewport.x) / viewport.width - 1.0),
        static_cast<float>(1.0 - 2.0 * (double(screenPoint.y) - viewport.y) / viewport.height),
        static_cast<float>((double(screenPoint.z) - viewport.minDepth) /
                           (double(viewport.maxDepth) - viewport.minDepth)));
    return Vector3f::transformCoord(clip, inverse);
}

}  // namespace tesk
