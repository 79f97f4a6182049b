/*
 * Builds arrows, text bubbles, flying messages and queued message windows as controls inside the
 * game's menu windows, and wraps each set in a NotifyControl that is stepped until it reports
 * itself removed. The add methods share one path: find the window through the menu manager, build
 * the controls, attach them as children, describe them to a new NotifyControl and store that.
 * Arrows and flying messages go to list_, while message windows pass through makeQueuedHint() and
 * queueWindow() into queue_. update() steps both lists, deletes what has finished and brings the
 * next queued window into view. Without a menu manager no window is found, and the add methods add
 * nothing.
 */
#include "hud/UINotifications.h"

#include "core/Log.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Screen.h"
#include "gui/Window.h"
#include "hud/Hint.h"
#include "model/Entity.h"

namespace vek {

using tesk::GUI::Image;
using tesk::GUI::Screen;
using tesk::GUI::Window;

namespace {

// Callers pass positions in this array as window indices, and the constants below name three of
// them, so the order must stay in step with both. The entries are menu names for the manager;
// index 0 needs a second lookup inside its menu, see getWindow().
constexpr const char* kWindowNames[UINotifications::kWindowCount] = {"gameplay", "shop", "planet_menu", "cutscene",
                                                                     "collections-exchange"};
constexpr int32_t kHudWindow = 0;
constexpr int32_t kPlanetWindow = 2;
constexpr int32_t kCutsceneWindow = 3;
// Rotations count quarter turns clockwise from the picture as drawn, which points right: 1 is
// down, 2 left, 3 up.
constexpr int32_t kTurnDown = 1;
constexpr int32_t kTurnLeft = 2;
constexpr int32_t kTurnUp = 3;
// A queued window keeps this share of the screen's width from the HUD's pause button.
constexpr const char* kPauseButton = "button-pause";
constexpr float kCornerGap = 0.006f;

// Quarter turns of an arrow beside a control or point: 1 up, 2 left, 3 as drawn.
int32_t turnForSide(int32_t side) { return side == 1 ? kTurnUp : side == 2 ? kTurnLeft : 0; }

// The list is emptied before anything is marked or deleted, so a lookup by name made meanwhile
// finds nothing instead of a dying entry. All entries are marked before the first delete, so none
// is deleted while another is still unmarked.
void deleteAll(std::vector<NotifyControl*>& list) {
    std::vector<NotifyControl*> doomed;
    doomed.swap(list);
    for (NotifyControl* n : doomed) {
        n->markForRemoval();
    }
    for (NotifyControl* n : doomed) {
        delete n;
    }
}

}  // namespace

// Both lists are emptied before the deletes for the same reason as in deleteAll(), but here the
// notifications are not marked for removal first.
UINotifications::~UINotifications() {
    std::vector<NotifyControl*> doomed = list_;
    doomed.insert(doomed.end(), queue_.begin(), queue_.end());
    list_.clear();
    queue_.clear();
    for (NotifyControl* n : doomed) {
        delete n;
    }
}

// Returns null for an index out of range as well as for a menu that isn't loaded, so callers that
// want to tell the two apart check the range themselves.
Window* UINotifications::getWindow(int32_t index) const {
    if (manager_ == nullptr || index < 0 || index >= kWindowCount) {
        return nullptr;
    }
    Window* window = manager_->findMenu(kWindowNames[index]);
    if (window == nullptr || index != kHudWindow) {
        return window;
    }
    // Arrows for the gameplay menu live in its "hud" child, not in the menu itself. A "hud"
    // without a container, or one that is not a Window, counts as missing.
    tesk::GUI::Control* hud = window->findControl("hud");
    return hud != nullptr && hud->GetContainer() != nullptr ? dynamic_cast<Window*>(hud) : nullptr;
}

void UINotifications::update(bool animate) {
    for (size_t i = 0; i < list_.size();) {
        NotifyControl* n = list_[i];
        n->update(animate);
        // The entry leaves the list before it is deleted, and the index stays put because the next
        // entry has moved into its place. Advancing here would skip that entry's step for this
        // frame.
        if (n->isRemoved()) {
            list_.erase(list_.begin() + ptrdiff_t(i));
            delete n;
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i < queue_.size();) {
        NotifyControl* n = queue_[i];
        n->update(animate);
        if (n->isRemoved()) {
            queue_.erase(queue_.begin() + ptrdiff_t(i));
            delete n;
            // The new front is made visible as soon as an entry goes. When the front itself went,
            // its successor sits at the same index and gets its first visible step in this same
            // pass.
            if (!queue_.empty()) {
                queue_.front()->setVisible(true);
            }
        } else {
            ++i;
        }
    }
}

// Names are not checked for duplicates when added, so with several of one name the earliest added
// is found. Flying messages and the arrows made by addArrowWithHint() and addScreenArrowHint() all
// have the empty name.
NotifyControl* UINotifications::findNotification(const std::string& name) const {
    for (NotifyControl* n : list_) {
        if (n->getName() == name) {
            return n;
        }
    }
    return nullptr;
}

// Searches the queue only, including windows still waiting their turn; findNotification() never
// sees these.
NotifyControl* UINotifications::findHint(const std::string& name) const {
    for (NotifyControl* n : queue_) {
        if (n->getName() == name) {
            return n;
        }
    }
    return nullptr;
}

// Removes at most one entry, the earliest of that name, and leaves the queue alone.
void UINotifications::remove(const std::string& name) {
    for (auto it = list_.begin(); it != list_.end(); ++it) {
        if ((*it)->getName() == name) {
            NotifyControl* n = *it;
            list_.erase(it);
            n->markForRemoval();
            delete n;
            // Erasing has invalidated the iterator, so the loop must not go on.
            return;
        }
    }
}

void UINotifications::clearNotifications() { deleteAll(list_); }

void UINotifications::clearHints() { deleteAll(queue_); }

// The hint returned is not yet a child of the HUD nor held by a notification; the caller fills it
// and must pass it to queueWindow(). A null result means there is no HUD, and callers stop there,
// which is why queueWindow() uses the HUD without checking it.
Hint* UINotifications::makeQueuedHint(int32_t kind) {
    Window* hud = getWindow(kHudWindow);
    if (hud == nullptr) {
        tesk::Log::error("UINotifications::makeQueuedHint() No window 'hud' in 'gameplay'\n");
        return nullptr;
    }
    auto* hint = new Hint(hud);
    hint->setKind(kind);
    return hint;
}

void UINotifications::queueWindow(const std::string& name, Hint* hint, bool keepOwnLife, NotifyControl* linked) {
    Window* hud = getWindow(kHudWindow);
    // Taken before the new entry is pushed: only a window that finds the queue empty is shown at
    // once, later ones wait for update() to bring them to the front.
    const bool first = queue_.empty();
    // The top right corner, left of the HUD's pause button where there is one: the button stays
    // in sight and takes its clicks.
    float right = 1.0f;
    // Positions here are shares of the HUD's width. With the button at 0.95 the right edge becomes
    // 0.944, and a hint 0.3 wide starts at 0.644; with no visible button it starts at 0.7.
    if (tesk::GUI::Control* pause = hud->findControl(kPauseButton); pause != nullptr && pause->isVisible()) {
        right = pause->get_x() - kCornerGap;
    }
    // The width is read once, here, so whatever changes the hint's size has to be set before
    // queueWindow() is called.
    hint->set_x(right - hint->get_width());
    hint->set_y(0.0f);
    // Unseen until its entry fades it in, whichever comes first, a draw or its first step.
    hint->set_opacity(0.0f);
    if (first) {
        hint->show(true);
    }
    hud->addChild(hint);
    auto* n = new NotifyControl(kNotifyQueuedWindow, name);
    n->setWindow(hint, hint);
    n->setOwner(hud);
    // The link is stored as a name plus this object, not as a pointer, so the linked notification
    // may be deleted while this window still waits. An empty name means no link.
    n->setLinked(linked != nullptr ? linked->getName() : std::string(), this);
    // With keepOwnLife the notification keeps the life it was constructed with, and its visibility
    // is left as the hint's own show() call above set it.
    if (!keepOwnLife) {
        n->setLife(NotifyControl::kRenewedLifeMs);
        n->setVisible(first);
    }
    // The linked notification steps aside as soon as the window is queued, even if the window
    // itself is still waiting behind others.
    if (linked != nullptr) {
        linked->setLife(0);
        linked->setVisible(false);
    }
    queue_.push_back(n);
}

void UINotifications::addAchievementHint(const std::string& name, const char16_t* text, int achievement) {
    Hint* hint = makeQueuedHint(kHintQueuedOne);
    if (hint == nullptr) {
        return;
    }
    hint->setAchievementIcon(achievement);
    hint->setTitle(text);
    queueWindow(name, hint, false, nullptr);
}

void UINotifications::addItemHint(const std::string& name, const char16_t* text, int uid, NotifyControl* linked) {
    Hint* hint = makeQueuedHint(kHintQueuedOne);
    if (hint == nullptr) {
        return;
    }
    hint->setItemIcon(uid);
    hint->setTitle(text);
    queueWindow(name, hint, false, linked);
}

// A uid of 0 means no ingredient, and with two zeros nothing is queued. Uids 12 and 15 give the
// two-icon kind, 12 and 0 the one-icon kind showing 12. Unlike the other queued hints, this one
// keeps its own life.
void UINotifications::addNoIngredientsHint(const std::string& name, int first, int second, NotifyControl* linked) {
    if (first == 0 && second == 0) {
        return;
    }
    const bool both = first != 0 && second != 0;
    Hint* hint = makeQueuedHint(both ? kHintQueuedTwo : kHintQueuedOne);
    if (hint == nullptr) {
        return;
    }
    hint->setItemIcon(first);
    if (both) {
        hint->setSecondItemIcon(second);
    }
    hint->setTitle(u"$buildings_no_ingradients_popup");
    queueWindow(name, hint, true, linked);
}

void UINotifications::addFlyMessage(float x, float y, float z, const char16_t* text) {
    Window* hud = getWindow(kHudWindow);
    if (hud == nullptr || manager_ == nullptr) {
        tesk::Log::error("UINotifications::addFlyMessage() No window 'hud' in 'gameplay'\n");
        return;
    }
    Window* message = manager_->loadTemplateWindow(kFlyTemplate, "message", nullptr);
    if (message == nullptr) {
        return;
    }
    message->set_parent(hud);
    // The label is optional: a template without "count" still flies, just without the text. A
    // template that fails to load ends the call above with nothing added.
    if (auto* count = dynamic_cast<tesk::GUI::Label*>(message->findControl("count"))) {
        count->set_plainText(text);
    }
    message->set_visible(true);
    hud->addChild(message);
    auto* n = new NotifyControl(kNotifyFlyMessage, "");
    n->setWindow(message, nullptr);
    n->setLife(0);
    n->setOwner(hud);
    n->setPosition(tesk::Vector3f(x, y, z));
    list_.push_back(n);
}

// Only builds the arrow; the caller must add it to the owner. The size is in pixels, so a caller
// that positions by screen shares has to set its own.
Image* UINotifications::makeArrow(Window* owner, const char* name) {
    auto* arrow = new Image(name, owner);
    arrow->set_image(kArrowPicture);
    arrow->set_width(NotifyControl::kArrowPixels);
    arrow->set_height(NotifyControl::kArrowPixels);
    arrow->set_visible(true);
    return arrow;
}

// The two ids only decide whether there is anything to point at: if both are 0 no arrow is made,
// and otherwise they are not used. The pointer returned still belongs to the list and dies when
// update(), remove() or clearNotifications() deletes it.
NotifyControl* UINotifications::addArrow(float x, float y, float z, int first, int second, const std::string& name) {
    if (first == 0 && second == 0) {
        return nullptr;
    }
    Window* hud = getWindow(kHudWindow);
    if (hud == nullptr) {
        tesk::Log::error("UINotifications::addArrow() No window 'hud' in 'gameplay'\n");
        return nullptr;
    }
    Image* arrow = makeArrow(hud, nullptr);
    // The arrow stands 100 units beside the point, on the side toward x = 0. For x = 250 it stands
    // at 150 as drawn, pointing right; for x = -250 it stands at -150 and is turned left.
    const float ax = x > 0.0f ? x - 100.0f : x + 100.0f;
    if (x <= 0.0f) {
        arrow->set_rotation(kTurnLeft);
    }
    arrow->set_x(ax);
    arrow->set_y(y);
    arrow->set_z(z);
    arrow->set_positioning(tesk::GUI::kProjected);
    hud->addChild(arrow);
    auto* n = new NotifyControl(kNotifySwayingArrow, name);
    n->setArrow(arrow);
    n->setOwner(hud);
    // The notification gets the shifted position, the same one the arrow has, not the point passed
    // in.
    n->setPosition(tesk::Vector3f(ax, y, z));
    list_.push_back(n);
    return n;
}

void UINotifications::addArrowWithHint(float x, float y, float z, const char16_t* text) {
    Window* hud = getWindow(kHudWindow);
    if (hud == nullptr) {
        tesk::Log::error("UINotifications::addArrowWithHint() No window 'hud' in 'gameplay'\n");
        return;
    }
    Image* arrow = makeArrow(hud, nullptr);
    const float ax = x > 0.0f ? x - 100.0f : x + 100.0f;
    if (x <= 0.0f) {
        arrow->set_rotation(kTurnLeft);
    }
    arrow->set_x(ax);
    arrow->set_y(y);
    arrow->set_z(z);
    arrow->set_positioning(tesk::GUI::kProjected);
    hud->addChild(arrow);
    auto* hint = new Hint(hud);
    hint->setKind(kHintArrowText);
    hint->setTitle(text);
    hint->set_positioning(tesk::GUI::kProjected);
    // The text is placed in the same projected space as the arrow, 410 units further along x: a
    // point at 500 puts the arrow at 400 and the text at 810.
    hint->set_x(ax + 80.0f + 330.0f);
    hint->set_y(y);
    hint->set_z(z);
    hint->show(true);
    hud->addChild(hint);
    auto* n = new NotifyControl(kNotifySwayingArrow, "");
    n->setArrow(arrow);
    n->setWindow(hint, hint);
    n->setOwner(hud);
    n->setPosition(tesk::Vector3f(ax, y, z));
    list_.push_back(n);
}

void UINotifications::addScreenArrowHint(float x, float y, const char16_t* text) {
    Window* hud = getWindow(kHudWindow);
    if (hud == nullptr) {
        tesk::Log::error("UINotifications::addScreenArrowHint() No window 'hud' in 'gameplay'\n");
        return;
    }
    const float sw = Screen::width();
    const float sh = Screen::height();
    Image* arrow = makeArrow(hud, nullptr);
    // Coordinates are shares of the screen, so pixel distances are divided by its size. On a
    // screen 1000 pixels wide, x = 0.7 puts the arrow at 0.6 and x = 0.3 puts it at 0.4; the text
    // then starts another 0.1 to the right.
    const float ax = x > 0.5f ? x - 100.0f / sw : x + 100.0f / sw;
    // Replaces the pixel size from makeArrow(), which would be read as shares under kPercents.
    arrow->set_width(64.0f / sw);
    arrow->set_height(64.0f / sh);
    arrow->set_x(ax);
    arrow->set_y(y);
    arrow->set_rotation(kTurnDown);
    arrow->set_positioning(tesk::GUI::kPercents);
    hud->addChild(arrow);
    auto* hint = new Hint(hud);
    hint->setKind(kHintTextFractions);
    hint->setTitle(text);
    hint->set_positioning(tesk::GUI::kPercents);
    hint->set_x(ax + 100.0f / sw);
    hint->set_y(y - 0.08f);
    hint->show(true);
    hud->addChild(hint);
    auto* n = new NotifyControl(kNotifyScreenArrowHint, "");
    n->setArrow(arrow);
    n->setWindow(hint, hint);
    n->setOwner(hud);
    n->setPosition(tesk::Vector3f(ax, y, 0.0f));
    list_.push_back(n);
}

NotifyControl* UINotifications::addWorldArrow(const std::string& name, const char16_t* text, float x, float y,
                                              float z, int32_t worldSide) {
    Window* hud = getWindow(kHudWindow);
    if (hud == nullptr) {
        tesk::Log::error("UINotifications::addWorldArrow() No window 'hud' in 'gameplay'\n");
        return nullptr;
    }
    Image* arrow = makeArrow(hud, nullptr);
    arrow->set_x(x);
    arrow->set_y(y);
    arrow->set_z(z);
    arrow->set_positioning(tesk::GUI::kProjected);
    hud->addChild(arrow);
    arrow->BringToFront();
    auto* n = new NotifyControl(kNotifyWorldArrow, name);
    n->setArrow(arrow);
    n->setOwner(hud);
    n->setLife(0);
    n->setPosition(tesk::Vector3f(x, y, z));
    n->setWorldSide(worldSide);
    if (text != nullptr) {
        auto* hint = new Hint(hud);
        hint->setKind(kHintBubble);
        hint->setTitle(text);
        // The arrow is projected from the world but the bubble uses screen pixels, so the bubble
        // starts at the arrow's current screen corner. This needs the arrow to be placed and
        // attached first.
        const tesk::Rect a = arrow->GetAbsoluteRect();
        hint->set_positioning(tesk::GUI::kAbsolute);
        hint->set_x(a.left);
        hint->set_y(a.top);
        hint->show(true);
        hud->addChild(hint);
        n->setWindow(hint, hint);
    }
    list_.push_back(n);
    return n;
}

NotifyControl* UINotifications::addEntityArrow(const std::string& name, const char16_t* text, Entity* entity,
                                               int32_t worldSide, int32_t bubbleWidth, int32_t bubbleHeight) {
    Window* hud = getWindow(kHudWindow);
    if (hud == nullptr || entity == nullptr) {
        tesk::Log::error("UINotifications::addEntityArrow() No window 'hud' in 'gameplay' or no entity\n");
        return nullptr;
    }
    // The position is read once for the first placement, 200 units above the entity: at z = 50 the
    // arrow starts at 250. The entity itself is also handed to the notification below.
    const tesk::Vector3f p = entity->getPosition();
    Image* arrow = makeArrow(hud, nullptr);
    arrow->set_x(p.x);
    arrow->set_y(p.y);
    arrow->set_z(p.z + 200.0f);
    arrow->set_rotation(kTurnDown);
    arrow->set_positioning(tesk::GUI::kProjected);
    hud->addChild(arrow);
    arrow->BringToFront();
    auto* n = new NotifyControl(kNotifyEntityArrow, name);
    n->setArrow(arrow);
    n->setOwner(hud);
    n->setLife(0);
    n->setEntity(entity);
    n->setPosition(tesk::Vector3f(p.x, p.y, p.z + 200.0f));
    n->setWorldSide(worldSide);
    n->setBubbleSize(bubbleWidth, bubbleHeight);
    if (text != nullptr) {
        auto* hint = new Hint(hud);
        hint->setKind(kHintBubble);
        hint->setTitle(text);
        const tesk::Rect a = arrow->GetAbsoluteRect();
        hint->set_positioning(tesk::GUI::kAbsolute);
        hint->set_x(a.left);
        hint->set_y(a.top);
        hint->show(true);
        hud->addChild(hint);
        n->setWindow(hint, hint);
    }
    list_.push_back(n);
    return n;
}

NotifyControl* UINotifications::addControlArrow(int32_t window, const std::string& name, const char16_t* text,
                                                tesk::GUI::Control* target, int32_t screenSide, bool bubble) {
    // Checked apart from getWindow() because the next error message reads kWindowNames with this
    // index.
    if (window < 0 || window >= kWindowCount) {
        tesk::Log::error("UINotifications::addControlArrow() No window of index %d\n", window);
        return nullptr;
    }
    Window* owner = getWindow(window);
    if (owner == nullptr) {
        tesk::Log::error("UINotifications::addControlArrow() Window '%s' not loaded\n", kWindowNames[window]);
        return nullptr;
    }
    Image* arrow = nullptr;
    // Side 0 means no arrow. The notification is still made and returned, so it can be found and
    // removed by name, with a null arrow and perhaps just a bubble.
    if (screenSide != 0) {
        arrow = makeArrow(owner, name.c_str());
        arrow->set_z(0.0f);
        arrow->set_positioning(tesk::GUI::kAbsolute);
        arrow->set_rotation(turnForSide(screenSide));
        owner->addChild(arrow);
    }
    auto* n = new NotifyControl(kNotifyControlArrow, name);
    n->setArrow(arrow);
    n->setOwner(owner);
    n->setLife(0);
    n->setTarget(target);
    n->setScreenSide(screenSide);
    n->setBubbleSize(330, 150);
    if (text != nullptr && (window == kPlanetWindow || bubble)) {
        auto* hint = new Hint(owner);
        hint->setKind(kHintBubble);
        hint->setTitle(text);
        hint->set_positioning(tesk::GUI::kAbsolute);
        hint->show(true);
        owner->addChild(hint);
        n->setWindow(hint, hint);
    }
    // Neither the arrow nor the bubble was given an x or y above. This unanimated step has to come
    // after the target, side, bubble size and hint are set, since it works from them.
    n->update(false);
    list_.push_back(n);
    if (arrow != nullptr) {
        // Comes after the bubble was added, so that the arrow ends up in front of it.
        arrow->BringToFront();
    }
    return n;
}

NotifyControl* UINotifications::addPointArrow(int32_t window, const std::string& name, const char16_t* text,
                                              int32_t screenSide, int32_t bubbleWidth, int32_t bubbleHeight, float x,
                                              float y) {
    if (window < 0 || window >= kWindowCount || window == kCutsceneWindow) {
        tesk::Log::error("UINotifications::addPointArrow() No room for arrows in window of index %d\n", window);
        return nullptr;
    }
    Window* owner = getWindow(window);
    if (owner == nullptr) {
        tesk::Log::error("UINotifications::addPointArrow() Window '%s' not loaded\n", kWindowNames[window]);
        return nullptr;
    }
    Image* arrow = nullptr;
    tesk::Vector3f position(x, y, 0.0f);
    if (screenSide != 0) {
        arrow = makeArrow(owner, nullptr);
        // The arrow's corner is set off from the point: for (500, 300), side 3 gives (436, 268),
        // to the left of the point, while the other sides give (500, 268).
        arrow->set_x(screenSide == 3 ? x - 64.0f : x);
        arrow->set_y(y - 32.0f);
        arrow->set_z(0.0f);
        arrow->set_positioning(tesk::GUI::kAbsolute);
        arrow->set_rotation(turnForSide(screenSide));
        owner->addChild(arrow);
        // From here on the position is the arrow's corner, not the point, and both the
        // notification and the text use it. With side 0 there is no arrow and the bare point is
        // kept.
        position = tesk::Vector3f(arrow->get_x(), arrow->get_y(), 0.0f);
    }
    // The planet's window gets its own kind of notification, and its text a bubble instead of
    // plain arrow text.
    auto* n = new NotifyControl(window == kPlanetWindow ? kNotifyPlanetPointArrow : kNotifyPointArrow, name);
    n->setArrow(arrow);
    n->setOwner(owner);
    n->setLife(0);
    n->setPosition(position);
    n->setScreenSide(screenSide);
    n->setBubbleSize(bubbleWidth, bubbleHeight);
    if (text != nullptr) {
        auto* hint = new Hint(owner);
        if (window == kPlanetWindow) {
            hint->setKind(kHintBubble);
        } else {
            hint->setKind(kHintArrowText);
            hint->set_x(position.x + 100.0f / Screen::width());
            hint->set_y(position.y - 0.08f);
        }
        hint->setTitle(text);
        hint->set_positioning(tesk::GUI::kAbsolute);
        hint->show(true);
        owner->addChild(hint);
        n->setWindow(hint, hint);
    }
    list_.push_back(n);
    if (arrow != nullptr) {
        arrow->BringToFront();
    }
    return n;
}

}  // namespace vek
