/*
 * Runs chunks and functions through LuaState and checks the values, the exception classes and the
 * Lua stack that they leave. Results come back as script values in return order, while failures
 * become exceptions derived from LuaError. Many tests end by asking for an empty stack, because a
 * leftover slot would shift what later calls on the same state find at the top.
 */
#include <gtest/gtest.h>

#include <functional>
#include <typeindex>

#include "script/LuaError.h"
#include "script/LuaState.h"
#include "script/LuaValueConversion.h"
#include "script/TypeMismatchError.h"

using namespace Diluculum;

TEST(LuaState, RunStringReturnsTheChunkResultsInOrder) {
    LuaState lua;
    EXPECT_TRUE(lua.runString("").empty());
    const ScriptValueList results = lua.runString("return 1, 'two', nil");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], ScriptValue(1));
    EXPECT_EQ(results[1], ScriptValue("two"));
    // A trailing nil still takes a place in the list, so the size above is 3 and not 2.
    EXPECT_EQ(results[2].type(), ScriptValue::Nil);
    EXPECT_EQ(lua_gettop(lua.getState()), 0);
}

// Every failing Lua status maps to its own exception class, with Lua's message, and the
// stack is left as it was.
TEST(LuaState, StatusCodesMapToTheErrorFamily) {
    struct Case {
        int status;
        std::type_index type;
    };
    const Case cases[] = {
        {LUA_ERRRUN, typeid(LuaRunTimeError)}, {LUA_ERRSYNTAX, typeid(LuaSyntaxError)},
        {LUA_ERRMEM, typeid(LuaMemoryError)},  {LUA_ERRERR, typeid(LuaErrorError)},
        {LUA_ERRFILE, typeid(LuaFileError)},   {LUA_YIELD, typeid(LuaError)},
        {99, typeid(LuaError)},
    };
    LuaState lua;
    lua_State* L = lua.getState();
    for (const Case& c : cases) {
        // ThrowOnLuaError() takes its text from the stack top and must remove it even for a status
        // it does not know, as the stack check below the handlers shows.
        lua_pushstring(L, "the message");
        try {
            Impl::ThrowOnLuaError(c.status, L);
            ADD_FAILURE() << "status " << c.status << " did not throw";
        } catch (const LuaError& error) {
            // typeid on the caught reference gives the dynamic type, so a base class thrown in
            // place of the exact one fails here.
            EXPECT_EQ(std::type_index(typeid(error)), c.type) << "status " << c.status;
            // The four statuses from LUA_ERRRUN to LUA_ERRERR and LUA_ERRFILE after them are
            // consecutive; LUA_YIELD lies below the range and 99 above it, so both get the fixed
            // text.
            if (c.status >= LUA_ERRRUN && c.status <= LUA_ERRFILE) {
                EXPECT_STREQ(error.what(), "the message");
            } else {
                EXPECT_STREQ(error.what(), "Unknown Lua return code passed to 'Diluculum::Impl::ThrowOnLuaError()'.");
            }
        }
        EXPECT_EQ(lua_gettop(L), 0) << "status " << c.status;
    }
    // Status 0 means success: nothing is thrown, and no message has to be on the stack.
    EXPECT_NO_THROW(Impl::ThrowOnLuaError(0, L));
}

TEST(LuaState, RealFailuresRaiseTheirClass) {
    LuaState lua;
    try {
        lua.runString("x = = 1");
        FAIL();
    } catch (const LuaSyntaxError& error) {
        EXPECT_NE(std::string(error.what()).find("[string \"line\"]"), std::string::npos) << error.what();
    }
    try {
        lua.runString("error('boom')");
        FAIL();
    } catch (const LuaRunTimeError& error) {
        EXPECT_STREQ(error.what(), "[string \"line\"]:1: boom");
    }
    try {
        // The error value is a table and has no text of its own, so the fixed sentence takes its
        // place.
        lua.runString("error({})");
        FAIL();
    } catch (const LuaRunTimeError& error) {
        EXPECT_STREQ(error.what(), "Sorry, there is no additional information about this error.");
    }
    try {
        // The inner call is not written as a return, because a tail call would reuse its frame and
        // loop forever in place of overflowing the stack.
        lua.runString("local function f() f() end f()");
        FAIL();
    } catch (const LuaRunTimeError& error) {
        EXPECT_NE(std::string(error.what()).find("stack overflow"), std::string::npos) << error.what();
    }
    EXPECT_EQ(lua_gettop(lua.getState()), 0);
}

