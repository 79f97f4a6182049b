#pragma once
// The handler of the loading window ("store/gui/loading.ui"): it has nothing to do, the screen
// manager drives the window; it lets the layout load with a handler. Deleted with its menu.
#include "gui/MenuHandler.h"

namespace vek {

class LoadingScreen : public tesk::GUI::MenuHandler {
public:
    LoadingScreen() : tesk::GUI::MenuHandler(1) {}

    void update(tesk::GUI::Container* /*menu*/) override {}
    void onControlEvent(tesk::GUI::Control* /*control*/, int32_t /*event*/, int32_t /*a*/, int32_t /*b*/,
                        int32_t /*c*/) override {}
};

}  // namespace vek
