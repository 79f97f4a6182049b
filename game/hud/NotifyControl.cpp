/*
 * Runs one on-screen notification: an arrow, a text window or both, of the kind given at
 * construction. For a visible one, update() checks its life, advances progress_ and passes to the
 * method of its kind, which places the arrow and window for this frame. A queued window instead
 * steps through the states in slideState_, which leave() and renew() also change. Endings go
 * through markForRemoval(), which detaches the controls and the entity and takes a linked
 * notification along. The two area queries report which part of the screen a visible arrow and its
 * target take up.
 */
#include "hud/NotifyControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Timer.h"
#include "graphics/Renderer.h"
#include "gui/Image.h"
#include "gui/Screen.h"
#include "gui/Window.h"
#include "hud/Hint.h"
#include "hud/UINotifications.h"
#include "model/Building.h"
#include "model/Entity.h"
#include "resource/MOModel.h"

namespace vek {

using tesk::Rect;
using tesk::Vector3f;
using tesk::GUI::Screen;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Quarter turns of the arrow picture, which points right.
constexpr int32_t kTurnDown = 1;
// Turns run clockwise: one makes the right-pointing picture point down, two left, three up.
constexpr int32_t kTurnLeft = 2;
constexpr int32_t kTurnUp = 3;
// A text bubble keeps this many pixels from the screen's edges and from its arrow.
constexpr float kBubbleEdge = 20.0f;
constexpr float kBubbleGap = 16.0f;

// start_, life_ and the progress steps are all measured on this clock, in milliseconds.
const tesk::Timer::Clock& realClock() { return tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock); }

void placePixels(tesk::GUI::Control* c, float x, float y) {
    c->set_z(0.0f);
    c->set_x(x);
    c->set_y(y);
}

// The farm slots whose buildings stand wider or narrower than their model says.
float slotFactor(int slot) {
    // Scales the half width by which updateWorldArrow() moves a sideways arrow off a building: a
    // half of 100 becomes 130 in slot 3 and 75 in slot 4.
    switch (slot) {
        case 1:
        case 6:
            return 1.1f;
        case 2:
        case 5:
            return 1.2f;
        case 3:
            return 1.3f;
        case 4:
            return 0.75f;
        case 10:
            return 1.5f;
        default:
            return 1.0f;
    }
}

}  // namespace

// Only a queued window has an entry to play, so the other kinds start at rest. Life counts from
// here until setVisible(true) starts it anew.
NotifyControl::NotifyControl(int32_t kind, const std::string& name)
    : slideState_(kind == kNotifyQueuedWindow ? kEnterRequested : kResting),
      name_(name),
      kind_(kind),
      start_(realClock().total) {}

// Pairs with addRelatedObject() in setEntity(). markForRemoval() clears entity_ after
// unregistering, so a removed notification does not unregister a second time here.
NotifyControl::~NotifyControl() {
    if (entity_ != nullptr) {
        entity_->removeRelatedObject(this);
    }
}

// The window is what markForRemoval() takes out of the container. The hint may be null; when set,
// it is shown and hidden in the window's place, and the world, planet and control arrows place the
// bubble only through it.
void NotifyControl::setWindow(tesk::GUI::Window* window, Hint* hint) {
    window_ = window;
    hint_ = hint;
}

// Leaves the old entity before joining the new one, so this object is registered with one entity
// at a time. Null only detaches, and an entity arrow without an entity is removed at its next
// visible update.
void NotifyControl::setEntity(Entity* entity) {
    if (entity_ != nullptr) {
        entity_->removeRelatedObject(this);
    }
    entity_ = entity;
    if (entity_ != nullptr) {
        entity_->addRelatedObject(this);
    }
}

// Shows or hides the bubble alone: visible_, start_ and the arrow stay as they are, so the life
// runs on, unlike in setVisible().
void NotifyControl::showWindow(bool visible) {
    if (hint_ != nullptr) {
        hint_->show(visible);
    } else if (window_ != nullptr) {
        window_->set_visible(visible);
    }
}

