// The in-level menu's frame step and its control events.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "core/TimeFormat.h"
#include "core/Timer.h"
#include "core/Utf.h"
#include "gui/Button.h"
#include "gui/Container.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Screen.h"
#include "gui/Window.h"
#include "hud/ClearPlace.h"
#include "hud/GameMenu.h"
#include "hud/Hint.h"
#include "hud/NotifyControl.h"
#include "hud/ShopUI.h"
#include "level/GameController.h"
#include "level/GameStatus.h"
#include "level/IGameUICallback.h"
#include "model/ProfileManager.h"
#include "model/TypeCodes.h"
#include "resource/LocaleManager.h"

namespace vek {

namespace {

using tesk::GUI::Control;

// Frame step threshold for a pointer move on either axis. A pointer standing on the same pixel
// differs by 0 and goes on resting, while a step of one whole pixel is far above it.
constexpr float kPointerEpsilon = 1.1920929e-7f;
// A lesson note of the shop at a 1280 x 720 window, in pixels: one line of words.
constexpr float kNoteWidth = 330.0f;
// Both note sizes are scaled by the window height over 720 before use, so a window 1080 pixels
// high gets a note of 495 by 96.
constexpr float kNoteHeight = 64.0f;

// Ties a HUD button's control name to the animal's uid, which gives its price and purchase state,
// and to the lock number put to the callback's isUnlocked().
struct BuyButton {
    const char* name;
    int32_t uid;
    int32_t lock;
};
// In the order the frame step walks them.
constexpr BuyButton kBuyButtons[] = {
    {"buy-chicken", kUidChicken, 5}, {"buy-pig", kUidPig, 6}, {"buy-cow", kUidCow, 7},
    {"buy-dog", kUidDog, 8},         {"buy-cat", kUidCat, 9}, {"buy-sheep", kUidSheep, 10},
};

// The comparison stops at the end of the shorter string, so a text shorter than the prefix gives
// false without reading past its terminator.
bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Exact match on the control name. The result points into the constant table, so it stays valid,
// and null doubles as the answer that a name is no buy button.
const BuyButton* buyButton(const char* name) {
    for (const BuyButton& button : kBuyButtons) {
        if (std::strcmp(button.name, name) == 0) {
            return &button;
        }
    }
    return nullptr;
}

// A "$" key's text in the current language; anything else as it stands.
tesk::WString localisedKey(const std::string& text) {
    if (!text.empty() && text[0] == '$') {
        // The lookup gets the key without its dollar sign: "$hint" asks for "hint".
        return tesk::LocaleManager::getInstance()->getText(text.substr(1));
    }
    return tesk::utf8ToWideString(text);
}

// The hour form drops the seconds, the other form drops the hours. For example 125000 ms is 2
// minutes and 5 seconds, which needs the second form; the level clock changes over at one hour.
tesk::WString formatClock(uint32_t ms, bool hoursFirst) {
    tesk::TimeRecord record;
    tesk::decomposeMilliseconds(ms, record);
    tesk::WString text;
    tesk::formatTime(record, text, hoursFirst ? "%H:%M" : "%M:%S");
    return text;
}

}  // namespace

// Null is accepted, so a caller can hand over a lookup's result as it is.
void GameMenu::setControlEnabled(Control* control, bool enabled) {
    if (control == nullptr) {
        return;
    }
    // Enabling is written once per change; disabling every frame.
    if (!enabled || !control->isEnabled()) {
        control->set_enabled(enabled);
    }
}

// ---------------------------------------------------------------------------------------------
// HUD setters

void GameMenu::setPrizeTimer(int32_t kind) {
    // Stored ahead of the control checks, so the kind follows the medal still within reach even
    // when the HUD has no timer to draw it on.
    prizeKind_ = kind;
    auto* timer = dynamic_cast<tesk::GUI::Image*>(hud("timer"));
    auto* label = dynamic_cast<tesk::GUI::Label*>(hud("timer-prize"));
    if (timer == nullptr || label == nullptr || scene_ == nullptr) {
        return;
    }
    switch (kind) {
        case 0:
            timer->set_image("store/textures/ui/timer_gold");
            label->set_text(formatClock(static_cast<uint32_t>(scene_->getGoldTime()), false).c_str());
            break;
        case 1:
            timer->set_image("store/textures/ui/timer_silver");
            label->set_text(formatClock(static_cast<uint32_t>(scene_->getSilverTime()), false).c_str());
            break;
        // Past the silver time there is no limit left to show, so the label is emptied along with
        // the plain picture.
        case 2:
            timer->set_image("store/textures/ui/timer_plain");
            label->set_text(u"");
            break;
        default:
            break;
    }
}

// Starts a state that frameStep() carries on. State 1 fades in over a second and ends as 0; state
// -1 fades out over a second and ends as -2, hidden.
void GameMenu::setTransportPathState(int32_t state) {
    Control* path = hud("transport-path");
    if (path == nullptr) {
        return;
    }
    // Without the control the method has already returned, so the old state stays. A state other
    // than -2, -1 or 1 is stored but changes neither visibility nor opacity here.
    pathState_ = state;
    if (state == -2) {
        path->set_visible(false);
        path->set_opacity(0.0f);
    } else if (state == -1) {
        path->set_visible(true);
        path->set_opacity(1.0f);
        pathFadeStart_ = static_cast<float>(now());
    } else if (state == 1) {
        path->set_visible(true);
        path->set_opacity(0.0f);
        // The fade is measured from this moment on the clock of now(). Opacity starts at 0 while
        // the control is already visible, so the frame step has only the opacity to raise.
        pathFadeStart_ = static_cast<float>(now());
    }
}

// Refreshes the captions of the animals the profile has unlocked for purchase. A button still
// locked there is skipped and keeps the caption and state it has.
void GameMenu::updateBuyButtons() {
    if (profile_ == nullptr) {
        return;
    }
    for (const BuyButton& entry : kBuyButtons) {
        if (!profile_->isPurchaseUnlocked(entry.uid)) {
            continue;
        }
        auto* button = dynamic_cast<tesk::GUI::Button*>(hud(entry.name));
        if (button == nullptr) {
            continue;
        }
        // This enabling is provisional: updateBuyButtonStates() sets the state again on each frame
        // step from the callback's lock and the player's money.
        button->set_enabled(true);
        // The caption reads 0 for a pig while collection 12 is active and for a chicken while
        // collection 14 is; the other animals show the profile's price.
        const bool free = (entry.uid == kUidPig && profile_->isCollectionActive(12)) ||
                          (entry.uid == kUidChicken && profile_->isCollectionActive(14));
        button->set_caption(u"%d", free ? 0 : profile_->getPrice(entry.uid));
    }
}

// Only records the position in window pixels. The next frame step compares it with the last one it
// saw and restarts the rest time if it moved.
void GameMenu::setPointerPosition(float x, float y) {
    pointerX_ = x;
    pointerY_ = y;
}

// Calling this again while armed changes nothing, so a pointer that stays over one object keeps
// the rest time it has gathered.
void GameMenu::armHoverHint() {
    if (!hoverArmed_) {
        restTime_ = 0;
        hoverArmed_ = true;
    }
}

// A card may appear once the pointer has rested long enough, provided none is up and the last one
// did not just run out under the same resting pointer.
bool GameMenu::canShowHoverHint() const {
    return !hoverSuppressed_ && restTime_ >= kHoverRestMs && !hoverShown_;
}

// Marks a card as shown and starts its display time; showHoverHint() fills and reveals the
// control. The given point becomes the last seen pointer, so the next frame step does not take
// that same point for a move.
void GameMenu::beginHoverHint(float x, float y) {
    hoverSuppressed_ = false;
    hoverShown_ = true;
    hoverTime_ = now();
    lastPointerX_ = x;
    lastPointerY_ = y;
}

// Resets the whole hover state. After this the rest time stands still until armHoverHint() is
// called again, because the frame step counts it only while armed.
void GameMenu::hideHoverHint() {
    restTime_ = 0;
    hoverShown_ = false;
    hoverSuppressed_ = false;
    if (hoverHint_ != nullptr) {
        hoverHint_->set_visible(false);
    }
    hoverHiddenByClick_ = false;
    hoverArmed_ = false;
}

void GameMenu::hideHoverHintOnClick() {
    if (hoverHint_ != nullptr && hoverHint_->isVisible()) {
        // A click hides the card for a while only: hoverShown_ stays set, and the frame step
        // brings the same card back once kHoverClickHiddenMs has passed since hoverTime_.
        hoverHiddenByClick_ = true;
        hoverTime_ = now();
        hoverHint_->set_visible(false);
    } else {
        // With no visible card there is nothing to bring back, so the click just makes the pointer
        // rest its full time again.
        restTime_ = 0;
    }
}

void GameMenu::showHoverHint(const HoverHintContent& content) {
    // Kept even when there is no card control. Its x and y are later replaced by the place the
    // card really takes.
    hoverContent_ = content;
    if (hoverHint_ == nullptr) {
        return;
    }
    Hint& hint = *hoverHint_;
    hint.clearIcons();
    hint.setKind(content.kind);
    tesk::WString title = localisedKey(content.title);
    // Level 0 or below adds nothing. A title "Cow" with level 3 becomes "Cow 3".
    if (content.level > 0) {
        title += tesk::utf8ToWideString(" " + std::to_string(content.level));
    }
    hint.setTitle(title.c_str());
    hint.setText1(localisedKey(content.text).c_str());
    // A negative icon number is raised to 0 before it reaches the card, here and for the two icons
    // below.
    hint.putIcon1(std::max(content.icons[0], 0));
    hint.putIcon2(std::max(content.icons[1], 0));
    hint.putIcon3(std::max(content.icons[2], 0));
    hint.setTime1(content.time1);
    hint.setTime2(content.time2);
    // Laid out before it is placed, since the placement measures the card's width and height.
    hint.layout();
    placeHoverHint(content.x, content.y);
    hint.set_visible(true);
}

// The card reads beside the pointer where it is asked to stand; where that hides a goal's card,
// a HUD button, a board, the truck or the plane, it takes another corner round the pointer.
void GameMenu::placeHoverHint(float x, float y) {
    Hint& hint = *hoverHint_;
    // The given x and y are fractions of the window, while the work below is in pixels. At least 1
    // keeps the divisions back to fractions defined for a window of no size.
    const float w = static_cast<float>(std::max(1, device_->getWindowWidth()));
    const float h = static_cast<float>(std::max(1, device_->getWindowHeight()));
    const float cw = hint.get_width() * w;
    const float ch = hint.get_height() * h;
    // The gap the asked corner keeps from the pointer, whichever side of it the card was put.
    const float left = x * w, top = y * h;
    // With the pointer at 400 and a card 200 wide, a left edge of 420 gives a gap of 20. So does a
    // left edge of 180, where the card ends at 380. Either way the corners start at 420 on the
    // right and 180 on the left.
    const float gapX = left >= pointerX_ ? left - pointerX_ : pointerX_ - left - cw;
    const float gapY = top >= pointerY_ ? top - pointerY_ : pointerY_ - top - ch;
    const float rightOf = pointerX_ + gapX, leftOf = pointerX_ - gapX - cw;
    const float below = pointerY_ + gapY, above = pointerY_ - gapY - ch;
    // The asked corner must stay at index 0: the test on the chosen index below relies on it.
    const std::pair<float, float> corners[] = {
        {left, top}, {rightOf, below}, {leftOf, below}, {rightOf, above}, {leftOf, above}};
    std::vector<std::vector<tesk::Rect>> places;
    for (const auto& [cx, cy] : corners) {
        // Each candidate is a list holding one rectangle, already adjusted to the window, which is
        // why front() is enough when the chosen place is read back.
        places.push_back({ClearPlace::inside(tesk::Rect(cx, cy, cx + cw, cy + ch), w, h)});
    }
    // The goals' cards and a lesson's box, whose words the card would cut, first, then what the
    // player clicks; the asked corner keeps its place to the pixel where the window holds it whole.
    std::vector<tesk::Rect> first = goalCardRects();
    for (const tesk::Rect& box : lessonBoxes()) {
        first.push_back(box);
    }
    const size_t chosen = ClearPlace::choose(places, first, clickableAreas());
    // An asked corner that sticks out of the window is also taken from its adjusted rectangle,
    // even when index 0 wins. Otherwise x and y are used untouched, without a trip through pixels
    // and back.
    if (chosen != 0 || left < 0.0f || top < 0.0f || left + cw > w || top + ch > h) {
        hoverContent_.x = places[chosen].front().left / w;
        hoverContent_.y = places[chosen].front().top / h;
    } else {
        hoverContent_.x = x;
        hoverContent_.y = y;
    }
    hint.set_x(hoverContent_.x);
    hint.set_y(hoverContent_.y);
}

// The width as a fraction of the window, from the card's rectangle in pixels: 320 pixels in a 1280
// wide window give 0.25. Without a card it is 0.
float GameMenu::getHoverHintWidth() const {
    if (hoverHint_ == nullptr) {
        return 0.0f;
    }
    const tesk::Rect r = hoverHint_->GetAbsoluteRect();
    return (r.right - r.left) / static_cast<float>(std::max(1, device_->getWindowWidth()));
}

float GameMenu::getHoverHintHeight() const {
    if (hoverHint_ == nullptr) {
        return 0.0f;
    }
    const tesk::Rect r = hoverHint_->GetAbsoluteRect();
    return (r.bottom - r.top) / static_cast<float>(std::max(1, device_->getWindowHeight()));
}

// ---------------------------------------------------------------------------------------------
// Frame step

void GameMenu::update(tesk::GUI::Container* menu) {
    // The window named "cutscene" does not drive the frame step. Each run adds the frame's delta
    // to the rest time, so a second run in the same frame would count it twice.
    if (auto* window = dynamic_cast<tesk::GUI::Window*>(menu);
        window != nullptr && window->get_name() != nullptr && std::strcmp(window->get_name(), "cutscene") == 0) {
        return;
    }
    frameStep();
}

void GameMenu::frameStep() {
    // The board and hover timings follow the real clock. The world and level clocks can be given
    // another speed, as the speed cheats do, and that must not stretch or shorten them.
    const tesk::Timer::Clock& real = tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock);
    const uint32_t t = real.total;
    keepBoardsInView();
    keepBoardsOffTheirSubjects();
    keepBoardsOffHudButtons();
    // 1. An unanswered board confirmation falls back. Not under a resting pointer: a player
    // reads the board, or rests on its OK, before answering; the wait counts from leaving it.
    if (confirmingBoard_ != 0) {
        WorldItem* item = findWorldItem(confirmingBoard_);
        if (item != nullptr && isPointerOn(*item)) {
            confirmClickedAt_ = t;
        } else if (t - confirmClickedAt_ >= kBoardConfirmMs) {
            if (item != nullptr) {
                resetBoard(*item);
            }
            // Cleared even when the item was not found, so a board that has gone cannot keep its
            // confirmation pending.
            confirmingBoard_ = 0;
        }
    }
    // 2. The board hint appears a second after it was armed.
    if (boardHintArmed_ && t - boardHintArmedAt_ >= kBoardHintDelayMs) {
        if (boardHint_ != nullptr) {
            boardHint_->set_visible(true);
        }
        // Disarmed whether or not the hint control exists, so each arming fires once.
        boardHintArmed_ = false;
    }
    // 3-5. The hover hint's timing.
    if (hoverArmed_ && !hoverShown_ && !hoverSuppressed_) {
        restTime_ += real.delta;
    }
    // Tested after the delta was added, so a frame with a move ends with a rest time of 0. The
    // move also restarts hoverTime_, which lengthens a shown card's display, and lifts the
    // suppression.
    if (std::fabs(pointerX_ - lastPointerX_) > kPointerEpsilon || std::fabs(pointerY_ - lastPointerY_) > kPointerEpsilon) {
        lastPointerX_ = pointerX_;
        lastPointerY_ = pointerY_;
        restTime_ = 0;
        hoverTime_ = t;
        hoverSuppressed_ = false;
    }
    // Comes before the display limit so that a card hidden by a click returns first. hoverTime_ is
    // not renewed here, so the display limit still counts from the click or from a later move.
    if (hoverHiddenByClick_ && t - hoverTime_ > kHoverClickHiddenMs) {
        if (hoverHint_ != nullptr) {
            hoverHint_->set_visible(true);
        }
        hoverHiddenByClick_ = false;
        hoverSuppressed_ = false;
    } else if (hoverShown_ && t - hoverTime_ > kHoverShownMs) {
        if (hoverHint_ != nullptr) {
            hoverHint_->set_visible(false);
        }
        restTime_ = 0;
        hoverShown_ = false;
        hoverHiddenByClick_ = false;
        // Keeps the card from popping up again under a pointer that has not moved since it ran
        // out; the next move clears this.
        hoverSuppressed_ = true;
    }
    // 6-7. Level clock and medal timer.
    const uint32_t level = levelTime();
    if (auto* elapsed = dynamic_cast<tesk::GUI::Label*>(hud("timer-elapsed"))) {
        // From 3600000 ms, one hour, the clock changes from minutes and seconds to hours and
        // minutes.
        elapsed->set_text(formatClock(level, level >= 3600000u).c_str());
    }
    if (hud("timer-prize") != nullptr && scene_ != nullptr) {
        // Widened to a signed type first: compared directly, an unsigned level time would turn a
        // negative signed limit into a huge positive one.
        const int64_t passed = level;
        // The limits themselves are already too late. With gold at 60000 and silver at 90000,
        // 59999 gives kind 0, 60000 gives 1 and 90000 gives 2.
        setPrizeTimer(passed < scene_->getGoldTime() ? 0 : passed < scene_->getSilverTime() ? 1 : 2);
    }
    // 8. Money.
    if (auto* money = dynamic_cast<tesk::GUI::Label*>(hud("money")); money != nullptr && profile_ != nullptr) {
        // The label takes the shown amount, whereas the price checks for boards and buttons use
        // getMoney().
        money->set_text(u"%d", profile_->getShownMoney());
    }
    // 9. The transport path fades.
    if (Control* path = hud("transport-path")) {
        // The share of a one-second fade that has passed. After 250 ms it is 0.25, so the opacity
        // is 0.25 when fading in and 0.75 when fading out.
        const float p = (static_cast<float>(t) - pathFadeStart_) / 1000.0f;
        if (pathState_ == 1) {
            if (p >= 1.0f) {
                pathState_ = 0;
            } else {
                path->set_opacity(p);
            }
        } else if (pathState_ == -1) {
            path->set_opacity(std::max(0.0f, 1.0f - p));
            if (1.0f - p <= 0.0f) {
                // Moving on to -2 ends the fade, so later frames leave the hidden path alone.
                pathState_ = -2;
                path->set_visible(false);
            }
        }
    }
    // 10-12. What can be clicked.
    updateWorldItems();
    if (Control* goals = hud("panel-goals")) {
        // The goals panel opens only during plain play. In another status, or with no callback to
        // ask, it is greyed.
        const bool open = callback_ != nullptr && callback_->isUnlocked(0) && status() == GAME_STATUS_PLAY;
        setControlEnabled(goals, open);
    }
    updateBuyButtonStates();
    // 13. Notifications.
    UINotifications::update(status() != GAME_STATUS_TUTORIAL_DIALOG);
    // Runs after the notifications have been updated for this frame.
    keepBubblesClear();
    // 14. The tutorial's dialogue.
    if (isTutorialDialogShown()) {
        CutsceneMenu::update(nullptr);
        // Read again after the update, because the dialogue may have closed during it.
        tutorialDialogOpen_ = isDialogShown();
    }
}

