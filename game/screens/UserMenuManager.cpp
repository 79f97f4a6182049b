/*
 * Runs the screens as one state machine: menus and scenes post a command number, update() carries
 * it out, and runState() then runs and draws what the current state calls for. There is one
 * pending command, one state and one game scene at a time; the hub scene lives beside them once it
 * is made. At start-up the logos lead to the loading window, whose finished fade-in starts the
 * whole load, and a fade-out leads on to the main menu. Stories and play scenes come in through
 * enterScene(), and in kStateGameScene the scene's own status decides what follows. Pointer and
 * key input is routed by the same state.
 */
#include "screens/UserMenuManager.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/DeviceManager.h"
#include "core/DeviceMessage.h"
#include "core/FeatureConfig.h"
#include "core/Log.h"
#include "core/Timer.h"
#include "core/Utf.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/ProgressBar.h"
#include "gui/Window.h"
#include "model/ProfileManager.h"
#include "resource/ContentManager.h"
#include "resource/ResourceData.h"
#include "screens/DeviceScreenDevice.h"
#include "screens/ISceneFactory.h"
#include "screens/IScreenDevice.h"
#include "screens/IScreenScene.h"
#include "screens/LoadingScreen.h"
#include "screens/LogoFile.h"
#include "screens/MainMenuScreen.h"
#include "screens/PreloadList.h"
#include "screens/ScreenQuad.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"
#include "story/CutsceneMenu.h"

