// The collections screens over the shipped layouts: the list's counts and buttons by mode, the
// showcase trading sets into the profile, and the exchange's shuffle on a fake random and clock.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "MapFixture.h"
#include "hud/LayoutFit.h"
#include "hud/NotifyControl.h"
#include "gui/Image.h"
#include "gui/Button.h"
#include "gui/Container.h"
#include "gui/Label.h"
#include "gui/List.h"
#include "gui/Window.h"
#include "screens/CollectionsMenu.h"

namespace vek::test {
namespace {

using tesk::GUI::Control;

// Runs the menu on the fixture's profile with a random source the test controls: rolls holds the
// answers to come, and draws records each range asked for.
class CollectionsMenuTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before a menu is built on an unready fixture.
        if (HasFatalFailure()) {
            return;
        }
        menu = std::make_unique<CollectionsMenu>(profile, [this](int min, int max) {
            draws.push_back({min, max});
            // Answers come from the front of the queue. An empty queue answers with min, so a test
            // that forgets to fill it gets piece 1 each time and not an error.
            const int value = rolls.empty() ? min : rolls.front();
            if (!rolls.empty()) {
                rolls.pop_front();
            }
            return value;
        });
        menu->load();
    }
    void TearDown() override {
        // The menu was built on the fixture's profile, so it goes before the fixture is taken
        // down.
        menu.reset();
        MapFixture::TearDown();
    }
    void give(int piece, int count) {
        for (int i = 0; i < count; ++i) {
            profile.addCollectionPiece(piece);
        }
    }
    // Sends the event straight to the menu's handler, with no mouse position involved. A missing
    // control fails the test, but the assertion leaves only this helper and the test goes on.
    void click(const char* window, const char* name) {
        Control* control = menu->find(window, name);
        ASSERT_NE(control, nullptr) << name;
        menu->onControlEvent(control, tesk::GUI::kEventClick, 0, 0, 0);
    }
    // Sets are counted from 1 but their windows are named from 0, so set 2 is "collection_1".
    // Gives null if the list has no such row, as when it is closed.
    Control* row(int set, const std::string& name) {
        tesk::GUI::List* list = menu->list();
        Control* window =
            list->GetContainer()->findControl(("collection_" + std::to_string(set - 1)).c_str());
        return window != nullptr ? window->GetContainer()->findControl(name.c_str()) : nullptr;
    }
    // A set has five pieces, and the name holds the set from 0 and the place within it from 1.
    // Piece 7 is in set 2 at place 7 - 5 = 2, which gives "collection_slot_1_2"; piece 40 gives
    // "collection_slot_7_5".
    Control* pieceButton(int piece) {
        const int set = CollectionsMenu::setOfPiece(piece);
        return row(
            set, "collection_slot_" + std::to_string(set - 1) + "_" + std::to_string(piece - 5 * (set - 1)));
    }
    std::u16string countLabel(int piece) {
        const int set = CollectionsMenu::setOfPiece(piece);
        auto* label =
            dynamic_cast<tesk::GUI::Label*>(row(set, "collection_count_" + std::to_string(set - 1) + "_" +
                                                         std::to_string(piece - 5 * (set - 1))));
        // A missing label gives a text that no count can equal, so the comparison fails readably
        // and no null is followed.
        return label != nullptr && label->get_text() != nullptr ? label->get_text() : u"<none>";
    }
    // Picks the piece for exchange slot n through the list.
    void putIn(int slot, int piece) {
        // The exchange must be showing. The click on the slot opens the list, the click on a piece
        // fills that slot and leads back, and both changes of state are checked on the way.
        click("collections-exchange", ("collections-exchange-slot" + std::to_string(slot)).c_str());
        ASSERT_EQ(menu->getState(), CollectionsMenu::kListForExchange);
        Control* button = pieceButton(piece);
        ASSERT_NE(button, nullptr);
        menu->onControlEvent(button, tesk::GUI::kEventClick, 0, 0, 0);
        ASSERT_EQ(menu->getState(), CollectionsMenu::kExchange);
    }
    void frame(uint32_t ms) {
        // The clock moves first, so the menu's update sees the time as already passed.
        tick(ms);
        menu->update(nullptr);
    }

    std::unique_ptr<CollectionsMenu> menu;
    // Tests assign a whole new queue before a step, which also throws away answers left over from
    // the last one.
    std::deque<int> rolls;
    std::vector<std::pair<int, int>> draws;
};

