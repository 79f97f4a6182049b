#pragma once
// The planet hub: a small planet in a sky cube, seen from a camera on the z axis, with trees,
// grass, stones, water, hares and squirrels on changing stages, a ufo with its beam, a
// satellite, birds and a ring of clouds. A drag turns the hub's orientation like a trackball, a
// quick release keeps it spinning, ten idle seconds start a slow spin of its own, the wheel
// zooms in four steps and a click on an open location's icon flies there and then asks the
// screen manager to open it (only while the screen manager is in the hub). The player's own
// character walks one of four rounds, chosen by progress.
//
// Owned by the screen manager, which calls load once, then frame every frame of the hub and
// main-menu states; borrows the screen manager, the profile and the device manager. Owns its
// camera, arcball, model instances, clouds, sounds and its first-time pop-up; models, textures
// and animations belong to the content cache. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Matrix3f.h"
#include "core/Matrix4f.h"
#include "core/Quaternionf.h"
#include "core/Vector2f.h"
#include "model/PickCircle.h"
#include "resource/MOTag.h"
#include "screens/CloudLayer.h"
#include "screens/IScreenScene.h"

namespace tesk {
class ArcBall;
class Camera;
class DeviceManager;
class Lights;
class MOModel;
class Material;
class Renderer;
class SoundBank;
class Texture;
}  // namespace tesk

namespace vek {

class CutsceneMenu;
class IMainMenu;
class ProfileManager;

// One tree or tuft of grass standing on a tag of the planet model.
struct PlanetDecoration {
    tesk::MOTag tag;
    int kind = 0;     // 0 summer, 1 autumn, 2 winter tree, 3 grass
    int variant = 0;  // which of the four models draws it
};

class ScenePlanet : public IScreenScene {
public:
    // The drawing switches; the feature table sets trees, grass, stones and clouds every frame.
    enum Switch : int {
        kSwitchFog = 0, kSwitch3D, kSwitchPlanet, kSwitchTrees, kSwitchWater, kSwitchGrass, kSwitchStones,
        kSwitchClouds, kSwitchSky, kSwitchUnused, kSwitchCount
    };
    // The saucer's size on the planet against its size in the story places.
    static constexpr float kUfoScale = 0.3f;
    static constexpr float kDefaultDistance = 1900.0f;
    static constexpr float kFlightDistance = 600.0f;
    static constexpr uint32_t kFlightMs = 10000;
    static constexpr uint32_t kWheelPauseMs = 200;
    static constexpr uint32_t kIdleMs = 10000;
    static constexpr int kPopupHint = 41;
    static constexpr int32_t kWheelDown = 4;
    static constexpr int32_t kWheelUp = 5;
    // The glow is drawn only above this frame rate.
    static constexpr float kGlowMinimumFps = 20.0f;

    // device: null for the process's device manager.
    ScenePlanet(IMainMenu& owner, ProfileManager& profile, tesk::DeviceManager* device = nullptr);
    ~ScenePlanet() override;

    void load() override;
    void frame() override;
    void reset() override;
    void onShow() override;
    bool isPopupActive() const override { return popupMode_ == 1 || popupMode_ == 2; }
    void onPointerMove(int32_t x, int32_t y) override;
    void onPointerUp(int32_t x, int32_t y, int32_t button) override;
    void onPointerDown(int32_t x, int32_t y, int32_t button) override;
    void onKeyDown(int32_t key, int32_t alt, char16_t character) override;
    // The developer switches: F1 the 3-D drawing, F2 to F8 trees, water, grass, stones, clouds,
    // sky and the unused one.
    void onKeyUp(int32_t key, int32_t alt, char16_t character) override;

    // id 1 folds or unfolds the map; other ids do nothing.
    void onCommand(int32_t id, int32_t value);
    void toggleMapUnfold();
    void startFlight(int target);
    // The icon under the pointer (1..4), 0 for none; uses the renderer's current world matrix.
    int pickIcon();
    void updateRotation();
    void updateZoom();
    void flightStep();

    // Whether the cursor is inside the window; the device manager's answer unless replaced.
    void setCursorInWindow(std::function<bool()> inside) { cursorInWindow_ = std::move(inside); }
    // Frames per second, which decide the atmosphere glow; the device manager's unless replaced.
    void setFrameRate(std::function<float()> fps) { frameRate_ = std::move(fps); }

    // One circle of radius 100 for each of the tags "tag_icon_1" to "tag_icon_4" the model has.
    static std::vector<PickCircle> iconCirclesOf(const tesk::MOModel& planet);

