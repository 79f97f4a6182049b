/*
 * Runs the interface shown during a level: the HUD, its shop, pause, options, help and
 * confirmation windows, and the lesson dialogue inherited from CutsceneMenu. The scene's status,
 * read afresh through status(), decides who draws and who gets the pointer: a book, the dialogue
 * or the HUD. The show and confirm methods switch windows in hudMenus_ and, where the game must
 * move on, hand the scene a new status. load() has to run before the windows and their handlers
 * can be used. Controls are looked up by name at each use, so one that a layout lacks is passed
 * over.
 */
#include "hud/GameMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "core/Timer.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/ProgressBar.h"
#include "gui/Window.h"
#include "hud/Hint.h"
#include "hud/NotifyControl.h"
#include "hud/OptionsMenu.h"
#include "hud/PauseUI.h"
#include "hud/ShopUI.h"
#include "level/GameController.h"
#include "level/GameStatus.h"
#include "level/IGameUICallback.h"
#include "model/ProfileManager.h"
#include "screens/Help.h"

namespace vek {

namespace {

using tesk::GUI::Control;

constexpr const char* kConfirmationWindow = "confirmation";
constexpr int32_t kControlArrowLifeMs = 5000;

// A visible button at the point anywhere below the container, through shown containers only.
bool buttonAt(tesk::GUI::Container* container, float x, float y) {
    if (container == nullptr) {
        return false;
    }
    for (Control* child : container->children()) {
        if (!child->isVisible()) {
            continue;
        }
        // A button is judged by its own rectangle only; whatever it may contain is not searched.
        if (dynamic_cast<tesk::GUI::Button*>(child) != nullptr) {
            const tesk::Rect r = child->GetAbsoluteRect();
            // The left and top edges count, the right and bottom ones do not: a button from 100 to
            // 200 takes x = 199 but not 200, so neighbours never share a pixel.
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                return true;
            }
        } else if (child->IsContainer() && buttonAt(child->GetContainer(), x, y)) {
            return true;
        }
    }
    return false;
}

}  // namespace

GameMenu::GameMenu(IGameUICallback* callback, GameController* scene, ProfileManager* profile,
                   tesk::DeviceManager* device)
    : CutsceneMenu(nullptr, device, profile),
      callback_(callback),
      scene_(scene),
      profile_(profile != nullptr ? profile : ProfileManager::getInstance()),
      device_(device != nullptr ? device : tesk::DeviceManager::getInstance()) {
    // A window size of 0 is raised to 1, so the manager is not built with an empty area.
    hudMenus_ = std::make_unique<tesk::GUI::MenuManager>(device_, std::max(1, device_->getWindowWidth()),
                                                         std::max(1, device_->getWindowHeight()));
    hudMenus_->setGameSkin();
    // Lends the manager; hudMenus_ stays its owner, so it must not be replaced without passing the
    // new pointer on here.
    setMenuManager(hudMenus_.get());
}

GameMenu::~GameMenu() {
    // Arrows, hints and world items go first, while the windows and controls they were made for
    // still exist. The manager itself is dropped only after its menus are unloaded.
    clearNotifications();
    clearHints();
    worldItems_.clear();
    hudMenus_->unloadMenus();
    hudMenus_.reset();
    menus().unloadMenus();
}

// Takes over the three books and destroys any set before; a null leaves that book out. Call it
// before load(), which loads the books it finds and is the only step here that does.
void GameMenu::setBooks(std::unique_ptr<IGameBook> animals, std::unique_ptr<IGameBook> achievements,
                        std::unique_ptr<IGameBook> collections) {
    animals_ = std::move(animals);
    achievements_ = std::move(achievements);
    collections_ = std::move(collections);
}

Control* GameMenu::find(const char* window, const char* name) const {
    tesk::GUI::Window* menu = hudMenus_->findMenu(window);
    // Null stands both for a window that is not loaded and for a control it lacks, so callers must
    // test the result.
    return menu != nullptr ? menu->findBelow(name) : nullptr;
}

