#pragma once
// One mesh of a model: the geometry read from the file, the compact draw array and the vertex
// data last written for the renderer (skinned, morphed or as loaded). Owned by its WrappedMesh.
// Skinning and morphing run on the main thread.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "resource/MOGeometryBuffer.h"

namespace tesk {

class MOMaterial;
class MOSkeleton;
class Renderer;
class ResourceData;
class StaticGeometry;
class VertexFormat;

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

    MOMesh();
    // Loads the geometry at the record's position (binary) or current element (XML); a failure
    // is logged and leaves the mesh empty. With a renderer the mesh makes its buffers.
    explicit MOMesh(ResourceData& record, Renderer* renderer = nullptr);
    ~MOMesh() override;
    MOMesh(const MOMesh&) = delete;
    MOMesh& operator=(const MOMesh&) = delete;
    MOMesh(MOMesh&&) noexcept;
    MOMesh& operator=(MOMesh&&) noexcept;

    // Whether the geometry was read whole.
    bool isLoaded() const { return loaded_; }

    // Rebuilds the indices and the draw array from the geometry.
    void buildDrawData();

    // Skins for the pose: on the graphics processor when the skeleton has at most 30 joints,
    // the renderer has shaders and the material has a program; on the main processor otherwise.
    void skin(const MOSkeleton& skeleton, const MOMaterial* material);
    // Binds the material, fills the buffers when they changed and draws (main thread).
    void draw(MOMaterial* material);
    bool hasBuffers() const { return geometry_ != nullptr; }
    bool isSkinnedByProgram() const { return programSkinning_; }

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
    void buildBlendedVertices();

    Renderer* renderer_ = nullptr;
    std::unique_ptr<StaticGeometry> geometry_;
    std::unique_ptr<VertexFormat> plainFormat_;
    std::unique_ptr<VertexFormat> blendedFormat_;
    std::vector<uint8_t> blendedVertices_;
    bool programSkinning_ = false;
    bool indicesUploaded_ = false;
    int highestJoint_ = -1;
    bool loaded_ = false;
};

}  // namespace tesk
