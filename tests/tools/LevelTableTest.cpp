// The campaign table and its tool: the reader and the checks on small tables, the estimate's
// arithmetic on a few facts written here, and the shipped table read back by the game itself:
// its level list by the level database, every script it writes run on the real play scene at
// the level's place, and every level's estimate recomputed on the game's own buildings, animal
// behaviour, prices and trips.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LevelChecks.h"
#include "LevelEstimate.h"
#include "LevelFileWriter.h"
#include "LevelNames.h"
#include "LevelScriptWriter.h"
#include "LevelTable.h"
#include "hud/Faces.h"
#include "level/PlaySceneFixture.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/ItemAccounts.h"
#include "model/LevelsDatabase.h"
#include "model/TransportFleet.h"
#include "platform/gfx/RecordingDevice.h"
#include "resource/ContentManager.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "resource/ResourceData.h"
#include "script/Script.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

using namespace quorlund::levels;

// Reads in binary mode so line endings arrive unchanged: the tests below compare whole files with
// the writers' strings byte for byte. A file that cannot be opened gives an empty string and no
// failure of its own, so it shows up in the caller's check.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The table as the build laid it into the content tree, beside what the tool wrote from it.
std::vector<LevelRow> shippedRows() {
    // The expectation does not stop the test: after a refused table the rows gathered so far are
    // still returned, with the reader's message already recorded as a failure.
    std::vector<LevelRow> rows;
    std::string error;
    EXPECT_TRUE(LevelTable::read(readText("store/campaign.levels"), rows, error)) << error;
    return rows;
}

// For tables written in the tests that must read without a fault. A refusal fails the running test
// with the reader's message, and the rows are returned either way.
std::vector<LevelRow> rowsOf(const std::string& text) {
    std::vector<LevelRow> rows;
    std::string error;
    EXPECT_TRUE(LevelTable::read(text, rows, error)) << error;
    return rows;
}

// One level that every check accepts; the cases below spoil one line of it.
const char* const kSoundLevel = R"(
level 1 1_first $level_first
    giver pet  place grand_farm
    money 100  truck 1
    build well 1 @11, storage 1 @10, mixer site @4
    animals chicken 2
    goals egg 5, coins 150
    plan sell egg
    gold 2:00  silver 3:00  estimate 1:30
)";

// Swaps the first occurrence of a fragment, which must match the table's text to the space. A
// replacement may hold line breaks and so add whole lines. When the fragment is not found, the
// expectation fails and replace throws std::out_of_range at npos, so a case cannot go on with an
// unspoiled level.
std::string spoiled(const std::string& line, const std::string& replacement) {
    std::string text = kSoundLevel;
    const size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    return text.replace(at, line.size(), replacement);
}

TEST(LevelTableReadTest, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"money 5\n", "line 1: \"money\" before the first level"},
        {"level 1 1_a\n", "line 1: expected level <lid> <name> <$text key>"},
        {"level 1 1_a $level_a\n  build mixer 1 4\n", "line 2: a building's slot is written @<slot>"},
        {"level 1 1_a $level_a\n  build mill 1 @4\n", "line 2: build takes"},
        {"level 1 1_a $level_a\n  goals eggs 5\n", "line 2: \"eggs\": expected <product, animal or coins>"},
        {"level 1 1_a $level_a\n\n  gold 2:5\n", "line 3: gold takes a time m:ss"},
        {"level 1 1_a $level_a\n  money 5 goals egg 1\n", "line 2: \"goals\" cannot share a line"},
        {"level 1 1_a $level_a\n  drops bear 1 at\n", "line 2: drops takes"},
        {"level 1 1_a $level_a\n  plan upgrade mill 2\n", "line 2: plan upgrade takes"},
        {"level 1 1_a $level_a\n  weather rain\n", "line 2: unknown key \"weather\""},
        {"# nothing\n", "the table holds no level"},
    };
    for (const Case& c : cases) {
        std::vector<LevelRow> rows;
        std::string error;
        EXPECT_FALSE(LevelTable::read(c.text, rows, error)) << c.text;
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test: the wording after the quoted part may change freely.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n" << error;
    }
}

