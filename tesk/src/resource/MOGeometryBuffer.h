#pragma once
// The geometry of one mesh or one per-vertex animation frame as the files store it: vertices
// with their weights, faces and a bounding box. Owns its arrays. Indices are checked at load,
// so every face index is below the vertex count and every vertex's weights lie in the weights.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Vector3f.h"

namespace tesk {

class ResourceData;
class BinaryWriter;

// 64 bytes in the binary layout and in memory.
struct MOVertex {
    Vector3f position;
    Vector3f normal;
    float u = 0.0f;
    float v = 0.0f;
    uint8_t reserved[24] = {};
    int32_t weightCount = 0;
    int32_t firstWeight = 0;
};
static_assert(sizeof(MOVertex) == 64);

// 20 bytes in the binary layout.
struct MOWeight {
    int32_t joint = 0;
    float value = 0.0f;
    Vector3f offset;
};
static_assert(sizeof(MOWeight) == 20);

struct MOFace {
    uint16_t index[3] = {0, 0, 0};
};

class MOGeometryBuffer {
public:
    static constexpr int kMaxNameLength = 128;

    MOGeometryBuffer() = default;
    virtual ~MOGeometryBuffer() = default;
    MOGeometryBuffer(const MOGeometryBuffer&) = default;
    MOGeometryBuffer& operator=(const MOGeometryBuffer&) = default;

    // Null beyond the counts.
    virtual const MOVertex* getVertex(int index) const;
    virtual const MOFace* getFace(int index) const;
    virtual const MOWeight* getWeight(int index) const;

    // The binary geometry record at the record's position; false (logged) on a short or
    // inconsistent record, leaving the buffer empty.
    bool LoadFromBinary(ResourceData& record);
    // The half-precision record of ".vobva" files.
    bool LoadFromHalf(ResourceData& record);
    // The binary geometry record, faces as three 32-bit indices.
    void writeBinary(BinaryWriter& out) const;

    void FlipTexCoordV();
    // Counts 0, arrays released, name and box kept.
    void clear();
    // Every weight's joint below jointCount; false (logged with the owner's name) otherwise.
    bool checkJoints(int jointCount, const std::string& owner) const;
    // Face and weight ranges against the arrays; false (logged) otherwise.
    bool checkIndices(const std::string& owner) const;

    int getVertexCount() const { return static_cast<int>(vertices.size()); }
    int getFaceCount() const { return static_cast<int>(faces.size()); }
    int getWeightCount() const { return static_cast<int>(weights.size()); }

    std::string name;
    Vector3f boxMin;
    Vector3f boxMax;
    std::vector<MOVertex> vertices;
    std::vector<MOFace> faces;
    std::vector<MOWeight> weights;
};

}  // namespace tesk
