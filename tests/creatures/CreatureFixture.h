/*
 * Gives the creature tests a small scene and frame loop that run real Creature objects without the
 * game. FakeField implements the scene interface on plain public members, so a test sets flags and
 * items directly and reads back what creatures collected, ate or laid. A creature enters through
 * place or adopt, which hand it to the field; frame then sets the frame time, advances the clock,
 * draws the creatures and deletes the dead. CreatureTest owns the log, clock, content manager and
 * field, and seeds the shared generator so runs repeat. Its teardown has to clear the field while
 * content and the box animations still exist.
 */
#pragma once
// The farm field the creature tests run on: a fake play scene (creatures, items by id, the
// field rectangle, locks, the profile, global events and a fake "Scene" for the behaviour
// script), a fake world clock, a seeded generator, a content manager that loads the shipped
// models and animals.lua, and a small box model with named animations of known lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <lua.hpp>

#include "core/Random.h"
#include "entities/EntityFixture.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/CreatureScript.h"
#include "model/FakeClock.h"
#include "model/ICreatureScene.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "resource/MOPervertexAnimation.h"
#include "resource/ModelLoader.h"
#include "script/LuaState.h"
#include "script/Script.h"
#include "script/ScriptLoader.h"
#include "script/Vector3fScript.h"
#include "support/CapturedLog.h"

namespace vek::test {

// The storage building a carried bear goes into: a box model that plays "process".
class StorageStub : public Building {
public:
    void setModel(std::unique_ptr<tesk::MOModel> model) { model_ = std::move(model); }
};

// Owns its creatures through the raw pointers in list_, so a pointer returned by place or adopt is
// valid only until the creature dies in a frame or clear runs.
class FakeField : public ICreatureScene {
public:
    struct FieldItemRecord {
        int type = 0;
        tesk::Vector3f position;
        bool food = false;
    };

    explicit FakeField(tesk::ContentManager& content) : content_(content) {}
    ~FakeField() override { clear(); }

    // IFarmScene
    Building* findStorage() override { return storage.get(); }
    // The item is not kept: the unnamed parameter destroys it when the call ends, and the caller
    // gets null.
    Item* registerItem(std::unique_ptr<Item>) override { return nullptr; }
    // Draws x, then y, from the field's own seeded generator, so the sequence is the same in each
    // test. With the default rectangle the bounds are -400 to 399 and -590 to 209.
    tesk::Vector3f getRandomPoint() override {
        return {tesk::randomFloat(random, rect.left, rect.right - 1), tesk::randomFloat(random, rect.top, rect.bottom - 1), 0};
    }
    bool isModalStatus() const override { return modal; }
    void notifyNoMoney() override {}

    // ICreatureScene
    const std::vector<Creature*>& getCreatures() const override { return list_; }
    tesk::Rect getFieldRect() const override { return rect; }
    int takeCreatureId() override { return nextCreatureId_++; }
    // The best distance starts at the radius and the comparison is strict, so an item exactly at
    // the radius is not found. Items are visited in id order, so of two equally near the lower id
    // wins.
    std::optional<FieldItem> findNearestItem(const tesk::Vector3f& from, float radius, bool food) override {
        std::optional<FieldItem> best;
        float bestDistance = radius;
        for (const auto& [id, item] : items) {
            const float d = tesk::Vector3f::distance(from, item.position);
            if (item.food == food && d < bestDistance) {
                bestDistance = d;
                best = FieldItem{id, item.position};
            }
        }
        return best;
    }
    // Creatures hold items by id, so this is how they learn that one has gone: an erased id gives
    // nullopt.
    std::optional<tesk::Vector3f> getItemPosition(uint32_t id) const override {
        const auto found = items.find(id);
        return found != items.end() ? std::optional<tesk::Vector3f>(found->second.position) : std::nullopt;
    }
    bool pickupItem(uint32_t id) override {
        const auto found = items.find(id);
        if (found == items.end()) {
            return false;
        }
        // The type has to be read before the erase, which invalidates the iterator.
        collected.push_back(found->second.type);
        items.erase(found);
        return true;
    }
    // Refuses ids that are gone or are not food. With regrowGrass set, the new grass gets a new
    // id, so a creature still holding the eaten id does not end up following the new one.
    bool eatFood(uint32_t id) override {
        const auto found = items.find(id);
        if (found == items.end() || !found->second.food) {
            return false;
        }
        items.erase(found);
        ++eaten;
        if (regrowGrass) {
            addGrass(getRandomPoint());
        }
        return true;
    }
    // The product is noted in laid and also becomes a real non-food item, so findNearestItem can
    // return it.
    void layProduct(int type, const tesk::Vector3f& position) override {
        laid.push_back(type);
        addItem(type, position, false);
    }
    void addComboPoints(float points) override { comboPoints += points; }
    bool isGoalsScreen() const override { return goalsScreen; }
    // An index outside 0 to 29 counts as clear, and testing that first keeps the array read in
    // range.
    bool isLockClear(int index) const override { return index < 0 || index >= 30 || !locks[index]; }
    ProfileManager& getProfile() override { return profile; }
    float getFrameTime() const override { return frameTime; }
    // Registers both classes, then builds the global table "Scene". Each function is a closure
    // carrying this field as its upvalue, so the field must outlive any state registered here.
    void registerScriptApi(Diluculum::LuaState& state) override {
        registerCreatureClass(state["Creature"]);
        tesk::registerVector3fClass(state["Vector3f"]);
        lua_State* L = state.getState();
        lua_newtable(L);
        const struct {
            const char* name;
            lua_CFunction function;
        } methods[] = {{"getRandomPoint", &luaRandomPoint}, {"getGlobalEvent", &luaGetGlobalEvent},
                       {"deleteGlobalEvent", &luaDeleteGlobalEvent}};
        for (const auto& method : methods) {
            lua_pushlightuserdata(L, this);
            lua_pushcclosure(L, method.function, 1);
            // The closure is on top of the stack and the table just below it, hence index -2.
            // Setting the field pops the closure, and setglobal later pops the table, leaving the
            // stack as it was.
            lua_setfield(L, -2, method.name);
        }
        lua_setglobal(L, "Scene");
    }

