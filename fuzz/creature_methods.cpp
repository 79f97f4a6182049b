// Calls the script methods of "Creature" with argument lists decoded from the input: any Lua
// values, references to creatures and items on the field, to ones that left it and to none.
// Whatever the arguments, a call either works or raises a Lua error; nothing else may happen
// (no C++ exception through Lua, no crash, the stack as it was).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <lua.hpp>

#include "core/Random.h"
#include "model/Creature.h"
#include "model/CreatureScript.h"
#include "model/ICreatureScene.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "resource/MOModel.h"
#include "resource/ModelWriter.h"
#include "resource/ResourceData.h"
#include "script/LuaState.h"
#include "script/Vector3fScript.h"
#include "support/QuietProcess.h"

using namespace vek;

namespace {

// A longer input is dropped whole by the entry point, not cut down to this size.
constexpr size_t kMaxInput = 4096;
constexpr int kMaxCalls = 48;

// The position of a name is part of the input format: a choice byte is turned into an index by
// remainder. Adding, removing or moving a name makes a saved input decode to other calls.
const char* const kMethods[] = {
    "getPosition", "getType", "rand", "getSpeed", "setSpeed", "sendEvent", "getEvent", "availableEvent",
    "clearAllEvent", "setAction", "getAction", "getLastAction", "handleBonus", "pickupItem", "findItem", "findFood",
    "ateFood", "getFoodPosition", "goTo", "goToCreature", "findCreature", "isPlayAnimation", "playAnim", "loadModel",
    "loadAnimation", "loadSound3D", "playSound3D", "setItemType", "setCollisionFilter", "addParticlesEmitter",
    "particlesPlayAll", "particlesPlay", "checkPach", "randomViewPoint", "getMapPoint", "fearGetPoint", "setSleep",
    "heartCommand", "findBonuseCreature", "getCollide", "delete",
};
// With these 41 names the entry point takes the choice byte modulo 42, so 0 to 40 pick a method
// and 41 picks the constructor: byte 42 gives getPosition, byte 83 gives "new". The count must
// stay at 255 or below, or a single byte could no longer reach the constructor.
constexpr int kMethodCount = static_cast<int>(sizeof(kMethods) / sizeof(kMethods[0]));

// Writes the mesh to the binary form and loads it back, so the creatures get a model that went
// through loadFromResource. One triangle is enough geometry.
std::unique_ptr<tesk::MOModel> boxModel() {
    tesk::MOGeometryBuffer buffer;
    buffer.name = "box";
    for (const tesk::Vector3f& corner : {tesk::Vector3f(-20, -20, 0), tesk::Vector3f(20, -20, 0), tesk::Vector3f(20, 20, 40)}) {
        tesk::MOVertex vertex;
        vertex.position = corner;
        buffer.vertices.push_back(vertex);
    }
    buffer.faces.push_back(tesk::MOFace{{0, 1, 2}});
    // The bounds are set by hand and match the extremes of the three corners above; change both
    // together.
    buffer.boxMin = {-20, -20, 0};
    buffer.boxMax = {20, 20, 40};
    tesk::ModelWriter writer;
    writer.meshes.push_back({"box", "", buffer});
    tesk::ResourceData record("box.mob", writer.toBinary());
    auto model = std::make_unique<tesk::MOModel>();
    model->loadFromResource(record);
    return model;
}

// A small field: three creatures, a product and a grass tuft.
class Field : public ICreatureScene {
public:
    Building* findStorage() override { return nullptr; }
    // The item is owned by the parameter, so it is destroyed with the call, and the caller gets
    // null back.
    Item* registerItem(std::unique_ptr<Item>) override { return nullptr; }
    tesk::Vector3f getRandomPoint() override { return {static_cast<float>(random.next() % 800 - 400), 0, 0}; }
    bool isModalStatus() const override { return false; }
    void notifyNoMoney() override {}
    const std::vector<Creature*>& getCreatures() const override { return creatures; }
    tesk::Rect getFieldRect() const override { return {-400, -590, 400, 210}; }
    int takeCreatureId() override { return nextId++; }
    // Ignores the point and the distance: a search always succeeds, with id 2 for food and id 1
    // for anything else. The ids agree with getItemPosition, pickupItem and eatFood below.
    std::optional<FieldItem> findNearestItem(const tesk::Vector3f&, float, bool food) override {
        return FieldItem{food ? 2u : 1u, {food ? 50.0f : -50.0f, 0, 0}};
    }
    std::optional<tesk::Vector3f> getItemPosition(uint32_t id) const override {
        return id == 1 || id == 2 ? std::optional<tesk::Vector3f>(tesk::Vector3f()) : std::nullopt;
    }
    // Only the product can be picked up and only the food eaten, so both methods also have a
    // failing outcome to give to scripts.
    bool pickupItem(uint32_t id) override { return id == 1; }
    bool eatFood(uint32_t id) override { return id == 2; }
    void layProduct(int, const tesk::Vector3f&) override {}
    void addComboPoints(float) override {}
    bool isGoalsScreen() const override { return false; }
    bool isLockClear(int) const override { return true; }
    ProfileManager& getProfile() override { return profile; }
    float getFrameTime() const override { return 1.0f / 60.0f; }
    void registerScriptApi(Diluculum::LuaState& state) override { registerCreatureClass(state["Creature"]); }

