#pragma once
// A menu's notifications: the list of arrows and flying messages (in the order added) and the
// queue of message windows, of which only the first is shown. The owner sets its menu manager,
// through which the windows are found, and updates the lists once a frame. Owns its
// notifications (their controls stay with their windows); the menu manager is only
// referenced. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "hud/NotifyControl.h"

namespace tesk::GUI {
class Control;
class MenuManager;
class Window;
}  // namespace tesk::GUI

namespace vek {

class Entity;

class UINotifications {
public:
    // The windows arrows can live in, by index: "hud" of "gameplay", "shop", "planet_menu",
    // "cutscene", "collections-exchange".
    static constexpr int kWindowCount = 5;
    static constexpr const char* kArrowPicture = "store/textures/ui/hints/arrow_red";
    static constexpr const char* kFlyTemplate = "store/gui/fly_message_tmpl.ui";

    UINotifications() = default;
    ~UINotifications();
    UINotifications(const UINotifications&) = delete;
    UINotifications& operator=(const UINotifications&) = delete;

    void setMenuManager(tesk::GUI::MenuManager* manager) { manager_ = manager; }
    tesk::GUI::MenuManager* getMenuManager() const { return manager_; }

    // animate false freezes the arrows (a tutorial dialogue that stops the game).
    void update(bool animate);
    bool hasNotification(const std::string& name) const { return findNotification(name) != nullptr; }
    NotifyControl* findNotification(const std::string& name) const;
    bool hasHint(const std::string& name) const { return findHint(name) != nullptr; }
    NotifyControl* findHint(const std::string& name) const;
    void remove(const std::string& name);
    void clearNotifications();
    void clearHints();
    // Appends a notification the caller made (the list owns it from now on).
    void append(NotifyControl* notification) { list_.push_back(notification); }

    void addAchievementHint(const std::string& name, const char16_t* text, int achievement);
    void addItemHint(const std::string& name, const char16_t* text, int uid, NotifyControl* linked);
    void addNoIngredientsHint(const std::string& name, int first, int second, NotifyControl* linked);
    void addFlyMessage(float x, float y, float z, const char16_t* text);
    NotifyControl* addArrow(float x, float y, float z, int first, int second, const std::string& name);
    void addArrowWithHint(float x, float y, float z, const char16_t* text);
    void addScreenArrowHint(float x, float y, const char16_t* text);
    NotifyControl* addWorldArrow(const std::string& name, const char16_t* text, float x, float y, float z,
                                 int32_t worldSide);
    NotifyControl* addEntityArrow(const std::string& name, const char16_t* text, Entity* entity,
                                  int32_t worldSide, int32_t bubbleWidth, int32_t bubbleHeight);
    // Null (logged) for a window index outside 0 to 4. The text stands in a bubble beside the
    // arrow in the planet's window, elsewhere only when bubble is true (a lesson's words).
    NotifyControl* addControlArrow(int32_t window, const std::string& name, const char16_t* text,
                                   tesk::GUI::Control* target, int32_t screenSide, bool bubble = false);
    // Null (logged) for window 3, which has no room for arrows, and indices outside 0 to 4.
    NotifyControl* addPointArrow(int32_t window, const std::string& name, const char16_t* text, int32_t screenSide,
                                 int32_t bubbleWidth, int32_t bubbleHeight, float x, float y);

    const std::vector<NotifyControl*>& notifications() const { return list_; }
    const std::vector<NotifyControl*>& hints() const { return queue_; }
    // The window of an index, or null when the menu manager has none.
    tesk::GUI::Window* getWindow(int32_t index) const;

private:
    void queueWindow(const std::string& name, Hint* hint, bool keepOwnLife, NotifyControl* linked);
    Hint* makeQueuedHint(int32_t kind);
    tesk::GUI::Image* makeArrow(tesk::GUI::Window* owner, const char* name);

    tesk::GUI::MenuManager* manager_ = nullptr;
    std::vector<NotifyControl*> list_;
    std::vector<NotifyControl*> queue_;
};

}  // namespace vek
