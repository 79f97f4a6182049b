#pragma once
// One mesh of a model: the geometry read from the file, the compact draw array and the vertex
// data last written for the renderer (skinned, morphed or as loaded). Owned by its WrappedMesh.
// Skinning and morphing run on the main thread.
#include <array>
#include <cstdint>
#include <vector>

#include "resource/MOGeometryBuffer.h"

namespace tesk {

class MOSkeleton;
class ResourceData;

// 32 bytes per vertex: what the plain vertex layout holds.
struct MODrawVertex {
    Vector3f position;
    Vector3f normal;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(MODrawVertex) == 32);

class MOMesh : public MOGeometryBuffer {
public:
    static constexpr int kMaxShaderJoints = 30;
    static constexpr int kFloatsPerJoint = 7;

    MOMesh() = default;
    // Loads the geometry at the record's position (binary) or current element (XML); a failure
    // is logged and leaves the mesh empty.
    explicit MOMesh(ResourceData& record);

    // Whether the geometry was read whole.
    bool isLoaded() const { return loaded_; }

    // Rebuilds the indices and the draw array from the geometry.
    void buildDrawData();

    // Main-processor skinning: every vertex becomes the weighted sum of its position moved by
    // each weight's joint. Joint indices were checked at load against the model's skeleton;
    // a skeleton with fewer joints leaves the mesh as it was.
    void skin(const MOSkeleton& skeleton);
    // Fills the joint data the skinning program reads (first 30 joints).
    void setJointData(const MOSkeleton& skeleton);

    // The vertex data as last written for the renderer.
    const std::vector<MODrawVertex>& getBufferVertices() const { return bufferVertices; }

    std::vector<MODrawVertex> drawVertices;
    std::vector<uint16_t> indices;
    std::vector<MODrawVertex> bufferVertices;
    std::array<float, kMaxShaderJoints * kFloatsPerJoint> jointData{};
    bool visible = true;
    bool dirty = true;  // the renderer's buffers must be filled again

private:
    int highestJoint_ = -1;
    bool loaded_ = false;
};

}  // namespace tesk
