#include "level/LevelScreen.h"

#include "core/Log.h"
#include "level/SceneGamePlay.h"
#include "model/ProfileManager.h"
#include "screens/ScreenCodes.h"

namespace vek {

LevelScreen::LevelScreen(tesk::DeviceManager* device, std::string level, std::unique_ptr<ISceneFactory> scenes)
    : UserMenuManager(device, std::move(scenes)), level_(std::move(level)) {
    setLogos({});
}

LevelScreen::~LevelScreen() = default;

int32_t LevelScreen::playLocationOf(int32_t databaseLocation) {
    switch (databaseLocation) {
        case LevelsDatabase::kLocationTown: return kLocationTown;
        case LevelsDatabase::kLocationPlayerFarm: return kLocationPlayerFarm;
        case LevelsDatabase::kLocationVillage: return kLocationVillage;
        case LevelsDatabase::kLocationGrandFarm: return kLocationGrandFarm;
        default: return -1;
    }
}

void LevelScreen::showLevelLoading() {
    ProfileManager::getInstance()->setCurrentLevel(level_);
    // The loading window with the level's picture replaces the main menu this frame; the level
    // loads behind it in the next, as after a level start from the menus.
    postCommand(kCommandLoadingWindow);
    step_ = Step::kLoadingShown;
}

void LevelScreen::start() {
    step_ = Step::kStarted;
    ProfileManager* profile = ProfileManager::getInstance();
    const int32_t location = playLocationOf(profile->getLocationByIndex(profile->getCurrentLevelIndex()));
    if (location < 0) {
        tesk::Log::error("LevelScreen::start() Level '%s' has no play location\n", level_.c_str());
        postCommand(kCommandMainMenu);
        return;
    }
    tesk::Log::info("LevelScreen::start() Level '%s' loads\n", level_.c_str());
    startLevel(location, true);
    // The loading window that a level start leaves for the next frame would cover the level.
    postCommand(kCommandNothing);
    if (getScreenState() != kStateGameScene) {
        // The game goes on from its main menu rather than stay at the loading window.
        tesk::Log::error("LevelScreen::start() Level '%s' did not start\n", level_.c_str());
        postCommand(kCommandMainMenu);
        return;
    }
    tesk::Log::info("LevelScreen::start() Level '%s' plays at location %d\n", level_.c_str(), location);
}

void LevelScreen::update() {
    if (step_ == Step::kStartingUp && getPendingCommand() == kCommandMainMenu) {
        showLevelLoading();
    } else if (step_ == Step::kLoadingShown && getScreenState() == kStateLoading) {
        start();
    }
    UserMenuManager::update();
}

}  // namespace vek
