#include <gtest/gtest.h>

#include "script/LuaError.h"
#include "script/LuaState.h"
#include "script/ScriptVariable.h"
#include "script/TypeMismatchError.h"

using namespace Diluculum;

class ScriptVariableTest : public ::testing::Test {
protected:
    void expectTableError(const std::function<void()>& action, const char* found) {
        try {
            action();
            ADD_FAILURE() << "no error";
        } catch (const TypeMismatchError& error) {
            EXPECT_EQ(error.expectedType(), "table");
            EXPECT_EQ(error.foundType(), found);
        }
        EXPECT_EQ(lua_gettop(lua.getState()), 0);
    }

    LuaState lua;
};

TEST_F(ScriptVariableTest, ReadsGlobalsAndNestedFields) {
    lua.runString("config = {sound = {volume = 0.5, [3] = 'three'}}");
    EXPECT_EQ(lua["config"]["sound"]["volume"].value(), ScriptValue(0.5));
    EXPECT_EQ(lua["config"]["sound"][3].value(), ScriptValue("three"));
    EXPECT_EQ(lua["missing"].value().type(), ScriptValue::Nil);
    EXPECT_EQ(lua["config"]["none"].value().type(), ScriptValue::Nil);
    expectTableError([&] { lua["missing"]["field"].value(); }, "nil");
    expectTableError([&] { lua["config"]["sound"]["volume"]["x"].value(); }, "number");
    EXPECT_EQ(lua_gettop(lua.getState()), 0);
}

TEST_F(ScriptVariableTest, WritesGlobalsAndNestedFields) {
    lua["count"] = ScriptValue(3);
    lua.runString("t = {}");
    lua["t"]["inner"] = ScriptValue(ScriptValueMap{{ScriptValue("k"), ScriptValue("v")}});
    lua["t"]["inner"]["k2"] = ScriptValue(true);
    EXPECT_EQ(lua.runString("return count, t.inner.k, t.inner.k2"), (ScriptValueList{3, "v", true}));

    expectTableError([&] { lua["nothing"]["field"] = ScriptValue(1); }, "nil");
    EXPECT_EQ(lua["nothing"].value().type(), ScriptValue::Nil);
    expectTableError([&] { lua["count"]["field"] = ScriptValue(1); }, "number");

    lua["count"] = ScriptValue();
    EXPECT_EQ(lua.runString("return count == nil, rawget(_G, 'count') == nil"), (ScriptValueList{true, true}));
    EXPECT_EQ(lua_gettop(lua.getState()), 0);
}

TEST_F(ScriptVariableTest, WritesGoThroughTheValueOfG) {
    lua.runString("elsewhere = {} _G = elsewhere");
    lua["placed"] = ScriptValue(1);
    EXPECT_EQ(lua["elsewhere"]["placed"].value(), ScriptValue(1));
    lua.runString("_G = 5");
    expectTableError([&] { lua["placed"] = ScriptValue(2); }, "number");
}

TEST_F(ScriptVariableTest, CallsWithArgumentsAndResults) {
    lua.runString(
        "function three(a, b) return a, b, a + b end "
        "function none() end "
        "lib = {twice = function(x) return x * 2 end} "
        "function fails() error('inside') end");
    EXPECT_EQ(lua["three"](1, 2), (ScriptValueList{1, 2, 3}));
    EXPECT_TRUE(lua["none"]().empty());
    EXPECT_EQ(lua["lib"]["twice"](ScriptValueList{21}), (ScriptValueList{42}));
    EXPECT_EQ(lua["three"](ScriptValue(1), ScriptValue(1), ScriptValue(), ScriptValue(), ScriptValue()).size(), 3u);
    try {
        lua["lib"]["missing"]();
        FAIL();
    } catch (const TypeMismatchError& error) {
        EXPECT_STREQ(error.what(), "Type mismatch: 'function' was expected but 'nil' was found.");
    }
    try {
        lua["fails"]();
        FAIL();
    } catch (const LuaRunTimeError& error) {
        EXPECT_STREQ(error.what(), "[string \"line\"]:1: inside");
    }
    EXPECT_EQ(lua_gettop(lua.getState()), 0);
}

// A strict-globals script raises errors from its metamethods: they come back as exceptions
// instead of escaping the protected calls.
TEST_F(ScriptVariableTest, MetamethodErrorsBecomeExceptions) {
    lua.runString(
        "setmetatable(_G, {__index = function(_, k) error('undeclared ' .. k) end, "
        "                  __newindex = function(_, k) error('no new ' .. k) end})");
    EXPECT_THROW(lua["undeclared"].value(), LuaRunTimeError);
    EXPECT_THROW(lua["fresh"] = ScriptValue(1), LuaRunTimeError);
    EXPECT_THROW(lua["fresh"](), LuaRunTimeError);
    EXPECT_EQ(lua_gettop(lua.getState()), 0);
    lua.runString("rawset(_G, 'declared', 4)");
    EXPECT_EQ(lua["declared"].value(), ScriptValue(4));
}
