/*
 * Fills a tag from a full binary record, a half precision record or an XML element, writes it back
 * as binary and turns its fields into a matrix. The readers store into the members as they go and
 * leave at the first field that fails, so after a false return the tag may be partly filled. Each
 * reader sets dirty once it has succeeded, and getMatrix() rebuilds the cached matrix when it
 * finds that flag.
 */
#include "resource/MOTag.h"

#include <tinyxml2.h>

#include "core/Log.h"
#include "core/StringConvert.h"
#include "resource/BinaryRead.h"
#include "resource/BinaryWriter.h"
#include "resource/ResourceData.h"

namespace tesk {

namespace {

constexpr const char* kPositionError = "MOTag::fromXMLElement() Failed to read Tag position\n";
constexpr const char* kRotationError = "MOTag::fromXMLElement() Failed to read Tag rotation\n";
constexpr const char* kScaleError = "MOTag::fromXMLElement() Failed to read Tag scale\n";
constexpr const char* kParentError = "MOTag::fromXMLElement() Failed to read parent bone\n";
constexpr const char* kEnabledError = "MOTag::fromXMLElement() Failed to read enabled status\n";
constexpr const char* kVisibilityError = "MOTag::fromXMLElement() Failed to read visibility status\n";

// Returns false so that a reader can log and leave in one return statement.
bool fail(const char* message) {
    Log::error("%s", message);
    return false;
}

}  // namespace

// The field order must match writeBinary() from the position on. The caller has to consume the
// name's length and text first.
bool MOTag::fromBinary(ResourceData& record) {
    if (!binary::readVector3f(record, position)) {
        return fail(kPositionError);
    }
    if (!binary::readQuaternionf(record, rotation)) {
        return fail(kRotationError);
    }
    if (!binary::readVector3f(record, scale)) {
        return fail(kScaleError);
    }
    if (!record.readU8(parentBone)) {
        return fail(kParentError);
    }
    uint8_t flag = 0;
    if (!record.readU8(flag)) {
        return fail(kEnabledError);
    }
    // A non-zero byte counts as enabled; writeBinary() stores just 0 or 1.
    enabled = flag != 0;
    if (!binary::readF32(record, visibility)) {
        return fail(kVisibilityError);
    }
    dirty = true;
    return true;
}

bool MOTag::fromBinaryHalf(ResourceData& record) {
    // Values 0 to 2 are the position, 3 to 6 the rotation and 7 to 9 the scale. They are collected
    // here first, so a short read among them leaves those three members as they were and is
    // reported with the position message.
    float values[10] = {};
    for (float& value : values) {
        if (!binary::readHalf(record, value)) {
            return fail(kPositionError);
        }
    }
    position = {values[0], values[1], values[2]};
    rotation = {values[3], values[4], values[5], values[6]};
    scale = {values[7], values[8], values[9]};
    uint8_t ignored = 0;
    uint8_t flag = 0;
    // This layout has one more byte after the parent bone. It is read and dropped so that the next
    // read lands on the enabled flag.
    if (!record.readU8(parentBone) || !record.readU8(ignored)) {
        return fail(kParentError);
    }
    if (!record.readU8(flag)) {
        return fail(kEnabledError);
    }
    enabled = flag != 0;
    if (!binary::readHalf(record, visibility)) {
        return fail(kVisibilityError);
    }
    dirty = true;
    return true;
}

bool MOTag::fromXMLElement(const tinyxml2::XMLElement* element) {
    if (!element) {
        return false;
    }
    const char* text = element->Attribute("name");
    // A tag without a name attribute is accepted and gets an empty name.
    name = text ? text : "";
    if (!StringToVector3f(element->Attribute("position"), position)) {
        return fail(kPositionError);
    }
    if (!StringToQuaternionf(element->Attribute("rotation"), rotation)) {
        return fail(kRotationError);
    }
    if (!StringToVector3f(element->Attribute("scale"), scale)) {
        return fail(kScaleError);
    }
    if (!StringToUChar(element->Attribute("parent_bone"), parentBone)) {
        return fail(kParentError);
    }
    if (!StringToBool(element->Attribute("enabled"), enabled)) {
        return fail(kEnabledError);
    }
    // Visibility is optional: without the attribute the tag keeps the value it had, 1.0 for a new
    // tag. An attribute that is there but can't be converted fails the load.
    if (const char* visible = element->Attribute("visibility")) {
        if (!StringToFloat(visible, visibility)) {
            return fail(kVisibilityError);
        }
    }
    dirty = true;
    return true;
}

void MOTag::writeBinary(BinaryWriter& out) const {
    // The length is 32 bits wide here, while ModelWriter stores mesh names with 16.
    out.i32(static_cast<int32_t>(name.size()));
    out.text(name);
    out.vector3f(position);
    out.quaternionf(rotation);
    out.vector3f(scale);
    out.u8(parentBone);
    out.u8(enabled ? 1 : 0);
    out.f32(visibility);
}

void MOTag::getMatrix(Matrix4f& out) {
    if (dirty) {
        const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
        const float sum = x * x + y * y + z * z + w * w;
        // Dividing by the squared length lets a quaternion that isn't normalised still give a pure
        // rotation. With z = 2 and w = 2 the sum is 8 and s is 0.25, so the first term is 1 - 0.25
        // * 4 = 0, a quarter turn. A zero quaternion gives s = 0 and so no rotation instead of a
        // division by zero.
        const float s = sum > 0.0f ? 2.0f / sum : 0.0f;
        // Each group of three rotation terms is multiplied by one scale component. The position
        // stands in the last group, unscaled.
        matrix = Matrix4f((1.0f - s * (y * y + z * z)) * scale.x, s * (x * y - w * z) * scale.x,
                          s * (x * z + w * y) * scale.x, 0.0f,  //
                          s * (x * y + w * z) * scale.y, (1.0f - s * (x * x + z * z)) * scale.y,
                          s * (y * z - w * x) * scale.y, 0.0f,  //
                          s * (x * z - w * y) * scale.z, s * (y * z + w * x) * scale.z,
                          (1.0f - s * (x * x + y * y)) * scale.z, 0.0f,  //
                          position.x, position.y, position.z, 1.0f);
        // From here on the cached matrix is returned as it is, so code that writes the public
        // fields directly must set dirty itself.
        dirty = false;
    }
    out = matrix;
}

void MOTag::setValues(const MOTag& other) {
    position = other.position;
    rotation = other.rotation;
    scale = other.scale;
    name = other.name;
    parentBone = other.parentBone;
    enabled = other.enabled;
    visibility = other.visibility;
    // The matrix isn't copied, so it has to be rebuilt from the new values.
    dirty = true;
}

}  // namespace tesk
