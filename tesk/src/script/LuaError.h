#pragma once
// The exceptions through which the scripting bridge reports every failure on the program's
// side: LuaError for the bridge itself and for wrong argument counts, one subclass per Lua
// status code, and the type errors. Bound functions turn them into Lua errors (ScriptBinding.h);
// nothing here logs. The status subclasses add nothing but their type.
#include <stdexcept>
#include <string>

struct lua_State;

namespace Diluculum {

class LuaError : public std::runtime_error {
public:
    explicit LuaError(const std::string& message) : std::runtime_error(message) {}
};

// Lua status 2.
class LuaRunTimeError : public LuaError {
public:
    using LuaError::LuaError;
};

// Lua status 3.
class LuaSyntaxError : public LuaError {
public:
    using LuaError::LuaError;
};

// Lua status 4.
class LuaMemoryError : public LuaError {
public:
    using LuaError::LuaError;
};

// Lua status 5: an error inside the error handler.
class LuaErrorError : public LuaError {
public:
    using LuaError::LuaError;
};

// Lua status 6.
class LuaFileError : public LuaError {
public:
    using LuaError::LuaError;
};

// A value of a kind that cannot cross between Lua and the program.
class LuaTypeError : public LuaError {
public:
    using LuaError::LuaError;
};

// The name of a Lua type code as Lua spells it ("nil" ... "thread"), "cdata" for LuaJIT's
// FFI values, "unknown" for anything else.
const char* luaTypeName(int type);

namespace Impl {

// Turns a Lua status into the matching exception (status 0 returns). The error value on top
// of the stack is popped in every failing case, before the throw.
void ThrowOnLuaError(int status, lua_State* state);

}  // namespace Impl

}  // namespace Diluculum
