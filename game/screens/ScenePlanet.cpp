/*
 * Runs the planet hub: a globe the player turns, zooms and clicks, with animals, trees, a saucer
 * and a satellite around it. Pointer handlers mostly record what was asked for (drag points, zoom
 * level, a flight to start), and frame() turns that into the orientation, draws with it and then
 * looks for the icon under the pointer. The orientation is shared by drawing, culling, flights and
 * picking. The constructor loads the models, but load() must run before the first frame, as it
 * makes the camera, the flight presets and the decorations. A finished flight reports to the owner
 * through a menu action.
 */
#include "screens/ScenePlanet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/ArcBall.h"
#include "core/DeviceManager.h"
#include "core/FeatureConfig.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Timer.h"
#include "graphics/Camera.h"
#include "graphics/Light.h"
#include "graphics/Lights.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/VertexBatch.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "level/SceneGame.h"
#include "model/LevelInfo.h"
#include "model/ProfileManager.h"
#include "platform/gfx/Types.h"
#include "resource/ContentManager.h"
#include "resource/MOAnimation.h"
#include "resource/MOMaterial.h"
#include "resource/MOModel.h"
#include "resource/WrappedMesh.h"
#include "screens/IMainMenu.h"
#include "screens/ScreenCodes.h"
#include "sound/Sound.h"
#include "sound/SoundBank.h"
#include "story/CutsceneMenu.h"
#include "story/SceneGameBrief.h"

