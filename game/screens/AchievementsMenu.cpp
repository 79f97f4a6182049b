/*
 * Runs the farm screen: its own menu window, a level confirmation, and four sub-screens for
 * achievements, collections, animals and customization, with the dialogue of CutsceneMenu drawn on
 * top. openSubScreen_ and subScreenOpen_ record which sub-screen is open; the show methods set
 * both through markOpen(), and update() clears them once a sub-screen has closed itself. Pointer
 * events go to the farm's menus and then to the open sub-screen, but while the help note is shown
 * the farm's menus get none. load() has to run first, since it creates the windows and the hover
 * hint that the other methods look up.
 */
#include "screens/AchievementsMenu.h"

#include <algorithm>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "core/Utf.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/Hint.h"
#include "hud/Popup.h"
#include "level/GameController.h"
#include "model/ProfileManager.h"
#include "resource/LocaleManager.h"
#include "screens/CollectionsMenu.h"
#include "screens/Customization.h"
#include "screens/HelpAchieve.h"
#include "screens/HelpAnimals.h"
#include "screens/PlanetMenuScreen.h"

namespace vek {

namespace {

constexpr const char* kConfirmationLayout = "store/gui/confirmation.ui";
constexpr const char* kConfirmation = "confirmation";
// The text keys of the farm's places 1..5.
constexpr const char* kHotspotKeys[5] = {"player_farm_hints_achievements", "player_farm_hints_shop",
                                         "player_farm_hints_house", "player_farm_hints_barn", "player_farm_hints_yard"};

// Lets callers pass null for the global device manager; the constructor treats the profile the
// same way.
tesk::DeviceManager& deviceOf(tesk::DeviceManager* device) {
    return device != nullptr ? *device : *tesk::DeviceManager::getInstance();
}

}  // namespace

// The sub-screens are built from profile_, and members are initialised in the order of their
// declaration, so profile_ must stay declared before them. The lower bound of 1 keeps the menu
// manager from getting a zero size when the window has none yet.
AchievementsMenu::AchievementsMenu(GameController* story, tesk::DeviceManager* device, ProfileManager* profile)
    : CutsceneMenu(nullptr, device, profile),
      story_(story),
      device_(deviceOf(device)),
      profile_(profile != nullptr ? *profile : *ProfileManager::getInstance()),
      farmMenus_(std::make_unique<tesk::GUI::MenuManager>(&deviceOf(device),
                                                          std::max(1, deviceOf(device).getWindowWidth()),
                                                          std::max(1, deviceOf(device).getWindowHeight()))),
      collections_(std::make_unique<CollectionsMenu>(profile_)),
      customization_(std::make_unique<Customization>(profile_)),
      animals_(std::make_unique<HelpAnimals>(nullptr, nullptr, profile_)),
      achievements_(std::make_unique<HelpAchieve>(nullptr, nullptr, profile_)) {
    farmMenus_->setGameSkin();
}

AchievementsMenu::~AchievementsMenu() = default;

// Null when the window is not loaded or has no such control, so callers test the result before
// use.
tesk::GUI::Control* AchievementsMenu::farmControl(const char* window, const char* name) const {
    tesk::GUI::Window* menu = farmMenus_->findMenu(window);
    return menu != nullptr ? menu->findBelow(name) : nullptr;
}

// The null test comes first because findMenu() may return null for a window that failed to load,
// and a null `menu` would then count as the farm's own.
bool AchievementsMenu::isOwnWindow(const tesk::GUI::Container* menu) const {
    return menu != nullptr &&
           (menu == farmMenus_->findMenu(kMenu) || menu == farmMenus_->findMenu(kConfirmation));
}

void AchievementsMenu::load() {
    // Visiting the farm once is what the hub's farm arrow asks for.
    if (!profile_.areHintsOff() && !profile_.isHintShown(PlanetMenuScreen::kFlagFarmArrow)) {
        // With hints turned off the flag is left as it is.
        profile_.setHintShown(PlanetMenuScreen::kFlagFarmArrow);
    }
    CutsceneMenu::load();
    farmMenus_->onApplicationInit();
    if (!farmMenus_->loadMenu(kLayout, this)) {
        // Loading goes on after this error; the later lookups of the farm window then find null
        // and skip their work.
        tesk::Log::error("AchievementsMenu::load() Layout '%s' not loaded\n", kLayout);
    }
    farmMenus_->loadMenu(kConfirmationLayout, this);
    // Both layouts are loaded by now; this makes the farm window the current one, not the
    // confirmation.
    farmMenus_->switchMenu(kMenu);
    collections_->load();
    animals_->load();
    // The books are loaded up front but stay hidden until showAnimalBook() or showAchieveBook()
    // opens them.
    animals_->show(false);
    achievements_->load();
    achievements_->show(false);
    customization_->load();
    tesk::GUI::Window* window = farmMenus_->findMenu(kMenu);
    // The hint is a child of the farm window, so it needs that window, and the null test keeps a
    // repeated load() from adding a second one.
    if (hoverHint_ == nullptr && window != nullptr) {
        hoverHint_ = new Hint(window);
        window->addChild(hoverHint_);
        hoverHint_->show(false);
        hoverHint_->setKind(kHintKind);
    }
}

// Puts the animal book on detail 1 at each showing of the screen, whichever detail it was left on.
void AchievementsMenu::onShow() {
    animals_->showButtons();
    animals_->showDetail(1);
    achievements_->onShow();
}

void AchievementsMenu::onHide() { achievements_->onHide(); }

// The order is the stacking: farm first, sub-screens over it, dialogue last. The note is placed
// just before the dialogue is drawn, so its position fits the menu that is open in this frame.
void AchievementsMenu::draw() {
    farmMenus_->draw();
    collections_->draw();
    animals_->draw();
    achievements_->draw();
    customization_->draw();
    if (helpDialogShown_) {
        placeNote();
    }
    CutsceneMenu::draw();
}

// The list and the exchange are two numbers for one CollectionsMenu, so they share its menus. A
// new sub-screen number needs a case here and in openHandler(), update() and closeSubScreen().
tesk::GUI::MenuManager* AchievementsMenu::openMenus() const {
    switch (openSubScreen_) {
        case kAchieveBook: return &achievements_->getMenuManager();
        case kCollectionList:
        case kCollectionExchange: return &collections_->menus();
        case kAnimalBook: return &animals_->menus();
        case kCustomization: return &customization_->menus();
        default: return nullptr;
    }
}

// Passes null when no sub-screen is open, so there is no window to keep clear of.
void AchievementsMenu::placeNote() {
    tesk::GUI::MenuManager* menus = openMenus();
    keepNoteClearOf(menus != nullptr ? menus->getActive() : nullptr);
}

void AchievementsMenu::update(tesk::GUI::Container* menu) {
    // The dialogue's own menus report here too; its animation steps once a frame, from them.
    if (!isOwnWindow(menu)) {
        CutsceneMenu::update(menu);
        return;
    }
    collections_->update(menu);
    achievements_->update(menu);
    // A sub-screen can close through its own buttons without telling this class, so its state is
    // asked for here. When the achievement book reports that it is hidden, subScreenOpen_ turns
    // false, the number goes back to kNone and the exit button returns, all in this one call.
    if (openSubScreen_ != kNone) {
        switch (openSubScreen_) {
            case kAchieveBook: subScreenOpen_ = achievements_->isShown(); break;
            case kCollectionList:
            case kCollectionExchange: subScreenOpen_ = collections_->getState() != CollectionsMenu::kClosed; break;
            case kAnimalBook: subScreenOpen_ = animals_->isShown(); break;
            case kCustomization: subScreenOpen_ = customization_->isPopupOpen(); break;
            default: break;
        }
        if (!subScreenOpen_) {
            openSubScreen_ = kNone;
        }
    }
    // Hidden while a sub-screen is open, so the farm can't be left from underneath it.
    if (tesk::GUI::Control* exit = farmControl(kMenu, "exit")) {
        exit->set_visible(!subScreenOpen_);
    }
}

// The sub-screen that gets pointer events, or null when none is open; its cases must match those
// of openMenus().
tesk::GUI::MenuHandler* AchievementsMenu::openHandler() const {
    switch (openSubScreen_) {
        case kAchieveBook: return achievements_.get();
        case kCollectionList:
        case kCollectionExchange: return collections_.get();
        case kAnimalBook: return animals_.get();
        case kCustomization: return customization_.get();
        default: return nullptr;
    }
}

// While the note is shown it gets the move first, and the open sub-screen only what the note did
// not take. The result is true either way, which keeps the move from whatever lies behind.
bool AchievementsMenu::onPointerMove(int32_t x, int32_t y) {
    if (helpDialogShown_) {
        // What the note speaks of stays clickable beside it; the farm behind gets nothing.
        if (tesk::GUI::MenuHandler* open = openHandler(); !CutsceneMenu::onPointerMove(x, y) && open != nullptr) {
            open->onPointerMove(x, y);
        }
        return true;
    }
    farmMenus_->onPointerMove(x, y);
    tesk::GUI::MenuHandler* open = openHandler();
    // Delivered before the return expression is evaluated: inside it, the short-circuit of ||
    // would skip the sub-screen whenever subScreenOpen_ is already true.
    const bool taken = open != nullptr && open->onPointerMove(x, y);
    return subScreenOpen_ || farmMenus_->isPointerOverGui() || taken;
}

// Routed as in onPointerMove(). subScreenOpen_ is read after delivery but follows a self-closing
// sub-screen only in update(), so the click that closes one still counts as taken and does not
// reach the farm.
bool AchievementsMenu::onPointerUp(int32_t x, int32_t y, int32_t button) {
    if (helpDialogShown_) {
        // What the note speaks of stays clickable beside it; the farm behind gets nothing.
        if (tesk::GUI::MenuHandler* open = openHandler(); !CutsceneMenu::onPointerUp(x, y, button) && open != nullptr) {
            open->onPointerUp(x, y, button);
        }
        return true;
    }
    farmMenus_->onPointerUp(x, y, button);
    tesk::GUI::MenuHandler* open = openHandler();
    const bool taken = open != nullptr && open->onPointerUp(x, y, button);
    return subScreenOpen_ || farmMenus_->isPointerOverGui() || taken;
}

// Same routing as the other two pointer methods; the three must stay alike, or a press and its
// release could go to different receivers.
bool AchievementsMenu::onPointerDown(int32_t x, int32_t y, int32_t button) {
    if (helpDialogShown_) {
        // What the note speaks of stays clickable beside it; the farm behind gets nothing.
        if (tesk::GUI::MenuHandler* open = openHandler(); !CutsceneMenu::onPointerDown(x, y, button) && open != nullptr) {
            open->onPointerDown(x, y, button);
        }
        return true;
    }
    farmMenus_->onPointerDown(x, y, button);
    tesk::GUI::MenuHandler* open = openHandler();
    const bool taken = open != nullptr && open->onPointerDown(x, y, button);
    return subScreenOpen_ || farmMenus_->isPointerOverGui() || taken;
}

void AchievementsMenu::onResize(int32_t width, int32_t height) { animals_->onResize(width, height); }

// Handles the farm's own buttons by name and passes the rest to the dialogue. The name is tested
// for null because a std::string can't be built from a null pointer. The confirmation buttons
// return early, while "exit" goes on to CutsceneMenu as well.
void AchievementsMenu::onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) {
    if (event == tesk::GUI::kEventClick && control != nullptr && control->get_name() != nullptr) {
        const std::string name = control->get_name();
        if (name == "exit") {
            if (story_ != nullptr) {
                // Replaces the top status instead of pushing one; the stack must not be empty, as
                // back() needs an element.
                story_->statusStack().back() = GAME_STATUS_EXIT;
            }
        } else if (name == "button-cancel-confirmation") {
            farmMenus_->switchMenu(kMenu);
            return;
        } else if (name == "button-ok-confirmation") {
            // Stays true until the next showLevelConfirmation(), so cancelLevelConfirmation()
            // can't take back an accepted question.
            confirmed_ = true;
            farmMenus_->switchMenu(kConfirmation);
            return;
        }
    }
    CutsceneMenu::onControlEvent(control, event, a, b, c);
}

