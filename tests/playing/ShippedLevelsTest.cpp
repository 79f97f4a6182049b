// Every shipped level as the game has it: loaded at its own place on the real scene with a
// clean log, and every goal reachable with what its script gives; and the rules that the rest
// of the game ties to a level's lid or index (docs/levels.md lists them), checked against the
// shipped level list in one table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PlayingScene.h"
#include "core/Random.h"
#include "level/PlayRules.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/Goal.h"
#include "platform/gfx/RecordingDevice.h"
#include "screens/MapMenu.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

// The shipped levels are loaded one by one, or looked up in the level list, and checked against
// what the rest of the game expects of them. A loading test first makes the level current, then
// drops the fixture's scene, and only then builds and loads a new one, whose goals, buildings and
// drops it reads. The rules that need no scene sit in a table of predicates over the level
// database, which one test walks through using the profile. The last test runs the bear spawner on
// each level that sets a chance.
class ShippedLevelsTest : public PlayingFixture {
protected:
    void SetUp() override {
        PlayingFixture::SetUp();
        // Loading the whole list would otherwise pile up records of draw calls that no test here
        // reads.
        device()->setKeepRecords(false);
    }
    void TearDown() override {
        // The device belongs to the shared play environment, not to this fixture, so recording has
        // to be switched back on for the tests that follow.
        device()->setKeepRecords(true);
        PlayingFixture::TearDown();
    }
    static tesk::gfx::RecordingDevice* device() {
        // The cast is unchecked and holds only while the environment's renderer runs on a
        // recording device.
        return static_cast<tesk::gfx::RecordingDevice*>(PlayEnvironment::get().renderer->getDevice());
    }
};

TEST_F(ShippedLevelsTest, EveryLevelLoadsAtItsPlaceAndEveryGoalIsReachable) {
    const std::map<int, int> animalProducts = {
        {Creature::kChicken, 301}, {Creature::kCow, 303}, {Creature::kPig, 309}, {Creature::kSheep, 305}};
    const std::set<int> planeGoods = {308, 313, 318, 320, 322};
    // What a block's building makes, as its recipe says.
    ProfileManager scratch;
    std::map<int, int> outputs;
    const auto outputOf = [&](int code) {
        // The remainder by five drops the level: 113 becomes 110, and the building asked is 111 at
        // level 1. A bare site, 110, gives the same answer, so it counts as what can be built
        // there.
        const int block = code - code % 5;
        if (!outputs.count(block)) {
            // The building is made on a scratch profile so that asking for its output leaves the
            // profile under test alone. The result is kept per block, so one building serves all
            // the levels of a block.
            outputs[block] = Building(block + 1, 1, 0, &scratch).getOutput();
        }
        return outputs.at(block);
    };
    const std::vector<LevelInfo*> levels = profile->getAllLevels();
    ASSERT_FALSE(levels.empty());
    for (const LevelInfo* level : levels) {
        SCOPED_TRACE(level->name);
        profile->setCurrentLevel(level->name);
        // The capture starts before the scene is made and is declared ahead of it, so it covers
        // the whole load.
        tesk::test::CapturedLog log;
        scene.reset();
        TestPlayScene played(nullptr, locationOfScene(level->scene));
        played.load();
        const int money = profile->getMoney();
        for (const Goal& goal : profile->getGoals()) {
            // Coins are within reach if the level starts with enough of them or has transport 1 to
            // earn them with.
            if (goal.uid == 400) {
                EXPECT_TRUE(goal.target <= money || profile->getTransportLevel(1) > 0)
                    << "coins " << goal.target;
                continue;
            }
            if (goal.uid < 100) {
                // Ids under 100 are animals. They must be open for purchase, except the bear,
                // which needs no unlock to count as reachable.
                EXPECT_TRUE(goal.uid == Creature::kBear || profile->isPurchaseUnlocked(goal.uid))
                    << "animal " << goal.uid;
                continue;
            }
            // A product can come in three ways, and one is enough: by transport 2, from an animal,
            // or from a building. The first needs the goods to be on the plane's list, the
            // transport to have a level and the purchase to be unlocked.
            bool made = planeGoods.count(goal.uid) != 0 && profile->getTransportLevel(2) > 0 &&
                        profile->isPurchaseUnlocked(goal.uid);
            for (const auto& [animal, product] : animalProducts) {
                bool onField = false;
                for (const Creature* creature : played.getCreatures()) {
                    onField = onField || creature->getType() == animal;
                }
                // An animal that already stands on the field counts even when it cannot be bought.
                made = made || (product == goal.uid && (onField || profile->isPurchaseUnlocked(animal)));
            }
            for (const std::unique_ptr<Building>& building : played.getBuildings()) {
                made = made || outputOf(building->getType()) == goal.uid;
                // A slot's other buildings replace the one standing.
                const ItemAccounts::FarmSlotRecord& history =
                    profile->getFarmSlotRecord(building->getFarmSlot());
                // Only the first count entries of the codes are filled in, so the loop must not
                // run over the whole array.
                for (int i = 0; i < history.count; ++i) {
                    made = made || outputOf(history.codes[i]) == goal.uid;
                }
            }
            EXPECT_TRUE(made) << "product " << goal.uid;
        }
        // An animal's start and end are logged as warnings by design; the level's own lines are
        // what must stay clean.
        const std::string entries =
            log.entriesWithoutLinesHolding({"Creature::init() AI initialization", "Creature::~Creature()"});
        EXPECT_EQ(entries.find("class=\"warning\""), std::string::npos) << entries;
        EXPECT_EQ(entries.find("class=\"error\""), std::string::npos) << entries;
    }
}

