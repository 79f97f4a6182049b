/*
 * Puts a skeleton, meshes and tags into one byte stream in a fixed order. toBinary() and save()
 * both go through build(), so they give the same bytes.
 */
#include "resource/ModelWriter.h"

#include "core/Log.h"
#include "resource/BinaryWriter.h"

namespace tesk {

namespace {

void writeShortName(BinaryWriter& out, const std::string& name) {
    // The length has 16 signed bits, so a name may have at most 32767 characters.
    out.i16(static_cast<int16_t>(name.size()));
    out.text(name);
}

BinaryWriter build(const ModelWriter& model) {
    BinaryWriter out;
    out.text("MOM");
    out.u8(1);
    out.u8(4);
    // The count must equal the number of joints written below, or a reader would lose its place.
    out.i32(model.skeleton.getJointCount());
    for (const MOJoint& joint : model.skeleton.joints) {
        out.i32(joint.parent);
        out.vector3f(joint.position);
        out.quaternionf(joint.orientation);
    }
    out.i32(static_cast<int32_t>(model.meshes.size()));
    // Both counts stand before the first mesh, while the tags themselves follow the last one.
    out.i32(static_cast<int32_t>(model.tags.size()));
    for (const ModelWriter::Mesh& mesh : model.meshes) {
        writeShortName(out, mesh.name);
        writeShortName(out, mesh.material);
        mesh.geometry.writeBinary(out);
    }
    for (const MOTag& tag : model.tags) {
        tag.writeBinary(out);
    }
    return out;
}

}  // namespace

std::string ModelWriter::toBinary() const { return build(*this).data(); }

bool ModelWriter::save(const std::string& path) const {
    if (!build(*this).save(path)) {
        Log::error("ModelWriter::save() Can't write '%s'\n", path);
        return false;
    }
    return true;
}

}  // namespace tesk