void GameMenu::updateWorldItems() {
    const int32_t money = profile_ != nullptr ? profile_->getMoney() : 0;
    for (WorldItem& item : worldItems_) {
        if (item.control == nullptr) {
            continue;
        }
        // A transport board stays disabled until its slot is ready, however much money there is;
        // after that the price decides as for the other items.
        if (item.type == kBoardTransport &&
            (profile_ == nullptr || !profile_->isTransportReady(item.slot))) {
            setControlEnabled(item.control, false);
            continue;
        }
        // A price equal to the money is affordable. Without a profile the money counts as 0, so
        // only items priced at 0 or less are enabled.
        setControlEnabled(item.control, item.price <= money);
    }
}

// Needs both the callback's unlock and enough money, so a button greys on the first frame after
// the money falls below the price. With no callback the buttons stay disabled.
void GameMenu::updateBuyButtonStates() {
    const int32_t money = profile_ != nullptr ? profile_->getMoney() : 0;
    for (const BuyButton& entry : kBuyButtons) {
        Control* button = hud(entry.name);
        if (button == nullptr) {
            continue;
        }
        const bool open = callback_ != nullptr && callback_->isUnlocked(entry.lock);
        const int32_t price = profile_ != nullptr ? profile_->getPrice(entry.uid) : 0;
        setControlEnabled(button, open && money >= price);
    }
}

