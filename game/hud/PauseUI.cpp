/*
 * Turns clicks in the pause pop-up into game statuses for the play scene by looking up the
 * button's name in a table. The scene does the actual work; this handler keeps no state beyond its
 * two borrowed pointers.
 */
#include "hud/PauseUI.h"

#include <cstring>

#include "gui/Container.h"
#include "gui/Control.h"
#include "hud/GameMenu.h"
#include "level/GameController.h"
#include "level/GameStatus.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"

namespace vek {

namespace {

// Ties a control name of the layout to the status its click requests. A new button needs only a
// row here, as long as the name matches exactly.
struct PauseButton {
    const char* name;
    GameStatus status;
};
constexpr PauseButton kButtons[] = {
    {"button-menu-continue", GAME_STATUS_UNPAUSE},      {"button-menu-options", GAME_STATUS_OPTIONS},
    {"button-menu-restart", GAME_STATUS_CONFIRM_RESTART}, {"button-menu-help", GAME_STATUS_HELP},
    {"button-menu-animals", GAME_STATUS_TO_HELP_ANIMALS}, {"button-menu-achieve", GAME_STATUS_TO_HELP_ACHIEVE},
    {"button-menu-exit", GAME_STATUS_CONFIRM_EXIT},
};

}  // namespace

PauseUI::PauseUI(GameMenu* owner, ProfileManager* profile) : tesk::GUI::MenuHandler(1), owner_(owner), profile_(profile) {}

void PauseUI::onShow() {
    // A missing profile or level counts as locked, so both buttons are then disabled.
    const LevelInfo* level = profile_ != nullptr ? profile_->getLevelByLid(2) : nullptr;
    const bool open = level != nullptr && level->isUnlocked();
    for (const char* name : {"button-menu-animals", "button-menu-achieve"}) {
        if (tesk::GUI::Control* button = owner_->find("pause", name)) {
            button->set_enabled(open);
        }
    }
}

void PauseUI::onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t, int32_t, int32_t) {
    if (event != tesk::GUI::kEventClick || control == nullptr || control->get_name() == nullptr ||
        owner_->scene() == nullptr) {
        return;
    }
    // Names not in the table are ignored.
    for (const PauseButton& button : kButtons) {
        if (std::strcmp(button.name, control->get_name()) == 0) {
            owner_->scene()->setStatus(button.status);
            return;
        }
    }
}

}  // namespace vek
