#pragma once
// The screen manager: the one object that decides what the player sees from the start-up logos
// to the end: the loading window, the main menu, the hub and its screens, the level map, the
// story scenes and the play scene. A small state machine (ScreenState) with one pending command
// (ScreenCommand) that runs at the start of the next frame; the profile is saved after every
// frame in which a command ran. It receives every frame, key, pointer, resize and activation
// event of the game and routes each to the receivers its state allows.
//
// Owns its GUI menu manager (every screen of the meta-game loads into it), the scenes it made,
// the help pop-up and the logo list; the menu handlers loaded into its GUI belong to the GUI.
// Borrows the device manager, the profile, the scene factory and the screen device. Created by
// the init callback and never destroyed while the game runs. Main thread only; frames nest
// inside loads (setLoadingProgress), so every operation may run inside another.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DeviceMessageListener.h"
#include "core/IListener.h"
#include "core/KeyRecord.h"
#include "screens/CloudCurtain.h"
#include "screens/IMainMenu.h"
#include "screens/ISceneFactory.h"
#include "screens/IScreenDevice.h"
#include "screens/IScreenScene.h"
#include "screens/LogoEntry.h"
#include "screens/ScreenCodes.h"

namespace tesk {
class ContentManager;
class DeviceManager;
class Sound;
class SoundBank;
class Texture;
namespace GUI {
class Control;
class MenuManager;
}  // namespace GUI
}  // namespace tesk

namespace vek {

class CutsceneMenu;
class MainMenuScreen;
class ProfileManager;

class UserMenuManager : public tesk::IListener, public IMainMenu, public tesk::DeviceMessageListener {
public:
    static constexpr const char* kSkinFile = "store/gui/vek.moss";
    static constexpr const char* kMenuMusic = "menu_theme1";
    static constexpr uint32_t kFadeMs = 1100;
    static constexpr float kCloudsSeconds = 1.5f;
    // Follow-up codes of a story scene: a play location below kPlayLocationCount starts that
    // level's play, the codes beyond it lead elsewhere.
    static constexpr int32_t kPlayLocationCount = 4;
    static constexpr int32_t kFollowHub = 29;
    static constexpr int32_t kFollowCredits = 30;
    static constexpr int32_t kFollowNone = 31;

    // device: null for the process's device manager; scenes: null for one that has none yet;
    // profile: null for the process's profile; screenDevice: null for the device's own.
    explicit UserMenuManager(tesk::DeviceManager* device = nullptr, std::unique_ptr<ISceneFactory> scenes = nullptr,
                             ProfileManager* profile = nullptr, std::unique_ptr<IScreenDevice> screenDevice = nullptr);
    ~UserMenuManager() override;
    UserMenuManager(const UserMenuManager&) = delete;
    UserMenuManager& operator=(const UserMenuManager&) = delete;

    // The loading window's per-frame step, before update.
    virtual void updateFades();
    // The whole per-frame work of the game; runs inside the renderer's frame.
    virtual void update();
    virtual void onResize(int32_t width, int32_t height);
    virtual void onKey(const tesk::KeyRecord& key);
    void onPointerMove(int32_t x, int32_t y) override;
    void onPointerUp(int32_t x, int32_t y, int32_t button) override;
    void onPointerDown(int32_t x, int32_t y, int32_t button) override;
    // Locked and deactivated stop the world and level clocks; unlocked and activated start them.
    void onDeviceMessage(int32_t code) override;
    void returnToMainMenu();

    // IMainMenu.
    void setLoadingProgress(int32_t percent) override;
    void menuAction(int32_t action, int32_t unused) override;
    void startBrief(int32_t story) override;
    int32_t getScreenState() const override { return state_; }
    void postCommand(int32_t command) override;
    void closeOptions() override { postCommand(kCommandMainMenu); }
    void acceptOptions() override { postCommand(kCommandMainMenu); }
    tesk::GUI::Control* getOptionsControl(const std::string& name) override;
    void closeHelpAchieve();
    void closeHelpAnimals();

    // Loading steps, public for the start-up benchmark and tests.
    void loadAll();
    // At the first launch and every fifth: the timing tests, whose GPU frames move the bar
    // through its first half, and the scoring; otherwise the saved feature states.
    void runHardwareTest();
    void preloadModels();
    void preloadResources();
    void loadClouds();
    void showLoadingWindow();
    void drawLogos();
    // False in the loading states 1..4, which keep pointer presses and releases from everyone
    // but the help pop-up.
    bool acceptsPointer() const;

    // Starts the current level at the play location (0 town, 1 grand farm, 2 player farm,
    // 3 village), after its story unless skipStory.
    void startLevel(int32_t location, bool skipStory);
    bool startBriefForLevel(int32_t location);
    void playMenuMusic();
    void stopMenuMusic();
    // A first-time hint through the help pop-up: shown once per profile while hints are on.
    void showFirstTimeHint(int32_t flag, const char16_t* text);

