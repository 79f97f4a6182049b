/*
 * Prepares a mesh's vertices and indices for drawing and poses them by a skeleton, on the CPU or
 * in the material's shader program. The constructor loads the record and buildDrawData derives the
 * draw arrays; skin then picks the path, and draw uploads and renders. dirty asks the next draw to
 * upload vertices again, and programSkinning_ tells it which layout to send. A CPU pose rewrites
 * bufferVertices and needs an upload, while a program pose changes only jointData.
 */
#include "resource/MOMesh.h"

#include <algorithm>
#include <limits>

#include <cstring>

#include "core/Log.h"
#include "core/Matrix4f.h"
#include "graphics/Renderer.h"
#include "graphics/Shader.h"
#include "graphics/StaticGeometry.h"
#include "graphics/VertexFormat.h"
#include "resource/MOMaterial.h"
#include "resource/MOSkeleton.h"
#include "resource/MOVertexBuffer.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

// Vertex layout elements: position, normal, texture coordinates; blend weights and indices.
constexpr int32_t kPosition = 0;
constexpr int32_t kNormal = 1;
constexpr int32_t kBlendWeights = 5;
constexpr int32_t kBlendIndices = 6;
constexpr int32_t kTexCoord = 7;
// 12 bytes of position, 12 of normal and 8 of texture coordinates; MODrawVertex has to match, as
// draw uploads it unconverted.
constexpr uint32_t kPlainStride = 32;
// 12 bytes of position, 4 of joint indices, 16 of weights, 12 of normal and 8 of texture
// coordinates, as buildBlendedVertices writes them.
constexpr uint32_t kBlendedStride = 52;
constexpr int32_t kTriangleList = 2;

// Callers list the elements in the order the vertex bytes hold them. Null when the renderer
// supplies no format.
std::unique_ptr<VertexFormat> makeFormat(Renderer& renderer, std::initializer_list<int32_t> elements) {
    std::unique_ptr<VertexFormat> format(renderer.createVertexFormat());
    if (!format) {
        return nullptr;
    }
    for (int32_t element : elements) {
        format->addElement(element);
    }
    format->build();
    return format;
}

}  // namespace

MOMesh::MOMesh() = default;

// Defined where StaticGeometry and VertexFormat are complete types, which deleting them through
// the mesh's smart pointers requires.
MOMesh::~MOMesh() = default;
MOMesh::MOMesh(MOMesh&&) noexcept = default;
MOMesh& MOMesh::operator=(MOMesh&&) noexcept = default;

// Without a renderer the mesh still loads and can be skinned on the CPU, but draw does nothing
// because geometry_ stays null.
MOMesh::MOMesh(ResourceData& record, Renderer* renderer) : renderer_(renderer) {
    if (renderer_) {
        geometry_.reset(renderer_->createStaticGeometry());
        if (geometry_) {
            plainFormat_ = makeFormat(*renderer_, {kPosition, kNormal, kTexCoord});
        }
    }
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
    // Starts as the rest pose, so a mesh that is never skinned draws unposed.
    bufferVertices = drawVertices;
    // Stays -1 without weights. Joints 0, 3 and 1 give 3; a negative joint gives the largest int,
    // which max then keeps, so both skin methods see it as out of range.
    highestJoint_ = -1;
    for (const MOWeight& weight : weights) {
        // A negative joint can never be skinned.
        highestJoint_ = weight.joint < 0 ? std::numeric_limits<int>::max() : std::max(highestJoint_, weight.joint);
    }
    dirty = true;
}

