/*
 * Checks how a MenuManager picks the menu that draws and listens, finds layout files and shows its
 * overlay lines. A test loads menus from layout text, each with a handler that records its calls,
 * requests one with switchMenu() and calls draw(), which carries out the switch. Pointer and key
 * input then goes to the active menu, and its handler's record shows what arrived. Handlers are
 * passed as plain pointers, so the tests declare them before the manager, and they are destroyed
 * after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "LayoutFixture.h"
#include "gui/Button.h"
#include "gui/Container.h"
#include "gui/Edit.h"
#include "gui/MenuHandler.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"

namespace tesk::test {
namespace {

using namespace tesk::GUI;

// Keeps a copy of the control's name rather than the control, so a record can be compared whatever
// becomes of the control.
struct MenuEvent {
    std::string control;
    int32_t event;
};

class RecordingMenuHandler : public MenuHandler {
public:
    RecordingMenuHandler() : MenuHandler(0) {}
    void onShow() override { ++shows; }
    void onHide() override { ++hides; }
    void update(Container*) override { ++updates; }
    // A missing control and a control without a name are both recorded under an empty name; the
    // last three arguments are dropped.
    void onControlEvent(Control* control, int32_t event, int32_t, int32_t, int32_t) override {
        const char* name = control != nullptr ? control->get_name() : nullptr;
        events.push_back({name != nullptr ? name : "", event});
    }
    int shows = 0, hides = 0, updates = 0;
    std::vector<MenuEvent> events;
};

// Rectangles are fractions of the layer: at 1280x720 "play" covers 128..384 x 72..144. The two
// buttons do not overlap, so a click can belong to one at most.
const char* kMenuA = R"(<ui version="0.1"><widget class="TESKWindow" name="a"><item>
  <widget class="TESKButton" name="play"><property><rect><x>0.1</x><y>0.1</y><width>0.2</width><height>0.1</height></rect>
  <skin>default</skin></property></widget>
  <widget class="TESKButton" name="quit"><property><rect><x>0.5</x><y>0.1</y><width>0.2</width><height>0.1</height></rect>
  <skin>default</skin></property></widget>
</item></widget></ui>)";
// Has no controls, so it serves as the other menu to switch to and as one that puts nothing on the
// screen by itself.
const char* kMenuB = R"(<ui version="0.1"><widget class="TESKWindow" name="b"/></ui>)";

class MenuManagerTest : public LayoutTest {
protected:
    // Loads a menu without activating it. The skin is set first because the layout's controls name
    // skins from it. A failed ASSERT_TRUE leaves only this helper, and the calling test runs on.
    void load(MenuManager& manager, const char* xml, MenuHandler* handler) {
        manager.setSkin(skin);
        ASSERT_TRUE(manager.loadScheme(*layout(xml), handler, &manager));
    }
};

TEST_F(MenuManagerTest, SwitchTakesEffectAtTheNextDrawOnce) {
    RecordingMenuHandler a, b;  // outlive the menus that report to them
    MenuManager manager(DeviceManager::getInstance(), 1280, 720);
    load(manager, kMenuA, &a);
    load(manager, kMenuB, &b);
    // Loading two menus requests neither, so this draw must leave the manager without an active
    // one.
    manager.draw();
    EXPECT_EQ(manager.getActive(), nullptr);
    manager.switchMenu("b");
    manager.switchMenu("a");
    EXPECT_EQ(manager.getActive(), nullptr) << "nothing changes before the draw";
    manager.draw();
    EXPECT_EQ(manager.getActive(), manager.getWindow("a"));
    EXPECT_EQ(a.shows, 1);
    EXPECT_EQ(b.shows, 0) << "only the last request counts";
    // The draw that carries out the switch also updates the new menu; the earlier draw, with none
    // active, updated nothing.
    EXPECT_EQ(a.updates, 1);
    // Switching to the active menu cancels a pending switch instead of restarting it.
    manager.switchMenu("b");
    manager.switchMenu("a");
    EXPECT_EQ(manager.getPending(), nullptr);
    manager.draw();
    EXPECT_EQ(a.shows, 1);
    EXPECT_EQ(a.hides, 0);
    // Here the request stands until the draw, so "a" is hidden once and "b" shown once.
    manager.switchMenu("b");
    manager.draw();
    EXPECT_EQ(a.hides, 1);
    EXPECT_EQ(b.shows, 1);
    CapturedLog log;
    manager.switchMenu("nothing");
    EXPECT_EQ(manager.getWindow("never"), nullptr);
    EXPECT_NE(log.entries().find("MenuManager::switchMenu() Menu 'nothing' not exist"), std::string::npos);
    EXPECT_NE(log.entries().find("MenuManager::getWindow() Window 'never' not found"), std::string::npos);
}

TEST_F(MenuManagerTest, ClickReachesTheHandlerOfTheControlUnderThePointer) {
    RecordingMenuHandler handler;
    MenuManager manager(DeviceManager::getInstance(), 1280, 720);
    load(manager, kMenuA, &handler);
    // Without an active menu the pointer is never over the GUI and keys go nowhere, not even to
    // the handler of a loaded menu.
    manager.onPointerDown(200, 100, 1);
    EXPECT_FALSE(manager.isPointerOverGui());
    // The first argument carries the key code shifted left by 16 bits, the third the character.
    manager.keyDown(13 << 16, 0, u'\r');
    manager.keyUp(13 << 16, 0, u'\r');
    EXPECT_TRUE(handler.events.empty());
    manager.switchMenu("a");
    manager.draw();
    // "quit" covers 640..896 x 72..144 of the 1280x720 layer.
    manager.onPointerMove(700, 100);
    manager.onPointerDown(700, 100, 1);
    manager.onPointerUp(700, 100, 1);
    EXPECT_TRUE(manager.isPointerOverGui());
    bool clicked = false;
    for (const MenuEvent& e : handler.events) {
        // Covers events of every kind, not just clicks: "play" must not report even the pointer's
        // move.
        EXPECT_NE(e.control, "play");
        clicked = clicked || (e.control == "quit" && e.event == 1);
    }
    EXPECT_TRUE(clicked);
    handler.events.clear();
    // This point lies on neither button, so an active menu alone does not put the pointer over the
    // GUI.
    manager.onPointerMove(10, 700);
    EXPECT_FALSE(manager.isPointerOverGui());
}

TEST_F(MenuManagerTest, ClicksGoToTheHandlerOfTheActiveMenuOnly) {
    // Two menus with a button at the same place, each with its own handler.
    const char* kFirst = R"(<ui version="0.1"><widget class="TESKWindow" name="first"><item>
      <widget class="TESKButton" name="ok-first"><property><rect><x>0.1</x><y>0.1</y><width>0.2</width>
      <height>0.1</height></rect><skin>default</skin></property></widget></item></widget></ui>)";
    const char* kSecond = R"(<ui version="0.1"><widget class="TESKWindow" name="second"><item>
      <widget class="TESKCheckButton" name="ok-second"><property><rect><x>0.1</x><y>0.1</y><width>0.2</width>
      <height>0.1</height></rect><skin>default</skin></property></widget></item></widget></ui>)";
    // The two buttons have different names, so a click sent to the wrong menu or reported to the
    // wrong handler would show up in the counts below.
    RecordingMenuHandler first, second;
    MenuManager manager(DeviceManager::getInstance(), 1280, 720);
    load(manager, kFirst, &first);
    load(manager, kSecond, &second);
    // The point 200, 100 lies inside 128..384 x 72..144, where both menus have their button.
    auto click = [&] {
        manager.onPointerMove(200, 100);
        manager.onPointerDown(200, 100, 1);
        manager.onPointerUp(200, 100, 1);
    };
    auto clicks = [](const RecordingMenuHandler& handler, const std::string& name) {
        return std::count_if(handler.events.begin(), handler.events.end(),
                             [&](const MenuEvent& e) { return e.control == name && e.event == kEventClick; });
    };
    // "second" goes first although it was loaded last, so the order of loading cannot decide who
    // gets the click. The switch to "first" then accounts for the one hide expected of "second".
    for (const char* menu : {"second", "first"}) {
        manager.switchMenu(menu);
        manager.draw();
        click();
    }
    EXPECT_EQ(clicks(second, "ok-second"), 1);
    EXPECT_EQ(clicks(first, "ok-first"), 1);
    EXPECT_EQ(clicks(first, "ok-second") + clicks(second, "ok-first"), 0);
    EXPECT_EQ(second.hides, 1);
}

// Keys go to the active menu only: its handler hears them, and its focused nested window hands
// them on to the text field focused inside it.
TEST_F(MenuManagerTest, KeysReachTheActiveMenuAndTheFieldFocusedInANestedWindow) {
    // The field's rectangle is a fraction of "inner", not of the layer: 0 to 1 fills the nested
    // window.
    const char* kForm = R"(<ui version="0.1"><widget class="TESKWindow" name="form"><item>
      <widget class="TESKButton" name="ok"><property><rect><x>0.1</x><y>0.1</y><width>0.2</width>
      <height>0.1</height></rect><skin>default</skin></property></widget>
      <widget class="TESKWindow" name="inner"><property><rect><x>0.1</x><y>0.4</y><width>0.5</width>
      <height>0.4</height></rect><limited>true</limited><visible>true</visible></property><item>
        <widget class="TESKEdit" name="name"><property><rect><x>0</x><y>0</y><width>1</width><height>1</height>
        </rect><skin>default</skin></property></widget></item></widget>
    </item></widget></ui>)";
    RecordingMenuHandler form, other;
    MenuManager manager(DeviceManager::getInstance(), 1280, 720);
    load(manager, kForm, &form);
    load(manager, kMenuB, &other);
    manager.switchMenu("form");
    manager.draw();
    // The search goes in two steps, first "inner" in the form, then "name" inside it. The
    // dynamic_cast gives null for a control that is not an Edit, which the assertion catches.
    auto* field = dynamic_cast<Edit*>(
        static_cast<Window*>(manager.getWindow("form")->findControl("inner"))->findControl("name"));
    ASSERT_NE(field, nullptr);
    // The field fills 128..768 x 288..576 of the 1280x720 layer.
    manager.onPointerMove(400, 400);
    // The click puts the focus on the field; the typed keys carry no position, so focus is what
    // leads them there.
    manager.onPointerDown(400, 400, 1);
    manager.onPointerUp(400, 400, 1);
    // Drops what the click reported, so that the counts below cover typing alone.
    form.events.clear();
    // One character is a press and a release, with the character's own code standing in as the key
    // code.
    const auto type = [&](char16_t character) {
        manager.keyDown(int32_t(character) << 16, 0, character);
        manager.keyUp(int32_t(character) << 16, 0, character);
    };
    type(u'H');
    type(u'i');
    manager.draw();  // the field shows what it was typed at its next draw
    EXPECT_EQ(field->get_text(), u"Hi");
    // The handler hears keys under the name of the nested window, "inner", not under that of the
    // field inside it.
    const auto keys = [](const RecordingMenuHandler& handler, int32_t event) {
        return std::count_if(handler.events.begin(), handler.events.end(),
                             [&](const MenuEvent& e) { return e.event == event && e.control == "inner"; });
    };
    // Two characters were typed, so two presses and two releases.
    EXPECT_EQ(keys(form, kEventKeyDown), 2);
    EXPECT_EQ(keys(form, kEventKeyUp), 2);
    // Another menu active: the form and its field hear nothing more.
    manager.switchMenu("b");
    manager.draw();
    // Cleared after the switch, so that whatever the form reported while being left does not
    // count.
    form.events.clear();
    type(u'x');
    // The field takes over typed text only when drawn, so the form must be active and drawn again
    // before an unchanged text proves that the "x" never arrived.
    manager.switchMenu("form");
    manager.draw();
    EXPECT_EQ(field->get_text(), u"Hi");
    EXPECT_TRUE(form.events.empty());
    // The single "x" gives one press and one release, counted whatever control they name.
    EXPECT_EQ(
        std::count_if(other.events.begin(), other.events.end(),
                      [](const MenuEvent& e) { return e.event == kEventKeyDown || e.event == kEventKeyUp; }),
        2);
}

// A box over a screen: the screen's menu is drawn first, as it stands, and only the box listens.
TEST_F(MenuManagerTest, ABackdropIsDrawnUnderTheActiveMenuAndHearsNothing) {
    // Adds its name to a list shared by both handlers, which turns the order of drawing into
    // something to compare. The list is held by reference and must outlive the handlers.
    struct Drawing : RecordingMenuHandler {
        Drawing(std::vector<std::string>& order, const char* name) : order(order), name(name) {}
        void draw() override { order.push_back(name); }
        std::vector<std::string>& order;
        const char* name;
    };
    std::vector<std::string> order;
    Drawing screen(order, "a"), box(order, "b");
    MenuManager manager(DeviceManager::getInstance(), 1280, 720);
    load(manager, kMenuA, &screen);
    load(manager, kMenuB, &box);
    // Hands the drawing of both menus to their handlers' draw(), which is where the order gets
    // recorded.
    manager.getWindow("a")->setHandlerDraws(true);
    manager.getWindow("b")->setHandlerDraws(true);
    manager.switchMenu("b");
    manager.setBackdrop("a");
    manager.draw();
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), order) << "the screen under the box";
    // Being drawn as a backdrop is not being active: the screen gets no update and no onShow().
    EXPECT_EQ(screen.updates, 0);
    EXPECT_EQ(screen.shows, 0);
    EXPECT_EQ(box.updates, 1);
    // "quit" of the screen lies at 700, 100: under the box it takes no click.
    manager.onPointerMove(700, 100);
    manager.onPointerDown(700, 100, 1);
    manager.onPointerUp(700, 100, 1);
    manager.keyUp(27 << 16, 0, 27);
    EXPECT_TRUE(screen.events.empty());

    order.clear();
    // "a" is still the backdrop when it becomes the active menu, and must not be drawn in both
    // roles.
    manager.switchMenu("a");
    manager.draw();
    EXPECT_EQ((std::vector<std::string>{"a"}), order) << "the active menu is drawn once";
    order.clear();
    manager.switchMenu("b");
    manager.setBackdrop("");
    manager.draw();
    EXPECT_EQ((std::vector<std::string>{"b"}), order);

    CapturedLog log;
    manager.setBackdrop("nothing");
    EXPECT_EQ(manager.getBackdrop(), nullptr);
    EXPECT_NE(log.entries().find("MenuManager::setBackdrop() Menu 'nothing' not exist"), std::string::npos);
}

TEST_F(MenuManagerTest, LayerSizeRefusesZero) {
    MenuManager manager(DeviceManager::getInstance(), 800, 600);
    CapturedLog log;
    // One zero side refuses the whole call, so the valid width of 1024 is not taken either.
    manager.setLayerSize(1024, 0);
    EXPECT_EQ(manager.getLayerWidth(), 800);
    EXPECT_EQ(manager.getLayerHeight(), 600);
    EXPECT_NE(log.entries().find("Layer::SetSize() GUILayer::SetSize() Size can not be null."),
              std::string::npos);
    // The rectangle comes from the fixture's 1280x720 window, not from the 800x600 given to the
    // constructor.
    Rect r;
    manager.getRect(r);
    EXPECT_EQ(r.right, 1280.0f) << "the layer follows the window";
    EXPECT_EQ(r.bottom, 720.0f);
}

TEST_F(MenuManagerTest, LayoutsForTheWindowSizeWinWhenPresent) {
    namespace fs = std::filesystem;
    const fs::path general = "store/gui/size_probe_test.ui";
    // The folder is named after the window size the fixture sets; another size there needs another
    // folder here.
    const fs::path sized = "store/gui/1280x720/size_probe_test.ui";
    fs::create_directories(sized.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(general) << R"(<ui version="0.1"><widget class="TESKWindow" name="general"/></ui>)";
    RecordingMenuHandler handler;
    MenuManager manager(DeviceManager::getInstance(), 1280, 720);
    // With no sized copy yet, the path comes back exactly as given, backslashes included.
    EXPECT_EQ(manager.resolveLayoutPath("store\\gui\\size_probe_test.ui"), "store\\gui\\size_probe_test.ui");
    EXPECT_TRUE(manager.loadMenu(general.string(), &handler));
    std::ofstream(sized) << R"(<ui version="0.1"><widget class="TESKWindow" name="sized"/></ui>)";
    EXPECT_EQ(manager.resolveLayoutPath("store\\gui\\size_probe_test.ui"), sized.string());
    // A bare file name, without its folder, finds the sized copy too.
    EXPECT_EQ(manager.resolveLayoutPath("size_probe_test.ui"), sized.string());
    // The same path as before now loads the other file. Menus go by the name of their window, so
    // "general" from the first load stays beside "sized".
    EXPECT_TRUE(manager.loadMenu(general.string(), &handler));
    EXPECT_NE(manager.findMenu("general"), nullptr);
    EXPECT_NE(manager.findMenu("sized"), nullptr);
    // Both copies must go, or the failing load below would still find a layout.
    fs::remove(sized);
    fs::remove(general);
    CapturedLog log;
    EXPECT_FALSE(manager.loadMenu(general.string(), nullptr));
    // Named once, as missing, by its lookup (the folder's listing may still show the sized copy).
    EXPECT_EQ(log.count("size_probe_test.ui"), 1u) << log.entries();
    EXPECT_EQ(log.count("Can't locate resource") + log.count("Can't open file"), 1u) << log.entries();
}

TEST_F(MenuManagerTest, MarkerFileTurnsOnTheFiveOverlayLinesInTheTopRightCorner) {
    namespace fs = std::filesystem;
    // The leading fields of a recorded vertex, used to read a position out of the raw vertex data.
    struct QuadVertex {
        float x, y, z, u, v;
    };
    // Returns the first vertex position of each recorded draw, for a manager built with or without
    // the marker file.
    auto lineStarts = [&](bool marker) {
        if (marker) {
            std::ofstream("plumtoffeeko.mads") << "";
        }
        RecordingMenuHandler handler;
        MenuManager manager(DeviceManager::getInstance(), 1280, 720);
        // The marker is gone before the first draw, so the lines can only appear if the
        // constructor has already looked for it.
        fs::remove("plumtoffeeko.mads");
        load(manager, kMenuB, &handler);
        manager.switchMenu("b");
        // Leaves only the draws of this one frame in the record.
        device->clearRecords();
        manager.draw();
        DeviceManager::getInstance()->getRenderer()->flush();
        std::vector<std::pair<float, float>> starts;
        for (const auto& draw : device->getDraws()) {
            QuadVertex first{};
            // A draw with less data than one vertex is skipped rather than read past its end.
            if (draw.vertices.size() >= sizeof first) {
                std::memcpy(&first, draw.vertices.data(), sizeof first);
                starts.emplace_back(first.x, first.y);
            }
        }
        return starts;
    };
    EXPECT_TRUE(lineStarts(false).empty()) << "an empty menu without the marker draws nothing";
    const auto starts = lineStarts(true);
    // Looks for each start among all draws, in any order, so further draws do not fail the test.
    // The first line starts 300 pixels from the right edge of the 1280 window, the other four 200,
    // at steps of 30 down.
    for (const auto& expected :
         {std::pair{980.0f, 120.0f}, std::pair{1080.0f, 150.0f}, std::pair{1080.0f, 180.0f},
          std::pair{1080.0f, 210.0f}, std::pair{1080.0f, 240.0f}}) {
        EXPECT_NE(std::find(starts.begin(), starts.end(), expected), starts.end())
            << expected.first << "," << expected.second;
    }
}

}  // namespace
}  // namespace tesk::test
