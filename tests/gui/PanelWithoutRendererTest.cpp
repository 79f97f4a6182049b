// Without the Direct3D renderer controls have no widget; drawing them must do nothing.
#include <gtest/gtest.h>

#include "core/DeviceManager.h"
#include "gui/Button.h"
#include "gui/Container.h"
#include "gui/Panel.h"

namespace tesk::test {
namespace {

using namespace tesk::GUI;

TEST(PanelWithoutRendererTest, DrawingVisibleControlsWithoutAWidgetDoesNotCrash) {
    DeviceManager* device = DeviceManager::getInstance();
    // The device manager is shared by the process, so the old renderer type is kept and put back.
    // kRendererNone is in place before the controls are made, and the inner block destroys them
    // before the old type returns.
    const int32_t kept = device->getRendererType();
    device->setRendererType(DeviceManager::kRendererNone);
    {
        Container root(nullptr);
        auto* panel = new Panel("p", &root);
        auto* button = new Button("b", &root);
        root.addChild(panel);
        root.addChild(button);
        panel->set_visible(true);
        button->set_visible(true);
        panel->Draw();
        button->Draw();
        root.draw();
    }
    device->setRendererType(kept);
}

}  // namespace
}  // namespace tesk::test
