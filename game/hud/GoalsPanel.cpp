/*
 * Draws a strip of goal cards against the bottom right corner of the window, one card for each of
 * the first kSlots goals of the player's profile. The Draw method does the whole job each frame:
 * it sizes the strip, places the composite parts, and then hands each card's area to the icon,
 * count and model helpers. A goal still open shows its count and makes its icon hop when progress
 * rises; a reached one shows the effect and check models instead. What must last between frames
 * sits in the slots, and reset brings them back to the start.
 */
#include "hud/GoalsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/DeviceManager.h"
#include "core/Utf.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/win32/directx9/DirectXGeometryChunk.h"
#include "gui/MaterialColour.h"
#include "gui/ParentControl.h"
#include "gui/Screen.h"
#include "gui/font/Font.h"
#include "gui/skin/SkinContainer.h"
#include "gui/skin/SkinControl.h"
#include "gui/skin/SkinState.h"
#include "hud/IconTables.h"
#include "model/ProfileManager.h"
#include "platform/gfx/Types.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "sound/Sound.h"

namespace vek {

using tesk::Rect;
using tesk::GUI::Screen;

namespace {

constexpr const char* kEffectModel = "store/models/complete_effect";
constexpr const char* kEffectAnimation = "store/models/animation/complete_effect";
constexpr const char* kCheckModel = "store/models/complete_check";
constexpr const char* kCheckAnimation = "store/models/animation/complete_check";
constexpr const char* kProcess = "process";
// Culling of clockwise faces, switched off for the pixel projection's flipped y.
constexpr int32_t kRenderStateCullClockwise = 27;

// Gives null when the model cannot be created; restart and drawModels both accept that, so a card
// then simply goes without it. The animation is started here, but it moves on only when drawModels
// updates the model.
std::unique_ptr<tesk::MOModel> makeModel(const char* model, const char* animation) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    std::unique_ptr<tesk::MOModel> out = content->CreateModel(model);
    if (out != nullptr) {
        out->AddAnimation(content->LoadAnimation(animation));
        out->play(kProcess);
    }
    return out;
}

void restart(tesk::MOModel* model) {
    if (model != nullptr) {
        model->play(kProcess);
    }
}

// A sound still playing is left to finish, so two goals that move on in the same frame are heard
// as one.
void playOnce(tesk::Sound* sound) {
    if (sound != nullptr && !sound->queryPlaying()) {
        sound->play();
    }
}

// The vertices go to the chunk as raw memory with sizeof(IconVertex) as the stride, so the order
// and types of these fields must match the format given to setVertexData.
struct IconVertex {
    float x, y, z, u, v;
};

}  // namespace

// The three parts are made under the panel's parent, not under the panel, which is why Draw gives
// their places as fractions of the parent's size.
GoalsPanel::GoalsPanel(const char* name, tesk::GUI::ParentControl* parent)
    : tesk::GUI::Panel(name, parent),
      first_(tesk::GUI::kKindPanel, parent),
      second_(tesk::GUI::kKindPanel, parent),
      third_(tesk::GUI::kKindPanel, parent) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    setSounds(content->LoadSound(kReachedSound), content->LoadSound(kFinishedSound));
    for (Slot& slot : slots_) {
        slot.effect = makeModel(kEffectModel, kEffectAnimation);
        slot.check = makeModel(kCheckModel, kCheckAnimation);
    }
    // Kept as a callable so that another clock can stand in for the device's; Draw counts an empty
    // one as zero seconds.
    frameTime_ = [] { return tesk::DeviceManager::getInstance()->getFrameTime(); };
}

GoalsPanel::~GoalsPanel() = default;

// Either sound may be null, since playOnce checks for it. The volume is set on the sound object
// itself, once, and not at each play.
void GoalsPanel::setSounds(tesk::Sound* reached, tesk::Sound* finished) {
    reachedSound_ = reached;
    finishedSound_ = finished;
    if (finishedSound_ != nullptr) {
        finishedSound_->setVolume(1.5f);
    }
}

