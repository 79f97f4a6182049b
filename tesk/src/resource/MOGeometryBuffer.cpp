/*
 * Loads, checks and writes a mesh's vertices, joint weights and faces. Two layouts are read:
 * LoadFromBinary takes the full-precision one, which writeBinary produces, and LoadFromHalf a
 * compact one with half floats and 16-bit integers. Both empty the buffer first, compare the
 * counts with the bytes left before allocating, and pass the result through checkIndices. A load
 * that fails leaves the three lists empty.
 */
#include "resource/MOGeometryBuffer.h"

#include "core/Log.h"
#include "resource/BinaryRead.h"
#include "resource/BinaryWriter.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

constexpr int kHalfMaxNameLength = 131;
// Stored sizes per item, which must match the reads below. A full weight is a 4-byte joint, a
// 4-byte value and a 12-byte offset, 20 in all; a half vertex is eight half floats and two 16-bit
// integers, also 20.
constexpr int kVertexBytes = 64;
constexpr int kWeightBytes = 20;
constexpr int kFaceBytes = 12;
constexpr int kHalfVertexBytes = 20;
constexpr int kHalfWeightBytes = 10;
constexpr int kHalfFaceBytes = 6;

}  // namespace

// Null for an index out of range. The pointer goes stale when the list is cleared or loaded again;
// the same holds for getFace and getWeight.
const MOVertex* MOGeometryBuffer::getVertex(int index) const {
    return index >= 0 && index < getVertexCount() ? &vertices[static_cast<size_t>(index)] : nullptr;
}

const MOFace* MOGeometryBuffer::getFace(int index) const {
    return index >= 0 && index < getFaceCount() ? &faces[static_cast<size_t>(index)] : nullptr;
}

const MOWeight* MOGeometryBuffer::getWeight(int index) const {
    return index >= 0 && index < getWeightCount() ? &weights[static_cast<size_t>(index)] : nullptr;
}

void MOGeometryBuffer::clear() {
    vertices.clear();
    faces.clear();
    weights.clear();
}

// After this passes, each face index names an existing vertex and each vertex's weight range lies
// inside the weight list, so code walking the mesh can index without checks of its own. The owner
// only serves the log.
bool MOGeometryBuffer::checkIndices(const std::string& owner) const {
    const int vertexCount = getVertexCount();
    for (size_t face = 0; face < faces.size(); ++face) {
        for (uint16_t index : faces[face].index) {
            if (index >= vertexCount) {
                Log::error("MOGeometryBuffer::checkIndices() Face %d of '%s' in '%s' names vertex %d of %d\n",
                           static_cast<int>(face), name, owner, static_cast<int>(index), vertexCount);
                return false;
            }
        }
    }
    const int64_t weightCount = getWeightCount();
    for (size_t vertex = 0; vertex < vertices.size(); ++vertex) {
        const MOVertex& v = vertices[vertex];
        // With 10 weights, first 8 and count 2 pass, while first 8 and count 3 fail. The sum is
        // taken in 64 bits because two large 32-bit values would overflow. A count of 0 may start
        // right at the list's end.
        if (v.weightCount < 0 || v.firstWeight < 0 ||
            int64_t(v.firstWeight) + v.weightCount > weightCount) {
            Log::error("MOGeometryBuffer::checkIndices() Vertex %d of '%s' in '%s' names weights %d+%d of %d\n",
                       static_cast<int>(vertex), name, owner, v.firstWeight, v.weightCount,
                       static_cast<int>(weightCount));
            return false;
        }
    }
    return true;
}

// Kept apart from checkIndices because the joint count is not part of the buffer's record: the
// caller supplies it, and neither loader here runs this check.
bool MOGeometryBuffer::checkJoints(int jointCount, const std::string& owner) const {
    for (size_t index = 0; index < weights.size(); ++index) {
        if (weights[index].joint < 0 || weights[index].joint >= jointCount) {
            Log::error("MOGeometryBuffer::checkJoints() Weight %d of '%s' in '%s' names joint %d of %d\n",
                       static_cast<int>(index), name, owner, weights[index].joint, jointCount);
            return false;
        }
    }
    return true;
}

