// A restart, from the results' "Play again" or the pause menu's question, gives the level as a
// fresh start gives it: the scene is made anew by its holder as the screen manager holds it,
// whatever the old run left behind (a finished level, a speed-up, an armed sweep, a queued note,
// script events, extra entities, combo points, a sent truck).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "PlayingScene.h"
#include "graphics/Camera.h"
#include "level/GameTutorial.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/Item.h"
#include "screens/GameScreenScene.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

constexpr const char* kLevel = "2_fresh_eggs";
constexpr int32_t kSpeedUpProduct = 328;

// What a player's level is made of, as one text that names each part.
std::string stateOf(SceneGamePlay& scene, ProfileManager& profile) {
    std::ostringstream out;
    out << "status";
    for (const int32_t status : scene.statusStack()) {
        out << ' ' << status;
    }
    out << "\nfinished " << scene.isLevelFinished() << " speed-up " << scene.getSpeedUpSeconds() << " sweep "
        << scene.isCollectArmed() << " collected " << scene.getCollectedCount();
    const GameTutorial& tutorial = *scene.getTutorial();
    out << "\ntutorial " << tutorial.isActive() << " step " << tutorial.getStep() << " notes";
    for (const int32_t note : tutorial.getNoteQueue()) {
        out << ' ' << note;
    }
    out << "\nevents";
    for (const auto& [name, value] : scene.getGlobalEvents()) {
        out << ' ' << name << '=' << value;
    }
    out << "\ncombo " << scene.getComboPoints() << " cap " << scene.getComboCap() << " frozen "
        << scene.isComboDecayFrozen();
    out << "\nmoles " << scene.getMoleChance() << ' ' << scene.getMoleCount(0) << ' ' << scene.getMoleCount(1) << ' '
        << scene.getMoleCount(2) << " spawned " << scene.getMolesSpawned() << " bears " << scene.getBearChance()
        << ' ' << scene.getBearsOnField();
    out << "\ndrops";
    for (const DropTrigger& drop : scene.getDropTriggers()) {
        out << ' ' << drop.time << ':' << drop.type << 'x' << drop.count << (drop.fired ? "!" : "");
    }
    std::vector<int32_t> animals;
    for (const Creature* creature : scene.getCreatures()) {
        animals.push_back(creature->getType());
    }
    std::sort(animals.begin(), animals.end());
    out << "\nanimals";
    for (const int32_t type : animals) {
        out << ' ' << type;
    }
    out << "\nbuildings";
    for (const auto& building : scene.getBuildings()) {
        out << ' ' << building->getType() << '@' << building->getFarmSlot();
    }
    out << "\nitems";
    for (const auto& item : scene.getItems()) {
        out << ' ' << item->getType();
    }
    out << " moles and targets " << scene.getMolesAndTargets().size();
    out << "\ntrips " << scene.getTripState(1) << ' ' << scene.getTripState(2) << ' ' << scene.isTripRunning() << ' '
        << scene.isMoving(1) << ' ' << scene.isMoving(2);
    out << "\neffect " << scene.getScreenEffectState() << " cursor " << scene.getCursorMode() << " achievements "
        << scene.getAchievementsThisLevel() << " camera lock " << scene.getCameraLockOwner() << ' '
        << scene.isCameraLocked() << " triggers " << scene.triggers().size() << " boards "
        << scene.getMenu()->worldItems().size();
    const tesk::Vector3f eye = scene.getCamera()->getPosition();
    out << "\ncamera " << eye.x << ' ' << eye.y << ' ' << eye.z << " zoom " << scene.getZoomLevel() << ' '
        << scene.getZoomBlend();
    out << "\nmoney " << profile.getMoney() << " goals";
    for (const auto& goal : profile.getGoals()) {
        out << ' ' << goal.uid << ':' << goal.target << (goal.reached ? "!" : "");
    }
    out << " extra storage " << profile.getExtraStorageCapacity() << '\n';
    return out.str();
}

class RestartTest : public PlayingFixture {
protected:
    void SetUp() override {
        PlayingFixture::SetUp();
        scene.reset();
        profile->setCurrentLevel(kLevel);
    }
    void TearDown() override {
        holder.reset();
        PlayingFixture::TearDown();
    }
    // The level as the screen manager starts it, stepped to its goals pop-up.
    void open() {
        holder.reset();
        commands.commands.clear();
        holder = std::make_unique<GameScreenScene>(kLocationPlayerFarm, [this] {
            return std::make_unique<TestPlayScene>(&commands, kLocationPlayerFarm);
        });
        holder->load();
        frame();
        frame();
        ASSERT_EQ(play().getStatus(), GAME_STATUS_GOALS_SCREEN);
    }
    void frame() {
        tick(16);
        holder->frame();
    }
    SceneGamePlay& play() { return *static_cast<SceneGamePlay*>(holder->scene()); }

    // A run played into every corner the restart must forget.
    void playARun() {
        SceneGamePlay& run = play();
        run.setStatus(GAME_STATUS_PLAY);
        frame();
        run.onPointerDown(640, 500, 1);
        Item* speedUp = run.registerItem(std::make_unique<Item>(kSpeedUpProduct, profile));
        speedUp->setPosition(5, 5, 0);
        run.pickupItem(*speedUp);
        run.registerItem(std::make_unique<Item>(301, profile))->setPosition(15, 15, 0);
        run.addCreature(Creature::kCow);
        run.comboMeter().add(10.0f, 0);
        run.onTransportSent(1);
        run.triggers().addTrigger("old", 1, GameTriggers::kEqual, 1, tesk::Variable());
        run.luaSendGlobalEvent({Diluculum::ScriptValue("OLD_EVENT"), Diluculum::ScriptValue(2.0)});
        run.startScreenEffect(100.0f, 100.0f, 50.0f, 1000);
        frame();
        ASSERT_GT(run.getSpeedUpSeconds(), 0.0f);
        ASSERT_TRUE(run.isCollectArmed());
        // The cow's first-time note comes due as the level ends: it waits in the queue, which the
        // results keep from showing.
        tick(2100);
        run.finishLevel();
        ASSERT_TRUE(run.isLevelFinished());
        frame();
        ASSERT_FALSE(run.getTutorial()->getNoteQueue().empty());
    }

    std::unique_ptr<GameScreenScene> holder;
    CommandRecorder commands;
};

TEST_F(RestartTest, PlayAgainGivesTheLevelAsAFreshStartGivesIt) {
    open();
    playARun();
    ASSERT_EQ(play().getStatus(), GAME_STATUS_RESULTS_SCREEN);
    commands.commands.clear();

    tesk::test::CapturedLog log;
    // The results' "Play again" puts the restart in the results' place.
    play().statusStack().back() = GAME_STATUS_RESTART;
    frame();
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
    EXPECT_EQ(commands.commands, (std::vector<int32_t>{0, 20})) << "the loading picture, then the level again";
    frame();
    frame();
    ASSERT_EQ(play().getStatus(), GAME_STATUS_GOALS_SCREEN);
    const std::string restarted = stateOf(play(), *profile);

    open();
    EXPECT_EQ(restarted, stateOf(play(), *profile));
}

}  // namespace
}  // namespace vek::test
