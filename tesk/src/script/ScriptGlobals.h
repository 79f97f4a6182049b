#pragma once
// The engine's functions that every script sees as globals: LOGINFO, LOGWARN, LOGERROR,
// printf (also bound as print), getLocaleString and teskReqire, plus the class Vector3f.
// Script files are found through the content manager that the state names (see
// setScriptContentManager), or the game's manager when it names none.
#include <lua.hpp>

#include "script/LuaState.h"

namespace tesk {

class ContentManager;

// Binds the globals and the Vector3f class into the state. Throws the bridge's errors.
void registerScriptGlobals(Diluculum::LuaState& state);

// The content manager through which this state's scripts load files; null: the game's.
// The manager must outlive the state.
void setScriptContentManager(lua_State* state, ContentManager* content);
ContentManager& scriptContentManager(lua_State* state);

}  // namespace tesk
