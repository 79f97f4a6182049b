// The level map's menu on a level fixture: level buttons by medal and lock, the grid of every
// giver, portraits, the level hint and its placement, the cheat panel and the clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "core/Utf.h"
#include "gui/Button.h"
#include "gui/Container.h"
#include "gui/DirectXWidget.h"
#include "gui/Label.h"
#include "gui/List.h"
#include "gui/MenuManager.h"
#include "gui/Panel.h"
#include "gui/Window.h"
#include "gui/font/Font.h"
#include "gui/skin/SkinElement.h"
#include "gui/skin/SkinState.h"
#include "hud/Faces.h"
#include "hud/Hint.h"
#include "hud/LayoutFit.h"
#include "screens/MapMenu.h"

namespace vek::test {
namespace {

using tesk::GUI::Button;
using tesk::GUI::Control;

// Builds the map menu on the fixture's levels, sends it control events and checks its buttons,
// grids, portraits and hint, and what it reports to the recording owner. A test usually sets level
// flags in the profile, calls build() for one or more givers, finds a button with levelButton()
// and passes it to event(). The flags come before the build because the buttons are made from
// them; after a later change the map is cleared and built again, or the cheat panel updates it.
// Tests that change the window size release the menu first and make a new one.
class MapMenuTest : public MapFixture {
protected:
    // A failed ASSERT in the base set-up returns only from that function, so the failure is asked
    // for here; otherwise the menu would be made in a half-prepared world.
    void SetUp() override {
        MapFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        makeMenu();
    }
    // The menu holds on to the fixture's owner and profile and uses its content, so it is released
    // before the base tears those down.
    void TearDown() override {
        menu.reset();
        MapFixture::TearDown();
    }
    // Also called in the middle of a test to get a menu for a new window size. The caller resets
    // the old one first, since assigning here would destroy it only after the new one had been
    // constructed.
    void makeMenu() {
        menu = std::make_unique<MapMenu>(&owner, profile);
        menu->load();
        menu->draw();  // switches "map" in, which creates the hint
        ASSERT_NE(menu->mapContainer(), nullptr);
    }
    // Adds one giver's grid to the map and leaves grids built earlier in place, so several calls
    // can be combined.
    void build(int giver, tesk::Vector3f spot = {}) {
        menu->buildMap(giver, spot, profile.getLevelsByGiver(giver));
    }
    Control* inMap(const std::string& name) { return menu->mapContainer()->findControl(name.c_str()); }
    // Null when the giver's grid has not been built or has been cleared, which the clearing test
    // uses.
    tesk::GUI::List* list(int giver) {
        return dynamic_cast<tesk::GUI::List*>(inMap("list-" + std::to_string(giver)));
    }
    // The buttons are named by the level's index, not its lid, and the lid does not tell which
    // grid holds it, so each built grid is searched in turn. The lid must be in the profile. Null
    // means that the level's giver has not been built.
    Button* levelButton(int lid) {
        for (int giver = 0; giver < MapMenu::kGivers; ++giver) {
            if (tesk::GUI::List* grid = list(giver)) {
                const std::string name = "button-level-" + std::to_string(level(lid).index);
                if (Control* found = grid->GetContainer()->findControl(name.c_str())) {
                    return dynamic_cast<Button*>(found);
                }
            }
        }
        return nullptr;
    }
    // The meaning of a and b depends on the kind: the pointer's position in window pixels for
    // enter and move, the key in the upper half of a for a key-up. The assertion turns a button
    // that was not found into a test failure before the menu sees a null control.
    void event(Control* control, int32_t kind, int32_t a = 0, int32_t b = 0) {
        ASSERT_NE(control, nullptr);
        menu->onControlEvent(control, kind, a, b, 0);
    }
    // Looks a skin entry up by giving it to a throwaway button, so that a level button's look can
    // be compared by pointer. Callers use the element after that button is gone, so it has to
    // outlive it.
    tesk::GUI::SkinElement* skinOf(const char* name) {
        Button reference("reference", nullptr);
        reference.SetSkin(menu->menus().getSkin(), name);
        return reference.get_element();
    }

