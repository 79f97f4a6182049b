// What the lessons speak of stays in sight: where the lesson's box, the lesson arrows' bubbles and
// the boards' cards stand, and which of them speaks.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>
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

namespace vek {

namespace {

using tesk::GUI::Control;
using tesk::Rect;

constexpr float kEdge = 8.0f;
// Room between a bubble and its arrow.
constexpr float kBubbleGap = 12.0f;
// The grid a bubble searches for a clear spot on when nothing beside its arrow is clear, pixels.
constexpr float kBubbleGridStep = 8.0f;
// Controls this large are backgrounds and frames, not things a player looks for.
constexpr float kBackdropShare = 0.2f;
// The least of a thing on the farm a player looks for around its spot, in pixels.
constexpr float kSmallestSpot = 48.0f;
// The share of the speaker's width its farthest place leaves past the window's right edge.
constexpr float kPortraitCut = 0.25f;
// The lessons' targets of the buildings: one for each kind, five codes apart.
constexpr int32_t kFirstBuildingTarget = 100;
constexpr int32_t kLastBuildingTarget = 180;

// A rectangle moved inside a window of that size, kEdge pixels off its edges: words on the edge
// read as cut.
Rect insideEdges(const Rect& r, float w, float h) {
    const Rect in = ClearPlace::inside(Rect(r.left - kEdge, r.top - kEdge, r.right - kEdge, r.bottom - kEdge),
                                       w - 2.0f * kEdge, h - 2.0f * kEdge);
    return Rect(in.left + kEdge, in.top + kEdge, in.right + kEdge, in.bottom + kEdge);
}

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
        } else if (Control* control = find(subject.window, subject.control);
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

std::vector<Rect> GameMenu::goalCardRects() const {
    std::vector<Rect> cards;
    if (const auto* goals = dynamic_cast<const GoalsPanel*>(hud("panel-goals")); goals != nullptr && goals->isVisible()) {
        for (int i = 0; i < GoalsPanel::kSlots; ++i) {
            if (goals->getLastCardRect(i).right > goals->getLastCardRect(i).left) {
                cards.push_back(goals->getLastCardRect(i));
            }
        }
    }
    return cards;
}

bool GameMenu::comboMeterArea(Rect& area) const {
    Control* meter = hud("combometer");
    if (meter == nullptr || !meter->isVisible()) {
        return false;
    }
    area = meter->GetDrawnRect();
    return true;
}

std::vector<Rect> GameMenu::clickableAreas(bool vehicles, std::vector<Rect>* buttons) const {
    std::vector<Rect> areas;
    const float w = static_cast<float>(std::max(1, device_->getWindowWidth()));
    const float h = static_cast<float>(std::max(1, device_->getWindowHeight()));
    tesk::GUI::Window* active = hudMenus_->getActive();
    if (active != nullptr && active == hudMenus_->findMenu(kGameplay)) {
        ClickableAreas::collect(find(kGameplay, "hud") != nullptr ? find(kGameplay, "hud")->GetContainer() : nullptr,
                         kBackdropShare * w * h, areas, buttons);
        for (const int32_t vehicle : {200, 205}) {
            Rect area;
            if (vehicles && targetArea(vehicle, area)) {
                areas.push_back(area);
            }
        }
    } else if (active != nullptr) {
        ClickableAreas::collect(active, kBackdropShare * w * h, areas, buttons);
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
    const float w = static_cast<float>(std::max(1, device_->getWindowWidth()));
    const float h = static_cast<float>(std::max(1, device_->getWindowHeight()));
    struct Place {
        float left, top, portraitTop, portraitLeft;
    };
    // Its own place first, then the top place; then, for a text without a next button (whose
    // player acts beside it), both pushed right and at heights between. The portrait is a bust cut
    // flat at the chest, so its cut always rests on something: first the window's bottom at the
    // left edge; beside a raised box, then the window's bottom just left of a box pushed right or
    // at the right edge, then the box's top edge at its left end where the window leaves room
    // above; last at the bottom right with a quarter of it past the window's edge, which leaves
    // the shop's send button in sight on every window. A text that waits for its next button
    // keeps the button where the panel's own place puts it across the window.
    const bool next = isNextShown();
    const float right = std::max(kPanelLeft, (w - kEdge - kPanelWidth * w) / w);
    const float rest = getPortraitRestTop();
    const float pw = getPortraitWidth();
    std::vector<float> tops = {kPanelLowTop, kPanelHighTop};
    if (!next) {
        tops.insert(tops.end(), std::begin(kPanelOtherTops), std::end(kPanelOtherTops));
    }
    enum Stand { kAtRest, kBesideBox, kAtRight, kOnBox, kPastRight };
    std::vector<Place> places;
    for (const Stand stand : {kAtRest, kBesideBox, kAtRight, kOnBox, kPastRight}) {
        for (const bool pushed : {false, true}) {
            if ((pushed && (next || right <= kPanelLeft)) || (stand == kBesideBox && !pushed)) {
                continue;
            }
            const float left = pushed ? right : kPanelLeft;
            for (const float top : tops) {
                // On the box, the bust's cut lies along the drawn box's top edge at its left end.
                const float onBox = top + restingBoxMarginY() - getPortraitHeight();
                const float onBoxLeft = left + restingBoxMarginX() + restingPortraitShift();
                if ((stand != kAtRest && top == kPanelLowTop) || (stand == kOnBox && onBox < 0.0f)) {
                    continue;
                }
                switch (stand) {
                    case kAtRest: places.push_back({left, top, rest, 0.0f}); break;
                    case kBesideBox: places.push_back({left, top, rest, std::max(0.0f, left - pw)}); break;
                    case kAtRight: places.push_back({left, top, rest, 1.0f - pw + restingPortraitShift()}); break;
                    case kOnBox: places.push_back({left, top, onBox, onBoxLeft}); break;
                    case kPastRight:
                        places.push_back({left, top, rest, 1.0f - (1.0f - kPortraitCut) * pw + restingPortraitShift()});
                        break;
                }
            }
        }
    }
    std::vector<std::vector<Rect>> rects;
    std::vector<std::vector<Rect>> portraits;
    for (const Place& place : places) {
        const Rect portrait(place.portraitLeft * w, place.portraitTop * h, (place.portraitLeft + getPortraitWidth()) * w,
                            (place.portraitTop + getPortraitHeight()) * h);
        rects.push_back({Rect(place.left * w, place.top * h, (place.left + kPanelWidth) * w,
                              (place.top + kPanelHeight) * h),
                         portrait});
        portraits.push_back({portrait});
    }
    // What the lesson speaks of comes first, then the buttons the player clicks next (the shop's
    // send button under the speaker); the speaker then hides none of the HUD's money and
    // buttons, and then none of the truck and the plane, where a place allows it.
    const std::vector<Rect> areas = lessonAreas();
    std::vector<Rect> buttons;
    std::vector<Rect> hud = clickableAreas(false, &buttons);
    hud.insert(hud.end(), buttons.begin(), buttons.end());
    // A speaker over the goals' cards hides the level's aim.
    for (const Rect& card : goalCardRects()) {
        hud.push_back(card);
    }
    const std::vector<Rect> all = clickableAreas();
    const auto cost = [&](size_t i) {
        return std::make_tuple(ClearPlace::covered(rects[i], areas), ClearPlace::covered(rects[i], buttons),
                               ClearPlace::covered(portraits[i], hud), ClearPlace::covered(portraits[i], all));
    };
    const auto clear = std::make_tuple(0.0f, 0.0f, 0.0f, 0.0f);
    // A box that stands clear stays where it is; it moves only when what it must show comes under it.
    if (lessonPlace_ >= rects.size() || cost(lessonPlace_) != clear) {
        size_t best = 0;
        for (size_t i = 0; i < places.size(); ++i) {
            if (cost(i) == clear) {
                best = i;
                break;
            }
            if (cost(i) < cost(best)) {
                best = i;
            }
        }
        lessonPlace_ = best;
    }
    const Place& chosen = places[lessonPlace_];
    setPanelPlace(chosen.left, chosen.top, chosen.portraitTop, chosen.portraitLeft);
}

void GameMenu::keepBubblesClear() {
    const bool lessonSpeaks = isTutorialDialogShown() && isDialogShown();
    const float w = static_cast<float>(std::max(1, device_->getWindowWidth()));
    const float h = static_cast<float>(std::max(1, device_->getWindowHeight()));
    // What every bubble keeps off, gathered at the first shown: what the player clicks; the goals'
    // cards, read rather than clicked, the combo meter with its marks, which the lessons speak
    // of, and past the window's edges, where words are not read (over the shop, past its panel:
    // words beside it speak of the farm behind it); then the farm's buildings, which a player
    // looks for and clicks between the lessons.
    std::vector<Rect> keep;
    std::vector<Rect> fixed;
    std::vector<Rect> buildings;
    bool kept = false;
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
            fixed = goalCardRects();
            if (Rect meter; comboMeterArea(meter)) {
                fixed.push_back(meter);
            }
            Rect bounds(0.0f, 0.0f, w, h);
            if (Control* shop = isShopShown() ? find("shop", "shop_window") : nullptr; shop != nullptr) {
                bounds = shop->GetAbsoluteRect();
            } else {
                for (int32_t building = kFirstBuildingTarget; building <= kLastBuildingTarget; building += 5) {
                    if (Rect area; targetArea(building, area)) {
                        buildings.push_back(area);
                    }
                }
            }
            for (const Rect& beyond :
                 {Rect(-w, -h, bounds.left, 2.0f * h), Rect(bounds.right, -h, 2.0f * w, 2.0f * h),
                  Rect(-w, -h, 2.0f * w, bounds.top), Rect(-w, bounds.bottom, 2.0f * w, 2.0f * h)}) {
                fixed.push_back(beyond);
            }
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
        // Its own place first, pulled inside the window where it reaches past or onto an edge.
        std::vector<std::vector<Rect>> places = {{insideEdges(own, w, h)}};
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
                places.push_back({insideEdges(Rect(x, y, x + bw, y + bh), w, h)});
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
        others.insert(others.end(), fixed.begin(), fixed.end());
        // A note that stands apart from its arrow keeps off the arrow itself.
        if (arrowShown && speaksFor != note) {
            others.push_back(a);
        }
        size_t chosen = ClearPlace::chooseRanked(places, {others, buildings});
        const bool hidesOthers = ClearPlace::covered(places[chosen], others) > 0.0f;
        if (hidesOthers || ClearPlace::covered(places[chosen], buildings) > 0.0f) {
            // Nothing beside the arrow is clear: the nearest clear spot in the window, on a grid
            // fine enough to find the gaps between the HUD's buttons; clear of the buildings too
            // where the window has such a spot.
            const float cx = arrowShown ? (a.left + a.right) / 2.0f : (own.left + own.right) / 2.0f;
            const float cy = arrowShown ? (a.top + a.bottom) / 2.0f : (own.top + own.bottom) / 2.0f;
            std::vector<std::pair<float, Rect>> spots;
            for (float y = kEdge; y + bh <= h - kEdge; y += kBubbleGridStep) {
                for (float x = kEdge; x + bw <= w - kEdge; x += kBubbleGridStep) {
                    const float dx = x + bw / 2.0f - cx;
                    const float dy = y + bh / 2.0f - cy;
                    spots.emplace_back(dx * dx + dy * dy, Rect(x, y, x + bw, y + bh));
                }
            }
            std::stable_sort(spots.begin(), spots.end(),
                             [](const auto& p, const auto& q) { return p.first < q.first; });
            const auto clear = [&](const Rect& spot, bool ofBuildings) {
                return ClearPlace::covered({spot}, others) == 0.0f &&
                       (!ofBuildings || ClearPlace::covered({spot}, buildings) == 0.0f);
            };
            auto spot = std::find_if(spots.begin(), spots.end(), [&](const auto& s) { return clear(s.second, true); });
            if (spot == spots.end() && hidesOthers) {
                spot = std::find_if(spots.begin(), spots.end(), [&](const auto& s) { return clear(s.second, false); });
            }
            if (spot != spots.end()) {
                places.push_back({spot->second});
                chosen = places.size() - 1;
            }
        }
        if (!(places[chosen].front() == own)) {
            const Rect& spot = places[chosen].front();
            moveTo(*bubble, window.left + spot.left - own.left, window.top + spot.top - own.top);
        }
    }
}

}  // namespace vek
