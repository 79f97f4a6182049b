#pragma once
// The message of the Lua error a chunk raises in a test's state, or "(no error)".
#include <string>

#include "script/LuaError.h"
#include "script/LuaState.h"

namespace tesk::test {

inline std::string luaErrorOf(Diluculum::LuaState& lua, const std::string& chunk) {
    try {
        lua.runString(chunk);
    } catch (const Diluculum::LuaRunTimeError& error) {
        return error.what();
    }
    return "(no error)";
}

}  // namespace tesk::test
