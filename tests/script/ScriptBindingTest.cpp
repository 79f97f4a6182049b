#include <gtest/gtest.h>

#include "script/LuaError.h"
#include "script/LuaState.h"
#include "script/ScriptBinding.h"
#include "support/LuaErrorOf.h"

#include <stdexcept>

using namespace Diluculum;

namespace {

// A script class built the way every engine and game class is: a script constructor that
// checks its arguments, member script methods, static fillers.
class Counter {
public:
    static int alive;

    explicit Counter(const ScriptValueList& arguments) {
        if (arguments.size() > 1) {
            throw LuaError("Counter::Counter() At most one parameter was expected.");
        }
        value_ = arguments.empty() ? 0 : arguments[0].asInteger();
        ++alive;
    }
    ~Counter() { --alive; }

    ScriptValueList luaAdd(const ScriptValueList& arguments) {
        if (arguments.size() != 1) {
            throw LuaError("Counter::luaAdd() Exactly one parameter was expected.");
        }
        value_ += arguments[0].asInteger();
        return {};
    }
    ScriptValueList luaGet(const ScriptValueList&) { return {value_}; }
    ScriptValueList luaFail(const ScriptValueList&) { throw 42; }

private:
    int value_ = 0;
};
int Counter::alive = 0;

ScriptClassTable& counterTable() {
    static ScriptClassTable table("Counter");
    return table;
}

// A second class, to show that objects of one class are refused by the other.
struct Other {
    int unused = 0;
};
ScriptClassTable& otherTable() {
    static ScriptClassTable table("Other");
    return table;
}
ScriptValueList otherPing(Other&, const ScriptValueList&) { return {"pong"}; }

const ScriptMethodFiller fillAdd{counterTable(), "add", &methodWrapper<Counter, counterTable, &Counter::luaAdd>};
const ScriptMethodFiller fillGet{counterTable(), "get", &methodWrapper<Counter, counterTable, &Counter::luaGet>};
const ScriptMethodFiller fillFail{counterTable(), "fail", &methodWrapper<Counter, counterTable, &Counter::luaFail>};
const ScriptMethodFiller fillPing{otherTable(), "ping", &methodWrapper<Other, otherTable, &otherPing>};

ScriptValueList echo(lua_State*, const ScriptValueList& arguments) { return arguments; }

// Throws the exception named by its argument, as any program function bound to Lua might.
ScriptValueList throwing(lua_State*, const ScriptValueList& arguments) {
    const std::string kind = arguments.at(0).asString();
    if (kind == "runtime") throw LuaRunTimeError("run time");
    if (kind == "syntax") throw LuaSyntaxError("syntax");
    if (kind == "memory") throw LuaMemoryError("memory");
    if (kind == "handler") throw LuaErrorError("handler");
    if (kind == "file") throw LuaFileError("file");
    if (kind == "type") throw LuaTypeError("type");
    if (kind == "mismatch") throw TypeMismatchError("table", "nil");
    if (kind == "std") throw std::out_of_range("a plain C++ error");
    throw LuaError("bridge");
}

class ScriptBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerScriptClass<Counter, counterTable>(lua["Counter"]);
        registerScriptClass<Other, otherTable>(lua["Other"]);
    }

    std::string errorOf(const std::string& chunk) { return tesk::test::luaErrorOf(lua, chunk); }

    LuaState lua;
};

TEST_F(ScriptBindingTest, NewMethodsAndDelete) {
    EXPECT_EQ(lua.runString("local c = Counter.new(5) c:add(2.9) local v = c:get() c:delete() return v"),
              (ScriptValueList{7}));
    EXPECT_EQ(Counter::alive, 0);
    EXPECT_EQ(lua.runString("return Counter.classname, getmetatable(Counter.new()).classname"),
              (ScriptValueList{"Counter", "Counter"}));
}

TEST_F(ScriptBindingTest, WrapperErrorsCarryTheMethodName) {
    EXPECT_EQ(errorOf("local c = Counter.new() c:add()"),
              "Error found when calling 'add': Counter::luaAdd() Exactly one parameter was expected.");
    EXPECT_EQ(errorOf("local c = Counter.new() c:add('x')"),
              "Error found when calling 'add': Type mismatch: 'number' was expected but 'string' was found.");
    EXPECT_EQ(errorOf("local c = Counter.new() c:fail()"),
              "Error found when calling 'fail': Unknown exception caught by wrapper.");
    EXPECT_NE(errorOf("Counter.new(1, 2)").find("Counter::Counter() At most one parameter was expected."),
              std::string::npos);
    // Called with a dot and a number: Lua's own argument error before the wrapper reads anything.
    const std::string dot = errorOf("Counter.get(5)");
    EXPECT_NE(dot.find("bad argument #1"), std::string::npos) << dot;
    lua.runString("collectgarbage()");
    EXPECT_EQ(Counter::alive, 0);
}

