// The planet hub's menu on the shipped layout, over a level file written by the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/Button.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/Hint.h"
#include "hud/HudFixture.h"
#include "hud/LayoutFit.h"
#include "model/ProfileManager.h"
#include "resource/LocaleManager.h"
#include "resource/ResourceData.h"
#include "screens/IMainMenu.h"
#include "screens/PlanetMenuScreen.h"
#include "screens/ScreenCodes.h"

namespace vek {
namespace {

using tesk::GUI::Control;

// Runs PlanetMenuScreen inside a real MenuManager with the shipped layout and reads back what the
// player would see. The fixture fills a ProfileManager from a level file built in memory, and a
// test sets level flags and hint flags on it before show() brings the menu up. Clicks and hovers
// are passed straight to the screen's onControlEvent, and what the screen asks of its owner lands
// in the commands or actions vector here. Button visibility, texts, effects and arrow
// notifications are then checked, with show() or update() called again wherever the guide has to
// move on.
struct RecordingOwner : IMainMenu {
    void setLoadingProgress(int32_t) override {}
    void menuAction(int32_t action, int32_t) override { actions.push_back(action); }
    void startBrief(int32_t) override {}
    int32_t getScreenState() const override { return kStateHub; }
    void postCommand(int32_t command) override { commands.push_back(command); }
    void closeOptions() override {}
    void acceptOptions() override {}
    tesk::GUI::Control* getOptionsControl(const std::string&) override { return nullptr; }
    std::vector<int32_t> commands;
    std::vector<int32_t> actions;
};

// Asks the container itself first and then goes down into its children, so the first match in that
// order wins. A null container gives null, which lets find() pass on the result of findMenu
// unchecked.
Control* findInHub(tesk::GUI::Container* container, const char* name) {
    if (container == nullptr) {
        return nullptr;
    }
    if (Control* found = container->findControl(name)) {
        return found;
    }
    for (Control* child : container->children()) {
        // A child without a container of its own has nothing to search below it and is passed
        // over.
        if (Control* found =
                child->GetContainer() != nullptr ? findInHub(child->GetContainer(), name) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

// Levels of these lids, named "level_<lid>", each in the town.
std::string levelFile(const std::vector<int>& lids) {
    // Only the lid and the two names differ between levels: lid 8 becomes name level_8 and
    // localizedName Level 8. openCollections() relies on this pattern when it asks for level_10.
    std::string xml = "<levels>";
    for (int lid : lids) {
        xml += "<level lid='" + std::to_string(lid) + "' name='level_" + std::to_string(lid) +
               "' localizedName='Level " + std::to_string(lid) + "' script='s' giver='granddad' scene='scene_town' time='3.00'/>";
    }
    return xml + "</levels>";
}

// Each test gets a new fixture and with it a new profile, so flags set in one test do not carry
// over to the next.
class PlanetMenuScreenTest : public test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the setup would go on with a half-built fixture.
        if (HasFatalFailure()) {
            return;
        }
        // progress() walks the same thirteen lids and uses each level it gets without a null
        // check, so a lid added there must be added here too.
        tesk::ResourceData levels("levels.xml", levelFile({1, 2, 3, 8, 10, 13, 20, 21, 36, 51, 66, 81, 90}));
        ASSERT_TRUE(profile.updateData(levels));
        // Zero means hints are on, which the guide, the pulses and the arrows need. Tests that
        // want them out of the way pass 1.
        profile.setHintsOff(0);
        gui = std::make_unique<tesk::GUI::MenuManager>(tesk::DeviceManager::getInstance(), 1280, 720);
        gui->setSkin(skin);
        screen = new PlanetMenuScreen(owner, profile, *gui);
        ASSERT_TRUE(gui->loadMenu(PlanetMenuScreen::kLayout, screen));
        // The other menu that show() switches to. No test sends it events, so it gets no handler.
        ASSERT_TRUE(gui->loadMenu("store/gui/confirmation.ui", nullptr));
        tesk::LocaleManager* locale = tesk::LocaleManager::getInstance();
        // The expected strings in localized() come from this same locale manager, so the table and
        // the language have to be in place before a test compares texts.
        locale->loadTable(*tesk::ContentManager::getInstance());
        ASSERT_TRUE(locale->setLanguage("English"));
    }
    void TearDown() override {
        // The menus go before the base fixture is torn down. Left to the member's destructor, they
        // would outlive HudTest::TearDown.
        gui.reset();
        HudTest::TearDown();
    }

    // Unlocked levels up to `open` (exclusive of completed ones below it).
    void progress(int completedBelow, std::vector<int> unlocked) {
        // The flags are rewritten from zero, so calls do not add up. progress(3, {3, 8}) leaves
        // lids 1 and 2 unlocked and completed, 3 and 8 unlocked, and the rest locked;
        // progress(1000, {}) completes all thirteen.
        for (int lid : {1, 2, 3, 8, 10, 13, 20, 21, 36, 51, 66, 81, 90}) {
            LevelInfo* level = profile.getLevelByLid(lid);
            level->flags = 0;
            if (lid < completedBelow) {
                level->flags = LevelInfo::kUnlocked | LevelInfo::kCompleted;
            }
        }
        for (int lid : unlocked) {
            // The bit is added, not assigned, so a lid that is also below completedBelow stays
            // completed.
            profile.getLevelByLid(lid)->flags |= LevelInfo::kUnlocked;
        }
    }
    // Finishing a level past lid 6 opens the collections and the player's farm.
    void openCollections() {
        // Goes through levelCompleted because the stage checked below belongs to the profile and
        // not to a level's flags. That is why a later progress() can rewrite the flags of lid 10
        // and still leave the farm open.
        profile.setCurrentLevel("level_10");
        profile.levelCompleted(60000, 0);
        ASSERT_TRUE(profile.hasStage(ProfileManager::kStageLid7));
    }
    // As the screen manager does it: from another menu back to the hub's.
    void show() {
        // The detour makes each call a fresh show. Without it a second show() in the same test
        // would switch to the menu that is already current.
        gui->switchMenu("confirmation");
        gui->draw();
        gui->switchMenu(PlanetMenuScreen::kMenu);
        gui->draw();
    }
    Control* find(const char* name) { return findInHub(gui->findMenu(PlanetMenuScreen::kMenu), name); }
    // A control that cannot be found counts as hidden, the same as one that is there but not
    // visible.
    bool visible(const char* name) {
        Control* control = find(name);
        return control != nullptr && control->isVisible();
    }
    void click(const char* name) {
        Control* control = find(name);
        ASSERT_NE(control, nullptr) << name;
        // The event skips hit testing, so the coordinates are zero and the control need not be
        // under a pointer. The ASSERT above returns from click() alone; the calling test goes on
        // after it.
        screen->onControlEvent(control, tesk::GUI::kEventClick, 0, 0, 0);
    }
    std::u16string helpText() {
        // A missing control, one that is not a Label and a label without text all end as an empty
        // string, because dynamic_cast passes null through.
        auto* label = dynamic_cast<tesk::GUI::Label*>(find("helt-text"));
        return label != nullptr && label->get_text() != nullptr ? label->get_text() : u"";
    }
    std::u16string localized(const char* key) { return tesk::LocaleManager::getInstance()->getText(key); }

    // The profile and the owner are declared before gui and so are destroyed after it, as the
    // screen in its menus is built over both.
    ProfileManager profile;
    RecordingOwner owner;
    std::unique_ptr<tesk::GUI::MenuManager> gui;
    PlanetMenuScreen* screen = nullptr;
};

// questSkin is static, so no fixture is needed. The look varies in the Player rows, where 0, 4 and
// 5 give three different skins, while Grandpa and Grandma share one.
TEST(PlanetMenuQuestSkin, FrameByGiverAndTheOwnByLook) {
    const struct {
        Person giver;
        int look;
        const char* skin;
    } cases[] = {
        {Person::Helper, 4, "button-npc-tutorial"},      {Person::Player, 0, "button-npc-male-farmer"},
        {Person::Player, 4, "button-npc-female-hawaii"}, {Person::Player, 5, "button-npc-female-cowboy"},
        {Person::Grandpa, 0, "button-npc-grandpama"},    {Person::Grandma, 0, "button-npc-grandpama"},
        {Person::Trader, 0, "button-npc-trader"},        {Person::Chef, 0, "button-npc-cook"},
        {Person::Mayor, 0, "button-npc-mayor"},          {Person::Confectioner, 0, "button-npc-confect"},
        {Person::Elder, 0, "button-npc-elder"},          {Person::Alien, 0, "button-npc-alien"}};
    for (const auto& c : cases) {
        // Compares the characters and not the pointers. A null result is reported as a mismatch
        // here, while the cases below expect null itself.
        EXPECT_STREQ(PlanetMenuScreen::questSkin(c.giver, c.look), c.skin) << static_cast<int>(c.giver);
    }
    // Any other look, and nobody, keep the button's skin.
    EXPECT_EQ(PlanetMenuScreen::questSkin(Person::Player, 9), nullptr);
    EXPECT_EQ(PlanetMenuScreen::questSkin(Person::Nobody, 0), nullptr);
}

TEST_F(PlanetMenuScreenTest, OnlyTheLowestOpenLidIsOfferedOrNone) {
    // Three levels are open at once, of which lid 3 is the lowest; 8 and 10 must not be offered in
    // its place.
    progress(3, {3, 8, 10});
    // Keeps the guide from starting, since a running guide holds quest_1 back.
    profile.setHintShown(PlanetMenuScreen::kFlagGuideDone);
    show();
    ASSERT_TRUE(visible("quest_1"));
    // getQuestLevel answers with a level index, not a lid, so the index of lid 3 is looked up
    // first.
    const int index = profile.getLevelByLid(3)->index;
    EXPECT_EQ(screen->getQuestLevel(1), index);
    click("quest_1");
    EXPECT_EQ(profile.getCurrentLevel(), profile.getLevelByLid(3));
    ASSERT_EQ(owner.actions.size(), 1u);
    // The action sent for a quest is the location of its level, found through the same index.
    EXPECT_EQ(owner.actions[0], profile.getLocationByIndex(index));

    // All levels are completed and none is merely open, so there is nothing left to offer and the
    // button goes away.
    progress(1000, {});
    show();
    EXPECT_FALSE(visible("quest_1"));
}

TEST_F(PlanetMenuScreenTest, HelpTextFollowsTheFurthestLid) {
    // With hints off no guide runs, so the text read here depends on the progress alone.
    profile.setHintsOff(1);
    const struct {
        int completedBelow;
        std::vector<int> unlocked;
        const char* key;
    } cases[] = {{3, {3}, "description_33"},      {8, {8}, "description_34"},   {13, {13}, "description_35"},
                 {20, {20}, "description_36"},    {21, {21}, "description_37"}, {81, {81}, "description_41"},
                 {1000, {}, "description_42"}};
    // All rows share one screen and one profile. That works because progress() clears the old
    // flags and show() brings the menu up anew. Row {8, {8}} completes lids 1, 2 and 3 and opens
    // 8, while the last row completes everything and opens nothing.
    for (const auto& c : cases) {
        progress(c.completedBelow, c.unlocked);
        show();
        EXPECT_EQ(helpText(), localized(c.key)) << c.key;
    }
}

// Each show ends in a frame of the menu, which runs one step of the guide.
TEST_F(PlanetMenuScreenTest, FirstVisitGuideWalksThroughBothBooksToTheQuest) {
    // Lid 1 is done, lid 2 is open and kFlagGuideDone is not set: the state in which the guide
    // starts.
    progress(2, {2});
    show();
    ASSERT_TRUE(screen->isGuideRunning());
    EXPECT_EQ(screen->getGuideStep(), 1);
    EXPECT_TRUE(visible("help-animals"));
    EXPECT_FALSE(visible("help-achieve"));
    // The quest giver is held back until both books have been opened, so the player cannot skip
    // ahead.
    EXPECT_FALSE(visible("quest_1"));
    EXPECT_EQ(find("help-animals")->get_effect(), PlanetMenuScreen::kEffectPulse);
    EXPECT_TRUE(screen->hasNotification("arrow_show_animals"));
    // An update without a click must not advance the step.
    screen->update(nullptr);
    EXPECT_EQ(screen->getGuideStep(), 1) << "waits for the animal book";

    // The click posts the command for the book, and the show that follows stands for the player
    // coming back from it.
    click("help-animals");
    EXPECT_EQ(owner.commands.back(), kCommandAnimalBook);
    show();
    EXPECT_EQ(screen->getGuideStep(), 2);
    // The step number is already 2 after the show; the exchange of the arrows is checked one
    // update later.
    screen->update(nullptr);
    EXPECT_FALSE(screen->hasNotification("arrow_show_animals"));
    EXPECT_TRUE(screen->hasNotification("arrow_show_achieve"));
    EXPECT_TRUE(visible("help-achieve"));
    EXPECT_FALSE(visible("quest_1"));

    click("help-achieve");
    EXPECT_EQ(owner.commands.back(), kCommandAchievementsBook);
    show();
    screen->update(nullptr);
    EXPECT_FALSE(screen->hasNotification("arrow_show_achieve"));
    // With both books visited the quest, the help text and the arrow to the quest are present
    // together, while the guide is still in its last step.
    EXPECT_TRUE(visible("quest_1"));
    EXPECT_TRUE(visible("helt-text"));
    EXPECT_TRUE(screen->hasNotification("arrow_show_first"));
    screen->update(nullptr);
    // One more update ends the guide and leaves its flag in the profile, so the arrow to the quest
    // has to be checked before this step.
    EXPECT_FALSE(screen->isGuideRunning());
    EXPECT_TRUE(profile.isHintShown(PlanetMenuScreen::kFlagGuideDone));

    // Never again.
    show();
    EXPECT_FALSE(screen->isGuideRunning());
}

TEST_F(PlanetMenuScreenTest, EscStopsTheGuideWhichStartsAgainAtTheNextShow) {
    progress(2, {2});
    show();
    // Called directly in place of a key press. Stopping is not finishing: the next show begins
    // again at step 1 with the first arrow, while a guide walked to its end stays away.
    screen->hideHelpArrows();
    EXPECT_FALSE(screen->isGuideRunning());
    EXPECT_FALSE(screen->hasNotification("arrow_show_animals"));
    show();
    EXPECT_TRUE(screen->isGuideRunning());
    EXPECT_EQ(screen->getGuideStep(), 1);
    EXPECT_TRUE(screen->hasNotification("arrow_show_animals"));
}

TEST_F(PlanetMenuScreenTest, HintsOffMeanNoPulseArrowOrGuideAndFlagsStayClear) {
    profile.setHintsOff(1);
    // Opens the farm, and the next line opens lids 3 and 8, so the map and the farm would have
    // reason to pulse if hints were on. The order matters, as progress() rewrites the flags that
    // completing lid 10 changed.
    openCollections();
    progress(3, {3, 8});
    show();
    screen->update(nullptr);
    EXPECT_FALSE(screen->isGuideRunning());
    EXPECT_TRUE(screen->notifications().empty());
    EXPECT_NE(find("map")->get_effect(), PlanetMenuScreen::kEffectPulse);
    EXPECT_NE(find("farm")->get_effect(), PlanetMenuScreen::kEffectPulse);
    // Hints go back on before the flags are read, so the switch itself can have no part in the
    // answers.
    profile.setHintsOff(0);
    for (int flag : {PlanetMenuScreen::kFlagMapPulse, PlanetMenuScreen::kFlagFarmPulse, PlanetMenuScreen::kFlagGuideDone}) {
        EXPECT_FALSE(profile.isHintShown(flag)) << flag;
    }
}

TEST_F(PlanetMenuScreenTest, TheMapArrowComesBackUntilTheMapHasBeenOpened) {
    progress(3, {3});
    profile.setHintShown(PlanetMenuScreen::kFlagGuideDone);
    show();
    EXPECT_TRUE(visible("map"));
    EXPECT_TRUE(screen->hasNotification("arrow_show_map"));
    // Hiding the menu drops the arrow but does not count as opening the map, so the next show
    // brings it back.
    screen->onHide();
    EXPECT_FALSE(screen->hasNotification("arrow_show_map"));
    show();
    EXPECT_TRUE(screen->hasNotification("arrow_show_map"));
    click("map");
    // The click takes the arrow away at once, without waiting for a new show, and sends action 30
    // to the owner.
    EXPECT_FALSE(screen->hasNotification("arrow_show_map"));
    EXPECT_EQ(owner.actions.back(), 30);
    // The level map sets the flag when it opens with hints on.
    profile.setHintShown(PlanetMenuScreen::kFlagMapArrow);
    // The menu is hidden and shown once more so that the missing arrow comes from the flag and not
    // from the click above.
    screen->onHide();
    show();
    EXPECT_FALSE(screen->hasNotification("arrow_show_map"));
}

TEST_F(PlanetMenuScreenTest, TheMapPulseIsSpentWhileTheMapIsStillHidden) {
    progress(2, {2});
    show();
    EXPECT_FALSE(visible("map"));
    // The flag is recorded on a show where lid 2 is the open level and the map button is hidden.
    // With lid 3 open, as in the test above, the button is there.
    EXPECT_TRUE(profile.isHintShown(PlanetMenuScreen::kFlagMapPulse));
}

TEST_F(PlanetMenuScreenTest, FarmPulsesOnceAndItsArrowLeadsThereWithLidEightOpen) {
    // Has to come before progress(): the stage survives it, while the level flags end up as lids 1
    // to 3 completed and lid 8 open.
    openCollections();
    progress(8, {8});
    profile.setHintShown(PlanetMenuScreen::kFlagGuideDone);
    show();
    EXPECT_TRUE(visible("farm"));
    // The effect and its flag are set in the same show, so this is the single pulse the profile
    // gets.
    EXPECT_EQ(find("farm")->get_effect(), PlanetMenuScreen::kEffectPulse);
    EXPECT_TRUE(profile.isHintShown(PlanetMenuScreen::kFlagFarmPulse));
    EXPECT_TRUE(screen->hasNotification("arrow_show_farm"));
    click("farm");
    // The farm button reports 16 through menuAction, the same path as the map's 30.
    EXPECT_EQ(owner.actions.back(), 16);
    EXPECT_FALSE(screen->hasNotification("arrow_show_farm"));
}

TEST_F(PlanetMenuScreenTest, HoverShowsTheButtonsNameAndMenuGoesBack) {
    progress(3, {3});
    profile.setHintShown(PlanetMenuScreen::kFlagGuideDone);
    show();
    ASSERT_NE(screen->getHoverHint(), nullptr);
    screen->onControlEvent(find("quest_1"), tesk::GUI::kEventEnter, 100, 200, 0);
    EXPECT_TRUE(screen->getHoverHint()->isVisible());
    screen->onControlEvent(find("quest_1"), tesk::GUI::kEventLeave, 100, 200, 0);
    EXPECT_FALSE(screen->getHoverHint()->isVisible());
    click("menu");
    // This button goes out through postCommand, like the two books, and not as an action.
    EXPECT_EQ(owner.commands.back(), kCommandMainMenu);
    // The click hides the map button by itself; no new show comes between.
    EXPECT_FALSE(visible("map"));
}

TEST_F(PlanetMenuScreenTest, HoveringAButtonNamesItInPlainWords) {
    progress(3, {3});
    show();
    const struct {
        const char* control;
        const char* key;
    } cases[] = {{"map", "map_button"}, {"farm", "farm_button"}, {"help-animals", "player_farm_hints_yard"},
                 {"help-achieve", "player_farm_hints_achievements"}};
    tesk::GUI::Container* menu = gui->findMenu(PlanetMenuScreen::kMenu);
    for (const auto& c : cases) {
        // The event goes straight to the screen, so a row does not depend on its button being
        // visible.
        screen->onControlEvent(find(c.control), tesk::GUI::kEventEnter, 300, 200, 0);
        Hint* hint = nullptr;
        for (Control* child : menu->children()) {
            // Takes the first Hint among the menu's direct children and keeps it for the rest of
            // the loop.
            hint = hint != nullptr ? hint : dynamic_cast<Hint*>(child);
        }
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->isVisible()) << c.control;
        // Has to pass before the next line, because building a u16string from a null pointer is
        // undefined.
        ASSERT_NE(hint->getTitle()->get_text(), nullptr);
        EXPECT_EQ(std::u16string(hint->getTitle()->get_text()), localized(c.key)) << c.control;
        screen->onControlEvent(find(c.control), tesk::GUI::kEventLeave, 300, 200, 0);
        EXPECT_FALSE(hint->isVisible()) << c.control;
    }
    // The quest giver names its level; a shipped name is a text key.
    profile.getLevelByLid(3)->localizedName = "$map_button";
    // The name was changed on the profile's level, so the menu is shown again before the hover.
    // The text expected is that of the key without its dollar sign, whereas a name such as Level 3
    // from levelFile() has none.
    show();
    ASSERT_TRUE(visible("quest_1"));
    screen->onControlEvent(find("quest_1"), tesk::GUI::kEventEnter, 300, 200, 0);
    Hint* hint = nullptr;
    for (Control* child : menu->children()) {
        hint = hint != nullptr ? hint : dynamic_cast<Hint*>(child);
    }
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(std::u16string(hint->getTitle()->get_text()), localized("map_button"));
}

// The name a hovered button shows stands clear of every button of the hub, the hovered one
// included, and inside the window, wherever the pointer enters the button and moves on it, at
// every window size the options offer.
TEST_F(PlanetMenuScreenTest, TheHoverHintCoversNoButtonAtEveryOfferedSize) {
    progress(3, {3});
    // Completing lid 10 brings in the farm while lid 3 stays the open level, so all five buttons
    // hovered below are on screen together.
    openCollections();
    profile.setHintShown(PlanetMenuScreen::kFlagGuideDone);
    for (const test::OfferedSize& size : test::kOfferedSizes) {
        const std::string at = " at " + test::sizeText(size);
        // The order counts: the old menus go first, then the window takes its new size, the skin
        // is reloaded for it, and a manager of that same size is built with the reloaded skin.
        gui.reset();
        tesk::DeviceManager::getInstance()->setWindowSize(size.width, size.height);
        reloadSkinWithAtlasSizes();
        gui = std::make_unique<tesk::GUI::MenuManager>(tesk::DeviceManager::getInstance(), size.width, size.height);
        gui->setSkin(skin);
        screen = new PlanetMenuScreen(owner, profile, *gui);
        ASSERT_TRUE(gui->loadMenu(PlanetMenuScreen::kLayout, screen)) << at;
        ASSERT_TRUE(gui->loadMenu("store/gui/confirmation.ui", nullptr)) << at;
        show();
        // Gathered after show(), once it is settled which buttons are visible. The hovered button
        // is in the list too, so its own name must not cover it.
        std::vector<Control*> buttons;
        for (Control* child : gui->findMenu(PlanetMenuScreen::kMenu)->children()) {
            if (dynamic_cast<tesk::GUI::Button*>(child) != nullptr && child->isVisible()) {
                buttons.push_back(child);
            }
        }
        const tesk::Rect window(0.0f, 0.0f, float(size.width), float(size.height));
        for (const char* name : {"map", "farm", "help-animals", "help-achieve", "quest_1"}) {
            Control* hovered = find(name);
            ASSERT_TRUE(hovered != nullptr && hovered->isVisible()) << name << at;
            const tesk::Rect r = hovered->GetAbsoluteRect();
            // Its middle, and a little inside each of its corners.
            const float inset = 3.0f;
            // For a button from x 100 to 180 the pointer is put at 140, 103 and 177.
            const float points[][2] = {{(r.left + r.right) / 2, (r.top + r.bottom) / 2},
                                       {r.left + inset, r.top + inset},
                                       {r.right - inset, r.top + inset},
                                       {r.left + inset, r.bottom - inset},
                                       {r.right - inset, r.bottom - inset}};
            for (const auto& point : points) {
                // Cutting to whole pixels moves a point by less than one, so the inset of 3 still
                // leaves it inside the button.
                const int32_t x = int32_t(point[0]), y = int32_t(point[1]);
                // The hint is checked after entering and again after a move at the same point,
                // since both events may place it.
                for (const int32_t event : {tesk::GUI::kEventEnter, tesk::GUI::kEventMove}) {
                    screen->onControlEvent(hovered, event, x, y, 0);
                    Hint* hint = screen->getHoverHint();
                    ASSERT_TRUE(hint != nullptr && hint->isVisible()) << name << at;
                    const tesk::Rect shown = hint->getContentRect();
                    const std::string where = std::string("the name of ") + name + " with the pointer at (" +
                                              std::to_string(x) + ", " + std::to_string(y) + ")" + at;
                    EXPECT_TRUE(test::inside(shown, window)) << where << ": " << test::rectText(shown)
                                                            << " leaves the window";
                    for (Control* button : buttons) {
                        EXPECT_FALSE(test::overlapping(shown, button->GetAbsoluteRect()))
                            << where << ": " << test::rectText(shown) << " lies over the button "
                            << button->get_name() << " " << test::rectText(button->GetAbsoluteRect());
                    }
                }
                // Hides the hint, so the next point starts with a fresh enter.
                screen->onControlEvent(hovered, tesk::GUI::kEventLeave, x, y, 0);
            }
        }
    }
    // Puts the window back to the fixture's size in the same order as above. TearDown resets gui
    // again, which does nothing on an empty pointer.
    gui.reset();
    tesk::DeviceManager::getInstance()->setWindowSize(1280, 720);
    // Later tests find the skin of the fixture's window in the cache.
    reloadSkinWithAtlasSizes();
}

}  // namespace
}  // namespace vek
