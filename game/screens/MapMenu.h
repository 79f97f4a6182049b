#pragma once
// The GUI of the level map: for each level giver a portrait button at the giver's spot on the
// 3-D map and beside it a framed grid of the giver's levels, skinned by the medal won and
// disabled while locked; a hint with the level's name, best time and cup; "farm", "exit" and
// the hidden story cheat buttons of "store/gui/game_map.ui". The grid controls are anchored to
// 3-D points and projected through the camera matrices the map scene hands over every frame.
// Owned by the map scene (not deleted with its menu); owns its menu manager (with the loaded
// menus and the hint) and its sound bank; borrows the screen manager and the profile, which
// outlive it. Main thread only; the device manager must hold the window size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Matrix4f.h"
#include "core/Vector3f.h"
#include "gui/MenuHandler.h"
#include "hud/Faces.h"

namespace tesk {
class SoundBank;
namespace GUI {
class Container;
class Control;
class MenuManager;
}  // namespace GUI
}  // namespace tesk

namespace vek {

class Hint;
class IMainMenu;
class ProfileManager;
struct LevelInfo;

class MapMenu : public tesk::GUI::MenuHandler {
public:
    static constexpr int32_t kGivers = 9;
    static constexpr int32_t kCheatButtons = 18;
    static constexpr int32_t kCellPixels = 50;
    // Window sides' ratio below which a short row of levels drops its empty columns.
    static constexpr float kWideAspect = 1.7f;
    static constexpr const char* kLayout = "store/gui/game_map.ui";
    static constexpr const char* kMusic = "store/music/music_home";
    // Menu actions beyond the four play locations.
    static constexpr int32_t kActionFarm = 11;
    static constexpr int32_t kActionStoryBase = 30;
    // The first-time hint a level click records as shown.
    static constexpr int32_t kMapHint = 2;

    MapMenu(IMainMenu* message, ProfileManager& profile);
    ~MapMenu() override;

    void load() override;
    void onShow() override;
    void draw() override;
    void update(tesk::GUI::Container* /*menu*/) override {}
    void onControlEvent(tesk::GUI::Control* control, int32_t event, int32_t a, int32_t b, int32_t c) override;
    bool onPointerMove(int32_t x, int32_t y) override;
    bool onPointerUp(int32_t x, int32_t y, int32_t button) override;
    bool onPointerDown(int32_t x, int32_t y, int32_t button) override;

    void playMusic();
    void stopMusic();
    void setWorldMatrix(const tesk::Matrix4f& matrix);
    void setViewMatrix(const tesk::Matrix4f& matrix);
    void setProjectionMatrix(const tesk::Matrix4f& matrix);
    // Removes every giver button, frame and grid.
    void clearMap();
    // The giver's button, frame, grid and level buttons at the spot; levels sorted by lid.
    void buildMap(int32_t giver, const tesk::Vector3f& spot, const std::vector<LevelInfo*>& levels);
    // Shows the story buttons and opens every level, numbered by its global place.
    void showCheatPanel();

    // The giver table.
    static const char* giverName(int32_t giver);
    static int32_t giverColumns(int32_t giver);
    // The columns of the giver's grid for that many levels at the window size.
    static int32_t gridColumns(int32_t giver, size_t levels, int32_t width, int32_t height);
    static void gridOffset(int32_t giver, int32_t width, int32_t height, float& dx, float& dy);
    // Who the giver's button shows: whoever gives the spot's open level (the first by lid); with
    // none open, granddad's spot shows the player until lid 13 opens and the trader's spot
    // grandpa until lid 20 opens, every other spot its own person.
    Person spotGiver(int32_t giver) const;
    // Skin and medal style by a level's flags.
    static const char* levelSkin(uint32_t flags);
    static int32_t medalStyle(uint32_t flags);

    tesk::GUI::MenuManager& menus() { return *menus_; }
    // The window holding every control the map builds (null before load).
    tesk::GUI::Container* mapContainer() const;
    // A control of the "map" window by name (null when missing).
    tesk::GUI::Control* findControl(const char* name) const;
    Hint* getHint() const { return hint_; }

private:
    void showLevelHint(int32_t index, int32_t x, int32_t y);
    // Next to the pointer, above or left of it where the window edge is near.
    void placeHint(int32_t x, int32_t y);

    IMainMenu* message_;
    ProfileManager& profile_;
    std::unique_ptr<tesk::SoundBank> sounds_;
    std::unique_ptr<tesk::GUI::MenuManager> menus_;
    Hint* hint_ = nullptr;
};

}  // namespace vek
