// The hub's living content drawn for real (Mesa llvmpipe): every animal, vehicle, tuft, the map
// and the level map's clouds in mid-animation on one sheet ("hub_contact_sheet.png"), and the
// whole hub loaded from the shipped store with no warning of missing content, seen from afar
// with its map unfolded and zoomed in on the animals' stages ("hub_frame.png",
// "hub_frame_map.png", "hub_frame_near.png"), for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "hub/HubGlFixture.h"
#include "graphics/Camera.h"
#include "gui/font/FontLoader.h"
#include "gui/layout/ControlFactory.h"
#include "gui/Image.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/OptionsMenu.h"
#include "hud/Popup.h"
#include "gui/skin/SkinLoader.h"
#include "resource/LocaleManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOModel.h"
#include "resource/ResourceData.h"
#include "screens/AchievementsMenu.h"
#include "screens/MainMenuScreen.h"
#include "screens/ScenePlanet.h"
#include "support/CapturedLog.h"
#include "support/HubMainMenu.h"
#include "support/ImageFixtures.h"

namespace vek::test {
namespace {

constexpr uint32_t kClear = 0xff9ccbf0u;  // the sky

void savePng(const std::vector<uint8_t>& rgb, int width, int height, const char* path) {
    tesk::test::PngSpec spec(uint32_t(width), uint32_t(height), 2, 8, rgb);
    const std::string png = tesk::test::encodePng(spec);
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
}

// Pixels of a rectangle that differ from the clear colour.
int drawnIn(const std::vector<uint8_t>& rgb, int width, int left, int top, int right, int bottom) {
    int drawn = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            drawn += std::abs(p[0] - 0x9c) + std::abs(p[1] - 0xcb) + std::abs(p[2] - 0xf0) > 30 ? 1 : 0;
        }
    }
    return drawn;
}

constexpr int kCell = 192;
constexpr int kColumns = 6;
constexpr int kRows = 3;

class HubContactSheetTest : public HubGlTest {
protected:
    HubContactSheetTest() : HubGlTest(kCell * kColumns, kCell * kRows) {}

    // The model with its animations, playing one of them from `at` seconds in.
    tesk::MOModel* animated(const std::string& model, const std::vector<std::string>& animations, const char* play,
                            float at) {
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        std::unique_ptr<tesk::MOModel> instance = content->CreateModel("store/models/" + model);
        EXPECT_NE(instance, nullptr) << model;
        if (instance == nullptr) {
            return nullptr;
        }
        for (const std::string& animation : animations) {
            EXPECT_TRUE(instance->AddAnimation(content->LoadAnimation("store/models/animation/" + animation))) << animation;
        }
        instance->play(play);
        instance->setLoop(true);
        instance->update(at);
        models.push_back(std::move(instance));
        return models.back().get();
    }
};

struct Cell {
    std::string label;
    float size;
    float height;
    tesk::MOModel* model;
    std::function<void(tesk::MOModel&)> place;
    int minimum = kCell * kCell / 40;  // pixels that must differ from the sky
};

