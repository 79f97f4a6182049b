#pragma once
// The dialogue window through which characters talk to the player: a framed text panel in the
// lower part of the screen with the speaker's name, a next button and an optional close button,
// and the speaker's portrait sliding in from the left. It pages long texts, animates panel and
// portrait in and out, swaps speakers with a short portrait animation, asks before a cut scene
// or a tutorial is skipped, and for cut scenes draws black bars at the top and bottom and a
// last fade to black.
//
// Owns its own GUI menu manager ("store/gui/game_cutscene.ui", "store/gui/confirmation.ui") and
// its own notification list, which holds the red arrow "help_next_arrow" that points at "next"
// while a help or tutorial text waits for it; borrows the scene that owns it (may be null: the
// screen manager's help pop-up has none) and the device manager. Base of the story scenes' brief
// menu, the player-farm menu and the in-level menu. Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "core/WString.h"
#include "gui/MenuHandler.h"

namespace tesk {
class DeviceManager;
namespace GUI {
class Control;
class Label;
class MenuManager;
class Window;
}  // namespace GUI
}  // namespace tesk

namespace vek {

class GameController;
class ProfileManager;
class UINotifications;

class CutsceneMenu : public tesk::GUI::MenuHandler {
public:
    // The animation states (table of the dialogue's life cycle).
    enum DialogState : int32_t {
        kIdle = 0, kOpening = 1, kClosing = 2, kClosed = 3, kOpened = 4, kCloseRequested = 5,
        kOpenRequested = 6, kSpeakerChangeRequested = 7, kSpeakerLeaving = 8, kSpeakerSwitched = 9,
        kSpeakerEntering = 10, kSpeakerChanged = 11
    };
    enum Mode : int32_t { kModeNone = 0, kModeCutscene = 1, kModeHelp = 2 };
    enum Letterbox : int32_t { kLetterboxOff = 0, kLetterboxShown = 1, kLetterboxOpening = 2, kLetterboxClosing = 3 };
    static constexpr int32_t kRobot = 10;
    static constexpr int32_t kPlayer = 11;
    static constexpr int32_t kPageCut = 140;
    static constexpr int kFrames = 39;

    // The arrow that points at "next" from its right while a help text waits for that button.
    static constexpr const char* kNextArrow = "help_next_arrow";

    // scene: the scene whose status stack the menu's buttons write, borrowed, may be null;
    // device: null for the process's device manager.
    explicit CutsceneMenu(GameController* scene, tesk::DeviceManager* device = nullptr,
                          ProfileManager* profile = nullptr);
    ~CutsceneMenu() override;

    void load() override;
    void draw() override;
    void update(tesk::GUI::Container* menu) override;
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;
    // Each forwards to the own menu manager; true when the pointer is over one of its controls.
    bool onPointerMove(int32_t x, int32_t y) override;
    bool onPointerUp(int32_t x, int32_t y, int32_t button) override;
    bool onPointerDown(int32_t x, int32_t y, int32_t button) override;

    // Help and tutorial texts.
    void showDialog(bool show);
    void setDialogText(const tesk::WString& text, bool showNext);
    void enableDialogWindow(bool enable);
    // Cut scenes.
    void beginDialog();
    void showCutsceneDialog(bool show);
    void typeText(int32_t speaker, const tesk::WString& text);
    bool consumeNextClick();
    bool consumeSkipClick();
    void showSkipConfirmation(bool show);
    // Esc: an open skip question is answered as its cancel button answers it; false when none is.
    bool cancelSkipConfirmation();
    void setSpeakerName(int32_t id);
    void setSpeaker(int32_t id);
    void changeSpeaker(int32_t id);
    void setTextVisible(bool visible);
    // The bars close and the screen fades to black.
    void closeLetterbox() { letterbox_ = kLetterboxClosing; }

