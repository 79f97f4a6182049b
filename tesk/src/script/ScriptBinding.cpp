#include "script/ScriptBinding.h"

#include <exception>

namespace Diluculum {

namespace {

// Pushes the wrapper's error message; the strings live only inside this frame.
void pushWrapperError(lua_State* state, const char* message) {
    lua_Debug info{};
    const char* name = nullptr;
    if (lua_getstack(state, 0, &info) && lua_getinfo(state, "n", &info)) {
        name = info.name;
    }
    const std::string text = std::string("Error found when calling '") + (name ? name : "?") + "': " + message;
    lua_pushlstring(state, text.data(), text.size());
}

}  // namespace

int raiseWrapperError(lua_State* state, const char* message) {
    pushWrapperError(state, message);
    return lua_error(state);
}

namespace Impl {

int runWrapped(lua_State* state, int (*body)(lua_State*)) {
    try {
        return body(state);
    } catch (const std::exception& error) {
        pushWrapperError(state, error.what());
    } catch (...) {
        pushWrapperError(state, "Unknown exception caught by wrapper.");
    }
    return lua_error(state);
}

ScriptValueList readArguments(lua_State* state, int first) {
    const int top = lua_gettop(state);
    ScriptValueList arguments;
    if (top >= first) {
        arguments.reserve(top - first + 1);
        for (int i = first; i <= top; ++i) {
            arguments.push_back(ToLuaValue(state, i));
        }
    }
    return arguments;
}

int pushResults(lua_State* state, const ScriptValueList& results) {
    if (!lua_checkstack(state, static_cast<int>(results.size()))) {
        throw LuaError("Lua stack overflow while pushing results.");
    }
    for (const ScriptValue& result : results) {
        // Numbers are the common result; the room for them is already checked.
        if (result.type() == ScriptValue::Number) {
            lua_pushnumber(state, result.asNumber());
        } else {
            PushLuaValue(state, result);
        }
    }
    return static_cast<int>(results.size());
}

UserDataRecord& instanceRecord(lua_State* state, const ScriptClassTable& table, size_t objectSize) {
    UserDataRecord* record = table.instanceRecord(state, 1);
    if (record == nullptr) {
        std::string found = luaTypeName(lua_type(state, 1));
        if (lua_type(state, 1) == LUA_TUSERDATA && lua_getmetatable(state, 1)) {
            lua_pushstring(state, "classname");
            lua_rawget(state, -2);
            if (lua_type(state, -1) == LUA_TSTRING) {
                found = lua_tostring(state, -1);
            }
            lua_pop(state, 2);
        }
        throw TypeMismatchError(table.className(), found);
    }
    if (objectSize == 0) {
        return *record;
    }
    if (record->object == nullptr) {
        throw LuaError("The object of class '" + table.className() + "' was deleted.");
    }
    if (record->ownsCopy && lua_objlen(state, 1) < sizeof(UserDataRecord) + objectSize) {
        throw LuaError("The userdata of class '" + table.className() + "' is too small.");
    }
    return *record;
}

}  // namespace Impl
}  // namespace Diluculum