void NotifyControl::setVisible(bool visible) {
    visible_ = visible;
    if (visible) {
        // Restarts the life at each call with true, even when already visible. A queued window
        // calls this on its linked notification at each update, so that one does not run out while
        // the window shows.
        start_ = realClock().total;
    }
    if (hint_ != nullptr) {
        hint_->set_visible(visible);
    } else if (window_ != nullptr) {
        window_->set_visible(visible);
    }
    if (arrow_ != nullptr) {
        arrow_->set_visible(visible);
    }
}

void NotifyControl::renew() {
    removed_ = false;
    // A window on its way out turns round: one that is 0.3 out goes on as 0.7 in, so only the
    // remaining share has to run.
    if (kind_ == kNotifyQueuedWindow && (slideState_ == kLeaveRequested || slideState_ == kSlidingOut)) {
        slideState_ = kSlidingIn;
        progress_ = 1.0f - progress_;
    }
    start_ = realClock().total;
    // leave() and expiry set life_ to 0, which update() reads as no limit; without a new value
    // here a renewed window would stay for good.
    life_ = kRenewedLifeMs;
}

// Only a visible queued window slides out; anything else is removed at once. The actual removal of
// a sliding window comes later, from updateQueued().
void NotifyControl::leave() {
    if (kind_ != kNotifyQueuedWindow || !visible_) {
        markForRemoval();
        return;
    }
    // Caught while still coming in, the window turns round from where it is, the mirror of
    // renew(): 0.4 in becomes 0.6 out.
    if (slideState_ == kSlidingIn) {
        slideState_ = kSlidingOut;
        progress_ = 1.0f - progress_;
    } else if (slideState_ != kSlidingOut) {
        slideState_ = kLeaveRequested;
    }
    // Switches the expiry test off; a life ending during the slide would send the window back to
    // kLeaveRequested and start the slide over.
    life_ = 0;
}

void NotifyControl::markForRemoval() {
    if (removed_) {
        return;
    }
    // Set before the linked notification is removed below, so two notifications linked to each
    // other do not call back and forth without end.
    removed_ = true;
    tesk::GUI::Container* container = owner_ != nullptr ? owner_->GetContainer() : nullptr;
    if (container != nullptr) {
        if (arrow_ != nullptr) {
            container->removeChild(arrow_);
        }
        if (window_ != nullptr) {
            container->removeChild(window_);
        }
    }
    if (entity_ != nullptr) {
        entity_->removeRelatedObject(this);
        entity_ = nullptr;
    }
    // A message with nothing linked has an empty name, which unnamed notifications share.
    if (kind_ == kNotifyQueuedWindow && ownerList_ != nullptr && !linkedName_.empty()) {
        if (NotifyControl* linked = ownerList_->findNotification(linkedName_); linked != nullptr && linked != this) {
            linked->markForRemoval();
        }
    }
}

