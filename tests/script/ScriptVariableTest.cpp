/*
 * Checks how Lua globals and nested fields are read, written and called from C++ by indexing a
 * LuaState. The tests mix that access with Lua chunks, so what one side stores is read back by the
 * other. Mistakes on the C++ side and errors raised inside Lua both have to arrive as C++
 * exceptions, and the Lua stack must be back at its earlier height after success and failure
 * alike.
 */
#include <gtest/gtest.h>

#include "script/LuaError.h"
#include "script/LuaState.h"
#include "script/ScriptVariable.h"
#include "script/TypeMismatchError.h"

using namespace Diluculum;

class ScriptVariableTest : public ::testing::Test {
protected:
    // Callers enter with an empty stack, because the height check after the catch expects 0 and so
    // covers what a thrown error leaves behind. Another exception type is not caught here and
    // fails the test.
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
    // An absent last key reads as nil, but indexing through it throws. The type reported is that
    // of the value being indexed: nil for 'missing', number for the volume 0.5.
    expectTableError([&] { lua["missing"]["field"].value(); }, "nil");
    expectTableError([&] { lua["config"]["sound"]["volume"]["x"].value(); }, "number");
    EXPECT_EQ(lua_gettop(lua.getState()), 0);
}

TEST_F(ScriptVariableTest, WritesGlobalsAndNestedFields) {
    lua["count"] = ScriptValue(3);
    lua.runString("t = {}");
    lua["t"]["inner"] = ScriptValue(ScriptValueMap{{ScriptValue("k"), ScriptValue("v")}});
    // Adds to the table stored one line above; reading k as well as k2 afterwards shows that the
    // table was extended, not replaced.
    lua["t"]["inner"]["k2"] = ScriptValue(true);
    EXPECT_EQ(lua.runString("return count, t.inner.k, t.inner.k2"), (ScriptValueList{3, "v", true}));

    expectTableError([&] { lua["nothing"]["field"] = ScriptValue(1); }, "nil");
    // The failed write must not have created 'nothing' as a side effect.
    EXPECT_EQ(lua["nothing"].value().type(), ScriptValue::Nil);
    expectTableError([&] { lua["count"]["field"] = ScriptValue(1); }, "number");

    // Assigning nil removes the global, and rawget confirms it in the table itself, without
    // metamethods.
    lua["count"] = ScriptValue();
    EXPECT_EQ(lua.runString("return count == nil, rawget(_G, 'count') == nil"), (ScriptValueList{true, true}));
    EXPECT_EQ(lua_gettop(lua.getState()), 0);
}

TEST_F(ScriptVariableTest, WritesGoThroughTheValueOfG) {
    // Rebinding _G leaves Lua's real globals table in place. The write follows the new value, so
    // 'placed' lands in elsewhere, while the read of 'elsewhere' still finds it among the real
    // globals.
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
    // The list is spread into arguments, so x is 21 and not a table.
    EXPECT_EQ(lua["lib"]["twice"](ScriptValueList{21}), (ScriptValueList{42}));
    // The function takes two parameters, so the three trailing nils are dropped and the results
    // are 1, 1 and 2.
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
    // rawset goes round __newindex, which would raise. Once the key exists, __index is not
    // consulted and the read gives 4.
    lua.runString("rawset(_G, 'declared', 4)");
    EXPECT_EQ(lua["declared"].value(), ScriptValue(4));
}

// A call reads a global raw first; what the global table's metamethods supply, values that are
// no function, and values already on the stack below (near the stack's first slots or far
// above them) all come out as a plain indexed read would have it.
TEST_F(ScriptVariableTest, GlobalCallsWhateverTheStackAndGlobalTable) {
    lua.runString(
        "function add(a, b) return a + b end callable = setmetatable({}, {__call = function() return 1 end}) "
        "setmetatable(_G, {__index = function(_, k) if k == 'late' then return add end end})");
    lua_State* L = lua.getState();
    for (const int below : {0, 3, 15, 17, 200}) {
        for (int i = 0; i < below; ++i) {
            lua_pushinteger(L, i);
        }
        // Lua drops the arguments beyond a and b, so the sum is 1 + 2.
        EXPECT_EQ(lua["add"](1, 2, 3, 4, 5), (ScriptValueList{3})) << below;
        EXPECT_EQ(lua["late"](20, 22), (ScriptValueList{42})) << below;
        // 'callable' has a __call metamethod and is still refused as a table; 'missing' passes
        // through __index, which returns nothing for it, and counts as nil.
        for (const auto& [name, found] : {std::pair{"callable", "table"}, std::pair{"missing", "nil"}}) {
            try {
                lua[name](1);
                ADD_FAILURE() << name;
            } catch (const TypeMismatchError& error) {
                EXPECT_EQ(error.expectedType(), "function");
                EXPECT_EQ(error.foundType(), found);
            }
        }
        ASSERT_EQ(lua_gettop(L), below);
        if (below > 0) {
            // The values pushed were 0 to below - 1, so the top one shows that the calls left them
            // in place.
            EXPECT_EQ(lua_tointeger(L, -1), below - 1);
        }
        lua_settop(L, 0);
    }
}