    std::unique_ptr<MapMenu> menu;
};

TEST_F(MapMenuTest, LevelButtonsTakeTheirSkinAndStateFromTheFlags) {
    // The medal is the expected medalStyle(): 3 for gold, 2 for silver, 0 for finished without a
    // medal, 1 for not finished. Lid 3 has both medals and gold wins; lid 15 has gold without
    // being unlocked, so its button is locked while its style is still 3.
    struct Case {
        int lid;
        uint32_t flags;
        const char* skin;
        bool enabled;
        int medal;
    };
    const Case cases[] = {
        {3, LevelInfo::kUnlocked | LevelInfo::kCompleted | LevelInfo::kGold | LevelInfo::kSilver,
         "button-map-gold", true, 3},
        {10, LevelInfo::kUnlocked | LevelInfo::kCompleted | LevelInfo::kSilver, "button-map-silver", true, 2},
        {11, LevelInfo::kUnlocked | LevelInfo::kCompleted, "button-map-done", true, 0},
        {12, LevelInfo::kUnlocked, "button-map-new", true, 1},
        {14, 0, "button-map-locked", false, 1},
        {15, LevelInfo::kGold, "button-map-locked", false, 3},
    };
    for (const Case& c : cases) {
        level(c.lid).flags = c.flags;
    }
    build(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lid);
        Button* button = levelButton(c.lid);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->get_element(), skinOf(c.skin));
        // An unknown name could give null on both sides of the comparison above, so the element
        // must also exist.
        EXPECT_NE(button->get_element(), nullptr);
        EXPECT_EQ(button->isEnabled(), c.enabled);
        EXPECT_EQ(MapMenu::medalStyle(c.flags), c.medal);
    }
    // A level finished without a medal has a picture of its own, not the unplayed level's.
    tesk::GUI::SkinState* done = skinOf("button-map-done")->GetState(0);
    tesk::GUI::SkinState* fresh = skinOf("button-map-new")->GetState(0);
    // Both states must describe a picture before their texture coordinates are worth comparing.
    ASSERT_TRUE(done != nullptr && fresh != nullptr && done->described && fresh->described);
    EXPECT_NE(std::memcmp(done->uv, fresh->uv, sizeof done->uv), 0);
}

// A level's number keeps clear of its button's rim in every look a level button takes, two digits
// included, at every window size the options offer (the cells keep their pixels, the font grows
// with the window).
TEST_F(MapMenuTest, ALevelsNumberKeepsAMarginInsideItsButtonAtEverySize) {
    // The last entry, with no flags at all, is the locked look.
    const uint32_t looks[] = {LevelInfo::kUnlocked, LevelInfo::kUnlocked | LevelInfo::kCompleted,
                              LevelInfo::kUnlocked | LevelInfo::kCompleted | LevelInfo::kSilver,
                              LevelInfo::kUnlocked | LevelInfo::kCompleted | LevelInfo::kGold, 0};
    // These levels belong to the test and not to the profile. The grid keeps pointers into the
    // vector, so it is sized once and must not grow afterwards.
    std::vector<LevelInfo> levels(15);
    std::vector<LevelInfo*> grid;
    for (size_t i = 0; i < levels.size(); ++i) {
        levels[i].index = 100 + int32_t(i);
        // Fifteen levels over five looks give each look three places. The first look falls on i =
        // 0, 5 and 10, which are numbered 1, 6 and 11, so it is seen with one digit and with two.
        levels[i].flags = looks[i % std::size(looks)];
        grid.push_back(&levels[i]);
    }
    for (const OfferedSize& size : kOfferedSizes) {
        // The old menu goes before the window changes, and the new one is then laid out wholly at
        // the new size.
        menu.reset();
        tesk::DeviceManager::getInstance()->setWindowSize(size.width, size.height);
        makeMenu();
        menu->buildMap(3, {}, grid);
        menu->draw();
        ASSERT_NE(list(3), nullptr);
        for (Control* item : list(3)->GetContainer()->children()) {
            auto* button = dynamic_cast<Button*>(item);
            ASSERT_NE(button, nullptr);
            expectCaptionKeepsMargin(*button, "the level map at " + sizeText(size));
        }
    }
}