void NotifyControl::update(bool animate) {
    // Comes before the visibility test so that hiding a queued window also reaches its linked
    // notification; after the return below it would stay in sight.
    if (kind_ == kNotifyQueuedWindow && ownerList_ != nullptr && !linkedName_.empty()) {
        if (NotifyControl* linked = ownerList_->findNotification(linkedName_)) {
            linked->setVisible(visible_);
        }
    }
    if (!visible_) {
        return;
    }
    const tesk::Timer::Clock& clock = realClock();
    // A shown queued window's life is its time at rest: at a low frame rate its slide takes
    // longer, and it must not leave before it was all in sight.
    const bool entering = kind_ == kNotifyQueuedWindow && window_ != nullptr && window_->isVisible() &&
                          (slideState_ == kEnterRequested || slideState_ == kSlidingIn);
    // A life_ of 0 never expires. With start_ 10000 and life_ 3000, the first update past 13000
    // ends the notification.
    const bool expired = !entering && life_ != 0 && clock.total - start_ > life_;
    if (expired || (kind_ == kNotifyEntityArrow && entity_ == nullptr)) {
        if (kind_ == kNotifyQueuedWindow) {
            slideState_ = kLeaveRequested;
            // Without this the window would expire again at each update and return here before
            // updateQueued() could slide it out.
            life_ = 0;
            return;
        }
        markForRemoval();
        return;
    }
    // A long frame counts as 9 ms at most, so a queued window moves at most 0.0135 per update and
    // needs about 75 updates for a slide, however slow the frames are.
    const float dt = std::clamp(float(clock.delta) / 1000.0f, 0.0f, 0.009f);
    progress_ += dt * (kind_ == kNotifyQueuedWindow ? 1.5f : 0.5f);
    // A resting queued window's progress_ grows past 1, so when renew() mirrors it right after a
    // leave request the result can be negative.
    if (progress_ < 0.0f) {
        progress_ = 0.0f;
    }
    // Arrows start their cycle again, while a queued window must keep a value of 1 or more for
    // updateQueued() to see that its slide is done.
    if (progress_ > 1.0f && kind_ != kNotifyQueuedWindow) {
        progress_ = 0.0f;
    }
    // Swings smoothly from 0 to 50 pixels and back in one cycle: 0 at progress 0, 25 at 0.25, 50
    // at 0.5 and 0 again at 1.
    const float bob = animate ? (std::cos((2.0f * progress_ - 1.0f) * kPi) + 1.0f) * 0.5f * 50.0f : 0.0f;
    switch (kind_) {
        case kNotifySwayingArrow:
            if (arrow_ != nullptr) {
                // The product equals 25 times the sine of a full turn, so the arrow sways 25
                // pixels to either side of position_.x.
                arrow_->set_x(position_.x + 50.0f * std::sin(kPi * progress_) * std::cos(kPi * progress_));
            }
            break;
        case kNotifyQueuedWindow:
            updateQueued();
            break;
        case kNotifyWorldArrow:
        case kNotifyEntityArrow:
            updateWorldArrow(animate, bob);
            break;
        case kNotifyPointArrow:
            updatePointArrow(animate, bob);
            break;
        case kNotifyControlArrow:
            updateControlArrow(animate, bob);
            break;
        case kNotifyPlanetPointArrow:
            updatePlanetArrow(animate, bob);
            break;
        case kNotifyFlyMessage:
            updateFlyMessage();
            break;
        default:
            break;
    }
}

void NotifyControl::updateQueued() {
    if (window_ == nullptr) {
        return;
    }
    const float h = window_->get_height();
    switch (slideState_) {
        // A window comes in at its place in the corner, fading in, whole in the window at every
        // step: one sliding down from above the window's top shows its first line cut by that
        // edge for most of the way in.
        case kEnterRequested:
            progress_ = 0.0f;
            window_->set_y(0.0f);
            window_->set_opacity(0.0f);
            slideState_ = kSlidingIn;
            break;
        case kSlidingIn:
            window_->set_y(0.0f);
            window_->set_opacity(std::min(progress_, 1.0f));
            if (progress_ >= 1.0f) {
                slideState_ = kResting;
                if (window_->isVisible()) {
                    // The life starts again once the window is fully in, so the fade does not use
                    // up reading time.
                    start_ = realClock().total;
                }
            }
            break;
        case kLeaveRequested:
            // progress_ went on growing while the window rested; kept, it would end the slide at
            // its first step.
            progress_ = 0.0f;
            window_->set_y(0.0f);
            slideState_ = kSlidingOut;
            break;
        case kSlidingOut:
            // Moves up by its own height: with h 0.2 it stands at -0.1 halfway, and at -0.2 it is
            // wholly above the top edge.
            window_->set_y(-h * std::min(progress_, 1.0f));
            if (progress_ >= 1.0f) {
                markForRemoval();
            }
            break;
        default:
            break;
    }
}

void NotifyControl::updatePointArrow(bool animate, float bob) {
    if (arrow_ != nullptr) {
        // Only the coordinate that bobs is written; the other keeps the value the arrow already
        // has.
        if (screenSide_ == 1) {
            arrow_->set_y(position_.y - bob);
        } else if (screenSide_ == 2) {
            arrow_->set_x(position_.x + bob);
        } else if (screenSide_ == 3) {
            arrow_->set_x(position_.x - bob);
        }
    }
    if (window_ == nullptr) {
        return;
    }
    // On side 0 the bubble is only given its size; its place and visibility are left alone.
    if (screenSide_ == 0) {
        if (animate) {
            window_->set_width(float(bubbleWidth_));
            window_->set_height(float(bubbleHeight_));
        }
        return;
    }
    if (animate) {
        showWindow(false);
        return;
    }
    showWindow(true);
    const float x = position_.x;
    const float y = position_.y;
    if (screenSide_ == 1) {
        placePixels(window_, x + 82.0f, y);
        window_->set_width(300.0f);
        window_->set_height(100.0f);
    } else if (screenSide_ == 2) {
        placePixels(window_, x + 82.0f, y);
        window_->set_width(200.0f);
        window_->set_height(100.0f);
    } else if (screenSide_ == 3) {
        placePixels(window_, x + 382.0f, y);
        window_->set_width(300.0f);
        window_->set_height(100.0f);
    }
}