TEST_F(ScriptBindingTest, ObjectsOfAnotherClassOrDeletedOnesAreRefused) {
    EXPECT_EQ(errorOf("Counter.get(Other.new())"),
              "Error found when calling 'get': Type mismatch: 'Counter' was expected but 'Other' was found.");
    EXPECT_EQ(errorOf("Other.ping(io.stdout)"),
              "Error found when calling 'ping': Type mismatch: 'Other' was expected but 'userdata' was found.");
    EXPECT_EQ(errorOf("local c = Counter.new() c:delete() c:get()"),
              "Error found when calling 'get': The object of class 'Counter' was deleted.");
    EXPECT_NE(errorOf("Counter.delete(Other.new())").find("Type mismatch: 'Counter' was expected"), std::string::npos);
    EXPECT_NE(errorOf("Counter.delete()").find("Type mismatch: 'Counter' was expected but 'nil' was found."),
              std::string::npos);
    // The metatable decides as well as the record: a Counter given another class's table is refused.
    const std::string swapped = errorOf(
        "local c = Counter.new() local own = getmetatable(c) debug.setmetatable(c, getmetatable(Other.new())) "
        "local ok, message = pcall(Counter.get, c) debug.setmetatable(c, own) c:delete() error(message, 0)");
    EXPECT_NE(swapped.find("Type mismatch: 'Counter' was expected but 'Other' was found."), std::string::npos) << swapped;
    // Extra arguments to delete do not change which object it releases.
    EXPECT_NO_THROW(lua.runString("local c = Counter.new() c:delete(Other.new())"));
    lua.runString("collectgarbage()");
    EXPECT_EQ(Counter::alive, 0);
}

TEST_F(ScriptBindingTest, DeleteAndCollectorFreeOnce) {
    lua.runString("kept = Counter.new(1) dropped = Counter.new(2)");
    EXPECT_EQ(Counter::alive, 2);
    lua.runString("kept:delete() kept:delete() kept = nil dropped = nil collectgarbage() collectgarbage()");
    EXPECT_EQ(Counter::alive, 0);

    // Objects still alive when the state closes are released by its collector.
    {
        LuaState scoped;
        registerScriptClass<Counter, counterTable>(scoped["Counter"]);
        scoped.runString("a = Counter.new() b = Counter.new() a:delete()");
        EXPECT_EQ(Counter::alive, 1);
    }
    EXPECT_EQ(Counter::alive, 0);
}

TEST_F(ScriptBindingTest, ReferencesOutliveDeleteAndCollection) {
    Counter owned(ScriptValueList{9});
    lua["ref"] = ScriptValue(ScriptUserData::reference(&owned, "Counter"));
    EXPECT_EQ(lua.runString("ref:add(1) local v = ref:get() ref:delete() ref = nil collectgarbage() return v"),
              (ScriptValueList{10}));
    EXPECT_EQ(Counter::alive, 1);
    EXPECT_EQ(owned.luaGet({}), (ScriptValueList{10}));
}

TEST_F(ScriptBindingTest, RegistrationGivesEveryStateTheSameTable) {
    LuaState second;
    registerScriptClass<Counter, counterTable>(second["Counter"]);
    const char* names = "local n = {} for k in pairs(Counter) do n[#n + 1] = k end table.sort(n) return table.concat(n, ',')";
    const ScriptValueList first = lua.runString(names);
    EXPECT_EQ(first, second.runString(names));
    EXPECT_EQ(first[0], ScriptValue("__gc,__index,add,classname,delete,fail,get,new"));
    // Class global, metatable and __index are three distinct tables.
    EXPECT_EQ(lua.runString("local m = __Diluculum__Class_Metatables.Counter "
                            "return m ~= Counter, m.__index ~= m, m.__index.__index == nil"),
              (ScriptValueList{true, true, true}));
}