// A level stands on the level map under the face of the one whose goals and results boards give
// it: the boards take the giver from the level's number, the map from the level's spot. The
// player's own levels stand at grandpa's spot, which shows the player's face while they are new.
TEST(LevelTableReadTest, EveryLevelStandsUnderItsGiversFace) {
    for (const LevelRow& row : shippedRows()) {
        // The row's giver word becomes the code of a spot on the map, and both sides of the
        // comparison start from that code.
        const int spot = LevelNames::giverCode(row.giver);
        const Person board = Faces::levelGiver(row.lid, spot);
        // Spot 0 is taken as the player's when the boards name the player, without asking the
        // spot's usual person. With the player on the boards at another spot, the usual person of
        // that spot is compared and has to be the player.
        const Person map = board == Person::Player && spot == 0 ? Person::Player : Faces::spotPerson(spot);
        EXPECT_EQ(int(board), int(map)) << row.name << " stands at the map's spot \"" << row.giver << "\"";
    }
}

TEST(LevelTableReadTest, ARowHoldsWhatItsLinesSay) {
    const std::vector<LevelRow> rows = rowsOf(R"(
level 1 1_a $level_a   # the first
    giver pet  place town  script hand  gold 1:00
level 2 2_b $level_b
    giver alien place village money 250 truck 2 plane 1 bears 0.25
    build well 3 @11, storage 2 @10, mixer 1 @4 or butchery or dryer, bakery site @6
    animals chicken 2, cat 1
    unlock mixer 3, plane 2, sugar, bear
    stock beaten_eggs 4
    goals bread 3, coins 900, cow 2
    moles chance 0.5, beginner 2, veteran 1
    drops bear 2 at 1:30
    events FIRST_PRODUCT 327, BONUS_CERBER 0.5
    gold 3:10  silver 5:00  estimate 2:45
    plan buy cow 2, upgrade mixer 3, sell bread
    story cut scene 9
)");
    ASSERT_EQ(rows.size(), 2u);
    // The first row also shows several keys sharing one line, and that a level with its own script
    // may leave out buildings, animals and goals and still be read.
    EXPECT_TRUE(rows[0].handScript);
    EXPECT_TRUE(rows[0].after.empty());
    EXPECT_EQ(rows[0].goldMs, 60000);
    const LevelRow& b = rows[1];
    EXPECT_EQ(b.line, 4);
    EXPECT_EQ(b.after, std::vector<int>{1}) << "a level opens after the one above by default";
    EXPECT_EQ(b.place, "village");
    EXPECT_EQ(b.money, 250);
    EXPECT_EQ(b.truck, 2);
    EXPECT_FLOAT_EQ(b.bearChance, 0.25f);
    ASSERT_EQ(b.buildings.size(), 4u);
    // A building is held by its base code, here 110 for the mixer, with its level kept apart. The
    // words after "or" become base codes in the order written: butchery 130, then dryer 115.
    EXPECT_EQ(b.buildings[2].base, 110);
    EXPECT_EQ(b.buildings[2].alternatives, (std::vector<int>{130, 115}));
    // The word "site" in place of a level reads as level 0, a building still to be built.
    EXPECT_EQ(b.buildings[3].level, 0);
    // Unlocks keep the order of the line. A building's code is its base plus the level, so mixer 3
    // gives 110 + 3 = 113, while a product or an animal stands under its own number.
    EXPECT_EQ(b.unlocks, (std::vector<int>{113, 207, 308, 5}));
    ASSERT_EQ(b.goals.size(), 3u);
    // Coins are a goal like any product and carry the uid 400, so 900 coins is an entry with that
    // uid and a count of 900.
    EXPECT_EQ(b.goals[1].uid, 400);
    // The slots are fixed by the kind of mole and not by the order of the words: beginner goes to
    // 0 and veteran to 2.
    EXPECT_EQ(b.moles[0], 2);
    EXPECT_EQ(b.moles[2], 1);
    ASSERT_EQ(b.drops.size(), 1u);
    EXPECT_EQ(b.drops[0].timeMs, 90000);
    EXPECT_EQ(b.events[1].name, "BONUS_CERBER");
    ASSERT_EQ(b.plan.size(), 3u);
    EXPECT_EQ(b.plan[1].kind, PlanEntry::kUpgrade);
    // In an upgrade entry the count holds the level to reach, not a number of pieces: "upgrade
    // mixer 3" gives 3.
    EXPECT_EQ(b.plan[1].count, 3);
    EXPECT_EQ(b.story, "cut scene 9");
}