// The height of the icon's hop over one pulse, from 0 up to 1 and back. The rise slows towards the
// top: step 5 gives k = 0.8 and a height of 0.36, step 25 gives 1. The fall mirrors the rise, so
// step 45 reads step 5 again. The mirror index 50 - i must not go below zero, so kPulseSteps may
// be 51 at most.
const std::array<float, GoalsPanel::kPulseSteps>& GoalsPanel::pulseTable() {
    static const std::array<float, kPulseSteps> table = [] {
        std::array<float, kPulseSteps> t{};
        for (int i = 0; i <= 25; ++i) {
            const float k = 1.0f - float(i) / 25.0f;
            t[size_t(i)] = 1.0f - k * k;
        }
        for (int i = 26; i < kPulseSteps; ++i) {
            t[size_t(i)] = t[size_t(50 - i)];
        }
        return t;
    }();
    return table;
}

// Rounds down, so a count never reads higher than it is: 1999 gives "1k", 999999 gives "999k" and
// 2500000 gives "2kk". Negative numbers fall to the last branch and are written in full.
std::string GoalsPanel::formatCount(int32_t n) {
    char text[32];
    if (n >= 1000000) {
        std::snprintf(text, sizeof text, "%dkk", int(std::floor(float(n) / 1000000.0f)));
    } else if (n >= 1000) {
        std::snprintf(text, sizeof text, "%dk", int(std::floor(float(n) / 1000.0f)));
    } else {
        std::snprintf(text, sizeof text, "%d", int(n));
    }
    return text;
}

// Any index other than 0 and 1 gives the third part, the same choice Draw makes for its slots.
const tesk::GUI::CompositePart& GoalsPanel::getPart(int index) const {
    return index == 0 ? first_ : index == 1 ? second_ : third_;
}

// Without a matching skin control nothing changes. The body is optional: the panel's own skin is
// replaced only when that element exists.
void GoalsPanel::SetSkin(tesk::GUI::SkinContainer* skin, const char* skinName) {
    tesk::GUI::SkinControl* control = tesk::GUI::SkinContainer::findForWidget(
        skin, tesk::GUI::kKindPanel, skinName, "VEK::GoalsPanel::SetSkin()");
    if (control == nullptr) {
        return;
    }
    first_->SetElementsSkin(control->GetElement("panel-first"));
    second_->SetElementsSkin(control->GetElement("panel-second"));
    third_->SetElementsSkin(control->GetElement("panel-third"));
    if (tesk::GUI::SkinElement* body = control->GetElement("panel-body")) {
        SetElementsSkin(body);
    }
}

// With lastCount back at zero, an open goal that already has progress hops and sounds at the next
// Draw, and a reached goal plays its finishing sound again.
void GoalsPanel::reset() {
    for (Slot& slot : slots_) {
        restart(slot.effect.get());
        restart(slot.check.get());
        slot.lastCount = 0;
        slot.finishedSoundPlayed = 0;
        slot.pulsing = 0;
        slot.pulseTime = 0.0f;
    }
}

