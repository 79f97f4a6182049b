#pragma once
// The two conversions between a slot of the Lua stack and a ScriptValue, and the record that
// every full userdata of the bridge carries. Values read are self-contained copies; values
// pushed are new Lua objects. Functions cross as C function pointers or Lua byte code.
#include <cstdint>
#include <string_view>

#include <lua.hpp>

#include "script/ScriptValue.h"

namespace Diluculum {

// The Lua global from class name to class table (the metatable of that class's objects).
inline constexpr const char* kClassMetatables = "__Diluculum__Class_Metatables";

// Tables nested deeper than this (or reaching themselves) are refused by ToLuaValue.
inline constexpr int kMaxTableDepth = 100;

// The block of every full userdata made by the bridge. A copy made by value lives inline
// right after the record (so Lua frees it with the userdata); an object made by a script
// class's "new" lives on the heap and is destroyed by "delete" or "__gc"; a reference (both
// flags 0) belongs to the program. "delete" clears object, so a later use is refused.
struct UserDataRecord {
    void* object;
    uint8_t ownsObject;
    uint8_t ownsCopy;
    uint16_t reserved;
    // classTagOf(the class name) when the userdata received a class, else 0.
    uint32_t classTag;
};

// A nonzero tag per class name, kept in records so that objects of one class are never
// taken for another.
uint32_t classTagOf(std::string_view className);

// Reads the slot at index (which stays on the stack). Throws LuaTypeError for light
// userdata, threads and other kinds that cannot cross, LuaError for tables nested too deep.
ScriptValue ToLuaValue(lua_State* state, int index);

// Pushes exactly one Lua value. Throws LuaTypeError for a type code that cannot cross,
// LuaError for a C function value without a function (LuaJIT's built-ins read as such), and
// the load errors of Impl::ThrowOnLuaError for damaged byte code; nothing is pushed then.
void PushLuaValue(lua_State* state, const ScriptValue& value);

// The userdata branch of PushLuaValue: a new record referring to the object (isReference)
// or to an inline copy of the block, with the class's metatable when it has one.
void pushUserData(lua_State* state, const ScriptUserData& data);

// The record at the start of a userdata value's block; throws TypeMismatchError ("userdata")
// for another type and LuaError for a block that holds no record.
UserDataRecord userDataRecord(const ScriptValue& value);

// Pushes the class table of className from the class metatables, or nil when there is none.
void pushClassMetatable(lua_State* state, std::string_view className);

}  // namespace Diluculum