TEST(LevelChecksTest, ASoundLevelPasses) {
    // This is the ground for the cases below: the unspoiled level gives no fault, so whatever they
    // report comes from the fragment they replace.
    EXPECT_TRUE(LevelChecks::check(rowsOf(kSoundLevel)).empty());
}

TEST(LevelChecksTest, EveryFaultIsNamed) {
    struct Case {
        const char* line;
        const char* replacement;
        const char* fault;
    };
    // Several cases sit right on a limit. With 150 coins given, the goal of 150 is met at the
    // start. A silver time of 2:00 equals the gold time and is refused, as it must be longer. Slot
    // 10 belongs to the storage, so a mixer there is outside slots 1 to 9.
    const Case cases[] = {
        {"level 1 1_first $level_first", "level 2 2_first $level_first", "lids run 1, 2, 3"},
        {"level 1 1_first $level_first", "level 1 1_first $level_other",
         "the text key of 1_first is $level_first"},
        {"level 1 1_first $level_first", "level 1 first $level_first", "a name is the lid"},
        {"giver pet", "giver mole", "unknown giver"},
        {"place grand_farm", "place moon", "unknown place"},
        {"money 100", "money 150", "won by waiting"},
        {"animals chicken 2", "animals chicken 2, cow 2\n goals cow 2", "met by the animals the level gives"},
        {"build well 1 @11, ", "build ", "a built well on slot 11"},
        {"mixer site @4", "mixer site @10", "stand on slots 1 to 9"},
        {"mixer site @4", "mixer site @4, dryer 1 @4", "two buildings on slot 4"},
        {"truck 1", "truck 0", "needs the truck to sell"},
        {"plan sell egg", "plan buy cow 1", "plan sell <product>"},
        {"estimate 1:30", "estimate 2:30", "above the gold time"},
        {"silver 3:00", "silver 2:00", "silver time must be longer"},
        {"goals egg 5, coins 150", "goals egg 5, coins 150, bear 1", "a bear that drops in"},
        {"plan sell egg", "plan sell egg, upgrade mixer 2", "upgrade to level 2 needs"},
        {"money 100", "money 100 bears 0.2", "\"unlock bear\""},
        {"truck 1", "truck 1\n moles chance 0.3", "moles need both"},
        {"truck 1", "truck 1\n events FIRST_PRODUCT 328", "needs a cow"},
        {"truck 1", "truck 1\n events RAIN 1", "unknown event RAIN"},
        {"giver pet", "giver pet script hand", "takes its set-up from its script"},
    };
    for (const Case& c : cases) {
        // One spoiled fragment may break more than one rule, so the faults are joined and the
        // expected one may stand anywhere among them. Other faults do not fail the case, but they
        // are printed when the expected one is absent.
        const std::vector<std::string> faults = LevelChecks::check(rowsOf(spoiled(c.line, c.replacement)));
        std::string all;
        for (const std::string& fault : faults) {
            all += fault + "\n";
        }
        EXPECT_NE(all.find(c.fault), std::string::npos) << c.replacement << " gave:\n" << all;
    }
}

TEST(LevelWritersTest, TimesAreWrittenAsTheLevelListAndTheScriptsReadThem) {
    // 150000 ms are 150 s, or 2 minutes and 30 seconds. The part after the dot is seconds and not
    // a fraction of a minute, and it keeps two digits: 65000 ms give 1.05, since 1.5 could not be
    // told from 1.50.
    EXPECT_EQ(LevelFileWriter::minutesDotSeconds(150000), "2.30");
    EXPECT_EQ(LevelFileWriter::minutesDotSeconds(65000), "1.05");
    EXPECT_EQ(LevelTable::parseTime("10:05"), 605000);
    EXPECT_EQ(LevelTable::formatTime(605000), "10:05");
    const std::string script = LevelScriptWriter::write(rowsOf(kSoundLevel)[0]);
    EXPECT_NE(script.find("Scene:setGoldTime(2, 0)"), std::string::npos) << script;
    // The bare base code 110 marks the mixer as not yet built, where a built one would have its
    // level added. The level argument is still 1, although the row itself holds level 0 for a
    // site.
    EXPECT_NE(script.find("Scene:addBuilding(110, 1, 4)"), std::string::npos) << "a site is level 1\n"
                                                                              << script;
    EXPECT_NE(script.find(LevelScriptWriter::kMarker), std::string::npos);
}

