#pragma once
// The play scene as the HUD and the shop see it: control events for the tutorial's triggers,
// the tutorial's input locks and leaving the level.
#include <cstdint>

namespace tesk::GUI {
class Control;
}

namespace vek {

class IGameUICallback {
public:
    virtual ~IGameUICallback() = default;
    // A control's event as the menu received it (control, event type, and its three values).
    // Event type 1: click; 3: pointer entered; other types are ignored. control is never null.
    virtual void onUIEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) = 0;
    virtual bool isLocked(int32_t lock) = 0;
    virtual bool isUnlocked(int32_t lock) = 0;
    virtual void leaveLevel() = 0;
};

}  // namespace vek
