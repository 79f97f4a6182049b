/*
 * Holds the bytes of a Lua userdata as a value that can be copied and ordered, either as a block
 * of data or as a reference to a program object.
 */
#include "script/ScriptUserData.h"

#include <algorithm>
#include <cstring>

namespace Diluculum {

ScriptUserData::ScriptUserData(size_t size) : block_(size) {}

ScriptUserData::ScriptUserData(const void* bytes, size_t size)
    : block_(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + size) {}

ScriptUserData ScriptUserData::reference(void* object, const std::string& className) {
    ScriptUserData data(sizeof object);
    // The block stores the pointer itself, not the object's bytes, so the object is neither copied
    // nor owned.
    std::memcpy(data.block(), &object, sizeof object);
    data.className_ = className;
    data.isReference_ = true;
    return data;
}

// Shorter blocks come first, equal lengths compare byte by byte; class name and reference flag
// play no part.
bool ScriptUserData::operator<(const ScriptUserData& other) const {
    if (block_.size() != other.block_.size()) {
        return block_.size() < other.block_.size();
    }
    return std::lexicographical_compare(block_.begin(), block_.end(), other.block_.begin(), other.block_.end());
}

}  // namespace Diluculum