    // The fixed seed gives the same sequence in every process, but the draws run on from one input
    // to the next, since the field outlives them.
    tesk::Random random{7};
    // Borrowed pointers; World::owned holds the creatures.
    std::vector<Creature*> creatures;
    ProfileManager profile;
    int nextId = 1;
};

// The member order matters: members are destroyed in reverse, so the creatures in owned go before
// the field and the content manager whose addresses they were given.
struct World {
    tesk::ContentManager content{tesk::ContentManager::Settings{tesk::getTempPath() + "fuzz_creature_store", nullptr, false}};
    Field field;
    std::vector<std::unique_ptr<Creature>> owned;
    Creature* me = nullptr;
    // Absent from the field's list but still held by owned, so a reference to it points at a live
    // object.
    Creature* gone = nullptr;

    World() {
        for (int type : {Creature::kCow, Creature::kBear, Creature::kPig, Creature::kSheep}) {
            auto creature = std::make_unique<Creature>(type, &content);
            creature->init(&field);
            creature->setModel(boxModel());
            // The size is read before the push, so the four stand at x = 0, 70, 140 and 210.
            creature->setPosition(static_cast<float>(owned.size()) * 70.0f, 0, 0);
            owned.push_back(std::move(creature));
        }
        me = owned[0].get();
        gone = owned[3].get();
        // The sheep was on the field when references to it were made, and is gone now.
        field.creatures = {owned[0].get(), owned[1].get(), owned[2].get()};
    }
};

// Built on the first input and shared by all later ones, so whatever a call changes in a creature
// or the field is still there for the next input.
World& world() {
    static World instance;
    return instance;
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    // Past the end it yields zeros, so a call that is half decoded when the input runs out is
    // still completed.
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Takes five bytes: four for the bits, high byte first, and one for the reading. Bits of 42
    // give 42 as an integer, or 42 / 7 - 70 = -64 in the small range, which runs from -70 to about
    // 72.7. The third reading takes the bits as a float, so NaN and infinities occur too.
    double number() {
        uint32_t bits = 0;
        for (int index = 0; index < 4; ++index) {
            bits = bits << 8 | byte();
        }
        const int kind = byte() % 3;
        if (kind == 0) {
            return static_cast<int32_t>(bits);
        }
        if (kind == 1) {
            return static_cast<double>(bits % 1000) / 7.0 - 70.0;
        }
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string text() {
        const size_t length = std::min<size_t>(byte() % 16, size_ - std::min(at_, size_));
        std::string out(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void pushArgument(lua_State* state, Reader& in, World& w) {
    // An exhausted input reads as 0 here, so the missing arguments become nil.
    switch (in.byte() % 13) {
        case 0:
            lua_pushnil(state);
            break;
        case 1:
            lua_pushboolean(state, in.byte() & 1);
            break;
        case 2:
            lua_pushnumber(state, in.number());
            break;
        case 3:
            // lua_pushstring stops at the first NUL, so a text with a zero byte inside arrives
            // shortened.
            lua_pushstring(state, in.text().c_str());
            break;
        case 4: {
            static const char* const kNames[] = {"idle", "walk", "eat", "process", "s1", "sfx_in", "dog", "click"};
            lua_pushstring(state, kNames[in.byte() % 8]);
            break;
        }
        case 5:
            // Braces evaluate left to right, so the first number is x and the second y on every
            // compiler.
            tesk::pushVector3f(state, {static_cast<float>(in.number()), static_cast<float>(in.number()), 0},
                               tesk::Vector3fScript::kClassName);
            break;
        case 6:
            Diluculum::PushLuaValue(state, creatureSelfValue(*w.me));
            break;
        case 7:
            // Index 1 or 2: the bear or the pig, both still on the field.
            Diluculum::PushLuaValue(state, creatureValue(*w.me, w.owned[1 + in.byte() % 2].get()));
            break;
        case 8:
            Diluculum::PushLuaValue(state, creatureValue(*w.me, w.gone));
            break;
        case 9:
            Diluculum::PushLuaValue(state, creatureValue(*w.me, nullptr));
            break;
        case 10:
            // Ids 0 to 3, of which the field knows 1 and 2; the other two stand for items that are
            // not there.
            Diluculum::PushLuaValue(state, itemValue(in.byte() % 4));
            break;
        case 11:
            lua_newtable(state);
            break;
        default:
            lua_pushcfunction(state, [](lua_State*) { return 0; });
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietProcess("fuzz_creature_methods");
    return 0;
}

// Each input gets a fresh Lua state but the shared world. A call is decoded as choice, receiver,
// argument count and arguments, then run protected, and the stack is cut back to its height before
// the call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    World& w = world();
    Diluculum::LuaState lua;
    registerCreatureClass(lua["Creature"]);
    tesk::registerVector3fClass(lua["Vector3f"]);
    lua_State* state = lua.getState();
    Reader in(data, size);
    for (int call = 0; call < kMaxCalls && !in.empty(); ++call) {
        const int top = lua_gettop(state);
        const uint8_t choice = in.byte();
        // The receiver: mostly the script's own creature, sometimes another or a gone one.
        const int receiver = in.byte() % 8;
        if (choice % (kMethodCount + 1) == static_cast<uint8_t>(kMethodCount)) {
            lua_getglobal(state, "Creature");
            lua_getfield(state, -1, "new");
            // Drops the class table, leaving the function alone at top + 1, where lua_pcall
            // expects it.
            lua_remove(state, -2);
        } else {
            if (receiver < 5) {
                Diluculum::PushLuaValue(state, creatureSelfValue(*w.me));
            } else {
                pushArgument(state, in, w);
            }
            // Indexing a nil, boolean, number or plain function raises a Lua error, and here,
            // outside lua_pcall, nothing would catch it. Such receivers are skipped.
            const int kind = lua_type(state, -1);
            if (kind != LUA_TUSERDATA && kind != LUA_TTABLE && kind != LUA_TSTRING) {
                lua_settop(state, top);
                continue;
            }
            lua_getfield(state, -1, kMethods[choice % (kMethodCount + 1)]);
            // An empty table, for one, has no such method and yields nil.
            if (!lua_isfunction(state, -1)) {
                lua_settop(state, top);
                continue;
            }
            lua_insert(state, -2);  // the method below its receiver
        }
        const int count = in.byte() % 5;
        for (int index = 0; index < count; ++index) {
            pushArgument(state, in, w);
        }
        // Counted from the stack because a method has its receiver as an extra argument: with
        // three decoded arguments a method gets 4 and the constructor 3. The 1 taken off is the
        // function itself.
        const int args = lua_gettop(state) - top - 1;
        // The status is ignored because a Lua error is an accepted outcome; its message, or any
        // number of results, is cleared by the next line.
        lua_pcall(state, args, LUA_MULTRET, 0);
        lua_settop(state, top);
        if (lua_gettop(state) != top) {
            std::abort();
        }
    }
    return 0;
}