// The level with index 30 drops three bears together, which stand in a fan around the first.
TEST_F(ShippedLevelsTest, ThreeBearsDropTogetherAtIndexThirty) {
    const char* name = profile->getNameByIndex(30);
    ASSERT_NE(name, nullptr);
    profile->setCurrentLevel(name);
    scene.reset();
    TestPlayScene played(nullptr, locationOfScene(profile->getLevelByIndex(30)->scene));
    played.load();
    const std::vector<DropTrigger>& drops = played.getDropTriggers();
    // One drop has to carry all three bears; three separate drops of one bear each would not pass.
    EXPECT_TRUE(std::any_of(drops.begin(), drops.end(), [](const DropTrigger& drop) {
        return drop.type == Creature::kBear && drop.count == 3;
    }));
}

// The first level of the player's own farm (lid 8) opens with the note on replacing a building,
// whose arrow points at the board that puts a butchery in the mixer's place on slot 4.
TEST_F(ShippedLevelsTest, TheReplacementNoteOfLidEightHasItsBoard) {
    const LevelInfo* eighth = profile->getLevelByLid(8);
    ASSERT_NE(eighth, nullptr);
    profile->setCurrentLevel(eighth->name);
    scene.reset();
    TestPlayScene played(nullptr, locationOfScene(eighth->scene));
    played.load();
    const Building* standing = nullptr;
    for (const std::unique_ptr<Building>& building : played.getBuildings()) {
        // The last building found on slot 4 is kept; with none there the pointer stays null and
        // the assertion below stops the test.
        standing = building->getFarmSlot() == 4 ? building.get() : standing;
    }
    ASSERT_NE(standing, nullptr);
    // The slot must hold a finished building other than the butchery: on a bare site there would
    // be nothing to replace.
    EXPECT_FALSE(standing->getSiteFlag());
    EXPECT_NE(standing->getType(), 131);
    const ItemAccounts::FarmSlotRecord& history = profile->getFarmSlotRecord(4);
    // The search ends after the filled entries, and getting that end back means the code is not
    // among them.
    EXPECT_NE(std::find(history.codes, history.codes + history.count, 131), history.codes + history.count)
        << "the butchery is offered in its place";
}

// The rules the game ties to a level's lid or index, each with the level that meets it
// (docs/levels.md, "The rules and the levels that meet them").
struct LevelRule {
    // Printed when the rule fails, so it should say by itself what was broken.
    const char* rule;
    // Returns true while the rule is kept. It gets the database only, so a rule cannot depend on a
    // loaded scene.
    std::function<bool(LevelsDatabase&)> holds;
};

// A giver's number is its position in the map menu's list. An unknown name gives -1, so a misspelt
// giver in a rule makes it fail, as long as no level carries -1 itself.
int giverOf(const char* name) {
    for (int giver = 0; giver < MapMenu::kGivers; ++giver) {
        if (std::string(MapMenu::giverName(giver)) == name) {
            return giver;
        }
    }
    return -1;
}

// Every level with a lid in [from, to] exists and comes from one of the givers.
bool givenBy(LevelsDatabase& levels, int from, int to, std::initializer_list<const char*> givers) {
    // Both ends are included, so a single lid is written with from equal to to. The first lid that
    // is missing or has another giver settles the answer.
    for (int lid = from; lid <= to; ++lid) {
        const LevelInfo* level = levels.getLevelByLid(lid);
        if (level == nullptr || std::none_of(givers.begin(), givers.end(), [&](const char* giver) {
                return level->giver == giverOf(giver);
            })) {
            return false;
        }
    }
    return true;
}

// The lid from whose completion on a place is open on the planet and the map.
int openingLid(const std::string& scene) {
    // A scene name not listed here falls through to 50, the strictest limit.
    return scene == "scene_player_farm"  ? 7
           : scene == "scene_grand_farm" ? 12
           : scene == "scene_town"       ? 20
                                         : 50;
}

