#pragma once
// The one way a program class becomes a Lua class and a program function a Lua function:
// lua_CFunction wrappers generated from a script method (ScriptValueList in, ScriptValueList
// out), a script constructor, the "delete"/"__gc" release, and a class registration. Every
// wrapper converts the arguments, runs the program side and turns any exception into the Lua
// error "Error found when calling '<name>': <message>"; no C++ exception reaches Lua.
//
// A script method is either a member `ScriptValueList Object::luaX(const ScriptValueList&)`
// or a free function `ScriptValueList luaX(Object&, const ScriptValueList&)`; its arguments
// exclude the object. A class whose Object is constructible from a ScriptValueList gets that
// constructor for "new", any other is default-constructed.
#include <concepts>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <string>

#include <lua.hpp>

#include "script/LuaError.h"
#include "script/LuaValueConversion.h"
#include "script/ScriptClassTable.h"
#include "script/ScriptValue.h"
#include "script/ScriptVariable.h"
#include "script/TypeMismatchError.h"

namespace Diluculum {

// Raises the Lua error of a failed wrapper, named after the running function; never returns.
int raiseWrapperError(lua_State* state, const char* message);

// The program object of a userdata argument of that class; throws TypeMismatchError for
// another type or class and LuaError for a deleted object. Valid during the call.
template <typename Object>
Object& scriptObject(const ScriptValue& value, const ScriptClassTable& table) {
    const UserDataRecord record = userDataRecord(value);
    if (record.classTag != table.tag()) {
        throw TypeMismatchError(table.className(), value.typeName());
    }
    if (record.object == nullptr) {
        throw LuaError("The object of class '" + table.className() + "' was deleted.");
    }
    if (record.ownsCopy && static_cast<size_t>(value.asUserData().size()) < sizeof(UserDataRecord) + sizeof(Object)) {
        throw LuaError("The userdata of class '" + table.className() + "' is too small.");
    }
    return *static_cast<Object*>(record.object);
}

namespace Impl {

// Pushes "Error found when calling '<name>': <message>" for the running wrapper.
void pushWrapperError(lua_State* state, const char* message);

// Runs body; on an exception raises the wrapper's Lua error with its text (only after every
// C++ object of the failed call is gone). Inlined into each wrapper: the try block costs
// nothing on the happy path.
template <typename Body>
[[gnu::always_inline]] inline int runWrapped(lua_State* state, Body body) {
    try {
        return body(state);
    } catch (const std::exception& error) {
        pushWrapperError(state, error.what());
    } catch (...) {
        pushWrapperError(state, "Unknown exception caught by wrapper.");
    }
    return lua_error(state);
}

// Arguments first..top as a list.
ScriptValueList readArguments(lua_State* state, int first);
// Arguments first..last as a list.
ScriptValueList readArguments(lua_State* state, int first, int last);
// Pushes the results; returns their number. Needs one free slot per result beyond the
// LUA_MINSTACK - 1 that a C function has at its start.
int pushResultList(lua_State* state, const ScriptValueList& results);
inline int pushResults(lua_State* state, const ScriptValueList& results) {
    // One number: the common result of a getter.
    if (results.size() == 1 && results[0].type() == ScriptValue::Number) {
        lua_pushnumber(state, results[0].asNumber());
        return 1;
    }
    return pushResultList(state, results);
}

// The record of argument 1 when it is an instance of the class; throws otherwise. With an
// objectSize, the record must also hold a live object of at least that size; 0 accepts a
// deleted one.
UserDataRecord& instanceRecord(lua_State* state, const ScriptClassTable& table, size_t objectSize);

// The quick form for a wrapper that carries its class table as upvalue 1 (registerInto binds
// them so): the record of argument 1 (a full userdata) when its metatable is that very table
// and it carries the tag; with an objectSize it must also hold a live object of at least that
// size (0 accepts a deleted one). The metatable is then left on top of the stack (results
// pushed above it are all Lua takes). Otherwise null with the stack unchanged, and the caller
// takes instanceRecord, which decides and names the fault.
inline UserDataRecord* boundInstanceRecord(lua_State* state, uint32_t tag, size_t objectSize) {
    // A wrapper without upvalues reads none as upvalue 1, which equals nothing.
    if (!lua_getmetatable(state, 1)) {
        return nullptr;
    }
    if (!lua_rawequal(state, -1, lua_upvalueindex(1))) {
        lua_pop(state, 1);
        return nullptr;
    }
    const size_t length = lua_objlen(state, 1);
    auto* record = static_cast<UserDataRecord*>(lua_touserdata(state, 1));
    if (record == nullptr || length < sizeof(UserDataRecord) || record->classTag != tag ||
        (objectSize > 0 && (record->object == nullptr ||
                            (record->ownsCopy && length < sizeof(UserDataRecord) + objectSize)))) {
        lua_pop(state, 1);
        return nullptr;
    }
    return record;
}

}  // namespace Impl

template <typename Object, ScriptClassTable& (*Table)(), auto Method>
int methodWrapper(lua_State* state) {
    static const uint32_t tag = Table().tag();
    const int top = lua_gettop(state);
    // The quick check raises nothing. A value that fails it and is no userdata at all (called
    // with a dot instead of a colon) gets Lua's own argument error before anything is read;
    // outside the try block, since a Lua error unwinds through C++ frames.
    UserDataRecord* quick = Impl::boundInstanceRecord(state, tag, sizeof(Object));
    if (quick == nullptr) {
        luaL_checktype(state, 1, LUA_TUSERDATA);
    }
    return Impl::runWrapped(state, [quick, top](lua_State* L) __attribute__((always_inline)) -> int {
        UserDataRecord* record = quick != nullptr ? quick : &Impl::instanceRecord(L, Table(), sizeof(Object));
        Object& object = *static_cast<Object*>(record->object);
        // The arguments stay on the stack until the method is done: they keep its object alive.
        const ScriptValueList arguments = top > 1 ? Impl::readArguments(L, 2, top) : ScriptValueList();
        return Impl::pushResults(L, std::invoke(Method, object, arguments));
    });
}

template <typename Object, ScriptClassTable& (*Table)()>
int newWrapper(lua_State* state) {
    return Impl::runWrapped(state, [](lua_State* L) -> int {
        const ScriptValueList arguments = Impl::readArguments(L, 1);
        auto* record = static_cast<UserDataRecord*>(lua_newuserdata(L, sizeof(UserDataRecord)));
        std::memset(record, 0, sizeof *record);
        pushClassMetatable(L, Table().className());
        if (!lua_istable(L, -1)) {
            throw LuaError("Class '" + Table().className() + "' is not registered in this state.");
        }
        if constexpr (std::constructible_from<Object, const ScriptValueList&>) {
            record->object = new Object(arguments);
        } else {
            record->object = new Object();
        }
        record->ownsObject = 1;
        record->classTag = Table().tag();
        lua_setmetatable(L, -2);
        return 1;
    });
}

// "delete" and "__gc": releases what the record owns, once; a reference is left alone.
template <typename Object, ScriptClassTable& (*Table)()>
int deleteWrapper(lua_State* state) {
    return Impl::runWrapped(state, [](lua_State* L) -> int {
        // Through the carried class table, an object made before the class was registered
        // again in this state is still released.
        UserDataRecord* quick = Impl::boundInstanceRecord(L, Table().tag(), 0);
        UserDataRecord& record = quick != nullptr ? *quick : Impl::instanceRecord(L, Table(), 0);
        if (record.ownsObject) {
            record.ownsObject = 0;
            Object* object = static_cast<Object*>(record.object);
            record.object = nullptr;
            delete object;
        }
        if (record.ownsCopy) {
            // The copy lives inside the userdata and goes with it.
            record.ownsCopy = 0;
            record.object = nullptr;
        }
        return 0;
    });
}

template <typename Object, ScriptClassTable& (*Table)()>
void registerScriptClass(const ScriptVariable& target) {
    Table().registerInto(target, &newWrapper<Object, Table>, &deleteWrapper<Object, Table>);
}

// A program function seen by scripts as a global: all arguments form the list.
template <ScriptValueList (*Function)(lua_State*, const ScriptValueList&)>
int functionWrapper(lua_State* state) {
    return Impl::runWrapped(state, [](lua_State* L) -> int {
        const ScriptValueList arguments = Impl::readArguments(L, 1);
        return Impl::pushResults(L, Function(L, arguments));
    });
}

}  // namespace Diluculum
