// The shipped layouts of the screens a player passes, loaded at every window size the game offers:
// on 4:3 and 5:4 windows spread to fill the width, and nothing they draw may spread past the
// screen's edges (the per-size variants are picked as the game picks them).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/Container.h"
#include "gui/MenuManager.h"
#include "gui/SkinnedControl.h"
#include "gui/Window.h"
#include "hud/HudFixture.h"

namespace vek::test {
namespace {

using tesk::GUI::Control;

struct WindowSize {
    int width;
    int height;
};

constexpr WindowSize kSizes[] = {{1024, 768}, {1280, 1024}, {1280, 720}, {1920, 1080}, {1366, 768}};

// The layouts of the main road with the name of their menu window.
constexpr const char* kLayouts[][2] = {
    {"store/gui/main_menu.ui", "main_menu"},
    {"store/gui/options.ui", "options"},
    {"store/gui/customization.ui", "customization"},
    {"store/gui/confirmation.ui", "confirmation"},
    {"store/gui/loading.ui", "loading_window"},
    {"store/gui/planet_menu.ui", "planet_menu"},
    {"store/gui/player_farm.ui", "player-farm"},
    {"store/gui/help_achieve.ui", "help-achieve"},
    {"store/gui/help_animals.ui", "help-animals"},
    {"store/gui/game_map.ui", "map"},
    {"store/gui/game_brief.ui", "brief"},
    {"store/gui/game_cutscene.ui", "cutscene"},
    {"store/gui/game_play.ui", "gameplay"},
    {"store/gui/game_shop.ui", "shop"},
    {"store/gui/game_pause.ui", "pause"},
    {"store/gui/help.ui", "help"},
    {"store/gui/collections_slots.ui", "collections-slots"},
};

// A window without a skin draws nothing: only what it holds is seen.
bool drawn(Control* control) {
    if (control->get_kind() != tesk::GUI::kKindWindow) {
        return true;
    }
    auto* skinned = dynamic_cast<tesk::GUI::SkinnedControl*>(control);
    return skinned != nullptr && skinned->get_element() != nullptr;
}

// Every drawn control below the container, hidden ones too (they are shown in their turn).
void expectInside(tesk::GUI::Container* container, const WindowSize& size, const std::string& where) {
    for (Control* control : container->children()) {
        const tesk::Rect r = control->GetAbsoluteRect();
        const char* name = control->get_name() != nullptr ? control->get_name() : "";
        if (drawn(control)) {
            // Half a pixel for the rounding of fractions written to three places.
            EXPECT_GE(r.left, -0.5f) << where << " " << name;
            EXPECT_LE(r.right, size.width + 0.5f) << where << " " << name;
            EXPECT_GE(r.top, -0.5f) << where << " " << name;
            EXPECT_LE(r.bottom, size.height + 0.5f) << where << " " << name;
        }
        if (control->GetContainer() != nullptr) {
            expectInside(control->GetContainer(), size, where);
        }
    }
}

class LayoutSpreadTest : public HudTest {
protected:
    void TearDown() override {
        tesk::DeviceManager::getInstance()->setWindowSize(1280, 720);
        HudTest::TearDown();
    }
};

TEST_F(LayoutSpreadTest, NothingAScreenDrawsSpreadsPastTheScreen) {
    for (const WindowSize& size : kSizes) {
        // The spread and the choice of a per-size layout both follow the device's window.
        tesk::DeviceManager::getInstance()->setWindowSize(size.width, size.height);
        for (const auto& [path, menu] : kLayouts) {
            const std::string where = std::string(path) + " at " + std::to_string(size.width) + "x" +
                                      std::to_string(size.height);
            tesk::GUI::MenuManager gui(tesk::DeviceManager::getInstance(), size.width, size.height);
            gui.setSkin(skin);
            ASSERT_TRUE(gui.loadMenu(path, nullptr)) << where;
            tesk::GUI::Window* window = gui.findMenu(menu);
            ASSERT_NE(window, nullptr) << where;
            expectInside(window->GetContainer(), size, where);
        }
    }
}

}  // namespace
}  // namespace vek::test
