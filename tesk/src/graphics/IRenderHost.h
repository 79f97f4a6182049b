#pragma once
// What the renderer needs from the object that owns it (the device manager): the window's
// size and mode, the per-frame draw event and the message pump. Keeping it an interface lets
// tests run the renderer with no window system behind it. The host outlives its renderer.

namespace tesk {

class IRenderHost {
public:
    virtual ~IRenderHost() = default;

    // The client size the back buffer takes.
    virtual int getWindowWidth() const = 0;
    virtual int getWindowHeight() const = 0;
    virtual bool isFullScreen() const = 0;
    // Picks the window size for the current mode; false when windowed mode has no fitting size.
    virtual bool updateWindowSize() = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    // Sizes and places the window for a back buffer of that size (after creation and reset).
    virtual void fitWindow(int width, int height, bool fullScreen) = 0;

    // Returns the skip-draw flag and clears it.
    virtual bool takeSkipDraw() = 0;
    // Raises the draw event: screens, scenes and the GUI draw and queue their geometry.
    virtual void dispatchDraw() = 0;
    // Handles every pending window message (used while the device is lost).
    virtual void pumpMessages() = 0;

    // The platform window the device presents into (an SDL_Window on this build).
    virtual void* getNativeWindow() const = 0;
    // Whether the graphics feature "SHADER" is on; the feature table is loaded by this call.
    virtual bool isShaderFeatureEnabled() = 0;
};

}  // namespace tesk
