// The story scene's cut-scene side: the player is made at load and runs each frame in play.
#include "story/CutScenePlayer.h"
#include "story/SceneGameBrief.h"

namespace vek {

void SceneGameBrief::loadCutScene() {
    if (!isCutScene()) {
        return;
    }
    cutScene_ = std::make_unique<CutScenePlayer>(*this);
    cutScene_->load();
}

void SceneGameBrief::updateCutScene() {
    if (cutScene_) {
        cutScene_->update();
    }
}

}  // namespace vek
