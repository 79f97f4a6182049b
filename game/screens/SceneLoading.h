#pragma once
// A minimal scene for long loads on the main thread: shows the GUI root's "loading_window" with
// its progress bar and lets the loader advance the bar, presenting one whole frame at each step.
// Nothing in the game creates it today (the screen manager shows the same window through its own
// loading states). The progress bar belongs to the GUI root's menu; the device manager (GUI
// root, renderer, frame) is borrowed. Main thread only.
#include <cstdint>
#include <functional>

#include "gui/MenuHandler.h"
#include "screens/IScreenScene.h"

namespace tesk {
class DeviceManager;
namespace GUI {
class ProgressBar;
}
}  // namespace tesk

namespace vek {

class SceneLoading : public IScreenScene, public tesk::GUI::MenuHandler {
public:
    static constexpr const char* kLayout = "store/gui/loading.ui";

    // device: null for the game's; present: how one whole frame is shown (null: the device's frame).
    explicit SceneLoading(tesk::DeviceManager* device = nullptr, std::function<void()> present = nullptr);
    ~SceneLoading() override = default;

    // Loads the layout into the GUI root, makes "loading_window" pending and finds its bar.
    void load() override;
    // Clears the frame and draws the GUI root.
    void frame() override;
    void onShow() override;
    virtual void hideProgress();
    // percent 0..100 (the bar clamps); presents one whole frame at once. Before load, or without
    // a "progressBar" in the layout, the bar operations do nothing (logged once).
    void setProgress(int32_t percent);

    // The handler side: drawing is the scene's frame; no menu reports to it.
    void draw() override { frame(); }
    void update(tesk::GUI::Container* /*menu*/) override {}
    void onControlEvent(tesk::GUI::Control* /*control*/, int32_t /*event*/, int32_t /*a*/, int32_t /*b*/,
                        int32_t /*c*/) override {}

    tesk::GUI::ProgressBar* getProgressBar() const { return progress_; }

private:
    // The bar, or null with one log line for the whole scene.
    tesk::GUI::ProgressBar* bar(const char* method);

    tesk::DeviceManager* device_;
    std::function<void()> present_;
    tesk::GUI::ProgressBar* progress_ = nullptr;
    bool reported_ = false;
};

}  // namespace vek
