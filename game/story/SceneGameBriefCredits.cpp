// The credits: a camera ride through the town along the credits model's tags, four walkers on
// the credits paths, and the credits text rolling up on a dark panel over a dark overlay until it
// has left the window and the overlay has turned black.
#include <cstdint>
#include <string>

#include "core/Log.h"
#include "core/WString.h"
#include "graphics/Camera.h"
#include "graphics/Renderer.h"
#include "gui/font/Font.h"
#include "gui/skin/SkinContainer.h"
#include "level/GameStatus.h"
#include "resource/ContentManager.h"
#include "resource/LocaleManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "resource/MOTag.h"
#include "screens/ScreenQuad.h"
#include "story/SceneGameBrief.h"

namespace vek {

namespace {

constexpr const char* kCameraTag = "tag_credits_cam";
constexpr const char* kTargetTag = "tag_credits_cam_target";
constexpr const char* kSkinFile = "store/gui/vek.moss";
constexpr uint32_t kTextColour = 0xffffffffu;
constexpr uint32_t kTextOutline = 0xff282828u;
// The thin white letters get a dark panel behind them: the town's snow is nearly white, and the
// outro draws no overlay at all.
constexpr uint32_t kPanelColour = 0xc8101418u;
constexpr float kPanelMargin = 24.0f;
constexpr int kCentred = 1;

tesk::ContentManager& content() {
    return *tesk::ContentManager::getInstance();
}

}  // namespace

void SceneGameBrief::loadCredits() {
    creditsTop_ = 1.1f * static_cast<float>(windowHeight());
    credits_ = content().CreateModel("store/models/credits.mob");
    if (credits_ == nullptr) {
        tesk::Log::warning("SceneGameBrief::loadCredits() No credits model; the camera stays put\n");
    } else {
        credits_->AddAnimation(content().LoadAnimation("store/models/animation/credits.mobva"));
        credits_->play("process");
        credits_->setLoop(true);
        if (credits_->getTag(kCameraTag) == nullptr || credits_->getTag(kTargetTag) == nullptr) {
            tesk::Log::warning(
                "SceneGameBrief::loadCredits() The credits model lacks '%s' or '%s'; the camera stays put\n",
                kCameraTag, kTargetTag);
        }
    }
    cast_[0] = loadCharacter("npc_elder", {"idle", "smoke", "talk_1", "talk_2", "talk_3", "walk"});
    cast_[1] = loadCharacter("npc_trader", {"walk", "talk_1", "talk_2", "talk_3", "idle"});
    cast_[2] = loadCharacter("npc_mayor", {"idle", "look", "talk_1", "talk_2", "walk"});
    cast_[3] = loadCharacter("npc_cook", {"idle", "talk_1", "talk_2", "talk_3", "walk"});
    for (int slot = 0; slot < kWalkers; ++slot) {
        addWalkerPath(slot, "credits");
    }
}

void SceneGameBrief::aimCreditsCamera() {
    if (!credits_) {
        return;
    }
    credits_->update(frameTime());
    tesk::MOTag* eye = credits_->getTag(kCameraTag);
    tesk::MOTag* target = credits_->getTag(kTargetTag);
    tesk::Camera* camera = getCamera();
    if (eye == nullptr || target == nullptr || camera == nullptr) {
        return;
    }
    camera->setPosition(eye->position);
    camera->setTarget(target->position);
    if (tesk::Renderer* r = renderer(); r != nullptr) {
        lendCamera(*r);
        r->setupCamera(camera);
    }
}

void SceneGameBrief::drawCredits() {
    tesk::Renderer* r = renderer();
    if (r == nullptr) {
        return;
    }
    const int width = windowWidth();
    const int height = windowHeight();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    r->setOrthoPixel(width, height, -1.0f, 1.0f);
    if (kind_ == kCredits) {
        queueScreenQuad(*r, tesk::Rect(0.0f, 0.0f, w, h), static_cast<uint32_t>(overlayAlpha_) << 24,
                        nullptr);
    }
    auto* skin = content().LoadSkin(kSkinFile);
    tesk::GUI::Font* font = skin != nullptr ? skin->getDefaultFont() : nullptr;
    if (font != nullptr) {
        const tesk::WString text = tesk::LocaleManager::getInstance()->getText("str_credits");
        // The skin's default font is shared: its colours go back as they were.
        const uint32_t colour = font->get_colour();
        const uint32_t outline = font->get_outlineColour();
        const float outlineWidth = font->get_outlineWidth();
        font->set_colour(kTextColour);
        font->set_outlineColour(kTextOutline);
        font->set_outlineWidth(1.0f);
        // Measured centred in the window, drawn from the text's top down: the panel takes the
        // measured width and height at the drawn place.
        creditsRect_ = font->GetTextRect(tesk::Rect(0.0f, 0.0f, w, h), text, kCentred, -1);
        const float textHeight = creditsRect_.bottom - creditsRect_.top;
        queueScreenQuad(*r,
                        tesk::Rect(creditsRect_.left - kPanelMargin, creditsTop_ - kPanelMargin,
                                   creditsRect_.right + kPanelMargin, creditsTop_ + textHeight + kPanelMargin),
                        kPanelColour, nullptr);
        font->DrawTextInRect(tesk::Rect(0.0f, creditsTop_, w, h), text, kCentred, -1, 0);
        font->set_colour(colour);
        font->set_outlineColour(outline);
        font->set_outlineWidth(outlineWidth);
    }
    creditsTop_ -= kCreditsSpeed * clockDelta() / 1000.0f;
    // The text has left the window once its top lies a whole text height above the window.
    if (kind_ == kCredits && creditsTop_ < -(creditsRect_.bottom - creditsRect_.top)) {
        overlayAlpha_ += kOverlayFadeSpeed * frameTime();
        if (overlayAlpha_ >= 255.0f) {
            overlayAlpha_ = 255.0f;
            endScene();
        }
    }
    r->applyCamera();
}

}  // namespace vek