void GoalsPanel::Draw() {
    if (!visible_ || parent_ == nullptr) {
        return;
    }
    ProfileManager* profile = profile_ != nullptr ? profile_ : ProfileManager::getInstance();
    const std::vector<Goal> goals = profile->getGoals();
    if (goals.empty()) {
        return;
    }
    const float sw = Screen::width();
    const float sh = Screen::height();
    // Cards of whole pixels: the last one ends on the window's edge, its border whole (a width
    // with a fraction puts it part of a pixel past the edge).
    const float a = std::round(sw / 1280.0f * 131.0f);
    const float b = std::round(sw / 1280.0f * 122.0f);
    const float c = sh / 720.0f * 84.0f;
    Rect p;
    parent_->getRect(p);
    const float W = p.right;
    const float H = p.bottom;
    // The parent's size divides every place below, so a parent without one is left undrawn.
    if (W <= 0.0f || H <= 0.0f) {
        return;
    }
    const size_t n = goals.size();
    // The first card is wider than the rest. In a window 1280 by 720 with three goals, a = 131 and
    // b = 122, so t = 375; the cards start at 905, 1036 and 1158, and the last ends at 1280.
    const float t = float(n - 1) * b + a;
    x_ = (W - t) / W;
    y_ = (H - c) / H;
    width_ = t / W;
    height_ = c / H;
    const float dt = frameTime_ ? frameTime_() : 0.0f;
    float cursor = t;
    for (size_t i = 0; i < n && i < size_t(kSlots); ++i) {
        const Goal& goal = goals[i];
        Slot& slot = slots_[i];
        tesk::GUI::CompositePart& part = i == 0 ? first_ : i == 1 ? second_ : third_;
        const float partWidth = i == 0 ? a : b;
        part->set_x((W - cursor) / W);
        part->set_y((H - c) / H);
        part->set_width(partWidth / W);
        part->set_height(c / H);
        part->set_state(state_);
        part.Draw();
        // Read after the part's place is set, so it is this frame's card; the game menu keeps the
        // lesson's speaker and bubbles off these rectangles.
        lastCard_[i] = part->GetAbsoluteRect();

        Rect area;
        // Each slot's own width: the later slots are narrower than the first.
        area.left = W - cursor + (i == 0 ? 13.0f : 0.0f);
        area.right = W - cursor + partWidth;
        area.top = H - c;
        area.bottom = H;

        // A rise takes two frames to settle: the first starts the pulse, the next finds it running
        // and stores the count. From 2 to 3, lastCount becomes 3 on the second frame; a further
        // rise to 4 during the hop is stored without a second hop or sound.
        if (goal.progress > slot.lastCount && goal.reached == 0) {
            if (slot.pulsing != 0) {
                slot.lastCount = goal.progress;
            } else {
                slot.pulsing = 1;
                slot.pulseTime = 0.0f;
                playOnce(reachedSound_);
            }
        }
        // This must follow the check above. After a very long frame the pulse may already be over
        // on its second frame, and ending it before the count is stored would start the same hop
        // again.
        if (slot.pulseTime >= 1.0f) {
            slot.pulseTime = 0.0f;
            slot.pulsing = 0;
        }
        int index = 0;
        if (slot.pulsing != 0) {
            // A long frame can carry the time past the table's end before the reset above.
            index = std::clamp(int(slot.pulseTime * float(kPulseSteps)), 0, kPulseSteps - 1);
            // Time runs at double speed, so one hop lasts half a second.
            slot.pulseTime += 2.0f * dt;
        }
        // Index 0 holds height 0, so a resting icon is not lifted; the top of the hop is 40
        // pixels.
        lastLift_[i] = pulseTable()[size_t(index)] * 40.0f;
        lastIcon_[i] = drawIcon(goal.uid, area, lastLift_[i]);
        // Emptied first, so a reached goal, which shows no count, does not keep the rectangle of
        // an earlier frame.
        lastCount_[i] = Rect();

        // The flag is set even when playOnce stays silent, so the sound is tried once for each
        // slot until reset. The models are updated only from here, so their animation starts to
        // move when the goal is reached.
        if (goal.reached != 0) {
            if (slot.finishedSoundPlayed == 0) {
                playOnce(finishedSound_);
                slot.finishedSoundPlayed = 1;
            }
            drawModels(slot, area, dt);
        } else {
            lastCount_[i] = drawCount(area, goal.progress, goal.target);
        }
        cursor -= i == 0 ? a : b;
    }
}

