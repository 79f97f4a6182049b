/*
 * Keeps an ordered list of children and turns raw pointer and key input into calls on them plus
 * numbered events for one handler. Pointer input walks the list from the back, so the child drawn
 * last is asked first. Hover, press and focus persist between calls and decide which control an
 * event names. Removed children move to a second list, so purgeRemoved belongs outside any draw or
 * dispatch still running.
 */
#include "gui/Container.h"

#include <algorithm>
#include <utility>

#include "core/MurmurHash3.h"
#include "gui/Control.h"
#include "gui/MenuHandler.h"
#include "gui/Screen.h"

namespace tesk::GUI {

namespace {
// All four edges count as inside, so neighbours sharing an edge both match there and the later one
// in the list wins.
bool inside(const Rect& r, int32_t x, int32_t y) {
    const float fx = float(x), fy = float(y);
    return r.left <= fx && fx <= r.right && r.top <= fy && fy <= r.bottom;
}
}  // namespace

Container::Container(ParentControl* owner) : owner_(owner) {}

// Within a destructor this call runs the class's own removeAll, whatever a derived class
// overrides. Children are deleted before an owned handler, which therefore still exists while
// their destructors run.
Container::~Container() {
    removeAll();
    purgeRemoved();
    if (ownsHandler_) {
        delete handler_;
    }
}

// Must follow setHandler, since without a handler the answer is false.
void Container::setOwnsHandler(bool owns) {
    ownsHandler_ = owns && handler_ != nullptr && handler_->getDeleteWithMenu() == 1;
}

void Container::getRect(Rect& out) {
    if (owner_ != nullptr) {
        owner_->getRect(out);
    } else {
        out = Screen::rect();
    }
}

void Container::sendEvent(Control* control, int32_t event, int32_t a, int32_t b, int32_t c) {
    if (handler_ != nullptr) {
        handler_->onControlEvent(control, event, a, b, c);
    }
}

void Container::addChild(Control* control) {
    if (control == nullptr) {
        return;
    }
    // The counter keeps rising after a draw has zeroed the other keys: with three children drawn,
    // a fourth gets key 3 against their 0 and stays last.
    control->set_drawKey(keyCounter_++);
    extendBounds(control->GetAbsoluteRect());
    children_.push_back(control);
}

// The children are only moved, so focus, hover and press still point at live controls until
// purgeRemoved clears them.
void Container::removeAll() {
    removed_.insert(removed_.end(), children_.begin(), children_.end());
    children_.clear();
    keyCounter_ = 0;
}

void Container::draw() {
    if (handlerDraws_ && handler_ != nullptr) {
        handler_->draw();
    }
    // The sort is stable because equal keys are normal: after a draw they are all 0, and the list
    // order itself then carries the stacking. That leaves bringToFront and sendToBack small keys
    // to work with.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Control* a, const Control* b) { return a->get_drawKey() < b->get_drawKey(); });
    for (Control* child : children_) {
        child->set_drawKey(0);
    }
    // A handler may remove children while they draw: iterate over a snapshot (removed
    // children stay alive until purgeRemoved).
    const std::vector<Control*> snapshot = children_;
    // Visibility is read at each child's turn, so one hidden by an earlier sibling's update is
    // skipped in the same frame.
    for (Control* child : snapshot) {
        if (child->isVisible()) {
            child->Update();
            child->Draw();
        }
    }
}

// One event goes to the first child from the back that is visible, focusable and under the
// pointer; the break then ends the walk. Stale hover is dropped beforehand, so the old control
// hears its leave before another hears its enter.
void Container::dispatchPointer(int32_t type, int32_t x, int32_t y, int32_t button) {
    if (hovered_ != nullptr && !inside(hovered_->GetImpactRect(), x, y)) {
        setHover(nullptr, 0, 0);
    }
    // A held child follows the pointer even outside its own rectangle.
    if (type == 2 && pressed_ != nullptr) {
        pressed_->OnPointerMove(0, x, y);
    }
    current_ = nullptr;
    pointerConsumed_ = false;
    // Handlers may change the list while it is examined: walk a snapshot.
    const std::vector<Control*> snapshot = children_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        Control* child = *it;
        current_ = child;
        const bool hit = child->isVisible() && child->get_focusable() && inside(child->GetImpactRect(), x, y);
        if (!hit) {
            // Released outside its rectangle, the pressed child hears the release but no click
            // event is sent, and the walk goes on to the children behind it.
            if (type == 1 && pressed_ != nullptr && pressed_ == child) {
                child->OnPointerUp(0, x, y);
                pressed_ = nullptr;
                setFocus(nullptr);
            }
            continue;
        }
        const bool enabled = child->isEnabled();
        if (type == 1 && button == 1) {
            if (enabled) {
                if (focused_ != nullptr && focused_ != child) {
                    setFocus(nullptr);
                }
                if (focused_ != child) {
                    setFocus(child);
                }
                // A click needs press and release on the same child. The event goes out while
                // pressed_ is still set, because notifyHandler takes the control from it.
                if (pressed_ == child) {
                    child->OnPointerUp(0, x, y);
                    notifyHandler(kEventClick, x, y, 0);
                    // The handler may have cleared the press meanwhile, hence the null test. For a
                    // nested container, its own verdict on consumption replaces the one formed
                    // here.
                    if (pressed_ != nullptr && pressed_->IsContainer() && pressed_->GetContainer() != nullptr) {
                        pointerConsumed_ = pressed_->GetContainer()->isPointerConsumed();
                    }
                    pressed_ = nullptr;
                } else {
                    child->OnPointerUp(0, x, y);
                }
            } else {
                child->OnPointerUp(0, x, y);
                notifyHandler(kEventDisabledClick, x, y, 0);
            }
        } else if (type == 0 && button == 1) {
            if (enabled) {
                // A press still held, as when two presses arrive with no release between them, is
                // ended before the new one starts.
                if (pressed_ != nullptr) {
                    pressed_->OnPointerUp(0, x, y);
                }
                pressed_ = child;
                setFocus(child);
                child->OnPointerDown(0, x, y);
                notifyHandler(kEventPress, x, y, 0);
                if (pressed_ != nullptr && pressed_->IsContainer() && pressed_->GetContainer() != nullptr) {
                    pointerConsumed_ = pressed_->GetContainer()->isPointerConsumed();
                }
            } else {
                child->OnPointerDown(0, x, y);
                notifyHandler(kEventDisabledPress, x, y, 0);
            }
        } else if (button == 5 && enabled) {
            // Wheel steps are told by the button alone and reach the child without a handler
            // event.
            child->OnWheelDown(x, y);
        } else if (button == 4 && enabled) {
            child->OnWheelUp(x, y);
        } else if (type == 2) {
            if (hovered_ == child) {
                if (enabled) {
                    notifyHandler(kEventMove, x, y, 0);
                    if (hovered_ != nullptr) {
                        hovered_->OnPointerMove(0, x, y);
                        if (hovered_->IsContainer() && hovered_->GetContainer() != nullptr) {
                            pointerConsumed_ = hovered_->GetContainer()->isPointerConsumed();
                        }
                    }
                } else {
                    notifyHandler(kEventDisabledMove, x, y, 0);
                }
            } else {
                // The first move onto a child only enters it; move events start with the next one.
                setHover(child, x, y);
            }
        }
        break;
    }
    // Callbacks above may have hidden a control, so hidden ones lose focus, press and hover here.
    // A locked focus stays, because setFocus refuses.
    if (focused_ != nullptr && !focused_->isVisible()) {
        setFocus(nullptr);
    }
    if (pressed_ != nullptr && !pressed_->isVisible()) {
        pressed_ = nullptr;
    }
    if (hovered_ != nullptr && !hovered_->isVisible()) {
        setHover(nullptr, x, y);
    }
}