// Facts written here: one animal laying every 20 s, a one-input building of 10 s a cycle, a
// truck of 25 s carrying 40 units.
class FewFacts : public LevelFacts {
public:
    // The fields are the first input, the second input, the output and the cycle in milliseconds,
    // with 0 for no second input. Here 301 becomes 302 in 10 s, and other bases get an empty
    // recipe.
    Recipe recipe(int base, int level) const override {
        return base == 110 ? Recipe{301, 0, 302, 10000} : Recipe{};
    }
    int animalProduct(int type) const override { return type == 1 ? 301 : 0; }
    int animalCycleMs(int) const override { return 20000; }
    // 111 is the mixer's base 110 plus level 1, the code under which its building is priced.
    // Anything not listed costs 20.
    int price(int uid) const override { return uid == 301 ? 5 : uid == 302 ? 10 : uid == 111 ? 200 : 20; }
    int storageSize(int) const override { return 1; }
    int storageCapacity(int) const override { return 100; }
    int tripMs(int, int) const override { return 25000; }
    int transportCapacity(int, int) const override { return 40; }
    int wellWater(int) const override { return 5; }
    int wellFee(int) const override { return 15; }
};

TEST(LevelEstimateTest, TheArithmeticFollowsTheChain) {
    // Two hens lay the 5 eggs in 2 s + 20 s + 2 x 20 s; the tenth and 10 s make 78.2, so 80 s.
    LevelRow row = rowsOf(kSoundLevel)[0];
    // The level's own goals are replaced so that one goal at a time drives the estimate. Five eggs
    // from two hens take three rounds, the last for a single egg.
    row.goals = {{301, 5}};
    Estimate estimate = LevelEstimate::of(row, FewFacts());
    EXPECT_TRUE(estimate.problems.empty());
    EXPECT_EQ(estimate.ms, 80000) << estimate.workings;
    EXPECT_EQ(estimate.costs, 15) << "one refill of the well for five eggs";

    // Three beaten eggs from the mixer still to build: three cycles of 10 s after the first egg at
    // 22 s, 1 s to hand over: 53 s; the mixer's 200 coins are more than the level gives.
    row.goals = {{302, 3}};
    estimate = LevelEstimate::of(row, FewFacts());
    // 22 s + 30 s + 1 s are 53 s. A tenth more and 10 s make 68.3 s, which is brought up to 70 s.
    EXPECT_EQ(estimate.ms, 70000) << estimate.workings;
    // An assertion and not an expectation, because the next line reads the first problem. The 215
    // coins there are the mixer's 200 and one refill of the well for 15, against the 100 the level
    // gives.
    ASSERT_EQ(estimate.problems.size(), 1u);
    EXPECT_NE(estimate.problems[0].find("costs 215 coins"), std::string::npos) << estimate.problems[0];

    // 150 coins from 100: 50 and the well's fee of 15 make 65 coins in eggs (13 of them).
    row.goals = {{400, 150}};
    row.money = 100;
    estimate = LevelEstimate::of(row, FewFacts());
    EXPECT_TRUE(estimate.problems.empty());
    EXPECT_NE(estimate.workings.find("egg 13"), std::string::npos) << estimate.workings;

    // No hen: nothing lays the eggs.
    row.animals.clear();
    // The goal of 150 coins stays from the case before and the plan still sells eggs, so the empty
    // animal list is the one thing that changed.
    estimate = LevelEstimate::of(row, FewFacts());
    ASSERT_FALSE(estimate.problems.empty());
    EXPECT_NE(estimate.problems[0].find("no chicken lays the egg"), std::string::npos)
        << estimate.problems[0];
}