// Prepares the question before switching to it. Both the window and its inner panel get this
// object as handler, so the clicks on their buttons arrive in onControlEvent().
void AchievementsMenu::showLevelConfirmation(const std::string& levelName) {
    confirmed_ = false;
    tesk::GUI::Window* window = farmMenus_->findMenu(kConfirmation);
    auto* panel = dynamic_cast<tesk::GUI::Window*>(farmControl(kConfirmation, "confirmation-window"));
    if (window != nullptr) {
        window->setHandler(this);
    }
    if (panel != nullptr) {
        panel->setHandler(this);
    }
    if (auto* text = dynamic_cast<tesk::GUI::Label*>(farmControl(kConfirmation, "text-confirmation"))) {
        text->set_text(tesk::toWideString(levelName).c_str());
        // The level name goes through the label once and is read back as the label holds it. It is
        // copied because the next set_text() replaces the label's text while still needing the
        // name as its argument.
        const tesk::WString shown = text->get_text() != nullptr ? tesk::WString(text->get_text()) : tesk::WString();
        text->set_text(u"$lvl_confirm", shown.c_str());
    }
    if (panel != nullptr) {
        panel->set_visible(true);
    }
    farmMenus_->switchMenu(kConfirmation);
}

void AchievementsMenu::hideHint() {
    if (hoverHint_ != nullptr) {
        hoverHint_->show(false);
    }
}

