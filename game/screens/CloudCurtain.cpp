/*
 * Plays a cloud model's closing or opening animation as a layer over the window. After load, close
 * or open selects the animation, and draw both advances and paints it, so isMoving can only turn
 * false if draw keeps being called. Without a model these calls do nothing.
 */
#include "screens/CloudCurtain.h"

#include <algorithm>

#include "core/Color.h"
#include "core/Matrix4f.h"
#include "graphics/Renderer.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOMaterial.h"
#include "resource/MOModel.h"

namespace vek {

namespace {

// Shares its white with kOpaque, so blending the two changes the opacity alone: 0.25 seconds left
// gives a quarter of it.
constexpr uint32_t kClear = 0x00ffffffu;
constexpr uint32_t kOpaque = 0xffffffffu;

}  // namespace

void CloudCurtain::load(tesk::ContentManager& content) {
    model_ = content.LoadModel(kModel);
    if (model_ != nullptr) {
        model_->AddAnimation(content.LoadAnimation("store/models/animation/map_clouds_start"));
        model_->AddAnimation(content.LoadAnimation("store/models/animation/map_clouds_finish"));
    }
}

void CloudCurtain::close() {
    if (model_ != nullptr) {
        model_->play("start");
    }
}

void CloudCurtain::open() {
    if (model_ != nullptr) {
        model_->play("finish");
    }
}

bool CloudCurtain::isMoving() const {
    // A model without a current animation never ends one: it counts as still.
    return model_ != nullptr && model_->getCurrentAnimation() != nullptr && model_->isPlaying();
}

float CloudCurtain::step(float frameSeconds) { return std::clamp(frameSeconds, 0.0f, kLongestStepSeconds); }

uint32_t CloudCurtain::openingColour(float secondsLeft) {
    return tesk::Color::lerp(tesk::Color(kClear), tesk::Color(kOpaque), std::min(secondsLeft, 1.0f)).value();
}

void CloudCurtain::draw(tesk::Renderer& renderer, int32_t width, int32_t height, float dt, uint32_t colour) {
    if (model_ == nullptr) {
        return;
    }
    const bool large = (width == 1280 && height == 1024) || (width == 1920 && height == 1080);
    model_->scale = large ? tesk::Vector3f(1.5f, 1.5f, 1.5f) : tesk::Vector3f(1.0f, 1.0f, 1.0f);
    model_->transform = tesk::Matrix4f::rotationZ(1.5707964f);
    // The position goes in after the rotation, whose assignment replaces the whole matrix. A 1280
    // by 1024 window puts the model at 640, 512.
    model_->transform.m[12] = static_cast<float>(width) / 2.0f;
    model_->transform.m[13] = static_cast<float>(height) / 2.0f;
    model_->transform.m[14] = -150.0f;
    model_->update(dt);
    if (model_->getMeshCount() > 0) {
        if (tesk::MOMaterial* material = model_->getWrappedMeshAt(0)->getMaterial()) {
            material->setColouring(true, true, true, colour);
        }
    }
    // The queued scene must go out before the projection changes, or it would be drawn with the
    // curtain's pixel projection and could land on top of the clouds.
    renderer.flush();
    renderer.setOrthoPixel(width, height, -256.0f, 1024.0f);
    renderer.setRenderState(tesk::DirectX9SceneManager::kCullClockwise, 0);
    model_->draw();
    // Sets the state to 1 whatever it was before; applyCamera then replaces the pixel projection
    // for later drawing.
    renderer.setRenderState(tesk::DirectX9SceneManager::kCullClockwise, 1);
    renderer.applyCamera();
}

}  // namespace vek