    // The field's own helpers.
    uint32_t addItem(int type, const tesk::Vector3f& position, bool food) {
        // Ids start at 1 and are not handed out again after an item is removed, so an old id
        // cannot name a newer item.
        const uint32_t id = nextItemId_++;
        items[id] = FieldItemRecord{type, position, food};
        return id;
    }
    uint32_t addGrass(const tesk::Vector3f& position) { return addItem(401, position, true); }

    // A creature made, initialised and added to the field; dropped in from 768 above (x, y)
    // like the play scene does, or standing there.
    Creature* place(int type, float x, float y, bool drop = true) {
        auto creature = std::make_unique<Creature>(type, &content_);
        creature->init(this);
        if (creature->getModel() != nullptr) {
            creature->setPosition(x, y, drop ? 768.0f : 0.0f);
        }
        if (drop) {
            creature->setAction(Creature::kFall);
            creature->playAnimation("appearance");
        }
        list_.push_back(creature.get());
        return creature.release();
    }
    // Adds a creature made elsewhere (it is owned by the field from now on).
    Creature* adopt(std::unique_ptr<Creature> creature) {
        list_.push_back(creature.get());
        return creature.release();
    }
    // One frame: the clock moves on, every creature updates, the dead are removed.
    void frame(FakeClock& clock, uint32_t ms = 16) {
        // Milliseconds become seconds, so the default 16 gives 0.016. It is set before the
        // creatures draw, because they read it through getFrameTime.
        frameTime = static_cast<float>(ms) / 1000.0f;
        clock.advance(ms);
        // The loop runs over a copy, so a creature added to the field during a draw cannot
        // invalidate it and is first drawn in the next frame.
        const std::vector<Creature*> now = list_;
        for (Creature* creature : now) {
            creature->draw(false);
        }
        // Removal waits until the whole field has drawn. The type is recorded before the delete,
        // since afterwards only removedTypes can tell a test which creature went.
        for (auto it = list_.begin(); it != list_.end();) {
            if ((*it)->isDead()) {
                removedTypes.push_back((*it)->getType());
                delete *it;
                it = list_.erase(it);
            } else {
                ++it;
            }
        }
    }
    void run(FakeClock& clock, int frames, uint32_t ms = 16) {
        for (int index = 0; index < frames; ++index) {
            frame(clock, ms);
        }
    }
    int count(int type) const {
        return static_cast<int>(std::count_if(list_.begin(), list_.end(), [type](Creature* c) { return c->getType() == type; }));
    }
    // Deletes living creatures without recording them in removedTypes. Items and counters stay as
    // they are.
    void clear() {
        for (Creature* creature : list_) {
            delete creature;
        }
        list_.clear();
    }