void NotifyControl::updatePlanetArrow(bool animate, float bob) {
    if (screenSide_ != 2) {
        return;
    }
    if (arrow_ != nullptr) {
        arrow_->set_x(position_.x + bob);
    }
    if (window_ == nullptr) {
        return;
    }
    showWindow(animate);
    if (animate && hint_ != nullptr && arrow_ != nullptr) {
        const Rect content = hint_->getContentRect();
        const Rect own = hint_->GetAbsoluteRect();
        const float w = own.right - own.left;
        const float cw = content.right - content.left;
        const Rect a = arrow_->GetAbsoluteRect();
        // Takes off the margin around the text, so that the text itself starts at position_.x +
        // 114: 64 for the arrow plus the 50 of its bob.
        hint_->set_x(position_.x + 114.0f - (w - cw) * 0.5f);
        hint_->set_y((a.top + a.bottom) / 2.0f - (own.bottom - own.top) / 2.0f);
    }
}

void NotifyControl::updateWorldArrow(bool animate, float bob) {
    if (arrow_ == nullptr) {
        return;
    }
    // The anchor is moved in the world, before projection, so the arrow's distance from the thing
    // follows the view. Sides 0 to 3 put the arrow above, below, left and right.
    Vector3f anchor = position_;
    if (kind_ == kNotifyEntityArrow && entity_ != nullptr) {
        anchor = entity_->getPosition();
        const auto* building = entity_->getKind() == Entity::kBuilding ? dynamic_cast<const Building*>(entity_) : nullptr;
        const bool site = building != nullptr && building->getSiteFlag();
        const tesk::MOModel* model = entity_->getModel();
        const float drawn = entity_->getDrawnScale();
        if (worldSide_ == 0 || worldSide_ == 1) {
            const float size = site || model == nullptr ? 0.0f : model->getMaxSize() * drawn;
            anchor.z += worldSide_ == 0 ? size : -size;
        } else {
            // A building with its site flag set uses a fixed half width of 100 and no lift.
            // Otherwise a model 200 wide at scale 1 in slot 3 gives 130, taken off x for side 2
            // and added for side 3.
            float half = 100.0f;
            if (!site) {
                half = model != nullptr ? model->getMaxSizeXY() * 0.5f * drawn : 0.0f;
                if (building != nullptr) {
                    half *= slotFactor(building->getFarmSlot());
                }
                anchor.z += model != nullptr ? model->getMaxSizeY() * 0.5f * drawn : 0.0f;
            }
            anchor.x += worldSide_ == 2 ? -half : half;
        }
    }
    Vector3f screen;
    if (tesk::Renderer* renderer = Screen::renderer()) {
        renderer->project(anchor, screen, arrow_->get_worldMatrix(), arrow_->get_viewMatrix(),
                          arrow_->get_projectionMatrix());
    }
    const float sx = screen.x;
    const float sy = screen.y;
    // An arrow above or below a thing at the window's side edge stays whole in the window, its
    // tip still over the thing.
    const float upright = std::clamp(sx - 32.0f, 0.0f, std::max(0.0f, Screen::width() - kArrowPixels));
    arrow_->set_positioning(tesk::GUI::kAbsolute);
    arrow_->BringToFront();
    arrow_->set_width(kArrowPixels);
    arrow_->set_height(kArrowPixels);
    // The bob leads away from the thing: on side 0 the arrow's top edge moves between sy - 64 and
    // sy - 114, so at rest its tip touches the projected point.
    switch (worldSide_) {
        case 0:
            arrow_->set_rotation(kTurnDown);
            placePixels(arrow_, upright, sy - 64.0f - bob);
            break;
        case 1:
            arrow_->set_rotation(kTurnUp);
            placePixels(arrow_, upright, sy + 64.0f + bob);
            break;
        case 2:
            arrow_->set_rotation(0);
            placePixels(arrow_, sx - 64.0f - bob, sy - 32.0f);
            break;
        case 3:
            arrow_->set_rotation(kTurnLeft);
            placePixels(arrow_, sx + bob, sy - 32.0f);
            break;
        default:
            break;
    }
    if (window_ == nullptr) {
        return;
    }
    showWindow(animate);
    if (!animate || hint_ == nullptr) {
        return;
    }
    const Rect content = hint_->getContentRect();
    const Rect own = hint_->GetAbsoluteRect();
    const float cw = content.right - content.left;
    const float ch = content.bottom - content.top;
    const float w = own.right - own.left;
    const float h = own.bottom - own.top;
    // x and y place the hint's outer rectangle, while the text lies ix and iy further in: an outer
    // width of 240 around a text of 200 gives ix 20.
    const float ix = (w - cw) * 0.5f;
    const float iy = (h - ch) * 0.5f;
    const Rect a = arrow_->GetAbsoluteRect();
    const float arrowMiddleY = (a.top + a.bottom) / 2.0f;
    const float arrowMiddleX = (a.left + a.right) / 2.0f;
    float x = 0.0f;
    float y = 0.0f;
    switch (worldSide_) {
        case 3:
            x = sx + 114.0f;
            y = arrowMiddleY - h / 2.0f;
            break;
        case 2:
            x = sx - 114.0f - cw - ix;
            y = arrowMiddleY - h / 2.0f;
            break;
        case 1:
            x = arrowMiddleX - cw / 2.0f;
            y = sy;
            break;
        case 0:
            x = arrowMiddleX - cw / 2.0f;
            y = sy - 114.0f - ch - iy;
            break;
        default:
            return;
    }
    // The text must stay readable: a bubble beside an arrow near a screen edge goes above the
    // arrow (below it at the top edge), and no bubble passes the left or right edge.
    const float width = Screen::width();
    const bool sideways = worldSide_ == 2 || worldSide_ == 3;
    if (sideways && (x + ix < kBubbleEdge || x + ix + cw > width - kBubbleEdge)) {
        // The arrow's place at rest, so that the bubble does not sway with the bob.
        const float restMiddleX = worldSide_ == 3 ? sx + 32.0f : sx - 32.0f;
        x = restMiddleX - cw / 2.0f - ix;
        // Puts the text's lower edge 16 pixels above the arrow. With sy 80 and a text 50 high its
        // top would be at -18, so it goes below instead, starting at 128.
        y = sy - 32.0f - kBubbleGap - ch - iy;
        if (y + iy < 0.0f) {
            y = sy + 32.0f + kBubbleGap - iy;
        }
    }
    // The left limit comes last and wins: a text too wide for the screen keeps its beginning in
    // sight and runs over on the right.
    x = std::min(x, width - kBubbleEdge - cw - ix);
    x = std::max(x, kBubbleEdge - ix);
    placePixels(hint_, x, y);
}