// Computes each pose from the rest positions, so poses do not accumulate. It leaves dirty alone:
// the overload taking a material sets it, and a direct caller has to do so for the pose to be
// uploaded.
void MOMesh::skin(const MOSkeleton& skeleton) {
    const int jointCount = skeleton.getJointCount();
    // One comparison replaces a range check per weight in the loop below. On a mismatch the
    // vertices keep their last pose.
    if (highestJoint_ >= jointCount) {
        return;
    }
    // One buffer per thread, reused between calls; the loop rewrites each entry, so no matrix of
    // an earlier skeleton remains.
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
            // The sum is not divided by the total weight, so a vertex's weights have to add up to
            // 1. Joints that place it at x 2 with weight 0.75 and at x 6 with weight 0.25 give 1.5
            // + 1.5 = 3.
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

void MOMesh::skin(const MOSkeleton& skeleton, const MOMaterial* material) {
    // The program path needs a skeleton that fits jointData and weights that name existing joints;
    // otherwise the CPU does the work.
    const bool useProgram = renderer_ && geometry_ && renderer_->shaderSupport() && material &&
                            material->getProgram() && skeleton.getJointCount() <= kMaxShaderJoints &&
                            highestJoint_ < skeleton.getJointCount();
    if (!useProgram) {
        if (programSkinning_) {
            programSkinning_ = false;
            dirty = true;
        }
        skin(skeleton);
        dirty = true;
        return;
    }
    setJointData(skeleton);
    // draw sends the joints each time, so a new upload is needed only when the path, and with it
    // the vertex layout, changes.
    if (!programSkinning_) {
        programSkinning_ = true;
        dirty = true;
    }
}

// Reads vertices rather than bufferVertices, because the program applies the pose itself and posed
// input would be moved twice. Unused places keep joint 0 with weight 0.
void MOMesh::buildBlendedVertices() {
    blendedVertices_.assign(vertices.size() * kBlendedStride, 0);
    for (size_t index = 0; index < vertices.size(); ++index) {
        const MOVertex& vertex = vertices[index];
        uint8_t* out = &blendedVertices_[index * kBlendedStride];
        uint8_t joints[4] = {};
        float values[4] = {};
        // The program blends at most four weights.
        for (int w = 0; w < std::min(vertex.weightCount, 4); ++w) {
            const MOWeight& weight = weights[static_cast<size_t>(vertex.firstWeight + w)];
            joints[w] = static_cast<uint8_t>(weight.joint);
            values[w] = weight.value;
        }
        std::memcpy(out, &vertex.position, 12);
        std::memcpy(out + 12, joints, 4);
        std::memcpy(out + 16, values, 16);
        std::memcpy(out + 32, &vertex.normal, 12);
        std::memcpy(out + 44, &vertex.u, 4);
        std::memcpy(out + 48, &vertex.v, 4);
    }
}

void MOMesh::draw(MOMaterial* material) {
    // Leaves before bind, so no program is begun without the unbind at the end.
    if (!geometry_ || !visible || !renderer_) {
        return;
    }
    if (material) {
        material->bind(*renderer_);
    }
    if (dirty) {
        if (programSkinning_) {
            // Made on first use, so a mesh that stays on the CPU path does not create it.
            if (!blendedFormat_) {
                blendedFormat_ = makeFormat(*renderer_, {kPosition, kBlendIndices, kBlendWeights, kNormal, kTexCoord});
            }
            buildBlendedVertices();
            geometry_->setVertexData(blendedVertices_.data(), blendedFormat_.get(), kBlendedStride,
                                     static_cast<uint32_t>(vertices.size()));
        } else {
            // The vertex data as last skinned or morphed, so no pose is lost to a late upload.
            geometry_->setVertexData(bufferVertices.data(), plainFormat_.get(), kPlainStride,
                                     static_cast<uint32_t>(bufferVertices.size()));
        }
        // Posing moves vertices but leaves the triangles alone, so indices go up once and later
        // uploads carry vertices only.
        if (!indicesUploaded_) {
            geometry_->setIndiciesData(indices.data(), false, static_cast<uint32_t>(indices.size()));
            indicesUploaded_ = true;
        }
        dirty = false;
    }
    // Runs after bind has begun the program and before the draw that uses the array. The material
    // is tested again because it need not be the one given to skin.
    if (programSkinning_ && material && material->getProgram()) {
        material->getProgram()->setFloatArray("bones", jointData.data(), static_cast<int>(jointData.size()));
    }
    geometry_->draw(kTriangleList);
    if (material) {
        material->unbind(*renderer_);
    }
}

// Each joint starts at joint * kFloatsPerJoint with its quaternion as x, y, z, w, followed by its
// position. Entries past the count keep their earlier values.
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