TEST_F(HubContactSheetTest, EveryAnimalVehicleTuftAndTheMapAreDrawn) {
    const std::vector<std::string> hare = {"hare_eat.mobsa", "hare_idle.mobsa", "hare_jump.mobsa", "hare_turn.mobsa",
                                           "hare_walk.mobsa"};
    const std::vector<std::string> squirrel = {"squirrel_eat.mobsa", "squirrel_idle.mobsa", "squirrel_jump.mobsa",
                                               "squirrel_turn.mobsa", "squirrel_walk.mobsa"};
    const std::vector<std::string> light = {"ufo_light_drop.mobva", "ufo_light_in.mobva", "ufo_light_in_base.mobva",
                                            "ufo_light_out.mobva", "ufo_light_out_base.mobva", "ufo_light_steal.mobva"};
    // Turned to show the side: the animals look along -y.
    auto side = [](tesk::MOModel& m) { m.transform = tesk::Matrix4f::rotationZ(-1.2f); };
    auto none = [](tesk::MOModel&) {};
    std::vector<Cell> cells = {
        {"hare walk", 85, 25, animated("hare.mob", hare, "walk", 0.15f), side},
        {"hare eat", 85, 22, animated("hare.mob", hare, "eat", 0.6f), side},
        {"hare idle", 85, 25, animated("hare.mob", hare, "idle", 0.4f), none},
        {"squirrel walk", 70, 22, animated("squirrel.mob", squirrel, "walk", 0.1f), side},
        {"squirrel eat", 70, 22, animated("squirrel.mob", squirrel, "eat", 0.7f), side},
        {"squirrel idle", 70, 22, animated("squirrel.mob", squirrel, "idle", 0.5f), none},
        {"ufo", 80, 0, animated("ufo.mob", {"ufo_idle.mobva"}, "idle", 1.0f), none},
        {"ufo beam", 200, -70, animated("ufo_light.mob", light, "steal_cycle", 0.6f), none},
        {"satellite", 80, 5, animated("satelite.mob", {"satelite"}, "process", 1.0f), none},
        {"grass 1", 45, 14, animated("grass_planet_1.mob", {"grass_planet_1"}, "wiggle", 0.5f), none},
        {"grass 2", 45, 14, animated("grass_planet_2.mob", {"grass_planet_2"}, "wiggle", 0.5f), none},
        {"grass 3", 45, 14, animated("grass_planet_3.mob", {"grass_planet_3"}, "wiggle", 0.5f), none},
        {"grass 4", 45, 14, animated("grass_planet_4.mob", {"grass_planet_4"}, "wiggle", 0.5f), none},
        // The map as the hub lays it down: turned about x, seen from its front.
        {"map", 420, 0, animated("map_mesh.mob", {"map_mesh.mobva"}, "map_unfold", 2.0f),
         [](tesk::MOModel& m) { m.transform = tesk::Matrix4f::rotationX(1.5707964f) * tesk::Matrix4f::rotationZ(-0.5f); }},
        {"map folding", 420, 0, animated("map_mesh.mob", {"map_mesh.mobva"}, "map_unfold", 0.2f),
         [](tesk::MOModel& m) { m.transform = tesk::Matrix4f::rotationX(1.5707964f) * tesk::Matrix4f::rotationZ(-0.5f); }},
        {"map clouds", 900, 120, animated("map_env_clouds.mob", {"map_env_clouds"}, "process", 5.0f), none, kCell * kCell / 200},
    };
    ASSERT_LE(cells.size(), static_cast<size_t>(kColumns * kRows));
    for (Cell& cell : cells) {
        ASSERT_NE(cell.model, nullptr) << cell.label;
        cell.place(*cell.model);
    }
    renderer->setClearColour(kClear);
    host->onDraw = [&] {
        for (size_t index = 0; index < cells.size(); ++index) {
            const int column = static_cast<int>(index) % kColumns;
            const int row = static_cast<int>(index) / kColumns;
            renderer->setViewport(row * kCell, column * kCell, kCell, kCell);
            tesk::Camera camera(kCell, kCell);
            frame(camera, cells[index].size, cells[index].height);
            camera.setFar(10000.0f);
            renderer->setCamera(&camera);
            renderer->applyCamera();
            cells[index].model->draw();
            renderer->flush();
            renderer->setCamera(nullptr);
        }
    };
    ASSERT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
    host->onDraw = nullptr;
    const std::vector<uint8_t> rgb = readBack();
    for (size_t index = 0; index < cells.size(); ++index) {
        const int column = static_cast<int>(index) % kColumns;
        const int row = static_cast<int>(index) / kColumns;
        const int drawn = drawnIn(rgb, width_, column * kCell, row * kCell, (column + 1) * kCell, (row + 1) * kCell);
        EXPECT_GT(drawn, cells[index].minimum) << cells[index].label;
    }
    savePng(rgb, width_, height_, "hub_contact_sheet.png");
}

class HubFrameTest : public HubGlTest {
protected:
    HubFrameTest() : HubGlTest(1280, 720) {}
    // As start-up does for the menus: fonts, skins, the game's pop-up class, English texts, and
    // the real-time clock running on `ticks`.
    void startMenus() {
        tesk::ContentManager* content = tesk::ContentManager::getInstance();
        tesk::DeviceManager::getInstance()->setWindowSize(1280, 720);
        tesk::GUI::FontLoader::registerWith(*content);
        tesk::GUI::SkinLoader::registerWith(*content);
        tesk::GUI::ControlFactory::getInstance()->registerClass(Popup::kClassName, createPopup);
        tesk::LocaleManager::getInstance()->loadTable(*content);
        tesk::LocaleManager::getInstance()->setLanguage("English");
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->setTickSource([this] { return ticks; });
        timer->start(tesk::Timer::kRealClock);
        timer->update();
    }
    uint32_t ticks = 1000;
};