    // Where the text panel and the portrait rest, as fractions of the window: the panel's left
    // and top edges and the portrait's top edge. Their own place is at the bottom of the screen
    // (the panel in the middle, the portrait at the left edge); a lesson moves them elsewhere when
    // that place would hide what the lesson speaks of.
    static constexpr float kPanelLowTop = 0.5972222f;
    static constexpr float kPanelHighTop = 0.11f;
    // The heights a box without a next button may also rest at, in this order after those two.
    static constexpr float kPanelOtherTops[] = {0.37f, 0.25f, 0.45f};
    static constexpr float kPanelLeft = 0.203125f;
    static constexpr float kPanelWidth = 0.6078125f;
    static constexpr float kPanelHeight = 0.27222222f;
    // Once grown in, the box is drawn a little smaller than its place, about the place's centre,
    // and once slid in, the portrait rests a little left of its place: the box's margins across
    // and down and the portrait's shift, as fractions of the window.
    static float restingBoxMarginX();
    static float restingBoxMarginY();
    static float restingPortraitShift();
    // `portraitLeft` moves the portrait right of the window's left edge, beside a box pushed right.
    void setPanelPlace(float left, float top, float portraitTop, float portraitLeft = 0.0f);
    // A note over another screen (a book, a shop, a pop-up) moves its box off that screen's
    // buttons and, where a place allows it, its texts; the portrait stays. A null screen keeps
    // the box in its own place.
    void keepNoteClearOf(tesk::GUI::Container* shown);
    float getPanelLeft() const { return panelLeft_; }
    float getPanelTop() const { return panelTop_; }
    float getPortraitTop() const { return portraitTop_; }
    float getPortraitLeft() const { return portraitLeft_; }
    // The portrait's own top edge and its size, as the window's layout has them (4:3 and 5:4
    // windows take a shorter portrait than 16:9 ones).
    float getPortraitRestTop() const { return portraitRestTop_; }
    float getPortraitWidth() const { return portraitWidth_; }
    float getPortraitHeight() const { return portraitHeight_; }
    // Whether the panel shows its next button (and the arrow right of it).
    bool isNextShown() const { return nextShown_; }

    // Whether the panel is on screen (open, opening or closing).
    bool isDialogShown() const { return panelVisible_; }
    int32_t getMode() const { return mode_; }
    int32_t getState() const { return state_; }
    int32_t getSpeaker() const { return speaker_; }
    int32_t getPendingSpeaker() const { return pendingSpeaker_; }
    int32_t getLetterbox() const { return letterbox_; }
    float getLetterboxProgress() const { return letterboxProgress_; }
    float getFade() const { return fade_; }
    bool isConfirmationShown() const { return confirmationShown_; }
    int32_t getPageLength() const { return pageLength_; }
    int32_t getPageEnd() const { return pageEnd_; }
    int32_t getTotalLength() const { return totalLength_; }
    bool isAnimating() const { return animating_; }
    tesk::GUI::MenuManager& menus() { return *menus_; }
    // The dialogue's own arrows (the one at "next"), bound to its menu manager.
    UINotifications& dialogueNotifications() { return *notifications_; }
    // The portrait picture of a speaker id ("" for none); speaker 11, the player, shows the
    // player's face of the moment (the child or the grown-up look).
    std::string portraitOf(int32_t id) const;
    // The dialogue's text as its label shows it (localised); empty before load.
    std::u16string shownText() const;

protected:
    tesk::GUI::Control* control(const char* window, const char* name) const;
    GameController* scene() const { return scene_; }

private:
    tesk::GUI::Label* textLabel() const;
    void showNextPage();
    void drawLetterbox();
    void animate();
    void addNextArrow();
    void showNextArrow(bool shown);

    int32_t mode_ = kModeNone;
    int32_t state_ = kIdle;
    float fade_ = 0.0f;
    float shownCharacters_ = 0.0f;
    int32_t pageLength_ = 0;
    bool nextClicked_ = false;
    bool skipConfirmed_ = false;
    int32_t speaker_ = 0;
    int32_t pendingSpeaker_ = 0;
    bool animating_ = false;
    bool portraitAnimated_ = false;
    bool windowAnimated_ = false;
    int32_t direction_ = 0;
    float frameRate_ = 30.0f;
    float frameLength_ = 1.0f / 30.0f;
    float duration_ = 1.3f;
    float time_ = 0.0f;
    int32_t letterbox_ = kLetterboxOff;
    float letterboxProgress_ = 0.0f;
    bool confirmationShown_ = false;
    bool panelVisible_ = false;
    float panelLeft_ = kPanelLeft;
    float panelTop_ = kPanelLowTop;
    // A 16:9 window's until the layout is loaded.
    float portraitRestTop_ = 0.636f;
    float portraitWidth_ = 0.205f;
    float portraitHeight_ = 0.364f;
    float portraitTop_ = portraitRestTop_;
    float portraitLeft_ = 0.0f;
    tesk::WString fullText_;
    int32_t totalLength_ = 0;
    int32_t pageEnd_ = 0;
    GameController* scene_;
    tesk::DeviceManager* device_;
    ProfileManager* profile_;
    std::unique_ptr<tesk::GUI::MenuManager> menus_;
    // Declared after the menu manager: the arrows go before the windows that hold their images.
    std::unique_ptr<UINotifications> notifications_;
    bool nextShown_ = false;
};

}  // namespace vek
