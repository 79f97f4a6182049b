// The play scene's restart and its level-end fireworks. A restart ends the old run on this
// scene and asks its holder for a fresh scene of the level: only a new scene, constructed and
// loaded, is the level as it starts, and the status step that asked goes on on a living scene.
#include "level/ISceneMessage.h"
#include "level/SceneGamePlay.h"
#include "model/ProfileManager.h"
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
    if (message_ != nullptr) {
        message_->postCommand(kCommandLoadingWindow);
    }
    if (tesk::SoundManager* sound = soundManager(); sound != nullptr) {
        sound->stopAll();
    }
    sounds().stopAll();
    setStatus(GAME_STATUS_IN_RESTART);
    requestRenewal();
}

void SceneGamePlay::renewed() {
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