// ---------------------------------------------------------------------------------------------
// Control events

void GameMenu::onControlEvent(Control* control, int32_t event, int32_t a, int32_t b, int32_t c) {
    if (control == nullptr) {
        return;
    }
    // While the tutorial's dialogue is up it gets the event first. The event goes on to the HUD
    // only in the status that does not freeze play, and not while a confirmation is shown.
    if (isTutorialDialogShown()) {
        CutsceneMenu::onControlEvent(control, event, a, b, c);
        if (status() != GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ || isConfirmationShown()) {
            return;
        }
    }
    // A control without a name is treated as "", so the comparisons below have a valid string and
    // simply find no match.
    const char* name = control->get_name() != nullptr ? control->get_name() : "";
    if (callback_ != nullptr) {
        // The callback hears of the event before the menu acts on it, including events that the
        // switch below ignores.
        callback_->onUIEvent(control, event, a, b, c);
    }
    const bool board = startsWith(name, "building_set_") || startsWith(name, "board_update_") ||
                       startsWith(name, "board_replace_");
    switch (event) {
        // A disabled board shows its hint too, so the player can read about one that cannot be
        // bought yet.
        case tesk::GUI::kEventEnter:
        case tesk::GUI::kEventDisabledEnter: {
            if (!board) {
                return;
            }
            int32_t slot = 0, uid = 0;
            const char* format = startsWith(name, "building_set_")   ? "building_set_%d_%d_"
                                 : startsWith(name, "board_update_") ? "board_update_%d_%d_"
                                                                     : "board_replace_%d_%d_";
            // Only the two numbers are counted, so the last underscore of the format may be absent
            // from the name: "board_update_4_112" gives slot 4 and uid 112.
            if (std::sscanf(name, format, &slot, &uid) != 2) {
                tesk::Log::error("Building set arguments can not be parsed.\n");
                return;
            }
            // The uids 110 to 114 are held back by lock 18, all others by lock 17. While the lock
            // is on, no hint is shown.
            const bool mixer = uid >= 110 && uid <= 114;
            if (callback_ != nullptr && callback_->isLocked(mixer ? 18 : 17)) {
                return;
            }
            showBoardHint(slot, uid, static_cast<float>(a), static_cast<float>(b));
            return;
        }
        case tesk::GUI::kEventLeave:
        case tesk::GUI::kEventDisabledLeave:
            if (board) {
                hideBoardHint();
            }
            return;
        // A click on a greyed control does nothing but tell the player about missing money, and
        // only where that is taken to be the cause.
        case tesk::GUI::kEventDisabledClick: {
            // A greyed replacement board is put down to money without comparing a price; the
            // branches below decide for the buy buttons and the update boards.
            bool noMoney = startsWith(name, "board_replace_");
            if (const BuyButton* buy = buyButton(name)) {
                // A lesson's lock greys the button too: only a real want of money is named.
                noMoney = profile_ != nullptr && profile_->getMoney() < profile_->getPrice(buy->uid);
            } else if (startsWith(name, "board_update_")) {
                const std::vector<uint8_t>* data = control->get_userData();
                int32_t price = 0;
                if (data != nullptr && data->size() >= sizeof(price)) {
                    // The price lies in the control's user data as raw bytes. Copying them out
                    // avoids reading an integer through a pointer that may not be aligned for it.
                    std::memcpy(&price, data->data(), sizeof(price));
                }
                // Missing or too short data also counts as a lack of money, since there is no
                // price to compare.
                noMoney = data == nullptr || data->size() < sizeof(price) ||
                          (profile_ != nullptr && price > profile_->getMoney());
            }
            if (noMoney && scene_ != nullptr) {
                scene_->notifyNoMoney();
            }
            return;
        }
        case tesk::GUI::kEventPress:
            if (startsWith(name, "building_set_") || startsWith(name, "transport_set_")) {
                const tesk::Rect r = control->GetAbsoluteRect();
                // Remembers which part was pressed and where inside it: a press at 215 on a part
                // whose left edge is 200 stores an offset of 15.
                pressedBoardPart_ = name;
                pressedOffsetX_ = static_cast<float>(a) - r.left;
                pressedOffsetY_ = static_cast<float>(b) - r.top;
                pressedAtX_ = a;
                pressedAtY_ = b;
            }
            return;
        case tesk::GUI::kEventClick:
            if (startsWith(name, "cheats-")) {
                onCheatClick(name, control);
                return;
            }
            // True means the name was recognised, not that something happened, so a refused HUD
            // click is not passed on to the confirmation buttons.
            if (onHudClick(name)) {
                return;
            }
            onConfirmationClick(name);
            return;
        default:
            return;
    }
}

