#pragma once
// How screens and scenes ask the screen manager for another screen: a numbered command
// (ScreenCodes.h) that runs at the start of the next frame.
#include <cstdint>

namespace vek {

class IScreenManager {
public:
    virtual ~IScreenManager() = default;
    // A later post before the next frame replaces an earlier one.
    virtual void postCommand(int32_t command) = 0;
};

}  // namespace vek