    tesk::GUI::MenuManager& gui() { return *gui_; }
    int32_t getPendingCommand() const { return pending_; }
    const std::vector<LogoEntry>& getLogos() const { return logos_; }
    uint32_t getLogoIndex() const { return logoIndex_; }
    int32_t getStoryKind() const { return storyKind_; }
    int32_t getFollowUp() const { return followUp_; }
    IScreenScene* getGameScene() const { return gameScene_.get(); }
    IScreenScene* getHubScene() const { return hubScene_.get(); }
    MainMenuScreen* getMainMenu() const { return mainMenu_; }
    // The first-time notes' dialogue, made by the start-up load (and alone by tests).
    void loadHelpPopup();
    CutsceneMenu* getHelpPopup() const { return helpPopup_.get(); }
    bool isHelpPopupActive() const { return helpPopupActive_; }
    bool isKeyPressed() const { return keyPressed_; }
    bool isHubDrag() const { return hubDrag_; }
    int32_t getStartupFade() const { return startupFade_; }
    const CloudCurtain& getClouds() const { return clouds_; }
    // The loading picture command 0 chose last.
    const std::string& getLoadingPicture() const { return loadingPicture_; }
    // For tests: replaces the logo list read at construction.
    void setLogos(std::vector<LogoEntry> logos) { logos_ = std::move(logos); }

private:
    // A step of the start-up load given on the bar's scale without the hardware test (10 after
    // it): squeezed into the bar's second half when the test has run.
    void setStartupProgress(int32_t percent);
    void runCommand(int32_t command);
    // Escape over the options or a hub book: the box on top closes through its own button (the
    // options' OK, a book's X). False when the GUI shows none of them.
    bool closeBoxOnEscape();
    // Logs each change, so that a run's log shows the way through the screens.
    void setState(int32_t state);
    void runState();
    void runGameSceneState();
    void runClouds();
    void sceneFrameUnderPause();
    void hubFrame();
    void drawGui();
    void deleteGameScene();
    // Creates a story scene of the kind through the factory; null (logged) when there is none.
    std::unique_ptr<IScreenScene> makeStory(int32_t kind);
    // Loads a new game scene behind the loading window and makes it the current one.
    void enterScene(std::unique_ptr<IScreenScene> scene, int32_t state);
    void quickScene(int32_t kind, int32_t followUp, int32_t state);
    void chooseLoadingPicture();
    void setLoadingBackground(const std::string& picture);
    void switchGui(const char* menu);
    bool hasMenu(const char* menu) const;
    void runWorldClock();
    void drawLogoQuad(int32_t alpha, tesk::Texture* texture);
    // False for a logo without a picture that loads: a missing one is logged here, one that is
    // refused by the loader that refused it.
    bool isShowable(const LogoEntry& logo);
    void readLogos();
    void loadMenuSounds();
    tesk::GUI::Control* loadingControl(const char* name) const;
    uint32_t timerNow() const;

    tesk::DeviceManager* device_;
    tesk::ContentManager* content_;
    ProfileManager* profile_;
    std::unique_ptr<ISceneFactory> scenes_;
    std::unique_ptr<IScreenDevice> screenDevice_;
    std::unique_ptr<tesk::GUI::MenuManager> gui_;
    std::unique_ptr<IScreenScene> gameScene_;
    std::vector<LogoEntry> logos_;
    uint32_t logoIndex_ = 0;
    int32_t state_ = kStateLogos;
    std::unique_ptr<IScreenScene> hubScene_;
    int32_t pending_ = kCommandNone;
    std::unique_ptr<tesk::SoundBank> menuSounds_;
    CloudCurtain clouds_;
    float cloudsCountdown_ = 0.0f;
    bool cloudsTowardHub_ = false;
    int32_t startupFade_ = 0;
    uint32_t fadeStart_ = 0;
    int32_t storyKind_ = 31;
    int32_t followUp_ = kFollowNone;
    tesk::Sound* cloudsUp_ = nullptr;
    tesk::Sound* cloudsDown_ = nullptr;
    bool keyPressed_ = false;
    // The start-up load ran the hardware test, which then holds the bar's first half.
    bool hardwareTested_ = false;
    bool returnToOptions_ = false;
    // The options were opened from the main menu, which stays drawn under them.
    bool optionsOverMainMenu_ = false;
    MainMenuScreen* mainMenu_ = nullptr;
    std::unique_ptr<CutsceneMenu> helpPopup_;
    bool helpPopupActive_ = false;
    bool hubDrag_ = false;
    bool fullScreenCopy_ = false;
    std::string loadingPicture_;
};

}  // namespace vek
