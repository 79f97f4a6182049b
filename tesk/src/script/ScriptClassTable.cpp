#include "script/ScriptClassTable.h"

#include "script/LuaError.h"
#include "script/LuaState.h"
#include "script/LuaValueConversion.h"

namespace Diluculum {

namespace {

// Gives every C function of the table at tableIndex the class table at classIndex as its
// upvalue, so that a method checks its object's class with one comparison.
void bindClassTable(lua_State* state, int tableIndex, int classIndex) {
    lua_pushnil(state);
    while (lua_next(state, tableIndex) != 0) {
        const lua_CFunction function = lua_tocfunction(state, -1);
        lua_pop(state, 1);
        if (function != nullptr) {
            lua_pushvalue(state, -1);
            lua_pushvalue(state, classIndex);
            lua_pushcclosure(state, function, 1);
            lua_rawset(state, tableIndex);  // an existing key: the walk goes on
        }
    }
}

}  // namespace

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
    const int classIndex = lua_gettop(L);
    lua_pushlightuserdata(L, this);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        lua_rawset(L, LUA_REGISTRYINDEX);
    } else {
        lua_pop(L, 1);
    }
    lua_pushlightuserdata(L, this);
    lua_pushvalue(L, classIndex);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pushvalue(L, classIndex);
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);

    // The wrappers in the class table, its "__index" table and the target carry the class
    // table; methods reached any other way take the registry lookup above.
    if (!lua_checkstack(L, 6)) {
        lua_settop(L, classIndex - 1);
        throw LuaError("Lua stack overflow while registering a class.");
    }
    bindClassTable(L, classIndex, classIndex);
    lua_pushstring(L, "__index");
    lua_rawget(L, classIndex);
    if (lua_istable(L, -1)) {
        bindClassTable(L, lua_gettop(L), classIndex);
    }
    lua_pop(L, 1);
    try {
        target.pushValue();
    } catch (...) {
        lua_settop(L, classIndex - 1);
        throw;
    }
    if (lua_istable(L, -1)) {
        bindClassTable(L, lua_gettop(L), classIndex);
    }
    lua_settop(L, classIndex - 1);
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
