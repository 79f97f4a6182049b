// The level that brings the dog, played by the automated player, who buys the dog the goals ask
// for and clicks a bear as a player does (a second after it lands, then a click every 0.75 s):
// no bear takes a hen or a sheep, and the level is won within its silver time. A few runs of
// their own, so that the bears land in other places each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "campaign/LevelRun.h"
#include "level/SceneGamePlay.h"
#include "model/Creature.h"
#include "model/ProfileManager.h"

namespace vek::test {
namespace {

constexpr int32_t kDogLevelLid = 10;
// The player is looked at every second.
constexpr int kFramesPerLook = 20;
// An animal that vanishes this near a bear was its prey (a bear strikes from 160 away; a second
// of walking on either side).
constexpr float kPreyReach = 300.0f;

struct Seen {
    int32_t type;
    tesk::Vector3f position;
};

class DogLevelTest : public LevelRun, public ::testing::WithParamInterface<uint32_t> {
protected:
    int32_t animals(int32_t type) const {
        int32_t count = 0;
        for (const Creature* creature : scene->getCreatures()) {
            count += !creature->isDead() && creature->getType() == type ? 1 : 0;
        }
        return count;
    }
    // The hens and sheep on the field by their serial number, and where the bears are, on the ground
    // plane (a bear dropping in is high above its spot).
    void look(std::map<int32_t, Seen>& prey, std::vector<tesk::Vector3f>& bears) const {
        prey.clear();
        bears.clear();
        for (const Creature* creature : scene->getCreatures()) {
            if (creature->getType() == Creature::kBear) {
                const tesk::Vector3f at = creature->getPosition();
                bears.emplace_back(at.x, at.y, 0.0f);
            } else if (!creature->isDead() &&
                       (creature->getType() == Creature::kChicken || creature->getType() == Creature::kSheep)) {
                const tesk::Vector3f at = creature->getPosition();
                prey[creature->getId()] = {creature->getType(), tesk::Vector3f(at.x, at.y, 0.0f)};
            }
        }
    }
};

TEST_P(DogLevelTest, NoBearTakesAnAnimalAndTheLevelIsWon) {
    const LevelInfo* level = nullptr;
    for (const LevelInfo* shipped : profile->getAllLevels()) {
        level = shipped->lid == kDogLevelLid ? shipped : level;
    }
    ASSERT_NE(level, nullptr);
    profile->resetProgress();
    profile->setTutorialOff(1);
    tesk::Random::getInstance()->seed(GetParam());
    open(TutorialLevel{level->name.c_str(), level->index, 0}, true);
    ASSERT_NE(scene, nullptr);
    LevelPlayer player(*scene, *PlayEnvironment::get().renderer, [this] { frame(); });
    const auto silver = static_cast<uint32_t>(scene->getSilverTime());
    const int frames = static_cast<int>(2 * silver / kFrameMs);
    std::map<int32_t, Seen> prey;
    std::vector<tesk::Vector3f> bears;
    look(prey, bears);
    int32_t bearsMet = 0;
    for (int played = 0; played < frames && !scene->isLevelFinished(); played += kFramesPerLook) {
        player.play(kQuickPace, kFramesPerLook);
        std::map<int32_t, Seen> preyNow;
        std::vector<tesk::Vector3f> bearsNow;
        look(preyNow, bearsNow);
        bearsMet = std::max(bearsMet, static_cast<int32_t>(bearsNow.size()));
        for (const auto& [id, animal] : prey) {
            if (preyNow.count(id) != 0) {
                continue;
            }
            float nearestBear = kPreyReach + 1.0f;
            for (const tesk::Vector3f& bear : bears) {
                nearestBear = std::min(nearestBear, tesk::Vector3f::distance(bear, animal.position));
            }
            EXPECT_GT(nearestBear, kPreyReach) << (animal.type == Creature::kSheep ? "a sheep" : "a hen")
                                               << " taken by a bear at frame " << played
                                               << ", the player's last action: " << player.lastAction();
        }
        prey = std::move(preyNow);
        bears = std::move(bearsNow);
    }
    EXPECT_GT(bearsMet, 0) << "the level sent no bear";
    EXPECT_GT(animals(Creature::kDog), 0) << "the dog the goals ask for";
    const uint32_t levelClock = tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total;
    const uint32_t timeMs = levelClock - static_cast<uint32_t>(scene->getLevelStartTime());
    EXPECT_TRUE(scene->isLevelFinished()) << "not won; the player's last action: " << player.lastAction();
    EXPECT_LE(timeMs, silver);
}

INSTANTIATE_TEST_SUITE_P(Runs, DogLevelTest, ::testing::Values(10u, 23757u, 39595u, 55433u, 63352u, 71271u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace vek::test
