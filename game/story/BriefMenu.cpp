/*
 * Runs a story scene's menu, where one window, "confirmation", serves two questions: skipping the
 * dialogue and starting a level. dialogActive_ tells them apart: while it is set, clicks on the
 * confirmation buttons go on to CutsceneMenu, otherwise they answer the level question. The scene
 * learns the answer by polling isConfirmed().
 */
#include "story/BriefMenu.h"

#include "core/Utf.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "level/GameController.h"
#include "level/GameStatus.h"

namespace vek {

BriefMenu::BriefMenu(GameController* scene, tesk::DeviceManager* device, ProfileManager* profile)
    : CutsceneMenu(scene, device, profile) {}

// The confirmation layout is already loaded by the dialogue window: a second copy would only
// replace the first under the same name.
void BriefMenu::load() {
    CutsceneMenu::load();
    menus().loadMenu("store/gui/game_brief.ui", this);
}

void BriefMenu::showBrief() { menus().switchMenu("brief"); }

void BriefMenu::askSkip() {
    // Set before the question opens, so that its buttons are taken as the skip answer and not as
    // the start of a level.
    dialogActive_ = true;
    showSkipConfirmation(true);
}

void BriefMenu::setDialogActive(bool active) {
    dialogActive_ = active;
    if (active) {
        beginDialog();
    } else {
        closeLetterbox();
    }
}

void BriefMenu::onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) {
    // The name is tested for null because a std::string cannot be built from a null pointer.
    if (event == tesk::GUI::kEventClick && control != nullptr && control->get_name() != nullptr) {
        const std::string name = control->get_name();
        if (name == "exit") {
            if (scene() != nullptr) {
                // Replaces the top status instead of pushing one, so the stack must not be empty
                // here.
                scene()->statusStack().back() = GAME_STATUS_EXIT;
            }
            return;
        }
        if (!dialogActive_ && name == "button-cancel-confirmation") {
            cancelLevelConfirmation();
            return;
        }
        if (!dialogActive_ && name == "button-ok-confirmation") {
            // Stays set until the next showLevelConfirmation(), and blocks
            // cancelLevelConfirmation() meanwhile.
            confirmed_ = true;
            menus().switchMenu("confirmation");
            return;
        }
    }
    CutsceneMenu::onControlEvent(control, event, a, b, c);
}

bool BriefMenu::cancelLevelConfirmation() {
    const tesk::GUI::Window* question = menus().findMenu("confirmation");
    // A menu that is still being switched to counts as the one shown, so a cancel during the
    // switch works too.
    const tesk::GUI::Window* shown =
        menus().getPending() != nullptr ? menus().getPending() : menus().getActive();
    if (dialogActive_ || confirmed_ || question == nullptr || shown != question) {
        return false;
    }
    menus().switchMenu("brief");
    return true;
}

void BriefMenu::showLevelConfirmation(const std::string& levelName) {
    // Clears the answer to an earlier question, which would otherwise confirm this level at once.
    confirmed_ = false;
    tesk::GUI::Window* window = menus().findMenu("confirmation");
    auto* panel = dynamic_cast<tesk::GUI::Window*>(control("confirmation", "confirmation-window"));
    if (window != nullptr) {
        window->setHandler(this);
    }
    if (panel != nullptr) {
        panel->setHandler(this);
    }
    if (auto* text = dynamic_cast<tesk::GUI::Label*>(control("confirmation", "text-confirmation"))) {
        const tesk::WString name = tesk::toWideString(levelName);
        text->set_text(name.c_str());
        // The label's own reading of the level name becomes the argument of "$lvl_confirm". It is
        // copied first, since the next set_text() replaces the text that get_text() points to.
        const tesk::WString shown = text->get_text() != nullptr ? tesk::WString(text->get_text()) : tesk::WString();
        text->set_text(u"$lvl_confirm", shown.c_str());
    }
    if (panel != nullptr) {
        panel->set_visible(true);
    }
    menus().switchMenu("confirmation");
}

}  // namespace vek
