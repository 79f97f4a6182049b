/*
 * Drives the Vector3f class that scripts see, mostly through Lua chunks whose results or error
 * texts are compared. The fixture registers the class in a new Lua state before each test. The
 * last test crosses the border the other way, handing C++ vectors to Lua and reading one back.
 */
#include <gtest/gtest.h>

#include "script/LuaError.h"
#include "script/LuaState.h"
#include "script/LuaValueConversion.h"
#include "script/Vector3fScript.h"
#include "support/LuaErrorOf.h"

using namespace Diluculum;

class Vector3fScriptTest : public ::testing::Test {
protected:
    void SetUp() override { tesk::registerVector3fClass(lua["Vector3f"]); }

    std::string errorOf(const std::string& chunk) { return tesk::test::luaErrorOf(lua, chunk); }

    LuaState lua;
};

TEST_F(Vector3fScriptTest, NewGettersAndSetters) {
    // The constructor ignores its arguments, so 7 and 8 leave the vector at zero. The getters
    // ignore extra arguments too, as getX(99) shows.
    EXPECT_EQ(lua.runString("local v = Vector3f.new(7, 8) return v:getX(), v:getY(), v:getZ()"),
              (ScriptValueList{0, 0, 0}));
    EXPECT_EQ(lua.runString("local v = Vector3f.new() v:setX(1.5) v:setZ(-2) return v:getX(), v:getZ(), v:getX(99)"),
              (ScriptValueList{1.5, -2, 1.5}));
    // Stored as a 32-bit float.
    const ScriptValueList y = lua.runString("local v = Vector3f.new() v:setY(0.1) return v:getY()");
    // 0.1f widened to double is about 0.1000000015, so it equals the cast but not the double 0.1.
    EXPECT_EQ(y[0].asNumber(), static_cast<double>(0.1f));
    EXPECT_NE(y[0].asNumber(), 0.1);
}

TEST_F(Vector3fScriptTest, CountAndTypeErrors) {
    EXPECT_EQ(errorOf("Vector3f.new():setX()"),
              "Error found when calling 'setX': Vector3::luaSetX() Exactly one parameter was expected.");
    EXPECT_EQ(errorOf("Vector3f.new():setY(1, 2)"),
              "Error found when calling 'setY': Vector3::luaSetY() Exactly one parameter was expected.");
    EXPECT_EQ(errorOf("Vector3f.new():setZ(1, 2)"),
              "Error found when calling 'setZ': Vector3f::luaSetZ() Exactly one parameter was expected.");
    EXPECT_EQ(errorOf("Vector3f.new():setX('1')"),
              "Error found when calling 'setX': Type mismatch: 'number' was expected but 'string' was found.");
    // Called with a dot, the 3 stands where the object belongs and fails as the first argument.
    EXPECT_NE(errorOf("Vector3f.getX(3)").find("bad argument #1"), std::string::npos);
    EXPECT_EQ(errorOf("Vector3f.new():distance()"),
              "Error found when calling 'distance': Vector3::luaDistance() Exactly one parameter was expected.");
    EXPECT_EQ(errorOf("Vector3f.new():distance(3)"),
              "Error found when calling 'distance': Type mismatch: 'userdata' was expected but 'number' was found.");
}

TEST_F(Vector3fScriptTest, DistanceFromTheObjectOrBetweenTwo) {
    lua.runString("a = Vector3f.new() b = Vector3f.new() b:setX(3) b:setY(4) c = Vector3f.new() c:setZ(1)");
    EXPECT_EQ(lua.runString("return a:distance(b)")[0], ScriptValue(5));
    // With two arguments the object itself is left out: a to b is the square root of 9 + 16, which
    // is 5, while c to a would be 1.
    EXPECT_EQ(lua.runString("return c:distance(a, b)")[0], ScriptValue(5));
    // From (3, 4, 0) to (0, 0, 1) the squares are 9, 16 and 1. The root is taken in float to match
    // the stored precision.
    EXPECT_EQ(lua.runString("return b:distance(c)")[0].asNumber(), static_cast<double>(std::sqrt(26.0f)));
}

TEST_F(Vector3fScriptTest, GameVectorsAreCopies) {
    tesk::Vector3f position(1, 2, 3);
    tesk::pushVector3f(lua.getState(), position, "Vector3f");
    // lua_setglobal pops the pushed vector, so the stack is level again before the next access.
    lua_setglobal(lua.getState(), "pos");
    lua["fromValue"] = tesk::vector3fValue(position);
    EXPECT_EQ(lua.runString("pos:setX(10) fromValue:setY(20) return pos:getX(), pos:getY(), fromValue:getY()"),
              (ScriptValueList{10, 2, 20}));
    EXPECT_EQ(position.x, 1);
    EXPECT_EQ(position.y, 2);
    // The script's copy is a Vector3f argument like any other.
    EXPECT_EQ(tesk::Vector3fScript::fromValue(lua["pos"].value()).x, 10);
    // After delete the Lua variable still exists, but using it raises an error, which pcall turns
    // into false.
    EXPECT_EQ(lua.runString("pos:delete() return pcall(pos.getX, pos)")[0], ScriptValue(false));
}
