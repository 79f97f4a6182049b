#pragma once
// One notification of a menu: a red arrow that points at a screen point, a control, a world
// point or an entity (often with a text bubble), a number that flies up from the field, or a
// message window that fades in at the top right corner and slides up out of the screen. It draws
// nothing itself: it moves, shows, hides and finally removes controls (an arrow image, a hint or
// a template window) that live in its owner window's container. Owned by its UINotifications; the
// controls belong to their container, the entity and the target control to the scene.
// Main thread only.
#include <cstdint>
#include <string>

#include "core/Rect.h"
#include "core/Vector3f.h"
#include "model/IEntityRelatedObjects.h"

namespace tesk::GUI {
class Control;
class Image;
class Window;
}  // namespace tesk::GUI

namespace vek {

class Entity;
class Hint;
class UINotifications;

enum NotifyKind : int32_t {
    kNotifyScreenArrowHint = 0,
    kNotifySwayingArrow = 1,
    kNotifyQueuedWindow = 2,
    kNotifyWorldArrow = 3,
    kNotifyEntityArrow = 4,
    kNotifyPointArrow = 5,
    kNotifyControlArrow = 6,
    kNotifyPlanetPointArrow = 7,
    kNotifyFlyMessage = 8
};

class NotifyControl : public IEntityRelatedObjects {
public:
    // Slide states of a queued window.
    enum SlideState : int32_t { kResting = 0, kLeaveRequested = 1, kSlidingOut = 2, kEnterRequested = 3, kSlidingIn = 4 };
    static constexpr uint32_t kDefaultLifeMs = 2000;
    static constexpr uint32_t kRenewedLifeMs = 3000;
    static constexpr float kArrowPixels = 64.0f;

    NotifyControl(int32_t kind, const std::string& name);
    // Unregisters from its entity; its controls stay with their window.
    ~NotifyControl() override;
    NotifyControl(const NotifyControl&) = delete;
    NotifyControl& operator=(const NotifyControl&) = delete;

    void setVisible(bool visible);
    void renew();
    // A stale queued window goes: it slides out from where it stands, or at once while it still
    // waits its turn; its linked arrow goes with it. Another kind is removed at once.
    void leave();
    void markForRemoval();
    void update(bool animate);
    void onEntityDestroyed(Entity* entity) override {
        if (entity == entity_) {
            entity_ = nullptr;
        }
    }

    // Set up by the adding operations (and by the scene for notifications of its own).
    void setPosition(const tesk::Vector3f& position) { position_ = position; }
    void setArrow(tesk::GUI::Image* arrow) { arrow_ = arrow; }
    // A hint or a template window, a child of the owner's container.
    void setWindow(tesk::GUI::Window* window, Hint* hint);
    // Registers with the entity.
    void setEntity(Entity* entity);
    void setTarget(tesk::GUI::Control* target) { target_ = target; }
    void setLinked(const std::string& name, UINotifications* owner) {
        linkedName_ = name;
        ownerList_ = owner;
    }
    void setLife(uint32_t milliseconds) { life_ = milliseconds; }
    void setOwner(tesk::GUI::Window* owner) { owner_ = owner; }
    void setWorldSide(int32_t side) { worldSide_ = side; }
    void setScreenSide(int32_t side) { screenSide_ = side; }
    void setBubbleSize(int32_t width, int32_t height) {
        bubbleWidth_ = width;
        bubbleHeight_ = height;
    }

    const std::string& getName() const { return name_; }
    int32_t getKind() const { return kind_; }
    int32_t getSlideState() const { return slideState_; }
    bool isRemoved() const { return removed_; }
    bool isVisible() const { return visible_; }
    float getProgress() const { return progress_; }
    uint32_t getLife() const { return life_; }
    const tesk::Vector3f& getPosition() const { return position_; }
    tesk::GUI::Image* getArrow() const { return arrow_; }
    tesk::GUI::Window* getWindow() const { return window_; }
    Hint* getHint() const { return hint_; }
    Entity* getEntity() const { return entity_; }
    const std::string& getLinkedName() const { return linkedName_; }
    // What a player must see to follow a shown arrow, in window pixels: the arrow over the whole
    // of its bob and what it points at (a control's rectangle, the spot of an entity or world
    // point); false for a notification with no arrow on screen.
    bool getPointedArea(tesk::Rect& area) const;
    // What a shown arrow points at alone (see getPointedArea); false without a target.
    bool getTargetArea(tesk::Rect& area) const;

private:
    void updateQueued();
    void updatePointArrow(bool animate, float bob);
    void updatePlanetArrow(bool animate, float bob);
    void updateWorldArrow(bool animate, float bob);
    void updateControlArrow(bool animate, float bob);
    void updateFlyMessage();
    void showWindow(bool visible);

    int32_t slideState_ = kResting;
    std::string name_;
    int32_t kind_;
    int32_t worldSide_ = 0;
    bool removed_ = false;
    bool visible_ = true;
    tesk::Vector3f position_;
    tesk::GUI::Image* arrow_ = nullptr;
    tesk::GUI::Window* window_ = nullptr;
    Hint* hint_ = nullptr;
    Entity* entity_ = nullptr;
    tesk::GUI::Control* target_ = nullptr;
    std::string linkedName_;
    UINotifications* ownerList_ = nullptr;
    uint32_t start_ = 0;
    uint32_t life_ = kDefaultLifeMs;
    float progress_ = 0.0f;
    tesk::GUI::Window* owner_ = nullptr;
    int32_t screenSide_ = 0;
    int32_t bubbleWidth_ = 0;
    int32_t bubbleHeight_ = 0;
};

}  // namespace vek
