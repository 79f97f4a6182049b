// What the lessons speak of stays in sight: where the lesson's box, the lesson arrows' bubbles and
// the boards' cards stand, and which of them speaks.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/DeviceManager.h"
#include "graphics/Renderer.h"
#include "gui/Image.h"
#include "gui/MenuManager.h"
#include "gui/Screen.h"
#include "gui/Window.h"
#include "hud/ClearPlace.h"
#include "hud/ClickableAreas.h"
#include "hud/GameMenu.h"
#include "hud/GoalsPanel.h"
#include "hud/Hint.h"
#include "hud/LessonSubjects.h"
#include "hud/NotifyControl.h"
#include "hud/Popup.h"
#include "story/DialoguePlaces.h"

namespace vek {

namespace {

using tesk::GUI::Control;
using tesk::Rect;

// Room between a bubble and its arrow.
constexpr float kBubbleGap = 12.0f;
// Controls this large are backgrounds and frames, not things a player looks for.
constexpr float kBackdropShare = 0.2f;
// The least of a thing on the farm a player looks for around its spot, in pixels.
constexpr float kSmallestSpot = 48.0f;
constexpr const char* kGameplay = "gameplay";

bool isLessonNote(const NotifyControl& note) {
    return note.getName().rfind("tut", 0) == 0;
}

// A control's place moved so that its rectangle's top left corner lands on (left, top) pixels.
void moveTo(Control& control, float left, float top) {
    const Rect now = control.GetAbsoluteRect();
    if (control.get_positioning() == tesk::GUI::kAbsolute) {
        control.set_x(control.get_x() + left - now.left);
        control.set_y(control.get_y() + top - now.top);
        return;
    }
    const float width = now.right - now.left;
    const float height = now.bottom - now.top;
    if (width > 0.0f && control.get_width() > 0.0f && height > 0.0f && control.get_height() > 0.0f) {
        control.set_x(control.get_x() + (left - now.left) * control.get_width() / width);
        control.set_y(control.get_y() + (top - now.top) * control.get_height() / height);
    }
}

}  // namespace

bool GameMenu::isShopShown() const {
    tesk::GUI::Window* shop = hudMenus_->findMenu("shop");
    return shop != nullptr && hudMenus_->getActive() == shop;
}

bool GameMenu::targetArea(int32_t target, Rect& area) const {
    if (target >= 1001) {
        return findControlRect(target, area);
    }
    tesk::Vector3f foot;
    float height = 0.0f;
    Control* panel = find(kGameplay, "hud");
    tesk::GUI::Container* hud = panel != nullptr ? panel->GetContainer() : nullptr;
    tesk::Renderer* renderer = tesk::GUI::Screen::renderer();
    if (!targetPlaces_ || hud == nullptr || renderer == nullptr || !targetPlaces_(target, foot, height)) {
        return false;
    }
    // Seen through the farm's camera, as the HUD's world-anchored controls are.
    tesk::Vector3f low;
    tesk::Vector3f high;
    renderer->project(foot, low, hud->getWorldMatrix(), hud->getViewMatrix(), hud->getProjectionMatrix());
    renderer->project(foot + tesk::Vector3f(0.0f, 0.0f, height), high, hud->getWorldMatrix(), hud->getViewMatrix(),
                      hud->getProjectionMatrix());
    // As wide as it stands tall, and never smaller than a thing a player can find.
    const float half = std::max(kSmallestSpot, std::fabs(low.y - high.y) * 0.6f);
    const float middleX = (low.x + high.x) / 2.0f;
    area = {middleX - half, std::min(low.y, high.y) - kSmallestSpot / 2.0f, middleX + half,
            std::max(low.y, high.y) + kSmallestSpot / 2.0f};
    // The well's water is read on its gauge beside it.
    if (target == 100) {
        for (const WorldItem& item : worldItems_) {
            if (item.type == kBarWell && item.control != nullptr && item.control->isVisible()) {
                const Rect bar = item.control->GetAbsoluteRect();
                area = {std::min(area.left, bar.left), std::min(area.top, bar.top), std::max(area.right, bar.right),
                        std::max(area.bottom, bar.bottom)};
            }
        }
    }
    return true;
}

std::vector<Rect> GameMenu::lessonAreas() const {
    std::vector<Rect> areas;
    for (const NotifyControl* note : notifications()) {
        Rect area;
        if (note->getPointedArea(area)) {
            areas.push_back(area);
        }
    }
    for (const LessonSubjects::Subject& subject : LessonSubjects::of(lessonKey_)) {
        Rect area;
        if (subject.target != 0) {
            if (targetArea(subject.target, area)) {
                areas.push_back(area);
            }
        } else if (Control* control = subject.window != nullptr ? find(subject.window, subject.control) : nullptr;
                   control != nullptr && control->isVisible() && hudMenus_->getActive() != nullptr &&
                   hudMenus_->getActive() == hudMenus_->findMenu(subject.window)) {
            areas.push_back(control->GetAbsoluteRect());
        }
    }
    return areas;
}

std::vector<Rect> GameMenu::lessonBoxes() const {
    std::vector<Rect> boxes;
    if (!isTutorialDialogShown()) {
        return boxes;
    }
    for (const char* name : {"cutscene-windows", "cutscene-icon"}) {
        Control* control = CutsceneMenu::control("cutscene", name);
        if (control != nullptr && control->isVisible()) {
            boxes.push_back(control->GetAbsoluteRect());
        }
    }
    return boxes;
}

std::vector<Rect> GameMenu::clickableAreas(bool vehicles) const {
    std::vector<Rect> areas;
    const float w = static_cast<float>(std::max(1, device_->getWindowWidth()));
    const float h = static_cast<float>(std::max(1, device_->getWindowHeight()));
    tesk::GUI::Window* active = hudMenus_->getActive();
    if (active != nullptr && active == hudMenus_->findMenu(kGameplay)) {
        ClickableAreas::collect(find(kGameplay, "hud") != nullptr ? find(kGameplay, "hud")->GetContainer() : nullptr,
                         kBackdropShare * w * h, areas);
        for (const int32_t vehicle : {200, 205}) {
            Rect area;
            if (vehicles && targetArea(vehicle, area)) {
                areas.push_back(area);
            }
        }
    } else if (active != nullptr) {
        ClickableAreas::collect(active, kBackdropShare * w * h, areas);
    }
    for (const NotifyControl* note : notifications()) {
        Rect area;
        if (isLessonNote(*note) && note->getPointedArea(area)) {
            areas.push_back(area);
        }
    }
    return areas;
}

void GameMenu::placeLessonPanel() {
    const DialoguePlaces::Shape shape = placeShape();
    // What must stay in sight: what the lesson speaks of and what its arrows point at; in the
    // shop its buttons and its title with the money; over the farm the HUD's buttons, its money
    // and clock, the combo meter and the goals' cards, which a player reads for the level's aim.
    // Where a place allows it, the rest a player reads or clicks, the truck and the plane too.
    std::vector<Rect> must = lessonAreas();
    std::vector<Rect> lesser;
    tesk::GUI::Window* active = hudMenus_->getActive();
    const float backdrop = kBackdropShare * shape.width * shape.height;
    if (isShopShown()) {
        Control* window = find("shop", "shop_window");
        ClickableAreas::collect(active, backdrop, lesser, &must);
        for (Control* tab : {find("shop", "button_products"), find("shop", "button_animals")}) {
            if (tab != nullptr && tab->isVisible()) {
                must.push_back(tab->GetAbsoluteRect());
            }
        }
        if (auto* popup = dynamic_cast<Popup*>(window); popup != nullptr && popup->hasHeader()) {
            must.push_back(popup->getCaptionBox());
        }
    } else {
        lesser = clickableAreas();
        Control* hud = find(kGameplay, "hud");
        if (active != nullptr && active == hudMenus_->findMenu(kGameplay) && hud != nullptr) {
            std::vector<Rect> texts;
            ClickableAreas::collect(hud->GetContainer(), backdrop, texts, &must);
            for (const char* name : {"panel-top", "combometer"}) {
                if (Control* part = find(kGameplay, name); part != nullptr && part->isVisible()) {
                    must.push_back(part->GetAbsoluteRect());
                }
            }
            if (const auto* goals = dynamic_cast<const GoalsPanel*>(find(kGameplay, "panel-goals"));
                goals != nullptr && goals->isVisible()) {
                for (int i = 0; i < GoalsPanel::kSlots; ++i) {
                    if (goals->getLastCardRect(i).right > goals->getLastCardRect(i).left) {
                        must.push_back(goals->getLastCardRect(i));
                    }
                }
            }
        }
    }
    lessonPlace_ = DialoguePlaces::settle(shape, getFittingSizes(), must, lesser,
                                          lessonPlace_.has_value() ? &*lessonPlace_ : nullptr);
    setPanelPlace(*lessonPlace_);
}

void GameMenu::keepBubblesClear() {
    const bool lessonSpeaks = isTutorialDialogShown() && isDialogShown();
    const float w = static_cast<float>(std::max(1, device_->getWindowWidth()));
    const float h = static_cast<float>(std::max(1, device_->getWindowHeight()));
    std::vector<Rect> keep;
    bool kept = false;
    // The words of the shop's lessons stand on the shop's board, where the player looks.
    Rect bounds(0.0f, 0.0f, w, h);
    if (Control* board = isShopShown() ? find("shop", "shop_window") : nullptr) {
        bounds = board->GetAbsoluteRect();
    }
    const auto within = [&bounds](const Rect& box) {
        const Rect in = ClearPlace::inside(Rect(box.left - bounds.left, box.top - bounds.top, box.right - bounds.left,
                                                box.bottom - bounds.top),
                                           bounds.right - bounds.left, bounds.bottom - bounds.top);
        return Rect(in.left + bounds.left, in.top + bounds.top, in.right + bounds.left, in.bottom + bounds.top);
    };
    for (NotifyControl* note : notifications()) {
        Hint* bubble = note->getHint();
        if (bubble == nullptr || !bubble->isVisible() || !isLessonNote(*note)) {
            continue;
        }
        if (lessonSpeaks) {
            bubble->show(false);
            continue;
        }
        if (!kept) {
            keep = clickableAreas();
            kept = true;
        }
        // The arrow it speaks for: its own, or for a note that stands apart, its companion's.
        const NotifyControl* speaksFor = note;
        if (note->getArrow() == nullptr) {
            const std::string& name = note->getName();
            const size_t suffix = name.rfind("_text");
            if (suffix != std::string::npos) {
                speaksFor = findNotification(name.substr(0, suffix));
            }
        }
        tesk::GUI::Image* arrow = speaksFor != nullptr ? speaksFor->getArrow() : nullptr;
        // A bubble shows its text on a panel fitted to it; a note fills its window.
        const Rect window = bubble->GetAbsoluteRect();
        const Rect own = bubble->getKind() == kHintBubble ? bubble->getContentRect() : window;
        const float bw = own.right - own.left;
        const float bh = own.bottom - own.top;
        // Its own place first, pulled inside where it reaches past an edge.
        std::vector<std::vector<Rect>> places = {{within(own)}};
        // The arrow over its whole bob and what it points at, so that the spots stand still while
        // the arrow bobs and never lie over its target.
        Rect a;
        const bool arrowShown = arrow != nullptr && arrow->isVisible();
        if (arrowShown) {
            a = arrow->GetAbsoluteRect();
            speaksFor->getPointedArea(a);
            const float cx = (a.left + a.right) / 2.0f;
            const float cy = (a.top + a.bottom) / 2.0f;
            // Above, below, left and right of the arrow, then at its four corners.
            const float above = a.top - kBubbleGap - bh;
            const float below = a.bottom + kBubbleGap;
            const float leftOf = a.left - kBubbleGap - bw;
            const float rightOf = a.right + kBubbleGap;
            for (const auto& [x, y] : {std::pair{cx - bw / 2.0f, above}, std::pair{cx - bw / 2.0f, below},
                                       std::pair{leftOf, cy - bh / 2.0f}, std::pair{rightOf, cy - bh / 2.0f},
                                       std::pair{leftOf, above}, std::pair{rightOf, above}, std::pair{leftOf, below},
                                       std::pair{rightOf, below}}) {
                places.push_back({within(Rect(x, y, x + bw, y + bh))});
            }
        }
        // Its own arrow stands beside it by design; what that arrow points at must stay in sight.
        std::vector<Rect> others;
        Rect pointed;
        const bool ownArrow = speaksFor != nullptr && speaksFor->getPointedArea(pointed);
        for (const Rect& area : keep) {
            if (!(ownArrow && area == pointed)) {
                others.push_back(area);
            }
        }
        Rect target;
        if (speaksFor != nullptr && speaksFor->getTargetArea(target)) {
            others.push_back(target);
        }
        // A note that stands apart from its arrow keeps off the arrow itself.
        if (arrowShown && speaksFor != note) {
            others.push_back(a);
        }
        // Words past the window's edges are not read, nor, in the shop, past the shop's board.
        for (const Rect& beyond : {Rect(-w, -h, bounds.left, 2.0f * h), Rect(bounds.right, -h, 2.0f * w, 2.0f * h),
                                   Rect(-w, -h, 2.0f * w, bounds.top), Rect(-w, bounds.bottom, 2.0f * w, 2.0f * h)}) {
            others.push_back(beyond);
        }
        const size_t chosen = ClearPlace::choose(places, others);
        if (!(places[chosen].front() == own)) {
            const Rect& spot = places[chosen].front();
            moveTo(*bubble, window.left + spot.left - own.left, window.top + spot.top - own.top);
        }
    }
}

}  // namespace vek