Rect GoalsPanel::drawIcon(int uid, const Rect& area, float lift) {
    // The icon's drawing stands on the count's line, inside the strip, so that the count never
    // lies on it; the picture's clear margin may reach above the strip and into the count's band.
    const float drawingBottom = countTop(area) - kIconMargin;
    const float room = (drawingBottom - area.top - kIconMargin) / (1.0f - 2.0f * kItemIconClearMargin);
    // The division above makes the picture larger than its room by its clear margins: were the
    // margin 0.1, 40 pixels of room would give a side of 50 with 5 clear pixels at top and bottom.
    // An area too small for the margins gives a side of zero, not a negative one.
    const float side = std::max(0.0f, std::min(area.right - area.left - 2.0f * kIconMargin, room));
    const float cx = (area.left + area.right) / 2.0f;
    const float top = drawingBottom + kItemIconClearMargin * side - side - lift;
    const Rect quad(cx - side / 2.0f, top, cx + side / 2.0f, top + side);
    tesk::Renderer* renderer = Screen::renderer();
    tesk::Texture* icon = getItemIcon(uid);
    if (renderer == nullptr || icon == nullptr) {
        return Rect();
    }
    tesk::DirectXGeometryChunk* chunk = renderer->addChunk();
    if (chunk == nullptr) {
        return Rect();
    }
    const IconVertex vertices[4] = {{quad.left, quad.bottom, 0, 0, 1},
                                    {quad.left, quad.top, 0, 0, 0},
                                    {quad.right, quad.top, 0, 1, 0},
                                    {quad.right, quad.bottom, 0, 1, 1}};
    // Two triangles over the corners listed above, sharing the diagonal from bottom left to top
    // right; the 2 given to draw is their number.
    static const uint16_t kIndices[6] = {3, 0, 2, 2, 0, 1};
    chunk->setVertexData(vertices, 0x102, sizeof(IconVertex), 4, true);
    chunk->setIndexData(kIndices, false, 6, true);
    tesk::ChunkMaterial& material = chunk->getDefaultMaterial();
    material.setColour(tesk::GUI::toMaterialColour(0xFFFFFFFFu));
    material.setTexturing(true);
    material.setLighting(false);
    material.setBlend(true);
    material.setDepth(false, false);
    material.setDiffuseTexture(icon->getHandle(), tesk::gfx::Address::Clamp);
    chunk->draw(2);
    return quad;
}

void GoalsPanel::drawModels(Slot& slot, const Rect& area, float dt) {
    tesk::Renderer* renderer = Screen::renderer();
    if (renderer == nullptr) {
        return;
    }
    // Flushed before the projection and culling change, so that what was queued earlier is not
    // drawn with the models' settings.
    renderer->flush();
    renderer->setOrthoPixel(int(Screen::width()), int(Screen::height()), -1024.0f, 1024.0f);
    renderer->setRenderState(kRenderStateCullClockwise, 0);
    for (tesk::MOModel* model : {slot.effect.get(), slot.check.get()}) {
        if (model != nullptr) {
            model->update(dt);
            // Fitted anew each frame, because the card can change size with the window; it must
            // come before the draw, which uses the scale and place set here.
            fitToArea(*model, area, model == slot.effect.get());
            model->draw();
        }
    }
    renderer->flush();
}

// The models are made in pixels of one card size; the cards grow and shrink with the window, and
// a model drawn at its own size runs off a small card into the next one and above the strip. A
// turning model (the starburst turns about its middle) is fitted by the circle its points sweep.
void GoalsPanel::fitToArea(tesk::MOModel& model, const Rect& area, bool turning) {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool any = false;
    for (int m = 0; m < model.getMeshCount(); ++m) {
        const tesk::MOMesh* mesh = model.getWrappedMeshAt(m)->getMesh();
        if (mesh == nullptr) {
            continue;
        }
        for (const tesk::MODrawVertex& v : mesh->drawVertices) {
            // The point (3, 4) has r = 5 and counts as a square from -5 to 5, the same at every
            // angle, so the scale does not waver as the model turns.
            const float r = std::hypot(v.position.x, v.position.y);
            const Rect point = turning ? Rect(-r, -r, r, r) : Rect(v.position.x, v.position.y, v.position.x, v.position.y);
            // The first point sets the bounds outright; starting from the zeros would stretch them
            // to the origin for a model that lies away from it.
            left = any ? std::min(left, point.left) : point.left;
            top = any ? std::min(top, point.top) : point.top;
            right = any ? std::max(right, point.right) : point.right;
            bottom = any ? std::max(bottom, point.bottom) : point.bottom;
            any = true;
        }
    }
    const float roomAcross = area.right - area.left - 2.0f * kModelMargin;
    const float roomDown = area.bottom - area.top - 2.0f * kModelMargin;
    // The smaller ratio keeps the proportions: a model 200 by 100 in room of 100 by 60 gets 0.5,
    // not 0.6. A model with no points, or with no width or height, keeps scale 1, which also
    // avoids dividing by zero.
    const float k = any && right > left && bottom > top ? std::min(roomAcross / (right - left), roomDown / (bottom - top))
                                                        : 1.0f;
    model.scale = tesk::Vector3f(k, k, k);
    // Subtracts the scaled middle of the model, so one that is not built around its origin still
    // lands in the card's centre.
    const float x = (area.left + area.right) / 2.0f - k * (left + right) / 2.0f;
    const float y = (area.top + area.bottom) / 2.0f - k * (top + bottom) / 2.0f;
    model.transform.setTranslation(tesk::Vector3f(x, y, -128.0f));
}

