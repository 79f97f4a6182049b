/*
 * Moves values between the Lua stack and the generated wrappers and finds the record of the object
 * a method is called on. A method call checks argument 1, reads the arguments after it, runs the
 * program side and pushes the results, whose count tells Lua how many to take. Failures here are
 * thrown as C++ exceptions; the wrapper catches them and has their text pushed as the Lua error.
 */
#include "script/ScriptBinding.h"

namespace Diluculum {

namespace Impl {

// The strings live only inside this frame.
void pushWrapperError(lua_State* state, const char* message) {
    lua_Debug info{};
    const char* name = nullptr;
    // Level 0 is the running wrapper itself; Lua may know no name for it, and then "?" is shown.
    if (lua_getstack(state, 0, &info) && lua_getinfo(state, "n", &info)) {
        name = info.name;
    }
    const std::string text = std::string("Error found when calling '") + (name ? name : "?") + "': " + message;
    lua_pushlstring(state, text.data(), text.size());
}

ScriptValueList readArguments(lua_State* state, int first) {
    return readArguments(state, first, lua_gettop(state));
}

ScriptValueList readArguments(lua_State* state, int first, int last) {
    ScriptValueList arguments;
    // Without arguments first is 1 and last is 0; the test keeps a negative count from reaching
    // reserve as a huge size.
    if (last >= first) {
        arguments.reserve(last - first + 1);
        for (int i = first; i <= last; ++i) {
            arguments.push_back(ToLuaValue(state, i));
        }
    }
    return arguments;
}

int pushResultList(lua_State* state, const ScriptValueList& results) {
    // 19 results fit beside the one metatable that boundInstanceRecord may leave on the stack;
    // from 20 on, room is requested first.
    if (results.size() >= LUA_MINSTACK && !lua_checkstack(state, static_cast<int>(results.size()))) {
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
    // deleteWrapper passes 0, so "__gc" after an explicit "delete" gets its emptied record back
    // instead of an error.
    if (objectSize == 0) {
        return *record;
    }
    if (record->object == nullptr) {
        throw LuaError("The object of class '" + table.className() + "' was deleted.");
    }
    // A copied object lies behind the record in the same userdata, so the block must hold both.
    if (record->ownsCopy && lua_objlen(state, 1) < sizeof(UserDataRecord) + objectSize) {
        throw LuaError("The userdata of class '" + table.className() + "' is too small.");
    }
    return *record;
}

}  // namespace Impl

int raiseWrapperError(lua_State* state, const char* message) {
    Impl::pushWrapperError(state, message);
    return lua_error(state);
}

}  // namespace Diluculum
