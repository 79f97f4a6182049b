/*
 * Keeps both kinds of function as one byte vector, so equality and ordering work the same way for
 * a C pointer and for Lua byte code. The kind decides how the bytes are read: cFunction turns them
 * back into a pointer only for a C function.
 */
#include "script/ScriptFunction.h"

#include <algorithm>
#include <cstring>

namespace Diluculum {

ScriptFunction::ScriptFunction(lua_CFunction function) : kind_(CFunction), code_(sizeof function) {
    std::memcpy(code_.data(), &function, sizeof function);
}

ScriptFunction::ScriptFunction(const void* code, size_t size)
    : kind_(LuaFunction), code_(static_cast<const unsigned char*>(code), static_cast<const unsigned char*>(code) + size) {}

lua_CFunction ScriptFunction::cFunction() const {
    lua_CFunction function = nullptr;
    // The size must match as well: after appendCode has added bytes to a C function, this yields
    // null.
    if (kind_ == CFunction && code_.size() == sizeof function) {
        std::memcpy(&function, code_.data(), sizeof function);
    }
    return function;
}

void ScriptFunction::appendCode(const void* block, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    code_.insert(code_.end(), bytes, bytes + size);
}

bool ScriptFunction::operator==(const ScriptFunction& other) const {
    return kind_ == other.kind_ && code_ == other.code_;
}

// Orders by kind, then length, then bytes, so C functions come first and 3 bytes of code sort
// before 5 whatever they contain. Two values are equivalent here exactly when operator== holds.
bool ScriptFunction::operator<(const ScriptFunction& other) const {
    if (kind_ != other.kind_) {
        return kind_ < other.kind_;
    }
    if (code_.size() != other.code_.size()) {
        return code_.size() < other.code_.size();
    }
    return std::lexicographical_compare(code_.begin(), code_.end(), other.code_.begin(), other.code_.end());
}

}  // namespace Diluculum