namespace vek {

namespace {

using tesk::Log;

constexpr const char* kLoadingWindow = "loading_window";
constexpr const char* kLoadingFolder = "store/textures/ui/loadings/";
constexpr const char* kFirstLevel = "1_warm_welcome";
constexpr int32_t kEscape = 27;
constexpr int32_t kFirstLevelLid = 1;
// A level index, counted from 0; the same level has number 90 in the loading picture table.
constexpr int32_t kOutroLevelIndex = 89;
// One thirtieth of a second: the longest step a logo's fade or hold takes in one frame.
constexpr float kMaxLogoStep = 0.033333335f;
// The start-up bar: the hardware test ends at 10 and the preloads fill the rest; a start that
// runs the test gives it the first half instead, since its GPU frames take most of such a load.
constexpr int32_t kAfterHardwareTest = 10;
constexpr int32_t kHardwareTestShare = 50;
constexpr int32_t kAfterCpuTest = 2;
constexpr int32_t kAfterRamTest = 5;

// Menu sounds of the start-up load, each kept under the last part of its path.
constexpr const char* kMenuSoundFiles[] = {
    "store/sounds/sfx_back", "store/sounds/sfx_buy",   "store/sounds/sfx_cash",  "store/sounds/sfx_chute",
    "store/sounds/sfx_city", "store/sounds/sfx_click", "store/sounds/sfx_farm",  "store/sounds/sfx_ok",
    "store/sounds/sfx_pages", "store/sounds/sfx_pause", "store/sounds/sfx_pickup", "store/sounds/sfx_quest",
    "store/sounds/sfx_sattelite", "store/sounds/sfx_win"};

// Story kinds of the stories 1..18 (startBrief) and of the level indices that open with one.
constexpr int32_t kStoryKinds[18] = {8, 26, 13, 9, 10, 11, 15, 14, 16, 18, 17, 20, 21, 22, 23, 24, 25, 27};
// Runs parallel to kStoryKinds, so both tables must keep the same order and length. Level index 20
// stands at entry 6, and entry 6 of the kinds is 15.
constexpr int32_t kStoryLevels[18] = {0, 7, 12, 15, 17, 19, 20, 35, 49, 50, 65, 79, 80, 87, 88, 89, 91, 92};

// The level index whose loading picture a story kind 8..27 shows, after a story from the hub
// (follow-up 29) and after a quick scene (4..7); any other kind: the last entry.
constexpr int32_t kPictureLevelAfterHub[21] = {0, 15, 17, 19, 0, 12, 35, 20, 49, 65, 50,
                                              0, 79, 80, 87, 88, 89, 1,  7,  89, 0};
constexpr int32_t kPictureLevelAfterQuick[21] = {0, 15, 0, 19, 1, 12, 35, 20, 49, 65, 50,
                                                1, 79, 80, 87, 88, 89, 1, 7,  89, 1};

// The boxes whose menus hear no key, and the button of each that Escape presses. The options
// keep what was set, as their OK does and as Esc in a level's options does; the books' X.
struct EscapeBox {
    const char* menu;
    const char* closeButton;
};

constexpr EscapeBox kEscapeBoxes[] = {
    {"options", "options-button-accept"},
    {"help-animals", "animals-windows-close"},
    {"help-achieve", "achieve-windows-close"},
};

// One row of the loading picture choice; a row with a caption must have its text as well, since
// the text is passed on whenever the caption is found.
struct LoadingPicture {
    // The level index plus one: level index 0 looks for number 1.
    int32_t number;
    const char* picture;
    const char* caption;  // the caption label shown with it, or null
    const char16_t* text;
};

// The first row with the wanted number wins, and a number that is not here gets the plain
// loading_picture. Number 8 has no row because chooseLoadingPicture() answers it earlier with a
// character picture.
constexpr LoadingPicture kLoadingPictures[] = {
    {1, "loading_level_1", "cutscene1_description", u"$cut_scene_1_text_loading"},
    {13, "loading_level_1", "cutscene1_description", u"$cut_scene_1_text_loading"},
    {16, "loading_level_2", nullptr, nullptr},
    {18, "loading_level_2_5", nullptr, nullptr},
    {20, "loading_level_3", "cutscene3_description", u"$cut_scene_3_text_loading"},
    {21, "loading_level_6", nullptr, nullptr},
    {36, "loading_level_5", nullptr, nullptr},
    {50, "loading_level_7", "cutscene9_description", u"$cut_scene_9_text_loading"},
    {51, "loading_level_9", nullptr, nullptr},
    {66, "loading_level_8", nullptr, nullptr},
    {80, "loading_level_12", nullptr, nullptr},
    {88, "loading_level_12", nullptr, nullptr},
    {81, "loading_level_13", nullptr, nullptr},
    {89, "loading_level_14", nullptr, nullptr},
    {90, "loading_level_15", nullptr, nullptr},
};

// Indexed by the profile's character number, 0..5, so the order must follow that numbering.
constexpr const char* kCharacterPictures[6] = {"loading_level_0_male_farmer",   "loading_level_0_male_hawaii",
                                               "loading_level_0_male_cowboy",   "loading_level_0_female_farmer",
                                               "loading_level_0_female_hawaii", "loading_level_0_female_cowboy"};

// The captions that the loading window hides before it picks a picture and that the fade-out dims.
// A new caption used in kLoadingPictures has to be listed here too, or it would stay visible under
// the next picture.
constexpr const char* kCaptions[3] = {"cutscene9_description", "cutscene3_description", "cutscene1_description"};

}  // namespace

// Null arguments fall back to the singletons or to default implementations. Members are
// initialised in the order the class declares them, so device_ must stay declared before
// screenDevice_ and content_ before menuSounds_, which are built from them.
UserMenuManager::UserMenuManager(tesk::DeviceManager* device, std::unique_ptr<ISceneFactory> scenes,
                                 ProfileManager* profile, std::unique_ptr<IScreenDevice> screenDevice)
    : tesk::DeviceMessageListener(device != nullptr ? device : tesk::DeviceManager::getInstance()),
      device_(device != nullptr ? device : tesk::DeviceManager::getInstance()),
      content_(tesk::ContentManager::getInstance()),
      profile_(profile != nullptr ? profile : ProfileManager::getInstance()),
      scenes_(scenes != nullptr ? std::move(scenes) : std::make_unique<ISceneFactory>()),
      screenDevice_(screenDevice != nullptr ? std::move(screenDevice)
                                            : std::make_unique<DeviceScreenDevice>(*device_)),
      menuSounds_(std::make_unique<tesk::SoundBank>(content_)) {
    tesk::IListener::owner_ = device_;
    // A window without an area still gives the menu manager a size of at least 1 by 1.
    gui_ = std::make_unique<tesk::GUI::MenuManager>(device_, std::max(1, device_->getWindowWidth()),
                                                    std::max(1, device_->getWindowHeight()));
    readLogos();
    // Taken here so that the first update() sees no change of mode and does not save the profile
    // for it.
    fullScreenCopy_ = device_->isFullScreen();
}

// The hub scene is disconnected while the members of this object are still alive; their
// destruction starts only after this body.
UserMenuManager::~UserMenuManager() {
    if (hubScene_) {
        hubScene_->disconnect();
    }
}

void UserMenuManager::readLogos() {
    logos_ = LogoFile::load(*content_);
}

// Changes the state and nothing else: menus, clocks, music and scenes are up to the caller. The
// log gets a line only when the state really changes.
void UserMenuManager::setState(int32_t state) {
    if (state != state_) {
        Log::info("UserMenuManager::update() Screen state %d\n", state);
    }
    state_ = state;
}

uint32_t UserMenuManager::timerNow() const { return tesk::Timer::getInstance()->now(); }

// ---------------------------------------------------------------------------------------------
// Commands and the frame step.

void UserMenuManager::postCommand(int32_t command) {
    // While the clouds close, what lies behind them is already decided, so new commands are
    // dropped until they open.
    if (state_ == kStateCloudsClosing) {
        return;
    }
    pending_ = command;
    // The credits are entered from the options: the flag makes the next main menu command open the
    // options again.
    if (command == kCommandCredits) {
        returnToOptions_ = true;
    }
}

// Translates a menu's action number into a command and posts it; an unknown action leaves -1 and
// posts nothing. The play actions are not in the order of the locations: action 1 posts command
// 11, which is location 2, and action 3 posts command 10, which is location 1.
void UserMenuManager::menuAction(int32_t action, int32_t) {
    int32_t command = -1;
    switch (action) {
        case 0: command = kCommandPlayTown; break;
        case 1: command = kCommandPlayPlayerFarm; break;
        case 2: command = kCommandPlayVillage; break;
        case 3: command = kCommandPlayGrandFarm; break;
        case 10: command = kCommandQuickScene4; break;
        case 11: command = kCommandQuickScene6; break;
        case 12: command = kCommandQuickScene7; break;
        case 13: command = kCommandQuickScene5; break;
        case 16: command = kCommandQuickScene6NoWait; break;
        case 30: command = kCommandCloudsToMap; break;
        case 49: command = kCommandCredits; break;
        default:
            // Actions 31..48 are the stories 1..18: action 31 gives command 24 and action 48 gives
            // command 41.
            if (action >= 31 && action <= 48) {
                command = kCommandFirstStory + (action - 31);
            }
            break;
    }
    if (command >= 0) {
        postCommand(command);
    }
}

// One frame: first the pending command, then the state it may have set. Scenes may cause nested
// calls while they load, so the pending command and state_ can both have changed when runCommand()
// returns.
void UserMenuManager::update() {
    const int32_t command = pending_;
    if (command != kCommandNone && command >= 0 && command <= kCommandCredits) {
        runCommand(command);
    }
    const bool fullScreen = device_->isFullScreen();
    // The profile is saved after a frame that ran a command or in which the full-screen mode
    // changed. A nested update() has already saved and cleared its own command, so the outer one
    // then finds kCommandNone.
    if (pending_ != kCommandNone || fullScreen != fullScreenCopy_) {
        profile_->save();
    }
    // Cleared after the command, not before: whatever runCommand() posts is lost here unless a
    // nested update() takes it first. Commands posted from runState() below come after this line
    // and wait for the next frame.
    pending_ = kCommandNone;
    fullScreenCopy_ = fullScreen;
    runState();
}

// Runs and draws the current state, then the help pop-up over it. The game scene state returns
// early because runGameSceneState() draws the pop-up itself.
void UserMenuManager::runState() {
    // A question or the options opened from the main menu stand over it, not over the hub.
    const bool overMainMenu = state_ == kStateMainMenu || (state_ == kStateOptions && optionsOverMainMenu_);
    gui_->setBackdrop(overMainMenu ? "main_menu" : "");
    switch (state_) {
        case kStateLogos:
            drawLogos();
            break;
        case kStateStartupFadeOut:
        case kStateMainMenu:
        case kStateOptions:
        case kStateAnimalBook:
        case kStateAchievementsBook:
            hubFrame();
            drawGui();
            break;
        case kStateHub:
            hubFrame();
            // An open pop-up of the hub scene keeps the planet menu from being drawn over it.
            if (!hubScene_ || !hubScene_->isPopupActive()) {
                drawGui();
            }
            break;
        case kStateStoryBehindLoading:
        case kStateSceneBehindLoading:
        case kStateLoadingFadeOut:
            sceneFrameUnderPause();
            drawGui();
            break;
        case kStateGameScene:
            runGameSceneState();
            return;
        case kStateCloudsClosing:
        case kStateCloudsOpening:
            runClouds();
            break;
        default:
            drawGui();
            break;
    }
    if (helpPopupActive_ && helpPopup_) {
        // A book's first-time note keeps off the book's buttons and the text it tells of.
        const bool book = state_ == kStateAnimalBook || state_ == kStateAchievementsBook;
        helpPopup_->keepNoteClearOf(
            book ? gui_->findMenu(state_ == kStateAnimalBook ? "help-animals" : "help-achieve") : nullptr);
        helpPopup_->draw();
        helpPopupActive_ = helpPopup_->isDialogShown();
    }
}

void UserMenuManager::hubFrame() {
    if (hubScene_) {
        hubScene_->frame();
    }
}

void UserMenuManager::drawGui() { gui_->draw(); }

// Runs the new scene behind the loading window. Scenes of kind 0..3, the play scenes, keep their
// status; the others get kStatusPause for this one frame. The earlier status is put back
// afterwards, so runGameSceneState() later reads the scene's own status and not the pause.
void UserMenuManager::sceneFrameUnderPause() {
    if (!gameScene_) {
        return;
    }
    const int32_t status = gameScene_->getTopStatus();
    const int32_t kind = gameScene_->getKind();
    const bool playScene = kind >= 0 && kind <= 3;
    if (!playScene) {
        gameScene_->setStatus(IScreenScene::kStatusPause);
    }
    gameScene_->frame();
    drawGui();
    gameScene_->setStatus(status);
}

void UserMenuManager::runWorldClock() {
    tesk::Timer::getInstance()->start(tesk::Timer::kWorldClock);
}

bool UserMenuManager::hasMenu(const char* menu) const { return gui_->findMenu(menu) != nullptr; }

void UserMenuManager::switchGui(const char* menu) {
    // Every menu switched to here is one of our own layouts: one that is missing was refused at
    // its load, in a line that named its file.
    if (hasMenu(menu)) {
        gui_->switchMenu(menu);
    }
}

// Carries out one command. A command whose menu or scene cannot be had logs a warning and breaks
// off before it touches the state, so the screen on show stays as it was; new cases should make
// that test first as well.
void UserMenuManager::runCommand(int32_t command) {
    switch (command) {
        case kCommandLoadingWindow: {
            playMenuMusic();
            setState(kStateLoading);
            switchGui(kLoadingWindow);
            if (tesk::GUI::Control* back = loadingControl("background")) {
                back->set_opacity(1.0f);
            }
            if (tesk::GUI::Control* bar = loadingControl("progressBar")) {
                bar->set_visible(true);
                bar->set_opacity(1.0f);
            }
            // The captions are hidden first, then chooseLoadingPicture() shows the one that
            // belongs to its picture. In the other order the chosen caption would be hidden again.
            for (const char* caption : kCaptions) {
                if (tesk::GUI::Control* label = loadingControl(caption)) {
                    label->set_visible(false);
                }
            }
            chooseLoadingPicture();
            break;
        }
        case kCommandNothing:
        case kCommandNone:
            break;
        case kCommandMainMenu:
            setState(kStateMainMenu);
            switchGui("main_menu");
            playMenuMusic();
            // The mark is cleared before the question is shown, so coming back to the main menu
            // does not ask again.
            if (profile_->isDamaged()) {
                profile_->clearDamaged();
                if (mainMenu_ != nullptr) {
                    mainMenu_->showConfirmation(MainMenuScreen::kConfirmCorrupted);
                }
            }
            // The options open here as a menu only: state_ stays kStateMainMenu, which is why that
            // state also tries closeBoxOnEscape(). The flag is used up even when there is no
            // options menu.
            if (returnToOptions_) {
                if (hasMenu("options")) {
                    switchGui("options");
                }
                returnToOptions_ = false;
            }
            break;
        case kCommandHub:
            if (!hubScene_ || !hasMenu("planet_menu")) {
                Log::warning("UserMenuManager::update() The hub is not there yet: command 3 does nothing\n");
                break;
            }
            runWorldClock();
            if (state_ == kStateCloudsOpening && cloudsTowardHub_) {
                // Esc cut the clouds short: the scene they were leaving goes as it would have
                // when they had opened, before the hub loads anything into its content.
                deleteGameScene();
            }
            hubScene_->onShow();
            setState(kStateHub);
            switchGui("planet_menu");
            playMenuMusic();
            break;
        case kCommandCloudsToHub:
            if (!hubScene_ || !hasMenu("planet_menu")) {
                Log::warning("UserMenuManager::update() The hub is not there yet: command 4 does nothing\n");
                break;
            }
            runWorldClock();
            // From here postCommand() refuses everything until runClouds() opens the clouds. The
            // old game scene is kept, since it is still drawn while they close over it.
            setState(kStateCloudsClosing);
            if (cloudsUp_ != nullptr) {
                cloudsUp_->play();
            }
            cloudsCountdown_ = kCloudsSeconds;
            cloudsTowardHub_ = true;
            clouds_.close();
            stopMenuMusic();
            switchGui("planet_menu");
            break;
        case kCommandQuickScene4:
            quickScene(4, 4, kStateStoryBehindLoading);
            break;
        case kCommandQuickScene5:
            quickScene(5, 5, kStateStoryBehindLoading);
            break;
        case kCommandQuickScene6:
            quickScene(6, 6, kStateStoryBehindLoading);
            break;
        case kCommandQuickScene6NoWait:
            quickScene(6, 6, kStateSceneBehindLoading);
            break;
        case kCommandQuickScene7:
            quickScene(7, 7, kStateStoryBehindLoading);
            break;
        case kCommandPlayTown:
        case kCommandPlayGrandFarm:
        case kCommandPlayPlayerFarm:
        case kCommandPlayVillage:
            startLevel(command - kCommandPlayTown, false);
            break;
        case kCommandCloudsToMap: {
            // Made before anything changes, so without a map the hub simply goes on.
            std::unique_ptr<IScreenScene> map = scenes_->createMap(*this);
            if (!map) {
                Log::warning("UserMenuManager::update() The level map is not there yet: command 13 does nothing\n");
                break;
            }
            setState(kStateCloudsClosing);
            if (cloudsUp_ != nullptr) {
                cloudsUp_->play();
            }
            cloudsCountdown_ = kCloudsSeconds;
            cloudsTowardHub_ = false;
            clouds_.close();
            // The map is loaded while it is still a local and becomes gameScene_ only afterwards.
            // Until the clouds have closed, runClouds() shows the hub and not this scene.
            map->load();
            deleteGameScene();
            gameScene_ = std::move(map);
            stopMenuMusic();
            break;
        }
        case kCommandOptions:
            if (!hasMenu("options")) {
                Log::warning("UserMenuManager::update() The options are not there yet: command 15 does nothing\n");
                break;
            }
            runWorldClock();
            // Must be read before setState() replaces the state it asks about; runState() uses it
            // to choose the backdrop under the options.
            optionsOverMainMenu_ = state_ == kStateMainMenu;
            setState(kStateOptions);
            switchGui("options");
            playMenuMusic();
            break;
        case kCommandStartupFadeOut:
        case kCommandStoryFadeOut:
        case kCommandSceneFadeOut:
            setState(command == kCommandStartupFadeOut  ? kStateStartupFadeOut
                     : command == kCommandStoryFadeOut ? kStateStoryBehindLoading
                                                       : kStateSceneBehindLoading);
            switchGui(kLoadingWindow);
            if (tesk::GUI::Control* back = loadingControl("background")) {
                back->set_opacity(1.0f);
            }
            if (tesk::GUI::Control* bar = loadingControl("progressBar")) {
                bar->set_visible(true);
                bar->set_opacity(1.0f);
            }
            // The fades measure their time from here, so each command that starts one has to set
            // it.
            fadeStart_ = timerNow();
            break;
        case kCommandStartupFadeIn:
            setState(kStateStartupFadeIn);
            switchGui(kLoadingWindow);
            setLoadingBackground(std::string(kLoadingFolder) + "loading_picture");
            // The picture and the bar start invisible; updateFades() raises both and starts the
            // load once they are fully there.
            if (tesk::GUI::Control* back = loadingControl("background")) {
                back->set_opacity(0.0f);
            }
            if (tesk::GUI::Control* bar = loadingControl("progressBar")) {
                bar->set_visible(true);
                bar->set_opacity(0.0f);
            }
            fadeStart_ = timerNow();
            break;
        case kCommandNewGame: {
            // The index serves only as a test that the level exists; the level is then set by its
            // name.
            const int index = profile_->getIndexByName(kFirstLevel);
            if (index < 0) {
                Log::error("UserMenuManager::update() Level '%s' is missing: no new game\n", kFirstLevel);
                break;
            }
            profile_->setCurrentLevel(kFirstLevel);
            // Action 3 posts command 10, which starts location 1, and the nested update() runs it
            // at once. Without that call the outer update() would clear the command before it ever
            // ran.
            menuAction(3, 0);
            update();
            break;
        }
        case kCommandAnimalBook:
        case kCommandAchievementsBook: {
            const bool animals = command == kCommandAnimalBook;
            // The menu is tested first, so showBook() is not called for a book that has no menu to
            // appear in.
            if (!hasMenu(animals ? "help-animals" : "help-achieve") ||
                !scenes_->showBook(animals ? ISceneFactory::kAnimalBook : ISceneFactory::kAchievementsBook)) {
                Log::warning("UserMenuManager::update() The book is not there yet: command %d does nothing\n", command);
                break;
            }
            runWorldClock();
            setState(animals ? kStateAnimalBook : kStateAchievementsBook);
            switchGui(animals ? "help-animals" : "help-achieve");
            playMenuMusic();
            if (animals) {
                // The same flag numbers, 39 and 36, serve the hints that a game scene asks for, so
                // each note is shown once wherever the player meets it first.
                showFirstTimeHint(39, u"$description_25");
            } else {
                showFirstTimeHint(36, u"$description_22");
            }
            break;
        }
        case kCommandCredits: {
            std::unique_ptr<IScreenScene> credits = makeStory(30);
            if (!credits) {
                // Without the credits scene the flag set by postCommand() has to go, or the next
                // visit to the main menu would open the options unasked.
                returnToOptions_ = false;
                break;
            }
            followUp_ = kFollowCredits;
            enterScene(std::move(credits), kStateSceneBehindLoading);
            break;
        }
        default:
            // Commands 24..41 stand for stories 1..18: command 24 gives 24 - 24 + 1 = 1.
            if (command >= kCommandFirstStory && command <= kCommandLastStory) {
                startBrief(command - kCommandFirstStory + 1);
            }
            break;
    }
}

// Returns null, after a warning, when the factory has no such story. Callers test this before they
// change storyKind_ or followUp_, so a failure leaves both as they were.
std::unique_ptr<IScreenScene> UserMenuManager::makeStory(int32_t kind) {
    std::unique_ptr<IScreenScene> scene = scenes_->createStory(*this, kind);
    if (!scene) {
        Log::warning("UserMenuManager::update() Story scenes are not there yet: story kind %d not started\n", kind);
    }
    return scene;
}

// Takes ownership of a scene, loads it and makes it the game scene. Callers set storyKind_ and
// followUp_ beforehand, because the loading picture is chosen from them while the load is under
// way.
void UserMenuManager::enterScene(std::unique_ptr<IScreenScene> scene, int32_t state) {
    // Posted before the load so that a frame run from inside load() brings up the loading window.
    postCommand(kCommandLoadingWindow);
    deleteGameScene();
    // The scene is published only once loaded: nested progress frames never see it half-made.
    scene->load();
    gameScene_ = std::move(scene);
    // Set only after the load, since the loading window command run in between sets kStateLoading.
    setState(state);
    stopMenuMusic();
}

// Starts a scene that belongs to no numbered story. With storyKind_ at -1 chooseLoadingPicture()
// takes the last table entry: 1 gives number 2, which has no row, so the plain loading_picture
// appears.
void UserMenuManager::quickScene(int32_t kind, int32_t followUp, int32_t state) {
    std::unique_ptr<IScreenScene> scene = makeStory(kind);
    if (!scene) {
        return;
    }
    storyKind_ = -1;
    followUp_ = followUp;
    enterScene(std::move(scene), state);
}

// Starts a story by its number, 1..18, and returns to the hub after it. Story 2, for example, is
// kind 26.
void UserMenuManager::startBrief(int32_t story) {
    if (story < 1 || story > 18) {
        Log::warning("UserMenuManager::startBrief() Story %d does not exist\n", story);
        return;
    }
    const int32_t kind = kStoryKinds[story - 1];
    std::unique_ptr<IScreenScene> scene = makeStory(kind);
    if (!scene) {
        return;
    }
    storyKind_ = kind;
    followUp_ = kFollowHub;
    enterScene(std::move(scene), kStateStoryBehindLoading);
}

// Plays the story that opens the current level, if there is one, and returns whether it did. False
// means that the caller must start the level itself: the level has no story, is unknown or locked,
// or the story could not be made.
bool UserMenuManager::startBriefForLevel(int32_t location) {
    const int32_t index = profile_->getCurrentLevelIndex();
    const int32_t* found = std::find(std::begin(kStoryLevels), std::end(kStoryLevels), index);
    if (found == std::end(kStoryLevels)) {
        return false;
    }
    const LevelInfo* level = profile_->getLevelByIndex(index);
    if (level == nullptr || !level->isUnlocked()) {
        return false;
    }
    const int32_t kind = kStoryKinds[found - std::begin(kStoryLevels)];
    std::unique_ptr<IScreenScene> scene = makeStory(kind);
    if (!scene) {
        // The level is played without its story.
        return false;
    }
    storyKind_ = kind;
    // Keeps the location for later: when the story ends, runGameSceneState() hands it to
    // startLevel().
    followUp_ = location;
    enterScene(std::move(scene), kStateStoryBehindLoading);
    return true;
}

// Starts the current level at a location, with its story first unless skipStory is set. The call
// made after a story must set it, or the same story would start again instead of the level.
void UserMenuManager::startLevel(int32_t location, bool skipStory) {
    if (!skipStory && startBriefForLevel(location)) {
        return;
    }
    std::unique_ptr<IScreenScene> play = scenes_->createPlay(*this, location);
    if (!play) {
        Log::warning("UserMenuManager::startLevel() The play scene is not there yet: location %d not started\n",
                     location);
        return;
    }
    enterScene(std::move(play), kStateGameScene);
}

void UserMenuManager::deleteGameScene() { gameScene_.reset(); }

// Runs the game scene for one frame and acts on the status it ends with. Commands posted here run
// in the next update(); until then state_ may still be kStateGameScene without a scene, which the
// first test allows for.
void UserMenuManager::runGameSceneState() {
    if (!gameScene_) {
        return;
    }
    gameScene_->frame();
    const int32_t status = gameScene_->getTopStatus();
    if (status == IScreenScene::kStatusStartGameAfterCutScene) {
        const int32_t kind = gameScene_->getKind();
        // A level's own story leads into the level, whatever its kind: the stories of the last
        // levels share their kinds with the scenes that follow the outro.
        const bool levelStory = followUp_ >= 0 && followUp_ < kPlayLocationCount;
        if (levelStory) {
            startLevel(followUp_, true);
        } else if (kind == 25 || followUp_ == kFollowHub || followUp_ == kFollowCredits) {
            deleteGameScene();
            postCommand(kCommandHub);
            if (hubScene_) {
                hubScene_->reset();
            }
        } else if (kind == 27) {
            if (std::unique_ptr<IScreenScene> next = makeStory(25)) {
                storyKind_ = 25;
                followUp_ = 5;
                enterScene(std::move(next), kStateGameScene);
            } else {
                deleteGameScene();
                postCommand(kCommandHub);
            }
        } else {
            startLevel(followUp_, true);
        }
        // The scene may have been replaced or deleted above, so its old status must not be looked
        // at any further.
        return;
    }
    if (status == IScreenScene::kStatusHelpAnimals) {
        showFirstTimeHint(39, u"$description_25");
    } else if (status == IScreenScene::kStatusHelpAchieve) {
        showFirstTimeHint(36, u"$description_22");
    } else if (status == IScreenScene::kStatusExit) {
        const LevelInfo* first = profile_->getLevelByLid(kFirstLevelLid);
        if (returnToOptions_) {
            postCommand(kCommandMainMenu);
        } else {
            // The hub is open only to a player who has completed the first level; before that,
            // leaving a scene leads to the main menu.
            postCommand(first != nullptr && first->isCompleted() ? kCommandHub : kCommandMainMenu);
        }
        if (hubScene_) {
            hubScene_->reset();
        }
        std::unique_ptr<IScreenScene> outro;
        // Asked while the scene still exists; the outro needs both a finished level and level
        // index 89 as the current one.
        if (gameScene_->isLevelFinished() && profile_->getCurrentLevelIndex() == kOutroLevelIndex) {
            outro = makeStory(27);
        }
        if (outro) {
            storyKind_ = 27;
            followUp_ = 4;
            // enterScene() posts the loading window over the hub or main menu command posted
            // above, and with a single slot the later command wins.
            enterScene(std::move(outro), kStateGameScene);
        } else {
            deleteGameScene();
        }
    }
    if (helpPopupActive_ && helpPopup_) {
        helpPopup_->draw();
        helpPopupActive_ = helpPopup_->isDialogShown();
    }
}

// Runs the cloud passage in two halves: closing over the screen being left, then opening over the
// new one. Toward the hub that is game scene, then hub; toward the map it is hub, then game scene.
// The clouds are drawn last so that they cover both.
void UserMenuManager::runClouds() {
    const float dt = CloudCurtain::step(tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock).delta / 1000.0f);
    const bool cloudsMoving = clouds_.isMoving();
    uint32_t colour = 0xffffffffu;
    if (state_ == kStateCloudsClosing) {
        if (cloudsTowardHub_) {
            if (gameScene_) {
                gameScene_->frame();
            }
        } else {
            hubFrame();
            drawGui();
        }
        // The screen is covered now, so this is the moment to swap what lies behind; changing the
        // state also lets commands through again.
        if (!cloudsMoving) {
            clouds_.open();
            setState(kStateCloudsOpening);
            if (hubScene_) {
                hubScene_->reset();
            }
            if (cloudsDown_ != nullptr) {
                cloudsDown_->play();
            }
        }
    } else {
        // Counts down only while the clouds open. The clamp stops it at exactly 0, which the end
        // of the way to the hub is tested against.
        cloudsCountdown_ = std::clamp(cloudsCountdown_ - dt, 0.0f, 25.0f);
        colour = CloudCurtain::openingColour(cloudsCountdown_);
        if (cloudsTowardHub_) {
            hubFrame();
            drawGui();
            if (std::min(cloudsCountdown_, 1.0f) == 0.0f) {
                setState(kStateHub);
                // The scene being left goes first: its content group goes with it, and what the
                // hub loads as it is shown (the player's character) must not be taken along.
                deleteGameScene();
                if (hubScene_) {
                    hubScene_->onShow();
                }
                playMenuMusic();
            }
        } else {
            if (gameScene_) {
                gameScene_->frame();
            }
            // Toward the map the clouds' own movement decides the end, not the countdown.
            if (!cloudsMoving) {
                setState(kStateGameScene);
            }
        }
    }
    if (tesk::Renderer* renderer = device_->getRenderer()) {
        clouds_.draw(*renderer, device_->getWindowWidth(), device_->getWindowHeight(), dt, colour);
    }
}