void GameMenu::onCheatClick(const char* name, Control* control) {
    if (profile_ == nullptr) {
        return;
    }
    tesk::Timer* timer = tesk::Timer::getInstance();
    if (std::strcmp(name, "cheats-skip-level") == 0) {
        profile_->completeAllGoals();
    } else if (std::strcmp(name, "cheats-money") == 0) {
        profile_->addMoney(900, 6, 0);
    } else if (std::strcmp(name, "cheats-giveall") == 0) {
        // Gives each item from 301 to 325 except 306, 24 in all.
        for (int uid = 301; uid <= 325; ++uid) {
            if (uid != 306) {
                profile_->addItem(uid);
            }
        }
    } else if (std::strcmp(name, "cheats-speedup") == 0 || std::strcmp(name, "cheats-speeddown") == 0) {
        // Never down to a standstill: the farm would freeze with no way back but this button.
        const float step = std::strcmp(name, "cheats-speedup") == 0 ? 0.5f : -0.5f;
        // Both clocks are changed by the same step. From 1.0 one step down gives 0.5, and a
        // further one leaves it there.
        for (int clock : {tesk::Timer::kWorldClock, tesk::Timer::kLevelClock}) {
            float& speed = timer->clock(clock).speed;
            speed = std::max(0.5f, speed + step);
        }
    } else if (std::strcmp(name, "cheats-combopoints") == 0) {
        profile_->setComboMultiplier(profile_->getComboMultiplier() + 1.0f);
        if (auto* button = dynamic_cast<tesk::GUI::Button*>(control)) {
            button->set_caption(u"Cpoints: %g", static_cast<double>(profile_->getComboMultiplier()));
        }
    } else if (std::strcmp(name, "cheats-collections") == 0) {
        // Pieces 1 to 85 are 17 sets of five, by the same grouping that addCollectionReward()
        // uses.
        for (int piece = 1; piece <= 85; ++piece) {
            profile_->addCollectionPiece(piece);
        }
    }
}

