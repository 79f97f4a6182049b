/*
 * Loads small layouts written as strings through MenuManager and checks the control trees, log
 * lines and handler lifetimes that come out. A test hands the text to loadScheme or
 * loadSchemeTemplate, finds the window by name and reaches its controls with findControl. The
 * device manager, content manager and control factory are shared by the process, so a test that
 * changes a window size, a loader or a registered class can affect what runs after it. Handlers
 * count their own destruction to show who deleted them, and those counters are declared before the
 * manager because its destructor may still write to them.
 */
#include <gtest/gtest.h>

#include <memory>

#include <clocale>
#include <string>
#include <utility>
#include <vector>

#include "LayoutFixture.h"
#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/MenuHandler.h"
#include "gui/MenuManager.h"
#include "gui/Panel.h"
#include "gui/Window.h"
#include "gui/layout/ControlFactory.h"
#include "resource/IContentLoader.h"
#include "sound/Sound.h"

namespace tesk::test {
namespace {

using namespace tesk::GUI;

// Makes ownership visible: the destructor adds one to a counter that belongs to the test, so 0
// means still alive, 1 means deleted once and 2 would mean deleted twice.
class CountingHandler : public MenuHandler {
public:
    // With deleteWithMenu 1 the window the handler was loaded with deletes it, so it must come
    // from new; with 0 it stays the caller's. Tests that do not check the lifetime leave the
    // counter null.
    explicit CountingHandler(int32_t deleteWithMenu, int* deleted = nullptr)
        : MenuHandler(deleteWithMenu), deleted_(deleted) {}
    ~CountingHandler() override {
        if (deleted_ != nullptr) {
            ++*deleted_;
        }
    }
    void update(Container*) override {}
    void onControlEvent(Control*, int32_t, int32_t, int32_t, int32_t) override {}

private:
    // Borrowed from the test, so it has to outlive the handler.
    int* deleted_;
};

// Several values here are chosen to catch a wrong reading: a right value larger than left by only
// 0.1, a visible value of 1 instead of true, an opacity above 1, paddings that all differ, and a
// panel that sits inside a nested window.
const char* kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="0.1">
  <widget class="TESKWindow" name="options">
    <property>
      <rect><x>0.1</x><y>0.2</y><width>0.8</width><height>0.6</height></rect>
      <limited>true</limited>
    </property>
    <item>
      <widget class="TESKButton" name="ok">
        <property>
          <rect><left>0.2</left><top>0.1</top><right>0.3</right><bottom>0.25</bottom></rect>
          <impactrect><x>0.1</x><y>0</y><width>0.8</width><height>1</height></impactrect>
          <padding><left>0.1</left><right>0.2</right><top>0.05</top><bottom>0.15</bottom></padding>
          <skin>default</skin>
          <caption>OK</caption>
          <effect>blink</effect>
          <visible>1</visible>
          <enabled>false</enabled>
          <focusable>true</focusable>
          <opacity>1.7</opacity>
        </property>
      </widget>
      <widget class="TESKLabel" name="title">
        <property><skin>default</skin><align>right</align><text>Hello</text><positioning>absolute</positioning></property>
      </widget>
      <widget class="TESKWindow" name="inner">
        <property><rect><x>0</x><y>0</y><width>0.5</width><height>0.5</height></rect></property>
        <item><widget class="TESKPanel" name="back"><property><skin>default</skin></property></widget></item>
      </widget>
    </item>
  </widget>
</ui>
)";

TEST_F(LayoutTest, FixtureBuildsTheTreeWithItsProperties) {
    // Numbers read with "." even when the user's locale writes "," (the test restores "C").
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    int deleted = 0;  // outlives the menu whose handler counts into it
    MenuManager manager(DeviceManager::getInstance(), 1280, 720);
    manager.setSkin(skin);
    // Made with flag 1, so after a successful load the window owns it and the test must not delete
    // it.
    auto* handler = new CountingHandler(1, &deleted);
    // Capturing starts after the skin is set, so the searches at the end see only what was logged
    // from the load onwards.
    CapturedLog log;
    ASSERT_TRUE(manager.loadScheme(*layout(kFixture), handler, &manager));
    std::setlocale(LC_NUMERIC, "C");
    (void)previous;

    Window* root = manager.getWindow("options");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getHandler(), handler);
    EXPECT_TRUE(root->isLimited());
    // 1280x720: windows are not widened.
    EXPECT_FLOAT_EQ(root->get_x(), 0.1f);
    EXPECT_FLOAT_EQ(root->get_width(), 0.8f);
    // The three are ok, title and inner. The panel named back is a child of inner and is not
    // counted here.
    ASSERT_EQ(root->children().size(), 3u);