// ---------------------------------------------------------------------------------------------
// Loading picture and window.

tesk::GUI::Control* UserMenuManager::loadingControl(const char* name) const {
    tesk::GUI::Window* window = gui_->findMenu(kLoadingWindow);
    return window != nullptr ? window->findControl(name) : nullptr;
}

void UserMenuManager::setLoadingBackground(const std::string& picture) {
    loadingPicture_ = picture;
    if (auto* back = dynamic_cast<tesk::GUI::Image*>(loadingControl("background"))) {
        back->set_image(picture.c_str());
    }
}

// Picks the picture by number, which is the current level index plus one unless a story or quick
// scene gives its own. Level index 7 gives number 8, the picture of the player's character; index
// 20 gives 21 and loading_level_6.
void UserMenuManager::chooseLoadingPicture() {
    int32_t number = 1 + profile_->getCurrentLevelIndex();
    if (followUp_ == kFollowHub || (followUp_ >= 4 && followUp_ <= 7)) {
        const int32_t* table = followUp_ == kFollowHub ? kPictureLevelAfterHub : kPictureLevelAfterQuick;
        // Kinds 8..27 use columns 0..19, anything else column 20. The outro has kind 27 and
        // follow-up 4: column 19 of the quick table holds 89, so the number is 90 and the picture
        // loading_level_15.
        const int32_t column = storyKind_ >= 8 && storyKind_ <= 27 ? storyKind_ - 8 : 20;
        number = 1 + table[column];
    } else if (followUp_ == kFollowCredits) {
        number = 2;
    }
    if (number == 8) {
        const int32_t character = profile_->getCharacter();
        // A character number outside the table leaves the background that is already there.
        if (character >= 0 && character < 6) {
            setLoadingBackground(std::string(kLoadingFolder) + kCharacterPictures[character]);
        }
        return;
    }
    for (const LoadingPicture& entry : kLoadingPictures) {
        if (entry.number != number) {
            continue;
        }
        setLoadingBackground(std::string(kLoadingFolder) + entry.picture);
        if (entry.caption != nullptr) {
            if (auto* label = dynamic_cast<tesk::GUI::Label*>(loadingControl(entry.caption))) {
                label->set_visible(true);
                label->set_opacity(1.0f);
                label->set_text(entry.text);
            }
        }
        return;
    }
    setLoadingBackground(std::string(kLoadingFolder) + "loading_picture");
}

