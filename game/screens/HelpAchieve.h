#pragma once
// The achievements book: the 34 achievements as a grid of check buttons, earned ones in colour
// and the others greyed, with the picture, name and description of the selected one. Loaded
// once by its owner ("store/gui/help_achieve.ui") and rebuilt at every opening, so that the grid
// shows the current profile. Its creator deletes it (the menu does not). The controller and a
// given menu manager are borrowed; without a menu manager it makes its own at the window size
// and owns it. Main thread only.
#include <cstdint>
#include <memory>

#include "gui/MenuHandler.h"
#include "hud/IGameBook.h"

namespace tesk::GUI {
class Container;
class Control;
class MenuManager;
class Window;
}  // namespace tesk::GUI

namespace vek {

class IHelpAchieveController;
class ProfileManager;

class HelpAchieve : public tesk::GUI::MenuHandler, public IGameBook {
public:
    static constexpr const char* kMenu = "help-achieve";
    static constexpr const char* kLayout = "store/gui/help_achieve.ui";
    static constexpr int kAchievements = 34;
    static constexpr float kCellWidth = 0.19183673f;
    static constexpr float kCellHeight = 0.27920792f;
    static constexpr float kCellHeightSquare = 0.22920792f;

    // controller and gui may be null; profile must outlive the book.
    HelpAchieve(IHelpAchieveController* controller, tesk::GUI::MenuManager* gui, ProfileManager& profile);
    ~HelpAchieve() override;

    void load() override;
    void draw() override;
    void update(tesk::GUI::Container* /*menu*/) override {}
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;
    bool onPointerMove(int32_t x, int32_t y) override;
    bool onPointerUp(int32_t x, int32_t y, int32_t button) override;
    bool onPointerDown(int32_t x, int32_t y, int32_t button) override;

    void show(bool open) override;
    void buildList();
    // index 0..33; others are ignored.
    void select(int index);
    bool isShown() const override { return shown_; }
    int getSelected() const { return selected_; }
    tesk::GUI::MenuManager& getMenuManager() const { return *gui_; }

private:
    tesk::GUI::Window* bookWindow() const;
    tesk::GUI::Control* find(const char* name) const;

    IHelpAchieveController* controller_;
    ProfileManager& profile_;
    std::unique_ptr<tesk::GUI::MenuManager> ownGui_;
    tesk::GUI::MenuManager* gui_;
    bool shown_ = false;
    int selected_ = 0;
};

}  // namespace vek
