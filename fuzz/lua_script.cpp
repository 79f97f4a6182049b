// Runs arbitrary bytes as a script in a fresh state with the engine's script globals, under
// a memory cap and an instruction budget, then converts every global and every result to
// values and pushes them back. Only the libraries without files, processes or byte-code
// loading are opened: what is fuzzed is the bridge, not LuaJIT's byte-code loader.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <lua.hpp>

#include "core/Strings.h"
#include "resource/ContentManager.h"
#include "script/LuaState.h"
#include "script/LuaValueConversion.h"
#include "script/ScriptGlobals.h"
#include "support/QuietProcess.h"

using namespace tesk;

namespace {

constexpr size_t kMaxInput = 8192;
constexpr size_t kMemoryCap = 64u << 20;
constexpr int kHookEvery = 1000;
constexpr int kMaxHookCalls = 200;

struct Budget {
    size_t used = 0;
    int hookCalls = 0;
};

void* limitedAlloc(void* data, void* block, size_t oldSize, size_t newSize) {
    auto* budget = static_cast<Budget*>(data);
    if (newSize == 0) {
        std::free(block);
        budget->used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && budget->used + (newSize - oldSize) > kMemoryCap) {
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (grown) {
        budget->used = budget->used - oldSize + newSize;
    }
    return grown;
}

void countInstructions(lua_State* state, lua_Debug*) {
    void* data = nullptr;
    lua_getallocf(state, &data);
    if (++static_cast<Budget*>(data)->hookCalls > kMaxHookCalls) {
        luaL_error(state, "instruction budget spent");
    }
}

void openLibrary(lua_State* state, lua_CFunction open, const char* name) {
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

ContentManager& emptyContent() {
    static ContentManager content(ContentManager::Settings{getTempPath() + "fuzz_lua_script_store", nullptr, false});
    return content;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietProcess("fuzz_lua_script");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    Budget budget;
    lua_State* state = lua_newstate(limitedAlloc, &budget);
    if (state == nullptr) {
        return 0;
    }
    luaJIT_setmode(state, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);  // hooks run in the interpreter only
    openLibrary(state, luaopen_base, "");
    openLibrary(state, luaopen_table, LUA_TABLIBNAME);
    openLibrary(state, luaopen_string, LUA_STRLIBNAME);
    openLibrary(state, luaopen_math, LUA_MATHLIBNAME);
    for (const char* name : {"load", "loadstring", "dofile", "loadfile"}) {
        lua_pushnil(state);
        lua_setglobal(state, name);
    }
    lua_getglobal(state, "string");
    lua_pushnil(state);
    lua_setfield(state, -2, "dump");
    lua_pop(state, 1);
    {
        Diluculum::LuaState lua(state, false);
        try {
            registerScriptGlobals(lua);
            setScriptContentManager(state, &emptyContent());
            lua_sethook(state, countInstructions, LUA_MASKCOUNT, kHookEvery);
            const Diluculum::ScriptValueList results =
                lua.runString(std::string(reinterpret_cast<const char*>(data), size));
            for (const Diluculum::ScriptValue& value : results) {
                Diluculum::PushLuaValue(state, value);
                lua_pop(state, 1);
            }
        } catch (const std::exception&) {
        }
        try {
            const Diluculum::ScriptValueMap globals = lua.globals();
            for (const auto& [key, value] : globals) {
                Diluculum::PushLuaValue(state, key);
                lua_pop(state, 1);
                Diluculum::PushLuaValue(state, value);
                lua_pop(state, 1);
            }
        } catch (const std::exception&) {
        }
        // Every failure of the bridge leaves the stack as it found it.
        if (lua_gettop(state) != 0) {
            std::abort();
        }
    }
    lua_sethook(state, nullptr, 0, 0);
    lua_close(state);
    return 0;
}