// The game's own answers: its buildings at each level, its animals' behaviour script, its prices,
// storage and transports.
class GameFacts : public LevelFacts {
public:
    // The buildings' sounds and models go with a content group of their own, released before the
    // sound manager closes at the end of the program.
    GameFacts() {
        // Pushed before anything is loaded, so that what the answers load later falls into this
        // group. The destructor's PopGroup is its counterpart, and the two must stay paired.
        tesk::ContentManager::getInstance()->PushGroup("level-facts");
        tesk::ResourceData behaviour("store/scripts/ai/animals.lua",
                                     readText("store/scripts/ai/animals.lua"));
        animals_ = tesk::Script::createFromResource(behaviour);
        // The script has to run once before its tables can be read by name. The null test comes
        // first, so a script that could not be created is reported and not executed.
        EXPECT_TRUE(animals_ != nullptr && animals_->Execute());
    }
    // The buildings are locals of the answering methods and are gone by now. What stays in
    // recipes_ is plain numbers, so nothing there refers to the released group.
    ~GameFacts() override { tesk::ContentManager::getInstance()->PopGroup(); }

    Recipe recipe(int base, int level) const override {
        // One number for the pair: base 110 at level 4 gives 1104. Pairs stay distinct as long as
        // a level has one digit.
        const int key = base * 10 + level;
        if (!recipes_.count(key)) {
            // Built once for each base and level, read and dropped; later questions are answered
            // from the map. The code is base + 1, a built building and not a site, and it works on
            // the scratch profile, so asking leaves the shared one alone.
            Building building(base + 1, level, 0, &scratch_);
            recipes_[key] = Recipe{building.getInput1(), building.getInput2(), building.getOutput(),
                                   static_cast<int>(building.getDuration())};
        }
        return recipes_.at(key);
    }
    int animalProduct(int type) const override {
        const Diluculum::ScriptValue product = (*animals_)["PRODUCT"][Diluculum::ScriptValue(type)].value();
        // An entry that is not a number, as for an animal without a product, answers 0, which
        // stands for nothing laid.
        return product.type() == Diluculum::ScriptValue::Number ? product.asInteger() : 0;
    }
    // Hungry again, a walk to the grass, the meal and laying.
    int animalCycleMs(int type) const override {
        // Unlike the product, these entries are read as numbers without a test of their type, so
        // the animal asked about must have an entry in HUNGRY_AFTER_MS.
        return static_cast<int>(
                   (*animals_)["HUNGRY_AFTER_MS"][Diluculum::ScriptValue(type)].value().asNumber() +
                   (*animals_)["EAT_MS"].value().asNumber()) +
               kWalkAndLayMs;
    }
    int price(int uid) const override { return ProfileManager::getInstance()->getPrice(uid); }
    int storageSize(int uid) const override { return ProfileManager::getInstance()->getStorageSize(uid); }
    int storageCapacity(int level) const override {
        // A new account for each question, so the level set for one answer cannot carry over into
        // the next. The transport answers below do the same with a new fleet.
        ItemAccounts accounts;
        accounts.setStorageLevel(level);
        return accounts.capacity();
    }
    int tripMs(int transport, int level) const override {
        TransportFleet fleet;
        fleet.setLevel(transport, level);
        return static_cast<int>(fleet.levelTripTime(transport));
    }
    int transportCapacity(int transport, int level) const override {
        TransportFleet fleet;
        fleet.setLevel(transport, level);
        return fleet.capacity(transport);
    }
    int wellWater(int level) const override {
        // 101 is the code of the well and 11 its slot on the farm, the same slot that slotTag maps
        // to the well's tag.
        Building well(101, level, 11, &scratch_);
        return well.getWellCapacity();
    }
    int wellFee(int level) const override {
        Building well(101, level, 11, &scratch_);
        return well.getFee();
    }

private:
    // A fixed share in milliseconds, the same for each animal. It is written here and not read
    // from the behaviour script, so a change to walking or laying in the game does not move the
    // estimates by itself.
    static constexpr int kWalkAndLayMs = 3000;
    std::unique_ptr<tesk::Script> animals_;
    // The answers are const in the interface, yet buildings need a profile they may change and the
    // recipes are stored on first use, hence mutable on both.
    mutable ProfileManager scratch_;
    mutable std::map<int, Recipe> recipes_;
};