TEST_F(HubFrameTest, TheShippedHubLoadsWithoutAWarningAndShowsItsLife) {
    tesk::DeviceManager* dm = tesk::DeviceManager::getInstance();
    // As start-up does, with the sounds (on OpenAL's null device) and the world's clock.
    startMenus();
    startSound();
    tesk::Timer* timer = tesk::Timer::getInstance();
    timer->start(tesk::Timer::kWorldClock);
    timer->update();
    tesk::ResourceData levels("levels.xml", "<levels><level lid='12' name='level_12' localizedName='L' script='s' "
                                            "giver='granddad' scene='scene_town' time='3.00'/></levels>");
    ASSERT_TRUE(profile.updateData(levels));
    profile.getLevelByLid(12)->flags = 1;
    HubMainMenu owner;
    tesk::test::CapturedLog log;
    {
        ScenePlanet hub(owner, profile, dm);
        EXPECT_EQ(log.entries().find("ScenePlanet::"), std::string::npos) << log.entries();
        hub.setCursorInWindow([] { return true; });
        hub.load();
        hub.onShow();
        // The player's character walks its round.
        ASSERT_NE(hub.getWalker(), nullptr);
        EXPECT_TRUE(hub.getWalker()->isPlaying());
        EXPECT_EQ(hub.getWalkerTag(), "tag_npc_2");
        host->onDraw = [&] { hub.frame(); };
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                ticks += 33;
                timer->update();
                ASSERT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
            }
        };
        frames(90);
        const std::vector<uint8_t> far = readBack();
        savePng(far, width_, height_, "hub_frame.png");
        // The sky still shows in the corner after the clouds drew the frame before.
        EXPECT_GT(far[2], far[0] + 40) << "blue sky in the corner";
        // The map unfolds in front of the planet, then folds away.
        hub.onCommand(1, 0);
        frames(45);
        savePng(readBack(), width_, height_, "hub_frame_map.png");
        hub.onCommand(1, 0);
        // Down to the nearest of the four steps, one wheel step at a time.
        for (int step = 0; step < 3; ++step) {
            hub.onPointerUp(640, 360, ScenePlanet::kWheelDown);
            frames(8);
        }
        frames(60);
        ASSERT_EQ(hub.getZoomLevel(), 0);
        savePng(readBack(), width_, height_, "hub_frame_near.png");
        host->onDraw = nullptr;
    }
    const std::string entries = log.entries();
    EXPECT_EQ(entries.find("ScenePlanet::"), std::string::npos) << entries;
    EXPECT_EQ(entries.find("class=\"error\""), std::string::npos) << entries;
    EXPECT_EQ(entries.find("failed"), std::string::npos) << entries;
    timer->reset();
}

