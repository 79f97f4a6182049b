#pragma once
// The main menu ("store/gui/main_menu.ui"): the animated title over the hub, the three main
// buttons sliding in, and the player profiles: the list, creating one (name, gender, outfit),
// selecting, deleting, a new game, continuing, the options and the exit. Talks to the rest of
// the game only through the screen manager's IMainMenu (commands) and the profile manager.
// Owned by the GUI once its layout is loaded (delete-with-menu); borrows the screen manager,
// the profile and the GUI menu manager, which outlive it. Main thread only.
#include <array>
#include <cstdint>
#include <functional>

#include "core/WString.h"
#include "gui/MenuHandler.h"

namespace tesk {
class MOModel;
class Sound;
namespace GUI {
class Control;
class MenuManager;
class Window;
}  // namespace GUI
}  // namespace tesk

namespace vek {

class IMainMenu;
class ProfileManager;
struct ProfileEntry;

class MainMenuScreen : public tesk::GUI::MenuHandler {
public:
    // The questions of the confirmation window.
    enum Confirmation : int32_t {
        kConfirmExit = 1,
        kConfirmNewGame = 2,
        kConfirmDelete = 3,
        kConfirmSelect = 4,
        kConfirmSameName = 5,
        kConfirmEmptyName = 6,
        kConfirmProfilesMax = 7,
        kConfirmCorrupted = 8,
        kConfirmSaveFailed = 9,
    };
    static constexpr uint32_t kSlideMs = 500;
    static constexpr uint32_t kBlinkMs = 124;
    static constexpr int32_t kBlinks = 3;

    // endProcess: how "exit" ends the game (null: the leak report, which ends the process).
    MainMenuScreen(IMainMenu& owner, ProfileManager& profile, tesk::GUI::MenuManager& gui,
                   std::function<void()> endProcess = nullptr);
    ~MainMenuScreen() override;

    // Pixels the title sign hangs lower on 1280 x 1024 and 1920 x 1080 windows; the sign's model
    // gives its posts that much more length.
    static constexpr float kSignLowering = 150.0f;

    void onShow() override;
    void onHide() override;
    void draw() override;
    void update(tesk::GUI::Container* menu) override;
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;

    void fillProfileList();
    void showConfirmation(int32_t kind);
    void showPlayerPopup(bool show);
    void showSmallPlayerPopup(bool show);
    void showGenderPopup(bool show);
    void showOutfitPopup(bool show);

    int32_t getConfirmation() const { return confirmation_; }
    int32_t getGender() const { return gender_; }
    int32_t getOutfit() const { return outfit_; }
    int32_t getSlideState() const { return slideState_; }
    int32_t getBlinkState() const { return blinkState_; }
    bool hasProfile() const { return hasProfile_; }

private:
    struct Slide {
        float startX, startY, endX, endY;
    };

    tesk::GUI::Window* menu() const;
    // A control anywhere in "main_menu" (its pop-ups included), or null.
    tesk::GUI::Control* find(const char* name) const;
    void setChecked(const char* name, bool checked);
    // The main buttons take clicks only while no pop-up is open.
    void syncMainButtons();
    // The name of the open pop-up drawn on top, or null.
    const char* openPopup() const;
    bool isConfirmationOpen() const;
    static bool asksOkOrCancel(int32_t kind);
    void cancelConfirmation();
    void acknowledgeConfirmation();
    void closeGenderPopup();
    void closeOutfitPopup();
    // Escape: closes the question or pop-up on top; with none open, asks about leaving.
    void closeTopDialog();
    // offerName: the field is offered the default name; otherwise it keeps what it holds.
    void showNamePopup(const char* popup, const char* edit, bool show, bool offerName = true);
    // The gender pop-up shown or hidden as it stands, the choice kept.
    void showGenderStep(bool show);
    void create(const char* edit, const char* popup);
    void finishProfile();
    void continueGame();
    void placeButtons(float t, bool useStart);
    void runBlink(uint32_t now);
    void runSlide(uint32_t now);
    bool firstLevelCompleted() const;
    void refreshHasProfile();

    IMainMenu& owner_;
    ProfileManager& profile_;
    tesk::GUI::MenuManager& gui_;
    std::function<void()> endProcess_;
    tesk::MOModel* logo_ = nullptr;
    tesk::MOModel* effects_ = nullptr;
    float speed_ = 1.0f;
    tesk::Sound* logoSound_ = nullptr;
    int32_t confirmation_ = 0;
    uint32_t profileToDelete_ = 0;
    tesk::WString enteredName_;
    // The entered name was typed in "popup-player-small" (else in "popup-player").
    bool nameInSmallPopup_ = false;
    int32_t gender_ = 0;
    int32_t outfit_ = 0;
    ProfileEntry* profileToSelect_ = nullptr;
    bool shownBefore_ = false;
    bool logoSoundPlayed_ = false;
    bool hasProfile_ = false;
    // Escape was answered since the last update.
    bool escapeAnswered_ = false;
    uint32_t slideStart_ = 0;
    int32_t slideState_ = 0;
    std::array<Slide, 3> slides_{};
    int32_t blinkState_ = 0;
    int32_t blinkCount_ = 0;
    uint32_t blinkTime_ = 0;
};

}  // namespace vek
