#pragma once
// The engine's Vector3f as the script class "Vector3f": getX/getY/getZ, setX/setY/setZ and
// distance. Objects made by a script's "new" are owned by their userdata; vectors handed to
// scripts by game methods are copies owned by theirs (vector3fValue), so a script never
// changes the game's own position.
#include <lua.hpp>

#include "core/Vector3f.h"
#include "script/ScriptClassTable.h"
#include "script/ScriptValue.h"
#include "script/ScriptVariable.h"

namespace tesk {

class Vector3fScript {
public:
    static constexpr const char* kClassName = "Vector3f";

    static Diluculum::ScriptClassTable& table();

    // The script methods; the list excludes the object itself.
    static Diluculum::ScriptValueList luaGetX(Vector3f& self, const Diluculum::ScriptValueList& arguments);
    static Diluculum::ScriptValueList luaGetY(Vector3f& self, const Diluculum::ScriptValueList& arguments);
    static Diluculum::ScriptValueList luaGetZ(Vector3f& self, const Diluculum::ScriptValueList& arguments);
    static Diluculum::ScriptValueList luaSetX(Vector3f& self, const Diluculum::ScriptValueList& arguments);
    static Diluculum::ScriptValueList luaSetY(Vector3f& self, const Diluculum::ScriptValueList& arguments);
    static Diluculum::ScriptValueList luaSetZ(Vector3f& self, const Diluculum::ScriptValueList& arguments);
    // One vector: from the object to it. Two vectors: from the first to the second.
    static Diluculum::ScriptValueList luaDistance(Vector3f& self, const Diluculum::ScriptValueList& arguments);

    // The vector argument of a script method; throws the bridge's type errors.
    static Vector3f& fromValue(const Diluculum::ScriptValue& value);
};

// Registers the class in target's state (as a rule the global "Vector3f").
void registerVector3fClass(const Diluculum::ScriptVariable& target);

// A copy of the vector as a value that scripts receive as an object of className (usually
// "Vector3f"); the copy belongs to its userdata.
Diluculum::ScriptValue vector3fValue(const Vector3f& vector, const char* className = Vector3fScript::kClassName);

// Pushes that copy onto the Lua stack.
void pushVector3f(lua_State* state, const Vector3f& vector, const char* className);

}  // namespace tesk
