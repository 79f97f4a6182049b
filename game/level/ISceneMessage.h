#pragma once
// What a game scene tells the screen manager while it loads: its loading progress, a number
// that grows from 0 to 100. The screen manager implements it and outlives its scenes.
#include <cstdint>

namespace vek {

class ISceneMessage {
public:
    virtual ~ISceneMessage() = default;
    virtual void setLoadingProgress(int32_t percent) = 0;
    // A screen command for the screen manager (the loading picture 0 and the level shown 20
    // around a restart).
    virtual void postCommand(int32_t command) {}
};

}  // namespace vek
