/*
 * Turns what a lesson currently asks for into one pointer click on the real scene or HUD. act()
 * deals with the goals' screen and the dialogue first, then goes through the remembered arrows
 * from newest to oldest and hands each target id to follow(), which finds the control, thing or
 * ground point behind it. Clicks on controls go straight to press(), while clicks on the farm go
 * through clickWorld(), which runs frames until the scene's own pick agrees. As frames run inside
 * a click, onArrow() may change the arrow list and things may move or vanish before the press.
 */
#include "support/LessonFollower.h"

#include <cstring>
#include <vector>

#include "core/Matrix4f.h"
#include "core/Rect.h"
#include "graphics/Renderer.h"
#include "gui/Container.h"
#include "gui/Control.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/GameMenu.h"
#include "level/GameStatus.h"
#include "level/PlayRules.h"
#include "level/SceneGamePlay.h"
#include "model/Building.h"
#include "model/Creature.h"
#include "model/Item.h"
#include "model/Mole.h"
#include "model/PickCircle.h"
#include "model/Shooting.h"

namespace vek::test {

namespace {

constexpr int32_t kBear = 5;
// A cage needs nine clicks in quick succession; a few spare for clicks the bear's jumps miss.
constexpr int kBearClicks = 14;
// Used both as "no creature found" and as the hovered id that clickWorld() expects over the bare
// field.
constexpr int32_t kNothing = -1;
// Half the side of the square a click on the farm aims at, in pixels.
constexpr float kSpot = 6.0f;

// The length is checked first so that the pointer stays inside the text: "shop_accept" has 11
// characters and "_accept" 7, so the comparison starts at 4.
bool endsWith(const char* text, const char* end) {
    const size_t length = std::strlen(text);
    const size_t tail = std::strlen(end);
    return length >= tail && std::strcmp(text + length - tail, end) == 0;
}

bool isShop(GameStatus status) {
    return status == GAME_STATUS_SHOP_SELL || status == GAME_STATUS_SHOP_BUY || status == GAME_STATUS_SHOP_STORAGE;
}

}  // namespace

// Asks the container itself first, then goes down depth first, so the first match wins when a name
// occurs more than once. A null container gives null, which lets callers pass on a failed window
// lookup.
tesk::GUI::Control* findBelow(tesk::GUI::Container* container, const char* name) {
    if (container == nullptr) {
        return nullptr;
    }
    if (tesk::GUI::Control* found = container->findControl(name)) {
        return found;
    }
    for (tesk::GUI::Control* child : container->children()) {
        if (tesk::GUI::Control* found = child->IsContainer() ? findBelow(child->GetContainer(), name) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

LessonFollower::LessonFollower(SceneGamePlay& scene, tesk::Renderer& renderer, std::function<void()> frame)
    : scene_(scene), renderer_(renderer), frame_(std::move(frame)) {}

void LessonFollower::onArrow(const std::string& name, int32_t target) {
    // The lessons ask for their arrows again every frame: the newest asking counts.
    std::erase(arrows_, std::pair{name, target});
    // With the older equal entry erased, the list holds no duplicates and its end is the newest
    // arrow. An asking never makes the list shorter, which act() relies on while it walks it by
    // index.
    arrows_.emplace_back(name, target);
}

bool LessonFollower::act() {
    GameMenu& menu = *scene_.getMenu();
    const GameStatus status = scene_.getStatus();
    // Cleared first so that press() reports an empty arrow for the goals' button and the
    // dialogue's next.
    aim_ = Aim{};
    if (status == GAME_STATUS_GOALS_SCREEN) {
        lastAction_ = "the goals' button";
        return clickControl(menu.hud("goals-button-ok"));
    }
    // A text that stops the farm shows its next button.
    if (status == GAME_STATUS_TUTORIAL_DIALOG) {
        lastAction_ = "the dialogue's next";
        return clickControl(findBelow(menu.menus().getWindow("cutscene"), "cutscene-next"));
    }
    // The newest arrow first: older ones may still stand beside it. Following one runs frames,
    // which may bring new arrows.
    for (size_t i = arrows_.size(); i-- > 0;) {
        // A copy, not a reference: follow() runs frames, in which onArrow() may erase or
        // reallocate the entries.
        const auto [name, target] = arrows_[i];
        // Set before following, because press() hands this name and target to the check that runs
        // before the click.
        aim_ = Aim{name, target, {}};
        if (menu.hasNotification(name) && follow(target)) {
            lastAction_ = "the arrow " + name;
            return true;
        }
    }
    aim_ = Aim{};
    if (isShop(status) || menu.isShopShown()) {
        lastAction_ = "the shop's close";
        return clickControl(menu.find("shop", "shop_window-close"));
    }
    lastAction_ = "nothing";
    return false;
}

// Sorts the target id by range and clicks the first matching thing that is alive. False means that
// nothing suitable was there or could be reached, and act() then tries an older arrow.
bool LessonFollower::follow(int32_t target) {
    GameMenu& menu = *scene_.getMenu();
    if (target >= 1 && target <= 7) {
        const auto firstOfType = [this](int32_t type) {
            for (const Creature* creature : scene_.getCreatures()) {
                // A caged bear on its way to the storage is caught: no more clicks for it.
                if (creature->getType() == type && !creature->isDead() && creature->getAction() != Creature::kCarry) {
                    return static_cast<int32_t>(creature->getPickId());
                }
            }
            return kNothing;
        };
        const int32_t id = firstOfType(target);
        if (id == kNothing) {
            return false;
        }
        if (target != kBear) {
            return clickThing(id);
        }
        // Again and again, until the cage holds it: read once, then clicked quickly.
        bool clicked = false;
        const int rest = restFrames_;
        for (int i = 0; i < kBearClicks && firstOfType(kBear) == id; ++i) {
            // clickThing() stands on the left so that it runs each time round; the other way
            // about, the first hit would end the clicking.
            clicked = clickThing(id) || clicked;
            // Only the first click is preceded by a rest. The player's own setting is put back
            // after the loop.
            restFrames_ = 0;
        }
        restFrames_ = rest;
        return clicked;
    }
    if ((target >= 10 && target <= 13) || target == 17) {
        for (const auto& entity : scene_.getMolesAndTargets()) {
            if (entity->isDead()) {
                continue;
            }
            const auto* mole = dynamic_cast<const Mole*>(entity.get());
            const auto* shooting = dynamic_cast<const Shooting*>(entity.get());
            // Targets 10, 11 and 12 stand for mole variants 1, 2 and 0: (12 - 9) % 3 is 0. Target
            // 13 is the owl and 17 the ashberry.
            const bool wanted = target <= 12 ? mole != nullptr && mole->getVariant() == (target - 9) % 3
                                             : shooting != nullptr &&
                                                   shooting->getSubKind() ==
                                                       (target == 13 ? Shooting::kOwl : Shooting::kAshberry);
            if (wanted) {
                return clickThing(static_cast<int32_t>(entity->getPickId()));
            }
        }
        return false;
    }
    if (target >= 100 && target <= 180 && target % 5 == 0) {
        for (const auto& building : scene_.getBuildings()) {
            // One target covers a block of five building types: 120 accepts 120 to 124, so the
            // arrow still fits whichever of them stands there.
            if (building->getType() >= target && building->getType() <= target + 4) {
                return clickThing(static_cast<int32_t>(building->getPickId()));
            }
        }
        return false;
    }
    if (target == 200 || target == 205) {
        return clickThing(target == 200 ? 1 : 2);
    }
    if (PlayRules::isLessonProduct(target)) {
        for (const auto& item : scene_.getItems()) {
            if (item->getType() == target && item->isPickable() && !item->isDead()) {
                return clickThing(static_cast<int32_t>(item->getPickId()));
            }
        }
        return false;
    }
    if (target == 1000) {
        return clickGround({0.0f, 0.0f, 0.0f});
    }
    if (target == 1010 || target == 1011 || target == 1030 || target == 1031 || (target >= 1040 && target <= 1042)) {
        return clickControl(menu.findTargetControl(target));
    }
    if (target >= 1300 && target <= 1302) {
        // A board asks for its OK after the first click.
        tesk::GUI::Control* board = menu.findTargetControl(target);
        // The click comes first in the condition, so a null board ends here before its container
        // is asked for.
        if (!clickControl(board) || board->GetContainer() == nullptr) {
            return false;
        }
        for (tesk::GUI::Control* part : board->GetContainer()->children()) {
            if (part->isVisible() && part->get_name() != nullptr && endsWith(part->get_name(), "_accept")) {
                return clickControl(part);
            }
        }
        // No visible OK was found, but the board itself was clicked, and that counts as the
        // player's action.
        return true;
    }
    return false;
}

// Only a null control gives false. Visibility is not looked at here, so a caller that cares must
// check it before.
bool LessonFollower::clickControl(tesk::GUI::Control* control) {
    if (control == nullptr) {
        return false;
    }
    const auto middle = [control](int32_t& x, int32_t& y) {
        const tesk::Rect at = control->GetAbsoluteRect();
        x = static_cast<int32_t>((at.left + at.right) / 2.0f);
        y = static_cast<int32_t>((at.top + at.bottom) / 2.0f);
    };
    int32_t x = 0, y = 0;
    middle(x, y);
    if (restFrames_ > 0) {
        rest(x, y);
        middle(x, y);  // a board moves with the camera
    }
    press(x, y, control->GetAbsoluteRect());
    return true;
}

// Asks the scene for fresh pick circles on every call, so a thing that has moved is found where it
// is now. The centre is left unchanged when the id has none.
bool LessonFollower::pickCentre(int32_t id, tesk::Vector3f& centre) const {
    std::vector<PickCircle> circles;
    scene_.collectPickCircles(circles);
    for (const PickCircle& circle : circles) {
        if (static_cast<int32_t>(circle.pickId) == id) {
            centre = {circle.x, circle.y, circle.z};
            return true;
        }
    }
    return false;
}

bool LessonFollower::clickThing(int32_t pickId) {
    tesk::Vector3f centre;
    if (!pickCentre(pickId, centre)) {
        return false;
    }
    if (restFrames_ > 0) {
        // Read where it stands; it may walk on meanwhile, or be gone.
        const tesk::Vector3f at = onScreen(centre);
        rest(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
        // Looked up again because the rest ran frames: the old centre may be out of date, and a
        // thing that is gone must not be clicked.
        if (!pickCentre(pickId, centre)) {
            return false;
        }
    }
    return clickWorld(centre, pickId);
}

bool LessonFollower::clickGround(const tesk::Vector3f& point) {
    if (restFrames_ > 0) {
        const tesk::Vector3f at = onScreen(point);
        rest(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    }
    return clickWorld(point, kNothing);
}

tesk::Vector3f LessonFollower::onScreen(const tesk::Vector3f& point) const {
    // Through the scene's camera, as its pick sees the farm (the HUD's drawing comes after).
    renderer_.applyCamera();
    const tesk::Matrix4f world;
    tesk::Vector3f screen;
    renderer_.project(point, screen, &world, nullptr, nullptr);
    return screen;
}

// Tries up to 9 x 9 = 81 spots, row by row, with one frame for each, so a thing that stays covered
// costs 81 frames before this returns false.
bool LessonFollower::clickWorld(const tesk::Vector3f& point, int32_t id) {
    const tesk::Vector3f screen = onScreen(point);
    // The spot itself, then rings around it: the dialogue's panel or another thing in front may
    // cover the middle.
    static constexpr float kOffsets[] = {0.0f, 12.0f, -12.0f, 24.0f, -24.0f, 40.0f, -40.0f, 60.0f, -60.0f};
    for (const float dy : kOffsets) {
        for (const float dx : kOffsets) {
            const auto x = static_cast<int32_t>(screen.x + dx);
            const auto y = static_cast<int32_t>(screen.y + dy);
            scene_.onPointerMove(x, y);
            // The frame must come between the move and the check, since the hovered id is
            // refreshed by the frame's pick and would otherwise belong to the previous spot.
            frame_();
            if (scene_.getPointerX() < 0 || scene_.getHoveredId() != id || onABoard(x, y)) {
                continue;
            }
            if (id == kNothing) {
                // Hovering nothing is not enough for a ground click: the point under the pointer
                // must also lie inside the field, or the search goes on.
                const tesk::Vector3f& ground = scene_.getPointerGround();
                const tesk::Rect field = scene_.getFieldRect();
                if (ground.x < field.left || ground.x > field.right || ground.y < field.top || ground.y > field.bottom) {
                    continue;
                }
            }
            press(x, y, tesk::Rect(float(x) - kSpot, float(y) - kSpot, float(x) + kSpot, float(y) + kSpot));
            return true;
        }
    }
    return false;
}

bool LessonFollower::onABoard(int32_t x, int32_t y) const {
    // A board stands in front of the farm and takes the click, though the pointer's move over
    // it still reaches the farm's pick.
    for (const GameMenu::WorldItem& item : scene_.getMenu()->worldItems()) {
        if (item.control == nullptr || !item.control->isVisible()) {
            continue;
        }
        const tesk::Rect at = item.control->GetAbsoluteRect();
        // The edges count as part of the board, so a press exactly on its border is avoided too.
        if (x >= at.left && x <= at.right && y >= at.top && y <= at.bottom) {
            return true;
        }
    }
    return false;
}

// Moves the pointer once and then runs the frames. With no rest frames set it would only move the
// pointer, so callers skip it then.
void LessonFollower::rest(int32_t x, int32_t y) {
    scene_.onPointerMove(x, y);
    for (int i = 0; i < restFrames_; ++i) {
        frame_();
    }
}

void LessonFollower::press(int32_t x, int32_t y, const tesk::Rect& spot) {
    if (beforeClick_) {
        // The check gets the arrow and target of aim_ with the spot of this very press; aim_
        // itself is not changed.
        beforeClick_(Aim{aim_.arrow, aim_.target, spot});
    }
    // The pointer is moved again because the check before the click may have run since the last
    // move. Down and up follow with no frame between them.
    scene_.onPointerMove(x, y);
    scene_.onPointerDown(x, y, 1);
    scene_.onPointerUp(x, y, 1);
}

}  // namespace vek::test
