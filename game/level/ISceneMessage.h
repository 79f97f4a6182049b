#pragma once
// What a game scene tells the screen manager while it loads: its loading progress, a number
// that grows from 0 to 100. The screen manager implements it and outlives its scenes.
#include <cstdint>

namespace vek {

class ISceneMessage {
public:
    virtual ~ISceneMessage() = default;
    virtual void setLoadingProgress(int32_t percent) = 0;
    // A menu action for the screen manager (a story scene starts its confirmed level).
    virtual void menuAction(int32_t /*action*/, int32_t /*unused*/) {}
};

}  // namespace vek
