/*
 * Lets the player pick one of three outfits for a male or female character. showOutfitPopup reads
 * the profile's character into character_ and gender_ and checks the matching button; clicks on
 * the outfits then change only character_. The ok button writes it to the profile, while the close
 * control drops the choice. load must run before a popup is shown, because the controls are looked
 * up by name in its layout.
 */
#include "screens/Customization.h"

#include <cstring>
#include <string>

#include "core/DeviceManager.h"
#include "gui/CheckButton.h"
#include "gui/Container.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "model/ProfileManager.h"

namespace vek {

namespace {

// The row is the gender and the column the outfit button less one: character 4 is above 2, so row
// 1, and 4 % 3 = 1, so the picture is female_hawaii.
constexpr const char* kOutfits[2][3] = {
    {"store/textures/ui/icons/characters/male_farmer", "store/textures/ui/icons/characters/male_hawaii",
     "store/textures/ui/icons/characters/male_cowboy"},
    {"store/textures/ui/icons/characters/female_farmer", "store/textures/ui/icons/characters/female_hawaii",
     "store/textures/ui/icons/characters/female_cowboy"},
};

// Each level asks findControl first and then searches its child windows in order, each to its full
// depth. If a name is used twice, the first one found wins.
tesk::GUI::Control* findIn(tesk::GUI::Container* container, const char* name) {
    if (container == nullptr) {
        return nullptr;
    }
    if (tesk::GUI::Control* found = container->findControl(name)) {
        return found;
    }
    for (tesk::GUI::Control* child : container->children()) {
        if (child->get_kind() == tesk::GUI::kKindWindow) {
            if (tesk::GUI::Control* found = findIn(child->GetContainer(), name)) {
                return found;
            }
        }
    }
    return nullptr;
}

bool named(const tesk::GUI::Control* control, const char* name) {
    return control != nullptr && control->get_name() != nullptr &&
           std::strcmp(control->get_name(), name) == 0;
}

}  // namespace

Customization::Customization(ProfileManager& profile)
    : MenuHandler(0),
      profile_(profile),
      menus_(std::make_unique<tesk::GUI::MenuManager>(
          tesk::DeviceManager::getInstance(), tesk::DeviceManager::getInstance()->getWindowWidth(),
          tesk::DeviceManager::getInstance()->getWindowHeight())) {
    menus_->setGameSkin();
}

Customization::~Customization() = default;

void Customization::load() {
    menus_->onApplicationInit();
    menus_->loadMenu(kLayout, this);
    menus_->switchMenu("customization");
}

void Customization::draw() {
    menus_->draw();
}

bool Customization::onPointerMove(int32_t x, int32_t y) {
    menus_->onPointerMove(x, y);
    return menus_->isPointerOverGui();
}

bool Customization::onPointerUp(int32_t x, int32_t y, int32_t button) {
    menus_->onPointerUp(x, y, button);
    return menus_->isPointerOverGui();
}

bool Customization::onPointerDown(int32_t x, int32_t y, int32_t button) {
    menus_->onPointerDown(x, y, button);
    return menus_->isPointerOverGui();
}

tesk::GUI::Control* Customization::find(const char* name) const {
    return findIn(menus_->getWindow("customization"), name);
}

tesk::GUI::CheckButton* Customization::outfitButton(int32_t n) const {
    const std::string name = "button-custom-" + std::to_string(n);
    return dynamic_cast<tesk::GUI::CheckButton*>(find(name.c_str()));
}

// Makes the three buttons act as one choice. An n of 0 matches no button and so unchecks them all.
void Customization::checkOutfit(int32_t n) {
    for (int32_t i = 1; i <= 3; ++i) {
        if (tesk::GUI::CheckButton* button = outfitButton(i)) {
            button->set_checked(i == n);
        }
    }
}

void Customization::showOutfitPopup(bool open) {
    tesk::GUI::Control* popup = find("popup-player-customization");
    if (!open) {
        popupOpen_ = false;
        if (popup != nullptr) {
            popup->set_visible(false);
        }
        return;
    }
    popupOpen_ = true;
    checkOutfit(0);
    character_ = profile_.getCharacter();
    // A number outside 0 to 5 leaves no button checked and keeps gender_ and the pictures as they
    // were; ok then writes the same number back unless an outfit is clicked first.
    if (character_ >= 0 && character_ <= 5) {
        gender_ = character_ <= 2 ? 0 : 1;
        for (int32_t i = 1; i <= 3; ++i) {
            if (tesk::GUI::CheckButton* button = outfitButton(i)) {
                button->set_glyph(kOutfits[gender_][i - 1]);
            }
        }
        checkOutfit(character_ % 3 + 1);
    }
    if (popup != nullptr) {
        popup->set_visible(true);
    }
}

void Customization::showGenderPopup(bool open) {
    tesk::GUI::Control* popup = find("popup-player-gender");
    if (popup == nullptr) {
        return;
    }
    if (!open) {
        popup->set_visible(false);
        return;
    }
    gender_ = 0;
    for (const char* name : {"button-player-male", "button-player-female"}) {
        if (auto* button = dynamic_cast<tesk::GUI::CheckButton*>(find(name))) {
            button->set_checked(false);
        }
    }
    popup->set_visible(true);
}

void Customization::onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t /*a*/, int32_t /*b*/,
                                   int32_t /*c*/) {
    if (event != tesk::GUI::kEventClick || control == nullptr) {
        return;
    }
    for (int32_t n = 1; n <= 3; ++n) {
        if (named(control, ("button-custom-" + std::to_string(n)).c_str())) {
            checkOutfit(n);
            // Characters 0 to 2 are male and 3 to 5 female: button 2 gives 2 - 1 = 1 or 2 + 2 = 4.
            // This must stay the reverse of the split in showOutfitPopup, or the popup would
            // reopen with another outfit checked.
            character_ = gender_ == 0 ? n - 1 : n + 2;
            return;
        }
    }
    if (named(control, "button-player-custom-ok")) {
        profile_.setCharacter(character_);
        showOutfitPopup(false);
    } else if (named(control, "popup-player-customization-close")) {
        showOutfitPopup(false);
    }
}

}  // namespace vek