// The position of the location's tag for a farm slot.
tesk::Vector3f slotTag(tesk::MOModel& location, int slot) {
    // Slots 10 and 11 have tags of their own and the others are numbered: slot 4 is looked up as
    // tag_buildings_4.
    const std::string name = slot == 10   ? "tag_storage"
                             : slot == 11 ? "tag_well"
                                          : "tag_buildings_" + std::to_string(slot);
    tesk::MOTag* tag = location.getTag(name);
    EXPECT_NE(tag, nullptr) << name;
    // A location without the tag has already failed the expectation. Returning here keeps the null
    // pointer from being used and lets the test go on to the next slot.
    if (tag == nullptr) {
        return {};
    }
    tesk::Matrix4f matrix;
    tag->getMatrix(matrix);
    return matrix.getTranslation();
}

class LevelTableTest : public PlaySceneFixture {
protected:
    // Loads do not keep what they drew: the level tests look at the scene, not at the device.
    void SetUp() override {
        PlaySceneFixture::SetUp();
        device()->setKeepRecords(false);
    }
    // The device belongs to the environment the tests share and outlives this one, so recording is
    // switched on again for those that look at what was drawn.
    void TearDown() override { device()->setKeepRecords(true); }
    static tesk::gfx::RecordingDevice* device() {
        // The cast is unchecked and holds as long as the environment's renderer runs on a
        // recording device.
        return static_cast<tesk::gfx::RecordingDevice*>(PlayEnvironment::get().renderer->getDevice());
    }
};