// Leave is reported before hovered_ changes and enter after it, because notifyHandler takes the
// control from that field. A disabled control gets no callback itself; only the handler is told.
void Container::setHover(Control* control, int32_t x, int32_t y) {
    if (control == hovered_) {
        return;
    }
    if (hovered_ != nullptr) {
        if (hovered_->isEnabled()) {
            hovered_->OnPointerLeave(0);
            notifyHandler(kEventLeave, x, y, 0);
        } else {
            notifyHandler(kEventDisabledLeave, x, y, 0);
        }
    }
    hovered_ = control;
    if (control != nullptr) {
        if (control->isEnabled()) {
            control->OnPointerEnter(0, x, y);
            notifyHandler(kEventEnter, x, y, 0);
        } else {
            notifyHandler(kEventDisabledEnter, x, y, 0);
        }
    }
}

void Container::setFocus(Control* control) {
    // A lock refuses every request, including one that would clear the focus.
    if (focusLocked_ || control == focused_) {
        return;
    }
    if (focused_ != nullptr) {
        focused_->OnBlur(0);
    }
    focused_ = control;
    if (control != nullptr) {
        control->OnFocus(0);
    }
}

// The control hears the key before the handler does. If its callback moves the focus, the event
// names the newly focused control.
void Container::dispatchKey(bool isUp, int32_t key, int32_t altMask, char16_t character) {
    if (focused_ != nullptr) {
        if (isUp) {
            focused_->OnKeyUp(0, key, altMask, character);
        } else {
            focused_->OnKeyDown(0, key, altMask, character);
        }
    }
    notifyHandler(isUp ? kEventKeyUp : kEventKeyDown, key, altMask, int32_t(character));
}

