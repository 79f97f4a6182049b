#pragma once
// Reading the shipped cut-scene stages as the scripts do: a stage model with its "process"
// animation posed at a time, its tags, and where a point lands in the picture the stage's camera
// pair makes (a 16:9 window, 45 degrees of view, z up, as the story scene sets its camera).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Vector3f.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"

namespace vek::test {

class StageProbe {
public:
    // stem: "store/cut_scenes/cut_scene_15/stage_1"; fails the test when it does not load.
    explicit StageProbe(const std::string& stem) : stem_(stem) {
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        model_ = content->CreateModel(stem);
        if (model_ == nullptr) {
            ADD_FAILURE() << stem << " does not load";
            return;
        }
        tesk::MOAnimation* process = content->LoadAnimation(stem + ".mobva");
        if (process == nullptr || !model_->AddAnimation(process) || model_->getAnimation("process") == nullptr) {
            ADD_FAILURE() << stem << " has no \"process\"";
            model_.reset();
        }
    }

    bool loaded() const { return model_ != nullptr; }
    const std::string& name() const { return stem_; }

    // Seconds the stage plays for, once started.
    float duration() const { return model_->getAnimation("process")->getTotalTime(); }

    // Poses the stage at time t of a fresh start, as the render step's updates would.
    void at(float t) {
        model_->SetAnimation("process");
        model_->setLoop(false);
        model_->setPlaying(true);
        model_->resetAnimationFrames();
        model_->update(0.0f);
        model_->update(t);
    }
    bool playing() const { return model_->isPlaying(); }

    // The names of every tag of the stage.
    std::vector<std::string> tagNames() const {
        std::vector<std::string> names;
        for (const tesk::MOTag* tag : model_->getTagsByPrefix("tag_")) {
            names.push_back(tag->name);
        }
        return names;
    }

    // The tag, or null with a failure naming it.
    tesk::MOTag* tag(const std::string& name) const {
        tesk::MOTag* found = model_->getTag(name);
        if (found == nullptr) {
            ADD_FAILURE() << stem_ << " lacks " << name;
        }
        return found;
    }
    tesk::Vector3f position(const std::string& name) const {
        tesk::MOTag* found = tag(name);
        return found != nullptr ? found->position : tesk::Vector3f(1e6f, 1e6f, 1e6f);
    }
    // The way the tag faces on the ground, in degrees (0: towards -y).
    float heading(const std::string& name) const {
        tesk::MOTag* found = tag(name);
        if (found == nullptr) {
            return 0.0f;
        }
        tesk::Matrix4f m;
        found->getMatrix(m);
        // A model placed at the tag looks along its own -y.
        const float fx = -m.m[4];
        const float fy = -m.m[5];
        return std::atan2(fx, -fy) * 57.29578f;
    }

    // Where a point lands in the picture of the camera pair (eye tag, target tag), as shares of
    // the window from its top-left corner; behind the eye gives a share far outside.
    tesk::Vector3f onPicture(const std::string& eye, const std::string& target, tesk::Vector3f point) const {
        const tesk::Vector3f e = position(eye);
        const tesk::Vector3f f = (position(target) - e).normalized();
        const tesk::Vector3f r = tesk::Vector3f::cross(f, {0, 0, 1}).normalized();
        const tesk::Vector3f u = tesk::Vector3f::cross(r, f);
        const tesk::Vector3f d = point - e;
        const float depth = tesk::Vector3f::dot(d, f);
        if (depth <= 1.0f) {
            return {-10.0f, -10.0f, depth};
        }
        const float half = std::tan(22.5f * 3.14159265f / 180.0f);
        const float x = tesk::Vector3f::dot(d, r) / (depth * half * 16.0f / 9.0f);
        const float y = tesk::Vector3f::dot(d, u) / (depth * half);
        return {0.5f + 0.5f * x, 0.5f - 0.5f * y, depth};
    }

private:
    std::string stem_;
    std::unique_ptr<tesk::MOModel> model_;
};

}  // namespace vek::test