namespace vek {

namespace {

using State = tesk::DirectX9SceneManager::State;
using tesk::Matrix3f;
using tesk::Matrix4f;
using tesk::Quaternionf;
using tesk::Vector3f;

constexpr float kPi = std::numbers::pi_v<float>;
// Half the edge of the sky cube. Its full diagonal is about 6928 units, just under the far plane
// of 7071 set in load(), so no corner is cut off from a viewpoint inside the cube.
constexpr float kSkyHalfSize = 2000.0f;
constexpr uint32_t kFogColour = 0xff00b4f0u;
constexpr uint32_t kClearColour = 0xffff0000u;
constexpr uint32_t kWaterColour = 0xffff002eu;
// Radius of the sphere around each icon tag that pickIcon() tests the pointer ray against.
constexpr float kIconRadius = 100.0f;
// Limit for a decoration's z after the planet's turn. The camera looks from positive z, so
// anything lower is on the far side and is not drawn.
constexpr float kHiddenBelow = -180.0f;
// First of the eight consecutive key codes, 112 to 119, that onKeyUp() maps to switches.
constexpr uint16_t kKeyF1 = 112;
constexpr const char* kTreeMaterials[3] = {"planet_tree.mom", "planet_tree_autumn.mom", "planet_tree_winter.mom"};
// The position in this list becomes PlanetDecoration::kind. The first three must stay in the order
// of kTreeMaterials; the fourth, kind 3, is grass and gets no material.
constexpr const char* kDecorationPrefixes[4] = {"tag_tree_planet", "tag_tree_autumn", "tag_tree_winter", "tag_grass"};
// Menu actions that open the four locations at the end of a flight, by flight target.
constexpr int32_t kArrivalActions[4] = {13, 10, 11, 12};
// Flight targets of icons 1..4.
constexpr int kIconTargets[5] = {0, 1, 0, 3, 2};

// Position followed by a three-part texture coordinate. The order and the float type must agree
// with the vertex format flags passed in drawSkyBox().
struct SkyVertex {
    float x, y, z;
    float u, v, w;
};

// Orientation that turns the planet to a location, as x, y, z, w. The target must be 0 to 3; it is
// not checked.
Quaternionf presetOf(int target) {
    static const Quaternionf kPresets[4] = {
        {0.383416f, -0.052031f, 0.026017f, 0.921742f},
        {0.914673f, -0.010421f, 0.055322f, -0.400254f},
        {-0.247671f, 0.07391f, -0.066507f, 0.963729f},
        {0.08983f, 0.93557f, -0.046652f, -0.338324f},
    };
    return kPresets[target];
}

Matrix3f rotationOf(const Quaternionf& q) {
    Matrix3f m;
    q.toMatrix(m);
    return m;
}

// Compares component by component, so q and -q, which describe the same turn, do not count as
// close.
bool closeTo(const Quaternionf& a, const Quaternionf& b) {
    return std::abs(a.x - b.x) <= 0.001f && std::abs(a.y - b.y) <= 0.001f && std::abs(a.z - b.z) <= 0.001f &&
           std::abs(a.w - b.w) <= 0.001f;
}

void matrixOf(tesk::MOTag& tag, Matrix4f& out) { tag.getMatrix(out); }

// Stage 0 as the glow and the shadows need it, whatever the model drawn before left there: its
// texture taken, times the colour, without a glowing model's texture factor (which, on a device
// without shader programs, darkens or lightens what is drawn next).
void setTextureStage(tesk::Renderer& renderer) {
    renderer.setRenderState(State::kTexturing, 1);
    renderer.setRenderState(State::kTextureFactor, 0);
    renderer.setRenderState(State::kStage0Texturing, 1);
}

}  // namespace

// A null device selects the shared one. The models must be loaded before the icon circles are
// taken from the planet and before the trees and grass get their first step. The camera is not
// made here but in load().
ScenePlanet::ScenePlanet(IMainMenu& owner, ProfileManager& profile, tesk::DeviceManager* device)
    : owner_(owner), profile_(profile), device_(device != nullptr ? device : tesk::DeviceManager::getInstance()),
      lights_(std::make_unique<tesk::Lights>()), sounds_(std::make_unique<tesk::SoundBank>()) {
    switches_.fill(1);
    loadContent();
    arcBall_ = std::make_unique<tesk::ArcBall>(static_cast<float>(device_->getWindowWidth()),
                                               static_cast<float>(device_->getWindowHeight()));
    tesk::Light light;
    tesk::initLight(light, 0.0f, 1000.0f, 1000.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    lights_->AddLight("base", light);
    if (planet_ != nullptr) {
        iconCircles_ = iconCirclesOf(*planet_);
    }
    // drawDecorations() advances these models only while their animation features are on. This one
    // step gives them a pose when the features are off.
    for (auto* group : {&trees_, &grass_}) {
        for (auto& model : *group) {
            if (model) {
                model->update(0.1f);
            }
        }
    }
    popup_ = std::make_unique<CutsceneMenu>(nullptr, device_, &profile_);
    popup_->load();
}

ScenePlanet::~ScenePlanet() {
    // The renderer must not keep the camera and lights that go with the hub.
    if (tesk::Renderer* renderer = device_->getRenderer()) {
        // Detached only if the renderer still holds this hub's objects; a camera or lights set by
        // another screen are left in place.
        if (renderer->getCamera() == camera_.get()) {
            renderer->setCamera(nullptr);
        }
        if (renderer->getLights() == lights_.get()) {
            renderer->setLights(nullptr);
        }
    }
}

// Collects the icon centres in the planet's own space; pickIcon() applies the current turn. The id
// comes from the tag's number, not from the place in the list, so without "tag_icon_2" the ids are
// still 1, 3 and 4.
std::vector<PickCircle> ScenePlanet::iconCirclesOf(const tesk::MOModel& planet) {
    std::vector<PickCircle> circles;
    for (uint32_t n = 1; n <= 4; ++n) {
        if (const tesk::MOTag* tag = planet.getTag("tag_icon_" + std::to_string(n))) {
            circles.push_back({kIconRadius, tag->position.x, tag->position.y, tag->position.z, n});
        }
    }
    return circles;
}

// Accepts a null model and passes over animations that fail to load, so callers can use it
// straight after a load without testing.
void ScenePlanet::addAnimations(tesk::MOModel* model, std::initializer_list<const char*> paths) {
    if (model == nullptr) {
        return;
    }
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    for (const char* path : paths) {
        tesk::MOAnimation* animation = content->LoadAnimation(path);
        if (animation != nullptr) {
            model->AddAnimation(animation);
        }
    }
}

// Gives this scene its own copy of a model, with its own transform and playing state. The copy
// belongs to "owned" and the returned pointer only borrows it; both are null when the model does
// not load.
tesk::MOModel* ScenePlanet::instance(const char* path, std::unique_ptr<tesk::MOModel>& owned) {
    tesk::MOModel* master = tesk::ContentManager::getInstance()->LoadModel(path);
    owned = master != nullptr ? master->createInstance() : nullptr;
    return owned.get();
}

// Fills the model pointers and starts the animations that run from the beginning. A model that is
// absent leaves its pointer null, and the draw methods test for null before using it.
void ScenePlanet::loadContent() {
    tesk::ContentManager* content = tesk::ContentManager::getInstance();
    // Objects whose models are not in the content tree are left out (and named once below),
    // rather than loaded into a cascade of errors.
    std::string absent;
    // Also collects the absent names for the single warning below, giving for example "hare, ufo".
    // Asking twice for the same absent model would list it twice.
    auto present = [&](const std::string& model) {
        if (content->fileExists("store/models/" + model + ".mob")) {
            return true;
        }
        absent += (absent.empty() ? "" : ", ") + model;
        return false;
    };
    for (size_t i = 0; i < 3; ++i) {
        content->LoadMaterial(std::string("store/models/materials/") + kTreeMaterials[i]);
    }
    sounds_->LoadSound("store/music/music_scene", "menu_theme1");
    sounds_->LoadSound("store/sounds/sfx_sattelite.wav", "satelite");
    hare_ = present("hare") ? content->LoadModel("store/models/hare.mob") : nullptr;
    addAnimations(hare_, {"store/models/animation/hare_eat.mobsa", "store/models/animation/hare_idle.mobsa",
                          "store/models/animation/hare_jump.mobsa", "store/models/animation/hare_turn.mobsa",
                          "store/models/animation/hare_walk.mobsa"});
    squirrel_ = present("squirrel") ? content->LoadModel("store/models/squirrel.mob") : nullptr;
    addAnimations(squirrel_,
                  {"store/models/animation/squirrel_eat.mobsa", "store/models/animation/squirrel_idle.mobsa",
                   "store/models/animation/squirrel_jump.mobsa", "store/models/animation/squirrel_turn.mobsa",
                   "store/models/animation/squirrel_walk.mobsa"});
    for (int n = 0; n < 3; ++n) {
        const std::string name = "stage_" + std::to_string(n + 1);
        if (!present(name)) {
            continue;
        }
        stages_[static_cast<size_t>(n)] = content->LoadModel("store/models/" + name);
        tesk::MOAnimation* animation = content->LoadAnimation("store/models/animation/" + name);
        if (stages_[static_cast<size_t>(n)] != nullptr && animation != nullptr) {
            stages_[static_cast<size_t>(n)]->AddAnimation(animation);
        }
    }
    // Only the first stage starts here, and it does not loop: drawStages() waits for its end to
    // start the next one.
    if (stages_[0] != nullptr) {
        stages_[0]->play("process");
        stages_[0]->setLoop(false);
    }
    if (tesk::MOModel* ufo = present("ufo") ? instance("store/models/ufo.mob", ufo_) : nullptr) {
        addAnimations(ufo, {"store/models/animation/ufo_idle.mobva"});
        ufo->play("idle");
        ufo->setLoop(true);
    }
    // The beam gets its animations but none is started; drawUfo() picks each one in turn and
    // relies on its ending, hence no loop.
    if (tesk::MOModel* light = present("ufo_light") ? instance("store/models/ufo_light.mob", ufoLight_) : nullptr) {
        addAnimations(light, {"store/models/animation/ufo_light_drop.mobva", "store/models/animation/ufo_light_in.mobva",
                              "store/models/animation/ufo_light_in_base.mobva",
                              "store/models/animation/ufo_light_out.mobva",
                              "store/models/animation/ufo_light_out_base.mobva",
                              "store/models/animation/ufo_light_steal.mobva"});
        light->setLoop(false);
    }
    ufoPathModel_ = present("tag_ufo") ? content->LoadModel("store/models/tag_ufo") : nullptr;
    addAnimations(ufoPathModel_, {"store/models/animation/tag_ufo_1", "store/models/animation/tag_ufo_2",
                                  "store/models/animation/tag_ufo_3"});
    // The path must not loop, because drawUfo() starts the beam when the path has finished
    // playing.
    if (ufoPathModel_ != nullptr) {
        ufoPathModel_->play("animation_1");
        ufoPathModel_->setLoop(false);
    }
    planet_ = present("planet") ? content->LoadModel("store/models/planet.mob") : nullptr;
    map_ = present("map_mesh") ? content->LoadModel("store/models/map_mesh.mob") : nullptr;
    // The map is held still until toggleMapUnfold() starts it.
    if (map_ != nullptr) {
        addAnimations(map_, {"store/models/animation/map_mesh.mobva"});
        map_->SetAnimation("map_unfold");
        map_->setPlaying(false);
        map_->setLoop(false);
    }
    satellite_ = present("satelite") ? content->LoadModel("store/models/satelite.mob") : nullptr;
    if (satellite_ != nullptr) {
        addAnimations(satellite_, {"store/models/animation/satelite"});
    }
    satellitePath_ = present("tag_satelite") ? content->LoadModel("store/models/tag_satelite.mob") : nullptr;
    if (satellitePath_ != nullptr) {
        addAnimations(satellitePath_, {"store/models/animation/tag_satelite"});
    }
    for (tesk::MOModel* model : {satellite_, satellitePath_}) {
        if (model != nullptr) {
            model->play("process");
            model->setLoop(true);
        }
    }
    // A single bird is enough: drawBirds() draws it once for each path tag.
    if (tesk::MOModel* bird = present("bird") ? instance("store/models/bird.mob", bird_) : nullptr) {
        addAnimations(bird, {"store/models/animation/bird_fly.mobsa"});
        bird->play("fly");
        bird->setLoop(true);
    }
    birdPaths_ = present("planet_birds_path") ? content->LoadModel("store/models/planet_birds_path.mob") : nullptr;
    if (birdPaths_ != nullptr) {
        addAnimations(birdPaths_, {"store/models/animation/planet_birds_path"});
    }
    if (birdPaths_ != nullptr) {
        birdPaths_->play("process");
        birdPaths_->setLoop(true);
    }
    // Files count from 1, arrays from 0, so planet_tree_1 goes to trees_[0]. The array index is
    // later matched by a decoration's variant.
    for (int n = 0; n < 4; ++n) {
        const std::string tree = "planet_tree_" + std::to_string(n + 1);
        if (tesk::MOModel* model =
                present(tree) ? instance(("store/models/" + tree + ".mob").c_str(), trees_[static_cast<size_t>(n)]) : nullptr) {
            // The pointer is taken from a temporary string, which lives until the end of this full
            // statement and so through the whole call. It must not be kept beyond that.
            addAnimations(model, {("store/models/animation/" + tree + ".mobva").c_str()});
            model->setLoop(true);
            model->resetAnimationFrames();
            model->play("process");
        }
        const std::string grass = "grass_planet_" + std::to_string(n + 1);
        if (tesk::MOModel* model =
                present(grass) ? instance(("store/models/" + grass + ".mob").c_str(), grass_[static_cast<size_t>(n)]) : nullptr) {
            addAnimations(model, {("store/models/animation/" + grass).c_str()});
            model->setLoop(true);
            model->resetAnimationFrames();
            model->play("wiggle");
        }
    }
    // This model supplies the moving tags the walker follows; the walker itself comes from
    // onShow().
    if (tesk::MOModel* walker = present("planet_npc") ? instance("store/models/planet_npc.mob", walkerPath_) : nullptr) {
        addAnimations(walker, {"store/models/animation/planet_npc"});
    }
    water_ = present("planet_water") ? content->LoadModel("store/models/planet_water.mob") : nullptr;
    stones_ = present("planet_stones") ? content->LoadModel("store/models/planet_stones.mob") : nullptr;
    atmosphere_ = content->LoadTexture2D("store/textures/atmosphere.png", true);
    shadow_ = content->LoadTexture2D("store/textures/shadow.png", true);
    // The level map's clouds: only warmed in the cache here.
    if (tesk::MOModel* mapClouds = present("map_env_clouds") ? content->LoadModel("store/models/map_env_clouds") : nullptr) {
        addAnimations(mapClouds, {"store/models/animation/map_env_clouds"});
    }
    if (!absent.empty()) {
        tesk::Log::warning("ScenePlanet::ScenePlanet() No models for %s: left undrawn\n", absent.c_str());
    }
    // A missing place leaves its object undrawn; say so once.
    const struct {
        tesk::MOModel* model;
        const char* tag;
    } places[] = {{stages_[0], "tag_hare_1"},      {ufoPathModel_, "tag_ufo"},         {satellitePath_, "tag_satelite"},
                  {birdPaths_, "tag_planet_bird_1"}, {walkerPath_.get(), "tag_npc_1"}};
    // Only models that are present are tested, since the absent ones have been named in the
    // warning above.
    for (const auto& place : places) {
        if (place.model != nullptr && place.model->getTag(place.tag) == nullptr) {
            tesk::Log::warning("ScenePlanet::ScenePlanet() No tag '%s': that object stays undrawn\n", place.tag);
        }
    }
}

// Makes what depends on the device and the window, then resets the view. reset() comes after the
// camera is made, because it places the camera at the default distance.
void ScenePlanet::load() {
    camera_ = std::make_unique<tesk::Camera>(device_->getWindowWidth(), device_->getWindowHeight());
    camera_->setNear(1.0f);
    camera_->setFar(7071.0f);
    camera_->setPosition({0.0f, 0.0f, kDefaultDistance});
    camera_->setFov(25.0f);
    clouds_.loadRing(cloudShapes_, device_->getRenderer(), atmosphere_);
    sky_ = tesk::ContentManager::getInstance()->LoadTextureCubemap("store/textures/skybox/skybox.dds");
    for (int target = 0; target < 4; ++target) {
        presets_[static_cast<size_t>(target)] = presetOf(target);
    }
    reset();
    // Emptied first, so that loading again does not double the trees and grass.
    decorations_.clear();
    if (planet_ != nullptr) {
        for (int kind = 0; kind < 4; ++kind) {
            for (tesk::MOTag* tag : planet_->getTagsByPrefix(kDecorationPrefixes[kind])) {
                PlanetDecoration decoration;
                // The tag is copied into the decoration, so drawing does not look it up in the
                // planet again.
                decoration.tag = *tag;
                decoration.kind = kind;
                // Picks one of the four models, 0 to 3, once per load. The choice is stored so
                // that a tree keeps its shape from frame to frame.
                decoration.variant = tesk::randomInt(1, 4) - 1;
                decorations_.push_back(decoration);
            }
        }
    }
}

// Puts zoom, turn and idle counters back to their starting values. Both forms of the rotation are
// set to the same value here, as setRotation() does elsewhere.
void ScenePlanet::reset() {
    if (camera_) {
        camera_->setPosition({camera_->getPosition().x, camera_->getPosition().y, kDefaultDistance});
    }
    targetDistance_ = kDefaultDistance;
    // Level 3 is the farthest and matches the default distance set just before; the two must agree
    // or the next wheel step would jump.
    zoomLevel_ = 3;
    idleMs_ = 0.0f;
    // Compared with kIdleMs in updateRotation(); a count at or above that limit lets the slow
    // automatic turn begin without a wait.
    rotationIdleMs_ = 100000.0f;
    tesk::Timer::getInstance()->update();
    orientation_ = Matrix4f();
    lastOrientation_ = Matrix4f();
    rotation_ = Matrix3f();
    dragStartRotation_ = Matrix3f();
    // This is the resting value: updateRotation() lets a fling fade down to 0.005 and no further.
    flingStrength_ = 0.005f;
    autoSpinSpeed_ = 0.0f;
    const LevelInfo* last = profile_.getLevelByLid(90);
    // The popup opens once level 90 is completed, if hints are on and this one has not been
    // recorded as shown. Mode 1 means its first text is up; onPointerUp() moves it on.
    if (last != nullptr && last->isCompleted() && !profile_.areHintsOff() && !profile_.isHintShown(kPopupHint)) {
        popupMode_ = 1;
        popup_->showDialog(true);
        popup_->setDialogText(u"$description_27", true);
    }
}

void ScenePlanet::onShow() {
    SceneGameBrief::loadNpc(walker_, false, false);
    if (walker_ != nullptr) {
        walker_->play("walk");
    }
    // Cuts off a fling left over from an earlier visit, so the planet does not come back spinning
    // fast.
    flingStrength_ = std::min(flingStrength_, 0.005f);
    const LevelInfo* last = profile_.getLastUnlockedLevel();
    // With no unlocked level the number is 0. That matches no range below, so the walker's tag
    // keeps the value it had.
    const int lid = last != nullptr ? last->lid : 0;
    if (lid < 0) {
        return;
    }
    if (walkerPath_) {
        walkerPath_->play("process");
        walkerPath_->setLoop(true);
    }
    // Chooses the path the walker follows from the last unlocked level: level 18 gives
    // "tag_npc_4", level 60 gives "tag_npc_3". Levels 81 to 90 share a path with 1 to 15.
    if ((lid >= 1 && lid <= 15) || (lid >= 81 && lid <= 90)) {
        walkerTag_ = "tag_npc_2";
    } else if (lid >= 16 && lid <= 20) {
        walkerTag_ = "tag_npc_4";
    } else if (lid >= 21 && lid <= 50) {
        walkerTag_ = "tag_npc_1";
    } else if (lid >= 51 && lid <= 80) {
        walkerTag_ = "tag_npc_3";
    }
}

void ScenePlanet::onCommand(int32_t id, int32_t /*value*/) {
    if (id == 1) {
        toggleMapUnfold();
    }
}

// Unfolding restarts the animation from its beginning. Folding has no animation: frame() just
// stops drawing the map and shows the decorations again.
void ScenePlanet::toggleMapUnfold() {
    mapUnfolded_ = !mapUnfolded_;
    if (mapUnfolded_ && map_ != nullptr) {
        map_->SetAnimation("map_unfold");
        map_->resetAnimationFrames();
        map_->play("map_unfold");
    }
}

uint32_t ScenePlanet::now() const { return tesk::Timer::getInstance()->now(); }

// Step of the world clock in milliseconds; callers that need seconds divide by 1000.
uint32_t ScenePlanet::worldDelta() const {
    return tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).delta;
}

// Keeps the 3 by 3 rotation and the 4 by 4 orientation equal. Drags calculate with the first,
// drawing and flights read the second, so neither should be changed alone.
void ScenePlanet::setRotation(const Matrix3f& rotation) {
    rotation_ = rotation;
    rotation_.toMatrix4f(orientation_);
}

// ---------------------------------------------------------------------------------------------
// Input.

void ScenePlanet::onPointerMove(int32_t x, int32_t y) {
    // Counts as activity even when the popup takes the event, which holds back the return to the
    // default zoom in frame().
    idleMs_ = 0.0f;
    if (isPopupActive()) {
        popup_->onPointerMove(x, y);
        return;
    }
    // If the left button is no longer held the drag ends here; otherwise the new point is stored
    // and updateRotation() applies it in the next frame.
    if (dragging_) {
        if (leftHeld_) {
            currentPoint_ = tesk::Vector2f(static_cast<float>(x), static_cast<float>(y));
            slowRelease_ = false;
        } else {
            dragging_ = false;
        }
    }
    // Read by pickIcon(). Not reached while the popup is open, so picking then works with the last
    // position from before.
    pointerX_ = x;
    pointerY_ = y;
}

void ScenePlanet::onPointerDown(int32_t x, int32_t y, int32_t button) {
    idleMs_ = 0.0f;
    if (isPopupActive()) {
        popup_->onPointerDown(x, y, button);
        return;
    }
    // A left press takes control back from a running flight, and its arrival action is then not
    // sent.
    if (button == 1) {
        flying_ = false;
    }
    // During a drag further presses are ignored; otherwise another button would overwrite
    // leftHeld_ and break off the drag.
    if (dragging_) {
        return;
    }
    leftHeld_ = button == 1;
    if (!leftHeld_) {
        return;
    }
    // Both points start equal. The press point is kept to tell a click from a drag on release,
    // while the current point follows the pointer.
    currentPoint_ = pressPoint_ = tesk::Vector2f(static_cast<float>(x), static_cast<float>(y));
    // The whole drag is measured from this rotation, so it has to be stored before the first
    // movement is applied.
    dragStartRotation_ = rotation_;
    dragging_ = true;
    slowRelease_ = false;
    arcBall_->click(currentPoint_);
}

void ScenePlanet::onPointerUp(int32_t x, int32_t y, int32_t button) {
    idleMs_ = 0.0f;
    if (isPopupActive()) {
        popup_->onPointerUp(x, y, button);
        // The popup has two texts. The first accepted click moves from mode 1 to 2; the next one
        // closes the popup and records the hint, so reset() does not open it again.
        if (popup_->consumeNextClick()) {
            if (popupMode_ == 1) {
                popup_->setDialogText(u"$description_42", true);
                popupMode_ = 2;
            } else {
                popup_->showDialog(false);
                profile_.setHintShown(kPopupHint);
                popupMode_ = 0;
            }
        }
        return;
    }
    // Wheel steps arrive as button numbers on release. Turning the wheel also stops a flight.
    if (button == kWheelDown || button == kWheelUp) {
        flying_ = false;
        // Steps that follow within kWheelPauseMs are dropped. The time is refreshed for dropped
        // steps as well, so one continuous spin of the wheel changes the zoom by a single level.
        if (now() - lastWheelMs_ > kWheelPauseMs) {
            zoomLevel_ = std::clamp(zoomLevel_ + (button == kWheelUp ? 1 : -1), 0, 3);
        }
        lastWheelMs_ = now();
        // Spreads levels 0 to 3 evenly between the flight distance and the default distance: level
        // 0 is the nearest, and level 1 lies a third of the way out.
        targetDistance_ = kFlightDistance + (kDefaultDistance - kFlightDistance) * static_cast<float>(zoomLevel_) / 3.0f;
        return;
    }
    if (button != 1) {
        return;
    }
    // A click is a release at exactly the pressed pixel, over the icon found by the last
    // pickIcon(). Icon 4, for example, has flight target 2 and ends in action 11; icon 1 has
    // target 1 and ends in action 10.
    if (static_cast<float>(x) == pressPoint_.x && static_cast<float>(y) == pressPoint_.y && hoveredIcon_ >= 1 &&
        hoveredIcon_ <= 4) {
        startFlight(kIconTargets[hoveredIcon_]);
    }
    dragging_ = false;
    leftHeld_ = false;
    dragStartRotation_ = rotation_;
    autoSpinSpeed_ = 0.0f;
    const uint32_t heldMs = arcBall_->timeSinceClick();
    // Distance per millisecond times 100, then capped at 0.1: a drag distance of 0.3 over 600 ms
    // gives 0.05. A hold of 0 ms gives 0 instead of dividing by zero.
    const float speed = heldMs > 0 ? arcBall_->dragDistance() / static_cast<float>(heldMs) * 100.0f : 0.0f;
    flingStrength_ = std::min(speed, 0.1f);
    // Only a release within 700 ms that reaches the cap of 0.1 escapes being marked as slow.
    if (!slowRelease_ && (heldMs > 700 || flingStrength_ < 0.1f)) {
        slowRelease_ = true;
    }
    autoSpinTime_ = 0.0f;
}

void ScenePlanet::onKeyDown(int32_t, int32_t, char16_t) { idleMs_ = 0.0f; }

// Eight keys in a row each flip one switch: code 112 flips the first entry of the table,
// kSwitch3D, and 113 the second, kSwitchTrees. Other codes are ignored.
void ScenePlanet::onKeyUp(int32_t key, int32_t, char16_t) {
    // The mask removes the sign bits that a right shift of a negative number would bring in.
    const int code = (key >> 16) & 0xFFFF;
    static constexpr int kToggled[8] = {kSwitch3D,    kSwitchTrees,  kSwitchWater, kSwitchGrass,
                                        kSwitchStones, kSwitchClouds, kSwitchSky,   kSwitchUnused};
    if (code >= kKeyF1 && code < kKeyF1 + 8) {
        uint8_t& value = switches_[static_cast<size_t>(kToggled[code - kKeyF1])];
        value = value != 0 ? 0 : 1;
    }
}

// Starts turning toward a preset and zooming in at the same time. The target, 0 to 3, indexes both
// the presets and the arrival actions. The clock starts equal to the start time, so progress
// begins at 0.
void ScenePlanet::startFlight(int target) {
    flying_ = true;
    flightDuration_ = kFlightMs;
    flightStart_ = flightClock_ = tesk::Timer::getInstance()->clock(tesk::Timer::kWorldClock).total;
    flightIndex_ = target;
    flightTarget_ = presets_[static_cast<size_t>(target)];
    targetDistance_ = kFlightDistance;
}

void ScenePlanet::flightStep() {
    if (!flying_) {
        return;
    }
    flightClock_ += worldDelta();
    const float t = static_cast<float>(flightClock_ - flightStart_) / static_cast<float>(flightDuration_);
    // Interpolates from the present orientation, not from the one at the start. At t = 0.5 a
    // single frame covers half of what is left, so the turn speeds up and is complete by t = 1.
    const Quaternionf q = Quaternionf::slerp(Quaternionf::fromMatrix(orientation_), flightTarget_, std::clamp(t, 0.0f, 1.0f));
    const Matrix3f rotation = rotationOf(q);
    setRotation(rotation);
    // updateRotation() builds on this value later in the frame; without it the planet would fall
    // back to where the flight began.
    dragStartRotation_ = rotation;
    // Arrival needs both the turn and the zoom to be done. The exact comparison of distances works
    // because updateZoom() finally assigns the target distance itself.
    if (camera_ && camera_->getPosition().z == kFlightDistance && closeTo(q, flightTarget_)) {
        flying_ = false;
        // Elsewhere (the main menu over the hub) the flight just ends.
        if (owner_.getScreenState() == kStateHub) {
            owner_.menuAction(kArrivalActions[flightIndex_], 0);
        }
    }
}

// Moves the camera toward the target distance by a step per frame that grows from 10 up to 30
// units, and drops back to 10 on arrival.
void ScenePlanet::updateZoom() {
    if (!camera_) {
        return;
    }
    Vector3f position = camera_->getPosition();
    const float d = std::abs(targetDistance_ - position.z);
    if (d > 10.0f) {
        zoomSpeed_ = std::min(zoomSpeed_ + 10.0f * device_->getFrameTime(), 30.0f);
        if (targetDistance_ > position.z) {
            position.z += zoomSpeed_;
        } else {
            // Moving in, the step is cut off at the target, so the camera does not come closer
            // than asked.
            position.z = std::max(position.z - zoomSpeed_, targetDistance_);
        }
    } else {
        // Within 10 units the camera takes the exact target value, which flightStep() waits for.
        position.z = targetDistance_;
        zoomSpeed_ = 10.0f;
    }
    Vector3f target = camera_->getTarget();
    if (position.z > 1000.0f) {
        target.z = 0.0f;
    } else {
        // Close up, the camera sinks and tilts. At z = 900, y becomes -100 and the camera looks at
        // z = 50 instead of the centre.
        position.y = position.z - 1000.0f;
        target.z = 1000.0f - position.z - 50.0f;
    }
    camera_->setPosition(position);
    camera_->setTarget(target);
}

// Works out the turn for the next picture in one of three ways: following a drag, running on after
// a fling, or the slow automatic turn. While the button is held the method returns early, so the
// other two do not interfere.
void ScenePlanet::updateRotation() {
    const bool inside = cursorInWindow_ ? cursorInWindow_() : device_->isCursorInWindow();
    // Leaving the window with the button held ends the drag as a release would.
    if (!inside && leftHeld_) {
        onPointerUp(static_cast<int32_t>(pressPoint_.x), static_cast<int32_t>(pressPoint_.y), 1);
    }
    if (leftHeld_) {
        dragQuaternion_ = arcBall_->drag(currentPoint_);
        const Quaternionf& q = dragQuaternion_;
        // Negating x, y and z reverses the drag's turn. It is applied to the rotation stored at
        // the press, not to the last frame's, so a long drag does not pile up rounding errors.
        setRotation(Matrix3f::multiply(dragStartRotation_, rotationOf(Quaternionf(-q.x, -q.y, -q.z, q.w))));
        if (orientation_ != lastOrientation_) {
            lastChangeMs_ = now();
        }
        lastOrientation_ = orientation_;
        // A drag that stopped before the release leaves no fling.
        if (now() - lastChangeMs_ > 10) {
            dragQuaternion_ = Quaternionf();
        }
        rotationIdleMs_ = 0.0f;
        return;
    }
    const uint32_t deltaMs = worldDelta();
    const float dt = static_cast<float>(deltaMs) / 1000.0f;
    flingStrength_ = std::min(flingStrength_, 0.1f);
    if (flingStrength_ > 0.005f) {
        // Fades by 0.1 per second, so the strongest fling of 0.1 reaches the floor of 0.005 in
        // 0.95 seconds.
        flingStrength_ = std::max(flingStrength_ - 0.1f * dt, 0.005f);
    }
    Quaternionf spin(0.0f, 0.0f, 0.0f, 0.0f);
    if (dragQuaternion_.isIdentity()) {
        if (rotationIdleMs_ >= static_cast<float>(kIdleMs)) {
            // Held at the limit so that the count does not keep growing.
            rotationIdleMs_ = static_cast<float>(kIdleMs);
            if (autoSpinTime_ < 0.6f) {
                if (slowRelease_) {
                    autoSpinSpeed_ = 0.0f;
                }
            } else if (autoSpinSpeed_ < 0.03f) {
                // After the first 0.6 seconds the speed grows by 0.00001 per millisecond, reaching
                // its limit of 0.03 after 3 seconds.
                autoSpinSpeed_ = std::min(autoSpinSpeed_ + 0.00001f * static_cast<float>(deltaMs), 0.03f);
            }
            autoSpinTime_ += dt;
            // With w = 1 and tiny x and y, each part gives a turn of about twice its size in
            // radians. At full speed that is roughly 0.06 radians per second about each of the two
            // axes.
            spin = Quaternionf(-autoSpinSpeed_ * dt, -autoSpinSpeed_ * dt, 0.0f, 1.0f);
        } else {
            rotationIdleMs_ += static_cast<float>(deltaMs);
        }
    } else {
        const Quaternionf& q = dragQuaternion_;
        spin = Quaternionf(-q.x, -q.y, -q.z, q.w).normalized();
        Vector3f axis;
        float angle = 0.0f;
        spin.toAxisAngle(axis, angle);
        const float m = std::max({std::abs(axis.x * angle), std::abs(axis.y * angle), std::abs(axis.z * angle)});
        if (m > 0.1f) {
            // A large last drag step gets a larger w, which holds back its turn: m = 0.35 makes w
            // about 2.
            spin.w = m / 0.17453292f;
        }
        // A quaternion's angle depends on its x, y and z relative to w, so raising w makes the
        // turn smaller. Strength 0.1 multiplies w by 20, strength 0.005 by 400, and the fling
        // slows as it fades.
        spin.w = spin.w / (flingStrength_ * 0.5f);
    }
    setRotation(Matrix3f::multiply(dragStartRotation_, rotationOf(spin)));
    // The result becomes the base for the next frame, so the small turns add up and a new drag
    // starts from the present view.
    dragStartRotation_ = rotation_;
    lastOrientation_ = orientation_;
}

// Tells whether an icon can be picked. The stages must match the flags in drawPlanet(), or an icon
// that is not shown could be clicked.
bool ScenePlanet::iconOpen(int id) const {
    switch (id) {
        case 1:
            return profile_.hasStage(ProfileManager::kStageLid20);
        case 2:
            return profile_.hasStage(ProfileManager::kStageLid12);
        case 3:
            return profile_.hasStage(ProfileManager::kStageLid50);
        case 4:
            return profile_.hasStage(ProfileManager::kStageLid7);
        default:
            return true;
    }
}

// Returns the number of the icon under the pointer, or 0. The ray is worked out with an identity
// world matrix; after the pop, the circles are turned by the matrix the planet was drawn with.
// frame() must therefore call this before it pops the orientation.
int ScenePlanet::pickIcon() {
    tesk::Renderer* renderer = device_->getRenderer();
    if (renderer == nullptr || owner_.getScreenState() == kStateMainMenu) {
        return 0;
    }
    renderer->pushMatrix();
    renderer->loadIdentity();
    const float x = static_cast<float>(pointerX_);
    const float y = static_cast<float>(pointerY_);
    Vector3f nearPoint;
    Vector3f farPoint;
    // The same pixel at depth 0 and depth 1 gives two points, and the line between them is the ray
    // into the scene.
    renderer->unproject({x, y, 0.0f}, nearPoint);
    renderer->unproject({x, y, 1.0f}, farPoint);
    Vector3f direction = farPoint - nearPoint;
    direction.normalize();
    renderer->loadIdentity();
    renderer->popMatrix();
    for (const PickCircle& circle : iconCircles_) {
        Vector3f centre = transformPointByWorld(*renderer, {circle.x, circle.y, circle.z});
        centre.normalize();
        // The ray runs away from the viewer. An icon whose direction from the planet's centre
        // points the same way lies on the far side and is skipped, as is one that is not open yet.
        if (Vector3f::dot(centre, direction) > 0.0f || !iconOpen(static_cast<int>(circle.pickId))) {
            continue;
        }
        if (intersectRaySphere(*renderer, direction, nearPoint, {circle.x, circle.y, circle.z}, circle.radius) > 0.0f) {
            return static_cast<int>(circle.pickId);
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The frame.

void ScenePlanet::highlightIcon() {
    if (planet_ == nullptr) {
        return;
    }
    for (int n = 1; n <= 4; ++n) {
        tesk::WrappedMesh* mesh = planet_->getWrappedMesh("planet_icon_" + std::to_string(n));
        if (mesh != nullptr && mesh->getMaterial() != nullptr) {
            // The hovered icon was found at the end of the previous frame. The other icons are set
            // back to 0 here, so no highlight stays behind.
            mesh->getMaterial()->highlight = n == hoveredIcon_ ? 1.5f : 0.0f;
        }
    }
}

// Runs one step of the hub. A flight moves the orientation before drawing, while drags and spins
// come after it and show in the next picture. The orientation matrix stays on the stack from the
// planet to the picking, so code added in between works in the planet's turned space.
void ScenePlanet::frame() {
    tesk::Renderer* renderer = device_->getRenderer();
    tesk::Timer* timer = tesk::Timer::getInstance();
    const uint32_t deltaMs = timer->clock(tesk::Timer::kWorldClock).delta;
    if (renderer != nullptr) {
        renderer->setLights(lights_.get());
        renderer->setCamera(camera_.get());
        // The hub uses y as the up direction; z is put back at the end of the frame for the other
        // screens.
        renderer->setUpDirection(0.0f, 1.0f, 0.0f);
    }
    frameTime_ = static_cast<float>(deltaMs) / 1000.0f;
    totalTime_ += frameTime_;
    idleMs_ += static_cast<float>(deltaMs);
    if (idleMs_ > static_cast<float>(kIdleMs)) {
        // After kIdleMs without input the camera drifts back to the default distance, and the zoom
        // level is set to match.
        idleMs_ = 0.0f;
        targetDistance_ = kDefaultDistance;
        zoomLevel_ = 3;
    }
    highlightIcon();
    flightStep();
    // The planet and everything on it follows the orientation, so drags, flights, culling and
    // picking match the picture.
    bool oriented = false;
    if (renderer != nullptr && switches_[kSwitch3D] != 0) {
        renderer->setClearColour(kClearColour);
        renderer->beginFrame(0);
        updateZoom();
        if (switches_[kSwitchSky] != 0) {
            // The back of the sky lies beyond the end of the fog range set in drawPlanet() and
            // would take on the fog colour.
            renderer->setRenderState(State::kFog, 0);
            drawSkyBox(*renderer);
        }
        const float fps = frameRate_ ? frameRate_() : device_->getFps();
        // The glow is left out when the frame rate is low.
        if (fps > kGlowMinimumFps) {
            drawGlow(*renderer);
        }
        renderer->pushMatrix();
        renderer->multiplyMatrix(tesk::Renderer::kWorld, orientation_);
        oriented = true;
        drawPlanet(*renderer);
        if (mapUnfolded_ && map_ != nullptr) {
            // The map replaces the planet's turn with an identity matrix and a fixed tilt, so it
            // stays put while the planet moves.
            renderer->pushMatrix();
            renderer->loadIdentity();
            renderer->rotate(-90.0f, 1.0f, 0.0f, 0.0f);
            map_->update(3.0f * frameTime_);
            map_->draw();
            renderer->popMatrix();
        }
        renderer->setMaterialColour(kWaterColour);
        if (switches_[kSwitchWater] != 0 && water_ != nullptr) {
            water_->draw();
        }
        // Back to white, or the water's colour would tint what is drawn after it.
        renderer->setMaterialColour(0xffffffffu);
        tesk::FeatureConfig* features = tesk::FeatureConfig::getInstance();
        // Read again in every drawn frame, so a changed setting takes effect without loading the
        // hub anew.
        switches_[kSwitchGrass] = features->isEnabled("PLANET_GRASS") ? 1 : 0;
        switches_[kSwitchTrees] = features->isEnabled("PLANET_TREE") ? 1 : 0;
        switches_[kSwitchStones] = features->isEnabled("PLANET_STONE") ? 1 : 0;
        const bool treesLower = features->isEnabled("PLANET_TREE_LOWER");
        const bool grassLower = features->isEnabled("PLANET_GRASS_LOWER");
        const bool animateTrees = features->isEnabled("PLANET_ANIMATION_TREE");
        const bool animateGrass = features->isEnabled("PLANET_ANIMATION_GRASS");
        if (switches_[kSwitchStones] != 0 && stones_ != nullptr) {
            stones_->draw();
        }
        // With culling off, trees and grass are drawn from both sides.
        renderer->setRenderState(State::kCullClockwise, 0);
        if (!mapUnfolded_) {
            drawDecorations(*renderer, treesLower, grassLower, animateTrees, animateGrass);
        }
        renderer->setRenderState(State::kCullClockwise, 1);
        drawBirds();
        drawStages(*renderer);
        drawUfo(*renderer);
        drawSatellite(*renderer);
        drawWalker(*renderer);
        switches_[kSwitchClouds] = features->isEnabled("PLANET_CLOUD") ? 1 : 0;
        if (switches_[kSwitchClouds] != 0) {
            renderer->setRenderState(State::kAlphaTest, 0);
            renderer->setRenderState(State::kCullClockwise, 0);
            clouds_.draw(*renderer, device_->getFrameTime());
            renderer->setRenderState(State::kCullClockwise, 1);
        }
        // drawPlanet() may have turned the fog on; it must not reach what is drawn later.
        renderer->setRenderState(State::kFog, 0);
    }
    // Runs after drawing, so the matrix on the stack still belongs to the picture the player sees
    // when pickIcon() uses it.
    updateRotation();
    hoveredIcon_ = pickIcon();
    if (renderer != nullptr) {
        // Popped only if the drawing branch pushed it, which keeps the matrix stack balanced when
        // 3-D drawing is switched off.
        if (oriented) {
            renderer->popMatrix();
        }
        renderer->endFrame();
        renderer->setUpDirection(0.0f, 0.0f, 1.0f);
    }
    if (isPopupActive()) {
        popup_->draw();
    }
}

// Applies the orientation itself, because frame() draws the sky before pushing the planet's
// matrix. Sky and planet therefore turn together.
void ScenePlanet::drawSkyBox(tesk::Renderer& renderer) {
    renderer.pushMatrix();
    renderer.setRenderState(State::kCullClockwise, 0);
    renderer.multiplyMatrix(tesk::Renderer::kWorld, orientation_);
    renderer.setMaterialColour(0xffffffffu);
    if (sky_ != nullptr) {
        sky_->bind(0);
    }
    const float h = kSkyHalfSize;
    // Each face as a strip of four corners; the cube map is sampled by the corner's direction.
    static const float kFaces[6][4][3] = {
        {{h, -h, -h}, {h, h, -h}, {h, -h, h}, {h, h, h}},     {{-h, h, -h}, {-h, -h, -h}, {-h, h, h}, {-h, -h, h}},
        {{h, h, -h}, {-h, h, -h}, {h, h, h}, {-h, h, h}},     {{-h, -h, -h}, {h, -h, -h}, {-h, -h, h}, {h, -h, h}},
        {{-h, -h, h}, {h, -h, h}, {-h, h, h}, {h, h, h}},     {{-h, h, -h}, {h, h, -h}, {-h, -h, -h}, {h, -h, -h}},
    };
    for (const auto& face : kFaces) {
        SkyVertex strip[4];
        for (int i = 0; i < 4; ++i) {
            strip[i] = {face[i][0], face[i][1], face[i][2], face[i][0], face[i][1], face[i][2]};
        }
        // Four strip corners make two triangles, the count passed here. The flags describe a
        // position and one texture coordinate of three floats.
        renderer.drawTriangleStripUP(tesk::gfx::Fvf::Xyz | tesk::gfx::Fvf::tex(1) | tesk::gfx::Fvf::texCoordSize3(0),
                                     strip, 2, sizeof(SkyVertex));
    }
    renderer.setRenderState(State::kCullClockwise, 1);
    renderer.popMatrix();
}

void ScenePlanet::drawGlow(tesk::Renderer& renderer) {
    renderer.pushMatrix();
    // The identity matrix keeps the glow out of the planet's turn. Depth writing is off, so the
    // planet drawn afterwards is not hidden by it.
    renderer.loadIdentity();
    renderer.setRenderState(State::kDepthWrite, 0);
    renderer.setRenderState(State::kLighting, 0);
    renderer.setRenderState(State::kBlend, 1);
    setTextureStage(renderer);
    renderer.setMaterialColour(0xffffffffu);
    if (atmosphere_ != nullptr) {
        atmosphere_->bind(0);
    }
    // The half size swings between 565 and 575, one full pulse about every 6.3 seconds.
    const float half = 570.0f + 5.0f * std::sin(totalTime_);
    renderer.drawQuad(half, half);
    unbindTexture(renderer);
    renderer.popMatrix();
}

void ScenePlanet::drawPlanet(tesk::Renderer& renderer) {
    if (switches_[kSwitchPlanet] == 0 || planet_ == nullptr) {
        return;
    }
    renderer.setRenderState(State::kFog, switches_[kSwitchFog]);
    // Fog begins 160 units in front of the planet's centre and ends 280 behind it, moving with the
    // camera: at z = 1000 it runs from 840 to 1280.
    const int fogStart = camera_ ? static_cast<int>(camera_->getPosition().z - 160.0f) : 0;
    renderer.setFog(static_cast<float>(fogStart), static_cast<float>(fogStart + 440), kFogColour);
    planet_->draw();
    // Shown from the next draw on.
    const bool flags[4] = {profile_.hasStage(ProfileManager::kStageLid20), profile_.hasStage(ProfileManager::kStageLid12),
                           profile_.hasStage(ProfileManager::kStageLid50), profile_.hasStage(ProfileManager::kStageLid7)};
    if (tesk::MOMesh* body = planet_->getMesh("planet")) {
        body->visible = true;
    }
    for (int n = 1; n <= 4; ++n) {
        if (tesk::MOMesh* icon = planet_->getMesh("planet_icon_" + std::to_string(n))) {
            icon->visible = flags[n - 1];
        }
    }
    if (tesk::MOMesh* flowers = planet_->getMesh("icon_4_flowers")) {
        // The flowers belong to icon 4 and appear together with it.
        flowers->visible = flags[3];
    }
}

void ScenePlanet::drawDecorations(tesk::Renderer& renderer, bool treesLower, bool grassLower, bool animateTrees,
                                  bool animateGrass) {
    // The decorations share these few models, so each model is advanced once per frame and not
    // once per decoration.
    for (size_t i = 0; i < 4; ++i) {
        if (animateTrees && trees_[i]) {
            trees_[i]->update(frameTime_);
        }
        if (animateGrass && grass_[i]) {
            grass_[i]->update(frameTime_);
        }
    }
    const tesk::ModelServices services{tesk::ContentManager::getInstance(), &renderer};
    const Matrix4f& o = orientation_;
    renderer.pushMatrix();
    for (PlanetDecoration& decoration : decorations_) {
        Matrix4f m;
        matrixOf(decoration.tag, m);
        // The z part of the tag's position after the planet's turn. With no turn, a tag at z =
        // -200 gives -200, which is below the limit of -180, and is skipped.
        const float height = m[12] * o[2] + m[13] * o[6] + m[14] * o[10] + o[14];
        if (height < kHiddenBelow) {
            continue;
        }
        const bool tree = decoration.kind < 3;
        // The lower settings leave out variants 1 and 3. As the variants were drawn at random,
        // roughly half of the trees or grass remains.
        if ((tree && treesLower && decoration.variant % 2 == 1) || (!tree && grassLower && decoration.variant % 2 == 1)) {
            continue;
        }
        tesk::MOModel* model = nullptr;
        if (tree && switches_[kSwitchTrees] != 0) {
            model = trees_[static_cast<size_t>(decoration.variant)].get();
            if (model != nullptr && model->getWrappedMeshAt(0) != nullptr) {
                // The same four tree models serve three seasons, so the material has to be set
                // before each draw.
                model->getWrappedMeshAt(0)->setMaterial(kTreeMaterials[decoration.kind], services);
            }
        } else if (!tree && switches_[kSwitchGrass] != 0) {
            model = grass_[static_cast<size_t>(decoration.variant)].get();
        }
        if (model != nullptr) {
            model->transform = m;
            model->draw();
        }
    }
    renderer.popMatrix();
}

// One bird model is advanced once and drawn at up to four tags, so the birds beat their wings in
// step. The path runs at a tenth of normal speed, the wings at one and a half times.
void ScenePlanet::drawBirds() {
    if (!bird_ || birdPaths_ == nullptr) {
        return;
    }
    bird_->update(1.5f * frameTime_);
    birdPaths_->update(frameTime_ / 10.0f);
    bird_->scale = Vector3f(0.2f, 0.2f, 0.2f);
    for (int n = 1; n <= 4; ++n) {
        if (tesk::MOTag* tag = birdPaths_->getTag("tag_planet_bird_" + std::to_string(n))) {
            Matrix4f m;
            tag->getMatrix(m);
            // The half turn about z is applied in the bird's own space, before the tag's matrix
            // places it.
            bird_->transform = Matrix4f::rotationZ(kPi) * m;
            bird_->draw();
        }
    }
}

// Plays three path stages in a ring, 0, 1, 2 and back to 0. The playing stage supplies the tags at
// which the hare and the squirrel are drawn.
void ScenePlanet::drawStages(tesk::Renderer& renderer) {
    int current = -1;
    const char* animation = "walk";
    for (int n = 0; n < 3; ++n) {
        tesk::MOModel* stage = stages_[static_cast<size_t>(n)];
        if (stage == nullptr || !stage->isPlaying()) {
            continue;
        }
        if (n == 1) {
            static const char* const kStill[3] = {"eat", "idle", "turn"};
            // In the middle stage the animals stay in place. A name is drawn every frame, but it
            // is used only when an animal's current animation has ended.
            animation = kStill[tesk::randomInt(0, 2)];
        } else {
            animation = "walk";
        }
        stage->update(frameTime_);
        current = n;
        if (!stage->isPlaying()) {
            // The next stage starts in the frame in which this one ends. Stages 1 and 2 are still
            // reached by this loop and take over at once; stage 0 waits for the next frame.
            tesk::MOModel* next = stages_[static_cast<size_t>((n + 1) % 3)];
            if (next != nullptr) {
                next->play("process");
                next->setLoop(false);
            }
            // Stopping the animals here makes them start "walk" straight away instead of finishing
            // a standing animation while already moving.
            if (n == 1) {
                for (tesk::MOModel* animal : {hare_, squirrel_}) {
                    if (animal != nullptr) {
                        animal->setPlaying(false);
                    }
                }
            }
        }
    }
    if (current < 0) {
        return;
    }
    tesk::MOModel* stage = stages_[static_cast<size_t>(current)];
    const struct {
        tesk::MOModel* model;
        const char* tag;
    } animals[] = {{hare_, "tag_hare_%d"}, {squirrel_, "tag_squirrel_%d"}};
    for (const auto& animal : animals) {
        if (animal.model == nullptr) {
            continue;
        }
        if (!animal.model->isPlaying()) {
            animal.model->play(animation);
            animal.model->setLoop(false);
            animal.model->scale = Vector3f(1.0f, 1.0f, 1.0f);
        }
        // Advanced once, then drawn at up to three tags, so the copies of an animal move alike.
        animal.model->update(frameTime_);
        for (int i = 1; i <= 3; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, animal.tag, i);
            if (tesk::MOTag* tag = stage->getTag(name)) {
                Matrix4f m;
                tag->getMatrix(m);
                // The shadow goes first and writes no depth, so the animal is drawn over it.
                drawShadow(renderer, m, 80.0f);
                animal.model->scale = Vector3f(1.0f, 1.0f, 1.0f);
                animal.model->transform = m;
                animal.model->draw();
            }
        }
    }
}

// Flies the saucer along a path and, once the path has ended, runs the beam by a counter: 0
// switches it on, 1 to 5 repeat the steal cycle, 6 switches it off, and 7 waits for the end before
// the next path starts.
void ScenePlanet::drawUfo(tesk::Renderer& renderer) {
    if (ufoPathModel_ == nullptr) {
        return;
    }
    if (!ufoPathModel_->isPlaying() && ufoLight_) {
        // Each step waits for the beam's current animation, then for a one in two chance per
        // frame, which varies the pauses.
        if (tesk::randomInt(1, 2) == 1 && !ufoLight_->isPlaying()) {
            if (ufoLightCounter_ == 0) {
                ufoLight_->play("light_in");
                ufoLightCounter_ = 1;
            } else if (ufoLightCounter_ < 6) {
                ufoLight_->play("steal_cycle");
                ufoLight_->resetAnimationFrames();
                ++ufoLightCounter_;
            } else if (ufoLightCounter_ == 6) {
                ufoLight_->play("light_out");
                ufoLightCounter_ = 7;
            }
        }
        if (ufoLightCounter_ >= 7 && !ufoLight_->isPlaying()) {
            // The paths run 1, 2, 3 and then 1 again: after 3 the remainder is 0, which names no
            // path and is changed to 1.
            ufoPath_ = (ufoPath_ + 1) % 4;
            if (ufoPath_ == 0) {
                ufoPath_ = 1;
            }
            ufoPathModel_->play("animation_" + std::to_string(ufoPath_));
            ufoLightCounter_ = 0;
        }
    }
    tesk::MOTag* tag = ufoPathModel_->getTag("tag_ufo");
    ufoPathModel_->update(frameTime_);
    if (tag == nullptr) {
        return;
    }
    Matrix4f m;
    // Read after the update, so the saucer stands where the path is in this frame.
    tag->getMatrix(m);
    renderer.setRenderState(State::kCullClockwise, 0);
    // The saucer is the cut scenes' own, made for the story places: the hub draws it at planet
    // scale, and its beam (whole at rest) only from the moment it first comes on.
    if (ufoLight_ && ufoLightCounter_ > 0) {
        const float beam = 1.15f * kUfoScale;
        ufoLight_->scale = Vector3f(beam, beam, beam);
        ufoLight_->transform = m;
        ufoLight_->update(2.0f * frameTime_);
        ufoLight_->draw();
    }
    if (ufo_) {
        ufo_->scale = Vector3f(kUfoScale, kUfoScale, kUfoScale);
        ufo_->transform = m;
        ufo_->update(2.0f * frameTime_);
        ufo_->draw();
    }
}

void ScenePlanet::drawSatellite(tesk::Renderer& renderer) {
    if (satellitePath_ == nullptr || satellite_ == nullptr) {
        return;
    }
    renderer.pushMatrix();
    // The satellite follows its own orbit, so the planet's turn is taken out while it is drawn.
    renderer.loadIdentity();
    satellitePath_->update(frameTime_);
    if (tesk::MOTag* tag = satellitePath_->getTag("tag_satelite")) {
        tag->getMatrix(satellite_->transform);
        satellite_->update(frameTime_);
        satellite_->draw();
    }
    renderer.setRenderState(State::kCullClockwise, 1);
    tesk::Sound* sound = sounds_->getSound("satelite");
    // The sound plays when the countdown has run out and the last playback has ended. A new wait
    // of 0 to 60 seconds is then drawn at random.
    if (satelliteTimer_ <= 0.0f && sound != nullptr && !sound->queryPlaying()) {
        satelliteTimer_ = static_cast<float>(tesk::randomInt(0, 60));
        sound->play();
    } else {
        satelliteTimer_ -= frameTime_;
    }
    renderer.popMatrix();
}

// Draws the walker at the path tag chosen in onShow(). Without a tag or a walker nothing is drawn
// and the path does not advance.
void ScenePlanet::drawWalker(tesk::Renderer& renderer) {
    tesk::MOTag* tag = walkerPath_ && !walkerTag_.empty() ? walkerPath_->getTag(walkerTag_) : nullptr;
    if (tag == nullptr || walker_ == nullptr) {
        return;
    }
    if (!walker_->isPlaying()) {
        walker_->play("walk");
    }
    walkerPath_->update(frameTime_);
    walker_->scale = Vector3f(1.0f, 1.0f, 1.0f);
    Matrix4f m;
    tag->getMatrix(m);
    walker_->transform = m;
    drawShadow(renderer, m, 64.0f);
    walker_->update(frameTime_);
    walker_->draw();
}

// Draws a blended quad at the model's place. The caller draws the model afterwards, so depth
// writing is off for the quad and is turned on again at the end.
void ScenePlanet::drawShadow(tesk::Renderer& renderer, const Matrix4f& matrix, float size) {
    std::unique_ptr<tesk::VertexBatch> batch(renderer.createVertexBatch());
    if (!batch) {
        return;
    }
    renderer.setRenderState(State::kBlend, 1);
    renderer.setRenderState(State::kDepthTest, 1);
    renderer.setRenderState(State::kDepthWrite, 0);
    setTextureStage(renderer);
    renderer.setRenderState(State::kCullCounterClockwise, 0);
    const Vector3f xAxis(matrix[0], matrix[1], matrix[2]);
    const Vector3f yAxis(matrix[4], matrix[5], matrix[6]);
    // The cross product of the x and y axes is the model's z axis, so with unit axes the quad is
    // moved 25 units along it from the tag.
    const Vector3f centre = matrix.getTranslation() + Vector3f::cross(xAxis, yAxis) * 25.0f;
    Matrix4f transposed;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Swaps rows and columns; for the rotation part of the matrix this gives the opposite
            // turn.
            transposed[row * 4 + column] = matrix[column * 4 + row];
        }
    }
    addBillboardQuad(centre, *batch, transposed, size);
    if (shadow_ != nullptr) {
        shadow_->bind(0);
    }
    batch->draw();
    unbindTexture(renderer);
    renderer.setRenderState(State::kDepthTest, 1);
    renderer.setRenderState(State::kDepthWrite, 1);
}

}  // namespace vek
