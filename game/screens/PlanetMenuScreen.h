#pragma once
// The buttons over the planet hub ("planet_menu"): the level map, the player's farm, the two
// books, the next quest with its giver's face and the way back to the main menu. It teaches the
// hub with pulses, arrows with bubbles and, on the first visit, a guided walk through the two
// books to the first quest. Commands and menu actions go to the screen manager it holds.
// Loaded into the screen manager's GUI, which owns it afterwards; borrows the owner, the
// profile and the GUI, which outlive it. Main thread only.
#include <cstdint>
#include <string>

#include "gui/MenuHandler.h"
#include "hud/Faces.h"
#include "hud/UINotifications.h"

namespace tesk::GUI {
class Container;
class Control;
class MenuManager;
class Window;
}  // namespace tesk::GUI

namespace vek {

class Hint;
class IMainMenu;
class ProfileManager;

class PlanetMenuScreen : public tesk::GUI::MenuHandler, public UINotifications {
public:
    static constexpr const char* kMenu = "planet_menu";
    static constexpr const char* kLayout = "store/gui/planet_menu.ui";
    // First-time flags of the profile this screen reads or sets.
    static constexpr int kFlagMapArrow = 0;
    static constexpr int kFlagFarmArrow = 1;
    static constexpr int kFlagMapPulse = 3;
    static constexpr int kFlagFarmPulse = 4;
    static constexpr int kFlagGuideDone = 9;
    static constexpr int32_t kEffectPulse = 4;
    static constexpr int kQuestSlots = 5;

    PlanetMenuScreen(IMainMenu& owner, ProfileManager& profile, tesk::GUI::MenuManager& gui);

    void onShow() override;
    void onHide() override;
    void update(tesk::GUI::Container* menu) override;
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;
    // Esc in the hub: the guide stops and its arrows go.
    void hideHelpArrows();

    // The quest button's frame for a quest of this giver (the player's by the look); null keeps
    // the current skin. The button shows the giver's face over it.
    static const char* questSkin(Person giver, int32_t look);
    bool isGuideRunning() const { return guideRunning_; }
    int32_t getGuideStep() const { return guideStep_; }
    int32_t getQuestLevel(int slot) const { return slot >= 0 && slot < kQuestSlots ? questLevels_[slot] : -1; }
    Hint* getHoverHint() const { return hoverHint_; }

private:
    tesk::GUI::Window* menu() const;
    tesk::GUI::Control* find(const char* name) const;
    void setVisible(const char* name, bool visible);
    void pulse(const char* name);
    bool hintsOn() const;
    void runGuideStep();
    const char16_t* helpText() const;
    // Moves the shown hover hint beside the button it names.
    void placeHintBeside(tesk::GUI::Control& button);

    IMainMenu& owner_;
    ProfileManager& profile_;
    tesk::GUI::MenuManager& gui_;
    int32_t questLevels_[kQuestSlots] = {-1, -1, -1, -1, -1};
    Hint* hoverHint_ = nullptr;
    bool guideRunning_ = false;
    int32_t guideStep_ = 0;
    bool animalBookVisited_ = false;
    bool achievementsBookVisited_ = false;
};

}  // namespace vek
