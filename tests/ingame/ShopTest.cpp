// The shop over the shipped layouts: opening by mode, its lists and figures, the tutorial's locks
// and the events of rows, cells and buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "InGameFixture.h"
#include "gui/CheckButton.h"
#include "gui/Image.h"
#include "gui/List.h"
#include "gui/ProgressBar.h"
#include "hud/LockedControls.h"
#include "hud/Popup.h"
#include "hud/ShopUI.h"
#include "level/GameStatus.h"
#include "model/IGameHandler.h"
#include "resource/ContentManager.h"
#include "resource/ImageData.h"
#include "resource/ResourceData.h"

namespace vek::test {
namespace {

using tesk::GUI::Control;

// Drives the shop of the fixture's menu with both vehicles at level 1. The large extra storage
// keeps capacity from limiting the stock a test puts in.
class ShopTest : public InGameTest {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        // A failed assertion in the base's SetUp returns from that function only, so without this
        // check the code below would go on with a menu that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        shop = menu->getShop();
        ASSERT_NE(shop, nullptr);
        profile.setTransportLevel(ProfileManager::kTruck, 1);
        profile.setTransportLevel(ProfileManager::kPlane, 1);
        profile.setExtraStorageCapacity(10000);
    }
    void TearDown() override {
        // The locks live in a single shared object that outlasts the test. A test that stops
        // between locking and unlocking would otherwise leave the close button locked for the
        // tests after it.
        LockedControls::getInstance()->unlockShopClose();
        InGameTest::TearDown();
    }
    void open(int32_t mode) {
        menu->showShop(mode);
        frame();
    }
    Control* in(const char* name) { return shop->find(name); }
    // Names come in the order of the rows. A row is named after its uid, as in item_301, and an
    // empty row is item_0, so the result shows order, content and padding together.
    std::vector<std::string> rowNames(const char* listName) {
        std::vector<std::string> names;
        auto* list = dynamic_cast<tesk::GUI::List*>(in(listName));
        for (Control* row : list->GetContainer()->children()) {
            names.push_back(row->get_name());
        }
        return names;
    }
    // Finds the row anew on each call, so a test holds no pointer to a row across a refill of the
    // lists. Null when there is no row for the uid.
    Control* rowPart(int32_t uid, const char* part) {
        tesk::GUI::Window* row = shop->row(uid);
        return row != nullptr ? row->findControl(part) : nullptr;
    }
    std::u16string labelText(Control* control) {
        auto* label = dynamic_cast<tesk::GUI::Label*>(control);
        return label != nullptr && label->get_text() != nullptr ? label->get_text() : u"<none>";
    }
    // Goes straight to the shop's handler without a hit test, so the coordinates seldom matter and
    // have defaults. A null control fails the test but ends only this helper; the caller runs on.
    void send(Control* control, int32_t event, int32_t x = 100, int32_t y = 100) {
        ASSERT_NE(control, nullptr);
        shop->onControlEvent(control, event, x, y, 0);
    }
    tesk::Texture* picture(const char* path) { return tesk::ContentManager::getInstance()->LoadTexture2D(path, false); }
    // The first cell of the transport list with that name.
    Control* cell(const char* name) {
        auto* list = dynamic_cast<tesk::GUI::List*>(in("transport_list"));
        return list->GetContainer()->findControl(name);
    }

