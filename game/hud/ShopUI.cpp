/*
 * Runs the shop window in three modes: loading goods from stock to sell, loading goods to buy, and
 * looking at what is stored. Opening the window dresses it for the current mode and ends by
 * building item rows and transport cells from the profile, so the mode has to be set first.
 * Pointer events all enter through one handler, which changes the transport load in the profile
 * and then redraws from it; the controls hold no counts of their own. The hovered row is
 * remembered in selected_ between the enter and leave events, and clicks on the row's buttons act
 * on that item.
 */
#include "hud/ShopUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "gui/Button.h"
#include "gui/CheckButton.h"
#include "gui/Container.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/List.h"
#include "gui/MenuManager.h"
#include "gui/ProgressBar.h"
#include "gui/Window.h"
#include "gui/font/Font.h"
#include "gui/font/Glyphs.h"
#include "gui/skin/SkinState.h"
#include "hud/GameMenu.h"
#include "hud/IconTables.h"
#include "hud/KeepSquare.h"
#include "hud/LockedControls.h"
#include "hud/Popup.h"
#include "level/GameController.h"
#include "level/GameStatus.h"
#include "level/IGameUICallback.h"
#include "model/ProfileManager.h"
#include "model/TextKeys.h"
#include "resource/ContentManager.h"
#include "sound/Sound.h"

