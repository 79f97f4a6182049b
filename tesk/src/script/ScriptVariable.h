#pragma once
// A place in a Lua state named by a path of keys from the global table down ("Creature",
// or "__Diluculum__Class_Metatables"."Vector3f"). Nothing is looked up until the place is
// read, written or called, and every access walks the path again. Borrows the state: use a
// variable only while its state is open. After a failure the Lua stack is as before.
#include <span>
#include <string_view>

#include <lua.hpp>

#include "script/ScriptValue.h"

namespace Diluculum {

class ScriptVariable {
public:
    ScriptVariable(lua_State* state, ScriptValue key);
    // A global of that name.
    ScriptVariable(lua_State* state, std::string_view name) : state_(state), key_(name) {}
    // keys must not be empty.
    ScriptVariable(lua_State* state, const ScriptValueList& keys);

    ScriptVariable(const ScriptVariable&) = default;
    // Assignment writes into Lua (below); copying a place into another is not a thing.
    ScriptVariable& operator=(const ScriptVariable&) = delete;

    // The place one level deeper.
    ScriptVariable operator[](const ScriptValue& key) const;

    // The current value; nil when the last key is absent. Throws TypeMismatchError ("table")
    // when a value on the way is no table.
    ScriptValue value() const;
    // Stores value at the place and returns it; the same type error as value().
    const ScriptValue& operator=(const ScriptValue& value);

    // Calls the function stored at the place and returns all its results.
    ScriptValueList operator()(const ScriptValueList& arguments) const;
    ScriptValueList operator()() const { return call({}); }
    ScriptValueList operator()(const ScriptValue& a1) const {
        const ScriptValue* arguments[] = {&a1};
        return call(arguments);
    }
    ScriptValueList operator()(const ScriptValue& a1, const ScriptValue& a2) const {
        const ScriptValue* arguments[] = {&a1, &a2};
        return call(arguments);
    }
    ScriptValueList operator()(const ScriptValue& a1, const ScriptValue& a2, const ScriptValue& a3) const {
        const ScriptValue* arguments[] = {&a1, &a2, &a3};
        return call(arguments);
    }
    ScriptValueList operator()(const ScriptValue& a1, const ScriptValue& a2, const ScriptValue& a3,
                               const ScriptValue& a4) const {
        const ScriptValue* arguments[] = {&a1, &a2, &a3, &a4};
        return call(arguments);
    }
    ScriptValueList operator()(const ScriptValue& a1, const ScriptValue& a2, const ScriptValue& a3,
                               const ScriptValue& a4, const ScriptValue& a5) const {
        const ScriptValue* arguments[] = {&a1, &a2, &a3, &a4, &a5};
        return call(arguments);
    }

    // Push the value itself, or the table that holds it; one slot on success, none on failure.
    // pushValue leaves room for extraSlots more values above it.
    void pushValue(int extraSlots = 0) const;
    void pushOwnerTable() const;

    lua_State* getState() const { return state_; }

private:
    ScriptVariable(lua_State* state, ScriptValueList parents, ScriptValue key);
    ScriptValueList call(std::span<const ScriptValue* const> arguments) const;
    // Pushes the function to call with room for its arguments and returns its index; throws
    // TypeMismatchError ("function") for any other value, leaving the stack as it was.
    int pushFunction(size_t argumentCount) const;

    lua_State* state_;
    // The path is parents_ then key_: a global needs no list (and no allocation).
    ScriptValueList parents_;
    ScriptValue key_;
};

}  // namespace Diluculum