// Returns false only for a name it does not know. A known button whose condition fails still
// returns true, so the caller stops there.
bool GameMenu::onHudClick(const char* name) {
    if (std::strcmp(name, "panel-goals") == 0) {
        if (callback_ != nullptr && callback_->isUnlocked(0)) {
            setStatus(GAME_STATUS_GOALS_SCREEN_CONTINUE);
        }
    } else if (std::strcmp(name, "goals-button-continue") == 0) {
        // Mode 0 hides the pop-up without setting a status, so the status that follows is set
        // here.
        showGoals(0);
        setStatus(GAME_STATUS_TO_PLAY);
    } else if (std::strcmp(name, "popup-goals-close") == 0) {
        setStatus(GAME_STATUS_CONFIRM_GOALS_EXIT);
    } else if (std::strcmp(name, "goals-button-ok") == 0) {
        showGoals(0);
        setStatus(GAME_STATUS_COLLECTIONS_SCREEN_OPEN);
    } else if (std::strcmp(name, "results-button-restart") == 0) {
        if (scene_ != nullptr) {
            // Writes over the newest entry of the scene's status stack in place, so that stack
            // must not be empty when the button is clicked.
            scene_->statusStack().back() = GAME_STATUS_RESTART;
        }
    } else if (std::strcmp(name, "results-button-ok") == 0) {
        showResults(false);
        setStatus(GAME_STATUS_ACHIEVES_SCREEN);
    } else if (std::strcmp(name, "achievements-popup-close") == 0) {
        if (callback_ != nullptr) {
            callback_->leaveLevel();
        }
    } else if (startsWith(name, "building_set_")) {
        onBoardClick(name, false);
    } else if (startsWith(name, "transport_set_")) {
        onBoardClick(name, true);
    } else if (const BuyButton* buy = buyButton(name)) {
        // Checks the purchase state again on the click itself, as the button's look depends on the
        // callback's lock and the money instead.
        if (profile_ != nullptr && profile_->isPurchaseUnlocked(buy->uid) && scene_ != nullptr) {
            scene_->buyAnimal(buy->uid);
        }
    } else if (std::strcmp(name, "button-pause") == 0) {
        setStatus(GAME_STATUS_TO_PAUSE);
    } else {
        return false;
    }
    return true;
}

