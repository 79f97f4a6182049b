#pragma once
// A hidden SDL window made for the OpenGL device, for tests and benchmarks that draw without
// the game's window (SDL's offscreen video driver gives it an EGL surface over Mesa).
// Brings SDL's video system up (and leaves it up for the process).
namespace tesk::gfx {

class OffscreenWindow {
public:
    OffscreenWindow(int width, int height);
    ~OffscreenWindow();
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;

    // The SDL_Window, or null when none could be made (the reason is in error()).
    void* getNativeWindow() const { return window_; }
    const char* error() const { return error_; }
    void resize(int width, int height);

private:
    void* window_ = nullptr;
    const char* error_ = "";
};

}  // namespace tesk::gfx