TEST_F(CollectionsMenuTest, TheListShowsEverySetWithItsCountsByMode) {
    give(1, 2);
    give(7, 1);
    menu->showList(true);
    EXPECT_EQ(menu->getState(), CollectionsMenu::kListView);
    ASSERT_NE(menu->list(), nullptr);
    // 17 sets of five make 85 pieces, the same 85 that bounds the draws in the exchange.
    EXPECT_EQ(menu->list()->GetContainer()->children().size(), 17u);
    EXPECT_EQ(countLabel(1), u"2");
    // A set is listed with its zeros as well, so a piece the player does not own still has a
    // label.
    EXPECT_EQ(countLabel(2), u"0");
    EXPECT_EQ(countLabel(7), u"1");
    // Viewing: every piece button off, no trade buttons.
    EXPECT_FALSE(pieceButton(1)->isEnabled());
    EXPECT_FALSE(row(1, "button_trade_0")->isVisible());
    click("collections-list", "collections-list-close");
    EXPECT_EQ(menu->getState(), CollectionsMenu::kClosed);
    // The list control stays while its rows go. Rows are therefore looked up afresh through row()
    // and not kept over a close.
    EXPECT_TRUE(menu->list()->GetContainer()->children().empty());
}

TEST_F(CollectionsMenuTest, OnePieceInTwoSlotsLowersItsShownCountByTwo) {
    give(3, 3);
    menu->showExchange(true);
    putIn(1, 3);
    putIn(2, 3);
    // Three owned less two lying in slots leaves one to show.
    EXPECT_EQ(menu->shownCount(3, CollectionsMenu::kModeExchange), 1);
    click("collections-exchange", "collections-exchange-slot3");
    EXPECT_EQ(countLabel(3), u"1");
    // Piece 3 can be picked once more because one is left; piece 4 was never given, so its button
    // is off.
    EXPECT_TRUE(pieceButton(3)->isEnabled());
    EXPECT_FALSE(pieceButton(4)->isEnabled());
    // Closing the list opened from the exchange goes back to it, slots kept.
    click("collections-list", "collections-list-close");
    EXPECT_EQ(menu->getState(), CollectionsMenu::kExchange);
    EXPECT_EQ(menu->getExchangeSlot(2), 3);
    // The button that frees a slot shows only while the slot is filled: slot 2 holds a piece,
    // while slot 3 was opened and left without a choice.
    EXPECT_TRUE(menu->find("collections-exchange", "collections-exchange-free2")->isVisible());
    EXPECT_FALSE(menu->find("collections-exchange", "collections-exchange-free3")->isVisible());
}

TEST_F(CollectionsMenuTest, OkOnAnEmptyExchangePointsOneArrowAndStartsNothing) {
    menu->showExchange(true);
    click("collections-exchange", "collections-exchange-ok");
    EXPECT_EQ(menu->getState(), CollectionsMenu::kExchange);
    ASSERT_TRUE(menu->hasNotification("exchange-arrow"));
    // No update has run since the click, so the arrow still has its full life.
    EXPECT_EQ(menu->findNotification("exchange-arrow")->getLife(), CollectionsMenu::kArrowLifeMs);
    click("collections-exchange", "collections-exchange-ok");
    // A second OK leaves one arrow on the screen and does not add another.
    EXPECT_EQ(menu->notifications().size(), 1u);
    click("collections-exchange", "collections-exchange-close");
    EXPECT_FALSE(menu->hasNotification("exchange-arrow"));
    EXPECT_EQ(menu->getState(), CollectionsMenu::kClosed);
}