// Finds the event's control from the state of the moment, so callers must have the matching
// pointer set when they call. Event 13 has no case here, gets no control and is not sent.
void Container::notifyHandler(int32_t event, int32_t a, int32_t b, int32_t c) {
    if (handler_ == nullptr) {
        return;
    }
    Control* control = nullptr;
    switch (event) {
        case kEventClick:
        case kEventPress:
            control = pressed_;
            break;
        case kEventDisabledClick:
        case kEventDisabledPress:
            control = current_;
            break;
        case kEventEnter:
        case kEventLeave:
        case kEventMove:
        case kEventDisabledEnter:
        case kEventDisabledLeave:
        case kEventDisabledMove:
            control = hovered_;
            break;
        case kEventKeyUp:
        case kEventKeyDown:
        case 14:
            control = focused_;
            break;
        default:
            break;
    }
    // Events 1 to 10 are the pointer events. A nested container is left out because it answers for
    // itself through isPointerConsumed. A nameless control still sets the mark, though its event
    // is not sent.
    if (event >= 1 && event <= 10 && control != nullptr && !control->IsContainer() && control->blocksPointer()) {
        pointerConsumed_ = true;
    }
    if (control != nullptr) {
        if (control->get_name() != nullptr) {
            handler_->onControlEvent(control, event, a, b, c);
        }
    } else if (event == kEventKeyUp || event == kEventKeyDown) {
        // With nothing focused, key events still reach the handler, with a null control.
        handler_->onControlEvent(nullptr, event, a, b, c);
    }
}

Control* Container::findControl(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    // Only hashes are compared, not text, so the seed 0 must agree with the one behind
    // get_nameHash. Among equal names the first in the current stacking order wins.
    const uint32_t hash = MurmurHash3_x86_32(std::string_view(name), 0);
    for (Control* child : children_) {
        if (child->get_name() != nullptr && child->get_nameHash() == hash) {
            return child;
        }
    }
    return nullptr;
}

