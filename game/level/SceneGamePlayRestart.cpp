// The play scene's restart in place and its level-end fireworks. A restart never rebuilds the
// object: the one reset path below brings every member back to a fresh scene's state, so that
// the status step that asked for it goes on on a living scene.
#include "core/Timer.h"
#include "hud/GameMenu.h"
#include "level/ISceneMessage.h"
#include "level/SceneGamePlay.h"
#include "model/ProfileManager.h"
#include "resource/MOModel.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"
#include "sound/SoundManager.h"

namespace vek {

namespace {

// Screen commands around a restart: the loading picture, then the level shown again.
constexpr int32_t kCommandLoadingWindow = 0;
constexpr int32_t kCommandLevelShown = 20;
constexpr int32_t kLastLevelIndex = 89;

}  // namespace

void SceneGamePlay::restart() {
    carTrip_ = 3;
    planeTrip_ = 3;
    tripRunning_ = false;
    transportSentInShop_ = false;
    moving_ = {};
    panelTags_ = {};
    lastPanelTime_ = {};
    menu_->setTransportPathState(-2);
    if (message_ != nullptr) {
        message_->postCommand(kCommandLoadingWindow);
    }
    if (tesk::SoundManager* sound = soundManager(); sound != nullptr) {
        sound->stopAll();
    }
    sounds().stopAll();
    sounds().clear();
    emitters().deleteAll();
    clearEntities();

    combo_.reset();
    moleChance_ = 0.3f;
    bearChance_ = 0.1f;
    moleCounts_ = {};
    molesSpawned_ = 0;
    bearsOnField_ = 0;
    bearsEnabled_ = true;
    molesEnabled_ = true;
    molesOnField_ = 0;
    lastBearCheck_ = tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total;
    bearsSpawned_ = 0;
    wellNoticeTime_ = 0;
    rescueArmed_ = false;
    cursorMode_ = 0;
    pointerOverMole_ = false;
    achievementsThisLevel_ = 0;
    globalEvents_.clear();
    triggers_.clear();
    hideAllArrows();
    holdForTutorial(false);
    // A fresh scene shows no screen effect at all, not even a fading one.
    screenEffectState_ = 0;
    screenEffectAlpha_ = 0.0f;
    screenEffectSuspended_ = false;
    setScreenEffect(0, 0.0f, 0.0f, 0.0f, 0.0f);

    car_.reset();
    plane_.reset();
    farmTags_ = {};
    carUpgrade_ = false;
    planeUpgrade_ = false;
    fireworks_.restart();
    setStatus(GAME_STATUS_IN_RESTART);
    load();
    resetStatus();
    menu_->showPause(false);
    menu_->reset();
    if (message_ != nullptr) {
        message_->postCommand(kCommandLevelShown);
    }
}

void SceneGamePlay::addBillboardQuad(const tesk::Vector3f& centre, tesk::VertexBatch& batch,
                                     const tesk::Matrix4f& matrix, float halfSize) {
    vek::addBillboardQuad(centre, batch, matrix, halfSize);
}

void SceneGamePlay::playFireworkSound(int index) {
    if (index >= 0 && static_cast<size_t>(index) < fireworkSounds_.size()) {
        fireworkSounds_[static_cast<size_t>(index)]->play();
    }
}

void SceneGamePlay::runFireworks(bool afterHud) {
    const bool lastLevel = levelIndex_ == kLastLevelIndex;
    if (lastLevel == afterHud) {
        fireworks_.run(frameTime(), profile().getLastMedal(), lastLevel);
    }
}

}  // namespace vek
