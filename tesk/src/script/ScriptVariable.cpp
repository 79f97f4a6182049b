#include "script/ScriptVariable.h"

#include <cmath>

#include "script/LuaError.h"
#include "script/LuaState.h"
#include "script/LuaValueConversion.h"
#include "script/TypeMismatchError.h"

namespace Diluculum {

namespace {

int protectedGet(lua_State* state) {
    lua_gettable(state, 1);
    return 1;
}

int protectedSet(lua_State* state) {
    lua_settable(state, 1);
    return 0;
}

constexpr size_t kMaxArguments = 1000000;

bool plainTable(lua_State* state, int index) {
    if (!lua_istable(state, index)) {
        return false;
    }
    if (lua_getmetatable(state, index)) {
        lua_pop(state, 1);
        return false;
    }
    return true;
}

// [.. container key] -> [.. value]. A plain table is read raw; anything with metamethods is
// read inside a protected call, so an error raised by them becomes an exception here.
void indexTop(lua_State* state) {
    if (plainTable(state, -2)) {
        lua_rawget(state, -2);
        lua_remove(state, -2);
        return;
    }
    lua_pushcfunction(state, protectedGet);
    lua_insert(state, -3);
    Impl::ThrowOnLuaError(lua_pcall(state, 2, 1, 0), state);
}

// [.. table key value] -> [..].
void assignTop(lua_State* state) {
    if (plainTable(state, -3)) {
        const int keyType = lua_type(state, -2);
        if (keyType == LUA_TNIL || (keyType == LUA_TNUMBER && std::isnan(lua_tonumber(state, -2)))) {
            lua_pop(state, 3);
            throw LuaError("Table index is nil or NaN.");
        }
        lua_rawset(state, -3);
        lua_pop(state, 1);
        return;
    }
    lua_pushcfunction(state, protectedSet);
    lua_insert(state, -4);
    Impl::ThrowOnLuaError(lua_pcall(state, 3, 0, 0), state);
}

void requireTable(lua_State* state) {
    if (!lua_istable(state, -1)) {
        throw TypeMismatchError("table", luaTypeName(lua_type(state, -1)));
    }
}

}  // namespace

ScriptVariable::ScriptVariable(lua_State* state, ScriptValue key) : state_(state), key_(std::move(key)) {}

ScriptVariable::ScriptVariable(lua_State* state, const ScriptValueList& keys)
    : state_(state), parents_(keys.begin(), keys.end() - 1), key_(keys.back()) {}

ScriptVariable::ScriptVariable(lua_State* state, ScriptValueList parents, ScriptValue key)
    : state_(state), parents_(std::move(parents)), key_(std::move(key)) {}

ScriptVariable ScriptVariable::operator[](const ScriptValue& key) const {
    ScriptValueList parents;
    parents.reserve(parents_.size() + 1);
    parents = parents_;
    parents.push_back(key_);
    return ScriptVariable(state_, std::move(parents), key);
}

void ScriptVariable::pushValue(int extraSlots) const {
    const int base = lua_gettop(state_);
    try {
        if (!lua_checkstack(state_, 4 + extraSlots)) {
            throw LuaError("Lua stack overflow while reading a variable.");
        }
        // A global named by a string, the common case, read raw: a value found so is what an
        // indexed read gives too (__index only answers for absent keys). An absent one is
        // read again below when the global table has metamethods.
        if (parents_.empty() && key_.type() == ScriptValue::String) {
            const std::string& name = key_.asString();
            lua_pushlstring(state_, name.data(), name.size());
            lua_rawget(state_, LUA_GLOBALSINDEX);
            if (!lua_isnil(state_, -1)) {
                return;
            }
            if (!lua_getmetatable(state_, LUA_GLOBALSINDEX)) {
                return;
            }
            lua_settop(state_, base);
        }
        lua_pushvalue(state_, LUA_GLOBALSINDEX);
        for (const ScriptValue& key : parents_) {
            PushLuaValue(state_, key);
            indexTop(state_);
            requireTable(state_);
        }
        PushLuaValue(state_, key_);
        indexTop(state_);
    } catch (...) {
        lua_settop(state_, base);
        throw;
    }
}

void ScriptVariable::pushOwnerTable() const {
    const int base = lua_gettop(state_);
    try {
        if (!lua_checkstack(state_, 4)) {
            throw LuaError("Lua stack overflow while reading a variable.");
        }
        // Writes start from the value of "_G", so a script that replaces it decides where
        // they land.
        lua_pushvalue(state_, LUA_GLOBALSINDEX);
        lua_pushstring(state_, "_G");
        indexTop(state_);
        requireTable(state_);
        for (const ScriptValue& key : parents_) {
            PushLuaValue(state_, key);
            indexTop(state_);
            requireTable(state_);
        }
    } catch (...) {
        lua_settop(state_, base);
        throw;
    }
}

ScriptValue ScriptVariable::value() const {
    pushValue();
    ScriptValue result;
    try {
        result = ToLuaValue(state_, -1);
    } catch (...) {
        lua_pop(state_, 1);
        throw;
    }
    lua_pop(state_, 1);
    return result;
}

const ScriptValue& ScriptVariable::operator=(const ScriptValue& value) {
    pushOwnerTable();
    const int base = lua_gettop(state_) - 1;
    try {
        PushLuaValue(state_, key_);
        PushLuaValue(state_, value);
    } catch (...) {
        lua_settop(state_, base);
        throw;
    }
    assignTop(state_);
    return value;
}

[[gnu::always_inline]] inline int ScriptVariable::pushFunction(size_t argumentCount) const {
    // Far more than any Lua stack holds; keeps the count within an int.
    if (argumentCount > kMaxArguments) {
        throw LuaError("Lua stack overflow while pushing the arguments of a call.");
    }
    const int base = lua_gettop(state_);
    const int room = static_cast<int>(argumentCount) + 4;
    // A global function named by a string, the common case: one raw read. Anything else, a
    // raw miss among them (metamethods may answer it), walks the path in full. A stack holds
    // LUA_MINSTACK slots from the start (and from the base of a C function), so a short call
    // near the bottom needs no check.
    if (parents_.empty() && key_.type() == ScriptValue::String &&
        (base + room <= LUA_MINSTACK || lua_checkstack(state_, room))) {
        const std::string& name = key_.asString();
        lua_pushlstring(state_, name.data(), name.size());
        lua_rawget(state_, LUA_GLOBALSINDEX);
        if (lua_isfunction(state_, -1)) {
            return base + 1;
        }
        lua_settop(state_, base);
    }
    pushValue(room - 1);
    if (!lua_isfunction(state_, -1)) {
        const std::string found = luaTypeName(lua_type(state_, -1));
        lua_settop(state_, base);
        throw TypeMismatchError("function", found);
    }
    return base + 1;
}

ScriptValueList ScriptVariable::call(std::span<const ScriptValue* const> arguments) const {
    const int functionIndex = pushFunction(arguments.size());
    return Impl::callFunctionAt(arguments, state_, functionIndex);
}

ScriptValueList ScriptVariable::operator()(const ScriptValueList& arguments) const {
    const int functionIndex = pushFunction(arguments.size());
    return Impl::callFunctionAt(arguments, state_, functionIndex);
}

}  // namespace Diluculum