    auto* ok = dynamic_cast<Button*>(root->findControl("ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_FLOAT_EQ(ok->get_x(), 0.2f);
    // The fixture has left 0.2 and right 0.3. Read as an edge, right would give a width of 0.1;
    // read as a width, it makes the button end at 0.2 + 0.3 = 0.5.
    EXPECT_FLOAT_EQ(ok->get_width(), 0.3f) << "a right value is a width";
    EXPECT_FLOAT_EQ(ok->get_x() + ok->get_width(), 0.5f);
    EXPECT_FLOAT_EQ(ok->get_height(), 0.25f);
    EXPECT_EQ(ok->get_caption(), u"OK");
    EXPECT_FLOAT_EQ(ok->get_opacity(), 1.0f) << "clamped";
    EXPECT_FALSE(ok->isVisible()) << "only \"true\" shows";
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(ok->get_effect(), kEffectBlink);
    EXPECT_NE(ok->get_element(), nullptr) << "skinned from the skin's default button";
    // The layout lists left, right, top, bottom, while the checks go by field name. Since the four
    // numbers differ, any two sides that were swapped would show.
    const Rect padding = ok->get_innerMargins();
    EXPECT_FLOAT_EQ(padding.left, 0.1f);
    EXPECT_FLOAT_EQ(padding.top, 0.05f);
    EXPECT_FLOAT_EQ(padding.right, 0.2f);
    EXPECT_FLOAT_EQ(padding.bottom, 0.15f);
    // The cast turns the window into the base type that get_parent is compared with, so both sides
    // point at the same subobject.
    EXPECT_EQ(ok->get_parent(), static_cast<ParentControl*>(root));

    auto* title = dynamic_cast<Label*>(root->findControl("title"));
    ASSERT_NE(title, nullptr);
    // The alignment is stored as a number: right is 2 here, and center is 1 in the sound and
    // unknown key test below.
    EXPECT_EQ(title->get_alignment(), 2);
    EXPECT_EQ(WString(title->get_text()), u"Hello");
    EXPECT_EQ(title->get_positioning(), kAbsolute);

    auto* inner = dynamic_cast<Window*>(root->findControl("inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(dynamic_cast<Panel*>(inner->findControl("back")), nullptr);
    EXPECT_EQ(root->findControl("back"), nullptr) << "children of a nested window are its own";
    // The nested window answers with the same handler as its root, although only the root was
    // loaded with one.
    EXPECT_EQ(inner->getHandler(), handler);
    EXPECT_EQ(log.entries().find("Scheme::"), std::string::npos) << log.entries();
    EXPECT_EQ(log.entries().find("SetSkin"), std::string::npos) << log.entries();
}

// A window that spans 0.1 to 0.9 must fill 0 to 1 on 1024x768 and 1280x1024, whose width to height
// ratios are about 1.33 and 1.25. At about 1.78, as on 1280x720 and 1600x900, it must keep its own
// rectangle. The button inside has the same numbers, which shows that its share of the parent is
// left alone.
TEST_F(LayoutTest, WindowsWidenOnFourThreeAndFiveFourScreens) {
    const char* xml = R"(<ui version="0.1"><widget class="TESKWindow" name="w">
      <property><rect><x>0.1</x><y>0</y><width>0.8</width><height>1</height></rect></property>
      <item><widget class="TESKButton" name="b"><property>
        <rect><x>0.1</x><y>0</y><width>0.8</width><height>1</height></rect></property></widget></item>
    </widget></ui>)";
    struct Case {
        int width, height;
        // The expected edges of the window, not a position and a width: the check adds x and width
        // to get the right one.
        float left, right;
    };
    for (const Case& c : {Case{1024, 768, 0.0f, 1.0f}, Case{1280, 1024, 0.0f, 1.0f},
                          Case{1280, 720, 0.1f, 0.9f}, Case{1600, 900, 0.1f, 0.9f}}) {
        // The size goes to the device manager as well as to the menu manager, so that both agree
        // whichever of them the widening asks.
        DeviceManager::getInstance()->setWindowSize(c.width, c.height);
        MenuManager manager(DeviceManager::getInstance(), c.width, c.height);
        ASSERT_TRUE(manager.loadScheme(*layout(xml), new CountingHandler(1), &manager));
        Window* w = manager.getWindow("w");
        EXPECT_NEAR(w->get_x(), c.left, 1e-6) << c.width << "x" << c.height;
        EXPECT_NEAR(w->get_x() + w->get_width(), c.right, 1e-6) << c.width << "x" << c.height;
        Control* b = w->findControl("b");
        EXPECT_NEAR(b->get_x(), 0.1f, 1e-6) << "buttons never widen";
        EXPECT_NEAR(b->get_width(), 0.8f, 1e-6);
    }
}

// Each row is a layout with one fault. Faults at the root refuse the whole layout, while faults in
// a child or a property are logged and skipped, and the window still loads with its control named
// kept. A new row that loads therefore needs a window named w holding a control named kept.
TEST_F(LayoutTest, BrokenLayoutsAreRefusedWithTheirLogLine) {
    struct Case {
        const char* name;
        const char* xml;
        bool loads;
        const char* logged;  // null: nothing logged
    };
    const Case cases[] = {
        {"root element not ui", R"(<root version="0.1"><widget class="TESKWindow" name="w"/></root>)", false,
         nullptr},
        {"ui without children", R"(<ui version="0.1"></ui>)", false, nullptr},
        {"parse error", "<ui version=\"0.1\">\n<widget class=\"TESKWindow\" name=\"w\">\n</ui>", false,
         "UI scheme 'fixture.ui' parsing error("},
        {"wrong version", R"(<ui version="0.2"><widget class="TESKWindow" name="w"/></ui>)", false,
         "Wrong scheme version '0.2'. Only '0.1' supported by this build"},
        {"first child not widget", R"(<ui version="0.1"><panel/></ui>)", false,
         "Unknown element type 'panel'"},
        {"nameless root", R"(<ui version="0.1"><widget class="TESKWindow"/></ui>)", false, "nameless root"},
        {"root no window", R"(<ui version="0.1"><widget class="TESKButton" name="b"/></ui>)", false,
         "root that is no window"},
        // The children built under it have nowhere to go and must not leak (the sanitizer build checks).
        {"root no window with children", R"(<ui version="0.1"><widget class="TESKButton" name="b"><item>
              <widget class="TESKButton" name="c"/><widget class="TESKWindow" name="d"/><widget class="TESKList" name="e"/>
              </item></widget></ui>)",
         false, "root that is no window"},
        {"unknown root class", R"(<ui version="0.1"><widget class="Nope" name="w"/></ui>)", false,
         "Undefined control class 'Nope'"},
        {"unknown child class skipped with its subtree",
         R"(<ui version="0.1"><widget class="TESKWindow" name="w"><item>
              <widget class="Nope" name="x"><item><widget class="TESKButton" name="lost"/></item></widget>
              <widget name="classless"/>
              <widget class="TESKButton" name="kept"/></item></widget></ui>)",
         true, "Undefined control class 'Nope'"},
        {"incomplete rect",
         R"(<ui version="0.1"><widget class="TESKWindow" name="w"><item><widget class="TESKButton" name="kept">
              <property><rect><x>0.5</x><y>0.5</y><width>0.1</width></rect></property></widget></item></widget></ui>)",
         true, "Incomplete 'rect' of control 'kept' skipped"},
        {"empty value", R"(<ui version="0.1"><widget class="TESKWindow" name="w"><item>
              <widget class="TESKButton" name="kept"><property><caption/></property></widget></item></widget></ui>)",
         true, "Skip empty value for property 'caption' of control 'kept'"},
        {"unknown positioning", R"(<ui version="0.1"><widget class="TESKWindow" name="w"><item>
              <widget class="TESKButton" name="kept"><property><positioning>world</positioning></property></widget>
              </item></widget></ui>)",
         true, "Unknown positioning type type 'world'"},
        {"unknown orientation", R"(<ui version="0.1"><widget class="TESKWindow" name="w"><item>
              <widget class="TESKButton" name="kept"><property><orientation>diagonal</orientation></property></widget>
              </item></widget></ui>)",
         true, "Unknown orientation type 'diagonal'"},
    };
    for (const Case& c : cases) {
        int deleted = 0;
        MenuManager manager(DeviceManager::getInstance(), 1280, 720);
        CapturedLog log;
        auto* handler = new CountingHandler(1, &deleted);
        const bool loaded = manager.loadScheme(*layout(c.xml), handler, &manager);
        EXPECT_EQ(loaded, c.loads) << c.name;
        const std::string entries = log.entries();
        // A null entry is checked only by the absence of lines with the Scheme:: mark; lines from
        // other places do not fail the row.
        if (c.logged == nullptr) {
            EXPECT_EQ(entries.find("Scheme::"), std::string::npos) << c.name << ": " << entries;
        } else {
            // The expected text is searched as a part of the log, so a row may give just the
            // telling piece of a line, such as the parsing error up to its opening bracket.
            EXPECT_NE(entries.find(c.logged), std::string::npos) << c.name << ": " << entries;
        }
        // For a refused layout the last two absence checks have no window to ask, so they run only
        // here. In rows that never mention lost or x they hold trivially; they matter for the row
        // with the unknown child class.
        if (loaded) {
            Window* w = manager.getWindow("w");
            ASSERT_NE(w, nullptr) << c.name;
            EXPECT_NE(w->findControl("kept"), nullptr) << c.name;
            EXPECT_EQ(w->findControl("lost"), nullptr) << c.name;
            EXPECT_EQ(w->findControl("x"), nullptr) << c.name;
            // The row gives x, y and width but no height. The x of 0.5 must not be taken over on
            // its own, so the control stays at 0.
            if (std::string(c.name) == "incomplete rect") {
                EXPECT_FLOAT_EQ(w->findControl("kept")->get_x(), 0.0f) << "rectangle left as it was";
            }
        } else {
            // A refused load leaves the handler with the caller, even though it was made with flag
            // 1. After a successful load the window deletes it, and deleting it here too would be
            // a double delete.
            delete handler;
        }
    }
}

