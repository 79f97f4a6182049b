/*
 * Builds the scenes the screen manager asks for and loads the hub's menus and books into the GUI
 * it is given. Play and story scenes are wrapped with a function that makes them later, while the
 * hub and the map are constructed at once. The menus and books exist only after loadMenus, so the
 * calls that use them check for null and do nothing before that. Both books report their closing
 * through one shared closer, which posts the hub command to the main menu.
 */
#include "screens/GameSceneFactory.h"

#include "core/Log.h"
#include "gui/MenuManager.h"
#include "gui/Window.h"
#include "hud/OptionsMenu.h"
#include "level/SceneGamePlay.h"
#include "model/ProfileManager.h"
#include "screens/HelpAchieve.h"
#include "screens/HelpAnimals.h"
#include "screens/IHelpAchieveController.h"
#include "screens/IHelpAnimalsController.h"
#include "screens/IMainMenu.h"
#include "screens/GameScreenScene.h"
#include "screens/MapScreenScene.h"
#include "screens/PlanetMenuScreen.h"
#include "screens/ScenePlanet.h"
#include "screens/ScreenCodes.h"
#include "story/SceneGameBrief.h"

namespace vek {

// Closing the book in the hub goes back to the hub (which switches to its menu).
class GameSceneFactory::BookCloser : public IHelpAchieveController, public IHelpAnimalsController {
public:
    explicit BookCloser(IMainMenu& owner) : owner_(owner) {}
    void closeHelpAchieve() override { owner_.postCommand(kCommandHub); }
    void closeHelpAnimals() override { owner_.postCommand(kCommandHub); }

private:
    IMainMenu& owner_;
};

// The profile is bound as a reference here, so the process's profile must already exist when null
// is passed.
GameSceneFactory::GameSceneFactory(ProfileManager* profile)
    : profile_(profile != nullptr ? *profile : *ProfileManager::getInstance()) {}

GameSceneFactory::~GameSceneFactory() = default;

std::unique_ptr<IScreenScene> GameSceneFactory::createHub(IMainMenu& owner) {
    return std::make_unique<ScenePlanet>(owner, profile_);
}

std::unique_ptr<IScreenScene> GameSceneFactory::createPlay(IMainMenu& owner, int32_t location) {
    // The function holds owner by reference and may run again whenever the level is renewed, so
    // owner must outlive the wrapper. The location serves both as the wrapper's kind and as the
    // scene's own argument.
    return std::make_unique<GameScreenScene>(location, [&owner, location]() -> std::unique_ptr<SceneGame> {
        return std::make_unique<SceneGamePlay>(&owner, location);
    });
}

std::unique_ptr<IScreenScene> GameSceneFactory::createStory(IMainMenu& owner, int32_t kind) {
    return std::make_unique<GameScreenScene>(kind, [&owner, kind]() -> std::unique_ptr<SceneGame> {
        return std::make_unique<SceneGameBrief>(&owner, kind);
    });
}

std::unique_ptr<IScreenScene> GameSceneFactory::createMap(IMainMenu& owner) {
    // Unlike a game scene, the map scene is constructed right here, before the wrapper is loaded.
    return std::make_unique<MapScreenScene>(std::make_unique<SceneMap>(&owner, profile_));
}

void GameSceneFactory::loadMenus(tesk::GUI::MenuManager& gui, IMainMenu& owner) {
    auto planetMenu = std::make_unique<PlanetMenuScreen>(owner, profile_, gui);
    // The GUI owns the handler of a menu it loaded.
    if (gui.loadMenu(PlanetMenuScreen::kLayout, planetMenu.get()) || gui.findMenu(PlanetMenuScreen::kMenu) != nullptr) {
        // Ownership is given up if the load succeeded or the menu is present all the same.
        // Otherwise the unique_ptr deletes the handler and planetMenu_ keeps its earlier value,
        // null on a first load.
        planetMenu_ = planetMenu.release();
    }
    loadOptions(gui, owner);
    // The closer must exist before the books, which get its raw pointer. It is also declared
    // before them in the class, so it is destroyed after them.
    closer_ = std::make_unique<BookCloser>(owner);
    achievements_ = std::make_unique<HelpAchieve>(closer_.get(), &gui, profile_);
    achievements_->load();
    animals_ = std::make_unique<HelpAnimals>(closer_.get(), &gui, profile_);
    animals_->load();
}

// The main menu's options: no hint and tutorial switches, and its pop-up always shown (the level's
// menu shows and hides its own copy).
void GameSceneFactory::loadOptions(tesk::GUI::MenuManager& gui, IMainMenu& owner) {
    auto options = std::make_unique<OptionsMenu>(&owner, false, &profile_, nullptr, &owner);
    // Failure means both that the load returned false and that no menu named "options" exists;
    // only then is the handler still ours, and it is deleted on return.
    if (!gui.loadMenu(kOptionsLayout, options.get()) && gui.findMenu("options") == nullptr) {
        tesk::Log::error("GameSceneFactory::loadOptions() '%s' did not load\n", kOptionsLayout);
        return;
    }
    // From here the GUI owns the handler, so the raw pointer is used only within this call.
    OptionsMenu* handler = options.release();
    handler->hideTutorialOptions();
    if (tesk::GUI::Window* window = gui.findMenu("options")) {
        if (tesk::GUI::Control* popup = window->findControl("popup-options")) {
            popup->set_visible(true);
        }
    }
}

// Returns true only when a book was opened. An unknown code, or a book asked for before loadMenus,
// gives false and changes nothing.
bool GameSceneFactory::showBook(int32_t book) {
    if (book == kAnimalBook && animals_ != nullptr) {
        animals_->show(true);
        return true;
    }
    if (book != kAchievementsBook || achievements_ == nullptr) {
        return false;
    }
    achievements_->show(true);
    return true;
}

void GameSceneFactory::resizeAnimalBook(int32_t width, int32_t height) {
    if (animals_ != nullptr) {
        animals_->onResize(width, height);
    }
}

void GameSceneFactory::hideHubArrows() {
    if (planetMenu_ != nullptr) {
        planetMenu_->hideHelpArrows();
    }
}

}  // namespace vek
