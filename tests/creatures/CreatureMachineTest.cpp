// The creature's per-frame update and action machine on the fake field: falling and landing,
// when the script is asked, the actions' outcomes, laying, the frozen statuses, script
// failures and death.
#include "CreatureFixture.h"

namespace vek::test {
namespace {

constexpr tesk::Vector3f kSmallMin{-10, -10, 0};
constexpr tesk::Vector3f kSmallMax{10, 10, 20};

// Creatures without a behaviour script: the machine alone.
class CreatureMachine : public CreatureTest {
protected:
    CreatureMachine() : CreatureTest(false) {}

    // The box model is set after init, so it is the model the tests work with, and its animation
    // names and lengths are known. The creature starts on the ground, so it does not fall unless a
    // test lifts it.
    Creature* make(int type = Creature::kCow, float x = 0, float y = 0) {
        auto creature = std::make_unique<Creature>(type, &content);
        creature->init(&field);
        creature->setModel(fakeModel(kSmallMin, kSmallMax, {{"idle", 1.0f}, {"walk", 1.0f}, {"eat", 1.0f}, {"sleep", 1.0f},
                                                            {"drop", 0.5f}, {"appearance", 0.5f}, {"fear_2", 1.0f}}));
        creature->setPosition(x, y, 0);
        return field.adopt(std::move(creature));
    }
};

TEST_F(CreatureMachine, WithoutAScriptInitLogsAndStillLoadsTheEffects) {
    Creature* cow = make();
    EXPECT_FALSE(cow->hasScript());
    EXPECT_NE(log.entries().find("Creature::doInitAI() Can't initialize AI. AI Script not loaded"), std::string::npos);
    EXPECT_NE(cow->getAppearModel(), nullptr);
    EXPECT_NE(cow->getHeartBlowModel(), nullptr);
    // The field is new for each test and its counter starts at 1, so exact ids can be expected.
    EXPECT_EQ(cow->getId(), 1);
    EXPECT_EQ(make()->getId(), 2) << "ids come from the scene's counter";
}

TEST_F(CreatureMachine, ALiftedCreatureFallsWhateverItsActionAndLandsIdle) {
    Creature* cow = make(Creature::kCow, 50, 60);
    cow->setPosition(50, 60, 300);
    cow->setAction(Creature::kHold);
    int frames = 0;
    bool appearStarted = false;
    // The limit of 500 frames ends the loop if the cow never comes down; the assertion after it
    // tells the two endings apart.
    while (cow->getPosition().z > 0.0f && frames < 500) {
        field.frame(clock);
        ++frames;
        EXPECT_EQ(cow->getAction(), Creature::kHold) << "the field keeps its value while falling";
        // Remembered across frames, because the puff may already have finished by the time the cow
        // lands.
        appearStarted = appearStarted || (cow->getAppearModel() && cow->getAppearModel()->isPlaying());
    }
    ASSERT_LT(frames, 500);
    EXPECT_TRUE(appearStarted) << "the drop-in puff plays below 50";
    EXPECT_FLOAT_EQ(cow->getPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(cow->getPosition().y, 60.0f);
    // The landing step: playing "idle" once, then idle when it has ended.
    cow->getModel()->setPlaying(false);
    cow->setPosition(50, 60, 30);
    // 200 frames of 16 ms are 3.2 s, enough for the short fall from 30 and for the one-second
    // "idle" to finish. Only then does kHold give way to kIdle.
    field.run(clock, 200);
    EXPECT_EQ(cow->getPosition().z, 0.0f);
    EXPECT_EQ(cow->getAction(), Creature::kIdle);
}

// One row: the action set, whether an animation is playing, and the action expected after a single
// process call.
struct ActionCase {
    int32_t action;
    bool playing;
    int32_t after;
};

TEST_F(CreatureMachine, ActionsEndAsTheirTableSays) {
    const ActionCase cases[] = {
        {Creature::kHold, false, Creature::kHold},
        {Creature::kWaitAnimation, true, Creature::kWaitAnimation},
        {Creature::kWaitAnimation, false, Creature::kIdle},
        {Creature::kIdleWait, true, Creature::kIdleWait},
        {Creature::kIdleWait, false, Creature::kIdle},
        {Creature::kIdleWaitToo, false, Creature::kIdle},
        {Creature::kEat, true, Creature::kIdle},  // no target entity
        {42, false, 42},                           // the script's own code: left alone
    };
    // Each row gets a fresh cow, and process is called directly instead of through a frame. The
    // clock does not move, so the playing flag is still what the row asked for when the machine
    // reads it.
    for (const ActionCase& c : cases) {
        Creature* cow = make();
        cow->getModel()->play("idle");
        cow->getModel()->setLoop(true);
        cow->getModel()->setPlaying(c.playing);
        cow->setAction(c.action);
        cow->process();
        EXPECT_EQ(cow->getAction(), c.after) << c.action << (c.playing ? " playing" : " still");
    }
    Creature* dying = make();
    dying->setAction(Creature::kDying);
    dying->process();
    // Only the flag is set here. The object is deleted by a field frame, and none runs, so it can
    // still be read.
    EXPECT_TRUE(dying->isDead());
}

TEST_F(CreatureMachine, EatingWalksToTheFoodAndGoesIdleWhenItIsGone) {
    Creature* cow = make(Creature::kCow, 0, 0);
    cow->setSpeed(100);
    const uint32_t grass = field.addGrass({0, -400, 0});
    // The target is stored as a kind and an item id, not as a position, so the machine can notice
    // when the item disappears.
    cow->setTargetEntity({Creature::Target::kItem, grass});
    cow->setAction(Creature::kEat);
    // 30 frames of 16 ms are 0.48 s. The cow has to cover more than 5 of the 400 units and still
    // be in kEat.
    field.run(clock, 30);
    EXPECT_EQ(cow->getAction(), Creature::kEat);
    EXPECT_LT(cow->getPosition().y, -5.0f) << "walking towards the grass";
    EXPECT_EQ(cow->getTarget(), tesk::Vector3f(0, -400, 0));
    // Another animal ate it: the walker stops instead of following a removed item.
    field.items.erase(grass);
    // A single frame is enough: the id is no longer among the items, so the walk ends without
    // reaching the old position.
    field.frame(clock);
    EXPECT_EQ(cow->getAction(), Creature::kIdle);
}

TEST_F(CreatureMachine, AtTheFoodEatPlaysAndTheActionStays) {
    Creature* cow = make(Creature::kCow, 0, 0);
    // The grass is about 42 units away (the root of 30² + 30²), which already counts as being at
    // the food, so the first process call plays "eat" instead of walking.
    const uint32_t grass = field.addGrass({30, 30, 0});
    cow->setTargetEntity({Creature::Target::kItem, grass});
    cow->setAction(Creature::kEat);
    cow->process();
    EXPECT_EQ(cow->getAction(), Creature::kEat) << "the script ends the meal";
    EXPECT_EQ(cow->getModel()->getCurrentAnimation()->GetName(), "eat");
    EXPECT_TRUE(cow->getModel()->isPlaying());
    EXPECT_FALSE(cow->getModel()->isLooping());
}

// One row: the laying action and product code set, then the items laid, the action, the animation
// and the product code expected afterwards.
struct LayCase {
    int32_t action;
    int32_t itemType;
    std::vector<int> laid;
    int32_t after;
    const char* animation;
    int32_t itemTypeAfter;
};

// Each row runs in two steps: while "drop" plays nothing may be laid, and once it has stopped the
// next process call lays the product and picks the following action. Codes 326, 327 and 328 are
// good for one laying and then turn into 301, 305 and 303, while 301 and 303 stay.
TEST_F(CreatureMachine, LayingActionsLayTheProductThenWalkOnOrRest) {
    const LayCase cases[] = {
        {Creature::kLayAndWalk, 301, {301}, Creature::kWalk, "walk", 301},
        {Creature::kLayAndRest, 303, {303}, Creature::kIdle, "sleep", 303},
        {Creature::kLayAndWalk, Creature::kNoProduct, {}, Creature::kWalk, "walk", Creature::kNoProduct},
        {Creature::kLayAndRest, Creature::kNoProduct, {}, Creature::kIdle, "sleep", Creature::kNoProduct},
        {Creature::kLayAndRest, 326, {326}, Creature::kIdle, "sleep", 301},
        {Creature::kLayAndRest, 327, {327}, Creature::kIdle, "sleep", 305},
        {Creature::kLayAndRest, 328, {328}, Creature::kIdle, "sleep", 303},
        // The unset code of a creature whose script never chose a product lays nothing.
        {Creature::kLayAndRest, 518, {}, Creature::kIdle, "sleep", 518},
    };
    for (const LayCase& c : cases) {
        // The record belongs to the field and would otherwise still hold the previous row's
        // product.
        field.laid.clear();
        Creature* hen = make(Creature::kChicken, 0, 0);
        // 518 is what a new creature already has, and setItemType refuses it, so that row leaves
        // the hen untouched.
        if (c.itemType != 518) {
            // The code is set through a short-lived Lua state, the way a script would do it. The
            // state is gone at the end of the block, but the hen keeps the code.
            auto state = std::make_unique<Diluculum::LuaState>();
            registerCreatureClass((*state)["Creature"]);
            (*state)["me"] = creatureSelfValue(*hen);
            state->runString("me:setItemType(" + std::to_string(c.itemType) + ")");
        }
        hen->getModel()->play("drop");
        hen->setAction(c.action);
        hen->process();
        EXPECT_TRUE(field.laid.empty()) << "not before the animation has ended";
        // Stopping the model stands for "drop" reaching its end, without having to run frames.
        hen->getModel()->setPlaying(false);
        hen->process();
        EXPECT_EQ(field.laid, c.laid) << c.itemType;
        EXPECT_EQ(hen->getAction(), c.after) << c.itemType;
        EXPECT_EQ(hen->getModel()->getCurrentAnimation()->GetName(), c.animation);
        EXPECT_EQ(hen->getItemType(), c.itemTypeAfter);
        if (c.action == Creature::kLayAndWalk) {
            EXPECT_TRUE(hen->getModel()->isLooping());
        }
    }
}

// Two kinds of pause are checked on a cow hanging at 300 with "idle" playing, so both a fall and a
// moving animation would show up at once.
TEST_F(CreatureMachine, GoalsScreenStopsEverythingOtherModalStatusesFreezeTheAnimation) {
    Creature* cow = make();
    cow->setPosition(0, 0, 300);
    cow->getModel()->play("idle");
    field.goalsScreen = true;
    field.run(clock, 10);
    EXPECT_FLOAT_EQ(cow->getPosition().z, 300.0f);
    EXPECT_EQ(cow->getModel()->getTime(), 0.0f);
    field.goalsScreen = false;
    field.modal = true;
    field.run(clock, 10);
    EXPECT_FLOAT_EQ(cow->getPosition().z, 300.0f) << "the machine does not run";
    EXPECT_EQ(cow->getModel()->getTime(), 0.0f) << "animations stand still";
    // The time spent paused is not saved up. The clock moved 320 ms over the 20 frozen frames, yet
    // the first free frame counts only its own 16 ms.
    EXPECT_EQ(cow->getTickElapsed(), 0u);
    field.modal = false;
    field.frame(clock);
    EXPECT_LT(cow->getPosition().z, 300.0f);
    EXPECT_EQ(cow->getTickElapsed(), 16u);
}

TEST_F(CreatureMachine, CatsAndDogsAnimateFaster) {
    const struct {
        int type;
        float factor;
    } cases[] = {{Creature::kCow, 1.0f}, {Creature::kDog, 1.25f}, {Creature::kCat, 1.5f}};
    for (const auto& c : cases) {
        Creature* animal = make(c.type);
        animal->getModel()->play("walk");
        animal->getModel()->setLoop(true);
        // kHold leaves the chosen "walk" in place, so the model's time shows only the type's
        // factor.
        animal->setAction(Creature::kHold);
        // One frame of 100 ms moves the animation by 0.1 s for a cow, 0.125 s for a dog and 0.15 s
        // for a cat.
        field.frame(clock, 100);
        EXPECT_NEAR(animal->getModel()->getTime(), 0.1f * c.factor, 1e-4f) << c.type;
        field.clear();
    }
}

// Die takes effect at once, with no frame needed. The cow stays in memory until the field's next
// frame or its clearing, so reading it here is valid.
TEST_F(CreatureMachine, DeathSetsTheDyingActionAndTheFlag) {
    Creature* cow = make();
    cow->Die();
    EXPECT_TRUE(cow->isDead());
    EXPECT_EQ(cow->getAction(), Creature::kDying);
    EXPECT_NE(log.entries().find("Creature::Die"), std::string::npos);
}

// With the shipped script, whose functions each test replaces in the creature's own state.
class CreatureScriptCalls : public CreatureTest {
protected:
    // The hen stands on the ground and runs the shipped animals.lua. The override text then
    // redefines globals in this hen's state only; functions it does not name keep their shipped
    // versions.
    Creature* make(const std::string& overrides) {
        Creature* hen = field.place(Creature::kChicken, 0, 0, false);
        EXPECT_TRUE(hen->hasScript());
        hen->getScript()->runString(overrides);
        return hen;
    }
    // Reads a number the override script left in the creature's own state, so the creature must
    // still be alive.
    double global(Creature* creature, const char* name) { return (*creature->getScript())[name].value().asNumber(); }
};

TEST_F(CreatureScriptCalls, ProcessAtMostEvery300MsWhileIdleTickEverySixthStep) {
    Creature* hen = make(
        "processed, ticks, lastElapsed = 0, 0, -1\n"
        "function process(self) processed = processed + 1 end\n"
        "function tick(self, elapsed, clear) ticks = ticks + 1; lastElapsed = elapsed end\n");
    // The limit must be exceeded, not just met. At 10 ms a frame the first call comes at 310 ms
    // and a second would need about 620, past the end of the run. A limit met at exactly 300 would
    // fire at 300 and again at 600, giving 2.
    field.run(clock, 60, 10);  // 600 ms
    EXPECT_EQ(global(hen, "processed"), 1.0) << "after more than 300 ms: once";
    // 60 steps with a tick on every sixth make 10 ticks, and six steps of 10 ms make the 60 ms
    // passed to each.
    EXPECT_EQ(global(hen, "ticks"), 10.0);
    EXPECT_EQ(global(hen, "lastElapsed"), 60.0) << "world time since the last tick";
    hen->setAction(Creature::kHold);
    field.run(clock, 60, 10);
    EXPECT_EQ(global(hen, "processed"), 1.0) << "only an idle creature is asked";
}

TEST_F(CreatureScriptCalls, FallingStepsNeverTick) {
    Creature* hen = make("ticks = 0\nfunction tick(self) ticks = ticks + 1 end\nfunction process(self) end\n");
    hen->setAction(Creature::kHold);
    hen->setPosition(0, 0, 400);
    int frames = 0;
    while (hen->getAction() != Creature::kIdle && frames < 1000) {
        field.frame(clock);
        ++frames;
    }
    // More than six steps have passed, so a tick would have come due if falling steps could tick.
    EXPECT_GT(frames, 6);
    EXPECT_EQ(hen->getPosition().z, 0.0f);
    EXPECT_EQ(global(hen, "ticks"), 0.0);
    // The steps made while falling were still counted, so the tick is already due and comes on the
    // very next frame instead of six frames later.
    field.frame(clock);
    EXPECT_EQ(global(hen, "ticks"), 1.0) << "the first step that does not fall ticks";
}

TEST_F(CreatureScriptCalls, AThrowingProcessOrTickRemovesTheCreature) {
    Creature* first = make("function process(self) error('boom') end\nfunction tick(self) end\n");
    // 400 ms is past the 300 ms limit, so process is called once, throws, and the same frame
    // deletes the hen. From here first points to freed memory, and only the count and the log may
    // be checked.
    field.run(clock, 40, 10);
    EXPECT_EQ(field.count(Creature::kChicken), 0);
    EXPECT_NE(log.entries().find("Creature::process() AI script throw exception:"), std::string::npos);
    EXPECT_NE(log.entries().find("boom"), std::string::npos);
    (void)first;
    Creature* second = make("function process(self) end\nfunction tick(self) error('tock') end\n");
    // Five steps bring the counter to one short of a tick.
    for (int frame = 0; frame < 5; ++frame) {
        field.frame(clock, 10);
    }
    // The sixth step is drawn directly instead of through the field, so the failing tick marks the
    // hen dead but nothing deletes it and it can still be examined.
    second->draw(false);
    EXPECT_TRUE(second->isDead());
    EXPECT_EQ(second->getTickFrames(), 6u) << "tick's counters keep their values";
    EXPECT_NE(log.entries().find("Creature::tick() AI script throw exception:"), std::string::npos);
}

// Unlike a failing process or tick, a failing click neither kills the creature nor drops its
// script, and the "click" event is still left pending.
TEST_F(CreatureScriptCalls, AThrowingClickIsLoggedAndNothingElseChanges) {
    Creature* hen = make("function click(self, dt) error('no clicks') end\n");
    hen->setAction(Creature::kHold);
    hen->click();
    EXPECT_FALSE(hen->isDead());
    EXPECT_TRUE(hen->hasScript());
    EXPECT_EQ(hen->getEvents().count("click"), 1u);
    EXPECT_NE(log.entries().find("Creature::click() AI script throw exception:"), std::string::npos);
}

// A type the script knows nothing of makes its "init" fail: the creature keeps its effects,
// runs no script from then on, and still falls and lands.
TEST_F(CreatureScriptCalls, AThrowingInitDropsTheScript) {
    auto mole = std::make_unique<Creature>(9, &content);
    mole->init(&field);
    EXPECT_FALSE(mole->hasScript());
    EXPECT_NE(log.entries().find("Creature::init() AI script throw exception:"), std::string::npos);
    EXPECT_NE(mole->getHeartSpinModel(), nullptr);
    // The box gives the creature a known "idle", which the landing plays before the action becomes
    // kIdle.
    mole->setModel(fakeModel(kSmallMin, kSmallMax, {{"idle", 0.5f}}));
    mole->setPosition(0, 0, 200);
    Creature* dropped = field.adopt(std::move(mole));
    // 300 frames of 16 ms are 4.8 s, which covers the fall from 200 and the half-second "idle".
    field.run(clock, 300);
    EXPECT_EQ(dropped->getPosition().z, 0.0f);
    EXPECT_EQ(dropped->getAction(), Creature::kIdle);
    dropped->click();
    // The event is recorded even though there is no script to call.
    EXPECT_EQ(dropped->getEvents().count("click"), 1u);
}

}  // namespace
}  // namespace vek::test
