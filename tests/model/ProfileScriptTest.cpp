/*
 * Runs Lua fragments against a real ProfileManager and checks the state it ends in, the calls a
 * fake handler recorded and the text of any Lua error. For each test the fixture puts the profile
 * into a fresh Lua state as the global Profile, so scripts and C++ checks work on the same object.
 * Fragments go through errorOf, which turns a Lua error into a string; an empty string means
 * success.
 */
#include <gtest/gtest.h>

#include "model/ProfileManager.h"
#include "model/ProfileManagerScript.h"
#include "script/LuaError.h"
#include "script/LuaState.h"
#include "script/ScriptVariable.h"
#include "tests/model/FakeGameHandler.h"

namespace vek {
namespace {

using Calls = std::vector<std::string>;

class ProfileScriptTest : public testing::Test {
protected:
    void SetUp() override {
        profile.setHandler(&handler);
        profile.setStorageLevel(1);
        registerProfileManagerClass(state["_Player"]);
        state["Profile"] = profileManagerValue(profile);
    }
    // The error message of a script fragment, or "" when it runs.
    std::string errorOf(const std::string& source) {
        try {
            state.runString(source);
        } catch (const Diluculum::LuaError& error) {
            return error.what();
        }
        return {};
    }

    // Members are destroyed in reverse order, so the Lua state goes first, while the profile
    // behind its globals still exists. Keep profile above state.
    ProfileManager profile;
    test::FakeGameHandler handler;
    Diluculum::LuaState state;
};

TEST_F(ProfileScriptTest, ALevelScriptSetsUpTheLevel) {
    ASSERT_EQ(errorOf(R"(
        Profile:setMoneyCount(150.9)
        Profile:setItemCount(301, 5)
        Profile:addGoal(400, 1000)
        Profile:addGoal(303, 4)
        Profile:setTransportLevel(1, 2)
        Profile:setTransportLevel(2, 1)
        Profile:unlockEntity(108)
        Profile:unlockEntity(206)
        Profile:unlockEntity(5)
    )"),
              "");
    EXPECT_EQ(profile.getMoney(), 150);
    EXPECT_EQ(profile.getItemCount(301), 5);
    ASSERT_EQ(profile.getGoals().size(), 2u);
    EXPECT_EQ(profile.getGoals()[1].uid, 303);
    EXPECT_EQ(profile.getTransportLevel(ProfileManager::kTruck), 2);
    EXPECT_EQ(profile.getTransportCapacity(ProfileManager::kTruck), 100);
    // Unlocking 108 brings 106 and 107 with it but stops short of 105; unlocking 206 leaves 205
    // locked.
    for (int uid : {106, 107, 108, 206, 5}) {
        EXPECT_TRUE(profile.isPurchaseUnlocked(uid)) << uid;
    }
    for (int uid : {105, 109, 205, 207}) {
        EXPECT_FALSE(profile.isPurchaseUnlocked(uid)) << uid;
    }
    EXPECT_EQ(handler.take(), (Calls{"item 301 5", "unlocked 5"})) << "money set by a script is not reported";
}

TEST_F(ProfileScriptTest, TheShownMoneyThenCountsTowardIt) {
    ASSERT_EQ(errorOf("Profile:setMoneyCount(8)"), "");
    EXPECT_EQ(profile.getShownMoney(), 0);
}

TEST_F(ProfileScriptTest, AFullStorageIsNoError) {
    // At storage level 1, 100 of item 301 leave no room, so the 5 of 303 are dropped without a Lua
    // error.
    profile.setItemCount(301, 100);
    EXPECT_EQ(errorOf("Profile:setItemCount(303, 5)"), "");
    EXPECT_EQ(profile.getItemCount(303), 0);
}

TEST_F(ProfileScriptTest, WrongCallsRaiseErrorsAndChangeNothing) {
    struct Case {
        const char* source;
        const char* message;
    };
    // Each message is searched for inside the error text, so it must match letter for letter.
    // unlockEntity reports under the name luaUnlockBuy.
    const Case cases[] = {
        {"Profile:setMoneyCount()", "ProfileManager::luaSetMoneyCount() One parameteres was expected."},
        {"Profile:setMoneyCount('lots')", "Type mismatch: 'number' was expected but 'string' was found."},
        {"Profile:setItemCount(301)", "ProfileManager::luaSetItemCount() Two parameteres was expected."},
        {"Profile:setItemCount('x', 'y')", "'number' was expected but 'string'"},
        {"Profile:setItemCount(518, 1)", "ProfileManager::luaSetItemCount() Unknown uid."},
        {"Profile:addGoal(1)", "ProfileManager::luaAddGoal() Two parameteres was expected."},
        {"Profile:addGoal(-1, 5)", "ProfileManager::luaAddGoal() Unknown uid."},
        {"Profile:setTransportLevel(3, 1)", "ProfileManager::luaSetTransportLevel() Unknown transport type."},
        {"Profile:setTransportLevel(1, 'two')", "'number' was expected but 'string'"},
        {"Profile:unlockEntity(518)", "ProfileManager::luaUnlockBuy() Unknown uid."},
        {"Profile:unlockEntity(1, 2)", "ProfileManager::luaUnlockBuy() One parameteres was expected."},
        {"local p = _Player.new()", "ProfileManager can't be created by a script"},
    };
    for (const Case& c : cases) {
        const std::string message = errorOf(c.source);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.source << ": " << message;
    }
    // All cases share one profile, so a single wrong call that got through would show here.
    EXPECT_EQ(profile.getMoney(), 0);
    EXPECT_TRUE(profile.getGoals().empty());
    EXPECT_EQ(profile.getTransportLevel(ProfileManager::kTruck), 0);
    EXPECT_TRUE(handler.take().empty());
}

TEST_F(ProfileScriptTest, DeletingTheGlobalProfileLeavesItAlive) {
    // collectgarbage runs pending finalizers at once. The profile is a member of the fixture, so
    // Lua must not free it; the next fragment uses the same global again.
    EXPECT_EQ(errorOf("Profile:delete(); collectgarbage()"), "");
    EXPECT_EQ(errorOf("Profile:setMoneyCount(3)"), "");
    EXPECT_EQ(profile.getMoney(), 3);
}

}  // namespace
}  // namespace vek
