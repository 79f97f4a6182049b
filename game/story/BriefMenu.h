#pragma once
// The menu of a story scene: the dialogue window plus the brief window "brief" with its "exit"
// button, and the question that confirms the start of a level ("$lvl_confirm"), which shares
// the window "confirmation" with the dialogue's skip question. Owned by its story scene;
// borrows the scene, whose top status "exit" overwrites with the exit status. Main thread only.
#include "story/CutsceneMenu.h"
#include "story/IBriefScene.h"

namespace vek {

class BriefMenu : public CutsceneMenu, public IBriefScene {
public:
    // scene: the story scene that "exit" ends, borrowed, may be null.
    explicit BriefMenu(GameController* scene, tesk::DeviceManager* device = nullptr, ProfileManager* profile = nullptr);

    void load() override;
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;

    void showBrief();
    void askSkip();
    void setDialogActive(bool active);
    bool isConfirmed() override { return confirmed_; }
    void showLevelConfirmation(const std::string& levelName) override;
    bool cancelLevelConfirmation() override;
    bool isDialogActive() const { return dialogActive_; }

private:
    bool confirmed_ = false;
    bool dialogActive_ = false;
};

}  // namespace vek