void UserMenuManager::showLoadingWindow() {
    gui_->setGameSkin();
    gui_->onApplicationInit();
    // A loaded menu owns its handler; one that did not load leaves it to us.
    auto loading = std::make_unique<LoadingScreen>();
    if (gui_->loadMenu("store/gui/loading.ui", loading.get())) {
        loading.release();
    }
    // The command waits for the next update(), which sets the picture and starts the fade-in; the
    // load itself begins when that fade ends.
    postCommand(kCommandStartupFadeIn);
    setLoadingProgress(0);
}

// Moves the bar and presents a frame even when there is no bar: the start-up load does not return
// between its steps, so the window would otherwise stand still.
void UserMenuManager::setLoadingProgress(int32_t percent) {
    if (auto* bar = dynamic_cast<tesk::GUI::ProgressBar*>(loadingControl("progressBar"))) {
        bar->set_percent(percent);
    }
    screenDevice_->presentFrame();
}

// Moves the loading window's fades on by the time since fadeStart_ and changes the state when one
// ends. A story goes from behind the window to waiting for a key and then to the fade-out; other
// scenes skip the wait. Every fade counts as done at 0.99 of its length.
void UserMenuManager::updateFades() {
    const float t = static_cast<float>(timerNow() - fadeStart_) / static_cast<float>(kFadeMs);
    tesk::GUI::Control* back = loadingControl("background");
    tesk::GUI::Control* bar = loadingControl("progressBar");
    tesk::GUI::Control* press = loadingControl("label-presskey");
    switch (state_) {
        case kStateStartupFadeOut:
            if (back != nullptr) {
                back->set_opacity(std::max(0.0f, 1.0f - t));
            }
            if (bar != nullptr) {
                bar->set_visible(false);
            }
            if (t >= 0.99f) {
                postCommand(kCommandMainMenu);
            }
            break;
        case kStateStoryBehindLoading:
        case kStateSceneBehindLoading:
            // Forgets keys and clicks made during the load, so that a story waits for a fresh one.
            keyPressed_ = false;
            if (back != nullptr) {
                back->set_opacity(1.0f);
            }
            if (auto* progress = dynamic_cast<tesk::GUI::ProgressBar*>(bar)) {
                progress->set_value(1.0f);
            }
            if (state_ == kStateSceneBehindLoading) {
                fadeStart_ = timerNow();
                setState(kStateLoadingFadeOut);
                if (press != nullptr) {
                    press->set_visible(false);
                }
            } else {
                if (press != nullptr) {
                    press->set_visible(true);
                }
                setState(kStateWaitForKey);
            }
            break;
        case kStateWaitForKey:
            if (keyPressed_) {
                // The clock restarts here, or the time spent waiting would count and the picture
                // would vanish at once.
                fadeStart_ = timerNow();
                setState(kStateLoadingFadeOut);
            }
            break;
        case kStateLoadingFadeOut:
            if (back != nullptr) {
                back->set_opacity(std::max(0.0f, 1.0f - t));
            }
            if (bar != nullptr) {
                bar->set_opacity(std::max(0.0f, 1.0f - t));
            }
            if (press != nullptr) {
                press->set_visible(false);
            }
            for (const char* caption : kCaptions) {
                if (tesk::GUI::Control* label = loadingControl(caption)) {
                    // Captions start at half opacity and are gone halfway through the fade: at t =
                    // 0.25 the picture stands at 0.75 and a caption at 0.25.
                    label->set_opacity(std::max(0.0f, 0.5f - t));
                }
            }
            if (t >= 0.99f) {
                setState(kStateGameScene);
            }
            break;
        case kStateStartupFadeIn:
            if (back != nullptr) {
                back->set_opacity(std::min(1.0f, t));
                back->set_visible(true);
            }
            if (bar != nullptr) {
                bar->set_opacity(std::min(1.0f, t));
                bar->set_visible(true);
            }
            if (t >= 0.99f) {
                // Set before the load: a frame presented during loadAll() that comes back here
                // finds kStateLoading and does not start a second load.
                setState(kStateLoading);
                loadAll();
            }
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Logos.

void UserMenuManager::drawLogos() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    tesk::Renderer* renderer = device_->getRenderer();
    if (startupFade_ < 255) {
        if (renderer != nullptr) {
            // The same value goes into red, green and blue, which makes a grey: 10 gives
            // 0xFF0A0A0A.
            renderer->setClearColour(0xFF000000u + static_cast<uint32_t>(startupFade_) * 0x010101u);
        }
        startupFade_ = std::min(255, startupFade_ + 10);
        return;
    }
    // The frame time of the real-time clock, which the logos share with every UI animation.
    const float dt = std::clamp(tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock).delta / 1000.0f, 0.0f,
                                kMaxLogoStep);
    int32_t alpha = 255;
    // A logo whose picture is missing or does not load is no logo: it passes at once, and the
    // next one fades in from nothing.
    while (logoIndex_ < logos_.size() && !isShowable(logos_[logoIndex_])) {
        logos_[logoIndex_].refused = true;
        ++logoIndex_;
    }
    if (logoIndex_ < logos_.size()) {
        LogoEntry& logo = logos_[logoIndex_];
        // The fade is over, or there is none; the second test also keeps a length of zero away
        // from the division below. From here the hold time runs down.
        if (logo.elapsed > logo.fade || logo.fade <= 0.0f) {
            logo.hold -= dt;
            if (logo.hold < 0.0f) {
                ++logoIndex_;
                // The frame now belongs to the next logo, which starts at 0 while the one just
                // finished is drawn at 255, so nothing jumps.
                alpha = 0;
            }
        } else {
            logo.elapsed += dt;
            // With a fade of 0.5 seconds and 0.25 elapsed this is 2 * 255 * 0.25 = 127.5, cut to
            // 127.
            alpha = std::clamp(static_cast<int32_t>((1.0f / logo.fade) * 255.0f * logo.elapsed), 0, 255);
        }
    }
    if (logoIndex_ >= logos_.size()) {
        setState(kStateLoading);
        showLoadingWindow();
        return;
    }
    // A logo found unshowable draws nothing from then on.
    auto texture = [this](const LogoEntry& logo) -> tesk::Texture* {
        return logo.refused || logo.texture.empty() ? nullptr : content_->LoadTexture2D(logo.texture, false);
    };
    // The previous logo fades out by as much as the current one fades in.
    if (logoIndex_ > 0) {
        drawLogoQuad(255 - alpha, texture(logos_[logoIndex_ - 1]));
    }
    drawLogoQuad(alpha, texture(logos_[logoIndex_]));
}