TEST_F(CollectionsMenuTest, ATwoPieceExchangeSwapsExactlyThosePieces) {
    give(3, 1);
    // Two of piece 40 but only one of piece 3, so the end can show that exactly one of each is
    // taken: 2 - 1 = 1 and 1 - 1 = 0.
    give(40, 2);
    menu->showExchange(true);
    putIn(1, 3);
    putIn(4, 40);
    click("collections-exchange", "collections-exchange-ok");
    EXPECT_EQ(menu->getState(), CollectionsMenu::kExchangeStarted);
    // OK only marks the exchange as started; the next update begins the shuffle.
    frame(16);
    EXPECT_EQ(menu->getState(), CollectionsMenu::kShuffling);
    // First step: slot 1 draws 3 (its own piece, drawn again) then 9; slot 4 draws 50.
    rolls = {3, 9, 50};
    frame(150);
    EXPECT_EQ(menu->getExchangeSlot(1), 9);
    EXPECT_EQ(menu->getExchangeSlot(4), 50);
    EXPECT_EQ(menu->getExchangeSlot(2), 0);
    // Every draw must ask for the full range of pieces, also the one that was refused.
    for (const auto& [min, max] : draws) {
        EXPECT_EQ(min, 1);
        EXPECT_EQ(max, 85);
    }
    // A step redraws what the slot shows: 9 again is refused for slot 1.
    rolls = {9, 11, 60};
    // 100 ms after the last step is too soon for another, so the slot keeps its piece and the
    // queue is untouched. The 60 ms that follow make 160, and the step is taken.
    frame(100);
    EXPECT_EQ(menu->getExchangeSlot(1), 9);
    frame(60);
    EXPECT_EQ(menu->getExchangeSlot(1), 11);
    EXPECT_EQ(menu->getExchangeSlot(4), 60);
    // Steps go on until 5 s have passed.
    for (uint32_t t = 0; t < 4800; t += 150) {
        rolls = {20, 70};
        frame(150);
    }
    EXPECT_EQ(menu->getState(), CollectionsMenu::kShuffleOver);
    // Read from the slots because the winners depend on which step was the last. The two have to
    // differ, or the counts of 1 expected below could not hold.
    const int won1 = menu->getExchangeSlot(1);
    const int won4 = menu->getExchangeSlot(4);
    // The profile is settled in the update after the shuffle ends, where the pieces put in are
    // taken away and the won ones added.
    frame(16);
    EXPECT_EQ(menu->getState(), CollectionsMenu::kExchangeDone);
    EXPECT_EQ(profile.getCollectionPieceCount(3), 0);
    EXPECT_EQ(profile.getCollectionPieceCount(40), 1);
    EXPECT_EQ(profile.getCollectionPieceCount(won1), 1);
    EXPECT_EQ(profile.getCollectionPieceCount(won4), 1);
    auto* ok =
        dynamic_cast<tesk::GUI::Button*>(menu->find("collections-exchange", "collections-exchange-ok"));
    EXPECT_EQ(ok->get_caption(), u"Again");
    // OK once more: back to an empty exchange.
    click("collections-exchange", "collections-exchange-ok");
    // The same button now clears the slots and takes its first caption back, where before it
    // started the exchange.
    EXPECT_EQ(menu->getState(), CollectionsMenu::kExchange);
    EXPECT_EQ(menu->getExchangeSlot(1), 0);
    EXPECT_EQ(ok->get_caption(), u"Exchange");
}

TEST_F(CollectionsMenuTest, APlacedSetCannotBePlacedAgainAndOkActivatesIt) {
    // Pieces 6 to 10 are set 2, and one of each makes it complete exactly once.
    for (int piece = 6; piece <= 10; ++piece) {
        give(piece, 1);
    }
    menu->showSlots(true);
    EXPECT_EQ(menu->getState(), CollectionsMenu::kShowcase);
    click("collections-slots", "collections-slots-slot2");
    EXPECT_EQ(menu->getState(), CollectionsMenu::kListForShowcase);
    EXPECT_TRUE(row(2, "button_trade_1")->isVisible());
    EXPECT_TRUE(row(2, "button_trade_1")->isEnabled());
    // None of the pieces of set 1 were given, so its trade button cannot be used.
    EXPECT_FALSE(row(1, "button_trade_0")->isEnabled());
    menu->onControlEvent(row(2, "button_trade_1"), tesk::GUI::kEventClick, 0, 0, 0);
    EXPECT_EQ(menu->getState(), CollectionsMenu::kShowcase);
    // The slot stores the number of the set; that slot and set are both 2 here is chance.
    EXPECT_EQ(menu->getShowcaseSlot(2), 2);
    EXPECT_TRUE(menu->find("collections-slots", "collections-slots-free2")->isVisible());
    // The placed set's trade button is off in the next choice, and its counts show one less.
    click("collections-slots", "collections-slots-slot3");
    // The only complete copy already lies in slot 2, so one owned less one placed leaves 0 and the
    // set cannot be placed twice.
    EXPECT_FALSE(row(2, "button_trade_1")->isEnabled());
    EXPECT_EQ(countLabel(6), u"0");
    click("collections-list", "collections-list-close");
    EXPECT_EQ(menu->getState(), CollectionsMenu::kShowcase);
    click("collections-slots", "collections-slots-ok");
    EXPECT_EQ(menu->getState(), CollectionsMenu::kClosed);
    // Only OK writes to the profile: the set becomes active, its five pieces are used up and the
    // slot is empty again.
    EXPECT_TRUE(profile.isCollectionActive(2));
    EXPECT_EQ(profile.getPendingCollection(1), 0);
    for (int piece = 6; piece <= 10; ++piece) {
        EXPECT_EQ(profile.getCollectionPieceCount(piece), 0) << piece;
    }
    EXPECT_EQ(menu->getShowcaseSlot(2), 0);
}

