// Every picture a player sees keeps its own shape at every window size the options offer: the
// shipped layouts as they load, and the controls as the game fills them (the HUD's pause and
// animal buttons and goal cards, the goods loaded on the truck and the plane, the trophies earned
// in the results, the hub's quest button with its giver's face, the main menu's sign). A picture
// is drawn in its own proportions, a round skin at its own size, a button's picture on its button,
// and a banner, a card or a sign whole inside the window, clear of the buttons beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "InGameFixture.h"
#include "gui/List.h"
#include "hud/GoalsPanel.h"
#include "hud/Hint.h"
#include "hud/LayoutFit.h"
#include "hud/PictureShape.h"
#include "hud/ShopUI.h"
#include "platform/gfx/RecordingDevice.h"
#include "resource/MOMesh.h"
#include "resource/MOModel.h"
#include "resource/ModelLoader.h"
#include "screens/MainMenuScreen.h"
#include "screens/PlanetMenuScreen.h"
#include "support/HubMainMenu.h"

namespace vek::test {
namespace {

using tesk::GUI::Control;

// Skin cuts made to stretch: bars, whose rounded ends keep their pixels while a layout gives the
// bar its length and thickness (the loading bar, the volume sliders, every list's scroll bar).
const Stretching kBars = {
    {"default/progressbar-body", "the loading bar's frame, as long as the loading window is wide"},
    {"default/progressbar-up-body", "the loading bar's glass, over its frame"},
    {"default/trackbar-body", "a volume slider's groove, as long as the options are wide"},
    {"default/trackbar-scale", "a volume slider's fill, as long as its value"},
    {"default/scroll-body", "a list's scroll bar, as long as its list is high"},
    {"default/scroll-slider", "a scroll bar's slider, as long as the share of the list shown"},
    {"scrollbar-default/scroll-body", "a list's scroll bar, as long as its list is high"},
    {"scrollbar-default/scroll-slider", "a scroll bar's slider, as long as the share of the list shown"},
};

class PictureShapeTest : public InGameAtSizesTest {
protected:
    static constexpr int kSlotsReached = 5;
    // The rectangle a model's meshes take on the screen, as posed at its last update.
    static tesk::Rect drawnExtent(const tesk::MOModel& model) {
        tesk::Rect out(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                       std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
        const tesk::Vector3f at = model.transform.getTranslation();
        for (int m = 0; m < model.getMeshCount(); ++m) {
            for (const tesk::MODrawVertex& v : model.getWrappedMeshAt(m)->getMesh()->drawVertices) {
                const float x = at.x + v.position.x * model.scale.x;
                const float y = at.y + v.position.y * model.scale.y;
                out = tesk::Rect(std::min(out.left, x), std::min(out.top, y), std::max(out.right, x),
                                 std::max(out.bottom, y));
            }
        }
        return out;
    }
    void expectWhole(Control& root, const OfferedSize& size, const std::string& where) {
        expectSeenWhole(root, skin, size, where, kBars);
    }
};

TEST_F(PictureShapeTest, EveryRoundCutOfTheShippedSkinsScalesWhole) {
    // Loaded anew, their atlases measured.
    reloadSkinWithAtlasSizes();
    for (const char* file : {"store/gui/vek.moss", "store/gui/default.moss"}) {
        const tesk::GUI::SkinContainer* shipped = tesk::ContentManager::getInstance()->LoadSkin(file);
        ASSERT_NE(shipped, nullptr) << file;
        expectRoundCutsScaleWhole(*shipped, file, kBars);
    }
}

TEST_F(PictureShapeTest, EveryShippedLayoutKeepsItsRoundSkinsItsButtonsPicturesAndItsBanners) {
    eachShippedLayout(
        [this] {
            reloadSkinWithAtlasSizes();
            return skin;
        },
        [this](Control& window, const std::string& where, const OfferedSize& size) {
            expectCornersKeepTheirShape(window, skin, where, true, kBars);
            expectGlyphsOnTheirButtons(window, where, true);
            expectBannersWhole(window, float(size.width), float(size.height), where, true);
        });
}

// The pause and animal buttons, and the goal cards from one goal to five, the last one's right
// border inside the window.
TEST_F(PictureShapeTest, TheHudsRoundButtonsKeepTheirShapeAndItsGoalCardsStayInTheWindow) {
    const int32_t goals[] = {301, 1, 305, 400, 312};
    for (const OfferedSize& size : kOfferedSizes) {
        rebuildAt(size.width, size.height);
        const std::string at = " at " + sizeText(size);
        auto* strip = dynamic_cast<GoalsPanel*>(hud("panel-goals"));
        ASSERT_NE(strip, nullptr);
        strip->setProfile(&profile);
        for (int count = 1; count <= 5; ++count) {
            profile.resetLevelState();
            for (int i = 0; i < count; ++i) {
                profile.addGoal(goals[i], 10);
            }
            frame();
            const std::string where = "the HUD with " + std::to_string(count) + " goals" + at;
            expectWhole(*hud("hud"), size, where);
            // The last card is drawn by the third piece.
            const tesk::Rect last = strip->getPart(std::min(count - 1, 2))->GetAbsoluteRect();
            EXPECT_LE(last.right, float(size.width) + 0.05f)
                << where << ": the last goal card " << rectText(last) << " is cut by the window's edge";
        }
    }
}

// The goals board of a level the robot gives, filled as the game fills it at the level's start
// and from the goals panel: its banner whole with one log across it, its giver's face, goals and
// buttons at their shapes inside the window.
TEST_F(PictureShapeTest, TheRobotsGoalsBoardShowsOneLogAcrossItsBanner) {
    for (const OfferedSize& size : kOfferedSizes) {
        rebuildAt(size.width, size.height);
        profile.resetLevelState();
        profile.setCurrentLevel("L1");
        for (const int32_t uid : {301, 302, int32_t(kUidMoney)}) {
            profile.addGoal(uid, 10);
        }
        for (const int mode : {1, 2}) {
            menu->showGoals(mode);
            frame();
            ASSERT_TRUE(hud("popup-goals")->isVisible());
            expectWhole(*hud("popup-goals"), size,
                        "the robot's goals board (mode " + std::to_string(mode) + ") at " + sizeText(size));
        }
    }
}

// A reached goal's starburst and tick, through their whole animation, stay on its card: they
// neither run into the next card nor off the strip.
TEST_F(PictureShapeTest, AReachedGoalsTickAndStarburstStayOnItsCard) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    tesk::ModelLoader::registerAll(*content, renderer());
    const int32_t goals[] = {301, 1, 305, 400, 312};
    for (const OfferedSize& size : kOfferedSizes) {
        rebuildAt(size.width, size.height);
        auto* strip = dynamic_cast<GoalsPanel*>(hud("panel-goals"));
        ASSERT_NE(strip, nullptr);
        strip->setProfile(&profile);
        strip->setSounds(nullptr, nullptr);
        strip->setFrameTimeSource([] { return 0.04f; });
        profile.resetLevelState();
        for (const int32_t uid : goals) {
            profile.addGoal(uid, 1);
        }
        profile.completeAllGoals();
        for (int i = 0; i < kSlotsReached; ++i) {
            ASSERT_NE(strip->getSlot(i).check, nullptr) << "no tick model";
        }
        for (int step = 0; step < 50; ++step) {
            frame(40);
            for (int i = 0; i < kSlotsReached; ++i) {
                const tesk::Rect card = strip->getLastCardRect(i);
                const GoalsPanel::Slot& slot = strip->getSlot(i);
                for (const tesk::MOModel* model : {slot.effect.get(), slot.check.get()}) {
                    const tesk::Rect drawn = drawnExtent(*model);
                    EXPECT_TRUE(inside(drawn, card))
                        << "goal " << i << " at " << sizeText(size) << ", " << step * 40 << " ms: "
                        << (model == slot.check.get() ? "the tick " : "the starburst ") << rectText(drawn)
                        << " leaves its card " << rectText(card);
                }
            }
        }
    }
    for (tesk::ContentType type : {tesk::ContentType::Model, tesk::ContentType::Animation, tesk::ContentType::Material}) {
        content->registerLoader(type, nullptr);
    }
}

// Goods of several lines on the largest truck and on the plane: each good stands upright in its
// cell as it does in the rows above, and a good the plane brings is drawn as large on the plane as
// on the truck that sells it.
TEST_F(PictureShapeTest, TheGoodsOnTheTruckAndThePlaneKeepTheirShape) {
    for (const OfferedSize& size : kOfferedSizes) {
        rebuildAt(size.width, size.height);
        const std::string at = " at " + sizeText(size);
        profile.resetLevelState();
        profile.setExtraStorageCapacity(10000);
        profile.setTransportLevel(ProfileManager::kTruck, 4);
        profile.setTransportLevel(ProfileManager::kPlane, 4);
        profile.addMoney(100000 - profile.getMoney(), 0, 0);
        for (const int32_t uid : {308, 301, 302, 305, 312}) {
            profile.setItemCount(uid, 20);
            profile.addTransportLoad(ProfileManager::kTruck, uid);
        }
        for (const int32_t uid : {308, 313}) {
            profile.setPurchaseUnlocked(uid, true);
            profile.addTransportLoad(ProfileManager::kPlane, uid);
        }
        tesk::Rect sugarOnTruck;
        for (const int32_t mode : {1, 2}) {
            menu->showShop(mode);
            frame();
            Control* window = menu->getShop()->find("shop_window");
            ASSERT_NE(window, nullptr);
            const std::string where = (mode == 1 ? "the truck's load" : "the plane's load") + at;
            auto* cells = dynamic_cast<tesk::GUI::List*>(menu->getShop()->find("transport_list"));
            ASSERT_NE(cells, nullptr);
            ASSERT_FALSE(cells->GetContainer()->children().empty()) << where;
            // The sugar's cell is the first on both.
            auto* sugar = dynamic_cast<tesk::GUI::Image*>(
                cells->GetContainer()->children().front()->GetContainer()->findControl("transport_cell_icon"));
            ASSERT_NE(sugar, nullptr) << where;
            const tesk::Rect drawn = sugar->get_drawRect();
            if (mode == 1) {
                sugarOnTruck = drawn;
            } else {
                EXPECT_NEAR(drawn.right - drawn.left, sugarOnTruck.right - sugarOnTruck.left, 1.0f)
                    << where << ": the sugar " << rectText(drawn) << " against " << rectText(sugarOnTruck)
                    << " on the truck";
                EXPECT_NEAR(drawn.bottom - drawn.top, sugarOnTruck.bottom - sugarOnTruck.top, 1.0f)
                    << where << ": the sugar " << rectText(drawn) << " against " << rectText(sugarOnTruck)
                    << " on the truck";
            }
            // A row under the pointer shows its round buttons.
            tesk::GUI::Window* row = menu->getShop()->row(mode == 1 ? 301 : 308);
            ASSERT_NE(row, nullptr) << where;
            int32_t x = 0, y = 0;
            centreOf(row, x, y);
            menu->getShop()->onControlEvent(row, tesk::GUI::kEventEnter, x, y, 0);
            frame();
            expectWhole(*window, size, where);
            menu->getShop()->onControlEvent(row, tesk::GUI::kEventLeave, x, y, 0);
            // A filled cell's remove button shows while the pointer is on the cell.
            Control* cell = cells->GetContainer()->children().front();
            centreOf(cell, x, y);
            menu->getShop()->onControlEvent(cell, tesk::GUI::kEventEnter, x, y, 0);
            frame();
            expectWhole(*cell, size, where + ", a cell under the pointer");
            menu->getShop()->onControlEvent(cell, tesk::GUI::kEventLeave, x, y, 0);
            menu->showShop(0);
            frame();
        }
    }
}

// The storage's board shows a cell of its goods' picture for each share of the storage they take:
// each cell square, as the goods stand in the goal cards and the shop.
TEST_F(PictureShapeTest, TheGoodsInTheStoragesChartKeepTheirShape) {
    for (const OfferedSize& size : kOfferedSizes) {
        rebuildAt(size.width, size.height);
        const std::string where = "the storage's chart at " + sizeText(size);
        profile.resetLevelState();
        profile.setStorageLevel(1);
        profile.setItemCount(301, 5);
        profile.setItemCount(305, 3);
        HoverHintContent storage;
        storage.kind = kHintStorage;
        storage.x = 0.4f;
        storage.y = 0.5f;
        menu->showHoverHint(storage);
        frame();
        Hint* chart = menu->getHoverHint();
        ASSERT_NE(chart, nullptr);
        ASSERT_FALSE(chart->getLastStorageCells().empty()) << where;
        expectShapesKept(*chart->getStorageCell(), where, false);
        expectInsideWindow(*chart, float(size.width), float(size.height), where);
    }
}

// The results with three trophies earned: each medal round, as in the trophies book.
TEST_F(PictureShapeTest, TheTrophiesEarnedInTheResultsAreRound) {
    for (const OfferedSize& size : kOfferedSizes) {
        rebuildAt(size.width, size.height);
        const std::string at = " at " + sizeText(size);
        menu->showResults(true);
        menu->clearAchievementsResult();
        for (const int32_t index : {0, 7, 33}) {
            menu->addAchievementResult(index);
        }
        menu->showAchievementsResult();
        frame();
        Control* earned = hud("achievements-result-popup");
        ASSERT_NE(earned, nullptr);
        expectWhole(*earned, size, "the trophies earned" + at);
        expectWhole(*hud("popup-results"), size, "the results" + at);
    }
}

// The quest button shows the giver of the first open level: the robot, the child, grandpa, the chef.
TEST_F(PictureShapeTest, TheHubsQuestButtonKeepsItsGiversFaceInsideItsRing) {
    HubMainMenu owner;
    for (const OfferedSize& size : kOfferedSizes) {
        tesk::DeviceManager::getInstance()->setWindowSize(size.width, size.height);
        reloadSkinWithAtlasSizes();
        for (const char* level : {"L1", "L8", "L13", "L21"}) {
            const std::string where = "the hub's quest for " + std::string(level) + " at " + sizeText(size);
            for (int lid = 1; lid <= 25; ++lid) {
                profile.getLevelByLid(lid)->flags = "L" + std::to_string(lid) == level ? 1 : 2;
            }
            tesk::GUI::MenuManager gui(tesk::DeviceManager::getInstance(), size.width, size.height);
            gui.setSkin(skin);
            auto* screen = new PlanetMenuScreen(owner, profile, gui);
            ASSERT_TRUE(gui.loadMenu(PlanetMenuScreen::kLayout, screen)) << where;
            screen->onShow();
            Control* quest = gui.findMenu("planet_menu")->findControl("quest_1");
            ASSERT_NE(quest, nullptr) << where;
            ASSERT_TRUE(quest->isVisible()) << where;
            expectWhole(*quest, size, where);
        }
    }
}

// The sign over the main menu, its leaves and flower swaying through a whole loop, keeps off the
// exit and options buttons in the corners and the boxes that open over the menu, and stays whole
// inside the window at every size. It is measured where the menu's drawing puts it: every vertex
// the device drew, through the transforms it drew it with, in window pixels.
TEST_F(PictureShapeTest, TheMainMenusSignKeepsOffItsCornerButtons) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    tesk::ModelLoader::registerAll(*content, renderer());
    HubMainMenu owner;
    // The window pixels of what the device drew since its records were cleared, on a window of
    // the size the game's device then has.
    const auto drawnOnWindow = [this](float width, float height) {
        tesk::Rect out(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                       std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
        for (const tesk::gfx::RecordingDevice::DrawRecord& draw : device->getDraws()) {
            tesk::Matrix4f world, view, projection;
            std::memcpy(world.m, draw.world, sizeof world.m);
            std::memcpy(view.m, draw.view, sizeof view.m);
            std::memcpy(projection.m, draw.projection, sizeof projection.m);
            const tesk::Matrix4f m = world * view * projection;
            for (size_t at = 0; at + draw.stride <= draw.vertices.size() && draw.stride >= 12; at += draw.stride) {
                float p[3];
                std::memcpy(p, draw.vertices.data() + at, sizeof p);
                float clip[4];
                for (int c = 0; c < 4; ++c) {
                    clip[c] = p[0] * m.m[c] + p[1] * m.m[4 + c] + p[2] * m.m[8 + c] + m.m[12 + c];
                }
                // The device's pixel centres stand at whole coordinates: half a pixel back to the
                // edges the window's pixels are measured from.
                const float x = (clip[0] / clip[3] + 1.0f) * 0.5f * width + 0.5f;
                const float y = (1.0f - clip[1] / clip[3]) * 0.5f * height + 0.5f;
                out = tesk::Rect(std::min(out.left, x), std::min(out.top, y), std::max(out.right, x),
                                 std::max(out.bottom, y));
            }
        }
        return out;
    };
    for (const OfferedSize& size : kOfferedSizes) {
        const std::string at = " at " + sizeText(size);
        tesk::DeviceManager::getInstance()->setWindowSize(size.width, size.height);
        reloadSkinWithAtlasSizes();
        tesk::GUI::MenuManager gui(tesk::DeviceManager::getInstance(), size.width, size.height);
        gui.setSkin(skin);
        auto* screen = new MainMenuScreen(owner, profile, gui, [] {});
        ASSERT_TRUE(gui.loadMenu("store/gui/main_menu.ui", screen)) << at;
        tesk::Rect sign(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
        // Through the sway's whole loop, a frame at a time.
        for (int step = 0; step < 70; ++step) {
            tick(40);
            device->clearRecords();
            screen->draw();
            renderer()->flush();
            const tesk::Rect drawn = drawnOnWindow(float(size.width), float(size.height));
            ASSERT_LT(drawn.left, drawn.right) << "the menu drew no sign" << at;
            sign = tesk::Rect(std::min(sign.left, drawn.left), std::min(sign.top, drawn.top),
                              std::max(sign.right, drawn.right), std::max(sign.bottom, drawn.bottom));
        }
        // The posts it hangs from reach up past the window's top edge.
        sign.top = std::max(sign.top, 0.0f);
        // A gap a player sees: a leaf a few pixels from a button reads as touching it.
        const float gap = 0.02f * float(size.width);
        for (const char* name : {"exit", "option"}) {
            const tesk::Rect button = gui.findMenu("main_menu")->findControl(name)->GetAbsoluteRect();
            const tesk::Rect around(button.left - gap, button.top - gap, button.right + gap, button.bottom + gap);
            EXPECT_FALSE(overlapping(sign, around))
                << "the sign " << rectText(sign) << " comes within " << gap << " pixels of the button " << name << " "
                << rectText(button) << at;
        }
        EXPECT_TRUE(inside(sign, tesk::Rect(0.0f, 0.0f, float(size.width), float(size.height))))
            << "the sign " << rectText(sign) << " leaves the window" << at;
        // The boxes that open over the menu (a new player's name, looks and clothes, the players)
        // stand below the sign, clear of its letters and leaves.
        for (const char* name : {"popup-player", "popup-player-small", "popup-player-gender",
                                 "popup-player-customization"}) {
            const tesk::Rect box = gui.findMenu("main_menu")->findControl(name)->GetAbsoluteRect();
            EXPECT_GE(box.top, sign.bottom) << "the box " << name << " " << rectText(box) << " covers the sign "
                                            << rectText(sign) << at;
            EXPECT_TRUE(inside(box, tesk::Rect(0.0f, 0.0f, float(size.width), float(size.height))))
                << "the box " << name << " " << rectText(box) << " leaves the window" << at;
        }
    }
    for (tesk::ContentType type : {tesk::ContentType::Model, tesk::ContentType::Animation, tesk::ContentType::Material}) {
        content->registerLoader(type, nullptr);
    }
}

}  // namespace
}  // namespace vek::test