bool UserMenuManager::isShowable(const LogoEntry& logo) {
    if (logo.texture.empty() || !content_->fileExists(logo.texture)) {
        Log::warning("UserMenuManager::drawLogos() Logo '%s' can't be shown\n", logo.texture);
        return false;
    }
    // Without a renderer the picture cannot be tested, so the logo keeps its time on screen though
    // nothing is drawn.
    if (device_->getRenderer() == nullptr) {
        return true;
    }
    // A picture that is there but does not load was named by the loader that refused it.
    tesk::Texture* texture = content_->LoadTexture2D(logo.texture, false);
    return texture != nullptr && texture->hasImage();
}

void UserMenuManager::drawLogoQuad(int32_t alpha, tesk::Texture* texture) {
    tesk::Renderer* renderer = device_->getRenderer();
    // A picture that did not load has no size: it is not drawn.
    if (renderer == nullptr || texture == nullptr || !texture->hasImage()) {
        return;
    }
    const int32_t w = device_->getWindowWidth();
    const int32_t h = device_->getWindowHeight();
    // Centres the picture at its own size: a picture 512 wide in a window 1024 wide starts at 256.
    const float left = static_cast<float>((w - texture->getWidth()) / 2);
    const float top = static_cast<float>((h - texture->getHeight()) / 2);
    renderer->setOrthoPixel(w, h, -1.0f, 1.0f);
    queueScreenQuad(*renderer, tesk::Rect(left, top, left + texture->getWidth(), top + texture->getHeight()),
                    static_cast<uint32_t>(alpha) * 0x1000000u + 0xFFFFFFu, texture);
    // The quad is only queued so far; it has to be flushed under the pixel projection before
    // applyCamera() replaces it.
    renderer->flush();
    renderer->applyCamera();
}

