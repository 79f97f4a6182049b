/*
 * Builds each primitive around its own centre as corners and triangles, then passes it through
 * emit, which turns, places, colours and binds it and appends it to the shared output buffer.
 * Parts are appended in the order they are added, so equal lists of shapes and segments give equal
 * vertex orders. Model-space positions are kept aside as well, because skinned vertices are stored
 * relative to their joint; finish makes the bounding box from them and so has to come after the
 * last add.
 */
#include "MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Palette.h"
#include "core/Matrix4f.h"

namespace quorlund::models {

using tesk::Matrix4f;
using tesk::MOFace;
using tesk::MOVertex;
using tesk::MOWeight;

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// Products apply the left factor first, as with local * world in ModelBuilder::skeletal, so a part
// turns about X, then Y, then Z.
Matrix4f rotationOf(const Vector3f& degrees) {
    return Matrix4f::rotationX(degrees.x * kDegrees) * Matrix4f::rotationY(degrees.y * kDegrees) *
           Matrix4f::rotationZ(degrees.z * kDegrees);
}

// Leaves out the translation elements, so it serves normals as well as positions.
Vector3f turn(const Vector3f& v, const Matrix4f& m) {
    return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
            v.x * m[2] + v.y * m[6] + v.z * m[10]};
}

}  // namespace

void MeshBuilder::emit(const Part& part, const std::vector<Corner>& corners, const std::vector<int>& triangles) {
    const Matrix4f rotation = rotationOf(part.rotation);
    float u = 0.0f, v = 0.0f;
    Palette::uvOf(part.colour, u, v);
    // A joint outside the skeleton counts as none: its vertices get no weight and stay in model
    // space.
    const int joint = part.joint >= 0 && part.joint < static_cast<int>(joints_.size()) ? part.joint : -1;
    const Vector3f origin = joint >= 0 ? joints_[static_cast<size_t>(joint)].position : Vector3f();
    // Taken before the corners go in: the triangles count from the part's own first corner and are
    // shifted by this.
    const int base = out_.getVertexCount();
    for (const Corner& corner : corners) {
        MOVertex vertex;
        const Vector3f model = turn(corner.position, rotation) + part.position;
        modelPositions_.push_back(model);
        // With the joint at height 40, a corner at height 50 is stored as 10. Subtraction is
        // enough because bind orientations are the identity.
        vertex.position = model - origin;
        vertex.normal = turn(corner.normal, rotation).normalized();
        vertex.u = u;
        vertex.v = v;
        if (joint >= 0) {
            vertex.weightCount = 1;
            vertex.firstWeight = out_.getWeightCount();
            out_.weights.push_back(MOWeight{joint, 1.0f, {}});
        }
        out_.vertices.push_back(vertex);
    }
    for (size_t index = 0; index + 2 < triangles.size(); index += 3) {
        // Indices are 16 bits wide, so one buffer can address 65536 vertices across all its parts.
        out_.faces.push_back(MOFace{{static_cast<uint16_t>(base + triangles[index]),
                                     static_cast<uint16_t>(base + triangles[index + 1]),
                                     static_cast<uint16_t>(base + triangles[index + 2])}});
    }
}

