/*
 * Answers the renderer's host calls from plain members instead of a real window manager: a test
 * sets the size, the flags and onDraw, lets the renderer run, then reads the counters.
 */
#pragma once
// A stand-in for the device manager: fixed window size, a draw callback, counters.
#include <functional>

#include "graphics/IRenderHost.h"

namespace tesk::test {

class RenderTestHost : public IRenderHost {
public:
    RenderTestHost(int width, int height, void* window = nullptr) : width_(width), height_(height), window_(window) {}

    int getWindowWidth() const override { return width_; }
    int getWindowHeight() const override { return height_; }
    bool isFullScreen() const override { return fullScreen_; }
    bool updateWindowSize() override { return fits_; }
    void setFullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }
    void fitWindow(int width, int height, bool fullScreen) override { ++fits; }
    // A one-shot request: reading it clears it, so setting skipDraw once skips at most one draw.
    bool takeSkipDraw() override {
        const bool skip = skipDraw;
        skipDraw = false;
        return skip;
    }
    void dispatchDraw() override {
        ++draws;
        if (onDraw) {
            onDraw();
        }
    }
    void pumpMessages() override { ++pumps; }
    // Handed back as given; this class neither creates nor frees the window.
    void* getNativeWindow() const override { return window_; }
    bool isShaderFeatureEnabled() override { return shaderFeature; }

    void setSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void setFits(bool fits) { fits_ = fits; }

    std::function<void()> onDraw;
    bool skipDraw = false;
    bool shaderFeature = true;
    int draws = 0;
    int pumps = 0;
    // Counts fitWindow calls, which leave the size alone. Not to be confused with fits_, the
    // answer updateWindowSize gives.
    int fits = 0;

private:
    int width_;
    int height_;
    void* window_;
    bool fullScreen_ = false;
    bool fits_ = true;
};

}  // namespace tesk::test