// ---------------------------------------------------------------------------------------------
// Start-up load.

void UserMenuManager::loadMenuSounds() {
    menuSounds_->LoadSound("store/music/music_planet", kMenuMusic);
    for (const char* path : kMenuSoundFiles) {
        const std::string file(path);
        // The part after the last slash is the name the sound is found by: store/sounds/sfx_back
        // becomes sfx_back.
        menuSounds_->LoadSound(file, file.substr(file.rfind('/') + 1));
    }
    cloudsUp_ = content_->LoadSound("store/sounds/sfx_menu_clouds_up.wav");
    cloudsDown_ = content_->LoadSound("store/sounds/sfx_menu_clouds_down.wav");
    // Either cloud sound may be missing; the places that play them test for null as well.
    for (tesk::Sound* sound : {cloudsUp_, cloudsDown_}) {
        if (sound != nullptr) {
            sound->setVolume(5.0f);
        }
    }
}

void UserMenuManager::loadClouds() { clouds_.load(*content_); }

void UserMenuManager::loadHelpPopup() {
    helpPopup_ = std::make_unique<CutsceneMenu>(nullptr, device_);
    helpPopup_->load();
}

// Does the whole start-up load in one call, moving the bar as it goes. The sounds come first
// because the music starts right after them, and the hardware test precedes the preloads because
// it decides how the rest of the bar is divided.
void UserMenuManager::loadAll() {
    loadMenuSounds();
    setLoadingProgress(0);
    playMenuMusic();
    runHardwareTest();
    preloadModels();
    preloadResources();
    loadClouds();
    setStartupProgress(98);
    if (std::unique_ptr<IScreenScene> hub = scenes_->createHub(*this)) {
        // The hub is loaded before it is stored, so frames drawn meanwhile find no hub instead of
        // a half-loaded one.
        hub->load();
        hubScene_ = std::move(hub);
    }
    setStartupProgress(99);
    auto mainMenu = std::make_unique<MainMenuScreen>(*this, *profile_, *gui_);
    if (gui_->loadMenu("store/gui/main_menu.ui", mainMenu.get())) {
        // Once the menu has loaded, the GUI owns the handler and mainMenu_ is a plain pointer to
        // it; if it did not load, the unique_ptr deletes the handler and the pointer stays null.
        mainMenu_ = mainMenu.release();
        gui_->findMenu("main_menu")->setHandlerDraws(true);
    } else {
        mainMenu_ = nullptr;
    }
    scenes_->loadMenus(*gui_, *this);
    loadHelpPopup();
    gui_->loadMenu("store/gui/confirmation.ui", nullptr);
    setStartupProgress(100);
    screenDevice_->logDeviceObjects("After the start-up load");
    postCommand(kCommandStartupFadeOut);
    // World time begins at the end of the load, whatever the clock had summed up before.
    tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).total = 0;
}