// Sounds the layout names, as the content manager is asked for them; each plays by counting.
class NamedSoundLoader : public IContentLoader {
public:
    // Adds one for each play instead of making a sound, so a test can tell which of two sounds a
    // press started.
    struct Counted : Sound {
        void play() override { ++plays; }
        int plays = 0;
    };
    IContent* load(ResourceData& record, const LoadOptions&) override {
        // Notes the full resource name in the order of the requests, which lets the test check
        // both the path that was built and the sequence.
        names.push_back(record.getName());
        return new Counted;
    }
    std::vector<std::string> names;
};

// The label gets a good align word followed by an unknown one, and the button names one sound for
// a press and another for a press while disabled. The loader above stands in for real sound files,
// so the test sees both the requested names and the plays.
TEST_F(LayoutTest, UnknownKeysReachTheControlAndSoundsLoadBelowStoreSounds) {
    ContentManager* content = ContentManager::getInstance();
    auto sounds = std::make_shared<NamedSoundLoader>();
    // The content manager shares this loader with the test, which reads its list of names after
    // the layout has loaded.
    content->registerLoader(ContentType::Sound, sounds);
    const char* xml = R"(<ui version="0.1"><widget class="TESKWindow" name="w"><item>
        <widget class="TESKLabel" name="l"><property><align>center</align><align>sideways</align></property></widget>
        <widget class="TESKButton" name="b"><property><skin>default</skin><sfx>sfx_menu_click</sfx>
          <sfxdisable>sfx_nothing</sfxdisable></property></widget>
        </item></widget></ui>)";
    {
        MenuManager manager(DeviceManager::getInstance(), 1280, 720);
        manager.setSkin(skin);
        ASSERT_TRUE(manager.loadScheme(*layout(xml), new CountingHandler(1), &manager));
        auto* label = static_cast<Label*>(manager.getWindow("w")->findControl("l"));
        EXPECT_EQ(label->get_alignment(), 1) << "an unknown align word leaves the alignment";
        // A bare name from the layout gains the store/sounds/ folder in front and .wav behind, so
        // sfx_menu_click becomes store/sounds/sfx_menu_click.wav. The order is that of the
        // elements in the layout.
        EXPECT_EQ(sounds->names, (std::vector<std::string>{"store/sounds/sfx_menu_click.wav",
                                                           "store/sounds/sfx_nothing.wav"}));
        ASSERT_EQ(sounds->names.size(), 2u);
        // The play counts below only work if LoadSound gives back the very objects the button
        // already holds; a freshly loaded sound would stand at 0 plays. The casts rely on the
        // loader above having made them.
        auto* click = static_cast<NamedSoundLoader::Counted*>(content->LoadSound("store/sounds/sfx_menu_click"));
        auto* refused = static_cast<NamedSoundLoader::Counted*>(content->LoadSound("store/sounds/sfx_nothing"));
        Control* button = manager.getWindow("w")->findControl("b");
        // The first press reaches an enabled button and plays its sfx. After set_enabled(false)
        // the same call plays the sfxdisable sound instead, so each count ends at 1 and not at 2.
        button->OnPointerDown(0, 0, 0);
        button->set_enabled(false);
        button->OnPointerDown(0, 0, 0);
        EXPECT_EQ(click->plays, 1);
        EXPECT_EQ(refused->plays, 1);
    }
    // The rest of the program has no sound loader.
    content->registerLoader(ContentType::Sound, nullptr);
}