TEST(LuaState, RunStringRefusesByteCode) {
    LuaState lua;
    const ScriptValueList dumped = lua.runString("return string.dump(function() return 1 end)");
    // The dump is valid code for this very Lua, so the refusal comes from its being byte code and
    // not from damage.
    EXPECT_THROW(lua.runString(dumped.at(0).asString()), LuaSyntaxError);
}

TEST(LuaState, ConstructionAndOwnership) {
    try {
        LuaState borrowed(nullptr, true);
        FAIL();
    } catch (const LuaError& error) {
        EXPECT_STREQ(error.what(), "Constructor of 'LuaState' got a NULL pointer.");
    }
    lua_State* raw = luaL_newstate();
    {
        LuaState borrowed(raw, true);
        borrowed.runString("shared = 5");
    }
    // The borrower left the state open and its libraries in place.
    LuaState again(raw, false);
    // again asks for no libraries, so string.format must come from what borrowed opened earlier.
    EXPECT_EQ(again.runString("return shared, type(string.format)")[1], ScriptValue("function"));
    // The test opened raw and closes it. again is destroyed after this, so a borrowing LuaState
    // must leave its state untouched on destruction.
    lua_close(raw);

    LuaState bare(false);
    EXPECT_EQ(bare.runString("return string == nil")[0], ScriptValue(true));
}

TEST(LuaState, CallStackTopFunction) {
    LuaState lua;
    lua_State* L = lua.getState();
    lua_pushnumber(L, 3);
    try {
        callStackTopFunction(ScriptValueList{}, L);
        FAIL();
    } catch (const TypeMismatchError& error) {
        EXPECT_STREQ(error.what(), "Type mismatch: 'function' was expected but 'number' was found.");
        EXPECT_EQ(error.expectedType(), "function");
        EXPECT_EQ(error.foundType(), "number");
        const TypeMismatchError copy = error;
        EXPECT_EQ(copy.foundType(), "number");
    }
    // The rejected value is taken off the stack too, although it was never called.
    EXPECT_EQ(lua_gettop(L), 0);

    lua.runString("function sum(...) local s = 0 for _, v in ipairs({...}) do s = s + v end return s, select('#', ...) end");
    lua_getglobal(L, "sum");
    // The function and its arguments are used up by the call. The sum is 1 + 2 + 3.5 = 6.5, and
    // the second result counts the 3 arguments.
    const ScriptValueList results = callStackTopFunction({1, 2, 3.5}, L);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].asNumber(), 6.5);
    EXPECT_EQ(results[1].asNumber(), 3);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(LuaState, CallTakesAFunctionValue) {
    LuaState lua;
    const ScriptValue twice = lua.runString("return function(a) return a * 2 end")[0];
    const ScriptValueList results = lua.call(twice.asFunction(), {21});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].asNumber(), 42);
    // The byte code can be loaded again.
    EXPECT_EQ(lua.call(twice.asFunction(), {1})[0].asNumber(), 2);
}

TEST(LuaState, GlobalsLeaveOutGAndPackage) {
    LuaState lua;
    lua.runString("answer = 42");
    // _G contains itself and package.loaded leads back to it, so copying either would run into a
    // cycle, which is an error, as the loop table below shows.
    const ScriptValueMap globals = lua.globals();
    EXPECT_EQ(globals.count(ScriptValue("_G")), 0u);
    EXPECT_EQ(globals.count(ScriptValue("package")), 0u);
    EXPECT_EQ(globals.at(ScriptValue("answer")), ScriptValue(42));
    EXPECT_EQ(globals.at(ScriptValue("string")).type(), ScriptValue::Table);

    lua.runString("loop = {} loop.self = loop");
    EXPECT_THROW(lua.globals(), LuaError);
    EXPECT_EQ(lua_gettop(lua.getState()), 0);
}