// The rules are independent of each other, and their order has no effect. Where a rule speaks of
// lids and the lookup goes by index, the two differ by one: index 19 is lid 20.
const LevelRule kRules[] = {
    {"every index from 0 to 92 holds a level, with the lid one above",
     [](LevelsDatabase& levels) {
         for (int index = 0; index <= 92; ++index) {
             const LevelInfo* level = levels.getLevelByIndex(index);
             if (level == nullptr || level->lid != index + 1) {
                 return false;
             }
         }
         return true;
     }},
    {"every level has its script and opens after an earlier one, so one road leads through all",
     [](LevelsDatabase& levels) {
         for (const LevelInfo* level : levels.getAllLevels()) {
             // One requirement with a smaller, existing lid is enough. As the lid drops with each
             // step back, following such requirements cannot go round in a circle and must end at
             // lid 1.
             const bool opens =
                 level->lid == 1 || std::any_of(level->requirements.begin(), level->requirements.end(),
                                                [&](const LevelRequirement& r) {
                                                    return r.lid < level->lid && levels.getLevelByLid(r.lid);
                                                });
             // The path is relative, so the tests have to run from the directory that holds the
             // store folder.
             if (!opens || !std::filesystem::exists("store/scripts/levels/" + level->name + ".lua")) {
                 return false;
             }
         }
         return true;
     }},
    {"a story before the levels with index 0, 7, 12, 15, 17, 19, 20, 35, 49, 50, 65, 79, 80, 87, 88, 89, 91, "
     "92",
     [](LevelsDatabase& levels) {
         // Only the presence of these levels is checked, not the stories themselves.
         for (int index : {0, 7, 12, 15, 17, 19, 20, 35, 49, 50, 65, 79, 80, 87, 88, 89, 91, 92}) {
             if (levels.getLevelByIndex(index) == nullptr) {
                 return false;
             }
         }
         return true;
     }},
    {"the tutorial machines' levels keep their places: indexes 0, 1, 2, 3 and 6",
     [](LevelsDatabase& levels) {
         const char* names[] = {"1_warm_welcome", "2_fresh_eggs", "3_milk_for_the_village", "4_market_day",
                                "7_sugar_by_air"};
         const int indexes[] = {0, 1, 2, 3, 6};
         // The two arrays are read in step, so a name and its index must be added or removed
         // together, and the count here changed with them.
         for (int i = 0; i < 5; ++i) {
             if (levels.getIndexByName(names[i]) != indexes[i]) {
                 return false;
             }
         }
         return true;
     }},
    {"the hub's guide and arrows at lids 2, 3 and 8, and the player's own giver button at lid 10",
     [](LevelsDatabase& levels) {
         return levels.getLevelByLid(2) && levels.getLevelByLid(3) && levels.getLevelByLid(8) &&
                givenBy(levels, 8, 12, {"granddad"});
     }},
    {"places open past lids 6, 11, 20 and 50, and each later level is played at an open place",
     [](LevelsDatabase& levels) {
         for (int lid : {7, 12, 20, 50}) {
             if (levels.getLevelByLid(lid) == nullptr) {
                 return false;
             }
         }
         for (const LevelInfo* level : levels.getAllLevels()) {
             for (const LevelRequirement& r : level->requirements) {
                 // Here each requirement has to pass, not just one. A town level that could open
                 // after lid 19 fails, because the town itself opens at 20. Lids 1 to 7 are
                 // exempt, and a level without requirements is left to the rule on opening order.
                 if (level->lid >= 8 && r.lid < openingLid(level->scene)) {
                     return false;
                 }
             }
         }
         return true;
     }},
    {"collection pieces: lid 6 is the last level before they are awarded, lid 12 sets the fourth stage",
     [](LevelsDatabase& levels) {
         return levels.getLevelByLid(6) && levels.getLevelByLid(7) && levels.getLevelByLid(12);
     }},
    {"givers by lid: the helper 1-7, granddad (the player, then grandparents) 8-19, the trader 20, the cook "
     "21-35, the mayor 36-50, the confectioner 51-65, the elder 66-80, the alien 81-90",
     [](LevelsDatabase& levels) {
         // The ranges join without a gap from lid 1 to 90, so moving a level across a border
         // breaks this rule at once.
         return givenBy(levels, 1, 7, {"pet"}) && givenBy(levels, 8, 19, {"granddad"}) &&
                givenBy(levels, 20, 20, {"trader"}) && givenBy(levels, 21, 35, {"chef"}) &&
                givenBy(levels, 36, 50, {"mayor"}) && givenBy(levels, 51, 65, {"confect"}) &&
                givenBy(levels, 66, 80, {"head"}) && givenBy(levels, 81, 90, {"alien"});
     }},
    {"the portraits change at lid 13 (granddad) and lid 20 (the trader)",
     [](LevelsDatabase& levels) {
         return givenBy(levels, 13, 13, {"granddad"}) && givenBy(levels, 20, 20, {"trader"});
     }},
    {"the trader walks alone at index 19; the alien comes from lid 81",
     [](LevelsDatabase& levels) {
         // The level is looked up first and its giver read only if it exists, so a missing level
         // fails the rule instead of crashing.
         return levels.getLevelByIndex(19) && levels.getLevelByIndex(19)->giver == giverOf("trader") &&
                givenBy(levels, 81, 81, {"alien"});
     }},
    {"every giver's grid fits its columns: whole rows on the map, but the helper's seven lessons in rows of "
     "five and grandma's one last dance",
     [](LevelsDatabase& levels) {
         for (int giver = 0; giver < MapMenu::kGivers; ++giver) {
             const size_t given = levels.getLevelsByGiver(giver).size();
             // The column count must not be zero. What remains after whole rows is the length of a
             // ragged last row.
             const size_t beyond = given % static_cast<size_t>(MapMenu::giverColumns(giver));
             // The helper's seven levels in rows of five leave two over, so that count is checked
             // exactly instead of by remainder; the same goes for the single level of grandma.
             const bool ragged = giver == giverOf("pet")       ? given != 7
                                 : giver == giverOf("grandma") ? given != 1
                                                               : beyond != 0;
             // A giver without levels has no remainder and would pass as whole rows, so zero is
             // refused separately.
             if (given == 0 || ragged) {
                 return false;
             }
         }
         return true;
     }},
    {"the last level is index 89 (lid 90), with the long fireworks and the dance after it; levels follow it",
     [](LevelsDatabase& levels) {
         const LevelInfo* last = levels.getLevelByIndex(89);
         // The lid and the scene are checked as well as the index, because the ending is tied to
         // this very level in the town.
         return last && last->lid == 90 && last->scene == "scene_town" && levels.getLevelByIndex(90) &&
                levels.getLevelByIndex(92);
     }},
    {"the walker bands by index (0-6, 7-18, 19, 20-34, 35-49, 50-64, 65-79, 80-90) each hold levels",
     [](LevelsDatabase& levels) {
         // These are the two ends of each band, with 19 standing alone; the levels in between are
         // not looked up here.
         for (int index : {0, 6, 7, 18, 19, 20, 34, 35, 49, 50, 64, 65, 79, 80, 90}) {
             if (levels.getLevelByIndex(index) == nullptr) {
                 return false;
             }
         }
         return true;
     }},
    {"the trophies for level numbers 51 and 90 and for gold on lids 1 to 7 can be earned",
     [](LevelsDatabase& levels) {
         // Level numbers count from one, so 51 and 90 are the indexes 50 and 89.
         return levels.getLevelByIndex(50) && levels.getLevelByIndex(89) && givenBy(levels, 1, 7, {"pet"});
     }},
};