// Loading a layout whose window name is already in use must remove the old window, its owned
// handler and the manager's active pointer to it. The second load brings a handler made with flag
// 0, which has to survive the manager.
TEST_F(LayoutTest, ReloadedMenuReplacesTheOldOneAndHandlersFollowTheirFlag) {
    const char* xml = R"(<ui version="0.1"><widget class="TESKWindow" name="confirmation"/></ui>)";
    int deletedOwned = 0;
    int deletedKept = 0;
    // On the stack and outside the inner block, so it is still alive when the manager is destroyed
    // and its count can be read afterwards.
    CountingHandler kept(0, &deletedKept);
    {
        MenuManager manager(DeviceManager::getInstance(), 1280, 720);
        ASSERT_TRUE(manager.loadScheme(*layout(xml), new CountingHandler(1, &deletedOwned), &manager));
        // The menu is made active and drawn first, so that getActive is set and the reload has a
        // pointer to clear.
        manager.switchMenu("confirmation");
        manager.draw();
        ASSERT_NE(manager.getActive(), nullptr);
        ASSERT_TRUE(manager.loadScheme(*layout(xml), &kept, &manager));
        EXPECT_EQ(deletedOwned, 1) << "the first menu and its owned handler are gone";
        EXPECT_EQ(manager.getActive(), nullptr) << "no pointer into the deleted menu";
        // The new window takes the place of the old one under the same name, so one entry remains
        // rather than two.
        EXPECT_EQ(manager.getMenus().size(), 1u);
        EXPECT_EQ(manager.getWindow("confirmation")->getHandler(), &kept);
    }
    EXPECT_EQ(deletedKept, 0) << "a handler made with deleteWithMenu 0 outlives its menu";
}

