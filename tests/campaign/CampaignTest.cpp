// A new profile moved through the whole shipped campaign by the game's screen manager, level by
// level in the order the levels open: each level is started as the hub's play command starts it,
// its story (where it has one) ends, and the level is won with gold the way the play scene wins
// it, then left. The stories come before their levels, the outro follows the last level, the
// hub's places open as the levels are finished, and the profile read back from its file holds
// every medal. The scenes are stand-ins that record what the screen manager made of them (the
// levels themselves are played to their goals by the played-levels test); the screen manager,
// the profile, its file and the level list are the game's own. The hub shows a place when the
// profile has its stage, which is what is checked here.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Timer.h"
#include "level/LevelScreen.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "screens/ISceneFactory.h"
#include "screens/IScreenDevice.h"
#include "screens/IScreenScene.h"
#include "screens/ScreenCodes.h"
#include "screens/UserMenuManager.h"
#include "support/FrameDevice.h"
#include "support/TempDir.h"

namespace vek {
namespace {

// The story kind the screen manager opens each of these level indexes with.
const std::map<int32_t, int32_t> kStoryBeforeIndex = {
    {0, 8},   {7, 26},  {12, 13}, {15, 9},  {17, 10}, {19, 11}, {20, 15}, {35, 14}, {49, 16},
    {50, 18}, {65, 17}, {79, 20}, {80, 21}, {87, 22}, {88, 23}, {89, 24}, {91, 25}, {92, 27},
};
constexpr int32_t kLastLevelIndex = 89;
constexpr int32_t kOutro = 27;
constexpr int32_t kAfterOutro = 25;
constexpr uint32_t kWinMs = 120000;
constexpr int kGold = 2;

// A scene the screen manager made: its kind (the play location for a level) and what it is told.
struct Made {
    int32_t kind = -1;
    int32_t status = 0;
    bool finished = false;
};

// Loads as a scene of the game does: its progress shows on the loading window, in frames of
// their own.
class StandInScene : public IScreenScene {
public:
    StandInScene(std::shared_ptr<Made> made, UserMenuManager* screens) : made_(std::move(made)), screens_(screens) {}
    void load() override { screens_->setLoadingProgress(50); }
    void frame() override {}
    int32_t getKind() const override { return made_->kind; }
    int32_t getTopStatus() const override { return made_->status; }
    void setStatus(int32_t status) override { made_->status = status; }
    bool isLevelFinished() const override { return made_->finished; }

private:
    std::shared_ptr<Made> made_;
    UserMenuManager* screens_;
};

struct StandInFactory : ISceneFactory {
    std::unique_ptr<IScreenScene> make(int32_t kind) {
        auto record = std::make_shared<Made>();
        record->kind = kind;
        made.push_back(record);
        return std::make_unique<StandInScene>(record, screens);
    }
    std::unique_ptr<IScreenScene> createPlay(IMainMenu&, int32_t location) override { return make(location); }
    std::unique_ptr<IScreenScene> createStory(IMainMenu&, int32_t kind) override { return make(kind); }
    std::vector<std::shared_ptr<Made>> made;
    UserMenuManager* screens = nullptr;
};

class CampaignTest : public testing::Test {
protected:
    CampaignTest() {
        tesk::Timer::getInstance()->setTickSource([this] { return ticks_; });
        profile.initialize(folder);
        auto factoryOwned = std::make_unique<StandInFactory>();
        factory = factoryOwned.get();
        auto deviceOwned = std::make_unique<test::FrameDevice>();
        test::FrameDevice* screenDevice = deviceOwned.get();
        screens = std::make_unique<UserMenuManager>(&device, std::move(factoryOwned), &profile, std::move(deviceOwned));
        factory->screens = screens.get();
        screenDevice->screens = screens.get();
    }
    ~CampaignTest() override { tesk::Timer::getInstance()->reset(); }

    // The newest scene the screen manager made.
    Made& last() { return *factory->made.back(); }

    // Ends the story on screen and lets the screen manager move on, the player clicking past the
    // loading window as it asks.
    void endStory() {
        last().status = IScreenScene::kStatusStartGameAfterCutScene;
        for (int frame = 0; frame < 100 && screens->getScreenState() != kStateGameScene; ++frame) {
            screens->updateFades();
            screens->onPointerUp(1, 1, 1);
            ticks_ += 2000;
            tesk::Timer::getInstance()->update();
            screens->updateFades();
        }
        ASSERT_EQ(screens->getScreenState(), kStateGameScene);
        screens->update();
    }