    // Borrowed from the menu, so it is good only as long as the fixture's menu lives.
    ShopUI* shop = nullptr;
};

TEST_F(ShopTest, OpeningByModeSetsTitlePicturesAndParts) {
    struct Case {
        int32_t mode;
        bool truckAway;
        const char* picture;
        const char16_t* title;
        bool tabs;
        bool sendShown;
    } const cases[] = {
        {1, false, "store/textures/ui/shop/car_1", u"$shop", true, true},
        {1, true, "store/textures/ui/shop/storage_4", u"$shop", true, true},
        {2, false, "store/textures/ui/shop/plane_1", u"$shop", false, true},
        {3, false, "store/textures/ui/shop/car_1", u"$build_storage", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Level 0 stands for a truck that is not there; the shop then shows the storage's picture
        // in place of the truck's.
        profile.setTransportLevel(ProfileManager::kTruck, c.truckAway ? 0 : 1);
        // Closing first makes the next opening a real one, even where two neighbouring cases use
        // the same mode, as the first two do.
        menu->showShop(0);
        frame();
        open(c.mode);
        EXPECT_EQ(shop->getMode(), c.mode);
        auto* window = dynamic_cast<Popup*>(in("shop_window"));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        tesk::GUI::Caption title;
        // The expected title goes through a caption as well, so a key such as $shop is turned into
        // text in the same way on both sides and the check does not depend on the language.
        title.set_text(c.title);
        EXPECT_EQ(std::u16string(window->getCaption().get_text()), std::u16string(title.get_text()));
        // Textures are compared by pointer, which counts on the content manager handing out the
        // same object for the same path.
        EXPECT_EQ(dynamic_cast<tesk::GUI::Image*>(in("icon"))->get_texture(), picture(c.picture));
        EXPECT_EQ(in("button_products")->isVisible(), c.tabs);
        EXPECT_EQ(in("tab_line")->isVisible(), c.tabs);
        EXPECT_EQ(in("button_shop_buy")->isVisible(), c.sendShown);
        EXPECT_EQ(in("transport_list")->isVisible(), c.sendShown);
        EXPECT_EQ(labelText(in("total_price")), u"0");
        ASSERT_NE(in("money_total"), nullptr);
        EXPECT_NE(in("coin_total"), nullptr);
    }
}

TEST_F(ShopTest, ListsShowWhatIsInStockOrOnSale) {
    open(1);
    // Nothing in stock: twelve empty rows and nothing to send.
    EXPECT_EQ(rowNames("shop_list_sell"), std::vector<std::string>(12, "item_0"));
    EXPECT_FALSE(in("button_shop_buy")->isEnabled());
    for (int uid = 300; uid <= 328; ++uid) {
        // Uids 300 to 328 get stock except 306, but the list ends at 325: 26 uids less the missing
        // one make the 25 rows expected below. 326 to 328 are in stock and still not offered.
        profile.setItemCount(uid, uid == 306 ? 0 : 2);
    }
    for (int uid = 1; uid <= 8; ++uid) {
        profile.setItemCount(uid, 1);
    }
    // The stock changed while the shop was open, so the lists are filled again by hand before they
    // are read.
    shop->fillLists();
    std::vector<std::string> names = rowNames("shop_list_sell");
    EXPECT_EQ(names.front(), "item_300");
    EXPECT_EQ(names.back(), "item_325");
    EXPECT_EQ(std::count(names.begin(), names.end(), "item_306"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "item_326"), 0);
    EXPECT_EQ(names.size(), 25u);
    send(in("button_animals"), tesk::GUI::kEventClick);
    EXPECT_TRUE(shop->isAnimalsTab());
    EXPECT_TRUE(dynamic_cast<tesk::GUI::CheckButton*>(in("button_animals"))->is_checked());
    names = rowNames("shop_list_sell");
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 8),
              (std::vector<std::string>{"item_1", "item_2", "item_3", "item_4", "item_5", "item_6", "item_7", "item_8"}));
    // Eight animals and four empty rows; the 25 products above were past twelve and got no
    // padding.
    EXPECT_EQ(names.size(), 12u);

    for (int uid : {308, 313, 318, 320, 322}) {
        profile.setPurchaseUnlocked(uid, true);
    }
    // The unlocked purchases are set while the shop is still in selling mode, so it is closed and
    // opened again in mode 2 to list them.
    menu->showShop(0);
    frame();
    open(2);
    names = rowNames("shop_list_buy");
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"item_308", "item_313", "item_318", "item_320", "item_322"}));
    // A row on sale has no stock figure, unlike a row of the player's own goods.
    EXPECT_FALSE(rowPart(308, "count")->isVisible());
    EXPECT_FALSE(in("shop_list_sell")->isVisible());
}

