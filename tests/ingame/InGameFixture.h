#pragma once
// The in-level menu's test world: the HUD fixture's 1280x720 recording renderer, skin and hand
// driven clocks, English texts, a profile with a ladder of 25 levels, a scene that records the
// game actions it is asked for, a callback with settable locks and three fake books that the menu owns.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/GameMenu.h"
#include "hud/HudFixture.h"
#include "hud/IGameBook.h"
#include "level/GameController.h"
#include "level/IGameUICallback.h"
#include "model/ProfileManager.h"
#include "resource/LocaleManager.h"
#include "resource/ResourceData.h"

namespace vek::test {

class RecordingScene : public GameController {
public:
    void buyAnimal(int32_t type) override { calls.push_back("buyAnimal " + std::to_string(type)); }
    void buyBuilding(int32_t slot, int32_t code) override {
        calls.push_back("buyBuilding " + std::to_string(slot) + " " + std::to_string(code));
    }
    void upgradeTransport(int32_t kind, int32_t level) override {
        calls.push_back("upgradeTransport " + std::to_string(kind) + " " + std::to_string(level));
    }
    void notifyNoMoney() override { calls.push_back("notifyNoMoney"); }
    std::vector<std::string> calls;
};

class FakeCallback : public IGameUICallback {
public:
    void onUIEvent(tesk::GUI::Control* control, int32_t type, int32_t, int32_t, int32_t) override {
        events.push_back(std::string(control->get_name()) + " " + std::to_string(type));
    }
    bool isLocked(int32_t lock) override { return locked.count(lock) != 0; }
    bool isUnlocked(int32_t lock) override { return locked.count(lock) == 0; }
    void leaveLevel() override { ++leaves; }
    std::set<int32_t> locked;
    std::vector<std::string> events;
    int leaves = 0;
};

class FakeBook : public IGameBook {
public:
    void load() override { loaded = true; }
    void show(bool shown) override { open = shown; }
    void draw() override { ++draws; }
    bool isShown() const override { return open; }
    bool onPointerMove(int32_t, int32_t) override { return ++pointers > 0; }
    bool onPointerUp(int32_t, int32_t, int32_t) override {
        ++pointers;
        if (closeOnUp) {
            open = false;
        }
        return true;
    }
    bool onPointerDown(int32_t, int32_t, int32_t) override { return ++pointers > 0; }
    bool loaded = false;
    bool open = false;
    bool closeOnUp = false;
    int draws = 0;
    int pointers = 0;
};

class InGameTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        tesk::LocaleManager::getInstance()->loadTable();
        std::string xml = "<levels>";
        for (int n = 1; n <= 25; ++n) {
            xml += "<level lid=\"" + std::to_string(n) + "\" name=\"L" + std::to_string(n) + "\" time=\"3\"/>";
        }
        xml += "</levels>";
        tesk::ResourceData levels("levels.xml", xml);
        ASSERT_TRUE(profile.updateData(levels));
        profile.setCurrentLevel("L1");
        scene.setGoldTime(60000);
        scene.setSilverTime(120000);
        scene.setLevelStartTime(0);
        tesk::Timer* timer = tesk::Timer::getInstance();
        timer->start(tesk::Timer::kLevelClock);
        menu = std::make_unique<GameMenu>(&callback, &scene, &profile);
        auto book = [](FakeBook*& kept) {
            auto made = std::make_unique<FakeBook>();
            kept = made.get();
            return made;
        };
        menu->setBooks(book(animals), book(achievements), book(collections));
        menu->load();
        menu->showHud(true);
        frame();
    }
    void TearDown() override {
        menu.reset();
        HudTest::TearDown();
    }

    // One drawn frame: the pending window becomes active and the update runs.
    void frame(uint32_t ms = 0) {
        tick(ms);
        menu->draw();
        renderer()->flush();
    }
    void setLevelTime(uint32_t ms) { tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total = ms; }
    tesk::GUI::Control* hud(const char* name) const { return menu->hud(name); }
    tesk::GUI::Label* label(const char* name) const { return dynamic_cast<tesk::GUI::Label*>(hud(name)); }
    std::u16string text(const char* name) const {
        const tesk::GUI::Label* found = label(name);
        return found != nullptr && found->get_text() != nullptr ? std::u16string(found->get_text()) : u"<none>";
    }
    void click(const char* name) { menu->onControlEvent(hud(name), tesk::GUI::kEventClick, 0, 0, 0); }
    // The confectionery's board of farm slot 3 (its parts "building_set_3_126_..."), held at a
    // point of the screen in pixels and drawn once.
    tesk::GUI::Window* placedBoard(float x, float y) {
        tesk::GUI::Window* board = menu->addBoard(3, 126, 0, 0, 0, GameMenu::kBoardReplace, 400, false);
        if (board != nullptr) {
            board->set_positioning(tesk::GUI::kAbsolute);
            board->set_x(x);
            board->set_y(y);
            frame();
        }
        return board;
    }
    // The centre of a control on the screen, in pixels.
    static void centreOf(tesk::GUI::Control* control, int32_t& x, int32_t& y) {
        const tesk::Rect r = control->GetAbsoluteRect();
        x = static_cast<int32_t>((r.left + r.right) / 2.0f);
        y = static_cast<int32_t>((r.top + r.bottom) / 2.0f);
    }

    ProfileManager profile;
    RecordingScene scene;
    FakeCallback callback;
    // Owned by the menu.
    FakeBook* animals = nullptr;
    FakeBook* achievements = nullptr;
    FakeBook* collections = nullptr;
    std::unique_ptr<GameMenu> menu;
};

// The in-level menu made anew at each window size a test asks for; the window, and the skin loaded
// at its size, go back to the fixture's 1280x720 afterwards.
class InGameAtSizesTest : public InGameTest {
protected:
    void TearDown() override {
        menu.reset();
        tesk::DeviceManager::getInstance()->setWindowSize(1280, 720);
        // Later tests find the skin of the fixture's window in the cache.
        reloadSkinWithAtlasSizes();
        InGameTest::TearDown();
    }
    // The in-level menu made anew at a window size, with its HUD shown.
    void rebuildAt(int width, int height) {
        menu.reset();
        tesk::DeviceManager::getInstance()->setWindowSize(width, height);
        // The game loads its skin at its window's size: the fonts follow the window's shape.
        reloadSkinWithAtlasSizes();
        menu = std::make_unique<GameMenu>(&callback, &scene, &profile);
        menu->setBooks(std::make_unique<FakeBook>(), std::make_unique<FakeBook>(), std::make_unique<FakeBook>());
        menu->load();
        menu->showHud(true);
        frame();
    }
};

}  // namespace vek::test