TEST_F(LayoutTest, AWindowLentToAnotherMenusHandlerDoesNotDeleteIt) {
    // The shared confirmation window is lent to one menu after another; each menu's handler
    // belongs to its own window and is deleted once, by that window.
    const char* own = R"(<ui version="0.1"><widget class="TESKWindow" name="main_menu"/></ui>)";
    const char* shared = R"(<ui version="0.1"><widget class="TESKWindow" name="confirmation"/></ui>)";
    int deleted = 0;
    {
        MenuManager manager(DeviceManager::getInstance(), 1280, 720);
        auto* screen = new CountingHandler(1, &deleted);
        ASSERT_TRUE(manager.loadScheme(*layout(own), screen, &manager));
        // Loaded with a null handler, so the confirmation window owns none when it is lent to the
        // other menu.
        ASSERT_TRUE(manager.loadScheme(*layout(shared), nullptr, &manager));
        // setHandler only lends: both windows now point at the same handler, but ownership stays
        // with main_menu. If the lent window deleted it as well, the count would reach 2.
        manager.getWindow("confirmation")->setHandler(screen);
        EXPECT_EQ(manager.getWindow("confirmation")->getHandler(), screen);
    }
    EXPECT_EQ(deleted, 1) << "deleted by the window it came with, and only there";
}