    const tesk::Matrix4f& getOrientation() const { return orientation_; }
    const std::vector<PickCircle>& getIconCircles() const { return iconCircles_; }
    const std::vector<PlanetDecoration>& getDecorations() const { return decorations_; }
    const std::string& getWalkerTag() const { return walkerTag_; }
    tesk::MOModel* getWalker() const { return walker_; }
    int getPopupMode() const { return popupMode_; }
    int getHoveredIcon() const { return hoveredIcon_; }
    int getZoomLevel() const { return zoomLevel_; }
    float getTargetDistance() const { return targetDistance_; }
    bool isFlying() const { return flying_; }
    bool isDragging() const { return dragging_; }
    bool isMapUnfolded() const { return mapUnfolded_; }
    bool getSwitch(int which) const { return switches_[static_cast<size_t>(which)] != 0; }
    float getFlingStrength() const { return flingStrength_; }
    tesk::Camera* getCamera() const { return camera_.get(); }
    CloudLayer& getClouds() { return clouds_; }

private:
    void loadContent();
    void addAnimations(tesk::MOModel* model, std::initializer_list<const char*> paths);
    tesk::MOModel* instance(const char* path, std::unique_ptr<tesk::MOModel>& owned);
    void highlightIcon();
    void drawSkyBox(tesk::Renderer& renderer);
    void drawGlow(tesk::Renderer& renderer);
    void drawPlanet(tesk::Renderer& renderer);
    void drawDecorations(tesk::Renderer& renderer, bool treesLower, bool grassLower, bool animateTrees,
                         bool animateGrass);
    void drawBirds();
    void drawStages(tesk::Renderer& renderer);
    void drawUfo(tesk::Renderer& renderer);
    void drawSatellite(tesk::Renderer& renderer);
    void drawWalker(tesk::Renderer& renderer);
    void drawShadow(tesk::Renderer& renderer, const tesk::Matrix4f& matrix, float size);
    void setRotation(const tesk::Matrix3f& rotation);
    uint32_t now() const;
    uint32_t worldDelta() const;
    bool iconOpen(int id) const;

    IMainMenu& owner_;
    ProfileManager& profile_;
    tesk::DeviceManager* device_;
    float frameTime_ = 0.0f;
    float totalTime_ = 0.0f;
    float idleMs_ = 0.0f;
    std::unique_ptr<tesk::Lights> lights_;
    std::unique_ptr<tesk::Camera> camera_;
    std::unique_ptr<tesk::ArcBall> arcBall_;
    tesk::Matrix4f orientation_;
    tesk::Matrix4f lastOrientation_;
    tesk::Matrix3f rotation_;
    tesk::Matrix3f dragStartRotation_;
    tesk::Vector2f currentPoint_;
    tesk::Vector2f pressPoint_;
    int32_t pointerX_ = 0;
    int32_t pointerY_ = 0;
    bool dragging_ = false;
    bool leftHeld_ = false;
    tesk::Quaternionf dragQuaternion_;
    float flingStrength_ = 0.005f;
    bool slowRelease_ = false;
    float autoSpinSpeed_ = 0.0f;
    float autoSpinTime_ = 0.0f;
    float rotationIdleMs_ = 100000.0f;
    uint32_t lastChangeMs_ = 0;
    int zoomLevel_ = 3;
    float targetDistance_ = kDefaultDistance;
    float zoomSpeed_ = 0.0f;
    uint32_t lastWheelMs_ = 0;
    bool flying_ = false;
    uint32_t flightStart_ = 0;
    uint32_t flightClock_ = 0;
    uint32_t flightDuration_ = kFlightMs;
    tesk::Quaternionf flightTarget_;
    int flightIndex_ = 0;
    std::array<tesk::Quaternionf, 4> presets_;
    int hoveredIcon_ = 0;
    std::vector<PickCircle> iconCircles_;
    std::vector<PlanetDecoration> decorations_;
    std::array<uint8_t, kSwitchCount> switches_;
    bool mapUnfolded_ = false;
    float satelliteTimer_ = 10.0f;
    int ufoLightCounter_ = 0;
    int ufoPath_ = 1;
    std::unique_ptr<tesk::SoundBank> sounds_;
    CloudLayer clouds_;
    std::vector<CloudShape> cloudShapes_;
    std::unique_ptr<CutsceneMenu> popup_;
    int popupMode_ = 0;
    std::string walkerTag_;
    std::function<bool()> cursorInWindow_;
    std::function<float()> frameRate_;

    std::array<tesk::Material*, 3> treeMaterials_{};
    tesk::MOModel* hare_ = nullptr;
    tesk::MOModel* squirrel_ = nullptr;
    std::array<tesk::MOModel*, 3> stages_{};
    std::unique_ptr<tesk::MOModel> ufo_;
    std::unique_ptr<tesk::MOModel> ufoLight_;
    tesk::MOModel* ufoPathModel_ = nullptr;
    tesk::MOModel* planet_ = nullptr;
    tesk::MOModel* map_ = nullptr;
    tesk::MOModel* satellite_ = nullptr;
    tesk::MOModel* satellitePath_ = nullptr;
    std::unique_ptr<tesk::MOModel> bird_;
    tesk::MOModel* birdPaths_ = nullptr;
    std::array<std::unique_ptr<tesk::MOModel>, 4> trees_;
    std::array<std::unique_ptr<tesk::MOModel>, 4> grass_;
    std::unique_ptr<tesk::MOModel> walkerPath_;
    tesk::MOModel* walker_ = nullptr;  // the player's character: the cached model, shared with the story scenes
    tesk::MOModel* water_ = nullptr;
    tesk::MOModel* stones_ = nullptr;
    tesk::Texture* atmosphere_ = nullptr;
    tesk::Texture* shadow_ = nullptr;
    tesk::Texture* sky_ = nullptr;
};

}  // namespace vek
