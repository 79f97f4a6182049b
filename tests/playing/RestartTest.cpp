// A restart brings the loaded first level back on the same scene object.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayingScene.h"
#include "model/Creature.h"
#include "model/Item.h"
#include "support/CapturedLog.h"

namespace vek::test {
namespace {

class RestartTest : public PlayingFixture {};

TEST_F(RestartTest, TheSameSceneStartsTheLevelAgain) {
    CommandRecorder commands;
    newScene(&commands);
    scene->load();
    const size_t items = scene->getItems().size();
    const size_t animals = scene->getCreatures().size();
    const size_t buildings = scene->getBuildings().size();
    ASSERT_EQ(scene->getFireworkSoundCount(), size_t{SceneGamePlay::kFireworkSounds});

    // The old run: an extra product, an extra animal, combo points, a sent truck.
    Item* stray = scene->registerItem(std::make_unique<Item>(301, profile));
    stray->setPosition(5, 5, 0);
    scene->addCreature(Creature::kCow);
    scene->comboMeter().add(10.0f, 0);
    scene->onTransportSent(1);
    scene->triggers().addTrigger("old", 1, GameTriggers::kEqual, 1, tesk::Variable());
    scene->startScreenEffect(100.0f, 100.0f, 50.0f, 1000);
    const size_t boards = scene->menu().worldItems().size();

    tesk::test::CapturedLog log;
    scene->setStatus(GAME_STATUS_RESTART);
    scene->update();
    EXPECT_EQ(log.entries().find("class=\"error\""), std::string::npos) << log.entries();
    // Nothing of the old run is loaded twice (the creatures' own life lines are warnings).
    EXPECT_EQ(log.entries().find("already exist"), std::string::npos) << log.entries();

    EXPECT_EQ(scene->getStatus(), GAME_STATUS_TO_OPEN);
    EXPECT_EQ(scene->getItems().size(), items);
    EXPECT_EQ(scene->getCreatures().size(), animals);
    EXPECT_EQ(scene->getBuildings().size(), buildings);
    EXPECT_EQ(std::count_if(scene->getItems().begin(), scene->getItems().end(),
                            [&](const std::unique_ptr<Item>& item) { return item->getPosition().x == 5.0f &&
                                                                             item->getType() == 301; }),
              0);
    EXPECT_EQ(scene->triggers().getTrigger("old"), nullptr);
    EXPECT_FLOAT_EQ(scene->comboMeter().getPoints(), 0.0f);
    EXPECT_FALSE(scene->isTripRunning());
    EXPECT_EQ(scene->getFireworkSoundCount(), size_t{SceneGamePlay::kFireworkSounds});
    EXPECT_EQ(commands.commands, (std::vector<int32_t>{0, 20}));
    EXPECT_TRUE(scene->menu().called("showResults 0"));
    EXPECT_EQ(scene->getScreenEffectState(), 0);
    EXPECT_EQ(scene->menu().worldItems().size(), boards);

    // And it plays on.
    scene->update();
    EXPECT_EQ(scene->getStatus(), GAME_STATUS_GOALS_SCREEN);
}

}  // namespace
}  // namespace vek::test