TEST_F(LayoutTest, AWindowNeverTouchesAHandlerItDoesNotOwn) {
    // A book made with delete-with-menu 0 belongs to its screen, which may go before the GUI:
    // the window must not ask the gone handler anything (the sanitizer build reads the fault).
    const char* xml = R"(<ui version="0.1"><widget class="TESKWindow" name="help-achieve"/></ui>)";
    int deleted = 0;
    {
        MenuManager manager(DeviceManager::getInstance(), 1280, 720);
        auto book = std::make_unique<CountingHandler>(0, &deleted);
        ASSERT_TRUE(manager.loadScheme(*layout(xml), book.get(), &manager));
        // The window still holds the pointer when its handler goes here. The manager is destroyed
        // at the end of the block, so its clean-up has to get by without reading the handler, not
        // even to ask for its flag.
        book.reset();
    }
    EXPECT_EQ(deleted, 1) << "deleted once, by its owner";
}

TEST_F(LayoutTest, TemplatesAreDetachedCopies) {
    const char* xml = R"(<ui version="0.1"><widget class="TESKWindow" name="row">
        <property><limited>true</limited></property>
        <item><widget class="TESKButton" name="button-profile-select"/></item></widget></ui>)";
    MenuManager manager(DeviceManager::getInstance(), 1280, 720);
    // The caller owns what loadSchemeTemplate returns. Declared after the manager, both copies are
    // destroyed before it.
    std::unique_ptr<Window> a(manager.loadSchemeTemplate(*layout(xml)));
    std::unique_ptr<Window> b(manager.loadSchemeTemplate(*layout(xml)));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get());
    // A template has no parent and no handler until somebody places it, and it is absent from the
    // manager's menus, so the manager cannot be relied on to delete it.
    EXPECT_EQ(a->get_parent(), nullptr);
    EXPECT_EQ(a->getHandler(), nullptr);
    EXPECT_NE(a->findControl("button-profile-select"), nullptr);
    EXPECT_TRUE(manager.getMenus().empty()) << "templates are not menus";
}

