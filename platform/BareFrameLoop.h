#pragma once
// The least frame a game can run on the window system: take every waiting event, read the
// clock and the window's focus, call the game's draw function. Benchmarks run it beside the
// engine's frame loop to show what the engine adds. Main thread only.
#include <cstdint>

namespace platform {

class Window;

class BareFrameLoop {
public:
    using DrawFunction = void (*)(void* context);

    // One frame; returns the number of events taken.
    static uint32_t frame(const Window& window, DrawFunction draw, void* context);
};

}  // namespace platform
