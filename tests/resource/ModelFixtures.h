#pragma once
// Small models and animations built by the tests with the engine's own writers: a quad mesh,
// two-joint skeletons, tags, and records over their bytes.
#include <memory>
#include <string>

#include "resource/MOGeometryBuffer.h"
#include "resource/MOSkeleton.h"
#include "resource/MOTag.h"
#include "resource/ModelWriter.h"
#include "resource/ResourceData.h"

namespace tesk::test {

// A unit quad in the x/y plane at height z with one weight per vertex on joint (or none for -1).
inline MOGeometryBuffer quad(const std::string& name, float z, int joint) {
    MOGeometryBuffer buffer;
    buffer.name = name;
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int index = 0; index < 4; ++index) {
        MOVertex vertex;
        vertex.position = {corners[index][0], corners[index][1], z};
        vertex.normal = {0, 0, 1};
        vertex.u = corners[index][0];
        vertex.v = corners[index][1];
        if (joint >= 0) {
            vertex.weightCount = 1;
            vertex.firstWeight = index;
            buffer.weights.push_back(MOWeight{joint, 1.0f, {}});
        }
        buffer.vertices.push_back(vertex);
    }
    buffer.faces.push_back(MOFace{{0, 1, 2}});
    buffer.faces.push_back(MOFace{{0, 2, 3}});
    buffer.boxMin = {0, 0, z};
    buffer.boxMax = {1, 1, z};
    return buffer;
}

inline MOTag tag(const std::string& name, Vector3f position, uint8_t parentBone) {
    MOTag value;
    value.name = name;
    value.position = position;
    value.scale = {1, 1, 1};
    value.parentBone = parentBone;
    value.enabled = true;
    value.visibility = 0.5f;
    return value;
}

// Two joints: a root at the origin and a child at (0, 0, 1).
inline MOSkeleton twoJoints() {
    MOSkeleton skeleton(2);
    skeleton.joints[0].parent = -1;
    skeleton.joints[1].parent = 0;
    skeleton.joints[1].position = {0, 0, 1};
    return skeleton;
}

inline std::unique_ptr<ResourceData> record(const std::string& name, const std::string& bytes) {
    return std::make_unique<ResourceData>(name, bytes);
}

}  // namespace tesk::test
