/*
 * Translates Lua's numeric codes for the program: type codes become names, and the status of a
 * load or call becomes a C++ exception carrying Lua's message.
 */
#include "script/LuaError.h"

#include <lua.hpp>

namespace Diluculum {

const char* luaTypeName(int type) {
    // Indexed by the type code, so the order is fixed: 5 gives "table", while 2 (light) and 7
    // (full) both give "userdata".
    static const char* const names[] = {"nil",      "boolean", "userdata", "number", "string", "table",
                                        "function", "userdata", "thread",  "proto",  "cdata"};
    if (type == LUA_TNONE) {
        return "nil";  // an absent argument
    }
    if (type < 0 || type >= static_cast<int>(sizeof names / sizeof names[0])) {
        return "unknown";
    }
    return names[type];
}

namespace Impl {

void ThrowOnLuaError(int status, lua_State* state) {
    if (status == 0) {
        return;
    }
    std::string message = "Sorry, there is no additional information about this error.";
    // An error value can also be a table or nil; the default text then stays.
    if (lua_isstring(state, -1)) {
        size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        message.assign(text, length);
    }
    // Popped only after the copy, because text points into the Lua value.
    lua_pop(state, 1);
    switch (status) {
        case LUA_ERRRUN:
            throw LuaRunTimeError(message);
        case LUA_ERRSYNTAX:
            throw LuaSyntaxError(message);
        case LUA_ERRMEM:
            throw LuaMemoryError(message);
        case LUA_ERRERR:
            throw LuaErrorError(message);
        case LUA_ERRFILE:
            throw LuaFileError(message);
        default:
            throw LuaError("Unknown Lua return code passed to 'Diluculum::Impl::ThrowOnLuaError()'.");
    }
}

}  // namespace Impl
}  // namespace Diluculum
