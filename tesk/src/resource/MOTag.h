#pragma once
// A named attachment point of a model (a chimney's smoke, a hand): position, rotation and scale
// relative to the model, optionally following a joint. Tags belong to their model (or are
// shared by its instances); animation moves them and marks the cached matrix dirty.
#include <cstdint>
#include <string>

#include "core/Matrix4f.h"
#include "core/Quaternionf.h"
#include "core/Vector3f.h"

namespace tinyxml2 {
class XMLElement;
}

namespace tesk {

class ResourceData;
class BinaryWriter;

class MOTag {
public:
    static constexpr uint8_t kNoParentBone = 255;

    // Reads one tag record after its name; false (logged) on a short read.
    bool fromBinary(ResourceData& record);
    bool fromBinaryHalf(ResourceData& record);
    // Reads the name and fields of a "tag" element; false (logged) at the first bad field.
    bool fromXMLElement(const tinyxml2::XMLElement* element);

    // The binary tag record (name included) as the model and animation files hold it.
    void writeBinary(BinaryWriter& out) const;

    // Scale, then rotation, then position; rebuilt only when the tag changed.
    void getMatrix(Matrix4f& out);

    // Copies the values, not the cache state.
    void setValues(const MOTag& other);

    Vector3f position;
    Quaternionf rotation;
    Vector3f scale{0.0f, 0.0f, 0.0f};
    std::string name;
    uint8_t parentBone = kNoParentBone;  // joints count from 1
    bool enabled = false;
    float visibility = 1.0f;
    bool dirty = true;
    Matrix4f matrix;
};

}  // namespace tesk