TEST_F(MapMenuTest, HoveringALevelShowsItsNameBestTimeAndMedal) {
    level(10).flags = LevelInfo::kUnlocked | LevelInfo::kCompleted | LevelInfo::kSilver;
    level(10).bestTime = 125000;
    build(3);
    Hint* hint = menu->getHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->isVisible());
    // The position is in window pixels and far enough from the edges that the hint has no need to
    // flip.
    event(levelButton(10), tesk::GUI::kEventEnter, 300, 200);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->getKind(), kHintLevel);
    EXPECT_EQ(hint->getMedalStyle(), 2);
    ASSERT_NE(hint->getTitle()->get_text(), nullptr);
    EXPECT_EQ(std::u16string(hint->getTitle()->get_text()), u"Level 10");
    event(levelButton(10), tesk::GUI::kEventLeave);
    EXPECT_FALSE(hint->isVisible());
    // A locked level reports disabled events only: no hint.
    event(levelButton(14), tesk::GUI::kEventDisabledEnter, 300, 200);
    EXPECT_FALSE(hint->isVisible());
    // "exit" shows the caption-only hint.
    event(menu->findControl("exit"), tesk::GUI::kEventEnter, 1100, 600);
    EXPECT_TRUE(hint->isVisible());
    // A hint with only a caption uses style 1, the same as a level that is not finished.
    EXPECT_EQ(hint->getMedalStyle(), 1);
}

