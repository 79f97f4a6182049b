// The shipped layouts of the screens a player passes, loaded at every window size the game offers:
// on 4:3 and 5:4 windows spread to fill the width, nothing they draw may spread past the screen's
// edges (the per-size variants are picked as the game picks them), a decorated pop-up's header
// and logs lie within its width and over none of its controls, and no progress bar's fill leaves
// its frame or reads its picture from outside its own cell of the atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Texture.h"
#include "gui/Button.h"
#include "gui/Container.h"
#include "gui/DirectXWidget.h"
#include "gui/Image.h"
#include "gui/MenuManager.h"
#include "gui/ProgressBar.h"
#include "gui/SkinnedControl.h"
#include "gui/Window.h"
#include "gui/skin/SkinState.h"
#include "hud/HudFixture.h"
#include "hud/PictureShape.h"
#include "hud/Popup.h"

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
    {"store/gui/collections_exchange.ui", "collections-exchange"},
    {"store/gui/collections_list.ui", "collections-list"},
};

bool overlaps(const tesk::Rect& a, const tesk::Rect& b) {
    // Half a pixel for the rounding of fractions written to three places.
    return std::min(a.right, b.right) - std::max(a.left, b.left) > 0.5f &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > 0.5f;
}

// Every drawn control below the container, hidden ones too (they are shown in their turn).
void expectInside(tesk::GUI::Container* container, const WindowSize& size, const std::string& where) {
    for (Control* control : container->children()) {
        const tesk::Rect r = control->GetAbsoluteRect();
        const char* name = control->get_name() != nullptr ? control->get_name() : "";
        if (drawsItself(*control)) {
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

void collectBars(tesk::GUI::Container* container, std::vector<tesk::GUI::ProgressBar*>& bars) {
    for (Control* control : container->children()) {
        if (auto* bar = dynamic_cast<tesk::GUI::ProgressBar*>(control)) {
            bars.push_back(bar);
        }
        if (control->GetContainer() != nullptr) {
            collectBars(control->GetContainer(), bars);
        }
    }
}

// Fills the bar from 0 to 100 percent; at each step its fill's mesh lies inside the bar and its
// texture coordinates inside the fill's cell of the atlas.
void expectFillInside(tesk::GUI::ProgressBar& bar, const std::string& where) {
    auto* widget = dynamic_cast<tesk::GUI::DirectXWidget*>(bar.scale().widget());
    const tesk::GUI::SkinState* cell = bar.scale()->get_current();
    ASSERT_NE(widget, nullptr) << where;
    ASSERT_NE(cell, nullptr) << where << ": the fill has a skin";
    const tesk::Rect frame = bar.GetAbsoluteRect();
    const float u0 = std::min(cell->uv[0][0], cell->uv[3][0]), u3 = std::max(cell->uv[0][0], cell->uv[3][0]);
    const float v0 = std::min(cell->uv[0][1], cell->uv[12][1]),
                v3 = std::max(cell->uv[0][1], cell->uv[12][1]);
    constexpr float kTexel = 1e-4f;
    for (int percent = 0; percent <= 100; ++percent) {
        bar.set_percent(percent);
        if (!widget->build()) {
            continue;
        }
        int outside = 0;
        int foreign = 0;
        for (const tesk::GUI::DirectXWidget::Vertex& v : widget->vertices()) {
            outside += v.x < frame.left - 0.5f || v.x > frame.right + 0.5f || v.y < frame.top - 0.5f ||
                       v.y > frame.bottom + 0.5f;
            foreign += v.u < u0 - kTexel || v.u > u3 + kTexel || v.v < v0 - kTexel || v.v > v3 + kTexel;
        }
        EXPECT_EQ(outside, 0) << where << " at " << percent << "%: the fill leaves its frame";
        EXPECT_EQ(foreign, 0) << where << " at " << percent << "%: the fill reads outside its picture";
        if (outside + foreign > 0) {
            return;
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
            const std::string where =
                std::string(path) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
            tesk::GUI::MenuManager gui(tesk::DeviceManager::getInstance(), size.width, size.height);
            gui.setSkin(skin);
            ASSERT_TRUE(gui.loadMenu(path, nullptr)) << where;
            tesk::GUI::Window* window = gui.findMenu(menu);
            ASSERT_NE(window, nullptr) << where;
            expectInside(window->GetContainer(), size, where);
        }
    }
}

// The dialogue's portrait is a square picture: at every window size, the 4:3 and 5:4 ones by their
// own layouts, it shows square, not stretched, and the lessons that point at the HUD's animal
// buttons leave every one of them in sight beside it.
TEST_F(LayoutSpreadTest, TheDialoguePortraitIsSquareAndClearOfTheBuyButtonsAtEveryWindowSize) {
    constexpr const char* kBuyButtons[] = {"buy-chicken", "buy-cow", "buy-pig", "buy-sheep", "buy-dog", "buy-cat"};
    for (const WindowSize& size : kSizes) {
        const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        tesk::DeviceManager::getInstance()->setWindowSize(size.width, size.height);
        tesk::GUI::MenuManager gui(tesk::DeviceManager::getInstance(), size.width, size.height);
        gui.setSkin(skin);
        ASSERT_TRUE(gui.loadMenu("store/gui/game_cutscene.ui", nullptr));
        ASSERT_TRUE(gui.loadMenu("store/gui/game_play.ui", nullptr));
        Control* portrait = gui.findMenu("cutscene")->findControl("cutscene-icon");
        ASSERT_NE(portrait, nullptr);
        const tesk::Rect r = portrait->GetAbsoluteRect();
        EXPECT_NEAR(r.bottom - r.top, r.right - r.left, 2.0f) << at;
        tesk::GUI::Container* hud = gui.findMenu("gameplay")->findControl("hud")->GetContainer();
        for (const char* name : kBuyButtons) {
            Control* button = hud->findControl(name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_FALSE(overlaps(r, button->GetAbsoluteRect())) << at << ": the portrait covers " << name;
        }
    }
}

void collectPopups(tesk::GUI::Container* container, std::vector<Popup*>& popups) {
    for (Control* control : container->children()) {
        if (auto* popup = dynamic_cast<Popup*>(control)) {
            popups.push_back(popup);
        }
        if (control->GetContainer() != nullptr) {
            collectPopups(control->GetContainer(), popups);
        }
    }
}

// The header and its two logs are drawn over the pop-up's controls (the close button alone
// comes after them): none of the drawn controls below the container may lie under them.
void expectClearOf(tesk::GUI::Container* container, const Control* close, const tesk::Rect (&decor)[3],
                   const std::string& where) {
    constexpr const char* kDecor[] = {"header", "left log", "right log"};
    for (Control* control : container->children()) {
        if (control != close && drawsItself(*control)) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_FALSE(overlaps(control->GetAbsoluteRect(), decor[i]))
                    << where << ": the " << kDecor[i] << " covers " << control->get_name();
            }
        }
        if (control->GetContainer() != nullptr) {
            expectClearOf(control->GetContainer(), close, decor, where);
        }
    }
}

// The layouts with decorated pop-ups: the header strip and its logs follow the window's
// size, not the pop-up's, so each pop-up must be wide enough to hold them and keep its controls
// below them. The dialogue's logs lie along the top of its back panel by design: it is held to
// its width alone.
TEST_F(LayoutSpreadTest, APopupsHeaderAndLogsLieWithinItAndOverNoneOfItsControls) {
    struct WithPopups {
        const char* path;
        const char* menu;
        bool controlsBelow;
    };
    constexpr WithPopups kWithPopups[] = {
        {"store/gui/game_play.ui", "gameplay", true},
        {"store/gui/game_shop.ui", "shop", true},
        {"store/gui/game_pause.ui", "pause", true},
        {"store/gui/help.ui", "help", true},
        {"store/gui/options.ui", "options", true},
        {"store/gui/confirmation.ui", "confirmation", true},
        {"store/gui/game_cutscene.ui", "cutscene", false},
    };
    for (const WindowSize& size : kSizes) {
        tesk::DeviceManager::getInstance()->setWindowSize(size.width, size.height);
        const std::string at = " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
        for (const auto& [path, menu, controlsBelow] : kWithPopups) {
            tesk::GUI::MenuManager gui(tesk::DeviceManager::getInstance(), size.width, size.height);
            gui.setSkin(skin);
            ASSERT_TRUE(gui.loadMenu(path, nullptr)) << path;
            std::vector<Popup*> popups;
            collectPopups(gui.findMenu(menu)->GetContainer(), popups);
            ASSERT_FALSE(popups.empty()) << path;
            for (Popup* popup : popups) {
                if (!popup->hasHeader()) {
                    continue;
                }
                popup->layout();
                const std::string where = std::string(path) + " " + popup->get_name() + at;
                const tesk::Rect frame = popup->GetAbsoluteRect();
                const tesk::Rect decor[3] = {popup->getHeader()->GetAbsoluteRect(),
                                             popup->getLeftOrnament()->GetAbsoluteRect(),
                                             popup->getRightOrnament()->GetAbsoluteRect()};
                for (const tesk::Rect& r : decor) {
                    EXPECT_GE(r.left, frame.left - 0.5f) << where << ": the header reaches past the left side";
                    EXPECT_LE(r.right, frame.right + 0.5f) << where << ": the header reaches past the right side";
                }
                if (controlsBelow) {
                    expectClearOf(popup->GetContainer(), popup->getCloseButton(), decor, where);
                    expectClearOf(&popup->getBody(), popup->getCloseButton(), decor, where);
                }
            }
        }
    }
}

// The loading window's and the main menu's 16:9 pictures fill the whole window at every size and
// keep their proportions: on narrower windows their sides are cut off evenly, never squeezed.
TEST_F(LayoutSpreadTest, TheFullScreenPicturesFillTheWindowInTheirProportions) {
    constexpr const char* kPictures[][3] = {{"store/gui/loading.ui", "loading_window", "background"},
                                            {"store/gui/main_menu.ui", "main_menu", "main_menu_back"}};
    for (const WindowSize& size : kSizes) {
        tesk::DeviceManager::getInstance()->setWindowSize(size.width, size.height);
        for (const auto& [path, menu, name] : kPictures) {
            const std::string where =
                std::string(name) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
            tesk::GUI::MenuManager gui(tesk::DeviceManager::getInstance(), size.width, size.height);
            gui.setSkin(skin);
            ASSERT_TRUE(gui.loadMenu(path, nullptr)) << where;
            auto* picture = dynamic_cast<tesk::GUI::Image*>(gui.findMenu(menu)->findControl(name));
            ASSERT_NE(picture, nullptr) << where;
            ASSERT_TRUE(picture->has_texture()) << where;
            const tesk::Rect r = picture->get_drawRect();
            EXPECT_NEAR(r.left, 0.0f, 0.5f) << where;
            EXPECT_NEAR(r.top, 0.0f, 0.5f) << where;
            EXPECT_NEAR(r.right, float(size.width), 0.5f) << where;
            EXPECT_NEAR(r.bottom, float(size.height), 0.5f) << where;
            // Bottom-left, top-left, top-right, bottom-right.
            const auto uv = picture->get_drawCoords();
            const float shownWidth = (uv[3].x - uv[0].x) * float(picture->get_texture()->getWidth());
            const float shownHeight = (uv[0].y - uv[1].y) * float(picture->get_texture()->getHeight());
            EXPECT_NEAR(shownWidth / shownHeight, float(size.width) / float(size.height), 0.01f) << where;
            // The middle of the picture stays in the middle, and nothing is read from past its edges.
            EXPECT_NEAR(uv[0].x + uv[3].x, 1.0f, 1e-4f) << where;
            EXPECT_NEAR(uv[0].y + uv[1].y, 1.0f, 1e-4f) << where;
            for (const auto& corner : uv) {
                EXPECT_TRUE(corner.x >= 0.0f && corner.x <= 1.0f && corner.y >= 0.0f && corner.y <= 1.0f)
                    << where;
            }
        }
    }
}

TEST_F(LayoutSpreadTest, EveryProgressBarKeepsItsFillInsideItsFrame) {
    constexpr const char* kWithBars[][2] = {{"store/gui/loading.ui", "loading_window"},
                                            {"store/gui/game_shop.ui", "shop"}};
    for (const WindowSize& size : kSizes) {
        tesk::DeviceManager::getInstance()->setWindowSize(size.width, size.height);
        const std::string at = " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
        for (const auto& [path, menu] : kWithBars) {
            tesk::GUI::MenuManager gui(tesk::DeviceManager::getInstance(), size.width, size.height);
            gui.setSkin(skin);
            ASSERT_TRUE(gui.loadMenu(path, nullptr)) << path;
            std::vector<tesk::GUI::ProgressBar*> bars;
            collectBars(gui.findMenu(menu)->GetContainer(), bars);
            ASSERT_FALSE(bars.empty()) << path;
            for (tesk::GUI::ProgressBar* bar : bars) {
                expectFillInside(*bar, std::string(path) + " " + bar->get_name() + at);
            }
        }
    }
    // The bars the HUD stands on the field, in the skins, sizes and orientations it gives them.
    const struct {
        const char* skin;
        float width, height;
        int32_t orientation;
    } fieldBars[] = {{"progressbar-storage", 100, 27, 0},
                     {"progressbar-object", 19, 70, 1},
                     {"progressbar-well", 30, 80, 1}};
    tesk::GUI::Window window("field", nullptr);
    window.set_positioning(tesk::GUI::kAbsolute);
    window.set_rect(0, 0, 1280, 720);
    for (const auto& field : fieldBars) {
        auto* bar = new tesk::GUI::ProgressBar(field.skin, &window);
        window.addChild(bar);
        bar->set_orientation(field.orientation);
        bar->SetSkin(skin, field.skin);
        bar->set_positioning(tesk::GUI::kAbsolute);
        bar->set_rect(600, 300, 600 + field.width, 300 + field.height);
        expectFillInside(*bar, field.skin);
    }
}

}  // namespace
}  // namespace vek::test
