// The bridge's two hot paths beside the same work written with the raw Lua C API in the same
// run: a call from C++ into a Lua function (two numbers in, one out), and a bound method
// called from Lua (Vector3f:getX against a raw C function reading the same userdata).
#include <benchmark/benchmark.h>

#include <cstdio>

#include <lua.hpp>

#include "script/LuaState.h"
#include "script/ScriptVariable.h"
#include "script/Vector3fScript.h"

namespace {

constexpr const char* kAdd = "function add(a, b) return a + b end";
constexpr int kCallsPerLoop = 1000;

void BM_CallLuaFunction_Bridge(benchmark::State& state) {
    Diluculum::LuaState lua;
    lua.runString(kAdd);
    double sum = 0;
    for (auto _ : state) {
        sum += lua["add"](1.5, 2.0)[0].asNumber();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CallLuaFunction_Bridge);

void BM_CallLuaFunction_RawApi(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, kAdd);
    double sum = 0;
    for (auto _ : state) {
        lua_getglobal(L, "add");
        lua_pushnumber(L, 1.5);
        lua_pushnumber(L, 2.0);
        if (lua_pcall(L, 2, 1, 0) == 0) {
            sum += lua_tonumber(L, -1);
        }
        lua_pop(L, 1);
    }
    benchmark::DoNotOptimize(sum);
    lua_close(L);
}
BENCHMARK(BM_CallLuaFunction_RawApi);

// The raw counterpart of the getX wrapper: check the userdata, read the object, push x.
int rawGetX(lua_State* L) {
    luaL_checktype(L, 1, LUA_TUSERDATA);
    const auto* record = static_cast<void* const*>(lua_touserdata(L, 1));
    lua_pushnumber(L, static_cast<const tesk::Vector3f*>(*record)->x);
    return 1;
}

constexpr const char* kMethodLoop =
    "local v = Vector3f.new() v:setX(2) function loop() local s = 0 for i = 1, %d do s = s + v:%s() end return s end";

void runMethodLoop(benchmark::State& state, const char* method) {
    Diluculum::LuaState lua;
    tesk::registerVector3fClass(lua["Vector3f"]);
    lua_State* L = lua.getState();
    lua_getglobal(L, "__Diluculum__Class_Metatables");
    lua_getfield(L, -1, "Vector3f");
    lua_getfield(L, -1, "__index");
    lua_pushcfunction(L, rawGetX);
    lua_setfield(L, -2, "rawGetX");
    lua_pop(L, 3);
    char chunk[256];
    std::snprintf(chunk, sizeof chunk, kMethodLoop, kCallsPerLoop, method);
    lua.runString(chunk);
    for (auto _ : state) {
        lua_getglobal(L, "loop");
        lua_pcall(L, 0, 1, 0);
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}

void BM_BoundMethodFromLua_Bridge(benchmark::State& state) { runMethodLoop(state, "getX"); }
BENCHMARK(BM_BoundMethodFromLua_Bridge);

void BM_BoundMethodFromLua_RawApi(benchmark::State& state) { runMethodLoop(state, "rawGetX"); }
BENCHMARK(BM_BoundMethodFromLua_RawApi);

}  // namespace
