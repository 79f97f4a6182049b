#include "resource/MOMesh.h"

#include <algorithm>
#include <limits>

#include "core/Log.h"
#include "core/Matrix4f.h"
#include "resource/MOSkeleton.h"
#include "resource/MOVertexBuffer.h"
#include "resource/ResourceData.h"

namespace tesk {

MOMesh::MOMesh(ResourceData& record) {
    const ResourceKind kind = record.getKind();
    if (kind == ResourceKind::Mox && !record.getXmlElement()) {
        Log::error("MOMesh::MOMesh() Mesh loading error\n");
        return;
    }
    if (kind == ResourceKind::Mob || kind == ResourceKind::Mox) {
        loaded_ = MOVertexBuffer::LoadFromResource(record, *this);
        if (!loaded_) {
            Log::error("MOMesh::MOMesh() Mesh loading error\n");
        }
    }
    buildDrawData();
}

void MOMesh::buildDrawData() {
    indices.clear();
    indices.reserve(faces.size() * 3);
    for (const MOFace& face : faces) {
        indices.insert(indices.end(), face.index, face.index + 3);
    }
    drawVertices.resize(vertices.size());
    for (size_t index = 0; index < vertices.size(); ++index) {
        const MOVertex& vertex = vertices[index];
        drawVertices[index] = {vertex.position, vertex.normal, vertex.u, vertex.v};
    }
    bufferVertices = drawVertices;
    highestJoint_ = -1;
    for (const MOWeight& weight : weights) {
        // A negative joint can never be skinned.
        highestJoint_ = weight.joint < 0 ? std::numeric_limits<int>::max() : std::max(highestJoint_, weight.joint);
    }
    dirty = true;
}

void MOMesh::skin(const MOSkeleton& skeleton) {
    const int jointCount = skeleton.getJointCount();
    if (highestJoint_ >= jointCount) {
        return;
    }
    thread_local std::vector<Matrix4f> matrices;
    matrices.resize(static_cast<size_t>(jointCount));
    for (int joint = 0; joint < jointCount; ++joint) {
        const MOJoint& source = skeleton.joints[static_cast<size_t>(joint)];
        matrices[static_cast<size_t>(joint)] = Matrix4f::fromRotationTranslation(source.orientation, source.position);
    }
    bufferVertices.resize(vertices.size());
    for (size_t index = 0; index < vertices.size(); ++index) {
        const MOVertex& vertex = vertices[index];
        const Vector3f& p = vertex.position;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        for (int w = 0; w < vertex.weightCount; ++w) {
            const MOWeight& weight = weights[static_cast<size_t>(vertex.firstWeight + w)];
            const float* m = matrices[static_cast<size_t>(weight.joint)].m;
            x += weight.value * (p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12]);
            y += weight.value * (p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13]);
            z += weight.value * (p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
        }
        MODrawVertex& out = bufferVertices[index];
        out.position = {x, y, z};
        out.normal = drawVertices[index].normal;
        out.u = drawVertices[index].u;
        out.v = drawVertices[index].v;
    }
}

void MOMesh::setJointData(const MOSkeleton& skeleton) {
    const int count = std::min(skeleton.getJointCount(), kMaxShaderJoints);
    for (int joint = 0; joint < count; ++joint) {
        const MOJoint& source = skeleton.joints[static_cast<size_t>(joint)];
        float* out = &jointData[static_cast<size_t>(joint * kFloatsPerJoint)];
        out[0] = source.orientation.x;
        out[1] = source.orientation.y;
        out[2] = source.orientation.z;
        out[3] = source.orientation.w;
        out[4] = source.position.x;
        out[5] = source.position.y;
        out[6] = source.position.z;
    }
}

}  // namespace tesk