void MeshBuilder::box(const Part& part) {
    const Vector3f h = part.size * 0.5f;
    // Each face: its normal and two edges u, v with u x v = normal.
    const Vector3f faces[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    std::vector<Corner> corners;
    std::vector<int> triangles;
    const auto scaled = [&h](const Vector3f& v) { return Vector3f(v.x * h.x, v.y * h.y, v.z * h.z); };
    for (const auto& face : faces) {
        // Corners are not shared between faces, since each face needs its own flat normal: 24
        // corners and 12 triangles for a box.
        const int first = static_cast<int>(corners.size());
        const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& sign : signs) {
            corners.push_back({scaled(face[0] + face[1] * sign[0] + face[2] * sign[1]), face[0]});
        }
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    emit(part, corners, triangles);
}

// Cylinder and cone in one: topScale is the top radius as a share of the bottom one, 1 for a
// cylinder and 0 for a cone. The side corners come in pairs, bottom at 2i and top at 2i + 1, and
// the caps below rely on that layout.
void MeshBuilder::round(const Part& part, float topScale) {
    const int n = std::max(part.segments, 3);
    const float rx = part.size.x * 0.5f, ry = part.size.y * 0.5f, hz = part.size.z * 0.5f;
    std::vector<Corner> corners;
    std::vector<int> triangles;
    for (int i = 0; i < n; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        const float c = std::cos(angle), s = std::sin(angle);
        // The normal leans up by radius over height: a cone of size 32, 32, 20 gets z = 16 / 20 =
        // 0.8 before normalising, a cylinder 0. The lower limit on the height avoids a division by
        // zero.
        const Vector3f side = Vector3f(c, s, (1.0f - topScale) * std::max(rx, ry) / std::max(part.size.z, 1e-3f))
                                  .normalized();
        corners.push_back({{c * rx, s * ry, -hz}, side});
        corners.push_back({{c * rx * topScale, s * ry * topScale, hz}, side});
    }
    for (int i = 0; i < n; ++i) {
        // The modulo closes the ring: with 8 segments, side 7 joins corners 14 and 15 to 0 and 1.
        const int b0 = 2 * i, t0 = 2 * i + 1, b1 = 2 * ((i + 1) % n), t1 = 2 * ((i + 1) % n) + 1;
        triangles.insert(triangles.end(), {b0, b1, t1});
        // On a cone all top corners meet in the apex, so this second triangle would have no area.
        if (topScale > 0.0f) {
            triangles.insert(triangles.end(), {b0, t1, t0});
        }
    }
    const int bottom = static_cast<int>(corners.size());
    corners.push_back({{0, 0, -hz}, {0, 0, -1}});
    for (int i = 0; i < n; ++i) {
        // The rim is repeated with a downward normal, which keeps the edge between side and cap
        // sharp.
        corners.push_back({corners[static_cast<size_t>(2 * i)].position, {0, 0, -1}});
    }
    for (int i = 0; i < n; ++i) {
        // Runs the opposite way round from the top cap, so that it faces down.
        triangles.insert(triangles.end(), {bottom, bottom + 1 + (i + 1) % n, bottom + 1 + i});
    }
    if (topScale > 0.0f) {
        const int top = static_cast<int>(corners.size());
        corners.push_back({{0, 0, hz}, {0, 0, 1}});
        for (int i = 0; i < n; ++i) {
            corners.push_back({corners[static_cast<size_t>(2 * i + 1)].position, {0, 0, 1}});
        }
        for (int i = 0; i < n; ++i) {
            triangles.insert(triangles.end(), {top, top + 1 + i, top + 1 + (i + 1) % n});
        }
    }
    emit(part, corners, triangles);
}

// Rows of n corners from the south pole to the north pole, rings + 1 of them. With 8 segments
// there are 4 rings, 40 corners and 48 triangles.
void MeshBuilder::sphere(const Part& part) {
    const int n = std::max(part.segments, 4);
    const int rings = std::max(n / 2, 2);
    const Vector3f r = part.size * 0.5f;
    std::vector<Corner> corners;
    std::vector<int> triangles;
    for (int j = 0; j <= rings; ++j) {
        const float latitude = std::numbers::pi_v<float> * (static_cast<float>(j) / rings - 0.5f);
        for (int i = 0; i < n; ++i) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
            const Vector3f unit(std::cos(latitude) * std::cos(angle), std::cos(latitude) * std::sin(angle),
                                std::sin(latitude));
            corners.push_back({{unit.x * r.x, unit.y * r.y, unit.z * r.z}, unit});
        }
    }
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < n; ++i) {
            const int a = j * n + i, b = j * n + (i + 1) % n, c = (j + 1) * n + (i + 1) % n, d = (j + 1) * n + i;
            // In the lowest ring a and b both lie on the pole, in the highest c and d do; the
            // triangle that would collapse there is skipped.
            if (j > 0) {
                triangles.insert(triangles.end(), {a, b, c});
            }
            if (j + 1 < rings) {
                triangles.insert(triangles.end(), {a, c, d});
            }
        }
    }
    emit(part, corners, triangles);
}

// A single face in the part's own xy plane, looking along +z; size.z is not used.
void MeshBuilder::plane(const Part& part) {
    const float hx = part.size.x * 0.5f, hy = part.size.y * 0.5f;
    emit(part, {{{-hx, -hy, 0}, {0, 0, 1}}, {{hx, -hy, 0}, {0, 0, 1}}, {{hx, hy, 0}, {0, 0, 1}}, {{-hx, hy, 0}, {0, 0, 1}}},
         {0, 1, 2, 0, 2, 3});
}

void MeshBuilder::add(const Part& part) {
    switch (part.shape) {
        case Shape::Box:
            box(part);
            break;
        case Shape::Cylinder:
            round(part, 1.0f);
            break;
        case Shape::Cone:
            round(part, 0.0f);
            break;
        case Shape::Sphere:
            sphere(part);
            break;
        case Shape::Plane:
            plane(part);
            break;
    }
}

void MeshBuilder::finish() {
    // Without any corner there is nothing to measure, and the buffer's box stays as it was.
    if (modelPositions_.empty()) {
        return;
    }
    out_.boxMin = out_.boxMax = modelPositions_.front();
    for (const Vector3f& p : modelPositions_) {
        out_.boxMin = {std::min(out_.boxMin.x, p.x), std::min(out_.boxMin.y, p.y), std::min(out_.boxMin.z, p.z)};
        out_.boxMax = {std::max(out_.boxMax.x, p.x), std::max(out_.boxMax.y, p.y), std::max(out_.boxMax.z, p.z)};
    }
}

}  // namespace quorlund::models