// Sets both fields together so they agree at once, without waiting for update(). When closing, the
// number is ignored: kAnimalBook with false stores kNone.
void AchievementsMenu::markOpen(int32_t number, bool open) {
    subScreenOpen_ = open;
    openSubScreen_ = open ? number : kNone;
}

// The hover hint goes first, so that it does not linger over the book; a pointer resting on a
// hotspot would otherwise leave it showing.
void AchievementsMenu::showAchieveBook(bool open) {
    hideHint();
    achievements_->show(open);
    markOpen(kAchieveBook, open);
}

// The list is one state of CollectionsMenu and the exchange another, so opening either works on
// the same object.
void AchievementsMenu::showCollectionList(bool open) {
    hideHint();
    collections_->showList(open);
    markOpen(kCollectionList, open);
}

void AchievementsMenu::showCollectionExchange(bool open) {
    hideHint();
    collections_->showExchange(open);
    markOpen(kCollectionExchange, open);
}

void AchievementsMenu::showAnimalBook(bool open) {
    hideHint();
    animals_->show(open);
    markOpen(kAnimalBook, open);
}

// The outfit popup stands for the whole customization screen here: update() asks isPopupOpen() to
// learn whether it has closed.
void AchievementsMenu::showCustomization(bool open) {
    customization_->showOutfitPopup(open);
    markOpen(kCustomization, open);
}

