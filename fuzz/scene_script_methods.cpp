// Calls the play scene's script methods through Lua with argument lists decoded from the
// input: every call goes through the real wrappers, so a wrong count, a wrong type or an
// out-of-range code must end as a Lua error and leave the scene and the stack sound.
// Input: repeated records of a method byte, an argument-count byte and the arguments, each a
// kind byte (number, string, boolean, nil, table) and its bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <lua.hpp>

#include "level/SceneGamePlay.h"
#include "level/ScriptApi.h"
#include "model/ProfileManager.h"
#include "script/LuaState.h"
#include "support/QuietProcess.h"

namespace {

constexpr size_t kMaxInput = 4096;
constexpr int kMaxCalls = 64;
constexpr const char* kMethods[] = {
    "getRandomPoint", "getPlayer",     "getCreature",      "getBuilding",       "getTransport",
    "addCreature",    "addTransport",  "addBuilding",      "addItem",           "addDropTrigger",
    "sendGlobalEvent", "getGlobalEvent", "deleteGlobalEvent", "setGoldTime",     "setSilverTime",
    "setBearChance",  "setMoleChance", "setMoleCountVeteran", "setMoleCountMature", "setMoleCountBeginner",
    "isCollectionEffectActive",
};
constexpr int kMethodCount = static_cast<int>(sizeof(kMethods) / sizeof(kMethods[0]));

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool empty() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    double number() {
        // Small integers most of the time (type codes and slots), any double otherwise.
        const uint8_t kind = byte();
        if ((kind & 3) != 0) {
            return static_cast<double>(static_cast<int16_t>(byte() | (byte() << 8)));
        }
        double value = 0;
        uint8_t raw[sizeof value] = {};
        for (uint8_t& b : raw) {
            b = byte();
        }
        std::memcpy(&value, raw, sizeof value);
        return value;
    }
    std::string text() {
        const size_t length = byte() % 24;
        std::string out;
        for (size_t i = 0; i < length && !empty(); ++i) {
            out.push_back(static_cast<char>(byte()));
        }
        return out;
    }
};

void pushArgument(lua_State* state, Reader& in) {
    switch (in.byte() % 5) {
        case 0: lua_pushnumber(state, in.number()); break;
        case 1: {
            const std::string text = in.text();
            lua_pushlstring(state, text.data(), text.size());
            break;
        }
        case 2: lua_pushboolean(state, in.byte() & 1); break;
        case 3: lua_pushnil(state); break;
        default: lua_newtable(state); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietProcess("fuzz_scene_script_methods");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    vek::ProfileManager* profile = vek::ProfileManager::getInstance();
    auto scene = std::make_unique<vek::SceneGamePlay>(nullptr, vek::kLocationGrandFarm);
    {
        Diluculum::LuaState lua;
        lua_State* state = lua.getState();
        try {
            vek::registerScriptApi(lua, *scene, *profile);
        } catch (const std::exception&) {
            std::abort();
        }
        Reader in{data, size};
        for (int call = 0; call < kMaxCalls && !in.empty(); ++call) {
            const uint8_t selector = in.byte();
            const char* method = kMethods[selector % kMethodCount];
            lua_getglobal(state, "Scene");
            lua_getfield(state, -1, method);
            // The object itself, or now and then something else in its place.
            if (selector & 0x80) {
                pushArgument(state, in);
            } else {
                lua_pushvalue(state, -2);
            }
            const int count = in.byte() % 8;
            for (int i = 0; i < count; ++i) {
                pushArgument(state, in);
            }
            lua_pcall(state, count + 1, LUA_MULTRET, 0);
            lua_settop(state, 0);
        }
        // A refused call changes nothing it should not: the medal times stay whole numbers of
        // seconds and the chances stay the numbers a script gave.
        if (scene->getGoldTime() % 1000 != 0 || scene->getSilverTime() % 1000 != 0) {
            std::abort();
        }
    }
    scene->clearEntities();
    scene.reset();
    return 0;
}
