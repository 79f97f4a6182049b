#pragma once
// One Lua interpreter state (LuaJIT, Lua 5.1 interface), owned or borrowed: runs chunks of
// source, calls function values and reads the globals, reporting every failure with the
// exceptions of LuaError.h. Main thread only. An owning object closes its state; a borrowing
// one leaves it open, so several short-lived borrowers may wrap the same state.
#include <span>
#include <string>
#include <string_view>

#include <lua.hpp>

#include "script/ScriptValue.h"
#include "script/ScriptVariable.h"

namespace Diluculum {

class LuaState {
public:
    // A fresh state, owned; throws LuaError when none can be made.
    explicit LuaState(bool loadStdLibs = true);
    // Wraps an existing state without owning it; throws LuaError for null.
    LuaState(lua_State* state, bool loadStdLibs);
    virtual ~LuaState();

    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    // Compiles and runs a chunk of Lua source (never byte code) and returns its results,
    // first first. Messages name the chunk by chunkName in Lua's way ("@" and a file's name
    // for a file, else a string's name).
    ScriptValueList runString(const std::string& source, const std::string& chunkName = "line");
    // Calls a function value with the arguments and returns its results.
    ScriptValueList call(const ScriptFunction& function, const ScriptValueList& arguments);
    // The global of that name, as a place to read, write or call.
    ScriptVariable operator[](std::string_view name) { return ScriptVariable(state_, name); }
    // Every global but "_G" and "package", converted; throws LuaError for a global table
    // that reaches itself.
    ScriptValueMap globals();

    lua_State* getState() const { return state_; }

private:
    lua_State* state_;
    bool ownsState_;
};

// Calls the function on top of the stack with the arguments and returns every result; the
// function slot is consumed. Throws TypeMismatchError ("function") when the top is none.
ScriptValueList callStackTopFunction(const ScriptValueList& arguments, lua_State* state);
// The same with the arguments given by address (no list to build).
ScriptValueList callStackTopFunction(std::span<const ScriptValue* const> arguments, lua_State* state);

namespace Impl {
// callStackTopFunction for a caller that has checked that the top, at functionIndex, is a
// function and made room for the arguments.
ScriptValueList callFunctionAt(std::span<const ScriptValue* const> arguments, lua_State* state, int functionIndex);
ScriptValueList callFunctionAt(const ScriptValueList& arguments, lua_State* state, int functionIndex);
}  // namespace Impl

}  // namespace Diluculum