namespace vek {

namespace {

using tesk::GUI::Control;

constexpr const char* kShop = "shop";
// Uids offered for buying, in the order their rows appear. fillLists still leaves out those the
// profile has not unlocked.
constexpr int32_t kBuyList[] = {308, 313, 318, 320, 322};
// These sizes serve twice, as the grid pitch in fillLists and as the size of each row in
// addItemRow. Change both uses together, or rows overlap or leave gaps.
constexpr float kRowWidth = 0.22978f;
constexpr float kSellRowHeight = 0.3146f;
constexpr float kBuyRowHeight = 0.28112f;

bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Null is accepted so that the result of a lookup can be passed straight in, whether or not the
// template has that control.
void setVisible(Control* control, bool shown) {
    if (control != nullptr) {
        control->set_visible(shown);
    }
}

// The cast gives null both for a missing control and for one that is not a label, so either case
// is skipped quietly.
void setLabel(Control* control, const char16_t* format, int32_t value) {
    if (auto* label = dynamic_cast<tesk::GUI::Label*>(control)) {
        label->set_text(format, value);
    }
}

// A count badge hugs its label: the label's text with a margin of five pixels at either end and
// two above and below (the glyph cell already holds room over and under the digits). The text's
// last line ends with the font's glyph cell, not with the layout's (taller) line step.
void follow(Control* panel, Control* label) {
    auto* text = dynamic_cast<tesk::GUI::Label*>(label);
    // A panel that has a container of its own is left as it stands; only plain panels are resized.
    if (panel == nullptr || text == nullptr || panel->GetContainer() != nullptr) {
        return;
    }
    tesk::Rect box = text->GetTextRect();
    // Swaps the last line's scaled step for the font's line height. With a line height of 20 and a
    // scaled step of 26, the bottom moves up by 6 pixels.
    if (const tesk::GUI::SkinState* state = text->get_current(); state != nullptr && state->font != nullptr) {
        box.bottom += state->font->get_lineHeight() - tesk::GUI::Glyphs::kLineStep * state->font->get_drawScale();
    }
    // The qualified call takes the base control's rectangle whatever Label itself may override, so
    // this is the label's box and not its text.
    const tesk::Rect own = text->Control::GetAbsoluteRect();
    const float w = own.right - own.left;
    const float h = own.bottom - own.top;
    // Width and height are divisors below, and a label without text has nothing to hug, so the
    // panel keeps its old rectangle in these cases.
    if (w <= 0.0f || h <= 0.0f || box.right <= box.left) {
        return;
    }
    // Fractions of the label's own parent: the label's rectangle maps its pixels there.
    const float sx = text->get_width() / w;
    // Units of the parent per pixel. A label 0.2 wide that is drawn 100 pixels wide gives 0.002
    // per pixel across, so the five pixel margin becomes 0.01.
    const float sy = text->get_height() / h;
    constexpr float kAcross = 5.0f;
    constexpr float kDown = 2.0f;
    // Text that starts 10 pixels inside the label, at 0.002 per pixel, puts the panel's left edge
    // at the label's x plus (10 - 5) * 0.002, or 0.01 further right.
    panel->set_rect(text->get_x() + (box.left - own.left - kAcross) * sx,
                    text->get_y() + (box.top - own.top - kDown) * sy, text->get_x() + (box.right - own.left + kAcross) * sx,
                    text->get_y() + (box.bottom - own.top + kDown) * sy);
}

}  // namespace

// The owner is used without a null test throughout, so it must be valid and outlive this object.
// The profile may be null: onShow, fillLists and onControlEvent then stop early.
ShopUI::ShopUI(GameMenu* owner, ProfileManager* profile)
    : tesk::GUI::MenuHandler(1), owner_(owner), profile_(profile) {
    clickSound_ = tesk::ContentManager::getInstance()->LoadSound("store/sounds/sfx_menu_click");
}

// Only stores the mode. Nothing is redrawn until onShow or fillLists runs, and names other than
// "mode" are ignored.
void ShopUI::setIntValue(const std::string& name, int32_t value) {
    if (name == "mode") {
        mode_ = value;
    }
}

int32_t ShopUI::getIntValue(const std::string& name) {
    return name == "mode" ? mode_ : 0;
}

// Searches the shop menu first and the pop-up's body second. The pop-up itself is asked of the
// owner and not of this method, which would call itself without end if the pop-up were missing.
Control* ShopUI::find(const char* name) const {
    if (Control* found = owner_->find(kShop, name)) {
        return found;
    }
    // The money line lives in the pop-up's body.
    auto* window = dynamic_cast<Popup*>(owner_->find(kShop, "shop_window"));
    return window != nullptr ? window->findInBody(name) : nullptr;
}

tesk::GUI::List* ShopUI::list(const char* name) const {
    return dynamic_cast<tesk::GUI::List*>(find(name));
}

// Finds a row by the name addItemRow gave it, "item_" and the uid, so the two formats must stay
// the same. Buying looks in its own list and the other modes share the sell list. Null means that
// no such row is on show, for example because the item belongs to the other tab.
tesk::GUI::Window* ShopUI::row(int32_t uid) const {
    tesk::GUI::List* rows = list(mode_ == kModeBuy ? "shop_list_buy" : "shop_list_sell");
    if (rows == nullptr) {
        return nullptr;
    }
    char name[32];
    std::snprintf(name, sizeof(name), "item_%d", uid);
    return dynamic_cast<tesk::GUI::Window*>(rows->GetContainer()->findControl(name));
}

// False in storage mode whatever the profile says, which is what keeps the row buttons and the
// send button from acting there.
bool ShopUI::ready() const {
    return profile_ != nullptr && (mode_ == kModeSell || mode_ == kModeBuy) && profile_->isTransportReady(mode_);
}

// Not the opposite of unlocked: without a callback this says false and unlocked says true, so both
// let the player through. With a callback each asks its own question, so one cannot stand in for
// the other's negation.
bool ShopUI::locked(int32_t lock) const {
    return owner_->callback() != nullptr && owner_->callback()->isLocked(lock);
}

bool ShopUI::unlocked(int32_t lock) const {
    return owner_->callback() == nullptr || owner_->callback()->isUnlocked(lock);
}

// Two uids have locks of their own and the rest share one: 302 gives 23, 308 gives 24, and 313,
// like any other, gives 22.
int32_t ShopUI::rowLock(int32_t uid) const {
    return uid == 302 ? 23 : uid == 308 ? 24 : 22;
}

void ShopUI::setStatus(int32_t status) {
    if (owner_->scene() != nullptr) {
        owner_->scene()->setStatus(static_cast<GameStatus>(status));
    }
}

// ---------------------------------------------------------------------------------------------
// Opening

void ShopUI::onShow() {
    auto* window = dynamic_cast<Popup*>(find("shop_window"));
    // Stopping here leaves the window as it was, since everything below needs both the pop-up and
    // the profile.
    if (window == nullptr || profile_ == nullptr) {
        tesk::Log::error("ShopUI::onShow() No pop-up 'shop_window'\n");
        return;
    }
    // The title stands high enough in its strip that a tail (the p of "Shop") keeps clear of the
    // money line under it at every window size.
    window->setCaptionMargins(0.0f, -0.035f, 0.0f, 0.0f);
    tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
    // The coin and the amount are made on the first show only and reused after that. A second pair
    // would carry the same names, and find could no longer tell them apart.
    if (!moneyLineMade_) {
        // In the pop-up's body, which is drawn over its header.
        tesk::GUI::Container* body = &window->getBody();
        auto* coin = new tesk::GUI::Image("coin_total", body);
        coin->set_image("store/textures/ui/coin");
        // The coordinates that placeMoneyLine sets on the coin are fractions, so the coin has to
        // be positioned in percents.
        coin->set_positioning(tesk::GUI::kPercents);
        window->addToBody(coin);
        auto* money = new tesk::GUI::Label("money_total", body);
        money->SetSkin(owner_->hudMenus().getSkin(), "label-large");
        money->SetProperty("align", "left");
        window->addToBody(money);
        moneyLineMade_ = true;
        placeMoneyLine(device->getWindowWidth(), device->getWindowHeight(), true);
    }
    // Stands outside the block above so that each opening shows the current money, not only the
    // first.
    setLabel(find("money_total"), u"%d", profile_->getMoney());
    // Loaded once and kept. If the template fails to load, hint_ stays null, showHint and hideHint
    // do nothing, and the next opening tries again.
    if (hint_ == nullptr) {
        hint_ = owner_->hudMenus().loadTemplateWindow("store/gui/hint_tmpl.ui", "shop_hint", this);
        if (hint_ != nullptr) {
            // A tooltip never takes the pointer from what it describes.
            hint_->set_focusable(false);
            hint_->set_visible(false);
            // The hint is a child of the pop-up, which lets showHint raise it over the pop-up's
            // other children.
            hint_->set_parent(window);
            window->addChild(hint_);
        }
    }
    window->SetProperty("caption", mode_ == kModeStorage ? "$build_storage" : "$shop");
    // True for storage mode too: storage shares the tabs, the list and the picture choice with
    // selling, and only buying differs.
    const bool sell = mode_ != kModeBuy;
    for (const char* name : {"button_products", "button_animals", "tab_line"}) {
        setVisible(find(name), sell);
    }
    char picture[64];
    if (sell) {
        const int32_t level = profile_->getTransportLevel(kModeSell);
        // Level 0 or a transport that is not ready falls back to the storage picture. A ready
        // transport of level 2 gives "store/textures/ui/shop/car_2".
        if (profile_->isTransportReady(kModeSell) && level != 0) {
            std::snprintf(picture, sizeof(picture), "store/textures/ui/shop/car_%d", level);
        } else {
            std::snprintf(picture, sizeof(picture), "store/textures/ui/shop/storage_4");
        }
    } else {
        // Level 0 is raised to 1, so the lowest name asked for is plane_1.
        std::snprintf(picture, sizeof(picture), "store/textures/ui/shop/plane_%d",
                      std::max(1, profile_->getTransportLevel(kModeBuy)));
    }
    if (auto* icon = dynamic_cast<tesk::GUI::Image*>(find("icon"))) {
        icon->set_image(picture);
    }
    if (auto* send = dynamic_cast<tesk::GUI::Button*>(find("button_shop_buy"))) {
        const int32_t level = profile_->getTransportLevel(sell ? kModeSell : kModeBuy);
        send->SetProperty("glyph", sendGlyph(sell, level, false).c_str());
        send->SetProperty("glyph-disabled", sendGlyph(sell, level, true).c_str());
    }
    // Storage mode sends nothing, so the price, the cells and the send button are hidden. They are
    // switched back on here when the window next opens in another mode.
    for (const char* name : {"total_price", "panel_price", "coin", "transport_list", "button_shop_buy"}) {
        setVisible(find(name), mode_ != kModeStorage);
    }
    setLabel(find("total_price"), u"%d", 0);
    // Comes last because it fills and sizes what the lines above have prepared, and shows the list
    // that fits the mode.
    fillLists();
}

// Builds the picture's name from three parts. A truck of level 3, disabled, gives
// "store/textures/ui/car_accept_disabled_3.png".
std::string ShopUI::sendGlyph(bool truck, int32_t level, bool disabled) {
    std::string name = std::string("store/textures/ui/") + (truck ? "car" : "plane") + "_accept" +
                       (disabled ? "_disabled" : "");
    // Levels up to 1 use the name without a number, and levels above 4 share the picture of level
    // 4.
    if (level > 1) {
        name += "_" + std::to_string(std::min(level, 4));
    }
    return name + ".png";
}

// Positions are fractions of the pop-up's body, and a negative y lies above its top edge, over the
// header. Certain exact window sizes have offsets of their own; any other size takes the defaults.
// fresh is true when onShow has just made the line and false on a resize, and some sizes use
// different numbers for the two.
void ShopUI::placeMoneyLine(int32_t width, int32_t height, bool fresh) {
    Control* coin = find("coin_total");
    Control* money = find("money_total");
    if (coin == nullptr || money == nullptr) {
        return;
    }
    coin->set_x(0.45435f);
    money->set_rect(0.49256f, -0.0599f, 0.49256f + 0.11783f, -0.0599f + 0.04991f);
    float coinY = -0.048f, coinW = 0.026f, coinH = 0.041f;
    const bool small = (width == 1024 && height == 768) || (width == 1366 && height == 768);
    if (small) {
        // At 1024 by 768 the coin's top is -0.039 when fresh and -0.047 after a resize; at 1366 by
        // 768 it is -0.035 and -0.048.
        coinY = fresh ? (width == 1024 ? -0.039f : -0.035f) : (width == 1024 ? -0.047f : -0.048f);
        coinW = 0.02184f;
        coinH = 0.03f;
        if (fresh) {
            money->set_rect(0.49f, -0.0509f, 0.49f + 0.11783f, -0.0509f + 0.04991f);
        } else if (width == 1366) {
            // Puts back the default coin size, so a resize to 1366 by 768 ends with exactly the
            // values a size without a case of its own gets.
            coinW = 0.026f;
            coinH = 0.041f;
        }
    } else if (width == 1280 && height == 720 && fresh) {
        coinW = 0.02184f;
        coinH = 0.03f;
    } else if (width == 1280 && height == 1024) {
        coinY = fresh ? -0.018f : -0.021f;
        coinW = 0.02184f;
        coinH = 0.03f;
        money->set_rect(0.49256f, -0.0299f, 0.49256f + 0.11783f, -0.0299f + 0.04991f);
    } else if (width == 1920 && height == 1080) {
        coinY = -0.005f;
        coinW = 0.02184f;
        coinH = 0.03f;
        money->set_rect(0.49256f, -0.02f, 0.49256f + 0.15f, -0.02f + 0.04991f);
    }
    // Has to be set before the measurement below, which reads how many pixels these fractions come
    // to in the current window.
    coin->set_rect(0.45435f, coinY, 0.45435f + coinW, coinY + coinH);
    // These fractions stretch with the window's shape: the coin stays round, as high as they
    // make it, about the same centre.
    const tesk::Rect drawn = coin->GetAbsoluteRect();
    // Both differences must be above zero: the width is a divisor, and a coin without area gives
    // no shape to correct.
    if (drawn.right > drawn.left && drawn.bottom > drawn.top) {
        // Scales the width by drawn height over drawn width. A coinW of 0.026 drawn 52 pixels wide
        // and 40 high becomes 0.026 * 40 / 52 = 0.02, and the left edge moves right by half the
        // difference, 0.003, to keep the centre.
        const float roundW = coinW * (drawn.bottom - drawn.top) / (drawn.right - drawn.left);
        coin->set_rect(0.45435f + (coinW - roundW) / 2.0f, coinY, 0.45435f + (coinW + roundW) / 2.0f, coinY + coinH);
    }
    coin->set_visible(true);
    money->set_visible(true);
}

// Before the first onShow there is no money line to place. Afterwards the line is placed with the
// resize offsets, and the amount is written again from the profile.
void ShopUI::onResize(int32_t width, int32_t height) {
    if (!moneyLineMade_) {
        return;
    }
    placeMoneyLine(width, height, false);
    if (profile_ != nullptr) {
        setLabel(find("money_total"), u"%d", profile_->getMoney());
    }
}

// Checks the tab lock on each update, so the animals tab opens as soon as the callback releases
// lock 20, without any event reaching the shop.
void ShopUI::update(tesk::GUI::Container*) {
    owner_->update(nullptr);
    Control* animals = find("button_animals");
    if (animals == nullptr) {
        return;
    }
    if (unlocked(20)) {
        animals->set_enabled(true);
        return;
    }
    // While the lock holds, products is forced on as well, so the pair of tabs is not left with
    // neither checked.
    animals->set_enabled(false);
    if (auto* products = dynamic_cast<tesk::GUI::CheckButton*>(find("button_products"))) {
        products->set_enabled(true);
        products->set_checked(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Lists and cells

void ShopUI::fillLists() {
    // Rebuilds the rows from the profile. New rows start unselected, so whatever enterRow had
    // switched on in an old row is gone after this call.
    setVisible(find("shop_window"), true);
    tesk::GUI::List* sell = list("shop_list_sell");
    tesk::GUI::List* buy = list("shop_list_buy");
    tesk::GUI::List* cells = list("transport_list");
    // Only the two item lists are required. The cells list may be missing, and each use of it
    // tests for that.
    if (sell == nullptr || buy == nullptr || profile_ == nullptr) {
        tesk::Log::error("ShopUI::fillLists() No shop lists\n");
        return;
    }
    // Rows and cells report their pointer events to the shop through their list's items.
    for (tesk::GUI::List* each : {sell, buy, cells}) {
        if (each != nullptr) {
            each->GetContainer()->setHandler(this);
        }
    }
    // Both lists are emptied, not just the one about to be filled, so no rows from an earlier mode
    // linger in the hidden list.
    sell->Clear();
    buy->Clear();
    // Rows stand in a grid of their own size.
    sell->set_cellSize(kRowWidth, kSellRowHeight);
    sell->set_layout(tesk::GUI::List::kGrid);
    buy->set_cellSize(kRowWidth, kBuyRowHeight);
    buy->set_layout(tesk::GUI::List::kGrid);
    // The list that gets padded at the end; only buy mode changes it.
    tesk::GUI::List* target = sell;
    if (mode_ == kModeSell || mode_ == kModeStorage) {
        setVisible(sell, true);
        setVisible(find("panel_sell"), true);
        setVisible(buy, false);
        setVisible(find("panel_buy"), false);
        auto* products = dynamic_cast<tesk::GUI::CheckButton*>(find("button_products"));
        auto* animals = dynamic_cast<tesk::GUI::CheckButton*>(find("button_animals"));
        // Both buttons are set from animalsTab_, so exactly one is checked, and that one is
        // brought in front of its neighbour.
        if (products != nullptr && animals != nullptr) {
            products->set_checked(!animalsTab_);
            animals->set_checked(animalsTab_);
            if (auto* tabs = dynamic_cast<tesk::GUI::Container*>(find("shop_window"))) {
                tabs->bringToFront(animalsTab_ ? static_cast<Control*>(animals) : static_cast<Control*>(products));
            }
        }
        if (animalsTab_) {
            // The animals tab covers uids 1 to 8 and the products tab 300 to 325. Items with a
            // count of zero get no row.
            for (int32_t uid = 1; uid <= 8; ++uid) {
                if (profile_->getItemCount(uid) > 0) {
                    addItemRow(sell, uid, profile_->getItemCount(uid), mode_);
                }
            }
        } else {
            for (int32_t uid = 300; uid <= 325; ++uid) {
                if (profile_->getItemCount(uid) >= 1) {
                    addItemRow(sell, uid, profile_->getItemCount(uid), mode_);
                }
            }
        }
    } else if (mode_ == kModeBuy) {
        target = buy;
        setVisible(buy, true);
        setVisible(find("panel_buy"), true);
        setVisible(sell, false);
        setVisible(find("panel_sell"), false);
        for (int32_t uid : kBuyList) {
            if (profile_->isPurchaseUnlocked(uid)) {
                // The count is passed as 0 because a buy row hides its count badge.
                addItemRow(buy, uid, 0, kModeBuy);
            }
        }
    }
    // Fills up to kRows with empty rows; a list that already has that many gets none. n counts
    // attempts and does not read the list again, so the loop ends even when the template cannot be
    // loaded.
    for (size_t n = target->GetContainer()->children().size(); n < static_cast<size_t>(kRows); ++n) {
        addItemRow(target, 0, 0, mode_);
    }
    updateTransportSpace();
    fillTransportCells();
}

// Makes one row and adds it to the list. The name "item_" and the uid is how row finds it again
// and how onControlEvent gets the uid back from an event. Uid 0 makes an empty padding row.
void ShopUI::addItemRow(tesk::GUI::List* rows, int32_t uid, int32_t count, int32_t type) {
    char name[32];
    std::snprintf(name, sizeof(name), "item_%d", uid);
    tesk::GUI::Window* item = owner_->hudMenus().loadTemplateWindow("store/gui/shop_item_tmpl.ui", name, this);
    if (item == nullptr) {
        return;
    }
    rows->AddItem(item);
    item->set_width(kRowWidth);
    item->set_height(type == kModeBuy ? kBuyRowHeight : kSellRowHeight);
    // Rows of the two lists differ in height, and the window's shape changes them too.
    keepSquare(*item, {"item", "image_free", "price_coin", "button_dec", "button_inc"});
    if (uid == 0) {
        for (Control* part : item->children()) {
            // A part may have no name, and strcmp must not be given null, so such a part compares
            // as an empty name and is hidden.
            const char* partName = part->get_name() != nullptr ? part->get_name() : "";
            part->set_visible(std::strcmp(partName, "panel_free") == 0 || std::strcmp(partName, "image_free") == 0);
        }
        return;
    }
    // This picture is also a click target: onControlEvent treats a click on "item" like one on
    // "button_all".
    if (auto* icon = dynamic_cast<tesk::GUI::Image*>(item->findControl("item"))) {
        icon->set_texture(getItemIcon(uid));
    }
    setLabel(item->findControl("price"), u"%d", profile_->getPrice(uid));
    setLabel(item->findControl("count"), u"%d", count);
    setVisible(item->findControl("panel_free"), false);
    setVisible(item->findControl("image_free"), false);
    setVisible(item->findControl("panel_notselect"), true);
    // The selected look and the buttons stay hidden until enterRow shows them.
    for (const char* part : {"panel_select", "count_select", "button_dec", "button_inc", "button_all"}) {
        setVisible(item->findControl(part), false);
    }
    if (type == kModeBuy) {
        setVisible(item->findControl("panel_count"), false);
        setVisible(item->findControl("count"), false);
    } else {
        // Comes after the row has been added and sized and the count written, because follow
        // measures the label's drawn box and its text.
        follow(item->findControl("panel_count"), item->findControl("count"));
    }
}

// Puts the same record on the cell and on its two inner parts. An event names only the control it
// hit: hovering reports the cell, while a click reports the icon or the overlay, and each must
// lead back to the same load line.
void ShopUI::setCell(tesk::GUI::Window* cell, const CellRecord& record) {
    cell->set_userData(&record, sizeof(record));
    for (const char* part : {"transport_cell_icon", "transport_cell_free"}) {
        if (Control* control = cell->findControl(part)) {
            control->set_userData(&record, sizeof(record));
        }
    }
}

// Makes three runs of cells that share the counter made: one per load line, then empty ones up to
// the slot count, then free ones up to kCells. Two load lines with five slots give two filled
// cells and three empty ones before the free run. The three names matter: onControlEvent reacts
// only to "transport_item", and showHint treats the other two as places it may cover.
void ShopUI::fillTransportCells() {
    tesk::GUI::List* cells = list("transport_list");
    if (cells == nullptr || profile_ == nullptr || mode_ == kModeStorage || mode_ == kModeNone) {
        return;
    }
    cells->Clear();
    // Two rows of cells fill the list's height exactly: a taller pitch would cut the second row
    // at the list's bottom and leave a slider for it.
    cells->set_cellSize(0.249f, 0.5f);
    cells->set_layout(tesk::GUI::List::kGrid);
    cells->GetContainer()->setHandler(this);
    int made = 0;
    int32_t index = 0;
    for (const TransportLoadLine& line : profile_->getTransportLoad(mode_)) {
        tesk::GUI::Window* cell =
            owner_->hudMenus().loadTemplateWindow("store/gui/shop_transport_item_tmpl.ui", "transport_item", this);
        if (cell == nullptr) {
            return;
        }
        cells->AddItem(cell);
        // A cell is wider than high, and the window's shape changes it too.
        keepSquare(*cell, {"transport_cell_icon", "transport_cell_free"});
        if (auto* icon = dynamic_cast<tesk::GUI::Image*>(cell->findControl("transport_cell_icon"))) {
            icon->set_texture(getItemIcon(line.uid));
        }
        setLabel(cell->findControl("count"), u"%d", line.count);
        // follow reads the label's text box, so the count has to be written first.
        follow(cell->findControl("panel_count"), cell->findControl("count"));
        setVisible(cell->findControl("transport_cell_free"), false);
        setVisible(cell->findControl("panel_free"), false);
        setVisible(cell->findControl("image_free"), false);
        CellRecord record;
        // The line's place in the load as it is now. removeTransportLoadAt takes this index, so
        // the cells must be rebuilt after any change to the load, or a click would remove a
        // different line.
        record.index = index++;
        record.uid = line.uid;
        record.filled = 1;
        setCell(cell, record);
        ++made;
    }
    // Stops at the slot count or at kCells, whichever is lower. If the load already fills the
    // slots, this run makes nothing.
    for (; made < profile_->getTransportSlotCount(mode_) && made < kCells; ++made) {
        tesk::GUI::Window* cell = owner_->hudMenus().loadTemplateWindow("store/gui/shop_transport_item_tmpl.ui",
                                                                       "transport_item_empty", this);
        if (cell == nullptr) {
            return;
        }
        cells->AddItem(cell);
        cell->set_width(0.23809f);
        cell->set_height(0.46445f);
        setLabel(cell->findControl("count"), u"%d", 0);
        for (const char* part : {"panel_count", "count", "panel_free", "image_free"}) {
            setVisible(cell->findControl(part), false);
        }
        if (Control* free = cell->findControl("transport_cell_free")) {
            // The overlay is disabled as well as hidden, since an empty slot has nothing for a
            // click to remove.
            free->set_enabled(false);
            free->set_visible(false);
        }
        setCell(cell, CellRecord{});
    }
    // Cells past the slot count show only their free panel and picture.
    for (; made < kCells; ++made) {
        tesk::GUI::Window* cell = owner_->hudMenus().loadTemplateWindow("store/gui/shop_transport_item_tmpl.ui",
                                                                       "transport_item_free", this);
        if (cell == nullptr) {
            return;
        }
        cells->AddItem(cell);
        setVisible(cell->findControl("panel_free"), true);
        setVisible(cell->findControl("image_free"), true);
        for (const char* part : {"panel_back", "transport_cell_icon", "transport_cell_free", "panel_count", "count"}) {
            setVisible(cell->findControl(part), false);
        }
        setCell(cell, CellRecord{});
    }
}

// Keeps the bar honest at both ends: a small load still shows, and a nearly full one does not look
// full. 0.01 becomes 0.044, 0.98 becomes 0.95 unless full is set, and exactly 0 stays 0.
float ShopUI::barValue(float fill, bool full) {
    if (fill > 0.0f && fill < 0.044f) {
        return 0.044f;
    }
    if (fill > 0.95f && !full) {
        return 0.95f;
    }
    return fill;
}

void ShopUI::updateTransportSpace() {
    auto* bar = dynamic_cast<tesk::GUI::ProgressBar*>(find("transport_space"));
    if (profile_ == nullptr) {
        return;
    }
    float fill = 0.0f;
    bool full = false;
    if (mode_ == kModeStorage) {
        const int32_t capacity = profile_->getStorageCapacity() + profile_->getExtraStorageCapacity();
        const int32_t used = profile_->getUsedStorage();
        // The cast comes before the division, which would otherwise drop the fraction: 30 of 120
        // gives 0.25. No capacity at all counts as an empty bar.
        fill = capacity > 0 ? static_cast<float>(used) / static_cast<float>(capacity) : 0.0f;
        full = capacity > 0 && used >= capacity;
    } else if (mode_ == kModeSell || mode_ == kModeBuy) {
        const bool loaded = !profile_->isTransportEmpty(mode_);
        // Selling asks for no money up front. Buying needs a load worth no more than the player
        // has, and an exact match is enough.
        const bool payable = mode_ == kModeSell || profile_->getTransportLoadValue(mode_) <= profile_->getMoney();
        if (Control* send = find("button_shop_buy")) {
            send->set_enabled(loaded && payable);
        }
        fill = profile_->getTransportLoadRatio(mode_);
        full = profile_->isTransportFull(mode_);
    }
    // Tested only here, so a missing bar does not stop the send button from being updated above.
    if (bar != nullptr) {
        bar->set_value(barValue(fill, full));
    }
}

// Brings the selected row, the total and the button states in line with the load. It does nothing
// while no row is selected, which is why refresh updates the bar separately.
void ShopUI::updateSelection() {
    if (mode_ == kModeStorage || selected_ == 0 || profile_ == nullptr) {
        return;
    }
    tesk::GUI::Window* item = row(selected_);
    if (item == nullptr) {
        updateTransportSpace();
        return;
    }
    int32_t c = profile_->getTransportLoadCount(mode_, selected_);
    // c is how many are loaded and d the most that can be. Buying has no stock to limit it, so d
    // stays 1000; selling uses the stock. With 12 in stock and 5 loaded, the row shows 7 and
    // "5/12".
    int32_t d = 1000;
    if (mode_ == kModeSell) {
        d = profile_->getItemCount(selected_);
        setLabel(item->findControl("count"), u"%d", d - c);
    }
    if (auto* label = dynamic_cast<tesk::GUI::Label*>(item->findControl("count_select"))) {
        label->set_text(u"%d/%d", c, d);
    }
    setLabel(find("total_price"), u"%d", profile_->getTransportLoadValue(mode_));
    if (Control* dec = item->findControl("button_dec")) {
        dec->set_enabled(c > 0);
    }
    // Adding stops when the transport is full or when the loaded count has reached d.
    const bool more = !profile_->isTransportFull(mode_) && c != d;
    for (const char* part : {"button_inc", "button_all"}) {
        if (Control* button = item->findControl(part)) {
            button->set_enabled(more);
        }
    }
    updateTransportSpace();
}

// Updates the rows in place instead of rebuilding them as fillLists does, so the row under the
// pointer keeps its selected look and its buttons between clicks.
void ShopUI::refresh() {
    updateSelection();
    updateTransportSpace();
    fillTransportCells();
}

void ShopUI::selectItem(int32_t uid) {
    setVisible(find("shop_window"), true);
    if (mode_ != kModeSell && mode_ != kModeBuy) {
        return;
    }
    if (row(uid) == nullptr) {
        return;
    }
    // The negative position tells enterRow to select without a hint, as there is no pointer to
    // place one by.
    enterRow(uid, -1.0f, -1.0f);
}

// ---------------------------------------------------------------------------------------------
// Hints

void ShopUI::showHint(float x, float y, const tesk::WString& text, Control* over) {
    if (hint_ == nullptr) {
        return;
    }
    tesk::DeviceManager* device = tesk::DeviceManager::getInstance();
    const float screenWidth = static_cast<float>(device->getWindowWidth());
    const float screenHeight = static_cast<float>(device->getWindowHeight());
    // Pixels from here on: the pointer's position, the window's size and the final shift at the
    // end are all in the same unit.
    hint_->set_positioning(tesk::GUI::kAbsolute);
    hint_->set_x(x + 50.0f);
    hint_->set_y(y + 32.0f);
    hint_->set_width(screenWidth - x);
    hint_->set_height(10.0f);
    hint_->set_visible(true);
    auto* window = dynamic_cast<tesk::GUI::Container*>(find("shop_window"));
    if (window != nullptr) {
        window->bringToFront(hint_);
    }
    auto* label = dynamic_cast<tesk::GUI::Label*>(hint_->findControl("text"));
    if (label == nullptr) {
        return;
    }
    label->set_text(text.c_str());
    Control* bubble = hint_->findControl("panel_back");
    if (bubble == nullptr) {
        return;
    }
    // The text must be in place before this, because the bubble takes its size from it, and every
    // candidate position below is worked out from that size.
    follow(bubble, label);

    // The bubble first stands below and right of the pointer. Where it would cover what the
    // pointer is over (a row with its "+", "-" and "all"), another full row or cell of that list, a
    // button of the shop, or leave the window, it goes to the nearest of: above or below what the
    // pointer is over, into an empty row or cell of that list, beside the list, beside or above or
    // below the list's frame, beside the shop. Of those it takes one that also keeps clear of every
    // frame's border where there is one: a name tag that sits on a row's, a cell's or a frame's
    // edge reads as part of it. Moving the hint moves its bubble rigidly.
    const tesk::Rect first = bubble->GetAbsoluteRect();
    const float w = first.right - first.left;
    const float h = first.bottom - first.top;
    struct Spot {
        float left, top;
    };
    // The first entry is the preferred place, next to the pointer. It keeps its position at the
    // front when the others are sorted.
    std::vector<Spot> spots = {{first.left, first.top}};
    std::vector<tesk::Rect> keepClear;
    // The frames a tag must not sit on: the shop's own border and its panels.
    std::vector<tesk::Rect> frames;
    if (window != nullptr) {
        frames.push_back(find("shop_window")->GetAbsoluteRect());
        visiblePanels(*window, frames);
    }
    if (over != nullptr) {
        const tesk::Rect under = over->GetAbsoluteRect();
        // The top edge that centres the bubble on the control. For a control from 100 to 160 and a
        // bubble 20 high it is (100 + 160 - 20) / 2 = 120.
        float middle = (under.top + under.bottom - h) / 2.0f;
        spots.push_back({under.left, under.top - h - kHintGap});
        spots.push_back({under.left, under.bottom + kHintGap});
        keepClear.push_back(under);
        if (tesk::GUI::List* holder = listHolding(over)) {
            // Used to keep middle within the list. The inner max matters when the list is shorter
            // than the bubble: std::clamp requires its lower bound not to exceed its upper one.
            const tesk::Rect rows = holder->tesk::GUI::Control::GetAbsoluteRect();
            // Beside the list, level with what of the row the list shows (a row half out of its
            // view shows only its top).
            middle = std::clamp(middle, rows.top, std::max(rows.top, rows.bottom - h));
            // An empty row or cell holds nothing to read: the bubble may lie on it, next to what
            // it names, rather than far off beside the list.
            std::vector<tesk::Rect> empties;
            for (Control* item : holder->GetContainer()->children()) {
                const char* name = item->get_name() != nullptr ? item->get_name() : "";
                const bool empty = std::strcmp(name, "item_0") == 0 || std::strcmp(name, "transport_item_free") == 0 ||
                                   std::strcmp(name, "transport_item_empty") == 0;
                // The row under the pointer is in keepClear already, and hidden rows cover nothing
                // that has to stay readable.
                if (item != over && item->isVisible()) {
                    (empty ? empties : keepClear).push_back(item->GetAbsoluteRect());
                }
            }
            for (const tesk::Rect& empty : empties) {
                // Centred on the empty row, though a wide bubble may stick out of it; fits still
                // checks it against the neighbours.
                spots.push_back({(empty.left + empty.right - w) / 2.0f, (empty.top + empty.bottom - h) / 2.0f});
            }
            spots.push_back({rows.left - w - kHintGap, middle});
            spots.push_back({rows.right + kHintGap, middle});
            // The list's frame: the smallest frame round it.
            const tesk::Rect* frame = nullptr;
            // Compares areas among the frames that enclose the list, so a 200 by 150 panel inside
            // a 400 by 300 shop wins. The pointer stays valid because frames does not grow after
            // this.
            for (const tesk::Rect& f : frames) {
                const bool round = f.left <= rows.left && f.top <= rows.top && f.right >= rows.right && f.bottom >= rows.bottom;
                if (round && (frame == nullptr || (f.right - f.left) * (f.bottom - f.top) <
                                                      (frame->right - frame->left) * (frame->bottom - frame->top))) {
                    frame = &f;
                }
            }
            if (frame != nullptr) {
                spots.push_back({frame->left - w - kHintGap, middle});
                spots.push_back({frame->right + kHintGap, middle});
                spots.push_back({under.left, frame->top - h - kHintGap});
                spots.push_back({under.left, frame->bottom + kHintGap});
            }
        }
        if (window != nullptr) {
            const tesk::Rect shopRect = find("shop_window")->GetAbsoluteRect();
            spots.push_back({shopRect.left - w - kHintGap, middle});
            spots.push_back({shopRect.right + kHintGap, middle});
        }
    }
    if (over != nullptr) {
        const tesk::Rect under = over->GetAbsoluteRect();
        // Measured from centre to centre, so large and small gaps on any side compare fairly.
        const auto distance = [&](const Spot& spot) {
            return std::hypot(spot.left + w / 2.0f - (under.left + under.right) / 2.0f,
                              spot.top + h / 2.0f - (under.top + under.bottom) / 2.0f);
        };
        // Starts at the second entry to leave the preferred place first. The stable sort keeps
        // equally distant places in the order they were added.
        std::stable_sort(spots.begin() + 1, spots.end(),
                         [&](const Spot& a, const Spot& b) { return distance(a) < distance(b); });
    }
    if (window != nullptr) {
        visibleButtons(*window, keepClear);
    }
    // Used only for the fallback: pulls a place into the window on both axes. The max keeps the
    // bounds in order when the bubble is larger than the window.
    auto onScreen = [&](const Spot& spot) {
        return Spot{std::clamp(spot.left, 0.0f, std::max(screenWidth - w, 0.0f)),
                    std::clamp(spot.top, 0.0f, std::max(screenHeight - h, 0.0f))};
    };
    // A place fits when it lies in the window and overlaps nothing in keepClear. The comparisons
    // are strict, so a bubble that ends at 200 may touch a row that starts at 200.
    auto fits = [&](const Spot& spot) {
        if (spot.top < 0.0f || spot.top + h > screenHeight || spot.left < 0.0f || spot.left + w > screenWidth) {
            return false;
        }
        return std::none_of(keepClear.begin(), keepClear.end(), [&](const tesk::Rect& b) {
            return spot.left < b.right && b.left < spot.left + w && spot.top < b.bottom && b.top < spot.top + h;
        });
    };
    // Wholly inside each frame or wholly outside it, a gap off its edge.
    auto clearOfBorders = [&](const Spot& spot) {
        return std::all_of(frames.begin(), frames.end(), [&](const tesk::Rect& f) {
            const bool within = spot.left >= f.left + kHintGap && spot.top >= f.top + kHintGap &&
                                spot.left + w <= f.right - kHintGap && spot.top + h <= f.bottom - kHintGap;
            const bool apart = spot.left >= f.right + kHintGap || spot.left + w <= f.left - kHintGap ||
                               spot.top >= f.bottom + kHintGap || spot.top + h <= f.top - kHintGap;
            return within || apart;
        });
    };
    // Stays in use when neither pass below finds a place, so the hint still appears, even if it
    // covers something.
    Spot chosen = onScreen(spots.front());
    bool found = false;
    // The first pass insists on clear borders and the second drops that wish. Not covering rows
    // and buttons is required in both.
    for (const bool borders : {true, false}) {
        for (const Spot& spot : spots) {
            // Only the horizontal position is pulled in. A left of -30 becomes 0, but a top of -30
            // is refused by fits, because sliding it down would push the bubble onto the very row
            // it describes.
            const Spot placed = {std::clamp(spot.left, 0.0f, std::max(screenWidth - w, 0.0f)), spot.top};
            if (fits(placed) && (!borders || clearOfBorders(placed))) {
                chosen = placed;
                found = true;
                break;
            }
        }
        if (found) {
            break;
        }
    }
    // The bubble was measured at first, so the hint moves by the difference: from 300 to a chosen
    // 120 its x drops by 180 and the bubble goes with it.
    hint_->set_x(hint_->get_x() + chosen.left - first.left);
    hint_->set_y(hint_->get_y() + chosen.top - first.top);
}

// Looks only at direct items of the three lists. Null means the control stands on its own, such as
// the space bar, and showHint then tries no places tied to a list.
tesk::GUI::List* ShopUI::listHolding(const Control* item) const {
    for (const char* name : {"shop_list_sell", "shop_list_buy", "transport_list"}) {
        tesk::GUI::List* holder = list(name);
        if (holder == nullptr) {
            continue;
        }
        const auto& items = holder->GetContainer()->children();
        if (std::find(items.begin(), items.end(), item) != items.end()) {
            return holder;
        }
    }
    return nullptr;
}

// Collects button rectangles at any depth and adds them to what out already holds, since showHint
// passes a list that has entries. A hidden control is skipped with all its contents, and the hint
// is skipped so that it does not avoid itself.
void ShopUI::visibleButtons(tesk::GUI::Container& container, std::vector<tesk::Rect>& out) const {
    for (Control* child : container.children()) {
        if (child == nullptr || child == hint_ || !child->isVisible()) {
            continue;
        }
        if (dynamic_cast<tesk::GUI::Button*>(child) != nullptr) {
            out.push_back(child->GetAbsoluteRect());
        }
        if (child->IsContainer() && child->GetContainer() != nullptr) {
            visibleButtons(*child->GetContainer(), out);
        }
    }
}

void ShopUI::visiblePanels(tesk::GUI::Container& container, std::vector<tesk::Rect>& out) const {
    for (Control* child : container.children()) {
        if (child == nullptr || child == hint_ || !child->isVisible()) {
            continue;
        }
        // Goes by the control's kind and not its class. The walk then continues inside the panel,
        // so nested panels are collected too, which lets showHint pick the smallest one round a
        // list.
        if (child->get_kind() == tesk::GUI::kKindPanel) {
            out.push_back(child->GetAbsoluteRect());
        }
        // Lists are recognised first and their items walked through the inner container, without
        // relying on IsContainer.
        if (auto* holder = dynamic_cast<tesk::GUI::List*>(child)) {
            visiblePanels(*holder->GetContainer(), out);
        } else if (child->IsContainer() && child->GetContainer() != nullptr) {
            visiblePanels(*child->GetContainer(), out);
        }
    }
}

void ShopUI::hideHint() {
    if (hint_ != nullptr) {
        hint_->set_visible(false);
    }
}

// Gives text such as "30 / 120". Digits, spaces and the slash are plain ASCII, so widening
// character by character is enough. The profile is not tested here; onControlEvent has done that
// before calling.
tesk::WString ShopUI::spaceText() const {
    int32_t used = 0, total = 0;
    if (mode_ == kModeStorage) {
        used = profile_->getUsedStorage();
        total = profile_->getStorageCapacity() + profile_->getExtraStorageCapacity();
    } else {
        used = profile_->getTransportLoadSize(mode_);
        total = profile_->getTransportCapacity(mode_);
    }
    const std::string text = std::to_string(used) + " / " + std::to_string(total);
    return tesk::WString(text.begin(), text.end());
}

// ---------------------------------------------------------------------------------------------
// Events

void ShopUI::enterRow(int32_t uid, float x, float y) {
    // An empty row (uid 0) pads the list: there is nothing in it to select.
    if (mode_ == kModeStorage || !ready() || uid == 0) {
        return;
    }
    // Stored before the lock is tested: a locked row loses its highlight and hint, but clicks in
    // it go by locks of their own and still need to know the item.
    selected_ = uid;
    if (locked(rowLock(uid))) {
        return;
    }
    tesk::GUI::Window* item = row(uid);
    if (item == nullptr) {
        return;
    }
    setVisible(item->findControl("panel_notselect"), false);
    setVisible(item->findControl("panel_select"), true);
    // Only selling has a stock to count against, so the loaded and total pair stays hidden when
    // buying.
    if (mode_ == kModeSell) {
        setVisible(item->findControl("count_select"), true);
    }
    // Runs before the buttons are shown, so they appear with the right enabled state.
    updateSelection();
    for (const char* part : {"button_dec", "button_inc", "button_all"}) {
        setVisible(item->findControl(part), true);
    }
    if (x >= 0.0f) {
        showHint(x, y, entityTextKey(uid), item);
    }
}

// Undoes what enterRow showed. The selection is cleared even for a locked row, because enterRow
// sets it there too.
void ShopUI::leaveRow(int32_t uid) {
    if (mode_ == kModeStorage || !ready() || uid == 0) {
        return;
    }
    if (!locked(rowLock(uid))) {
        if (tesk::GUI::Window* item = row(uid)) {
            setVisible(item->findControl("panel_notselect"), true);
            for (const char* part : {"panel_select", "count_select", "button_dec", "button_inc", "button_all"}) {
                setVisible(item->findControl(part), false);
            }
        }
        hideHint();
    }
    selected_ = 0;
}

// Checks the size and then the tag before accepting the bytes as a record; on failure out is left
// untouched. The bytes are copied because a byte buffer need not be aligned for the record's type.
bool ShopUI::readCell(const Control* control, CellRecord& out) {
    const std::vector<uint8_t>* data = control != nullptr ? control->get_userData() : nullptr;
    if (data == nullptr || data->size() != sizeof(CellRecord)) {
        return false;
    }
    CellRecord record;
    std::memcpy(&record, data->data(), sizeof(record));
    if (record.tag != kCellTag) {
        return false;
    }
    out = record;
    return true;
}

void ShopUI::onControlEvent(Control* control, int32_t event, int32_t a, int32_t b, int32_t c) {
    if (control == nullptr || control->get_name() == nullptr || profile_ == nullptr) {
        return;
    }
    const char* name = control->get_name();
    // The callback hears of each event before the lock test below, so it is also told about
    // controls that are locked.
    if (owner_->callback() != nullptr) {
        owner_->callback()->onUIEvent(control, event, a, b, c);
    }
    if (LockedControls::getInstance()->isLocked(name)) {
        return;
    }
    const float x = static_cast<float>(a), y = static_cast<float>(b);
    int32_t uid = 0;
    // "item_308" gives uid 308. The plain name "item" does not match, so the icon inside a row is
    // not taken for a row. "item_0" does match, and enterRow and leaveRow turn it away.
    const bool isRow = std::sscanf(name, "item_%d", &uid) == 1 && startsWith(name, "item_");
    const bool isCell = std::strcmp(name, "transport_item") == 0;
    switch (event) {
        // Only a click leaves the switch for the code below it; the other events are finished
        // inside their cases.
        case tesk::GUI::kEventClick:
            break;
        case tesk::GUI::kEventEnter:
        // The disabled variants are handled alike, so hints also work over controls that cannot be
        // clicked.
        case tesk::GUI::kEventDisabledEnter:
            if (isRow) {
                enterRow(uid, x, y);
            } else if (isCell) {
                CellRecord record;
                if (!locked(28) && readCell(control, record) && record.filled != 0) {
                    if (auto* window = dynamic_cast<tesk::GUI::Window*>(control)) {
                        setVisible(window->findControl("transport_cell_free"), true);
                    }
                    showHint(x, y, entityTextKey(record.uid), control);
                }
            } else if (std::strcmp(name, "transport_space") == 0) {
                showHint(x, y, spaceText(), control);
            }
            return;
        case tesk::GUI::kEventMove:
        case tesk::GUI::kEventDisabledMove:
            // Follows the pointer while it stays in the row, and only if enterRow has recorded a
            // selection.
            if (isRow && selected_ != 0 && !locked(rowLock(selected_))) {
                showHint(x, y, entityTextKey(selected_), control);
            } else if (isCell) {
                CellRecord record;
                if (!locked(28) && readCell(control, record) && record.filled != 0) {
                    showHint(x, y, entityTextKey(record.uid), control);
                }
            } else if (std::strcmp(name, "transport_space") == 0) {
                showHint(x, y, spaceText(), control);
            }
            return;
        case tesk::GUI::kEventLeave:
        case tesk::GUI::kEventDisabledLeave:
            if (isRow) {
                leaveRow(uid);
            } else if (isCell) {
                if (!locked(28)) {
                    if (auto* window = dynamic_cast<tesk::GUI::Window*>(control)) {
                        setVisible(window->findControl("transport_cell_free"), false);
                    }
                    hideHint();
                }
            } else if (std::strcmp(name, "transport_space") == 0) {
                hideHint();
            }
            return;
        case tesk::GUI::kEventDisabledClick:
            // A click on the disabled send button points at the cause, using the same conditions
            // that updateTransportSpace disables it by: an empty load gets an arrow at an empty
            // cell, and too little money one at the coin.
            if (std::strcmp(name, "button_shop_buy") == 0 && unlocked(21)) {
                if (profile_->isTransportEmpty(mode_)) {
                    tesk::GUI::List* cells = list("transport_list");
                    Control* empty = cells != nullptr ? cells->GetContainer()->findControl("transport_item_empty") : nullptr;
                    owner_->addControlArrow(1, "notify_shop_empty_transport", nullptr, empty, 3);
                } else if (mode_ == kModeBuy && profile_->getTransportLoadValue(mode_) > profile_->getMoney()) {
                    owner_->addControlArrow(1, "notify_shop_no_money", nullptr, find("coin_total"), 3);
                }
            }
            return;
        default:
            return;
    }
    // Clicks.
    if (std::strcmp(name, "button_shop_buy") == 0) {
        if (unlocked(21) && ready()) {
            setStatus(mode_ == kModeSell ? GAME_STATUS_SHOP_SELL_CLOSE : GAME_STATUS_SHOP_BUY_CLOSE);
            profile_->sendTransport(mode_);
        }
    } else if (std::strcmp(name, "shop_window-close") == 0) {
        if (unlocked(19)) {
            if (ready()) {
                // Goods picked but not sent are dropped from the load on closing.
                profile_->clearTransportLoad(mode_);
            }
            // Storage mode closes with the same status as selling.
            setStatus(mode_ == kModeBuy ? GAME_STATUS_SHOP_BUY_CLOSE : GAME_STATUS_SHOP_SELL_CLOSE);
        }
    } else if (std::strcmp(name, "button_products") == 0 || std::strcmp(name, "button_animals") == 0) {
        if (unlocked(20)) {
            // Only the flag is set here; fillLists then sets the checked state of both buttons
            // from it.
            animalsTab_ = std::strcmp(name, "button_animals") == 0;
            fillLists();
        }
    } else if (std::strcmp(name, "transport_cell_free") == 0 || std::strcmp(name, "transport_cell_icon") == 0) {
        CellRecord record;
        // The record is read into a local before anything changes, because the cells are rebuilt
        // below and the clicked control may not last.
        if (!locked(26) && readCell(control, record) && record.filled != 0) {
            profile_->removeTransportLoadAt(record.index, mode_);
            fillTransportCells();
            fillLists();
            // Selects the removed item just long enough for updateSelection to correct its row and
            // the total, for fillLists has written the whole stock there. It is cleared again
            // because the pointer is on a cell, not on a row.
            selected_ = record.uid;
            updateSelection();
            selected_ = 0;
            hideHint();
        }
    } else if (std::strcmp(name, "button_inc") == 0 || std::strcmp(name, "button_dec") == 0) {
        if (ready() && !locked(26) && selected_ != 0) {
            // The seven characters of "button_" come first, so index 7 holds the 'i' of "inc" or
            // the 'd' of "dec".
            if (name[7] == 'i') {
                profile_->addTransportLoad(mode_, selected_);
            } else {
                profile_->removeTransportLoad(mode_, selected_);
            }
            refresh();
        }
    } else if (std::strcmp(name, "button_all") == 0 || std::strcmp(name, "item") == 0) {
        if (ready() && !locked(27) && selected_ != 0) {
            // Of the two names only "item" starts with 'i', so the sound is played here for the
            // icon alone, and not while it is still sounding.
            if (name[0] == 'i' && clickSound_ != nullptr && !clickSound_->queryPlaying()) {
                clickSound_->play();
            }
            profile_->loadTransportMax(mode_, selected_);
            refresh();
        }
    }
}

}  // namespace vek
