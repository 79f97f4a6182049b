#pragma once
// A main menu that stands at the hub and asks nothing of a scene drawn without the screens
// around it: the hub's owner in tests that draw the hub alone.
#include <string>

#include "screens/IMainMenu.h"
#include "screens/ScreenCodes.h"

namespace vek::test {

struct HubMainMenu : IMainMenu {
    void setLoadingProgress(int32_t) override {}
    void menuAction(int32_t, int32_t) override {}
    void startBrief(int32_t) override {}
    int32_t getScreenState() const override { return kStateHub; }
    void postCommand(int32_t) override {}
    void closeOptions() override {}
    void acceptOptions() override {}
    tesk::GUI::Control* getOptionsControl(const std::string&) override { return nullptr; }
};

}  // namespace vek::test