// Returns true only if it really called the question off; false means that it was not up or was
// already accepted.
bool AchievementsMenu::cancelLevelConfirmation() {
    const tesk::GUI::Window* question = farmMenus_->findMenu(kConfirmation);
    // A pending menu counts before the active one, so a question still on its way in can be
    // cancelled, and one already being left is not cancelled twice.
    const tesk::GUI::Window* shown =
        farmMenus_->getPending() != nullptr ? farmMenus_->getPending() : farmMenus_->getActive();
    if (question == nullptr || shown != question || confirmed_) {
        return false;
    }
    farmMenus_->switchMenu(kMenu);
    return true;
}

// True means that nothing was open, so the caller is free to act on the farm itself; false means
// that this call was spent on closing something or going one step back.
bool AchievementsMenu::closeSubScreen() {
    if (!subScreenOpen_) {
        return true;
    }
    switch (openSubScreen_) {
        case kAchieveBook: showAchieveBook(false); break;
        case kCollectionList:
        case kCollectionExchange:
            // One step back, as the close button on top: a list chosen from goes back to the
            // exchange it was opened from.
            hideHint();
            collections_->back();
            // After a step from the list back to the exchange the menu is still shown, so the old
            // number is kept. That does no harm, because both collection numbers lead to the same
            // handler and menus. When back() has closed the menu, markOpen() stores kNone.
            markOpen(openSubScreen_, collections_->isShown());
            break;
        case kAnimalBook: showAnimalBook(false); break;
        case kCustomization: showCustomization(false); break;
        default: markOpen(kNone, false); break;
    }
    return false;
}

// Place 0 hides the hint, 1..5 show their text at the pointer, and other numbers leave the hint as
// it is. Place 3 reads entry 2, the house. Before load() has created the hint the call does
// nothing.
void AchievementsMenu::showHotspotHint(int32_t hotspot, int32_t x, int32_t y) {
    if (hoverHint_ == nullptr) {
        return;
    }
    if (hotspot == 0) {
        hoverHint_->show(false);
    } else if (hotspot >= 1 && hotspot <= 5) {
        // The hint shows its title as it stands: the key is resolved here.
        const tesk::WString text = tesk::LocaleManager::getInstance()->getText(kHotspotKeys[hotspot - 1]);
        hoverHint_->showAt(static_cast<float>(x), static_cast<float>(y), text.c_str());
    }
}

}  // namespace vek
