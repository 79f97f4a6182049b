#include "script/ScriptClassTable.h"

#include "script/LuaState.h"
#include "script/LuaValueConversion.h"

namespace Diluculum {

void registerClassMethod(ScriptValueMap& methodTable, const std::string& name, lua_CFunction wrapper) {
    methodTable[ScriptValue(name)] = ScriptValue(wrapper);
}

ScriptClassTable::ScriptClassTable(std::string className)
    : className_(std::move(className)), tag_(classTagOf(className_)) {}

void ScriptClassTable::registerInto(const ScriptVariable& target, lua_CFunction newWrapper,
                                    lua_CFunction deleteWrapper) {
    LuaState state(target.getState(), false);
    lua_State* L = state.getState();

    ScriptVariable metatables = state[kClassMetatables];
    metatables.pushValue();
    const bool missing = lua_isnil(L, -1);
    lua_pop(L, 1);
    if (missing) {
        metatables = EmptyScriptTable;
    }

    if (!registered_) {
        registered_ = true;
        methods_[ScriptValue("classname")] = ScriptValue(className_);
        methods_[ScriptValue("new")] = ScriptValue(newWrapper);
        methods_[ScriptValue("delete")] = ScriptValue(deleteWrapper);
        methods_[ScriptValue("__gc")] = ScriptValue(deleteWrapper);
        const ScriptValueMap index = methods_;
        methods_[ScriptValue("__index")] = ScriptValue(index);
    }

    ScriptVariable place = target;
    place = ScriptValue(methods_);
    ScriptVariable classEntry = metatables[ScriptValue(className_)];
    classEntry = ScriptValue(methods_);

    // Remember this state's class table, so that objects can be told apart by metatable
    // without a string lookup per call.
    classEntry.pushValue();
    lua_pushlightuserdata(L, this);
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

bool ScriptClassTable::isInstance(lua_State* state, int index) const {
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) < sizeof(UserDataRecord)) {
        return false;
    }
    if (!lua_getmetatable(state, index)) {
        return false;
    }
    lua_pushlightuserdata(state, const_cast<ScriptClassTable*>(this));
    lua_rawget(state, LUA_REGISTRYINDEX);
    const bool sameTable = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return sameTable && static_cast<const UserDataRecord*>(lua_touserdata(state, index))->classTag == tag_;
}

}  // namespace Diluculum