TEST_F(CollectionsMenuTest, ClosingAndFreeingSlots) {
    give(12, 1);
    menu->showExchange(true);
    putIn(5, 12);
    click("collections-exchange", "collections-exchange-free5");
    EXPECT_EQ(menu->getExchangeSlot(5), 0);
    EXPECT_FALSE(menu->find("collections-exchange", "collections-exchange-free5")->isVisible());
    // The single piece can be picked a second time, which shows that freeing the slot gave it back
    // to the list.
    putIn(5, 12);
    click("collections-exchange", "collections-exchange-close");
    EXPECT_EQ(menu->getExchangeSlot(5), 0);
    // Closing empties the slot but takes nothing from the profile.
    EXPECT_EQ(profile.getCollectionPieceCount(12), 1);
    // A showcase closed without OK changes nothing.
    for (int piece = 1; piece <= 5; ++piece) {
        give(piece, 1);
    }
    menu->showSlots(true);
    click("collections-slots", "collections-slots-slot1");
    menu->onControlEvent(row(1, "button_trade_0"), tesk::GUI::kEventClick, 0, 0, 0);
    click("collections-slots", "collections-slots-close");
    EXPECT_EQ(menu->getState(), CollectionsMenu::kClosed);
    // The set was placed in a slot, yet without OK it is not active and its pieces are still
    // owned.
    EXPECT_FALSE(profile.isCollectionActive(1));
    EXPECT_EQ(profile.getCollectionPieceCount(1), 1);
}

TEST(CollectionsCountTest, APieceCountStopsAt255) {
    ProfileManager profile;
    for (int i = 0; i < 300; ++i) {
        profile.addCollectionPiece(9);
    }
    // 300 pieces are added one at a time, and the last 45 leave the count where it is.
    EXPECT_EQ(profile.getCollectionPieceCount(9), 255);
    // 0 and 86 lie just outside the valid pieces 1 to 85.
    profile.addCollectionPiece(0);
    profile.addCollectionPiece(86);
    EXPECT_EQ(profile.getCollectionPieceCount(0), 0);
}

// The exchange at each offered window size.
class ExchangeAtSizeTest : public MapFixture, public ::testing::WithParamInterface<test::OfferedSize> {
protected:
    void SetUp() override {
        // Takes the place of the base SetUp, so that the fixture opens at the size under test.
        setUpAt(GetParam().width, GetParam().height);
        if (HasFatalFailure()) {
            return;
        }
        // No random source is passed, as an empty exchange never comes to a draw.
        menu = std::make_unique<CollectionsMenu>(profile);
        menu->load();
    }
    void TearDown() override {
        menu.reset();
        MapFixture::TearDown();
    }
    std::unique_ptr<CollectionsMenu> menu;
};

// OK on an empty exchange points at the first slot with an arrow that stands whole in the window
// for the whole of its short life, as it bobs towards the slot and back.
TEST_P(ExchangeAtSizeTest, TheEmptyExchangesArrowStandsWholeInTheWindow) {
    menu->showExchange(true);
    Control* ok = menu->find("collections-exchange", "collections-exchange-ok");
    ASSERT_NE(ok, nullptr);
    menu->onControlEvent(ok, tesk::GUI::kEventClick, 0, 0, 0);
    // Starts inside out, so the first arrow seen sets all four sides and later ones can only widen
    // it.
    tesk::Rect reach(1e9f, 1e9f, -1e9f, -1e9f);
    int shown = 0;
    for (uint32_t waited = 0; waited < CollectionsMenu::kArrowLifeMs; waited += 9) {
        // Steps of 9 ms catch the arrow at many points of its bobbing, not just at its rest.
        now += 9;
        tesk::Timer::getInstance()->update();
        menu->update(menu->menus().getActive());
        // Looked up again each time, because the notification may not be there yet or may be gone.
        const NotifyControl* note = menu->findNotification("exchange-arrow");
        if (note == nullptr || note->getArrow() == nullptr) {
            continue;
        }
        ++shown;
        const tesk::Rect arrow = note->getArrow()->GetAbsoluteRect();
        reach = {std::min(reach.left, arrow.left), std::min(reach.top, arrow.top), std::max(reach.right, arrow.right),
                 std::max(reach.bottom, arrow.bottom)};
    }
    // More than 100 steps of 9 ms, so over 900 ms on the screen. It also makes sure that the
    // rectangle was filled before it is judged.
    ASSERT_GT(shown, 100) << "the arrow shows for most of its life";
    // The rectangle joins all positions seen, so one check covers them all. Touching the window's
    // edge is allowed.
    EXPECT_TRUE(reach.left >= 0.0f && reach.top >= 0.0f && reach.right <= static_cast<float>(GetParam().width) &&
                reach.bottom <= static_cast<float>(GetParam().height))
        << "the arrow reaches (" << reach.left << ", " << reach.top << ", " << reach.right << ", " << reach.bottom << ")";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ExchangeAtSizeTest, ::testing::ValuesIn(test::kOfferedSizes),
                         [](const ::testing::TestParamInfo<test::OfferedSize>& info) {
                             // GoogleTest wants names that are unique and made of letters, digits
                             // and underscores; this one tells the window size in the test's name.
                             return "At" + test::sizeText(info.param);
                         });

}  // namespace
}  // namespace vek::test