TEST_F(LevelTableTest, TheLevelListReadsBackAsTheTableSaysIt) {
    const std::vector<LevelRow> rows = shippedRows();
    ASSERT_GE(rows.size(), 93u) << "every level the story names: indexes 0 to 92";
    EXPECT_TRUE(LevelChecks::check(rows).empty());
    // The text is written afresh and compared with the built file, and the database below reads
    // the fresh text. A stale file therefore fails the comparison without hiding whether the list
    // reads back.
    const std::string written = LevelFileWriter::write(rows);
    EXPECT_EQ(readText("store/levels.xml"), written) << "the build's level list is this table's";

    LevelsDatabase database;
    tesk::ResourceData resource("store/levels.xml", written);
    ASSERT_TRUE(database.updateData(resource));
    const std::vector<LevelInfo*> levels = database.getAllLevels();
    // The loop pairs rows and levels by position, so unequal sizes must end the test before an
    // index runs past the end.
    ASSERT_EQ(levels.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& row = rows[i];
        const LevelInfo& level = *levels[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(level.lid, row.lid);
        EXPECT_EQ(level.index, row.lid - 1);
        EXPECT_EQ(level.name, row.name);
        EXPECT_EQ(level.script, row.name);
        EXPECT_EQ(level.localizedName, row.titleKey);
        EXPECT_EQ(level.scene, "scene_" + row.place);
        EXPECT_EQ(level.giver, LevelNames::giverCode(row.giver));
        EXPECT_NEAR(static_cast<double>(level.time), row.goldMs, 1.0)
            << "minutes.seconds read back to the ms";
        std::vector<int> after;
        // Reduced to lids so that the lists compare directly, order included.
        for (const LevelRequirement& requirement : level.requirements) {
            after.push_back(requirement.lid);
        }
        EXPECT_EQ(after, row.after);
    }
}

TEST_F(LevelTableTest, EveryWrittenScriptSetsUpItsLevelOnTheRealScene) {
    for (const LevelRow& row : shippedRows()) {
        // A level with a script written by hand takes its set-up from that script, so there is no
        // written text to compare and the row does not describe its scene.
        if (row.handScript) {
            continue;
        }
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readText("store/scripts/levels/" + row.name + ".lua"), LevelScriptWriter::write(row))
            << "the build's script is this table's";
        // The scene is given a location but no level, so the profile must name the level before
        // the scene is made and loaded.
        profile->setCurrentLevel(row.name);
        // Opened before the scene exists so that messages from its making and loading are caught
        // as well as later ones.
        tesk::test::CapturedLog log;
        TestPlayScene scene(nullptr, locationOfScene("scene_" + row.place));
        scene.load();
        EXPECT_EQ(profile->getMoney(), row.money);
        EXPECT_EQ(profile->getTransportLevel(1), row.truck);
        EXPECT_EQ(profile->getTransportLevel(2), row.plane);

        ASSERT_NE(scene.getLocationModel(), nullptr);
        // Equal counts, together with each entry being found by its slot below, leave no room for
        // a building the table does not name.
        ASSERT_EQ(scene.getBuildings().size(), row.buildings.size());
        for (const BuildingEntry& entry : row.buildings) {
            const Building* found = nullptr;
            for (const std::unique_ptr<Building>& building : scene.getBuildings()) {
                found = building->getFarmSlot() == entry.slot ? building.get() : found;
            }
            ASSERT_NE(found, nullptr) << "slot " << entry.slot;
            // A site reports the bare base, 110 for a mixer, and a built one the base plus its
            // level, 113 for a mixer at level 3.
            EXPECT_EQ(found->getLevelCode(), entry.level == 0 ? entry.base : entry.base + entry.level);
            const tesk::Vector3f at = slotTag(*scene.getLocationModel(), entry.slot);
            EXPECT_LT((found->getPosition() - at).length(), 0.01f)
                << "slot " << entry.slot << " stands at its tag";
            // The slot's record starts with one code for the entry itself, then the alternatives
            // in table order. "mixer 1 @4 or butchery or dryer" gives a count of 3, with 130 + 1 =
            // 131 and 115 + 1 = 116 at places 1 and 2.
            const ItemAccounts::FarmSlotRecord& history = profile->getFarmSlotRecord(entry.slot);
            ASSERT_EQ(history.count, static_cast<int32_t>(1 + entry.alternatives.size()));
            for (size_t i = 0; i < entry.alternatives.size(); ++i) {
                EXPECT_EQ(history.codes[i + 1], entry.alternatives[i] + 1);
            }
        }
        std::map<int, int> animals;
        const tesk::Rect field = scene.getFieldRect();
        for (const Creature* creature : scene.getCreatures()) {
            ++animals[creature->getType()];
            // Standing in the field before the first frame: nothing hangs in the air while the
            // goals and the notes hold the world still.
            const tesk::Vector3f at = creature->getPosition();
            EXPECT_FLOAT_EQ(at.z, 0.0f) << LevelNames::countableWord(creature->getType());
            EXPECT_NE(creature->getAction(), Creature::kFall);
            EXPECT_TRUE(at.x >= field.left && at.x <= field.right && at.y >= field.top && at.y <= field.bottom)
                << LevelNames::countableWord(creature->getType()) << " at (" << at.x << ", " << at.y << ")";
        }
        std::map<int, int> expected;
        for (const CountEntry& animal : row.animals) {
            // Added and not assigned, so an animal listed twice in a row counts with its sum.
            // Comparing whole maps then catches an animal too many as well as one too few.
            expected[animal.uid] += animal.count;
        }
        EXPECT_EQ(animals, expected);
        for (int code : row.unlocks) {
            EXPECT_TRUE(profile->isPurchaseUnlocked(code)) << code;
        }
        for (const CountEntry& stock : row.stock) {
            EXPECT_EQ(profile->getItemCount(stock.uid), stock.count) << LevelNames::countableWord(stock.uid);
        }
        ASSERT_EQ(profile->getGoals().size(), row.goals.size());
        // Goals are compared by position: the scene must keep the order in which the table lists
        // them.
        for (size_t i = 0; i < row.goals.size(); ++i) {
            EXPECT_EQ(profile->getGoals()[i].uid, row.goals[i].uid);
            EXPECT_EQ(profile->getGoals()[i].target, row.goals[i].count);
        }
        EXPECT_EQ(scene.getGoldTime(), row.goldMs);
        EXPECT_EQ(scene.getSilverTime(), row.silverMs);
        EXPECT_FLOAT_EQ(scene.getBearChance(), row.bearChance);
        EXPECT_FLOAT_EQ(scene.getMoleChance(), row.moleChance);
        for (int kind = 0; kind < 3; ++kind) {
            EXPECT_EQ(scene.getMoleCount(kind), row.moles[kind]) << "mole kind " << kind;
        }
        ASSERT_EQ(scene.getDropTriggers().size(), row.drops.size());
        for (size_t i = 0; i < row.drops.size(); ++i) {
            EXPECT_EQ(scene.getDropTriggers()[i].time, row.drops[i].timeMs);
            EXPECT_EQ(scene.getDropTriggers()[i].type, row.drops[i].type);
            EXPECT_EQ(scene.getDropTriggers()[i].count, row.drops[i].count);
        }
        for (const EventEntry& event : row.events) {
            float value = 0.0f;
            EXPECT_TRUE(scene.findGlobalEvent(event.name, value)) << event.name;
            EXPECT_FLOAT_EQ(value, event.value) << event.name;
        }
        // Read after the checks, so messages they caused count too. Any mention of SceneFarm fails
        // the level, whether or not it was logged as an error.
        const std::string entries = log.entries();
        EXPECT_EQ(entries.find("SceneFarm"), std::string::npos) << entries;
        EXPECT_EQ(entries.find("class=\"error\""), std::string::npos) << entries;
    }
}

