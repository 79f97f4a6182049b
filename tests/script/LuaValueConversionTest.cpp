/*
 * Moves values between C++ and Lua with PushLuaValue and ToLuaValue and checks that they arrive
 * unchanged. A push adds one stack slot and a read adds none, so the tests pop what they pushed
 * and compare the stack height, above all after a failure halfway through a table. Tables and Lua
 * functions cross as copies, C functions as pointers, and userdata either as a copied block or as
 * a reference to an object that stays with its owner.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "script/LuaError.h"
#include "script/LuaState.h"
#include "script/LuaValueConversion.h"
#include "script/TypeMismatchError.h"

using namespace Diluculum;

namespace {

int tripleC(lua_State* L) {
    lua_pushnumber(L, lua_tonumber(L, 1) * 3);
    return 1;
}

// Pushes a value, reads it back, and checks the stack is as it was.
ScriptValue roundTrip(LuaState& lua, const ScriptValue& value) {
    lua_State* L = lua.getState();
    // Heights are compared with this base and not with zero, so the helper also works on a stack
    // that already holds something.
    const int base = lua_gettop(L);
    PushLuaValue(L, value);
    EXPECT_EQ(lua_gettop(L), base + 1);
    ScriptValue back = ToLuaValue(L, -1);
    lua_pop(L, 1);
    return back;
}

}  // namespace

TEST(LuaValueConversion, PlainKindsRoundTrip) {
    LuaState lua;
    const ScriptValueMap nested = {
        {ScriptValue(1), ScriptValue("one")},
        {ScriptValue(2), ScriptValue(ScriptValueMap{{ScriptValue("deep"), ScriptValue(true)}})},
        {ScriptValue("name"), ScriptValue(std::string("a\0b", 3))},
    };
    // The lengths of strings with a zero byte are given explicitly, here 3 + 1 + 4 = 8, since a
    // plain C string would end at the zero.
    const ScriptValue cases[] = {
        ScriptValue(),
        ScriptValue(true),
        ScriptValue(false),
        ScriptValue(-0.25),
        ScriptValue(1e300),
        ScriptValue(""),
        ScriptValue(std::string("mid\0zero", 8)),
        ScriptValue(nested),
        ScriptValue(&tripleC),
    };
    for (const ScriptValue& value : cases) {
        EXPECT_EQ(roundTrip(lua, value), value) << value.typeName();
    }
}

TEST(LuaValueConversion, TablesBecomeNewTables) {
    LuaState lua;
    lua_State* L = lua.getState();
    lua.runString("t = {10, 20, key = 'v'}");
    lua_getglobal(L, "t");
    const ScriptValue table = ToLuaValue(L, -1);
    ASSERT_EQ(table.asTable().size(), 3u);
    EXPECT_EQ(table[ScriptValue(2)], ScriptValue(20));
    PushLuaValue(L, table);
    // The original is at -2 and the pushed copy at -1; different identity shows that a new table
    // was built. Setting the global then takes the copy off, and the pop removes the original.
    EXPECT_FALSE(lua_rawequal(L, -1, -2));
    lua_setglobal(L, "copy");
    lua_pop(L, 1);
    EXPECT_EQ(lua.runString("return copy[1] + copy[2], copy.key")[1], ScriptValue("v"));

    // Nil and NaN keys cannot exist in Lua: those pairs are skipped.
    const ScriptValue nilKey{ScriptValueMap{{ScriptValue(), ScriptValue(1)}, {ScriptValue(3), ScriptValue(3)}}};
    // The pair with the nil key is dropped and 3 = 3 remains.
    EXPECT_EQ(roundTrip(lua, nilKey).asTable().size(), 1u);
    const ScriptValue nanKey{ScriptValueMap{{ScriptValue(std::nan("")), ScriptValue(2)}}};
    EXPECT_EQ(roundTrip(lua, nanKey).asTable().size(), 0u);
}

TEST(LuaValueConversion, FunctionsCrossAsCodeOrPointer) {
    LuaState lua;
    lua_State* L = lua.getState();
    const ScriptValue function = lua.runString("return function(a, b) return a + b, a * b end")[0];
    ASSERT_EQ(function.asFunction().kind(), ScriptFunction::LuaFunction);
    EXPECT_GT(function.asFunction().size(), 0);

    // Into a fresh state, which has never seen that function.
    LuaState other;
    // The function travels as byte code, so it does not depend on the state it came from. f(3, 4)
    // then gives 3 + 4 = 7 and 3 * 4 = 12.
    PushLuaValue(other.getState(), function);
    lua_setglobal(other.getState(), "f");
    const ScriptValueList results = other.runString("return f(3, 4)");
    EXPECT_EQ(results, (ScriptValueList{7, 12}));

    const ScriptValue cFunction(&tripleC);
    PushLuaValue(L, cFunction);
    EXPECT_EQ(lua_tocfunction(L, -1), &tripleC);
    lua_setglobal(L, "triple");
    EXPECT_EQ(lua.runString("return triple(5)")[0], ScriptValue(15));

    const unsigned char garbage[] = {0x1b, 'L', 'J', 0xff, 0xff};
    // Loading these bytes fails, and the failed push must take its error message off the stack as
    // well.
    EXPECT_THROW(PushLuaValue(L, ScriptValue(ScriptFunction(garbage, sizeof garbage))), LuaSyntaxError);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(LuaValueConversion, KindsThatCannotCross) {
    LuaState lua;
    lua_State* L = lua.getState();
    int anything = 0;
    lua_pushlightuserdata(L, &anything);
    try {
        ToLuaValue(L, -1);
        FAIL();
    } catch (const LuaTypeError& error) {
        // Lua uses the name 'userdata' for light and full userdata alike, so the type number 2 is
        // what tells the light kind apart.
        EXPECT_STREQ(error.what(), "Unsupported type found in call to 'ToLuaValue()': 2 (typename: 'userdata')");
    }
    lua_pop(L, 1);
    lua_newthread(L);
    try {
        ToLuaValue(L, -1);
        FAIL();
    } catch (const LuaTypeError& error) {
        EXPECT_STREQ(error.what(), "Unsupported type found in call to 'ToLuaValue()': 8 (typename: 'thread')");
    }
    lua_pop(L, 1);

    // A thread deep inside a table: the partial walk leaves nothing behind.
    lua.runString("holder = {a = {b = coroutine.create(function() end)}}");
    lua_getglobal(L, "holder");
    EXPECT_THROW(ToLuaValue(L, -1), LuaTypeError);
    // The holder itself is the one slot left; the keys and values of both table levels are gone.
    EXPECT_EQ(lua_gettop(L), 1);
    lua_pop(L, 1);

    // LuaJIT's built-ins have no C function pointer: they read, but cannot be pushed back, and
    // a table that holds one is not left half-built on the stack.
    lua_getglobal(L, "type");
    const ScriptValue builtin = ToLuaValue(L, -1);
    lua_pop(L, 1);
    const ScriptValue holder{ScriptValueMap{{ScriptValue(1), ScriptValue(1)}, {ScriptValue(2), builtin}}};
    EXPECT_THROW(PushLuaValue(L, holder), LuaError);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(LuaValueConversion, CyclesAndDeepNestingAreRefused) {
    LuaState lua;
    lua_State* L = lua.getState();
    // The cycle closes over two tables, so comparing a table with its direct parent would not find
    // it.
    lua.runString("cycle = {} cycle.again = {back = cycle}");
    lua_getglobal(L, "cycle");
    EXPECT_THROW(ToLuaValue(L, -1), LuaError);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_pop(L, 1);

    // The loop hangs 99 tables below the first one, 100 levels in all, and that depth must still
    // convert.
    lua.runString("deep = {} local t = deep for i = 1, 99 do t.x = {} t = t.x end");
    lua_getglobal(L, "deep");
    EXPECT_NO_THROW(ToLuaValue(L, -1));
    lua_pop(L, 1);
}

TEST(LuaValueConversion, UserDataByValueAndByReference) {
    LuaState lua;
    lua_State* L = lua.getState();

    // By value: the copy lives in the userdata; reading it back gives the record.
    const double payload[2] = {1.5, -2.5};
    PushLuaValue(L, ScriptValue(ScriptUserData(payload, sizeof payload)));
    const ScriptValue copied = ToLuaValue(L, -1);
    lua_pop(L, 1);
    const UserDataRecord record = userDataRecord(copied);
    EXPECT_EQ(record.ownsCopy, 1);
    EXPECT_EQ(record.ownsObject, 0);
    // The block read back is the record followed directly by the payload, so the object's bytes
    // start at sizeof(UserDataRecord).
    ASSERT_EQ(static_cast<size_t>(copied.asUserData().size()), sizeof(UserDataRecord) + sizeof payload);
    EXPECT_EQ(std::memcmp(copied.asUserData().block() + sizeof(UserDataRecord), payload, sizeof payload), 0);

    // By reference: two pushes refer to the same object and never free it.
    double owned = 7;
    const ScriptValue reference(ScriptUserData::reference(&owned, ""));
    PushLuaValue(L, reference);
    PushLuaValue(L, reference);
    const UserDataRecord first = userDataRecord(ToLuaValue(L, -1));
    const UserDataRecord second = userDataRecord(ToLuaValue(L, -2));
    EXPECT_EQ(first.object, &owned);
    EXPECT_EQ(second.object, &owned);
    // A sum of 0 means that neither ownership flag is set.
    EXPECT_EQ(first.ownsCopy + first.ownsObject, 0);
    lua_pop(L, 2);
    // A full collection destroys both popped userdata now, inside the test. owned is a local
    // variable, so freeing it from there would be an error; its value must still be 7.
    lua_gc(L, LUA_GCCOLLECT, 0);
    EXPECT_EQ(owned, 7);

    // A class that this state does not know: no metatable, and no failure.
    ScriptUserData unknown(4);
    unknown.setClassName("NoSuchClass");
    PushLuaValue(L, ScriptValue(unknown));
    // lua_getmetatable pushes nothing when there is no metatable, so the single pop below clears
    // the stack.
    EXPECT_FALSE(lua_getmetatable(L, -1));
    lua_pop(L, 1);

    try {
        userDataRecord(ScriptValue(3));
        FAIL();
    } catch (const TypeMismatchError& error) {
        EXPECT_EQ(error.expectedType(), "userdata");
    }
    // Two bytes are fewer than a record needs, so the block is refused before it is read as one.
    EXPECT_THROW(userDataRecord(ScriptValue(ScriptUserData(2))), LuaError);
}
