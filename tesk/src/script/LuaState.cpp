/*
 * Runs Lua code in protected calls and moves arguments and results between the Lua stack and
 * ScriptValues. Source goes through runString; a function value is pushed and goes through
 * callTop, which checks the slot and the stack room before callFunction makes the call. Both paths
 * work from a remembered stack height and return to it after success and after a failure, so
 * repeated calls do not pile up slots. Callers of callFunctionAt skip the checks of callTop and
 * must have made them.
 */
#include "script/LuaState.h"

#include <cstring>

#include "script/LuaError.h"
#include "script/LuaValueConversion.h"
#include "script/ScriptVariable.h"
#include "script/TypeMismatchError.h"

namespace Diluculum {

LuaState::LuaState(bool loadStdLibs) : state_(luaL_newstate()), ownsState_(true) {
    if (state_ == nullptr) {
        throw LuaError("Error opening Lua state.");
    }
    if (loadStdLibs) {
        luaL_openlibs(state_);
    }
}

LuaState::LuaState(lua_State* state, bool loadStdLibs) : state_(state), ownsState_(false) {
    if (state_ == nullptr) {
        throw LuaError("Constructor of 'LuaState' got a NULL pointer.");
    }
    if (loadStdLibs) {
        luaL_openlibs(state_);
    }
}

LuaState::~LuaState() {
    if (ownsState_) {
        lua_close(state_);
    }
}

ScriptValueList LuaState::runString(const std::string& source, const std::string& chunkName) {
    // Results are counted from this height, so values already on the stack are neither returned
    // nor removed.
    const int base = lua_gettop(state_);
    // Text only: LuaJIT does not verify byte code, and a crafted binary chunk can corrupt memory.
    Impl::ThrowOnLuaError(luaL_loadbufferx(state_, source.data(), source.size(), chunkName.c_str(), "t"),
                          state_);
    Impl::ThrowOnLuaError(lua_pcall(state_, 0, LUA_MULTRET, 0), state_);
    // LUA_MULTRET leaves the number of results open, so the growth of the stack tells it: a base
    // of 2 and a top of 5 mean three results, read at -3, -2 and -1.
    const int count = lua_gettop(state_) - base;
    ScriptValueList results;
    results.reserve(count);
    try {
        for (int i = -count; i < 0; ++i) {
            results.push_back(ToLuaValue(state_, i));
        }
    } catch (...) {
        lua_settop(state_, base);
        throw;
    }
    lua_settop(state_, base);
    return results;
}

ScriptValueList LuaState::call(const ScriptFunction& function, const ScriptValueList& arguments) {
    PushLuaValue(state_, ScriptValue(function));
    return callStackTopFunction(arguments, state_);
}

ScriptValueMap LuaState::globals() {
    const int base = lua_gettop(state_);
    ScriptValueMap result;
    try {
        if (!lua_checkstack(state_, 3)) {
            throw LuaError("Lua stack overflow while reading the globals.");
        }
        lua_pushnil(state_);
        while (lua_next(state_, LUA_GLOBALSINDEX) != 0) {
            // The type is checked first because lua_tostring would turn a number key into a string
            // in place, and lua_next could not go on from the changed key.
            if (lua_type(state_, -2) == LUA_TSTRING) {
                const char* key = lua_tostring(state_, -2);
                // Both lead back to the table of globals (package through its loaded modules), so
                // converting them would end at the depth limit.
                if (std::strcmp(key, "_G") == 0 || std::strcmp(key, "package") == 0) {
                    lua_pop(state_, 1);
                    continue;
                }
            }
            ScriptValue key = ToLuaValue(state_, -2);
            result[std::move(key)] = ToLuaValue(state_, -1);
            // Only the value goes; lua_next needs the key to find the next pair.
            lua_pop(state_, 1);
        }
    } catch (...) {
        lua_settop(state_, base);
        throw;
    }
    return result;
}

namespace {

// The two overloads let one template serve a list of values and a span of pointers.
const ScriptValue& argumentAt(const ScriptValueList& arguments, size_t i) { return arguments[i]; }
const ScriptValue& argumentAt(std::span<const ScriptValue* const> arguments, size_t i) { return *arguments[i]; }

// Calls the function at base (the top) with the arguments and returns its results; room for
// the arguments is made.
template <typename Arguments>
[[gnu::always_inline]] inline ScriptValueList callFunction(const Arguments& arguments, lua_State* state, int base) {
    try {
        for (size_t i = 0; i < arguments.size(); ++i) {
            const ScriptValue& argument = argumentAt(arguments, i);
            // Numbers are the common argument; the room for them is already made.
            if (argument.type() == ScriptValue::Number) {
                lua_pushnumber(state, argument.asNumber());
            } else {
                PushLuaValue(state, argument);
            }
        }
    } catch (...) {
        // base is the function's own slot, so base - 1 drops the function together with the
        // arguments pushed so far.
        lua_settop(state, base - 1);
        throw;
    }
    // A failed lua_pcall replaces the function and its arguments with one error value, and
    // ThrowOnLuaError pops that, so no lua_settop is needed here.
    Impl::ThrowOnLuaError(lua_pcall(state, static_cast<int>(arguments.size()), LUA_MULTRET, 0), state);
    // The first result takes the function's slot: with base 4 and a top of 6 there are 6 - 4 + 1 =
    // 3 results, at 4, 5 and 6.
    const int count = lua_gettop(state) - base + 1;
    ScriptValueList results;
    results.reserve(count);
    try {
        for (int i = base; i < base + count; ++i) {
            if (lua_type(state, i) == LUA_TNUMBER) {
                results.emplace_back(static_cast<double>(lua_tonumber(state, i)));
            } else {
                results.push_back(ToLuaValue(state, i));
            }
        }
    } catch (...) {
        lua_settop(state, base - 1);
        throw;
    }
    lua_settop(state, base - 1);
    return results;
}

template <typename Arguments>
ScriptValueList callTop(const Arguments& arguments, lua_State* state) {
    const int base = lua_gettop(state);  // the function's slot
    if (!lua_isfunction(state, -1)) {
        const std::string found = luaTypeName(lua_type(state, -1));
        lua_pop(state, 1);
        throw TypeMismatchError("function", found);
    }
    if (!lua_checkstack(state, static_cast<int>(arguments.size()) + 1)) {
        lua_pop(state, 1);
        throw LuaError("Lua stack overflow while pushing the arguments of a call.");
    }
    return callFunction(arguments, state, base);
}

}  // namespace

ScriptValueList callStackTopFunction(const ScriptValueList& arguments, lua_State* state) {
    return callTop(arguments, state);
}

ScriptValueList callStackTopFunction(std::span<const ScriptValue* const> arguments, lua_State* state) {
    return callTop(arguments, state);
}

namespace Impl {

// functionIndex takes part in sums such as base - 1, so it must be a positive, absolute index; -1
// would not do.
ScriptValueList callFunctionAt(std::span<const ScriptValue* const> arguments, lua_State* state, int functionIndex) {
    return callFunction(arguments, state, functionIndex);
}

ScriptValueList callFunctionAt(const ScriptValueList& arguments, lua_State* state, int functionIndex) {
    return callFunction(arguments, state, functionIndex);
}

}  // namespace Impl

}  // namespace Diluculum