// Each class name is put into a one-control layout with a default skin. The kind shows that the
// right class was made, and a log without the word Skin shows that the default skin for that class
// was found.
TEST_F(LayoutTest, EveryBuiltInClassIsMadeWithItsKindAndTakesItsDefaultSkin) {
    const std::pair<const char*, int32_t> classes[] = {
        {"TESKButton", kKindButton},     {"TESKCheckButton", kKindCheckButton},
        {"TESKEdit", kKindEdit},         {"TESKProgressBar", kKindProgressBar},
        {"TESKImage", kKindImage},       {"TESKLabel", kKindLabel},
        {"TESKList", kKindList},         {"TESKWindow", kKindWindow},
        {"TESKTrackBar", kKindTrackBar}, {"TESKCheckBox", kKindCheckBox},
        {"TESKPanel", kKindPanel},
    };
    for (const auto& [className, kind] : classes) {
        MenuManager manager(DeviceManager::getInstance(), 1280, 720);
        manager.setSkin(skin);
        const std::string xml =
            std::string(R"(<ui version="0.1"><widget class="TESKWindow" name="w"><item><widget class=")") +
            className +
            R"(" name="c"><property><skin>default</skin></property></widget></item></widget></ui>)";
        CapturedLog log;
        ASSERT_TRUE(manager.loadScheme(*layout(xml), nullptr, &manager)) << className;
        // The menu was loaded without a handler, and the manager is new for each class, so w can
        // only be the window of this round.
        Control* control = manager.findMenu("w")->findControl("c");
        ASSERT_NE(control, nullptr) << className;
        EXPECT_EQ(control->get_kind(), kind) << className;
        EXPECT_EQ(log.entries().find("Skin"), std::string::npos) << className << ": " << log.entries();
    }
}

TEST(ControlFactoryTest, RegisteredClassesAreCreatedAndTheFirstRegistrationStays) {
    // Starts from a fresh factory, so registrations from an earlier test cannot decide which
    // VEKPopup is the first.
    ControlFactory::destroyInstance();
    ControlFactory* factory = ControlFactory::getInstance();
    EXPECT_EQ(ControlFactory::getInstance(), factory);
    int firstCalls = 0;
    int secondCalls = 0;
    // registerClass returns false for the first registration as well as for the repeated one, so
    // the result does not tell which was kept. The two counters do: only the first function may be
    // called.
    EXPECT_FALSE(factory->registerClass("VEKPopup", [&](const char* name, ParentControl* parent) -> Control* {
        ++firstCalls;
        return new Window(name, parent);
    }));
    EXPECT_FALSE(factory->registerClass("VEKPopup", [&](const char* name, ParentControl* parent) -> Control* {
        ++secondCalls;
        return new Label(name, parent);
    }));
    const char* xml = R"(<ui version="0.1"><widget class="TESKWindow" name="w"><item>
        <widget class="VEKPopup" name="popup"><item><widget class="TESKButton" name="inside"/></item></widget>
        </item></widget></ui>)";
    DeviceManager::getInstance()->setWindowSize(1280, 720);
    MenuManager manager(DeviceManager::getInstance(), 1280, 720);
    // The temporary resource lives to the end of this statement, so the layout text is there for
    // as long as loadScheme runs.
    ASSERT_TRUE(manager.loadScheme(*std::make_unique<ResourceData>("f.ui", xml), nullptr, &manager));
    auto* popup = dynamic_cast<Window*>(manager.getWindow("w")->findControl("popup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->findControl("inside"), nullptr) << "a registered window class holds its children";
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(factory->create("Unknown", "x", nullptr), nullptr);
    // The registered functions hold references to the counters of this test, so the factory must
    // go before they do.
    ControlFactory::destroyInstance();
}

}  // namespace
}  // namespace tesk::test