TEST_F(ShopTest, FiguresFollowTheLoad) {
    profile.setItemCount(301, 10);
    open(1);
    // The pointer entering a row is what selects it and shows its buttons and its chosen count.
    send(shop->row(301), tesk::GUI::kEventEnter);
    EXPECT_EQ(shop->getSelected(), 301);
    EXPECT_TRUE(rowPart(301, "panel_select")->isVisible());
    EXPECT_TRUE(rowPart(301, "count_select")->isVisible());
    // Nothing is loaded yet, so there is nothing to take back.
    EXPECT_FALSE(rowPart(301, "button_dec")->isEnabled());
    send(rowPart(301, "button_inc"), tesk::GUI::kEventClick);
    // The chosen count reads loaded out of owned, while the plain count shows what is left: one of
    // ten loaded gives 1/10 and 9.
    EXPECT_EQ(labelText(rowPart(301, "count_select")), u"1/10");
    EXPECT_EQ(labelText(rowPart(301, "count")), u"9");
    EXPECT_TRUE(rowPart(301, "button_dec")->isEnabled());
    EXPECT_TRUE(in("button_shop_buy")->isEnabled());
    // Takes the rest of the stock in one click, after which neither one more nor the rest can be
    // added.
    send(rowPart(301, "button_all"), tesk::GUI::kEventClick);
    EXPECT_EQ(labelText(rowPart(301, "count_select")), u"10/10");
    EXPECT_FALSE(rowPart(301, "button_inc")->isEnabled());
    EXPECT_FALSE(rowPart(301, "button_all")->isEnabled());
    // The expected total is read from the profile, so the test does not depend on the price of the
    // goods. Copying char by char into a wide string works because the number is plain ASCII.
    const std::string value = std::to_string(profile.getTransportLoadValue(ProfileManager::kTruck));
    EXPECT_EQ(labelText(in("total_price")), std::u16string(value.begin(), value.end()));
    send(shop->row(301), tesk::GUI::kEventLeave);
    EXPECT_EQ(shop->getSelected(), 0);
    EXPECT_FALSE(rowPart(301, "button_inc")->isVisible());

    // Buying: the plane's count runs to 1000.
    profile.setPurchaseUnlocked(308, true);
    menu->showShop(0);
    frame();
    open(2);
    send(shop->row(308), tesk::GUI::kEventEnter);
    send(rowPart(308, "button_inc"), tesk::GUI::kEventClick);
    EXPECT_EQ(labelText(rowPart(308, "count_select")), u"1/1000");

    struct Bar {
        float fill;
        bool full;
        float shown;
    } const bars[] = {{0.0f, false, 0.0f}, {0.02f, false, 0.044f}, {0.5f, false, 0.5f},
                      {0.97f, false, 0.95f}, {0.97f, true, 0.97f}, {1.0f, true, 1.0f}};
    // The bar's ends need room: 0 stays empty, a small fill such as 0.02 is raised to 0.044, and a
    // fill of 0.97 that is not full is held at 0.95 so it cannot pass for a full one. When full is
    // set, 0.97 and 1.0 are shown as they are.
    for (const Bar& b : bars) {
        EXPECT_FLOAT_EQ(ShopUI::barValue(b.fill, b.full), b.shown) << b.fill;
    }
}

