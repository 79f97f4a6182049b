#pragma once
// The play scene as the HUD and the shop see it: control events for the tutorial's triggers,
// the tutorial's input locks and leaving the level.
#include <cstdint>

namespace vek {

class IGameUICallback {
public:
    virtual ~IGameUICallback() = default;
    // eventType 1: click; 3: pointer entered; other types are ignored.
    virtual void onUIEvent(const char* controlName, int32_t eventType) = 0;
    virtual bool isLocked(int32_t lock) = 0;
    virtual bool isUnlocked(int32_t lock) = 0;
    virtual void leaveLevel() = 0;
};

}  // namespace vek
