#pragma once
// The 3-D level map: an island ("store/models/map_ground") with a waving sea, seasonal trees at
// the island's tree tags, drifting clouds and the spots of the nine level givers, over which
// the map menu places each giver's portrait and level grid. The camera eases toward a fixed
// view; the menu follows it through the camera matrices handed over every frame.
// Created by the screen manager (through its scene factory) and owned by it; owns its menu,
// stopwatch, tree and cloud instances; the ground, sea and materials belong to the content
// manager; the screen manager and the profile are borrowed and outlive it. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Vector3f.h"
#include "level/SceneGame.h"

namespace tesk {
class MOModel;
class MOTag;
class Stopwatch;
}  // namespace tesk

namespace vek {

class IMainMenu;
class MapMenu;
class ProfileManager;

class SceneMap : public SceneGame {
public:
    static constexpr int32_t kSceneKind = 28;
    static constexpr int32_t kTrees = 4;
    static constexpr const char* kCheatMarker = "plumtoffeeko.mads";
    static constexpr const char* kGround = "store/models/map_ground";
    static constexpr const char* kSea = "store/models/map_wave";
    static constexpr const char* kClouds = "store/models/map_env_clouds";
    static constexpr const char* kSpotTags[9] = {"tag_grandpa", "tag_grandma", "tag_helper_1",
                                                 "tag_elder",   "tag_confect", "tag_mayor",
                                                 "tag_chef",    "tag_trader",  "tag_alien"};
    static const tesk::Vector3f kEyeGoal;
    static const tesk::Vector3f kTargetGoal;

    // programFolder: where the cheat marker file is looked for; ground: the island model.
    SceneMap(IMainMenu* message, ProfileManager& profile, std::string programFolder = ".",
             std::string ground = kGround);
    ~SceneMap() override;

    void load() override;
    // Not called by the map's frame: the status changes of a scene being opened or left.
    void update() override;
    void frame() override;
    void onKeyUp(uint32_t keyWord, uint32_t modifiers, uint32_t character) override;
    void onKeyDown(uint32_t /*keyWord*/, uint32_t /*modifiers*/, uint32_t /*character*/) override {}
    void onResize(int32_t width, int32_t height) override;
    void onPointerMove(int32_t x, int32_t y) override;
    void onPointerUp(int32_t x, int32_t y, int32_t button) override;
    void onPointerDown(int32_t x, int32_t y, int32_t button) override;
    void render(bool drawExtras, bool drawGroundEffects) override;
    void pick() override {}

    // Rebuilds every giver's button and grid at the current camera matrices.
    void layoutMap();
    // The matrices to the menu, then the menu's draw.
    void updateMapLayout();
    // Eases the eye and the target toward their goals by the frame time.
    void easeCamera();
    // A spot tag's position with the per-window adjustments.
    static tesk::Vector3f adjustSpot(int32_t giver, tesk::Vector3f spot, int32_t width, int32_t height);

    MapMenu& menu() { return *menu_; }
    const tesk::Vector3f& getEye() const { return eye_; }
    const tesk::Vector3f& getTarget() const { return target_; }
    tesk::MOModel* getGround() const { return ground_; }
    tesk::MOTag* getSpotTag(int32_t giver) const { return spots_[static_cast<size_t>(giver)]; }

private:
    std::unique_ptr<tesk::MOModel> instance(const std::string& model, const std::string& animation);
    void drawTrees(float t);
    void updateIcons();

    IMainMenu* mainMenu_;
    ProfileManager& profile_;
    std::string programFolder_;
    std::string groundName_;
    // Givers whose missing spot has been reported: once a scene.
    std::array<bool, 9> reported_{};
    std::unique_ptr<MapMenu> menu_;
    std::unique_ptr<tesk::Stopwatch> stopwatch_;
    tesk::MOModel* ground_ = nullptr;
    tesk::MOModel* sea_ = nullptr;
    std::array<std::unique_ptr<tesk::MOModel>, kTrees> trees_;
    std::unique_ptr<tesk::MOModel> clouds_;
    std::array<tesk::MOTag*, 9> spots_{};
    tesk::Vector3f eyeGoal_;
    tesk::Vector3f targetGoal_;
    tesk::Vector3f eye_;
    tesk::Vector3f target_;
};

}  // namespace vek