TEST_F(ShopTest, TutorialLocksStopTheirControls) {
    profile.setItemCount(301, 10);
    profile.setItemCount(302, 10);
    open(1);
    // Pairs a lock's number with the action it has to stop and a check of whether the action took
    // effect. The functions capture by reference and run later, inside the loop, so they see the
    // shop as it is then.
    struct Case {
        int32_t lock;
        std::function<void()> act;
        std::function<bool()> acted;
    } const cases[] = {
        {19, [&] { send(in("shop_window-close"), tesk::GUI::kEventClick); },
         [&] { return scene.getStatus() == GAME_STATUS_SHOP_SELL_CLOSE; }},
        {20, [&] { send(in("button_animals"), tesk::GUI::kEventClick); }, [&] { return shop->isAnimalsTab(); }},
        {22, [&] { send(shop->row(301), tesk::GUI::kEventEnter); },
         [&] { return rowPart(301, "panel_select")->isVisible(); }},
        {23, [&] { send(shop->row(302), tesk::GUI::kEventEnter); },
         [&] { return rowPart(302, "panel_select")->isVisible(); }},
        {26,
         [&] {
             // The row is entered before its button is clicked, as a player's pointer would do.
             send(shop->row(301), tesk::GUI::kEventEnter);
             send(rowPart(301, "button_inc"), tesk::GUI::kEventClick);
         },
         [&] { return profile.getTransportLoadCount(ProfileManager::kTruck, 301) > 0; }},
        {27,
         [&] {
             send(shop->row(301), tesk::GUI::kEventEnter);
             send(rowPart(301, "button_all"), tesk::GUI::kEventClick);
         },
         [&] { return profile.getTransportLoadCount(ProfileManager::kTruck, 301) > 0; }},
        {28,
         [&] {
             // The load goes in through the profile, past the shop's own controls, so the cells
             // are filled by hand before one is looked up.
             profile.addTransportLoad(ProfileManager::kTruck, 301);
             shop->fillTransportCells();
             send(cell("transport_item"), tesk::GUI::kEventEnter);
         },
         [&] { return cell("transport_item")->GetContainer()->findControl("transport_cell_free")->isVisible(); }},
        // Last: sending takes the truck away for the rest of the test.
        {21,
         [&] {
             profile.addTransportLoad(ProfileManager::kTruck, 301);
             // Refills the shop after the change in the profile, so that the send button can
             // follow the new load.
             shop->fillLists();
             send(in("button_shop_buy"), tesk::GUI::kEventClick);
         },
         [&] { return !profile.isTransportReady(ProfileManager::kTruck); }},
    };
    // The locked pass shows that the lock stops the action, the open pass that the action works at
    // all; without the second, an action that did nothing would pass. Locked comes first, so the
    // truck is still at home until the very last case sends it.
    for (bool lockedNow : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.lock) + (lockedNow ? " locked" : " open"));
            // A fresh shop for each case: nothing loaded.
            profile.clearTransportLoad(ProfileManager::kTruck);
            // At most one lock is set at a time, so a stopped action can be put down to that lock.
            callback.locked.clear();
            if (lockedNow) {
                callback.locked.insert(c.lock);
            }
            menu->showShop(0);
            frame();
            // The close case reads the status, which an earlier close may have left at
            // GAME_STATUS_SHOP_SELL_CLOSE.
            scene.statusStack().back() = GAME_STATUS_SHOP_SELL;
            // The case for lock 20 leaves the animals tab chosen in the open pass. The cases after
            // it need the rows of 301 and 302, which stand on the products tab.
            send(in("button_products"), tesk::GUI::kEventClick);
            open(1);
            c.act();
            // One comparison covers both passes: locked expects no effect, open expects one.
            EXPECT_EQ(c.acted(), !lockedNow);
        }
    }
}

TEST_F(ShopTest, CloseLockedByTheTutorialDoesNothing) {
    open(1);
    scene.statusStack().back() = GAME_STATUS_SHOP_SELL;
    // This lock is a switch of its own, apart from the numbered locks that the callback answers
    // for.
    LockedControls::getInstance()->lockShopClose();
    send(in("shop_window-close"), tesk::GUI::kEventClick);
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_SHOP_SELL);
    // The same click now goes through, so it was the lock that stopped the first one and not the
    // way the event was sent.
    LockedControls::getInstance()->unlockShopClose();
    send(in("shop_window-close"), tesk::GUI::kEventClick);
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_SHOP_SELL_CLOSE);
}

