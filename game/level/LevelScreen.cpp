/*
 * Drives a single play scene from a level name. The first update builds it, and later updates and
 * pointer events pass straight to it. After each such call the scene is asked whether it wants
 * renewal, and if so it is replaced. Without a scene, input is dropped and only the base manager's
 * update runs.
 */
#include "level/LevelScreen.h"

#include "core/Log.h"
#include "level/SceneGamePlay.h"
#include "model/ProfileManager.h"

namespace vek {

LevelScreen::LevelScreen(tesk::DeviceManager* device, std::string level)
    : UserMenuManager(device), level_(std::move(level)) {}

// Defined here because the header only forward-declares SceneGamePlay, which unique_ptr needs
// complete to delete.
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

void LevelScreen::start() {
    // Set before anything can fail, so a level without a location is not tried again every frame.
    started_ = true;
    scene_.reset();
    ProfileManager* profile = ProfileManager::getInstance();
    // Must precede the location lookup, which reads the profile's current level index.
    profile->setCurrentLevel(level_);
    const int32_t location = playLocationOf(profile->getLocationByIndex(profile->getCurrentLevelIndex()));
    if (location < 0) {
        tesk::Log::error("LevelScreen::start() Level '%s' has no play location\n", level_.c_str());
        return;
    }
    tesk::Log::info("LevelScreen::start() Level '%s' loads\n", level_.c_str());
    auto scene = std::make_unique<SceneGamePlay>(nullptr, location);
    scene->load();
    // The level's own status step opens it once the play rules run; until then play starts here.
    scene->setStatus(GAME_STATUS_PLAY);
    scene_ = std::move(scene);
    tesk::Log::info("LevelScreen::start() Level '%s' plays at location %d\n", level_.c_str(), location);
}

// Call it only once the scene's own method has returned: start() destroys that scene. The second
// test covers a start that produced none.
void LevelScreen::renewIfAsked() {
    if (scene_ && scene_->isRenewalRequested()) {
        start();
        if (scene_) {
            scene_->renewed();
        }
    }
}

void LevelScreen::update() {
    if (!started_) {
        start();
    }
    if (scene_) {
        scene_->frame();
        renewIfAsked();
    }
    UserMenuManager::update();
}

void LevelScreen::onPointerMove(int32_t x, int32_t y) {
    if (scene_) {
        scene_->onPointerMove(x, y);
        renewIfAsked();
    }
}

void LevelScreen::onPointerUp(int32_t x, int32_t y, int32_t button) {
    if (scene_) {
        scene_->onPointerUp(x, y, button);
        renewIfAsked();
    }
}

void LevelScreen::onPointerDown(int32_t x, int32_t y, int32_t button) {
    if (scene_) {
        scene_->onPointerDown(x, y, button);
        renewIfAsked();
    }
}

}  // namespace vek
