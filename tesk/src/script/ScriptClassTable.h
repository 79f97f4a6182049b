#pragma once
// The process-wide side of one script class: its name, its method table (script name ->
// wrapper, the key order of a ScriptValueMap) and whether the table was completed by a first
// registration. Each class keeps one in a function-local static of its unit, filled by static
// fillers before main (ScriptMethodFiller); registerInto makes the class visible in a state.
// Main thread only once main has started.
#include <cstdint>
#include <string>

#include <lua.hpp>

#include "script/LuaValueConversion.h"
#include "script/ScriptValue.h"
#include "script/ScriptVariable.h"

namespace Diluculum {

// Stores the wrapper under the script name; a later call with the same name replaces it.
void registerClassMethod(ScriptValueMap& methodTable, const std::string& name, lua_CFunction wrapper);

class ScriptClassTable {
public:
    explicit ScriptClassTable(std::string className);
    ScriptClassTable(const ScriptClassTable&) = delete;
    ScriptClassTable& operator=(const ScriptClassTable&) = delete;

    const std::string& className() const { return className_; }
    // The tag that records of this class carry (classTagOf(className)).
    uint32_t tag() const { return tag_; }
    ScriptValueMap& methods() { return methods_; }
    const ScriptValueMap& methods() const { return methods_; }

    // Makes the class visible in target's state: completes the method table on the first
    // registration in any state ("classname", "new", "delete", "__gc", "__index"), assigns it
    // to target and to the class's entry in the class metatables; every wrapper in the class
    // table, its "__index" and the target carries the class table as upvalue 1 (the quick
    // instance check of ScriptBinding.h). Throws the bridge's errors.
    void registerInto(const ScriptVariable& target, lua_CFunction newWrapper, lua_CFunction deleteWrapper);

    // Whether the value at index is a userdata made for this class (its metatable is the
    // class table this state registered and its record carries the class's tag).
    bool isInstance(lua_State* state, int index) const;
    // The record of the value at index when it is such an instance, else null.
    UserDataRecord* instanceRecord(lua_State* state, int index) const;

private:
    std::string className_;
    uint32_t tag_;
    ScriptValueMap methods_;
    bool registered_ = false;
};

// A static initialiser that adds one method to a class's table.
struct ScriptMethodFiller {
    ScriptMethodFiller(ScriptClassTable& table, const char* name, lua_CFunction wrapper) {
        registerClassMethod(table.methods(), name, wrapper);
    }
};

}  // namespace Diluculum