// The send button shows the truck or the plane in the paint it has on the farm at that level: every
// colour that makes up the shop's own picture of the vehicle at that level is in the button's
// picture, and the greyed picture of a button that cannot send is another picture.
TEST_F(ShopTest, TheSendButtonShowsTheVehicleInItsPaintAtThatLevel) {
    // The opaque colours of a shipped picture and the share of its opaque pixels each takes.
    const auto colours = [](const std::string& file) {
        std::map<uint32_t, float> shares;
        std::unique_ptr<tesk::ResourceData> record = tesk::ContentManager::getInstance()->FindResource(file);
        std::unique_ptr<tesk::ImageData> image = record != nullptr ? tesk::loadImage(*record) : nullptr;
        if (image == nullptr || !image->loaded || image->pixelFormat != tesk::PixelFormat::RGBA) {
            // Records the failure without ending the test. The empty map that comes back is
            // harmless to the code below: it has no colours to compare, or none to be found in.
            ADD_FAILURE() << file << " is no picture";
            return shares;
        }
        float opaque = 0.0f;
        for (size_t i = 0; i + 3 < image->pixels.size(); i += 4) {
            // Half-transparent pixels are left out, since blended edges would add colours that
            // belong to neither picture.
            if (image->pixels[i + 3] == 255) {
                const uint8_t* p = &image->pixels[i];
                // The key is the colour as 0xRRGGBB: red 255, green 128 and blue 0 give 0xFF8000.
                shares[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]] += 1.0f;
                opaque += 1.0f;
            }
        }
        // Turns counts into shares. With no opaque pixel the map is empty, so the loop does not
        // run and nothing is divided by zero.
        for (auto& [colour, share] : shares) {
            share /= opaque;
        }
        return shares;
    };
    // Hides the fixture's send helper within this test; the button itself is kept across the
    // openings below.
    auto* send = dynamic_cast<tesk::GUI::Button*>(in("button_shop_buy"));
    ASSERT_NE(send, nullptr);
    for (const int32_t mode : {1, 2}) {
        for (int32_t level = 1; level <= 4; ++level) {
            const std::string where = (mode == 1 ? "the truck at level " : "the plane at level ") + std::to_string(level);
            // The level is set before the shop is closed and opened again, so the button's picture
            // is read after an opening at that level.
            profile.setTransportLevel(mode == 1 ? ProfileManager::kTruck : ProfileManager::kPlane, level);
            menu->showShop(0);
            frame();
            open(mode);
            ASSERT_NE(send->get_glyph(), nullptr) << where;
            ASSERT_NE(send->get_disabledGlyph(), nullptr) << where;
            EXPECT_NE(send->get_glyph(), send->get_disabledGlyph()) << where;
            const std::string vehicle =
                std::string("store/textures/ui/shop/") + (mode == 1 ? "car_" : "plane_") + std::to_string(level) + ".png";
            // The texture's name is used as the file to read again, because the pixels are needed
            // here and not the texture.
            const std::map<uint32_t, float> shown = colours(send->get_glyph()->getName());
            for (const auto& [colour, share] : colours(vehicle)) {
                // Colours below three percent of the vehicle's picture count as detail and are
                // skipped. A larger one has to cover at least half a percent of the button: one
                // that fills 4 % of the truck passes with 0.5 % on the button and fails with 0.4
                // %.
                if (share < 0.03f) {
                    continue;
                }
                const auto found = shown.find(colour);
                EXPECT_TRUE(found != shown.end() && found->second >= 0.005f)
                    << where << ": the colour " << std::hex << colour << std::dec << " of " << vehicle << " ("
                    << share * 100.0f << " %) is not on the send button's " << send->get_glyph()->getName();
            }
        }
    }
}

