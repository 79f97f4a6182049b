// The in-level menu's world-anchored boards and bars and the board hint.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "core/MurmurHash3.h"
#include "core/Timer.h"
#include "gui/Container.h"
#include "gui/MenuManager.h"
#include "graphics/Renderer.h"
#include "gui/ProgressBar.h"
#include "gui/Screen.h"
#include "gui/Window.h"
#include "hud/ClearPlace.h"
#include "hud/GameMenu.h"
#include "hud/Hint.h"
#include "level/GameController.h"
#include "model/ProfileManager.h"
#include "model/TextKeys.h"
#include "model/TypeCodes.h"

namespace vek {

namespace {

// Room between a board and its card, in pixels.
constexpr float kCardGap = 8.0f;
// Room between a board and what it keeps clear of (a HUD button, what it upgrades), in pixels at
// the design height.
constexpr float kBoardGap = 6.0f;
// The HUD's buttons: a board over one would hide it and take its clicks.
constexpr const char* kHudButtons[] = {"buy-chicken", "buy-cow", "buy-pig",     "buy-sheep",
                                       "buy-dog",     "buy-cat", "button-pause"};
// The window height the board templates are laid out for, in pixels.
constexpr float kBoardDesignHeight = 768.0f;

using tesk::GUI::Control;

// Product, ingredient and second ingredient by building block (uid - uid mod 5), from 100.
struct BuildingRecipe {
    // A 0 in a field means there is none. The getters below return the same 0 for a uid outside
    // the table, so a caller can't tell an unknown uid from an empty field.
    int32_t product, ingredient, second;
};
// Five consecutive uids share one row. For example uid 127 gives (127 - 100) / 5 = 5, the sixth
// row: product 312 from 307 and 308. Rows are found by position alone, so a new one belongs at the
// end, and the upper bound in recipeOf() must grow by 5 with it.
constexpr BuildingRecipe kRecipes[] = {
    {401, 0, 0},   {0, 0, 0},     {302, 301, 0}, {314, 302, 0}, {307, 314, 0}, {312, 307, 308},
    {310, 309, 0}, {304, 303, 0}, {315, 304, 0}, {311, 305, 0}, {324, 315, 313}, {316, 310, 0},
    {321, 319, 320}, {319, 311, 0}, {323, 321, 322}, {317, 316, 0}, {325, 317, 318},
};

const BuildingRecipe* recipeOf(int32_t uid) {
    // The 17 rows cover 100 to 184 exactly: 184 gives index 16, the last row, and 185 would read
    // past the end.
    if (uid < 100 || uid > 184) {
        return nullptr;
    }
    return &kRecipes[(uid - 100) / 5];
}

// Boards are looked up by this hash instead of by name, so addBoard() and onBoardClick() must both
// go through it, with the same seed, to meet on the same value.
uint32_t hashOf(const std::string& name) {
    return tesk::MurmurHash3_x86_32(std::string_view(name), 0);
}

}  // namespace

int32_t GameMenu::buildingProduct(int32_t uid) {
    const BuildingRecipe* recipe = recipeOf(uid);
    return recipe != nullptr ? recipe->product : 0;
}

int32_t GameMenu::buildingIngredient(int32_t uid) {
    const BuildingRecipe* recipe = recipeOf(uid);
    return recipe != nullptr ? recipe->ingredient : 0;
}

int32_t GameMenu::buildingSecondIngredient(int32_t uid) {
    const BuildingRecipe* recipe = recipeOf(uid);
    return recipe != nullptr ? recipe->second : 0;
}

// The first building block has its own values per level, so 103 gives 10. For other uids the level
// itself is the parameter: 127 gives 2. Level 0 outside that block gives 0.
int32_t GameMenu::buildingParamByLevel(int32_t uid) {
    static constexpr int32_t kWell[] = {0, 5, 7, 10, 1};
    return uid >= 100 && uid <= 104 ? kWell[uid - 100] : uid % 5;
}

// Makes a bar in the HUD panel and records its world position in worldItems_, from which
// layoutWorldItems() places it again at a given zoom. Returns null when the panel is not there. A
// type that is neither production nor well gets the storage skin and size.
tesk::GUI::ProgressBar* GameMenu::addProgressBar(const char* name, float x, float y, float z, int32_t type) {
    Control* panel = hud("hud");
    if (panel == nullptr || panel->GetContainer() == nullptr) {
        tesk::Log::error("GameMenu::addProgressBar() No panel 'hud'\n");
        return nullptr;
    }
    auto* bar = new tesk::GUI::ProgressBar(name, panel->GetContainer());
    const char* skin = "progressbar-storage";
    float width = 100.0f, height = 27.0f;
    if (type == kBarProduction) {
        skin = "progressbar-object";
        width = 19.0f;
        height = 70.0f;
    } else if (type == kBarWell) {
        skin = "progressbar-well";
        width = 30.0f;
        height = 80.0f;
    }
    if (type == kBarProduction || type == kBarWell) {
        bar->set_orientation(1);
    }
    bar->SetSkin(hudMenus_->getSkin(), skin);
    bar->set_width(width);
    bar->set_height(height);
    bar->set_x(x);
    bar->set_y(y);
    bar->set_z(z);
    bar->set_positioning(4);
    panel->GetContainer()->addChild(bar);
    WorldItem item;
    item.control = bar;
    item.x = x;
    item.y = y;
    item.z = z;
    item.type = type;
    worldItems_.push_back(item);
    return bar;
}

// Loads a board from its template, gives its children names that carry slot and uid, and leaves it
// in its resting form. Returns null for a type outside the board range, a missing HUD panel or a
// template that does not load; nothing is added to worldItems_ then.
tesk::GUI::Window* GameMenu::addBoard(int32_t slot, int32_t uid, float x, float y, float z, int32_t type,
                                      int32_t price, bool fixed) {
    if (type < kBoardReplace || type > kBoardTransport) {
        return nullptr;
    }
    Control* panel = hud("hud");
    if (panel == nullptr || panel->GetContainer() == nullptr) {
        tesk::Log::error("GameMenu::addBoard() No panel 'hud'\n");
        return nullptr;
    }
    const bool replace = type == kBoardReplace || type == kBoardReplace2;
    const char* prefix = type == kBoardTransport ? "transport_set" : "building_set";
    char window[64];
    std::snprintf(window, sizeof(window), replace ? "board_replace_%d_%d" : "board_update_%d_%d", slot, uid);
    tesk::GUI::Window* board = hudMenus_->loadTemplateWindow(
        replace ? "store/gui/scene_replace_tmpl.ui" : "store/gui/scene_update_tmpl.ui", window, this);
    if (board == nullptr) {
        return nullptr;
    }
    char base[64];
    // This base name ties the board together. For slot 3 and uid 127 it is building_set_3_127, and
    // the children become building_set_3_127_confirm, _accept and _cancel. onBoardClick() parses
    // that form, and boardChild() builds it again to find a child.
    std::snprintf(base, sizeof(base), "%s_%d_%d", prefix, slot, uid);
    const struct {
        const char* child;
        const char* part;
    } renames[] = {{"body", "confirm"}, {"button_confirm", "accept"}, {"button_cancel", "cancel"}};
    for (const auto& rename : renames) {
        if (Control* child = board->findControl(rename.child)) {
            child->set_name((std::string(base) + "_" + rename.part).c_str());
        }
    }
    // Placed once it has its parent: its children measure themselves against it.
    board->set_parent(panel->GetContainer());
    // Only the board's own size is scaled. Its children hold their position and height as shares
    // of the board, so they follow.
    const float scale = boardScale(device_->getWindowHeight());
    board->set_width(board->get_width() * scale);
    board->set_height(board->get_height() * scale);
    board->set_x(x);
    board->set_y(y);
    board->set_z(z);
    board->set_positioning(4);
    panel->GetContainer()->addChild(board);
    if (type == kBoardUpgrade || type == kBoardTransport) {
        board->set_userData(&price, sizeof(price));
    }
    WorldItem item;
    item.control = board;
    item.x = x;
    item.y = y;
    item.z = z;
    item.type = type;
    item.fixed = fixed;
    item.price = price;
    item.slot = slot;
    item.uid = uid;
    // Hashed without the part suffix, so a click on any of the three renamed children leads back
    // to this item.
    item.nameHash = hashOf(base);
    // The template is the board asking: at rest it begins below its name and ends where its
    // buttons begin.
    item.asking = true;
    // Taken after scaling: this is the full height in window pixels, and the resting measures
    // below are shares of it. Control, type, slot and uid must already be set in the item, as
    // boardChild() builds the name from them.
    item.askingHeight = board->get_height();
    if (const Control* accept = boardChild(item, "accept"); accept != nullptr && accept->get_y() > 0.0f) {
        item.restingShare = std::min(1.0f, accept->get_y());
    }
    if (const Control* name = board->findControl("name"); name != nullptr) {
        // Held to at most half of restingShare, so the resting height, askingHeight *
        // (restingShare - restingTop), stays above zero. setBoardAsking() divides by it.
        item.restingTop = std::clamp(name->get_y() + name->get_height(), 0.0f, item.restingShare * 0.5f);
    }
    // This does its work only because asking was set to true above; with false it would return at
    // once and leave the board at full height. It runs before the push_back so that the stored
    // copy holds the resting state.
    setBoardAsking(item, false);
    worldItems_.push_back(item);
    return board;
}

// A window 1080 pixels high gives 1080 / 768 = 1.40625. A height of zero or less counts as 1, so
// the scale stays positive.
float GameMenu::boardScale(int32_t windowHeight) {
    return static_cast<float>(std::max(1, windowHeight)) / kBoardDesignHeight;
}

void GameMenu::clearWorldItems() {
    Control* panel = hud("hud");
    for (const WorldItem& item : worldItems_) {
        if (panel != nullptr && panel->GetContainer() != nullptr && item.control != nullptr) {
            panel->GetContainer()->removeChild(item.control);
        }
    }
    worldItems_.clear();
    // The hash would otherwise still name a board that is gone, or match a later board of the same
    // slot and uid.
    confirmingBoard_ = 0;
}

// Gives the first match, or null. The pointer leads into worldItems_, so use it before the list is
// added to or cleared.
GameMenu::WorldItem* GameMenu::findWorldItem(uint32_t nameHash) {
    for (WorldItem& item : worldItems_) {
        if (item.nameHash == nameHash) {
            return &item;
        }
    }
    return nullptr;
}

// Sets each position afresh from the item's stored x, y and z, which are not changed here, so
// repeated calls do not add up. Items marked fixed keep the position they were created with.
void GameMenu::layoutWorldItems(float zoom) {
    for (WorldItem& item : worldItems_) {
        if (item.fixed || item.control == nullptr) {
            continue;
        }
        // The sign turns the sideways offsets toward x = 0. With zoom 1, an upgrade board at x =
        // 300 goes to 200 and one at -300 goes to -200. An x of exactly 0 counts as the negative
        // side and goes to 100.
        const float s = item.x > 0.0f ? 1.0f : -1.0f;
        float x = item.x, y = item.y, z = item.z;
        if (item.type == kBoardReplace) {
            // Slots 6 and 10 are left out of the next case, so their upgrade and second-kind
            // replace boards stay at the stored position. This first kind is raised whatever its
            // slot.
            y += 100.0f * zoom;
        } else if ((item.type == kBoardUpgrade || item.type == kBoardReplace2) && item.slot != 6 && item.slot != 10) {
            x -= 100.0f * s * zoom;
            y += 100.0f * zoom;
            z += 100.0f * zoom;
        } else if (item.type == kBarStorage) {
            x -= 70.0f * s * zoom;
        }
        item.control->set_x(x);
        item.control->set_y(y);
        item.control->set_z(z);
    }
}

// Finds a renamed child from the item's type, slot and uid. The prefix must follow the same rule
// as in addBoard(), or the child is not found and callers quietly skip it.
Control* GameMenu::boardChild(const WorldItem& item, const char* part) const {
    if (item.control == nullptr || item.control->GetContainer() == nullptr) {
        return nullptr;
    }
    char name[80];
    std::snprintf(name, sizeof(name), "%s_%d_%d_%s", item.type == kBoardTransport ? "transport_set" : "building_set",
                  item.slot, item.uid, part);
    return item.control->GetContainer()->findControl(name);
}

// A negative hand coordinate counts as no pointer. The edges belong to the board, as in
// isOverBoard().
bool GameMenu::isPointerOn(const WorldItem& item) const {
    if (item.control == nullptr || !item.control->isVisible() || handX_ < 0 || handY_ < 0) {
        return false;
    }
    const tesk::Rect r = item.control->GetAbsoluteRect();
    const float x = static_cast<float>(handX_);
    const float y = static_cast<float>(handY_);
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool GameMenu::isOverBoard(int32_t x, int32_t y) const {
    const Control* panel = hud("hud");
    if (panel == nullptr || !panel->isVisible() || hudMenus_->getActive() != hudMenus_->findMenu(kGameplay)) {
        return false;
    }
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    for (const WorldItem& item : worldItems_) {
        // addBoard() takes no type above kBoardTransport, so this test lets the boards through and
        // drops the types above them.
        if (item.type > kBoardTransport || item.control == nullptr || !item.control->isVisible()) {
            continue;
        }
        const tesk::Rect r = item.control->GetAbsoluteRect();
        if (px >= r.left && px <= r.right && py >= r.top && py <= r.bottom) {
            return true;
        }
    }
    return false;
}

// Gives the rectangle the board has, or would have, while asking, including its present drop, lift
// and sideways shift. Placing by this rectangle leaves room for the buttons before a click brings
// them out.
tesk::Rect GameMenu::askingRect(const WorldItem& item) {
    if (item.control == nullptr) {
        return {};
    }
    tesk::Rect r = item.control->GetAbsoluteRect();
    // A resting board has lost the strip above it, so its top is put back first. With askingHeight
    // 200 and restingTop 0.1, a resting top at 140 becomes 120, and the bottom follows at 320.
    if (!item.asking) {
        r.top -= item.askingHeight * item.restingTop;
    }
    r.bottom = r.top + item.askingHeight;
    return r;
}

// Recomputes every board's drop from zero, so a board comes back up once a button is hidden. It
// also writes the vertical offset from growth, drop and lift together, which is how a lift found
// by keepBoardsOffTheirSubjects() reaches the control.
void GameMenu::keepBoardsOffHudButtons() {
    std::vector<tesk::Rect> buttons;
    for (const char* name : kHudButtons) {
        Control* button = hud(name);
        if (button != nullptr && button->isVisible()) {
            buttons.push_back(button->GetAbsoluteRect());
        }
    }
    const float gap = kBoardGap * boardScale(device_->getWindowHeight());
    for (WorldItem& item : worldItems_) {
        if (item.type > kBoardTransport || item.control == nullptr) {
            continue;
        }
        // Where the board stands undropped, as tall as when it asks for its OK. Down, not
        // sideways: beside the animals' buttons stand the plane and the farm.
        tesk::Rect at = askingRect(item);
        at.top -= item.drop;
        at.bottom -= item.drop;
        // Each drop clears one more button and never comes back onto one it cleared.
        float drop = 0.0f;
        // Goes round again after a move, because the new place may touch a button that was already
        // passed. A board with its top at 50 over a button ending at 64, with a gap of 6, gets
        // drop 64 + 6 - 50 = 20 and then starts at 70.
        for (bool moved = true; moved;) {
            moved = false;
            for (const tesk::Rect& button : buttons) {
                if (ClearPlace::overlaps(tesk::Rect(at.left, at.top + drop, at.right, at.bottom + drop), button)) {
                    drop = button.bottom + gap - at.top;
                    moved = true;
                }
            }
        }
        item.drop = drop;
        item.control->set_screenOffset(item.control->get_screenOffsetX(), growth(item) + drop - item.lift);
    }
}

// Moves boards sideways only and keeps the vertical offset as it is. The other placing methods in
// turn keep the horizontal one, so neither undoes the other.
void GameMenu::keepBoardsInView() {
    const float w = static_cast<float>(device_->getWindowWidth());
    const float gap = kBoardGap * boardScale(device_->getWindowHeight());
    tesk::Rect drawn;
    const bool metered = comboMeterArea(drawn);
    for (WorldItem& item : worldItems_) {
        if (item.type > kBoardTransport || item.control == nullptr) {
            continue;
        }
        // Where the board stands unshifted. The meter stands at the window's right edge: a board
        // over it moves left.
        tesk::Rect at = askingRect(item);
        at.left -= item.control->get_screenOffsetX();
        at.right -= item.control->get_screenOffsetX();
        // Zero when the board fits, negative when it sticks out. In a window 1024 wide with a gap
        // of 6, a right edge at 1040 gives 1024 - 6 - 1040 = -22.
        float shift = std::min(0.0f, w - gap - at.right);
        if (metered && ClearPlace::overlaps(tesk::Rect(at.left + shift, at.top, at.right + shift, at.bottom), drawn)) {
            shift = drawn.left - gap - at.right;
        }
        // The left edge has the last word: a board too wide for the room left keeps its left side
        // in view and may reach under the meter or past the right edge.
        shift = std::max(shift, gap - at.left);
        item.control->set_screenOffset(shift, item.control->get_screenOffsetY());
    }
}

// Gives a board the world point and size of what it stands for. Until this is called the board is
// not lifted off anything. A null board changes nothing, so the result of addBoard() can be passed
// on unchecked.
void GameMenu::setBoardSubject(const Control* board, const tesk::Vector3f& pick, float radius, float reach) {
    for (WorldItem& item : worldItems_) {
        if (board != nullptr && item.control == board) {
            item.hasSubject = true;
            item.subject = pick;
            item.subjectRadius = radius;
            item.subjectReach = reach;
        }
    }
}

// Boxes the subject on screen from three projected points: its base, the base raised by
// subjectReach along z, and the base moved by subjectRadius along x. The base forms the bottom
// edge. The item's control must not be null.
tesk::Rect GameMenu::subjectRect(tesk::Renderer& renderer, const WorldItem& item) {
    const tesk::Matrix4f* world = item.control->get_worldMatrix();
    const tesk::Matrix4f* view = item.control->get_viewMatrix();
    const tesk::Matrix4f* projection = item.control->get_projectionMatrix();
    tesk::Vector3f pick;
    tesk::Vector3f top;
    tesk::Vector3f side;
    renderer.project(item.subject, pick, world, view, projection);
    renderer.project(item.subject + tesk::Vector3f(0.0f, 0.0f, item.subjectReach), top, world, view, projection);
    renderer.project(item.subject + tesk::Vector3f(item.subjectRadius, 0.0f, 0.0f), side, world, view, projection);
    const float across = std::abs(side.x - pick.x);
    // The sideways distance is mirrored to both sides, and the minimum keeps top above bottom even
    // if the raised point projects lower than the base.
    return {pick.x - across, std::min(top.y, pick.y), pick.x + across, pick.y};
}

// Works out each board's lift but does not move the control. The offset is written by
// keepBoardsOffHudButtons() or setBoardAsking(). That has to happen before this runs again, since
// the lift and drop taken out below must be the ones the control really stands at.
void GameMenu::keepBoardsOffTheirSubjects() {
    tesk::Renderer* renderer = tesk::GUI::Screen::renderer();
    if (renderer == nullptr) {
        return;
    }
    const float gap = kBoardGap * boardScale(device_->getWindowHeight());
    // Where each board stands unlifted and undropped, as large as when it asks, and whether it
    // stands over its subject; the boards that stay are placed first, so that a lifted one keeps
    // off them too.
    std::vector<tesk::Rect> placed;
    std::vector<std::pair<WorldItem*, float>> lifted;  // the board and the line it must clear
    for (WorldItem& item : worldItems_) {
        if (item.type > kBoardTransport || item.control == nullptr) {
            continue;
        }
        tesk::Rect at = askingRect(item);
        at.top += item.lift - item.drop;
        at.bottom += item.lift - item.drop;
        // A board that is asking keeps the lift it has, so its buttons do not slide away while the
        // player is choosing. It still takes up its lifted place for the others.
        if (item.asking || !item.hasSubject) {
            placed.push_back(tesk::Rect(at.left, at.top - item.lift, at.right, at.bottom - item.lift));
            continue;
        }
        const tesk::Rect subject = subjectRect(*renderer, item);
        if (ClearPlace::overlaps(at, subject)) {
            lifted.emplace_back(&item, subject.top);
        } else {
            item.lift = 0.0f;
            placed.push_back(at);
        }
    }
    // These boards are settled in list order, and each joins placed afterwards, so a later one
    // keeps off the earlier ones.
    for (auto& [item, roof] : lifted) {
        tesk::Rect at = askingRect(*item);
        at.top += item->lift - item->drop;
        at.bottom += item->lift - item->drop;
        // Brings the bottom edge to one gap above the subject. A board from 100 to 300 over a
        // subject whose top is at 250, with a gap of 6, gets 300 - 250 + 6 = 56 and ends at 244.
        float lift = std::max(0.0f, at.bottom - roof + gap);
        for (bool moved = true; moved;) {
            moved = false;
            for (const tesk::Rect& other : placed) {
                if (ClearPlace::overlaps(tesk::Rect(at.left, at.top - lift, at.right, at.bottom - lift), other)) {
                    // Measured from the unlifted bottom, so this replaces the lift instead of
                    // adding to it. The outer loop then checks the new place against all the
                    // placed boards again.
                    lift = at.bottom - other.top + gap;
                    moved = true;
                }
            }
        }
        // Short of leaving the window: a board cut by its top shows no price.
        lift = std::max(0.0f, std::min(lift, at.top - gap));
        // The limit at the window's top wins over the clearances found above, so in a tight spot a
        // board may still cover its subject or a neighbour.
        item->lift = lift;
        placed.push_back(tesk::Rect(at.left, at.top - lift, at.right, at.bottom - lift));
    }
}

// The vertical offset that keeps the contents still when the height changes, for a board hung by
// its middle. With askingHeight 200, restingShare 0.6 and restingTop 0.1 it is 40 while asking and
// 10 at rest. The tops are then 40 - 100 = -60 and 10 - 50 = -40, which differ by just the 20
// pixels of the strip cut off.
float GameMenu::growth(const WorldItem& item) {
    const float asked = item.askingHeight;
    return item.asking ? asked * (1.0f - item.restingShare) / 2.0f : asked * item.restingTop / 2.0f;
}

// The board's texts and pictures keep their sizes in pixels; its body always fills it.
void GameMenu::setBoardAsking(WorldItem& item, bool asking) {
    // The children are converted from their current shares, so doing the same change twice would
    // distort them. The early return prevents that.
    if (item.asking == asking || item.control == nullptr || item.control->GetContainer() == nullptr) {
        return;
    }
    const float asked = item.askingHeight;
    // With askingHeight 200, restingShare 0.6 and restingTop 0.1, rest is 100 and cut is 20. A
    // child at 0.4 with height 0.1 stands at pixel 80 and is 20 high. At rest it gets (80 - 20) /
    // 100 = 0.6 and 20 / 100 = 0.2, and asking again turns these back into 0.4 and 0.1.
    const float rest = asked * (item.restingShare - item.restingTop);
    const float cut = asked * item.restingTop;
    const Control* body = boardChild(item, "confirm");
    Control* name = item.control->GetContainer()->findControl("name");
    for (Control* child : item.control->GetContainer()->children()) {
        if (child == body) {
            continue;
        }
        // In pixels from the asking board's top (the name's strip cut off at rest), then as a
        // share of the new height.
        const float top = asking ? child->get_y() * rest + cut : child->get_y() * asked;
        const float height = child->get_height() * (asking ? rest : asked);
        const float to = asking ? asked : rest;
        child->set_y((asking ? top : top - cut) / to);
        child->set_height(height / to);
    }
    if (name != nullptr) {
        name->set_visible(asking);
    }
    item.control->set_height(asking ? asked : rest);
    item.asking = asking;
    // growth() reads the asking flag, so the flag has to be set before this. Drop and lift are
    // carried over, so the board keeps its place among the others.
    item.control->set_screenOffset(item.control->get_screenOffsetX(), growth(item) + item.drop - item.lift);
}

void GameMenu::setBoardButtonsShown(const WorldItem& item, bool shown) {
    for (const char* part : {"accept", "cancel"}) {
        if (Control* button = boardChild(item, part)) {
            button->set_visible(shown);
        }
    }
}

void GameMenu::resetBoard(WorldItem& item) {
    setBoardButtonsShown(item, false);
    setBoardAsking(item, false);
}

// Handles a click on a board's named child. A click on the body makes the board ask, accept
// carries out the purchase and cancel puts the board back to rest. Any other part is ignored.
void GameMenu::onBoardClick(const char* name, bool transport) {
    int32_t first = 0, second = 0;
    char part[16] = {};
    const char* format = transport ? "transport_set_%d_%d_%15s" : "building_set_%d_%d_%15s";
    // The width of 15 leaves room for the terminator in part. For building_set_3_127_accept this
    // gives 3, 127 and accept. A name that does not yield all three is logged and dropped.
    if (std::sscanf(name, format, &first, &second, part) != 3) {
        tesk::Log::error(transport ? "Transport set arguments can not be parsed.\n"
                                   : "Building set arguments can not be parsed.\n");
        return;
    }
    const std::string full(name);
    // Cutting at the last underscore gives back the base name that addBoard() hashed. The result
    // may be null, and each use below checks for it.
    WorldItem* item = findWorldItem(hashOf(full.substr(0, full.rfind('_'))));
    if (std::strcmp(part, "confirm") == 0) {
        // At most one board asks at a time, so the previous one is put to rest first. If the same
        // board is clicked again, it is reset here and opened again below.
        if (confirmingBoard_ != 0) {
            if (WorldItem* other = findWorldItem(confirmingBoard_)) {
                resetBoard(*other);
            }
        }
        confirmingBoard_ = hashOf(full.substr(0, full.rfind('_')));
        confirmClickedAt_ = tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock).total;
        // What it sells stays in sight above the OK that buys it.
        if (item != nullptr) {
            setBoardAsking(*item, true);
            setBoardButtonsShown(*item, true);
        }
    } else if (std::strcmp(part, "accept") == 0) {
        if (item != nullptr) {
            resetBoard(*item);
        }
        // The board is at rest and the confirmation is cleared before the scene is called, and
        // item is not touched after that, so the scene's buying code is free to change the world
        // items.
        confirmingBoard_ = 0;
        if (scene_ != nullptr) {
            if (transport) {
                scene_->upgradeTransport(first, second);
            } else {
                scene_->buyBuilding(first, second);
            }
        }
    } else if (std::strcmp(part, "cancel") == 0) {
        if (item != nullptr) {
            resetBoard(*item);
        }
        confirmingBoard_ = 0;
    }
}

// Fills the hint card for the building offered in a slot, picks a place for it near the pointer at
// x, y in pixels, and arms it. The uids 100 to 109 and 200 to 299 get no card.
void GameMenu::showBoardHint(int32_t slot, int32_t uid, float x, float y) {
    if (boardHint_ == nullptr || (uid >= 200 && uid <= 299) || (uid >= 100 && uid <= 109)) {
        return;
    }
    const int32_t current = profile_ != nullptr ? profile_->getSlotBuilding(slot) : 0;
    // The level within the block is the amount shown, with level 0 counting as one: 127 shows "x
    // 2" and 125 shows "x 1".
    const int32_t amount = uid % 5 != 0 ? uid % 5 : 1;
    const tesk::WString title = entityTextKey(uid);
    char16_t times[16];
    const std::string count = "x " + std::to_string(amount);
    // Runs one step past the text to write the terminator. The text is plain ASCII, so widening
    // each char is enough.
    for (size_t i = 0; i <= count.size(); ++i) {
        times[i] = i < count.size() ? static_cast<char16_t>(count[i]) : u'\0';
    }
    Hint& hint = *boardHint_;
    hint.clearIcons();
    // An empty site or a building of the same block shows the offered building's whole recipe. For
    // example 126 standing and 127 offered both reduce to 125. For a different block the card
    // draws on both buildings and carries no amounts.
    if (isBuildingSiteUid(current) || current - current % 5 == uid - uid % 5) {
        if (buildingSecondIngredient(uid) != 0) {
            hint.setKind(kHintShopTwoInputs);
            hint.setTitle(title.c_str());
            hint.putIcon1(buildingIngredient(uid));
            hint.putIcon2(buildingSecondIngredient(uid));
            hint.putIcon3(buildingProduct(uid));
            hint.setText1(times);
            hint.setText2(times);
        } else {
            hint.setKind(kHintShopOneInput);
            hint.setTitle(title.c_str());
            hint.putIcon1(buildingIngredient(uid));
            const int32_t product = buildingProduct(uid);
            hint.putIcon3(product != 401 ? product : 0);
            hint.setText1(times);
            hint.setText2(u"");
        }
    } else {
        hint.setKind(kHintShopOneInput);
        hint.setTitle(title.c_str());
        hint.putIcon1(buildingIngredient(current));
        hint.putIcon3(buildingSecondIngredient(uid));
        hint.setText1(u"");
        hint.setText2(u"");
    }
    // The layout comes before any reading of the card's width and height, as the placing below
    // depends on them.
    hint.layout();
    const float width = static_cast<float>(std::max(1, device_->getWindowWidth()));
    const float height = static_cast<float>(std::max(1, device_->getWindowHeight()));
    float px = (x + 40.0f) / width;
    float py = (y + 40.0f) / height;
    // Position and size are shares of the window here. With the pointer at 900 in a window 1000
    // wide, px is 0.94; a card 0.2 wide would end at 1.14, so it starts at 0.74 instead.
    if (px + hint.get_width() > 1.0f) {
        px -= hint.get_width();
    }
    if (py + hint.get_height() > 1.0f) {
        py -= hint.get_height();
    }
    // The card reads beside the pointer; where that hides a board, the truck, the plane, a HUD
    // button or what a lesson speaks of, it takes another corner round the pointer.
    const float cw = hint.get_width() * width;
    const float ch = hint.get_height() * height;
    std::vector<std::pair<float, float>> corners = {{px * width, py * height},
                                                    {x - 40.0f - cw, y + 40.0f},
                                                    {x + 40.0f, y - 40.0f - ch},
                                                    {x - 40.0f - cw, y - 40.0f - ch}};
    // Then beside the board itself, right, left, above and below it, as it stands asking for its
    // OK: the card never hides the board with the buttons a click on it brings, nor what it
    // upgrades, whatever else it must then cover.
    std::vector<tesk::Rect> board;
    std::vector<tesk::Rect> keep = clickableAreas();
    // If no board matches the slot and uid, only the four corners round the pointer are left to
    // choose from, and there is no board to keep clear of.
    for (const WorldItem& item : worldItems_) {
        if (item.slot == slot && item.uid == uid && item.type <= kBoardTransport && item.control != nullptr) {
            const tesk::Rect b = askingRect(item);
            corners.insert(corners.end(), {{b.right + kCardGap, b.top},
                                           {b.left - kCardGap - cw, b.top},
                                           {b.left, b.top - kCardGap - ch},
                                           {b.left, b.bottom + kCardGap}});
            board.push_back(b);
            // Nor the building it upgrades: the player compares the two.
            if (tesk::Renderer* renderer = tesk::GUI::Screen::renderer(); renderer != nullptr && item.hasSubject) {
                board.push_back(subjectRect(*renderer, item));
            }
            break;
        }
    }
    // Each candidate is brought inside the window and wrapped as a list of one rectangle, the form
    // choose() is given. It returns an index into places, and front() unwraps the rectangle again.
    std::vector<std::vector<tesk::Rect>> places;
    for (const auto& [left, top] : corners) {
        places.push_back({ClearPlace::inside(tesk::Rect(left, top, left + cw, top + ch), width, height)});
    }
    for (const tesk::Rect& box : lessonBoxes()) {
        keep.push_back(box);
    }
    for (const tesk::Rect& area : lessonAreas()) {
        keep.push_back(area);
    }
    const tesk::Rect& spot = places[ClearPlace::choose(places, board, keep)].front();
    // The choice was made in pixels, while the card's position is a share of the window.
    hint.set_x(spot.left / width);
    hint.set_y(spot.top / height);
    scheduleBoardHint();
}

// Does not show the card itself: it sets the armed flag and notes the time on the real clock.
// Calling it again starts the wait anew.
void GameMenu::scheduleBoardHint() {
    boardHintArmed_ = true;
    boardHintArmedAt_ = tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock).total;
}

// Disarms as well as hides, so a card that was scheduled but not yet shown does not stay armed
// after the pointer has left.
void GameMenu::hideBoardHint() {
    boardHintArmed_ = false;
    if (boardHint_ != nullptr) {
        boardHint_->set_visible(false);
    }
}

}  // namespace vek
