#pragma once
// The outfit choice: a pop-up with the three outfits of the player character's gender, the one
// worn checked; OK stores the chosen look in the profile, close keeps the old one. Also holds the
// gender pop-up of the layout, shown empty. Looks: 0 to 2 male (farmer, Hawaiian, cowboy), 3 to 5
// female. Owned by whoever shows it (the farm hub); owns its menu manager and the menus loaded
// into it; the profile is borrowed and outlives it. Main thread only; the device manager must
// hold the window size.
#include <cstdint>
#include <memory>

#include "gui/MenuHandler.h"

namespace tesk::GUI {
class CheckButton;
class Control;
class MenuManager;
}  // namespace tesk::GUI

namespace vek {

class ProfileManager;

class Customization : public tesk::GUI::MenuHandler {
public:
    static constexpr const char* kLayout = "store/gui/customization.ui";

    explicit Customization(ProfileManager& profile);
    ~Customization() override;

    void load() override;
    void draw() override;
    void update(tesk::GUI::Container* /*menu*/) override {}
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;
    bool onPointerMove(int32_t x, int32_t y) override;
    bool onPointerUp(int32_t x, int32_t y, int32_t button) override;
    bool onPointerDown(int32_t x, int32_t y, int32_t button) override;

    void showOutfitPopup(bool open);
    void showGenderPopup(bool open);

    int32_t getCharacter() const { return character_; }
    int32_t getGender() const { return gender_; }
    bool isPopupOpen() const { return popupOpen_; }
    tesk::GUI::MenuManager& menus() { return *menus_; }
    // A control anywhere in "customization" (its pop-ups included), or null.
    tesk::GUI::Control* find(const char* name) const;

private:
    tesk::GUI::CheckButton* outfitButton(int32_t n) const;
    // Button n (1..3) checked, the other two cleared; 0 clears all three.
    void checkOutfit(int32_t n);

    ProfileManager& profile_;
    int32_t character_ = 0;
    int32_t gender_ = 0;
    std::unique_ptr<tesk::GUI::MenuManager> menus_;
    bool popupOpen_ = false;
};

}  // namespace vek