// Joins the arrow's rectangle, widened by its bob, with the target's rectangle when there is one.
// The area is written only when the result is true.
bool NotifyControl::getPointedArea(Rect& area) const {
    if (!visible_ || removed_ || arrow_ == nullptr || !arrow_->isVisible()) {
        return false;
    }
    // The arrow bobs up to this far from where it stands now, either way.
    constexpr float kBob = 50.0f;
    // It bobs along the way it points: across for an arrow beside its target, up and down for
    // one above or below it.
    const int32_t side = kind_ == kNotifyWorldArrow || kind_ == kNotifyEntityArrow ? worldSide_ : screenSide_;
    const bool across = kind_ == kNotifyWorldArrow || kind_ == kNotifyEntityArrow ? side >= 2 : side != 1;
    const float bobX = across ? kBob : 0.0f;
    const float bobY = across ? 0.0f : kBob;
    const Rect a = arrow_->GetAbsoluteRect();
    // An arrow from 300 to 364 that bobs sideways gives 250 to 414, which covers it at every point
    // of its swing.
    area = Rect(a.left - bobX, a.top - bobY, a.right + bobX, a.bottom + bobY);
    Rect target;
    if (getTargetArea(target)) {
        area = Rect(std::min(area.left, target.left), std::min(area.top, target.top), std::max(area.right, target.right),
                    std::max(area.bottom, target.bottom));
    }
    return true;
}