    // The hub's places by the level that opens each: the player's farm, the grand farm, the town
    // and the village.
    std::vector<bool> placesOpen() const {
        return {profile.hasStage(ProfileManager::kStageLid7), profile.hasStage(ProfileManager::kStageLid12),
                profile.hasStage(ProfileManager::kStageLid20), profile.hasStage(ProfileManager::kStageLid50)};
    }

    tesk::test::TempDir dir{"campaign"};
    std::string folder = dir / "Quorlund";
    tesk::DeviceManager device;
    ProfileManager profile;
    StandInFactory* factory = nullptr;
    std::unique_ptr<UserMenuManager> screens;

private:
    uint32_t ticks_ = 1000;
};

TEST_F(CampaignTest, AProfileGoesFromTheFirstLevelToTheLastWithEveryStoryAndMedal) {
    ASSERT_TRUE(profile.createProfile(u"Campaign"));
    const std::vector<LevelInfo*> levels = profile.getAllLevels();
    ASSERT_GE(levels.size(), 93u);
    std::map<int32_t, int32_t> storiesMet;
    bool outroMet = false;
    for (const LevelInfo* level : levels) {
        SCOPED_TRACE(level->name);
        ASSERT_TRUE(level->isUnlocked()) << "the levels before it are all won";
        profile.setCurrentLevel(level->name);
        const int32_t location = LevelScreen::playLocationOf(profile.getLocationByIndex(level->index));
        ASSERT_GE(location, 0);
        factory->made.clear();
        screens->postCommand(kCommandPlayTown + location);
        screens->update();
        ASSERT_EQ(factory->made.size(), 1u);
        if (const auto story = kStoryBeforeIndex.find(level->index); story != kStoryBeforeIndex.end()) {
            EXPECT_EQ(last().kind, story->second) << "the story before index " << level->index;
            storiesMet[level->index] = last().kind;
            endStory();
            ASSERT_EQ(factory->made.size(), 2u) << "the level follows its story";
        }
        EXPECT_EQ(last().kind, location) << "the level is played at its place";
        ASSERT_EQ(screens->getScreenState(), kStateGameScene);

        // Won with gold, as the play scene ends a level, then left.
        const std::vector<bool> before = placesOpen();
        profile.levelCompleted(kWinMs, kGold);
        last().finished = true;
        last().status = IScreenScene::kStatusExit;
        screens->update();
        const std::vector<bool> after = placesOpen();
        const std::vector<int32_t> opening = {7, 12, 20, 50};
        for (size_t place = 0; place < opening.size(); ++place) {
            EXPECT_EQ(before[place], level->lid > opening[place]) << "place " << place << " before the level";
            EXPECT_EQ(after[place], level->lid >= opening[place]) << "place " << place << " after the level";
        }
        if (level->index == kLastLevelIndex) {
            // The outro is the dance under the credits.
            ASSERT_EQ(last().kind, kOutro) << "the outro follows the last level";
            outroMet = true;
            endStory();
            ASSERT_EQ(last().kind, kAfterOutro) << "the closing scene follows the outro";
            last().status = IScreenScene::kStatusStartGameAfterCutScene;
            screens->update();
            EXPECT_EQ(screens->getGameScene(), nullptr);
        } else {
            EXPECT_EQ(factory->made.size(), kStoryBeforeIndex.count(level->index) + 1u) << "no story after the level";
        }
        EXPECT_EQ(screens->getPendingCommand(), kCommandHub) << "back to the hub";
        screens->postCommand(kCommandNone);
    }
    EXPECT_EQ(storiesMet.size(), kStoryBeforeIndex.size()) << "every story is met at its level";
    EXPECT_TRUE(outroMet);

    ASSERT_TRUE(profile.save());
    ProfileManager reloaded;
    reloaded.initialize(folder);
    for (const LevelInfo* level : levels) {
        const LevelInfo* read = reloaded.getLevelByName(level->name);
        ASSERT_NE(read, nullptr) << level->name;
        EXPECT_TRUE(read->isCompleted() && read->hasGold()) << level->name << " lost its medal";
    }
}

}  // namespace
}  // namespace vek
