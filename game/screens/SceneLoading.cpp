/*
 * Keeps a loading window alive while the main thread is busy loading. load() comes first, because
 * it finds the progress bar that the other methods reach through bar(). Each setProgress() then
 * changes the bar and calls the present callback, so the frame is shown before the loader carries
 * on.
 */
#include "screens/SceneLoading.h"

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "graphics/Renderer.h"
#include "gui/MenuManager.h"
#include "gui/ProgressBar.h"
#include "gui/Window.h"

namespace vek {

SceneLoading::SceneLoading(tesk::DeviceManager* device, std::function<void()> present)
    : MenuHandler(0),
      device_(device != nullptr ? device : tesk::DeviceManager::getInstance()),
      present_(std::move(present)) {
    if (!present_) {
        // Captures this, so a copied scene would still present through the original's device.
        present_ = [this] { device_->frame(); };
    }
}

void SceneLoading::load() {
    tesk::GUI::MenuManager* gui = device_->getGuiRoot();
    if (gui == nullptr) {
        tesk::Log::getInstance()->error("SceneLoading::load() No GUI to show the loading window in\n");
        return;
    }
    gui->loadMenu(kLayout, nullptr);
    gui->switchMenu("loading_window");
    tesk::GUI::Window* window = gui->getWindow("loading_window");
    tesk::GUI::Control* control = window != nullptr ? window->findControl("progressBar") : nullptr;
    // A missing window, a missing control and a control of another type all end as null here.
    progress_ = dynamic_cast<tesk::GUI::ProgressBar*>(control);
}

tesk::GUI::ProgressBar* SceneLoading::bar(const char* method) {
    // The flag is shared, so a warning from onShow() silences a later one from setProgress().
    if (progress_ == nullptr && !reported_) {
        reported_ = true;
        tesk::Log::getInstance()->warning(
            "SceneLoading::%s() No progress bar (not loaded, or no \"progressBar\")\n", method);
    }
    return progress_;
}

void SceneLoading::frame() {
    // Clearing has to precede the GUI drawing, or it would wipe it.
    if (tesk::Renderer* renderer = device_->getRenderer()) {
        renderer->clear();
    }
    if (tesk::GUI::MenuManager* gui = device_->getGuiRoot()) {
        gui->draw();
    }
}

void SceneLoading::onShow() {
    if (tesk::GUI::ProgressBar* progress = bar("onShow")) {
        progress->Show();
    }
}

void SceneLoading::hideProgress() {
    if (tesk::GUI::ProgressBar* progress = bar("hideProgress")) {
        progress->Hide();
    }
}

void SceneLoading::setProgress(int32_t percent) {
    tesk::GUI::ProgressBar* progress = bar("setProgress");
    if (progress == nullptr) {
        return;
    }
    progress->set_percent(percent);
    present_();
}

}  // namespace vek