// Gives a control's drawn rectangle, or a square of 96 pixels around a projected world spot. Other
// kinds, a hidden arrow or a missing renderer give false and leave the area untouched.
bool NotifyControl::getTargetArea(Rect& area) const {
    // The part of an entity or a world point a player looks for around its spot.
    constexpr float kSpot = 48.0f;
    if (!visible_ || removed_ || arrow_ == nullptr || !arrow_->isVisible()) {
        return false;
    }
    if (kind_ == kNotifyControlArrow && target_ != nullptr) {
        area = target_->GetDrawnRect();
        return true;
    }
    if (kind_ == kNotifyWorldArrow || (kind_ == kNotifyEntityArrow && entity_ != nullptr)) {
        tesk::Renderer* renderer = Screen::renderer();
        if (renderer != nullptr) {
            Vector3f spot;
            // Uses the entity's own position, not the shifted anchor from updateWorldArrow(),
            // since the thing itself is wanted here.
            renderer->project(kind_ == kNotifyEntityArrow ? entity_->getPosition() : position_, spot,
                              arrow_->get_worldMatrix(), arrow_->get_viewMatrix(), arrow_->get_projectionMatrix());
            area = Rect(spot.x - kSpot, spot.y - kSpot, spot.x + kSpot, spot.y + kSpot);
            return true;
        }
    }
    return false;
}

void NotifyControl::updateControlArrow(bool animate, float bob) {
    if (target_ == nullptr || arrow_ == nullptr) {
        return;
    }
    // Read anew at each update, so the arrow follows a control that moves. Here side 2 is to the
    // right of the target and 3 to the left, the reverse of worldSide_.
    const Rect r = target_->GetDrawnRect();
    float anchorX = 0.0f;
    const float anchorY = (r.top + r.bottom) / 2.0f - 32.0f;
    if (screenSide_ == 2) {
        anchorX = r.right;
        arrow_->set_x(anchorX + bob);
        arrow_->set_y(anchorY);
    } else if (screenSide_ == 3) {
        anchorX = r.left - 64.0f;
        arrow_->set_x(anchorX - bob);
        arrow_->set_y(anchorY);
    } else {
        return;
    }
    if (window_ == nullptr) {
        return;
    }
    showWindow(animate);
    if (!animate || hint_ == nullptr) {
        return;
    }
    const Rect content = hint_->getContentRect();
    const Rect own = hint_->GetAbsoluteRect();
    const float cw = content.right - content.left;
    const float ix = ((own.right - own.left) - cw) * 0.5f;
    const Rect a = arrow_->GetAbsoluteRect();
    // Both sides keep the text 114 pixels from the control: on side 3 anchorX already lies 64 left
    // of it, so only 50 more are taken off.
    const float x = screenSide_ == 2 ? anchorX + 114.0f - ix : anchorX - 50.0f - cw - ix;
    placePixels(hint_, x, (a.top + a.bottom) / 2.0f - (own.bottom - own.top) / 2.0f);
}

void NotifyControl::updateFlyMessage() {
    if (window_ == nullptr) {
        return;
    }
    Vector3f screen;
    if (tesk::Renderer* renderer = Screen::renderer()) {
        // position_ is already a world position, so no object matrix may move it further.
        const tesk::Matrix4f identity;
        renderer->project(position_, screen, &identity, window_->get_viewMatrix(), window_->get_projectionMatrix());
    }
    const uint32_t elapsed = realClock().total - start_;
    const float sw = Screen::width();
    const float sh = Screen::height();
    // The window is placed in fractions of the screen: a projected x of 960 on a width of 1920
    // gives 0.5. A screen without size gives 0 instead of a division by zero.
    window_->set_x(sw > 0 ? screen.x / sw : 0.0f);
    window_->set_y(sh > 0 ? (screen.y - float(elapsed) / 10.0f) / sh : 0.0f);
    // The message rises one pixel each 10 ms and fades as it goes: after 500 ms it is 50 pixels up
    // at opacity 0.83. It is removed at 1000 ms, whatever life_ says.
    window_->set_opacity((3000.0f - float(elapsed)) / 3000.0f);
    if (elapsed >= 1000) {
        markForRemoval();
    }
}

}  // namespace vek