// The largest truck's two rows of cells lie whole inside the load list, with nothing to scroll.
TEST_F(ShopTest, BothRowsOfTruckCellsLieInsideTheLoadList) {
    // Level 4 is the largest truck, the one whose cells are all in use; the loop below expects
    // every one of them to be visible.
    profile.setTransportLevel(ProfileManager::kTruck, 4);
    profile.setItemCount(301, 10);
    open(1);
    profile.addTransportLoad(ProfileManager::kTruck, 301);
    shop->fillTransportCells();
    frame();
    auto* list = dynamic_cast<tesk::GUI::List*>(in("transport_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetContainer()->children().size(), static_cast<size_t>(ShopUI::kCells));
    const tesk::Rect area = list->GetAbsoluteRect();
    float lowest = area.top;
    for (Control* cell : list->GetContainer()->children()) {
        EXPECT_TRUE(cell->isVisible()) << cell->get_name();
        const tesk::Rect r = cell->GetAbsoluteRect();
        // Half a pixel of slack on each side allows for rounding in the layout.
        EXPECT_GE(r.left, area.left - 0.5f) << cell->get_name();
        EXPECT_LE(r.right, area.right + 0.5f) << cell->get_name();
        EXPECT_GE(r.top, area.top - 0.5f) << cell->get_name();
        EXPECT_LE(r.bottom, area.bottom + 0.5f) << cell->get_name() << " is cut by the list's bottom";
        lowest = std::max(lowest, r.bottom);
    }
    // The lowest cell has to end below the middle of the list. Otherwise cells squeezed into a
    // single row at the top would pass the checks above.
    EXPECT_GT(lowest, (area.top + area.bottom) / 2.0f) << "two rows";
    // The scroll bar compares the height of the content with that of the view; content no higher
    // than the view leaves nothing to scroll.
    EXPECT_LE(list->scrollBar().get_contentSize(), list->scrollBar().get_viewSize() + 0.5f) << "nothing to scroll";
}

TEST_F(ShopTest, CellsUnloadWholeLinesAndClosingDropsALoadAtHome) {
    profile.setItemCount(301, 10);
    profile.setItemCount(303, 4);
    open(1);
    // Three of 301 and one of 303, so that unloading one kind can be told from unloading
    // everything.
    for (int i = 0; i < 3; ++i) {
        profile.addTransportLoad(ProfileManager::kTruck, 301);
    }
    profile.addTransportLoad(ProfileManager::kTruck, 303);
    shop->fillTransportCells();
    auto* list = dynamic_cast<tesk::GUI::List*>(in("transport_list"));
    // The list holds the full set of cells even with only two kinds of goods loaded and the truck
    // at level 1.
    ASSERT_EQ(list->GetContainer()->children().size(), static_cast<size_t>(ShopUI::kCells));
    ShopUI::CellRecord record;
    ASSERT_TRUE(ShopUI::readCell(cell("transport_item"), record));
    EXPECT_EQ(record.uid, 301);
    EXPECT_EQ(record.filled, 1);
    // A board's four bytes are no cell.
    const int32_t price = 5;
    tesk::GUI::Window board("board", nullptr);
    board.set_userData(&price, sizeof(price));
    EXPECT_FALSE(ShopUI::readCell(&board, record));
    // The click comes from the icon inside the cell, so the shop has to find the cell from its
    // child. One click takes out all three of 301 and leaves the 303 alone.
    send(cell("transport_item")->GetContainer()->findControl("transport_cell_icon"), tesk::GUI::kEventClick);
    EXPECT_EQ(profile.getTransportLoadCount(ProfileManager::kTruck, 301), 0);
    EXPECT_EQ(profile.getTransportLoadCount(ProfileManager::kTruck, 303), 1);
    EXPECT_EQ(shop->getSelected(), 0);

    // Closing at home drops the load; a truck on its trip keeps it.
    scene.statusStack().back() = GAME_STATUS_SHOP_SELL;
    // The truck is at home with the 303 still on it, and closing the shop empties it.
    send(in("shop_window-close"), tesk::GUI::kEventClick);
    EXPECT_TRUE(profile.isTransportEmpty(ProfileManager::kTruck));
    profile.addTransportLoad(ProfileManager::kTruck, 303);
    profile.sendTransport(ProfileManager::kTruck);
    // Measured after the truck has left, so the comparison after closing shows just what the
    // closing did.
    const int away = profile.getTransportLoadSize(ProfileManager::kTruck);
    // The first close moved the status on, so it is set back before the shop is opened and closed
    // once more.
    scene.statusStack().back() = GAME_STATUS_SHOP_SELL;
    open(1);
    send(in("shop_window-close"), tesk::GUI::kEventClick);
    EXPECT_EQ(profile.getTransportLoadSize(ProfileManager::kTruck), away);
}

TEST_F(ShopTest, ADisabledSendSaysWhatIsMissing) {
    open(1);
    // A click on a disabled button arrives as an event of its own; the shop answers it with the
    // reason and sends nothing.
    send(in("button_shop_buy"), tesk::GUI::kEventDisabledClick);
    EXPECT_TRUE(menu->hasNotification("notify_shop_empty_transport"));
    profile.setPurchaseUnlocked(308, true);
    profile.setPrice(308, 50);
    menu->showShop(0);
    frame();
    open(2);
    // A full load at 50 apiece has to cost more than the player owns. The assertion below makes
    // sure of that, as otherwise the button would be enabled and the wrong case tested.
    profile.loadTransportMax(ProfileManager::kPlane, 308);
    shop->fillLists();
    ASSERT_GT(profile.getTransportLoadValue(ProfileManager::kPlane), profile.getMoney());
    EXPECT_FALSE(in("button_shop_buy")->isEnabled());
    send(in("button_shop_buy"), tesk::GUI::kEventDisabledClick);
    EXPECT_TRUE(menu->hasNotification("notify_shop_no_money"));
}

// The tutorial selects sugar's row, then opens the shop: the selection asked before the rows
// exist touches nothing; once the shop is open the row is there to hover.
TEST_F(ShopTest, SelectionBeforeTheShopIsFilledSelectsNothing) {
    // Stock of 302 makes sure its row exists once the shop opens, so a missing selection cannot be
    // blamed on a missing row.
    profile.setItemCount(302, 3);
    menu->selectShopItem(302);
    EXPECT_EQ(shop->getSelected(), 0);
    menu->showShop(1);
    frame();
    // The early request is dropped and not kept for later: opening the shop does not select the
    // row after the fact, so the caller has to ask again.
    EXPECT_EQ(shop->getSelected(), 0);
    EXPECT_FALSE(rowPart(302, "panel_select")->isVisible());
    menu->selectShopItem(302);
    EXPECT_EQ(shop->getSelected(), 302);
    EXPECT_TRUE(rowPart(302, "panel_select")->isVisible());
}

}  // namespace
}  // namespace vek::test

