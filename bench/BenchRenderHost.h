#pragma once
// The device manager's part that the renderer benchmarks need: a 1280x720 window (hidden, or
// none for the recording device) and a draw callback.
#include <functional>

#include "graphics/IRenderHost.h"

namespace tesk {

class BenchRenderHost : public IRenderHost {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    explicit BenchRenderHost(void* window = nullptr) : window_(window) {}
    int getWindowWidth() const override { return kWidth; }
    int getWindowHeight() const override { return kHeight; }
    bool isFullScreen() const override { return false; }
    bool updateWindowSize() override { return true; }
    void setFullScreen(bool) override {}
    void fitWindow(int, int, bool) override {}
    bool takeSkipDraw() override { return false; }
    void dispatchDraw() override {
        if (onDraw) {
            onDraw();
        }
    }
    void pumpMessages() override {}
    void* getNativeWindow() const override { return window_; }
    bool isShaderFeatureEnabled() override { return true; }

    std::function<void()> onDraw;

private:
    void* window_;
};

}  // namespace tesk
