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

    // Remember this state's class table both ways, so that an object's metatable leads to its
    // class in one lookup per call; a table replaced by a new registration no longer counts.
    classEntry.pushValue();
    lua_pushlightuserdata(L, this);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_rawset(L, LUA_REGISTRYINDEX);
    } else {
        lua_pop(L, 1);
    }
    lua_pushlightuserdata(L, this);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

bool ScriptClassTable::isInstance(lua_State* state, int index) const {
    return instanceRecord(state, index) != nullptr;
}

UserDataRecord* ScriptClassTable::instanceRecord(lua_State* state, int index) const {
    // Null for anything but userdata; a light userdata has length 0.
    auto* record = static_cast<UserDataRecord*>(lua_touserdata(state, index));
    if (record == nullptr || lua_objlen(state, index) < sizeof(UserDataRecord)) {
        return nullptr;
    }
    if (record->classTag != tag_ || !lua_getmetatable(state, index)) {
        return nullptr;
    }
    lua_rawget(state, LUA_REGISTRYINDEX);
    const bool sameTable = lua_touserdata(state, -1) == this;
    lua_pop(state, 1);
    return sameTable ? record : nullptr;
}

}  // namespace Diluculum
