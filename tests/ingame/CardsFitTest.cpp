// The in-level cards as the game fills them, at every window size the options offer: the goals
// board's card of every good, animal and money; the HUD's goals strip; the shop's rows with one
// selected and its tooltip; the recipe and well cards of the hints; the questions. No text
// overlaps a picture or another text or leaves its card, no picture changes its shape, a good's
// picture keeps the size of its card, and a pop-up that shows a title strip has a title.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "InGameFixture.h"
#include "gui/List.h"
#include "gui/font/Font.h"
#include "hud/GoalsPanel.h"
#include "hud/Hint.h"
#include "hud/IconTables.h"
#include "hud/LayoutFit.h"
#include "hud/NotifyControl.h"
#include "hud/Popup.h"
#include "hud/ShopUI.h"

namespace vek::test {
namespace {

using tesk::GUI::Control;

// Pictures made to carry a text: the hint's timer carries the time.
const std::set<std::string> kCardBackdrops = {"store/textures/ui/hints/timer"};

// Everything a goal can ask for: the animals, the goods and money.
std::vector<int32_t> goalUids() {
    std::vector<int32_t> uids = {1, 2, 3, 4, 6, 7, 400};
    for (int32_t uid = 301; uid <= 325; ++uid) {
        uids.push_back(uid);
    }
    return uids;
}

// A good's picture is the card's main thing, not a stamp in its middle: its square takes at least
// this share of the card's shorter side (what the name, count, price and buttons leave it).
constexpr float kGoodPictureShare = 0.6f;
// A goal's count keeps this share of its card's width clear on either side.
constexpr float kCountSide = 0.08f;
// A goal card's name keeps this share of the card's width clear of the card's border: letters
// that touch the border read as cut by it.
constexpr float kNameSide = 0.05f;

void expectGoodsDrawnLarge(const std::vector<Card>& cards, const std::string& picture, const std::string& where) {
    int seen = 0;
    for (const Card& card : cards) {
        for (const SeenPicture& shown : card.pictures) {
            if (shown.name != picture) {
                continue;
            }
            auto* image = dynamic_cast<tesk::GUI::Image*>(const_cast<Control*>(shown.owner));
            ASSERT_NE(image, nullptr) << where;
            const tesk::Rect quad = image->get_drawRect();
            const float side = std::min(quad.right - quad.left, quad.bottom - quad.top);
            const float room = std::min(card.rect.right - card.rect.left, card.rect.bottom - card.rect.top);
            EXPECT_GE(side, kGoodPictureShare * room)
                << where << ": " << shown.file << " drawn in " << rectText(quad) << " on " << card.name << " "
                << rectText(card.rect);
            ++seen;
        }
    }
    EXPECT_GT(seen, 0) << where << ": no " << picture;
}

class CardsFitTest : public InGameAtSizesTest {
protected:
    // The pointer come to rest on the shop's row of a good, and a frame drawn; null for no row.
    tesk::GUI::Window* hoverRow(ShopUI& shop, int32_t uid) {
        tesk::GUI::Window* row = shop.row(uid);
        if (row != nullptr) {
            int32_t x = 0, y = 0;
            centreOf(row, x, y);
            shop.onControlEvent(row, tesk::GUI::kEventEnter, x, y, 0);
            frame();
        }
        return row;
    }
    Popup* popup(const char* window, const char* name) {
        return dynamic_cast<Popup*>(menu->find(window, name));
    }
    // A pop-up that shows its title strip has a title to show in it.
    void expectTitled(Popup* shown, const std::string& where) {
        ASSERT_NE(shown, nullptr) << where;
        if (shown->hasHeader()) {
            const char16_t* title = shown->getCaption().get_text();
            EXPECT_TRUE(title != nullptr && *title != 0)
                << where << ": " << nameOf(shown) << " shows an empty title strip";
        }
    }
    // The card a hint draws: its box with the texts and pictures its kind draws.
    static Card cardOf(Hint& hint) {
        Card card{"hint kind " + std::to_string(hint.getKind()), hint.GetAbsoluteRect(), {}, {}};
        auto text = [&](tesk::GUI::Label* label) { seeLabel(*label, card); };
        auto picture = [&](tesk::GUI::Image* image) { seeImage(*image, card); };
        switch (hint.getKind()) {
            case kHintProduction:
                for (int i = 1; i <= 3; ++i) {
                    picture(hint.getIcon(i));
                }
                picture(hint.getArrow(1));
                picture(hint.getTimer(1));
                text(hint.getText1());
                text(hint.getTitle());
                break;
            case kHintWell:
                text(hint.getTitle());
                picture(hint.getIcon(1));
                break;
            case kHintWellTop:
                text(hint.getTitle());
                text(hint.getText1());
                picture(hint.getIcon(1));
                break;
            case kHintShopOneInput:
                text(hint.getTitle());
                picture(hint.getArrow(2));
                picture(hint.getIcon(1));
                picture(hint.getIcon(3));
                text(hint.getText1());
                break;
            case kHintShopTwoInputs:
                text(hint.getTitle());
                picture(hint.getArrow(1));
                picture(hint.getArrow(2));
                for (int i = 1; i <= 3; ++i) {
                    picture(hint.getIcon(i));
                }
                text(hint.getText1());
                text(hint.getText2());
                break;
            case kHintQueuedOne:
            case kHintQueuedTwo:
                text(hint.getTitle());
                picture(hint.getIcon(1));
                if (hint.getKind() == kHintQueuedTwo) {
                    picture(hint.getIcon(3));
                }
                break;
            default:
                break;
        }
        return card;
    }
};

TEST_F(CardsFitTest, TheHudAndEveryGoalCardKeepNamePictureAndCountApart) {
    const std::vector<int32_t> uids = goalUids();
    for (const OfferedSize& size : kOfferedSizes) {
        rebuildAt(size.width, size.height);
        const std::string at = " at " + sizeText(size);
        Control* panel = hud("hud");
        ASSERT_NE(panel, nullptr);
        expectCardsFit(cardsOf(*panel, false), "the HUD" + at);
        expectShapesKept(*panel, "the HUD" + at, false);
        // The money and the times are written on the top panel, their letters clear of its border.
        label("money")->set_plainText(u"12345");
        label("timer-elapsed")->set_plainText(u"00:00");
        label("timer-prize")->set_plainText(u"04:00");
        const tesk::Rect top = hud("panel-top")->GetAbsoluteRect();
        const float border = 0.08f * (top.bottom - top.top);
        for (const char* name : {"money", "timer-elapsed", "timer-prize"}) {
            tesk::Rect cells;
            ASSERT_TRUE(labelText(*label(name), cells)) << name << at;
            const tesk::GUI::Font* font = label(name)->get_current()->font;
            for (const tesk::Rect& glyph : inkedGlyphs(font, cells, label(name)->get_text())) {
                // The letters' outline reaches round their ink.
                const float o = font->get_outlineWidth();
                const tesk::Rect drawn(glyph.left - o, glyph.top - o, glyph.right + o, glyph.bottom + o);
                EXPECT_TRUE(inside(drawn, tesk::Rect(top.left + border, top.top + border, top.right - border,
                                                     top.bottom - border)))
                    << "the HUD" << at << ": a letter of " << name << " " << rectText(drawn)
                    << " reaches over the top panel's border " << rectText(top);
            }
        }

        // The goals board, five cards at a time as a level asks for them.
        menu->showGoals(1);
        auto* list = dynamic_cast<tesk::GUI::List*>(hud("goals-list-goals"));
        ASSERT_NE(list, nullptr);
        for (size_t first = 0; first < uids.size(); first += 5) {
            list->Clear();
            for (size_t i = first; i < uids.size() && i < first + 5; ++i) {
                menu->addGoalRow(list, uids[i], uids[i] == 400 ? 1500 : 999);
            }
            frame();
            // A card reads "Egg: 999", never "999 Egg": the name stands over the count.
            for (Control* row : list->GetContainer()->children()) {
                ASSERT_NE(row->GetContainer(), nullptr) << at;
                Control* name = row->GetContainer()->findControl("goalitem-name");
                Control* count = row->GetContainer()->findControl("goalitem-count");
                ASSERT_TRUE(name != nullptr && count != nullptr) << at;
                const tesk::Rect said = name->GetAbsoluteRect();
                EXPECT_LT((said.top + said.bottom) / 2, count->GetAbsoluteRect().top)
                    << "the goals board" << at << ": " << nameOf(row) << "'s count "
                    << rectText(count->GetAbsoluteRect()) << " stands before its name "
                    << rectText(name->GetAbsoluteRect());
                // Every letter of the name, on one line or two, inside the card's border.
                auto* named = dynamic_cast<tesk::GUI::Label*>(name);
                Control* back = row->GetContainer()->findControl("goalitem-back");
                ASSERT_TRUE(named != nullptr && back != nullptr) << at;
                const tesk::Rect border = back->GetAbsoluteRect();
                const float clear = kNameSide * (border.right - border.left);
                const tesk::Rect within(border.left + clear, border.top, border.right - clear, border.bottom);
                for (const tesk::Rect& letter : inkedLines(*named)) {
                    EXPECT_TRUE(inside(letter, within))
                        << "the goals board" << at << ": a letter of " << nameOf(row) << "'s name "
                        << rectText(letter) << " comes within " << clear << " px of its card's border "
                        << rectText(border);
                }
            }
            const std::vector<Card> cards = cardsOf(*hud("popup-goals"), false);
            expectCardsFit(cards, "the goals board" + at);
            expectGoodsDrawnLarge(cards, "goalitem-icon", "the goals board" + at);
            expectShapesKept(*hud("popup-goals"), "the goals board" + at, false);
        }
        expectTitled(popup("gameplay", "popup-goals"), "the goals board" + at);
        menu->showGoals(0);

        // The strip: five goals under way with the widest counts.
        profile.resetLevelState();
        for (size_t i = 0; i < 5; ++i) {
            profile.addGoal(uids[i], 999);
        }
        auto* strip = dynamic_cast<GoalsPanel*>(hud("panel-goals"));
        ASSERT_NE(strip, nullptr);
        strip->setProfile(&profile);
        frame();
        for (int i = 0; i < 5; ++i) {
            const tesk::Rect icon = inkOf(strip->getLastIconRect(i), getItemIcon(uids[size_t(i)]));
            const tesk::Rect count = strip->getLastCountRect(i);
            EXPECT_GT(count.right, count.left) << at;
            EXPECT_FALSE(overlapping(icon, count))
                << "the goals strip" << at << ": goal " << i << "'s icon " << rectText(icon)
                << " lies on its count " << rectText(count);
            // The count keeps clear of its card's sides, as a caption keeps clear of its button's rim.
            const tesk::Rect card = strip->getLastCardRect(i);
            const float side = kCountSide * (card.right - card.left);
            EXPECT_TRUE(count.left >= card.left + side && count.right <= card.right - side)
                << "the goals strip" << at << ": goal " << i << "'s count " << rectText(count)
                << " runs to the sides of its card " << rectText(card);
            const tesk::Rect quad = strip->getLastIconRect(i);
            const tesk::Rect band = strip->GetAbsoluteRect();
            EXPECT_GE(quad.bottom - quad.top, kGoodPictureShare * (band.bottom - band.top))
                << "the goals strip" << at << ": goal " << i << "'s icon " << rectText(quad) << " in "
                << rectText(band);
        }
    }
}

TEST_F(CardsFitTest, TheShopsRowsKeepTheirPartsApartAndItsTooltipOffTheOtherRows) {
    for (const OfferedSize& size : kOfferedSizes) {
        rebuildAt(size.width, size.height);
        const std::string at = " at " + sizeText(size);
        profile.resetLevelState();
        profile.setTransportLevel(ProfileManager::kTruck, 1);
        profile.setExtraStorageCapacity(10000);
        // Money of five digits: the amount reaches under the whole title.
        profile.addMoney(12345 - profile.getMoney(), 0, 0);
        // A full list, counts of one to three digits.
        for (int32_t uid = 301; uid <= 312; ++uid) {
            profile.setItemCount(uid, uid == 301 ? 100 : uid == 302 ? 10 : 3);
        }
        menu->showShop(1);
        frame();
        ShopUI* shop = menu->getShop();
        ASSERT_NE(shop, nullptr);
        Control* window = shop->find("shop_window");
        ASSERT_NE(window, nullptr);
        const std::vector<Card> rows = cardsOf(*window, false);
        expectCardsFit(rows, "the shop" + at);
        expectGoodsDrawnLarge(rows, "item", "the shop" + at);
        {
            // The money stands under the title in its strip, apart from it.
            auto* strip = dynamic_cast<Popup*>(window);
            auto* money = dynamic_cast<tesk::GUI::Label*>(shop->find("money_total"));
            tesk::Rect title, amount;
            ASSERT_TRUE(popupTitleText(*strip, title)) << at;
            ASSERT_TRUE(money != nullptr && labelText(*money, amount)) << at;
            expectInkGapBelow(title, strip->getCaptionFont(), strip->getCaption().get_text(), amount,
                              money->get_current()->font, money->get_text(), "the shop's title and money" + at);
        }
        expectShapesKept(*window, "the shop" + at, false);
        for (const int32_t uid : {301, 302, 306, 312}) {
            tesk::GUI::Window* row = hoverRow(*shop, uid);
            ASSERT_NE(row, nullptr);
            const std::string where = "the shop's selected row " + std::to_string(uid) + at;
            // The tooltip is a card of its own, checked below against the rows.
            std::vector<Card> cards = cardsOf(*window, false);
            std::erase_if(cards, [](const Card& card) { return card.name == "shop_hint"; });
            expectCardsFit(cards, where);
            Control* hint = shop->find("shop_hint");
            ASSERT_NE(hint, nullptr);
            ASSERT_TRUE(hint->isVisible()) << where;
            const tesk::Rect bubble = hint->GetContainer()->findControl("panel_back")->GetAbsoluteRect();
            auto* list = dynamic_cast<tesk::GUI::List*>(shop->find("shop_list_sell"));
            for (Control* other : list->GetContainer()->children()) {
                if (other != row && nameOf(other) != "item_0") {
                    EXPECT_FALSE(overlapping(bubble, other->GetAbsoluteRect()))
                        << where << ": the tooltip " << rectText(bubble) << " covers the row "
                        << nameOf(other) << " " << rectText(other->GetAbsoluteRect());
                }
            }
            shop->onControlEvent(row, tesk::GUI::kEventLeave, 0, 0, 0);
        }
        // An empty row is no good to select: nothing decorates it and no tooltip shows.
        for (int32_t uid = 303; uid <= 312; ++uid) {
            profile.setItemCount(uid, 0);
        }
        shop->fillLists();
        frame();
        // With empty rows round it, a good's tooltip stands by its row, not far off beside the list.
        {
            tesk::GUI::Window* row = hoverRow(*shop, 302);
            ASSERT_NE(row, nullptr);
            const tesk::Rect bubble = shop->find("shop_hint")->GetContainer()->findControl("panel_back")->GetAbsoluteRect();
            const tesk::Rect by = row->GetAbsoluteRect();
            EXPECT_TRUE(bubble.left < by.right && by.left < bubble.right)
                << "the tooltip " << rectText(bubble) << " stands away from its row " << rectText(by) << at;
            shop->onControlEvent(row, tesk::GUI::kEventLeave, 0, 0, 0);
        }
        tesk::GUI::Window* empty = shop->row(0);
        ASSERT_NE(empty, nullptr);
        int32_t x = 0, y = 0;
        centreOf(empty, x, y);
        shop->onControlEvent(empty, tesk::GUI::kEventEnter, x, y, 0);
        shop->onControlEvent(empty, tesk::GUI::kEventMove, x + 1, y, 0);
        frame();
        for (const char* part : {"panel_select", "count_select", "button_dec", "button_inc", "button_all"}) {
            EXPECT_FALSE(empty->findControl(part)->isVisible()) << "an empty row shows " << part << at;
        }
        EXPECT_FALSE(shop->find("shop_hint")->isVisible()) << "an empty row shows a tooltip" << at;
        expectTitled(dynamic_cast<Popup*>(window), "the shop" + at);
    }
}

// A good's tooltip in the shop is a name tag that lies clear of every border it would otherwise sit
// on: for each frame of the shop (its own border, a list's frame, the tab line, a row's or a cell's
// panel) it stands wholly inside or wholly outside, a few pixels off the frame's edge. Tried over
// every good of a full list, the animals, and the goods on the truck, at every size.
TEST_F(CardsFitTest, TheShopsNameTagsStandClearOfEveryBorder) {
    constexpr float kOff = 3.0f;
    // The frames of the shop the tag may sit on: its border and its panels, the tag's own aside.
    const auto panelsOf = [](Control& root, Control& tag) {
        std::set<const Control*> own;
        visitShown(tag, true, [&](Control& control) { own.insert(&control); });
        std::vector<std::pair<std::string, tesk::Rect>> frames = {
            {nameOf(&root), root.GetAbsoluteRect()}};
        visitShown(root, false, [&](Control& control) {
            if (control.get_kind() == tesk::GUI::kKindPanel && own.count(&control) == 0) {
                frames.emplace_back(nameOf(&control), control.GetAbsoluteRect());
            }
        });
        return frames;
    };
    const auto expectClear = [&](ShopUI& shop, Control& over, const std::string& where) {
        Control* hint = shop.find("shop_hint");
        ASSERT_NE(hint, nullptr) << where;
        ASSERT_TRUE(hint->isVisible()) << where;
        const tesk::Rect tag = hint->GetContainer()->findControl("panel_back")->GetAbsoluteRect();
        const tesk::Rect grown(tag.left - kOff, tag.top - kOff, tag.right + kOff, tag.bottom + kOff);
        for (const auto& [name, frame] : panelsOf(*shop.find("shop_window"), *hint)) {
            const tesk::Rect inner(frame.left + kOff, frame.top + kOff, frame.right - kOff, frame.bottom - kOff);
            EXPECT_TRUE(inside(tag, inner) || !overlapping(grown, frame))
                << where << ": the tag " << rectText(tag) << " of " << nameOf(&over) << " sits on the border of "
                << name << " " << rectText(frame);
        }
    };
    for (const OfferedSize& size : kOfferedSizes) {
        rebuildAt(size.width, size.height);
        const std::string at = " at " + sizeText(size);
        profile.resetLevelState();
        profile.setTransportLevel(ProfileManager::kTruck, 2);
        profile.setExtraStorageCapacity(10000);
        for (int32_t uid = 301; uid <= 316; ++uid) {
            profile.setItemCount(uid, 5);
        }
        for (const int32_t uid : {1, 3, 4}) {
            profile.setItemCount(uid, 2);
        }
        for (const int32_t uid : {301, 315}) {
            profile.addTransportLoad(ProfileManager::kTruck, uid);
        }
        menu->showShop(1);
        frame();
        ShopUI* shop = menu->getShop();
        ASSERT_NE(shop, nullptr);
        for (int32_t uid = 301; uid <= 316; ++uid) {
            tesk::GUI::Window* row = hoverRow(*shop, uid);
            ASSERT_NE(row, nullptr) << uid << at;
            expectClear(*shop, *row, "the shop's row " + std::to_string(uid) + at);
            shop->onControlEvent(row, tesk::GUI::kEventLeave, 0, 0, 0);
        }
        auto* cells = dynamic_cast<tesk::GUI::List*>(shop->find("transport_list"));
        ASSERT_NE(cells, nullptr);
        for (Control* cell : cells->GetContainer()->children()) {
            if (nameOf(cell) != "transport_item") {
                continue;
            }
            int32_t x = 0, y = 0;
            centreOf(cell, x, y);
            shop->onControlEvent(cell, tesk::GUI::kEventEnter, x, y, 0);
            frame();
            expectClear(*shop, *cell, "the truck's cell" + at);
            shop->onControlEvent(cell, tesk::GUI::kEventLeave, x, y, 0);
        }
        shop->onControlEvent(shop->find("button_animals"), tesk::GUI::kEventClick, 0, 0, 0);
        frame();
        for (const int32_t uid : {1, 3, 4}) {
            tesk::GUI::Window* row = hoverRow(*shop, uid);
            ASSERT_NE(row, nullptr) << uid << at;
            expectClear(*shop, *row, "the shop's animal " + std::to_string(uid) + at);
            shop->onControlEvent(row, tesk::GUI::kEventLeave, 0, 0, 0);
        }
        menu->showShop(0);
        frame();
    }
}

// Every part of a shop's row and of a load's cell, the selected row's buttons and counts
// included, stands inside the cell's border; the "-" button's sign is as wide as the "+".
TEST_F(CardsFitTest, TheShopsCellsHoldTheirPartsInsideTheirBorders) {
    // The cells' rims, in pixels.
    constexpr float kRim = 3.0f;
    const auto expectInsideCell = [](Control& cell, const char* panelName, const std::string& where) {
        Control* panel = dynamic_cast<tesk::GUI::Window&>(cell).findControl(panelName);
        ASSERT_NE(panel, nullptr) << where;
        const tesk::Rect p = panel->GetAbsoluteRect();
        const tesk::Rect inner(p.left + kRim, p.top + kRim, p.right - kRim, p.bottom - kRim);
        for (Control* part : cell.GetContainer()->children()) {
            const std::string name = nameOf(part);
            if (!part->isVisible() || (name.rfind("panel_", 0) == 0 && name != "panel_count")) {
                continue;
            }
            tesk::Rect drawn = part->GetAbsoluteRect();
            if (auto* image = dynamic_cast<tesk::GUI::Image*>(part)) {
                if (!image->has_texture()) {
                    continue;
                }
                drawn = inkOf(*image);
            } else if (auto* label = dynamic_cast<tesk::GUI::Label*>(part)) {
                // A text by its letters.
                tesk::Rect cells;
                if (!labelText(*label, cells)) {
                    continue;
                }
                drawn = tesk::Rect(1e9f, 1e9f, -1e9f, -1e9f);
                for (const tesk::Rect& g : inkedGlyphs(label->get_current()->font, cells, label->get_text())) {
                    drawn = tesk::Rect(std::min(drawn.left, g.left), std::min(drawn.top, g.top),
                                       std::max(drawn.right, g.right), std::max(drawn.bottom, g.bottom));
                }
            }
            EXPECT_TRUE(inside(drawn, inner)) << where << ": " << name << " " << rectText(drawn)
                                              << " crosses the border of its cell " << rectText(p);
        }
    };
    for (const OfferedSize& size : kOfferedSizes) {
        rebuildAt(size.width, size.height);
        const std::string at = " at " + sizeText(size);
        profile.resetLevelState();
        profile.setTransportLevel(ProfileManager::kTruck, 1);
        profile.setExtraStorageCapacity(10000);
        for (int32_t uid = 301; uid <= 304; ++uid) {
            profile.setItemCount(uid, uid == 301 ? 100 : 3);
        }
        profile.addTransportLoad(ProfileManager::kTruck, 302);
        menu->showShop(1);
        frame();
        ShopUI* shop = menu->getShop();
        for (const int32_t uid : {301, 302}) {
            tesk::GUI::Window* row = hoverRow(*shop, uid);
            ASSERT_NE(row, nullptr);
            const std::string where = "the shop's row " + std::to_string(uid) + at;
            expectInsideCell(*row, "panel_select", where);
            auto* dec = dynamic_cast<tesk::GUI::Button*>(row->findControl("button_dec"));
            auto* inc = dynamic_cast<tesk::GUI::Button*>(row->findControl("button_inc"));
            ASSERT_TRUE(dec != nullptr && inc != nullptr) << where;
            tesk::Rect minus, plus;
            ASSERT_TRUE(captionText(*dec, minus) && captionText(*inc, plus)) << where;
            const auto inked = [](tesk::GUI::Button& button, const tesk::Rect& cells) {
                tesk::Rect all(1e9f, 1e9f, -1e9f, -1e9f);
                for (const tesk::Rect& g :
                     inkedGlyphs(button.get_current()->font, cells, button.get_captionBlock().get_text())) {
                    all = tesk::Rect(std::min(all.left, g.left), std::min(all.top, g.top), std::max(all.right, g.right),
                                     std::max(all.bottom, g.bottom));
                }
                return all;
            };
            const tesk::Rect minusInk = inked(*dec, minus), plusInk = inked(*inc, plus);
            EXPECT_GE(minusInk.right - minusInk.left, 0.8f * (plusInk.right - plusInk.left))
                << where << ": the \"-\" " << rectText(minusInk) << " is smaller than the \"+\" " << rectText(plusInk);
            shop->onControlEvent(row, tesk::GUI::kEventLeave, 0, 0, 0);
        }
        auto* cells = dynamic_cast<tesk::GUI::List*>(shop->find("transport_list"));
        ASSERT_NE(cells, nullptr);
        ASSERT_FALSE(cells->GetContainer()->children().empty());
        Control* loaded = cells->GetContainer()->children().front();
        expectInsideCell(*loaded, "panel_back", "the truck's first cell" + at);
        menu->showShop(0);
        frame();
    }
}

TEST_F(CardsFitTest, TheWellAndRecipeCardsKeepTheirPicturesAndCountsApartAndInside) {
    // Two sites: a smokehouse (one ingredient) and a grill (two).
    profile.setSlotBuilding(1, 175);
    profile.setSlotBuilding(2, 180);
    for (const OfferedSize& size : kOfferedSizes) {
        rebuildAt(size.width, size.height);
        const std::string at = " at " + sizeText(size);
        auto check = [&](Hint& hint, const std::string& what) {
            const std::string where = what + at;
            expectCardsFit({cardOf(hint)}, where, kCardBackdrops);
            for (int i = 1; i <= 3; ++i) {
                expectShapesKept(*hint.getIcon(i), where, false);
            }
            if (hint.getKind() != kHintProduction) {
                return;
            }
            // The production card's rings, arrow and timer stand apart, none over another's edge.
            std::vector<tesk::GUI::Image*> parts = {hint.getArrow(1), hint.getTimer(1)};
            for (int i = 1; i <= 3; ++i) {
                parts.push_back(hint.getBack(i));
            }
            const tesk::Rect box = hint.GetAbsoluteRect();
            const float gap = 0.02f * (box.bottom - box.top);
            for (size_t a = 0; a < parts.size(); ++a) {
                for (size_t b = a + 1; b < parts.size(); ++b) {
                    if (!parts[a]->isVisible() || !parts[b]->isVisible()) {
                        continue;
                    }
                    expectShapesKept(*parts[a], where, false);
                    const tesk::Rect one = inkOf(*parts[a]), other = inkOf(*parts[b]);
                    EXPECT_FALSE(overlapping(tesk::Rect(one.left - gap, one.top - gap, one.right + gap, one.bottom + gap),
                                             other))
                        << where << ": " << fileOf(parts[a]->get_texture()) << " " << rectText(one) << " and "
                        << fileOf(parts[b]->get_texture()) << " " << rectText(other) << " come within " << gap
                        << " pixels of each other";
                }
            }
        };
        HoverHintContent well;
        well.kind = kHintWell;
        well.title = "$build_well";
        well.level = 1;
        well.icons = {100, -1, -1};
        well.x = 0.3f;
        well.y = 0.3f;
        menu->showHoverHint(well);
        check(*menu->getHoverHint(), "the well's card");
        HoverHintContent fullWell = well;
        fullWell.kind = kHintWellTop;
        fullWell.level = 4;
        fullWell.text = "$well_4_description";
        fullWell.icons = {104, -1, -1};
        menu->showHoverHint(fullWell);
        check(*menu->getHoverHint(), "the full well's card");
        HoverHintContent smokehouse = well;
        smokehouse.kind = kHintProduction;
        smokehouse.title = "$build_smoker";
        smokehouse.icons = {316, -1, 317};
        smokehouse.time1 = 45000;
        menu->showHoverHint(smokehouse);
        check(*menu->getHoverHint(), "the smokehouse's card");
        HoverHintContent confectionery = smokehouse;
        confectionery.title = "$build_confectionery";
        confectionery.icons = {309, 314, 320};
        menu->showHoverHint(confectionery);
        check(*menu->getHoverHint(), "the confectionery's card");
        menu->showBoardHint(1, 176, 300.0f, 200.0f);
        check(*menu->getBoardHint(), "the smokehouse's recipe");
        menu->showBoardHint(2, 181, 300.0f, 200.0f);
        check(*menu->getBoardHint(), "the grill's recipe");
    }
}

// The messages that queue in the top right corner: a well gone dry (a text of two lines), a good
// and two goods missing. The text stands clear of the box's top edge and off the pictures.
TEST_F(CardsFitTest, AQueuedMessageKeepsItsTextOffItsEdgeAndItsPictures) {
    for (const OfferedSize& size : kOfferedSizes) {
        rebuildAt(size.width, size.height);
        const std::string at = " at " + sizeText(size);
        menu->addItemHint("well_dry", "$empty_well_popup", 100);
        menu->addItemHint("no_money", "$money_low_popup", 400);
        menu->UINotifications::addNoIngredientsHint("no_ingredients", 301, 302, nullptr);
        frame();
        for (const char* name : {"well_dry", "no_money", "no_ingredients"}) {
            NotifyControl* note = menu->findHint(name);
            ASSERT_NE(note, nullptr) << name;
            Hint& box = *note->getHint();
            // Each is measured where it shows, at the top of the window (the ones that wait for
            // their turn are kept above it).
            box.set_y(0.0f);
            const std::string where = std::string("the message ") + name + at;
            const Card card = cardOf(box);
            expectCardsFit({card}, where);
            for (int i : {1, 3}) {
                expectShapesKept(*box.getIcon(i), where, false);
            }
            tesk::Rect cells;
            ASSERT_TRUE(labelText(*box.getTitle(), cells)) << where;
            const float clear = 0.08f * (card.rect.bottom - card.rect.top);
            for (const tesk::Rect& letter :
                 inkedGlyphs(box.getTitle()->get_current()->font, cells, box.getTitle()->get_text())) {
                EXPECT_GE(letter.top, card.rect.top + clear)
                    << where << ": a letter " << rectText(letter) << " is jammed against the top of its box "
                    << rectText(card.rect);
            }
        }
    }
}

// A message comes into the top right corner whole: at every frame of its entry, as the game
// steps it, its box lies inside the window, and by its end it is drawn at full strength.
TEST_F(CardsFitTest, AQueuedMessageStandsWholeInTheWindowWhileItComesIn) {
    for (const OfferedSize& size : kOfferedSizes) {
        rebuildAt(size.width, size.height);
        const std::string at = " at " + sizeText(size);
        const tesk::Rect window(0.0f, 0.0f, float(size.width), float(size.height));
        menu->addItemHint("well_dry", "$empty_well_popup", 100);
        NotifyControl* note = menu->findHint("well_dry");
        ASSERT_NE(note, nullptr) << at;
        Hint& box = *note->getHint();
        int frames = 0;
        for (; frames < 400 && note->getSlideState() != NotifyControl::kResting; ++frames) {
            frame(16);
            const tesk::Rect r = box.GetAbsoluteRect();
            EXPECT_TRUE(inside(r, window)) << "the message" << at << ", frame " << frames << " of its entry: " << rectText(r)
                                           << " leaves the window";
        }
        EXPECT_EQ(note->getSlideState(), NotifyControl::kResting) << at;
        EXPECT_GT(frames, 10) << at << ": no entry to see";
        EXPECT_FLOAT_EQ(box.get_opacity(), 1.0f) << at;
    }
}

// The givers' portraits are cells of one atlas (the player's, a picture of its own, aside), each
// filled to its edges: drawn with smooth filtering, a cell read up to its border shows a line of
// its neighbour's last row (above the results board's portrait). Every portrait of the atlas is
// read at least half a texel inside its cell.
TEST_F(CardsFitTest, APortraitTakesNoLineFromItsNeighbourInTheAtlas) {
    for (const char* level : {"L1", "L8", "L13", "L21"}) {
        profile.setCurrentLevel(level);
        for (const char* name : {"goals-giver-icon", "results-giver-icon"}) {
            menu->showGoals(0);
            menu->showResults(false);
            menu->showGoals(1);
            menu->showResults(true);
            auto* portrait = dynamic_cast<tesk::GUI::Image*>(hud(name));
            ASSERT_NE(portrait, nullptr);
            ASSERT_TRUE(portrait->has_texture()) << level << " " << name;
            const auto cell = portrait->get_textureCoords();
            const auto drawn = portrait->get_drawCoords();
            if (cell[1].x == 0.0f && cell[1].y == 0.0f && cell[3].x == 1.0f && cell[3].y == 1.0f) {
                continue;  // a picture of its own (the player's portrait) has no neighbour
            }
            const float halfU = 0.5f / float(portrait->get_texture()->getWidth());
            const float halfV = 0.5f / float(portrait->get_texture()->getHeight());
            // Bottom-left, top-left, top-right, bottom-right.
            EXPECT_GE(drawn[1].x, cell[1].x + halfU - 1e-6f) << level << " " << name << ": the left edge";
            EXPECT_GE(drawn[1].y, cell[1].y + halfV - 1e-6f) << level << " " << name << ": the top edge";
            EXPECT_LE(drawn[3].x, cell[3].x - halfU + 1e-6f) << level << " " << name << ": the right edge";
            EXPECT_LE(drawn[3].y, cell[3].y - halfV + 1e-6f) << level << " " << name << ": the bottom edge";
        }
    }
}

TEST_F(CardsFitTest, AQuestionShowsATitleWhereItShowsATitleStrip) {
    for (const OfferedSize& size : kOfferedSizes) {
        rebuildAt(size.width, size.height);
        const std::string at = " at " + sizeText(size);
        for (const int kind : {GameMenu::kConfirmExit, GameMenu::kConfirmRestart}) {
            if (kind == GameMenu::kConfirmExit) {
                menu->confirmExit(true);
            } else {
                menu->confirmRestart(true);
            }
            frame();
            Popup* question = popup("confirmation", "confirmation-window");
            const std::string where = "question " + std::to_string(kind) + at;
            expectTitled(question, where);
            expectCardsFit(cardsOf(*question, false), where);
            expectShapesKept(*question, where, false);
        }
    }
}

}  // namespace
}  // namespace vek::test