void GameMenu::show(const char* window, const char* name, bool shown) {
    if (Control* control = find(window, name)) {
        control->set_visible(shown);
    }
}

void GameMenu::setStatus(int32_t status) {
    if (scene_ != nullptr) {
        scene_->setStatus(static_cast<GameStatus>(status));
    }
}

int32_t GameMenu::status() const {
    // Without a scene the status is GAME_STATUS_NONE, which matches neither a book nor the
    // dialogue, so drawing and the pointer fall to the HUD.
    return scene_ != nullptr ? scene_->getStatus() : GAME_STATUS_NONE;
}

uint32_t GameMenu::now() const {
    return tesk::Timer::getInstance()->clock(tesk::Timer::kRealClock).total;
}

uint32_t GameMenu::levelTime() const {
    const uint32_t total = tesk::Timer::getInstance()->clock(tesk::Timer::kLevelClock).total;
    const uint32_t start = scene_ != nullptr ? static_cast<uint32_t>(scene_->getLevelStartTime()) : 0;
    // Both values are unsigned: with a clock at 500 and a start at 800 the difference would wrap
    // to a huge number, so it counts as 0.
    return total > start ? total - start : 0;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void GameMenu::load() {
    hudMenus_->onApplicationInit();
    // The handlers are held by raw pointers because the layouts need them before it is known which
    // windows load; handOver settles their ownership afterwards.
    shop_ = new ShopUI(this, profile_);
    pause_ = new PauseUI(this, profile_);
    options_ = new OptionsMenu(this, true, profile_, device_);
    help_ = new Help(*this);
    const struct {
        const char* layout;
        tesk::GUI::MenuHandler* handler;
    } layouts[] = {
        {"store/gui/game_play.ui", this},   {"store/gui/game_shop.ui", shop_}, {"store/gui/game_pause.ui", pause_},
        {"store/gui/options.ui", options_}, {"store/gui/help.ui", help_},
        {"store/gui/confirmation.ui", nullptr},
    };
    for (const auto& entry : layouts) {
        // A layout that fails is logged and the rest still load. The confirmation is loaded
        // without a handler, since askConfirmation sets one each time it asks.
        if (!hudMenus_->loadMenu(entry.layout, entry.handler)) {
            tesk::Log::error("GameMenu::load() Layout '%s' not loaded\n", entry.layout);
        }
    }
    handOver("shop", shop_);
    handOver("pause", pause_);
    handOver("options", options_);
    handOver("help", help_);
    // Comes after the layouts are in, so that play starts in the gameplay window and not in the
    // one loaded last.
    hudMenus_->switchMenu(kGameplay);
    for (IGameBook* book : {collections_.get(), achievements_.get(), animals_.get()}) {
        if (book != nullptr) {
            book->load();
        }
    }
    clearCollectionRewards();
    pathState_ = -2;
    if (tesk::GUI::Window* gameplay = hudMenus_->findMenu(kGameplay)) {
        boardHint_ = new Hint(gameplay);
        boardHint_->setProfile(profile_);
        boardHint_->setKind(kHintProduction);
        boardHint_->set_visible(false);
        // It opens near the pointer, often over the board's own OK and X: it only shows, and
        // the board under it takes the press and the release.
        boardHint_->set_focusable(false);
        gameplay->addChild(boardHint_);
        hoverHint_ = new Hint(gameplay);
        hoverHint_->setProfile(profile_);
        hoverHint_->set_visible(false);
        gameplay->addChild(hoverHint_);
    } else {
        tesk::Log::error("GameMenu::load() No window 'gameplay'\n");
    }
    CutsceneMenu::load();
    // Set last, once the windows, books, hints and the dialogue's own part have had their turn.
    loaded_ = true;
}

// Settles who deletes a handler created in load(). A window that was loaded becomes its owner and
// the pointer stays usable for calls. Without the window the handler is deleted and the member,
// passed by reference, becomes null; that is why shop_ is tested before each use.
template <class Handler>
void GameMenu::handOver(const char* window, Handler*& handler) {
    if (tesk::GUI::Window* menu = hudMenus_->findMenu(window)) {
        menu->setOwnsHandler(true);
        return;
    }
    delete handler;
    handler = nullptr;
}

IGameBook* GameMenu::bookOf(int32_t current) const {
    switch (current) {
        case GAME_STATUS_HELP_ANIMALS: return animals_.get();
        case GAME_STATUS_HELP_ACHIEVE: return achievements_.get();
        case GAME_STATUS_COLLECTIONS_SCREEN: return collections_.get();
        default: return nullptr;
    }
}

void GameMenu::draw() {
    const int32_t current = status();
    // The animal and achievement books replace the HUD, while the collections showcase is drawn
    // over it. What comes later lies on top: HUD, drawnUnderDialogue_, dialogue, book.
    if (current != GAME_STATUS_HELP_ACHIEVE && current != GAME_STATUS_HELP_ANIMALS) {
        hudMenus_->draw();
    }
    if (drawnUnderDialogue_) {
        drawnUnderDialogue_();
    }
    if (isTutorialDialogShown()) {
        // Placed right before drawing, so the panel's position suits the frame it appears in.
        placeLessonPanel();
        CutsceneMenu::draw();
    }
    if (IGameBook* book = bookOf(current)) {
        book->draw();
    }
}

// type: 0 down, 1 up, 2 move. A book takes every pointer event while its status is current; a
// release that finds the book closed (or no book at all) goes back to the pause. The showcase
// is closed by the level's step instead.
bool GameMenu::routeBook(IGameBook* book, int32_t type, int32_t x, int32_t y, int32_t button) {
    if (type == 0 && book != nullptr) {
        book->onPointerDown(x, y, button);
    } else if (type == 1) {
        if (book != nullptr) {
            book->onPointerUp(x, y, button);
        }
        // Only a release leads back to the pause. If a press closes the book, the status holds
        // until the button comes up, so that release is still taken here and does not reach the
        // HUD.
        if (status() != GAME_STATUS_COLLECTIONS_SCREEN && (book == nullptr || !book->isShown())) {
            setStatus(GAME_STATUS_PAUSE);
        }
    } else if (type == 2 && book != nullptr) {
        book->onPointerMove(x, y);
    }
    // True even without a book, so nothing behind it gets the pointer while a book's status is
    // current.
    return true;
}

bool GameMenu::onPointerMove(int32_t x, int32_t y) {
    // Stored before any branch, so the last position is known whoever takes the event.
    handX_ = x;
    handY_ = y;
    const int32_t current = status();
    if (current == GAME_STATUS_HELP_ANIMALS || current == GAME_STATUS_HELP_ACHIEVE ||
        current == GAME_STATUS_COLLECTIONS_SCREEN) {
        return routeBook(bookOf(current), 2, x, y, 0);
    }
    // This status keeps every event from the HUD. The NOFREEZ one below shares them, so the player
    // can act while the lesson is on screen.
    if (current == GAME_STATUS_TUTORIAL_DIALOG) {
        CutsceneMenu::onPointerMove(x, y);
        return true;
    }
    // The dialogue sees the event first in any case; it is withheld from the HUD only if the
    // dialogue handled it and takesDialoguePointer claims the point.
    if (current == GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ && CutsceneMenu::onPointerMove(x, y) &&
        takesDialoguePointer(x, y)) {
        return true;
    }
    // A board is taken whole: entering it, or resting on it while it can't be paid, is the HUD's.
    const bool onBoard = isOverBoard(x, y);
    hudMenus_->onPointerMove(x, y);
    return hudMenus_->isPointerOverGui() || onBoard;
}

// Narrows what the dialogue may keep for itself. While the confirmation is up it takes the whole
// screen; otherwise only a visible button of the cutscene window counts, so a click on the panel
// beside its buttons still reaches the HUD.
bool GameMenu::takesDialoguePointer(int32_t x, int32_t y) {
    return isConfirmationShown() ||
           buttonAt(menus().findMenu("cutscene"), static_cast<float>(x), static_cast<float>(y));
}

bool GameMenu::onPointerUp(int32_t x, int32_t y, int32_t button) {
    handX_ = x;
    handY_ = y;
    const int32_t current = status();
    if (current == GAME_STATUS_HELP_ANIMALS || current == GAME_STATUS_HELP_ACHIEVE ||
        current == GAME_STATUS_COLLECTIONS_SCREEN) {
        return routeBook(bookOf(current), 1, x, y, button);
    }
    if (current == GAME_STATUS_TUTORIAL_DIALOG) {
        CutsceneMenu::onPointerUp(x, y, button);
        return true;
    }
    if (current == GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ && CutsceneMenu::onPointerUp(x, y, button) &&
        takesDialoguePointer(x, y)) {
        return true;
    }
    // Seen before the release acts: a board bought with it is gone once it has.
    const bool onBoard = isOverBoard(x, y);
    // Changes x and y in place: the HUD gets the corrected point, while handX_, handY_ and onBoard
    // keep the real one.
    followPressedBoard(x, y, button);
    hudMenus_->onPointerUp(x, y, button);
    return hudMenus_->isPointerOverGui() || onBoard;
}

// Between a press on a board and its release the camera may move the board away from a hand
// that stayed still: the release then lands where the press landed on the board. A hand that
// moved away from the board keeps its own release point, so sliding off still cancels.
void GameMenu::followPressedBoard(int32_t& x, int32_t& y, int32_t button) {
    if (button != 1 || pressedBoardPart_.empty()) {
        return;
    }
    // One press serves one release, so the name is used up here even if a check below gives up.
    // The clear is needed because a moved-from string may hold anything.
    const std::string part = std::move(pressedBoardPart_);
    pressedBoardPart_.clear();
    if (std::abs(x - pressedAtX_) > kHandSlop || std::abs(y - pressedAtY_) > kHandSlop) {
        return;
    }
    // The board may have gone since the press, for instance hidden or rebuilt; the release then
    // stays where the hand is.
    Control* control = hud(part.c_str());
    if (control == nullptr || !control->isVisible()) {
        return;
    }
    const tesk::Rect r = control->GetAbsoluteRect();
    // The offset was kept relative to the board's corner: with an offset of 12 and a left edge now
    // at 340.4, 352.4 rounds to 352.
    x = static_cast<int32_t>(std::lround(r.left + pressedOffsetX_));
    y = static_cast<int32_t>(std::lround(r.top + pressedOffsetY_));
}

bool GameMenu::onPointerDown(int32_t x, int32_t y, int32_t button) {
    handX_ = x;
    handY_ = y;
    const int32_t current = status();
    if (current == GAME_STATUS_HELP_ANIMALS || current == GAME_STATUS_HELP_ACHIEVE ||
        current == GAME_STATUS_COLLECTIONS_SCREEN) {
        return routeBook(bookOf(current), 0, x, y, button);
    }
    if (current == GAME_STATUS_TUTORIAL_DIALOG) {
        CutsceneMenu::onPointerDown(x, y, button);
        return true;
    }
    if (current == GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ && CutsceneMenu::onPointerDown(x, y, button) &&
        takesDialoguePointer(x, y)) {
        return true;
    }
    const bool onBoard = isOverBoard(x, y);
    hudMenus_->onPointerDown(x, y, button);
    return hudMenus_->isPointerOverGui() || onBoard;
}

void GameMenu::onResize(int32_t width, int32_t height) {
    if (shop_ != nullptr) {
        shop_->onResize(width, height);
    }
}

// ---------------------------------------------------------------------------------------------
// Windows and pop-ups

void GameMenu::showPause(bool shown) {
    show("pause", "popup-pause", shown);
    hudMenus_->switchMenu(shown ? "pause" : kGameplay);
}

void GameMenu::showOptions(bool shown) {
    if (shown) {
        // A repeated call must stop here, or tutorialWasOn_ would be overwritten with a setting
        // the player has changed since the options opened.
        if (optionsShown_) {
            return;
        }
        optionsShown_ = true;
        show("options", "options-button-credits", false);
        show("options", "popup-options", true);
        // Remembers the setting at opening; acceptOptions compares it with the one at closing.
        tutorialWasOn_ = profile_ != nullptr && !profile_->isTutorialOff();
        hudMenus_->switchMenu("options");
        return;
    }
    optionsShown_ = false;
    show("options", "popup-options", false);
    // The options always close into the pause window, and its pop-up is shown again in case it was
    // hidden meanwhile.
    show("pause", "popup-pause", true);
    hudMenus_->switchMenu("pause");
}

void GameMenu::leaveOptions() {
    showOptions(false);
    setStatus(GAME_STATUS_PAUSE);
}

void GameMenu::closeOptions() {
    leaveOptions();
}

void GameMenu::acceptOptions() {
    leaveOptions();
    // Asks only if the level is a tutorial one and its lessons were off at opening and are on now.
    // It must follow leaveOptions(), whose pause status this one replaces.
    if (profile_ != nullptr && profile_->isTutorialLevel() && !tutorialWasOn_ && !profile_->isTutorialOff()) {
        setStatus(GAME_STATUS_CONFIRM_TUTORIAL_RESTART);
    }
}

Control* GameMenu::getOptionsControl(const std::string& name) {
    return find("options", name.c_str());
}

void GameMenu::showHelp(bool shown) {
    if (shown) {
        show("help", "popup-help", true);
        hudMenus_->switchMenu("help");
        return;
    }
    // Closing switches no window here: it hides the pop-up and leaves the return to the pause
    // status.
    setStatus(GAME_STATUS_PAUSE);
    show("help", "popup-help", false);
}

Control* GameMenu::getHelpControl(const std::string& name) {
    return find("help", name.c_str());
}

void GameMenu::showHelpAnimals(bool shown) {
    if (animals_ != nullptr) {
        animals_->show(shown);
    } else if (shown) {
        tesk::Log::error("GameMenu::showHelpAnimals() The level has no animal book\n");
    }
    // The status goes back even if there is no book, so a book that could not open does not leave
    // the level stuck in its status.
    if (!shown) {
        setStatus(GAME_STATUS_PAUSE);
    }
}

void GameMenu::showHelpAchieve(bool shown) {
    if (achievements_ != nullptr) {
        achievements_->show(shown);
    } else if (shown) {
        tesk::Log::error("GameMenu::showHelpAchieve() The level has no achievements book\n");
    }
    if (!shown) {
        setStatus(GAME_STATUS_PAUSE);
    }
}

void GameMenu::showCollections(bool shown) {
    if (collections_ != nullptr) {
        collections_->show(shown);
    }
    if (!shown) {
        // Unlike the other two books, the showcase ends in a status of its own and not in the
        // pause.
        setStatus(GAME_STATUS_COLLECTIONS_SCREEN_APPLY);
    }
}

void GameMenu::closeCollectionsIfDone() {
    // Having no showcase counts as done, so a level without that book passes straight on.
    if (collections_ == nullptr || !collections_->isShown()) {
        showCollections(false);
    }
}

void GameMenu::showShop(int32_t mode) {
    if (mode == 0) {
        hudMenus_->switchMenu(kGameplay);
        return;
    }
    // Checked before switchMenu, so an unknown mode, or a shop whose layout failed, leaves the
    // current window as it is.
    if (mode < ShopUI::kModeSell || mode > ShopUI::kModeStorage || shop_ == nullptr) {
        return;
    }
    hudMenus_->switchMenu("shop");
    shop_->setIntValue("mode", mode);
    show("shop", "shop_window", true);
}

void GameMenu::selectShopItem(int32_t uid) {
    if (shop_ != nullptr) {
        shop_->selectItem(uid);
    }
}

void GameMenu::showHud(bool shown) {
    show(kGameplay, "hud", shown);
}

void GameMenu::showCombometer(bool shown) {
    combometerShown_ = shown;
    show(kGameplay, "combometer", shown);
}

void GameMenu::setComboPercent(int32_t percent) {
    if (auto* bar = dynamic_cast<tesk::GUI::ProgressBar*>(hud("combometer"))) {
        bar->set_percent(percent);
    }
}

void GameMenu::setTransportIcons(int32_t destination) {
    // Indexed directly by destination, so the order must follow the constants from kToCity to
    // kToGrandFarm; the range check below guards the index.
    static constexpr const char* kEnds[] = {"city", "player_farm", "village", "grand_farm"};
    if (destination < kToCity || destination > kToGrandFarm) {
        tesk::Log::warning("GameMenu::setTransportIcons() Unknown destination %d\n", destination);
        return;
    }
    transportDestination_ = destination;
    const std::string end = kEnds[destination];
    if (auto* left = dynamic_cast<tesk::GUI::Image*>(hud("transport_icon_left"))) {
        // For "village" the paths end in left_village here and right_village below.
        left->set_image(("store/textures/ui/transport/left_" + end).c_str());
    }
    if (auto* right = dynamic_cast<tesk::GUI::Image*>(hud("transport_icon_right"))) {
        right->set_image(("store/textures/ui/transport/right_" + end).c_str());
    }
}

void GameMenu::setMoneyX(float x) {
    Control* coin = hud("coin");
    Control* money = hud("money");
    // Both controls are needed: moving just one would tear the coin from its number.
    if (coin == nullptr || money == nullptr) {
        return;
    }
    coin->set_x(x);
    // The number starts where the coin ends: a coin at 0.50 with a width of 0.04 puts it at 0.54.
    money->set_x(x + coin->get_width());
}

// Acts on the container of the `hud` control, not on the gameplay window, and does nothing if
// either is absent. The two setters below work the same way.
void GameMenu::setHudMatrix1(const tesk::Matrix4f& matrix) {
    if (Control* panel = hud("hud"); panel != nullptr && panel->GetContainer() != nullptr) {
        panel->GetContainer()->setWorldMatrix(matrix);
    }
}

void GameMenu::setHudMatrix2(const tesk::Matrix4f& matrix) {
    if (Control* panel = hud("hud"); panel != nullptr && panel->GetContainer() != nullptr) {
        panel->GetContainer()->setViewMatrix(matrix);
    }
}

void GameMenu::setHudMatrix3(const tesk::Matrix4f& matrix) {
    if (Control* panel = hud("hud"); panel != nullptr && panel->GetContainer() != nullptr) {
        panel->GetContainer()->setProjectionMatrix(matrix);
    }
}

void GameMenu::toggleCheatPanel() {
    cheatPanelShown_ = !cheatPanelShown_;
    show(kGameplay, "cheats", cheatPanelShown_);
}

void GameMenu::addControlArrow(int32_t window, const std::string& name, const char16_t* text, Control* control,
                               int32_t side) {
    // An arrow of this name that is still up keeps its text and its remaining time; asking again
    // does not renew the 5000 ms.
    if (hasNotification(name)) {
        return;
    }
    // Qualified with the base class, because the plain name would call this method again.
    if (NotifyControl* arrow = UINotifications::addControlArrow(window, name, text, control, side)) {
        arrow->setLife(kControlArrowLifeMs);
    }
}

// ---------------------------------------------------------------------------------------------
// Confirmation questions

void GameMenu::askConfirmation(const char16_t* text, int32_t kind) {
    tesk::GUI::Window* window = hudMenus_->findMenu(kConfirmationWindow);
    // Leaves before confirmationKind_ is touched, so no question counts as asked when its window
    // is missing.
    if (window == nullptr) {
        tesk::Log::error("GameMenu::askConfirmation() No window 'confirmation'\n");
        return;
    }
    // The pop-up inside the window has a container with a handler of its own, so both are pointed
    // at this menu.
    window->setHandler(this);
    if (Control* popup = find(kConfirmationWindow, "confirmation-window"); popup != nullptr && popup->GetContainer()) {
        popup->GetContainer()->setHandler(this);
    }
    // The window also holds a single-button form; each question sets all three buttons, so it does
    // not depend on how the window was last used.
    show(kConfirmationWindow, "button-okone-confirmation", false);
    show(kConfirmationWindow, "button-ok-confirmation", true);
    show(kConfirmationWindow, "button-cancel-confirmation", true);
    if (auto* label = dynamic_cast<tesk::GUI::Label*>(find(kConfirmationWindow, "text-confirmation"))) {
        label->set_text(text);
    }
    show(kConfirmationWindow, "confirmation-window", true);
    // One window serves all the questions, and this value is what tells them apart when the answer
    // comes.
    confirmationKind_ = kind;
    hudMenus_->switchMenu(kConfirmationWindow);
}

void GameMenu::confirmExit(bool ask) {
    if (ask) {
        askConfirmation(u"$exit_confirm", kConfirmExit);
        return;
    }
    // Called with false, each confirm method withdraws its question and returns to where it came
    // from: exit and restart to the pause, the goals question to the goals screen, the tutorial
    // one to the options.
    setStatus(GAME_STATUS_TO_PAUSE);
    confirmationKind_ = kConfirmNone;
}

void GameMenu::confirmGoalsExit(bool ask) {
    if (ask) {
        goalsMode_ = 0;
        askConfirmation(u"$exit_confirm", kConfirmGoalsExit);
        return;
    }
    setStatus(GAME_STATUS_GOALS_SCREEN);
    confirmationKind_ = kConfirmNone;
}

void GameMenu::confirmRestart(bool ask) {
    if (ask) {
        askConfirmation(u"$level_restart_confirm", kConfirmRestart);
        return;
    }
    setStatus(GAME_STATUS_TO_PAUSE);
    confirmationKind_ = kConfirmNone;
}

void GameMenu::confirmTutorialRestart(bool ask) {
    if (ask) {
        askConfirmation(u"$restart_lvl_tutor", kConfirmTutorialRestart);
        return;
    }
    setStatus(GAME_STATUS_OPTIONS);
    confirmationKind_ = kConfirmNone;
}

// ---------------------------------------------------------------------------------------------
// Tutorial dialogue

void GameMenu::openTutorialDialog(bool open) {
    const int32_t current = status();
    if (open) {
        tutorialDialogOpen_ = true;
        // Opening again while a lesson is already up must not save the dialogue's own status, or
        // closing would bring the dialogue back instead of the game.
        if (current != GAME_STATUS_TUTORIAL_DIALOG && current != GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ) {
            savedStatus_ = current;
        }
        showDialog(true);
        return;
    }
    // The status the dialogue stood in for comes back; a status the game has moved on to while
    // the lesson spoke stays (an ordered restart, a shop the player's send closed meanwhile).
    if (savedStatus_ != GAME_STATUS_NONE &&
        (current == GAME_STATUS_TUTORIAL_DIALOG || current == GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ)) {
        setStatus(savedStatus_);
    } else {
        savedStatus_ = GAME_STATUS_NONE;
    }
    if (isConfirmationShown()) {
        tutorialDialogOpen_ = false;
        showSkipConfirmation(false);
    }
    showDialog(false);
}

void GameMenu::showTutorialDialog(const tesk::WString& text, bool showNext) {
    setDialogText(text, showNext);
    // A lesson with a next button takes the status in which the dialogue keeps all pointer events;
    // one without it lets the player carry out the step on the HUD.
    setStatus(showNext ? GAME_STATUS_TUTORIAL_DIALOG : GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ);
}

bool GameMenu::consumeDialogNext() {
    return consumeNextClick();
}

bool GameMenu::isTutorialDialogShown() const {
    const int32_t current = status();
    // Both conditions are needed: the flag can still be set after the game has moved on to another
    // status, such as the pause, and the dialogue must not be drawn there.
    return tutorialDialogOpen_ &&
           (current == GAME_STATUS_TUTORIAL_DIALOG || current == GAME_STATUS_TUTORIAL_DIALOG_NOFREEZ);
}

}  // namespace vek
