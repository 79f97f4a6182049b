#pragma once
// The one place where the screen manager gets what other parts of the game build: the scenes
// and the menus of the hub's screens. Every default answers "not there yet" (null, false); the
// screen manager then logs a warning and leaves its screen as it was. The game's factory and
// the tests' fakes derive from it. Main thread only.
#include <cstdint>
#include <memory>

#include "screens/IScreenScene.h"

namespace tesk::GUI {
class MenuManager;
}

namespace vek {

class IMainMenu;

class ISceneFactory {
public:
    // Books of the hub, as commands 22 and 23 open them.
    enum Book : int32_t { kAnimalBook = 0, kAchievementsBook = 1 };

    virtual ~ISceneFactory() = default;

    // Each returns a scene that is not loaded yet (the caller loads and owns it), or null.
    virtual std::unique_ptr<IScreenScene> createHub(IMainMenu& /*owner*/) { return nullptr; }
    // location: 0 town, 1 grand farm, 2 player farm, 3 village.
    virtual std::unique_ptr<IScreenScene> createPlay(IMainMenu& /*owner*/, int32_t /*location*/) { return nullptr; }
    virtual std::unique_ptr<IScreenScene> createStory(IMainMenu& /*owner*/, int32_t /*kind*/) { return nullptr; }
    virtual std::unique_ptr<IScreenScene> createMap(IMainMenu& /*owner*/) { return nullptr; }

    // Loads the menus of the hub's screens ("planet_menu", "options", "help-animals",
    // "help-achieve") into the screen manager's GUI, which then owns them.
    virtual void loadMenus(tesk::GUI::MenuManager& /*gui*/, IMainMenu& /*owner*/) {}
    // Opens a book; false when there is none.
    virtual bool showBook(int32_t /*book*/) { return false; }
    virtual void resizeAnimalBook(int32_t /*width*/, int32_t /*height*/) {}
    // Esc in the hub: the planet menu's first-time arrows go.
    virtual void hideHubArrows() {}
};

}  // namespace vek
