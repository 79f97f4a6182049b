// Fifty animals running the shipped animals.lua on a field of grass, without drawing, for 600
// frames of 16 ms (target: under 0.6 ms a frame); the counters give the time per frame and the
// size of one animal's Lua state. Runs in the build folder (it loads store/).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <lua.hpp>

#include "core/Random.h"
#include "core/Timer.h"
#include "model/Creature.h"
#include "model/CreatureScript.h"
#include "model/ICreatureScene.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "resource/ModelLoader.h"
#include "script/Script.h"
#include "script/ScriptLoader.h"
#include "script/Vector3fScript.h"

namespace {

using namespace vek;

constexpr int kAnimals = 50;
constexpr int kFrames = 600;
// The same step feeds both clocks an animal can read: the timer moves on by 16 and getFrameTime()
// answers 0.016 seconds, so the two must change together.
constexpr uint32_t kFrameMs = 16;

// Takes the play scene's place for the animals. Food and laid products share one map, told apart
// by a flag, and what has no bearing on the run answers with a fixed value or does nothing.
class BenchField : public ICreatureScene {
public:
    Building* findStorage() override { return nullptr; }
    Item* registerItem(std::unique_ptr<Item>) override { return nullptr; }
    tesk::Vector3f getRandomPoint() override {
        // Each bound lies one unit inside getFieldRect(), so a point never falls on the field's
        // edge.
        return {tesk::randomFloat(random, -399, 399), tesk::randomFloat(random, -589, 209), 0};
    }
    bool isModalStatus() const override { return false; }
    void notifyNoMoney() override {}
    const std::vector<Creature*>& getCreatures() const override { return creatures; }
    tesk::Rect getFieldRect() const override { return {-400, -590, 400, 210}; }
    int takeCreatureId() override { return nextCreature++; }
    std::optional<FieldItem> findNearestItem(const tesk::Vector3f& from, float radius, bool food) override {
        std::optional<FieldItem> best;
        // Starting from the radius makes it an exclusive limit: an item exactly that far away is
        // not found. Among equally near items the lowest id wins, as the map runs in id order and
        // only a smaller distance replaces the best.
        float bestDistance = radius;
        for (const auto& [id, item] : items) {
            const float d = tesk::Vector3f::distance(from, item.second);
            if (item.first == food && d < bestDistance) {
                bestDistance = d;
                best = FieldItem{id, item.second};
            }
        }
        return best;
    }
    std::optional<tesk::Vector3f> getItemPosition(uint32_t id) const override {
        const auto found = items.find(id);
        // An empty result tells an animal that its target is gone, for instance eaten by another
        // one since it was chosen.
        return found != items.end() ? std::optional<tesk::Vector3f>(found->second.second) : std::nullopt;
    }
    bool pickupItem(uint32_t id) override { return items.erase(id) > 0; }
    bool eatFood(uint32_t id) override {
        if (items.erase(id) == 0) {
            return false;
        }
        // Each eaten tuft grows again elsewhere under a new id, so the field keeps its 30 tufts
        // however long the run is. An animal that comes second to the same tuft gets false and
        // adds nothing.
        addItem(true, getRandomPoint());
        return true;
    }
    void layProduct(int, const tesk::Vector3f& position) override { addItem(false, position); }
    void addComboPoints(float) override {}
    bool isGoalsScreen() const override { return false; }
    bool isLockClear(int) const override { return true; }
    ProfileManager& getProfile() override { return profile; }
    float getFrameTime() const override { return kFrameMs / 1000.0f; }
    void registerScriptApi(Diluculum::LuaState& state) override {
        registerCreatureClass(state["Creature"]);
        tesk::registerVector3fClass(state["Vector3f"]);
    }
    // Ids count upwards and are not handed out again after an erase, so an old id cannot lead to a
    // newer item.
    void addItem(bool food, const tesk::Vector3f& at) { items[nextItem++] = {food, at}; }

    tesk::Random random{99};
    // Not owned: the benchmark's own list keeps the creatures alive, also after they are dropped
    // from here.
    std::vector<Creature*> creatures;
    std::map<uint32_t, std::pair<bool, tesk::Vector3f>> items;
    ProfileManager profile;
    int nextCreature = 1;
    uint32_t nextItem = 1;
};

void BM_FiftyAnimals600Frames(benchmark::State& state) {
    tesk::Timer* timer = tesk::Timer::getInstance();
    uint32_t now = 1000;
    // The timer is shared and this source refers to a local variable, so it must not be asked for
    // the time once the function has returned.
    timer->setTickSource([&now] { return now; });
    for (int clock = 0; clock < tesk::Timer::kClockCount; ++clock) {
        timer->start(clock);
    }
    tesk::Random::getInstance()->seed(5);
    tesk::ContentManager content(tesk::ContentManager::Settings{"", nullptr, false});
    tesk::ModelLoader::registerAll(content, nullptr);
    tesk::ScriptLoader::registerWith(content);
    BenchField field;
    for (int tuft = 0; tuft < 30; ++tuft) {
        field.addItem(true, field.getRandomPoint());
    }
    // Chickens are listed twice. Fifty animals go seven times round the seven entries with one
    // left over, which gives 15 chickens and 7 of each other kind.
    const int types[] = {Creature::kChicken, Creature::kCow, Creature::kPig, Creature::kSheep, Creature::kChicken,
                         Creature::kDog, Creature::kCat};
    // Declared after the field and the content manager, so the animals are destroyed first, while
    // both still exist.
    std::vector<std::unique_ptr<Creature>> animals;
    for (int index = 0; index < kAnimals; ++index) {
        auto creature = std::make_unique<Creature>(types[index % 7], &content);
        creature->init(&field);
        const tesk::Vector3f at = field.getRandomPoint();
        creature->setPosition(at.x, at.y, 0);
        field.creatures.push_back(creature.get());
        animals.push_back(std::move(creature));
    }
    int frames = 0;
    double seconds = 0;
    // The field is not set up again between iterations: each one carries on with the animals and
    // items that the last one left.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            now += kFrameMs;
            timer->update();
            for (Creature* creature : field.creatures) {
                creature->draw(false);
            }
            // The dead leave the field as the play scene removes them.
            std::erase_if(field.creatures, [](Creature* c) { return c->isDead(); });
        }
        frames += kFrames;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double stateKb = 0;
    for (const auto& animal : animals) {
        if (animal->getScript() != nullptr) {
            // Lua reports whole kilobytes here. The dead are counted too, because their objects
            // still exist, and an animal without a script adds nothing but still counts in the
            // division by 50.
            stateKb += lua_gc(animal->getScript()->getState(), LUA_GCCOUNT, 0);
        }
    }
    // With three iterations there are 1800 frames, so 0.9 seconds in all would give 0.5 ms per
    // frame.
    state.counters["ms_per_frame"] = seconds * 1000.0 / frames;
    state.counters["lua_state_kb"] = stateKb / kAnimals;
    state.counters["alive"] = static_cast<double>(field.creatures.size());
    timer->reset();
}
// A fixed count keeps the simulated time the same in every run; otherwise a faster machine would
// play the field for longer.
BENCHMARK(BM_FiftyAnimals600Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