    tesk::Random random{12345};
    tesk::Rect rect{-400, -590, 400, 210};
    bool modal = false;
    bool goalsScreen = false;
    bool regrowGrass = false;
    bool locks[30] = {};
    float frameTime = 1.0f / 60.0f;
    float comboPoints = 0;
    int eaten = 0;
    std::map<uint32_t, FieldItemRecord> items;
    std::vector<int> laid;
    std::vector<int> collected;
    std::vector<int> removedTypes;
    std::map<std::string, float> globalEvents;
    ProfileManager profile;
    std::unique_ptr<StorageStub> storage;

private:
    // Reads back the field pointer that registerScriptApi stored as the first upvalue.
    static FakeField& self(lua_State* L) { return *static_cast<FakeField*>(lua_touserdata(L, lua_upvalueindex(1))); }
    static int luaRandomPoint(lua_State* L) {
        tesk::pushVector3f(L, self(L).getRandomPoint(), tesk::Vector3fScript::kClassName);
        return 1;
    }
    // The name is argument 2 because scripts call with a colon, which puts the Scene table at 1.
    // Returns a flag and a value; a missing event gives false and 0, so an event stored as 0 is
    // told apart by the flag.
    static int luaGetGlobalEvent(lua_State* L) {
        const auto& events = self(L).globalEvents;
        const auto found = events.find(luaL_checkstring(L, 2));
        lua_pushboolean(L, found != events.end());
        lua_pushnumber(L, found != events.end() ? found->second : 0.0);
        return 2;
    }
    static int luaDeleteGlobalEvent(lua_State* L) {
        self(L).globalEvents.erase(luaL_checkstring(L, 2));
        return 0;
    }

    tesk::ContentManager& content_;
    std::vector<Creature*> list_;
    int nextCreatureId_ = 1;
    uint32_t nextItemId_ = 1;
};

class CreatureTest : public ::testing::Test {
protected:
    // withScript: the content manager hands out animals.lua; without it creatures run no script.
    explicit CreatureTest(bool withScript = true) {
        tesk::ModelLoader::registerAll(content, nullptr);
        if (withScript) {
            tesk::ScriptLoader::registerWith(content);
        }
        // Seeds the shared generator, which is separate from the field's own one, so random
        // choices made through it repeat in each test.
        tesk::Random::getInstance()->seed(4242);
    }
    ~CreatureTest() override {
        // Creatures go first, because their box models hold plain pointers into animations_, and
        // that member is destroyed before field once this body ends.
        field.clear();
        content.PopGroup();
    }

    // A box model (extents min..max) with one-shot animations of the given lengths (seconds).
    std::unique_ptr<tesk::MOModel> fakeModel(tesk::Vector3f min, tesk::Vector3f max,
                                             const std::map<std::string, float>& animations) {
        std::unique_ptr<tesk::MOModel> model = boxModel(min, max);
        for (const auto& [name, seconds] : animations) {
            auto animation = std::make_unique<tesk::MOPervertexAnimation>();
            animation->setAnimationName(name);
            animation->setTiming(0, 10);
            // Ten frames per second plus the closing one: 0.5 s gives 5 + 1 = 6 frames and 1 s
            // gives 11. Very short lengths still get 2.
            const int frames = std::max(2, static_cast<int>(seconds * 10.0f) + 1);
            std::vector<tesk::MOPervertexFrame> out(static_cast<size_t>(frames));
            tesk::MOGeometryBuffer buffer;
            buffer.name = "box";
            // Each frame gets the same four corners, so the box never moves; the animation matters
            // only for its name and length.
            for (const tesk::Vector3f& corner : {min, tesk::Vector3f(max.x, min.y, min.z), max, tesk::Vector3f(min.x, max.y, max.z)}) {
                tesk::MOVertex vertex;
                vertex.position = corner;
                buffer.vertices.push_back(vertex);
            }
            for (auto& frame : out) {
                frame.buffers.push_back(buffer);
            }
            animation->setFrames(std::move(out));
            // The model receives only a raw pointer. Ownership moves to animations_ on the next
            // line, and the fixture must keep it for as long as the model is in use.
            EXPECT_TRUE(model->AddAnimation(animation.get())) << name;
            animations_.push_back(std::move(animation));
        }
        return model;
    }

    // Declared first, so it exists before the content manager and field are built and is still
    // there while they are destroyed.
    tesk::test::CapturedLog log;
    FakeClock clock;
    tesk::ContentManager content{tesk::ContentManager::Settings{"", nullptr, false}};
    FakeField field{content};

private:
    std::vector<std::unique_ptr<tesk::MOAnimation>> animations_;
};

}  // namespace vek::test