void GameMenu::onConfirmationClick(const char* name) {
    // Both buttons are shared by the four kinds of confirmation, so confirmationKind_ decides what
    // an answer means. Cancelling closes the matching question by passing it false.
    if (std::strcmp(name, "button-cancel-confirmation") == 0) {
        switch (confirmationKind_) {
            case kConfirmExit: confirmExit(false); break;
            case kConfirmGoalsExit: confirmGoalsExit(false); break;
            case kConfirmRestart: confirmRestart(false); break;
            case kConfirmTutorialRestart:
                if (profile_ != nullptr) {
                    // Switching it off clears the progress when it was on.
                    profile_->setTutorialOff(1);
                }
                confirmTutorialRestart(false);
                break;
            default: break;
        }
    } else if (std::strcmp(name, "button-ok-confirmation") == 0) {
        // Both ways out lead to the same exit status, and both kinds of restart below to the same
        // restart status.
        if (confirmationKind_ == kConfirmExit || confirmationKind_ == kConfirmGoalsExit) {
            setStatus(GAME_STATUS_TO_EXIT);
        } else if (confirmationKind_ == kConfirmRestart || confirmationKind_ == kConfirmTutorialRestart) {
            setStatus(GAME_STATUS_RESTART);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The tutorial's dialogue and arrows

namespace {

// Where a tutorial control target lives: the notification window (0 HUD, 1 shop), the window
// and control names (a row "item_%d" of a shop list when row is set) and the screen side.
struct ControlTarget {
    int32_t target;
    int32_t window;
    const char* menu;
    const char* name;
    int32_t row;
    int32_t side;
};

// Target 1001 has no row because addControlArrow() handles it before the lookup. Targets 1030 to
// 1032 are listed for finding their control, though their arrows or texts can be placed by other
// rules.
constexpr ControlTarget kControlTargets[] = {
    {1010, 0, "gameplay", "buy-chicken", 0, 2},
    {1011, 0, "gameplay", "buy-pig", 0, 2},
    {1020, 0, "gameplay", "combometer", 0, 3},
    {1021, 0, "gameplay", "timer", 0, 1},
    {1030, 1, "shop", "shop_window-close", 0, 3},
    {1031, 1, "shop", "button_shop_buy", 0, 3},
    {1032, 0, "gameplay", "transport-path", 0, 3},
    {1040, 1, "shop", "shop_list_sell", 302, 2},
    {1041, 1, "shop", "shop_list_sell", 302, 2},
    {1042, 1, "shop", "shop_list_buy", 308, 2},
    {1300, 0, "gameplay", "board_update_4_112", 0, 3},
    // A site's board is named after the level-1 code it offers, not after the site.
    {1301, 0, "gameplay", "board_replace_4_111", 0, 3},
    {1302, 0, "gameplay", "board_replace_4_131", 0, 3},
};

const ControlTarget* controlTarget(int32_t target) {
    for (const ControlTarget& entry : kControlTargets) {
        if (entry.target == target) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

Control* GameMenu::findTargetControl(int32_t target) const {
    const ControlTarget* entry = controlTarget(target);
    if (entry == nullptr) {
        return nullptr;
    }
    Control* control = find(entry->menu, entry->name);
    // Row 0 means the named control is itself the target; otherwise it is the list that holds the
    // row.
    if (control == nullptr || entry->row == 0) {
        return control;
    }
    // A shop list keeps its rows in a container of its own.
    tesk::GUI::Container* rows = control->GetContainer();
    if (rows == nullptr) {
        return nullptr;
    }
    char row[32];
    std::snprintf(row, sizeof(row), "item_%d", entry->row);
    // Row 302 is looked up as "item_302". A list that has not been given that row yields no
    // target.
    return rows->findControl(row);
}

void GameMenu::showTutorialDialog(const std::string& key, bool freeze) {
    // A new text finds its box a place of its own.
    lessonKey_ = key;
    lessonPlace_ = 0;
    // The localised text is a wide string, so this calls the other overload and not itself.
    showTutorialDialog(localisedKey(key), freeze);
}

bool GameMenu::consumeSkipClick() {
    return CutsceneMenu::consumeSkipClick();
}

void GameMenu::enableDialogWindow(bool enable) {
    CutsceneMenu::enableDialogWindow(enable);
}

void GameMenu::addEntityArrow(const std::string& name, const std::string& text, Entity* entity, int32_t side,
                              int32_t width, int32_t height) {
    // A notification already up under this name is left as it is, so a lesson may ask for the same
    // arrow repeatedly without stacking copies.
    if (hasNotification(name)) {
        return;
    }
    // Held in a local so that the pointer taken from it stays valid during the call. An empty text
    // is passed as null instead.
    const tesk::WString wide = localisedKey(text);
    UINotifications::addEntityArrow(name, text.empty() ? nullptr : wide.c_str(), entity, side, width, height);
}

void GameMenu::addWorldArrow(const std::string& name, const std::string& text, const tesk::Vector3f& point,
                             int32_t side) {
    if (hasNotification(name)) {
        return;
    }
    const tesk::WString wide = localisedKey(text);
    UINotifications::addWorldArrow(name, text.empty() ? nullptr : wide.c_str(), point.x, point.y, point.z, side);
}

void GameMenu::addControlArrow(const std::string& name, const std::string& text, int32_t target, int32_t width,
                               int32_t height) {
    if (hasNotification(name)) {
        return;
    }
    const tesk::WString wide = localisedKey(text);
    const char16_t* words = text.empty() ? nullptr : wide.c_str();
    if (target == 1001) {
        // A text hint without an arrow.
        UINotifications::addPointArrow(0, name, words, 0, width, height, 0.0f, 0.0f);
        return;
    }
    const ControlTarget* entry = controlTarget(target);
    Control* control = findTargetControl(target);
    // The control may not exist yet, for instance a shop row before the lists are filled. No arrow
    // is made then, and a later call can try again.
    if (entry == nullptr || control == nullptr) {
        return;
    }
    const tesk::Rect rect = control->GetAbsoluteRect();
    NotifyControl* arrow = nullptr;
    // Points at the middle of the path's right edge: a top of 100 and a bottom of 140 give a
    // height of 120.
    if (target == 1032) {
        arrow = UINotifications::addPointArrow(0, name, words, 3, width, height, rect.right,
                                               (rect.top + rect.bottom) / 2.0f);
    } else if ((target == 1030 || target == 1031) && words != nullptr) {
        // The shop's text stands apart from its arrow, left of the control, on a note no larger
        // than its words: a wide note would hide the shop's tabs, money and cells round it.
        arrow = UINotifications::addPointArrow(1, name, words, 0, width, height, rect.left - 514.0f,
                                               target == 1030 ? rect.top : rect.top - 30.0f);
        // Sized for a line of words at the window's text size (glyphs scale with its height).
        const float scale = tesk::GUI::Screen::height() / 720.0f;
        // Replaces the size the caller asked for; setBubbleSize() below applies the new one to the
        // note already created.
        width = static_cast<int32_t>(kNoteWidth * scale);
        height = static_cast<int32_t>(kNoteHeight * scale);
    } else {
        // A lesson's text stands beside its arrow, a board's too: once the lesson's box has
        // closed, it is what says what to do there.
        arrow = UINotifications::addControlArrow(entry->window, name, words, control, entry->side, true);
    }
    if (arrow != nullptr) {
        arrow->setBubbleSize(width, height);
    }
}

void GameMenu::addItemHint(const std::string& name, const std::string& text, int32_t icon) {
    const tesk::WString wide = localisedKey(text);
    UINotifications::addItemHint(name, wide.c_str(), icon, nullptr);
}

// A hidden control counts as not found. The caller's rectangle is written only when the result is
// true.
bool GameMenu::findControlRect(int32_t target, tesk::Rect& rect) const {
    Control* control = findTargetControl(target);
    if (control == nullptr || !control->isVisible()) {
        return false;
    }
    rect = control->GetAbsoluteRect();
    return true;
}

void GameMenu::fillShopLists() {
    if (shop_ != nullptr) {
        shop_->fillLists();
    }
}

}  // namespace vek
