#pragma once
// Small geometry helpers the entity code shares: rotation blocks written into a transform,
// random points in a circle (on the program's 15-bit generator) and the textured trail quads
// of footprint decals.
#include <vector>

#include "core/Matrix4f.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"

namespace tesk {
class Random;
}

namespace vek {

// Writes a rotation about z into the upper-left 2x2 block; the rest of the matrix stays.
void setRotationZ(tesk::Matrix4f& matrix, float angle);
// Writes a rotation about x into rows and columns 1 and 2; the rest of the matrix stays.
void setRotationX(tesk::Matrix4f& matrix, float angle);

// A point at a uniform angle and a uniform distance (so points gather toward the centre)
// from (x, y) within radius. generator: null takes the program's.
tesk::Vector2f randomPointInCircle(float x, float y, float radius, tesk::Random* generator = nullptr);

struct TrailVertex {
    tesk::Vector3f position;
    float u = 0.0f;
    float v = 0.0f;
};

// Appends one quad as two triangles, p + (±d ± a) s, with texture corners; the list grows by
// 134 vertices whenever six or fewer places are free.
void appendTrailQuad(const tesk::Vector3f& p, const tesk::Vector3f& a, const tesk::Vector3f& d, float s,
                     std::vector<TrailVertex>& vertices);

}  // namespace vek