bool MOGeometryBuffer::LoadFromBinary(ResourceData& record) {
    clear();
    int32_t length = 0;
    if (!binary::readI32(record, length)) {
        Log::error("MOGeometryBuffer::LoadFromBinary() Unexpected end of '%s'\n", record.getName());
        return false;
    }
    // Only a warning: the result of readName below decides whether loading goes on.
    if (length > kMaxNameLength) {
        Log::warning("MOGeometryBuffer::LoadFromBinary() Buffer name in '%s' too long. Max size is %d",
                     record.getName(), kMaxNameLength);
    }
    int32_t counts[3] = {};
    bool ok = binary::readName(record, length, kMaxNameLength, name) && binary::readVector3f(record, boxMin) &&
              binary::readVector3f(record, boxMax);
    for (int32_t& count : counts) {
        // Once a read has failed, ok stops all later ones, so a single test after the group is
        // enough.
        ok = ok && binary::readI32(record, count);
    }
    if (!ok) {
        Log::error("MOGeometryBuffer::LoadFromBinary() Unexpected end of '%s'\n", record.getName());
        return false;
    }
    // The record stores the counts as vertices, weights, faces, and the data blocks follow in the
    // same order.
    const int32_t vertexCount = counts[0], weightCount = counts[1], faceCount = counts[2];
    // 100 vertices, 200 weights and 50 faces need 6400 + 4000 + 600 = 11000 bytes. The sum uses 64
    // bits since 32-bit products could overflow. Negative counts are refused separately, as one
    // could hide another count's excess in the sum.
    const int64_t needed = int64_t(vertexCount) * kVertexBytes + int64_t(weightCount) * kWeightBytes +
                           int64_t(faceCount) * kFaceBytes;
    if (vertexCount < 0 || weightCount < 0 || faceCount < 0 || !binary::fits(record, needed, 1)) {
        Log::error("MOGeometryBuffer::LoadFromBinary() Counts %d/%d/%d of '%s' in '%s' exceed the record\n",
                   vertexCount, weightCount, faceCount, name, record.getName());
        return false;
    }
    vertices.resize(static_cast<size_t>(vertexCount));
    weights.resize(static_cast<size_t>(weightCount));
    faces.resize(static_cast<size_t>(faceCount));
    for (MOVertex& vertex : vertices) {
        // A vertex is copied as raw bytes, so the memory layout of MOVertex is the file layout:
        // changing its fields or their order changes the format.
        ok = ok && record.readBytes(&vertex, kVertexBytes);
    }
    for (MOWeight& weight : weights) {
        ok = ok && binary::readI32(record, weight.joint) && binary::readF32(record, weight.value) &&
             binary::readVector3f(record, weight.offset);
    }
    for (MOFace& face : faces) {
        for (uint16_t& index : face.index) {
            uint32_t stored = 0;
            ok = ok && record.readU32(stored);
            index = static_cast<uint16_t>(stored);  // only the low 16 bits are kept
        }
    }
    if (!ok || !checkIndices(record.getName())) {
        clear();
        return false;
    }
    return true;
}

// Name length, counts and indices are unsigned 16-bit values here, so no test for negatives is
// needed and each list holds at most 65535 items.
bool MOGeometryBuffer::LoadFromHalf(ResourceData& record) {
    clear();
    uint16_t length = 0;
    uint16_t counts[3] = {};
    float box[6] = {};
    bool ok = record.readU16(length) && binary::readName(record, length, kHalfMaxNameLength, name);
    for (float& value : box) {
        ok = ok && binary::readHalf(record, value);
    }
    for (uint16_t& count : counts) {
        ok = ok && record.readU16(count);
    }
    const int64_t needed = int64_t(counts[0]) * kHalfVertexBytes + int64_t(counts[1]) * kHalfWeightBytes +
                           int64_t(counts[2]) * kHalfFaceBytes;
    if (!ok || !binary::fits(record, needed, 1)) {
        Log::error("MOGeometryBuffer::LoadFromHalf() Short half-precision record in '%s'\n", record.getName());
        clear();
        return false;
    }
    // The six box values are stored as the minimum corner followed by the maximum corner.
    boxMin = {box[0], box[1], box[2]};
    boxMax = {box[3], box[4], box[5]};
    vertices.resize(counts[0]);
    weights.resize(counts[1]);
    faces.resize(counts[2]);
    for (MOVertex& vertex : vertices) {
        // Read into 16-bit locals and then widened, because the vertex keeps these fields in a
        // wider type than the record.
        uint16_t weightCount = 0, firstWeight = 0;
        ok = ok && binary::readHalfVector3f(record, vertex.position) &&
             binary::readHalfVector3f(record, vertex.normal) && binary::readHalf(record, vertex.u) &&
             binary::readHalf(record, vertex.v) && record.readU16(weightCount) && record.readU16(firstWeight);
        vertex.weightCount = weightCount;
        vertex.firstWeight = firstWeight;
    }
    for (MOWeight& weight : weights) {
        uint16_t joint = 0;
        ok = ok && record.readU16(joint) && binary::readHalf(record, weight.value) &&
             binary::readHalfVector3f(record, weight.offset);
        weight.joint = joint;
    }
    for (MOFace& face : faces) {
        for (uint16_t& index : face.index) {
            ok = ok && record.readU16(index);
        }
    }
    // The whole buffer is dropped on a bad index, since a partly valid mesh would break what
    // checkIndices promises.
    if (!ok || !checkIndices(record.getName())) {
        clear();
        return false;
    }
    return true;
}

// Must write the fields in the order and widths LoadFromBinary reads them; a change to one needs
// the same change in the other.
void MOGeometryBuffer::writeBinary(BinaryWriter& out) const {
    out.i32(static_cast<int32_t>(name.size()));
    out.text(name);
    out.vector3f(boxMin);
    out.vector3f(boxMax);
    out.i32(getVertexCount());
    out.i32(getWeightCount());
    out.i32(getFaceCount());
    for (const MOVertex& vertex : vertices) {
        // Reading back takes kVertexBytes per vertex, so sizeof(MOVertex) has to equal it.
        out.bytes(&vertex, sizeof(MOVertex));
    }
    for (const MOWeight& weight : weights) {
        out.i32(weight.joint);
        out.f32(weight.value);
        out.vector3f(weight.offset);
    }
    for (const MOFace& face : faces) {
        for (uint16_t index : face.index) {
            // Face indices are widened to 32 bits in this layout, 12 bytes per face.
            out.u32(index);
        }
    }
}

// Mirrors the vertical texture coordinate in place: 0.25 becomes 0.75. A second call turns it
// back, so it must run once per needed flip.
void MOGeometryBuffer::FlipTexCoordV() {
    for (MOVertex& vertex : vertices) {
        vertex.v = 1.0f - vertex.v;
    }
}

}  // namespace tesk