// Takes over the feature states saved by an earlier launch and measures the machine again at
// launch counts 0, 5, 10 and so on. A new result replaces the saved one both in the feature set
// and in the profile.
void UserMenuManager::runHardwareTest() {
    tesk::FeatureConfig* features = tesk::FeatureConfig::getInstance();
    const uint32_t launches = profile_->getLaunchCount();
    if (launches > 0) {
        uint8_t saved[ProfileManager::kFeatureStateBytes];
        profile_->getFeatureStates(saved);
        tesk::FeatureConfig::States states{};
        // Copies the smaller of the two sizes, so neither buffer is overrun if one of them grows;
        // the rest stays zero.
        std::memcpy(states.data(), saved, std::min(sizeof saved, states.size()));
        features->restoreStates(states);
    }
    if (launches % 5 == 0) {
        screenDevice_->raiseForTests();
        setLoadingProgress(0);
        const double cpu = screenDevice_->cpuTest();
        setLoadingProgress(kAfterCpuTest);
        const double ram = screenDevice_->ramTest();
        setLoadingProgress(kAfterRamTest);
        // The GPU test's frames take most of the test's time: each moves the bar on its way.
        const int32_t frames = std::max(1, screenDevice_->gpuTestFrames());
        int32_t done = 0;
        const double gpu = screenDevice_->gpuTest([this, frames, &done] {
            // Capped at the expected count, so extra frames cannot push the bar past 50. With 30
            // frames, the tenth gives 5 + 45 * 10 / 30 = 20.
            done = std::min(done + 1, frames);
            setLoadingProgress(kAfterRamTest + (kHardwareTestShare - kAfterRamTest) * done / frames);
        });
        screenDevice_->restoreAfterTests();
        features->score(cpu, ram, gpu, screenDevice_->shaderSupport());
        tesk::FeatureConfig::States states{};
        features->getStates(states);
        uint8_t bytes[ProfileManager::kFeatureStateBytes] = {};
        std::memcpy(bytes, states.data(), std::min(sizeof bytes, states.size()));
        profile_->setFeatureStates(bytes);
        // Set before the final step below, which then already counts on the divided scale.
        hardwareTested_ = true;
    }
    setStartupProgress(kAfterHardwareTest);
}

// Takes progress on the scale of a start without the test. After a test it squeezes 10..100 into
// 50..100: 10 becomes 50, 55 becomes 75 and 100 stays 100.
void UserMenuManager::setStartupProgress(int32_t percent) {
    if (hardwareTested_ && percent >= kAfterHardwareTest) {
        percent = kHardwareTestShare +
                  (percent - kAfterHardwareTest) * (100 - kHardwareTestShare) / (100 - kAfterHardwareTest);
    }
    setLoadingProgress(percent);
}

void UserMenuManager::preloadModels() {
    for (const PreloadList::Step& step : PreloadList::modelSteps()) {
        for (const PreloadList::Request& request : step.requests) {
            PreloadList::load(*content_, request);
        }
        // A negative progress marks a step that leaves the bar where it is.
        if (step.progress >= 0) {
            setStartupProgress(step.progress);
        }
    }
}

void UserMenuManager::preloadResources() {
    for (const PreloadList::Step& step : PreloadList::resourceSteps()) {
        for (const PreloadList::Request& request : step.requests) {
            PreloadList::load(*content_, request);
        }
        if (step.progress >= 0) {
            setStartupProgress(step.progress);
        }
    }
}

void UserMenuManager::playMenuMusic() {
    tesk::Sound* music = menuSounds_->getSound(kMenuMusic);
    // Music that is already playing goes on, so moving from one menu to another does not restart
    // it.
    if (music != nullptr && !music->queryPlaying()) {
        music->playLooped();
    }
}

void UserMenuManager::stopMenuMusic() {
    if (tesk::Sound* music = menuSounds_->getSound(kMenuMusic)) {
        music->stop();
    }
}

// Shows a note once per profile, unless the hints are off. It is marked as shown when it appears,
// not when it is closed.
void UserMenuManager::showFirstTimeHint(int32_t flag, const char16_t* text) {
    if (!helpPopup_ || profile_->areHintsOff() || profile_->isHintShown(flag)) {
        return;
    }
    helpPopup_->setDialogText(text, true);
    helpPopup_->showDialog(true);
    helpPopup_->enableDialogWindow(true);
    profile_->setHintShown(flag);
    helpPopupActive_ = true;
}

tesk::GUI::Control* UserMenuManager::getOptionsControl(const std::string& name) {
    tesk::GUI::Window* options = gui_->findMenu("options");
    return options != nullptr ? options->findControl(name.c_str()) : nullptr;
}

void UserMenuManager::returnToMainMenu() { postCommand(kCommandMainMenu); }

void UserMenuManager::closeHelpAchieve() {
    postCommand(kCommandHub);
    if (hasMenu("planet_menu")) {
        // The menu changes at once, ahead of the hub command that runs in the next update().
        switchGui("planet_menu");
    }
}

void UserMenuManager::closeHelpAnimals() { closeHelpAchieve(); }

// ---------------------------------------------------------------------------------------------
// Input routing.

bool UserMenuManager::acceptsPointer() const { return state_ < kStateLoading || state_ > kStateSceneBehindLoading; }

