/*
 * Checks that a layout's class names lead to the game's own controls. The test registers a creator
 * function per class name in the shared ControlFactory, then loads a small XML scheme through a
 * MenuManager and looks the widgets up by name, telling their types by dynamic_cast. Registration
 * must come before loading, because the scheme is built from the names known at that time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/DeviceManager.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "gui/layout/ControlFactory.h"
#include "hud/Combometer.h"
#include "hud/GoalsPanel.h"
#include "hud/Popup.h"
#include "resource/ResourceData.h"
#include "support/CapturedLog.h"

namespace vek {
namespace {

TEST(GameControlClassesTest, ALayoutNamingTheGameClassesBuildsTheGameControls) {
    tesk::test::CapturedLog log;
    // The factory is one shared instance, so it is dropped here and again at the end to keep
    // registrations from passing between tests.
    tesk::GUI::ControlFactory::destroyInstance();
    tesk::GUI::ControlFactory* factory = tesk::GUI::ControlFactory::getInstance();
    factory->registerClass(Popup::kClassName, createPopup);
    factory->registerClass(GoalsPanel::kClassName, createGoalsPanel);
    factory->registerClass(Combometer::kClassName, createCombometer);

    const char* xml = R"(<ui version="0.1"><widget class="TESKWindow" name="gameplay"><item>
        <widget class="VEKPopup" name="shop"><item><widget class="TESKButton" name="shop_window-close"/></item></widget>
        <widget class="VEKGoals" name="goals"/>
        <widget class="VEKCombometer" name="combometer"/>
        </item></widget></ui>)";
    tesk::DeviceManager device;
    device.setWindowSize(1280, 720);
    tesk::GUI::MenuManager gui(&device, 1280, 720);
    ASSERT_TRUE(gui.loadScheme(*std::make_unique<tesk::ResourceData>("hud.ui", xml), nullptr, &gui));
    tesk::GUI::Window* root = gui.getWindow("gameplay");
    ASSERT_NE(nullptr, root);
    auto* popup = dynamic_cast<Popup*>(root->findControl("shop"));
    ASSERT_NE(nullptr, popup);
    EXPECT_NE(nullptr, popup->findControl("shop_window-close")) << "the pop-up holds its children";
    EXPECT_NE(nullptr, dynamic_cast<GoalsPanel*>(root->findControl("goals")));
    EXPECT_NE(nullptr, dynamic_cast<Combometer*>(root->findControl("combometer")));
    tesk::GUI::ControlFactory::destroyInstance();
}

}  // namespace
}  // namespace vek
