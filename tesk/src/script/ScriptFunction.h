#pragma once
// A function as a self-contained value: either a C function (its pointer) or a Lua function
// (its byte code as lua_dump writes it; upvalues and environment do not cross). Owns its bytes.
#include <cstddef>
#include <vector>

#include <lua.hpp>

namespace Diluculum {

class ScriptFunction {
public:
    enum Kind : int { CFunction = 0, LuaFunction = 1 };

    // An empty Lua function (no byte code yet).
    ScriptFunction() = default;
    explicit ScriptFunction(lua_CFunction function);
    // A Lua function from its byte code (copied).
    ScriptFunction(const void* code, size_t size);

    int kind() const { return kind_; }
    int size() const { return static_cast<int>(code_.size()); }
    const unsigned char* code() const { return code_.data(); }
    // The C function; null for a Lua function.
    lua_CFunction cFunction() const;
    // Appends a block of byte code (the writer of lua_dump delivers it in pieces).
    void appendCode(const void* block, size_t size);

    bool operator==(const ScriptFunction& other) const;
    bool operator<(const ScriptFunction& other) const;

private:
    int kind_ = LuaFunction;
    std::vector<unsigned char> code_;
};

}  // namespace Diluculum
