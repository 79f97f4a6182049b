/*
 * Runs small Lua chunks against the interface that registerScriptApi() puts into a script state,
 * and checks their effect on the C++ scene and profile. Every test gets a fresh play scene and a
 * state bound to it; run() returns the chunk's values, and errorOf() turns a Lua error into text
 * that can be searched. Tests that need the location's tags or its starting contents call load()
 * first, while the others work on the unloaded scene. Besides the results, the tests pin down
 * argument checks, truncation of numbers and who owns the objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PlaySceneFixture.h"
#include "level/ScriptApi.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/Item.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/ResourceData.h"
#include "script/LuaError.h"
#include "script/Script.h"

namespace vek::test {
namespace {

// A play scene with its location model, a level script state holding the game's interface,
// and Lua run in it.
class ScriptInterfaceTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        scene = std::make_unique<TestPlayScene>(nullptr, kLocationGrandFarm);
        script = newState();
    }
    void TearDown() override {
        // Lua runs its remaining finalizers when a state closes, so the state goes before the
        // scene its objects refer to.
        script.reset();
        scene.reset();
    }

    std::unique_ptr<tesk::Script> newState() {
        // The resource holds only a Lua comment, so the state starts with no script behaviour of
        // its own and everything tested comes from the registration.
        tesk::ResourceData record("level.lua", std::string("-- empty"));
        std::unique_ptr<tesk::Script> state = tesk::Script::createFromResource(record);
        registerScriptApi(*state, *scene, *profile);
        return state;
    }
    // A Lua error leaves here as an exception and fails the test; chunks expected to fail go
    // through errorOf().
    Diluculum::ScriptValueList run(const std::string& lua) { return script->runString(lua); }
    // The Lua error text of the chunk, or "" when it ran.
    std::string errorOf(const std::string& lua) {
        try {
            script->runString(lua);
        } catch (const Diluculum::LuaError& error) {
            return error.what();
        }
        return "";
    }

    std::unique_ptr<TestPlayScene> scene;
    std::unique_ptr<tesk::Script> script;
};

TEST_F(ScriptInterfaceTest, GlobalsAndClassTables) {
    for (const char* name : {"_Scene", "_Player", "Creature", "Building", "Transport", "Scene", "Profile"}) {
        EXPECT_EQ(run(std::string("return type(") + name + ") ~= 'nil'")[0].asBoolean(), true) << name;
    }
    // Metatables are filed under the class names, which differ from the globals for two of them:
    // _Scene belongs to SceneGamePlay and _Player to ProfileManager.
    for (const char* name : {"SceneGamePlay", "ProfileManager", "Creature", "Building", "Transport"}) {
        EXPECT_TRUE(run(std::string("return __Diluculum__Class_Metatables['") + name + "'] ~= nil")[0].asBoolean())
            << name;
    }
    EXPECT_EQ(run("return Transport.classname")[0].asString(), "Transport");
    // Each class has a table of its own: a scene method must not show up in Transport.
    EXPECT_EQ(run("return Transport.addBuilding")[0].type(), Diluculum::ScriptValue::Nil);
    EXPECT_FALSE(run("return Transport == Creature")[0].asBoolean());
    EXPECT_EQ(run("return type(Creature.setSpeed)")[0].asString(), "function");
    EXPECT_TRUE(run("return getmetatable(Scene) == __Diluculum__Class_Metatables['SceneGamePlay']")[0].asBoolean());
    // A second state gets complete tables too.
    std::unique_ptr<tesk::Script> second = newState();
    EXPECT_EQ(second->runString("return type(_Scene.setGoldTime)")[0].asString(), "function");
}

TEST_F(ScriptInterfaceTest, GarbageCollectionLeavesTheSceneAndProfile) {
    // Scene and Profile are borrowed by Lua, not owned. Collecting their wrappers must not destroy
    // the C++ objects, which are used again straight after.
    run("Scene = nil; Profile = nil; collectgarbage('collect')");
    scene->setGoldTime(5);
    EXPECT_EQ(scene->getGoldTime(), 5);
    EXPECT_EQ(profile->getCurrentLevelIndex(), 0);
}

TEST_F(ScriptInterfaceTest, NewOfTheSceneIsRefused) {
    // Scripts may use the one scene and profile they are given but can't construct others; both
    // attempts must raise an error.
    EXPECT_NE(errorOf("local s = _Scene.new()"), "");
    EXPECT_NE(errorOf("local p = _Player.new()"), "");
}

TEST_F(ScriptInterfaceTest, MedalTimesTruncateEachArgument) {
    run("Scene:setGoldTime(1, 30)");
    EXPECT_EQ(scene->getGoldTime(), 90000);
    // Minutes and seconds are each cut to whole numbers before the sum: 1 and 30 give 90 * 1000 =
    // 90000 ms. Cutting only the total would give 144700.
    run("Scene:setGoldTime(1.9, 30.7)");
    EXPECT_EQ(scene->getGoldTime(), 90000);
    run("Scene:setSilverTime(2, 0)");
    EXPECT_EQ(scene->getSilverTime(), 120000);
    // The message is compared character for character, so its spelling and the SceneFarm prefix
    // are part of what is tested.
    EXPECT_NE(errorOf("Scene:setSilverTime(2)").find("SceneFarm::luaSetSilverTime() Two parameteres was expected."),
              std::string::npos);
}

TEST_F(ScriptInterfaceTest, GlobalEvents) {
    // The third argument is ignored: only A is stored.
    run("Scene:sendGlobalEvent('A', 2, 'B')");
    float value = 0;
    EXPECT_TRUE(scene->findGlobalEvent("A", value));
    EXPECT_EQ(value, 2.0f);
    EXPECT_FALSE(scene->findGlobalEvent("B", value));
    // A name without a value passes without an error but stores nothing, while no argument at all
    // raises one.
    run("Scene:sendGlobalEvent('C')");
    EXPECT_FALSE(scene->findGlobalEvent("C", value));
    EXPECT_NE(errorOf("Scene:sendGlobalEvent()").find("SceneFarm::luaSendGlobalEvent() One parameteres was expected."),
              std::string::npos);
    const std::string mismatch = errorOf("Scene:sendGlobalEvent(1, 2)");
    EXPECT_NE(mismatch.find("string"), std::string::npos) << mismatch;
    // The refused call must not leave a half-made event behind, so A is still the only one.
    EXPECT_EQ(scene->getGlobalEvents().size(), 1u);

    // Lua gets two values, a found flag and the number. For an unknown name these are false and 0,
    // so a script has to read the flag to tell a missing event from one stored as 0.
    Diluculum::ScriptValueList never = run("return Scene:getGlobalEvent('NEVER')");
    ASSERT_EQ(never.size(), 2u);
    EXPECT_FALSE(never[0].asBoolean());
    EXPECT_EQ(never[1].asNumber(), 0.0);
    // 0.5 has an exact float form, so it comes back equal after being stored. The extra argument 9
    // to the getter changes nothing.
    Diluculum::ScriptValueList half = run("Scene:sendGlobalEvent('HALF', 0.5); return Scene:getGlobalEvent('HALF', 9)");
    EXPECT_TRUE(half[0].asBoolean());
    EXPECT_EQ(half[1].asNumber(), 0.5);
    run("Scene:deleteGlobalEvent('HALF')");
    EXPECT_FALSE(scene->findGlobalEvent("HALF", value));
}

TEST_F(ScriptInterfaceTest, ChancesCountsAndDrops) {
    run("Scene:setBearChance(0.25); Scene:setMoleChance(1); Scene:setMoleCountBeginner(3);"
        "Scene:setMoleCountMature(2.9); Scene:setMoleCountVeteran(1); Scene:addDropTrigger(5000, 5, 2)");
    EXPECT_FLOAT_EQ(scene->getBearChance(), 0.25f);
    EXPECT_FLOAT_EQ(scene->getMoleChance(), 1.0f);
    EXPECT_EQ(scene->getMoleCount(0), 3);
    // The script passed 2.9; counts are cut down, not rounded. Indices 0, 1 and 2 stand for
    // beginner, mature and veteran.
    EXPECT_EQ(scene->getMoleCount(1), 2);
    EXPECT_EQ(scene->getMoleCount(2), 1);
    ASSERT_EQ(scene->getDropTriggers().size(), 1u);
    // The script's order is time, type, count, and a new trigger starts unfired.
    EXPECT_EQ(scene->getDropTriggers()[0].time, 5000);
    EXPECT_EQ(scene->getDropTriggers()[0].type, 5);
    EXPECT_EQ(scene->getDropTriggers()[0].count, 2);
    EXPECT_FALSE(scene->getDropTriggers()[0].fired);
    EXPECT_NE(errorOf("Scene:addDropTrigger(1, 5)").find("SceneFarm::luaAddDropTrigger()"), std::string::npos);
    EXPECT_EQ(run("return Scene:isCollectionEffectActive(6)")[0].asBoolean(), false);
}

TEST_F(ScriptInterfaceTest, EmptyMethodsTakeAnythingAndReturnNothing) {
    // select('#', ...) counts the returned values, so 0 means nothing came back, whereas a
    // returned nil would count as 1.
    EXPECT_EQ(run("return select('#', Scene:getPlayer(1, 2, 3))")[0].asNumber(), 0.0);
    EXPECT_EQ(run("return select('#', Scene:addTransport('x'))")[0].asNumber(), 0.0);
}

TEST_F(ScriptInterfaceTest, RandomPointIsAVectorOnTheField) {
    Diluculum::ScriptValueList point = run("local v = Scene:getRandomPoint(); return v:getX(), v:getY(), v:getZ()");
    const tesk::Rect field = scene->getFieldRect();
    EXPECT_GE(point[0].asNumber(), field.left);
    EXPECT_LE(point[0].asNumber(), field.right);
    // The field's top is its smaller y, so the point lies between top and bottom in rising order.
    EXPECT_GE(point[1].asNumber(), field.top);
    EXPECT_LE(point[1].asNumber(), field.bottom);
    EXPECT_EQ(point[2].asNumber(), 0.0);
    EXPECT_NE(errorOf("_Scene.getRandomPoint(1)"), "");
}

TEST_F(ScriptInterfaceTest, CodesOfAnotherKindAndSlotsOutsideTheFarmAreRefused) {
    struct Case {
        const char* call;
        // Most rows pass the count check and fail on the value: 5 is an animal's code, 518 is one
        // past the last item, 300 is an item. 185 lies in the building range 100 to 199 and is
        // refused all the same, as are slots 0 and 12. The remaining rows have a wrong argument
        // count or type.
        const char* text;
    } const cases[] = {
        {"Scene:addItem(5)", "SceneFarm::luaAddItem()"},
        {"Scene:addItem(518)", "SceneFarm::luaAddItem()"},
        {"Scene:addCreature(100)", "SceneFarm::luaAddCreature()"},
        {"Scene:addCreature(0)", "SceneFarm::luaAddCreature()"},
        {"Scene:addBuilding(300, 1, 3)", "SceneFarm::luaAddBuilding()"},
        {"Scene:addBuilding(185, 1, 3)", "SceneFarm::luaAddBuilding()"},
        {"Scene:addBuilding(101, 1, 0)", "SceneFarm::luaAddBuilding()"},
        {"Scene:addBuilding(101, 1, 12)", "SceneFarm::luaAddBuilding()"},
        {"Scene:addBuilding(101, 1)", "SceneFarm::luaAddBuilding() Three parameteres was expected."},
        {"Scene:addItem()", "SceneFarm::luaAddItem() One parameteres was expected."},
        {"Scene:addCreature(1, 2)", "SceneFarm::luaAddCreature() Exactly one parameter was expected."},
        {"Scene:addItem('egg')", "number"},
    };
    for (const Case& c : cases) {
        const std::string text = errorOf(c.call);
        EXPECT_NE(text.find(c.text), std::string::npos) << c.call << ": " << text;
        EXPECT_NE(text.find("Error found when calling '"), std::string::npos) << c.call;
    }
    // A refusal has to come before anything is registered, so the lists are still empty after all
    // the calls.
    EXPECT_TRUE(scene->getBuildings().empty());
    EXPECT_TRUE(scene->getItems().empty());
}

TEST_F(ScriptInterfaceTest, AMethodCalledWithANumberForTheObjectChangesNothing) {
    EXPECT_NE(errorOf("_Scene.setGoldTime(5, 1, 30)"), "");
    // With a dot instead of a colon the 1 takes the place of the object. The call must raise an
    // error rather than treat the number as a scene.
    EXPECT_NE(errorOf("Scene.setGoldTime(1, 30)"), "");
    EXPECT_EQ(scene->getGoldTime(), 0);
}

TEST_F(ScriptInterfaceTest, BuildingsStandAtTheirSlotTagsAndASlotTakesOneBuilding) {
    // Slot positions come from tags in the location model, so the scene is loaded first; the count
    // taken afterwards allows for buildings the load itself places.
    scene->load();
    const size_t before = scene->getBuildings().size();
    // The arguments are type, level and slot.
    run("Scene:addBuilding(121, 1, 3)");
    ASSERT_EQ(scene->getBuildings().size(), before + 1);
    const Building& bakery = *scene->getBuildings().back();
    const tesk::Vector3f at = scene->getLocationModel()->getTag("tag_buildings_3")->position;
    EXPECT_NEAR(bakery.getPosition().x, at.x, 0.01f);
    EXPECT_NEAR(bakery.getPosition().y, at.y, 0.01f);
    // A second building on slot 3 is reported to the profile but not placed.
    run("Scene:addBuilding(126, 1, 3)");
    EXPECT_EQ(scene->getBuildings().size(), before + 1);
    // The slot's record counts both calls although only the first building stands there, so the
    // profile's count can't be used as the number of buildings in the scene.
    EXPECT_EQ(profile->getFarmSlotRecord(3).count, 2);
    EXPECT_EQ(profile->getItemCount(126), 1);
}

TEST_F(ScriptInterfaceTest, AnItemLandsOnTheFieldWithAPickId) {
    run("Scene:addItem(301)");
    ASSERT_EQ(scene->getItems().size(), 1u);
    const Item& egg = *scene->getItems().front();
    EXPECT_GE(egg.getPickId(), 3u);
    const tesk::Rect field = scene->getFieldRect();
    EXPECT_GE(egg.getPosition().x, field.left);
    EXPECT_LE(egg.getPosition().x, field.right);
}

// The script's animals are placed as bought ones are: counted in the profile (which the first
// level's tutorial waits on: a second hen bought makes two), dropped in from above, and a bear
// takes a pick id and is counted on the field instead.
TEST_F(ScriptInterfaceTest, TheScriptsAnimalsArePlacedAndCountedAsBoughtOnes) {
    scene->load();
    // Counts are compared with the value after the load, so animals placed by the location don't
    // upset the test.
    const int hens = profile->getItemCount(Creature::kChicken);
    run("Scene:addCreature(1)");
    ASSERT_FALSE(scene->getCreatures().empty());
    const Creature& hen = *scene->getCreatures().back();
    EXPECT_EQ(profile->getItemCount(Creature::kChicken), hens + 1);
    EXPECT_EQ(hen.getAction(), Creature::kFall);
    EXPECT_GT(hen.getPosition().z, 0.0f) << "it drops in from above";
    const int bears = scene->getBearsOnField();
    run("Scene:addCreature(5)");
    const Creature& bear = *scene->getCreatures().back();
    EXPECT_EQ(scene->getBearsOnField(), bears + 1);
    EXPECT_GE(bear.getPickId(), 3u);
    // The profile still has no bear, even though one now stands on the field.
    EXPECT_EQ(profile->getItemCount(Creature::kBear), 0);
}

}  // namespace
}  // namespace vek::test
