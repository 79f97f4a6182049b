#pragma once
// The game's answers to the screen manager's creation seam: the planet hub, its menus and
// books, the main menu's options, the level map, the play scene and the story scenes. Holds the achievements
// book (the planet menu belongs to the GUI it is loaded into). Borrows the profile. Main thread
// only.
#include <memory>

#include "screens/ISceneFactory.h"

namespace vek {

class HelpAchieve;
class HelpAnimals;
class PlanetMenuScreen;
class ProfileManager;

class GameSceneFactory : public ISceneFactory {
public:
    // profile: null for the process's profile.
    explicit GameSceneFactory(ProfileManager* profile = nullptr);
    ~GameSceneFactory() override;

    std::unique_ptr<IScreenScene> createHub(IMainMenu& owner) override;
    std::unique_ptr<IScreenScene> createPlay(IMainMenu& owner, int32_t location) override;
    std::unique_ptr<IScreenScene> createStory(IMainMenu& owner, int32_t kind) override;
    std::unique_ptr<IScreenScene> createMap(IMainMenu& owner) override;
    void loadMenus(tesk::GUI::MenuManager& gui, IMainMenu& owner) override;
    bool showBook(int32_t book) override;
    void resizeAnimalBook(int32_t width, int32_t height) override;
    void hideHubArrows() override;

    PlanetMenuScreen* getPlanetMenu() const { return planetMenu_; }
    HelpAchieve* getAchievementsBook() const { return achievements_.get(); }
    HelpAnimals* getAnimalBook() const { return animals_.get(); }

    static constexpr const char* kOptionsLayout = "store/gui/options.ui";

private:
    class BookCloser;

    void loadOptions(tesk::GUI::MenuManager& gui, IMainMenu& owner);

    ProfileManager& profile_;
    PlanetMenuScreen* planetMenu_ = nullptr;
    std::unique_ptr<BookCloser> closer_;
    std::unique_ptr<HelpAchieve> achievements_;
    std::unique_ptr<HelpAnimals> animals_;
};

}  // namespace vek