TEST_F(ShippedLevelsTest, EveryRuleTiedToALidOrIndexHolds) {
    // The check does not stop at the first failure, so one run names all the broken rules.
    for (const LevelRule& rule : kRules) {
        EXPECT_TRUE(rule.holds(*profile)) << rule.rule;
    }
}

// A level script that sets a bear chance gets its bears: the spawner comes only for a level
// that has unlocked them, so a chance without the unlock would never bring one.
TEST_F(ShippedLevelsTest, ALevelThatSetsABearChanceGetsRandomBears) {
    // A fixed seed makes the run repeatable. It is set once for the whole loop, so adding or
    // moving a level can change the draws of those after it.
    tesk::Random::getInstance()->seed(777);
    tesk::Timer::getInstance()->start(tesk::Timer::kLevelClock);
    for (const LevelInfo* level : profile->getAllLevels()) {
        SCOPED_TRACE(level->name);
        profile->setCurrentLevel(level->name);
        newScene();
        scene->load();
        // Levels without a chance are skipped, as the spawner has nothing to bring there.
        if (scene->getBearChance() <= 0.0f) {
            continue;
        }
        int bears = 0;
        // 120 checks, 5 seconds apart, make 600 seconds at most; the loop ends with the first
        // bear.
        for (int check = 0; check < 120 && bears == 0; ++check) {  // ten minutes of checks
            tick(5000);
            // The spawner is called directly, without stepping the whole scene, so a bear counted
            // here came from it and not from a timed drop.
            scene->spawnRandomBear();
            bears = scene->getBearsOnField();
        }
        EXPECT_GT(bears, 0) << "chance " << scene->getBearChance();
    }
}

}  // namespace
}  // namespace vek::test