// The player's farm menu over an empty farm: its exit button in the corner, then gone while the
// achievements book is open ("player_farm_menu.png", "player_farm_book.png").
TEST_F(HubFrameTest, TheFarmMenuShowsItsExitAndHidesItUnderABook) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    // Skin textures made for another test's device draw nothing here.
    if (content->hasObject(tesk::ContentType::Skin, tesk::ContentManager::keyOf("store/gui/vek.moss"))) {
        GTEST_SKIP() << "the skin was loaded earlier in this process";
    }
    startMenus();
    startSound();
    tesk::Timer* timer = tesk::Timer::getInstance();
    {
        AchievementsMenu menu(nullptr, nullptr, &profile);
        menu.load();
        menu.onShow();
        renderer->setClearColour(kClear);
        host->onDraw = [&] { menu.draw(); };
        auto picture = [&](const char* file) {
            ticks += 33;
            timer->update();
            EXPECT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
            const std::vector<uint8_t> rgb = readBack();
            savePng(rgb, width_, height_, file);
            return rgb;
        };
        // Pixels of a rectangle that pass a colour test.
        auto count = [&](const std::vector<uint8_t>& rgb, int left, int top, int right, int bottom,
                         const std::function<bool(int, int, int)>& test) {
            int found = 0;
            for (int y = top; y < bottom; ++y) {
                for (int x = left; x < right; ++x) {
                    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width_ + x) * 3];
                    found += test(p[0], p[1], p[2]) ? 1 : 0;
                }
            }
            return found;
        };
        auto barnRed = [](int r, int g, int b) { return r > g + 60 && r > b + 60; };
        auto paper = [](int r, int g, int b) { return r > 200 && g > 190 && b > 150; };
        picture("player_farm_menu.png");
        const std::vector<uint8_t> plain = picture("player_farm_menu.png");
        EXPECT_GT(count(plain, 26, 22, 217, 79, barnRed), 191 * 57 / 2) << "the exit button's plank";
        menu.showAchieveBook(true);
        picture("player_farm_book.png");
        const std::vector<uint8_t> book = picture("player_farm_book.png");
        EXPECT_GT(count(book, 750, 300, 1150, 400, paper), 400 * 100 / 2) << "the book's page";
        EXPECT_EQ(count(book, 26, 22, 100, 50, barnRed), 0) << "no exit while the book is open";
        host->onDraw = nullptr;
    }
    timer->reset();
}

// The options opened from the main menu stand in front of all of it: the two logs at their
// banner's ends show over the title sign drawn beneath ("options_over_main_menu.png").
TEST_F(HubFrameTest, TheOptionsOverTheMainMenuShowTheirBannersLogs) {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    // Skin textures made for another test's device draw nothing here.
    if (content->hasObject(tesk::ContentType::Skin, tesk::ContentManager::keyOf("store/gui/vek.moss"))) {
        GTEST_SKIP() << "the skin was loaded earlier in this process";
    }
    startMenus();
    tesk::Timer* timer = tesk::Timer::getInstance();
    {
        HubMainMenu owner;
        tesk::GUI::MenuManager gui(tesk::DeviceManager::getInstance(), 1280, 720);
        gui.setSkin(content->LoadSkin("store/gui/vek.moss"));
        // As the screen manager lays them out: the main menu draws its sign before its controls,
        // and the options' pop-up stands shown over it.
        ASSERT_TRUE(gui.loadMenu("store/gui/main_menu.ui", new MainMenuScreen(owner, profile, gui, [] {})));
        gui.findMenu("main_menu")->setHandlerDraws(true);
        auto* options = new OptionsMenu(&owner, false, &profile, nullptr, &owner);
        ASSERT_TRUE(gui.loadMenu("store/gui/options.ui", options));
        options->hideTutorialOptions();
        auto* popup = dynamic_cast<Popup*>(gui.findMenu("options")->findControl("popup-options"));
        ASSERT_NE(popup, nullptr);
        popup->set_visible(true);
        gui.switchMenu("options");
        gui.setBackdrop("main_menu");
        host->onDraw = [&] { gui.draw(); };
        for (int frame = 0; frame < 3; ++frame) {
            ticks += 33;
            timer->update();
            ASSERT_EQ(renderer->renderFrame(), tesk::gfx::Err::Ok);
        }
        const std::vector<uint8_t> rgb = readBack();
        savePng(rgb, width_, height_, "options_over_main_menu.png");
        host->onDraw = nullptr;
        // The logs' wood; the banner and the pop-up under them are cream and parchment.
        auto wood = [](const uint8_t* p) { return p[1] < 160 && p[0] > 120 && p[0] - p[2] > 90; };
        for (tesk::GUI::Image* log : {popup->getLeftOrnament(), popup->getRightOrnament()}) {
            const tesk::Rect r = log->get_drawRect();
            int found = 0, all = 0;
            for (int y = std::max(0, int(r.top)); y < std::min(height_, int(r.bottom)); ++y) {
                for (int x = std::max(0, int(r.left)); x < std::min(width_, int(r.right)); ++x) {
                    found += wood(&rgb[(static_cast<size_t>(y) * width_ + x) * 3]) ? 1 : 0;
                    ++all;
                }
            }
            EXPECT_GT(found, all / 4) << "a log of the options' banner at (" << r.left << ", " << r.top << ")";
        }
    }
    timer->reset();
}

}  // namespace
}  // namespace vek::test