Control* Container::findBelow(const char* name) const {
    if (Control* found = findControl(name)) {
        return found;
    }
    for (Control* child : children_) {
        if (child->IsContainer() && child->GetContainer() != nullptr) {
            if (Control* found = child->GetContainer()->findBelow(name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Only unlinks the control; the two callers differ in who deletes it afterwards.
bool Container::takeOut(Control* control) {
    const auto found = std::find(children_.begin(), children_.end(), control);
    if (found == children_.end()) {
        return false;
    }
    children_.erase(found);
    return true;
}

bool Container::removeChild(Control* control) {
    if (!takeOut(control)) {
        return false;
    }
    removed_.push_back(control);
    return true;
}

bool Container::removeChildByName(const char* name) {
    if (name == nullptr) {
        return false;
    }
    for (Control* child : children_) {
        if (child->get_name() != nullptr && std::string_view(child->get_name()) == name) {
            // Returning at once matters, since the erase invalidates the iterators of this loop.
            return removeChild(child);
        }
    }
    return false;
}

// The pointers are cleared without OnBlur or OnPointerLeave, unlike in setFocus and setHover.
bool Container::detachChild(Control* control) {
    if (!takeOut(control)) {
        return false;
    }
    // The caller owns it now: no pointer of ours may keep it.
    for (Control** p : {&focused_, &hovered_, &pressed_, &current_}) {
        if (*p == control) {
            *p = nullptr;
        }
    }
    return true;
}

void Container::purgeRemoved() {
    std::vector<Control*> removed;
    // Swapping first means a destructor that removes further children fills a fresh list, not the
    // one being walked.
    removed.swap(removed_);
    for (Control* control : removed) {
        delete control;
    }
    // Children that were not removed lose focus, hover and press here too, without callbacks.
    focused_ = hovered_ = pressed_ = current_ = nullptr;
}

// Sorting first puts the highest key last: with keys 0, 0, 0 the control gets 1. Its place in the
// list changes only at the next sort, so hit testing uses the old order until then.
void Container::bringToFront(Control* control) {
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Control* a, const Control* b) { return a->get_drawKey() < b->get_drawKey(); });
    if (!children_.empty() && children_.back() != control) {
        control->set_drawKey(children_.back()->get_drawKey() + 1);
    }
}

// With keys 0, 0, 0 the control gets -1, which lasts until the next draw zeroes it.
void Container::sendToBack(Control* control) {
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Control* a, const Control* b) { return a->get_drawKey() < b->get_drawKey(); });
    if (!children_.empty() && children_.front() != control) {
        control->set_drawKey(children_.front()->get_drawKey() - 1);
    }
}

// Hover goes first, so whatever the leave callback does to a state is overwritten by 0. The press
// ends without OnPointerUp, and focus is kept.
void Container::resetState() {
    setHover(nullptr, 0, 0);
    pressed_ = nullptr;
    for (Control* child : children_) {
        child->set_state(0);
    }
}

// The handler hears first, so child states it sets in onShow are reset right after.
void Container::activate() {
    if (handler_ != nullptr) {
        handler_->onShow();
    }
    resetState();
}

void Container::deactivate() {
    if (handler_ != nullptr) {
        handler_->onHide();
    }
    resetState();
}

void Container::updateHandler() {
    if (handler_ != nullptr) {
        handler_->update(this);
    }
}

void Container::setHandlerMode(int32_t value) {
    if (handler_ != nullptr) {
        handler_->setIntValue("mode", value);
    }
}

void Container::setHandlerFloatValue(const char* name, float value) {
    if (handler_ != nullptr && name != nullptr) {
        handler_->setFloatValue(name, value);
    }
}

// Zero is also the answer without a handler or name, so callers cannot tell that from a stored
// zero.
int32_t Container::getHandlerIntValue(const char* name) const {
    return handler_ != nullptr && name != nullptr ? handler_->getIntValue(name) : 0;
}

float Container::getHandlerFloatValue(const char* name) const {
    return handler_ != nullptr && name != nullptr ? handler_->getFloatValue(name) : 0.0f;
}

// A held child that blocks the pointer keeps it consumed even when the last event set no mark.
bool Container::isPointerConsumed() const {
    return pointerConsumed_ || (pressed_ != nullptr && !pressed_->IsContainer() && pressed_->blocksPointer());
}

// Bounds only grow: a child that moved inward does not shrink them, so call setBounds first to
// start afresh. Unlike addChild, this passes over anchored and unfocusable children.
void Container::updateBounds() {
    for (Control* child : children_) {
        if (child->get_focusable() && !child->isAnchored()) {
            extendBounds(child->GetAbsoluteRect());
        }
    }
}

// Reversed edges are put in order first: left 50 and right 10 become 10 to 50, which widens bounds
// of 0 to 40 into 0 to 50.
void Container::extendBounds(Rect r) {
    if (r.left > r.right) {
        std::swap(r.left, r.right);
    }
    if (r.top > r.bottom) {
        std::swap(r.top, r.bottom);
    }
    bounds_.left = std::min(bounds_.left, r.left);
    bounds_.top = std::min(bounds_.top, r.top);
    bounds_.right = std::max(bounds_.right, r.right);
    bounds_.bottom = std::max(bounds_.bottom, r.bottom);
}

}  // namespace tesk::GUI