namespace vek::test {
namespace {

// The scene's side of the trips: what arrives and what is sold.
class RecordingHandler : public IGameHandler {
public:
    // The calls this test does not look at do nothing; they are here because the interface asks
    // for them.
    void onTransportLoadChanged(int, int, int) override {}
    void onTransportSent(int) override {}
    void onTransportReturned(int type) override { returned.push_back(type); }
    void onTransportArrived(int) override {}
    void onEntityUnlocked(int) override {}
    // Called once for each piece that arrives, so a load of five leaves five entries with the same
    // uid.
    void addEntity(int uid) override { added.push_back(uid); }
    void removeEntity(int) override {}
    void onItemCountChanged(int, int) override {}
    void onCollectionPiece(int) override {}
    void onAchievement(int) override {}
    void onMoneyChanged(int) override {}
    // Agreeing to every change keeps the scene from holding up a payment, so the money checks
    // depend on the profile and the shop alone.
    bool approveMoneyChange(int, int, int) override { return true; }
    std::vector<int> added;
    std::vector<int> returned;
};

// Adds real pointer input and a clock that can be moved on to the shop's fixture, so a whole trip
// can be played from the first click to the return.
class ShopTripTest : public ShopTest {
protected:
    // A click as the player makes it: the pointer moves onto the control, presses and lets go.
    void clickAt(Control* control) {
        ASSERT_NE(control, nullptr);
        int32_t x = 0, y = 0;
        centreOf(control, x, y);
        // The move comes before the press because a row's buttons show only while the pointer is
        // on the row.
        menu->onPointerMove(x, y);
        menu->onPointerDown(x, y, 1);
        menu->onPointerUp(x, y, 1);
        frame();
    }
    void hover(Control* control) {
        ASSERT_NE(control, nullptr);
        int32_t x = 0, y = 0;
        centreOf(control, x, y);
        // The first move lands one pixel off, so the second is a real movement even when the
        // pointer already rests on the centre.
        menu->onPointerMove(x - 1, y - 1);
        menu->onPointerMove(x, y);
        frame();
    }
    // The world clock runs on past the trip.
    void runTrip(int type) {
        // Taken by reference: the addition below has to move the timer's own clock, not a copy.
        tesk::Timer::Clock& world = tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock);
        // One past the trip's length, so the vehicle is due back whether the profile compares with
        // or without equality.
        world.total += static_cast<uint32_t>(profile.getTransportTripTime(type)) + 1;
        profile.updateTransport(type);
    }
};

TEST_F(ShopTripTest, ASaleByTruckAndAPurchaseByPlaneThroughTheControls) {
    RecordingHandler handler;
    // The handler lives on this function's stack, so the profile has to let go of it at the end,
    // before the handler is gone.
    profile.setHandler(&handler);
    tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).total = 5000;
    profile.setItemCount(301, 10);
    // The prices give the sums checked below: ten of 301 at 12 bring in 120, five of 308 at 7 cost
    // 35.
    profile.setPrice(301, 12);
    profile.setPrice(308, 7);
    profile.setPurchaseUnlocked(308, true);
    profile.addMoney(500, 0, 0);