// Every exception of the program side crosses into Lua as an error with its own text, and
// comes back to the program as the run-time error of the call that ran the script.
TEST_F(ScriptBindingTest, ExceptionsCrossToLuaAndBack) {
    lua["throwing"] = ScriptValue(&functionWrapper<&throwing>);
    const std::pair<const char*, const char*> cases[] = {
        {"runtime", "run time"}, {"syntax", "syntax"},   {"memory", "memory"},
        {"handler", "handler"},  {"file", "file"},       {"type", "type"},
        {"bridge", "bridge"},    {"std", "a plain C++ error"},
        {"mismatch", "Type mismatch: 'table' was expected but 'nil' was found."},
    };
    for (const auto& [kind, text] : cases) {
        const std::string message = std::string("Error found when calling 'throwing': ") + text;
        EXPECT_EQ(errorOf(std::string("throwing('") + kind + "')"), message) << kind;
        // Called through pcall, Lua knows no name for the function.
        EXPECT_EQ(lua.runString(std::string("return select(2, pcall(throwing, '") + kind + "'))")[0].asString(),
                  std::string("Error found when calling '?': ") + text)
            << kind;
    }
    EXPECT_EQ(lua_gettop(lua.getState()), 0);
}

TEST_F(ScriptBindingTest, GlobalFunctionsAndScriptObjectArguments) {
    lua["echo"] = ScriptValue(&functionWrapper<&echo>);
    EXPECT_EQ(lua.runString("return echo(1, 'a', nil, true)"), (ScriptValueList{1, "a", ScriptValue(), true}));

    lua.runString("c = Counter.new(4) o = Other.new()");
    const ScriptValue counter = lua["c"].value();
    EXPECT_EQ(scriptObject<Counter>(counter, counterTable()).luaGet({}), (ScriptValueList{4}));
    EXPECT_THROW(scriptObject<Counter>(lua["o"].value(), counterTable()), TypeMismatchError);
    lua.runString("c:delete()");
    EXPECT_THROW(scriptObject<Counter>(lua["c"].value(), counterTable()), LuaError);
}

// Methods carry their class table; whichever way a script reaches a method (the object, the
// class global, a copy that went through the program and lost it, one whose carried table a
// script replaced), a userdata of another class, a deleted object or a forged one is refused.
TEST_F(ScriptBindingTest, EveryWayToAMethodKeepsTheClassCheck) {
    lua["plainGet"] = lua["Counter"]["get"].value();
    lua.runString(
        "mine = Counter.new(3) other = Other.new() gone = Counter.new() gone:delete() "
        "forged = newproxy() debug.setmetatable(forged, getmetatable(mine)) "
        "swappedGet = getmetatable(mine).__index.get "
        "debug.setupvalue(swappedGet, 1, getmetatable(other))");
    const std::string otherFound = "Type mismatch: 'Counter' was expected but 'Other' was found.";
    const std::string deleted = "The object of class 'Counter' was deleted.";
    const std::pair<const char*, std::string> cases[] = {
        {"mine:get()", "3"},
        {"Counter.get(mine)", "3"},
        {"plainGet(mine)", "3"},
        {"swappedGet(mine)", "3"},
        {"Counter.get(other)", otherFound},
        {"plainGet(other)", otherFound},
        {"swappedGet(other)", otherFound},
        {"gone:get()", deleted},
        {"plainGet(gone)", deleted},
        {"forged:get()", "Type mismatch: 'Counter' was expected but 'Counter' was found."},
    };
    for (const auto& [call, expected] : cases) {
        const ScriptValueList result =
            lua.runString(std::string("local ok, r = pcall(function() return ") + call +
                          " end) return ok and tostring(r) or r:gsub('^.-: ', '', 1)");
        EXPECT_EQ(result.at(0), ScriptValue(expected)) << call;
    }
    EXPECT_EQ(lua_gettop(lua.getState()), 0);
    lua.runString("mine:delete()");
}

// Registering the class again gives it new tables; objects made before keep their methods.
TEST_F(ScriptBindingTest, ObjectsOutliveARegistrationAgain) {
    lua.runString("early = Counter.new(2)");
    registerScriptClass<Counter, counterTable>(lua["Counter"]);
    EXPECT_EQ(lua.runString("local late = Counter.new(5) local v = early:get() + late:get() late:delete() "
                            "early:delete() return v"),
              (ScriptValueList{7}));
    EXPECT_EQ(Counter::alive, 0);
}

}  // namespace