void UserMenuManager::onPointerMove(int32_t x, int32_t y) {
    if (helpPopupActive_ && helpPopup_) {
        helpPopup_->onPointerMove(x, y);
        return;
    }
    if (state_ == kStateGameScene) {
        if (gameScene_) {
            gameScene_->onPointerMove(x, y);
        }
        return;
    }
    // While the hub is being dragged the menus do not follow the pointer, so no button reacts on
    // the way.
    if (!hubDrag_) {
        gui_->onPointerMove(x, y);
    }
    if ((state_ == kStateMainMenu || state_ == kStateHub) && hubScene_) {
        hubScene_->onPointerMove(x, y);
    }
}

void UserMenuManager::onPointerUp(int32_t x, int32_t y, int32_t button) {
    // Set before any test, so a click anywhere also ends the wait for a key.
    keyPressed_ = true;
    if (!acceptsPointer()) {
        return;
    }
    if (helpPopupActive_ && helpPopup_) {
        helpPopup_->onPointerUp(x, y, button);
        if (helpPopup_->consumeNextClick()) {
            helpPopup_->showDialog(false);
        }
        return;
    }
    if (state_ == kStateGameScene || state_ == kStateCloudsOpening) {
        // Under the clouds opening toward the hub the scene being left is hidden: it hears nothing.
        if (gameScene_ && !(state_ == kStateCloudsOpening && cloudsTowardHub_)) {
            gameScene_->onPointerUp(x, y, button);
        }
        return;
    }
    gui_->onPointerUp(x, y, button);
    if (gui_->isPointerOverGui()) {
        return;
    }
    if (state_ == kStateHub && hubScene_) {
        hubScene_->onPointerUp(x, y, button);
        hubDrag_ = false;
    }
}

void UserMenuManager::onPointerDown(int32_t x, int32_t y, int32_t button) {
    if (helpPopupActive_ && helpPopup_) {
        helpPopup_->onPointerDown(x, y, button);
        return;
    }
    if (!acceptsPointer()) {
        return;
    }
    // A press skips the current logo.
    if (state_ == kStateLogos && logoIndex_ < logos_.size()) {
        ++logoIndex_;
    }
    // Here the hub is only a background: the press goes to the menu and can't start a drag.
    if (state_ == kStateMainMenu || state_ == kStateOptions) {
        gui_->onPointerDown(x, y, button);
        return;
    }
    if (state_ == kStateGameScene || state_ == kStateCloudsOpening) {
        if (gameScene_ && !(state_ == kStateCloudsOpening && cloudsTowardHub_)) {
            gameScene_->onPointerDown(x, y, button);
        }
        return;
    }
    gui_->onPointerDown(x, y, button);
    // Asked after the GUI has seen the press; only a press beside its controls starts a drag of
    // the hub.
    if (!gui_->isPointerOverGui() && state_ == kStateHub && hubScene_) {
        hubScene_->onPointerDown(x, y, button);
        hubDrag_ = true;
    }
}

// Sends a key to whatever the state has on show. States without a case, such as the wait for a
// key, notice only keyPressed_, which is set on release.
void UserMenuManager::onKey(const tesk::KeyRecord& key) {
    // Screens and the GUI take the key word: the virtual-key code in its upper 16 bits.
    const int32_t keyWord = static_cast<int32_t>(static_cast<uint32_t>(key.keyCode) << 16);
    const bool up = key.isUp == 1;
    if (up) {
        keyPressed_ = true;
    }
    switch (state_) {
        case kStateMainMenu:
            if (up) {
                // The options reopened after the credits stand over the main menu in its state.
                if (key.keyCode != kEscape || !closeBoxOnEscape()) {
                    gui_->keyUp(keyWord, key.alt, key.character);
                }
            } else {
                gui_->keyDown(keyWord, key.alt, key.character);
            }
            break;
        case kStateHub:
            if (up) {
                if (key.keyCode == kEscape) {
                    scenes_->hideHubArrows();
                    postCommand(kCommandMainMenu);
                }
                if (hubScene_) {
                    hubScene_->onSceneKeyUp(keyWord, key.alt, key.character);
                }
            } else {
                gui_->keyDown(keyWord, key.alt, key.character);
            }
            break;
        case kStateGameScene:
            if (gameScene_) {
                if (up) {
                    gameScene_->onKeyUp(keyWord, key.alt, key.character);
                } else {
                    gameScene_->onKeyDown(keyWord, key.alt, key.character);
                }
            }
            break;
        case kStateOptions:
        case kStateAnimalBook:
        case kStateAchievementsBook:
            if (up && key.keyCode == kEscape) {
                closeBoxOnEscape();
            }
            break;
        case kStateCloudsOpening:
            if (up) {
                if (key.keyCode == kEscape) {
                    postCommand(kCommandHub);
                }
                if (gameScene_) {
                    gameScene_->onKeyUp(keyWord, key.alt, key.character);
                }
            }
            break;
        default:
            break;
    }
}

// Closes the topmost box and returns whether the key was used up. A missing or disabled button
// also counts as used, after a warning, so the key does not reach the menu behind the box.
bool UserMenuManager::closeBoxOnEscape() {
    // The help pop-up stands over the book it explains: it goes first.
    if (helpPopupActive_ && helpPopup_) {
        helpPopup_->showDialog(false);
        helpPopupActive_ = false;
        return true;
    }
    // A menu that has been switched to but is not active yet counts as the one on show.
    tesk::GUI::Window* shown = gui_->getPending() != nullptr ? gui_->getPending() : gui_->getActive();
    for (const EscapeBox& box : kEscapeBoxes) {
        if (shown == nullptr || shown != gui_->findMenu(box.menu)) {
            continue;
        }
        tesk::GUI::Control* close = shown->findBelow(box.closeButton);
        if (close == nullptr || !close->isEnabled() || close->get_parent() == nullptr) {
            Log::warning("UserMenuManager::onKey() No close button '%s' to answer Esc\n", box.closeButton);
            return true;
        }
        // Sends the click that the button itself would cause, so closing by key runs the same
        // handler as closing by pointer.
        close->get_parent()->sendEvent(close, tesk::GUI::kEventClick, 0, 0, 0);
        return true;
    }
    return false;
}

void UserMenuManager::onResize(int32_t width, int32_t height) {
    if (state_ == kStateAnimalBook) {
        scenes_->resizeAnimalBook(width, height);
    } else if (state_ == kStateGameScene && gameScene_) {
        gameScene_->onResize(width, height);
    }
}

// Stops the world and level clocks when the window is locked or loses focus and starts them when
// it returns. With a play scene, kinds 0..3, the clocks are not started here; the scene only gets
// onActivate().
void UserMenuManager::onDeviceMessage(int32_t code) {
    tesk::Timer* timer = tesk::Timer::getInstance();
    if (code == tesk::kDeviceMessageLocked || code == tesk::kDeviceMessageDeactivated) {
        if (gameScene_) {
            gameScene_->onDeactivate();
        }
        timer->stop(tesk::Timer::kWorldClock);
        timer->stop(tesk::Timer::kLevelClock);
    } else if (code == tesk::kDeviceMessageUnlocked || code == tesk::kDeviceMessageActivated) {
        const bool playScene = gameScene_ && gameScene_->getKind() >= 0 && gameScene_->getKind() <= 3;
        if (!playScene) {
            timer->start(tesk::Timer::kWorldClock);
            timer->start(tesk::Timer::kLevelClock);
        }
        if (gameScene_) {
            gameScene_->onActivate();
        }
    }
}

}  // namespace vek