// All cards write their counts in the first card's font. Null means there is no current skin state
// or it has no font, and the callers then do without the count.
tesk::GUI::Font* GoalsPanel::countFont() const {
    const tesk::GUI::SkinState* state = first_->get_current();
    return state != nullptr ? state->font : nullptr;
}

// Only these exact window sizes have a size of their own; all others use the font's current one.
int GoalsPanel::countSize(const tesk::GUI::Font& font) {
    const int sw = int(Screen::width());
    const int sh = int(Screen::height());
    if (sw == 1280 && sh == 1024) {
        return 17;
    }
    if ((sw == 1920 && sh == 1080) || (sw == 1024 && sh == 768)) {
        return 20;
    }
    return font.get_size();
}

// The line height depends on the font's size, so the count's size is set for the measurement and
// then put back. Without a font the icon may use the area down to its bottom. A count that
// drawCount later shrinks starts lower than this, so the icon still stays off it.
float GoalsPanel::countTop(const Rect& area) const {
    tesk::GUI::Font* font = countFont();
    if (font == nullptr) {
        return area.bottom;
    }
    const int size = font->get_size();
    font->set_size(countSize(*font));
    const float lineHeight = font->get_lineHeight();
    font->set_size(size);
    return area.bottom - kCountBottom - lineHeight;
}

Rect GoalsPanel::drawCount(const Rect& area, int32_t count, int32_t target) {
    tesk::GUI::Font* font = countFont();
    if (font == nullptr) {
        return Rect();
    }
    const int size = font->get_size();
    font->set_size(countSize(*font));
    const uint32_t colour = font->get_colour();
    font->set_colour(0xFF000000u);
    const tesk::WString text = tesk::toWideString(formatCount(count) + " / " + formatCount(target));
    // A count wider than its slot (wide digits on a narrow screen) shrinks until it fits.
    const float room = (area.right - area.left) * (1.0f - 2.0f * kCountSide);
    // Stops at kMinCountSize even if the text is still too wide, so the loop always ends.
    while (font->get_size() > kMinCountSize && font->GetTextWidth(text.c_str()) > room) {
        font->set_size(font->get_size() - 1);
    }
    // Measured after the shrinking, so that a smaller count still stands on the same bottom line.
    const float lineHeight = font->get_lineHeight();
    const Rect box(area.left, area.bottom - kCountBottom - lineHeight, area.right, area.bottom);
    font->DrawTextInRect(box, text, 1, -1, 1);
    Rect drawn = font->GetTextRect(box, text, 1, -1);
    drawn.bottom = drawn.top + lineHeight;
    // The font belongs to the skin state and is used again for the next card, so its colour and
    // size must be put back.
    font->set_colour(colour);
    font->set_size(size);
    return drawn;
}

tesk::GUI::Control* createGoalsPanel(const char* name, tesk::GUI::ParentControl* parent) {
    return new GoalsPanel(name, parent);
}

}  // namespace vek
