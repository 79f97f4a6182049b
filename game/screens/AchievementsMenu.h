#pragma once
// The player's own farm between levels: the menu over the farm's story scene. It is the scene's
// dialogue window (the farm's characters talk through it), its level-start question, and the
// host of five sub-screens that the scene opens when the player clicks a place on the farm:
// 1 the achievements book, 2 the collection list, 3 the collection exchange, 4 the animal book,
// 5 the outfit choice. At most one is open; while one is, "exit" is hidden and every pointer
// event counts as taken, so clicks never reach the farm behind it. A help note that speaks over
// an open sub-screen takes a place clear of what the player reads and clicks there, and leaves
// those controls clickable beside it.
//
// Owned by the story scene it lies over (borrowed, may be null in tests); owns its menu manager
// ("store/gui/player_farm.ui", "store/gui/confirmation.ui") and the four sub-screen objects;
// the profile is borrowed and outlives it. Main thread only; the device manager must hold the
// window size.
#include <cstdint>
#include <memory>
#include <string>

#include "story/CutsceneMenu.h"
#include "story/IBriefScene.h"

namespace tesk::GUI {
class Window;
}

namespace vek {

class CollectionsMenu;
class GameController;
class Customization;
class HelpAchieve;
class HelpAnimals;
class Hint;

class AchievementsMenu : public CutsceneMenu, public IBriefScene {
public:
    static constexpr const char* kLayout = "store/gui/player_farm.ui";
    static constexpr const char* kMenu = "player-farm";
    // The sub-screens by number; also the numbers the story scene's places carry.
    enum SubScreen : int32_t {
        kNone = 0, kAchieveBook = 1, kCollectionList = 2, kCollectionExchange = 3, kAnimalBook = 4, kCustomization = 5
    };
    static constexpr int kHintKind = 10;

    // story: the story scene whose status "exit" ends, borrowed, may be null; device and
    // profile: null for the process's.
    explicit AchievementsMenu(GameController* story, tesk::DeviceManager* device = nullptr,
                              ProfileManager* profile = nullptr);
    ~AchievementsMenu() override;

    void onShow() override;
    void onHide() override;
    void draw() override;
    void load() override;
    void update(tesk::GUI::Container* menu) override;
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;
    // Each reports whether the pointer was taken: a sub-screen is open, the pointer is over this
    // menu's buttons, or the open sub-screen took it. The farm acts only on false.
    bool onPointerMove(int32_t x, int32_t y) override;
    bool onPointerUp(int32_t x, int32_t y, int32_t button) override;
    bool onPointerDown(int32_t x, int32_t y, int32_t button) override;
    void onResize(int32_t width, int32_t height) override;

    bool isConfirmed() override { return confirmed_; }
    void showLevelConfirmation(const std::string& levelName) override;
    bool cancelLevelConfirmation() override;

    void showAchieveBook(bool open);
    void showCollectionList(bool open);
    void showCollectionExchange(bool open);
    void showAnimalBook(bool open);
    void showCustomization(bool open);
    // Esc: steps back out of the open sub-screen (as its close button on top) and returns false;
    // with none open returns true (the scene then leaves the farm).
    bool closeSubScreen();
    // hotspot 0 hides the hover hint, 1..5 show a place's name at the pointer; others change
    // nothing.
    void showHotspotHint(int32_t hotspot, int32_t x, int32_t y);
    // Set by the story scene while one of its help texts is shown in the dialogue: the farm and
    // its buttons get no pointer input then; the dialogue gets it first, the open sub-screen
    // what the dialogue leaves.
    void setHelpDialogShown(bool shown) { helpDialogShown_ = shown; }

    bool isSubScreenOpen() const { return subScreenOpen_; }
    int32_t getOpenSubScreen() const { return openSubScreen_; }
    bool isHelpDialogShown() const { return helpDialogShown_; }
    Hint* getHoverHint() const { return hoverHint_; }
    tesk::GUI::MenuManager& farmMenus() { return *farmMenus_; }
    CollectionsMenu& collections() { return *collections_; }
    Customization& customization() { return *customization_; }
    HelpAnimals& animalBook() { return *animals_; }
    HelpAchieve& achievementsBook() { return *achievements_; }

private:
    void hideHint();
    void markOpen(int32_t number, bool open);
    bool isOwnWindow(const tesk::GUI::Container* menu) const;
    tesk::GUI::MenuHandler* openHandler() const;
    tesk::GUI::Control* farmControl(const char* window, const char* name) const;
    tesk::GUI::MenuManager* openMenus() const;
    void placeNote();

    GameController* story_;
    tesk::DeviceManager& device_;
    ProfileManager& profile_;
    std::unique_ptr<tesk::GUI::MenuManager> farmMenus_;
    bool helpDialogShown_ = false;
    Hint* hoverHint_ = nullptr;  // owned by the window "player-farm"
    std::unique_ptr<CollectionsMenu> collections_;
    std::unique_ptr<Customization> customization_;
    std::unique_ptr<HelpAnimals> animals_;
    std::unique_ptr<HelpAchieve> achievements_;
    bool subScreenOpen_ = false;
    int32_t openSubScreen_ = kNone;
    bool confirmed_ = false;
};

}  // namespace vek
