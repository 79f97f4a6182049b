/*
 * Exposes Vector3f to Lua scripts. During static initialization the fillers enter the wrapped
 * methods into one shared class table, and registerVector3fClass hands that same table to a Lua
 * state. A script call reaches a method as the object plus its remaining arguments, and the answer
 * goes back as a value list. Vector arguments are resolved against the table too, through
 * fromValue.
 */
#include "script/Vector3fScript.h"

#include <cmath>

#include "script/LuaError.h"
#include "script/LuaValueConversion.h"
#include "script/ScriptBinding.h"

namespace tesk {

using Diluculum::LuaError;
using Diluculum::ScriptValue;
using Diluculum::ScriptValueList;

namespace {

// A lua_CFunction is a bare function pointer with no room for bound data, so the method is a
// template argument and each method gets its own wrapper function.
template <auto Method>
constexpr lua_CFunction wrap = &Diluculum::methodWrapper<Vector3f, &Vector3fScript::table, Method>;

// These constants exist for what their constructors do. They reach the table through table(),
// whose local static is built on first use, so the order in which source files initialize their
// statics does not matter.
const Diluculum::ScriptMethodFiller fillGetX{Vector3fScript::table(), "getX", wrap<&Vector3fScript::luaGetX>};
const Diluculum::ScriptMethodFiller fillGetY{Vector3fScript::table(), "getY", wrap<&Vector3fScript::luaGetY>};
const Diluculum::ScriptMethodFiller fillGetZ{Vector3fScript::table(), "getZ", wrap<&Vector3fScript::luaGetZ>};
const Diluculum::ScriptMethodFiller fillSetX{Vector3fScript::table(), "setX", wrap<&Vector3fScript::luaSetX>};
const Diluculum::ScriptMethodFiller fillSetY{Vector3fScript::table(), "setY", wrap<&Vector3fScript::luaSetY>};
const Diluculum::ScriptMethodFiller fillSetZ{Vector3fScript::table(), "setZ", wrap<&Vector3fScript::luaSetZ>};
const Diluculum::ScriptMethodFiller fillDistance{Vector3fScript::table(), "distance",
                                                 wrap<&Vector3fScript::luaDistance>};

// The count is tested before arguments[0] is read, so an empty list ends in LuaError and not in an
// out-of-range access.
float oneNumber(const ScriptValueList& arguments, const char* countError) {
    if (arguments.size() != 1) {
        throw LuaError(countError);
    }
    return static_cast<float>(arguments[0].asNumber());
}

// Built in place: the getters are the hottest script methods.
ScriptValueList oneResult(float value) {
    ScriptValueList results;
    results.emplace_back(value);
    return results;
}

}  // namespace

Diluculum::ScriptClassTable& Vector3fScript::table() {
    static Diluculum::ScriptClassTable classTable(kClassName);
    return classTable;
}

ScriptValueList Vector3fScript::luaGetX(Vector3f& self, const ScriptValueList&) { return oneResult(self.x); }
ScriptValueList Vector3fScript::luaGetY(Vector3f& self, const ScriptValueList&) { return oneResult(self.y); }
ScriptValueList Vector3fScript::luaGetZ(Vector3f& self, const ScriptValueList&) { return oneResult(self.z); }

// A wrong count throws before the assignment, so the component then keeps its old value.
ScriptValueList Vector3fScript::luaSetX(Vector3f& self, const ScriptValueList& arguments) {
    self.x = oneNumber(arguments, "Vector3::luaSetX() Exactly one parameter was expected.");
    return {};
}

ScriptValueList Vector3fScript::luaSetY(Vector3f& self, const ScriptValueList& arguments) {
    self.y = oneNumber(arguments, "Vector3::luaSetY() Exactly one parameter was expected.");
    return {};
}

ScriptValueList Vector3fScript::luaSetZ(Vector3f& self, const ScriptValueList& arguments) {
    self.z = oneNumber(arguments, "Vector3f::luaSetZ() Exactly one parameter was expected.");
    return {};
}

ScriptValueList Vector3fScript::luaDistance(Vector3f& self, const ScriptValueList& arguments) {
    if (arguments.empty() || arguments.size() > 2) {
        throw LuaError("Vector3::luaDistance() Exactly one parameter was expected.");
    }
    // With two arguments self plays no part; with one, back() below is that sole argument and self
    // is the starting point.
    const Vector3f& a = arguments.size() == 2 ? fromValue(arguments[0]) : self;
    const Vector3f& b = fromValue(arguments.back());
    // Widening one operand makes the subtraction run in double, which keeps precision for the
    // squares. From (1, 2, 3) to (4, 6, 3) the differences are 3, 4 and 0, squared is 25 and the
    // result is 5.
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double dz = static_cast<double>(b.z) - a.z;
    const float squared = static_cast<float>(dx * dx + dy * dy + dz * dz);
    return {std::sqrt(squared)};
}

Vector3f& Vector3fScript::fromValue(const ScriptValue& value) {
    return Diluculum::scriptObject<Vector3f>(value, table());
}

void registerVector3fClass(const Diluculum::ScriptVariable& target) {
    Diluculum::registerScriptClass<Vector3f, &Vector3fScript::table>(target);
}

ScriptValue vector3fValue(const Vector3f& vector, const char* className) {
    const float components[3] = {vector.x, vector.y, vector.z};
    Diluculum::ScriptUserData data(components, sizeof components);
    // pushVector3f has no default name, so a null can come through here; it becomes an empty class
    // name.
    data.setClassName(className ? className : "");
    return ScriptValue(data);
}

void pushVector3f(lua_State* state, const Vector3f& vector, const char* className) {
    Diluculum::PushLuaValue(state, vector3fValue(vector, className));
}

}  // namespace tesk