TEST_F(LevelTableTest, EveryEstimateHoldsOnTheGamesRecipes) {
    // One object serves the whole loop, so a building's recipe is worked out once and reused by
    // the levels that follow.
    const GameFacts facts;
    for (const LevelRow& row : shippedRows()) {
        if (row.handScript) {
            continue;
        }
        SCOPED_TRACE(row.name);
        const Estimate estimate = LevelEstimate::of(row, facts);
        std::string problems;
        for (const std::string& problem : estimate.problems) {
            problems += problem + "\n";
        }
        EXPECT_TRUE(estimate.problems.empty()) << problems << estimate.workings;
        // A recipe or a price may move a little under the table; a level whose arithmetic moved
        // by more than a tenth (or 5 s) wants its estimate and medal times looked at again.
        const int slack = std::max(5000, row.estimateMs / 10);
        EXPECT_LE(std::abs(estimate.ms - row.estimateMs), slack)
            << "estimate " << LevelTable::formatTime(estimate.ms) << " in the table "
            << LevelTable::formatTime(row.estimateMs) << "\n"
            << estimate.workings;
        // Checked on the recomputed time because the slack could hide an overrun: with 1:30 in the
        // table and gold at 1:35, a recomputed 1:38 is within 9 s and still too slow for gold.
        EXPECT_LE(estimate.ms, row.goldMs) << "the gold time asks for less than the arithmetic allows";
    }
}

// Working a product must pay: at every level of every building, what comes out sells for more
// than what goes in (a level takes as many of each input as it gives of the product).
TEST_F(LevelTableTest, EveryProductSellsForMoreThanWhatItIsMadeOf) {
    const GameFacts facts;
    int recipes = 0;
    // Bases run in steps of 5, each with levels 1 to 4. Codes without a building that makes
    // something are passed over by the test for output 0, so gaps in the range do no harm.
    for (int base = 110; base <= 180; base += 5) {
        for (int level = 1; level <= 4; ++level) {
            const LevelFacts::Recipe recipe = facts.recipe(base, level);
            if (recipe.output == 0) {
                continue;
            }
            ++recipes;
            int inputs = 0;
            for (int input : {recipe.input1, recipe.input2}) {
                if (input != 0) {
                    // An input priced at 0 would add nothing to the sum and let a worthless recipe
                    // pass, so each input must have a price of its own.
                    EXPECT_GT(facts.price(input), 0) << "input " << input << " of building " << base;
                    inputs += facts.price(input);
                }
            }
            // Strictly more: a product that sells for exactly the price of its inputs fails, since
            // the work would earn nothing.
            EXPECT_GT(facts.price(recipe.output), inputs)
                << "building " << base << " level " << level << " makes " << recipe.output << " from "
                << recipe.input1 << " and " << recipe.input2;
        }
    }
    // Without this the test would pass with nothing compared if each recipe came back empty.
    EXPECT_GT(recipes, 0) << "no recipe was read";
}

}  // namespace
}  // namespace vek::test
