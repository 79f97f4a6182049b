/*
 * Computes the points and indices of a sphere and a cylinder and copies them into device buffers.
 * Each build method does its work once: a non-null vertex buffer means the shape is ready. Both
 * gather their data in local vectors and hand them to one helper, which creates and fills the
 * buffer pair. After release the pointers are null again, so a later build starts afresh.
 */
#include "graphics/win32/directx9/SharedShapes.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/Log.h"
#include "core/Vector3f.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/VertexBuffer.h"

namespace tesk {

namespace {

// Makes both buffers or neither. On failure both out pointers end up null, so the build methods,
// which test the vertex pointer, try again at the next call.
bool fill(gfx::Device* device, const std::vector<Vector3f>& vertices, const std::vector<uint32_t>& indices,
          gfx::VertexBuffer** vb, gfx::IndexBuffer** ib, const char* method) {
    const uint32_t vertexBytes = uint32_t(vertices.size() * sizeof(Vector3f));
    const uint32_t indexBytes = uint32_t(indices.size() * sizeof(uint32_t));
    gfx::Result result = device->createVertexBuffer(vertexBytes, 0, gfx::Fvf::Xyz, gfx::Pool::Managed, vb);
    if (!gfx::failed(result)) {
        result = device->createIndexBuffer(indexBytes, 0, gfx::Format::Index32, gfx::Pool::Managed, ib);
        // The vertex buffer already exists at this point and must be given back before its pointer
        // is cleared below.
        if (gfx::failed(result)) {
            (*vb)->release();
        }
    }
    if (gfx::failed(result)) {
        *vb = nullptr;
        *ib = nullptr;
        Log::error("%s Failed to create buffer. Error #%d\n", method, result);
        return false;
    }
    void* data = nullptr;
    (*vb)->lock(0, 0, &data, 0);
    std::memcpy(data, vertices.data(), vertexBytes);
    (*vb)->unlock();
    (*ib)->lock(0, 0, &data, 0);
    std::memcpy(data, indices.data(), indexBytes);
    (*ib)->unlock();
    return true;
}

}  // namespace

bool SharedShapes::buildSphere(gfx::Device* device) {
    if (sphereVertices_ != nullptr) {
        return true;
    }
    std::vector<Vector3f> vertices;
    const float step = float(2.0 * M_PI / kSphereSegments);
    // Both loops include the last step. The eleventh point of a row repeats the position of the
    // first at phi = 2 pi, which gives 11 x 11 = 121 vertices. Theta also runs the full circle, so
    // the rows go from the top pole to the bottom one (i = 5) and back up.
    for (uint32_t i = 0; i <= kSphereSegments; ++i) {
        const float theta = float(i) * step;
        for (uint32_t j = 0; j <= kSphereSegments; ++j) {
            const float phi = float(j) * step;
            vertices.emplace_back(std::sin(phi) * std::sin(theta), std::cos(theta), std::cos(phi) * std::sin(theta));
        }
    }
    std::vector<uint32_t> indices;
    for (uint32_t i = 0; i < kSphereSegments; ++i) {
        // Rows join into one strip without extra indices. Row 0 ends with 10, 21 and row 1 begins
        // with 11, 22; vertices 21 and 11 share a position on the seam, so the two joining
        // triangles have no area.
        for (uint32_t j = 0; j <= kSphereSegments; ++j) {
            const uint32_t n = (kSphereSegments + 1) * i + j;
            indices.push_back(n);
            indices.push_back(n + kSphereSegments + 1);
        }
    }
    return fill(device, vertices, indices, &sphereVertices_, &sphereIndices_, "DirectXSphere::build()");
}

bool SharedShapes::buildCylinder(gfx::Device* device) {
    if (cylinderVertices_ != nullptr) {
        return true;
    }
    static constexpr float kRing[10][2] = {{0.809f, 0.5878f},  {1.0f, 0.0f},      {0.309f, 0.9511f},
                                           {-0.309f, 0.9511f}, {-0.809f, 0.5878f}, {-1.0f, 0.0f},
                                           {-0.809f, -0.5878f}, {-0.309f, -0.9511f}, {0.309f, -0.9511f},
                                           {0.809f, -0.5878f}};
    // Ring positions in order of their angle (the ring's second point, at 0 degrees, comes first).
    static constexpr uint32_t kByAngle[10] = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9};
    // Vertex order that the indices below rely on: 0 is the centre at z = 0, 1 to 10 its ring, 11
    // to 20 the ring at z = 1, and 21 the centre there.
    std::vector<Vector3f> vertices;
    vertices.emplace_back(0.0f, 0.0f, 0.0f);
    for (const auto& p : kRing) {
        vertices.emplace_back(p[0], p[1], 0.0f);
    }
    for (const auto& p : kRing) {
        vertices.emplace_back(p[0], p[1], 1.0f);
    }
    vertices.emplace_back(0.0f, 0.0f, 1.0f);
    // Every face winds counter-clockwise seen from outside, so it survives clockwise culling.
    std::vector<uint32_t> indices;
    // The modulo closes the ring: k = 0 gives a = 2, b = 1, and k = 9 gives a = 10, b = 2. This
    // cap faces down the z axis, so a and b are swapped compared with the other cap.
    for (uint32_t k = 0; k < 10; ++k) {
        const uint32_t a = 1 + kByAngle[k];
        const uint32_t b = 1 + kByAngle[(k + 1) % 10];
        indices.insert(indices.end(), {0, b, a});
    }
    for (uint32_t k = 0; k < 10; ++k) {
        const uint32_t a = 11 + kByAngle[k];
        const uint32_t b = 11 + kByAngle[(k + 1) % 10];
        indices.insert(indices.end(), {21, a, b});
    }
    // Adding 10 to a ring vertex gives the one straight above it at z = 1, so each side is two
    // triangles sharing the diagonal from a to b + 10.
    for (uint32_t k = 0; k < 10; ++k) {
        const uint32_t a = 1 + kByAngle[k];
        const uint32_t b = 1 + kByAngle[(k + 1) % 10];
        indices.insert(indices.end(), {a, b, b + 10, a, b + 10, a + 10});
    }
    return fill(device, vertices, indices, &cylinderVertices_, &cylinderIndices_, "DirectXCylinder::build()");
}

void SharedShapes::release() {
    for (gfx::VertexBuffer** vb : {&sphereVertices_, &cylinderVertices_}) {
        if (*vb != nullptr) {
            (*vb)->release();
            *vb = nullptr;
        }
    }
    for (gfx::IndexBuffer** ib : {&sphereIndices_, &cylinderIndices_}) {
        if (*ib != nullptr) {
            (*ib)->release();
            *ib = nullptr;
        }
    }
}

}  // namespace tesk
