#pragma once
// The pause pop-up of a level: each button asks the play scene for a game status. Deleted with
// its window "pause"; borrows the in-level menu (its scene) and the profile. Main thread only.
#include <cstdint>

#include "gui/MenuHandler.h"

namespace vek {

class GameMenu;
class ProfileManager;

class PauseUI : public tesk::GUI::MenuHandler {
public:
    PauseUI(GameMenu* owner, ProfileManager* profile);

    // The animal and achievement books open once the level with lid 2 is unlocked.
    void onShow() override;
    void update(tesk::GUI::Container* /*menu*/) override {}
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;

private:
    GameMenu* owner_;
    ProfileManager* profile_;
};

}  // namespace vek
