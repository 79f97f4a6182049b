#pragma once
// A block of bytes that crosses to Lua as a full userdata: the bytes of a program object
// copied by value, or (isReference) a pointer to an object the program keeps owning. The
// class name chooses the metatable the pushed userdata receives. Owns its block.
#include <cstddef>
#include <string>
#include <vector>

namespace Diluculum {

class ScriptUserData {
public:
    // A zeroed block of size bytes, no class, not a reference.
    explicit ScriptUserData(size_t size);
    // A copy of size bytes.
    ScriptUserData(const void* bytes, size_t size);
    // A reference to a program object of that script class; the object must outlive every
    // Lua userdata made from this value.
    static ScriptUserData reference(void* object, const std::string& className);

    int size() const { return static_cast<int>(block_.size()); }
    const unsigned char* block() const { return block_.data(); }
    unsigned char* block() { return block_.data(); }
    const std::string& className() const { return className_; }
    void setClassName(const std::string& name) { className_ = name; }
    bool isReference() const { return isReference_; }
    void setReference(bool reference) { isReference_ = reference; }

    // Size and bytes only: the class name and the flags do not count.
    bool operator==(const ScriptUserData& other) const { return block_ == other.block_; }
    bool operator<(const ScriptUserData& other) const;

private:
    std::vector<unsigned char> block_;
    std::string className_;
    bool isReference_ = false;
};

}  // namespace Diluculum