    scene.statusStack().back() = GAME_STATUS_SHOP_SELL;
    open(1);
    hover(shop->row(301));
    EXPECT_EQ(shop->getSelected(), 301);
    for (int i = 0; i < 3; ++i) {
        clickAt(rowPart(301, "button_inc"));
    }
    EXPECT_EQ(labelText(rowPart(301, "count_select")), u"3/10");
    clickAt(rowPart(301, "button_all"));
    EXPECT_EQ(labelText(rowPart(301, "count_select")), u"10/10");
    clickAt(in("button_shop_buy"));
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_SHOP_SELL_CLOSE);
    // The goods leave the stock when the truck sets off, not when it comes back.
    EXPECT_EQ(profile.getItemCount(301), 0);
    EXPECT_FALSE(profile.isTransportReady(ProfileManager::kTruck));

    menu->showShop(0);
    frame();
    // Read after the truck has left and before the plane is loaded. The sale is not paid yet, so
    // its 120 has to show up later on top of this amount.
    const int money = profile.getMoney();
    scene.statusStack().back() = GAME_STATUS_SHOP_BUY;
    open(2);
    hover(shop->row(308));
    for (int i = 0; i < 5; ++i) {
        clickAt(rowPart(308, "button_inc"));
    }
    EXPECT_EQ(labelText(rowPart(308, "count_select")), u"5/1000");
    const int value = profile.getTransportLoadValue(ProfileManager::kPlane);
    EXPECT_EQ(value, 35);
    clickAt(in("button_shop_buy"));
    EXPECT_EQ(scene.getStatus(), GAME_STATUS_SHOP_BUY_CLOSE);
    // A purchase is paid for at sending, while the money for a sale comes with the truck's return.
    EXPECT_EQ(profile.getMoney(), money - value);
    EXPECT_FALSE(profile.isTransportReady(ProfileManager::kPlane));

    // Each call moves the shared clock but updates one vehicle only, so the plane needs its own
    // call even if its time has already run out.
    runTrip(ProfileManager::kTruck);
    runTrip(ProfileManager::kPlane);
    EXPECT_EQ(profile.getMoney(), money - value + 120);
    // Five entries of 308, one for each piece bought; with braces this would be the two numbers 5
    // and 308.
    EXPECT_EQ(handler.added, std::vector<int>(5, 308));
    EXPECT_TRUE(profile.isTransportReady(ProfileManager::kTruck));
    EXPECT_TRUE(profile.isTransportReady(ProfileManager::kPlane));
    profile.setHandler(nullptr);
}

}  // namespace
}  // namespace vek::test
