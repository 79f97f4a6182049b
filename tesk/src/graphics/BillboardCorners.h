#pragma once
// The four corners of a width x height quad at centre facing the camera of a view matrix, in
// the order centre + right + up, centre - right + up, centre + right - up, centre - right - up.
#include "core/Matrix4f.h"
#include "core/Vector3f.h"

namespace tesk {

inline void billboardCorners(const Vector3f& centre, const Matrix4f& view, float width, float height,
                             Vector3f corners[4]) {
    const Vector3f right = Vector3f(view[0], view[4], view[8]) * (width / 2.0f);
    const Vector3f up = Vector3f(view[1], view[5], view[9]) * (height / 2.0f);
    corners[0] = centre + right + up;
    corners[1] = centre - right + up;
    corners[2] = centre + right - up;
    corners[3] = centre - right - up;
}

}  // namespace tesk
