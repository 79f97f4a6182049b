// The bear's capture box: clicks hammer it together plank by plank, left alone it falls apart
// a stage at a time, a boxed bear tries to break out, and a further click carries it into the
// storage, where it becomes one item of type 5.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "model/Building.h"
#include "model/Creature.h"
#include "model/EntityMath.h"
#include "model/ICreatureScene.h"
#include "model/ProfileManager.h"
#include "resource/MOModel.h"
#include "sound/Sound.h"

namespace vek {
namespace {

constexpr int32_t kBoxed = 8;
constexpr float kFirstEscapeSeconds = 5.2f;
constexpr float kEscapeSeconds = 1.5f;
constexpr float kDecaySeconds = 0.5f;
constexpr float kCarrySeconds = 6.0f;

void playStage(tesk::MOModel& box, int stage, bool backward) {
    box.setPlaying(true);
    box.SetAnimation("stage_" + std::to_string(stage));
    box.setReverse(backward);
    box.resetAnimationFrames();
    box.setLoop(false);
}

// Whether the storage takes one more bear: its free units against a bear's size (a test by
// adding and removing one would count a bear in the lifetime totals every frame).
bool storageHasRoomForBear(const ProfileManager& profile) {
    return profile.getStorageSize(Creature::kBear) <= profile.getFreeStorage();
}

}  // namespace

bool Creature::boxClick() {
    if (scene_ == nullptr) {
        return true;
    }
    ProfileManager& profile = scene_->getProfile();
    // Without room the carry could not store the bear: it would leave the farm for nothing.
    const bool room = profile.getFreeStorage() > 0 && storageHasRoomForBear(profile);
    if (!room && boxStage_ > kBoxed - 1) {
        return false;
    }
    ++boxStage_;
    if (boxStage_ > kBoxed) {
        action_ = kCarry;
        playSound("sfx_click");
    }
    if (boxStage_ > 0 && boxStage_ < 10) {
        scene_->addComboPoints(1.0f);
    }
    boxStage_ = std::clamp(boxStage_, 0, 10);
    if (boxStage_ > 0 && boxStage_ <= kBoxed) {
        playSound("sfx_bear_box");
        if (boxStage_ == kBoxed) {
            boxEscapeTimer_ = kFirstEscapeSeconds;
        }
        if (boxModel_) {
            playStage(*boxModel_, boxStage_, false);
        }
    }
    return true;
}

void Creature::boxStep(float dt) {
    if (!boxModel_) {
        return;
    }
    if (boxModel_->getCurrentAnimation() != nullptr && boxModel_->isPlaying()) {
        boxDecayTimer_ = kDecaySeconds;
    } else {
        boxDecayTimer_ = std::clamp(boxDecayTimer_ - dt, 0.0f, 100.0f);
        if (boxDecayTimer_ == 0.0f) {
            if (boxStage_ >= 1 && boxStage_ <= kBoxed - 1) {
                boxDecayTimer_ = kDecaySeconds;
                playStage(*boxModel_, boxStage_, true);
            }
            if (boxStage_ < kBoxed) {
                --boxStage_;
            }
            boxStage_ = std::clamp(boxStage_, 0, 10);
        }
    }
    if (boxStage_ != 0) {
        postEvent("bearInBox");
    }
    if (boxStage_ >= 5 && boxStage_ < kBoxed) {
        postEvent("bearInBoxNoAction");
    }
    if (boxStage_ >= kBoxed) {
        if (boxEscapes_ == 0 || boxEscapes_ == 1) {
            postEvent("bearInBoxNoMove");
        }
        boxEscapeTimer_ = std::clamp(boxEscapeTimer_ - dt, 0.0f, 100.0f);
        if (boxEscapeTimer_ == 0.0f && action_ != kCarry) {
            boxEscapeTimer_ = kEscapeSeconds;
            int stage = boxEscapes_ > 2 ? 10 : 9;
            if (boxEscapes_ > 3) {
                boxStage_ = 0;
                boxEscapes_ = 0;
                boxDecayTimer_ = 0.0f;
                stage = 10;
                postEvent("bearNormal");
            }
            postEvent("bearInBox");
            ++boxEscapes_;
            boxDecayTimer_ = kDecaySeconds;
            playStage(*boxModel_, stage, stage == 9);
        }
    }
}

void Creature::carryStep() {
    if (scene_ == nullptr) {
        return;
    }
    ProfileManager& profile = scene_->getProfile();
    if (!storageHasRoomForBear(profile)) {
        // The storage filled up meanwhile: the bear leaves once its animation is over.
        if (!model_ || !model_->isPlaying()) {
            dead_ = true;
        }
        return;
    }
    Building* storage = scene_->findStorage();
    if (storage == nullptr || !model_) {
        return;
    }
    const float t = scene_->getFrameTime();
    carryProgress_ = std::min(carryProgress_ + t / kCarrySeconds, 1.0f);
    const tesk::Vector3f target = storage->getPosition();
    const tesk::Vector3f from = getPosition();
    const tesk::Vector3f at = carryProgress_ == 0.0f ? from
                              : carryProgress_ == 1.0f ? target
                                                       : from + (target - from) * carryProgress_;
    setRotationZ(model_->transform, carryProgress_ * std::numbers::pi_v<float> * 10.0f);
    setPosition(at.x, at.y, at.z);
    if (model_->scale.x > 0.2f) {
        const float shrink = t * 10.0f * 0.5f;
        model_->scale -= tesk::Vector3f(shrink);
        if (boxModel_) {
            boxModel_->scale -= tesk::Vector3f(shrink);
        }
    }
    if (tesk::Vector3f::distance(at, target) < 10.0f) {
        profile.addItem(kBear);
        dead_ = true;
        if (tesk::MOModel* building = storage->getModel()) {
            building->setPlaying(true);
            building->setLoop(false);
            building->SetAnimation("process");
            building->resetAnimationFrames();
        }
    }
}

}  // namespace vek