TEST_F(MapMenuTest, TheHintStaysInsideTheWindow) {
    build(3);
    Hint* hint = menu->getHint();
    ASSERT_NE(hint, nullptr);
    struct Case {
        int x;
        int y;
        bool left;
        bool above;
    };
    // The hint sits 20 pixels right of and below the pointer and flips on each axis by itself. At
    // x = 1270 the gap alone reaches 1290, past the window's 1280, so it must go left whatever its
    // width; at y = 715 the gap reaches 735, past 720, so it must go above.
    for (const Case c : {Case{100, 100, false, false}, Case{1270, 100, true, false},
                         Case{100, 715, false, true}, Case{1275, 718, true, true}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        event(levelButton(10), tesk::GUI::kEventEnter, c.x, c.y);
        // Read after the event, because the hint's size depends on what it has been filled with.
        const tesk::Rect content = hint->getContentRect();
        const float w = content.right - content.left;
        const float h = content.bottom - content.top;
        // Positions are fractions of the window: a pointer at x = 100 puts the left edge at 120 /
        // 1280 = 0.09375.
        EXPECT_FLOAT_EQ(hint->get_x(), c.left ? (c.x - w - 20.0f) / 1280.0f : (c.x + 20.0f) / 1280.0f);
        EXPECT_FLOAT_EQ(hint->get_y(), c.above ? (c.y - h - 20.0f) / 720.0f : (c.y + 20.0f) / 720.0f);
        // With no width, a flipped hint would pass the check without showing that its size is
        // taken into account.
        EXPECT_GT(w, 0.0f);
        // The move event places it the same way.
        event(levelButton(10), tesk::GUI::kEventMove, c.x, c.y);
        EXPECT_FLOAT_EQ(hint->get_x(), c.left ? (c.x - w - 20.0f) / 1280.0f : (c.x + 20.0f) / 1280.0f);
    }
}

// The level hint as a player sees it at every window size the options offer, for a level not yet
// played, one finished without a medal, one with silver and one with gold: its parts whole on the
// card, the clock and cup at their own shape, and the time on one line beside the clock, level
// with it and clear of it; the name of a level not yet played, all its card says, in large
// letters, the others in the ordinary ones.
TEST_F(MapMenuTest, TheLevelHintShowsItsPartsWholeOnItsCardAtEverySize) {
    struct Look {
        int lid;
        uint32_t flags;
        uint32_t best;
        const char* name;
    };
    const Look looks[] = {
        {12, LevelInfo::kUnlocked, 0, "Milk for the village"},
        {11, LevelInfo::kUnlocked | LevelInfo::kCompleted, 380000, "A warm welcome"},
        {10, LevelInfo::kUnlocked | LevelInfo::kCompleted | LevelInfo::kSilver, 171000, "Fresh eggs"},
        {3, LevelInfo::kUnlocked | LevelInfo::kCompleted | LevelInfo::kGold, 211000, "The big market day"},
    };
    // The names and times are set once in the profile, so each menu made in the loop below finds
    // them there.
    for (const Look& look : looks) {
        level(look.lid).flags = look.flags;
        level(look.lid).bestTime = look.best;
        level(look.lid).localizedName = look.name;
    }
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    for (const OfferedSize& size : kOfferedSizes) {
        menu.reset();
        tesk::DeviceManager::getInstance()->setWindowSize(size.width, size.height);
        // The game loads its skin at its window's size: the fonts follow the window's shape.
        content->removeObject(tesk::ContentType::Skin, skin);
        skin = content->LoadSkin("store/gui/vek.moss");
        makeMenu();
        build(3);
        Hint* hint = menu->getHint();
        ASSERT_NE(hint, nullptr);
        // Slot 0 keeps the title font of finished levels, slot 1 that of caption-only hints. Both
        // start empty at each size, since the skin and its fonts are new.
        const tesk::GUI::Font* titleFonts[2] = {nullptr, nullptr};
        for (const Look& look : looks) {
            const std::string where = "the hint of " + std::string(look.name) + " at " + sizeText(size);
            // A third of the way into the window, so the pointer scales with the size under test.
            event(levelButton(look.lid), tesk::GUI::kEventEnter, size.width / 3, size.height / 3);
            menu->draw();
            // Drawn before the skin is loaded anew for the next size.
            tesk::DeviceManager::getInstance()->getRenderer()->flush();
            ASSERT_TRUE(hint->isVisible()) << where;
            // The card where it is drawn: the corners of its wood's mesh.
            const auto* wood = dynamic_cast<const tesk::GUI::DirectXWidget*>(hint->getSmallWood().widget());
            ASSERT_NE(wood, nullptr) << where;
            const auto& mesh = wood->vertices();
            Card card{"the card", tesk::Rect(mesh[0].x, mesh[0].y, mesh[15].x, mesh[15].y), {}, {}};
            for (tesk::GUI::Image* picture : {hint->getCup(), hint->getClock()}) {
                seeImage(*picture, card);
                expectShapesKept(*picture, where, false);
            }
            seeLabel(*hint->getTitle(), card);
            seeLabel(*hint->getText1(), card);
            expectCardsFit({card}, where);
            const tesk::GUI::Font* font = hint->getTitle()->get_current()->font;
            const bool captionOnly = (look.flags & LevelInfo::kCompleted) == 0;
            // A reference to the slot, so the assignment below fills the array itself. Lid 12
            // fills slot 1 and lid 11 slot 0; lids 10 and 3 are then compared with what lid 11
            // left.
            const tesk::GUI::Font*& kept = titleFonts[captionOnly ? 1 : 0];
            if (kept == nullptr) {
                kept = font;
            }
            EXPECT_EQ(font, kept) << where << ": the title is in another style";
            // Sizes can be compared only once both kinds have been seen, which is from the second
            // look on.
            if (titleFonts[0] != nullptr && titleFonts[1] != nullptr) {
                EXPECT_GT(titleFonts[1]->get_size(), titleFonts[0]->get_size()) << where;
            }
            // Without a clock there is no time beside it to measure.
            if (!hint->getClock()->isVisible()) {
                continue;
            }
            const tesk::Rect clock = hint->getClock()->get_drawRect();
            tesk::Rect time;
            ASSERT_TRUE(labelText(*hint->getText1(), time)) << where;
            const std::vector<tesk::Rect> digits =
                inkedGlyphs(hint->getText1()->get_current()->font, time, hint->getText1()->get_text());
            ASSERT_FALSE(digits.empty()) << where;
            // Grows from the first digit to the box around all of them. The assertion above is
            // needed because front() on an empty vector is undefined.
            tesk::Rect ink = digits.front();
            for (const tesk::Rect& digit : digits) {
                ink = tesk::Rect(std::min(ink.left, digit.left), std::min(ink.top, digit.top),
                                 std::max(ink.right, digit.right), std::max(ink.bottom, digit.bottom));
            }
            // The clock's height is the measure for both limits, so they scale with the window:
            // beside a clock 40 pixels high the time must start at least 4 pixels away and be
            // centred within 4.
            const float side = clock.bottom - clock.top;
            EXPECT_GE(ink.left - clock.right, 0.1f * side)
                << where << ": the time " << rectText(ink) << " touches the clock " << rectText(clock);
            EXPECT_NEAR((ink.top + ink.bottom) / 2.0f, (clock.top + clock.bottom) / 2.0f, 0.1f * side)
                << where << ": the time " << rectText(ink) << " stands off the clock's middle " << rectText(clock);
        }
    }
    // The menu goes first because its controls use the skin removed below. The window gets back
    // the size that the fixture set up.
    menu.reset();
    tesk::DeviceManager::getInstance()->setWindowSize(1280, 720);
    // Its fonts and atlas go with the test's content; the next test loads the skin anew.
    content->removeObject(tesk::ContentType::Skin, skin);
    skin = nullptr;
}

TEST_F(MapMenuTest, EveryGiverGetsItsGridOfColumnsRowsAndOffset) {
    struct Case {
        int giver;
        int columns;
        int rows;
        float dx;
        float dy;
    };
    const Case cases[] = {
        {0, 3, 1, -130, 0}, {1, 3, 1, 130, 0},  {2, 5, 1, 175, 0}, {3, 5, 2, -50, 135}, {4, 5, 1, -50, 135},
        {5, 5, 1, 50, 135}, {6, 5, 1, 70, 135}, {7, 3, 1, 0, 110}, {8, 5, 1, 0, 110},
    };
    // All nine grids are built before the first is checked, so a build that disturbed an earlier
    // giver's grid would show. Each giver has its own x, such as 40 for giver 4, so mixed-up spots
    // would show as well.
    for (const Case& c : cases) {
        build(c.giver, {10.0f * c.giver, 5, 1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.giver);
        tesk::GUI::List* grid = list(c.giver);
        ASSERT_NE(grid, nullptr);
        // A cell is 50 pixels each way, so giver 3 with five columns and two rows gets 250 by 100.
        // At 1280 x 720 the columns are kept even when empty: giver 2 has a single level and is
        // still 250 wide.
        EXPECT_FLOAT_EQ(grid->get_width(), 50.0f * c.columns);
        EXPECT_FLOAT_EQ(grid->get_height(), 50.0f * c.rows);
        EXPECT_FLOAT_EQ(grid->get_screenOffsetX(), c.dx);
        EXPECT_FLOAT_EQ(grid->get_screenOffsetY(), c.dy);
        EXPECT_EQ(grid->get_positioning(), tesk::GUI::kProjected);
        EXPECT_FLOAT_EQ(grid->get_x(), 10.0f * c.giver);
        Control* panel = inMap("panel_" + std::to_string(c.giver));
        ASSERT_NE(panel, nullptr);
        // The panel is 10 pixels wider than its grid, 260 for a grid of 250.
        EXPECT_FLOAT_EQ(panel->get_width(), 50.0f * c.columns + 10.0f);
        EXPECT_FLOAT_EQ(panel->get_screenOffsetX(), c.dx - 1.25f);
        Control* portrait = inMap(std::string("button-") + MapMenu::giverName(c.giver));
        ASSERT_NE(portrait, nullptr);
        EXPECT_FALSE(portrait->get_focusable());
        EXPECT_FLOAT_EQ(portrait->get_width(), 85.0f);
    }
    // Seven levels in five columns: the first row full, captions by place within the giver.
    EXPECT_EQ(list(3)->GetContainer()->children().size(), 7u);
    EXPECT_EQ(levelButton(3)->get_caption(), u"1");
    EXPECT_EQ(levelButton(21)->get_caption(), u"7");
    // The confectioner's grid moves left in a 1024 x 768 window only.
    float dx = 0;
    float dy = 0;
    MapMenu::gridOffset(4, 1024, 768, dx, dy);
    EXPECT_FLOAT_EQ(dx, -75.0f);
    EXPECT_FLOAT_EQ(dy, 135.0f);
    // The same width with another height keeps the usual offset, so both dimensions count.
    MapMenu::gridOffset(4, 1024, 600, dx, dy);
    EXPECT_FLOAT_EQ(dx, -50.0f);
}

TEST_F(MapMenuTest, OnWindowsNarrowerThanSixteenByNineAShortRowDropsItsEmptyColumns) {
    struct Case {
        int giver;
        size_t levels;
        int32_t width;
        int32_t height;
        int32_t columns;
    };
    // On a narrower window the columns shrink to the number of levels: 2 levels at 1280 x 1024
    // give 2, while 7 are held to the usual 5. No levels, or a height of 0, keep the full count.
    // 1366 x 768 counts as wide enough, since 1366 * 9 = 12294 is not below 768 * 16 = 12288.
    const Case cases[] = {
        {2, 1, 1024, 768, 1},  {2, 2, 1280, 1024, 2}, {2, 4, 1280, 800, 4}, {0, 2, 800, 600, 2},
        {2, 5, 1024, 768, 5},  {2, 7, 1024, 768, 5},  {0, 0, 1024, 768, 3}, {2, 1, 1280, 720, 5},
        {2, 1, 1366, 768, 5},  {2, 1, 1920, 1080, 5}, {0, 1, 1024, 0, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapMenu::gridColumns(c.giver, c.levels, c.width, c.height), c.columns)
            << "giver " << c.giver << ", " << c.levels << " levels at " << c.width << "x" << c.height;
    }
}

TEST_F(MapMenuTest, EachSpotShowsWhoGivesItsOpenLevel) {
    const auto setAll = [this](uint32_t flags) {
        for (LevelInfo* each : profile.getAllLevels()) {
            each->flags = flags;
        }
    };
    // Nothing open: granddad's spot shows the player until lid 13 opens, the trader's spot
    // grandpa until lid 20 opens, every other spot its own person.
    setAll(LevelInfo::kUnlocked | LevelInfo::kCompleted);
    level(13).flags = 0;
    level(20).flags = 0;
    EXPECT_EQ(menu->spotGiver(0), Person::Player);
    EXPECT_EQ(menu->spotGiver(7), Person::Grandpa);
    // Completed is enough to count as having been opened: with no open level left, the two spots
    // now show their own person.
    level(13).flags = LevelInfo::kUnlocked | LevelInfo::kCompleted;
    level(20).flags = LevelInfo::kUnlocked | LevelInfo::kCompleted;
    // Indexed by giver number, in the order that giverName() follows.
    const Person own[] = {Person::Grandpa, Person::Grandma,      Person::Helper,
                          Person::Elder,   Person::Confectioner, Person::Mayor,
                          Person::Chef,    Person::Trader,       Person::Alien};
    for (int giver = 0; giver < MapMenu::kGivers; ++giver) {
        EXPECT_EQ(menu->spotGiver(giver), own[giver]) << MapMenu::giverName(giver);
    }
    // An open level names its giver: the helper gives the first seven levels, grandma's spot's
    // lid 2 among them; granddad's spot at lid 13 shows grandpa.
    level(2).flags = LevelInfo::kUnlocked;
    EXPECT_EQ(menu->spotGiver(1), Person::Helper);
    // Lid 2 is still open here, but it belongs to grandma's spot and must not affect granddad's.
    level(13).flags = LevelInfo::kUnlocked;
    EXPECT_EQ(menu->spotGiver(0), Person::Grandpa);
    build(0);
    auto* portrait = dynamic_cast<Button*>(inMap("button-granddad"));
    ASSERT_NE(portrait, nullptr);
    EXPECT_NE(portrait->get_glyph(), nullptr);
}

TEST_F(MapMenuTest, TheCheatPanelNumbersAndOpensEveryLevel) {
    level(14).flags = 0;
    build(3);
    build(0);
    for (int n = 1; n <= MapMenu::kCheatButtons; ++n) {
        Control* cheat = menu->findControl(("button-cheat-cutscene-" + std::to_string(n)).c_str());
        ASSERT_NE(cheat, nullptr) << n;
        EXPECT_FALSE(cheat->isVisible());
    }
    // Captions count within the giver at first, so lids 1 and 13, granddad's two levels, read 1
    // and 2.
    EXPECT_EQ(levelButton(1)->get_caption(), u"1");
    EXPECT_EQ(levelButton(13)->get_caption(), u"2");
    EXPECT_FALSE(levelButton(14)->isEnabled());
    menu->showCheatPanel();
    EXPECT_TRUE(menu->findControl("button-cheat-cutscene-18")->isVisible());
    // The panel renumbers the buttons already on the map, in both grids and without a new build:
    // each caption becomes the level's index plus one.
    for (int lid : {1, 13, 3, 14}) {
        EXPECT_EQ(levelButton(lid)->get_caption(), tesk::toWideString(std::to_string(level(lid).index + 1)))
            << lid;
    }
    // This level had no flags when its button was built, so the panel has to enable the button and
    // change its skin as well.
    EXPECT_TRUE(levelButton(14)->isEnabled());
    EXPECT_EQ(levelButton(14)->get_element(), skinOf("button-map-new"));
    event(menu->findControl("button-cheat-cutscene-7"), tesk::GUI::kEventClick);
    EXPECT_EQ(owner.actions, std::vector<int32_t>{37});
}

TEST_F(MapMenuTest, ClicksStartLevelsOpenTheFarmAndGoBack) {
    profile.setHintsOff(1);
    build(3);
    build(2);
    event(levelButton(10), tesk::GUI::kEventClick);
    EXPECT_EQ(profile.getCurrentLevelName(), "level_10");
    EXPECT_TRUE(profile.isHintShown(MapMenu::kMapHint));
    // With hints off, the answer above could come from that setting alone. Asking again with hints
    // on shows that the click itself marked the hint.
    profile.setHintsOff(0);
    EXPECT_TRUE(profile.isHintShown(MapMenu::kMapHint));
    event(levelButton(11), tesk::GUI::kEventClick);
    event(levelButton(6), tesk::GUI::kEventClick);
    // The scene of a level decides the action: lid 10 is in the village, lid 11 in the town and
    // lid 6 on the player's farm.
    EXPECT_EQ(owner.actions,
              (std::vector<int32_t>{LevelsDatabase::kLocationVillage, LevelsDatabase::kLocationTown,
                                    LevelsDatabase::kLocationPlayerFarm}));
    // A locked level's button reports a disabled click, which does nothing.
    level(14).flags = 0;
    // The button was built while the level was unlocked, so the map is cleared and built again to
    // get a locked one.
    menu->clearMap();
    build(3);
    event(levelButton(14), tesk::GUI::kEventDisabledClick);
    EXPECT_EQ(owner.actions.size(), 3u);
    // Still the level from the last click that counted, lid 6.
    EXPECT_EQ(profile.getCurrentLevelName(), "level_6");
    event(menu->findControl("farm"), tesk::GUI::kEventClick);
    EXPECT_EQ(owner.actions.back(), MapMenu::kActionFarm);
    event(menu->findControl("exit"), tesk::GUI::kEventClick);
    event(menu->findControl("farm"), tesk::GUI::kEventKeyUp, 27 << 16);
    event(menu->findControl("farm"), tesk::GUI::kEventKeyUp, 13 << 16);
    // Three events but two commands: "exit" posts one, and just one of the two keys posts the
    // other. The farm button goes through menuAction() instead and so does not appear here.
    EXPECT_EQ(owner.commands, (std::vector<int32_t>{kCommandCloudsToHub, kCommandCloudsToHub}));
}

TEST_F(MapMenuTest, ClearingTheMapKeepsTheHint) {
    build(3);
    Hint* hint = menu->getHint();
    menu->clearMap();
    EXPECT_EQ(list(3), nullptr);
    const auto& children = menu->mapContainer()->children();
    // Only the address is looked for, so the old pointer is not followed before it is known to be
    // still among the children.
    EXPECT_NE(std::find(children.begin(), children.end(), hint), children.end());
    build(3);
    // The pointer taken before clearing is used on purpose: the second build has to go on with the
    // same hint.
    event(levelButton(10), tesk::GUI::kEventEnter, 200, 200);
    EXPECT_TRUE(hint->isVisible());
}

}  // namespace
}  // namespace vek::test
