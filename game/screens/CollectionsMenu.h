#pragma once
// The three screens around collection pieces (85 pieces in 17 sets of five): the list of every
// set with the pieces owned, the showcase (three slots into which complete sets are traded in,
// active for the coming levels) and the exchange (up to five spare pieces shuffled for 5 s, each
// then replaced by a random other piece). The in-level menu and the farm hub each make one.
// Owns its menu manager (the layouts loaded into it) and its sounds; the profile is borrowed
// and outlives it. Main thread only; the device manager must hold the window size.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "gui/MenuHandler.h"
#include "hud/IGameBook.h"
#include "hud/UINotifications.h"

namespace tesk {
class SoundBank;
namespace GUI {
class Control;
class List;
class MenuManager;
class Window;
}  // namespace GUI
}  // namespace tesk

namespace vek {

class ProfileManager;

class CollectionsMenu : public tesk::GUI::MenuHandler, public UINotifications, public IGameBook {
public:
    enum State : int32_t {
        kClosed = 0,
        kShowcase = 1,
        kExchange = 2,
        kExchangeStarted = 3,
        kShuffling = 4,
        kShuffleOver = 5,
        kExchangeDone = 6,
        kListView = 7,
        kListForExchange = 8,
        kListForShowcase = 9,
    };
    enum ListMode : int32_t { kModeExchange = 0, kModeShowcase = 1, kModeView = 2 };
    static constexpr int32_t kSets = 17;
    static constexpr int32_t kPieces = 85;
    static constexpr int32_t kExchangeSlots = 5;
    static constexpr int32_t kShowcaseSlots = 3;
    static constexpr uint32_t kShuffleMs = 5000;
    static constexpr uint32_t kShuffleStepMs = 150;
    static constexpr uint32_t kArrowLifeMs = 2000;

    // random(min, max), inclusive: the pieces drawn in the shuffle (null: the game's random).
    explicit CollectionsMenu(ProfileManager& profile, std::function<int(int, int)> random = nullptr);
    ~CollectionsMenu() override;

    void load() override;
    void draw() override;
    void update(tesk::GUI::Container* menu) override;
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;
    bool onPointerMove(int32_t x, int32_t y) override;
    bool onPointerUp(int32_t x, int32_t y, int32_t button) override;
    bool onPointerDown(int32_t x, int32_t y, int32_t button) override;

    // As a book of the level's menu: its showcase, where complete sets are placed at a level's start.
    void show(bool open) override { showSlots(open); }
    // Any of the three screens is open.
    bool isShown() const override { return state_ != kClosed; }
    void showSlots(bool open);
    void showExchange(bool open);
    void showList(bool open);
    // Escape: what the close button of the screen on top does (a list opened from the exchange
    // or the showcase goes back to it).
    void back();
    void openListForExchange();
    void openListForShowcase();
    // Fill the current slot (0 empties it).
    void setShowcaseSlot(int32_t set);
    void setExchangeSlot(int32_t piece);
    void clearShowcase();
    void clearExchange();
    // Rebuilds the list's seventeen rows for the mode.
    void buildList(int32_t mode);

    // The count the list shows for a piece in a mode.
    int32_t shownCount(int32_t piece, int32_t mode) const;
    static int32_t setOfPiece(int32_t piece) { return piece <= 0 ? 0 : (piece - 1) / 5 + 1; }

    int32_t getState() const { return state_; }
    int32_t getCurrentSlot() const { return currentSlot_; }
    void setCurrentSlot(int32_t slot) { currentSlot_ = slot; }
    int32_t getExchangeSlot(int32_t slot) const { return exchange_[static_cast<size_t>(slot - 1)]; }
    int32_t getShowcaseSlot(int32_t slot) const { return showcase_[static_cast<size_t>(slot - 1)]; }
    tesk::GUI::MenuManager& menus() { return *menus_; }
    // A control of a window by name, or null.
    tesk::GUI::Control* find(const char* window, const char* name) const;
    tesk::GUI::List* list() const;

private:
    void open(const char* window);
    // The close buttons of the list and of the exchange.
    void closeList();
    void closeExchange();
    void hide(const char* window);
    void resetExchangeTexts();
    void shuffle();
    void play(const char* sound);
    bool isInShowcase(int32_t set) const;

    ProfileManager& profile_;
    std::function<int(int, int)> random_;
    std::unique_ptr<tesk::GUI::MenuManager> menus_;
    int32_t state_ = kClosed;
    int32_t currentSlot_ = 1;
    std::array<int32_t, kExchangeSlots> exchange_{};
    std::array<int32_t, kExchangeSlots> given_{};
    uint32_t exchangeStart_ = 0;
    uint32_t lastShuffle_ = 0;
    std::array<int32_t, kShowcaseSlots> showcase_{};
    std::unique_ptr<tesk::SoundBank> sounds_;
};

}  // namespace vek
