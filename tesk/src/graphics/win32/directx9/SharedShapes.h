#pragma once
// The buffers every sphere and every cylinder of one renderer draw from: a unit sphere (121
// vertices, one strip of 220 32-bit indices) and a closed ten-sided unit cylinder (22
// vertices, 40 triangles), positions only. Made on first use, kept until the device goes.
#include <cstdint>

namespace tesk {

namespace gfx {
class Device;
class IndexBuffer;
class VertexBuffer;
}  // namespace gfx

class SharedShapes {
public:
    static constexpr uint32_t kSphereSegments = 10;
    static constexpr uint32_t kSphereVertices = (kSphereSegments + 1) * (kSphereSegments + 1);
    static constexpr uint32_t kSphereIndices = kSphereSegments * (kSphereSegments + 1) * 2;
    static constexpr uint32_t kCylinderVertices = 22;
    static constexpr uint32_t kCylinderTriangles = 40;

    SharedShapes() = default;
    ~SharedShapes() { release(); }
    SharedShapes(const SharedShapes&) = delete;
    SharedShapes& operator=(const SharedShapes&) = delete;

    // False (with a log line) when the buffers cannot be made.
    bool buildSphere(gfx::Device* device);
    bool buildCylinder(gfx::Device* device);
    void release();

    gfx::VertexBuffer* sphereVertices() const { return sphereVertices_; }
    gfx::IndexBuffer* sphereIndices() const { return sphereIndices_; }
    gfx::VertexBuffer* cylinderVertices() const { return cylinderVertices_; }
    gfx::IndexBuffer* cylinderIndices() const { return cylinderIndices_; }

private:
    gfx::VertexBuffer* sphereVertices_ = nullptr;
    gfx::IndexBuffer* sphereIndices_ = nullptr;
    gfx::VertexBuffer* cylinderVertices_ = nullptr;
    gfx::IndexBuffer* cylinderIndices_ = nullptr;
};

}  // namespace tesk
