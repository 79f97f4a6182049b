#pragma once
// The trading window of a level, handler of the HUD window "shop" with its pop-up "shop_window":
// mode 1 sells goods or animals by truck, 2 orders ingredients by plane, 3 looks at the storage.
// Hovering a row selects it; "+", "-", "all" or a click on the picture load units; the load shows
// as cells (a click on a filled one unloads its line) and as a fill bar with the total price; the
// send button sends the transport. The profile keeps loads, counts and prices; the shop only
// shows them and calls its transport operations. The tutorial can lock any of it.
//
// Deleted with its window; borrows the in-level menu (its HUD menu manager, callback and scene),
// the profile and the click sound. Owns nothing outside its window. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/WString.h"
#include "gui/MenuHandler.h"

namespace tesk {
class Sound;
namespace GUI {
class Container;
class Control;
class List;
class Window;
}  // namespace GUI
}  // namespace tesk

namespace vek {

class GameMenu;
class ProfileManager;

class ShopUI : public tesk::GUI::MenuHandler {
public:
    enum Mode : int32_t { kModeNone = 0, kModeSell = 1, kModeBuy = 2, kModeStorage = 3 };
    static constexpr int32_t kCellTag = 1907997;
    static constexpr int kRows = 12;
    static constexpr int kCells = 8;
    // Pixels between the tooltip and the control it stands above or below.
    static constexpr float kHintGap = 4.0f;
    // What a transport cell carries as its user data (16 bytes).
    struct CellRecord {
        int32_t tag = kCellTag;
        int32_t index = 0;
        int32_t uid = 0;
        uint8_t filled = 0;
        uint8_t padding[3] = {};
    };
    static_assert(sizeof(CellRecord) == 16);

    ShopUI(GameMenu* owner, ProfileManager* profile);

    void setIntValue(const std::string& name, int32_t value) override;
    int32_t getIntValue(const std::string& name) override;
    void onShow() override;
    void update(tesk::GUI::Container* menu) override;
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;
    void onResize(int32_t width, int32_t height) override;

    void fillLists();
    // Selects the row of a uid as a pointer entry would; a uid without a row selects nothing.
    void selectItem(int32_t uid);
    // The tooltip with a text for the pointer at (x, y) over a control (null: over nothing in
    // particular): below and right of the pointer, or above or below that control, in an empty
    // item of its list, beside its list or its list's frame, or beside the shop, where the spot
    // before would cover the control, another item of its list, one of the shop's buttons, sit on
    // a frame's border or leave the window.
    void showHint(float x, float y, const tesk::WString& text, tesk::GUI::Control* over = nullptr);
    void hideHint();
    void updateSelection();
    void updateTransportSpace();
    void fillTransportCells();
    // The bar's value for a fill: a sliver stays visible, and only a full one reads full.
    static float barValue(float fill, bool full);
    // The send button's picture: the truck or the plane in its paint at that transport level
    // (levels below 2 the first paint), greyed when disabled.
    static std::string sendGlyph(bool truck, int32_t level, bool disabled);
    // The cell record a control carries, or false.
    static bool readCell(const tesk::GUI::Control* control, CellRecord& out);

    int32_t getMode() const { return mode_; }
    int32_t getSelected() const { return selected_; }
    bool isAnimalsTab() const { return animalsTab_; }
    tesk::GUI::Control* find(const char* name) const;
    tesk::GUI::Window* row(int32_t uid) const;

private:
    tesk::GUI::List* list(const char* name) const;
    // The shop list (rows or cells) that holds an item, or null.
    tesk::GUI::List* listHolding(const tesk::GUI::Control* item) const;
    void addItemRow(tesk::GUI::List* list, int32_t uid, int32_t count, int32_t type);
    void placeMoneyLine(int32_t width, int32_t height, bool fresh);
    void setCell(tesk::GUI::Window* cell, const CellRecord& record);
    bool ready() const;
    int32_t rowLock(int32_t uid) const;
    bool locked(int32_t lock) const;
    bool unlocked(int32_t lock) const;
    void enterRow(int32_t uid, float x, float y);
    void leaveRow(int32_t uid);
    void setStatus(int32_t status);
    void refresh();
    tesk::WString spaceText() const;
    // The screen rectangles of the visible buttons below a container, the tooltip's excluded.
    void visibleButtons(tesk::GUI::Container& container, std::vector<tesk::Rect>& out) const;
    // The same of the visible panels (frames, rows' and cells' backs), lists' rows included.
    void visiblePanels(tesk::GUI::Container& container, std::vector<tesk::Rect>& out) const;

    GameMenu* owner_;
    ProfileManager* profile_;
    int32_t selected_ = 0;
    int32_t mode_ = kModeNone;
    bool animalsTab_ = false;
    bool moneyLineMade_ = false;
    tesk::GUI::Window* hint_ = nullptr;
    tesk::Sound* clickSound_ = nullptr;
};

}  // namespace vek
